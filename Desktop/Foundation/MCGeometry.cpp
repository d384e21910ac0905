// Geometry and alignment conversions.
#include "Desktop/Foundation/MCGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

// Converts between the core's integer geometry and Qt's floating-point types, with Truncate
// handling each number on the way to integers. The functions keep no state.
int Truncate(double value)
{
    // Casting NaN or an out-of-range double to int is undefined, so both are dealt with before the
    // cast: 3e9 becomes the largest int, and -2.7 becomes -2.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

} // namespace

MQGenericRect<int> QRectFToMQRect(const QRectF& rect)
{
    // Position and size are cut separately, so the right edge can move: x 0.6 with width 10.6 ends
    // at 10, not 11.
    return {Truncate(rect.x()), Truncate(rect.y()), Truncate(rect.width()), Truncate(rect.height())};
}

MQGenericPoint<int> QPointFToMQPoint(const QPointF& point) { return {Truncate(point.x()), Truncate(point.y())}; }

MQGenericDimension<int> QSizeFToMQDimension(const QSizeF& size)
{
    return {Truncate(size.width()), Truncate(size.height())};
}

QRectF MQRectToQRectF(const MQGenericRect<int>& rect)
{
    return QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

QPointF MQPointToQPointF(const MQGenericPoint<int>& point) { return QPointF(point.x, point.y); }

QPointF PointsToBackingPixels(const QPointF& point)
{
    // Without a screen the ratio is 1 and the point is unchanged; at ratio 2, (100, 50) becomes
    // (50, 25).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return ratio > 0 ? point / ratio : point;
}

Qt::Alignment MQAlignmentToQtAlignment(int alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    case 3:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}
