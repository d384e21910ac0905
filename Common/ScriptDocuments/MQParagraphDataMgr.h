// The paragraph data of a text: its runs sorted by start, one per paragraph
// that has data, kept on their paragraphs while the text is edited.
#pragma once

#include "Common/ScriptDocuments/MQRunWriteLog.h"

#include "TelaText/Common/MQAbstractParagraphDataMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

template <class T>
class MQParagraphDataMgr : public MQAbstractParagraphDataMgr {
public:
    MQParagraphDataMgr() = default;

    // Without a text there are no paragraphs to fit the runs to.
    void AdjustRunsForEdit(std::int32_t lengthChange, const MQTextPosition& position) override
    {
        if (mRuns.empty() || !GetText())
            return;
        const std::int32_t pos = Resolve(position);
        if (lengthChange > 0)
            AdjustForInsertion(pos, lengthChange);
        else
            AdjustForDeletion(pos, -lengthChange);
    }

    // Exact up to 32767 runs; beyond that the index saturates.
    std::int16_t FindRunIndex(const MQTextPosition& position, bool pastEnd) override
    {
        if (mRuns.empty())
            return -1;
        const std::int32_t pos = Resolve(position);
        if (Sorted()) {
            if (pastEnd)
                return Narrow(FirstEndingAfter(pos));
            const std::size_t starting = FirstStartingAfter(pos);
            return starting == 0 ? std::int16_t(-1) : Narrow(starting - 1);
        }
        std::size_t index = 0;
        if (pastEnd) {
            while (index < mRuns.size() && mRuns[index].GetRange().end <= pos)
                ++index;
            return Narrow(index);
        }
        std::int32_t last = -1;
        for (std::size_t i = 0; i < mRuns.size(); ++i) {
            if (mRuns[i].GetRange().start <= pos)
                last = static_cast<std::int32_t>(i);
        }
        return last < 0 ? std::int16_t(-1) : Narrow(static_cast<std::size_t>(last));
    }

    // A new run for the paragraph at the offset holding the source's data;
    // an existing run of that paragraph is not looked for.
    // The source may be one of this manager's own runs.
    void SetRunAt(const MQAbstractParagraphRun& source, std::int32_t offset) override
    {
        T run;
        run.Assign(source);
        if (GetText())
            run.SetRange(ParagraphAround(offset));
        const auto at = mRuns.insert(InsertionPoint(offset), std::move(run));
        mWrites.Inserted(IndexOf(at));
        Touched(IndexOf(at));
    }

    // A new run with the unset range, in order before the first run that
    // ends after the position; the caller sets its range.
    T* AddRunAt(const MQTextPosition& position) override
    {
        const auto at = mRuns.insert(InsertionPoint(Resolve(position)), T());
        mWrites.Inserted(IndexOf(at));
        // The caller sets the range through the pointer.
        Touched(IndexOf(at));
        return &*at;
    }

    T* FindRun(const MQTextPosition& position) override
    {
        const std::size_t index = FindIndex(Resolve(position));
        return index < mRuns.size() ? Lent(index) : nullptr;
    }
    // For readers: lends nothing.
    const T* FindRun(const MQTextPosition& position) const
    {
        const std::size_t index = FindIndex(Resolve(position));
        return index < mRuns.size() ? &mRuns[index] : nullptr;
    }

    // The runs starting in the range, and the empty-ranged ones after its start.
    std::unique_ptr<std::vector<MQAbstractParagraphRun*>> GetRunsInRange(const MQRange& range) override
    {
        auto found = std::make_unique<std::vector<MQAbstractParagraphRun*>>();
        for (std::size_t i = 0; i < mRuns.size(); ++i) {
            const MQRange& r = mRuns[i].GetRange();
            if (r.start >= range.start && (mRuns[i].IsEmptyRanged() || r.start < range.end))
                found->push_back(Lent(i));
        }
        return found;
    }

    T* GetRunAtIndex(std::int32_t index) override
    {
        if (index < 0 || static_cast<std::size_t>(index) >= mRuns.size())
            return nullptr;
        return Lent(static_cast<std::size_t>(index));
    }

    // Anything may be written through the vector: the next snapshot
    // compares every run. Readers use the const one.
    std::vector<T>& GetRuns()
    {
        mWrites.WroteAll();
        mOrder = Order::kUnknown;
        return mRuns;
    }
    const std::vector<T>& GetRuns() const { return mRuns; }

    // The runs written since the last mark. A run lent out by pointer
    // counts as written when it is lent, so a caller writes through the
    // pointer before the next undo step is made.
    const MQRunWriteLog& GetWriteLog() const { return mWrites; }
    // The runs now are those of the snapshot with that serial.
    void MarkWritten(std::uint64_t serial)
    {
        mWrites.Mark(mRuns.size(), serial);
        if (!mWriteLogKept)
            mWrites.WroteAll();
    }
    // Off: every snapshot compares every run, as a check of the log does.
    void SetWriteLogKept(bool kept) { mWriteLogKept = kept; }
    std::uint64_t NextWriteSerial() { return mWrites.NextSerial(); }
    // Off: every look-up walks the runs, as a check of the halving does.
    void SetOrderKept(bool kept)
    {
        mOrderKept = kept;
        mOrder = Order::kUnknown;
    }

protected:
    std::vector<T> mRuns;
    MQRunWriteLog mWrites;
    bool mWriteLogKept = true;

private:
    // Whether each run starts and ends no earlier than the one before, as
    // edits keep them: then the look-ups halve over the runs, otherwise (the
    // unset range among others, a disorder written through a pointer or the
    // vector) they walk them. A run lent by pointer is checked against its
    // neighbours at the next look-up: as for the write log, the caller
    // writes through it before asking the manager again.
    enum class Order : std::uint8_t { kUnknown, kSorted, kUnsorted };
    mutable Order mOrder = Order::kUnknown;
    mutable std::array<std::size_t, 4> mTouched{};
    mutable std::size_t mTouchedCount = 0;
    bool mOrderKept = true;

    T* Lent(std::size_t index)
    {
        mWrites.Wrote(index);
        Touched(index);
        return &mRuns[index];
    }
    void Touched(std::size_t index)
    {
        if (mOrder != Order::kSorted || mTouchedCount == mTouched.size())
            mOrder = Order::kUnknown;
        else
            mTouched[mTouchedCount++] = index;
    }
    static bool InOrder(const T& upper, const T& lower)
    {
        return upper.GetRange().start <= lower.GetRange().start && upper.GetRange().end <= lower.GetRange().end;
    }
    bool InOrderAround(std::size_t index) const
    {
        return index >= mRuns.size()
               || ((index == 0 || InOrder(mRuns[index - 1], mRuns[index]))
                   && (index + 1 == mRuns.size() || InOrder(mRuns[index], mRuns[index + 1])));
    }
    bool Sorted() const
    {
        if (!mOrderKept)
            return false;
        if (mOrder == Order::kSorted) {
            for (std::size_t i = 0; i < mTouchedCount; ++i) {
                if (!InOrderAround(mTouched[i]))
                    mOrder = Order::kUnsorted;
            }
        } else if (mOrder == Order::kUnknown) {
            const auto disorder = std::adjacent_find(mRuns.begin(), mRuns.end(), [](const T& upper, const T& lower) {
                return !InOrder(upper, lower);
            });
            mOrder = disorder == mRuns.end() ? Order::kSorted : Order::kUnsorted;
        }
        mTouchedCount = 0;
        return mOrder == Order::kSorted;
    }
    // With the runs sorted: the first run ending after the offset, and the
    // first starting after it (or at it, if `at`).
    std::size_t FirstEndingAfter(std::int32_t pos) const
    {
        return IndexOf(std::partition_point(mRuns.cbegin(), mRuns.cend(),
                                            [pos](const T& run) { return run.GetRange().end <= pos; }));
    }
    std::size_t FirstStartingAfter(std::int32_t pos, bool at = false) const
    {
        return IndexOf(std::partition_point(mRuns.cbegin(), mRuns.cend(), [pos, at](const T& run) {
            return at ? run.GetRange().start < pos : run.GetRange().start <= pos;
        }));
    }
    // The run holding the offset, or the empty-ranged last one at it; the
    // count when none.
    std::size_t FindIndex(std::int32_t pos) const
    {
        if (mRuns.empty())
            return 0;
        const T& last = mRuns.back();
        if (last.GetRange().start == pos && last.GetRange().end == pos)
            return mRuns.size() - 1;
        if (Sorted()) {
            // The runs before it all end by the offset; those after it start
            // no earlier than it does.
            const std::size_t index = FirstEndingAfter(pos);
            return index < mRuns.size() && mRuns[index].GetRange().start <= pos ? index : mRuns.size();
        }
        for (std::size_t i = 0; i < mRuns.size(); ++i) {
            if (mRuns[i].GetRange().start <= pos && pos < mRuns[i].GetRange().end)
                return i;
        }
        return mRuns.size();
    }
    std::size_t IndexOf(typename std::vector<T>::const_iterator at) const
    {
        return static_cast<std::size_t>(at - mRuns.cbegin());
    }

    static std::int16_t Narrow(std::size_t index)
    {
        return static_cast<std::int16_t>(std::min<std::size_t>(index, std::numeric_limits<std::int16_t>::max()));
    }

    std::int32_t Resolve(const MQTextPosition& position) const
    {
        const MQTelaText* text = GetText();
        return text ? text->ResolvePositionOf(position) : position.GetOffset();
    }

    // Before the first run that ends after the offset.
    typename std::vector<T>::iterator InsertionPoint(std::int32_t offset)
    {
        if (Sorted())
            return mRuns.begin() + static_cast<std::ptrdiff_t>(FirstEndingAfter(offset));
        return std::find_if(mRuns.begin(), mRuns.end(), [offset](const T& run) { return run.GetRange().end > offset; });
    }

    MQRange ParagraphAround(std::int32_t offset) const { return AdjustedRunRange(kUnsetRange, false, 0, offset); }

    // The run follows the text that was at its start: an insertion at or
    // before its start moved that text by the change, one inside it did not.
    void AdjustForInsertion(std::int32_t pos, std::int32_t change)
    {
        auto it = mRuns.begin() + static_cast<std::ptrdiff_t>(FirstContaining(pos));
        if (it != mRuns.end()) {
            const MQRange r = it->GetRange();
            const bool moved = it->IsEmptyRanged() ? pos < r.start : pos <= r.start;
            it->SetRange(ParagraphAround(moved ? r.start + change : r.start));
        } else {
            it = std::prev(mRuns.end());
            it->SetRange(ParagraphAround(it->GetRange().start));
        }
        mWrites.Wrote(IndexOf(it));
        mWrites.Moved(IndexOf(it) + 1, change);
        // The runs after it all move alike and keep their order.
        Touched(IndexOf(it));
        OwnUserData(*it);
        it->AdjustUserData(change, pos);
        for (++it; it != mRuns.end(); ++it)
            it->Shift(change);
    }

    // The first run that contains the offset: one ending after it, or
    // before that an empty-ranged one starting at it (ending by it, as the
    // runs before the first ending after it do).
    std::size_t FirstContaining(std::int32_t pos) const
    {
        if (!Sorted()) {
            return IndexOf(
                std::find_if(mRuns.cbegin(), mRuns.cend(), [pos](const T& run) { return run.ContainsOffset(pos); }));
        }
        const std::size_t ending = FirstEndingAfter(pos);
        const std::size_t starting = FirstStartingAfter(pos, true);
        return starting < ending && mRuns[starting].GetRange().start == pos ? starting : ending;
    }

    // Offsets are moved in place: undo steps and the clipboard hold copies of
    // the runs that share the collection, and must keep the marks they had.
    // An empty one has nothing to move and stays shared.
    static void OwnUserData(T& run)
    {
        if (run.GetUserData() && !run.GetUserData()->IsEmpty())
            run.UnshareUserData();
    }

    // The run's offsets counted from its old start: those up to `lost` (the
    // deleted part of the run, its end included as a deletion's is) go, the
    // rest move to their place after `at`, the deletion's start in the new
    // range.
    static void PullUserDataBack(T& run, std::int32_t lost, std::int32_t at)
    {
        OwnUserData(run);
        const auto& data = run.GetUserData();
        if (!data)
            return;
        // From position -1 so that offset 0 is after the edit position too.
        data->AdjustOffsets(-lost - 1, -1, std::numeric_limits<int>::max());
        data->AdjustOffsets(at + 1, -1, run.GetRange().end - run.GetRange().start);
    }

    void AdjustForDeletion(std::int32_t pos, std::int32_t length)
    {
        // Runs go and join: the order is looked at again when next asked.
        mOrder = Order::kUnknown;
        const std::int32_t docEnd = GetText()->GetTextLength();
        const std::int32_t deletedEnd = pos + length;
        // The runs before `head` keep everything; those from `tail` on
        // only move back by the length (an empty-ranged one only last).
        const std::size_t before = mRuns.size();
        std::size_t head = 0;
        while (head < before && !mRuns[head].IsEmptyRanged() && mRuns[head].GetRange().end <= pos)
            ++head;
        std::size_t tail = before;
        while (tail > head && mRuns[tail - 1].GetRange().start > deletedEnd
               && (tail == before || !mRuns[tail - 1].IsEmptyRanged()))
            --tail;
        for (std::size_t i = head; i < tail; ++i) {
            if (mRuns[i].IsEmptyRanged())
                tail = before;
        }
        const MQRange lastBefore = mRuns.back().GetRange();
        std::erase_if(mRuns, [&](const T& run) {
            const MQRange& r = run.GetRange();
            const bool inside = pos <= r.start && r.end <= deletedEnd;
            return inside && !(!run.IsEmptyRanged() && r.start == docEnd);
        });
        // Each run covers its paragraph, so only the runs that meet the
        // deleted span need their paragraph looked up: those wholly before it
        // keep their range, those wholly after it move back by its length.
        for (std::size_t i = 0; i < mRuns.size(); ++i) {
            T& run = mRuns[i];
            const MQRange r = run.GetRange();
            // Starting inside the deletion, the run now holds the paragraph
            // its rest joined, which starts before the run did.
            const bool pulledBack = !run.IsEmptyRanged() && r.start > pos && r.start <= deletedEnd;
            if (run.IsEmptyRanged() || (r.end > pos && r.start <= deletedEnd))
                run.SetRange(ParagraphAround(r.start <= pos ? r.start : r.start > deletedEnd ? r.start - length : pos));
            else if (r.start > deletedEnd)
                run.Shift(-length);
            // Only a run the edit touched has user data to move; a pulled-back
            // run that folds into the one before keeps its own untouched.
            const MQRange& now = run.GetRange();
            if (pulledBack) {
                if (i == 0 || !mRuns[i - 1].SameRange(run))
                    PullUserDataBack(run, deletedEnd - r.start, pos - now.start);
            } else if (now.start <= pos && pos <= now.end) {
                OwnUserData(run);
                run.AdjustUserData(-length, pos);
            }
        }
        mRuns.erase(std::unique(mRuns.begin(), mRuns.end(),
                                [](const T& upper, const T& lower) { return upper.SameRange(lower); }),
                    mRuns.end());
        const std::size_t removed = before - mRuns.size();
        const bool lastMoved = !mRuns.empty() && mRuns.back().GetRange().start == lastBefore.start - length
                               && mRuns.back().GetRange().end == lastBefore.end - length;
        if (removed > tail - head || (tail < before && !lastMoved)) {
            mWrites.WroteAll();
            return;
        }
        mWrites.Replaced(head, tail, tail - head - removed);
        if (tail < before)
            mWrites.Moved(tail - removed, -length);
    }
};
