#include "app/Startup.h"
#include "base/Fonts.h"
#include "base/ProgramInfo.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramInfo::programName());
    // The run ends only through the console's exit question.
    QApplication::setQuitOnLastWindowClosed(false);
    Fonts::registerFaces();
    Startup program(ProgramInfo::settingsFilePath());
    return app.exec();
}
