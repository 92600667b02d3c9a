// Time of one ticket drawing (LV4_DrawSeiriken) of each sample plug-in into an image
// of its preview size: median over 200 runs, measured against 2 ms.
#include "companion/LVP4Res.h"

#include "base/Cp932.h"
#include "base/Fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 200;
constexpr double TargetMs = 2.0;

double medianDrawMs(const QByteArray& plugin)
{
    LVP4Res::PlgInfo info;
    if (!LVP4Res::LV4_GetPlgInfo(plugin, info))
        return -1;
    QImage image(info.PreviewWidth, info.PreviewHeight, QImage::Format_RGB32);
    const QByteArray stop = Cp932::fromUnicode(QStringLiteral("市役所前"));
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QElapsedTimer timer;
        timer.start();
        LVP4Res::LV4_DrawSeiriken(plugin, &painter, stop, "12-20-2026", "08:05:09", 12,
                                  std::int16_t(run % 40 + 1), std::int16_t(run % 30 + 1), 1);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + Runs / 2, times.end());
    return times[Runs / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    int failed = 0;
    for (const char* name : {"simple.4SP", "barcode.4SP"}) {
        const QByteArray path = Cp932::fromUnicode(
            QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/plugins/") + QLatin1String(name));
        const double ms = medianDrawMs(path);
        if (ms < 0) {
            std::printf("ticket_draw %s: plug-in refused\n", name);
            ++failed;
            continue;
        }
        std::printf("ticket_draw %s: median %.3f ms over %d runs (target < %.1f ms) %s\n", name,
                    ms, Runs, TargetMs, ms < TargetMs ? "ok" : "OVER");
    }
    return failed;
}
