// The undo and redo stacks of a document (or of a dialog with a history of
// its own), the group being recorded and the chain of delegates.
#pragma once

#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQUndoObject.h"

#include <cstdint>
#include <deque>
#include <memory>

class MQUndoMgrDelegate;
class MQUndoable;

// Main thread only.
class MQUndoMgr {
public:
    MQUndoMgr();
    MQUndoMgr(const MQUndoMgr&) = delete;
    MQUndoMgr& operator=(const MQUndoMgr&) = delete;
    virtual ~MQUndoMgr();

    void Clear();
    void ClearUndo();
    // Frees the steps to redo at once, and those a new step left for the
    // idle pass.
    void ClearRedo();

    // Files a step: push, trim, tell the delegate, clear the redo stack
    // (whose steps are freed on the next idle pass, undo or redo).
    void AddUndoObject(std::unique_ptr<MQUndoObject> object);

    bool CanUndo() const { return !mUndoStack.empty(); }
    bool CanRedo() const { return !mRedoStack.empty(); }
    std::uint32_t GetUndoCount() const { return static_cast<std::uint32_t>(mUndoStack.size()); }
    std::uint32_t GetRedoCount() const { return static_cast<std::uint32_t>(mRedoStack.size()); }
    // The most recent step, or null.
    MQUndoObject* GetLastUndo() const { return mUndoStack.empty() ? nullptr : mUndoStack.back().get(); }

    // The prefix of the "Core" list, then a blank and the step's title when
    // it has one; empty when there is nothing to undo (redo).
    MQString GetUndoTitle() const;
    MQString GetRedoTitle() const;

    // At most this many objects on each stack, the oldest evicted first;
    // 0 keeps everything.
    void SetLevelLimit(std::uint32_t limit);
    std::uint32_t GetLevelLimit() const { return mLevelLimit; }

    // Reports the usage event, then performs the last step unless the
    // delegate vetoes. A step that fails leaves the document as it was (its
    // Undo gives back what it had changed): it stays on its stack, the rest
    // of the history is kept and the failure passes on to the caller, which
    // reports it. Not to be called while a group is open.
    void Undo();
    void Redo();

    // Nested openings only count. A merging opening reopens the last step
    // (clearing the redo stack); with nothing to merge with it opens a new
    // group. An exception from NewUndoObject passes on with nothing opened.
    void BeginGroup(std::int32_t changeType, const MQString& title, bool merge, MQUndoable* undoable);
    void BeginGroup(std::int32_t changeType, bool merge, MQUndoable* undoable);
    void BeginGroup(const MQString& title, bool merge, MQUndoable* undoable);
    // A change the program makes by itself after the writer's edits (the
    // automatic CONT'D) joins the last step when undoing that step takes it
    // back too: a step of the undoable's own changes, not the saved step,
    // and no steps to redo after it. Otherwise it opens a step of its own.
    void BeginAutomaticGroup(std::int32_t changeType, MQUndoable* undoable);
    // Files a new non-empty group and posts "Undo Redo Chnaged"; an empty
    // one is dropped. The delegate hears of every outermost closing.
    void EndGroup(MQUndoable* undoable);

    // The object collecting the group's changes; null when no group is open.
    MQUndoObject* GetOpenGroup() const { return mOpenGroup; }
    bool HasOpenGroup() const { return mGroupOpen; }
    void RecordInOpenGroup(std::int32_t changeType, std::int32_t first, std::int32_t second);
    void RecordInOpenGroup(std::int32_t changeType, const void* data);
    void SetOpenGroupAction(const MQUndoAction& action);

    // Not owned; the last added is the only one called.
    void AddDelegate(MQUndoMgrDelegate* delegate);
    // Never removes the default delegate.
    void RemoveDelegate();
    // That delegate wherever it stands, for one that goes before the manager.
    void RemoveDelegate(MQUndoMgrDelegate* delegate);
    MQUndoMgrDelegate* GetActiveDelegate() const { return mDelegates.back(); }

    // The saved state is the step the undo history stands at now (a save,
    // a read). Typing after it opens a step of its own rather than merging
    // into the saved one, so that undo can come back to it.
    void MarkSavedStep();
    // Whether undo and redo have brought the history back to the saved
    // step. False for good once an edit, a merge into the saved step or a
    // trim has made that state unreachable.
    bool IsAtSavedStep() const { return mSavedStep == static_cast<std::int64_t>(mUndoStack.size()); }
    // A change the history does not hold: no undo or redo gives back the
    // saved state.
    void ForgetSavedStep() { mSavedStep = kNoSavedStep; }
    // While a group is open or a step is filed, undone or redone: changes
    // made now are the history's own.
    bool IsRecording() const { return mGroupOpen || mRecording > 0; }

protected:
    // After an undo or a redo was performed, still recording.
    virtual void StepPerformed() {}

private:
    using Stack = std::deque<std::unique_ptr<MQUndoObject>>;

    // The steps to redo that a new step left behind, freed on the next idle
    // pass, undo or redo: freeing them (a step keeps a copy of what it
    // changed) would otherwise fall on the key that typed over them.
    class Discards : public MQIdleHandler {
    public:
        void Take(Stack& steps);
        void Free() { mSteps.clear(); }
        void DoIdle() override { Free(); }

    private:
        Stack mSteps;
    };

    // Empties the redo stack for a new step, its steps left to the idle pass.
    void DiscardRedo();

    // Reopens the last step (clearing the redo stack) or opens a new group;
    // the delegate hears of the merge flag as asked.
    void OpenGroup(std::int32_t changeType, const MQString& title, bool reopen, bool merge, MQUndoable* undoable);
    void Trim(Stack& stack);
    void Perform(Stack& from, Stack& to);
    // Clears the open group's object when it leaves the undo stack.
    void Forget(const MQUndoObject* object);
    MQString TitleOf(const Stack& stack, std::int32_t prefixEntry) const;
    // The saved step cannot come back once the history holds fewer steps
    // than it needs.
    void ForgetSavedStepBeyond(std::size_t steps);

    static constexpr std::int64_t kNoSavedStep = -1;

    Stack mUndoStack;
    Stack mRedoStack;
    Discards mDiscards;
    std::uint32_t mLevelLimit = 0;
    bool mGroupOpen = false;
    MQUndoObject* mOpenGroup = nullptr;
    // The open group while it is a new object not yet filed.
    std::unique_ptr<MQUndoObject> mNewGroup;
    std::int32_t mDepth = 0;
    std::int32_t mRecording = 0;
    std::unique_ptr<MQUndoMgrDelegate> mDefaultDelegate;
    std::deque<MQUndoMgrDelegate*> mDelegates;
    // The undo stack's size at the saved state, or kNoSavedStep.
    std::int64_t mSavedStep = 0;
};
