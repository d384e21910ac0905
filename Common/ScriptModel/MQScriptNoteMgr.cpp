// The ScriptNote manager of a script text.
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/ScriptModel/MQScriptNoteText.h"
#include "Common/ScriptModel/MQScriptNoteWindow.h"
#include "Common/ScriptModel/MQScriptNoteNavigatorLink.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <algorithm>

namespace {

// Shared by every manager of the process; ids are never stored.
std::int32_t gNoteCounter = 1;

// The position is what GetNoteColorIndex and GetNoteColorForIndex exchange, counted from 1, so
// reordering the entries changes the meaning of indexes already handed out. Channels run from 0 to
// 65535.
constexpr std::array<MQColor, 7> kNoteColors{
    MQColor(65535, 0, 0),     MQColor(65535, 51400, 0), MQColor(65535, 65535, 0),     MQColor(0, 65535, 0),
    MQColor(0, 0, 65535),     MQColor(35209, 22359, 53199), MQColor(32896, 32896, 32896)};

// Any of these makes Notify mark the numbering as out of date.
const char* const kObserved[] = {MQNotificationNames::kUndoOccurred, MQNotificationNames::kScriptChanged,
                                 MQNotificationNames::kActiveDocumentWasMarkedDirty,
                                 MQNotificationNames::kActiveDocumentChanged};

// Puts one byte in the string for each text position, so that a match offset in the string can be
// used as an offset in the text. ReplaceInNotes relies on this.
std::string TextOf(const MQTelaText& text)
{
    std::string out;
    const std::int32_t length = text.GetTextLength();
    out.reserve(static_cast<std::size_t>(std::max(length, 0)));
    for (std::int32_t i = 0; i < length; ++i)
        out.push_back(static_cast<char>(text.GetCharAt(i)));
    return out;
}

// Works on its own copy of the text, since the straightened quotes serve the search and must not
// reach the note.
std::vector<MQReplacement> WordReplacements(std::string text, const std::string& find, const std::string& replacement)
{
    // Typographic quotes match straight ones; straightening keeps offsets.
    StraightenQuotesRange(text.begin(), text.end());
    return FindReplacements(text, find, replacement, true, true);
}

// Only the matched stretches change; the rest keeps its bytes.
std::string Replaced(std::string text, const std::vector<MQReplacement>& found)
{
    // Going from the last match to the first keeps the earlier offsets true. In "a cat, a cat" the
    // matches are at 2 and 9; replacing the one at 9 first leaves 2 valid, whatever the new
    // length.
    for (auto r = found.rbegin(); r != found.rend(); ++r)
        text.replace(r->offset, r->length, r->text);
    return text;
}

} // namespace

MQScriptNoteMgr::MQScriptNoteMgr(MQScriptNoteText* text) : mText(text)
{
    MQNotificationCenter& centre = MQNotificationCenter::GetInstance();
    for (const char* name : kObserved)
        centre.AddObserver(this, name);
    // Without a timer factory the manager simply has no timer; direct calls to RenumberNotes and
    // RenumberIfNeeded still work.
    if (MQPeriodicActionFactory* timers = MQPeriodicActionFactory::GetInstance())
        mRenumberTimer = timers->CreateAtRate(this, 2.0);
}

// The observer's base removes every registration.
MQScriptNoteMgr::~MQScriptNoteMgr()
{
    // The timer was created with a pointer to this manager, so it goes before anything else is
    // torn down.
    mRenumberTimer.reset();
    // The script text is going: nothing is left to write the window into.
    if (mNoteWindow)
        mNoteWindow->Close();
}

void MQScriptNoteMgr::Read(MQIStream& stream)
{
    // Read apart first: a damaged record changes nothing.
    std::vector<MQNoteMarker> read;
    MQStreamObjectVector<MQNoteMarker> markers(&read);
    stream.ReadObject(markers);
    std::int32_t active = mActiveNoteMarker;
    stream >> active;
    bool hidden = mNotesHidden;
    stream >> hidden;
    mNoteMarkers = std::move(read);
    mActiveNoteMarker = active;
    mNotesHidden = hidden;
}

// Writes the markers, the active index and the hidden flag, in the order Read expects. The notes
// themselves are not part of this record.
void MQScriptNoteMgr::Write(MQOStream& stream) const
{
    const MQStreamObjectVector<MQNoteMarker> markers(&mNoteMarkers);
    stream.WriteObject(markers);
    stream << mActiveNoteMarker;
    stream << mNotesHidden;
}

// Cheap to call often: RenumberNotes clears the flag, so a second call with no change between does
// nothing.
void MQScriptNoteMgr::RenumberIfNeeded()
{
    if (mNeedsRenumber)
        RenumberNotes();
}

// Does no numbering itself, so a burst of notifications costs one pass at the next
// RenumberIfNeeded. A change of the active document also lets that pass post the "all updated"
// notification again.
void MQScriptNoteMgr::Notify(const MQNotification& notification)
{
    mNeedsRenumber = true;
    if (notification.GetName() == MQNotificationNames::kActiveDocumentChanged)
        mAllUpdatedPosted = false;
}

std::int32_t MQScriptNoteMgr::TakeNoteId()
{
    return gNoteCounter++;
}

// Keeps the wanted id when it is not negative and is free, and otherwise takes one from the
// counter and records it as the last id. If note 4 is already held, asking for 4 yields a counter
// value instead, so callers must go on with the returned id.
std::int32_t MQScriptNoteMgr::IdFor(std::int32_t wanted)
{
    // Notes added while renumbering is deferred are not in mNotes yet, so their ids have to be
    // looked for in the queue as well.
    const auto waiting = [&] {
        return std::any_of(mPendingNotes.begin(), mPendingNotes.end(),
                           [wanted](const PendingNote& p) { return p.id == wanted; });
    };
    if (wanted >= 0 && !mNotes.contains(wanted) && !waiting())
        return wanted;
    mLastNoteId = TakeNoteId();
    return mLastNoteId;
}

std::shared_ptr<MQScriptNote> MQScriptNoteMgr::GetNote(std::int32_t id) const
{
    const auto found = mNotes.find(id);
    return found == mNotes.end() ? nullptr : found->second;
}

std::shared_ptr<MQTelaText> MQScriptNoteMgr::GetNoteText(std::int32_t id) const
{
    const auto note = GetNote(id);
    return note ? note->GetText() : nullptr;
}

// The index is a position in the map, not a note id. Outside the range the result is a null note
// paired with the note count.
std::pair<std::shared_ptr<MQScriptNote>, std::int32_t> MQScriptNoteMgr::GetNoteAt(std::int32_t index) const
{
    if (index < 0 || index >= GetNoteCount())
        return {nullptr, GetNoteCount()};
    return {std::next(mNotes.begin(), index)->second, index};
}

std::shared_ptr<MQScriptNote> MQScriptNoteMgr::GetFirstNote() const
{
    return mNotes.empty() ? nullptr : mNotes.begin()->second;
}

// Looks through the runs for the id and returns the start of the first run that lists it. The
// result is -1 for an unanchored note, for id -1 and for a text without paragraph data.
std::int32_t MQScriptNoteMgr::FindNoteParagraph(std::int32_t id) const
{
    if (!mText || !mText->HasParagraphData() || id == -1)
        return -1;
    for (std::int32_t i = 0; i < mText->GetRunCount(); ++i) {
        const std::vector<std::int32_t> ids = mText->GetRunNoteIds(i);
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return mText->GetRunRange(i).start;
    }
    return -1;
}

// When the note has no anchor, the selection is set to MQRange(-1, 0) and the negative result goes
// back to the caller.
std::int32_t MQScriptNoteMgr::LocateNote(const MQScriptNote& note)
{
    const std::int32_t found = FindNoteParagraph(note.GetID());
    if (found < 0 && mText) {
        mText->SetSelection(MQRange(-1, 0));
        mText->ResumeDrawing();
    }
    return found;
}

// The pointer leads into mNoteMarkers, so it must not be kept across a change to that list, such
// as Read or AddDefaultNoteTypes.
const MQNoteMarker* MQScriptNoteMgr::FindNoteMarker(std::int32_t id) const
{
    for (const MQNoteMarker& marker : mNoteMarkers) {
        if (marker.GetID() == id)
            return &marker;
    }
    return nullptr;
}

// An index outside the list is ignored and the earlier choice stays.
void MQScriptNoteMgr::SetActiveNoteMarker(std::int32_t index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mNoteMarkers.size())
        mActiveNoteMarker = index;
}

// Appends to whatever markers are there; index 0 is then the first marker of the whole list.
// ConvertEmbeddedNotes finds the type name of an inline note through these ids.
void MQScriptNoteMgr::AddDefaultNoteTypes(const std::array<std::string, 3>& names)
{
    mNoteMarkers.emplace_back(1, '!', names[0]);
    mNoteMarkers.emplace_back(2, '?', names[1]);
    mNoteMarkers.emplace_back(3, '*', names[2]);
    SetActiveNoteMarker(0);
}

// Empty names and names already listed are skipped, so callers can pass a note's type without
// checking it.
void MQScriptNoteMgr::AddNoteType(const std::string& name)
{
    if (!name.empty() && std::find(mTypeNames.begin(), mTypeNames.end(), name) == mTypeNames.end())
        mTypeNames.push_back(name);
}

void MQScriptNoteMgr::RemoveNoteType(const std::string& name)
{
    if (!name.empty())
        std::erase(mTypeNames, name);
}

// Lists an author once, at the place of the first note in map order that names them; notes without
// an author add nothing.
std::vector<std::string> MQScriptNoteMgr::GetAuthors() const
{
    std::vector<std::string> authors;
    for (const auto& [id, note] : mNotes) {
        const std::string& author = note->GetAuthor();
        if (!author.empty() && std::find(authors.begin(), authors.end(), author) == authors.end())
            authors.push_back(author);
    }
    return authors;
}

// Replaces the map but leaves the ids in the text's runs and the notes' order and labels alone;
// those change at the next RenumberNotes.
void MQScriptNoteMgr::RestoreNoteMap(const NoteMap& notes)
{
    if (&notes != &mNotes)
        mNotes = notes;
    if (mText)
        mText->NotesRemoved();
    MQRefreshNavigatorAfterNoteRemoval();
}

// Finds the run of the paragraph at the offset or makes one. The range is applied to a new run
// alone; an existing run keeps its own. A null range means the paragraph's range. The result is -1
// without a text or paragraph data, or when no run could be made, and must be checked before
// AppendId.
std::int32_t MQScriptNoteMgr::RunForOffset(std::int32_t offset, const MQRange* range)
{
    if (!mText || !mText->HasParagraphData())
        return -1;
    std::int32_t run = mText->FindRunAt(offset);
    if (run < 0) {
        run = mText->CreateRunAt(offset);
        if (run >= 0)
            mText->SetRunRange(run, range ? *range : mText->GetParagraphRange(offset));
    }
    return run;
}

// Needs a text and a valid run. The id goes to the end of the list, so the note is numbered after
// those already on the paragraph.
void MQScriptNoteMgr::AppendId(std::int32_t run, std::int32_t id)
{
    std::vector<std::int32_t> ids = mText->GetRunNoteIds(run);
    ids.push_back(id);
    mText->SetRunNoteIds(run, ids);
}

std::int32_t MQScriptNoteMgr::InsertNote(bool inScript, std::int32_t id)
{
    if (id == -1) {
        id = TakeNoteId();
        mLastNoteId = id;
    }
    // The text can refuse before any note is added; an id taken from the counter just above is
    // then simply not used.
    if (mText && !mText->CanInsertNote(inScript, id))
        return -1;
    // The id that comes back can differ from the one passed, because IdFor replaces an id in use.
    // The steps below therefore work with the returned one.
    const std::int32_t added = AddNewNote(MQScriptNote(id), inScript);
    RenumberNotes();
    if (mText)
        mText->NoteInserted(added);
    if (MQScriptNoteNavigatorLink* navigator = MQScriptNoteNavigatorLink::GetInstance())
        navigator->ShowScriptNoteTab();
    MQSelectScriptNoteMessage::Deliver(added);
    // Posted here because RenumberNotes stays silent once its own notification has gone out.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kAllScriptNoteDataUpdated,
                                                         mText ? mText->GetScriptSubject() : nullptr);
    return added;
}

// Builds a new note from copies of the given one's text and settings, then either queues it or
// puts it in at the selection. The argument is left unchanged and shares no text with the new
// note.
std::int32_t MQScriptNoteMgr::AddNote(const MQScriptNote& note, const MQColor& color, const std::string& name,
                                      const std::string& type, const MQScriptNote::Time& created,
                                      const MQScriptNote::Time& modified, bool anchored)
{
    // A note already held keeps its id: the new one takes another.
    const std::int32_t id = IdFor(note.GetID());
    auto added = std::make_shared<MQScriptNote>(id);
    added->AssignText(*note.GetText());
    // Any colour outside the table is dropped, and the new note stays at its default black.
    if (IsPredefinedNoteColor(color))
        added->SetColor(color);
    added->SetName(name);
    added->SetType(type);
    AddNoteType(type);
    added->SetDateTime(created);
    added->SetLegacyFlag(note.GetLegacyFlag());
    added->SetLegacyTypeId(note.GetLegacyTypeId());
    added->SetAuthor(note.GetAuthor());
    if (mRenumberDeferrals > 0) {
        const bool anchor = (anchored || added->IsInScript()) && mText;
        // The selection can move before the deferral ends, so its start is stored now; -1 marks a
        // note that gets no anchor.
        mPendingNotes.push_back({id, added, anchor ? mText->GetSelection().start : -1});
    } else {
        AddNoteAtSelection(id, added, anchored);
    }
    // Comes after the setters, each of which stamps the current time. It still reaches the queued
    // or stored note, since both hold the same object.
    added->SetDateModified(modified);
    RenumberNotes();
    return id;
}

std::int32_t MQScriptNoteMgr::AddNewNote(const MQScriptNote& note, bool anchored)
{
    // Read once, so that the creation and modification times of a new note are equal.
    const MQScriptNote::Time now = MQScriptNote::Now();
    return AddNote(note, mNewNoteColor, std::string(), mNewNoteType, now, now, anchored);
}

// The id in the run and the entry in the map must both be in place before RenumberNotes, which
// skips ids it cannot find in the map. If no run can be had, the note is kept without an anchor.
void MQScriptNoteMgr::AddNoteAtSelection(std::int32_t id, const std::shared_ptr<MQScriptNote>& note, bool anchored)
{
    AddNoteType(note->GetType());
    if (anchored || note->IsInScript()) {
        const std::int32_t run = mText ? RunForOffset(mText->GetSelection().start, nullptr) : -1;
        if (run >= 0)
            AppendId(run, id);
    }
    mNotes[id] = note;
    RenumberNotes();
}

void MQScriptNoteMgr::RestoreNote(std::int32_t id, const std::shared_ptr<MQScriptNote>& note, std::int32_t offset)
{
    if (!note || id < 0)
        return;
    AddNoteType(note->GetType());
    // Here the script order left over from earlier decides whether the note is anchored again. It
    // must be read before RenumberNotes, which resets it.
    if (note->IsInScript()) {
        const std::int32_t run = RunForOffset(offset, nullptr);
        if (run >= 0)
            AppendId(run, id);
    }
    note->SetID(id);
    // The object itself is stored, not a copy, and takes the place of any note held under that id.
    mNotes[id] = note;
    RenumberNotes();
}

// A pasted note gets a new id, so it can stand beside its source. The creation time is the one
// passed in, while the modification time stays at what the setters stamped during the paste.
std::int32_t MQScriptNoteMgr::PasteNote(const MQScriptNote& note, const MQScriptNote::Time& created,
                                        std::int32_t offset, const MQRange& paragraphRange)
{
    mLastNoteId = TakeNoteId();
    const std::int32_t id = mLastNoteId;
    auto pasted = std::make_shared<MQScriptNote>(id);
    pasted->AssignText(*note.GetText());
    if (IsPredefinedNoteColor(note.GetColor()))
        pasted->SetColor(note.GetColor());
    pasted->SetName(note.GetName());
    pasted->SetAuthor(note.GetAuthor());
    pasted->SetType(note.GetType());
    AddNoteType(note.GetType());
    pasted->SetDateTime(created);
    pasted->SetLegacyFlag(note.GetLegacyFlag());
    pasted->SetLegacyTypeId(note.GetLegacyTypeId());
    // The copied paragraph's range serves only while it holds the offset:
    // a run must cover the paragraph it is made for.
    const bool holds = paragraphRange.start <= offset && offset < paragraphRange.end;
    const std::int32_t run = RunForOffset(offset, holds ? &paragraphRange : nullptr);
    if (run >= 0)
        AppendId(run, id);
    mNotes[id] = pasted;
    RenumberNotes();
    return id;
}

// Anchors the note without adding it to mNotes; it gets an order and labels from RenumberNotes if
// the map holds a note with its id.
void MQScriptNoteMgr::AnchorNoteAtSelection(MQScriptNote& note)
{
    if (!mText)
        return;
    mText->SuppressDrawing();
    const std::int32_t run = RunForOffset(mText->GetSelection().start, nullptr);
    if (note.GetID() <= 0) {
        mLastNoteId = TakeNoteId();
        note.SetID(mLastNoteId);
    }
    if (run >= 0)
        AppendId(run, note.GetID());
    RenumberNotes();
    mText->ResumeDrawing();
}

void MQScriptNoteMgr::RemoveNoteAnchor(MQScriptNote& note)
{
    if (!mText)
        return;
    mText->SuppressDrawing();
    if (mText->HasParagraphData() && UnlinkNote(note.GetID())) {
        // Set here as well, because RenumberNotes resets just the notes in the map and does not
        // get that far during a deferral.
        note.SetScriptOrder(-1);
        RenumberNotes();
        // RenumberNotes may have cleared the flag; setting it afterwards makes the next
        // RenumberIfNeeded run another pass.
        mNeedsRenumber = true;
    }
    mText->ResumeDrawing();
}

void MQScriptNoteMgr::DeleteNote(const MQScriptNote& note)
{
    // The reference may be to the object that the map keeps alive, so the id is copied first and
    // the note is not touched after the erase.
    const std::int32_t id = note.GetID();
    UnlinkNote(id);
    mNotes.erase(id);
    RenumberNotes();
    if (mText)
        mText->NotesRemoved();
    MQRefreshNavigatorAfterNoteRemoval();
}

// Uses an existing run and creates none; an offset without a run is ignored. It does not renumber,
// so the caller has to see to that.
void MQScriptNoteMgr::LinkNoteToParagraph(std::int32_t id, std::int32_t offset)
{
    if (!mText || !mText->HasParagraphData())
        return;
    const std::int32_t run = mText->FindRunAt(offset);
    if (run >= 0)
        AppendId(run, id);
}

// Takes out the first occurrence of the id and stops. The run stays even when its list becomes
// empty. True means that something was removed, which RemoveNoteAnchor uses to decide whether to
// renumber.
bool MQScriptNoteMgr::UnlinkNote(std::int32_t id)
{
    if (!mText || !mText->HasParagraphData() || id == -1)
        return false;
    for (std::int32_t i = 0; i < mText->GetRunCount(); ++i) {
        std::vector<std::int32_t> ids = mText->GetRunNoteIds(i);
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found != ids.end()) {
            ids.erase(found);
            mText->SetRunNoteIds(i, ids);
            return true;
        }
    }
    return false;
}

void MQScriptNoteMgr::EndDeferredRenumbering(bool renumber)
{
    // Deferrals nest: with a count of 2 the first call lowers it to 1 and returns, and the second
    // reaches 0 and adds the queued notes. A call without an open deferral does nothing.
    if (mRenumberDeferrals <= 0 || --mRenumberDeferrals > 0)
        return;
    std::vector<PendingNote> pending;
    pending.swap(mPendingNotes);
    for (const PendingNote& waiting : pending) {
        if (waiting.offset >= 0) {
            const std::int32_t run = RunForOffset(waiting.offset, nullptr);
            if (run >= 0)
                AppendId(run, waiting.id);
        }
        mNotes[waiting.id] = waiting.note;
    }
    // With renumber false the flag stays set, so the work is left to a later RenumberIfNeeded.
    mNeedsRenumber = true;
    if (renumber)
        RenumberIfNeeded();
}

// Rebuilds order, page and scene labels from the runs: it resets the notes, collects the anchored
// ones, fetches the labels once per paragraph and then hands them out. During a deferral it just
// sets the flag. Without paragraph data it clears the flag and leaves the notes as they are.
void MQScriptNoteMgr::RenumberNotes()
{
    if (mRenumberDeferrals > 0) {
        mNeedsRenumber = true;
        return;
    }
    if (!mText || !mText->HasParagraphData()) {
        mNeedsRenumber = false;
        return;
    }
    // Reset first, so that notes no run mentions end with order -1 and empty labels.
    for (auto& [id, note] : mNotes) {
        note->SetScriptOrder(-1);
        note->SetPageNumber(std::string());
        note->SetSceneNumber(std::string());
    }
    // The anchored notes in script order with their runs' starts, so that
    // the scene labels come from one walk through the text.
    std::vector<std::pair<std::shared_ptr<MQScriptNote>, std::int32_t>> anchored;
    std::vector<std::int32_t> starts;
    const std::int32_t runs = mText->GetRunCount();
    for (std::int32_t i = 0; i < runs; ++i) {
        const std::vector<std::int32_t> ids = mText->GetRunNoteIds(i);
        if (ids.empty())
            continue;
        const std::int32_t start = mText->GetRunRange(i).start;
        bool any = false;
        for (std::int32_t id : ids) {
            if (auto note = GetNote(id)) {
                // The second value is the index that this run's start will have once it is pushed
                // below. With notes 7 and 9 on one run and 8 on the next, the indexes are 0, 0 and
                // 1. Ids without a note are passed over.
                anchored.emplace_back(std::move(note), static_cast<std::int32_t>(starts.size()));
                any = true;
            }
        }
        // Pushed once per run and after its notes, which keeps the indexes above right; a run with
        // unknown ids alone adds no start.
        if (any)
            starts.push_back(start);
    }
    std::vector<std::string> scenes = mText->GetSceneLabels(starts);
    // Guards the indexing below: if fewer labels than starts come back, the missing ones are
    // empty.
    scenes.resize(starts.size());
    std::vector<std::string> pages;
    pages.reserve(starts.size());
    for (const std::int32_t start : starts)
        pages.push_back(mText->GetPageLabel(start));
    std::int32_t order = 1;
    for (const auto& [note, at] : anchored) {
        // Counts notes, not paragraphs, so two notes on one paragraph get successive numbers, such
        // as 1 and 2.
        note->SetScriptOrder(order++);
        note->SetPageNumber(pages[std::size_t(at)]);
        note->SetSceneNumber(scenes[std::size_t(at)]);
    }
    // Posted by the first completed pass after the active document changes; later passes stay
    // quiet.
    if (!mAllUpdatedPosted)
        MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kAllScriptNoteDataUpdated,
                                                             mText->GetScriptSubject());
    mNeedsRenumber = false;
    mAllUpdatedPosted = true;
}

void MQScriptNoteMgr::ReplaceInNotes(const std::string& find, const std::string& replacement)
{
    for (auto& [id, note] : mNotes) {
        const auto inName = WordReplacements(note->GetName(), find, replacement);
        if (!inName.empty())
            note->SetName(Replaced(note->GetName(), inName));
        const auto inType = WordReplacements(note->GetType(), find, replacement);
        if (!inType.empty()) {
            const std::string type = Replaced(note->GetType(), inType);
            // Other notes of the same type reach the same new name in this loop, and AddNoteType
            // lists it once.
            RemoveNoteType(note->GetType());
            AddNoteType(type);
            note->SetType(type);
        }
        MQTelaText& text = *note->GetText();
        const auto inText = WordReplacements(TextOf(text), find, replacement);
        if (inText.empty())
            continue;
        // From the end, so the earlier offsets stay true. The replacement
        // goes in after the first replaced character, so that it takes that
        // character's style; then the old characters go.
        for (auto r = inText.rbegin(); r != inText.rend(); ++r) {
            const auto start = static_cast<std::int32_t>(r->offset);
            const auto length = static_cast<std::int32_t>(r->length);
            const auto added = static_cast<std::int32_t>(r->text.size());
            // Take "cat" at 4 becoming "tiger": inserting at 5 gives "ctigerat", deleting 10 to 12
            // removes "at", and deleting 4 to 5 removes the "c". An empty replacement skips the
            // insertion, and a match of one character skips the middle deletion.
            if (added > 0)
                text.InsertTextAt(MQString(r->text), MQRangeSpec(start + 1), true, 0);
            if (length > 1)
                text.DeleteRange(MQRangeSpec(start + 1 + added, start + length + added));
            text.DeleteRange(MQRangeSpec(start, start + 1));
        }
        // The text was edited directly and not through a setter, so the modification time has to
        // be stamped here.
        note->Touch();
    }
}

// Returns the position in the table plus one: the first entry gives 1 and the last 7, while 0
// means the colour is not in it.
std::int32_t MQScriptNoteMgr::GetNoteColorIndex(const MQColor& color)
{
    for (std::size_t i = 0; i < kNoteColors.size(); ++i) {
        if (kNoteColors[i] == color)
            return static_cast<std::int32_t>(i) + 1;
    }
    return 0;
}

// Reverses GetNoteColorIndex for 1 to 7; 0 and anything else out of range give black.
MQColor MQScriptNoteMgr::GetNoteColorForIndex(std::int32_t index)
{
    if (index < 1 || static_cast<std::size_t>(index) > kNoteColors.size())
        return MQColor::kBlack;
    return kNoteColors[static_cast<std::size_t>(index) - 1];
}

void MQScriptNoteMgr::ConvertEmbeddedNotes()
{
    if (!mText)
        return;
    const MQRange selection = mText->GetSelection();
    bool converted = false;
    // Each round searches again, because removing an inline note changes the text. The loop goes
    // on until the search returns a negative offset.
    for (MQInlineNote inlined = mText->FindInlineNote(); inlined.offset >= 0; inlined = mText->FindInlineNote()) {
        const std::int32_t id = TakeNoteId();
        mLastNoteId = id;
        auto note = std::make_shared<MQScriptNote>(id);
        if (inlined.text)
            note->AssignText(*inlined.text);
        // An unknown marker id leaves the type empty, and AddNoteType ignores an empty name.
        const MQNoteMarker* marker = FindNoteMarker(inlined.noteTypeId);
        const std::string type = marker != nullptr ? marker->GetName() : std::string();
        note->SetType(type);
        AddNoteType(type);
        if (mText->HasParagraphData()) {
            std::int32_t run = mText->FindRunAt(inlined.offset);
            if (run < 0) {
                run = mText->CreateRunAt(inlined.offset);
                if (run >= 0)
                    mText->SetRunRange(run, mText->GetParagraphRange(inlined.offset));
            }
            if (run >= 0)
                AppendId(run, id);
        }
        mNotes[id] = note;
        // Done after anchoring, since the offset describes the text while it still contains the
        // inline note.
        mText->RemoveInlineNote(inlined.offset);
        converted = true;
    }
    // Numbered once for all of them, not once a note.
    if (converted)
        RenumberNotes();
    mText->SetSelection(selection);
}

