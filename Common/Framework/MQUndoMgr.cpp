// Undo and redo stacks, groups and delegates.
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQLiveUndoMgrs.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/Framework/MQCoreStrings.h"
#include "Common/Framework/MQUndoMgrDelegate.h"
#include "Common/Framework/MQUndoable.h"
#include "Common/Framework/MQUsageEventSender.h"

#include <exception>
#include <set>

namespace {

// The managers that exist, for owners of delegates that may outlive theirs.
std::set<const MQUndoMgr*>& LiveManagers()
{
    static std::set<const MQUndoMgr*> managers;
    return managers;
}

// Counts a stretch in which the history records what changes.
class RecordingScope {
public:
    explicit RecordingScope(std::int32_t& depth) : mDepth(depth) { ++mDepth; }
    ~RecordingScope() { --mDepth; }
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

private:
    std::int32_t& mDepth;
};

} // namespace

MQUndoMgr::MQUndoMgr() : mDefaultDelegate(std::make_unique<MQUndoMgrDelegate>())
{
    LiveManagers().insert(this);
    mDelegates.push_back(mDefaultDelegate.get());
}

MQUndoMgr::~MQUndoMgr()
{
    ClearUndo();
    ClearRedo();
    LiveManagers().erase(this);
}

bool MQIsLiveUndoMgr(const MQUndoMgr* manager)
{
    return LiveManagers().contains(manager);
}

void MQUndoMgr::Clear()
{
    ClearUndo();
    ClearRedo();
}

void MQUndoMgr::ClearUndo()
{
    // Only the state the history stands at stays reachable, as its start.
    mSavedStep = mSavedStep >= static_cast<std::int64_t>(mUndoStack.size())
                     ? mSavedStep - static_cast<std::int64_t>(mUndoStack.size())
                     : kNoSavedStep;
    while (!mUndoStack.empty()) {
        Forget(mUndoStack.front().get());
        mUndoStack.pop_front();
    }
}

void MQUndoMgr::ClearRedo()
{
    ForgetSavedStepBeyond(mUndoStack.size());
    mRedoStack.clear();
    mDiscards.Free();
}

void MQUndoMgr::DiscardRedo()
{
    ForgetSavedStepBeyond(mUndoStack.size());
    mDiscards.Take(mRedoStack);
}

void MQUndoMgr::Discards::Take(Stack& steps)
{
    for (std::unique_ptr<MQUndoObject>& step : steps)
        mSteps.push_back(std::move(step));
    steps.clear();
}

void MQUndoMgr::MarkSavedStep() { mSavedStep = static_cast<std::int64_t>(mUndoStack.size()); }

void MQUndoMgr::ForgetSavedStepBeyond(std::size_t steps)
{
    if (mSavedStep > static_cast<std::int64_t>(steps))
        mSavedStep = kNoSavedStep;
}

void MQUndoMgr::Forget(const MQUndoObject* object)
{
    if (object == mOpenGroup)
        mOpenGroup = nullptr;
}

void MQUndoMgr::Trim(Stack& stack)
{
    if (mLevelLimit == 0)
        return;
    while (stack.size() > mLevelLimit) {
        if (&stack == &mUndoStack) {
            Forget(stack.front().get());
            // Undo can no longer go back past the evicted step.
            if (mSavedStep != kNoSavedStep)
                mSavedStep = mSavedStep > 0 ? mSavedStep - 1 : kNoSavedStep;
        }
        stack.pop_front();
    }
    if (&stack == &mRedoStack)
        ForgetSavedStepBeyond(mUndoStack.size() + mRedoStack.size());
}

void MQUndoMgr::AddUndoObject(std::unique_ptr<MQUndoObject> object)
{
    if (!object)
        return;
    const RecordingScope recording(mRecording);
    // A new edit after undoing past the saved step leaves it behind.
    ForgetSavedStepBeyond(mUndoStack.size());
    mUndoStack.push_back(std::move(object));
    Trim(mUndoStack);
    GetActiveDelegate()->UndoObjectAdded(*this);
    DiscardRedo();
}

void MQUndoMgr::SetLevelLimit(std::uint32_t limit)
{
    mLevelLimit = limit;
    Trim(mUndoStack);
    Trim(mRedoStack);
}

MQString MQUndoMgr::TitleOf(const Stack& stack, std::int32_t prefixEntry) const
{
    if (stack.empty())
        return {};
    MQString result = MQCoreStrings::Get(prefixEntry);
    const MQString title = stack.back()->GetTitle();
    if (!title.empty()) {
        result += " ";
        result += title;
    }
    return result;
}

MQString MQUndoMgr::GetUndoTitle() const { return TitleOf(mUndoStack, MQCoreStrings::kUndoPrefix); }

MQString MQUndoMgr::GetRedoTitle() const { return TitleOf(mRedoStack, MQCoreStrings::kRedoPrefix); }

void MQUndoMgr::Perform(Stack& from, Stack& to)
{
    std::unique_ptr<MQUndoObject> step = std::move(from.back());
    from.pop_back();
    Forget(step.get());
    if (&from == &mUndoStack)
        GetActiveDelegate()->WillUndo(*this);
    else
        GetActiveDelegate()->WillRedo(*this);
    std::unique_ptr<MQUndoObject> inverse;
    try {
        inverse = step->Undo();
    } catch (...) {
        // A step fails whole, the document as it was: it stays to be tried
        // again, and the rest of the history with it.
        from.push_back(std::move(step));
        throw;
    }
    if (inverse) {
        to.push_back(std::move(inverse));
        Trim(to);
    } else if (&from == &mUndoStack) {
        // Nothing redoes the step: the states after it are gone.
        ForgetSavedStepBeyond(mUndoStack.size());
    } else if (mSavedStep >= static_cast<std::int64_t>(mUndoStack.size())) {
        // The text went forward without a step to undo it.
        mSavedStep = kNoSavedStep;
    }
}

void MQUndoMgr::Undo()
{
    SendUsageEvent("Undo");
    // Without an idle pass between undoing and typing, what typing left
    // behind goes here: never more than one redo stack's worth waits.
    mDiscards.Free();
    if (mUndoStack.empty() || !GetActiveDelegate()->ShouldUndo(*this))
        return;
    const RecordingScope recording(mRecording);
    Perform(mUndoStack, mRedoStack);
    StepPerformed();
}

void MQUndoMgr::Redo()
{
    SendUsageEvent("Redo");
    mDiscards.Free();
    if (mRedoStack.empty() || !GetActiveDelegate()->ShouldRedo(*this))
        return;
    const RecordingScope recording(mRecording);
    Perform(mRedoStack, mUndoStack);
    StepPerformed();
}

void MQUndoMgr::BeginGroup(std::int32_t changeType, const MQString& title, bool merge, MQUndoable* undoable)
{
    if (mGroupOpen) {
        ++mDepth;
        return;
    }
    MQUndoObject* last = GetLastUndo();
    // Typing goes on in a step of its own after a save; a forced merge
    // changes the saved step itself.
    const bool lastIsSaved = last && IsAtSavedStep();
    OpenGroup(changeType, title, last && (merge || (!lastIsSaved && last->CanMerge(changeType, undoable))), merge,
              undoable);
}

void MQUndoMgr::OpenGroup(std::int32_t changeType, const MQString& title, bool reopen, bool merge,
                          MQUndoable* undoable)
{
    if (reopen) {
        if (IsAtSavedStep())
            mSavedStep = kNoSavedStep;
        DiscardRedo();
        mOpenGroup = GetLastUndo();
    } else {
        // A merge with nothing to merge with records into a new group, so
        // that its changes are kept.
        if (!title.empty())
            mNewGroup = std::make_unique<MQUndoObject>(title);
        else if (undoable)
            mNewGroup = undoable->NewUndoObject(changeType);
        else
            mNewGroup = std::make_unique<MQUndoObject>();
        mOpenGroup = mNewGroup.get();
    }
    mGroupOpen = true;
    GetActiveDelegate()->UndoGroupOpened(*this, changeType, merge);
}

void MQUndoMgr::BeginGroup(std::int32_t changeType, bool merge, MQUndoable* undoable)
{
    BeginGroup(changeType, MQString(), merge, undoable);
}

void MQUndoMgr::BeginGroup(const MQString& title, bool merge, MQUndoable* undoable)
{
    BeginGroup(kMQUntypedChange, title, merge, undoable);
}

void MQUndoMgr::BeginAutomaticGroup(std::int32_t changeType, MQUndoable* undoable)
{
    if (mGroupOpen) {
        ++mDepth;
        return;
    }
    // Undo must still reach the saved state; the steps to redo were recorded
    // on the text without the change; a step that keeps no record of the
    // undoable's changes would drop it.
    const MQUndoObject* last = GetLastUndo();
    const bool join = last && mRedoStack.empty() && !IsAtSavedStep() && last->RecordsChangesOf(undoable);
    OpenGroup(changeType, MQString(), join, join, undoable);
}

void MQUndoMgr::EndGroup(MQUndoable* undoable)
{
    if (!mGroupOpen)
        return;
    if (mDepth > 0) {
        --mDepth;
        return;
    }
    std::unique_ptr<MQUndoObject> group = std::move(mNewGroup);
    // Filing the group and telling of it still belong to its changes.
    const RecordingScope recording(mRecording);
    mGroupOpen = false;
    mOpenGroup = nullptr;
    std::exception_ptr failure;
    if (group && !group->IsEmpty()) {
        AddUndoObject(std::move(group));
        try {
            MQNotificationCenter::GetInstance().PostNotification(
                MQNotificationNames::kUndoRedoChanged, undoable != nullptr ? undoable->GetUndoSubject() : nullptr);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The delegate hears of the closing whatever the observers did.
    GetActiveDelegate()->UndoGroupClosed(*this);
    if (failure)
        std::rethrow_exception(failure);
}

void MQUndoMgr::RecordInOpenGroup(std::int32_t changeType, std::int32_t first, std::int32_t second)
{
    if (mOpenGroup)
        mOpenGroup->RecordChange(changeType, first, second);
}

void MQUndoMgr::RecordInOpenGroup(std::int32_t changeType, const void* data)
{
    if (mOpenGroup)
        mOpenGroup->RecordChange(changeType, data);
}

void MQUndoMgr::SetOpenGroupAction(const MQUndoAction& action)
{
    if (mOpenGroup)
        mOpenGroup->SetAction(action);
}

void MQUndoMgr::AddDelegate(MQUndoMgrDelegate* delegate)
{
    if (delegate)
        mDelegates.push_back(delegate);
}

void MQUndoMgr::RemoveDelegate()
{
    if (mDelegates.size() > 1)
        mDelegates.pop_back();
}

void MQUndoMgr::RemoveDelegate(MQUndoMgrDelegate* delegate)
{
    // The default delegate stays first.
    if (mDelegates.size() > 1)
        std::erase(mDelegates, delegate);
    if (mDelegates.empty() && mDefaultDelegate)
        mDelegates.push_back(mDefaultDelegate.get());
}
