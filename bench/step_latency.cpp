// Time from a click on "データ送り" (or "データ戻し") until the board's cells and the
// stop-name strip have repainted, over 1000 steps back and forth along a 45-section
// route, without sounds. The limit beside it, alternating step by step, is one repaint
// of the same board window with nothing changed: the cost of putting its pixels on the
// screen.
#include "BenchRatio.h"
#include "SteppingRoute.h"

#include "base/Fonts.h"
#include "settings/OptionSettings.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "route/DataIo.h"
#include "route/ConsoleButton.h"
#include "route/frmCtl.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr double TargetRatio = 2.0;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    QTemporaryDir dir;
    writeSteppingRoute(dir.filePath(QStringLiteral("12.hy3")));

    OptionSettings settings;
    settings.Text2 = {dir.path(), dir.path()};
    Form1 board;
    frmOption options(settings, board);
    frmCtl console(board, settings);
    options.setConsole(&console);
    console.setOptionsDialog(&options);
    board.show();
    console.show();

    // Route 12 from section 1, on the keypad.
    for (int k : {10, 1, 2, 11, 1})
        console.CommandButton1[std::size_t(k)]->click();
    console.Command1[1]->click();

    // The board's face holds the picture and every cell: repainting the window itself
    // would leave its opaque face alone.
    QWidget* face = board.findChild<QWidget*>(QStringLiteral("BoardSurface"));
    int direction = 1;
    const auto step = [&] {
        if (DataIo::CurrentRow == DataIo::RowCount - 1)
            direction = 0;
        else if (DataIo::CurrentRow == 0)
            direction = 1;
        return Bench::timeMs([&] {
            console.Command2[std::size_t(direction)]->click();
            QCoreApplication::processEvents(); // the cells' and the strip's paint events
        });
    };
    const Bench::Series series = Bench::alternate(Bench::quick(argc, argv) ? 200 : 1000, step,
                                                  [&] { return Bench::timeMs([&] { face->repaint(); }); });
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    Bench::reportRatio("step latency: a data step on a 45-section route, p99", "click to board and strip repainted",
                       work, "board window repainted, unchanged", limit, work.p99 / limit.p99, TargetRatio);
    return 0;
}
