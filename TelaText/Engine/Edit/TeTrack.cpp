// Mouse tracking over a record's selection.
#include "TelaText/Engine/Edit/TeTrack.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Edit/TeCaretMove.h"
#include "TelaText/Engine/Base/TeClock.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeScroll.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Process-wide pacing of auto-scroll: a drag in one record resets it for
// every other.
std::int32_t gAutoScrollSteps = 0;
// Microseconds, as AutoScroll stores TeMilliseconds() * 1000 here. A click resets the step count
// but leaves this time alone, so the gap is still measured from the last scroll of the previous
// drag.
std::int64_t gLastAutoScroll = 0;

// Line record flags of a piece whose last boundary is not offered: it ends
// in a paragraph, soft, column or page break.
constexpr std::uint16_t kPieceEndsInBreak = 0x600C;

// The pointer leads straight into the list's block. Fetch it again after a call that may resize or
// move that block, as ApplyTrackPoint does after TeUnitAround.
TeSelectPoint* Points(TeMemRef record)
{
    return TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
}

// Index of the entry a drag moves. A caret has a count of 0 and lives in entry 0; with one range
// it is entry 1, with two ranges entry 3.
std::int32_t LastEntry(TeMemRef record)
{
    const std::int32_t count = TeRecordOf(record).selection_count;
    return count == 0 ? 0 : 2 * count - 1;
}

std::uint32_t ClassBitsAt(TeMemRef record, std::int32_t offset)
{
    const TeStyleRecord* style = TeGetStyleRecordAt(record, offset);
    // The bits are copied out before the unlock, because style points into the block that is being
    // unlocked.
    const std::uint32_t bits = style->class_bits;
    TeUnlockBlock(TeRecordOf(record).style_records);
    return bits;
}

bool TakesClicks(TeMemRef record, std::int32_t offset)
{
    // The size test comes first: the end of the text has no character, so no style is looked up
    // there.
    return offset < TeRecordOf(record).text_size && (ClassBitsAt(record, offset) & kTeClassTakesClicks) != 0;
}

// The style run that holds an offset.
TeSelectPair StyleRunAround(TeMemRef record, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t i = TeFindRun(r.style_runs, offset);
    // A run ends where the next entry starts, so the run table must hold an entry after the one
    // found. The minimum keeps the end inside the text when that next entry starts beyond it.
    return TeSelectPair{TeBlockPtr<TeRunEntry>(r.style_runs, i)->start,
                        std::min(TeBlockPtr<TeRunEntry>(r.style_runs, i + 1)->start, r.text_size)};
}

// How far the point lies above or below the rectangle's rows.
std::int64_t RowsDistance(const TeRect& r, const TePoint& p)
{
    // The bottom row is exclusive, which is why one is added below. For rows 10..20, v = 7 gives
    // 3, v = 19 gives 0 and v = 20 gives 1. The 64-bit terms keep far apart coordinates from
    // overflowing.
    return p.v < r.top ? static_cast<std::int64_t>(r.top) - p.v
           : p.v >= r.bottom ? static_cast<std::int64_t>(p.v) - r.bottom + 1
                             : 0;
}

// How many times a rectangle must be widened by 8 units on each side
// before it holds the point (0 when it holds it as it is).
std::int64_t WideningsToReach(const TeRect& r, const TePoint& p)
{
    const std::int64_t dh = p.h < r.left ? static_cast<std::int64_t>(r.left) - p.h
                            : p.h >= r.right ? static_cast<std::int64_t>(p.h) - r.right + 1
                                             : 0;
    // Both axes widen together, so the larger distance decides, rounded up to whole steps of 8: a
    // distance of 1 to 8 takes one widening, 9 takes two.
    return (std::max(dh, RowsDistance(r, p)) + 7) / 8;
}

// Empty ranges of the list go: one of several is dropped, a single one
// becomes a caret; every range keeps its lower offset first.
void TidyRanges(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    std::int32_t i = 0;
    // The index advances just past ranges that are kept; after a removal the next range has slid
    // into the same place. From (9,4), (6,6), (10,12) the first is turned into (4,9), the second
    // goes and the third is then examined at index 1. When several ranges are all empty, the last
    // one left becomes the caret.
    while (i < r.selection_count) {
        TeSelectPoint* points = Points(record);
        if (points[2 * i].offset != points[2 * i + 1].offset) {
            if (points[2 * i].offset > points[2 * i + 1].offset)
                std::swap(points[2 * i], points[2 * i + 1]);
            ++i;
            continue;
        }
        if (r.selection_count == 1) {
            points[1] = points[0];
            r.selection_count = 0;
            break;
        }
        const std::int32_t entries = TeBlockCount(r.selection_list);
        // The later entries slide down by one pair. The copy runs forward to a lower place, so the
        // overlap does no harm, and the block is cut afterwards, once its tail has been copied.
        std::copy(points + 2 * i + 2, points + entries, points + 2 * i);
        TeSetBlockCount(r.selection_list, entries - 2);
        r.selection_count = static_cast<std::uint16_t>(r.selection_count - 1);
    }
}

// Applies a located point to the selection: a new selection, or the moving
// end extended by characters or whole units, inverting only what changed.
void ApplyTrackPoint(TeMemRef record, TeSelectPoint point, std::int16_t modifiers, bool extend)
{
    constexpr std::int16_t kGranular = kTeModWord | kTeModParagraph | kTeModLine | kTeModStyleRun | kTeModBreakRun;
    const bool granular = (modifiers & kGranular) != 0;
    if (granular) {
        point.flags |= kTeSelectGranular;
        point.unit_start = point.offset;
        point.unit_end = point.offset;
    }
    TeDocRecord& r = TeRecordOf(record);
    // A caret is not part of the highlight shape, so the shape difference drawn at the end would
    // not erase it. It comes off here, unless a plain point lands on the caret's own offset.
    if (r.selection_count == 0 && (granular || Points(record)[0].offset != point.offset))
        TeRemoveHighlight(record, false);
    TeRefreshHighlightShape(record);
    // The old shape must be saved before any entry changes, since the difference drawn at the end
    // is taken against this copy.
    TeCopyBlockInto(TeRecordOf(record).highlight_shape, TeRecordOf(record).previous_highlight_shape);

    if (!extend) {
        // A count of 0 stands for a fresh selection, which starts as a caret in two entries.
        // Adding to one range gives a count of 2, a block of six entries and last = 2, so the new
        // range fills entries 2 and 3 and LastEntry finds its second end at 3.
        const std::int32_t count = (modifiers & kTeModAddRange) != 0 ? TeRecordOf(record).selection_count + 1 : 0;
        TeSetBlockCount(TeRecordOf(record).selection_list, 2 * count + 2);
        TeRecordOf(record).selection_count = static_cast<std::uint16_t>(count);
        const std::int32_t last = count == 0 ? 0 : 2 * count - 2;
        TeSelectPoint* points = Points(record);
        points[last] = point;
        points[last + 1] = point;
        if (granular) {
            std::int32_t start = point.offset;
            std::int32_t end = point.offset;
            TeUnitAround(record, point.offset, modifiers, false, start, end);
            // TeUnitAround may have moved the list, so the pointer is taken again before it is
            // written through.
            points = Points(record);
            for (TeSelectPoint* p : {&points[last], &points[last + 1]}) {
                p->unit_start = start;
                p->unit_end = end;
            }
            // The offsets now differ from the place the point was located at, hence the locate
            // flag on both ends. Clicking at 7 in a word 5..9 selects 5..9.
            points[last].offset = start;
            points[last + 1].offset = end;
            points[last].flags |= kTeSelectLocate;
            points[last + 1].flags |= kTeSelectLocate;
            if ((modifiers & kTeModBreakRun) != 0)
                points[last + 1].flags |= kTeSelectLineEndSide;
            TeDocRecord& d = TeRecordOf(record);
            // The first two hold the unit the drag began on, which must stay selected; the last
            // two hold the unit reached most recently, so a later step can tell whether anything
            // changed.
            d.drag_units[0] = start;
            d.drag_units[1] = end;
            d.drag_units[2] = start;
            d.drag_units[3] = end;
        }
    } else {
        // Extending from a caret needs two ends, so the caret entry is doubled: the first stays
        // put while the second moves.
        if (TeRecordOf(record).selection_count == 0) {
            TeSetBlockCount(TeRecordOf(record).selection_list, 2);
            Points(record)[1] = Points(record)[0];
        }
        const std::int32_t lastRange = std::max<std::int32_t>(TeRecordOf(record).selection_count - 1, 0);
        TeSelectPoint* points = Points(record);
        TeSelectPoint* anchor = &points[2 * lastRange];
        TeSelectPoint* moving = &points[2 * lastRange + 1];
        const bool swappable = (modifiers & kTeModExtend) != 0 && TeRecordOf(record).selection_count != 0
                               && (anchor->flags & kTeSelectColumn) == 0;
        // Swapping depends on the extend modifier, so a plain drag keeps moving the same end even
        // when it crosses the other. A column selection does not swap either.
        if (swappable) {
            // From the anchor, the end at the extension anchor has to stay: with range 4..10 and
            // anchor 10, the entries swap and 4 moves. Otherwise the end nearer to the point
            // moves: for 4..10, point 5 moves the 4, while point 7 is equally far from both and
            // moves the second entry.
            const bool swap = (modifiers & kTeModFromAnchor) != 0
                                  ? anchor->offset < TeRecordOf(record).extension_anchor
                                        && moving->offset >= TeRecordOf(record).extension_anchor
                                  : std::abs(point.offset - anchor->offset) < std::abs(point.offset - moving->offset);
            if (swap)
                std::swap(*anchor, *moving);
        }
        if (!granular) {
            *moving = point;
        } else {
            TeDocRecord& d = TeRecordOf(record);
            // Whether the selection currently runs backwards is decided before the unit is looked
            // up, because for words and style runs the lookup takes the direction into account.
            const bool before = moving->offset < anchor->offset
                                || (moving->offset == anchor->offset && point.offset < anchor->offset);
            const bool leading = before && (modifiers & (kTeModStyleRun | kTeModWord)) != 0;
            std::int32_t start = point.offset;
            std::int32_t end = point.offset;
            TeUnitAround(record, point.offset, modifiers, leading, start, end);
            points = Points(record);
            anchor = &points[2 * lastRange];
            moving = &points[2 * lastRange + 1];
            moving->unit_start = start;
            moving->unit_end = end;
            // While the pointer stays within the unit reached last, both ends keep their offsets.
            if (start != d.drag_units[2] || end != d.drag_units[3]) {
                d.drag_units[2] = start;
                d.drag_units[3] = end;
                const std::int32_t anchorStart = d.drag_units[0];
                const std::int32_t anchorEnd = d.drag_units[1];
                const bool pointBefore = point.offset < anchorStart;
                // The moving end takes the far edge of the unit reached. With the drag begun on
                // 5..9, reaching 10..14 moves it to 14 and the anchor sits at 5, giving 5..14.
                // Reaching 0..4 moves it to 0 and the anchor goes to 9, giving 0..9.
                if (pointBefore)
                    moving->offset = end <= anchorStart ? start : end;
                else
                    moving->offset = start >= anchorEnd ? end : start;
                // The line-end side belongs to the higher end of a break-class selection. As the
                // ends may have changed roles since the last step, it is taken off here and given
                // below to whichever end is now the higher.
                anchor->flags = static_cast<std::uint16_t>(anchor->flags & ~kTeSelectLineEndSide);
                moving->flags = kTeSelectLocate | kTeSelectGranular;
                // The anchor's whole unit stays selected.
                if (moving->offset < anchor->offset || pointBefore) {
                    if ((modifiers & kTeModBreakRun) != 0)
                        anchor->flags |= kTeSelectLineEndSide;
                    if (anchor->offset < anchorEnd) {
                        anchor->offset = anchorEnd;
                        anchor->flags |= kTeSelectLocate;
                    }
                    // Limits the moving end to the near edge of the first unit. Coming back into
                    // 5..9 from the left leaves it at 5 with the anchor at 9, so exactly the first
                    // unit is selected.
                    moving->offset = std::min(moving->offset, anchorStart);
                } else {
                    if ((modifiers & kTeModBreakRun) != 0)
                        moving->flags |= kTeSelectLineEndSide;
                    if (anchor->offset > anchorStart) {
                        anchor->offset = anchorStart;
                        anchor->flags |= kTeSelectLocate;
                    }
                    moving->offset = std::max(moving->offset, anchorEnd);
                }
            }
        }
        if ((modifiers & kTeModColumn) != 0) {
            // Both ends carry the column flag, and both are located again because an end set
            // earlier in the drag may have been placed as ordinary text.
            for (TeSelectPoint* p : {anchor, moving}) {
                p->flags |= kTeSelectColumn | kTeSelectLocate;
                if ((modifiers & kTeModBreakRun) != 0)
                    p->flags |= kTeSelectColumnBreak;
            }
        }
    }
    // Equal ends make a single range a caret, different ends (a word or a
    // paragraph clicked) a caret a range.
    TeDocRecord& d = TeRecordOf(record);
    // With several ranges the count is left alone even if the last one is empty for the moment;
    // TidyRanges drops such ranges on release.
    if (d.selection_count <= 1)
        d.selection_count = Points(record)[0].offset == Points(record)[1].offset ? 0 : 1;
    // Only the difference between the old and the new highlight is drawn.
    TeSetShapeRect(TeRecordOf(record).highlight_shape, nullptr);
    TeRefreshHighlightShape(record);
    TeInvertShapeChange(record, TeRecordOf(record).previous_highlight_shape, TeRecordOf(record).highlight_shape);
    // A range means highlighting is in force again, so the off bit is cleared. A caret has no
    // shape to invert and is shown through the cursor hook instead.
    if (TeRecordOf(record).selection_count != 0)
        TeRecordOf(record).highlight_state &= static_cast<std::uint16_t>(~kTeHighlightOff);
    else
        TeCallProc<TeCursorHook>(TeRecordOf(record).hooks.procs[kTeHookCursor], record, Points(record),
                                 kTeCaretShow);
}

// A tracking step handed to the click procedure of the style at offset.
std::int32_t StyleClick(TeMemRef record, std::int32_t offset, std::int16_t verb, const TePoint& point,
                        std::int16_t modifiers, void* context)
{
    // The style is copied and the block unlocked before the call, so the click procedure runs
    // without a lock held on the styles by this function.
    const TeStyleRecord style = *TeGetStyleRecordAt(record, offset);
    TeUnlockBlock(TeRecordOf(record).style_records);
    TeWalk walk(record, offset, false);
    return TeCallProc<TeStyleClickProc>(style.Proc(kTeStyleClick), record, verb, &Points(record)[LastEntry(record)],
                                        &point, walk.get(), nullptr, nullptr, modifiers, context);
}

// The auto-scroll test of a drag step: outside the view, paced steps of
// the auto-scroll hook.
void AutoScroll(TeMemRef record, const TePoint& viewPoint, TePoint& enginePoint)
{
    const TeDocRecord& r = TeRecordOf(record);
    TeRect view = TeGetShapeBounds(r.view_area);
    TeOffsetRect(view, r.device.origin.h, r.device.origin.v);
    if ((r.attributes & kTeAttrScaledView) != 0 && r.device.display_scale.scale != 0)
        TeScaleRect(r.device.display_scale, nullptr, view);
    // An axis with scrolling switched off is given a coordinate just inside the view. It then
    // neither starts a scroll nor adds to its direction.
    TePoint p = viewPoint;
    if ((r.scroll_flags & kTeScrollHorizontalOff) != 0)
        p.h = view.left + 1;
    if ((r.scroll_flags & kTeScrollVerticalOff) != 0)
        p.v = view.top + 1;
    if (TePointInRect(p, view)) {
        gAutoScrollSteps = 0;
        return;
    }
    // The first 8 steps use the slow gap, the next 16 the fast one, and from step 24 on any
    // advance of the clock is enough. Moving back into the view resets the count, so the next
    // excursion starts slowly again.
    const std::int64_t gap = gAutoScrollSteps < 8 ? kTeAutoScrollSlowGap : gAutoScrollSteps < 24 ? kTeAutoScrollFastGap : 0;
    const std::int64_t now = TeMilliseconds() * 1000;
    // Compared as unsigned, a clock that has gone back gives a huge difference and lets the step
    // through, so scrolling does not stall until the clock catches up.
    if (static_cast<std::uint64_t>(now - gLastAutoScroll) <= static_cast<std::uint64_t>(gap))
        return;
    gLastAutoScroll = now;
    ++gAutoScrollSteps;
    // The sign is the direction the contents travel, not the pointer: past the left or top edge it
    // is 1, past the right or bottom edge -1. In a corner both axes scroll.
    const std::int16_t h = p.h < view.left ? 1 : p.h >= view.right ? -1 : 0;
    const std::int16_t v = p.v < view.top ? 1 : p.v >= view.bottom ? -1 : 0;
    TeCallProc<TeAutoScrollHook>(r.hooks.procs[kTeHookAutoScroll], record, h, v, &enginePoint,
                                 r.autoscroll_draw_mode);
    // The scrolled view is drawn before the selection changes.
    TeEndDrawing(record);
    // The bracket is opened again because TeTrackClick, which opened the first one, will still
    // close one at its end.
    TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
}

// A click or release on a link of either list.
std::int32_t ClickLink(TeMemRef record, std::int16_t verb, std::int16_t modifiers)
{
    std::int32_t at = 0;
    // The lowest offset of the selection decides which link is hit, so a selection that begins
    // inside a link counts as being on it.
    TeGetSelection(record, &at, nullptr);
    for (const TeMemRef list : {TeRecordOf(record).link_list_a, TeRecordOf(record).link_list_b}) {
        const std::int32_t n = TeBlockCount(list);
        // The last entry of a list closes it and is not tried as a link. Links without a procedure
        // are passed over and the search goes on, so the first match with a procedure wins, list a
        // before list b.
        for (std::int32_t i = 0; i + 1 < n; ++i) {
            // The procedure gets a copy of the record, so the link passed to it and the start
            // returned below hold even if it changes the list.
            TeLinkRecord link = *TeBlockPtr<TeLinkRecord>(list, i);
            if (at < link.start || at >= link.end || link.procedure == kTeNoBlock)
                continue;
            const std::int16_t linkVerb = verb == kTeTrackRelease ? 2 : (modifiers & kTeModWord) != 0 ? 1 : 0;
            void* data = link.name;
            TeMemRef copy = kTeNoBlock;
            if (link.long_name != kTeNoBlock) {
                // The long name is handed over as a locked duplicate, disposed of on the normal
                // path and when the procedure throws.
                copy = TeDuplicateBlock(link.long_name);
                data = TeLockBlock(copy);
            }
            std::int32_t answer = 0;
            try {
                answer = TeCallProc<TeLinkProc>(link.procedure, record, &link, linkVerb, link.start, data);
            } catch (...) {
                TeDisposeBlockIfAny(copy);
                throw;
            }
            TeDisposeBlockIfAny(copy);
            (void)answer;
            // The complement keeps a link at offset 0 apart from the 0 that means no link: start 0
            // returns -1, start 12 returns -13. The caller gets the start back by complementing
            // again. The procedure's own answer has no influence.
            return ~link.start;
        }
    }
    return 0;
}

} // namespace

// Unlike a click, this also clears the time of the last scroll, so no gap carries over from an
// earlier drag.
void TeResetAutoScroll()
{
    gAutoScrollSteps = 0;
    gLastAutoScroll = 0;
}

// Clicks and drags turn the view point into a text position through the point-to-offset hook, then
// offer it to the style's click procedure or apply it to the selection. A release locates nothing:
// it finishes with the entry left by the last step and tidies the ranges. Steps are expected in
// the order click, drags, release, since the click sets the anchor, the units and the style
// ownership that the others read.
std::int32_t TeTrackClick(TeMemRef record, const TePoint& point, std::int16_t verb, std::int16_t modifiers,
                          void* context, bool autoScroll)
{
    TeFlushKeys(record);
    if (verb == kTeTrackClick) {
        gAutoScrollSteps = 0;
        TeRecordOf(record).scroll_flags |= kTeScrollTrackingMouse;
        // From a caret, an extending click grows the selection from where the caret stands. With a
        // range, the earlier anchor is kept.
        if (TeRecordOf(record).selection_count == 0)
            TeRecordOf(record).extension_anchor = Points(record)[0].offset;
    }
    TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
    std::int32_t result = 0;
    // A copy, since the hooks and procedures called below may change the list. A release still
    // needs the entry as it was when the step began.
    const TeSelectPoint movingAtStart = Points(record)[LastEntry(record)];
    const bool ownedByStyle = (movingAtStart.flags & kTeSelectTakesClicks) != 0;
    try {
        TePoint engine{};
        TeViewToEnginePoint(record, point, nullptr, engine);
        if (verb == kTeTrackDrag) {
            if (autoScroll && !ownedByStyle) {
                AutoScroll(record, point, engine);
                // Scrolling may change which part of the text lies under the pointer, so the
                // unchanged view point is converted again, replacing whatever the scroll left in
                // engine.
                TeViewToEnginePoint(record, point, nullptr, engine);
            }
            const std::int32_t anchor = TeRecordOf(record).extension_anchor;
            // A drag begun in a style that confines drags is held inside that style run's
            // rectangle, however far the pointer strays.
            if (anchor < TeRecordOf(record).text_size && (ClassBitsAt(record, anchor) & kTeClassConfineDrags) != 0) {
                const TeSelectPair run = StyleRunAround(record, anchor);
                TeRect bounds{};
                TeGetRangeBounds(record, run, false, false, bounds);
                // The upper limit is raised to the lower one for tiny rectangles, as std::clamp
                // needs its limits in order: top 10 and bottom 12 give 11 for both.
                engine.v = std::clamp(engine.v, bounds.top + 1, std::max(bounds.top + 1, bounds.bottom - 2));
                engine.h = std::clamp(engine.h, bounds.left + 1, std::max(bounds.left + 1, bounds.right - 2));
            }
        }
        if (verb != kTeTrackRelease) {
            TeSelectPoint located = TeNewSelectPoint(0);
            const std::int16_t flag = (modifiers & (kTeModBreakRun | kTeModCharUnder)) != 0 ? kTePointCharUnder : 0;
            TeCallProc<TePointToOffsetHook>(TeRecordOf(record).hooks.procs[kTeHookPointToOffset], record, &engine,
                                            flag, &located);
            TeRecordOf(record).caret_point = TePoint{0, 0};
            std::int16_t mods = modifiers;
            // Text that is selected whole is taken by style run. A word, paragraph, line or
            // break-run modifier given as well still wins, because TeUnitAround drops the style
            // run when another unit is asked for.
            if (located.offset < TeRecordOf(record).text_size
                && (ClassBitsAt(record, located.offset) & kTeClassSelectWhole) != 0)
                mods |= kTeModStyleRun;
            if (verb == kTeTrackClick)
                TeRecordOf(record).attributes |= kTeAttrChanged;
            // A click asks the style under it; a drag follows whoever took the click. Dragging
            // across another style that takes clicks therefore does not hand the drag over to it.
            const bool styleClick = verb == kTeTrackClick ? (located.flags & kTeSelectTakesClicks) != 0 : ownedByStyle;
            if (styleClick && located.offset < TeRecordOf(record).text_size) {
                if (verb == kTeTrackClick && (modifiers & kTeModExtend) == 0) {
                    // The selection becomes a caret before the procedure runs, and both entries
                    // carry the flag. The next step finds it through LastEntry and treats the drag
                    // or release as the style's.
                    TeRemoveHighlight(record, false);
                    TeCollapseSelection(record, located.offset);
                    Points(record)[0].flags |= kTeSelectTakesClicks;
                    Points(record)[1] = Points(record)[0];
                }
                result = StyleClick(record, located.offset, verb, engine, mods, context);
            }
            if (result == 0) {
                // An answer of 0 declines the step, and ordinary selection takes over. After a
                // declined plain click the entries no longer carry the flag, so the drags that
                // follow select text as usual.
                located.flags = static_cast<std::uint16_t>(located.flags & ~kTeSelectTakesClicks);
                const bool extend = verb == kTeTrackDrag || (modifiers & kTeModExtend) != 0;
                ApplyTrackPoint(record, located, mods, extend);
                // Taken after the point is applied, so that widening counts: a fresh word click at
                // 7 in 5..9 anchors later extensions at 5.
                if (!extend)
                    TeRecordOf(record).extension_anchor = Points(record)[0].offset;
            }
        } else {
            // The release goes to the style at the last moving entry, not to the text under the
            // pointer.
            if (ownedByStyle && movingAtStart.offset < TeRecordOf(record).text_size) {
                result = StyleClick(record, movingAtStart.offset, verb, engine, modifiers, context);
            }
            // During a drag the ends may stand in reverse order; from here on the lower one comes
            // first, also for the notification below.
            TidyRanges(record);
            if (TeRecordOf(record).selection_count == 0) {
                TeUpdateInsertionStyle(record);
                TeRecordOf(record).caret_point = TePoint{0, 0};
            }
            TeRecordOf(record).scroll_flags &= ~kTeScrollTrackingMouse;
        }
        const std::int32_t last = LastEntry(record);
        TeSelectPoint* points = Points(record);
        // The hook receives the two ends of the last range, for instance entries 2 and 3 of two
        // ranges. For a caret both pointers lead to entry 0.
        TeCallProc<TeClickNotifyHook>(TeRecordOf(record).hooks.procs[kTeHookClickNotify], record, verb, modifiers,
                                      result, &points[last == 0 ? 0 : last - 1], &points[last]);
    } catch (...) {
        TeEndDrawing(record);
        throw;
    }
    TeEndDrawing(record);
    // Links are tried after the drawing bracket is closed, and just when no style procedure took
    // the step. Drags do not reach them.
    if (result == 0 && verb != kTeTrackDrag)
        result = ClickLink(record, verb, modifiers);
    return result;
}

// The search narrows from block to line piece to character boundary, by distance at each stage.
// The boundary found is then moved off places where the caret may not stand and located on its
// line, which can change the offset once more.
void TeDefaultPointToOffset(TeMemRef record, const TePoint* point, std::int16_t flags, TeSelectPoint* out)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t blocks = TeBlockCount(r.text_blocks);
    // Lines are built as far as the point reaches; the blocks after the
    // first one below it lie further off, and may still wait to be placed.
    bool anyText = false;
    std::int32_t reached = blocks - 1;
    for (std::int32_t b = 0; b < blocks; ++b) {
        TeRebuildBlockLines(record, b, nullptr, true);
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        if (block.end > block.start) {
            anyText = true;
            // The first block below the point is still included in the search, because its top may
            // be nearer than the bottom of the block above.
            if (block.bounds.top > point->v) {
                reached = b;
                break;
            }
        }
    }
    *out = TeNewSelectPoint(0);
    out->flags = 0;
    out->point_v = point->v;
    out->point_h = point->h;
    // Without text the answer is offset 0 with the point as it was given.
    if (!anyText)
        return;
    const TeDocRecord& d = TeRecordOf(record);
    TeRect limit = TeGetShapeBounds(d.page_area);
    // The area is at least one unit high, so that bottom - 1 below still lies inside it when the
    // text has no height.
    limit.bottom = std::max(d.doc_extent.bottom, limit.top + 1);
    const bool rtl = TeSystemDirection(record, nullptr) == -1;
    TePoint p = *point;
    // A point below the text is read as the end of the last row, one above it as the beginning of
    // the first. In an area 500 wide and 300 high, left to right, v = 400 becomes v 299, h 499;
    // right to left, h becomes 1.
    if (p.v >= limit.bottom) {
        p.v = limit.bottom - 1;
        p.h = rtl ? limit.left + 1 : limit.right - 1;
    } else if (p.v < limit.top) {
        p.v = limit.top + 1;
        p.h = rtl ? limit.right - 1 : limit.left + 1;
    }
    p.h = std::clamp(p.h, limit.left, limit.right);
    out->point_v = p.v;
    out->point_h = p.h;

    // The blocks that hold the point; when none does, every block's
    // rectangle widens by 8 units on each side, again and again, until some
    // do. Their lines are searched the same way, each block's from its last
    // line back: the first line reached holds the point.
    std::vector<std::int32_t> hits;
    std::int64_t least = -1;
    for (std::int32_t b = 0; b <= reached; ++b) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        if (block.end <= block.start || (block.flags & (kTeBlockHidden | 0x0100)) != 0)
            continue;
        const std::int64_t steps = WideningsToReach(block.bounds, p);
        // Blocks needing equally many widenings are kept together and their lines compared below.
        // Distances 3 and 8 both take one step and tie, while 9 takes two and is dropped.
        if (least < 0 || steps < least) {
            least = steps;
            hits.clear();
        }
        if (steps == least)
            hits.push_back(b);
    }
    if (hits.empty())
        return;
    std::int32_t found = -1;
    std::int32_t piece = -1;
    least = -1;
    for (std::int32_t b : hits) {
        const TeTextBlock& candidate = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        const auto* candidateLines = TeBlockPtr<TeLineRecord>(candidate.lines);
        std::int32_t end = 0;
        while (end < TeBlockCount(candidate.lines) && candidateLines[end].flags != kTeLineTerminator)
            ++end;
        std::optional<decltype(candidateLines->area_index)> areaIndex;
        TeRect area{};
        // As a line must be strictly nearer to replace the best, a tie within a block goes to the
        // later line, and a tie between blocks to the block searched first.
        for (std::int32_t l = end - 1; l >= 0; --l) {
            // A line is drawn across its area rectangle: the blank before
            // its first piece and after its last is that line's.
            const TeLineRecord& segment = candidateLines[l];
            TeRect row = segment.bounds;
            // Widening the row to its area moves only its sides: a line
            // whose rows alone lie no nearer than the best so far cannot
            // win, and a long block's area lookups are most of the walk.
            if (least >= 0 && (RowsDistance(row, p) + 7) / 8 >= least)
                continue;
            // A page's lines follow one another in one area.
            if (segment.area_index != areaIndex) {
                areaIndex = segment.area_index;
                area = TeAreaRectOf(record, static_cast<std::int32_t>(segment.area_index));
            }
            if (area.right > area.left) {
                if ((segment.flags & kTeLineFirst) != 0)
                    row.left = std::min(row.left, area.left);
                if ((segment.flags & kTeLineEnd) != 0 || l + 1 == end)
                    row.right = std::max(row.right, area.right);
            }
            const std::int64_t steps = WideningsToReach(row, p);
            if (least < 0 || steps < least) {
                least = steps;
                found = b;
                piece = l;
            }
        }
    }
    if (found < 0)
        return;
    // Copied, so that calls below which may move the block list do not affect it. The line entries
    // are read just before those calls.
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, found);
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t count = TeBlockCount(block.lines);
    const TeLineRecord line = lines[piece];
    const bool endsLine = (line.flags & kTeLineEnd) != 0 || piece + 1 >= count
                          || lines[piece + 1].flags == kTeLineTerminator;
    // Piece offsets count from the block's start. In a block 100..140 with pieces at 0 and 25, the
    // first spans 0..25 and the second 25..40, the last one ending with the block.
    const std::int32_t pieceStart = line.offset;
    const std::int32_t pieceEnd =
        piece + 1 < count && lines[piece + 1].flags != kTeLineTerminator ? lines[piece + 1].offset
                                                                          : block.end - block.start;
    std::int32_t offset = block.start + pieceStart;
    bool side = false;
    if (offset < TeRecordOf(record).text_size) {
        TeMemRef positions = kTeNoBlock;
        const std::int32_t* pos = TeGetBlockPositions(record, block, positions, nullptr);
        const bool under = (flags & kTePointCharUnder) != 0 || TakesClicks(record, block.start + pieceStart);
        std::int32_t last = pieceEnd;
        // The boundary behind a break lies on the next line, so it is left out: a click in the
        // blank after a paragraph lands before its break.
        if ((line.flags & kPieceEndsInBreak) != 0 && last > pieceStart)
            --last;
        std::int32_t best = pieceStart;
        std::int64_t bestScore = std::abs(static_cast<std::int64_t>(p.h) - line.bounds.left);
        if (under)
            bestScore = std::abs(static_cast<std::int64_t>(line.bounds.right) - p.h);
        for (std::int32_t o = pieceStart + 1; o <= last; ++o) {
            const std::int32_t x = line.bounds.left + pos[o] - pos[pieceStart];
            if (under && x > p.h)
                break;
            const std::int64_t score = std::abs(static_cast<std::int64_t>(p.h) - x);
            // On a tie the later boundary wins. With characters 10 wide from 0 and no
            // character-under request, h = 14 picks the boundary at 10, and h = 15 the one at 20.
            if (score <= bestScore) {
                best = o;
                bestScore = score;
            }
        }
        TeReleasePositions(record, positions);
        offset = block.start + best;
        // An offset at a wrapped line's end is also the start of the next line. The flag records
        // that this line's end was meant.
        side = best == pieceEnd && endsLine;
    }
    // The end of a block that is not the end of the text is the next
    // block's start.
    if (offset == block.end && offset < TeRecordOf(record).text_size && !side)
        side = false;
    out->offset = offset;
    out->unit_start = offset;
    out->unit_end = offset;
    out->flags = side ? kTeSelectLineEndSide : 0;
    if (TakesClicks(record, block.start + pieceStart))
        out->flags |= kTeSelectTakesClicks;
    // This may move the offset off hidden text or a place the caret skips, so it has to come
    // before the point is located.
    if ((flags & kTePointAnyPosition) == 0)
        TeKeepCaretAllowed(record, out->offset);
    // Locating may overwrite the flags, the point and the offset. The click flag and the searched
    // point are therefore saved and put back, while the units follow the offset as located.
    const std::uint16_t keep = out->flags & kTeSelectTakesClicks;
    const TePoint at{out->point_v, out->point_h};
    TeLocateSelectPoint(record, *out);
    out->unit_start = out->offset;
    out->unit_end = out->offset;
    out->point_v = at.v;
    out->point_h = at.h;
    out->flags |= keep;
}

void TeDefaultAutoScroll(TeMemRef record, std::int16_t horizontal, std::int16_t vertical, TePoint* point,
                         std::int16_t drawMode)
{
    // The point is shifted by the distance really scrolled, which can be less than was asked near
    // the end of the text. A scroll position going from 40 to 56 adds 16 to v.
    const TePoint before = TeRecordOf(record).scroll_position;
    TeScrollByUnits(record, horizontal, vertical, TeResolveDrawMode(drawMode, kTeDrawBracketed9));
    if (point != nullptr && (TeRecordOf(record).attributes & kTeAttrFixedOrigin) != 0) {
        point->v += TeRecordOf(record).scroll_position.v - before.v;
        point->h += TeRecordOf(record).scroll_position.h - before.h;
    }
}

// The result tells whether the offset changed, and pinning it into the text counts as a change
// too.
bool TeKeepCaretAllowed(TeMemRef record, std::int32_t& offset)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    const std::int32_t was = offset;
    offset = std::clamp(offset, 0, size);
    // Both ends of the text are accepted as they are, and the walks below stop when they reach
    // one.
    if (offset > 0 && offset < size) {
        const TeSelectPair run = StyleRunAround(record, offset);
        const TeStyleRecord* style = TeGetStyleRecordAt(record, offset);
        const std::int32_t charSize = style->char_size + 1;
        TeUnlockBlock(TeRecordOf(record).style_records);
        // An offset inside a character goes to the nearer edge, or forward from the middle. In a
        // run of 4-byte characters starting at 0, offset 5 steps back and 6 steps forward. With
        // single bytes the step is forward.
        const std::int32_t step = (offset - run.start) % charSize < charSize / 2 ? -1 : 1;
        if ((TeRecordOf(record).attributes & kTeAttrHiddenText) != 0) {
            while (offset < size && TeIsHiddenAt(record, offset))
                offset = StyleRunAround(record, offset).end;
        }
        // The guard allows no more steps than the text has bytes, which bounds the walk.
        std::int32_t guard = size;
        while (offset > 0 && offset < size && guard-- > 0 && TeCaretSkips(record, offset))
            offset += step;
    }
    return offset != was;
}

void TeUnitAround(TeMemRef record, std::int32_t offset, std::int16_t modifiers, bool leading, std::int32_t& start,
                  std::int32_t& end)
{
    // When no unit applies, the result is this empty span at the offset. That includes mixtures
    // such as word with paragraph, which match no case below.
    start = offset;
    end = offset;
    std::int16_t units = modifiers & (kTeModWord | kTeModParagraph | kTeModLine | kTeModStyleRun | kTeModBreakRun);
    // The style run gives way to another unit. This precedes the break-run test, so a break run
    // with a style run still finds its span, whereas one with a word returns empty.
    if ((units & kTeModStyleRun) != 0 && units != kTeModStyleRun)
        units = static_cast<std::int16_t>(units & ~kTeModStyleRun);
    if ((units & kTeModBreakRun) != 0) {
        if (units == kTeModBreakRun)
            TeFindControlSpan(record, offset, &start, &end, leading);
        return;
    }
    switch (units) {
    case kTeModWord: {
        const bool plain = (TeRecordOf(record).attributes & kTeAttrNoSmartSelection) != 0;
        TeFindBoundary(record, TePinOffset(record, offset), plain ? kTeQueryWord : kTeQueryWordAndBlanks, &start,
                       &end, leading);
        break;
    }
    case kTeModParagraph:
        TeGetBoundary(record, offset, &start, &end);
        break;
    case kTeModLine:
        TeFindLineBounds(record, offset, &start, &end);
        break;
    case kTeModStyleRun: {
        // The end of the text belongs to the last run: with size 20, offset 20 looks up 19. In an
        // empty text the lookup is at 0.
        const TeSelectPair run = StyleRunAround(record, std::min(offset, std::max(TeRecordOf(record).text_size - 1, 0)));
        start = run.start;
        end = run.end;
        break;
    }
    default:
        break;
    }
}

std::int16_t TePointInfo(TeMemRef record, const TePoint& view, const TePoint* extra)
{
    const TeDocRecord& r = TeRecordOf(record);
    std::int16_t bits = 0;
    TeRect viewRect = TeGetShapeBounds(r.view_area);
    TeOffsetRect(viewRect, r.device.origin.h, r.device.origin.v);
    if ((r.attributes & kTeAttrScaledView) != 0 && r.device.display_scale.scale != 0)
        TeScaleRect(r.device.display_scale, nullptr, viewRect);
    if (TePointInRect(view, viewRect))
        bits |= kTePointInView;
    TePoint engine{};
    TeViewToEnginePoint(record, view, extra, engine);
    TePoint offset{};
    const bool paged = (r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0;
    // With repeated pages the offset is that of the page concerned, and the tests below subtract
    // it. Otherwise it stays zero and the page area is tested where it stands.
    if (paged)
        TePageIndexAt(record, engine, nullptr, offset);
    if (TePointInShape(r.page_area, engine, &offset, nullptr, nullptr) != 0) {
        bits |= kTePointInPage;
        if (engine.v < r.doc_extent.bottom)
            bits |= kTePointOnText;
    } else if (paged) {
        const TeRect page = TeGetShapeBounds(r.page_area);
        const TePoint inPage{engine.v - offset.v, engine.h - offset.h};
        // Beyond the page's bottom or right edge, yet before the next page, lies the gap. With a
        // page area from 0 to 100 and a page offset of 120, v = 230 is 110 within the page and so
        // in the gap.
        if (inPage.v >= page.bottom || inPage.h >= page.right)
            bits |= kTePointInPageGap;
    }
    if (r.exclusion_area != kTeNoBlock && TePointInShape(r.exclusion_area, engine, nullptr, nullptr, nullptr) != 0)
        bits |= kTePointInExclusion;
    // These four tests are independent of the page bits and can combine, as at a corner. The left
    // and top edges count as inside, the right and bottom ones as outside.
    if (engine.h < r.doc_extent.left)
        bits |= kTePointLeftOfText;
    if (engine.h >= r.doc_extent.right)
        bits |= kTePointRightOfText;
    if (engine.v < r.doc_extent.top)
        bits |= kTePointAboveText;
    if (engine.v >= r.doc_extent.bottom)
        bits = static_cast<std::int16_t>(bits | kTePointBelowText);
    // Locating may build lines, so it is done just for points on the text, the only ones that can
    // report a link.
    if ((bits & kTePointOnText) != 0) {
        TeSelectPoint located{};
        TeCallProc<TePointToOffsetHook>(r.hooks.procs[kTeHookPointToOffset], record, &engine, std::int16_t{0},
                                        &located);
        // Read again after the hook, so that the lists are those in force once it has run.
        const TeDocRecord& now = TeRecordOf(record);
        const std::int16_t flags[] = {kTePointOnLink, kTePointOnSecondLink};
        const TeMemRef lists[] = {now.link_list_a, now.link_list_b};
        for (int k = 0; k < 2; ++k) {
            const std::int32_t n = TeBlockCount(lists[k]);
            for (std::int32_t i = 0; i + 1 < n; ++i) {
                const TeLinkRecord& link = *TeBlockPtr<TeLinkRecord>(lists[k], i);
                if (located.offset >= link.start && located.offset < link.end)
                    bits = static_cast<std::int16_t>(bits | flags[k]);
            }
        }
    }
    return bits;
}
