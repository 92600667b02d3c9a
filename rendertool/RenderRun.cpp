#include "rendertool/RenderRun.h"

#include "app/FirstStart.h"
#include "app/TerminationSignals.h"
#include "rendertool/ProgramRenderConsole.h"
#include "app/Startup.h"
#include "base/Clock.h"
#include "base/widgets/MessageBox.h"
#include "base/ProgramInfo.h"
#include "panel/BoardModel.h"
#include "render/StepperFor.h"
#include "render/ProgressLine.h"
#include "render/RideRender.h"
#include "settings/OptionSettings.h"
#include "sound/ChunkLoader.h"
#include "sound/SoundsAhead.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace RenderRun {

namespace {

constexpr int Failed = 1;
constexpr int UsageError = 2;
constexpr int Interrupted = 130;

void print(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// On a terminal the line is redrawn in place; elsewhere (a pipe, a log) one line each.
void showProgress(const RenderProgress& progress)
{
    const QString line = ProgressLine::text(progress);
    print(isatty(STDERR_FILENO) ? QStringLiteral("\r%1\x1b[K").arg(line) : line + QLatin1Char('\n'));
}

// The sounds the settings can play on a ride: the route setting's and the reset's, and
// those of steps and announcements.
QStringList rideSounds(const OptionSettings& settings)
{
    QStringList sounds{settings.routeSettingSound(), settings.resetSound(), settings.fixedStepSound(),
                       settings.fixedAnnouncementSound()};
    for (int value = 1; value <= 3; ++value)
        sounds << settings.stepSoundForValue(value) << settings.announcementSoundForFlag(value);
    return sounds;
}

int render(const RenderOptions& options)
{
    QString lastMessage;
    MessageBox::setRecorder([&lastMessage](const MessageBox::Shown& shown) {
        lastMessage = shown.text;
        return shown.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::No : MessageBox::Answer::Ok;
    });
    Clock clock(Clock::Mode::Driven);
    const QString settingsFile = ProgramInfo::settingsFilePath();
    Startup program(settingsFile, CommandLine{}, ViewSettings::defaultFilePath(),
                    [&settingsFile](OptionSettings& settings) {
        if (FirstStart::wantsSamples(settingsFile, QDir::currentPath()))
            FirstStart::useSamples(settings, ProgramInfo::dataDir() + QStringLiteral("/samples"));
    }, &clock);
    // Decoded while the encoder starts, so that the ride's time need not hold for them.
    const auto sounds = std::make_shared<SoundsAhead>();
    sounds->decode(rideSounds(program.settings()));
    ChunkLoader::setSoundsAhead(sounds);
    const auto noSoundsAhead = qScopeGuard([] { ChunkLoader::setSoundsAhead(nullptr); });
    ProgramRenderConsole console(program, lastMessage);
    RideRender ride(clock, console, stepperFor(options, settingsFile, clock, console), options, BoardModel::Size);
    TerminationSignals interrupt([&ride] { ride.cancel(); });
    int code = 0;
    QObject::connect(&ride, &RideRender::progress, &showProgress);
    QObject::connect(&ride, &RideRender::finished, [&](bool ok, bool cancelled) {
        print(QStringLiteral("\n"));
        if (!ok)
            print(ride.error() + QLatin1Char('\n'));
        else if (cancelled)
            print(QStringLiteral("中断しました。ここまでの動画を書き出しました：%1\n").arg(options.output));
        else
            print(QStringLiteral("動画を書き出しました：%1\n").arg(options.output));
        code = !ok ? Failed : cancelled ? Interrupted : 0;
        QApplication::exit(code);
    });
    if (!ride.start()) {
        print(ride.error() + QLatin1Char('\n'));
        return Failed;
    }
    QApplication::exec();
    MessageBox::setRecorder({});
    return code;
}

} // namespace

void prepare()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    // The encoder asks for its frames on transparent huge pages. Where the system has
    // none free, each first touch waits for one to be compacted or for the host to back
    // it; measured in a virtual machine, the first eighteen frames of a ride then took
    // about 100 ms each instead of 5, two seconds before the render got going. Ordinary
    // pages come at an even pace.
    ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

int run(const QStringList& arguments)
{
    const auto parsed = RenderOptions::parse(arguments);
    if (const auto* error = std::get_if<QString>(&parsed)) {
        print(*error);
        return UsageError;
    }
    return render(std::get<RenderOptions>(parsed));
}

} // namespace RenderRun
