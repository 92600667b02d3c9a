#include "app/CommandLine.h"
#include "app/Startup.h"
#include "base/Fonts.h"
#include "base/ProgramInfo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramInfo::programName());
    // The run ends only through the console's exit question.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (file, colour, message boxes) speak Japanese like the rest.
    QTranslator qtJapanese;
    if (qtJapanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);
    const CommandLine::Result commandLine = CommandLine::parse(QApplication::arguments());
    if (!commandLine.run) {
        std::fputs(commandLine.message.toLocal8Bit().constData(), commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }
    Fonts::registerFaces();
    Startup program(ProgramInfo::settingsFilePath(), commandLine.options);
    return app.exec();
}
