/*
 * Carries out command lines by clicking the console's buttons and answers through a callback.
 * handle passes "auto" lines to the ride, if one is set, and parses the rest for run. There,
 * status and raise are served even while a dialog is open, zoom and full screen go to the view
 * callbacks, and the others are mapped to a button that is refused if disabled and otherwise
 * pressed. A pressed command waits in m_waiting until the console's commands are done or a message
 * box refuses it first.
 */
#include "app/RemoteConsole.h"

#include "app/ZoomFit.h"

#include "panel/Form1.h"
#include "ride/RideTool.h"
#include "route/ConsoleButton.h"
#include "route/RouteState.h"
#include "route/RouteSetting.h"
#include "route/frmCtl.h"
#include "sound/Tape.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <utility>

using Kind = RemoteCommand::Kind;

RemoteConsole::RemoteConsole(frmCtl& console, Form1& board, ViewCommands views)
    : m_console(console), m_board(board), m_views(std::move(views))
{
}

void RemoteConsole::handle(const QString& line, const Respond& respond)
{
    const QString words = line.simplified();
    // The space after "auto" keeps longer words that merely begin with it out of this branch.
    // "auto speed 3" passes "speed 3" on, and "auto" alone an empty text.
    if (m_ride && (words == QLatin1String("auto") || words.startsWith(QLatin1String("auto ")))) {
        const RideRemote::Reply reply = m_ride->remote(words.mid(4).trimmed());
        respond({reply.ok, reply.text});
        return;
    }
    const RemoteParse parsed = parseRemoteCommand(line);
    if (const auto* error = std::get_if<QString>(&parsed)) {
        respond({false, *error});
        return;
    }
    run(std::get<RemoteCommand>(parsed), respond);
}

void RemoteConsole::run(const RemoteCommand& command, const Respond& respond)
{
    if (command.kind == Kind::Status) {
        // Answered after what was sent before it, so it shows the board those left;
        // at once while a dialog is open, which may hold those commands for long.
        if (QApplication::activeModalWidget())
            respond({true, statusJson()});
        else
            m_console.whenCommandsDone([this, respond] { respond({true, statusJson()}); });
        return;
    }
    // Handled before the dialog check, so that an open dialog can itself be brought to the front.
    if (command.kind == Kind::Raise) {
        raiseWindows();
        respond({true, {}});
        return;
    }
    // A modal dialog blocks the user's input but not a click() made from code, so the refusal has
    // to be made here.
    if (QApplication::activeModalWidget()) {
        respond({false, QStringLiteral("ダイアログが開いているため実行できません。")});
        return;
    }
    if (command.kind == Kind::Zoom || command.kind == Kind::FullScreen) {
        runView(command, respond);
        return;
    }
    // Never null here: the kinds for which buttonFor has no button have all returned above. A new
    // kind needs either a button there or a branch here.
    QAbstractButton* button = buttonFor(command);
    // click() does nothing on a disabled button, so without this check the command would be
    // answered as done.
    if (!button->isEnabled()) {
        respond({false, whyDisabled(command)});
        return;
    }
    pressAndReply(command, button, respond);
}

QAbstractButton* RemoteConsole::buttonFor(const RemoteCommand& command) const
{
    switch (command.kind) {
    case Kind::Next: return m_console.Command2[1];
    case Kind::Back: return m_console.Command2[0];
    case Kind::Clear: return m_console.Check1;
    case Kind::LateNight: return m_console.Check2;
    case Kind::Route: return m_console.Command1[1];
    case Kind::TapeNext: return m_console.cmdTapeNext;
    case Kind::TapeBack: return m_console.cmdTapeBack;
    case Kind::TapeStop: return m_console.cmdTapeStop;
    // The parser gives 0 to 2; a command handed straight to run must keep to that range as well.
    case Kind::Backlight: return m_console.Option4[command.number];
    default: return nullptr;
    }
}

QString RemoteConsole::whyDisabled(const RemoteCommand& command) const
{
    // The reasons go from the widest to the narrowest: the whole console disabled, then the
    // display cleared, then what the single button lacks. Clear skips the second one, as it is the
    // command that ends that state.
    if (!m_console.isEnabled())
        return QStringLiteral("ダイアログが開いているため実行できません。");
    if (m_console.Check1->isChecked() && command.kind != Kind::Clear)
        return QStringLiteral("表示消去中のため実行できません。");
    switch (command.kind) {
    case Kind::Next:
    case Kind::Back:
    case Kind::Clear:
        return QStringLiteral("系統が設定されていません。");
    case Kind::TapeNext:
    case Kind::TapeBack:
    case Kind::TapeStop:
        return m_console.tape().SpeechAvailable() ? QStringLiteral("放送データが読み込まれていません。")
                                            : QStringLiteral("音声合成が使えません。");
    default:
        return QStringLiteral("今は実行できません。");
    }
}

void RemoteConsole::press(const RemoteCommand& command, QAbstractButton* button)
{
    switch (command.kind) {
    case Kind::Clear:
    case Kind::LateNight:
        // A switch is pressed only when it is not already where it was asked to be.
        if (command.toggle || button->isChecked() != command.on)
            button->click();
        return;
    case Kind::Route: {
        // The keys the operator would press on the keypad, then its "リセット".
        m_console.CommandButton1[RouteSetting::RouteKey]->click();
        // A digit's value is its key's index, so anything but 0 to 9 would reach outside the digit
        // keys. For "route 12-3" this clicks 1 and 2, then come the section key, 3 and the final
        // button.
        for (const QChar digit : command.route)
            m_console.CommandButton1[digit.unicode() - u'0']->click();
        m_console.CommandButton1[RouteSetting::SectionKey]->click();
        for (const QChar digit : QString::number(command.number))
            m_console.CommandButton1[digit.unicode() - u'0']->click();
        button->click();
        return;
    }
    default:
        button->click();
    }
}

void RemoteConsole::runView(const RemoteCommand& command, const Respond& respond)
{
    const bool zoom = command.kind == Kind::Zoom;
    // Zoom needs only setZoom; full screen needs setFullScreen, and the current state as well when
    // it is to be toggled. Calling an empty std::function would throw, so this is checked first.
    if (zoom ? !m_views.setZoom : !m_views.setFullScreen || (command.toggle && !m_views.fullScreen)) {
        respond({false, QStringLiteral("この操作には対応していません。")});
        return;
    }
    if (!zoom) {
        m_views.setFullScreen(command.toggle ? !m_views.fullScreen() : command.on);
        respond({true, {}});
        return;
    }
    const int taken = m_views.setZoom(command.number);
    // A smaller zoom than asked still counts as done: for 4 asked and 3 taken, the reply is ok
    // with a text about the difference.
    respond({true, taken == command.number ? QString() : ZoomFit::takenInstead(command.number, taken)});
}

// The command waits for its reply before its button is pressed: the press may run it at
// once, and a message box it shows must find it waiting.
void RemoteConsole::pressAndReply(const RemoteCommand& command, QAbstractButton* button, const Respond& respond)
{
    // Answered entries are removed only here and only from the front, so one behind an unanswered
    // entry stays until that one is answered.
    while (!m_waiting.empty() && m_waiting.front()->answered)
        m_waiting.pop_front();
    // Shared between the queue and the callback below, so the entry can leave the queue while the
    // callback still holds it.
    auto waiting = std::make_shared<Waiting>(Waiting{respond});
    m_waiting.push_back(waiting);
    press(command, button);
    m_console.whenCommandsDone([waiting] {
        // A message box may already have answered with its refusal; the flag lets only the first
        // of the two reach the sender.
        if (std::exchange(waiting->answered, true))
            return;
        waiting->respond({true, {}});
    });
}

void RemoteConsole::refuseOldestWaiting(const QString& reason)
{
    // Entries stand in the order of their arrival, so the first unanswered one is the oldest. If
    // none is waiting, the box has no sender to tell and nothing happens.
    for (const std::shared_ptr<Waiting>& waiting : m_waiting) {
        if (waiting->answered)
            continue;
        // Set before the call, so that nothing started by respond can answer this entry again.
        waiting->answered = true;
        waiting->respond({false, reason});
        return;
    }
}

void RemoteConsole::raiseWindows()
{
    // Each window is raised above the one before it, so the dialog comes last and ends up in front
    // and active. Its entry is null when none is open.
    QWidget* const windows[] = {&m_board, &m_console, QApplication::activeModalWidget()};
    for (QWidget* window : windows) {
        if (!window)
            continue;
        // Clears only the minimized flag, so a maximized or full-screen window keeps that state.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

QString RemoteConsole::statusJson() const
{
    const RouteState& route = m_console.routeState();
    // The reported row is one above CurrentRow and also picks the stop name: CurrentRow 0 gives
    // row 1 and the name at index 1.
    const int row = route.CurrentRow + 1;
    const QJsonObject status{
        {QStringLiteral("route"), route.RouteNumber},
        {QStringLiteral("section"), route.SectionNumber},
        {QStringLiteral("row"), row},
        {QStringLiteral("stop"), route.FareTable.at(row).StopName},
        {QStringLiteral("lateNight"), m_console.Check2->isChecked()},
        {QStringLiteral("cleared"), m_console.Check1->isChecked()},
        {QStringLiteral("backlight"), m_console.BacklightIndex()},
    };
    // The compact form has no line breaks, which suits a reply that travels as a single line.
    return QString::fromUtf8(QJsonDocument(status).toJson(QJsonDocument::Compact));
}
