// The printed outline's row, of fixed lines.
#include "Common/Formats/MQOutlineRow.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsImp.h"

#include <algorithm>

namespace {

// The first Action paragraph of the scene, as one line.
std::string FirstAction(const MQSceneRef& scene)
{
    if (!scene.IsValid())
        return {};
    const MQRange range = scene.GetRange();
    // Walks paragraph by paragraph up to the scene's end, which is exclusive. A negative next
    // start also ends the walk.
    for (std::int32_t at = range.start; at >= 0 && at < range.end; at = scene.text->NextParagraphStart(at)) {
        if (scene.text->GetElementTypeAt(MQRangeSpec(at)) != MQElement::kActionType)
            continue;
        const MQRange paragraph = scene.text->ParagraphRangeAt(at);
        std::string line = scene.text->GetText(MQRangeSpec(paragraph.start, paragraph.end), true, true).str();
        // Breaks inside the paragraph become spaces because the row gives this text a single line.
        std::replace(line.begin(), line.end(), '\r', ' ');
        std::replace(line.begin(), line.end(), '\n', ' ');
        return line;
    }
    // A scene without an Action paragraph gives an empty text, which still takes up its line.
    return {};
}

} // namespace

MQOutlineRow::MQOutlineRow(const MQSceneRef& scene, const MQRect& frame, const MQFontSpec& font, bool showTitle,
                           bool showSummary, bool showAction)
    : mScene(scene), mFrame(frame), mFont(font), mShowTitle(showTitle), mShowSummary(showSummary),
      mShowAction(showAction)
{
}

std::int32_t MQOutlineRow::GetRowHeight(MQGraphics& graphics) const
{
    // Counted from the flags alone, whatever the scene holds: title and action shown with a font
    // height of 14 give 3 * 14 + 12 = 54.
    const std::int32_t lines = 1 + (mShowTitle ? 1 : 0) + (mShowSummary ? 1 : 0) + (mShowAction ? 1 : 0);
    return lines * std::max(graphics.GetFontMetrics(mFont).GetHeight(), 1) + kRowPadding;
}

std::vector<std::string> MQOutlineRow::GetLines() const
{
    std::vector<std::string> lines;
    if (!mScene.IsValid())
        return lines;
    // Each shown field adds a line even when its text is empty, so the number of lines matches the
    // count in GetRowHeight. An invalid scene gives none and draws nothing, though its row keeps
    // its height.
    lines.push_back(mScene.GetNumberedHeadingText());
    if (mShowTitle)
        lines.push_back(mScene.GetTitle());
    if (mShowSummary)
        lines.push_back(mScene.GetSummary());
    if (mShowAction)
        lines.push_back(FirstAction(mScene));
    return lines;
}

void MQOutlineRow::Draw(MQGraphics& graphics) const
{
    // Must be the same line height as in GetRowHeight, or rows would overlap or drift apart. With
    // a frame top of 100 and lines of 14, the texts start at 100, 114 and 128.
    const std::int32_t line = std::max(graphics.GetFontMetrics(mFont).GetHeight(), 1);
    std::int32_t top = mFrame.origin.y;
    for (const std::string& text : GetLines()) {
        graphics.DrawTextInRect(text, MQRect(mFrame.origin.x, top, mFrame.size.width, line), kAlignLeft, mFont,
                                true);
        top += line;
    }
}
