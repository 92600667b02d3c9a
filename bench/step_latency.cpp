// Time from a click on "データ送り" (or "データ戻し") until the board's cells and the
// stop-name strip have repainted, over 1000 steps back and forth along a 45-section
// route, without sounds. The limit beside it, alternating step by step, is one repaint
// of the same board window with nothing changed: the cost of putting its pixels on the
// screen.
#include "BenchRatio.h"
#include "SteppingBoard.h"

#include "base/widgets/Fonts.h"
#include "panel/Form1.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

namespace {

constexpr double TargetRatio = 2.0;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    SteppingBoard stepping;
    Form1& board = stepping.board;


    // The board's face holds the picture and every cell: repainting the window itself
    // would leave its opaque face alone.
    QWidget* face = board.findChild<QWidget*>(QStringLiteral("BoardSurface"));
    const auto step = [&] {
        return Bench::timeMs([&] {
            stepping.clickStep();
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
