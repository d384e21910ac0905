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

#include "Common/ScriptDocuments/MQRunWriteLog.h"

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
                mPieces.push_back(Piece{lent->runs, lent->first, lent->count, shift, i});
                i += lent->count;
                continue;
            }
            // A stretch of its own, up to where one can be lent again.
            std::size_t end = i + 1;
            while (end < count && end - i < kStretch
                   && !(previous && previous->Lendable(runs, end, moved, shift)))
                ++end;
            Own(runs, i, end);
            i = end;
        }
    }

    // The runs as they are, when the log tells what was written in them
    // since previous was made from them: only the written ones are
    // copied, the rest is lent without comparing it. A log that does not
    // fit previous (it tells of everything, or of other counts) gives the
    // comparison above.
    MQSharedRunSnapshot(const std::vector<Run>& runs, const MQSharedRunSnapshot& previous, const MQRunWriteLog& log)
    {
        const std::size_t count = runs.size();
        std::size_t from = log.From();
        std::size_t to = log.To();
        if (log.All() || from > to || to > count
            || static_cast<std::ptrdiff_t>(previous.mCount) + log.Added() != static_cast<std::ptrdiff_t>(count)
            || static_cast<std::ptrdiff_t>(to) < log.Added() || from > previous.mCount) {
            *this = MQSharedRunSnapshot(runs, &previous);
            return;
        }
        // Where the lent tail starts among previous's runs.
        std::size_t tail = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(to) - log.Added());
        // A run lent out by pointer counts as written though it is mostly
        // only read: the written runs at either end that are still
        // previous's where they stand are lent, not copied.
        while (from < to && from < previous.mCount && previous.HoldsAt(from, 0, runs[from]))
            ++from;
        while (to > from && tail > from && previous.HoldsAt(tail - 1, log.Shift(), runs[to - 1])) {
            --to;
            --tail;
        }
        // Nothing left written: previous's stretches are lent as they are,
        // not cut where the written runs were.
        if (from == to && log.Added() == 0 && log.Shift() == 0) {
            mCount = count;
            mPieces = previous.mPieces;
            return;
        }
        // A sliver of a stretch beside the written runs is copied with
        // them, so that a long history of edits does not cut the stretches
        // ever finer.
        if (const Piece* piece = from > 0 ? previous.PieceHolding(from - 1) : nullptr;
            piece && from - piece->start < kSliver && from - piece->start < piece->count)
            from = piece->start;
        if (const Piece* piece = tail < previous.mCount ? previous.PieceHolding(tail) : nullptr;
            piece && piece->start + piece->count - tail < kSliver && tail > piece->start) {
            to += piece->start + piece->count - tail;
            tail = piece->start + piece->count;
        }
        mCount = count;
        // The stretches before and after the written runs, and theirs: one
        // allocation, not a step-by-step growth on every key.
        mPieces.reserve(previous.mPieces.size() + (to - from) / kStretch + 2);
        for (const Piece& piece : previous.mPieces) {
            if (piece.start >= from)
                break;
            mPieces.push_back(Piece{piece.runs, piece.first, std::min(piece.count, from - piece.start), piece.shift,
                                    piece.start});
        }
        for (std::size_t i = from; i < to;) {
            const std::size_t end = std::min(to, i + kStretch);
            Own(runs, i, end);
            i = end;
        }
        for (auto it = previous.PieceAt(tail); it != previous.mPieces.end(); ++it) {
            const std::size_t skip = tail > it->start ? tail - it->start : 0;
            const std::int64_t shift = std::int64_t{it->shift} + log.Shift();
            if (shift < INT32_MIN || shift > INT32_MAX) {
                *this = MQSharedRunSnapshot(runs, &previous);
                return;
            }
            mPieces.push_back(Piece{it->runs, it->first + skip, it->count - skip, static_cast<std::int32_t>(shift),
                                    it->start + skip + to - tail});
        }
    }

    // The runs as they were.
    std::vector<Run> Runs() const
    {
        std::vector<Run> out;
        out.reserve(mCount);
        for (const Piece& piece : mPieces) {
            for (std::size_t k = 0; k < piece.count; ++k) {
                out.push_back((*piece.runs)[piece.first + k]);
                if (piece.shift != 0)
                    Traits::Shift(out.back(), piece.shift);
            }
        }
        return out;
    }

    // Whether the snapshot gives back exactly these runs.
    bool Holds(const std::vector<Run>& runs) const
    {
        if (runs.size() != mCount)
            return false;
        for (const Piece& piece : mPieces) {
            for (std::size_t k = 0; k < piece.count; ++k) {
                Run run = (*piece.runs)[piece.first + k];
                if (piece.shift != 0)
                    Traits::Shift(run, piece.shift);
                const Run& now = runs[piece.start + k];
                if (Traits::Offset(run) != Traits::Offset(now) || !Traits::Same(run, now))
                    return false;
            }
        }
        return true;
    }

    std::size_t Size() const { return mCount; }
    // Runs copied for this snapshot rather than shared with the one before.
    std::size_t OwnedRuns() const { return mOwnedRuns; }
    std::size_t Stretches() const { return mPieces.size(); }

private:
    // Runs kept beside the written ones rather than lent alone.
    static constexpr std::size_t kSliver = 4;

    struct Piece {
        std::shared_ptr<const std::vector<Run>> runs;
        // The stretch is (*runs)[first, first + count).
        std::size_t first;
        std::size_t count;
        // Added to the stored runs' offsets.
        std::int32_t shift;
        // Index of the first run in the snapshot.
        std::size_t start;
    };

    // A stretch of its own: a copy of the runs [from, end).
    void Own(const std::vector<Run>& runs, std::size_t from, std::size_t end)
    {
        auto own = std::make_shared<std::vector<Run>>(runs.begin() + static_cast<std::ptrdiff_t>(from),
                                                      runs.begin() + static_cast<std::ptrdiff_t>(end));
        mOwnedRuns += own->size();
        mPieces.push_back(Piece{std::move(own), 0, end - from, 0, from});
    }

    // The first stretch that ends after the index.
    typename std::vector<Piece>::const_iterator PieceAt(std::size_t index) const
    {
        return std::upper_bound(mPieces.begin(), mPieces.end(), index,
                                [](std::size_t value, const Piece& piece) { return value < piece.start + piece.count; });
    }
    const Piece* PieceHolding(std::size_t index) const
    {
        const auto it = PieceAt(index);
        return it != mPieces.end() && it->start <= index ? &*it : nullptr;
    }

    // Whether the snapshot's run at the index, moved by shift, is run.
    bool HoldsAt(std::size_t index, std::int32_t shift, const Run& run) const
    {
        const Piece* piece = PieceHolding(index);
        if (piece == nullptr)
            return false;
        const Run& stored = (*piece->runs)[piece->first + (index - piece->start)];
        return std::int64_t{Traits::Offset(stored)} + piece->shift + shift == std::int64_t{Traits::Offset(run)}
               && Traits::Same(stored, run);
    }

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
        if (piece.count == 0 || at + piece.count > runs.size())
            return false;
        const Run* stored = piece.runs->data() + piece.first;
        const std::int64_t delta = std::int64_t{Traits::Offset(runs[at])} - std::int64_t{Traits::Offset(stored[0])};
        if (delta < INT32_MIN || delta > INT32_MAX)
            return false;
        for (std::size_t k = 0; k < piece.count; ++k) {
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
