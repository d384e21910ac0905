// The selection list of a record: entries, ranges and their pairs.
#include "TelaText/Engine/Edit/TeSelectList.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Edit/TeTrack.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"

#include <algorithm>
#include <vector>

// Keeps the record's selection as a flat list of points, two per range or two equal ones for a
// caret, with the range count held separately (0 means a caret). Setting a selection pins the
// given offsets to the text, widens them to whole units when modifiers ask, writes the entries
// flagged to be located again, and only then draws. Moving the selection or hiding text ends in
// the same entries, and the query functions read them back as a span or as a block of pairs. An
// anchor offset in the record tells which end of a range stays put while the other moves. For a
// caret the style for typed text is derived again after such changes. Removing the highlight
// redraws the text below it, with the count briefly set to 0.
static_assert(sizeof(TeSelectPoint) == kTeSelectPointBytes);

namespace {

TeStyleRecord& StyleAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, index);
}

// The pointer goes straight into the list's block, so callers fetch it again after resizing the
// list rather than keep an earlier one.
TeSelectPoint* Points(TeMemRef record)
{
    return TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
}

// Entries in use: two for a caret, two per range.
std::int32_t EntriesInUse(TeMemRef record)
{
    // The block may hold more entries than the selection uses, or fewer, so the count is bounded
    // by both. Three ranges give 6 entries, a caret gives 2.
    const std::int32_t count = TeRecordOf(record).selection_count;
    return std::min(count == 0 ? 2 : 2 * count, TeBlockCount(TeRecordOf(record).selection_list));
}

void ClearRemembered(TeMemRef record)
{
    TeRecordOf(record).caret_point = TePoint{0, 0};
}

// Calls the drawing hook with 0 to open drawing; EndDrawing calls it with 1 to close. The two must
// be paired on the same record, with the drawing in between.
void BeginDrawing(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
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
    // The end of a run is the start of the next entry, so the table needs an entry after the last
    // run. That start can lie past the text: with entries at 0, 6 and 20 and a text size of 18,
    // offset 7 has the edges 6 and 18.
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t i = TeFindRun(r.style_runs, offset);
    if (!end)
        return TeBlockPtr<TeRunEntry>(r.style_runs, i)->start;
    return std::min(TeBlockPtr<TeRunEntry>(r.style_runs, i + 1)->start, r.text_size);
}

// The run of characters between characters of the break class around an
// offset.
void BreakClassRun(TeMemRef record, std::int32_t offset, std::int32_t& start, std::int32_t& end)
{
    TeFindControlSpan(record, offset, &start, &end, false);
}

// Widens one end by the first granularity of the modifiers that applies;
// answers whether it was widened.
bool Widen(TeMemRef record, std::int32_t& offset, std::int32_t other, bool end, std::int16_t modifiers)
{
    // An end is widened from the character before it, so that a range ending
    // at a unit start does not take in the next unit.
    const std::int32_t probe = end && offset > other ? offset - 1 : offset;
    // Both bounds begin at the offset itself, and the tests below run in a fixed precedence: word,
    // paragraph, line, break run, style run. If several modifiers are set, the first one decides
    // and the others are ignored.
    std::int32_t start = offset;
    std::int32_t stop = offset;
    if ((modifiers & kTeModWord) != 0) {
        // The query takes the blanks along with the word unless the record's attributes turn smart
        // selection off.
        const bool plain = (TeRecordOf(record).attributes & kTeAttrNoSmartSelection) != 0;
        TeFindBoundary(record, end ? probe : offset, plain ? kTeQueryWord : kTeQueryWordAndBlanks, &start, &stop,
                       !end);
    } else if ((modifiers & kTeModParagraph) != 0) {
        TeGetBoundary(record, probe, &start, &stop);
    } else if ((modifiers & kTeModLine) != 0) {
        TeFindLineBounds(record, probe, &start, &stop);
    } else if ((modifiers & kTeModBreakRun) != 0) {
        BreakClassRun(record, probe, start, stop);
    } else if ((modifiers & kTeModStyleRun) != 0) {
        start = StyleRunEdge(record, probe, false);
        stop = StyleRunEdge(record, probe, true);
    } else {
        return false;
    }
    // Only the bound on the requested side is used, kept between 0 and the text size. With words
    // at 3 to 8 and 8 to 12, the high end 8 of a range from 3 is looked up at 7 and stays 8;
    // looked up at 8 it would jump to 12.
    offset = std::clamp(end ? stop : start, 0, TeRecordOf(record).text_size);
    return true;
}

} // namespace

// Gives one span over all entries in use, whatever order the ends of a range are stored in. Ranges
// 2 to 5 and 9 to 12 are reported as 2 to 12, gap included, so a caller that needs the separate
// ranges must ask for the list instead. Either result may be null.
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

// The ends keep the order they were given in: a start of 9 and an end of 4 are widened as low 4
// and high 9, then stored as 9 and 4. Later code therefore can't assume that the first entry of a
// pair is the lower one.
void TeSetSelectRange(TeMemRef record, std::int32_t start, std::int32_t end, std::int16_t modifiers, bool redraw)
{
    ClearRemembered(record);
    if (redraw) {
        // The old highlight has to come off before the entries change, because removing it works
        // from the selection still in the record.
        BeginDrawing(record);
        TeRemoveHighlight(record, false);
    }
    std::int32_t s = TePinOffset(record, start);
    std::int32_t e = TePinOffset(record, end);
    // The lower end widens to the start of its unit, the higher to the end.
    const bool forward = s <= e;
    // An end given as kTeSelectionStart in an extension is left as pinned and not widened. The
    // test reads the arguments as given, since pinning may already have replaced that value.
    const bool keepLow = (forward ? start : end) == kTeSelectionStart && (modifiers & kTeModExtend) != 0;
    const bool keepHigh = (forward ? end : start) == kTeSelectionStart && (modifiers & kTeModExtend) != 0;
    std::int32_t low = forward ? s : e;
    std::int32_t high = forward ? e : s;
    // The high end is compared with the low end as given, not as widened. For a caret both are
    // equal, so both ends are looked up at the same offset and take in the same unit.
    const std::int32_t givenLow = low;
    const bool lowWidened = !keepLow && Widen(record, low, givenLow, false, modifiers);
    const bool highWidened = !keepHigh && Widen(record, high, givenLow, true, modifiers);
    s = forward ? low : high;
    e = forward ? high : low;
    // Word ends made with the granularity may lose their blanks when listed.
    const bool granular = (modifiers & kTeModWord) != 0 && s != e;
    const std::uint16_t lowFlags = granular && lowWidened ? kTeSelectLocate | kTeSelectGranular : kTeSelectLocate;
    const std::uint16_t highFlags = granular && highWidened ? kTeSelectLocate | kTeSelectGranular : kTeSelectLocate;

    TeDocRecord& r = TeRecordOf(record);
    std::int32_t at = 0;
    // Adding needs a range to add to. On a caret the modifier has no such effect, and the new
    // range takes the caret's two entries.
    const bool added = (modifiers & kTeModAddRange) != 0 && r.selection_count != 0;
    // The range selected again, as a display does to announce it, keeps
    // the anchor an extension left at either end.
    const bool again = r.selection_count == 1 && !added
                       && std::minmax(Points(record)[0].offset, Points(record)[1].offset) == std::minmax(s, e)
                       && (r.extension_anchor == s || r.extension_anchor == e);
    if (added) {
        at = r.selection_count;
        r.selection_count = static_cast<std::uint16_t>(r.selection_count + 1);
    } else {
        r.selection_count = s == e ? 0 : 1;
    }
    // Entries are numbered in pairs. With two ranges in the list the added one has at = 2, needs 6
    // entries and fills numbers 4 and 5.
    const std::int32_t needed = 2 * at + 2;
    if (TeBlockCount(r.selection_list) < needed)
        TeAppendKeepingLocks(r.selection_list, needed - TeBlockCount(r.selection_list), true);
    else if ((modifiers & kTeModAddRange) == 0)
        TeSetBlockCount(r.selection_list, 2);
    // Fetched only now, after the list has been given its final size.
    TeSelectPoint* points = Points(record);
    points[2 * at] = TeNewSelectPoint(s);
    points[2 * at + 1] = TeNewSelectPoint(e);
    // The flags belong to the low and high ends, so they are swapped back to the order in which
    // the ends are stored.
    points[2 * at].flags = forward ? lowFlags : highFlags;
    points[2 * at + 1].flags = forward ? highFlags : lowFlags;
    TeDocRecord& now = TeRecordOf(record);
    // A range set anew extends at the end given last; one added, or set
    // with the extension modifier, keeps the anchor the caller extends from.
    if (now.selection_count == 0 || (!added && !again && (modifiers & kTeModExtend) == 0))
        now.extension_anchor = s;
    // The shape was made for the previous entries and no longer describes the selection.
    TeSetShapeRect(now.highlight_shape, nullptr);
    if (redraw) {
        TeShowSelection(record, kTeCaretShowAfterChange);
        if (TeRecordOf(record).selection_count == 0)
            ClearRemembered(record);
        EndDrawing(record);
    }
    if (TeRecordOf(record).selection_count == 0)
        TeUpdateInsertionStyle(record);
}

// Makes the selection a caret without drawing anything, so a caller has to take the old highlight
// off the screen itself.
void TeCollapseSelection(TeMemRef record, std::int32_t offset)
{
    const std::int32_t at = TePinOffset(record, offset);
    TeDocRecord& r = TeRecordOf(record);
    TeSelectPoint* points = Points(record);
    // When the caret is already at the offset its entries are left alone, which keeps the flags
    // and the rest of what they hold. The anchor and the remembered point are reset either way.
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

// Flags each entry in the block, not just those in use, so that places found before a change are
// looked up again. A shown caret is dealt with first, before the entries are flagged.
void TeMarkSelection(TeMemRef record, bool hide)
{
    TeDocRecord& r = TeRecordOf(record);
    if (hide && r.selection_count == 0 && TeIsCaretShown(record))
        TeDrawCursor(record, 4);
    r.attributes |= kTeAttrChanged;
    const std::int32_t n = TeBlockCount(r.selection_list);
    TeSelectPoint* points = Points(record);
    for (std::int32_t i = 0; i < n; ++i)
        points[i].flags |= kTeSelectLocate;
}

void TeMoveSelection(TeMemRef record, std::int32_t delta, std::int16_t modifiers, bool byLine)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeSelectPoint* points = Points(record);
    // A caret has no staying end of its own, so it becomes the anchor before anything moves.
    if (r.selection_count == 0)
        r.extension_anchor = points[0].offset;
    std::int32_t moving = 0;
    if ((modifiers & kTeModFromAnchor) != 0) {
        // With this modifier the end opposite the anchor moves, whichever direction the delta has.
        // Otherwise the loop below takes the outermost entry in the direction of travel: for a
        // range stored as 12 and 5, a delta of 1 starts from 12 and a delta of -1 from 5.
        moving = TeMovingEntry(record);
    } else if (r.selection_count != 0) {
        // The offsets of a range may be in either order.
        for (std::int32_t i = 1; i < EntriesInUse(record); ++i) {
            if (delta > 0 ? points[i].offset > points[moving].offset : points[i].offset < points[moving].offset)
                moving = i;
        }
    }
    // The sum is made in 64 bits so that a very large delta can't overflow before it is limited.
    // In a text of 20, entry 18 moved by 5 ends at 20.
    const std::int64_t wanted = static_cast<std::int64_t>(points[moving].offset) + delta;
    const std::int32_t target = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, r.text_size));
    const bool extend = (modifiers & (kTeModExtend | kTeModFromAnchor)) != 0;
    if (byLine) {
        // The line above or below is reached through tracking's click and
        // release at the target's caret, one unit down.
        TeRect caret{};
        TeGetCaretRect(record, target, caret);
        TePoint at{caret.top + 1, caret.left};
        const TeDocRecord& d = TeRecordOf(record);
        // Scaling comes before the device origin is added, because the point it is scaled about is
        // given by the scroll position alone.
        if (d.device.display_scale.scale != 0) {
            const TePoint about{-d.scroll_position.v, -d.scroll_position.h};
            TeScalePoint(d.device.display_scale, &about, at);
        }
        at.v += d.device.origin.v;
        at.h += d.device.origin.h;
        constexpr std::int16_t kGranular = kTeModWord | kTeModParagraph | kTeModLine | kTeModStyleRun;
        // Granular modifiers with a range present continue as a drag; otherwise the press is a
        // plain click.
        const std::int16_t verb =
            (modifiers & kGranular) != 0 && d.selection_count != 0 ? kTeTrackDrag : kTeTrackClick;
        const std::int16_t mods = static_cast<std::int16_t>(extend ? modifiers | kTeModExtend : modifiers);
        TeTrackClick(record, at, verb, mods, nullptr, false);
        TeTrackClick(record, at, kTeTrackRelease, mods, nullptr, false);
        return;
    }
    // The range runs from the end that stays to the target.
    const std::int32_t staying = extend ? points[moving ^ 1].offset : target;
    // The target is already final, so no modifiers are passed: nothing is widened, and several
    // ranges are replaced by this one. Nothing is redrawn here.
    TeSetSelectRange(record, staying, target, 0, false);
}

std::int32_t TeMovingEntry(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (r.selection_count == 0)
        return 0;
    // Just the last range counts. With two ranges its entries are 2 and 3: if entry 3 lies at the
    // anchor, 2 is the moving one, otherwise 3.
    const std::int32_t last = 2 * r.selection_count - 1;
    return Points(record)[last].offset == r.extension_anchor ? last - 1 : last;
}

// An empty result is reported as no block rather than a block without entries, so callers must
// test for it. The new block isn't stored in the record; it passes to the caller.
TeMemRef TeMakeSelectList(TeMemRef record, const TeSelectPair* pair, bool expand, bool trim)
{
    const std::vector<TeSelectPair> pairs = TeListRanges(record, pair, expand, trim);
    if (pairs.empty())
        return kTeNoBlock;
    TeMemGlobals& memory = TeGlobalsOf(record);
    // The block made below is allocated under the record's owner for as long as this scope lasts.
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    return TeNewBlockFromBytes(memory, pairs.data(), sizeof(TeSelectPair), static_cast<std::int32_t>(pairs.size()));
}

void TeKeepSelectionOffHiddenText(TeMemRef record)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    const std::int32_t n = EntriesInUse(record);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t o = Points(record)[i].offset;
        const std::int32_t was = o;
        // Moves an offset only when the characters on both sides are hidden, so the edges of
        // hidden text remain valid places. Each pass goes to the end of a style run: with hidden
        // runs 5 to 8 and 8 to 12, offset 6 goes to 8 and then to 12, where it stops.
        while (o > 0 && o < size && TeIsHiddenAt(record, o - 1) && TeIsHiddenAt(record, o))
            o = StyleRunEdge(record, o, true);
        // Fetched again for each entry, after the style lookups. An entry that didn't move keeps
        // its flags as they were.
        TeSelectPoint& p = Points(record)[i];
        p.offset = o;
        if (o != was)
            p.flags |= kTeSelectLocate;
    }
    TeUpdateInsertionStyle(record);
}

bool TeIsHiddenAt(TeMemRef record, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    // Characters with the hidden style count as hidden only while the record's own attribute asks
    // for hiding. The character after the last one doesn't exist and is answered with false, which
    // spares callers a bounds check.
    if ((r.attributes & kTeAttrHiddenText) == 0 || offset < 0 || offset >= r.text_size)
        return false;
    const std::uint16_t index = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindRun(r.style_runs, offset))->index;
    return TeBlockPtr<TeStyleRecord>(r.style_records, index)->attributes[kTeAttrHidden] != 0;
}

bool TeIsCaretShown(TeMemRef record)
{
    return (TeRecordOf(record).attributes & kTeAttrCaretShown) != 0;
}

// A range is erased by laying out its text again, a caret by hiding the cursor. The redraw flag
// only decides whether drawing is opened and closed here, so a caller that passes false for a
// range must have opened it already.
void TeRemoveHighlight(TeMemRef record, bool redraw)
{
    // A caret's drawing opens its own.
    const bool open = redraw && TeRecordOf(record).selection_count != 0;
    if (open)
        BeginDrawing(record);
    TeDocRecord& r = TeRecordOf(record);
    if (r.selection_count != 0) {
        // Once taken off, the highlight stays off until it is drawn again.
        if ((r.highlight_state & kTeHighlightOff) == 0) {
            // Brought up to date before it is copied, since the copy decides which part of the
            // view is drawn again.
            TeRefreshHighlightShape(record);
            const TeDocRecord& d = TeRecordOf(record);
            TeMemGlobals& memory = TeGlobalsOf(record);
            const TeMemRef area = TeNewShape(memory, nullptr);
            TeCopyBlockInto(d.highlight_shape, area);
            // Turns document coordinates into device coordinates: with an origin of 10 and a
            // scroll position of 30, a left edge at 50 lands at 30. A copy is shifted, so the
            // record's own shape stays in document coordinates.
            TeOffsetShape(area, d.device.origin.h - d.scroll_position.h, d.device.origin.v - d.scroll_position.v);
            // The negative inset makes the area one unit taller at the top and bottom.
            TeInsetShape(area, 0, -1);
            if (d.device.display_scale.scale != 0)
                TeScaleShape(area, d.device.display_scale);
            const TeMemRef view = TeNewShape(memory, nullptr);
            TeCopyBlockInto(d.view_area, view);
            TeOffsetShape(view, d.device.origin.h, d.device.origin.v);
            const TeMemRef clip = TeNewShape(memory, nullptr);
            const bool visible = TeSectShapes(area, view, clip) && !TeIsEmptyShape(clip);
            // The text under the highlight is drawn again as if the
            // selection were a caret.
            const std::uint16_t count = d.selection_count;
            // The count must be put back on both ways out. If it stayed 0 after an exception, the
            // record would treat its range as a caret.
            TeRecordOf(record).selection_count = 0;
            try {
                if (visible) {
                    // The overlap was found in device coordinates; the origin is taken off again
                    // before the layout gets it as its clip.
                    TeOffsetShape(clip, -d.device.origin.h, -d.device.origin.v);
                    TeLayoutRange(record, nullptr, 0, -1, clip, nullptr, kTeDrawEraseLines, 0);
                }
            } catch (...) {
                TeRecordOf(record).selection_count = count;
                TeDisposeShape(area);
                TeDisposeShape(view);
                TeDisposeShape(clip);
                throw;
            }
            TeRecordOf(record).selection_count = count;
            // Set even when no part was in view, but not after an exception, so that a later call
            // tries the removal again.
            TeRecordOf(record).highlight_state |= kTeHighlightOff;
            TeDisposeShape(area);
            TeDisposeShape(view);
            TeDisposeShape(clip);
        }
    } else {
        TeDrawCursor(record, kTeCaretHide);
    }
    if (open)
        EndDrawing(record);
}

// Does nothing for a caret that isn't shown, or when the flag is false.
void TeHideHighlight(TeMemRef record, bool flag)
{
    if (flag && (TeRecordOf(record).selection_count != 0 || TeIsCaretShown(record)))
        TeRemoveHighlight(record, true);
}

TeSelectionStandIn::TeSelectionStandIn(TeMemRef record, std::int32_t start, std::int32_t end) : mRecord(record)
{
    TeDocRecord& r = TeRecordOf(record);
    mList = r.selection_list;
    mShape = r.highlight_shape;
    mPreviousShape = r.previous_highlight_shape;
    mCount = r.selection_count;
    mHighlightState = r.highlight_state;
    mAnchor = r.extension_anchor;
    mCaretPoint = r.caret_point;
    mCaretDrawnTop = r.caret_drawn_top;
    mCaretDrawnHeight = r.caret_drawn_height;
    const TeMemRef list = TeDuplicateBlock(mList);
    const TeMemRef shape = TeDuplicateBlock(mShape);
    const TeMemRef previous = TeDuplicateBlockIfAny(mPreviousShape);
    // The duplicate may have fewer than two entries, so it is first grown and then cut to the
    // single pair needed here.
    if (TeBlockCount(list) < 2)
        TeAppendKeepingLocks(list, 2 - TeBlockCount(list), true);
    TeSetBlockCount(list, 2);
    TeSetShapeRect(shape, nullptr);
    TeDocRecord& now = TeRecordOf(record);
    now.selection_list = list;
    now.highlight_shape = shape;
    now.previous_highlight_shape = previous;
    // The ends are sorted before pinning, so here, unlike in TeSetSelectRange, the first entry is
    // the lower one and also the anchor.
    const std::int32_t s = TePinOffset(record, std::min(start, end));
    const std::int32_t e = TePinOffset(record, std::max(start, end));
    TeSelectPoint* points = Points(record);
    points[0] = TeNewSelectPoint(s);
    points[1] = TeNewSelectPoint(e);
    now.selection_count = s == e ? 0 : 1;
    now.extension_anchor = s;
    now.caret_point = TePoint{0, 0};
    now.caret_drawn_height = 0;
}

TeSelectionStandIn::~TeSelectionStandIn()
{
    TeDocRecord& r = TeRecordOf(mRecord);
    TeDisposeBlock(r.selection_list);
    TeDisposeBlock(r.highlight_shape);
    TeDisposeBlockIfAny(r.previous_highlight_shape);
    r.selection_list = mList;
    r.highlight_shape = mShape;
    r.previous_highlight_shape = mPreviousShape;
    r.selection_count = mCount;
    r.highlight_state = mHighlightState;
    r.extension_anchor = mAnchor;
    r.caret_point = mCaretPoint;
    r.caret_drawn_top = mCaretDrawnTop;
    r.caret_drawn_height = mCaretDrawnHeight;
}

// Chooses the style that text typed at the caret will take. A range leaves the earlier choice as
// it is.
void TeUpdateInsertionStyle(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    if (r.selection_count != 0)
        return;
    const std::int32_t caret = TeCaretOffset(record);
    // The character after the caret gives the style unless the boundary hook answers 0, in which
    // case the one before does: a caret at 5 then reads the style at 4. At offset 0 there is
    // nothing before, so the hook isn't asked.
    std::int32_t at = caret;
    if (caret != 0
        && TeCallProc<TeBoundaryHook>(r.hooks.procs[kTeHookBoundary], record, static_cast<TeSelectPair*>(nullptr))
               == 0)
        at = caret - 1;
    // Through a view: the caret moves on every key, and settling the run
    // starts an edit left to add would walk every run after it.
    const std::uint16_t index = TeRunView(r.style_runs).Index(TeFindRun(r.style_runs, at));
    // A copy, so that changes made to it below don't alter a style record that runs of text still
    // use.
    TeStyleRecord style = StyleAt(record, index);
    // The style taken is an object's, after the caret or before it (where
    // its continue procedure keeps the object for one more character after
    // an insertion): what is typed would become part of the object.
    if (TeStripEmbedStyleBefore(record, style, at)) {
        TeRecordOf(record).insertion_style = TeAddStyleRecord(record, kTeNoBlock, kTeReasonInsertion, style);
        return;
    }
    // The style's own procedure may adjust the copy. A nonzero answer means the result has to be
    // stored as a style record of its own; otherwise the existing index is shared.
    if (TeCallProc<TeStyleContinueProc>(style.Proc(kTeStyleContinue), record, &style, caret) != 0) {
        TeRecordOf(record).insertion_style = TeAddStyleRecord(record, kTeNoBlock, kTeReasonInsertion, style);
        return;
    }
    TeRecordOf(record).insertion_style = index;
}

// A caret gives no block at all, so callers must be ready for that.
TeMemRef TeGetSelectList(TeMemRef record, bool paragraphMode)
{
    if (TeRecordOf(record).selection_count == 0)
        return kTeNoBlock;
    return TeMakeSelectList(record, nullptr, paragraphMode, false);
}

bool TeSetAttributes(TeMemRef record, std::uint32_t attributes)
{
    // The lock is held to the end of the function, across the calls that change the record's
    // layout data.
    TeBlockLock lock(record);
    TeDocRecord& r = TeRecordOf(record);
    // A fixed height brings two further attributes with it, added before the comparison with the
    // old value so that switching them on counts as a change.
    if ((attributes & kTeAttrFixedHeight) != 0)
        attributes |= kTeAttrNoWrap | kTeAttrSoftBreaksInline;
    // Whether the device is the globals' copy is the engine's to say.
    attributes = (attributes & ~kTeAttrDeviceCopy) | (r.attributes & kTeAttrDeviceCopy);
    const std::uint32_t old = r.attributes;
    // Stored before the steps below, because the hidden text test they rely on reads the record's
    // attributes.
    r.attributes = attributes;
    if ((attributes & kTeAttrFixedOrigin) != 0)
        r.scroll_position = TePoint{0, 0};
    // The exclusive or leaves the bits that differ, so the steps below run when an attribute is
    // switched on as well as when it is switched off.
    const std::uint32_t changed = old ^ attributes;
    if ((changed & (kTeAttrNoWrap | kTeAttrHiddenText)) != 0) {
        TeInvalidateAllText(record);
        ++TeRecordOf(record).change_counter;
    }
    // Positions are dropped in both directions, but only switching hiding on can leave a selection
    // end inside hidden text.
    if ((changed & kTeAttrHiddenText) != 0) {
        TeDropRecordPositions(record);
        if ((attributes & kTeAttrHiddenText) != 0)
            TeKeepSelectionOffHiddenText(record);
    }
    return attributes != old;
}

// The mask, left and right results are optional. The area is looked up only if one of its sides is
// wanted, at the lower end of the range, or of the selection when no range is given.
void TeGetIndents(TeMemRef record, const TeSelectPair* range, TeIndents& indents, TeIndents* mask,
                  std::int32_t* left, std::int32_t* right)
{
    TeParInfo par;
    TeParInfo parMask;
    TeClearParInfo(par, 0);
    TeClearParInfo(parMask, 0);
    TeGetParInfo(record, range, 0, par, parMask);
    indents = TeIndents{par.left_indent, par.right_indent, par.first_indent};
    if (mask != nullptr)
        *mask = TeIndents{parMask.left_indent, parMask.right_indent, parMask.first_indent};
    if (left != nullptr || right != nullptr) {
        std::int32_t start = 0;
        if (range != nullptr)
            start = std::min(range->start, range->end);
        else
            TeGetSelection(record, &start, nullptr);
        TeRect area{};
        TeAreaRectAt(record, start, -2, area);
        if (left != nullptr)
            *left = area.left;
        if (right != nullptr)
            *right = area.right;
    }
}
