// The alternates commands of a Dialogue paragraph.
#include "Common/ScriptDocuments/MQAltCommands.h"

#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextDelegateToken.h"

#include "Common/ScriptModel/MQAltManager.h"
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQUndoGroup.h"

#include <memory>

namespace {

constexpr std::uint8_t kOffered = 1;
// What the undo group records of the range an alternate was taken from.
constexpr std::int32_t kRecordedRange = 7;

// Null when the paragraph has no run. The commands dereference it only after AltCount found ids or
// AltsAddAlt ensured a run.
MQSPParagraphRun* RunAt(MQSPText& text, std::int32_t start)
{
    return text.GetParagraphRunAt(start);
}

// Takes the id at the index out of the run's list.
std::int32_t TakeAlt(MQSPParagraphRun& run, std::int32_t index)
{
    // GetAlts is edited as a copy, so the run only changes once SetAlts hands the shorter list
    // back.
    std::vector<std::int32_t> ids = run.GetAlts();
    const std::int32_t id = ids[static_cast<std::size_t>(index)];
    ids.erase(ids.begin() + index);
    run.SetAlts(ids);
    return id;
}

// Puts the stored version into the emptied paragraph and lets it go from
// the store.
void ShowAlt(MQSPText& text, std::int32_t start, std::int32_t id, bool markRevision)
{
    MQAltManager& alts = text.GetAltManager();
    // An id the store does not hold pastes nothing; the paragraph stays empty but still gets its
    // element below.
    if (MQTelaText* stored = alts.GetAlt(id)) {
        MQRevisionMgr& revisions = text.GetRevisionMgr();
        // The revision style goes on the stored text before the paste, so that the swapped-in line
        // arrives marked as revised.
        if (markRevision && revisions.IsRevisionMode())
            stored->ApplyFontDesc(MQFontDesc::FromCustomStyle(revisions.GetActiveRevision().GetID()),
                                  MQRangeSpec(stored->DocumentRange()), true);
        text.SetSelectionRange(MQRangeSpec(start), 0);
        text.PasteText(*stored, MQRangeSpec(start));
    }
    // Applied after the paste, so the paragraph is Dialogue whatever formatting came in with the
    // stored text.
    if (const MQElement* dialogue =
            FindElementByType(text.GetElementVector(), MQElement::kDialogueType))
        text.GetScript()->ApplyElement(*dialogue, MQRangeSpec(start), false, true);
    // Last, because the paste reads the text through the store's pointer. The shown version now
    // lives only in the paragraph.
    alts.RemoveAlt(id);
}

// Counts stored versions only; the shown one comes on top, so 2 here means 3 versions.
std::int32_t AltCount(MQSPText& text, std::int32_t start)
{
    const MQSPParagraphRun* run = RunAt(text, start);
    return run ? static_cast<std::int32_t>(run->GetAlts().size()) : 0;
}

// The shown version goes back into the list at its place and the stored one
// the pick chooses from the place and the count takes its place.
template <typename Pick>
bool StepAlt(MQSPText& text, std::int32_t start, const char* name, std::int32_t undoKind, Pick pick)
{
    if (AltCount(text, start) == 0)
        return false;
    MQSPTextIntToken token(text, name, kOffered, 0);
    return text.Offer(token, [&] {
        const MQUndoGroup group(&text, undoKind, true);
        // From here the list holds every version and the current place is one past the line just
        // stored. With B shown, [A, C] at place 1 becomes [A, B, C] at place 2.
        if (!AltsAddAlt(text, start))
            return;
        MQSPParagraphRun& run = *RunAt(text, start);
        const std::int32_t i = pick(run.GetCurrentAlt(), static_cast<std::int32_t>(run.GetAlts().size()));
        // The place is set to the index the id is taken from: the gap it leaves is where the shown
        // version belongs when it is stored again.
        run.SetCurrentAlt(i);
        ShowAlt(text, start, TakeAlt(run, i), true);
    });
}

} // namespace

MQSPParagraphRun& EnsureAltRun(MQSPText& text, std::int32_t start)
{
    if (MQSPParagraphRun* run = RunAt(text, start))
        return *run;
    MQSPParagraphRun* run = text.GetSPParagraphDataMgr().AddRunAt(MQTextPosition(start));
    run->SetRange(text.ParagraphRangeAt(start));
    return *run;
}

MQRange GetAltDialogueRange(const MQSPText& text, std::int32_t paragraphStart)
{
    // The callers recognise the unset range by its start lying past its end. An empty Dialogue
    // paragraph has start equal to end and passes.
    if (text.GetElementTypeAt(MQRangeSpec(paragraphStart)) != MQElement::kDialogueType)
        return kUnsetRange;
    return text.ParagraphTextRangeAt(paragraphStart);
}

bool AltsAddAlt(MQSPText& text, std::int32_t start)
{
    const MQRange r = GetAltDialogueRange(text, start);
    if (r.start > r.end)
        return false;
    MQSPTextNullToken token(text, "AddAlt", kOffered, MQNullStreamObject());
    return text.Offer(token, [&] {
        SetAltsShown(true);
        const MQUndoGroup group(&text, kMQUndoAddAlt, true);
        text.RecordInUndoGroup(kRecordedRange, r.start, r.end);
        // Copied before the deletion below, which empties the range.
        const std::int32_t id = text.GetAltManager().AddAlt(text.CopyRange(MQRangeSpec(r)));
        MQSPParagraphRun& run = EnsureAltRun(text, start);
        std::vector<std::int32_t> ids = run.GetAlts();
        // The place may equal the list's size, when the last version is shown; the bound keeps the
        // insertion inside the list.
        const std::int32_t at = std::min(run.GetCurrentAlt(), static_cast<std::int32_t>(ids.size()));
        ids.insert(ids.begin() + at, id);
        run.SetAlts(ids);
        run.SetCurrentAlt(at + 1);
        // An empty line is stored as a version too, but there is nothing to delete.
        if (r.end > r.start)
            text.DeleteRange(MQRangeSpec(r));
    });
}

bool AltsNextAlt(MQSPText& text, std::int32_t start)
{
    // The place already points just past the stored line: 2 of 3 picks index 2, while 3 of 3 wraps
    // to 0.
    return StepAlt(text, start, "NextAlt", kMQUndoNextAlt,
                   [](std::int32_t current, std::int32_t count) { return current >= count ? 0 : current; });
}

bool AltsPrevAlt(MQSPText& text, std::int32_t start)
{
    // The stored line sits at the place minus one, so the one before it is at minus two: place 2
    // picks 0, and place 1 wraps to the last.
    return StepAlt(text, start, "PrevAlt", kMQUndoPreviousAlt,
                   [](std::int32_t current, std::int32_t count) { return current < 2 ? count - 1 : current - 2; });
}

bool AltsRemoveAlt(MQSPText& text, std::int32_t start)
{
    if (AltCount(text, start) == 0)
        return false;
    const MQRange r = GetAltDialogueRange(text, start);
    if (r.start > r.end)
        return false;
    MQSPTextNullToken token(text, "RemoveAlt", kOffered, MQNullStreamObject());
    return text.Offer(token, [&] {
        const MQUndoGroup group(&text, kMQUndoRemoveAlt, true);
        text.RecordInUndoGroup(kRecordedRange, r.start, r.end);
        if (r.end > r.start)
            text.DeleteRange(MQRangeSpec(r));
        MQSPParagraphRun& run = *RunAt(text, start);
        const auto count = static_cast<std::int32_t>(run.GetAlts().size());
        std::int32_t i = run.GetCurrentAlt();
        // The version after the removed one moves in. When the last was shown, place 2 with 2 ids,
        // index 1 is used instead; the unsigned comparison sends a negative place there too.
        if (static_cast<std::uint32_t>(i) >= static_cast<std::uint32_t>(count))
            i = count - 1;
        const std::int32_t id = TakeAlt(run, i);
        // Unlike stepping or choosing, removal brings the stored line back without a revision
        // mark.
        ShowAlt(text, start, id, false);
        if (MQSPParagraphRun* after = RunAt(text, start))
            after->SetCurrentAlt(after->GetCurrentAlt());
    });
}

bool AltsChooseAlt(MQSPText& text, std::int32_t start, std::int32_t index)
{
    // An index equal to the count is valid, since the shown version is one of the choices.
    if (index < 0 || index > AltCount(text, start) || AltCount(text, start) == 0)
        return false;
    MQSPTextIntToken token(text, "ChooseAlt", kOffered, index);
    return text.Offer(token, [&] {
        const MQUndoGroup group(&text, kMQUndoJumpToAlt, true);
        if (!AltsAddAlt(text, start))
            return;
        MQSPParagraphRun& run = *RunAt(text, start);
        run.SetCurrentAlt(index);
        // With the shown line stored first, the caller's index fits the list directly. For [A, C]
        // with B shown, index 2 takes C from [A, B, C]; index 1 brings B itself back.
        const std::int32_t id = TakeAlt(run, index);
        ShowAlt(text, start, id, true);
    });
}

// ---- Undo

namespace {

// The bytes are copied out because the memory object ends with this function.
std::vector<char> Written(const MQAltManager& alts)
{
    MQMemObject memory(0, 1024);
    MQOStream out(memory);
    out.WriteObject(alts);
    const char* bytes = static_cast<const char*>(memory.GetDataConst());
    return std::vector<char>(bytes, bytes + memory.GetLength());
}

} // namespace

// The store is captured at construction, so this object must be made before the command alters the
// store. The reference member is declared ahead of the bytes and is therefore bound when Written
// reads it.
MQAltUndoObject::MQAltUndoObject(std::int32_t type, MQSPText& text, const MQScriptStateRefs& state)
    : MQMarrowquillTelaUndo(type, &text, state), mAlts(text.GetAltManager()), mStored(Written(mAlts))
{
}

void MQAltUndoObject::DidReplay()
{
    MQMarrowquillTelaUndo::DidReplay();
    MQMemObject memory(0, 1024);
    MQOStream out(memory);
    out.WriteBytes(mStored.data(), static_cast<std::int32_t>(mStored.size()));
    MQIStream in(memory);
    // The bytes were just written to the same memory, so reading has to start again from the first
    // one.
    in.Rewind();
    in.ReadObject(mAlts);
}
