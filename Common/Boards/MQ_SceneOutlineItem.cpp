/*
 * Turns a scene index into a drawn card. GetSceneOffset checks the script and index, and the other
 * methods treat a negative result as no scene before they touch the script, so that check has to
 * come first. Draw then reads heading, page and goal from the scene reference, takes the text line
 * from a walk over the script's paragraphs, and fills the background with a pale version of the
 * scene colour.
 */
#include "Common/Boards/MQ_SceneOutlineItem.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/Framework/MQNamedColor.h"
#include "Common/ScriptDocuments/MQSPParagraph.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The card's line height: "Verdana" 12 and 10 of leading.
constexpr int kLine = 12 + 10;

} // namespace

MQ_SceneOutlineItem::~MQ_SceneOutlineItem() = default;

// Valid indexes run from 0 to the scene count minus one: with three scenes, 2 gives an offset and
// 3 gives -1.
std::int32_t MQ_SceneOutlineItem::GetSceneOffset() const
{
    const MQScript* script = GetBoardScript();
    const std::int32_t index = GetIndex();
    if (!script || index < 0 || index >= script->GetSceneCount())
        return -1;
    return script->GetSceneHeading(index).GetOffset();
}

MQColor MQ_SceneOutlineItem::GetSceneColor() const
{
    const std::int32_t offset = GetSceneOffset();
    if (offset < 0)
        return MQColor(65535, 65535, 65535);
    return GetBoardScript()->GetSceneHeading(GetIndex()).GetColor().GetColor();
}

std::string MQ_SceneOutlineItem::GetFirstActionText() const
{
    const std::int32_t offset = GetSceneOffset();
    if (offset < 0)
        return std::string();
    MQScript* script = GetBoardScript();
    std::unique_ptr<MQSPParagraph> paragraph = std::make_unique<MQSPParagraph>(offset, &script->GetText());
    while (paragraph && !paragraph->IsAtEnd()) {
        if (paragraph->GetElementType() == MQElement::kActionType) {
            std::string line = paragraph->GetText();
            // The capitals come from the element's style, not from the stored text, so they are
            // applied to this local copy.
            if (paragraph->GetElement().GetFontSpec().GetStyle() & MQFontSpec::kAllCaps)
                ToUpperRange(line.begin(), line.end());
            return line;
        }
        // Replacing the pointer destroys the paragraph just left; a null successor ends the loop.
        paragraph = paragraph->Next();
    }
    return std::string();
}

MQColor MQ_SceneOutlineItem::CardColorFor(const MQColor& sceneColor)
{
    static const std::array<std::pair<MQColor, MQColor>, 7> kShades{{
        {MQColor(65535, 0, 0), MQColor::kLightenRed},
        {MQColor(0, 65535, 0), MQColor::kLightenGreen},
        {MQColor(0, 0, 65535), MQColor::kLightenBlue},
        {MQColor(65535, 65535, 0), MQColor::kLightenYellow},
        {MQColor(65535, 51400, 0), MQColor::kLightenOrange},
        {MQColor(65535, 0, 65535), MQColor::kLightenPurple},
        {MQColor(32896, 32896, 32896), MQColor::kLightenGray},
    }};
    // Matching is exact: (65535, 51400, 0) gives the pale orange, while 51399 in the middle would
    // fall through to white.
    for (const auto& [saturated, pale] : kShades)
        if (saturated == sceneColor)
            return pale;
    return MQColor::kWhite;
}

MQColor MQ_SceneOutlineItem::GetBorderColor() const { return IsSelected() ? MQColor::kBlue : MQColor::kBlack; }

MQRect MQ_SceneOutlineItem::SetRect(const MQRect& rect)
{
    MQRect card = rect;
    // Two lines of 22 and three gaps of 10 make 74, so a requested height of 50 becomes 74.
    card.size.height = std::max(card.size.height, 2 * kLine + 30);
    return MQItem::SetRect(card);
}

void MQ_SceneOutlineItem::Draw(MQGraphics& graphics)
{
    const std::int32_t offset = GetSceneOffset();
    if (offset < 0)
        return;
    const MQSceneRef scene = GetBoardScript()->GetSceneHeading(GetIndex());
    const int width = GetRect().size.width;
    graphics.FillRect(MQRect(0, 0, width, GetRect().size.height), CardColorFor(GetSceneColor()));
    const std::string page = "p." + scene.GetPageLabel();
    const std::string goal = scene.FormatPageGoalLabel();
    const MQColor label(53, 88, 95);
    // Both right-hand texts are measured first because the heading gets the width they leave. At
    // width 300 with goal 40 and page 30, the heading spans 10 to 200, the goal 210 to 250 and the
    // page 260 to 290.
    const int b = graphics.MeasureText(goal, MQBoardItemFont(MQFontSpec::kItalic)).width;
    const int c = graphics.MeasureText(page, MQBoardItemFont(MQFontSpec::kBold)).width;
    graphics.DrawTextInRect(scene.GetHeadingText(), MQRect(10, 10, width - b - c - 40, kLine), kAlignLeft,
                            MQBoardItemFont(MQFontSpec::kBold), false);
    graphics.DrawTextInRect(goal, MQRect(width - b - c - 20, 10, b, kLine), kAlignRight,
                            MQBoardItemFont(MQFontSpec::kItalic, label), false);
    graphics.DrawTextInRect(page, MQRect(width - c - 10, 10, c, kLine), kAlignRight, MQBoardItemFont(MQFontSpec::kBold, label),
                            false);
    graphics.DrawTextInRect(GetFirstActionText(), MQRect(10, kLine + 20, width - 20, kLine), kAlignLeft, MQBoardItemFont(0),
                            false);
}
