// The undo step of a script text: the text's own step, which also puts
// back what the script keeps beside its text (paragraph runs, locked
// pages, deletion runs, the ScriptNote map) as it was when the step began.
#pragma once

#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSharedRunSnapshot.h"

#include "Common/ScriptModel/MQDeletionRun.h"
#include "Common/ScriptModel/MQPageRun.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQTelaUndo.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQDeletionMgr;
class MQLockedPageMgr;
class MQSPParagraphDataMgr;
class MQSPText;

struct MQParagraphRunMoves {
    static std::int32_t Offset(const MQSPParagraphRun& run) { return run.GetRange().start; }
    static void Shift(MQSPParagraphRun& run, std::int32_t delta) { run.Shift(delta); }
    static bool Same(const MQSPParagraphRun& a, const MQSPParagraphRun& b)
    {
        return std::int64_t{a.GetRange().end} - a.GetRange().start
                   == std::int64_t{b.GetRange().end} - b.GetRange().start
               && a.SameDataAs(b);
    }
};
struct MQPageRunMoves {
    static std::int32_t Offset(const MQPageRun& run) { return run.Position; }
    static void Shift(MQPageRun& run, std::int32_t delta) { run.Position += delta; }
    static bool Same(const MQPageRun& a, const MQPageRun& b)
    {
        MQPageRun moved = a;
        moved.Position = b.Position;
        return moved == b;
    }
};
struct MQDeletionRunMoves {
    static std::int32_t Offset(const MQDeletionRun& run) { return run.GetOffset(); }
    static void Shift(MQDeletionRun& run, std::int32_t delta) { run.SetOffset(run.GetOffset() + delta); }
    static bool Same(const MQDeletionRun& a, const MQDeletionRun& b) { return a.GetRevisionID() == b.GetRevisionID(); }
};

// What a step keeps of the script's state, sharing what did not change
// with the step made before it.
struct MQScriptStateSnapshot {
    MQSharedRunSnapshot<MQSPParagraphRun, MQParagraphRunMoves> paragraphs;
    MQSharedRunSnapshot<MQPageRun, MQPageRunMoves> pages;
    MQSharedRunSnapshot<MQDeletionRun, MQDeletionRunMoves> deletions;
    std::shared_ptr<const MQScriptNoteMgr::NoteMap> notes;
    // The mark of the paragraph runs' write log this snapshot was made at.
    std::uint64_t paragraphSerial = 0;
};

// The script state a step keeps; any part may be missing.
struct MQScriptStateRefs {
    MQSPParagraphDataMgr* paragraphs = nullptr;
    MQLockedPageMgr* pages = nullptr;
    MQDeletionMgr* deletions = nullptr;
    MQScriptNoteMgr* notes = nullptr;
    // Where the text keeps the latest snapshot, which the next one shares
    // with; null: every snapshot stands alone.
    std::shared_ptr<const MQScriptStateSnapshot>* latest = nullptr;
};

class MQMarrowquillTelaUndo : public MQTelaUndo {
public:
    // Takes the snapshot of the state at once: a step is made before its
    // edit, its inverse before the undo that fills it.
    MQMarrowquillTelaUndo(std::int32_t type, MQTelaText* text, const MQScriptStateRefs& state);
    ~MQMarrowquillTelaUndo() override;

    // The script's step types and a few text ones have names of their own.
    MQString GetTitle() const override;

    // The text of the step as a script text; null for another text.
    MQSPText* GetScriptText() const;

    // The snapshot, for what tests and measurements look at.
    std::vector<MQSPParagraphRun> GetSavedParagraphRuns() const { return mSnapshot->paragraphs.Runs(); }
    std::vector<MQPageRun> GetSavedPageRuns() const { return mSnapshot->pages.Runs(); }
    std::vector<MQDeletionRun> GetSavedDeletionRuns() const { return mSnapshot->deletions.Runs(); }
    const MQScriptNoteMgr::NoteMap& GetSavedNotes() const { return *mSnapshot->notes; }
    const MQScriptStateSnapshot& GetSnapshot() const { return *mSnapshot; }

protected:
    // After the text came back: runs, locked pages, deletions, notes.
    void DidReplay() override;

private:
    MQTelaText* mScriptText;
    MQScriptStateRefs mState;
    // The notes in it are shared with the manager: a note's own later
    // edits are not this step's to undo.
    std::shared_ptr<const MQScriptStateSnapshot> mSnapshot;
};
