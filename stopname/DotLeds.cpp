#include "stopname/DotLeds.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace DotLeds {

namespace {

// Fractions of a device pixel to which LED centres are rounded; at whole-number scales
// the centres fall on whole or half pixels, which this keeps exact.
constexpr int Subpixels = 8;

// One device pixel an LED covers: where it lies from the pixel the LED is anchored at,
// and how much of it the LED covers, 1..255.
struct Covered {
    int dx;
    int dy;
    int alpha;
};

// The pixels an LED centred at (anchor + fraction) covers, row by row; those it does
// not touch are left out, so laying an LED visits only what changes.
using Coverage = std::vector<Covered>;

Coverage coverage(qreal radius, QPointF fraction)
{
    const int half = int(std::ceil(radius)) + 1;
    // The LED drawn white on transparent; its alpha is the coverage.
    QImage alpha(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
    alpha.fill(Qt::transparent);
    QPainter painter(&alpha);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(half, half) + fraction, radius, radius);
    painter.end();
    Coverage c;
    for (int j = 0; j < alpha.height(); ++j) {
        const auto* cover = reinterpret_cast<const QRgb*>(alpha.constScanLine(j));
        for (int i = 0; i < alpha.width(); ++i)
            if (const int a = qAlpha(cover[i]); a != 0)
                c.push_back({i - half, j - half, a});
    }
    return c;
}

QRgb mixed(QRgb under, QRgb over, int a)
{
    const auto mix = [a](int u, int o) { return (u * (255 - a) + o * a + 127) / 255; };
    return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)), mix(qBlue(under), qBlue(over)));
}

// The LEDs' colour laid over the background at every coverage, for the pixels no other
// LED has touched yet (most of them): made again only when the colour changes.
struct OverBackground {
    QRgb background = 0;
    QRgb colour = 0;
    bool made = false;
    std::array<QRgb, 256> byCoverage{};

    const std::array<QRgb, 256>& of(QRgb over)
    {
        if (!made || over != colour) {
            for (int i = 0; i < 256; ++i)
                byCoverage[std::size_t(i)] = mixed(background, over, i);
            colour = over;
            made = true;
        }
        return byCoverage;
    }
};

// The pixels of the picture the LEDs are laid on, read once for all of them.
struct Pixels {
    QRgb* bits;
    qsizetype stride;
    int width;
    int height;

    explicit Pixels(QImage& image)
        : bits(reinterpret_cast<QRgb*>(image.bits()))
        , stride(image.bytesPerLine() / qsizetype(sizeof(QRgb)))
        , width(image.width())
        , height(image.height())
    {
    }
};

// Lays an LED of a colour onto the picture by its coverage, anchored at a device pixel.
void blend(const Pixels& leds, const Coverage& c, QPoint anchor, QRgb colour, OverBackground& plain)
{
    const std::array<QRgb, 256>& overBackground = plain.of(colour);
    for (const Covered& p : c) {
        const int x = anchor.x() + p.dx;
        const int y = anchor.y() + p.dy;
        if (x < 0 || x >= leds.width || y < 0 || y >= leds.height)
            continue;
        QRgb& pixel = leds.bits[y * leds.stride + x];
        pixel = pixel == plain.background ? overBackground[std::size_t(p.alpha)] : mixed(pixel, colour, p.alpha);
    }
}

} // namespace

QImage render(const QImage& source, QColor background, qreal scale, QImage reuse)
{
    const QImage canvas = source.convertToFormat(QImage::Format_RGB32);
    const QSize size(int(std::ceil(canvas.width() * scale)), int(std::ceil(canvas.height() * scale)));
    QImage leds = std::move(reuse);
    if (leds.size() != size || leds.format() != QImage::Format_RGB32 || leds.devicePixelRatio() != 1.0
        || !leds.isDetached())
        leds = QImage(size, QImage::Format_RGB32);
    leds.fill(background);
    const QRgb unlit = background.rgb() & RGB_MASK;
    OverBackground plain;
    plain.background = leds.isNull() ? 0 : leds.pixel(0, 0); // the background as filled
    const qreal radius = Diameter / 2 * scale;
    const Pixels pixels(leds);

    // One coverage per rounded centre fraction, drawn once and laid many times.
    std::array<std::optional<Coverage>, Subpixels * Subpixels> coverages;
    const auto split = [scale](int at, int& anchor) {
        const int sub = int(std::lround((at + 0.5) * scale * Subpixels));
        anchor = sub / Subpixels;
        return sub % Subpixels;
    };
    const int width = canvas.width();
    const int height = canvas.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x] & RGB_MASK;
            if (pixel == unlit)
                continue;
            QPoint anchor;
            const int fx = split(x, anchor.rx());
            const int fy = split(y, anchor.ry());
            const int key = fx * Subpixels + fy;
            std::optional<Coverage>& found = coverages[std::size_t(key)];
            if (!found)
                found = coverage(radius, QPointF(fx, fy) / Subpixels);
            blend(pixels, *found, anchor, pixel, plain);
        }
    }
    return leds;
}

} // namespace DotLeds
