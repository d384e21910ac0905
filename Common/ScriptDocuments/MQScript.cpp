#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaUndoAtom.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeRecordPool.h"
#include "TelaText/Engine/TeRun.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeStyleSheet.h"
#include "TelaText/Engine/TeTextBlock.h"

#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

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
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.AddObserver(this, MQString(MQNotificationNames::kTextChanged), static_cast<MQTextInterface*>(mText.get()));
    center.AddObserver(this, MQString(kMQBuildSceneListAtIdleNotification), this);
}

MQScript::~MQScript()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.CancelNotificationLater(MQString(kMQBuildSceneListAtIdleNotification), this);
    center.RemoveObserver(this, MQString(), nullptr);
}

MQTextInterface* MQScript::GetTextInterface()
{
    return mText.get();
}

const MQElement* MQScript::GetElementAt(const MQRangeSpec& range) const
{
    const std::int32_t sheet = ParagraphSheetAt(*mText, mText->ResolveRange(range).start);
    if (sheet == 0)
        return nullptr;
    const std::vector<MQElement>& items = mElements.GetItems();
    const auto it = std::find_if(items.begin(), items.end(), [sheet](const MQElement& e) { return ParagraphSheetOf(e) == sheet; });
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
    const std::int32_t sheet = ParagraphSheetOf(element);
    for (const MQElement& item : items) {
        if (&item == &element || (sheet != 0 && ParagraphSheetOf(item) == sheet))
            return &item;
    }
    return FindElementByName(items, element.GetName());
}

void MQScript::ApplyElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool record)
{
    const MQElement* target = TableElementFor(element);
    if (!target)
        return;
    if (ParagraphSheetOf(*target) == 0) {
        ApplyToAllElements(false);
        target = TableElementFor(element);
    }
    const std::int32_t sheet = ParagraphSheetOf(*target);
    const std::int32_t newType = target->GetType();
    MQSPText& text = *mText;
    MQTextUpdateGuard batch(&text, true);
    // One undo step: the formats as they were, then the parentheses the
    // text's own edits add or remove.
    std::optional<MQUndoGroup> group;
    if (record) {
        group.emplace(&text, kMQUndoStyleSheet, false);
        text.RecordInUndoGroup(kMQChangeStyle, -1, -1);
    }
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
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        center.PostNotification(MQString(MQNotificationNames::kTextChanged), static_cast<MQTextInterface*>(&text));
        center.PostNotification(MQString(MQNotificationNames::kCheckMaxScrollChanged),
                                static_cast<MQTextInterface*>(&text));
        center.PostNotification(MQString(kMQElementChangedNotification), this);
    }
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
        std::int32_t sheet = ParagraphSheetOf(*element);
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

// ---- Scenes.

void MQScript::Notify(const MQNotification& notification)
{
    const MQString name = notification.GetName();
    if (name == MQString(MQNotificationNames::kTextChanged)) {
        MarkChanged();
    } else if (name == MQString(kMQBuildSceneListAtIdleNotification)) {
        UpdateSceneList();
        mChangedLast = mText->SelectionRange().end;
        mChangeArmed = true;
    }
}

void MQScript::MarkChanged()
{
    MQNotificationCenter::GetInstance().PostNotificationLater(MQString(kMQBuildSceneListAtIdleNotification), this);
    mSceneListDirty = true;
    if (mChangeArmed) {
        mChangedFirst = mText->SelectionRange().start;
        mChangeArmed = false;
    }
}

MQSceneRef MQScript::GetSceneHeading(std::int32_t index) const
{
    if (index < 0 || index >= GetSceneCount())
        return MQSceneRef();
    return mSceneList[static_cast<std::size_t>(index)];
}

std::int32_t MQScript::GetSceneHeadingParagraph(std::int32_t index) const
{
    if (index < 0 || index >= GetSceneCount())
        return -1;
    return SceneStartAt(mSceneList[static_cast<std::size_t>(index)].position);
}

std::int32_t MQScript::SceneStartAt(std::int32_t position) const
{
    const MQSPText& text = *mText;
    std::int32_t start = text.ParagraphRangeAt(std::clamp(position, 0, text.GetTextLength())).start;
    while (start > 0 && GetElementTypeAt(MQRangeSpec(start)) != MQElement::kSceneHeadingType)
        start = text.ParagraphRangeAt(start - 1).start;
    return start;
}

MQScript::SceneList MQScript::BuildSceneList(const MQRangeSpec& range) const
{
    MQSPText& text = *mText;
    const std::int32_t length = text.GetTextLength();
    const MQRange resolved = text.ResolveRange(range);
    const std::int32_t start = std::clamp(resolved.start, 0, length);
    const std::int32_t end = std::clamp(resolved.end, 0, length);
    SceneList scenes;
    if (start >= end)
        return scenes;
    const std::int32_t from = SceneStartAt(start);

    // The engine's paragraph runs, not the paragraphs: a run starts at a
    // paragraph and all its paragraphs share one format, so only runs of a
    // Scene Heading sheet are looked into. Formats are classified once each.
    std::vector<std::int32_t> headingSheets;
    for (const MQElement& element : mElements.GetItems()) {
        if (element.GetType() == MQElement::kSceneHeadingType && ParagraphSheetOf(element) != 0)
            headingSheets.push_back(ParagraphSheetOf(element));
    }
    const TeMemRef record = text.GetEngineRef();
    const TeMemRef runs = TeRecordOf(record).par_runs;
    enum : std::int8_t { kUnknown, kHeading, kOther };
    std::vector<std::int8_t> formats;
    auto isHeading = [&](std::uint16_t index) {
        if (index == kTeNoRecord)
            return false;
        if (formats.size() <= index)
            formats.resize(index + 1u, kUnknown);
        if (formats[index] == kUnknown) {
            TeParInfo info;
            TeGetParInfoByIndex(record, index, info);
            const std::int32_t sheet = std::abs(info.par_style_sheet_id);
            formats[index] = std::find(headingSheets.begin(), headingSheets.end(), sheet) != headingSheets.end()
                                 ? kHeading
                                 : kOther;
        }
        return formats[index] == kHeading;
    };
    // The heading runs first, straight from the run block (looking at the
    // text may move blocks), then their paragraphs.
    std::vector<MQRange> headingRuns;
    {
        const TeRunEntry* entries = TeBlockPtr<TeRunEntry>(runs);
        const std::int32_t count = TeBlockCount(runs) - 1; // the terminator
        std::int32_t i = TeFindRun(runs, from);
        for (; i < count && entries[i].start < end; ++i) {
            if (isHeading(entries[i].index))
                headingRuns.push_back(MQRange{std::max(entries[i].start, from), std::min(entries[i + 1].start, end)});
        }
    }
    for (const MQRange& run : headingRuns) {
        scenes.push_back(MQSceneRef{run.start, &text});
        // Returns before the run's last byte start further headings; the
        // bytes are read a text block at a time.
        for (std::int32_t p = run.start; p < run.end - 1;) {
            TeMemRef block = kTeNoBlock;
            std::int32_t available = 0;
            const std::uint8_t* bytes = TeGetTextPointer(record, p, block, &available);
            if (!bytes || available <= 0)
                break;
            const std::int32_t n = std::min(available, run.end - 1 - p);
            for (std::int32_t k = 0; k < n; ++k) {
                if (bytes[k] == '\r')
                    scenes.push_back(MQSceneRef{p + k + 1, &text});
            }
            TeUnlockBlock(block);
            p += n;
        }
    }
    // An empty heading ending the text starts a scene no walk reaches.
    if (end == length && text.CharAt(end - 1) == '\r'
        && GetElementTypeAt(MQRangeSpec(length)) == MQElement::kSceneHeadingType)
        scenes.push_back(MQSceneRef{length, &text});
    return scenes;
}

void MQScript::UpdateSceneList()
{
    if (!mSceneListDirty)
        return;
    mSceneListDirty = false;
    mSceneList = BuildSceneList(MQRangeSpec(0, mText->GetTextLength()));
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQScriptChangedNotification), this);
}

void MQScript::RebuildSceneList()
{
    mSceneListDirty = true;
    UpdateSceneList();
}

std::int32_t MQScript::GetSceneIndexAt(std::int32_t position) const
{
    const std::int32_t length = mText->GetTextLength();
    const std::int32_t count = GetSceneCount();
    if ((position == length && count > 0) || (position == 0 && length == 0))
        return count - 1;
    // Scenes follow one another, so the candidate is the last one starting
    // at or before the position.
    const auto after = std::upper_bound(mSceneList.begin(), mSceneList.end(), position,
                                        [](std::int32_t pos, const MQSceneRef& scene) { return pos < scene.position; });
    if (after == mSceneList.begin())
        return count;
    const std::int32_t index = static_cast<std::int32_t>(after - mSceneList.begin()) - 1;
    const std::int32_t end = after == mSceneList.end() ? length : after->position;
    return position < end ? index : count;
}

std::int32_t MQScript::GetSceneIndexAtSelection() const
{
    return GetSceneIndexAt(mText->SelectionRange().start);
}
