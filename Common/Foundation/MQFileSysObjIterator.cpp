// Depth-first, pre-order walk over a stack of per-folder states.
#include "Common/Foundation/MQFileSysObjIterator.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQFileSystemFactory.h"
#include "Common/Foundation/MQIterationState.h"

MQFileSysObjIterator::MQFileSysObjIterator(const MQDirectory* directory, bool recursive, bool started)
    : mDirectory(directory), mRecursive(recursive)
{
    if (started)
        Push(*directory);
}

MQFileSysObjIterator::~MQFileSysObjIterator() = default;

void MQFileSysObjIterator::Push(const MQDirectory& folder)
{
    mStates.emplace_back(MQFileSystemFactory::GetInstance()->NewIterationState(folder));
    Advance();
}

void MQFileSysObjIterator::Advance()
{
    for (;;) {
        if (Step())
            return;
        if (mStates.size() < 2) {
            mCurrent.reset();
            mCurrentIsLink = false;
            if (!mStates.empty())
                mStates.pop_back();
            return;
        }
        mStates.pop_back();
    }
}

bool MQFileSysObjIterator::Step()
{
    if (mStates.empty())
        return false;
    MQIterationState& top = *mStates.back();
    if (!top.Next())
        return false;
    mCurrent = top.MakeCurrent();
    mCurrentIsLink = top.IsLink();
    return true;
}

MQFileSysObjIterator& MQFileSysObjIterator::operator++()
{
    if (!mCurrent)
        return *this; // at the end it stays there
    // A link to a folder is listed but not entered, so link cycles end.
    if (mRecursive && !mCurrent->IsFile() && !mCurrentIsLink) {
        const std::shared_ptr<MQFileSysObj> folder = mCurrent;
        Push(static_cast<const MQDirectory&>(*folder));
    } else {
        Advance();
    }
    return *this;
}

bool operator==(const MQFileSysObjIterator& a, const MQFileSysObjIterator& b)
{
    if (a.mDirectory != b.mDirectory)
        return false;
    if (a.mCurrent && b.mCurrent)
        return a.mCurrent->Equals(*b.mCurrent);
    return !a.mCurrent && !b.mCurrent && a.mStates.size() == b.mStates.size();
}
