#include "app/ProgramMain.h"

#include "app/BoardView.h"
#include "app/CommandLine.h"
#include "app/FirstStart.h"
#include "app/LastRide.h"
#include "app/RemoteChannel.h"
#include "app/RenderLauncher.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/TerminationSignals.h"
#include "base/widgets/Fonts.h"
#include "base/ProgramInfo.h"
#include "route/frmCtl.h"
#include "sound/ChunkLoader.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <csignal>
#include <cstdio>

namespace ProgramMain {

namespace {

// Read before the window system is opened, so that --help, --version and a mistyped
// option are answered without a display.
CommandLine::Result commandLineOf(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(ProgramInfo::programName());
    return CommandLine::parse(QCoreApplication::arguments());
}

} // namespace

int run(int argc, char** argv)
{
    // A file-size limit makes the write that crosses it fail instead of killing the
    // program, so the save reports its error like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before anything can open the audio device, which would take these signals.
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    ProgramInfo::provideRuntimeDir();
    if (RenderLauncher::requested(argc, argv))
        return RenderLauncher::handOver(argc, argv);
    const CommandLine::Result commandLine = commandLineOf(argc, argv);
    if (!commandLine.run) {
        std::fputs(commandLine.message.toLocal8Bit().constData(), commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramInfo::programName());
    // The run ends only through the console's exit question.
    QApplication::setQuitOnLastWindowClosed(false);
    // A second start for the same settings brings the first one to the front instead.
    SingleInstance instance;
    if (!instance.claim())
        return instance.handOver(commandLine.options);
    // Qt's own dialogs (file, colour, message boxes) speak Japanese like the rest.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    Fonts::registerFaces();
    const QString settingsFile = ProgramInfo::settingsFilePath();
    Startup program(settingsFile, commandLine.options, ViewSettings::defaultFilePath(),
                    [&settingsFile](OptionSettings& settings) {
        if (FirstStart::wantsSamples(settingsFile, QDir::currentPath()))
            FirstStart::useSamples(settings, ProgramInfo::dataDir() + QStringLiteral("/samples"));
    });
    BoardView& view = program.view();
    RemoteChannel channel(program.console(), program.board(),
                          ViewCommands{[&view](int n) { return view.setZoom(n); }, [&view](bool on) { view.setFullScreen(on); },
                                       [&view] { return view.fullScreen(); }});
    channel.console().setRide(&program.rideTool());
    // Without the channel the board still runs; only --send cannot reach it.
    if (!channel.open(SingleInstance::socketPath()))
        QTextStream(stderr) << ProgramInfo::programName() << ": " << QStringLiteral("コマンドの受け口を開けません: ")
                            << channel.server().errorString() << Qt::endl;
    TerminationSignals termination([&program] { program.console().exitWithoutQuestion(); });
    // Once the windows run, so that the lamp test is seen and a signal still ends it.
    QTimer::singleShot(0, &program.console(), [&program] { program.lastRide().resume(); });
    const int code = app.exec();
    // Sound decodings cancelled by the exit wind down while the application still exists.
    ChunkLoader::waitForWorkers(-1);
    return code;
}

} // namespace ProgramMain
