#pragma once
// The board's view operations in one place: zoom, full screen, always on top, the
// LED look, the brighter lit panel and vertical forms, for the board's context menu, its keys and
// commands from outside. View choices made here are kept in the view file; the
// command line's choices last only for the run.
#include "app/ViewSettings.h"

#include <QObject>
#include <optional>
#include <QString>

class Form1;
class frmCtl;
class frmOption;

class BoardView : public QObject {
    Q_OBJECT
public:
    BoardView(Form1& board, frmOption& options, frmCtl& console, const QString& viewFile);

    // The view file's choices, then those of the command line for this run only. A
    // zoom that does not fit the screen becomes the largest that does; for the
    // command line's the returned text says so (empty otherwise).
    QString start(std::optional<int> zoomForRun, bool fullScreenForRun);

    // zoom (1..4), or the largest that fits the board's screen when it does not; the
    // zoom taken.
    int setZoom(int zoom);
    int zoom() const;
    // The largest zoom that fits the screen the board is on.
    int largestFittingZoom() const;
    void zoomIn();
    void zoomOut();
    void setFullScreen(bool on);
    bool fullScreen() const;
    void setAlwaysOnTop(bool on);
    bool alwaysOnTop() const;
    // The built-in ON1 and ON2 pictures lit from behind, or the one picture for all.
    void setBrightLitPanel(bool on);
    bool brightLitPanel() const;

    // On: the LED look's colours (LedLook) set and applied as the options dialog's
    // "OK" does, so that they are kept in the settings file, and the dark built-in
    // panel; the colours they replace are kept in the view file. Off: those colours
    // set back, and the light panel.
    void setLedLook(bool on);
    bool ledLook() const;
    // The strip's brackets, small kana and stops in the forms of vertical text.
    void setVerticalForms(bool on);
    bool verticalForms() const;
    // Whether a start sets the route and section of the last run and shows its row.
    void setResumeLastRide(bool on);
    bool resumeLastRide() const;

    // The console un-minimised and brought to the front.
    void showConsole();

signals:
    void changed();

private:
    void applyAlwaysOnTop();
    void applyBuiltInPictures();
    QString builtInPicturePath(int state) const;
    void applyColours();
    void save();

    Form1& m_board;
    frmOption& m_options;
    frmCtl& m_console;
    QString m_file;
    ViewSettings m_kept;   // what the view file holds
    bool m_alwaysOnTop = false;
    bool m_brightLitPanel = false;
};
