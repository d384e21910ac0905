// A view's surface for tests: a frame, a scroll origin, the rectangles it
// was asked to redraw.
#pragma once

#include "Common/Framework/MQPaintSurfaceImp.h"

#include <vector>

class MQTestViewSurface : public MQPaintSurfaceImp {
public:
    MQTestViewSurface(const MQRect& frame, const MQPoint& origin)
        : MQPaintSurfaceImp(this, this, frame, origin, 1.0)
    {
    }
    MQPoint ViewToScreen(const MQPoint& point) const override { return point; }
    MQPoint ScreenToView(const MQPoint& point) const override { return point; }
    MQPoint ViewToWindow(const MQPoint& point) const override { return point; }
    MQPoint WindowToView(const MQPoint& point) const override { return point; }
    MQRect GetWindowFrame() const override { return GetBounds(); }
    void InvalidateView(const MQRect& rect) override { invalidated.push_back(rect); }
    std::vector<MQRect> invalidated;
};
