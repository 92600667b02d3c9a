#pragma once
// How the board is shown (zoom, full screen, always on top, the brighter lit panel,
// the LED look, vertical forms) and whether a start takes up the last ride, kept in a file of its own beside the settings file;
// the settings file itself does not change.
#include "base/Colors.h"

#include <QList>
#include <QString>

struct ViewSettings {
    int zoom = 1;                // 1..4
    bool fullScreen = false;
    bool alwaysOnTop = false;
    bool brightLitPanel = false; // the built-in panel brighter while the backlight is on
    bool ledLook = false;        // the LED look's colours and the dark built-in panel
    bool verticalForms = false;  // the strip's characters in the forms of vertical text
    bool resumeLastRide = false; // a start sets the last run's route and section (LastRide)
    // The colour settings before the LED look was turned on (LedLook::colours), set
    // back when it is turned off; empty when there are none.
    QList<OleColor> coloursBeforeLedLook;

    bool operator==(const ViewSettings&) const = default;

    // ProgramInfo::sideFilePath(".view.ini"), beside the settings file.
    static QString defaultFilePath();
    // A missing file, a missing value, or one out of range or not a number reads as
    // the default.
    static ViewSettings load(const QString& path);
    // False when the file could not be written.
    bool save(const QString& path) const;
};
