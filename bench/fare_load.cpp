// Loads a full 301-row fare data file with 14-character stop names 200 times and
// compares the median load time with one frame of a 60 Hz display.
#include "base/Cp932.h"
#include "route/DataIo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rows = 301;
constexpr int Runs = 200;
constexpr double FrameMs = 1000.0 / 60.0;
constexpr double TargetMs = FrameMs / 100.0;

void appendInt16(QByteArray& bytes, qint16 value)
{
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

QByteArray fullRouteBytes()
{
    QByteArray bytes;
    appendInt16(bytes, Rows);
    for (int r = 1; r <= Rows; ++r) {
        // Fourteen full-width characters: a fixed stem and a two-digit number.
        const QString name = QStringLiteral("県立中央総合病院前停留所") + QChar(u'０' + (r / 10) % 10)
            + QChar(u'０' + r % 10);
        const QByteArray encoded = Cp932::fromUnicode(name);
        appendInt16(bytes, qint16(encoded.size()));
        bytes.append(encoded);
        appendInt16(bytes, qint16(r));
        for (int k = 1; k <= 150; ++k)
            appendInt16(bytes, qint16(k <= r ? 170 + 40 * (r - k) : 0));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("12.hy3")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(fullRouteBytes()) < 0) {
        std::fprintf(stderr, "cannot write the fare data file\n");
        return 1;
    }
    const qint64 fileSize = file.size();
    file.close();

    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const bool loaded = DataIo::LoadFareFile(dir.path(), QStringLiteral("12"), 1);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!loaded || DataIo::RowCount != Rows) {
            std::fprintf(stderr, "the load failed\n");
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("fare_load: %d rows, %lld bytes, %d loads\n", Rows, static_cast<long long>(fileSize), Runs);
    std::printf("  median %.4f ms, fastest %.4f ms, slowest %.4f ms\n", median, times.front(), times.back());
    std::printf("  target < %.4f ms (1 %% of a %.1f ms frame): %s, %.2f %% of a frame\n", TargetMs, FrameMs,
                median < TargetMs ? "met" : "MISSED", 100.0 * median / FrameMs);
    return 0;
}
