// What one stop step costs the board: all forty fare cells get new values.
// Prints the median time per full board over 1000 boards, for the cells' own repaint
// and for the repaint including the board window's paint, against the 16.7 ms frame.
//
//   bench_board_repaint                      run the benchmark
//   bench_board_repaint --screenshot out.png also save the board with lit cells
#include "base/Fonts.h"
#include "settings/OptionSettings.h"
#include "panel/Backlight.h"
#include "panel/Form1.h"
#include "panel/Q_Degit.h"
#include "panel/mdlModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Boards = 1000;
constexpr double FrameMs = 16.7;
constexpr double TargetMs = 1.0;

// Fares of one stop: cell k pays a little more the earlier the ticket was drawn.
void showStop(Form1& board, int stop)
{
    for (int k = 1; k <= 40; ++k) {
        const int fare = k > stop % 40 ? 0 : 150 + 10 * ((stop % 40) - k);
        board.Degit[k]->setValue(Variant(fare));
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<double> measure(Form1& board, bool paintWindow)
{
    std::vector<double> ms;
    ms.reserve(Boards);
    QElapsedTimer timer;
    for (int i = 0; i < Boards; ++i) {
        timer.start();
        showStop(board, i);
        if (paintWindow) {
            board.repaint();
        } else {
            // A cell draws its picture when it is next shown; draw them all here.
            for (int k = 1; k <= 40; ++k)
                board.Degit[k]->picture();
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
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
    board.Degit[38]->setValue(Variant(-1));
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

    const double cells = median(measure(board, false));
    const double window = median(measure(board, true));
    std::printf("board_repaint: 40 cells, median over %d boards\n", Boards);
    std::printf("  cells' pictures drawn:          %.3f ms per board\n", cells);
    std::printf("  cells and board window painted: %.3f ms per board\n", window);
    std::printf("  target: under %.1f ms per board (frame %.1f ms): %s\n", TargetMs, FrameMs,
                cells < TargetMs ? "met" : "NOT met");
    return 0;
}
