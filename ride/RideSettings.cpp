/*
 * Reads and writes the ride's choices under one set of keys, so that load() finds what save() put
 * down. load() starts from a struct holding the defaults and replaces a field only when the file
 * gives a usable value. The source is stored by name, the other choices as their plain values.
 */
#include "ride/RideSettings.h"

#include "base/SideSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {

const QString SourceKey = QStringLiteral("ride/source");
const QString SpeedKey = QStringLiteral("ride/speed");
const QString RadiusKey = QStringLiteral("position/radius");
const QString HostKey = QStringLiteral("gpsd/host");
const QString PortKey = QStringLiteral("gpsd/port");
const QString TrackKey = QStringLiteral("track/file");

// In the order of the Source enum: load() turns the index into a Source and save() turns a Source
// into the index, so both must be changed together.
const std::array<QString, 3> SourceNames = {QStringLiteral("timetable"), QStringLiteral("gpsd"),
                                            QStringLiteral("file")};

} // namespace

QString RideSettings::filePathBeside(const QString& settingsFile)
{
    const QFileInfo settings(settingsFile);
    // completeBaseName() drops only the last suffix: "a.b.in4" gives "a.b.run.ini".
    return settings.dir().filePath(settings.completeBaseName() + QStringLiteral(".run.ini"));
}

bool RideSettings::isSpeed(int speed)
{
    return std::find(Speeds.begin(), Speeds.end(), speed) != Speeds.end();
}

RideSettings RideSettings::load(const QString& path)
{
    RideSettings s;
    const SideSettings::File side(path);
    const QSettings& file = side.values();
    const QString source = file.value(SourceKey).toString();
    for (std::size_t i = 0; i < SourceNames.size(); ++i) {
        // A missing or unknown name matches nothing and leaves Timetable.
        if (source == SourceNames[i])
            s.source = Source(i);
    }
    const int speed = int(SideSettings::number(file, SpeedKey, s.speed, 1, 60));
    // Being within 1 to 60 is not enough: 5 is in that range but not in Speeds, so the default of
    // 1 stays.
    if (isSpeed(speed))
        s.speed = speed;
    s.radius = SideSettings::number(file, RadiusKey, s.radius, 5, 1000);
    const QString host = file.value(HostKey, s.gpsdHost).toString().trimmed();
    // A host that is blank after trimming, or longer than 253 characters, leaves the default.
    if (!host.isEmpty() && host.size() <= 253)
        s.gpsdHost = host;
    s.gpsdPort = int(SideSettings::number(file, PortKey, s.gpsdPort, 1, 65535));
    s.trackFile = file.value(TrackKey).toString();
    return s;
}

bool RideSettings::save(const QString& path) const
{
    SideSettings::File side(path);
    QSettings& file = side.values();
    file.setValue(SourceKey, SourceNames[std::size_t(source)]);
    file.setValue(SpeedKey, speed);
    file.setValue(RadiusKey, radius);
    file.setValue(HostKey, gpsdHost);
    file.setValue(PortKey, gpsdPort);
    file.setValue(TrackKey, trackFile);
    return !side.save();
}
