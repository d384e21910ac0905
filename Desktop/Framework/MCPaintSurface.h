// The surface the graphics factory makes: no window and no view.
#pragma once

#include "Common/Framework/MQPaintSurfaceImp.h"

// Stands in for a surface where there is no window. ViewToScreen hands back its argument, so (40,
// 25) stays (40, 25), while the other conversions and the window frame answer zero whatever they
// are given.
class MCPaintSurface : public MQPaintSurfaceImp {
public:
    MCPaintSurface() = default;
    ~MCPaintSurface() override;

    MQPoint ViewToScreen(const MQPoint& point) const override { return point; }
    MQPoint ScreenToView(const MQPoint&) const override { return kZeroPoint; }
    MQPoint ViewToWindow(const MQPoint&) const override { return kZeroPoint; }
    MQPoint WindowToView(const MQPoint&) const override { return kZeroPoint; }
    MQRect GetWindowFrame() const override { return kZeroRect; }
};
