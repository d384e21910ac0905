// The highlight of a record's ranges, its caret rectangle, range bounds and
// activation.
#include "TelaText/Engine/Edit/TeHighlight.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Edit/TeCaretMove.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <vector>

namespace {

// The entries stand in pairs: range i has its ends at 2 * i and 2 * i + 1, not necessarily in text
// order. With no range selected, entry 0 still serves as the caret's point.
TeSelectPoint* Points(TeMemRef record)
{
    return TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
}

// The caret is drawn only through the record's cursor hook, which gets the first selection entry
// along with the verb, so a replaced hook changes every caret call made here.
void CallCursor(TeMemRef record, std::int16_t verb)
{
    TeCallProc<TeCursorHook>(TeRecordOf(record).hooks.procs[kTeHookCursor], record, Points(record), verb);
}

// A located point's block and line piece.
struct PlacedPoint {
    // A copy of the block, but its lines field still refers to the record's own line pieces, so a
    // placed point is good only until the text is laid out again.
    TeTextBlock block;
    TeLineRecord line;
};

// Locates the point in the caller's own variable, not in a copy: callers read line_index,
// line_start and horizontal from it afterwards, so this has to run before those fields are used.
PlacedPoint Place(TeMemRef record, TeSelectPoint& point)
{
    if ((point.flags & kTeSelectLocate) != 0)
        TeLocateSelectPoint(record, point);
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t b = TeFindTextBlock(record, point.offset, true, true);
    PlacedPoint placed{*TeBlockPtr<TeTextBlock>(r.text_blocks, b), {}};
    const std::int32_t count = TeBlockCount(placed.block.lines);
    // The last entry of the line block is the terminator, so the highest real piece is count - 2.
    // With 3 entries the index is held to 0 or 1; the max keeps the upper limit from dropping
    // below the lower one, which std::clamp does not allow.
    const std::int32_t index = std::clamp<std::int32_t>(point.line_index, 0, std::max(count - 2, 0));
    placed.line = *TeBlockPtr<TeLineRecord>(placed.block.lines, index);
    return placed;
}

// The rectangle of the whole line that holds a piece.
TeRect WholeLine(const TeTextBlock& block, std::int32_t index)
{
    // A line may consist of several pieces, and only its first carries kTeLineFirst. With that
    // flag on pieces 0 and 3, index 5 steps back to 3 and the bounds are taken from there; piece 0
    // ends the search in any case.
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    std::int32_t first = index;
    while (first > 0 && (lines[first].flags & kTeLineFirst) == 0)
        --first;
    TeRect out{};
    TeLineBounds(lines + first, out);
    return out;
}

// Where the text of the line holding a piece starts: a paragraph's first
// line reaches up by the blank before it, which is no text to highlight.
std::int32_t TextTop(TeMemRef record, const TeTextBlock& block, std::int32_t index, const TeRect& whole)
{
    constexpr std::uint16_t kParagraphStart = 0x0200;
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t count = TeBlockCount(block.lines);
    std::int32_t first = std::clamp(index, 0, std::max(count - 2, 0));
    while (first > 0 && (lines[first].flags & kTeLineFirst) == 0)
        --first;
    if ((lines[first].flags & kParagraphStart) == 0)
        return whole.top;
    // Starts from the bottom so that the min below settles on the highest text of the line. A
    // piece with bottom 120, descent 4, ascent 12 and extra height 2 gives 120 - 4 - 14 = 102; in
    // a line whose top is 90, the 12 units above are left out.
    std::int32_t top = whole.bottom;
    for (std::int32_t i = first; i + 1 < count && lines[i].flags != kTeLineTerminator; ++i) {
        const TeLineRecord& segment = lines[i];
        // Each piece is measured by the style in force at its first character. With a style sheet
        // the record's own style is not enough, so the merged one is used.
        TeWalk walk(record, block.start + segment.offset, false);
        const TeStyleRecord* style = walk->style;
        TeStyleRecord merged;
        if (walk->sheet_number != 0) {
            TeEffectiveStyle(record, *style, merged, nullptr, walk->sheet_number);
            style = &merged;
        }
        // Over the baseline the text takes its ascent and its extra height.
        top = std::min(top, segment.bounds.bottom - segment.descent - (style->ascent + style->style_words[4]));
        if ((segment.flags & kTeLineEnd) != 0)
            break;
    }
    // A style taller than its line must not push the highlight into the line above, nor a small
    // one below the line's bottom.
    return std::clamp(top, whole.top, whole.bottom);
}

// One range of the default shape, its ends ordered and located.
void AddRange(TeMemRef record, TeSelectPoint& from, TeSelectPoint& to, TeMemRef shape)
{
    TeSelectPoint* a = &from;
    TeSelectPoint* b = &to;
    if (a->offset > b->offset)
        std::swap(a, b);
    const PlacedPoint start = Place(record, *a);
    const PlacedPoint end = Place(record, *b);
    TeRect startLine = WholeLine(start.block, a->line_index);
    const TeRect endLine = WholeLine(end.block, b->line_index);
    const TeRect startPage = TeAreaRectOf(record, static_cast<std::int32_t>(start.line.area_index));
    const TeRect endPage = TeAreaRectOf(record, static_cast<std::int32_t>(end.line.area_index));
    // A column is one rectangle from the top of the first line to the bottom of the last, between
    // the point_h values that TeDefaultHighlightShape stored. These are sorted again here because
    // text order says nothing about left and right.
    if ((a->flags & kTeSelectColumn) != 0) {
        std::int32_t left = a->point_h;
        std::int32_t right = b->point_h;
        TeSortPair(left, right);
        if (right > left && endLine.bottom > startLine.top)
            TeAddRectToShape(shape, TeRect{startLine.top, left, endLine.bottom, right});
        return;
    }
    // All three tests are needed for one line: the same block, the same line start and the same
    // top. Otherwise the range is built from a first part, the lines between and a last part.
    const bool oneLine =
        start.block.start == end.block.start && a->line_start == b->line_start && startLine.top == endLine.top;
    // The blank before the range's first line is left out.
    startLine.top = TextTop(record, start.block, a->line_index, startLine);
    if (oneLine) {
        TeHighlightLinePart(record, start.block, shape, a, b, startLine.top, startPage, b->offset);
        return;
    }
    // The missing second point means that the range goes on past this line; the call for the last
    // line leaves out the first point in the same way.
    TeHighlightLinePart(record, start.block, shape, a, nullptr, startLine.top, startPage, b->offset);
    // The lines between, page by page across the page rectangles' width.
    const std::int32_t firstArea = static_cast<std::int32_t>(start.line.area_index);
    const std::int32_t lastArea = static_cast<std::int32_t>(end.line.area_index);
    const bool acrossView = (TeRecordOf(record).doc_info.flags & kTeInfoDrawInView) != 0;
    // For a range from area 2 to area 4, area 2 gives the part under the first line, area 3 its
    // whole height and area 4 the part above the last line. Within one area the strip lies between
    // the two lines, and adjacent lines leave it empty, so nothing is added.
    for (std::int32_t area = firstArea; area <= lastArea; ++area) {
        TeRect page = TeAreaRectOf(record, area);
        const std::int32_t top = area == firstArea ? startLine.bottom : page.top;
        const std::int32_t bottom = area == lastArea ? endLine.top : page.bottom;
        // With this flag the strips take the view's left and right edges; their tops and bottoms
        // still come from the pages.
        if (acrossView) {
            const TeRect view = TeGetShapeBounds(TeRecordOf(record).view_area);
            page.left = view.left;
            page.right = view.right;
        }
        if (bottom > top)
            TeAddRectToShape(shape, TeRect{top, page.left, bottom, page.right});
    }
    TeHighlightLinePart(record, end.block, shape, nullptr, b, endLine.top, endPage, b->offset);
}

// The whole extent of every style run whose style is highlighted as a
// whole and that meets one of the ranges, in text order. Only the runs
// around the ranges are looked at: a selection moves on every edit, and a
// walk over all of a long text's runs each time made a series of edits
// (a Replace All) cost the square of the text.
void AddWholeStyleRuns(TeMemRef record, std::vector<TeSelectPair>& ranges)
{
    const TeDocRecord& r = TeRecordOf(record);
    // The style records are checked first, so a text without any such style never has its runs
    // looked at.
    bool anyWhole = false;
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records) && !anyWhole; ++i)
        anyWhole = (TeBlockPtr<TeStyleRecord>(r.style_records, i)->class_bits & kTeClassHighlightWhole) != 0;
    if (!anyWhole)
        return;
    const std::int32_t runs = TeBlockCount(r.style_runs);
    const std::size_t given = ranges.size();
    std::vector<std::int32_t> met;
    for (std::size_t k = 0; k < given; ++k) {
        // The last run entry only marks where the run before it ends, hence i + 1 < runs. For the
        // range 10 to 20 and runs starting at 0, 8, 15 and 20, the search from the run at 8 looks
        // at 8 and 15 and stops at 20.
        for (std::int32_t i = TeFindRun(r.style_runs, ranges[k].start); i + 1 < runs; ++i) {
            const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.style_runs, i);
            if (run.start >= ranges[k].end && run.start > ranges[k].start)
                break;
            // A run's end is where the next one starts, held to the text size so that no range
            // reaches past the text.
            const std::int32_t runEnd = std::min(TeBlockPtr<TeRunEntry>(r.style_runs, i + 1)->start, r.text_size);
            if ((TeBlockPtr<TeStyleRecord>(r.style_records, run.index)->class_bits & kTeClassHighlightWhole) != 0
                && ranges[k].start < runEnd && run.start < ranges[k].end)
                met.push_back(i);
        }
    }
    // Two ranges can meet the same run: 2 to 4 and 6 to 8 both fall in a run from 0 to 10, which
    // must be added once.
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    // The runs are appended after the given ranges, which stay unchanged at the front;
    // TeRefreshHighlightShape relies on this to tell the added ones apart.
    for (const std::int32_t i : met) {
        const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.style_runs, i);
        const std::int32_t runEnd = std::min(TeBlockPtr<TeRunEntry>(r.style_runs, i + 1)->start, r.text_size);
        ranges.push_back(TeSelectPair{run.start, runEnd});
    }
}

// Replaces the shape's contents: with no entries it ends up empty and the hook is not called. The
// hook gets the entries themselves and may locate or flag them, and it is told the number of
// ranges, half the number of entries.
void ShapeOfEntries(TeMemRef record, std::vector<TeSelectPoint>& entries, TeMemRef shape)
{
    TeSetShapeRect(shape, nullptr);
    if (entries.empty())
        return;
    TeCallProc<TeHighlightShapeHook>(TeRecordOf(record).hooks.procs[kTeHookHighlightShape], record, entries.data(),
                                     static_cast<std::int16_t>(entries.size() / 2), shape);
}

// The rectangles of a shape that the view shows, mapped as the highlight
// is drawn: the drawing of a change needs no more.
void ShownPart(TeMemRef record, TeMemRef shape, TeMemRef out)
{
    const TeDocRecord& r = TeRecordOf(record);
    // Moves document coordinates to the device: a device origin of 10 and a scroll position of 200
    // make an offset of -190.
    const TePoint origin{r.device.origin.v - r.scroll_position.v, r.device.origin.h - r.scroll_position.h};
    // A scale of zero stands for no scaling and is passed as none.
    const TeScale* scale = r.scale.scale != 0 ? &r.scale : nullptr;
    const TeRect view = TeGetShapeBounds(r.view_area);
    TeSetShapeRect(out, nullptr);
    const std::int32_t n = TeShapeRectCount(shape);
    // The rectangles of a shape are read from index 1 to its count; entry 0 is not one of them.
    for (std::int32_t i = 1; i <= n; ++i) {
        const TeRect rect = TeBlockPtr<TeRect>(shape)[i];
        TeRect mapped;
        TeMapRect(scale, rect, mapped, &origin);
        // The mapped rectangle serves only for the test. The original is added, whole and
        // unmapped, so the result stays in the coordinates the draw hook takes for any other
        // highlight shape.
        if (TeSectRect(&mapped, &view, nullptr))
            TeAddRectToShape(out, rect);
    }
}

} // namespace

void TeDefaultHighlightShape(TeMemRef record, TeSelectPoint* entries, std::int16_t ranges, TeMemRef shape)
{
    TeSetShapeRect(shape, nullptr);
    for (std::int32_t i = 0; i < ranges; ++i) {
        TeSelectPoint& from = entries[2 * i];
        TeSelectPoint& to = entries[2 * i + 1];
        // One end flagged as a column makes the whole range a column, so both ends are given the
        // flag before AddRange looks at the first of them.
        if ((from.flags & kTeSelectColumn) != 0 || (to.flags & kTeSelectColumn) != 0) {
            from.flags |= kTeSelectColumn;
            to.flags |= kTeSelectColumn;
            // The column's edges: the caret positions of the two ends, one
            // unit either side when they meet.
            TeSelectPoint* low = from.offset <= to.offset ? &from : &to;
            TeSelectPoint* high = low == &from ? &to : &from;
            TeRect lowCaret{};
            TeRect highCaret{};
            const TeDocRecord& r = TeRecordOf(record);
            TeGetCaretRect(record, low->offset, lowCaret);
            TeGetCaretRect(record, high->offset, highCaret);
            // TeGetCaretRect answers in view coordinates, while shapes are kept in document
            // coordinates, so the scroll position is added back: a caret at 30 with the text
            // scrolled by 100 gives 130.
            std::int32_t left = lowCaret.left + r.scroll_position.h;
            std::int32_t right = highCaret.left + r.scroll_position.h;
            TeSortPair(left, right);
            // Two carets at 50 would make a column without width, which AddRange drops; 49 and 51
            // keep it visible.
            if (left == right) {
                --left;
                ++right;
            }
            low->point_h = left;
            high->point_h = right;
        }
        AddRange(record, from, to, shape);
    }
}

// Builds the shape of any list of ranges from new points, leaving the record's selection list and
// its own highlight shape out of it.
void TeBuildHighlightShape(TeMemRef record, const TeSelectPair* pairs, std::int32_t count, TeMemRef shape)
{
    std::vector<TeSelectPair> ranges(pairs, pairs + count);
    // Empty ranges are carets and have nothing to highlight. If none but these were given, the
    // shape comes out empty.
    std::erase_if(ranges, [](const TeSelectPair& p) { return p.start == p.end; });
    AddWholeStyleRuns(record, ranges);
    std::vector<TeSelectPoint> entries;
    for (const TeSelectPair& p : ranges) {
        entries.push_back(TeNewSelectPoint(p.start));
        entries.push_back(TeNewSelectPoint(p.end));
    }
    ShapeOfEntries(record, entries, shape);
}

// Brings the record's highlight shape up to date with its selection. The kept shape is used again
// unless an entry is marked for locating or the shape is empty, so code that moves an end must set
// kTeSelectLocate or the old shape stays.
void TeRefreshHighlightShape(TeMemRef record)
{
    TeCheckSystemDirection(record);
    TeDocRecord& r = TeRecordOf(record);
    const TeMemRef shape = r.highlight_shape;
    // A caret has no highlight, so the shape is emptied rather than left from an earlier range.
    if (r.selection_count == 0) {
        TeSetShapeRect(shape, nullptr);
        return;
    }
    const std::int32_t n = 2 * r.selection_count;
    bool marked = false;
    for (std::int32_t i = 0; i < n; ++i)
        marked = marked || (Points(record)[i].flags & kTeSelectLocate) != 0;
    if (!marked && !TeIsEmptyShape(shape))
        return;
    // The entries themselves are located, so that the next refresh keeps
    // the shape.
    std::vector<TeSelectPoint> entries(Points(record), Points(record) + n);
    ShapeOfEntries(record, entries, shape);
    std::copy(entries.begin(), entries.end(), Points(record));
    std::vector<TeSelectPair> ranges;
    for (std::int32_t i = 0; i < TeRecordOf(record).selection_count; ++i) {
        // The ends of an entry pair may be reversed, as in a selection made backwards, but the
        // search for style runs needs the lower offset first.
        TeSelectPair p{entries[2 * i].offset, entries[2 * i + 1].offset};
        TeSortPair(p.start, p.end);
        ranges.push_back(p);
    }
    const std::size_t given = ranges.size();
    AddWholeStyleRuns(record, ranges);
    if (ranges.size() == given)
        return;
    // A second shape is needed because ShapeOfEntries clears the one it fills, which would lose
    // the selection's own part.
    const TeMemRef extra = TeNewShape(TeGlobalsOf(record), nullptr);
    std::vector<TeSelectPoint> more;
    for (std::size_t i = given; i < ranges.size(); ++i) {
        more.push_back(TeNewSelectPoint(ranges[i].start));
        more.push_back(TeNewSelectPoint(ranges[i].end));
    }
    ShapeOfEntries(record, more, extra);
    const std::int32_t count = TeShapeRectCount(extra);
    // A run highlighted as a whole overlaps the range that met it, so its rectangles are joined by
    // union. With 12 to 14 selected in a run from 10 to 20, the shared part is in the shape once.
    for (std::int32_t i = 1; i <= count; ++i)
        TeUnionRectIntoShape(TeRecordOf(record).highlight_shape, TeBlockPtr<TeRect>(extra)[i]);
    TeDisposeShape(extra);
}

// Ranges and caret exclude each other here. With a range the highlight is drawn whatever the verb,
// and the cursor hook is called only to hide a caret; without one the verb goes to the hook.
void TeShowSelection(TeMemRef record, std::int16_t verb)
{
    TeDocRecord& r = TeRecordOf(record);
    if (r.selection_count != 0) {
        TeRefreshHighlightShape(record);
        TeCallProc<TeHighlightDrawHook>(TeRecordOf(record).hooks.procs[kTeHookHighlightDraw], record,
                                        TeRecordOf(record).highlight_shape);
        // Cleared once the highlight has been drawn, to record that it is no longer off.
        TeRecordOf(record).highlight_state &= static_cast<std::uint16_t>(~kTeHighlightOff);
        if (verb == kTeCaretHideIfShown)
            CallCursor(record, verb);
        return;
    }
    // This verb makes two calls, first the one that shows the caret after a change and then the
    // verb itself.
    if (verb == kTeCaretRedrawIfShown)
        CallCursor(record, kTeCaretShowAfterChange);
    CallCursor(record, verb);
}

// Any range counts as shown, without a look at highlight_state; only a caret is asked about its
// actual state.
bool TeIsSelectionShown(TeMemRef record)
{
    return TeRecordOf(record).selection_count != 0 || TeIsCaretShown(record);
}

// Turns the highlight on screen from previous into current with the one draw hook, which therefore
// has to undo itself when drawn twice over the same place. Previous must be what is really drawn,
// or the screen and the shape part ways.
void TeInvertShapeChange(TeMemRef record, TeMemRef previous, TeMemRef current)
{
    const TeProcId draw = TeRecordOf(record).hooks.procs[kTeHookHighlightDraw];
    const bool noPrevious = TeIsEmptyShape(previous);
    const bool noCurrent = TeIsEmptyShape(current);
    // With one side empty the other is drawn whole and no difference is needed; with both empty
    // nothing is drawn.
    if (noPrevious || noCurrent) {
        if (!noPrevious)
            TeCallProc<TeHighlightDrawHook>(draw, record, previous);
        if (!noCurrent)
            TeCallProc<TeHighlightDrawHook>(draw, record, current);
        return;
    }
    if (TeEqualShapes(previous, current))
        return;
    TeMemGlobals& memory = TeGlobalsOf(record);
    // Differences are taken over what the view shows: a change of a
    // selection of the whole text costs what the view holds.
    const TeMemRef before = TeNewShape(memory, nullptr);
    const TeMemRef after = TeNewShape(memory, nullptr);
    ShownPart(record, previous, before);
    ShownPart(record, current, after);
    const TeMemRef gained = TeNewShape(memory, nullptr);
    const TeMemRef lost = TeNewShape(memory, nullptr);
    // Swapping the arguments gives the two sides of the change. If the highlight covered 10 to 30
    // and now covers 20 to 40, the strips 30 to 40 and 10 to 20 are drawn, and 20 to 30 is not
    // touched and does not flicker.
    TeDiffShapes(before, after, gained);
    TeDiffShapes(after, before, lost);
    if (!TeIsEmptyShape(gained))
        TeCallProc<TeHighlightDrawHook>(draw, record, gained);
    if (!TeIsEmptyShape(lost))
        TeCallProc<TeHighlightDrawHook>(draw, record, lost);
    // The four working shapes belong to this function; previous and current stay with the caller.
    // The early returns above come before any of them is made.
    TeDisposeShape(gained);
    TeDisposeShape(lost);
    TeDisposeShape(before);
    TeDisposeShape(after);
}

// The rectangle is in view coordinates, one unit wide and as high as the whole line. The result is
// no sign of success: it tells whether the selection is a caret, and the rectangle is filled
// either way.
bool TeGetCaretRect(TeMemRef record, std::int32_t offset, TeRect& out)
{
    TeSelectPoint point{};
    if (offset == kTeSelectionStart) {
        TeSelectPoint& first = Points(record)[0];
        if ((first.flags & kTeSelectLocate) != 0)
            TeLocateSelectPoint(record, first);
        point = first;
    } else {
        // An offset outside the text is brought to a valid one first, so the comparison with the
        // selection entry and the new point use the same value.
        const std::int32_t pinned = TePinOffset(record, offset);
        TeSelectPoint* first = TeRecordOf(record).selection_list != kTeNoBlock ? &Points(record)[0] : nullptr;
        // The first selection entry at the offset, still to be located and
        // off the end side, lands where a new point would: it is located in
        // place, and the caret drawn after a scroll to it need not look again.
        if (first != nullptr && first->offset == pinned
            && (first->flags & (kTeSelectLocate | kTeSelectLineEndSide)) == kTeSelectLocate) {
            TeLocateSelectPoint(record, *first);
            point = *first;
        } else {
            point = TeNewSelectPoint(pinned);
            TeLocateSelectPoint(record, point);
        }
    }
    const PlacedPoint placed = Place(record, point);
    const TeRect line = WholeLine(placed.block, point.line_index);
    // The point's horizontal is measured from the left of its piece: a piece at 40 and a
    // horizontal of 25 put the caret at 65 to 66, or 55 to 56 in a view scrolled by 10.
    const std::int32_t left = placed.line.bounds.left + point.horizontal;
    out = TeRect{line.top, left, line.bottom, left + 1};
    const TeDocRecord& r = TeRecordOf(record);
    TeOffsetRect(out, -r.scroll_position.h, -r.scroll_position.v);
    return r.selection_count == 0;
}

// Bounds of the first listed range only; the result is the descent of the piece where it starts.
// An empty range gives an empty rectangle and 0.
std::int16_t TeGetRangeBounds(TeMemRef record, const TeSelectPair& pair, bool relative, bool scaled, TeRect& out)
{
    // Opened for every call and closed at the single exit below, so a new early return would have
    // to close it too.
    TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
    out = TeRect{};
    std::int16_t result = 0;
    const std::vector<TeSelectPair> ranges = TeListRanges(record, &pair, false, false);
    if (!ranges.empty() && ranges.front().start < ranges.front().end) {
        const std::int32_t size = TeRecordOf(record).text_size;
        TeSelectPoint a = TeNewSelectPoint(ranges.front().start);
        TeSelectPoint b = TeNewSelectPoint(ranges.front().end);
        // An end on the end of its line stays on that line.
        if (b.offset < size) {
            std::int32_t lineStart = 0;
            std::int32_t lineEnd = 0;
            // An end that is also the start of a line would be placed on that next line. For a
            // range 5 to 20 with a line starting at 20, the flag keeps the end at the right of the
            // line before. The end of the text has no following line and is not looked up.
            TeFindLineBounds(record, b.offset, &lineStart, &lineEnd);
            if (lineStart == b.offset && b.offset > ranges.front().start)
                b.flags |= kTeSelectLineEndSide;
        }
        const PlacedPoint start = Place(record, a);
        const PlacedPoint end = Place(record, b);
        result = static_cast<std::int16_t>(start.line.descent);
        const TeRect startLine = WholeLine(start.block, a.line_index);
        out = startLine;
        out.left = start.line.bounds.left + a.horizontal;
        const std::int32_t endX = end.line.bounds.left + b.horizontal;
        const TeRect endLine = WholeLine(end.block, b.line_index);
        // On a single line the box runs from the start's position to the end's, with the line's
        // own top and bottom.
        if (endLine.top == startLine.top) {
            out.right = endX;
        } else {
            // Every piece after the start's up to the end's line.
            const TeDocRecord& r = TeRecordOf(record);
            const std::int32_t blocks = TeBlockCount(r.text_blocks);
            // The first and last lines are handled apart, so only pieces below the start's line
            // and above the end's line count here. They can widen the box to both sides: a range
            // starting at 50 with a later line starting at 0 gets a left of 0.
            for (std::int32_t bi = TeFindTextBlock(record, a.offset, true, true); bi < blocks; ++bi) {
                const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, bi);
                if (block.start > b.offset)
                    break;
                const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
                for (std::int32_t l = 0; l < TeBlockCount(block.lines) && lines[l].flags != kTeLineTerminator; ++l) {
                    const std::int32_t at = block.start + lines[l].offset;
                    if (at <= a.line_start || lines[l].bounds.top < startLine.bottom)
                        continue;
                    // Leaves only this block's pieces; the outer loop ends by itself at the first
                    // block that starts after the range.
                    if (lines[l].bounds.top >= endLine.top)
                        break;
                    TeExtendRect(out, lines[l].bounds, out);
                }
            }
            // The last line counts only as far as the range's end, not to its full width.
            TeRect last = endLine;
            last.right = endX;
            TeExtendRect(out, last, out);
        }
        const TeDocRecord& r = TeRecordOf(record);
        if (relative)
            TeOffsetRect(out, -r.scroll_position.h, -r.scroll_position.v);
        if (scaled && r.device.display_scale.scale != 0) {
            // After the move to view coordinates the document's origin lies at minus the scroll
            // position, so the scaling is done about that point; unmoved bounds need none.
            const TePoint about{-r.scroll_position.v, -r.scroll_position.h};
            TeScaleRect(r.device.display_scale, relative ? &about : nullptr, out);
        }
    }
    TeEndDrawing(record);
    return result;
}

// Two separate bits can each make the record inactive, so clearing one is not enough while the
// other is set.
bool TeIsActive(TeMemRef record)
{
    return (TeRecordOf(record).attributes & (kTeAttrInactive | kTeAttrInactive2)) == 0;
}

// Changes either bit and acts only on what this does to the record as a whole. Setting the second
// bit of a record that is already inactive stores the bit and calls no style procedure.
void TeSetActivation(TeMemRef record, std::int16_t first, std::int16_t second, bool redraw)
{
    const bool wasActive = TeIsActive(record);
    // A state other than kTeInactive and kTeActive leaves its bit as it was, so a caller can
    // change one of the two alone.
    auto apply = [&](std::int16_t state, std::uint32_t bit) {
        if (state == kTeInactive)
            TeRecordOf(record).attributes |= bit;
        else if (state == kTeActive)
            TeRecordOf(record).attributes &= ~bit;
    };
    apply(first, kTeAttrInactive);
    apply(second, kTeAttrInactive2);
    const bool active = TeIsActive(record);
    const bool caret = TeRecordOf(record).selection_count == 0;
    if (active == wasActive) {
        // An active record that stays active only has its caret shown again; a range or an
        // inactive record needs nothing.
        if (active && caret && redraw) {
            TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
            CallCursor(record, kTeCaretShowAfterChange);
            TeEndDrawing(record);
        }
        return;
    }
    std::int16_t a = 0;
    std::int16_t b = 0;
    // Read back from the attributes because the arguments may have left a bit alone, while the
    // style procedures are to get the actual state of both.
    TeGetActivation(record, &a, &b);
    auto styles = [&] { TeCallStyleProcs(record, nullptr, 0, 0, TeRecordOf(record).text_size, 2, a, b, redraw); };
    // The style procedures hear of the change even when nothing is to be redrawn; only the drawing
    // bracket and the caret call are skipped.
    if (!redraw) {
        styles();
        return;
    }
    TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
    // The order turns round with the direction: on activation the styles are handled before the
    // caret comes back, on deactivation the caret is hidden before the styles are handled, so a
    // caret is not left standing while they redraw.
    if (active)
        styles();
    if (caret)
        CallCursor(record, active ? kTeCaretRedrawAfterView : kTeCaretHideIfShown);
    if (!active)
        styles();
    TeEndDrawing(record);
}

void TeSetModeBits(TeMemRef record, std::int16_t first, std::int16_t second, bool redraw)
{
    // Setting a mode bit means inactive and clearing it means active. Any other action is passed
    // on as 0, so set for the first and 0 for the second makes just the first inactive.
    auto state = [](std::int16_t action) -> std::int16_t {
        if (action == kTeModeBitSet)
            return kTeInactive;
        return action == kTeModeBitClear ? kTeActive : 0;
    };
    TeSetActivation(record, state(first), state(second), redraw);
}

// Either pointer may be null when only the other state is wanted.
void TeGetActivation(TeMemRef record, std::int16_t* first, std::int16_t* second)
{
    const std::uint32_t attributes = TeRecordOf(record).attributes;
    if (first != nullptr)
        *first = (attributes & kTeAttrInactive) != 0 ? kTeInactive : kTeActive;
    if (second != nullptr)
        *second = (attributes & kTeAttrInactive2) != 0 ? kTeInactive : kTeActive;
}
