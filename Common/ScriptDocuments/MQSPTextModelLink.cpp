// The script text's side of the production-state managers' interfaces.
#include "Common/ScriptDocuments/MQSPTextModelLink.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQSPTextDelegateToken.h"
#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptNoteEmbeddedRef.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaRunIterator.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUserLiason.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>
#include <utility>
#include <vector>

// The upper bound is the text length itself, not the last character, so a caret at the very end
// keeps its offset. With a length of 50, -3 becomes 0, 50 stays 50 and 70 becomes 50.
std::int32_t MQSPTextModelLink::Clamp(std::int32_t offset) const
{
    return std::clamp(offset, 0, mText.GetTextLength());
}

// Does no range check of its own: the setters call it only after ReadRun has returned a run for
// the same index.
MQSPParagraphRun* MQSPTextModelLink::Run(std::int32_t index) const
{
    return mText.GetSPParagraphDataMgr().GetRunAtIndex(index);
}

const MQSPParagraphRun* MQSPTextModelLink::ReadRun(std::int32_t index) const
{
    // The const view picks the reading overload, so looking at a run does not count as writing it.
    // The returned pointer leads into the manager's own vector and must not be kept across a
    // change to the runs.
    const std::vector<MQSPParagraphRun>& runs = std::as_const(mText.GetSPParagraphDataMgr()).GetRuns();
    return index >= 0 && static_cast<std::size_t>(index) < runs.size() ? &runs[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t MQSPTextModelLink::GetTextLength() const
{
    return mText.GetTextLength();
}

MQRange MQSPTextModelLink::GetParagraphRange(std::int32_t offset) const
{
    return mText.ParagraphRangeAt(Clamp(offset));
}

std::int32_t MQSPTextModelLink::GetRunCount() const
{
    return static_cast<std::int32_t>(std::as_const(mText.GetSPParagraphDataMgr()).GetRuns().size());
}

MQRange MQSPTextModelLink::GetRunRange(std::int32_t index) const
{
    const MQSPParagraphRun* run = ReadRun(index);
    return run ? run->GetRange() : kUnsetRange;
}

std::int32_t MQSPTextModelLink::FindRunAt(std::int32_t offset) const
{
    const MQSPParagraphDataMgr& data = mText.GetSPParagraphDataMgr();
    const MQSPParagraphRun* run = data.FindRun(MQTextPosition(Clamp(offset)));
    // The run lies inside the manager's vector, so subtracting the vector's start gives its index:
    // the third run gives 2. An offset that no run covers gives -1.
    return run ? static_cast<std::int32_t>(run - data.GetRuns().data()) : -1;
}

std::int32_t MQSPTextModelLink::CreateRunAt(std::int32_t offset)
{
    MQSPParagraphDataMgr& data = mText.GetSPParagraphDataMgr();
    const MQRange paragraph = GetParagraphRange(offset);
    // The offset may lie anywhere in the paragraph: the run is added at the paragraph's start and
    // then stretched over the whole of it. The index is worked out last, from the vector as it
    // stands after the addition.
    MQSPParagraphRun* run = data.AddRunAt(MQTextPosition(paragraph.start));
    run->SetRange(paragraph);
    return static_cast<std::int32_t>(run - std::as_const(data).GetRuns().data());
}

MQRange MQSPTextModelLink::GetSelection() const
{
    return mText.SelectionRange();
}

// ---- Scene numbers.

std::int32_t MQSPTextModelLink::GetSelectionStart() const
{
    return mText.SelectionRange().start;
}

std::int32_t MQSPTextModelLink::GetElementTypeAt(std::int32_t offset) const
{
    return mText.GetElementTypeAt(MQRangeSpec(Clamp(offset)));
}

std::int32_t MQSPTextModelLink::FindPreviousParagraphWithElement(std::int32_t offset, std::int32_t elementType) const
{
    // Paragraphs whose starts lie in one run of the engine's paragraph
    // formats share its element, so the search steps back over the runs'
    // formats and finds a paragraph start only in the run it stops at: the
    // placards ask this after every key.
    const MQScript* script = mText.GetScript();
    // Element types are looked up through the script's sheets, so without a script the base
    // class's paragraph-by-paragraph search does the work.
    if (script == nullptr)
        return MQSceneNumberText::FindPreviousParagraphWithElement(offset, elementType);
    const TeMemRef record = mText.GetEngineRef();
    const TeMemRef runs = TeRecordOf(record).par_runs;
    // Paragraph starts only: the search runs after every key, and the end
    // would be another walk through the caret's paragraph.
    const std::int32_t start = TeGetParagraphStart(record, Clamp(offset));
    const MQElement* own = script->GetElementOfParagraphSheet(ParagraphSheetOfStart(mText, start));
    // The paragraph holding the offset counts as a match, unlike in FindNextParagraphWithElement.
    // A sheet that belongs to no element compares as kInvalidType.
    if ((own != nullptr ? own->GetType() : MQElement::kInvalidType) == elementType)
        return start;
    // A paragraph starting at 0 or 1 ends the search; nothing further back is looked at.
    if (start <= 1)
        return -1;
    const TeRunView view(runs);
    std::int32_t run = TeFindRun(runs, start);
    // The search stops at the second paragraph: near the text's start it
    // goes a paragraph at a time.
    if (view.Start(run) <= 1)
        return MQSceneNumberText::FindPreviousParagraphWithElement(start, elementType);
    std::vector<std::int32_t> types;
    // Earlier paragraphs of the caret's own run share the format just rejected, so the loop begins
    // with the run before it. The variable before marks where the text already ruled out begins.
    // Take runs starting at 0, 40 and 90 and a caret paragraph starting at 120: before is 90 and
    // the run at 40 is tried first. If it matches, the answer is the start of the paragraph
    // holding offset 89; if not, before drops to 40 and the run at 0 is tried.
    for (std::int32_t before = std::min(view.Start(run), start); run > 0;) {
        --run;
        const bool found = script->ElementTypeOfFormat(view.Index(run), types) == elementType;
        // A run of another element is skipped whole, without looking for its paragraph starts. One
        // that begins at 0 or 1 is not skipped: its last paragraph is located and the remaining
        // search is handed on from there.
        if (!found && view.Start(run) > 1) {
            before = view.Start(run);
            continue;
        }
        // The run's last paragraph.
        const std::int32_t last = TeGetParagraphStart(record, Clamp(before - 1));
        if (found)
            return last;
        return last <= 1 ? -1 : MQSceneNumberText::FindPreviousParagraphWithElement(last, elementType);
    }
    return -1;
}

std::int32_t MQSPTextModelLink::FindNextParagraphWithElement(std::int32_t offset, std::int32_t elementType) const
{
    // Begins with the paragraph after the one holding the offset, so that paragraph itself is
    // never the answer. A negative start from NextParagraphStart means there are no more
    // paragraphs.
    for (std::int32_t start = mText.NextParagraphStart(GetParagraphRange(offset).start); start >= 0;
         start = mText.NextParagraphStart(start)) {
        if (elementType == MQSceneNumberMgr::kAnyElement || GetElementTypeAt(start) == elementType)
            return start;
    }
    return -1;
}

std::string MQSPTextModelLink::GetRunText(std::int32_t index, std::uint32_t kind) const
{
    const MQSPParagraphRun* run = ReadRun(index);
    // An index out of range, an unknown kind and a run whose text is empty all give an empty
    // string, so callers cannot tell them apart by the result.
    if (!run)
        return std::string();
    switch (kind) {
    case MQSceneNumberMgr::kNumber:
        return run->GetNumber();
    case MQSceneNumberMgr::kLabel:
        return run->GetLabel();
    case MQSceneNumberMgr::kBookmark:
        return run->GetBookmark();
    case MQSceneNumberMgr::kSummary:
        return run->GetSummary();
    default:
        return std::string();
    }
}

void MQSPTextModelLink::SetRunText(std::int32_t index, std::uint32_t kind, const std::string& text)
{
    // A pass that sets what is there already writes nothing, so the next
    // undo step need not copy the run.
    if (!ReadRun(index) || GetRunText(index, kind) == text)
        return;
    MQSPParagraphRun* run = Run(index);
    switch (kind) {
    case MQSceneNumberMgr::kNumber:
        run->SetNumber(text);
        break;
    case MQSceneNumberMgr::kLabel:
        run->SetLabel(text);
        break;
    case MQSceneNumberMgr::kBookmark:
        run->SetBookmark(text);
        break;
    case MQSceneNumberMgr::kSummary:
        run->SetSummary(text);
        break;
    default:
        break;
    }
}

MQSubject* MQSPTextModelLink::GetSubject()
{
    // The cast selects the base whose address serves as the notification subject. MarkModified
    // posts with the same cast, so an observer registered on this subject is matched by address.
    return static_cast<MQTextInterface*>(&mText);
}

// ---- Locked pages.

void MQSPTextModelLink::Paginate()
{
    mText.CountPages(true);
}

std::int32_t MQSPTextModelLink::GetPageCount() const
{
    // Callers get at least one page, even when the text counts none.
    return std::max(1, mText.CountPages(false));
}

MQRange MQSPTextModelLink::GetPageRange(std::int32_t page) const
{
    return mText.PageRange(page);
}

std::int32_t MQSPTextModelLink::GetPageOfOffset(std::int32_t offset) const
{
    return mText.GetPageIndexAt(MQTextPosition(Clamp(offset)), false);
}

std::int32_t MQSPTextModelLink::GetParagraphStart(std::int32_t offset) const
{
    return GetParagraphRange(offset).start;
}

void MQSPTextModelLink::InvalidateLayout(const MQRange& range)
{
    // The ends may come in either order and may lie outside the text. They are sorted and then
    // clamped, which keeps start at or before end: 90 to 20 in a text of 60 becomes 20 to 60.
    const std::int32_t start = Clamp(std::min(range.start, range.end));
    const std::int32_t end = Clamp(std::max(range.start, range.end));
    TeInvalidateText(mText.GetEngineRef(), start, end);
}

const MQRevisionMgr* MQSPTextModelLink::GetRevisionMgr() const
{
    return &mText.GetTextData().GetRevisionMgr();
}

const MQDeletionMgr* MQSPTextModelLink::GetDeletionMgr() const
{
    // Needs a script attached to the text, since the script pointer is followed without a test.
    // NoteInserted has the same precondition.
    return &mText.GetScript()->GetDeletionMgr();
}

void MQSPTextModelLink::RunCannotUnlockFirstPageAlert()
{
    ShowAlert(MQString("The first locked page cannot be unlocked."), MQString(), kMQButtonsOK,
              MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

void MQSPTextModelLink::Beep()
{
    MQBeep();
}

namespace {

MQSPTextModelLink::AdjustPageDialogRunner& AdjustPageDialogRunnerOfLink()
{
    // One runner serves all links. It is created empty on first use, so it can be set before any
    // link exists.
    static MQSPTextModelLink::AdjustPageDialogRunner runner;
    return runner;
}

} // namespace

void MQSPTextModelLink::SetAdjustPageDialogRunner(AdjustPageDialogRunner runner)
{
    // Replaces the runner for all links at once; passing an empty function brings back the default
    // choice.
    AdjustPageDialogRunnerOfLink() = std::move(runner);
}

MQLockedPageText::PageChoice MQSPTextModelLink::RunAdjustPageDialog(const std::vector<std::string>& labels)
{
    const AdjustPageDialogRunner& runner = AdjustPageDialogRunnerOfLink();
    return runner ? runner(labels) : PageChoice{};
}

// ---- Revision runs.

MQRevisionRun MQSPTextModelLink::NextRevisionRun(std::int32_t offset) const
{
    // An offset at or past the end gives a default run, which also stands for no further marks.
    // Passing each returned end back in walks through the marks: with 0 to 10 unmarked, 10 to 25
    // marked 3 and 25 to 30 unmarked, offset 4 gives 10 to 25, and offset 25 gives the default
    // run.
    const std::int32_t length = mText.GetTextLength();
    if (offset >= length)
        return MQRevisionRun{};
    MQTelaRunIterator runs(mText, MQRangeSpec(Clamp(offset), length), 0);
    for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
        // A style of 0 is unmarked text. The end test drops a run that finishes at or before the
        // offset, so a caller stepping from end to end moves forward each time.
        if (run.GetEnd() > offset && run.GetCustomStyle() != 0)
            return MQRevisionRun{run.GetStart(), run.GetEnd(), run.GetCustomStyle()};
    }
    return MQRevisionRun{};
}

// ---- ScriptNotes.

void MQSPTextModelLink::SetRunRange(std::int32_t index, const MQRange& range)
{
    // As in SetRunText, the run is borrowed for writing only if the value differs, and an index
    // out of range is ignored.
    if (const MQSPParagraphRun* now = ReadRun(index); now && now->GetRange() != range)
        Run(index)->SetRange(range);
}

std::vector<std::int32_t> MQSPTextModelLink::GetRunNoteIds(std::int32_t index) const
{
    const MQSPParagraphRun* run = ReadRun(index);
    return run ? run->GetScriptNoteIds() : std::vector<std::int32_t>();
}

void MQSPTextModelLink::SetRunNoteIds(std::int32_t index, const std::vector<std::int32_t>& ids)
{
    // The lists are compared in order, so the same ids rearranged, such as 3, 5 against 5, 3,
    // count as a change and are written.
    if (const MQSPParagraphRun* now = ReadRun(index); now && now->GetScriptNoteIds() != ids)
        Run(index)->SetScriptNoteIds(ids);
}

void MQSPTextModelLink::SetSelection(const MQRange& range)
{
    mText.SetSelection(MQRangeSpec(range.start, range.end), 1);
}

void MQSPTextModelLink::SuppressDrawing()
{
    mText.BeginNoDraw();
}

void MQSPTextModelLink::ResumeDrawing()
{
    // A resume while drawing is not suppressed does nothing, so an extra call cannot end a
    // suppression that was never begun.
    if (mText.IsDrawingSuppressed())
        mText.EndNoDraw(1);
}

std::string MQSPTextModelLink::GetPageLabel(std::int32_t offset)
{
    MQLockedPageMgr& locked = mText.GetTextData().GetLockedPageMgr();
    // Once pages are locked their labels come from the locked-page manager; otherwise the text's
    // own page numbering applies.
    if (locked.HasLockedPages())
        return locked.GetPageNumberText(Clamp(offset), true);
    return mText.GetPageNumberText(MQTextPosition(Clamp(offset)), true);
}

std::string MQSPTextModelLink::GetSceneLabel(std::int32_t offset)
{
    const MQSceneNumberMgr& numbers = mText.GetTextData().GetSceneNumberMgr();
    // The number is kept with the scene's heading, so an offset in the scene's body is first
    // traced back to that heading. Text with no heading before it has an empty label.
    const std::int32_t heading = numbers.FindSceneHeadingParagraph(Clamp(offset));
    return heading < 0 ? std::string() : numbers.GetSceneNumberText(MQSceneNumberMgr::kNumber, heading);
}

std::vector<std::string> MQSPTextModelLink::GetSceneLabels(const std::vector<std::int32_t>& ascending)
{
    // Clamping keeps the ascending order but can make offsets equal: 10, 80 and 95 in a text of 60
    // become 10, 60 and 60. The scene numbers are then asked for in a single call instead of one
    // search per offset.
    std::vector<std::int32_t> clamped;
    clamped.reserve(ascending.size());
    for (const std::int32_t offset : ascending)
        clamped.push_back(Clamp(offset));
    return mText.GetTextData().GetSceneNumberMgr().GetSceneNumbersOfParagraphs(clamped);
}

MQSubject* MQSPTextModelLink::GetScriptSubject()
{
    return mText.GetScript();
}

bool MQSPTextModelLink::CanInsertNote(bool inScript, std::int32_t id)
{
    // The token is built only to ask whether the command could run with these arguments; nothing
    // is inserted here.
    MQSPTextDelegateToken<bool, int> token(mText, "InsertScriptNote", 1, inScript, id);
    return token.CanExecute();
}

MQTelaText* MQSPTextModelLink::GetHostText()
{
    return &mText;
}

std::shared_ptr<MQEmbeddedTextRef> MQSPTextModelLink::GetEmbeddedTextRef(std::int32_t offset)
{
    const MQEmbeddedRef found = mText.GetEmbeddedRefAt(offset);
    if (found.GetKind() != kMQEmbedOmittedScene)
        return nullptr;
    // A new wrapper is made on each call, so pointers from two calls differ even for the same
    // object.
    return std::make_shared<MQEmbeddedOmittedScene>(found.GetEngineEmbed());
}

MQInlineNote MQSPTextModelLink::FindInlineNote()
{
    // The search starts from the beginning of the text each time, so once RemoveInlineNote has
    // taken out the reported note, the next call finds the one after it. A default result means
    // that no note was found.
    std::int32_t at = 0;
    const MQEmbeddedRef found = mText.FindEmbeddedRef(0, at, kMQEmbedScriptNote);
    if (found.GetKind() != kMQEmbedScriptNote || at < 0)
        return {};
    const MQScriptNoteEmbeddedRef note(found.GetEngineEmbed(), &mText);
    return MQInlineNote{at, note.GetText(), note.GetNoteTypeId()};
}

// Expects the offset that FindInlineNote reported: nothing here checks that a note stands there,
// and whatever characters are at that place are deleted.
void MQSPTextModelLink::RemoveInlineNote(std::int32_t offset)
{
    // An object takes two characters.
    const std::int32_t end = std::min(offset + 2, mText.GetTextLength());
    mText.DeleteRange(MQRangeSpec(offset, end));
}

void MQSPTextModelLink::MarkModified()
{
    MQNotificationCenter::GetInstance().PostNotification(kMQDocModifiedNotification,
                                                         static_cast<MQTextInterface*>(&mText));
}

void MQSPTextModelLink::NoteInserted(std::int32_t)
{
    // The id plays no part: the whole scene list is rebuilt, whichever note was inserted.
    mText.GetScript()->RebuildSceneList();
}
