#pragma once
// Where a ride's positions come from: gpsd, or a recorded track played back. Sources
// report on the user-interface thread.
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

signals:
    void fixed(const Fix& fix);
    // The fix is lost (the receiver says so, or gpsd went away): the ride pauses.
    void lost(const QString& why);
    // The source cannot go on at all.
    void failed(const QString& why);
    // A recorded track has played to its end.
    void finished();
};
