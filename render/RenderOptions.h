#pragma once
// What a ride video is made of: the file, the route and starting section, the picture's
// size, the frame rate, what steps the ride and where it ends, and a transparent
// background. Read from the command line (--render and its options) or set by the
// board menu's dialog.
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

struct RenderOptions {
    enum class Timing { Timetable, Track, Every };

    QString output;
    QString route;                 // the route number as entered (digits)
    int section = 1;
    std::optional<int> zoom;       // 1..4; neither zoom nor size: zoom 1
    std::optional<QSize> size;     // the board fitted into this frame
    int fps = 30;                  // 30 or 60
    Timing timing = Timing::Every;
    QString trackFile;             // Timing::Track
    double everySeconds = 10;      // Timing::Every
    std::optional<int> untilRow;   // the row (1-based) the ride ends at; else the last
    bool alpha = false;

    // The options after --render OUT (arguments as given to the program). The reason in
    // words when they do not make a ride.
    static std::variant<RenderOptions, QString> parse(const QStringList& arguments);
    // The same choices as arguments, for showing and for tests.
    QStringList arguments() const;
};
