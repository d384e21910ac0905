// Range regions: merging, overlap and the upkeep after edits.
#include "TelaText/Common/MQRangeRegion.h"

#include <algorithm>

// An empty a gives b unchanged, so a union can be gathered from an empty start. 2 to 5 with 4 to 9
// gives 2 to 9.
MQRange UnionRange(const MQRange& a, const MQRange& b)
{
    if (!(a.start < a.end))
        return b;
    return MQRange{std::min(a.start, b.start), std::max(a.end, b.end)};
}

// One pass packs the merged ranges to the front. Each range is compared only with the last one
// kept, so the pass counts on ascending order. 0 to 3, 3 to 5 and 8 to 9 become 0 to 5 and 8 to 9.
void MQRangeRegion::Normalize()
{
    RemoveEmptyRanges();
    // Without this return the resize below would put a range into an empty region.
    if (empty())
        return;
    std::size_t kept = 0;
    for (std::size_t i = 1; i < size(); ++i) {
        MQRange& k = (*this)[kept];
        const MQRange p = (*this)[i];
        if (p.end < k.start || k.end < p.start)
            (*this)[++kept] = p;
        else
            k = MQRange{std::min(k.start, p.start), std::max(k.end, p.end)};
    }
    resize(kept + 1);
}

bool MQRangeRegion::Intersects(const MQRange& range) const
{
    return std::any_of(begin(), end(), [&](const MQRange& r) { return r.start < range.end && range.start < r.end; });
}

MQRangeRegion MQRangeRegion::Intersection(const MQRange& range) const
{
    MQRangeRegion out;
    for (const MQRange& r : *this) {
        if (r.start < range.end && range.start < r.end)
            out.push_back(MQRange{std::max(r.start, range.start), std::min(r.end, range.end)});
    }
    return out;
}

void MQRangeRegion::AdjustForInsertion(std::int32_t offset, std::int32_t length)
{
    for (MQRange& r : *this) {
        if (r.end < offset)
            continue;
        // An insertion at either edge counts as inside: 2 to 5 with 3 characters inserted at 5
        // becomes 2 to 8. Later ranges shift by the same length, so the gaps stay and nothing
        // needs merging unless ranges were emptied.
        if (r.start <= offset) {
            if (GetSetFlag())
                r.end = r.start;
            else
                r.end += length;
        } else {
            r.start += length;
            r.end += length;
        }
    }
    if (GetSetFlag())
        Normalize();
}

void MQRangeRegion::AdjustForDeletion(const MQRange& deleted)
{
    const std::int32_t a = deleted.start;
    const std::int32_t b = deleted.end;
    const std::int32_t count = b - a;
    if (count <= 0)
        return;
    for (MQRange& r : *this) {
        if (r.end < a)
            continue;
        if (r.start >= b) {
            r.start -= count;
            r.end -= count;
        } else if (GetSetFlag()) {
            // A deletion into a range undoes it, as an insertion does; one
            // that only touches its end leaves it.
            if (a < r.end)
                r.end = r.start;
        } else if (r.start <= a) {
            r.end = r.end < b ? a : r.end - count;
        } else if (r.end >= b) {
            // The surviving tail moves up to the deletion's start: 5 to 10 with 3 to 7 deleted
            // becomes 3 to 6.
            r = MQRange{a, r.end - count};
        } else {
            r.end = r.start; // wholly inside: gone
        }
    }
    // Besides dropping emptied ranges, this joins neighbours whose gap was deleted: 0 to 3 and 5
    // to 8 without 3 to 5 become 0 to 6.
    Normalize();
}

void MQRangeRegion::RemoveRange(const MQRange& range)
{
    const std::int32_t a = range.start;
    const std::int32_t b = range.end;
    if (!(a < b))
        return;
    bool emptied = false;
    bool seen = false;
    // Right-hand pieces of split ranges wait here until the loop is done, since adding to the
    // region while walking it could invalidate the iteration. Removing 4 to 6 from 2 to 10
    // shortens the range to 2 to 4 and keeps 6 to 10 for later.
    std::vector<MQRange> tails;
    for (MQRange& r : *this) {
        const bool overlaps = r.start < b && a < r.end;
        if (!overlaps) {
            if (seen)
                break;
            continue;
        }
        seen = true;
        if (r.start < a) {
            if (r.end > b)
                tails.push_back(MQRange{b, r.end});
            r.end = a;
        } else if (r.end > b) {
            r.start = b;
        } else {
            r.end = r.start;
            emptied = true;
        }
    }
    for (const MQRange& tail : tails)
        AddRange(tail);
    // Ranges that were only cut keep at least one character, so the clean-up is needed just for
    // those covered entirely.
    if (emptied)
        Normalize();
}
