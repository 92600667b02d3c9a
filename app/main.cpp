// The ruvano executable: "--send COMMAND" talks to the running program without opening
// a window; anything else runs the program.
#include "app/ProgramMain.h"
#include "app/RemoteClient.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    if (RemoteClient::sendOption(argc, argv) > 0) {
        QCoreApplication app(argc, argv);
        return RemoteClient::sendFromCommandLine(QCoreApplication::arguments());
    }
    return ProgramMain::run(argc, argv);
}
