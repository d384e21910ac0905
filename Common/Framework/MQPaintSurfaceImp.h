// Where platform-independent code is drawn: the platform window and view
// (opaque handles), the area covered, the scroll origin and the scale, and
// point conversions between view, window and screen.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"

class MQPaintSurfaceImp {
public:
    MQPaintSurfaceImp() = default;
    MQPaintSurfaceImp(void* window, void* view, const MQRect& bounds, const MQPoint& origin, double scale);
    MQPaintSurfaceImp(const MQPaintSurfaceImp&) = delete;
    MQPaintSurfaceImp& operator=(const MQPaintSurfaceImp&) = delete;
    virtual ~MQPaintSurfaceImp();

    virtual MQRect GetBounds() const { return mBounds; }
    // The platform's drawing port, where it has one.
    virtual void* GetGraphicsPort() const { return nullptr; }
    virtual bool IsValid() const { return mWindow != nullptr; }
    virtual MQPoint ViewToScreen(const MQPoint& point) const = 0;
    virtual MQPoint ScreenToView(const MQPoint& point) const = 0;
    virtual MQPoint ViewToWindow(const MQPoint& point) const = 0;
    virtual MQPoint WindowToView(const MQPoint& point) const = 0;
    virtual MQRect GetWindowFrame() const = 0;
    // Asks the view to redraw the rectangle at its next paint.
    virtual void InvalidateView(const MQRect&) {}

    void* GetWindow() const { return mWindow; }
    void* GetView() const { return mView; }
    const MQPoint& GetOrigin() const { return mOrigin; }
    void SetOrigin(const MQPoint& origin) { mOrigin = origin; }
    double GetScale() const { return mScale; }

    // Window, view, bounds, origin and scale all equal.
    bool SameFields(const MQPaintSurfaceImp& other) const;

protected:
    void* mWindow = nullptr;
    void* mView = nullptr;
    MQRect mBounds;
    MQPoint mOrigin;
    double mScale = 1.0;
};
