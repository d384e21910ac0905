// The selection list of a record: entries, ranges and their pairs.
#include "TelaText/Engine/TeSelectList.h"

#include "TelaText/Engine/TeBoundaries.h"
#include "TelaText/Engine/TeDeferred.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeFormatRuns.h"
#include "TelaText/Engine/TeGeometry.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeHookSet.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TePositions.h"
#include "TelaText/Engine/TeProcSignatures.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeRun.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <algorithm>
#include <vector>

// The list is addressed as an array of TeSelectPoint, so its entry size and the constant must
// agree.
static_assert(sizeof(TeSelectPoint) == kTeSelectPointBytes);

namespace {

// The pointer leads into the list's block; fetch it again after a call that changes the number of
// entries.
TeSelectPoint* Points(TeMemRef record)
{
    return TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
}

// Entries in use: two for a caret, two per range.
std::int32_t EntriesInUse(TeMemRef record)
{
    const std::int32_t count = TeRecordOf(record).selection_count;
    // Held to the entries the list really has, so loops over the result stay inside the block.
    return std::min(count == 0 ? 2 : 2 * count, TeBlockCount(TeRecordOf(record).selection_list));
}

void ClearRemembered(TeMemRef record)
{
    TeRecordOf(record).caret_point = TePoint{0, 0};
}

void BeginDrawing(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    // The hook is told of the start with 0 and of the end with 1 (EndDrawing), so the two calls
    // belong in pairs around a drawing.
    TeCallProc<TeDrawingHook>(r.hooks.procs[kTeHookDrawing], record, std::int16_t{0}, &r.device, &r.record_color);
}

void EndDrawing(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    TeCallProc<TeDrawingHook>(r.hooks.procs[kTeHookDrawing], record, std::int16_t{1}, &r.device, &r.record_color);
}

// The start (or, for the end of a range, the end) of the style run around
// an offset, at most the text size.
std::int32_t StyleRunEdge(TeMemRef record, std::int32_t offset, bool end)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t i = TeFindRun(r.style_runs, offset);
    if (!end)
        return TeBlockPtr<TeRunEntry>(r.style_runs, i)->start;
    // The entry after the run exists, since the last one is the terminator. That lies at text size
    // + 2, so a text of 50 would give 52 without the limit.
    return std::min(TeBlockPtr<TeRunEntry>(r.style_runs, i + 1)->start, r.text_size);
}

std::int32_t Widen(TeMemRef record, std::int32_t offset, std::int32_t other, bool end, std::int16_t modifiers)
{
    // An end is widened from the character before it, so that a range ending
    // at a paragraph start does not take in the next paragraph.
    const std::int32_t probe = end && offset > other ? offset - 1 : offset;
    // Paragraph widening goes before style run widening when both bits are set. With paragraphs 0
    // to 20 and 20 to 45, the range 5 to 20 is probed at 19 and ends at 20; probed at 20 it would
    // end at 45.
    if ((modifiers & kTeModParagraph) != 0) {
        std::int32_t start = offset;
        std::int32_t stop = offset;
        TeGetBoundary(record, probe, &start, &stop);
        return end ? stop : start;
    }
    if ((modifiers & kTeModStyleRun) != 0)
        return StyleRunEdge(record, probe, end);
    return offset;
}

} // namespace

// Looks at the entries in use one by one, because a range may run backwards and ranges need not be
// in text order. The result spans them with the gaps between: ranges 30 to 40 and 5 to 10 give 5
// to 40.
void TeGetSelection(TeMemRef record, std::int32_t* start, std::int32_t* end)
{
    const TeSelectPoint* points = Points(record);
    const std::int32_t n = EntriesInUse(record);
    std::int32_t lo = points[0].offset;
    std::int32_t hi = points[0].offset;
    for (std::int32_t i = 1; i < n; ++i) {
        lo = std::min(lo, points[i].offset);
        hi = std::max(hi, points[i].offset);
    }
    if (start != nullptr)
        *start = lo;
    if (end != nullptr)
        *end = hi;
}

std::int32_t TeGetSelectionCount(TeMemRef record)
{
    return TeRecordOf(record).selection_count;
}

// Pins both ends, widens them outwards to whole units as the modifiers ask, and stores them in the
// order given, so the first entry stays the anchor and the second the moving end. An empty result
// is a caret, kept as count 0 with two equal entries.
void TeSetSelectRange(TeMemRef record, std::int32_t start, std::int32_t end, std::int16_t modifiers, bool redraw)
{
    ClearRemembered(record);
    if (redraw) {
        BeginDrawing(record);
        TeRemoveHighlight(record, false);
    }
    std::int32_t s = TePinOffset(record, start);
    std::int32_t e = TePinOffset(record, end);
    // The lower end widens to the start of its unit, the higher to the end.
    const bool forward = s <= e;
    // Tested on the arguments as passed, since s and e are already pinned offsets. With the extend
    // modifier an end given as kTeSelectionStart keeps its place and is not widened.
    const bool keepLow = (forward ? start : end) == kTeSelectionStart && (modifiers & kTeModExtend) != 0;
    const bool keepHigh = (forward ? end : start) == kTeSelectionStart && (modifiers & kTeModExtend) != 0;
    std::int32_t low = forward ? s : e;
    std::int32_t high = forward ? e : s;
    // The high end is widened against the low end as it was. Against the widened one a caret
    // inside a paragraph would look like a range and be probed one character too early.
    const std::int32_t givenLow = low;
    if (!keepLow)
        low = Widen(record, low, givenLow, false, modifiers);
    if (!keepHigh)
        high = Widen(record, high, givenLow, true, modifiers);
    // Undoes the sorting, so a selection made backwards stays backwards.
    s = forward ? low : high;
    e = forward ? high : low;

    TeDocRecord& r = TeRecordOf(record);
    std::int32_t at = 0;
    // Adding to a caret replaces it, as a caret is not a range to keep. With two ranges present
    // the new one takes entries 4 and 5, so six entries are needed.
    if ((modifiers & kTeModAddRange) != 0 && r.selection_count != 0) {
        at = r.selection_count;
        r.selection_count = static_cast<std::uint16_t>(r.selection_count + 1);
    } else {
        r.selection_count = s == e ? 0 : 1;
    }
    const std::int32_t needed = 2 * at + 2;
    if (TeBlockCount(r.selection_list) < needed)
        TeAppendKeepingLocks(r.selection_list, needed - TeBlockCount(r.selection_list), true);
    else if ((modifiers & kTeModAddRange) == 0)
        TeSetBlockCount(r.selection_list, 2);
    // Fetched after the list was resized above.
    TeSelectPoint* points = Points(record);
    points[2 * at] = TeNewSelectPoint(s);
    points[2 * at + 1] = TeNewSelectPoint(e);
    TeDocRecord& now = TeRecordOf(record);
    // A caret becomes the fixed point for extending later; TeMovingEntry compares against it.
    if (now.selection_count == 0)
        now.extension_anchor = s;
    if (redraw) {
        // The highlight of ranges is built and drawn by the highlight
        // procedures; a caret is shown here.
        if (now.selection_count == 0) {
            TeDrawCursor(record, 8);
            ClearRemembered(record);
        }
        EndDrawing(record);
    }
    if (TeRecordOf(record).selection_count == 0)
        TeUpdateInsertionStyle(record);
}

void TeCollapseSelection(TeMemRef record, std::int32_t offset)
{
    const std::int32_t at = TePinOffset(record, offset);
    TeDocRecord& r = TeRecordOf(record);
    TeSelectPoint* points = Points(record);
    // A caret that stays where it is keeps its entries, and with them the line and horizontal
    // position already located. Otherwise both entries are made new.
    const bool moved = r.selection_count != 0 || points[0].offset != at;
    r.selection_count = 0;
    TeSetBlockCount(r.selection_list, 2);
    points = Points(record);
    if (moved) {
        points[0] = TeNewSelectPoint(at);
        points[1] = points[0];
    }
    TeRecordOf(record).extension_anchor = at;
    ClearRemembered(record);
}

void TeMarkSelection(TeMemRef record, bool hide)
{
    TeDocRecord& r = TeRecordOf(record);
    // The caret is taken off before the entries are flagged, with the same call TeRemoveHighlight
    // uses for a caret.
    if (hide && r.selection_count == 0 && TeIsCaretShown(record))
        TeDrawCursor(record, 4);
    r.attributes |= kTeAttrChanged;
    // Covers the whole list, not just the entries in use.
    const std::int32_t n = TeBlockCount(r.selection_list);
    TeSelectPoint* points = Points(record);
    for (std::int32_t i = 0; i < n; ++i)
        points[i].flags |= kTeSelectLocate;
}

// Picks the entry that moves, shifts its offset and selects again. By line, the target's place
// goes to TeSelectAtPoint; otherwise the new range is set directly. The result is a caret or a
// single range, even when there were several ranges before.
void TeMoveSelection(TeMemRef record, std::int32_t delta, std::int16_t modifiers, bool byLine)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeSelectPoint* points = Points(record);
    if (r.selection_count == 0)
        r.extension_anchor = points[0].offset;
    std::int32_t moving = 0;
    if ((modifiers & kTeModFromAnchor) != 0) {
        // From the anchor, the entry away from the anchor moves, whatever the direction. Without
        // that modifier the highest offset moves for a positive delta and the lowest otherwise.
        moving = TeMovingEntry(record);
    } else if (r.selection_count != 0) {
        // The offsets of a range may be in either order.
        for (std::int32_t i = 1; i < EntriesInUse(record); ++i) {
            if (delta > 0 ? points[i].offset > points[moving].offset : points[i].offset < points[moving].offset)
                moving = i;
        }
    }
    // Added in 64 bits so that a large delta cannot overflow before the clamp. Offset 10 with
    // delta -25 ends at 0.
    const std::int64_t wanted = static_cast<std::int64_t>(points[moving].offset) + delta;
    const std::int32_t target = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, r.text_size));
    const bool extend = (modifiers & (kTeModExtend | kTeModFromAnchor)) != 0;
    if (byLine) {
        TeRect caret{};
        TeCharRect(record, target, false, false, caret);
        // One unit below the top puts the point inside the target's line rather than on its edge.
        TeSelectAtPoint(record, TePoint{caret.top + 1, caret.left},
                        static_cast<std::int16_t>(extend ? modifiers | kTeModExtend : modifiers), moving != 0);
        return;
    }
    // The range runs from the end that stays to the target.
    const std::int32_t staying = extend ? points[moving ^ 1].offset : target;
    TeSetSelectRange(record, staying, target, 0, false);
}

std::int32_t TeMovingEntry(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (r.selection_count == 0)
        return 0;
    const std::int32_t last = 2 * r.selection_count - 1;
    // In the last range the entry that does not sit on the anchor moves. With entries 2 and 3 at
    // 30 and 50 and the anchor at 50 that is entry 2; if neither matches it is the last entry.
    return Points(record)[last].offset == r.extension_anchor ? last - 1 : last;
}

void TeSelectAtPoint(TeMemRef record, const TePoint& point, std::int16_t modifiers, bool movingIsLast)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeSelectPoint* points = Points(record);
    const std::int32_t last = r.selection_count == 0 ? 1 : 2 * r.selection_count - 1;
    const std::int32_t moving = movingIsLast ? last : 0;
    // The hook works on copies of the entry and the point, so the list is unchanged until the new
    // selection is set below.
    TeSelectPoint located = points[moving];
    TePoint p = point;
    TeCallProc<TePointToOffsetHook>(r.hooks.procs[kTeHookPointToOffset], record, &p, std::int16_t{0}, &located);
    // The hook is replaceable, so its answer is held to the text before it is used.
    const std::int32_t to = std::clamp(located.offset, 0, TeRecordOf(record).text_size);
    if ((modifiers & kTeModExtend) == 0) {
        TeCollapseSelection(record, to);
        TeUpdateInsertionStyle(record);
        return;
    }
    // The end that stays is the entry at the other end of the list in use, so extending over
    // several ranges joins them into one.
    const std::int32_t staying = Points(record)[movingIsLast ? 0 : last].offset;
    TeSetSelectRange(record, staying, to, 0, false);
}

// Makes a new block of sorted pairs from the given pair or, without one, from the selection. A
// caret gives kTeNoBlock unless expand is set or a pair with some length is passed, so callers
// must be ready for no block.
TeMemRef TeMakeSelectList(TeMemRef record, const TeSelectPair* pair, bool expand, bool trim)
{
    const TeDocRecord& r = TeRecordOf(record);
    const bool caret = r.selection_count == 0;
    if (caret && !expand && (pair == nullptr || pair->start == pair->end))
        return kTeNoBlock;
    std::vector<TeSelectPair> pairs;
    if (pair != nullptr) {
        TeSelectPair p{TePinOffset(record, pair->start), TePinOffset(record, pair->end)};
        TeSortPair(p.start, p.end);
        pairs.push_back(p);
    } else if (caret) {
        const std::int32_t at = Points(record)->offset;
        pairs.push_back(TeSelectPair{at, at});
    } else {
        const bool smart = (r.attributes & kTeAttrNoSmartSelection) == 0;
        for (std::int32_t i = 0; i < r.selection_count; ++i) {
            const TeSelectPoint anchor = Points(record)[2 * i];
            const TeSelectPoint moving = Points(record)[2 * i + 1];
            TeSelectPair p{std::clamp(anchor.offset, 0, r.text_size), std::clamp(moving.offset, 0, r.text_size)};
            TeSortPair(p.start, p.end);
            // Trimming applies to a range whose moving end carries the granular flag, unless smart
            // selection is turned off in the record. It takes off trailing characters whose class,
            // masked with 0x41, is exactly 0x01.
            if (trim && smart && (moving.flags & kTeSelectGranular) != 0 && p.end > p.start) {
                TeTextBlock block{};
                TeCopyBlockRecord(record, p.end - 1, block, false);
                // The trim stops at the start of the range or of the block that holds its last
                // character, whichever comes later.
                const std::int32_t floor = std::max(p.start, block.start);
                while (p.end > floor && (TeCharClassAt(record, p.end - 1, 0x41) & 0x41) == 0x01)
                    --p.end;
            }
            pairs.push_back(p);
        }
    }
    if (expand) {
        for (TeSelectPair& p : pairs) {
            std::int32_t ignored = 0;
            std::int32_t start = p.start;
            std::int32_t end = p.end;
            TeGetBoundary(record, p.start, &start, &ignored);
            // The end is looked up from the last character inside the pair, so a pair ending
            // exactly at a paragraph start does not grow by the next paragraph. An empty pair is
            // looked up at its own offset.
            TeGetBoundary(record, p.end > p.start ? p.end - 1 : p.end, &ignored, &end);
            p = TeSelectPair{start, std::max(start, end)};
        }
    }
    // Sorted by start first, because the loop below compares neighbours. A pair that begins inside
    // the one before is cut: 0 to 20 and 10 to 30 become 0 to 20 and 20 to 30. If nothing is left,
    // as for 5 to 10 after 0 to 20, it shrinks to the empty pair 10 to 10.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TeSelectPair& a, const TeSelectPair& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (pairs[i].start < pairs[i - 1].end)
            pairs[i].start = pairs[i - 1].end;
        if (pairs[i].start > pairs[i].end)
            pairs[i].start = pairs[i].end;
    }
    if (pairs.empty())
        return kTeNoBlock;
    TeMemGlobals& memory = TeGlobalsOf(record);
    // In force while the block is made, so that it is made under the record's owner id.
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    return TeNewBlockFromBytes(memory, pairs.data(), sizeof(TeSelectPair), static_cast<std::int32_t>(pairs.size()));
}

// Brings an entry's line and horizontal position up to date from its offset and clears the locate
// flag that TeInvalidateText and TeMarkSelection set. The text block is found first, then the line
// within it, then the distance from the line's start.
void TeLocateSelectPoint(TeMemRef record, TeSelectPoint& point)
{
    point.offset = TePinOffset(record, point.offset);
    const std::int32_t b = TeFindTextBlock(record, point.offset, true, true);
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    const std::int32_t at = point.offset - block.start;
    const std::int32_t lines = TeBlockCount(block.lines);
    const auto* line = TeBlockPtr<TeLineRecord>(block.lines);
    std::int32_t index = 0;
    std::int32_t used = 0;
    for (std::int32_t l = 0; l < lines && line[l].flags != kTeLineTerminator; ++l) {
        // Ends as the number of lines before the terminator, and is used below to tell whether
        // another line follows.
        used = l + 1;
        if (line[l].offset <= at)
            index = l;
    }
    // At a line start the side flag keeps the point at the end of the line
    // above.
    const bool side = (point.flags & kTeSelectLineEndSide) != 0 && index > 0 && line[index].offset == at
                      && (line[index].flags & kTeLineFirst) != 0;
    if (side)
        --index;
    point.line_index = static_cast<std::uint16_t>(index);
    // Read after the step back to the line above, so index and start describe the same line.
    point.line_start = block.start + line[index].offset;
    point.flags = static_cast<std::uint16_t>(point.flags & ~kTeSelectLocate);
    // A side flag that did not apply at this offset is dropped, so it cannot take effect when the
    // point is located again.
    if (!side)
        point.flags = static_cast<std::uint16_t>(point.flags & ~kTeSelectLineEndSide);
    std::int32_t horizontal = 0;
    // An empty block has no characters to measure, and the horizontal position stays 0.
    if (block.end > block.start) {
        TeMemRef positions = kTeNoBlock;
        const std::int32_t* pos = TeGetBlockPositions(record, block, positions, nullptr);
        const std::int32_t pieceEnd = index + 1 < used ? line[index + 1].offset : block.end - block.start;
        // Positions run on through the block, so the line's own start is taken off: 310 at the
        // point and 250 at the line start give 60.
        horizontal = pos[side ? pieceEnd : at] - pos[line[index].offset];
        TeReleasePositions(record, positions);
    }
    point.horizontal = horizontal;
    point.remembered_horizontal = horizontal;
}

void TeKeepSelectionOffHiddenText(TeMemRef record)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    const std::int32_t n = EntriesInUse(record);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t o = Points(record)[i].offset;
        const std::int32_t was = o;
        // Moves an offset just when the characters on both sides are hidden, so one at the edge of
        // hidden text stays. A step goes to the end of the style run, and the loop carries on over
        // further hidden runs or stops at the end of the text.
        while (o > 0 && o < size && TeIsHiddenAt(record, o - 1) && TeIsHiddenAt(record, o))
            o = StyleRunEdge(record, o, true);
        TeSelectPoint& p = Points(record)[i];
        p.offset = o;
        // An entry that did not move keeps its located line and position.
        if (o != was)
            p.flags |= kTeSelectLocate;
    }
    TeUpdateInsertionStyle(record);
}

bool TeIsHiddenAt(TeMemRef record, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    // The record attribute is tested first, which spares the run search for a text without hidden
    // parts. The text's end is not a character and counts as visible.
    if ((r.attributes & kTeAttrHiddenText) == 0 || offset < 0 || offset >= r.text_size)
        return false;
    const std::uint16_t index = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindRun(r.style_runs, offset))->index;
    return TeBlockPtr<TeStyleRecord>(r.style_records, index)->attributes[kTeAttrHidden] != 0;
}

bool TeIsCaretShown(TeMemRef record)
{
    return (TeRecordOf(record).attributes & kTeAttrCaretShown) != 0;
}

// With redraw the drawing hook is called around the work. TeSetSelectRange passes false because it
// has already begun drawing itself.
void TeRemoveHighlight(TeMemRef record, bool redraw)
{
    if (redraw)
        BeginDrawing(record);
    TeDocRecord& r = TeRecordOf(record);
    if (r.selection_count != 0) {
        std::int32_t start = 0;
        std::int32_t end = 0;
        // Read before the count is set to zero, since the entries in use depend on the count.
        TeGetSelection(record, &start, &end);
        // The selected text is drawn again as if the selection were a caret.
        const std::uint16_t count = r.selection_count;
        r.selection_count = 0;
        try {
            TeLayoutRange(record, nullptr, start, end, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
        } catch (...) {
            // The count is put back on a failure too; otherwise the ranges would be left looking
            // like a caret.
            TeRecordOf(record).selection_count = count;
            throw;
        }
        TeRecordOf(record).selection_count = count;
    } else {
        TeDrawCursor(record, 4);
    }
    if (redraw)
        EndDrawing(record);
}

void TeHideHighlight(TeMemRef record, bool flag)
{
    // Nothing is drawn when there is neither a range nor a visible caret to take away.
    if (flag && (TeRecordOf(record).selection_count != 0 || TeIsCaretShown(record)))
        TeRemoveHighlight(record, true);
}
