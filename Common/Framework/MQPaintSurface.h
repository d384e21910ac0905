// A paint surface value: copies share one platform surface.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"

#include <memory>

class MQPaintSurfaceImp;

class MQPaintSurface {
public:
    // A surface with no view, from the graphics factory.
    MQPaintSurface();
    // Takes ownership.
    explicit MQPaintSurface(MQPaintSurfaceImp* imp);
    MQPaintSurface(const MQPaintSurface&) = default;
    MQPaintSurface& operator=(const MQPaintSurface&) = default;
    ~MQPaintSurface();

    MQPaintSurfaceImp* GetImp() const { return mImp.get(); }

    void* GetWindow() const;
    void* GetView() const;
    void* GetGraphicsPort() const;
    MQRect GetBounds() const;
    MQPoint GetOrigin() const;
    void SetOrigin(const MQPoint& origin);
    bool IsValid() const;
    double GetScale() const;
    MQPoint ViewToScreen(const MQPoint& point) const;
    MQPoint ScreenToView(const MQPoint& point) const;
    MQPoint ViewToWindow(const MQPoint& point) const;
    MQPoint WindowToView(const MQPoint& point) const;
    MQRect GetWindowFrame() const;

    // Asks the view to redraw the rectangle; nothing without a valid view.
    void InvalidateRect(const MQRect& rect);

    // The two implementations' fields are compared, not their identity.
    friend bool operator==(const MQPaintSurface& a, const MQPaintSurface& b);

private:
    std::shared_ptr<MQPaintSurfaceImp> mImp;
};
