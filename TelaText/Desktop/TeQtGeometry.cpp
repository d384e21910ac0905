// Conversions between engine geometry and Qt geometry.
#include "TelaText/Desktop/TeQtGeometry.h"

#include <algorithm>

QRect TeToQRect(const TeRect& rect)
{
    // Engine rectangles exclude their bottom and right edges, as QRect's
    // width and height do.
    return QRect(rect.left, rect.top, std::max(0, rect.right - rect.left), std::max(0, rect.bottom - rect.top));
}

TeRect TeFromQRect(const QRect& rect)
{
    if (rect.isEmpty())
        return TeRect{0, 0, 0, 0};
    return TeRect{rect.top(), rect.left(), rect.top() + rect.height(), rect.left() + rect.width()};
}

QRegion TeToQRegion(const TeRegion& region)
{
    QRegion out;
    for (const TeRect& rect : region.rects) {
        const QRect q = TeToQRect(rect);
        if (!q.isEmpty())
            out += q;
    }
    return out;
}

TeRegion TeFromQRegion(const QRegion& region)
{
    TeRegion out;
    for (const QRect& rect : region)
        out.rects.push_back(TeFromQRect(rect));
    return out;
}

QColor TeToQColor(const TeCanvasColor& color)
{
    auto unit = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return QColor::fromRgbF(unit(color.red), unit(color.green), unit(color.blue), unit(color.alpha));
}
