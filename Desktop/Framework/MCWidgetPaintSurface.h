// A paint surface over a widget: its window, its area, the scroll origin
// and the scale, conversions between widget, window and screen, and
// redraw requests. Text views hand one to the text objects they show.
#pragma once

#include "Common/Framework/MQPaintSurfaceImp.h"

#include <QPointer>

class QWidget;

class MCWidgetPaintSurface : public MQPaintSurfaceImp {
public:
    explicit MCWidgetPaintSurface(QWidget* view, const MQPoint& origin = kZeroPoint, double scale = 1.0);
    ~MCWidgetPaintSurface() override;

    // The widget's own rectangle.
    MQRect GetBounds() const override;
    // A window, a live widget and a native window behind it.
    bool IsValid() const override;
    MQPoint ViewToScreen(const MQPoint& point) const override;
    MQPoint ScreenToView(const MQPoint& point) const override;
    MQPoint ViewToWindow(const MQPoint& point) const override;
    MQPoint WindowToView(const MQPoint& point) const override;
    MQRect GetWindowFrame() const override;
    // Schedules a paint event for the rectangle.
    void InvalidateView(const MQRect& rect) override;

    QWidget* GetWidget() const;

private:
    QPointer<QWidget> mWidget;
};
