/*
 * Shapes and draws the small markers on the story map and paints their popups. The base class
 * finds the map by casting the board, then asks it where a page's marker belongs and how many
 * items stack there; the two kinds add their own outline and painting. Without a story map or a
 * list item the markers draw nothing, and without a map a position falls back to MQItem's.
 */
#include "Common/Boards/MQ_StoryMapMarkerItems.h"

#include "Common/Boards/MQAttributeValue.h"
#include "Common/Boards/MQStoryMapDisplayBoard.h"
#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMargin = 3;

MQFontSpec Font(const std::string& name, int size)
{
    return MQFontSpec(name, size, 0, MQColor(35840, 35840, 35840), MQColor::kWhite, 0, 0);
}

} // namespace

MQ_StoryMapMarkerItem::~MQ_StoryMapMarkerItem() = default;
MQ_StoryMapBeatItem::~MQ_StoryMapBeatItem() = default;
MQ_StoryMapStructurePointItem::~MQ_StoryMapStructurePointItem() = default;

MQRect MQ_StoryMapMarkerItem::GetPopupRect() const
{
    return MQRect(0, 0, 240, kMargin + GetLineHeight(1) + GetLineHeight(3) + 2 * kMargin);
}

void MQ_StoryMapMarkerItem::DrawPopup(MQGraphics& graphics)
{
    const MQListItem* item = GetListItem();
    if (!item)
        return;
    const auto [title, body] = TitleAndBodyOf(*item);
    DrawTitleAndBody(graphics, title, body, GetColor());
}

MQStoryMapDisplayBoard* MQ_StoryMapMarkerItem::GetStoryMap() const
{
    return dynamic_cast<MQStoryMapDisplayBoard*>(GetBoard());
}

MQPoint MQ_StoryMapMarkerItem::GetPositionForPoint(const MQPoint& point) const
{
    const MQStoryMapDisplayBoard* map = GetStoryMap();
    if (!map)
        return MQItem::GetPositionForPoint(point);
    // The x is first clamped to a page index, so a point beyond the map's ends still lands on a
    // page; the point's y has no influence.
    return map->GetItemRectForPage(GetRegistryIndex(), map->ClampedPageIndexAt(point.x)).origin;
}

void MQ_StoryMapMarkerItem::DrawStackCount(MQGraphics& graphics, const MQRect& rect, int fontSize) const
{
    const MQStoryMapDisplayBoard* map = GetStoryMap();
    if (mCountHidden || !map || !GetListItem())
        return;
    const int count = map->GetStackCount(*GetListItem(), true);
    if (count <= 1)
        return;
    // Nine shows as 9 and ten as +, which keeps the text one character wide.
    graphics.DrawTextInRect(count > 9 ? "+" : std::to_string(count), rect, kAlignCenter, Font("Arial", fontSize), false);
}

// ---- Beat.

MQRegion MQ_StoryMapBeatItem::GetShape()
{
    const MQRect r = GetRect();
    const int w = r.size.width;
    const int h = r.size.height;
    MQRegion diamond;
    // One row at a time: as wide as the diamond at the row's middle.
    for (int y = 0; y < h; ++y) {
        // Sampling the row's middle keeps the top and bottom halves alike. For a 10 by 10 item,
        // row 0 has half 0.5 and covers x 5 to 6, while row 4 has half 4.5 and covers 1 to 10.
        const double middle = y + 0.5;
        const double half = (1.0 - std::abs(2.0 * middle - h) / h) * w / 2.0;
        const int left = static_cast<int>(std::lround(w / 2.0 - half));
        const int right = static_cast<int>(std::lround(w / 2.0 + half));
        // Rounding can leave a row near a tip with no width; such a row adds nothing.
        if (right > left)
            diamond.AddRect(MQRect(left, y, right - left, 1));
    }
    return diamond;
}

void MQ_StoryMapBeatItem::Draw(MQGraphics& graphics)
{
    if (!GetStoryMap() || !GetListItem())
        return;
    const int w = GetRect().size.width;
    const int h = GetRect().size.height;
    graphics.DrawImageMask(kDiamondImage, MQRect(0, 0, w, w), GetColor());
    DrawStackCount(graphics, MQRect(0, -1, w, h), 2 * w / 3);
}

// ---- Structure point.

MQControlSpecs& MQ_StoryMapStructurePointItem::GetControlSpecs()
{
    MQControlSpecs& specs = MQItem::GetControlSpecs();
    MQAttributeControlSpec color;
    color.mType = -1;
    color.mRect = MQRect(0, 0, 0, 0);
    color.mTabOrder = 0;
    color.mFontSpec = MQFontSpec(MQFontSpec::DefaultFontName(), 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    specs["Color"] = color;
    return specs;
}

void MQ_StoryMapStructurePointItem::DrawPopup(MQGraphics& graphics)
{
    // Sent before the base looks for the list item, so it goes out even when there is no item to
    // show.
    SendUsageEvent(MQString("PreviewSP"));
    MQ_StoryMapMarkerItem::DrawPopup(graphics);
}

MQRegion MQ_StoryMapStructurePointItem::GetShape()
{
    const MQRect r = GetRect();
    const int w = r.size.width;
    MQRegion shape(MQRect(0, 0, w, w));
    // The stem exists where the item is taller than wide: at 12 by 40 it is 2 wide, starts at x 5
    // and runs 28 down from the square.
    if (r.size.height > w)
        shape.AddRect(MQRect(w / 2 - 1, w, 2, r.size.height - w));
    return shape;
}

MQRegion MQ_StoryMapStructurePointItem::GetLocalRegion() const
{
    const int w = GetRect().size.width;
    return MQRegion(MQRect(0, 0, w, w));
}

// The same square as GetLocalRegion, moved to the item's origin on the board; the two must change
// together to keep the stem out of both.
MQRegion MQ_StoryMapStructurePointItem::GetBoardRegion() const
{
    const MQRect r = GetRect();
    return MQRegion(MQRect(r.origin.x, r.origin.y, r.size.width, r.size.width));
}

void MQ_StoryMapStructurePointItem::Draw(MQGraphics& graphics)
{
    if (!GetStoryMap() || !GetListItem())
        return;
    const int w = GetRect().size.width;
    graphics.DrawRegion(GetShape(), MQPen(1, 1, MQColor::kBlack, 0), MQBrush(MQColor::kBlack, 0));
    // Inset by 2, so the black drawn before stays visible as the square's frame.
    graphics.FillRect(MQRect(2, 2, w - 4, w - 4), GetColor());
    DrawStackCount(graphics, MQRect(2, 1, w - 4, w - 4), w - 4);
}
