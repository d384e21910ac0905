/*
 * Draws a scene as a bar with a shaded left edge and vertical marks, and fills its popup. The
 * painting branches on width, since the dark edge and the gradient need their own pixels before
 * flat colour fits. The popup chooses by index: -1 takes the opening action from before the first
 * heading, while other indexes go through the inherited scene lookup for heading, number and
 * action.
 */
#include "Common/Boards/MQ_StoryMapSceneItem.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPParagraph.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

namespace {

// Below this the gradient has no room beside the dark edge.
constexpr double kNarrowGradient = 2.5;
constexpr int kEdge = 2;
constexpr int kShade = 7;

MQColor Darker(const MQColor& color)
{
    // The casts cut off the fraction: 65535 becomes 55704.
    return MQColor(static_cast<std::int32_t>(color.Red() * 0.85), static_cast<std::int32_t>(color.Green() * 0.85),
                   static_cast<std::int32_t>(color.Blue() * 0.85));
}

} // namespace

MQ_StoryMapSceneItem::~MQ_StoryMapSceneItem() = default;

MQRect MQ_StoryMapSceneItem::GetPopupRect() const
{
    return MQRect(0, 0, 240, 3 + GetLineHeight(1) + GetLineHeight(3) + 2 * 3);
}

void MQ_StoryMapSceneItem::Draw(MQGraphics& graphics)
{
    if (!GetBoardScript())
        return;
    const int width = GetRect().size.width;
    // Used as the height of bar and marks alike, which leaves the lowest pixel row unpainted.
    const int bottom = GetRect().size.height - 1;
    const MQColor color = GetSceneColor();
    const MQColor dark = Darker(color);
    const auto bar = [&](int x, int w) { return MQRect(x, 0, w, bottom); };
    const auto gradient = [&](int x, int w, int to) {
        graphics.FillGradient(bar(x, w), MQPoint(x, bottom), MQPoint(to, bottom), color, dark);
    };
    if (width < kEdge) {
        gradient(0, width, width);
        graphics.FillRect(bar(0, width), dark);
    } else if (width < kShade) {
        // Width 4 leaves 2 for the gradient and is filled dark throughout; width 5 leaves 3 and
        // gets edge plus gradient.
        if (width - kEdge <= kNarrowGradient) {
            graphics.FillRect(bar(0, width), dark);
        } else {
            gradient(kEdge, width - kEdge, width);
            graphics.FillRect(bar(0, kEdge), dark);
        }
    } else {
        // At width 10 the flat colour takes 7 to 10; at exactly 7 there is none.
        if (width >= kShade + 1)
            graphics.FillRect(bar(kShade, width - kShade), color);
        gradient(kEdge, kShade - kEdge, kShade);
        graphics.FillRect(bar(0, kEdge), dark);
    }
    const double left = GetRect().origin.x;
    for (const double position : mMarkPositions) {
        // Marks arrive in board coordinates while painting is relative to the bar. Both ends are
        // truncated after the sum: with the bar at 100, a mark at 105.6 that is 1.5 wide runs from
        // 5 to 7.
        const double mark = position - left;
        const int from = static_cast<int>(mark);
        graphics.FillRect(MQRect(from, 0, static_cast<int>(mark + mMarkWidth) - from, bottom),
                          MQColor(28013, 28013, 28013));
    }
}

void MQ_StoryMapSceneItem::DrawPopup(MQGraphics& graphics)
{
    SendUsageEvent(MQString("PreviewScene"));
    if (GetIndex() == -1) {
        DrawTitleAndBody(graphics, std::string(), GetOpeningActionText(), MQColor(65535, 65535, 65535));
        return;
    }
    std::string heading;
    std::string number;
    // Without such a scene, heading and number stay empty and the popup form without a number is
    // used.
    if (const std::int32_t offset = GetSceneOffset(); offset >= 0) {
        MQScript* script = GetBoardScript();
        heading = script->GetSceneHeading(GetIndex()).GetHeadingText();
        number = script->GetText().GetSceneNumberMgr().GetSceneNumberOfParagraph(offset);
    }
    const std::string action = GetFirstActionText();
    if (!number.empty())
        DrawTitleAndBody(graphics, heading, number, action, GetSceneColor());
    else
        DrawTitleAndBody(graphics, heading, action, GetSceneColor());
}

// With no script, or a text that ends before a heading or an Action turns up, the result is empty
// too.
std::string MQ_StoryMapSceneItem::GetOpeningActionText() const
{
    MQScript* script = GetBoardScript();
    if (!script)
        return std::string();
    std::unique_ptr<MQSPParagraph> paragraph = std::make_unique<MQSPParagraph>(0, &script->GetText());
    while (paragraph && !paragraph->IsAtEnd()) {
        const std::int32_t type = paragraph->GetElementType();
        if (type == MQElement::kSceneHeadingType)
            return std::string();
        if (type == MQElement::kActionType)
            return paragraph->GetText();
        paragraph = paragraph->Next();
    }
    return std::string();
}
