// One ticket drawing (LV4_DrawSeiriken) of each sample plug-in into an image of its
// preview size. The limit beside it, alternating: the same texts, lines and bars drawn
// with QPainter directly, replayed from a recording of the plug-in's own drawing.
#include "BenchRatio.h"

#include "companion/LVP4Res.h"

#include "base/Cp932.h"
#include "base/widgets/Fonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <cstdio>

namespace {

constexpr double TargetRatio = 1.5;
const QByteArray Stop = Cp932::fromUnicode(QStringLiteral("市役所前"));

void drawTicket(const QByteArray& plugin, QPainter& painter)
{
    LVP4Res::LV4_DrawSeiriken(plugin, &painter, Stop, "12-20-2026", "08:05:09", 12, std::int16_t(7),
                              std::int16_t(5), 1);
}

// False when the plug-in is refused.
bool measure(const char* name, const QByteArray& plugin, int rounds)
{
    LVP4Res::PlgInfo info;
    if (!LVP4Res::LV4_GetPlgInfo(plugin, info))
        return false;
    QImage image(info.PreviewWidth, info.PreviewHeight, QImage::Format_RGB32);
    QPicture recorded;
    {
        QPainter recorder(&recorded);
        drawTicket(plugin, recorder);
    }
    const auto byPlugin = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        return Bench::timeMs([&] { drawTicket(plugin, painter); });
    };
    const auto direct = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        return Bench::timeMs([&] { painter.drawPicture(0, 0, recorded); });
    };
    const Bench::Series series = Bench::alternate(rounds, byPlugin, direct);
    const Bench::Stats work = Bench::statsOf(series.work);
    const Bench::Stats limit = Bench::statsOf(series.limit);
    const QByteArray title = QByteArray("ticket preview draw: ") + name;
    Bench::reportRatio(title.constData(), "LV4_DrawSeiriken", work, "same drawing by QPainter", limit,
                       work.median / limit.median, TargetRatio);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerFaces();
    const int rounds = Bench::quick(argc, argv) ? 200 : 1000;
    int failed = 0;
    for (const char* name : {"simple.4SP", "barcode.4SP"}) {
        const QByteArray path = Cp932::fromUnicode(
            QStringLiteral(RUVANO_SOURCE_DIR "/data/samples/plugins/") + QLatin1String(name));
        if (!measure(name, path, rounds)) {
            std::printf("ticket_draw %s: plug-in refused\n", name);
            ++failed;
        }
    }
    return failed;
}
