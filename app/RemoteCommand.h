#pragma once
// The text commands that `ruvano --send` carries to the running program, one per
// line: "next", "route 12-3", "backlight on1", ... Parsing needs no widget.
#include <QString>
#include <variant>

struct RemoteCommand {
    enum class Kind {
        Next,       // データ送り
        Back,       // データ戻し
        Clear,      // 表示消去: toggled, or set with on/off
        LateNight,  // 深夜料金 on/off
        Route,      // route setting R-S through the keypad
        TapeNext,
        TapeBack,
        TapeStop,
        Backlight,  // 0 OFF, 1 ON1, 2 ON2
        Zoom,       // 1..4
        FullScreen, // toggled, or set with on/off
        Status,     // route, section, row, stop name and late-night as JSON
        Raise,      // the windows to the front
    };
    Kind kind = Kind::Status;
    int number = 0;        // Backlight index, Zoom factor, Route section
    bool on = false;       // LateNight, FullScreen, Clear (when toggle is false)
    bool toggle = false;   // Clear or FullScreen without on/off
    QString route;         // Route: the route digits as entered

    static constexpr int MaxZoom = 4;
    static constexpr int MaxRouteDigits = 5;
    static constexpr int MaxSectionDigits = 3;
};

// The command, or the reason it cannot be read (Japanese, for the sender).
using RemoteParse = std::variant<RemoteCommand, QString>;
RemoteParse parseRemoteCommand(const QString& line);
