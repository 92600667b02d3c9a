// ruvano-editor [--tape NNtp.csv] [ROUTE.hy3]: the fare data editor.
#include "base/ProgramInfo.h"
#include "base/widgets/Fonts.h"
#include "editor/EditorWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTranslator>
#include <csignal>

namespace {

QCommandLineOption tapeOption()
{
    return QCommandLineOption(QStringLiteral("tape"),
                              QStringLiteral("放送データ(NNtp.csv)。省略すると運賃データと同じフォルダーから探します。"),
                              QStringLiteral("FILE"));
}

void declareOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("運賃データエディタ"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(tapeOption());
    parser.addPositionalArgument(QStringLiteral("ROUTE.hy3"), QStringLiteral("開く運賃データ"));
}

void nameProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("ruvano-editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUVANO_VERSION_TEXT));
}

// --help, --version and a mistyped option are answered before the window system is
// opened, so they work without a display.
void answerWithoutDisplay(int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    nameProgram();
    QCommandLineParser parser;
    declareOptions(parser);
    parser.process(core);
}

} // namespace

int main(int argc, char** argv)
{
    // Over a file-size limit a save fails with its message, and the edits stay open,
    // instead of the editor being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    answerWithoutDisplay(argc, argv);
    ProgramInfo::provideRuntimeDir();
    QApplication app(argc, argv);
    nameProgram();
    QApplication::setApplicationDisplayName(QStringLiteral("運賃データエディタ"));
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    Fonts::registerFaces();

    QCommandLineParser parser;
    declareOptions(parser);
    parser.process(app);

    EditorWindow window;
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.openRoute(files.first(), parser.value(tapeOption()));
    window.show();
    return app.exec();
}
