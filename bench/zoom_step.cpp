// One "データ送り" step on the board at zoom 4, from the click until the board window
// and the strip have repainted, against the same step at zoom 1 measured alternately
// beside it in the same run (the limit: the same work drawn pixel for pixel). Prints
// both, the p99 at zoom 4 against its 2 ms target, then the ratio (target <= 3 x).
//
//   bench_zoom_step [--quick]
#include "BenchRatio.h"
#include "SteppingBoard.h"

#include "base/widgets/Fonts.h"
#include "panel/Form1.h"

#include <QApplication>

namespace {

constexpr double TargetP99Ms = 2.0;
constexpr double TargetRatio = 3.0;
constexpr int BlockSteps = 25;
constexpr int WarmUpSteps = 3;

// Counts the board window's paints, to check that each timed step reached it.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    const int blocks = Bench::quick(argc, argv) ? 6 : 40;
    SteppingBoard stepping;
    Form1& board = stepping.board;
    PaintCounter counter;
    board.installEventFilter(&counter);


    const auto oneStep = [&] {
        stepping.clickStep();
        // The cells' and the strip's paints, then (zoomed) the board window's.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    // Blocks of steps at each zoom, alternately; the first full picture at a zoom
    // and a few steps to settle after each change are not timed.
    const auto block = [&](int zoom, std::vector<double>& samples) {
        board.setZoom(zoom);
        for (int i = 0; i < WarmUpSteps; ++i)
            oneStep();
        for (int i = 0; i < BlockSteps; ++i)
            samples.push_back(Bench::timeMs(oneStep));
    };
    Bench::Series series;
    int zoomedPaints = 0;
    for (int b = 0; b < blocks; ++b) {
        const int before = counter.paints;
        block(4, series.work);
        zoomedPaints += counter.paints - before - WarmUpSteps;
        block(1, series.limit);
    }
    const int rounds = blocks * BlockSteps;

    const Bench::Stats zoomed = Bench::statsOf(series.work);
    const Bench::Stats plain = Bench::statsOf(series.limit);
    std::printf("zoom 4 step: p99 %.3f ms (target: under %.1f ms) %s; the board window painted %d times in %d steps\n",
                zoomed.p99, TargetP99Ms, zoomed.p99 < TargetP99Ms ? "OK" : "ABOVE TARGET", zoomedPaints,
                rounds);
    const bool met = Bench::reportRatio("zoom 4 step against the same step at zoom 1", "step at zoom 4", zoomed,
                                        "step at zoom 1 (limit)", plain, zoomed.median / plain.median,
                                        TargetRatio);
    return met ? 0 : 1;
}
