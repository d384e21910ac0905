#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQStringUtils.h"

#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaUndoAtom.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Draw/TeViewShift.h"

#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQDrawPrepMgr.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUndoObject.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The element's format over the record's default paragraph format. The
// element counts its space before in lines of its font and its right indent
// from the page's left edge; the engine takes points and the distance from
// the right edge.
TeParInfo SheetFormat(const MQTelaText& text, const MQElement& element)
{
    const MQParagraphSpec& spec = element.GetParagraphSpec();
    TeParInfo info;
    TeGetParInfoByIndex(text.GetEngineRef(), 0, info);
    info.par_style_sheet_id = 0;
    info.named_par_style = 0;
    info.pool_flags = 0;
    info.use_count = 0;
    info.alignment = static_cast<std::int16_t>(spec.GetAlignment());
    info.first_indent = spec.GetFirstIndent();
    info.left_indent = spec.GetLeftIndent();
    info.right_indent = text.RightIndentFromPageEdge(spec.GetRightIndent());
    info.space_before = spec.GetSpaceBefore() * text.LineHeightOfFont(element.GetFontSpec());
    info.spacing = spec.GetSpacing();
    info.leading = spec.GetLeading();
    return info;
}

// The hang of a Parenthetical's first line. The screenplay family advances
// every character by 0.6 of its size, as the engine measures it; other
// families are measured when there is a measuring graphics.
std::int32_t OpeningParenthesisWidth(const MQFontSpec& font)
{
    const std::int32_t size = std::abs(font.GetSize());
    if (font.GetName() != kTeScreenplayFamily && MQGraphicsFactory::GetInstance()) {
        if (const std::unique_ptr<MQGraphics> graphics = MQGraphics::CreateMeasuringGraphics()) {
            const std::int32_t width = graphics->MeasureText("(", font).width;
            if (width > 0)
                return width;
        }
    }
    return static_cast<std::int32_t>(std::lround(size * 0.6));
}

// What an element gives its paragraphs of its font: family (as the text
// keeps it, its substitute when the family is missing), size, its styles
// and its capitals; a word the writer made bold or italic stays so.
MQFontDesc ElementFontDesc(const MQElement& element)
{
    const MQFontSpec& font = element.GetFontSpec();
    MQFontDesc desc;
    desc.SetName(MQFontMappingMgr::Get().GetSubstitute(font.GetName()));
    desc.SetSize(font.GetSize());
    desc.SetStyle(font.GetStyle());
    desc.SetValidStyles(font.GetStyle() | MQFontSpec::kAllCaps);
    return desc;
}

// The caret when it stands in the paragraph's text, else -1.
std::int32_t CaretInParagraph(const MQTelaText& text, const MQRange& paragraph)
{
    const MQRange content = text.WithoutReturn(paragraph);
    const MQRange caret = text.SelectionRange();
    if (caret.start != caret.end || caret.start < content.start || caret.start > content.end)
        return -1;
    return caret.start;
}

// Whether applying the sheet leaves the paragraph's formats as they are:
// every format run of it is already what the engine's apply makes of it,
// the sheet's values with its number negated as a paragraph's record keeps
// it.
bool HoldsSheet(const MQTelaText& text, const MQRange& paragraph, const TeParInfo& sheet)
{
    const TeMemRef record = text.GetEngineRef();
    const TeMemRef runs = TeRecordOf(record).par_runs;
    const TeRunView view(runs);
    const std::int32_t last = TeFindRun(runs, std::max(paragraph.start, paragraph.end - 1));
    TeParInfo format;
    TeParInfo applied;
    for (std::int32_t i = TeFindRun(runs, paragraph.start); i >= 0 && i <= last; ++i) {
        TeGetParInfoByIndex(record, view.Index(i), format);
        applied = format;
        std::memcpy(&applied, &sheet, kTeParKind);
        if ((applied.pool_flags & kTePoolSheet) == 0 && applied.par_style_sheet_id > 0)
            applied.par_style_sheet_id = -applied.par_style_sheet_id;
        if (std::memcmp(&format, &applied, kTeParKind) != 0)
            return false;
    }
    return true;
}

// The parts of an element's font (ElementFontDesc) that the range (a caret:
// its typing style) does not hold yet: applying a part that every character
// has already rebuilds the range's runs for nothing.
MQFontDesc FontNotHeld(const MQTelaText& text, const MQFontDesc& font, const MQRangeSpec& range)
{
    const MQFontDesc held = text.GetFontDesc(range);
    MQFontDesc change = font;
    if (font.IsFontValid() && held.IsFontValid() && held.GetName() == font.GetName())
        change.SetFontValid(false);
    if (font.IsSizeValid() && held.IsSizeValid() && held.GetSize() == std::abs(font.GetSize()))
        change.SetSizeValid(false);
    const std::uint32_t agreed = held.GetValidStyles() & ~(held.GetStyle() ^ font.GetStyle());
    change.SetValidStyles(font.GetValidStyles() & ~agreed);
    return change;
}

// A line's place, to tell whether a change moved it.
struct LinePlace {
    std::int32_t area = -1;
    TeRect extent{};
    bool Read(TeMemRef record, std::int32_t offset) { return TeFindLinePlace(record, offset, &area, &extent); }
    bool operator==(const LinePlace& other) const
    {
        return area == other.area && extent.top == other.extent.top && extent.bottom == other.extent.bottom;
    }
};

// An element change draws the paragraphs it changed, and moves or draws
// the lines below them when they moved, instead of the whole view. Armed
// only when the text draws as it goes and has a display; otherwise, and
// when the lines above the paragraphs or the scroll position changed, the
// display draws the text whole as after any batch of changes. Made before
// the batch and ending after it.
class ParagraphRedraw {
public:
    // first..end: the paragraphs' text, end on the next paragraph's start.
    ParagraphRedraw(MQSPText& text, std::int32_t first, std::int32_t end, bool armed)
        : mText(text), mFirst(first), mTail(text.GetTextLength() - end), mScroll(text.GetScrollValues())
    {
        const TeMemRef record = text.GetEngineRef();
        if (!armed || text.IsDrawingSuppressed() || text.GetDisplay() == nullptr)
            return;
        if (first > 0 && !mAbove.Read(record, first - 1))
            return;
        if (mTail > 0 && !mBelow.Read(record, end))
            return;
        mShift.emplace(record, first, end - first);
    }
    ParagraphRedraw(const ParagraphRedraw&) = delete;
    ParagraphRedraw& operator=(const ParagraphRedraw&) = delete;
    ~ParagraphRedraw()
    {
        if (mShift)
            MQTelaText::RunGuarded([&] { Draw(); });
    }
    bool IsArmed() const { return mShift.has_value(); }

private:
    void Draw()
    {
        const TeMemRef record = mText.GetEngineRef();
        const std::int32_t end = mText.GetTextLength() - mTail;
        LinePlace above;
        const bool aboveStays = mFirst == 0 || (above.Read(record, mFirst - 1) && above == mAbove);
        if (!aboveStays || mText.GetScrollValues() != mScroll || mText.IsDrawingSuppressed()) {
            mText.Redraw();
            return;
        }
        LinePlace below;
        const bool belowStays = mTail > 0 && below.Read(record, end) && below == mBelow;
        MQDrawPrepMgr* display = mText.GetDisplay();
        const MQDrawPrepGuard prep(display);
        mShift->LayoutRange(mFirst, belowStays ? end : -1, kTeDrawEraseLines, end - mFirst);
        if (display != nullptr)
            display->HeldBackChangesDrawn();
    }

    MQSPText& mText;
    std::int32_t mFirst;
    std::int32_t mTail;
    MQPoint mScroll;
    LinePlace mAbove;
    LinePlace mBelow;
    std::optional<TeViewShift> mShift;
};

} // namespace

MQScript::MQScript(MQUndoMgr* undoMgr)
{
    std::vector<MQElement> items;
    BuildElementTable(items);
    mElements.SetItems(std::move(items));
    mMoreContinued.SetNewScriptDefaults();
    mText = std::make_shared<MQSPText>(this, undoMgr);
    ApplyToAllElements(false);
    ApplyElementType(MQElement::kGeneralType, MQRangeSpec(0), true, false);
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    MQTextInterface* text = mText.get();
    center.AddObserver(this, MQString(MQNotificationNames::kTextChanged), text);
    center.AddObserver(this, MQString(MQNotificationNames::kSceneNumbersChanged), text);
    center.AddObserver(this, MQString(kMQBuildSceneListAtIdleNotification), this);
    center.AddObserver(this, MQString(kMQCastListSortOrderChangedNotification), this);
    center.AddObserver(this, MQString(kMQRebuildSceneCastNotification), this);
    // Undo puts formats back that no edit stretch tells of.
    center.AddObserver(this, MQString(MQNotificationNames::kUndoOccurred), nullptr);
    center.AddObserver(this, MQString(MQNotificationNames::kDocumentIsBeingOpened), nullptr);
    center.AddObserver(this, MQString(MQNotificationNames::kDocumentHasFinishedOpening), nullptr);
    if (MQPeriodicActionFactory* timers = MQPeriodicActionFactory::GetInstance())
        mPeriodic = timers->CreateAtRate(this, 2);
    mAutoContinueds = std::make_unique<MQAutoContinuedsProcessor>(*this);
    mAutoContinueds->SetEnabled(true);
    mCastLists = std::make_unique<MQAutoCastListProcessor>(*this);
    mCastLists->SetEnabled(true);
    MQDisplayBoardFactory& boards = MQDisplayBoardFactory::GetInstance();
    // The boards subscribe to the list items under their subscriber types
    // (beat board 0, story map 2).
    for (const std::int32_t kind : {MQDisplayBoard::kStoryMap, MQDisplayBoard::kBeatBoard})
        RegisterBoard(kind, mListMgr.CreateSubscriber(kind == MQDisplayBoard::kBeatBoard ? 0 : 2),
                      boards.CreateBoard(kind, *this));
}

MQScript::~MQScript()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(MQString(kMQScriptDestroyedNotification), this);
    mPeriodic.reset();
    mAutoContinueds.reset();
    mCastLists.reset();
    center.CancelNotificationLater(MQString(kMQBuildSceneListAtIdleNotification), this);
    center.RemoveObserver(this, MQString(), nullptr);
    mBoards.clear();
}

MQTextInterface* MQScript::GetTextInterface()
{
    return mText.get();
}

const MQElement* MQScript::GetElementAt(const MQRangeSpec& range) const
{
    return GetElementOfParagraphSheet(ParagraphSheetAt(*mText, mText->ResolveRange(range).start));
}

const MQElement* MQScript::GetElementOfParagraphSheet(std::int32_t sheet) const
{
    if (sheet == 0)
        return nullptr;
    const std::vector<MQElement>& items = mElements.GetItems();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [sheet](const MQElement& e) { return ParagraphSheetOf(e) == sheet; });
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
    const bool rangedStep = std::exchange(mRangedFormatStep, false);
    const MQElement* target = TableElementFor(element);
    if (!target)
        return;
    // A new sheet for the table changes every element's paragraphs.
    const bool tableChanged = ParagraphSheetOf(*target) == 0;
    if (tableChanged) {
        ApplyToAllElements(false);
        target = TableElementFor(element);
    }
    const std::int32_t sheet = ParagraphSheetOf(*target);
    const std::int32_t newType = target->GetType();
    const MQFontDesc font = ElementFontDesc(*target);
    MQSPText& text = *mText;
    const std::int32_t length = text.GetTextLength();
    const MQRange r = text.ResolveRange(range);
    // Taken once: parentheses added or removed below move only the
    // paragraphs after the one they are in, and those are done first.
    std::vector<MQRange> paragraphs{text.ParagraphRangeAt(std::clamp(r.start, 0, length))};
    const std::int32_t first = paragraphs.front().start;
    // Those after the first that start inside the range.
    for (std::int32_t s = paragraphs.front().end < r.end ? text.NextParagraphStart(first) : -1; s >= 0 && s < r.end;
         s = text.NextParagraphStart(s))
        paragraphs.push_back(text.ParagraphRangeAt(s));
    // Headings number the scenes after them: changing one draws whole.
    bool headings = newType == MQElement::kSceneHeadingType;
    for (const MQRange& paragraph : paragraphs)
        headings = headings || GetElementTypeAt(MQRangeSpec(paragraph.start)) == MQElement::kSceneHeadingType;
    // Paragraphs that hold the element already, formats, font and the
    // caret's typing style (a Return's new paragraph takes the format of the
    // one it ends), are left as they are: no undo atom, no element notice.
    TeParInfo sheetFormat;
    const bool sheetKnown = !tableChanged && TeGetParStyleSheet(text.GetEngineRef(), sheet, sheetFormat);
    const bool unchanged = sheetKnown && std::all_of(paragraphs.begin(), paragraphs.end(), [&](const MQRange& p) {
        return ParagraphHoldsElement(p, sheetFormat, newType, font);
    });
    // Made before the batch, so that it draws once the batch has ended.
    const std::int32_t last = paragraphs.back().end;
    const ParagraphRedraw redraw(text, first, last, !tableChanged && !headings);
    MQTextUpdateGuard batch(&text, !redraw.IsArmed());
    // One undo step: the formats as they were, then the parentheses the
    // text's own edits add or remove.
    std::optional<MQUndoGroup> group;
    if (record) {
        group.emplace(&text, kMQUndoStyleSheet, false);
        // A key's step keeps only the runs of its formats: no other format
        // changes in it, and the text is as now when it is undone. Other
        // callers change formats elsewhere or edit the text without undo
        // atoms later in the same step. A change that leaves the formats as
        // they are adds nothing to a step with other changes (a Return's),
        // but is a step of its own otherwise.
        const MQUndoMgr* undo = text.GetUndoMgr();
        const MQUndoObject* open = undo != nullptr ? undo->GetOpenGroup() : nullptr;
        if (!unchanged || open == nullptr || open->IsEmpty())
            text.RecordInUndoGroup(kMQChangeStyle, rangedStep ? first : -1, rangedStep ? last : -1);
    }
    // No cast can change when only empty paragraphs change, none of them a
    // heading or a cast list before or after.
    const MQElement* castList = FindElementByName(mElements.GetItems(), MQElement::kCastListName);
    const auto castless = [&](std::int32_t type) { return castList == nullptr || type != castList->GetType(); };
    bool emptyOnly = !headings && castless(newType);
    // From the last paragraph up, so that parentheses added or removed
    // never move a paragraph still to come.
    bool fontChanged = false;
    for (auto it = paragraphs.rbegin(); it != paragraphs.rend(); ++it) {
        const MQRange& paragraph = *it;
        NoteParagraphFormat(paragraph);
        if (unchanged)
            continue;
        const std::int32_t oldType = GetElementTypeAt(MQRangeSpec(paragraph.start));
        const MQRange content = text.WithoutReturn(paragraph);
        emptyOnly = emptyOnly && content.start == content.end && castless(oldType);
        if (oldType == MQElement::kSceneHeadingType && newType != MQElement::kSceneHeadingType)
            MergeCastIntoPreviousScene(paragraph.start);
        // Only a heading keeps a scene's summary, title, colour and number.
        if (newType != MQElement::kSceneHeadingType) {
            MQSPParagraphRun* run = text.GetSPParagraphDataMgr().FindRun(MQTextPosition(paragraph.start));
            if (run && run->GetRange().start == paragraph.start) {
                run->SetSummary(std::string());
                run->SetTitle(std::string());
                run->SetColorIndex(-1);
                run->SetNumber(std::string());
            }
        }
        if (!sheetKnown || !HoldsSheet(text, paragraph, sheetFormat)) {
            const TeSelectPair pair{paragraph.start, paragraph.end};
            TeApplyParStyleSheet(text.GetEngineRef(), &pair, sheet, text.GetDrawMode(1));
        }
        // The paragraph's characters take the element's font with its format.
        if (paragraph.end > paragraph.start) {
            const MQFontDesc change = FontNotHeld(text, font, MQRangeSpec(paragraph));
            if (change.IsAnyValid())
                fontChanged = text.ApplyFontDescWithoutNotices(change, MQRangeSpec(paragraph)) || fontChanged;
        }
        // What is typed at the caret next takes the element's font too.
        fontChanged = ApplyFontToCaretInParagraph(font, paragraph, false) || fontChanged;
        if (keepText)
            continue;
        if (newType == MQElement::kParentheticalType && oldType != MQElement::kParentheticalType)
            AddParentheses(paragraph.start, true);
        else if (oldType == MQElement::kParentheticalType && newType != MQElement::kParentheticalType)
            RemoveParentheses(paragraph.start);
    }
    if (!unchanged)
        text.NotifyTextChanged(kMQTextAppearance, 0);
    // One notice of each for the whole range: every observer reads the
    // range or the selection afresh, so a notice per paragraph only repeated
    // the same work. The stretch noted above tells of the notice.
    ++mEditsSinceNotice;
    if (fontChanged)
        text.PostFontChanged();
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    center.PostNotification(MQString(MQNotificationNames::kTextChanged), static_cast<MQTextInterface*>(&text));
    center.PostNotification(MQString(MQNotificationNames::kCheckMaxScrollChanged), static_cast<MQTextInterface*>(&text));
    if (unchanged)
        return;
    // The caret may stay where it was: the ruler learns of the paragraph's
    // new indents from this.
    center.PostNotification(MQString(MQNotificationNames::kParagraphStyleChanged),
                            static_cast<MQTextInterface*>(&text));
    if (emptyOnly)
        center.PostNotificationWithParameter(MQString(kMQElementChangedNotification),
                                             MQString(kMQElementChangeOfEmptyParagraphs), this);
    else
        center.PostNotification(MQString(kMQElementChangedNotification), this);
}

void MQScript::InsertParagraphWithElement(const MQElement& element, bool record)
{
    InsertParagraph(element, record, false);
}

void MQScript::TypeParagraphWithElement(const MQElement& element)
{
    InsertParagraph(element, true, true);
}

void MQScript::InsertParagraph(const MQElement& element, bool record, bool typed)
{
    MQSPText& text = *mText;
    const MQRange selection = text.SelectionRange();
    const std::int32_t first = selection.start;
    const std::int32_t end = text.ParagraphRangeAt(selection.end).end;
    // As ApplyElement: a new sheet for the table or a heading (renumbering
    // the scenes after it) draws whole; so does replacing a selection.
    const MQElement* target = TableElementFor(element);
    const bool armed = target != nullptr && ParagraphSheetOf(*target) != 0 && selection.start == selection.end
                       && target->GetType() != MQElement::kSceneHeadingType
                       && GetElementTypeAt(MQRangeSpec(first)) != MQElement::kSceneHeadingType;
    // Made before the batch, so that it draws once the batch has ended.
    const ParagraphRedraw redraw(text, first, end, armed);
    MQTextUpdateGuard batch(&text, !redraw.IsArmed());
    if (typed) {
        text.InsertTextAt(MQString("\r"), MQRangeSpec(first), true, 1);
        text.SetSelection(MQRangeSpec(first + 1), 0);
    } else {
        text.InsertTextAt(MQString("\r"), MQSelectionRangeSpec(), false, 1);
    }
    const RangedFormatStep ranged(*this, typed);
    text.ApplyElement(element, MQSelectionRangeSpec(), false, record);
}

void MQScript::ApplyElementType(std::int32_t typeCode, const MQRangeSpec& range, bool keepText, bool record)
{
    const std::int32_t index = mElements.FindTypeIndex(typeCode);
    if (const MQElement* element = mElements.GetElementAt(index))
        ApplyElement(*element, range, keepText, record);
}

void MQScript::ApplyToAllElements(bool refresh)
{
    InvalidateSceneList();
    for (std::int32_t i = 0; i < mElements.GetCount(); ++i)
        UpdateElement(*mElements.ModifyElementAt(i), refresh);
}

void MQScript::RebuildElements()
{
    std::vector<MQElement> items;
    BuildElementTable(items);
    // A standard element takes the paragraph sheet of the element of its
    // name, so that the paragraphs formatted with it stay its own.
    for (MQElement& item : items) {
        if (const MQElement* held = FindElementByName(mElements.GetItems(), item.GetName()))
            item.GetParagraphSpec().SetStyleSheetID(held->GetParagraphSpec().GetStyleSheetID());
    }
    MQElementList standard;
    standard.SetItems(std::move(items));
    mText->SetElements(standard, true);
}

void MQScript::UpdateElementSheets(bool refresh)
{
    for (std::int32_t i = 0; i < mElements.GetCount(); ++i)
        UpdateElementSheet(*mElements.ModifyElementAt(i), refresh);
}

void MQScript::UpdateElement(MQElement& element, bool refresh)
{
    UpdateElementSheet(element, refresh);
    ApplyElementFont(element, refresh);
}

void MQScript::UpdateElementSheet(MQElement& element, bool refresh)
{
    const TeMemRef record = mText->GetEngineRef();
    const std::int16_t draw = refresh ? mText->GetDrawMode(1) : 0;
    MQParagraphSpec& spec = element.GetParagraphSpec();
    if (element.GetType() == MQElement::kParentheticalType)
        spec.SetFirstIndent(-OpeningParenthesisWidth(element.GetFontSpec()));
    TeParInfo info = SheetFormat(*mText, element);
    std::int32_t sheet = ParagraphSheetOf(element);
    TeParInfo existing;
    if (sheet != 0 && TeGetParStyleSheet(record, sheet, existing)) {
        info.par_style_sheet_id = sheet;
        TeChangeParStyleSheet(record, sheet, info, draw);
    } else {
        sheet = TeAddParStyle(record, info);
        spec.SetStyleSheetID(MQStyleSheetID(spec.GetStyleSheetID().GetStyleID(), sheet));
    }
}

void MQScript::ApplyElementFont(const MQElement& element, bool refresh)
{
    const std::int32_t sheet = ParagraphSheetOf(element);
    if (sheet == 0)
        return;
    const MQFontDesc desc = ElementFontDesc(element);
    MQSPText& text = *mText;
    if (!refresh)
        text.BeginNoDraw();
    // Neighbouring paragraphs of the element take the font in one change.
    std::int32_t runStart = -1;
    std::int32_t runEnd = -1;
    const auto flush = [&] {
        if (runStart >= 0 && runEnd > runStart) {
            // Paragraphs that hold the font already (a read text's) are
            // not rebuilt for nothing.
            const MQFontDesc change = FontNotHeld(text, desc, MQRangeSpec(runStart, runEnd));
            if (change.IsAnyValid())
                text.MQTelaText::ApplyFontDesc(change, MQRangeSpec(runStart, runEnd), false);
        }
        runStart = -1;
    };
    std::int32_t last = 0;
    for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
        last = s;
        if (ParagraphSheetAt(text, s) != sheet) {
            flush();
            continue;
        }
        if (runStart < 0)
            runStart = s;
        runEnd = text.ParagraphRangeAt(s).end;
    }
    flush();
    // An empty last paragraph has no character to carry the font: the
    // caret's typing style does.
    if (ParagraphSheetAt(text, last) == sheet)
        ApplyFontToCaretInParagraph(desc, text.ParagraphRangeAt(last));
    if (!refresh)
        text.EndNoDraw(0);
}

bool MQScript::ApplyFontToCaretInParagraph(const MQFontDesc& desc, const MQRange& paragraph, bool notify)
{
    MQSPText& text = *mText;
    // The characters' new font does not reach the style the caret took
    // from them before.
    const std::int32_t caret = CaretInParagraph(text, paragraph);
    if (caret < 0)
        return false;
    // In an empty text the typing style also formats the only run, which
    // the reading does not see.
    const MQFontDesc change = text.GetTextLength() > 0 ? FontNotHeld(text, desc, MQRangeSpec(caret)) : desc;
    if (!change.IsAnyValid())
        return false;
    if (notify)
        return text.MQTelaText::ApplyFontDesc(change, MQRangeSpec(caret), false);
    return text.ApplyFontDescWithoutNotices(change, MQRangeSpec(caret));
}

bool MQScript::ParagraphHoldsElement(const MQRange& paragraph, const TeParInfo& sheet, std::int32_t type,
                                     const MQFontDesc& font)
{
    MQSPText& text = *mText;
    if (paragraph.end <= paragraph.start || !HoldsSheet(text, paragraph, sheet))
        return false;
    if (type != MQElement::kSceneHeadingType) {
        const MQSPParagraphRun* run = text.GetSPParagraphDataMgr().FindRun(MQTextPosition(paragraph.start));
        if (run && run->GetRange().start == paragraph.start
            && (!run->GetSummary().empty() || !run->GetTitle().empty() || run->GetColorIndex() != -1
                || !run->GetNumber().empty()))
            return false;
    }
    if (FontNotHeld(text, font, MQRangeSpec(paragraph)).IsAnyValid())
        return false;
    const std::int32_t caret = CaretInParagraph(text, paragraph);
    return caret < 0 || !FontNotHeld(text, font, MQRangeSpec(caret)).IsAnyValid();
}

// ---- Parentheses of Parentheticals.

void MQScript::AddParentheses(std::int32_t paragraphStart, bool caretInside)
{
    MQSPText& text = *mText;
    const MQRange content = text.ParagraphTextRangeAt(paragraphStart);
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
    const MQRange content = text.ParagraphTextRangeAt(paragraphStart);
    if (content.end - content.start >= 1 && text.CharAt(content.end - 1) == ')')
        text.DeleteRange(MQRangeSpec(content.end - 1, content.end));
    if (content.end > content.start && text.CharAt(content.start) == '(')
        text.DeleteRange(MQRangeSpec(content.start, content.start + 1));
}

// ---- Scenes.

void MQScript::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    if (name == MQNotificationNames::kDocumentIsBeingOpened) {
        mDocumentOpening = true;
        return;
    }
    if (name == MQNotificationNames::kDocumentHasFinishedOpening) {
        mDocumentOpening = false;
        if (!mScriptLoadedPosted) {
            mScriptLoadedPosted = true;
            MQNotificationCenter::GetInstance().PostNotification(MQString(kMQScriptLoadedNotification), this);
        }
        return;
    }
    mNavigatorRefreshPending = true;
    if (name == MQNotificationNames::kTextChanged) {
        // A change no edit told of (a format, an undone format) may have
        // made or unmade headings anywhere.
        if (mEditsSinceNotice == 0)
            mWholeListStale = true;
        mEditsSinceNotice = 0;
        MarkChanged();
    } else if (name == MQNotificationNames::kSceneNumbersChanged) {
        MarkChanged();
    } else if (name == MQNotificationNames::kUndoOccurred) {
        InvalidateSceneList();
    } else if (name == kMQBuildSceneListAtIdleNotification) {
        UpdateSceneList();
        mChangedLast = mText->SelectionRange().end;
        mChangeArmed = true;
    } else if (name == kMQCastListSortOrderChangedNotification) {
        RefreshSceneParagraphs();
    } else if (name == kMQRebuildSceneCastNotification) {
        const int position = StringToInt(notification.GetParameter().str());
        for (const MQSceneRef& scene : BuildSceneList(MQRangeSpec(position, position + 1)))
            RebuildCastList(scene);
    }
}

std::int32_t MQScript::SetTargetScriptLength(std::int32_t pages)
{
    if (pages <= 0 || pages == mTargetScriptLength)
        return mTargetScriptLength;
    mTargetScriptLength = pages;
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQTargetScriptLengthChangedNotification), this);
    return mTargetScriptLength;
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
    const std::int32_t at = std::clamp(position, 0, text.GetTextLength());
    // Back over the engine's paragraph runs to the nearest heading run.
    const TeMemRef runs = TeRecordOf(text.GetEngineRef()).par_runs;
    std::vector<std::int32_t> types;
    std::int32_t headingStart = -1;
    std::int32_t headingEnd = -1;
    {
        // Through a view: settling the starts an edit left to add would walk
        // every run after the edit on each key.
        const TeRunView entries(runs);
        const std::int32_t count = entries.Count() - 1; // the terminator
        for (std::int32_t i = std::min(TeFindRun(runs, at), count - 1); i >= 0; --i) {
            if (ElementTypeOfFormat(entries.Index(i), types) == MQElement::kSceneHeadingType) {
                headingStart = entries.Start(i);
                headingEnd = entries.Start(i + 1);
                break;
            }
        }
    }
    if (headingStart < 0)
        return 0;
    // Headings one after the other share a run: the last one that starts
    // at or before the position.
    const std::int32_t last = std::min(headingEnd - 1, at);
    const std::string bytes = text.GetText(MQRangeSpec(headingStart, last), false, false).str();
    const std::size_t end = bytes.rfind('\r');
    return end == std::string::npos ? headingStart : headingStart + static_cast<std::int32_t>(end) + 1;
}

MQScript::SceneList MQScript::BuildSceneList(const MQRangeSpec& range) const
{
    return BuildSceneList(range, nullptr);
}

MQScript::SceneList MQScript::BuildSceneList(const MQRangeSpec& range, std::int32_t* runsRead) const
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
    // Scene Heading sheet are looked into.
    const TeMemRef record = text.GetEngineRef();
    std::vector<MQRange> headingRuns;
    VisitTypedRuns(from, [&](const TypedRun& run) {
        if (runsRead)
            ++*runsRead;
        if (run.type == MQElement::kSceneHeadingType)
            headingRuns.push_back(MQRange{std::max(run.start, from), std::min(run.end, end)});
        return run.end >= end;
    });
    // The text block read last stays locked while the next headings lie in
    // it: a whole list reads every heading, most of them a block's neighbours.
    TeMemRef block = kTeNoBlock;
    const std::uint8_t* blockBytes = nullptr;
    std::int32_t blockStart = 0;
    std::int32_t blockEnd = 0;
    for (const MQRange& run : headingRuns) {
        scenes.push_back(MQSceneRef{run.start, &text});
        // Returns before the run's last byte start further headings; the
        // bytes are read a text block at a time.
        for (std::int32_t p = run.start; p < run.end - 1;) {
            if (p < blockStart || p >= blockEnd) {
                if (block != kTeNoBlock)
                    TeUnlockBlock(block);
                std::int32_t available = 0;
                blockBytes = TeGetTextPointer(record, p, block, &available);
                blockStart = p;
                blockEnd = blockBytes != nullptr ? p + std::max(available, 0) : p;
                if (blockEnd == p)
                    break;
            }
            const std::uint8_t* bytes = blockBytes + (p - blockStart);
            const std::int32_t n = std::min(blockEnd - p, run.end - 1 - p);
            for (std::int32_t k = 0; k < n; ++k) {
                if (bytes[k] == '\r')
                    scenes.push_back(MQSceneRef{p + k + 1, &text});
            }
            p += n;
        }
    }
    if (block != kTeNoBlock)
        TeUnlockBlock(block);
    // An empty heading ending the text starts a scene no walk reaches.
    if (end == length && text.CharAt(end - 1) == '\r'
        && GetElementTypeAt(MQRangeSpec(length)) == MQElement::kSceneHeadingType)
        scenes.push_back(MQSceneRef{length, &text});
    return scenes;
}

std::int32_t MQScript::ElementTypeOfFormat(std::uint16_t index, std::vector<std::int32_t>& types) const
{
    if (index == kTeNoRecord)
        return MQElement::kInvalidType;
    if (types.size() <= index)
        types.resize(index + 1u, -1);
    if (types[index] < 0) {
        TeParInfo info;
        TeGetParInfoByIndex(mText->GetEngineRef(), index, info);
        const std::int32_t sheet = std::abs(info.par_style_sheet_id);
        const std::vector<MQElement>& items = mElements.GetItems();
        const auto it = std::find_if(items.begin(), items.end(), [sheet](const MQElement& e) {
            return sheet != 0 && ParagraphSheetOf(e) == sheet;
        });
        types[index] = it == items.end() ? MQElement::kInvalidType : it->GetType();
    }
    return types[index];
}

void MQScript::VisitTypedRuns(std::int32_t from, const std::function<bool(const TypedRun&)>& visit) const
{
    const TeMemRef record = mText->GetEngineRef();
    std::vector<std::int32_t> types;
    const TeMemRef runs = TeRecordOf(record).par_runs;
    // Through a view, as SceneStartAt.
    const TeRunView entries(runs);
    const std::int32_t count = entries.Count() - 1; // the terminator
    for (std::int32_t i = TeFindRun(runs, std::max(from, 0)); i >= 0 && i < count; ++i) {
        if (visit(TypedRun{entries.Start(i), entries.Start(i + 1), ElementTypeOfFormat(entries.Index(i), types)}))
            break;
    }
}

void MQScript::NoteTextEdit(std::int32_t offset, std::int32_t count)
{
    if (count < 0)
        FinishTextRemoved(offset);
    ++mEditsSinceNotice;
    mEditDelta += count;
    const std::int32_t end = offset + std::max(count, 0);
    if (mEditStart < 0) {
        mEditStart = offset;
        mEditEnd = end;
        return;
    }
    // The stretch already touched moves with the edit.
    if (count > 0 && mEditEnd >= offset)
        mEditEnd += count;
    else if (count < 0 && mEditEnd > offset)
        mEditEnd = std::max(offset, mEditEnd + count);
    mEditStart = std::min(mEditStart, offset);
    mEditEnd = std::max(mEditEnd, end);
}

void MQScript::NoteParagraphFormat(const MQRange& paragraph)
{
    NoteTextEdit(paragraph.start, 0);
    mEditEnd = std::max(mEditEnd, paragraph.end);
}

void MQScript::InvalidateSceneList()
{
    mWholeListStale = true;
    MarkChanged();
}

// Scenes before the touched stretch stay, those after it move by the
// length change, and only the paragraphs of the stretch are looked at.
MQScript::SceneList MQScript::RebuildChangedScenes()
{
    const MQSPText& text = *mText;
    const std::int32_t length = text.GetTextLength();
    const std::int32_t from = text.ParagraphRangeAt(std::clamp(mEditStart, 0, length)).start;
    // The paragraph after the stretch too: joining two paragraphs can hand
    // the lower one's format on to the one below.
    std::int32_t to = std::max(text.ParagraphRangeAt(std::clamp(mEditEnd, 0, length)).end, from);
    if (to < length)
        to = text.ParagraphRangeAt(to).end;
    SceneList scenes;
    const auto head = std::lower_bound(mSceneList.begin(), mSceneList.end(), from,
                                       [](const MQSceneRef& scene, std::int32_t pos) { return scene.position < pos; });
    scenes.assign(mSceneList.begin(), head);
    // An empty last paragraph starts at the end: look from the character before.
    const std::int32_t scanFrom = std::min(from, std::max(0, length - 1));
    const std::int32_t scanTo = std::max(to, std::min(scanFrom + 1, length));
    for (const MQSceneRef& scene : BuildSceneList(MQRangeSpec(scanFrom, scanTo), &mSceneListStats.runsRead)) {
        if (scene.position >= from) {
            scenes.push_back(scene);
            ++mSceneListStats.scenesBuilt;
        }
    }
    if (to < length) {
        for (auto it = head; it != mSceneList.end(); ++it) {
            if (it->position + mEditDelta >= to)
                scenes.push_back(MQSceneRef{it->position + mEditDelta, it->text});
        }
    }
    return scenes;
}

void MQScript::UpdateSceneList()
{
    if (!mSceneListDirty)
        return;
    mSceneListDirty = false;
    mSceneListStats = SceneListStats{};
    if (!mWholeListStale && mEditStart >= 0) {
        mSceneListStats.incremental = true;
        mSceneList = RebuildChangedScenes();
    } else if (mWholeListStale || mEditStart >= 0) {
        mSceneList = BuildSceneList(MQRangeSpec(0, mText->GetTextLength()), &mSceneListStats.runsRead);
        mSceneListStats.scenesBuilt = GetSceneCount();
    }
    mWholeListStale = false;
    mEditStart = -1;
    mEditEnd = -1;
    mEditDelta = 0;
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQScriptChangedNotification), this);
}

void MQScript::RebuildSceneList()
{
    mSceneListDirty = true;
    mWholeListStale = true;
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
