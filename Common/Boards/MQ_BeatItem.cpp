/*
 * Lays out and paints the title, page goal and body of a box on the board. The layout works from
 * the item's current rectangle, while the cue, body top and usage event chosen in the constructor
 * let a derived box share the same code. Editing and popup are separate paths: one fills the specs
 * obtained from MQItem, the other draws the list item's text directly.
 */
#include "Common/Boards/MQ_BeatItem.h"

#include "Common/Boards/MQAttributeValue.h"
#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <cmath>
#include <sstream>

namespace {

MQFontSpec Font(const std::string& name, int size, std::uint32_t style)
{
    return MQFontSpec(name, size, style, MQColor(0, 0, 0), MQColor(65535, 65535, 65535), 0, 0);
}

MQAttributeControlSpec Spec(std::int32_t type, const MQRect& rect, std::uint32_t tabOrder, bool firstFocus,
                            bool truncate, const char* cue, const MQFontSpec& font)
{
    MQAttributeControlSpec spec;
    spec.mType = type;
    spec.mRect = rect;
    spec.mTabOrder = tabOrder;
    spec.mWantsFirstFocus = firstFocus;
    spec.mShowTruncWhenIdle = truncate;
    spec.mCueBanner = MQString(cue);
    spec.mFontSpec = font;
    return spec;
}

} // namespace

MQ_BeatItem::MQ_BeatItem() : MQItem(kRegistryIndex) {}

// The two text pointers are stored as they are, so they must outlive the item, as string literals
// do; previewEvent must not be null because DrawPopup reads its first character.
MQ_BeatItem::MQ_BeatItem(std::int32_t registryIndex, const char* titleCue, int bodyTop, const char* previewEvent)
    : MQItem(registryIndex), mTitleCue(titleCue), mBodyTop(bodyTop), mPreviewEvent(previewEvent)
{
}

MQ_BeatItem::~MQ_BeatItem() = default;

MQColor MQ_BeatItem::GetBorderColor() const { return IsSelected() ? MQColor(0, 0, 65535) : MQColor(0, 0, 0); }

MQString MQ_BeatItem::FormatPageNumber(const MQString& text)
{
    std::istringstream in(text.str());
    double page = 0;
    in >> page;
    // A stored 2.5 rounds to 3 and shows as 4; -0.4 rounds to negative zero, passes the test below
    // and shows as 1.
    const double rounded = std::round(page);
    if (rounded < 0)
        return MQString();
    std::ostringstream out;
    out << rounded + 1;
    return MQString(out.str());
}

MQControlSpecs& MQ_BeatItem::GetControlSpecs()
{
    MQControlSpecs& specs = MQItem::GetControlSpecs();
    const int width = GetRect().size.width;
    const int height = GetRect().size.height;
    // Leaves room for the label and goal: at width 200 the title is 117 wide and ends at 120, the
    // label runs from 122 to 172 and the goal to 197, 3 short of the edge.
    const int title = width - 6 - 75 - 2;
    MQFontSpec titleFont = MQFontSpec::DefaultGuiFont();
    titleFont.SetStyle(MQFontSpec::kBold);
    const MQFontSpec plain = Font(MQFontSpec::DefaultFontName(), 12, 0);
    specs["Title"] = Spec(1, MQRect(3, 3, title, 20), 0, true, true, mTitleCue, titleFont);
    specs["PageGoalLabel"] = Spec(0, MQRect(title + 5, 8, 50, 15), 1, false, false, "", Font("Arial", 8, 0));
    MQAttributeControlSpec goal =
        Spec(0, MQRect(title + 55, 3, 25, 20), 2, false, false, "", Font("Arial", 12, MQFontSpec::kBold));
    goal.mFormatter = &MQ_BeatItem::FormatPageNumber;
    specs["PageGoal"] = goal;
    specs["Content"] = Spec(2, MQRect(6, mBodyTop, width - 9, height - mBodyTop - 5), 3, false, false, "Body", plain);
    specs["Color"] = Spec(-1, MQRect(0, 0, 0, 0), 4, false, true, "", plain);
    return specs;
}

void MQ_BeatItem::DrawPopup(MQGraphics& graphics)
{
    // Sent before the list item is looked up, so it goes out even when nothing is drawn.
    if (*mPreviewEvent != 0)
        SendUsageEvent(MQString(mPreviewEvent));
    const MQListItem* item = GetListItem();
    if (!item)
        return;
    const auto [title, body] = TitleAndBodyOf(*item);
    const int width = GetRect().size.width;
    const int height = GetRect().size.height;
    const MQRect box(0, 0, width, height);
    graphics.FillRect(box, GetColor());
    // The width is virtual, so a derived box's heavier frame shows here too.
    const int border = GetBorderWidth();
    graphics.DrawRect(box, MQPen(border, border, MQColor(0, 0, 0), 0), MQBrush(true, 0));
    graphics.DrawTextInRect(title, MQRect(3, 3, width - 6, 22), 0, Font("Verdana", 12, MQFontSpec::kBold), false);
    graphics.DrawTextInRect(body, MQRect(3, 3 + 22 + 3, width - 6, height - 31), 0, Font("Verdana", 12, 0), false);
}
