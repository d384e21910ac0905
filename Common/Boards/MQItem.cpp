/*
 * Keeps a list item's rectangle, shape and edit control on one board, and draws its background and
 * preview. The base class holds the geometry and asks the board's script for the subscriber type,
 * which decides the size rules in SetRect; the derived class adds the list item's colour, the tab
 * order and the mouse conversions. Drawing and shapes use item coordinates starting at (0, 0),
 * while the stored rectangle is in board coordinates. The board pointer may be null, and the
 * methods that use it have an answer for that case.
 */
#include "Common/Boards/MQItem.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <algorithm>

namespace {

// Subscriber types whose size rules differ.
constexpr MQSubscriberType kBeatBoard = 0;
constexpr MQSubscriberType kStoryMap = 2;

// Beat board items stay between these sizes.
constexpr int kMinWidth = 180;
constexpr int kMinHeight = 26;
constexpr int kMaxSize = 1000;

// Popup layout: inset, gap, label width and the room it takes from the title.
constexpr int kInset = 3;
constexpr int kGap = 3;
constexpr int kLabelWidth = 38;
// Ten more than the label's width, which leaves that much space between title and label.
constexpr int kLabelRoom = 48;

// The beat's body control, whose editing is reported.
constexpr std::int32_t kBodyControl = 3;

// The clamped coordinate, moved so that the far edge stays where it was
// when the near edge was dragged past the size limits.
int ClampEdge(int requested, int size, int current, int minimum)
{
    int edge = std::max(requested, 0);
    // An unmoved near edge means the far edge was dragged, and then limiting the size alone is
    // enough.
    if (edge != current) {
        // An item at 100 with width 200 has its far edge at 300. Dragging the near edge to 150
        // asks for width 150, which is 30 under the minimum of 180; the edge goes back to 120, and
        // 120 + 180 is 300 again.
        const int reach = size + std::min(requested, 0);
        if (reach < minimum)
            edge += reach - minimum;
        else if (reach > kMaxSize)
            edge += reach - kMaxSize;
    }
    return edge;
}

} // namespace

MQDisplayData::~MQDisplayData() = default;

void MQDisplayData::SetSubscriber(const MQUUID& subscriber, MQDisplayBoard* board)
{
    mSubscriber = subscriber;
    mBoard = board;
}

void MQDisplayData::Draw(MQGraphics& graphics)
{
    DrawBackground(graphics, MQRect(0, 0, mRect.size.width, mRect.size.height));
}

void MQDisplayData::DrawBackground(MQGraphics& graphics, const MQRect& rect)
{
    graphics.FillRect(rect, MQColor(65535, 65535, 65535));
}

// SetRect leaves the cached shape alone, so a new size shows in GetShape only after this has run.
MQRegion MQDisplayData::UpdateRegion()
{
    mRegion = MQRegion(MQRect(0, 0, mRect.size.width, mRect.size.height));
    return mRegion;
}

MQRegion MQDisplayData::GetShape()
{
    return mRegion.IsEmpty() ? UpdateRegion() : mRegion;
}

// Built afresh from the current size, without touching the cached shape.
MQRegion MQDisplayData::GetLocalRegion() const
{
    return MQRegion(MQRect(0, 0, mRect.size.width, mRect.size.height));
}

MQRegion MQDisplayData::GetBoardRegion() const { return MQRegion(mRect); }

bool MQDisplayData::IsOrphan() const { return GetBoardScript() == nullptr; }

MQRect MQDisplayData::SetRect(const MQRect& rect)
{
    // Without a board there is no kind to ask, so the rectangle is taken as given and the saved
    // one stays as it was.
    if (!mBoard) {
        mRect = rect;
        return mRect;
    }
    const MQScript* script = mBoard->GetScript();
    // A board without a script gets -1, which matches neither kind and so falls to the branch
    // without size rules.
    const MQSubscriberType type = script ? script->GetListMgr().GetSubscriberType(mSubscriber) : -1;
    if (type == kBeatBoard) {
        // Both edges are worked out before mRect is overwritten, since ClampEdge compares them
        // with the old origin and needs the requested size, not the limited one.
        const int x = ClampEdge(rect.origin.x, rect.size.width, mRect.origin.x, kMinWidth);
        const int y = ClampEdge(rect.origin.y, rect.size.height, mRect.origin.y, kMinHeight);
        // A request for 100 by 20 becomes 180 by 26.
        const int width = std::min(std::max(rect.size.width, kMinWidth), kMaxSize);
        const int height = std::min(std::max(rect.size.height, kMinHeight), kMaxSize);
        mRect = mSavedRect = MQRect(x, y, width, height);
    } else if (type == kStoryMap) {
        mRect = rect;
        // The story map keeps only the width.
        mSavedRect = MQRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.width);
    } else {
        mRect = mSavedRect = rect;
    }
    return mRect;
}

// The two offsets are simply added together. Going through SetRect applies the board kind's rules
// to a move as well.
MQRect MQDisplayData::OffsetRect(int dx1, int dy1, int dx2, int dy2)
{
    return SetRect(MQRect(mRect.origin.x + dx1 + dx2, mRect.origin.y + dy1 + dy2, mRect.size.width,
                          mRect.size.height));
}

std::int32_t MQDisplayData::GetLineHeight(std::int32_t lines) const
{
    // The font size is 12, so one line takes 22 and three lines take 58.
    return lines * (MQBoardItemFont(0).GetSize() + 6) + 4;
}

bool MQDisplayData::ShowsPopup() const
{
    if (IsResizable())
        return false;
    // Only a negative size fails here. The all-zero default passes, and DrawTitleAndBody draws
    // nothing for it.
    const MQRect popup = GetPopupRect();
    return popup.size.width >= 0 && popup.size.height >= 0;
}

void MQDisplayData::DrawPopup(MQGraphics&) {}

void MQDisplayData::DrawTitleAndBody(MQGraphics& graphics, const std::string& title, const std::string& body,
                                     const MQColor& color)
{
    DrawTitleAndBody(graphics, title, std::string(), body, color);
}

// For a popup at (0, 0) that is 200 wide, the inner width is 194: the title runs from 3 to 149
// beside a label from 159 to 197, and the body starts at 28 and is 58 high. Without a label the
// title gets the full inner width.
void MQDisplayData::DrawTitleAndBody(MQGraphics& graphics, const std::string& title, const std::string& label,
                                     const std::string& body, const MQColor& color)
{
    const MQRect popup = GetPopupRect();
    if (popup == MQRect(0, 0, 0, 0))
        return;
    graphics.FillRect(popup, color);
    const int left = popup.origin.x + kInset;
    const int top = popup.origin.y + kInset;
    const int inner = popup.size.width - 2 * kInset;
    const int line = GetLineHeight(1);
    const MQRect titleRect(left, top, label.empty() ? inner : inner - kLabelRoom, line);
    // Only the title is clipped.
    graphics.SaveState();
    graphics.SetClipRegion(MQRegion(titleRect));
    graphics.DrawTextInRect(title, titleRect, kAlignLeft, MQBoardItemFont(MQFontSpec::kBold), false);
    // The clip has to go before the label and the body are drawn, as both lie outside the title's
    // rectangle.
    graphics.RestoreState();
    if (!label.empty())
        graphics.DrawTextInRect(label, MQRect(left + inner - kLabelWidth, top, kLabelWidth, line), kAlignRight,
                                MQBoardItemFont(0), false);
    graphics.DrawTextInRect(body, MQRect(left, top + line + kGap, inner, GetLineHeight(3)), kAlignLeft, MQBoardItemFont(0),
                            false);
}

MQScript* MQDisplayData::GetBoardScript() const { return mBoard ? mBoard->GetScript() : nullptr; }

std::int32_t MQDisplayData::GetBoardBoundary() const { return mBoard ? mBoard->GetMouseBoundary() : 0; }

void MQDisplayData::SetBoardBoundary(std::int32_t boundary)
{
    if (mBoard)
        mBoard->SetMouseBoundary(boundary);
}

MQItem::~MQItem() = default;

void MQItem::DrawBackground(MQGraphics& graphics, const MQRect& rect) { graphics.FillRect(rect, GetColor()); }

void MQItem::NextEditControl()
{
    const MQControlSpecs& specs = GetControlSpecs();
    const auto count = static_cast<std::uint32_t>(specs.size());
    if (count == 0)
        return;
    // With no control being edited the id is -1, which as an unsigned number wraps to 0 when 1 is
    // added, so the search begins at the first control.
    const auto start = static_cast<std::uint32_t>(mEditControlId);
    std::uint32_t control = start;
    for (;;) {
        control = (control + 1) % count;
        if (control == start)
            return;
        // The specs are keyed by attribute name, so the tab position has to be searched for.
        const auto spec = std::find_if(specs.begin(), specs.end(),
                                       [&](const auto& entry) { return entry.second.mTabOrder == control; });
        // A gap in the tab numbers ends the search and leaves the current control as it was.
        if (spec == specs.end())
            return;
        // Labels and observed attributes are passed over: with a label at 1 among three controls,
        // 0 leads to 2, and 2 leads back to 0.
        if (spec->second.mType == 1 || spec->second.mType == 2)
            break;
    }
    mEditControlId = static_cast<std::int32_t>(control);
    ReportBodyEdit(mEditControlId);
}

MQPoint MQItem::OffsetFromMouseDown(const MQPoint& point) const
{
    const MQDisplayBoard* board = GetBoard();
    if (!board)
        return point;
    const MQRect rect = GetRect();
    const MQPoint down = board->GetMouseDownPoint();
    // Keeps the spot where the item was grabbed under the pointer: an item at (100, 50), pressed
    // at (110, 60) and dragged to (130, 90), goes to (120, 80).
    return MQPoint(point.x + rect.origin.x - down.x, point.y + rect.origin.y - down.y);
}

MQPoint MQItem::GetPositionForPoint(const MQPoint& point) const
{
    const MQDisplayBoard* board = GetBoard();
    if (!board)
        return point;
    const MQRect rect = GetRect();
    const MQPoint scroll = board->GetScrollOrigin();
    return MQPoint(point.x + scroll.x - rect.origin.x, point.y + scroll.y - rect.origin.y);
}

void MQItem::SetEditControlId(std::int32_t id)
{
    mEditControlId = id;
    ReportBodyEdit(id);
}

// White serves both an item without a list item and a list item without the attribute.
MQColor MQItem::GetColor() const
{
    if (mListItem)
        if (const auto color = mListItem->GetAttribute(ColorKey()))
            return color->GetValue();
    return MQColor(65535, 65535, 65535);
}

void MQItem::ReportBodyEdit(std::int32_t id)
{
    if (id == kBodyControl)
        SendUsageEvent(MQString("EditBeatBody"));
}

MQFontSpec MQBoardItemFont(std::uint32_t style, const MQColor& color)
{
    return MQFontSpec("Verdana", 12, style, color, MQColor::kWhite, 0, 0);
}

std::pair<std::string, std::string> MQDisplayData::TitleAndBodyOf(const MQListItem& item)
{
    std::pair<std::string, std::string> shown;
    if (const auto value = item.GetAttribute(TitleKey()))
        shown.first = value->GetValue();
    // The attribute can exist while its value is null, so both are checked before the text is
    // read; a missing part stays an empty string.
    if (const auto value = item.GetAttribute(ContentKey()); value && value->GetValue())
        shown.second = value->GetValue()->GetText(MQDocumentRangeSpec(), false, false).str();
    return shown;
}
