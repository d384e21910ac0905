/*
 * Draws the parts of a scene's index card that are special to it: the line under the heading and
 * the framed body. DrawBody decides whether there is room and whether the body shows the summary
 * or the scene's script text. DrawScriptText then walks the scene's paragraphs down the rectangle
 * from GetSummaryRect.
 */
#include "Common/ScenePanes/MQIndexCard.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQSceneItemFonts.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQPen.h"
#include "Common/Foundation/MQStringUtils.h"

namespace {

// Style bit that DrawScriptText tests in an element's font.
constexpr std::uint32_t kAllCaps = 0x8000;

} // namespace

MQIndexCard::MQIndexCard(std::int32_t sceneIndex, const MQRect& bounds, MQScript* script, const MQGraphics& graphics,
                         const MQFontSpec& font, bool active, bool current, bool lastSelected, bool showScriptText,
                         bool outline)
    : MQSceneItemImp(font, graphics, script, sceneIndex, active, current, lastSelected, outline), mBounds(bounds),
      mShowScriptText(showScriptText)
{
}

MQIndexCard::~MQIndexCard() = default;

// Insets the body by 3 on every side, so width and height lose 6: a 200 × 100 body at (10, 20)
// gives 194 × 94 at (13, 23).
MQRect MQIndexCard::GetSummaryRect()
{
    const MQRect body = GetBodyRect();
    return MQRect(body.origin.x + 3, body.origin.y + 3, body.size.width - 6, body.size.height - 6);
}

void MQIndexCard::DrawDecoration()
{
    const MQRect line = GetHeadingLineRect();
    const std::int32_t y = line.origin.y + line.size.height;
    mGraphics.DrawLine(MQPoint(line.origin.x, y), MQPoint(line.origin.x + line.size.width, y),
                       MQPen(MQColor::kRed, 0));
}

void MQIndexCard::DrawBody()
{
    const MQRect body = GetBodyRect();
    // A body lower than one line of text is left out altogether, frame included.
    if (LineHeightOf(GetSceneTextFont(mFont)) > body.size.height)
        return;
    const MQRect inner = GetSummaryRect();
    if (inner.size.height != 0) {
        if (mShowScriptText)
            DrawScriptText(inner);
        else
            DrawSummary();
    }
    mGraphics.DrawRect(body, MQPen(MQColor(32896, 32896, 32896), 0), MQBrush(true, 0));
}

void MQIndexCard::DrawScriptText(const MQRect& inner)
{
    const MQSceneRef scene = GetScene();
    // Must come before scene.text is dereferenced below.
    if (scene.IsEmpty())
        return;
    const MQFontSpec standard(MQFontSpec::DefaultFontName(), 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    const MQFontMetrics metrics = mGraphics.GetFontMetrics(standard);
    // Half a line of the 12 point default font, not of the card's font, so the space between
    // paragraphs doesn't follow the card's text size.
    const std::int32_t gap = (metrics.GetAscent() + metrics.GetDescent() + metrics.GetLeading()) / 2;
    const MQFontSpec font = GetSceneTextFont(mFont);
    const MQSPText& text = *scene.text;
    const MQRange range = scene.GetRange();
    const std::int32_t bottom = inner.origin.y + inner.size.height;
    std::int32_t y = inner.origin.y;
    for (std::int32_t at = range.start; at >= 0 && at < range.end && y <= bottom; at = text.NextParagraphStart(at)) {
        const MQElement* element = text.FindElementAt(MQRangeSpec(at));
        // The heading paragraph is skipped without moving y; continue still runs the loop's step
        // to the next paragraph.
        if (element != nullptr && element->GetType() == MQElement::kSceneHeadingType)
            continue;
        std::string paragraph = text.GetText(MQRangeSpec(text.ParagraphTextRangeAt(at)), false, false).str();
        // DrawText gets a bare string and one font for all paragraphs, so the capitals are made in
        // this copy; the script's text is unchanged.
        if (element != nullptr && element->GetFontSpec().HasStyle(kAllCaps))
            ToUpperRange(paragraph.begin(), paragraph.end());
        // The top moves down while the bottom stays: with bottom 117 and y at 58, the paragraph
        // gets the remaining 59.
        const MQRect place(inner.origin.x, y, inner.size.width, bottom - y);
        DrawText(paragraph, place, font);
        // Measured with the font and rectangle it was drawn with, so the next paragraph starts
        // below the wrapped lines.
        y += mGraphics.MeasureTextInRect(paragraph, font, place).height + gap;
    }
}
