#include "rendertool/ProgramRenderConsole.h"

#include "panel/Form1.h"
#include "route/ConsoleButton.h"
#include "app/Startup.h"
#include "base/Clock.h"
#include "route/RouteState.h"
#include "route/frmCtl.h"
#include "settings/OptionSettings.h"
#include "sound/ChunkLoader.h"
#include "sound/SpeechEngine.h"
#include "sound/Tape.h"
#include "sound/mdlSndAPI.h"

#include <QGroupBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

ProgramRenderConsole::ProgramRenderConsole(Startup& program, const QString& lastMessage)
    : m_console(program.console()), m_board(program.board()), m_route(program.route()), m_settings(program.settings()), m_clock(program.clock()), m_tape(program.tape()),
      m_remote(m_console, m_board), m_lastMessage(lastMessage),
      m_renderer(m_board.model())
{
    m_watch = QObject::connect(&m_board.model(), &BoardModel::changed, [this](const QRect& area) { m_changed |= area; });
    // The first announcements, one per core, are synthesised together as soon as the
    // list loads, while the route setting's lamp test plays: syntheses started a few at
    // a time beside the encoder slowed it by about a quarter.
    const int cores = QThread::idealThreadCount();
    program.tape().SetPreparedOnLoad(cores);
    if (SpeechEngine* engine = m_tape.Engine())
        engine->setParallelJobs(cores);
}

ProgramRenderConsole::~ProgramRenderConsole()
{
    QObject::disconnect(m_watch);
}

// The command takes no time of the ride's clock but for its pauses: the clock is held
// from here until the command has ended.
void ProgramRenderConsole::runLater(const RemoteCommand& command, std::function<void()> done)
{
    m_clock.hold();
    QTimer::singleShot(0, &m_console, [this, command, done = std::move(done)] {
        m_remote.run(command, [this, done](const RemoteConsole::Reply&) {
            m_clock.release();
            done();
        });
    });
}

void ProgramRenderConsole::setRoute(const QString& route, int section, std::function<void()> done)
{
    RemoteCommand command;
    command.kind = RemoteCommand::Kind::Route;
    command.route = route;
    command.number = section;
    runLater(command, std::move(done));
}

void ProgramRenderConsole::step(std::function<void()> done)
{
    // With announcements loaded "送り" speaks and its step flag steps the board.
    const bool announcements = m_console.grpQ_Tape->isEnabled() && m_console.cmdTapeNext->isEnabled();
    RemoteCommand command;
    command.kind = announcements ? RemoteCommand::Kind::TapeNext : RemoteCommand::Kind::Next;
    runLater(command, std::move(done));
}

bool ProgramRenderConsole::routeIsSet() const
{
    // The stepping buttons are enabled by the first route setting that got its data.
    return m_console.Command2[1]->isEnabled();
}

int ProgramRenderConsole::currentRow() const
{
    return m_route.CurrentRow + 1;
}

int ProgramRenderConsole::rowCount() const
{
    return m_route.RowCount;
}

QString ProgramRenderConsole::fareFile() const
{
    return RouteState::FarePath(m_settings.fareFolder(), m_route.RouteFileStem);
}

QString ProgramRenderConsole::stopName(int row) const
{
    return row >= 1 && row <= m_route.RowCount ? m_route.FareTable.at(std::size_t(row)).StopName : QString();
}

bool ProgramRenderConsole::soundPending() const
{
    const SpeechEngine* engine = m_tape.Engine();
    return ChunkLoader::loadingCount() > 0 || (engine && engine->awaitsSynthesis());
}

bool ProgramRenderConsole::soundPlaying() const
{
    for (const char* channel : {"S1", "S2", "S3", "S4"})
        if (mdlSndAPI::IsSoundPlaying(QString::fromLatin1(channel)))
            return true;
    const SpeechEngine* engine = m_tape.Engine();
    return engine && engine->isSpeaking();
}

QImage ProgramRenderConsole::boardPicture(qreal scale, QRect* redrawn)
{
    *redrawn = QRect();
    if (!m_changed.isEmpty() || m_picture.isNull() || m_picture.size() != (QSizeF(BoardModel::Size) * scale).toSize()) {
        *redrawn = m_renderer.paintInto(m_picture, scale, m_changed);
        m_changed = QRect();
    }
    return m_picture;
}
