#pragma once
// The 自動運行 window's choices, kept in "<program>.run.ini" beside the settings file;
// the settings file itself does not change.
#include <QString>
#include <array>

struct RideSettings {
    enum class Source { Timetable, Gpsd, TrackFile };
    static constexpr std::array<int, 6> Speeds = {1, 2, 4, 10, 30, 60};

    Source source = Source::Timetable;
    int speed = 1;              // one of Speeds
    double radius = 30;         // metres
    QString gpsdHost = QStringLiteral("localhost");
    int gpsdPort = 2947;
    QString trackFile;

    bool operator==(const RideSettings&) const = default;

    // "<program>.run.ini" beside the settings file "<program>.in4".
    static QString filePathBeside(const QString& settingsFile);
    // A missing file or value, or one out of range, reads as the default.
    static RideSettings load(const QString& path);
    bool save(const QString& path) const;
    static bool isSpeed(int speed);
};
