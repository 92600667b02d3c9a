#pragma once
// Where a ride's positions come from: gpsd, or a recorded track played back. Sources
// report on the thread they live on.
#include "ride/Fix.h"

#include <QObject>
#include <QString>

class PositionSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    // How many times faster than recorded a track plays; sources that follow the real
    // vehicle ignore it.
    virtual void setSpeed(double) {}
    // The recorded time reached (ms since 1970), -1 where the source has none.
    virtual qint64 trackTime() const { return -1; }

signals:
    void fixed(const Fix& fix);
    // The fix is lost (the receiver says so, or gpsd is not there): the ride pauses.
    void lost(const QString& why);
    // A recorded track has played to its end.
    void finished();
};
