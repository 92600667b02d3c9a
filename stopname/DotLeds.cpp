#include "stopname/DotLeds.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace DotLeds {

namespace {

// Fractions of a device pixel to which LED centres are rounded; at whole-number scales
// the centres fall on whole or half pixels, which this keeps exact.
constexpr int Subpixels = 8;

// How much of each device pixel around an LED centre the LED covers, 0..255, with the
// centre at (half + fraction) in both directions.
struct Coverage {
    QImage alpha;   // the LED drawn white on transparent; its alpha is the coverage
    int half = 0;
};

Coverage coverage(qreal radius, QPointF fraction)
{
    Coverage c;
    c.half = int(std::ceil(radius)) + 1;
    c.alpha = QImage(2 * c.half + 1, 2 * c.half + 1, QImage::Format_ARGB32_Premultiplied);
    c.alpha.fill(Qt::transparent);
    QPainter painter(&c.alpha);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(c.half, c.half) + fraction, radius, radius);
    return c;
}

// Lays an LED of a colour onto the picture by its coverage, anchored at a device pixel.
void blend(QImage& leds, const Coverage& c, QPoint anchor, QRgb colour)
{
    for (int j = 0; j < c.alpha.height(); ++j) {
        const int y = anchor.y() - c.half + j;
        if (y < 0 || y >= leds.height())
            continue;
        const auto* cover = reinterpret_cast<const QRgb*>(c.alpha.constScanLine(j));
        auto* line = reinterpret_cast<QRgb*>(leds.scanLine(y));
        for (int i = 0; i < c.alpha.width(); ++i) {
            const int x = anchor.x() - c.half + i;
            const int a = qAlpha(cover[i]);
            if (a == 0 || x < 0 || x >= leds.width())
                continue;
            const auto mix = [a](int under, int over) { return (under * (255 - a) + over * a + 127) / 255; };
            line[x] = qRgb(mix(qRed(line[x]), qRed(colour)), mix(qGreen(line[x]), qGreen(colour)),
                           mix(qBlue(line[x]), qBlue(colour)));
        }
    }
}

} // namespace

QImage render(const QImage& source, QColor background, qreal scale)
{
    const QImage canvas = source.convertToFormat(QImage::Format_RGB32);
    QImage leds(int(std::ceil(canvas.width() * scale)), int(std::ceil(canvas.height() * scale)),
                QImage::Format_RGB32);
    leds.fill(background);
    const QRgb unlit = background.rgb() & RGB_MASK;
    const qreal radius = Diameter / 2 * scale;

    // One coverage per rounded centre fraction, drawn once and laid many times.
    QHash<int, Coverage> coverages;
    const auto split = [scale](int at, int& anchor) {
        const int sub = int(std::lround((at + 0.5) * scale * Subpixels));
        anchor = sub / Subpixels;
        return sub % Subpixels;
    };
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb pixel = line[x] & RGB_MASK;
            if (pixel == unlit)
                continue;
            QPoint anchor;
            const int fx = split(x, anchor.rx());
            const int fy = split(y, anchor.ry());
            const int key = fx * Subpixels + fy;
            auto found = coverages.find(key);
            if (found == coverages.end())
                found = coverages.insert(key, coverage(radius, QPointF(fx, fy) / Subpixels));
            blend(leds, *found, anchor, pixel);
        }
    }
    return leds;
}

} // namespace DotLeds
