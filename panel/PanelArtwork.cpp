/*
 * Finds a larger drawing beside a picture's file and brings it to the size a ratio asks for.
 * drawnAt walks the scales in the order scalesFor gives, builds each name with fileAt and takes
 * the first drawing that loads at the expected size.
 */
#include "panel/PanelArtwork.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PanelArtwork {

QString fileAt(const QString& file, int scale)
{
    const QFileInfo info(file);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@%1x.png").arg(scale);
}

namespace {

// The scales to try for a ratio: from the next whole scale up to the largest, then
// down from there.
std::vector<int> scalesFor(qreal ratio)
{
    // A ratio of 2.5 gives 3, so the order is 3, 4, 5, 6, 2. The small subtraction keeps a ratio
    // that is a rounding error above 2 from asking for 3.
    const int wanted = std::clamp(int(std::ceil(ratio - 1e-6)), 2, LargestScale);
    std::vector<int> scales;
    for (int scale = wanted; scale <= LargestScale; ++scale)
        scales.push_back(scale);
    for (int scale = wanted - 1; scale >= 2; --scale)
        scales.push_back(scale);
    return scales;
}

} // namespace

QImage drawnAt(const QString& file, QSize picture, qreal ratio)
{
    if (file.isEmpty())
        return QImage();
    const QSize size = (QSizeF(picture) * ratio).toSize();
    for (const int scale : scalesFor(ratio)) {
        const QString drawn = fileAt(file, scale);
        if (!QFileInfo(drawn).isFile())
            continue;
        const QImage drawing = QImage(drawn).convertToFormat(QImage::Format_RGB32);
        // An image that cannot be read is null; that or a wrong size moves on to the next scale.
        if (drawing.isNull() || drawing.size() != picture * scale)
            continue;
        if (drawing.size() == size)
            return drawing;
        return drawing.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return QImage();
}

} // namespace PanelArtwork
