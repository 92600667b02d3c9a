/*
 * Creates the settings' users and the windows in a fixed order and links them to each other. The
 * settings are filled in layers: the model's defaults, then the caller's firstStart changes, then
 * the settings file, read once the console is on the screen. View, menu, ride tool and last ride
 * come afterwards, since they work on the finished board and console. The members are destroyed in
 * reverse order of declaration, so the later ones go while those they were given still exist.
 */
#include "app/Startup.h"

#include "app/BoardMenu.h"
#include "app/BoardView.h"
#include "app/EditorLauncher.h"
#include "app/LastRide.h"
#include "app/RenderDialog.h"
#include "base/Clock.h"
#include "base/widgets/WindowPlace.h"
#include "options/frmOption.h"
#include "base/SaveLeftovers.h"
#include "options/mdlIniIo.h"
#include "panel/Form1.h"
#include "panel/mdlModel.h"
#include "ride/RideSettings.h"
#include "ride/RideTool.h"
#include "route/frmCtl.h"
#include "stopname/ChimeiCtl_A.h"
#include "sound/Tape.h"

#include <QAction>
#include <QTextStream>
#include <QGuiApplication>
#include <QScreen>

// The initializers rely on the order of declaration in the class: m_ownClock comes before m_clock,
// which may point to it, and the settings and clock come before the tape that is given them. A
// clock passed in is not owned and must outlive this object.
Startup::Startup(const QString& settingsFile, const CommandLine& commandLine, const QString& viewFile,
                 const std::function<void(OptionSettings&)>& firstStart, Clock* clock)
    : m_ownClock(clock ? nullptr : std::make_unique<Clock>())
    , m_clock(clock ? clock : m_ownClock.get())
    , m_tape(std::make_unique<mdlQ_Tape::Tape>(m_settings, *m_clock))
    , m_board(std::make_unique<Form1>())
{
    m_board->model().strip().setClock(*m_clock);
    mdlModel::ResetFareCells(*m_board);
    m_options = std::make_unique<frmOption>(m_settings, *m_board);
    mdlModel::ApplyModelDefaults(*m_board, m_settings);
    // Called between the defaults and loadSettings(), so that the options dialog picks up the
    // changes.
    if (firstStart)
        firstStart(m_settings);
    m_options->loadSettings();
    m_console = std::make_unique<frmCtl>(*m_board, m_settings, m_route, *m_tape, *m_clock);
    // Console and options dialog refer to each other, so they are linked only after both exist.
    m_console->setOptionsDialog(m_options.get());
    m_console->setSettingsFilePath(settingsFile);
    m_options->setConsole(m_console.get());
    m_board->setControlPanel(m_console.get());
    showConsole();
    placeWindows();
    m_board->applyRoundedOutline();
    m_board->repaint();
    // Housekeeping of the start: what a killed save left beside the settings file.
    SaveLeftovers::removeStale(settingsFile);
    mdlIniIo::LoadIni(*m_options, settingsFile);
    m_view = std::make_unique<BoardView>(*m_board, *m_options, *m_console, viewFile);
    m_boardMenu = std::make_unique<BoardMenu>(*m_view, *m_board);
    m_boardMenu->addCommand(QStringLiteral("運賃データを編集..."), [this] { editRouteOnBoard(); });
    m_boardMenu->addCommand(QStringLiteral("動画に書き出す..."), [this] { renderRouteOnBoard(); });
    m_rideTool = std::make_unique<RideTool>(*m_clock, *m_console, m_settings, RideSettings::filePathBeside(settingsFile));
    // The menu's entry carries the key on the board (and shows it); the console has its own.
    QAction* ride = m_boardMenu->addCommand(QStringLiteral("自動運行..."), [this] { m_rideTool->showWindow(); });
    ride->setShortcut(RideTool::OpenKey);
    // Added to the board itself, so that the shortcut belongs to that window and not only to the
    // menu.
    m_board->addAction(ride);
    m_rideTool->addOpenKey(*m_console);
    // A note from the view is only reported; the start goes on.
    if (const QString note = m_view->start(commandLine.zoom, commandLine.fullScreen); !note.isEmpty())
        QTextStream(stderr) << ProgramInfo::programName() << ": " << note << Qt::endl;
    m_lastRide = std::make_unique<LastRide>(*m_console, *m_view, viewFile);
    // A place saved on a screen that is gone, or dragged off, would bring a window
    // back out of sight (the board at its zoom).
    WindowPlace::bringOntoScreen(*m_board);
    WindowPlace::bringOntoScreen(*m_console);
    m_board->show();
}

// Defined here because deleting through the unique_ptr members needs the complete types, which the
// header only declares.
Startup::~Startup() = default;

void Startup::editRouteOnBoard()
{
    // Before the first route setting there is no route on the board: an empty table.
    const bool routeSet = !m_route.RouteNumber.isEmpty();
    EditorLauncher::openFareFile(m_board.get(), routeSet ? RouteState::FarePath(m_settings.fareFolder(), m_route.RouteFileStem)
                                                         : QString());
}

void Startup::renderRouteOnBoard()
{
    const bool routeSet = !m_route.RouteNumber.isEmpty();
    // Route 12 with section 1 becomes "12-1", the form the dialog's route field takes. The call
    // returns only after the dialog was cancelled or the render has ended.
    RenderDialog::run(routeSet ? QStringLiteral("%1-%2").arg(m_route.RouteNumber).arg(m_route.SectionNumber) : QString(),
                      m_board.get());
}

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
    // The frame's size includes the title bar and borders only once the window has been shown,
    // which is why showConsole() runs first.
    const QSize outer = m_console->frameGeometry().size();
    // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide starting at 0
    // it is 1919, and a console 400 wide goes to x = 1520, its frame ending exactly at the
    // screen's edge. The same holds for the bottom.
    m_console->move(screen.right() + 1 - outer.width(), screen.bottom() + 1 - outer.height());
}
