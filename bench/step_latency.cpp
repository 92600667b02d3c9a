// Time from a click on "データ送り" (or "データ戻し") until the board's cells and the
// stop-name strip have repainted, over 1000 steps back and forth along a 45-section
// route, without sounds.
#include "base/Cp932.h"
#include "base/Fonts.h"
#include "settings/OptionSettings.h"
#include "options/frmOption.h"
#include "panel/Form1.h"
#include "route/DataIo.h"
#include "route/ConsoleButton.h"
#include "route/frmCtl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Sections = 45;
constexpr int Steps = 1000;
constexpr double TargetP99Ms = 2.0;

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

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const std::size_t i = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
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

    std::vector<double> ms;
    std::vector<double> handled; // the click's handler alone, its one event pass included
    ms.reserve(Steps);
    handled.reserve(Steps);
    int direction = 1;
    QElapsedTimer clock;
    for (int i = 0; i < Steps; ++i) {
        if (DataIo::CurrentRow == DataIo::RowCount - 1)
            direction = 0;
        else if (DataIo::CurrentRow == 0)
            direction = 1;
        clock.start();
        console.Command2[std::size_t(direction)]->click();
        handled.push_back(double(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents(); // the cells' and the strip's paint events
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double median = percentile(ms, 0.5);
    const double p99 = percentile(ms, 0.99);
    std::printf("step latency over %d steps on a %d-section route: median %.3f ms, p99 %.3f ms "
                "(target: p99 under %.1f ms) %s\n",
                Steps, Sections, median, p99, TargetP99Ms, p99 < TargetP99Ms ? "OK" : "ABOVE TARGET");
    std::printf("  of which the click's handler: median %.3f ms, p99 %.3f ms\n", percentile(handled, 0.5),
                percentile(handled, 0.99));
    return 0;
}
