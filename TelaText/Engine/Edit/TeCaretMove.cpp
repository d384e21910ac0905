// Caret movement by keys and the selection helpers over lists of ranges.
#include "TelaText/Engine/Edit/TeCaretMove.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Record attribute bits of a shown caret.
constexpr std::uint32_t kCaretShown = 0x08000000 | 0x00040000;
// Cursor verbs.
constexpr std::int16_t kCursorShow = 3;
constexpr std::int16_t kCursorHide = 4;
constexpr std::int16_t kCursorShowAfterChange = 8;
// Line record flags of a line that ends in a paragraph, soft, column or
// page break.
constexpr std::uint16_t kLineEndsInBreak = 0x600C;
constexpr std::uint16_t kLineOpen = 0x0001;

TeDocRecord& R(TeMemRef record)
{
    return TeRecordOf(record);
}

// Where a line step left the caret, and the place on the screen it kept.
struct LineStepGoal {
    TeMemRef record = kTeNoBlock;
    std::int32_t offset = -1;
    std::int32_t changes = 0;
    std::int32_t horizontal = 0;
};
LineStepGoal gLineStepGoal;

TeSelectPoint* Points(TeMemRef record)
{
    return TeBlockPtr<TeSelectPoint>(R(record).selection_list);
}

std::int32_t EntryCount(TeMemRef record)
{
    return R(record).selection_count == 0 ? 2 : 2 * R(record).selection_count;
}

std::int32_t Clamp(TeMemRef record, std::int64_t offset)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, 0, R(record).text_size));
}

// The selection entry already at an offset, keeping what locating found,
// or a new point there. A point on the end-of-line side is not reused: the
// move that made it decided the side, not this one.
TeSelectPoint EntryAt(TeMemRef record, std::int32_t offset)
{
    const TeSelectPoint* points = Points(record);
    for (std::int32_t i = 0; i < EntryCount(record); ++i) {
        if (points[i].offset == offset && (points[i].flags & (kTeSelectColumn | kTeSelectLineEndSide)) == 0)
            return points[i];
    }
    return TeNewSelectPoint(offset);
}

// The selection becomes a caret at the offset.
void SetCaret(TeMemRef record, std::int32_t offset)
{
    const std::int32_t at = Clamp(record, offset);
    const TeSelectPoint caret = EntryAt(record, at);
    TeSetBlockCount(R(record).selection_list, 2);
    TeSelectPoint* points = Points(record);
    points[0] = caret;
    points[1] = caret;
    R(record).selection_count = 0;
    R(record).extension_anchor = at;
    TeUpdateInsertionStyle(record);
}

// The lowest and highest offsets of the selection entries.
TeSelectPair SelectionSpan(TeMemRef record)
{
    const TeSelectPoint* points = Points(record);
    TeSelectPair span{points[0].offset, points[0].offset};
    for (std::int32_t i = 1; i < EntryCount(record); ++i) {
        span.start = std::min(span.start, points[i].offset);
        span.end = std::max(span.end, points[i].offset);
    }
    return span;
}

// Takes a shown caret off the screen, and with redraw the highlight of
// ranges.
void HideHighlight(TeMemRef record, bool redraw)
{
    if (R(record).selection_count == 0 ? (R(record).attributes & kCaretShown) != 0 : redraw)
        TeRemoveHighlight(record, redraw);
}

// The ranges of the current selection (none for a caret).
std::vector<TeSelectPair> SelectedRanges(TeMemRef record)
{
    std::vector<TeSelectPair> ranges;
    const TeSelectPoint* points = Points(record);
    for (std::int32_t i = 0; i < R(record).selection_count; ++i) {
        TeSelectPair p{points[2 * i].offset, points[2 * i + 1].offset};
        TeSortPair(p.start, p.end);
        ranges.push_back(p);
    }
    return ranges;
}

void BuildShape(TeMemRef record, const std::vector<TeSelectPair>& ranges, TeMemRef shape)
{
    TeBuildHighlightShape(record, ranges.data(), static_cast<std::int32_t>(ranges.size()), shape);
}

struct Lines {
    TeTextBlock block;
    const TeLineRecord* lines;
    std::int32_t count;
    std::int32_t blockIndex;
};

Lines LinesOfBlock(TeMemRef record, std::int32_t blockIndex)
{
    TeRebuildBlockLines(record, blockIndex, nullptr, false);
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(R(record).text_blocks, blockIndex);
    return Lines{block, TeBlockPtr<TeLineRecord>(block.lines), TeBlockCount(block.lines), blockIndex};
}

Lines LinesAt(TeMemRef record, std::int32_t offset)
{
    const std::int32_t b = TeFindTextBlock(record, offset, true, true);
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(R(record).text_blocks, b);
    return Lines{block, TeBlockPtr<TeLineRecord>(block.lines), TeBlockCount(block.lines), b};
}

bool IsTerminator(const Lines& l, std::int32_t i)
{
    return i >= l.count || l.lines[i].flags == kTeLineTerminator;
}

std::int32_t FirstOfLine(const Lines& l, std::int32_t i)
{
    i = std::clamp(i, 0, std::max(l.count - 1, 0));
    while (i > 0 && ((l.lines[i].flags & kTeLineFirst) == 0 || IsTerminator(l, i)))
        --i;
    return i;
}

std::int32_t LastOfLine(const Lines& l, std::int32_t i)
{
    while (i + 1 < l.count && !IsTerminator(l, i + 1) && (l.lines[i].flags & kTeLineEnd) == 0)
        ++i;
    return i;
}

// The last line of a block that is not the terminator (its first record).
std::int32_t LastLine(const Lines& l)
{
    std::int32_t i = 0;
    while (i + 1 < l.count && !IsTerminator(l, i + 1))
        ++i;
    return FirstOfLine(l, i);
}

// Verb 2: the start of the point's line.
void ToLineStart(TeMemRef record, TeSelectPoint& point)
{
    const Lines l = LinesAt(record, point.offset);
    const std::int32_t first = FirstOfLine(l, point.line_index);
    point.offset = l.block.start + l.lines[first].offset;
    point.line_index = static_cast<std::uint16_t>(first);
    point.line_start = point.offset;
    point.horizontal = 0;
    point.remembered_horizontal = 0;
    point.flags = static_cast<std::uint16_t>(point.flags & ~kTeSelectLineEndSide);
}

// Verb 3: the end of the point's line: before the break that ends it, or
// after its last character with the end-of-line side.
void ToLineEnd(TeMemRef record, TeSelectPoint& point)
{
    const Lines l = LinesAt(record, point.offset);
    const std::int32_t first = FirstOfLine(l, point.line_index);
    const std::int32_t last = LastOfLine(l, first);
    const std::int32_t next = l.lines[std::min(last + 1, l.count - 1)].offset;
    point.line_index = static_cast<std::uint16_t>(last);
    point.line_start = l.block.start + l.lines[first].offset;
    point.horizontal = l.lines[last].bounds.right - l.lines[first].bounds.left;
    point.remembered_horizontal = point.horizontal;
    if ((l.lines[last].flags & kLineEndsInBreak) != 0 && next != 0) {
        point.offset = l.block.start + next - 1;
        // Its place before the break is measured when next used.
        point.flags = static_cast<std::uint16_t>((point.flags & ~kTeSelectLineEndSide) | kTeSelectLocate);
    } else {
        point.offset = l.block.start + next;
        // The side only matters where another line starts at the offset.
        const bool lineFollows = !IsTerminator(l, last + 1) || l.block.end < R(record).text_size;
        point.flags = static_cast<std::uint16_t>(lineFollows ? (point.flags | kTeSelectLineEndSide)
                                                             : (point.flags & ~kTeSelectLineEndSide));
    }
}

// The character class bits of the offset (0 at the end of the text).
std::uint32_t ClassAt(TeMemRef record, std::int32_t offset, std::uint32_t mask)
{
    return offset < R(record).text_size ? TeCharClassAt(record, offset, mask) : 0;
}

// The caret position of an offset measured from its line's left edge.
std::int32_t HorizontalOf(TeMemRef record, const Lines& l, std::int32_t lineFirst, std::int32_t offset,
                          const std::int32_t* positions)
{
    (void)record;
    const std::int32_t at = offset - l.block.start;
    std::int32_t segment = lineFirst;
    for (std::int32_t i = lineFirst; i < l.count && !IsTerminator(l, i) && l.lines[i].offset <= at; ++i) {
        segment = i;
        if ((l.lines[i].flags & kTeLineEnd) != 0)
            break;
    }
    const TeLineRecord& s = l.lines[segment];
    return s.bounds.left - l.lines[lineFirst].bounds.left + positions[at] - positions[s.offset];
}

// The caret offset on a line nearest a horizontal position.
std::int32_t OffsetInLine(TeMemRef record, const Lines& l, std::int32_t lineFirst, std::int32_t horizontal)
{
    const std::int32_t last = LastOfLine(l, lineFirst);
    const std::int32_t from = l.block.start + l.lines[lineFirst].offset;
    std::int32_t to = l.block.start + l.lines[std::min(last + 1, l.count - 1)].offset;
    // A line that ends in a break or wraps keeps the caret before its last
    // character; the text's last line lets it reach the end.
    if (to > from && (!IsTerminator(l, last + 1) || (l.lines[last].flags & kLineEndsInBreak) != 0
                      || l.block.end < R(record).text_size))
        --to;
    if (l.block.end == l.block.start)
        return from;
    TeMemRef held = kTeNoBlock;
    const std::int32_t* positions = TeGetBlockPositions(record, l.block, held, nullptr);
    std::int32_t best = from;
    std::int32_t bestDistance = -1;
    try {
        for (std::int32_t o = from; o <= to; ++o) {
            if (o > from && o < R(record).text_size && TeCaretSkips(record, o))
                continue;
            const std::int32_t distance = std::abs(HorizontalOf(record, l, lineFirst, o, positions) - horizontal);
            if (bestDistance < 0 || distance < bestDistance) {
                best = o;
                bestDistance = distance;
            }
        }
    } catch (...) {
        TeReleasePositions(record, held);
        throw;
    }
    TeReleasePositions(record, held);
    return best;
}

} // namespace

// Offsets the caret never rests on: inside a multi-byte character or an
// embedded object, in hidden text, before a soft break that is ordinary text.
bool TeCaretSkips(TeMemRef record, std::int32_t offset)
{
    const std::uint32_t bits = ClassAt(record, offset, 0x3200);
    if ((bits & 0x3000) != 0 || TeIsHiddenAt(record, offset))
        return true;
    return (R(record).attributes & kTeAttrSoftBreaksInline) != 0 && (bits & 0x0200) != 0;
}

void TeMoveCaret(TeMemRef record, std::uint16_t verb, std::int16_t drawMode)
{
    TeBlockLock lock(record);
    TeMeasuringScope drawing(record);
    const bool extend = (verb & kTeCaretExtend) != 0;
    const std::uint16_t what = verb & 0x0FFF;
    if (what > kTeCaretWordStart)
        return;
    const std::int32_t size = R(record).text_size;
    const bool range = R(record).selection_count != 0;
    std::int32_t c = SelectionSpan(record).start;
    HideHighlight(record, drawMode != kTeDrawNone && range && !extend);
    const auto caretAt = [&](std::int32_t offset, std::int16_t cursorVerb) {
        SetCaret(record, offset);
        if (drawMode != kTeDrawNone)
            TeDrawCursor(record, cursorVerb);
    };
    switch (what) {
    case kTeCaretDocumentStart:
        if (extend)
            TeMoveSelection(record, -c, kTeModExtend, false);
        else
            caretAt(0, kCursorShow);
        break;
    case kTeCaretDocumentEnd:
        if (extend && c < size)
            TeMoveSelection(record, size - c, kTeModExtend, false);
        else
            caretAt(size, kCursorShow);
        break;
    case kTeCaretLineStart:
    case kTeCaretLineEnd: {
        // Extending to a line start moves the selection's start, to a line
        // end its end.
        const bool toEnd = what == kTeCaretLineEnd;
        std::int32_t which = 0;
        if (extend && range) {
            const TeSelectPoint* points = Points(record);
            for (std::int32_t i = 1; i < EntryCount(record); ++i) {
                if (toEnd ? points[i].offset > points[which].offset : points[i].offset < points[which].offset)
                    which = i;
            }
        }
        TeSelectPoint point = Points(record)[which];
        c = point.offset;
        if ((point.flags & kTeSelectLocate) != 0)
            TeLocateSelectPoint(record, point);
        for (int step = 0; step < 2; ++step) {
            if (toEnd)
                ToLineEnd(record, point);
            else
                ToLineStart(record, point);
            // Already there: extending goes on to the previous line's start
            // or the next line's end.
            const bool again = toEnd ? point.offset <= c && point.offset != size : point.offset >= c && point.offset != 0;
            if (!extend || !again || step == 1)
                break;
            point.offset += toEnd ? 1 : -1;
            point.flags = static_cast<std::uint16_t>(point.flags & ~kTeSelectLineEndSide);
            TeLocateSelectPoint(record, point);
        }
        if (extend) {
            TeMoveSelection(record, point.offset - c, kTeModExtend, false);
        } else {
            TeSetBlockCount(R(record).selection_list, 2);
            Points(record)[0] = point;
            Points(record)[1] = point;
            R(record).selection_count = 0;
            R(record).extension_anchor = point.offset;
            TeUpdateInsertionStyle(record);
            if (drawMode != kTeDrawNone)
                TeDrawCursor(record, kCursorShow);
        }
        break;
    }
    case kTeCaretNextWord:
    case kTeCaretWordStart: {
        if (extend && range)
            c = Points(record)[TeMovingEntry(record)].offset;
        std::int32_t t = 0;
        if (what == kTeCaretNextWord) {
            t = std::min(c + 1, size);
            std::int32_t span = 0;
            TeFindControlSpan(record, t, &span, nullptr, false);
            if (span != t) {
                std::int32_t firstEnd = 0;
                TeFindWord(record, t, nullptr, &firstEnd, false, true);
                std::int32_t secondStart = 0;
                std::int32_t secondEnd = 0;
                TeFindWord(record, firstEnd, &secondStart, &secondEnd, false, true);
                t = secondEnd > firstEnd ? secondStart : secondEnd;
            }
        } else if (c > 0) {
            t = c - 1;
            std::int32_t span = 0;
            TeFindControlSpan(record, c, &span, nullptr, false);
            if (t != span)
                TeFindWord(record, t, &t, nullptr, true, false);
        }
        if (extend)
            TeMoveSelection(record, t - c, kTeModFromAnchor, false);
        else
            caretAt(t, kCursorShowAfterChange);
        break;
    }
    default:
        break;
    }
}

std::int32_t TeLineStepOffset(TeMemRef record, const TeSelectPoint& point, bool down, bool extend)
{
    Lines l = LinesAt(record, point.offset);
    const std::int32_t line = FirstOfLine(l, point.line_index);
    const std::int32_t ownBlock = l.blockIndex;
    const std::int32_t lineLeft = l.lines[line].bounds.left;
    std::int32_t target = line;
    const std::int32_t blocks = TeBlockCount(R(record).text_blocks);
    if (down) {
        const std::int32_t after = LastOfLine(l, line) + 1;
        if (!IsTerminator(l, after)) {
            target = after;
        } else if (l.blockIndex + 1 < blocks) {
            // The next block's first line, or its second when this line
            // is open and goes on there.
            const bool open = (l.lines[after - 1].flags & kLineOpen) != 0;
            l = LinesOfBlock(record, l.blockIndex + 1);
            target = open && !IsTerminator(l, LastOfLine(l, 0) + 1) ? LastOfLine(l, 0) + 1 : 0;
        }
    } else if (line > 0) {
        target = FirstOfLine(l, line - 1);
    } else if (l.blockIndex > 0) {
        l = LinesOfBlock(record, l.blockIndex - 1);
        target = LastLine(l);
        const bool open = (l.lines[LastOfLine(l, target)].flags & kLineOpen) != 0;
        if (open && target > 0)
            target = FirstOfLine(l, target - 1);
    }
    // The caret goes straight up or down on the screen: its position is
    // measured from its own line's left, and the lines of paragraphs with
    // other indents start elsewhere. Pages side by side keep the column.
    // Steps that follow each other keep the place the first one left,
    // wherever shorter lines on the way put the caret.
    const bool sideBySide = (R(record).doc_info.flags & kTeInfoRepeatHorizontal) != 0;
    std::int32_t goal = point.horizontal + (sideBySide ? 0 : lineLeft);
    if (gLineStepGoal.record == record && gLineStepGoal.offset == point.offset
        && gLineStepGoal.changes == R(record).change_counter)
        goal = gLineStepGoal.horizontal;
    std::int32_t horizontal = goal - (sideBySide ? 0 : l.lines[target].bounds.left);
    // Extending from the first or last line reaches the text's start or end.
    if (extend && target == line && l.blockIndex == ownBlock)
        horizontal = down ? 0x3FFFFFFF : -0x3FFFFFFF;
    const std::int32_t offset = OffsetInLine(record, l, target, horizontal);
    gLineStepGoal = LineStepGoal{record, offset, R(record).change_counter, goal};
    return offset;
}

void TeSetSelectionPairs(TeMemRef record, TeMemRef pairs, std::int32_t base, bool show)
{
    if (pairs == kTeNoBlock)
        return;
    TeBlockLock lock(record);
    std::int32_t n = TeBlockCount(pairs);
    n = std::min<std::int32_t>(n, 0x7FFF);
    std::vector<TeSelectPair> given(TeBlockPtr<TeSelectPair>(pairs), TeBlockPtr<TeSelectPair>(pairs) + n);
    std::optional<TeMeasuringScope> drawing;
    if (show)
        drawing.emplace(record);
    HideHighlight(record, show);
    TeSetBlockCount(R(record).selection_list, 2 * n + 2);
    TeSelectPoint* points = Points(record);
    for (std::int32_t i = 0; i < n; ++i) {
        points[2 * i] = TeNewSelectPoint(Clamp(record, static_cast<std::int64_t>(base) + given[i].start));
        points[2 * i + 1] = TeNewSelectPoint(Clamp(record, static_cast<std::int64_t>(base) + given[i].end));
    }
    if (n > 0) {
        // The two spare points after the ranges.
        points[2 * n] = points[2 * n - 1];
        points[2 * n + 1] = points[2 * n - 1];
    } else {
        points[0].flags |= kTeSelectLocate;
        points[1] = points[0];
    }
    R(record).selection_count = static_cast<std::uint16_t>(n);
    if (n == 0)
        R(record).extension_anchor = points[0].offset;
    if (show) {
        TeSetShapeRect(R(record).highlight_shape, nullptr);
        TeShowSelection(record, kTeCaretShowAfterChange);
        // What the shape hook left unlocated is located now.
        for (std::int32_t i = 0; i < EntryCount(record); ++i) {
            TeSelectPoint point = Points(record)[i];
            if ((point.flags & kTeSelectLocate) == 0)
                continue;
            TeLocateSelectPoint(record, point);
            Points(record)[i] = point;
        }
    }
}

bool TeSelectionRegion(TeMemRef record, const TeSelectPair* pair, TeMemRef pairs, TeMemRef out)
{
    TeBlockLock lock(record);
    TeMeasuringScope measuring(record);
    if (pair != nullptr || pairs != kTeNoBlock) {
        std::vector<TeSelectPair> ranges;
        if (pair != nullptr) {
            ranges.push_back(*pair);
        } else {
            const std::int32_t n = TeBlockCount(pairs);
            ranges.assign(TeBlockPtr<TeSelectPair>(pairs), TeBlockPtr<TeSelectPair>(pairs) + n);
        }
        for (TeSelectPair& p : ranges) {
            p.start = Clamp(record, p.start);
            p.end = Clamp(record, p.end);
            TeSortPair(p.start, p.end);
        }
        BuildShape(record, ranges, out);
    } else {
        const TeMemRef shape = R(record).highlight_shape;
        BuildShape(record, SelectedRanges(record), shape);
        TeCopyBlockInto(shape, out);
    }
    const TePoint scroll = R(record).scroll_position;
    TeOffsetShape(out, -scroll.h, -scroll.v);
    return !TeIsEmptyShape(out);
}
