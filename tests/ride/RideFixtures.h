#pragma once
// The test route 31 (eight stops 300 m apart on a line, two minutes apart) and its
// recorded rides, made by tools/make_ride_track.py: standing at stop 1, through stop 3
// without stopping, round stop 4, no fix for 10 s on the way to stop 6.
#include "ride/Track.h"
#include "routedata/StopsFile.h"

#include <QFile>
#include <QString>

namespace RideFixtures {

inline QString path(const QString& name)
{
    return QStringLiteral(RUVANO_TEST_DATA_DIR "/ride/") + name;
}

inline QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline StopsFile::Stops route31()
{
    return StopsFile::parse(bytesOf(path(QStringLiteral("31.hy3.stops")))).stops;
}

inline Fix at(double lat, double lon, qint64 time = 0)
{
    return Fix{time, lat, lon, true};
}

} // namespace RideFixtures
