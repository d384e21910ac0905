// Paint surface values.
#include "Common/Framework/MQPaintSurface.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQPaintSurfaceImp.h"

// Passes geometry queries, conversions and redraw requests to an implementation object that copies
// of a value share, so SetOrigin through one copy acts on the object the others read. Both
// constructors assert that the object exists, because the methods use it unchecked.
MQPaintSurface::MQPaintSurface() : mImp(MQGraphicsFactory::Get().NewPaintSurfaceImp())
{
    MQ_ASSERT(mImp != nullptr);
}

// imp must not already belong to another surface: each shared pointer made from the raw pointer
// would delete it. Copy the surface to share it.
MQPaintSurface::MQPaintSurface(MQPaintSurfaceImp* imp) : mImp(imp)
{
    MQ_ASSERT(mImp != nullptr);
}

MQPaintSurface::~MQPaintSurface() = default;

void* MQPaintSurface::GetWindow() const { return mImp->GetWindow(); }
void* MQPaintSurface::GetView() const { return mImp->GetView(); }
void* MQPaintSurface::GetGraphicsPort() const { return mImp->GetGraphicsPort(); }
MQRect MQPaintSurface::GetBounds() const { return mImp->GetBounds(); }
MQPoint MQPaintSurface::GetOrigin() const { return mImp->GetOrigin(); }
void MQPaintSurface::SetOrigin(const MQPoint& origin) { mImp->SetOrigin(origin); }
bool MQPaintSurface::IsValid() const { return mImp->IsValid(); }
double MQPaintSurface::GetScale() const { return mImp->GetScale(); }
MQPoint MQPaintSurface::ViewToScreen(const MQPoint& point) const { return mImp->ViewToScreen(point); }
MQPoint MQPaintSurface::ScreenToView(const MQPoint& point) const { return mImp->ScreenToView(point); }
MQPoint MQPaintSurface::ViewToWindow(const MQPoint& point) const { return mImp->ViewToWindow(point); }
MQPoint MQPaintSurface::WindowToView(const MQPoint& point) const { return mImp->WindowToView(point); }
MQRect MQPaintSurface::GetWindowFrame() const { return mImp->GetWindowFrame(); }

void MQPaintSurface::InvalidateRect(const MQRect& rect)
{
    // Validity is tested first, so the view is asked for only on a valid surface.
    if (mImp->IsValid() && mImp->GetView())
        mImp->InvalidateView(rect);
}

// Equality does not prove a shared implementation: surfaces built separately can match, and a
// later SetOrigin on one is not passed to the other.
bool operator==(const MQPaintSurface& a, const MQPaintSurface& b)
{
    return a.mImp->SameFields(*b.mImp);
}
