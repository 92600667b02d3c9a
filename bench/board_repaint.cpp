// What one stop step costs the board: all forty fare cells get new values and the board
// window is repainted. The limit beside it is a repaint of the same window with nothing
// changed, the cost of putting the board's pixels on the screen.
//
//   bench_board_repaint                      run the benchmark
//   bench_board_repaint --quick              a run of a few seconds
//   bench_board_repaint --screenshot out.png also save the board with lit cells
#include "BenchRatio.h"

#include "base/widgets/Fonts.h"
#include "settings/OptionSettings.h"
#include "panel/Backlight.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "panel/mdlModel.h"

#include <QApplication>
#include <cstdio>

namespace {

constexpr double TargetRatio = 2.0;

// Fares of one stop: cell k pays a little more the earlier the ticket was drawn.
void showStop(Form1& board, int stop)
{
    for (int k = 1; k <= 40; ++k) {
        const int fare = k > stop % 40 ? 0 : 150 + 10 * ((stop % 40) - k);
        board.Degit(k)->setValue(Variant(fare));
    }
}

void prepareBoard(Form1& board, OptionSettings& settings)
{
    mdlModel::ResetFareCells(board);
    mdlModel::ApplyModelDefaults(board, settings);
    mdlModel::SeirikenNumSet(board, settings.Combo2, settings.Check2);
    Backlight::Option4_Click(board, settings, 0);
    board.move(0, 0);
    board.applyRoundedOutline();
}

void saveScreenshot(Form1& board, const QString& path)
{
    showStop(board, 37);
    board.Degit(38)->setValue(Variant(-1));
    QApplication::processEvents();
    const bool saved = board.grab().save(path);
    std::printf("screenshot %s: %s\n", qPrintable(path), saved ? "saved" : "FAILED");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    OptionSettings settings;
    Form1 board;
    prepareBoard(board, settings);
    board.show();
    QApplication::processEvents();

    const QStringList args = app.arguments();
    const int shot = args.indexOf(QStringLiteral("--screenshot"));
    if (shot > 0 && shot + 1 < args.size()) {
        saveScreenshot(board, args.at(shot + 1));
        return 0;
    }

    // The board's face holds the picture and every cell: repainting the window itself
    // would leave its opaque face alone.
    QWidget* face = board.findChild<QWidget*>(QStringLiteral("BoardSurface"));
    int stop = 0;
    const Bench::Series series = Bench::alternate(
        Bench::quick(argc, argv) ? 200 : 1000,
        [&] {
            return Bench::timeMs([&] {
                showStop(board, ++stop);
                face->repaint();
            });
        },
        [&] { return Bench::timeMs([&] { face->repaint(); }); });
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    Bench::reportRatio("board repaint: 40 new fares on the board", "new fares, window repainted", work,
                       "window repainted, unchanged", limit, work.median / limit.median, TargetRatio);
    return 0;
}
