#include "app/Startup.h"
#include "base/Fonts.h"
#include "base/ProgramInfo.h"
#include "sound/ChunkLoader.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <csignal>

int main(int argc, char** argv)
{
    // A file-size limit makes the write that crosses it fail instead of killing the
    // program, so the save reports its error like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramInfo::programName());
    // The run ends only through the console's exit question.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (file, colour, message boxes) speak Japanese like the rest.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    Fonts::registerFaces();
    Startup program(ProgramInfo::settingsFilePath());
    const int code = app.exec();
    // Sound decodings cancelled by the exit wind down while the application still exists.
    ChunkLoader::waitForWorkers(-1);
    return code;
}
