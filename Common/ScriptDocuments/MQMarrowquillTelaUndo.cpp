// The script text's undo step.
#include "Common/ScriptDocuments/MQMarrowquillTelaUndo.h"

#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"

#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQString.h"

#include <cassert>

namespace {

// Keeps the script's state beside a text undo step and puts it back after the text is replayed.
// The constructor takes a snapshot that shares unchanged parts with the latest one, then becomes
// the latest itself; DidReplay restores from it and makes it the latest again. The paragraph runs'
// write serial ties the manager's log to one snapshot, so the serial and the latest pointer have
// to move together. Titles come from a table by step type.
constexpr const char* kApplicationList = "Marrowquill";
constexpr const char* kCoreList = "Core";

struct StepName {
    std::int32_t type;
    const char* list;
    std::int32_t entry;
};

// Delete, cut, drop, indents, replacements, page breaks and space
// before, then the script's own edits.
constexpr StepName kStepNames[] = {
    {12, kCoreList, 31},         {13, kCoreList, 30},         {14, kCoreList, 32},         {17, kCoreList, 26},
    {18, kCoreList, 34},         {19, kCoreList, 33},         {22, kCoreList, 28},         {1006, kApplicationList, 30},
    {1008, kApplicationList, 24}, {1011, kApplicationList, 25}, {1012, kApplicationList, 23},
};

// Null for a type without a row, which sends GetTitle to the base class; type 12, for one, finds
// Core entry 31.
const StepName* FindStepName(std::int32_t type)
{
    for (const StepName& name : kStepNames) {
        if (name.type == type)
            return &name;
    }
    return nullptr;
}

} // namespace

MQMarrowquillTelaUndo::MQMarrowquillTelaUndo(std::int32_t type, MQTelaText* text, const MQScriptStateRefs& state)
    : MQTelaUndo(type, text), mScriptText(text), mState(state)
{
    // A plain pointer into what the latest slot owns, so the slot is replaced only at the end,
    // after the last use of it.
    const MQScriptStateSnapshot* previous = mState.latest ? mState.latest->get() : nullptr;
    auto snapshot = std::make_shared<MQScriptStateSnapshot>();
    if (mState.paragraphs) {
        const MQSPParagraphDataMgr& data = *mState.paragraphs;
        const MQRunWriteLog& log = data.GetWriteLog();
        // The log is used only when its serial is that of the previous snapshot. Serial 0 is a
        // snapshot made without paragraph data, which has no log to go with it.
        if (previous && previous->paragraphSerial != 0 && log.Serial() == previous->paragraphSerial) {
            snapshot->paragraphs = {data.GetRuns(), previous->paragraphs, log};
            // A write the log was not told of would be lost to undo.
            assert(snapshot->paragraphs.Holds(data.GetRuns()));
        } else {
            snapshot->paragraphs = {data.GetRuns(), previous ? &previous->paragraphs : nullptr};
        }
        // Marked after the snapshot has read the log, so that later writes are counted from this
        // snapshot.
        snapshot->paragraphSerial = mState.paragraphs->NextWriteSerial();
        mState.paragraphs->MarkWritten(snapshot->paragraphSerial);
    }
    if (mState.pages)
        snapshot->pages = {mState.pages->GetPageRuns(), previous ? &previous->pages : nullptr};
    if (mState.deletions)
        snapshot->deletions = {mState.deletions->GetDeletionRuns(), previous ? &previous->deletions : nullptr};
    // An equal map is shared rather than copied. With no note manager an empty map is stored, so
    // the pointer is never null and GetSavedNotes can dereference it.
    if (mState.notes && previous && previous->notes && *previous->notes == mState.notes->GetNoteMap())
        snapshot->notes = previous->notes;
    else if (mState.notes)
        snapshot->notes = std::make_shared<const MQScriptNoteMgr::NoteMap>(mState.notes->GetNoteMap());
    else
        snapshot->notes = std::make_shared<const MQScriptNoteMgr::NoteMap>();
    mSnapshot = snapshot;
    if (mState.latest)
        *mState.latest = mSnapshot;
}

MQMarrowquillTelaUndo::~MQMarrowquillTelaUndo() = default;

MQString MQMarrowquillTelaUndo::GetTitle() const
{
    const StepName* name = FindStepName(GetUndoType());
    return name ? MQString(MQNamedId(name->list, name->entry)) : MQTelaUndo::GetTitle();
}

MQSPText* MQMarrowquillTelaUndo::GetScriptText() const
{
    return dynamic_cast<MQSPText*>(mScriptText);
}

// Each part is put back only if its manager was given.
void MQMarrowquillTelaUndo::DidReplay()
{
    if (mState.paragraphs) {
        mState.paragraphs->GetRuns() = mSnapshot->paragraphs.Runs();
        // The runs are this snapshot's again: the next step shares with it.
        if (mState.latest) {
            *mState.latest = mSnapshot;
            // Gives the log this snapshot's serial, which the next step's constructor compares
            // with the latest snapshot before it uses the log.
            mState.paragraphs->MarkWritten(mSnapshot->paragraphSerial);
        }
    }
    if (mState.pages)
        mState.pages->SetPageRuns(mSnapshot->pages.Runs());
    if (mState.deletions)
        mState.deletions->SetDeletionRuns(mSnapshot->deletions.Runs());
    if (mState.notes)
        mState.notes->RestoreNoteMap(*mSnapshot->notes);
}
