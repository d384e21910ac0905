// Integer rectangles at the interface, a shared floating-point list inside.
#include "Common/Framework/MQRegion.h"

#include "Common/Framework/MQShape.h"

namespace {

// Forwards region operations to the free Region functions on a rectangle list, turning integer
// rectangles into floating-point ones on the way in and bounds back into integers on the way out.
MQFloatRect ToFloat(const MQRect& r)
{
    return MQFloatRect(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

} // namespace

MQRegion::MQRegion() : mList(RegionCreate()) {}

MQRegion::MQRegion(MQRectListRef list) : mList(list ? std::move(list) : RegionCreate()) {}

MQRegion::MQRegion(const MQRect& rect) : mList(RegionCreate())
{
    AddRect(rect);
}

MQRegion::~MQRegion() = default;

bool MQRegion::IsEmpty() const
{
    return RegionIsEmpty(*mList);
}

void MQRegion::AddRect(const MQRect& rect)
{
    RegionUnionRect(*mList, ToFloat(rect));
}

void MQRegion::SubtractRect(const MQRect& rect)
{
    RegionSubtractRect(*mList, ToFloat(rect));
}

void MQRegion::Subtract(const MQRegion& other)
{
    // The region's own list is passed both as an operand and as the result, so the call has to
    // tolerate that aliasing.
    RegionDifference(*mList, *other.mList, *mList);
}

MQRect MQRegion::GetBounds() const
{
    const MQFloatRect b = RegionBounds(*mList);
    // The casts cut toward zero: a width of 10.7 becomes 10 and an origin of -0.5 becomes 0.
    return MQRect(static_cast<int>(b.origin.x), static_cast<int>(b.origin.y), static_cast<int>(b.size.width),
                  static_cast<int>(b.size.height));
}

std::vector<MQFloatRect> MQRegion::GetRects() const
{
    return *mList;
}

MQRegion MQRegion::FromShape(const MQShape& shape)
{
    MQRegion region;
    for (const MQRect& r : shape.GetRects())
        region.AddRect(r);
    return region;
}
