#include "app/Startup.h"

#include "base/WindowPlace.h"
#include "options/frmOption.h"
#include "options/mdlIniIo.h"
#include "panel/Form1.h"
#include "panel/mdlModel.h"
#include "route/frmCtl.h"

#include <QGuiApplication>
#include <QScreen>

Startup::Startup(const QString& settingsFile) : m_board(std::make_unique<Form1>())
{
    mdlModel::ResetFareCells(*m_board);
    m_options = std::make_unique<frmOption>(m_settings, *m_board);
    mdlModel::ApplyModelDefaults(*m_board, m_settings);
    m_options->loadSettings();
    m_console = std::make_unique<frmCtl>(*m_board, m_settings);
    m_console->setOptionsDialog(m_options.get());
    m_console->setSettingsFilePath(settingsFile);
    m_options->setConsole(m_console.get());
    m_board->setControlPanel(m_console.get());
    showConsole();
    placeWindows();
    m_board->applyRoundedOutline();
    m_board->repaint();
    mdlIniIo::LoadIni(*m_options, settingsFile);
    // A place saved on a screen that is gone, or dragged off, would bring a window
    // back out of sight.
    WindowPlace::bringOntoScreen(*m_board);
    WindowPlace::bringOntoScreen(*m_console);
    m_board->show();
}

Startup::~Startup() = default;

void Startup::showConsole()
{
    m_console->Form_Load();
    m_console->show();
    m_console->raise();
}

void Startup::placeWindows()
{
    m_board->move(0, 0);
    const QRect screen = m_console->screen()->geometry();
    const QSize outer = m_console->frameGeometry().size();
    m_console->move(screen.right() + 1 - outer.width(), screen.bottom() + 1 - outer.height());
}
