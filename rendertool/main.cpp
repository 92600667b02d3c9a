// ruvano-render: a ride written to a video file without a window, started as
// `ruvano --render ...` and by the board menu's 動画に書き出す... It is a program of its
// own so that the simulator does not load the video libraries each time it starts.
#include "base/widgets/Fonts.h"
#include "base/ProgramInfo.h"
#include "rendertool/RenderRun.h"
#include "sound/ChunkLoader.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv)
{
    // A file-size limit makes the write that crosses it fail instead of killing the
    // program, so the render reports it and removes what it wrote.
    std::signal(SIGXFSZ, SIG_IGN);
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    RenderRun::prepare();
    QApplication app(argc, argv);
    // The simulator's name, so that its settings file and side files are the ones read.
    QApplication::setApplicationName(ProgramInfo::programName());
    Fonts::registerFaces();
    const int code = RenderRun::run(QApplication::arguments());
    ChunkLoader::waitForWorkers(-1);
    return code;
}
