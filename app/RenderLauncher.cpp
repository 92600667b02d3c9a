/*
 * Finds --render anywhere among the arguments and turns this process into the renderer with execv,
 * which keeps the process id and the terminal.
 */
#include "app/RenderLauncher.h"

#include "base/ProgramInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace RenderLauncher {

bool requested(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--render") == 0)
            return true;
    return false;
}

int handOver(int argc, char** argv)
{
    QByteArray program;
    {
        QCoreApplication core(argc, argv);
        program = QFile::encodeName(ProgramInfo::renderProgramPath());
    }
    // execv needs a list ended by a null pointer. The renderer's path takes the place of argv[0],
    // and the remaining arguments follow unchanged.
    std::vector<char*> arguments{program.data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    ::execv(program.constData(), arguments.data());
    // Reached only when execv failed; errno is read first, before another call can change it.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("動画を書き出すプログラムを起動できません: %1 (%2)")
                     .arg(QFile::decodeName(program), reason)
                     .toLocal8Bit()
                     .constData());
    return 1;
}

} // namespace RenderLauncher
