// The paragraph data of a text: its runs sorted by start, one per paragraph
// that has data, kept on their paragraphs while the text is edited.
#pragma once

#include "TelaText/Common/MQAbstractParagraphDataMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <algorithm>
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
        mRuns.insert(InsertionPoint(offset), std::move(run));
    }

    // A new run with the unset range, in order before the first run that
    // ends after the position; the caller sets its range.
    T* AddRunAt(const MQTextPosition& position) override
    {
        return &*mRuns.insert(InsertionPoint(Resolve(position)), T());
    }

    T* FindRun(const MQTextPosition& position) override
    {
        if (mRuns.empty())
            return nullptr;
        const std::int32_t pos = Resolve(position);
        T& last = mRuns.back();
        if (last.GetRange().start == pos && last.GetRange().end == pos)
            return &last;
        for (T& run : mRuns) {
            if (run.GetRange().start <= pos && pos < run.GetRange().end)
                return &run;
        }
        return nullptr;
    }

    // The runs starting in the range, and the empty-ranged ones after its start.
    std::unique_ptr<std::vector<MQAbstractParagraphRun*>> GetRunsInRange(const MQRange& range) override
    {
        auto found = std::make_unique<std::vector<MQAbstractParagraphRun*>>();
        for (T& run : mRuns) {
            const MQRange& r = run.GetRange();
            if (r.start >= range.start && (run.IsEmptyRanged() || r.start < range.end))
                found->push_back(&run);
        }
        return found;
    }

    T* GetRunAtIndex(std::int32_t index) override
    {
        if (index < 0 || static_cast<std::size_t>(index) >= mRuns.size())
            return nullptr;
        return &mRuns[static_cast<std::size_t>(index)];
    }

    std::vector<T>& GetRuns() { return mRuns; }
    const std::vector<T>& GetRuns() const { return mRuns; }

protected:
    std::vector<T> mRuns;

private:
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
        return std::find_if(mRuns.begin(), mRuns.end(), [offset](const T& run) { return run.GetRange().end > offset; });
    }

    MQRange ParagraphAround(std::int32_t offset) const { return AdjustedRunRange(kUnsetRange, false, 0, offset); }

    // The run follows the text that was at its start: an insertion at or
    // before its start moved that text by the change, one inside it did not.
    void AdjustForInsertion(std::int32_t pos, std::int32_t change)
    {
        auto it = std::find_if(mRuns.begin(), mRuns.end(), [pos](const T& run) { return run.ContainsOffset(pos); });
        if (it != mRuns.end()) {
            const MQRange r = it->GetRange();
            const bool moved = it->IsEmptyRanged() ? pos < r.start : pos <= r.start;
            it->SetRange(ParagraphAround(moved ? r.start + change : r.start));
        } else {
            it = std::prev(mRuns.end());
            it->SetRange(ParagraphAround(it->GetRange().start));
        }
        it->AdjustUserData(change, pos);
        for (++it; it != mRuns.end(); ++it)
            it->Shift(change);
    }

    void AdjustForDeletion(std::int32_t pos, std::int32_t length)
    {
        const std::int32_t docEnd = GetText()->GetTextLength();
        const std::int32_t deletedEnd = pos + length;
        std::erase_if(mRuns, [&](const T& run) {
            const MQRange& r = run.GetRange();
            const bool inside = pos <= r.start && r.end <= deletedEnd;
            return inside && !(!run.IsEmptyRanged() && r.start == docEnd);
        });
        // Each run covers its paragraph, so only the runs that meet the
        // deleted span need their paragraph looked up: those wholly before it
        // keep their range, those wholly after it move back by its length.
        for (T& run : mRuns) {
            const MQRange r = run.GetRange();
            if (run.IsEmptyRanged() || (r.end > pos && r.start <= deletedEnd))
                run.SetRange(ParagraphAround(r.start <= pos ? r.start : r.start > deletedEnd ? r.start - length : pos));
            else if (r.start > deletedEnd)
                run.Shift(-length);
            run.AdjustUserData(-length, pos);
        }
        mRuns.erase(std::unique(mRuns.begin(), mRuns.end(),
                                [](const T& upper, const T& lower) { return upper.SameRange(lower); }),
                    mRuns.end());
    }
};
