#include "app/BoardView.h"

#include "options/frmOption.h"
#include "panel/Form1.h"
#include "route/frmCtl.h"

namespace {

constexpr OleColor LedBlack = RGB(0, 0, 0);
constexpr OleColor LedUnlit = RGB(42, 28, 10);
constexpr OleColor LedAmber = RGB(255, 168, 0);
constexpr OleColor LedWhite = RGB(255, 255, 255);

} // namespace

BoardView::BoardView(Form1& board, frmOption& options, frmCtl& console, const QString& viewFile)
    : m_board(board), m_options(options), m_console(console), m_file(viewFile)
{
}

void BoardView::start(std::optional<int> zoomForRun, bool fullScreenForRun)
{
    m_kept = ViewSettings::load(m_file);
    m_board.setZoom(zoomForRun.value_or(m_kept.zoom));
    m_alwaysOnTop = m_kept.alwaysOnTop;
    if (m_alwaysOnTop)
        applyAlwaysOnTop();
    m_brightLitPanel = m_kept.brightLitPanel;
    if (m_brightLitPanel)
        applyLitPictures();
    if (fullScreenForRun || m_kept.fullScreen)
        m_board.setFullScreen(true);
    emit changed();
}

void BoardView::setZoom(int zoom)
{
    m_board.setZoom(zoom);
    m_kept.zoom = m_board.zoom();
    save();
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
    m_brightLitPanel = on;
    applyLitPictures();
    m_kept.brightLitPanel = on;
    save();
}

bool BoardView::brightLitPanel() const
{
    return m_brightLitPanel;
}

void BoardView::applyLitPictures()
{
    for (int state = 1; state <= 2; ++state) {
        const QImage lit = m_brightLitPanel ? QImage(Form1::builtInLitPanelPath(state)) : QImage();
        m_board.imgRes[std::size_t(state)] = lit.isNull() ? m_board.imgRes[0] : lit;
    }
    const int backlight = m_console.BacklightIndex();
    if (backlight >= 0)
        m_console.Option4_Click(backlight);
}

void BoardView::applyLedLook()
{
    OptionSettings& settings = m_options.settings();
    settings.Command8 = {LedBlack, LedUnlit, LedAmber};
    settings.Command9 = {LedBlack, LedAmber};
    settings.Command5 = {LedWhite, LedWhite, LedWhite};
    m_options.loadSettings(); // the dialog shows them
    m_options.SetProp();
    m_console.RedrawChimei();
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
    emit changed();
}
