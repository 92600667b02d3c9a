// ruvano-editor [--tape NNtp.csv] [ROUTE.hy3]: the fare data editor.
#include "base/widgets/Fonts.h"
#include "editor/EditorWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ruvano-editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("運賃データエディタ"));
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    Fonts::registerFaces();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("運賃データエディタ"));
    parser.addHelpOption();
    const QCommandLineOption tape(QStringLiteral("tape"),
                                  QStringLiteral("放送データ(NNtp.csv)。省略すると運賃データと同じフォルダーから探します。"),
                                  QStringLiteral("FILE"));
    parser.addOption(tape);
    parser.addPositionalArgument(QStringLiteral("ROUTE.hy3"), QStringLiteral("開く運賃データ"));
    parser.process(app);

    EditorWindow window;
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.openRoute(files.first(), parser.value(tape));
    window.show();
    return app.exec();
}
