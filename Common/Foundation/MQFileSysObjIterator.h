// Walks a folder's entries, flat or recursively (pre-order).
#pragma once

#include <deque>
#include <memory>

class MQDirectory;
class MQFileSysObj;
class MQIterationState;

class MQFileSysObjIterator {
public:
    // Started iterators push the directory; end iterators push nothing.
    MQFileSysObjIterator(const MQDirectory* directory, bool recursive, bool started);
    ~MQFileSysObjIterator();

    MQFileSysObjIterator& operator++();
    MQFileSysObj* operator*() const { return mCurrent.get(); }

    // Equal when made for the same directory object and either standing on
    // equal entries or both without an entry and with as many states.
    friend bool operator==(const MQFileSysObjIterator& a, const MQFileSysObjIterator& b);

private:
    void Push(const MQDirectory& folder);
    void Advance();
    bool Step();

    const MQDirectory* mDirectory = nullptr; // not owned
    std::deque<std::shared_ptr<MQIterationState>> mStates;
    bool mRecursive = false;
    bool mCurrentIsLink = false;
    std::shared_ptr<MQFileSysObj> mCurrent;
};
