// The ruvano executable. "--send COMMAND" talks to the running program and needs
// nothing of the window system, so the executable links only what that needs and loads
// the program with its windows (libruvano_program, found through the executable's
// RUNPATH like any library) only when it is to open them.
#include "app/RemoteClient.h"

#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>

namespace {

int runProgram(int argc, char** argv)
{
    void* program = dlopen("libruvano_program.so", RTLD_NOW | RTLD_LOCAL);
    using Run = int (*)(int, char**);
    const auto run = program ? reinterpret_cast<Run>(dlsym(program, "ruvano_run")) : nullptr;
    if (!run) {
        std::fprintf(stderr, "ruvano: %s\n", dlerror());
        return 1;
    }
    return run(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    if (RemoteClient::sendOption(argc, argv) > 0) {
        QCoreApplication app(argc, argv);
        return RemoteClient::sendFromCommandLine(QCoreApplication::arguments());
    }
    return runProgram(argc, argv);
}
