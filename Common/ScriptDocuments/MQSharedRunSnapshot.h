// A copy of a vector of runs (paragraph runs, page runs, deletion runs)
// that an undo step keeps, sharing with the copy made before it every
// stretch of runs that has only moved. Typing shifts every run after the
// edit, so a stretch is kept with the shift that brings it where it is
// now; a step then holds the few runs around its edit and a table of
// stretches, not the whole vector, and a long history stays small.
//
// Traits: Offset(run), Shift(run, delta) and Same(a, b), true when b is a
// moved by the difference of their offsets and is otherwise the same.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

template <class Run, class Traits>
class MQSharedRunSnapshot {
public:
    // Runs a new stretch holds at most.
    static constexpr std::size_t kStretch = 16;

    MQSharedRunSnapshot() = default;
    // The runs as they are; previous (may be null) lends its stretches.
    MQSharedRunSnapshot(const std::vector<Run>& runs, const MQSharedRunSnapshot* previous)
        : mCount(runs.size())
    {
        const std::size_t count = runs.size();
        const std::ptrdiff_t moved =
            previous ? static_cast<std::ptrdiff_t>(count) - static_cast<std::ptrdiff_t>(previous->mCount) : 0;
        std::size_t i = 0;
        while (i < count) {
            std::int32_t shift = 0;
            if (const Piece* lent = previous ? previous->Lendable(runs, i, moved, shift) : nullptr) {
                mPieces.push_back(Piece{lent->runs, shift, i});
                i += lent->runs->size();
                continue;
            }
            // A stretch of its own, up to where one can be lent again.
            std::size_t end = i + 1;
            while (end < count && end - i < kStretch
                   && !(previous && previous->Lendable(runs, end, moved, shift)))
                ++end;
            auto own = std::make_shared<std::vector<Run>>(runs.begin() + static_cast<std::ptrdiff_t>(i),
                                                          runs.begin() + static_cast<std::ptrdiff_t>(end));
            mOwnedRuns += own->size();
            mPieces.push_back(Piece{std::move(own), 0, i});
            i = end;
        }
    }

    // The runs as they were.
    std::vector<Run> Runs() const
    {
        std::vector<Run> out;
        out.reserve(mCount);
        for (const Piece& piece : mPieces) {
            for (const Run& run : *piece.runs) {
                out.push_back(run);
                if (piece.shift != 0)
                    Traits::Shift(out.back(), piece.shift);
            }
        }
        return out;
    }

    std::size_t Size() const { return mCount; }
    // Runs copied for this snapshot rather than shared with the one before.
    std::size_t OwnedRuns() const { return mOwnedRuns; }
    std::size_t Stretches() const { return mPieces.size(); }

private:
    struct Piece {
        std::shared_ptr<const std::vector<Run>> runs;
        // Added to the stored runs' offsets.
        std::int32_t shift;
        // Index of the first run in the snapshot.
        std::size_t start;
    };

    // A stretch of this snapshot that, moved, is the runs from `at` on:
    // found where it stood, or where it stands when runs came or went
    // before it.
    const Piece* Lendable(const std::vector<Run>& runs, std::size_t at, std::ptrdiff_t moved,
                          std::int32_t& shift) const
    {
        for (const std::ptrdiff_t start :
             {static_cast<std::ptrdiff_t>(at), static_cast<std::ptrdiff_t>(at) - moved}) {
            if (start < 0 || (start != static_cast<std::ptrdiff_t>(at) && moved == 0))
                continue;
            const auto it =
                std::lower_bound(mPieces.begin(), mPieces.end(), static_cast<std::size_t>(start),
                                 [](const Piece& piece, std::size_t value) { return piece.start < value; });
            if (it == mPieces.end() || it->start != static_cast<std::size_t>(start))
                continue;
            if (Fits(*it, runs, at, shift))
                return &*it;
        }
        return nullptr;
    }

    static bool Fits(const Piece& piece, const std::vector<Run>& runs, std::size_t at, std::int32_t& shift)
    {
        const std::vector<Run>& stored = *piece.runs;
        if (stored.empty() || at + stored.size() > runs.size())
            return false;
        const std::int64_t delta =
            std::int64_t{Traits::Offset(runs[at])} - std::int64_t{Traits::Offset(stored.front())};
        if (delta < INT32_MIN || delta > INT32_MAX)
            return false;
        for (std::size_t k = 0; k < stored.size(); ++k) {
            const Run& now = runs[at + k];
            if (std::int64_t{Traits::Offset(stored[k])} + delta != std::int64_t{Traits::Offset(now)}
                || !Traits::Same(stored[k], now))
                return false;
        }
        shift = static_cast<std::int32_t>(delta);
        return true;
    }

    std::vector<Piece> mPieces;
    std::size_t mCount = 0;
    std::size_t mOwnedRuns = 0;
};
