#pragma once
// Grey levels read back from a picture.
#include <QImage>
#include <QRect>

#include <algorithm>

namespace GreyLevels {

// The darkest grey level within area of image.
inline int darkest(const QImage& image, const QRect& area)
{
    int least = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            least = std::min(least, qGray(image.pixel(x, y)));
    return least;
}

// The brightest grey level within area of image.
inline int brightest(const QImage& image, const QRect& area)
{
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, qGray(image.pixel(x, y)));
    return most;
}

} // namespace GreyLevels
