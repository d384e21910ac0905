// Paint surface implementations' shared fields.
#include "Common/Framework/MQPaintSurfaceImp.h"

// Holds the handles, geometry and scale that derived platform surfaces build on, and compares two
// surfaces by them.
MQPaintSurfaceImp::MQPaintSurfaceImp(void* window, void* view, const MQRect& bounds, const MQPoint& origin,
                                     double scale)
    : mWindow(window), mView(view), mBounds(bounds), mOrigin(origin), mScale(scale)
{
}

MQPaintSurfaceImp::~MQPaintSurfaceImp() = default;

bool MQPaintSurfaceImp::SameFields(const MQPaintSurfaceImp& other) const
{
    // Handles compare by address and the scale exactly, so 1.0 and 1.0000001 differ.
    return mWindow == other.mWindow && mView == other.mView && mBounds == other.mBounds &&
           mOrigin == other.mOrigin && mScale == other.mScale;
}
