/*
 * Stacks the lines of one outline row and draws them: heading, action, title, summary. A hidden
 * line has height 0, and each rectangle starts where the nearest shown line above it ends, so the
 * lines close up without gaps. The row's height comes from fonts and margins alone, and the base
 * class builds the heading line from the bounds that result.
 */
#include "Common/ScenePanes/MQOutlineRow.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/XMLFormat/MQSceneItemFonts.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQStringUtils.h"

MQOutlineRow::MQOutlineRow(std::int32_t sceneIndex, std::int32_t width, MQScript* script, const MQGraphics& graphics,
                           const MQFontSpec& font, bool active, bool current, bool lastSelected, bool showTitle,
                           bool showSummary, bool showAction, std::int32_t top, std::int32_t left)
    : MQSceneItemImp(font, graphics, script, sceneIndex, active, current, lastSelected, false),
      mShowTitle(showTitle), mShowSummary(showSummary), mShowAction(showAction), mWidth(width), mTop(top),
      mLeft(left)
{
}

MQOutlineRow::~MQOutlineRow() = default;

std::int32_t MQOutlineRow::TitleHeight()
{
    return mShowTitle ? LineHeightOf(GetSceneTitleFont(mFont, false)) : 0;
}

std::int32_t MQOutlineRow::SummaryHeight()
{
    return mShowSummary ? LineHeightOf(GetSceneSummaryFont(mFont, false)) : 0;
}

std::int32_t MQOutlineRow::ActionHeight()
{
    return mShowAction ? LineHeightOf(GetSceneActionFont(mFont)) : 0;
}

// The final 6 makes room for the 3 that the heading line is set down below the top margin, and for
// 3 more at the bottom. Four lines of 16 give 64 + 3 + 3 + 6 = 76. GetBounds calls this, so it
// must not use the layout rectangles, which call GetBounds in turn.
std::int32_t MQOutlineRow::GetRowHeight()
{
    return GetLineHeight() + TitleHeight() + SummaryHeight() + ActionHeight() + GetTopMargin() + GetBottomMargin() +
           6;
}

MQRect MQOutlineRow::GetBounds()
{
    return MQRect(mLeft, mTop, mWidth, GetRowHeight());
}

MQRect MQOutlineRow::GetActionRect()
{
    const MQRect line = GetHeadingLineRect();
    return MQRect(line.origin.x, line.origin.y + line.size.height, line.size.width, ActionHeight());
}

// The order on the row is action before title, though the fields are numbered the other way round.
MQRect MQOutlineRow::GetTitleRect()
{
    const MQRect above = mShowAction ? GetActionRect() : GetHeadingLineRect();
    return MQRect(above.origin.x, above.origin.y + above.size.height, above.size.width, TitleHeight());
}

MQRect MQOutlineRow::GetSummaryRect()
{
    MQRect above = GetTitleRect();
    // With the title hidden, the summary moves up under the action, or under the heading if that
    // is hidden too.
    if (!mShowTitle)
        above = mShowAction ? GetActionRect() : GetHeadingLineRect();
    return MQRect(above.origin.x, above.origin.y + above.size.height, above.size.width, SummaryHeight());
}

// Walks the scene paragraph by paragraph and returns at the first Action one. An empty scene, or
// one without such a paragraph, gives an empty string.
std::string MQOutlineRow::GetActionText() const
{
    const MQSceneRef scene = GetScene();
    if (scene.IsEmpty())
        return std::string();
    const MQSPText& text = *scene.text;
    const MQRange range = scene.GetRange();
    // The test for a negative position ends the walk if NextParagraphStart has no further
    // paragraph to give.
    for (std::int32_t at = range.start; at >= 0 && at < range.end; at = text.NextParagraphStart(at)) {
        const MQElement* element = text.FindElementAt(MQRangeSpec(at));
        if (element == nullptr || element->GetType() != MQElement::kActionType)
            continue;
        std::string action = text.GetText(MQRangeSpec(text.ParagraphTextRangeAt(at)), false, false).str();
        // The capitals come from the element's style and are applied to the returned copy; the
        // script's text is not changed.
        if (element->GetFontSpec().HasStyle(0x8000))
            ToUpperRange(action.begin(), action.end());
        return action;
    }
    return std::string();
}

void MQOutlineRow::DrawBody()
{
    if (mShowTitle)
        DrawTitle();
    if (mShowSummary)
        DrawSummary();
    // The action is passed on whole, without the shortening or placeholder that DrawTitle has.
    if (mShowAction)
        DrawText(GetActionText(), GetActionRect(), GetSceneActionFont(mFont));
}
