// The undo step of a script text: the text's own step, which also puts
// back what the script keeps beside its text (paragraph runs, locked
// pages, deletion runs, the ScriptNote map) as it was when the step began.
#pragma once

#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/ScriptModel/MQDeletionRun.h"
#include "Common/ScriptModel/MQPageRun.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQTelaUndo.h"

#include <cstdint>
#include <vector>

class MQDeletionMgr;
class MQLockedPageMgr;
class MQSPParagraphDataMgr;
class MQSPText;

// The script state a step keeps; any part may be missing.
struct MQScriptStateRefs {
    MQSPParagraphDataMgr* paragraphs = nullptr;
    MQLockedPageMgr* pages = nullptr;
    MQDeletionMgr* deletions = nullptr;
    MQScriptNoteMgr* notes = nullptr;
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
    const std::vector<MQSPParagraphRun>& GetSavedParagraphRuns() const { return mParagraphRuns; }
    const std::vector<MQPageRun>& GetSavedPageRuns() const { return mPageRuns; }
    const std::vector<MQDeletionRun>& GetSavedDeletionRuns() const { return mDeletionRuns; }
    const MQScriptNoteMgr::NoteMap& GetSavedNotes() const { return mNotes; }

protected:
    // After the text came back: runs, locked pages, deletions, notes.
    void DidReplay() override;

private:
    MQTelaText* mScriptText;
    MQScriptStateRefs mState;
    std::vector<MQSPParagraphRun> mParagraphRuns;
    std::vector<MQPageRun> mPageRuns;
    std::vector<MQDeletionRun> mDeletionRuns;
    // The notes are shared with the manager: a note's own later edits are
    // not this step's to undo.
    MQScriptNoteMgr::NoteMap mNotes;
};
