// A long session on the sample route: 10 000 data steps forward and back and 200 route
// settings under the real windows, watching resident memory, open file descriptors and
// the time of a step. The route settings run the sequence's parts without the 3000 ms
// lamp test; a further few run through the console's own button, wait included. The
// steps at the end of the session are compared with the same steps at its start.
//
//   bench_soak                         the whole soak
//   bench_soak --quick                 a short one
//   bench_soak --steps N --routes N --button-routes N   other counts
#include "BenchRatio.h"

#include "app/Startup.h"
#include "base/widgets/Fonts.h"
#include "base/widgets/MessageBox.h"
#include "base/Wait.h"
#include "settings/OptionSettings.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "route/RouteSetting.h"
#include "route/frmCtl.h"
#include "sound/Tape.h"
#include "sound/mdlSndAPI.h"
#include "stopname/ChimeiCtl_A.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr double MemoryGrowthTargetMb = 2.0;
constexpr int Block = 1000;
constexpr double StepTargetRatio = 1.2;

struct Counts {
    int steps = 10000;
    int routes = 200;
    int buttonRoutes = 5;
};

Counts countsFrom(const QStringList& args, bool quick)
{
    Counts c;
    if (quick)
        c = {2000, 20, 1};
    const auto value = [&args](const QString& name, int fallback) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
    };
    c.steps = value(QStringLiteral("--steps"), c.steps);
    c.routes = value(QStringLiteral("--routes"), c.routes);
    c.buttonRoutes = value(QStringLiteral("--button-routes"), c.buttonRoutes);
    return c;
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

QString samples()
{
    return QStringLiteral(RUVANO_SOURCE_DIR "/data/samples");
}

void configure(OptionSettings& s)
{
    s.Text2 = {samples(), samples()};
    s.txtSelectSound[0] = samples() + QStringLiteral("/chime.wav");
    s.txtSelectSound[7] = samples() + QStringLiteral("/beep.wav");
}

// Route setting as the console runs it, without the lamp test's wait.
void routeSettingWithoutWait(Startup& program, int section)
{
    Form1& board = program.board();
    const QString folder = RouteSetting::WithSeparator(samples());
    mdlSndAPI::PlaySoundFile(program.settings().txtSelectSound[0], QStringLiteral("S1"), 0, 0);
    RouteState& route = program.route();
    route.RouteNumber = QStringLiteral("12");
    route.SectionNumber = std::int16_t(section);
    route.RouteFileStem = RouteState::FileStemOf(route.RouteNumber);
    program.tape().LoadTape(folder, route.RouteFileStem);
    if (!route.LoadFareFile(folder, route.RouteFileStem, route.SectionNumber))
        return;
    board.ChimeiCtl()->SetChimei(QStringLiteral("系統設定"));
    for (int k = 1; k <= 40; ++k)
        board.Degit(k)->ResetDegit(true);
    Wait::processPendingEvents();
    for (int k = 1; k <= 40; ++k)
        board.Degit(k)->setValue(Variant(0));
    program.console().DispData(route.CurrentRow + 1);
}

// Route 12 from the keypad and "リセット", lamp test included.
void routeSettingByButton(frmCtl& console)
{
    const auto press = [&console](const QString& name) {
        console.findChild<QAbstractButton*>(name)->click();
    };
    press(QStringLiteral("CommandButton1(10)"));
    press(QStringLiteral("CommandButton1(1)"));
    press(QStringLiteral("CommandButton1(2)"));
    press(QStringLiteral("CommandButton1(11)"));
    press(QStringLiteral("CommandButton1(1)"));
    press(QStringLiteral("Command1(1)"));
}

// One data step, forward until the last stop and back until the first.
class Stepper {
public:
    explicit Stepper(frmCtl& console)
        : m_route(console.routeState())
        , m_back(console.findChild<QAbstractButton*>(QStringLiteral("Command2(0)")))
        , m_forwardButton(console.findChild<QAbstractButton*>(QStringLiteral("Command2(1)")))
    {
    }
    void step()
    {
        if (m_forward && m_route.CurrentRow >= m_route.RowCount - 1)
            m_forward = false;
        else if (!m_forward && m_route.CurrentRow <= 0)
            m_forward = true;
        const std::int16_t before = m_route.CurrentRow;
        (m_forward ? m_forwardButton : m_back)->click();
        QCoreApplication::processEvents();
        if (m_route.CurrentRow != before)
            ++m_moved;
    }
    // Steps that moved to another stop.
    int moved() const { return m_moved; }

private:
    const RouteState& m_route;
    QAbstractButton* m_back;
    QAbstractButton* m_forwardButton;
    bool m_forward = true;
    int m_moved = 0;
};

// Milliseconds per step over each block of steps.
std::vector<double> runSteps(Stepper& stepper, int steps)
{
    std::vector<double> blocks;
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= steps; ++i) {
        stepper.step();
        if (i % Block == 0) {
            blocks.push_back(double(timer.nsecsElapsed()) / 1e6 / Block);
            timer.restart();
        }
    }
    return blocks;
}

// Milliseconds of each of a number of steps.
std::vector<double> stepTimes(Stepper& stepper, int steps)
{
    std::vector<double> ms;
    for (int i = 0; i < steps; ++i)
        ms.push_back(Bench::timeMs([&stepper] { stepper.step(); }));
    return ms;
}

void report(const char* what, double start, double end, const char* unit, const char* target)
{
    std::printf("%-28s start %10.2f %s   end %10.2f %s   growth %+8.2f %s   target: %s\n", what,
                start, unit, end, unit, end - start, unit, target);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    Fonts::registerFaces();
    const Counts counts = countsFrom(app.arguments(), Bench::quick(argc, argv));
    MessageBox::setRecorder([](const MessageBox::Shown& shown) {
        std::printf("message box: %s\n", qPrintable(shown.text));
        return MessageBox::Answer::Ok;
    });

    QTemporaryDir dir;
    Startup program(dir.filePath(QStringLiteral("ruvano.in4")));
    configure(program.settings());
    Stepper stepper(program.console());

    // Warm-up: the first route setting (by the button, which enables stepping) and a
    // pass along the route fill the caches (fonts, glyphs, decoded sounds, synthesised
    // announcements) that a session keeps.
    routeSettingByButton(program.console());
    runSteps(stepper, 2 * program.route().RowCount);
    const double memoryStart = residentMb();
    const int descriptorsStart = openDescriptors();
    const int movedBefore = stepper.moved();

    QElapsedTimer total;
    total.start();
    const Bench::Stats fresh = Bench::statsOf(stepTimes(stepper, Block));
    const std::vector<double> blocks = runSteps(stepper, counts.steps);
    for (int i = 0; i < counts.routes; ++i) {
        routeSettingWithoutWait(program, 1 + i % (program.route().RowCount - 1));
        runSteps(stepper, 3);
    }
    for (int i = 0; i < counts.buttonRoutes; ++i)
        routeSettingByButton(program.console());
    const Bench::Stats late = Bench::statsOf(stepTimes(stepper, Block));
    const double memoryEnd = residentMb();
    const int descriptorsEnd = openDescriptors();

    std::printf("soak: %d of the steps moved to another stop\n", stepper.moved() - movedBefore);
    std::printf("soak: %d steps, %d route settings without the lamp-test wait, %d by the button "
                "(3000 ms lamp test each), %.1f s\n",
                counts.steps, counts.routes, counts.buttonRoutes, double(total.elapsed()) / 1000.0);
    report("resident memory", memoryStart, memoryEnd, "MB", "growth under 2 MB");
    report("open file descriptors", descriptorsStart, descriptorsEnd, "  ", "no growth");
    if (!blocks.empty())
        report("step time (first/last 1000)", blocks.front(), blocks.back(), "ms", "no slowdown");
    const bool ok = memoryEnd - memoryStart < MemoryGrowthTargetMb && descriptorsEnd <= descriptorsStart;
    std::printf("soak: memory and descriptors %s\n", ok ? "within targets" : "OUTSIDE TARGETS");
    Bench::reportRatio("soak: a step at the end of the session", "steps at the end", late, "steps at the start",
                       fresh, late.median / fresh.median, StepTargetRatio);
    return 0;
}
