#include "stopname/DotLeds.h"

#include <QPainter>

#include <cmath>

namespace DotLeds {

QImage render(const QImage& source, QColor background, qreal scale)
{
    const QImage canvas = source.convertToFormat(QImage::Format_RGB32);
    QImage leds(int(std::ceil(canvas.width() * scale)), int(std::ceil(canvas.height() * scale)),
                QImage::Format_RGB32);
    leds.fill(background);
    const QRgb unlit = background.rgb() & RGB_MASK;
    const qreal radius = Diameter / 2 * scale;

    QPainter painter(&leds);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb pixel = line[x] & RGB_MASK;
            if (pixel == unlit)
                continue;
            painter.setBrush(QColor(pixel));
            painter.drawEllipse(QPointF((x + 0.5) * scale, (y + 0.5) * scale), radius, radius);
        }
    }
    painter.end();
    leds.setDevicePixelRatio(scale);
    return leds;
}

} // namespace DotLeds
