/*
 * Moves a pane's selection to pages, scenes, elements, revision marks and ScriptNotes. A finder
 * first casts the pane's text to the kind it needs and returns quietly when that gives null, then
 * works out a target from the current selection. Most jumps end in MQShowFoundRange; a page jump
 * does its own selecting and scrolling. The callback that shows a note is one slot shared by the
 * whole program, set through SetNoteShown.
 */
#include "Common/ScriptDocuments/MQFinders.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQRevisionMarks.h"
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUserLiason.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <utility>
#include <vector>

namespace {

// Null comes back for a missing pane, a pane without text and a text that is not a script alike,
// so callers need one test.
MQSPText* ScriptTextOf(MQFinderDisplay* display)
{
    return display ? dynamic_cast<MQSPText*>(display->GetTextInterface()) : nullptr;
}

MQMultiPageText* PagedTextOf(MQFinderDisplay* display)
{
    auto* text = display ? dynamic_cast<MQTelaText*>(display->GetTextInterface()) : nullptr;
    return text ? text->AsMultiPageText() : nullptr;
}

MQRange Selection(const MQTextInterface& text) { return text.ResolveRange(MQSelectionRangeSpec()); }

void SelectParagraph(MQFinderDisplay& display, const MQTextInterface& text, std::int32_t offset)
{
    // Mode 1 leaves the paragraph's return out of the selection.
    MQShowFoundRange(display, text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(offset))));
}

// Next (previous) paragraph of the sheet from the one holding the selection
// start; a beep when there is none.
void GoToParagraphOfSheet(MQFinderDisplay& display, MQSPText& text, const MQStyleSheetID& sheet, bool previous)
{
    // Both directions measure from the selection's start, so a long selection does not push the
    // next search past paragraphs it covers.
    const std::int32_t at = Selection(text).start;
    // The backward search starts before the paragraph holding the position.
    const std::int32_t found = previous ? text.FindParagraphWithStyleSheet(sheet, at)
                     : text.FindNextParagraphWithStyle(sheet, true, MQStyleSheetID(), nullptr, at);
    if (found < 0) {
        MQBeep();
        return;
    }
    SelectParagraph(display, text, found);
}

// Built on first use, so setting the callback does not depend on the order in which statics are
// initialised.
MQScriptNoteFinder::NoteShown& NoteShownSlot()
{
    static MQScriptNoteFinder::NoteShown shown;
    return shown;
}

} // namespace

// The pane is activated and told of the coming change before the selection moves; the scroll then
// follows the new selection, so it has to come last.
void MQShowFoundRange(MQFinderDisplay& display, const MQRange& range)
{
    display.Activate();
    display.PrepareForSelectionChange();
    display.SetSelection(MQRangeSpec(range), true);
    display.ScrollToRange(1, MQSelectionRangeSpec());
}

// ---- Pages.

std::int32_t MQPageFinder::GetCurrentPageIndex(MQMultiPageText& text)
{
    const MQRange selection = Selection(text);
    const MQRange visible = text.ResolveRange(MQVisibleRangeSpec());
    std::int32_t reference = selection.start;
    // With 100 to 300 in view, a selection at 150 is used as it is, while one at 50 gives way to
    // the middle, 200. An inverted visible range is ignored and the selection stands.
    if (visible.start <= visible.end && (selection.start < visible.start || selection.start > visible.end))
        reference = visible.start + (visible.end - visible.start) / 2;
    // Pages must be laid out as far as the reference before its page index is asked for.
    text.PaginateTo(MQTextPosition(reference));
    return text.GetPageIndexAt(MQTextPosition(reference), true);
}

void MQPageFinder::FindByName(const std::string& label, MQFinderDisplay* display)
{
    MQMultiPageText* text = PagedTextOf(display);
    if (text == nullptr)
        return;
    // Typing the label of the page already in view leaves the selection and the scroll position
    // alone.
    if (text->FormatPageNumber(GetCurrentPageIndex(*text)) == label)
        return;
    const std::int32_t index = text->ParsePageNumber(label);
    std::int32_t target = -1;
    // The parsed index is checked against the page count before the range is resolved; a target
    // still at -1 leads to the alert.
    if (index >= 0 && index < text->CountPages(true))
        target = text->ResolveRange(MQPageRangeSpec(index)).start;
    if (target < 0) {
        ShowAlert(MQString("There is no page " + label + " in this document."), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
        return;
    }
    // The same steps as MQShowFoundRange, except that the scroll uses mode 0 and is given the
    // target itself instead of the selection.
    display->Activate();
    display->PrepareForSelectionChange();
    display->SetSelection(MQRangeSpec(target), true);
    display->ScrollToRange(0, MQRangeSpec(target));
}

void MQPageFinder::GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& /*text*/)
{
    MQMultiPageText* text = PagedTextOf(display);
    if (text == nullptr)
        return;
    const std::int32_t index = GetCurrentPageIndex(*text);
    // The step goes through the neighbour's label, so it shares the range check and the alert of
    // FindByName.
    FindByName(text->FormatPageNumber(previous ? index - 1 : index + 1), display);
}

// ---- Scenes.

void MQSceneFinder::FindByName(const std::string& number, MQFinderDisplay* display)
{
    MQSPText* text = ScriptTextOf(display);
    if (text == nullptr)
        return;
    const std::int32_t found = text->GetSceneNumberMgr().FindParagraphByNumber(MQSceneNumberMgr::kNumber, number);
    if (found < 0)
        return;
    SelectParagraph(*display, *text, found);
}

void MQSceneFinder::GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& /*text*/)
{
    MQSPText* text = ScriptTextOf(display);
    if (text == nullptr)
        return;
    const MQElement* heading = FindElementByType(text->GetElementVector(), MQElement::kSceneHeadingType);
    if (heading == nullptr)
        return;
    // The heading element only supplies its paragraph sheet; the search then compares sheets, not
    // scene numbers.
    GoToParagraphOfSheet(*display, *text, MQStyleSheetID(0, ParagraphSheetOf(*heading)), previous);
}

// ---- Paragraphs of an element.

MQParagraphFinder::MQParagraphFinder()
    : mFindReplace([this]() -> MQTextInterface* { return mTarget ? mTarget->GetTextInterface() : nullptr; })
{
}

void MQParagraphFinder::GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& element)
{
    MQSPText* text = ScriptTextOf(display);
    if (text == nullptr)
        return;
    // The name is matched as displayed, so it has to come in the language the elements are shown
    // in.
    const MQElement* found = FindElementByLocalizedName(text->GetElementVector(), element);
    if (found == nullptr)
        return;
    GoToParagraphOfSheet(*display, *text, MQStyleSheetID(0, ParagraphSheetOf(*found)), previous);
}

// ---- Revisions.

void MQRevisionFinder::GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& revision)
{
    MQSPText* text = ScriptTextOf(display);
    if (text == nullptr)
        return;
    MQRevisionMgr& revisions = text->GetRevisionMgr();
    const MQRevisionObject* set = nullptr;
    if (!revision.empty())
        set = revisions.FindRevisionByName(revision);
    else
        set = &revisions.GetActiveRevision();
    if (set == nullptr)
        return;
    const MQRange selection = Selection(*text);
    // Searching starts one position outside the selection, so a mark that is selected is not found
    // again: with 40 to 45 selected, back starts at 39 and forward at 46.
    const MQRange found = previous ? FindPreviousRevisionMark(*text, selection.start - 1, set->GetID())
                                   : FindNextRevisionMark(*text, selection.end + 1, set->GetID());
    if (!IsRevisionMark(found))
        return;
    MQShowFoundRange(*display, found);
}

// ---- ScriptNotes.

void MQScriptNoteFinder::SetNoteShown(NoteShown shown) { NoteShownSlot() = std::move(shown); }

void MQScriptNoteFinder::GoToNextItem(bool previous, MQFinderDisplay* display, const std::string& /*text*/)
{
    MQSPText* text = ScriptTextOf(display);
    if (text == nullptr)
        return;
    const MQRange selection = Selection(*text);
    // Both comparisons below are strict. With notes on runs starting at 10, 40 and 90 and a caret
    // at 40, next gives 90 and previous gives 10. The whole list is scanned for the nearest start,
    // so the order of the runs does not matter.
    const std::int32_t p = previous ? selection.start : selection.end;
    // A copy: showing the note may change the runs.
    const std::vector<MQSPParagraphRun> runs = std::as_const(text->GetSPParagraphDataMgr()).GetRuns();
    const MQSPParagraphRun* chosen = nullptr;
    for (const MQSPParagraphRun& run : runs) {
        if (run.GetScriptNoteIds().empty())
            continue;
        const std::int32_t start = run.GetRange().start;
        if (!previous && start > p) {
            if (chosen == nullptr || start < chosen->GetRange().start)
                chosen = &run;
        } else if (previous && start < p) {
            if (chosen == nullptr || start > chosen->GetRange().start)
                chosen = &run;
        }
    }
    if (chosen == nullptr) {
        MQBeep();
        return;
    }
    // The callback may be unset, and the jump then happens without it. The chosen run points into
    // the local copy, so it stays valid after the call.
    if (const NoteShown shown = NoteShownSlot())
        shown(chosen->GetScriptNoteIds().front());
    const std::int32_t start = chosen->GetRange().start;
    MQShowFoundRange(*display, MQRange{start, start});
}
