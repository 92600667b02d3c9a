// The ruvano executable. "--send COMMAND" talks to the running program and needs
// nothing of the window system, so the executable links only what that needs and loads
// the program with its windows (libruvano_program) only when it is to open them.
#include "app/RemoteClient.h"

#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string ProgramLibrary = "libruvano_program.so";

// The folders the executable's own libraries are searched in, its RUNPATH ($ORIGIN
// resolved) among them: beside it in the build tree, the private library folder when
// installed. Asked of the executable itself, since a sanitizer's interception of
// dlopen would search the folders of the interceptor instead.
std::vector<std::string> librarySearchFolders()
{
    void* self = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (!self || dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    std::vector<char> buffer(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, info) != 0 || dlinfo(self, RTLD_DI_SERINFO, info) != 0)
        return {};
    std::vector<std::string> folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i)
        folders.emplace_back(info->dls_serpath[i].dls_name);
    return folders;
}

int runProgram(int argc, char** argv)
{
    for (const std::string& folder : librarySearchFolders()) {
        const std::string path = folder + "/" + ProgramLibrary;
        if (access(path.c_str(), R_OK) != 0)
            continue;
        // Bound lazily, as an executable's own libraries are: resolving every symbol of
        // the window-system libraries up front costs the start-up several milliseconds.
        void* program = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        using Run = int (*)(int, char**);
        const auto run = program ? reinterpret_cast<Run>(dlsym(program, "ruvano_run")) : nullptr;
        if (!run) {
            std::fprintf(stderr, "ruvano: %s\n", dlerror());
            return 1;
        }
        return run(argc, argv);
    }
    std::fprintf(stderr, "ruvano: %s が見つかりません。\n", ProgramLibrary.c_str());
    return 1;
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
