/*
 * Carries out each view choice on the board, the options or the console, notes it in m_kept, and
 * has save write that and emit changed. start works differently: it applies the loaded choices and
 * the run's own without saving. It replaces m_kept as a whole, so it belongs before the setters.
 * Zoom and full screen are read back from the board, while the other choices are answered from
 * members here.
 */
#include "app/BoardView.h"

#include "app/LedLook.h"
#include "app/ZoomFit.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "route/frmCtl.h"
#include "stopname/ChimeiCtl_A.h"

#include <algorithm>

BoardView::BoardView(Form1& board, frmOption& options, frmCtl& console, const QString& viewFile)
    : m_board(board), m_options(options), m_console(console), m_file(viewFile)
{
}

QString BoardView::start(std::optional<int> zoomForRun, bool fullScreenForRun)
{
    m_kept = ViewSettings::load(m_file);
    const int fits = largestFittingZoom();
    // If the file holds 2, the command line asks for 4 and the screen fits 3, the board gets 3 and
    // the returned text says so. m_kept.zoom stays 2, so a later save of another choice does not
    // store the run's zoom. A kept zoom that is too large is lowered without a text.
    m_board.setZoom(std::min(zoomForRun.value_or(m_kept.zoom), fits));
    m_alwaysOnTop = m_kept.alwaysOnTop;
    if (m_alwaysOnTop)
        applyAlwaysOnTop();
    m_brightLitPanel = m_kept.brightLitPanel;
    // A kept LED look needs only its pictures here; its colours are held in the option settings.
    if (m_brightLitPanel || m_kept.ledLook)
        applyBuiltInPictures();
    if (m_kept.verticalForms)
        m_board.model().strip().setVerticalForms(true);
    if (fullScreenForRun || m_kept.fullScreen)
        m_board.setFullScreen(true);
    emit changed();
    return zoomForRun && *zoomForRun > fits ? ZoomFit::takenInstead(*zoomForRun, fits) : QString();
}

int BoardView::setZoom(int zoom)
{
    m_board.setZoom(std::min(zoom, largestFittingZoom()));
    // The zoom the board reports is kept, not the one asked for: 4 on a screen that fits 3 is not
    // stored as 4.
    m_kept.zoom = m_board.zoom();
    save();
    return m_board.zoom();
}

int BoardView::largestFittingZoom() const
{
    return ZoomFit::largest(m_board.screen());
}

int BoardView::zoom() const
{
    return m_board.zoom();
}

void BoardView::zoomIn()
{
    setZoom(zoom() + 1);
}

void BoardView::zoomOut()
{
    setZoom(zoom() - 1);
}

void BoardView::setFullScreen(bool on)
{
    m_board.setFullScreen(on);
    m_kept.fullScreen = on;
    save();
}

bool BoardView::fullScreen() const
{
    return m_board.fullScreen();
}

void BoardView::setAlwaysOnTop(bool on)
{
    m_alwaysOnTop = on;
    applyAlwaysOnTop();
    m_kept.alwaysOnTop = on;
    save();
}

bool BoardView::alwaysOnTop() const
{
    return m_alwaysOnTop;
}

void BoardView::applyAlwaysOnTop()
{
    // Read before the flag is set, because Qt hides a visible window when its flags change. A
    // board not shown yet stays hidden and takes the flag along to its first showing.
    const bool shown = m_board.isVisible();
    m_board.setWindowFlag(Qt::WindowStaysOnTopHint, m_alwaysOnTop);
    if (!shown)
        return;
    // A new window flag takes a new native window, shown as before.
    if (m_board.fullScreen())
        m_board.showFullScreen();
    else
        m_board.show();
}

void BoardView::setBrightLitPanel(bool on)
{
    // Set before the pictures are applied, since builtInPicturePath reads it.
    m_brightLitPanel = on;
    applyBuiltInPictures();
    m_kept.brightLitPanel = on;
    save();
}

bool BoardView::brightLitPanel() const
{
    return m_brightLitPanel;
}

// The built-in pictures for the three backlight states: the light or the dark plate;
// with the brighter lit panel each state's own picture, unlit or lit from behind, else
// the light plate of the board model or the dark plate unlit for all three.
void BoardView::applyBuiltInPictures()
{
    for (int state = 0; state <= 2; ++state) {
        const QString file = builtInPicturePath(state);
        const QImage picture(file);
        // A file that cannot be read gives a null image; that state then keeps the picture it had.
        if (!picture.isNull())
            m_board.model().setBuiltInPicture(state, picture, file);
    }
    // The pictures are replaced first, then the console's handler runs again for the backlight
    // choice in force. A negative index is passed over.
    const int backlight = m_console.BacklightIndex();
    if (backlight >= 0)
        m_console.Option4_Click(backlight);
}

QString BoardView::builtInPicturePath(int state) const
{
    // For state 2, both choices on give dark picture 2, and the LED look alone gives dark picture
    // 0, as for the other states. The bright panel alone gives lit picture 2, and neither gives
    // the one light plate.
    if (m_kept.ledLook)
        return Form1::builtInDarkPanelPath(m_brightLitPanel ? state : 0);
    return m_brightLitPanel ? Form1::builtInLitPanelPath(state) : Form1::builtInPanelPath();
}

void BoardView::setLedLook(bool on)
{
    // Without this return, turning the look on twice would store the LED colours as the ones to go
    // back to.
    if (on == m_kept.ledLook)
        return;
    OptionSettings& settings = m_options.settings();
    if (on) {
        // The colours have to be taken before apply overwrites them.
        m_kept.coloursBeforeLedLook = LedLook::colours(settings);
        LedLook::apply(settings);
    } else {
        // setColours ignores a list that does not hold eight colours, so with none kept the
        // settings stay as they are.
        LedLook::setColours(settings, m_kept.coloursBeforeLedLook);
        m_kept.coloursBeforeLedLook.clear();
    }
    // Has to change before applyBuiltInPictures, which chooses between the dark and the light
    // files by it.
    m_kept.ledLook = on;
    applyBuiltInPictures();
    applyColours();
    save();
}

bool BoardView::ledLook() const
{
    return m_kept.ledLook;
}

// The colour settings shown by the dialog and applied as its "OK" does.
void BoardView::applyColours()
{
    m_options.loadSettings();
    m_options.SetProp();
    m_console.RedrawChimei();
}

void BoardView::setVerticalForms(bool on)
{
    m_board.model().strip().setVerticalForms(on);
    m_console.RedrawChimei();
    m_kept.verticalForms = on;
    save();
}

bool BoardView::verticalForms() const
{
    return m_kept.verticalForms;
}

void BoardView::setResumeLastRide(bool on)
{
    m_kept.resumeLastRide = on;
    save();
}

bool BoardView::resumeLastRide() const
{
    return m_kept.resumeLastRide;
}

void BoardView::showConsole()
{
    m_console.showNormal();
    m_console.raise();
    m_console.activateWindow();
}

void BoardView::save()
{
    m_kept.save(m_file);
    // Emitted after the write, so that a listener using the view file, as LastRide does, finds the
    // new choices in it.
    emit changed();
}
