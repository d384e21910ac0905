/*
 * Puts a script's text on top of the general multi-page text. Most edits here follow one path: a
 * token is built with the edit's name and resolved values, then Offer runs the base class's edit
 * only if the token allows it. Questions about elements go to the owning script's table, while
 * paragraph runs come from the text's own data. SetElements is the one long operation: it compares
 * the old and new tables, replaces the table, reformats, and then moves paragraphs left without an
 * element to a fallback. Its steps depend on their order, because pointers into the old table die
 * when the table is replaced.
 */
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptDocuments/MQEmbeddedMQTextMsgHandler.h"
#include "Common/ScriptDocuments/MQPageDecorations.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"
#include "Common/ScriptDocuments/MQSPTextPageBreaks.h"
#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"

#include "Common/ScriptModel/MQRevisionMgr.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"
#include "TelaText/Engine/Draw/TeDraw.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Shows an alert with only an OK button; the answer is ignored, so this suits notices and not
// questions.
void ShowMessage(const char* message)
{
    ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
              MQString());
}

} // namespace

MQSPText::MQSPText(MQScript* script, MQUndoMgr* undoMgr)
    : MQMultiPageText(undoMgr, nullptr), mScript(script), mTextData(*this)
{
    // The base and mTextData are already built here. A throw destroys them, but the destructor
    // body of this class does not run.
    if (!mScript)
        throw MQException("A script text needs its script");
    SetEmbeddedMsgHandler(std::make_unique<MQEmbeddedMQTextMsgHandler>());
    mPageBreaks = MakeScriptPageBreaks(*this);
    // Registration is the last step, so a throw from an earlier one leaves no registration made
    // here behind.
    MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kSelectionChanged);
}

MQSmartTypeLists MQSPText::GetSmartTypeLists() const
{
    // The values are matched by position, six lists and then two separators, so this order must
    // follow MQSmartTypeLists.
    return {mTextData.GetSmartTypeCharacters(), mTextData.GetSmartTypeExtensions(),
            mTextData.GetSmartTypeSceneIntros(),  mTextData.GetSmartTypeLocations(),
            mTextData.GetSmartTypeTimesOfDay(),   mTextData.GetSmartTypeTransitions(),
            mTextData.GetSceneIntroSeparator(),   mTextData.GetTimeOfDaySeparator()};
}

MQSPText::~MQSPText()
{
    // Both steps run in the destructor body, while the members still exist, so the delegate
    // receives a text whose data can still be read.
    RemoveUndoMgrDelegate();
    if (mCommandDelegate)
        mCommandDelegate->TextClosing(*this);
}

MQTelaWrapper& MQSPText::Assign(const MQTelaWrapper&)
{
    throw MQException("A script text cannot be replaced by a copy of another text");
}

const std::vector<MQElement>& MQSPText::GetElementVector() const
{
    // The items belong to the script's table; do not hold on to them across SetElements, which
    // replaces them.
    return mScript->GetElements().GetItems();
}

MQGenericRange<int> MQSPText::Resolved(const MQRangeSpec& range) const
{
    // Tokens need plain offsets. They are taken before the edit runs, since the edit may move the
    // selection or the text a range refers to.
    return ResolveRange(range);
}

// Relies on a paragraph's range including its closing return. In "AB\rCD" the start 0 has the
// range 0 to 3 and gives 3; from 3 the range ends at the length 5 without a return, which gives
// -1. In "AB\r" the start 0 gives 3, the empty last paragraph, and from there the result is -1, so
// a loop over the starts ends.
std::int32_t MQSPText::NextParagraphStart(std::int32_t start) const
{
    const MQRange paragraph = ParagraphRangeAt(start);
    const std::int32_t length = GetTextLength();
    if (paragraph.end > start && paragraph.end < length)
        return paragraph.end;
    // A text ending in a return has an empty last paragraph.
    if (paragraph.end == length && paragraph.end > paragraph.start && CharAt(length - 1) == '\r')
        return length;
    return -1;
}

// ---- Elements.

const MQElement* MQSPText::FindElementAt(const MQRangeSpec& range) const
{
    return mScript->GetElementAt(range);
}

MQElement MQSPText::GetElementAt(const MQRangeSpec& range) const
{
    const MQElement* element = FindElementAt(range);
    return element ? *element : MQElement::DefaultElement();
}

std::int32_t MQSPText::GetElementTypeAt(const MQRangeSpec& range) const
{
    const MQElement* element = FindElementAt(range);
    return element ? element->GetType() : MQElement::kInvalidType;
}

MQSPParagraphRun* MQSPText::GetParagraphRunAt(std::int32_t offset)
{
    return GetSPParagraphDataMgr().FindRun(MQTextPosition(offset));
}

bool MQSPText::ChangeElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool record)
{
    // A paragraph without a run counts as one without alternates.
    const MQSPParagraphRun* run = GetParagraphRunAt(ResolveRange(range).start);
    if (run != nullptr && run->HasAlts()) {
        ShowMessage("This Dialogue Element contains Alts and cannot be reformatted.");
        return false;
    }
    ApplyElement(element, range, keepText, record);
    return true;
}

void MQSPText::ApplyElement(const MQElement& element, const MQRangeSpec& range, bool keepText, bool record)
{
    MQSPTextApplyElementToken token(*this, "ApplyElement", kOfferedFlag, element, Resolved(range), keepText);
    // Capturing by reference is fine because Offer runs the edit before it returns.
    Offer(token, [&] { mScript->ApplyElement(element, range, keepText, record); });
}

void MQSPText::RefreshElements()
{
    // Passing the script's own table makes SetElements skip the comparison and replacement; it
    // only reapplies the elements and posts the notification.
    SetElements(mScript->GetElements(), false);
}

void MQSPText::RelayoutSpeech()
{
    const std::int32_t caret = SelectionRange().start;
    const MQRange cue = ParagraphRangeAt(caret);
    if (GetElementTypeAt(MQRangeSpec(cue.start)) != MQElement::kCharacterType)
        return;
    const std::int32_t length = GetTextLength();
    // A cue that ends the text has nothing below it to lay out.
    if (cue.end <= cue.start || cue.end >= length)
        return;
    // The speech runs while parentheticals and dialogue follow the cue; a
    // cue with neither has no speech, and the engine takes -1 as the end.
    std::int32_t end = -1;
    // With a cue at 10 to 15, dialogue at 15 to 40 and action from 40, the loop stops at 40 and
    // the range laid out is 15 to 40.
    for (std::int32_t at = cue.end; at < length;) {
        const std::int32_t type = GetElementTypeAt(MQRangeSpec(at));
        if (type != MQElement::kParentheticalType && type != MQElement::kDialogueType)
            break;
        const MQRange paragraph = ParagraphRangeAt(at);
        end = paragraph.end;
        // An empty paragraph would not advance the offset, and the loop would never end.
        if (paragraph.end <= at)
            break;
        at = paragraph.end;
    }
    TeLayoutRange(GetEngineRef(), nullptr, cue.end, end, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
}

bool MQSPText::IsTextEntryKey(const MQKeyEvent& event) const
{
    const MQKey key = event.GetKey();
    // Tested before the letter rules, so digits and Delete count on a read-only text although they
    // do not on an editable one.
    if (IsReadOnly())
        return !key.IsArrowKey() && !key.IsPageKey();
    if (!key.IsCharacterKey() || event.IsCommandDown() || event.IsOptionDown())
        return false;
    // Letters of the script's character set, accented ones (128 and up) too.
    return MQMacRoman::IsLetter(key.GetCharacter());
}

void MQSPText::SetScale(std::int32_t permille)
{
    MQMultiPageText::SetScale(permille);
    MQRevisionMgr& revisions = GetRevisionMgr();
    // The active revision is asked for only when the list holds at least one.
    if (!revisions.GetRevisions().empty())
        revisions.GetActiveRevision().InvalidateMarkCache();
}

void MQSPText::SetElements(const MQElementList& elements, bool refresh)
{
    // The guard lives until the function returns, so the table change, the formatting and the
    // remapping all fall within one batch.
    MQTextUpdateGuard batch(this, true);
    MQElementList& table = mScript->GetElements();
    // Compared by address: a separate list with equal contents still goes through the full
    // replacement.
    const bool ownTable = &elements == &table;
    // Elements are matched by paragraph sheet and not by name, so a renamed element that keeps its
    // sheet is still the same element. Sheet 0 matches nothing, so an element without a sheet
    // counts as new or dropped.
    auto inTable = [&](const std::vector<MQElement>& items, std::int32_t sheet) {
        return sheet != 0
               && std::any_of(items.begin(), items.end(),
                              [&](const MQElement& e) { return ParagraphSheetOf(e) == sheet; });
    };

    // The paragraph starts of dropped elements, found before the table changes.
    std::vector<const MQElement*> dropped;
    for (const MQElement& old : table.GetItems()) {
        if (!ownTable && !inTable(elements.GetItems(), ParagraphSheetOf(old)))
            dropped.push_back(&old);
    }
    // Must come before SetItems, because the dropped pointers refer to items of the old table.
    for (const MQElement* gone : dropped)
        RenameElementInMacros(gone->GetName(), std::string());
    // Offsets are kept instead of pointers, since they stay meaningful after the table is
    // replaced. The search compares addresses, so it needs the old table still in place.
    std::vector<std::int32_t> orphans;
    if (!dropped.empty()) {
        for (std::int32_t start = 0; start >= 0; start = NextParagraphStart(start)) {
            const MQElement* element = FindElementAt(MQRangeSpec(start));
            if (element && std::find(dropped.begin(), dropped.end(), element) != dropped.end())
                orphans.push_back(start);
        }
    }

    if (!ownTable) {
        // Works on a copy, so the caller's list keeps its sheet ids.
        std::vector<MQElement> items = elements.GetItems();
        // A new element, or a second one claiming a sheet, gets a sheet of its own.
        std::vector<std::int32_t> claimed;
        // If the old table has sheets 5 and 7 and the new list brings 5, 5 and 9, the first 5 is
        // kept, while the second 5 and the 9 are reset. The element on sheet 7 was already counted
        // as dropped above.
        for (MQElement& item : items) {
            const std::int32_t sheet = ParagraphSheetOf(item);
            if (!inTable(table.GetItems(), sheet) || std::find(claimed.begin(), claimed.end(), sheet) != claimed.end())
                item.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID());
            else
                claimed.push_back(sheet);
        }
        // From here on the pointers in dropped are invalid; only the offsets in orphans may be
        // used.
        table.SetItems(std::move(items));
    }
    // Runs before the fallback is looked up, so the copy applied to the orphans includes whatever
    // this call writes into the table.
    mScript->ApplyToAllElements(refresh);

    // Dropped elements' paragraphs take the new table's Action, else its
    // General, so that none is left without an element; alternates do not
    // stop this (they stay on their paragraphs), and are reported once.
    // No token: the remapping is part of replacing the table, which every
    // copy of a shared script does for itself.
    const MQElement* fallback = table.GetFallbackElement();
    if (!fallback)
        fallback = table.GetGeneralElement();
    // With neither an Action nor a General element, the orphaned paragraphs are left as they are.
    if (fallback && !orphans.empty()) {
        bool heldAlts = false;
        // A copy, so the loop does not depend on a pointer into the table while the script applies
        // elements.
        const MQElement target = *fallback;
        // From the last paragraph up: a reformatted paragraph never moves
        // the ones still to come.
        for (auto it = orphans.rbegin(); it != orphans.rend(); ++it) {
            const MQSPParagraphRun* run = GetParagraphRunAt(*it);
            heldAlts = heldAlts || (run != nullptr && run->HasAlts());
            mScript->ApplyElement(target, MQRangeSpec(*it), false, true);
        }
        if (heldAlts)
            ShowMessage("Paragraphs of removed elements were reformatted; the Alts they hold were kept.");
    }
    // Posted last, when table and paragraphs agree again, and also for a plain refresh.
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQElementsChangedNotification), mScript);
}

// ---- Delegate.

bool MQSPText::BeginCollabCommand(MQSPTextDelegateTokenBase& token)
{
    return mCommandDelegate && mCommandDelegate->BeginCommand(*this, token);
}

void MQSPText::EndCollabCommand(MQSPTextDelegateTokenBase& token)
{
    // The delegate is checked afresh, so one removed while a command was running is simply not
    // told of its end.
    if (mCommandDelegate)
        mCommandDelegate->EndCommand(*this, token);
}

// ---- Edits offered to the delegate.

void MQSPText::TypeText(const MQString& text)
{
    MQSPTextTypeTextToken token(*this, "TypeText", kOfferedFlag, text);
    // The base class must be named: a plain call would come back to this override and recurse
    // without end. The same holds for the other offered overrides below.
    Offer(token, [&] { MQTelaText::TypeText(text); });
}

void MQSPText::DeleteRange(const MQRangeSpec& range)
{
    MQSPTextRangeToken token(*this, "DeleteText", kOfferedFlag, Resolved(range));
    Offer(token, [&] { MQTelaText::DeleteRange(range); });
}

void MQSPText::SetShowInvisibles(bool show)
{
    MQSPTextBoolToken token(*this, "ShowInvisibles", kOfferedFlag, show);
    Offer(token, [&] { MQTelaText::SetShowInvisibles(show); });
}

void MQSPText::SetSmartQuotes(bool smart)
{
    MQSPTextBoolToken token(*this, "SmartQuotes", kOfferedFlag, smart);
    Offer(token, [&] { MQTelaText::SetSmartQuotes(smart); });
}

void MQSPText::InsertTextAt(const MQString& text, const MQRangeSpec& range, bool keepFormat, int redraw)
{
    // The other copies curl the quotes again by their own setting.
    std::string carried = text.str();
    // Only the copy for the token is changed, in place and without changing its length; the local
    // insertion below still uses text.
    if (mCommandDelegate && IsSmartQuotes())
        StraightenQuotesRange(carried.begin(), carried.end());
    const MQGenericRange<int> resolved = Resolved(range);
    MQSPTextSetTextToken token(*this, "SetText", kOfferedFlag, carried, resolved, keepFormat);
    Offer(token, [&] { MQTelaText::InsertTextAt(text, range, keepFormat, redraw); });
}

MQRange MQSPText::ApplyEdits(std::vector<MQTextEdit> edits)
{
    // Without a delegate no separate steps are needed, and the base class takes the whole list at
    // once.
    if (!mCommandDelegate)
        return MQTelaText::ApplyEdits(std::move(edits));
    // Working from the highest offset down keeps the offsets of the edits still to come valid.
    std::sort(edits.begin(), edits.end(), [](const MQTextEdit& a, const MQTextEdit& b) { return a.offset > b.offset; });
    // An edit that does nothing must go before the span is measured, or one at either end would
    // widen the result.
    std::erase_if(edits, [](const MQTextEdit& e) { return e.removed == 0 && e.inserted.empty(); });
    if (edits.empty())
        return MQRange{0, 0};
    // The span starts in old offsets and is corrected by delta at the end. Removing 1 character at
    // 2 and inserting "abc" at 10 gives 2 to 10, a delta of 2, and so 2 to 12.
    MQRange span{edits.back().offset, edits.front().offset + edits.front().removed};
    std::int32_t delta = 0;
    for (const MQTextEdit& e : edits) {
        // A replacement becomes a deletion and then an insertion at the same offset, so the new
        // text is not caught by the deletion.
        if (e.removed > 0)
            DeleteRange(MQRangeSpec(e.offset, e.offset + e.removed));
        if (!e.inserted.empty())
            InsertTextAt(MQString(e.inserted), MQRangeSpec(e.offset), true, 1);
        delta += static_cast<std::int32_t>(e.inserted.size()) - e.removed;
    }
    span.end += delta;
    return span;
}

bool MQSPText::IsReturnAtParagraphEnd(const MQKey& key) const
{
    if (!key.Equals(MQKey(MQKey::kEnter)))
        return false;
    const MQRange selection = SelectionRange();
    if (selection.start != selection.end)
        return true;
    return selection.end == ParagraphTextRangeAt(selection.end).end;
}

void MQSPText::KeyDown(MQKeyEvent& event)
{
    const MQKey key = event.GetKey();
    // Worked out before the key is handled, because the Return test reads the selection, which the
    // key may change. A plain letter gets the offered flag; Tab or a Command key gets 0, yet still
    // goes through Offer.
    const bool sent = !event.IsCommandDown() && !event.IsOptionDown() && key.GetCode() != MQKey::kTab
                      && !IsReturnAtParagraphEnd(key);
    MQSPTextCharTypedToken token(*this, "CharTyped", sent ? kOfferedFlag : 0, event.IsCommandDown(),
                                 event.IsOptionDown(), event.IsShiftDown(), key.GetName());
    Offer(token, [&] { MQTelaText::KeyDown(event); });
    // SmartType follows every key, also one it took itself.
    MQTelaText::RunGuarded([&] { SmartTypeAfterKey(event); });
}

void MQSPText::ScrollTo(const std::string& what, const MQRangeSpec& range)
{
    const MQGenericRange<int> resolved = Resolved(range);
    MQSPTextSetTextToken token(*this, "ScrollTo", kOfferedFlag, what, resolved, false);
    // The edit is empty on purpose: asking the token is all that happens here.
    Offer(token, [] {});
}

// ---- Formatting edits offered to the delegate.

bool MQSPText::ApplyFontDesc(const MQFontDesc& desc, const MQRangeSpec& range, bool recordUndo)
{
    MQSPTextFontDescToken token(*this, "TheFontDesc", kOfferedFlag, desc, Resolved(range), recordUndo);
    // Starts as false, so a caller cannot tell a refusal from an edit that changed nothing.
    bool changed = false;
    Offer(token, [&] { changed = MQTelaText::ApplyFontDesc(desc, range, recordUndo); });
    return changed;
}

void MQSPText::SetFontDesc(const MQFontDesc& desc, const MQRangeSpec& range, bool recordUndo)
{
    // The token name differs from the one in ApplyFontDesc, which keeps the two operations
    // distinct for whoever receives the token.
    MQSPTextFontDescToken token(*this, "FontDesc", kOfferedFlag, desc, Resolved(range), recordUndo);
    Offer(token, [&] { MQTelaText::SetFontDesc(desc, range, recordUndo); });
}

void MQSPText::SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec& range)
{
    MQSPTextParagraphDescToken token(*this, "ParagraphDesc", kOfferedFlag, desc, Resolved(range));
    Offer(token, [&] { MQTelaText::SetParagraphDesc(desc, range); });
}

void MQSPText::ApplyStyleSheet(const MQStyleSheetID& id, const MQRangeSpec& range)
{
    MQSPTextStyleSheetToken token(*this, "SetStyleSheetID", kOfferedFlag, id, Resolved(range));
    // The scene list is invalidated inside the edit and after the sheet is applied, so a refusal
    // leaves the list untouched.
    Offer(token, [&] {
        MQTelaText::ApplyStyleSheet(id, range);
        // Paragraphs may have become or stopped being headings.
        mScript->InvalidateSceneList();
    });
}

void MQSPText::SetBackgroundColor(const MQColor& color)
{
    MQSPTextColorToken token(*this, "BackgroundColor", kOfferedFlag, color);
    Offer(token, [&] { MQTelaText::SetBackgroundColor(color); });
}

void MQSPText::SetInvisiblesColor(const MQColor& color)
{
    MQSPTextColorToken token(*this, "InvisiblesColor", kOfferedFlag, color);
    // Written straight to the text's data, unlike the background colour, which goes through the
    // base class's setter.
    Offer(token, [&] { GetData().SetInvisiblesColor(color); });
}

void MQSPText::SetForegroundColor(const MQColor& color)
{
    MQSPTextColorToken token(*this, "ForegroundColor", kOfferedFlag, color);
    Offer(token, [&] { GetData().SetForegroundColor(color); });
}
