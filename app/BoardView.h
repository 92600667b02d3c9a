#pragma once
// The board's view operations in one place: zoom, full screen, always on top, the
// LED look and the brighter lit panel, for the board's context menu, its keys and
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

    // The view file's choices, then those of the command line for this run only.
    void start(std::optional<int> zoomForRun, bool fullScreenForRun);

    void setZoom(int zoom);        // 1..4
    int zoom() const;
    void zoomIn();
    void zoomOut();
    void setFullScreen(bool on);
    bool fullScreen() const;
    void setAlwaysOnTop(bool on);
    bool alwaysOnTop() const;
    // The built-in ON1 and ON2 pictures lit from behind, or the one picture for all.
    void setBrightLitPanel(bool on);
    bool brightLitPanel() const;

    // Black cells with a dim unlit pattern and amber segments, a black strip with
    // amber dots and white ticket numbers: the colour settings set and applied as the
    // options dialog's "OK" does, so that they are kept in the settings file.
    void applyLedLook();

    // The console un-minimised and brought to the front.
    void showConsole();

signals:
    void changed();

private:
    void applyAlwaysOnTop();
    void applyLitPictures();
    void save();

    Form1& m_board;
    frmOption& m_options;
    frmCtl& m_console;
    QString m_file;
    ViewSettings m_kept;   // what the view file holds
    bool m_alwaysOnTop = false;
    bool m_brightLitPanel = false;
};
