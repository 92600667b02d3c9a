// Commands from outside: how a line is read, and that each command changes the board
// exactly as its button does, or is refused with the reason where the button could not
// be pressed.
#include "TestRegistry.h"

#include "app/RemoteCommand.h"
#include "app/RemoteConsole.h"
#include "app/ZoomFit.h"
#include "app/Startup.h"
#include "base/widgets/MessageBox.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/ConsoleButton.h"
#include "sound/Tape.h"
#include "route/frmCtl.h"
#include "sound/mdlQ_Tape.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace {

using Kind = RemoteCommand::Kind;

// What the board shows and the console holds, read back from the widgets' pixels.
struct BoardState {
    std::vector<QImage> cells;   // fare cells and their ticket-number labels
    QImage picture;
    bool cleared = false;
    bool lateNight = false;
    int row = 0;
    // QImage equality compares the pixels themselves, so two states are equal only when each
    // captured picture matches exactly along with the switches and the row.
    bool operator==(const BoardState&) const = default;
};

// Rendering each cell and label makes a comparison see what is drawn rather than what is stored.
// The backlight has no field here, so a change of it can only show up in the pictures.
BoardState stateOf(Startup& program)
{
    BoardState state;
    // Cells are numbered from 1 to 40, so there is no index 0 to read.
    for (int k = 1; k <= 40; ++k) {
        state.cells.push_back(program.board().Degit(std::size_t(k))->grab().toImage());
        state.cells.push_back(program.board().lblSeiriNum(std::size_t(k))->grab().toImage());
    }
    state.picture = program.board().picture();
    state.cleared = program.console().Check1->isChecked();
    state.lateNight = program.console().Check2->isChecked();
    state.row = program.route().CurrentRow;
    return state;
}

} // namespace

// One program serves all the tests, and Qt Test runs the slots in the order declared here. The
// tests that need a board without a route must therefore stay ahead of the first one that calls
// setRoute(), and a test that moves the board puts it back for the next.
class tst_remote : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void parses_data();
    void parses();
    void refusesMalformed_data();
    void refusesMalformed();
    void refusedBeforeARoute_data();
    void refusedBeforeARoute();
    void routeSettingAsTheKeypad();
    void actsAsTheButton_data();
    void actsAsTheButton();
    void refusedWhileCleared_data();
    void refusedWhileCleared();
    void refusedWhileADialogIsOpen();
    void tapeSteps();
    void statusAfterQueuedCommands();
    void viewCommandsGoToTheView();

private:
    RemoteConsole::Reply send(const QString& line);
    void setRoute();

    QTemporaryDir m_dir;
    std::unique_ptr<Startup> m_program;
    std::unique_ptr<RemoteConsole> m_remote;
    // Set once route 12-2 has been accepted. Nothing clears it, so a test that leaves another
    // route on the board would mislead the tests after it.
    bool m_routeSet = false;
};

void tst_remote::initTestCase()
{
    // Installed before the program is built, so that a message raised during its start is also
    // answered with Ok instead of waiting for a user.
    MessageBox::setRecorder([](const MessageBox::Shown&) { return MessageBox::Answer::Ok; });
    m_program = std::make_unique<Startup>(m_dir.filePath(QStringLiteral("remote.in4")));
    const QString samples = QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
    m_program->settings().Text2 = {samples, samples};
    // No view functions are passed here, which is what makes this console refuse zoom in
    // viewCommandsGoToTheView().
    m_remote = std::make_unique<RemoteConsole>(m_program->console(), m_program->board());
}

void tst_remote::cleanupTestCase()
{
    // The remote console was built on the program's console and board, so it goes before the
    // program that owns them.
    m_remote.reset();
    m_program.reset();
    MessageBox::setRecorder({});
}

// Turns the callback interface into a plain call: the reply may arrive during handle() or later
// from the event loop, and both cases end up in the same optional.
RemoteConsole::Reply tst_remote::send(const QString& line)
{
    std::optional<RemoteConsole::Reply> reply;
    m_remote->handle(line, [&reply](const RemoteConsole::Reply& r) { reply = r; });
    // On failure the QTRY macro executes a bare return, which a function returning a Reply cannot
    // contain, hence the void lambda. It keeps events running for up to 10 seconds; after a
    // timeout the failure is recorded and the line below still hands back a refusal.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(reply.has_value(), 10000); }();
    return reply.value_or(RemoteConsole::Reply{false, QStringLiteral("no reply")});
}

// Safe to call from each test that needs a route, as only the first success sends the command. If
// the route is refused, the check returns before the flag is set and the next caller tries again.
void tst_remote::setRoute()
{
    if (m_routeSet)
        return;
    const RemoteConsole::Reply reply = send(QStringLiteral("route 12-2"));
    QVERIFY2(reply.ok, qPrintable(reply.text));
    m_routeSet = true;
}

// Columns a command makes no use of expect the defaults 0, false and an empty route, so a value
// leaking into the wrong field fails too. The kind travels as an int, which QFETCH handles without
// registering the enum.
void tst_remote::parses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("route");
    QTest::newRow("next") << "next" << int(Kind::Next) << 0 << false << "";
    QTest::newRow("blanks around") << "  back \r" << int(Kind::Back) << 0 << false << "";
    QTest::newRow("clear on") << "clear on" << int(Kind::Clear) << 0 << true << "";
    QTest::newRow("late-night off") << "late-night off" << int(Kind::LateNight) << 0 << false << "";
    // The route stays text while the section becomes a number: "00012-003" gives route "00012" and
    // number 3.
    QTest::newRow("route, zeros kept") << "route 00012-003" << int(Kind::Route) << 3 << false << "00012";
    // The digit goes into number and the switch field stays false, although the word begins with
    // "on".
    QTest::newRow("backlight on2") << "backlight on2" << int(Kind::Backlight) << 2 << false << "";
    QTest::newRow("zoom 4") << "zoom 4" << int(Kind::Zoom) << 4 << false << "";
    QTest::newRow("fullscreen on") << "fullscreen on" << int(Kind::FullScreen) << 0 << true << "";
    QTest::newRow("route alone is section 1") << "route 12" << int(Kind::Route) << 1 << false << "12";
    QTest::newRow("tape-stop") << "tape-stop" << int(Kind::TapeStop) << 0 << false << "";
    QTest::newRow("status") << "status" << int(Kind::Status) << 0 << false << "";
}

void tst_remote::parses()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(bool, on);
    QFETCH(QString, route);
    const RemoteParse parsed = parseRemoteCommand(line);
    // The parse result holds either a command or the reason for refusal. A null pointer here means
    // the reason is present, and it becomes the failure message.
    const auto* command = std::get_if<RemoteCommand>(&parsed);
    if (!command)
        QFAIL(qPrintable(std::get<QString>(parsed)));
    QCOMPARE(int(command->kind), kind);
    QCOMPARE(command->number, number);
    QCOMPARE(command->on, on);
    QCOMPARE(command->route, route);
}

void tst_remote::refusesMalformed_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    QTest::newRow("unknown") << "launch";
    QTest::newRow("case matters") << "NEXT";
    QTest::newRow("argument to next") << "next 3";
    QTest::newRow("switch without value") << "late-night";
    QTest::newRow("switch with other word") << "fullscreen yes";
    QTest::newRow("route with empty section") << "route 12-";
    // Six digits are one too many, since five are accepted in parses_data(). Likewise a section of
    // three digits passes there and the four in the next row do not.
    QTest::newRow("route too long") << "route 123456-1";
    QTest::newRow("section too long") << "route 12-1234";
    QTest::newRow("route not digits") << "route 1a-2";
    // Unicode counts these characters as digits too, so a test such as QChar::isDigit() would let
    // them through; only ASCII digits may pass.
    QTest::newRow("route with full-width digits") << "route １２-1";
    QTest::newRow("zoom 0") << "zoom 0";
    QTest::newRow("zoom 5") << "zoom 5";
    QTest::newRow("zoom text") << "zoom big";
    QTest::newRow("backlight on3") << "backlight on3";
}

void tst_remote::refusesMalformed()
{
    QFETCH(QString, line);
    const RemoteParse parsed = parseRemoteCommand(line);
    QVERIFY(std::holds_alternative<QString>(parsed));
    QVERIFY(!std::get<QString>(parsed).isEmpty());
}

void tst_remote::refusedBeforeARoute_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("next") << "next" << "系統が設定されていません。";
    QTest::newRow("back") << "back" << "系統が設定されていません。";
    QTest::newRow("clear") << "clear" << "系統が設定されていません。";
    // An unknown word is refused for being unknown, not for the lack of a route, and the reply
    // repeats the word.
    QTest::newRow("unknown") << "hello" << "知らないコマンドです: hello";
}

void tst_remote::refusedBeforeARoute()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    // Guards the precondition: with a route already set the button would be enabled and the
    // refusals below would not apply.
    QVERIFY(!m_program->console().Command2[1]->isEnabled());
    const BoardState before = stateOf(*m_program);
    const RemoteConsole::Reply reply = send(line);
    QVERIFY(!reply.ok);
    QCOMPARE(reply.text, reason);
    QVERIFY(stateOf(*m_program) == before);
}

void tst_remote::routeSettingAsTheKeypad()
{
    frmCtl& console = m_program->console();
    QVERIFY(!console.Command2[1]->isEnabled());
    setRoute();
    QCOMPARE(m_program->route().RouteNumber, QStringLiteral("12"));
    // QCOMPARE wants the same type on both sides, hence the casts to the route's 16-bit integers.
    QCOMPARE(m_program->route().SectionNumber, std::int16_t(2));
    QCOMPARE(m_program->route().CurrentRow, std::int16_t(1));
    // The keypad's display shows what was typed, as after pressing the keys.
    QCOMPARE(console.Label2[0]->text(), QStringLiteral("12"));
    QCOMPARE(console.Label2[2]->text(), QStringLiteral("2"));
    QVERIFY(console.Command2[1]->isEnabled());
    QVERIFY(!m_program->board().Degit(3)->Value().isEmpty());
}

// The undo column names the button that returns the board to its earlier state. A check box undoes
// itself with a second click, while the backlight goes back to Option4(0), which must be the
// choice in force when the row starts.
void tst_remote::actsAsTheButton_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("undo");
    QTest::newRow("next") << "next" << "Command2(1)" << "Command2(0)";
    QTest::newRow("back") << "back" << "Command2(0)" << "Command2(1)";
    QTest::newRow("late-night on") << "late-night on" << "Check2" << "Check2";
    // Without on or off the switch is turned over, so from the unchecked state this has the same
    // effect as "clear on" below.
    QTest::newRow("clear") << "clear" << "Check1" << "Check1";
    QTest::newRow("clear on") << "clear on" << "Check1" << "Check1";
    QTest::newRow("backlight on1") << "backlight on1" << "Option4(1)" << "Option4(0)";
    QTest::newRow("backlight on2") << "backlight on2" << "Option4(2)" << "Option4(0)";
}

// Sends the command, undoes it, then presses the real button from the same starting state, so that
// the two results can be compared pixel by pixel.
void tst_remote::actsAsTheButton()
{
    QFETCH(QString, line);
    QFETCH(QString, button);
    QFETCH(QString, undo);
    setRoute();
    // The buttons are found by object name, parentheses included, so renaming one in the console
    // breaks the lookup.
    auto* pressed = m_program->console().findChild<QAbstractButton*>(button);
    auto* undoing = m_program->console().findChild<QAbstractButton*>(undo);
    QVERIFY(pressed && undoing);
    const BoardState before = stateOf(*m_program);

    const RemoteConsole::Reply reply = send(line);
    QVERIFY2(reply.ok, qPrintable(reply.text));
    const BoardState byRemote = stateOf(*m_program);
    // Without this check a command and a button that both did nothing would count as equal.
    QVERIFY(!(byRemote == before));

    undoing->click();
    QVERIFY(stateOf(*m_program) == before);
    pressed->click();
    QVERIFY(stateOf(*m_program) == byRemote);
    // Leaves the shared board as it was found for the next data row.
    undoing->click();
}

void tst_remote::refusedWhileCleared_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("next") << "next";
    QTest::newRow("back") << "back";
    QTest::newRow("route") << "route 7-1";
    QTest::newRow("late-night") << "late-night on";
    QTest::newRow("tape-next") << "tape-next";
}

void tst_remote::refusedWhileCleared()
{
    QFETCH(QString, line);
    setRoute();
    // The state to compare with is taken after clearing, so a refused command must leave even the
    // cleared display untouched.
    QVERIFY(send(QStringLiteral("clear on")).ok);
    const BoardState cleared = stateOf(*m_program);
    const RemoteConsole::Reply reply = send(line);
    QVERIFY(!reply.ok);
    QCOMPARE(reply.text, QStringLiteral("表示消去中のため実行できません。"));
    QVERIFY(stateOf(*m_program) == cleared);
    // Clearing again is a switch already where it was asked to be; off shows the board.
    QVERIFY(send(QStringLiteral("clear on")).ok);
    QVERIFY(send(QStringLiteral("clear off")).ok);
    QVERIFY(!m_program->console().Check1->isChecked());
}

void tst_remote::refusedWhileADialogIsOpen()
{
    setRoute();
    const BoardState before = stateOf(*m_program);
    QDialog dialog(&m_program->console());
    // Shown with show() rather than exec(), which would run its own event loop and not return
    // until the dialog was closed.
    dialog.setModal(true);
    dialog.show();
    QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
    const RemoteConsole::Reply reply = send(QStringLiteral("next"));
    QVERIFY(!reply.ok);
    QCOMPARE(reply.text, QStringLiteral("ダイアログが開いているため実行できません。"));
    QVERIFY(stateOf(*m_program) == before);
    QVERIFY(send(QStringLiteral("status")).ok); // reading the state is always allowed
    dialog.close();
    // The same command now succeeds, which shows that the dialog alone was the reason for the
    // refusal. The back that follows returns to the starting row.
    QVERIFY(send(QStringLiteral("next")).ok);
    QVERIFY(send(QStringLiteral("back")).ok);
}

void tst_remote::tapeSteps()
{
    setRoute();
    // Where no speech engine is available, the refusal and its reason are the expected result, and
    // the steps below cannot be tried.
    if (!m_program->tape().SpeechAvailable()) {
        const RemoteConsole::Reply reply = send(QStringLiteral("tape-next"));
        QVERIFY(!reply.ok);
        QCOMPARE(reply.text, QStringLiteral("音声合成が使えません。"));
        return;
    }
    const int position = m_program->tape().GetTapePosition();
    QVERIFY(send(QStringLiteral("tape-next")).ok);
    QCOMPARE(m_program->tape().GetTapePosition(), position + 1);
    QVERIFY(send(QStringLiteral("tape-stop")).ok);
    QVERIFY(send(QStringLiteral("tape-back")).ok);
    // Stepping back stops at 1. From position 4 the tape goes to 5 and back to 4; from 0 it goes
    // to 1 and stays there.
    QCOMPARE(m_program->tape().GetTapePosition(), std::max(1, position));
}

void tst_remote::statusAfterQueuedCommands()
{
    setRoute();
    frmCtl& console = m_program->console();
    // A command sent while another runs (here: inside a click's handling) waits in the
    // console's queue; the status reports the board after both.
    std::optional<RemoteConsole::Reply> status;
    // Read before the press. From a CurrentRow of 1, the status after the press must give row 3
    // and the stop name of fare table entry 3, hence the row + 2 below.
    const int row = m_program->route().CurrentRow;
    QObject::connect(console.Command2[1], &QPushButton::clicked, &console, [&] {
        m_remote->handle(QStringLiteral("status"), [&status](const RemoteConsole::Reply& r) { status = r; });
    }, Qt::SingleShotConnection);
    console.Command2[1]->click();
    QTRY_VERIFY(status.has_value());
    QVERIFY(status->ok);
    QVERIFY2(status->text.contains(QStringLiteral("\"row\":%1").arg(row + 2)), qPrintable(status->text));
    QVERIFY(status->text.contains(QStringLiteral("\"route\":\"12\"")));
    QVERIFY(status->text.contains(QStringLiteral("\"lateNight\":false")));
    QVERIFY(status->text.contains(QStringLiteral("\"stop\":\"") + m_program->route().FareTable.at(row + 2).StopName));
    console.Command2[0]->click();
}

void tst_remote::viewCommandsGoToTheView()
{
    RemoteConsole::Reply reply = send(QStringLiteral("zoom 2"));
    QVERIFY(!reply.ok);
    QCOMPARE(reply.text, QStringLiteral("この操作には対応していません。"));

    int zoom = 0;
    std::optional<bool> fullScreen;
    RemoteConsole withViews(m_program->console(), m_program->board(),
                            {[&zoom](int n) { zoom = n; return std::min(n, 3); }, [&fullScreen](bool on) { fullScreen = on; },
                             [&fullScreen] { return fullScreen.value_or(false); }});
    std::optional<RemoteConsole::Reply> got;
    withViews.handle(QStringLiteral("zoom 3"), [&got](const RemoteConsole::Reply& r) { got = r; });
    // There is no waiting here, unlike in send(): the view commands have to reply before handle()
    // returns.
    QVERIFY(got && got->ok);
    QCOMPARE(zoom, 3);
    QCOMPARE(got->text, QString());
    // Beyond what fits the screen, the zoom taken and why.
    withViews.handle(QStringLiteral("zoom 4"), [&got](const RemoteConsole::Reply& r) { got = r; });
    QVERIFY(got && got->ok);
    // The stub turns 4 into 3. The command still succeeds, but its text is no longer empty as it
    // was for zoom 3.
    QCOMPARE(got->text, ZoomFit::takenInstead(4, 3));
    withViews.handle(QStringLiteral("fullscreen on"), [&got](const RemoteConsole::Reply& r) { got = r; });
    QVERIFY(got && got->ok);
    QCOMPARE(fullScreen, std::optional<bool>(true));
    // Without on/off the switch is turned over, each time.
    for (const bool expected : {false, true}) {
        withViews.handle(QStringLiteral("fullscreen"), [&got](const RemoteConsole::Reply& r) { got = r; });
        QVERIFY(got && got->ok);
        // Comparing optionals tells a switch set to false from one never set. Starting from true,
        // the first call must read the state and give false, the second true again.
        QCOMPARE(fullScreen, std::optional<bool>(expected));
    }
}

RUVANO_TEST(tst_remote)
#include "tst_remote.moc"
