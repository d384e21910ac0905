// What was written in a vector of runs since a mark, so that an undo step
// made after a key copies the runs the key changed and shares the rest
// without comparing them. The runs before From() are the ones that were
// there at the mark; those from To() on are the ones that were from
// To() - Added() on, each moved by Shift(); the ones between may be
// anything. Every write to the vector must be told; Mark() starts over.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

class MQRunWriteLog {
public:
    // The runs now are those of the snapshot with that serial (0: none).
    void Mark(std::size_t count, std::uint64_t serial)
    {
        mAll = false;
        mFrom = mTo = count;
        mAdded = 0;
        mShift = 0;
        mSerial = serial;
    }
    // A serial that no mark of this log used yet.
    std::uint64_t NextSerial() { return ++mSerials; }

    void Wrote(std::size_t index) { Wrote(index, index + 1); }
    void Wrote(std::size_t from, std::size_t to)
    {
        if (from >= to)
            return;
        if (Clean()) {
            mFrom = from;
            mTo = to;
        } else {
            mFrom = std::min(mFrom, from);
            mTo = std::max(mTo, to);
        }
    }
    // Every run from the index on moved by delta.
    void Moved(std::size_t from, std::int32_t delta)
    {
        if (delta == 0)
            return;
        if (Clean()) {
            mFrom = mTo = from;
        } else {
            mFrom = std::min(mFrom, from);
            mTo = std::max(mTo, from);
        }
        mShift += delta;
        if (mShift < std::numeric_limits<std::int32_t>::min() || mShift > std::numeric_limits<std::int32_t>::max())
            mAll = true;
    }
    // New runs at the index; those from it on went up by their count.
    void Inserted(std::size_t index, std::size_t count = 1)
    {
        if (count == 0)
            return;
        if (Clean())
            mFrom = mTo = index;
        mFrom = std::min(mFrom, index);
        mTo = std::max(mTo + count, index + count);
        mAdded += static_cast<std::ptrdiff_t>(count);
    }
    // The runs [from, to) became that many others.
    void Replaced(std::size_t from, std::size_t to, std::size_t count)
    {
        Erased(from, to);
        Inserted(from, count);
    }
    // The runs [from, to) went; those after them came down.
    void Erased(std::size_t from, std::size_t to)
    {
        if (from >= to)
            return;
        const std::size_t count = to - from;
        if (Clean())
            mFrom = mTo = from;
        mFrom = std::min(mFrom, from);
        mTo = mTo >= to ? mTo - count : from;
        mTo = std::max(mTo, mFrom);
        mAdded -= static_cast<std::ptrdiff_t>(count);
    }
    // Anything may have changed: the next snapshot compares every run.
    void WroteAll() { mAll = true; }

    bool All() const { return mAll; }
    std::uint64_t Serial() const { return mSerial; }
    std::size_t From() const { return mFrom; }
    std::size_t To() const { return mTo; }
    std::ptrdiff_t Added() const { return mAdded; }
    std::int32_t Shift() const { return static_cast<std::int32_t>(mShift); }

private:
    // Nothing written: the empty middle may stand anywhere.
    bool Clean() const { return !mAll && mFrom == mTo && mAdded == 0 && mShift == 0; }

    bool mAll = true;
    std::size_t mFrom = 0;
    std::size_t mTo = 0;
    std::ptrdiff_t mAdded = 0;
    std::int64_t mShift = 0;
    std::uint64_t mSerial = 0;
    std::uint64_t mSerials = 0;
};
