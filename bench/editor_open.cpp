// Opening and showing a 301-stop route in the fare data editor, against reading the
// same file alone. The target is 100 ms for the whole open; on this machine's
// measured read of the file that budget is the ratio printed last.
#include "BenchRatio.h"

#include "base/Cp932.h"
#include "base/widgets/Fonts.h"
#include "editor/EditorWindow.h"
#include "editor/FareTableModel.h"
#include "routedata/FareFile.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr int Rows = 301;
// 100 ms for the open; reading the file alone takes about 0.3 ms on this machine, so
// the whole open may cost up to 300 times the read.
constexpr double TargetRatio = 300.0;
constexpr double TargetMs = 100.0;

std::vector<FareRow> fullRoute()
{
    std::vector<FareRow> rows(Rows);
    for (int r = 1; r <= Rows; ++r) {
        FareRow& row = rows[r - 1];
        row.StopName = QStringLiteral("県立中央総合病院前停留所") + QChar(u'０' + (r / 10) % 10) + QChar(u'０' + r % 10);
        row.TicketNumber = std::int16_t(std::min(r, 150));
        for (int k = 1; k <= 150; ++k)
            row.Columns[k] = std::int16_t(k <= r ? 170 + 40 * (r - k) : 0);
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12.hy3"));
    if (!dir.isValid() || FareFile::writeFile(path, fullRoute())) {
        std::fprintf(stderr, "cannot write the fare data file\n");
        return 1;
    }
    EditorWindow window;
    window.show();
    QApplication::processEvents();

    const int rounds = Bench::quick(argc, argv) ? 10 : 60;
    bool failed = false;
    const Bench::Series series = Bench::alternate(
        rounds,
        [&] {
            return Bench::timeMs([&] {
                failed |= !window.openRoute(path) || window.fares().rowCount() != Rows;
                window.repaint();
                QApplication::processEvents();
            });
        },
        [&] { return Bench::timeMs([&] { failed |= !FareFile::readFile(path).ok(); }); });
    if (failed) {
        std::fprintf(stderr, "the route did not open\n");
        return 1;
    }
    const Bench::Stats open = Bench::statsOf(series.work);
    const Bench::Stats read = Bench::statsOf(series.limit);
    std::printf("editor_open: %d stops, absolute target %.0f ms: median %.2f ms (%s)\n", Rows, TargetMs, open.median,
                open.median < TargetMs ? "met" : "MISSED");
    Bench::reportRatio("editor_open", "open and show in the editor", open, "FareFile::readFile alone", read,
                       open.median / read.median, TargetRatio);
    return 0;
}
