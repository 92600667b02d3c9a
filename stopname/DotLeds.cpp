#include "stopname/DotLeds.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace DotLeds {

namespace {

// The pixels an LED centred at (anchor + fraction) covers, as runs along its rows:
// each run starts dx, dy device pixels from the pixel the LED is anchored at and
// covers its pixels by the amounts in alpha (1..255), from first on. Pixels the LED
// does not touch are left out, so laying an LED visits only what changes.
struct Run {
    int dx;
    int dy;
    int count;
    int first;
};

struct Coverage {
    std::vector<Run> runs;
    std::vector<int> alpha;
    int reach = 0;  // the farthest any covered pixel may lie from the anchor, either way
    int extent = 0; // the covered pixels' widest span across, less one, either way
    // The pixels laid over the background in one colour, in the order of alpha.
    QRgb laidColour = 0;
    std::vector<QRgb> laid;
};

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
    c.reach = half;
    int left = half, right = -half, top = half, bottom = -half;
    for (int j = 0; j < alpha.height(); ++j) {
        const auto* cover = reinterpret_cast<const QRgb*>(alpha.constScanLine(j));
        for (int i = 0; i < alpha.width(); ++i) {
            const int a = qAlpha(cover[i]);
            if (a == 0)
                continue;
            const bool continues = !c.runs.empty() && c.runs.back().dy == j - half
                && c.runs.back().dx + c.runs.back().count == i - half;
            if (!continues)
                c.runs.push_back({i - half, j - half, 0, int(c.alpha.size())});
            ++c.runs.back().count;
            c.alpha.push_back(a);
            left = std::min(left, i - half);
            right = std::max(right, i - half);
            top = std::min(top, j - half);
            bottom = std::max(bottom, j - half);
        }
    }
    c.extent = std::max(right - left, bottom - top);
    return c;
}

// An opaque colour laid over a premultiplied pixel by coverage a.
QRgb mixed(QRgb under, QRgb over, int a)
{
    const auto mix = [a](int u, int o) { return (u * (255 - a) + o * a + 127) / 255; };
    return qRgba(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)), mix(qBlue(under), qBlue(over)),
                 mix(qAlpha(under), 255));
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

// Lays an LED that no other LED touches: its pixels are all still of the background,
// so they take the colour mixed over it, kept from the LED before of the same colour.
void layAlone(const Pixels& leds, Coverage& c, QPoint anchor, QRgb colour, OverBackground& plain)
{
    if (c.laid.empty() || c.laidColour != colour) {
        const std::array<QRgb, 256>& overBackground = plain.of(colour);
        c.laid.resize(c.alpha.size());
        for (std::size_t k = 0; k < c.alpha.size(); ++k)
            c.laid[k] = overBackground[std::size_t(c.alpha[k])];
        c.laidColour = colour;
    }
    for (const Run& run : c.runs) {
        QRgb* line = leds.bits + qsizetype(anchor.y() + run.dy) * leds.stride + anchor.x() + run.dx;
        std::copy_n(c.laid.data() + run.first, run.count, line);
    }
}

// The canvas's pixels, read once; a pixel of any colour but the background is lit.
struct Canvas {
    const QRgb* bits;
    qsizetype stride;
    int width;
    int height;
    QRgb unlit;
    // Per line, whether it may have a lit pixel: false only for a line all of the
    // background as filled (the lines between the rows of dots), found by a
    // comparison of memory.
    std::vector<char> mayBeLit;

    Canvas(const QImage& image, QRgb background)
        : bits(reinterpret_cast<const QRgb*>(image.constBits()))
        , stride(image.bytesPerLine() / qsizetype(sizeof(QRgb)))
        , width(image.width())
        , height(image.height())
        , unlit(background & RGB_MASK)
        , mayBeLit(std::size_t(height))
    {
        const std::vector<QRgb> unlitLine(std::size_t(width), qRgb(qRed(background), qGreen(background), qBlue(background)));
        for (int y = 0; y < height; ++y)
            mayBeLit[std::size_t(y)] = std::memcmp(line(y), unlitLine.data(), unlitLine.size() * sizeof(QRgb)) != 0;
    }
    const QRgb* line(int y) const { return bits + y * stride; }
    bool lit(QRgb pixel) const { return (pixel & RGB_MASK) != unlit; }

    // Whether a pixel has a lit neighbour, across or diagonally.
    bool litAround(int x, int y) const
    {
        const int left = std::max(x - 1, 0);
        const int right = std::min(x + 1, width - 1);
        for (int j = std::max(y - 1, 0); j <= std::min(y + 1, height - 1); ++j) {
            if (!mayBeLit[std::size_t(j)])
                continue;
            const QRgb* pixels = line(j);
            for (int i = left; i <= right; ++i)
                if ((i != x || j != y) && lit(pixels[i]))
                    return true;
        }
        return false;
    }
};

// Lays an LED of a colour onto the picture by its coverage, anchored at a device pixel.
// Pixels still of the background take the colour mixed beforehand; a pixel another
// LED has touched is mixed with what it shows.
void blend(const Pixels& leds, const Coverage& c, QPoint anchor, QRgb colour, OverBackground& plain)
{
    const std::array<QRgb, 256>& overBackground = plain.of(colour);
    const auto lay = [&](QRgb& pixel, int a) {
        pixel = pixel == plain.background ? overBackground[std::size_t(a)] : mixed(pixel, colour, a);
    };
    for (const Run& run : c.runs) {
        const int y = anchor.y() + run.dy;
        const int x = anchor.x() + run.dx;
        if (y < 0 || y >= leds.height)
            continue;
        QRgb* line = leds.bits + qsizetype(y) * leds.stride + x;
        const int* alpha = c.alpha.data() + run.first;
        for (int k = 0; k < run.count; ++k)
            if (x + k >= 0 && x + k < leds.width)
                lay(line[k], alpha[k]);
    }
}

} // namespace

int margin(qreal scale)
{
    return int(std::ceil(Overhang * scale)) + 1;
}

QImage render(const QImage& source, QColor background, qreal scale, QPointF offset, QImage reuse)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const Canvas canvas(image, background.rgb());
    const int around = margin(scale);
    offset += QPointF(around, around);
    const QSize size(int(std::ceil(canvas.width * scale + offset.x())) + around,
                     int(std::ceil(canvas.height * scale + offset.y())) + around);
    QImage leds = std::move(reuse);
    if (leds.size() != size || leds.format() != QImage::Format_ARGB32_Premultiplied || leds.devicePixelRatio() != 1.0
        || !leds.isDetached())
        leds = QImage(size, QImage::Format_ARGB32_Premultiplied);
    leds.fill(Qt::transparent);
    OverBackground plain;
    plain.background = qRgba(0, 0, 0, 0);
    const qreal radius = Diameter / 2 * scale;
    const Pixels pixels(leds);

    // One coverage per rounded centre fraction, drawn once and laid many times.
    std::array<std::optional<Coverage>, Subpixels * Subpixels> coverages;
    const auto split = [scale](int at, qreal moved, int& anchor) {
        const int sub = int(std::lround(((at + 0.5) * scale + moved) * Subpixels));
        anchor = sub / Subpixels;
        return sub % Subpixels;
    };
    // At a whole-number scale LEDs lie exactly 2 x scale device pixels apart for dots
    // two canvas pixels apart; an LED narrower than that touches no other LED unless a
    // neighbouring canvas pixel is lit too.
    const bool wholeScale = scale == std::floor(scale);
    for (int y = 0; y < canvas.height; ++y) {
        const QRgb* line = canvas.line(y);
        if (!canvas.mayBeLit[std::size_t(y)])
            continue;
        for (int x = 0; x < canvas.width; ++x) {
            if (!canvas.lit(line[x]))
                continue;
            const QRgb pixel = line[x] & RGB_MASK;
            QPoint anchor;
            const int fx = split(x, offset.x(), anchor.rx());
            const int fy = split(y, offset.y(), anchor.ry());
            const int key = fx * Subpixels + fy;
            std::optional<Coverage>& found = coverages[std::size_t(key)];
            if (!found)
                found = coverage(radius, QPointF(fx, fy) / Subpixels);
            const bool inside = anchor.x() >= found->reach && anchor.y() >= found->reach
                && anchor.x() + found->reach < pixels.width && anchor.y() + found->reach < pixels.height;
            if (wholeScale && inside && found->extent < 2 * scale && !canvas.litAround(x, y))
                layAlone(pixels, *found, anchor, pixel, plain);
            else
                blend(pixels, *found, anchor, pixel, plain);
        }
    }
    return leds;
}

} // namespace DotLeds
