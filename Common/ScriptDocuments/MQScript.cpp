#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Engine/TeRecordPool.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeStyleSheet.h"

#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::int32_t SheetOf(const MQElement& element)
{
    return std::abs(element.GetParagraphSpec().GetStyleSheetID().GetParagraphStyleID());
}

// The element's format over the record's default paragraph format.
TeParInfo SheetFormat(TeMemRef record, const MQParagraphSpec& spec)
{
    TeParInfo info;
    TeGetParInfoByIndex(record, 0, info);
    info.par_style_sheet_id = 0;
    info.named_par_style = 0;
    info.pool_flags = 0;
    info.use_count = 0;
    info.alignment = static_cast<std::int16_t>(spec.GetAlignment());
    info.first_indent = spec.GetFirstIndent();
    info.left_indent = spec.GetLeftIndent();
    info.space_before = spec.GetSpaceBefore();
    info.spacing = spec.GetSpacing();
    info.leading = spec.GetLeading();
    return info;
}

} // namespace

MQScript::MQScript(MQUndoMgr* undoMgr)
{
    std::vector<MQElement> items;
    BuildElementTable(items);
    mElements.SetItems(std::move(items));
    mText = std::make_shared<MQSPText>(this, undoMgr);
    ApplyToAllElements(false);
    ApplyElementType(MQElement::kGeneralType, MQRangeSpec(0), true, false);
}

MQScript::~MQScript() = default;

MQTextInterface* MQScript::GetTextInterface()
{
    return mText.get();
}

const MQElement* MQScript::GetElementAt(const MQRangeSpec& range) const
{
    const std::int32_t length = mText->GetTextLength();
    const std::int32_t at = std::clamp(mText->ResolveRange(range).start, 0, length);
    const MQRange paragraph = mText->ParagraphRangeAt(at);
    const TeSelectPair pair{paragraph.start, std::max(paragraph.start, paragraph.end)};
    std::int32_t sheet = 0;
    TeGetRangeParStyleSheet(mText->GetEngineRef(), &pair, sheet);
    if (sheet == 0)
        return nullptr;
    const std::vector<MQElement>& items = mElements.GetItems();
    const auto it = std::find_if(items.begin(), items.end(), [sheet](const MQElement& e) { return SheetOf(e) == sheet; });
    return it == items.end() ? nullptr : &*it;
}

std::int32_t MQScript::GetElementTypeAt(const MQRangeSpec& range) const
{
    const MQElement* element = GetElementAt(range);
    return element ? element->GetType() : MQElement::kInvalidType;
}

const MQElement* MQScript::TableElementFor(const MQElement& element) const
{
    const std::vector<MQElement>& items = mElements.GetItems();
    const std::int32_t sheet = SheetOf(element);
    for (const MQElement& item : items) {
        if (&item == &element || (sheet != 0 && SheetOf(item) == sheet))
            return &item;
    }
    return FindElementByName(items, element.GetName());
}

void MQScript::ApplyElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool /*record*/)
{
    const MQElement* target = TableElementFor(element);
    if (!target)
        return;
    if (SheetOf(*target) == 0) {
        ApplyToAllElements(false);
        target = TableElementFor(element);
    }
    const std::int32_t sheet = SheetOf(*target);
    const std::int32_t newType = target->GetType();
    MQSPText& text = *mText;
    MQTextUpdateGuard batch(&text, true);
    const std::int32_t length = text.GetTextLength();
    const MQRange r = text.ResolveRange(range);
    const std::int32_t first = text.ParagraphRangeAt(std::clamp(r.start, 0, length)).start;
    std::vector<std::int32_t> starts;
    for (std::int32_t s = first; s >= 0 && (s == first || s < r.end); s = text.NextParagraphStart(s))
        starts.push_back(s);
    // From the last paragraph up, so that parentheses added or removed
    // never move a paragraph still to come.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        const std::int32_t oldType = GetElementTypeAt(MQRangeSpec(*it));
        const MQRange paragraph = text.ParagraphRangeAt(*it);
        const TeSelectPair pair{paragraph.start, paragraph.end};
        TeApplyParStyleSheet(text.GetEngineRef(), &pair, sheet, text.GetDrawMode(1));
        if (keepText)
            continue;
        if (newType == MQElement::kParentheticalType && oldType != MQElement::kParentheticalType)
            AddParentheses(*it, true);
        else if (oldType == MQElement::kParentheticalType && newType != MQElement::kParentheticalType)
            RemoveParentheses(*it);
    }
    text.NotifyTextChanged(kMQTextAppearance, 0);
}

void MQScript::ApplyElementType(std::int32_t typeCode, const MQRangeSpec& range, bool keepText, bool record)
{
    const std::int32_t index = mElements.FindTypeIndex(typeCode);
    if (const MQElement* element = mElements.GetElementAt(index))
        ApplyElement(*element, range, keepText, record);
}

void MQScript::ApplyToAllElements(bool refresh)
{
    const TeMemRef record = mText->GetEngineRef();
    const std::int16_t draw = refresh ? mText->GetDrawMode(1) : 0;
    for (std::int32_t i = 0; i < mElements.GetCount(); ++i) {
        MQElement* element = mElements.ModifyElementAt(i);
        MQParagraphSpec& spec = element->GetParagraphSpec();
        TeParInfo info = SheetFormat(record, spec);
        std::int32_t sheet = SheetOf(*element);
        TeParInfo existing;
        if (sheet != 0 && TeGetParStyleSheet(record, sheet, existing)) {
            info.par_style_sheet_id = sheet;
            TeChangeParStyleSheet(record, sheet, info, draw);
        } else {
            sheet = TeAddParStyle(record, info);
            spec.SetStyleSheetID(MQStyleSheetID(spec.GetStyleSheetID().GetStyleID(), sheet));
        }
    }
}

// ---- Parentheses of Parentheticals.

namespace {

// The paragraph's text without its return.
MQRange ContentOf(const MQSPText& text, std::int32_t start)
{
    MQRange paragraph = text.ParagraphRangeAt(start);
    if (paragraph.end > paragraph.start && text.CharAt(paragraph.end - 1) == '\r')
        --paragraph.end;
    return paragraph;
}

} // namespace

void MQScript::AddParentheses(std::int32_t paragraphStart, bool caretInside)
{
    MQSPText& text = *mText;
    const MQRange content = ContentOf(text, paragraphStart);
    const MQRange selection = text.SelectionRange();
    if (content.start == content.end) {
        text.InsertTextAt(MQString("()"), MQRangeSpec(content.start), true, 1);
        if (caretInside && selection.start == content.start && selection.end == content.start)
            text.SetSelection(MQRangeSpec(content.start + 1), 1);
        return;
    }
    if (text.CharAt(content.end - 1) != ')')
        text.InsertTextAt(MQString(")"), MQRangeSpec(content.end), true, 1);
    if (text.CharAt(content.start) != '(')
        text.InsertTextAt(MQString("("), MQRangeSpec(content.start), true, 1);
}

void MQScript::RemoveParentheses(std::int32_t paragraphStart)
{
    MQSPText& text = *mText;
    const MQRange content = ContentOf(text, paragraphStart);
    if (content.end - content.start >= 1 && text.CharAt(content.end - 1) == ')')
        text.DeleteRange(MQRangeSpec(content.end - 1, content.end));
    if (content.end > content.start && text.CharAt(content.start) == '(')
        text.DeleteRange(MQRangeSpec(content.start, content.start + 1));
}
