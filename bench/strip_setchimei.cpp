// Showing a fourteen-cell stop name on the strip once its characters have been met:
// SetChimei against its limit, laying the fourteen cached cells' dots onto a canvas of
// the same size. Also the absolute time against 1 ms, and the first showing, which
// draws and samples every cell.
#include "BenchRatio.h"
#include "StripBench.h"
#include "base/widgets/Fonts.h"
#include "stopname/ChimeiLayout.h"
#include "stopname/DotGlyph.h"

#include <QApplication>
#include <QWidget>

#include <array>
#include <cstdio>

namespace {

constexpr double TargetRatio = 1.5;
constexpr double TargetMs = 1.0;
constexpr int Cells = 14;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    const bool quick = Bench::quick(argc, argv);
    const int rounds = quick ? 200 : 2000;

    using StripBench::LongName;
    QWidget window;
    ChimeiCtl_A* strip = StripBench::showStrip(window);
    QApplication::processEvents();

    const double firstMs = Bench::timeMs([&] { strip->SetChimei(LongName); });

    // The limit: the same cells' dots, sampled beforehand, laid onto a canvas.
    DotGlyph glyph;
    std::array<DotPattern, Cells> cells;
    for (int i = 0; i < Cells; ++i)
        cells[i] = glyph.render(LongName.mid(i, 1), 0, false);
    QImage canvas(strip->canvas().size(), QImage::Format_RGB32);
    canvas.fill(Qt::gray);

    const Bench::Series series = Bench::alternate(
        rounds, [&] { return Bench::timeMs([&] { strip->SetChimei(LongName); }); },
        [&] {
            return Bench::timeMs([&] {
                for (int i = 0; i < Cells; ++i)
                    DotGlyph::paint(canvas, ChimeiLayout::CellLeft, ChimeiLayout::CellPixels * i, cells[i],
                                    strip->ForeColor());
            });
        });
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);

    std::printf("strip SetChimei, %d cells, %d rounds\n", Cells, rounds);
    std::printf("  first showing (cells drawn and sampled): %.3f ms\n", firstMs);
    std::printf("  SetChimei median %.4f ms (target < %.1f ms): %s\n", work.median, TargetMs,
                work.median < TargetMs ? "met" : "MISSED");
    Bench::reportRatio("SetChimei of a name met before, against laying its cached cells' dots",
                       "SetChimei", work, "14 cells' dots onto a canvas", limit,
                       work.median / limit.median, TargetRatio);
    return 0;
}
