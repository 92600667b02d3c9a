// Time from a click on "データ送り" (or "データ戻し") until the board's cells and the
// stop-name strip have repainted, over 1000 steps back and forth along a 45-section
// route, without sounds. The limit beside it, alternating step by step, is one repaint
// of the same board window with nothing changed: the cost of putting its pixels on the
// screen.
#include "BenchRatio.h"

#include "base/Cp932.h"
#include "base/Fonts.h"
#include "settings/OptionSettings.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "route/DataIo.h"
#include "route/ConsoleButton.h"
#include "route/frmCtl.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>

namespace {

constexpr int Sections = 45;
constexpr double TargetRatio = 2.0;

void appendInt16(QByteArray& bytes, qint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

void writeRoute(const QString& path)
{
    QByteArray bytes;
    appendInt16(bytes, Sections);
    for (int r = 1; r <= Sections; ++r) {
        const QByteArray name = Cp932::fromUnicode(r % 2 ? QStringLiteral("駅前バスターミナル%1").arg(r)
                                                         : QStringLiteral("本町%1").arg(r));
        appendInt16(bytes, qint16(name.size()));
        bytes.append(name);
        appendInt16(bytes, qint16(r));
        for (int k = 1; k <= 150; ++k)
            appendInt16(bytes, qint16(k <= r ? 150 + 10 * (r - k) : 0));
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    QTemporaryDir dir;
    writeRoute(dir.filePath(QStringLiteral("12.hy3")));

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
                                                  [&] { return Bench::timeMs([&] { board.repaint(); }); });
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    Bench::reportRatio("step latency: a data step on a 45-section route, p99", "click to board and strip repainted",
                       work, "board window repainted, unchanged", limit, work.p99 / limit.p99, TargetRatio);
    return 0;
}
