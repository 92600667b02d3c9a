#pragma once
// The running program seen by a ride video: route settings and steps pressed on the
// console as `ruvano --send` presses them (RemoteConsole), each run from the event loop
// rather than inside the caller, the board's row, the sound code's state, and the
// board drawn by the board's renderer, again only once the board has changed. The
// route's first announcements are synthesised together as soon as its list loads.
#include "app/RemoteConsole.h"
#include "panel/BoardRenderer.h"
#include "render/RenderConsole.h"

#include <QMetaObject>

class Clock;
class Form1;
class OptionSettings;
class frmCtl;
class RouteState;
class Startup;
namespace mdlQ_Tape {
class Tape;
}

class ProgramRenderConsole : public RenderConsole {
public:
    // lastMessage: where the program's message boxes are recorded while rendering.
    ProgramRenderConsole(Startup& program, const QString& lastMessage);
    ~ProgramRenderConsole() override;
    ProgramRenderConsole(const ProgramRenderConsole&) = delete;
    ProgramRenderConsole& operator=(const ProgramRenderConsole&) = delete;

    void setRoute(const QString& route, int section, std::function<void()> done) override;
    void step(std::function<void()> done) override;
    bool routeIsSet() const override;
    QString lastMessage() const override { return m_lastMessage; }
    int currentRow() const override;
    int rowCount() const override;
    QString fareFile() const override;
    QString stopName(int row) const override;
    bool soundPending() const override;
    bool soundPlaying() const override;
    QImage boardPicture(qreal scale, QRect* redrawn) override;

private:
    void runLater(const RemoteCommand& command, std::function<void()> done);

    frmCtl& m_console;
    Form1& m_board;
    const RouteState& m_route;
    const OptionSettings& m_settings;
    Clock& m_clock;
    const mdlQ_Tape::Tape& m_tape;
    RemoteConsole m_remote;
    const QString& m_lastMessage;
    BoardRenderer m_renderer;
    QImage m_picture;
    QRect m_changed;    // board pixels changed since m_picture was drawn
    QMetaObject::Connection m_watch;
};
