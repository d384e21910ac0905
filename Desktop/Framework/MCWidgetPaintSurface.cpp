// Paint surfaces over widgets.
#include "Desktop/Framework/MCWidgetPaintSurface.h"

#include "Desktop/Foundation/MCGeometry.h"

#include <QRect>
#include <QWidget>
#include <QWindow>

namespace {

// Answers questions about a view's area and position by asking the widget at each call, with
// conversions rounded to whole pixels. The widget is held by a guarded pointer, so once it is
// destroyed the methods return fixed values or do nothing. Origin and scale are passed to the base
// class; the conversions here do not apply them.
QPoint ToQPoint(const MQPoint& p)
{
    return MQPointToQPointF(p).toPoint();
}

MQPoint ToMQPoint(const QPoint& p)
{
    return QPointFToMQPoint(p);
}

} // namespace

// The base is given the view's size at this moment, while GetBounds reads the current size and so
// follows a resize.
MCWidgetPaintSurface::MCWidgetPaintSurface(QWidget* view, const MQPoint& origin, double scale)
    : MQPaintSurfaceImp(view ? view->window() : nullptr, view,
                        view ? MQRect(0, 0, view->width(), view->height()) : kZeroRect, origin, scale),
      mWidget(view)
{
}

MCWidgetPaintSurface::~MCWidgetPaintSurface() = default;

QWidget* MCWidgetPaintSurface::GetWidget() const
{
    return mWidget;
}

MQRect MCWidgetPaintSurface::GetBounds() const
{
    if (!mWidget)
        return kZeroRect;
    return MQRect(0, 0, mWidget->width(), mWidget->height());
}

bool MCWidgetPaintSurface::IsValid() const
{
    // windowHandle is null until the top-level widget has a native window, so a surface can be
    // invalid at first and become valid later.
    return MQPaintSurfaceImp::IsValid() && mWidget && mWidget->window()->windowHandle() != nullptr;
}

MQPoint MCWidgetPaintSurface::ViewToScreen(const MQPoint& point) const
{
    // Without a widget the point comes back unchanged, whereas the other three conversions give
    // kZeroPoint.
    return mWidget ? ToMQPoint(mWidget->mapToGlobal(ToQPoint(point))) : point;
}

MQPoint MCWidgetPaintSurface::ScreenToView(const MQPoint& point) const
{
    return mWidget ? ToMQPoint(mWidget->mapFromGlobal(ToQPoint(point))) : kZeroPoint;
}

MQPoint MCWidgetPaintSurface::ViewToWindow(const MQPoint& point) const
{
    return mWidget ? ToMQPoint(mWidget->mapTo(mWidget->window(), ToQPoint(point))) : kZeroPoint;
}

MQPoint MCWidgetPaintSurface::WindowToView(const MQPoint& point) const
{
    return mWidget ? ToMQPoint(mWidget->mapFrom(mWidget->window(), ToQPoint(point))) : kZeroPoint;
}

MQRect MCWidgetPaintSurface::GetWindowFrame() const
{
    if (!mWidget)
        return kZeroRect;
    // frameGeometry includes the title bar and borders.
    return QRectFToMQRect(mWidget->window()->frameGeometry());
}

void MCWidgetPaintSurface::InvalidateView(const MQRect& rect)
{
    // Painting happens later from the event loop, and Qt may merge several requests into one.
    if (mWidget)
        mWidget->update(MQRectToQRectF(rect).toRect());
}
