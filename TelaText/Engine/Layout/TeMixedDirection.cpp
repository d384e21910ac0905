// Direction groups, reversal and mirroring of line pieces.
#include "TelaText/Engine/Layout/TeMixedDirection.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TePlatform.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>

namespace {

// TeCheckSystemDirection puts this bit on the text blocks when the platform's text direction has
// changed.
constexpr std::uint16_t kBlockMirror = 0x0800;

bool RightToLeft(const TeLineRecord& piece)
{
    return (piece.flags & kTeLineRightToLeft) != 0;
}

// kTeLineEnd is tested as a bit, but the terminator is a whole flags value, so it must be compared
// for equality.
bool EndsLine(const TeLineRecord& piece)
{
    return (piece.flags & kTeLineEnd) != 0 || piece.flags == kTeLineTerminator;
}

void MoveBy(TeLineRecord& piece, std::int32_t dh)
{
    piece.bounds.left += dh;
    piece.bounds.right += dh;
}

} // namespace

// Counts the neighbouring pieces of one direction within a line, the given piece included, so the
// result is at least 1. A maximum of 0 means no limit; the walk then relies on the line's first,
// end or terminator marks to stop.
std::int16_t TeDirectionGroupLength(const TeLineRecord* piece, std::int32_t maximum, bool backward)
{
    const bool rtl = RightToLeft(*piece);
    std::int16_t n = 1;
    if (backward) {
        // The first mark and the limit are tested before stepping, so the walk does not read in
        // front of the line or beyond the maximum.
        while ((piece->flags & kTeLineFirst) == 0 && (maximum == 0 || n < maximum)) {
            --piece;
            if (RightToLeft(*piece) != rtl)
                break;
            ++n;
        }
        return n;
    }
    while (!EndsLine(*piece) && (maximum == 0 || n < maximum)) {
        ++piece;
        // The terminator is tested ahead of the direction because it closes the list and must not
        // be counted as a piece.
        if (piece->flags == kTeLineTerminator || RightToLeft(*piece) != rtl)
            break;
        ++n;
    }
    return n;
}

bool TeHasRightToLeft(const TeLineRecord* first, std::int32_t maximum)
{
    for (std::int32_t i = 0; maximum == 0 || i < maximum; ++i) {
        if (first[i].flags == kTeLineTerminator)
            return false;
        if (RightToLeft(first[i]))
            return true;
        // The end mark is tested after the direction so that the last piece of the line still
        // counts.
        if ((first[i].flags & kTeLineEnd) != 0)
            return false;
    }
    return false;
}

void TeDirectionGroupExtent(std::int32_t count, const TeLineRecord* first, std::int32_t& left, std::int32_t& right)
{
    if (count > 0) {
        // Pieces of one group lie side by side, ascending or reversed, so the two end pieces give
        // the extent in either order.
        const TeLineRecord& last = first[count - 1];
        left = std::min(first->bounds.left, last.bounds.left);
        right = std::max(first->bounds.right, last.bounds.right);
        return;
    }
    // A count of 0 asks for the whole line. With mixed directions the outermost piece can be
    // anywhere in it, so the bounds of the pieces are joined one by one up to the line's end.
    TeRect all = first->bounds;
    for (const TeLineRecord* p = first; !EndsLine(*p); ++p) {
        if ((p + 1)->flags == kTeLineTerminator)
            break;
        TeUnionRect(all, (p + 1)->bounds, all);
    }
    left = all.left;
    right = all.right;
}

// A paragraph direction of 0, or no paragraph at all, falls back to the platform's direction.
// Callers test the result against -1 for right to left.
std::int16_t TeSystemDirection(TeMemRef record, const TeParInfo* par)
{
    if (par != nullptr && par->direction != 0)
        return par->direction;
    return TeGlobalsOfRecord(record).memory->platform->SystemTextDirection();
}

// Lays the pieces of each right-to-left group out from last to first, starting at the first
// piece's left edge. With widths 10, 20 and 30 from 100, the third piece gets 100 to 130, the
// second 130 to 150 and the first 150 to 160. The group must still be in ascending order on entry:
// a second run would start at 150 and shift it.
void TeReverseRightToLeft(TeLineRecord* first, std::int32_t count)
{
    if (!TeHasRightToLeft(first, count))
        return;
    std::int32_t i = 0;
    while (i < count) {
        const std::int32_t n = TeDirectionGroupLength(first + i, count - i, false);
        if (n > 1 && RightToLeft(first[i])) {
            std::int32_t x = first[i].bounds.left;
            for (std::int32_t k = i + n - 1; k >= i; --k) {
                const std::int32_t width = first[k].bounds.right - first[k].bounds.left;
                first[k].bounds.left = x;
                first[k].bounds.right = x + width;
                x += width;
            }
        }
        // Stops at the line's end even when count reaches further.
        if (EndsLine(first[i + n - 1]))
            break;
        i += n;
    }
}

// Mirrors whole direction groups inside the given rectangle. The pieces of a group share one
// shift, so their order within the group stays as it was.
void TeMirrorLines(const TeRect& within, TeLineRecord* pieces, std::int32_t count)
{
    std::int32_t i = 0;
    while (i < count) {
        TeLineRecord* piece = pieces + i;
        // A run that starts inside a group measures the whole group.
        const std::int32_t back =
            i == 0 && (piece->flags & kTeLineFirst) == 0 ? TeDirectionGroupLength(piece, 0, true) - 1 : 0;
        // The pieces in front of the run are measured but not moved. Later rounds start at a
        // group's first piece, so stepping back is needed in the first round alone.
        TeLineRecord* group = piece - back;
        const std::int32_t n = TeDirectionGroupLength(group, 0, false);
        std::int32_t left = 0;
        std::int32_t right = 0;
        TeDirectionGroupExtent(n, group, left, right);
        // Within 0 to 500, a group at 20 to 120 gets a shift of 500 - 120 - 20 = 360 and lands at
        // 380 to 480, as far from the right edge as it was from the left.
        const std::int32_t dh = within.left + within.right - right - left;
        const std::int32_t own = std::max<std::int32_t>(n - back, 1);
        // If count ends inside a group, its remaining pieces stay put, though the shift came from
        // the full group.
        for (std::int32_t k = 0; k < own && i + k < count; ++k)
            MoveBy(piece[k], dh);
        i += own;
    }
}

// Mirrors the whole group that holds the piece, not just the piece. Passing the group's own length
// as the count keeps the neighbouring groups unmoved.
void TeMirrorOffset(const TeRect& within, TeLineRecord* piece)
{
    const std::int32_t back = TeDirectionGroupLength(piece, 0, true) - 1;
    TeLineRecord* start = piece - back;
    TeMirrorLines(within, start, TeDirectionGroupLength(start, 0, false));
}

std::int32_t TeMirrorX(const TeRect& within, std::int32_t x)
{
    return within.left + within.right - x;
}

void TeMirrorRect(const TeRect& within, TeRect& rect)
{
    // Both edges are worked out before either is stored, since each new edge comes from the
    // opposite old one. Within 0 to 100, a rectangle at 10 to 30 becomes 70 to 90, with left still
    // below right.
    const std::int32_t left = within.left + within.right - rect.right;
    const std::int32_t right = within.left + within.right - rect.left;
    rect.left = left;
    rect.right = right;
}

// Answers true when the platform's direction differs from the one kept in the record, after
// storing the new one, flagging the text blocks and resetting the caret point.
bool TeCheckSystemDirection(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    // Both values are reduced to -1 or 1, so a stored 0 counts as left to right and causes no
    // false change.
    const std::int16_t cached = r.system_direction == -1 ? -1 : 1;
    const std::int16_t now = TeGlobalsOfRecord(record).memory->platform->SystemTextDirection() == -1 ? -1 : 1;
    if (cached == now)
        return false;
    r.system_direction = now;
    const std::int32_t blocks = TeBlockCount(r.text_blocks);
    for (std::int32_t b = 0; b < blocks; ++b)
        TeBlockPtr<TeTextBlock>(r.text_blocks, b)->flags |= kBlockMirror;
    TeMarkSelectionMoved(record);
    r.caret_point = TePoint{0, 0};
    return true;
}

namespace {

// The extent of the direction group that holds the piece.
void GroupAround(const TeLineRecord* piece, std::int32_t& left, std::int32_t& right)
{
    // The length is at least 1, so the extent covers this group and does not fall into the
    // whole-line case of count 0.
    const TeLineRecord* start = piece - (TeDirectionGroupLength(piece, 0, true) - 1);
    TeDirectionGroupExtent(TeDirectionGroupLength(start, 0, false), start, left, right);
}

} // namespace

// An offset where two directions meet has two places on screen. This chooses which one goes to
// horizontal and which to remembered_horizontal; both are relative to the left edge of the point's
// piece.
void TeCorrectDirectionSide(TeMemRef record, const TeTextBlock& block, TeSelectPoint& point)
{
    point.remembered_horizontal = point.horizontal;
    if (TeRecordOf(record).text_size == 0)
        return;
    const TeParInfo* at = TeGetParFormatAt(record, point.offset);
    // The format is copied because the pointer must not be used once the paragraph records are
    // unlocked.
    const TeParInfo format = *at;
    TeUnlockBlock(TeRecordOf(record).par_records);
    const bool paragraphRtl = TeSystemDirection(record, &format) == -1;
    const std::int32_t count = TeBlockCount(block.lines);
    if (point.line_index >= count)
        return;
    const TeLineRecord* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const TeLineRecord* piece = lines + point.line_index;
    if (piece->flags == kTeLineTerminator)
        return;
    const bool own = RightToLeft(*piece);
    const std::int32_t relative = point.offset - block.start;
    // The start of a line is no border between pieces, so there the paragraph's direction is
    // compared instead of a neighbour's.
    const bool atStart = relative == piece->offset && (piece->flags & kTeLineFirst) == 0 && piece->offset != 0;
    const bool atEnd = !atStart && point.line_index + 1 < count && relative == piece[1].offset
                       && (piece->flags & kTeLineEnd) == 0 && piece[1].flags != kTeLineTerminator;
    bool other = paragraphRtl;
    if (atStart)
        other = RightToLeft(piece[-1]);
    else if (atEnd)
        other = RightToLeft(piece[1]);
    if (other == own)
        return;
    std::int32_t left = 0;
    std::int32_t right = 0;
    // The piece runs with the paragraph, so horizontal stays. In a left-to-right paragraph, with
    // the point at the end of a piece at 0 to 50 and a right-to-left group at 50 to 90 behind it,
    // remembered_horizontal becomes 90, where that group's text begins.
    if (own == paragraphRtl) {
        // The remembered position goes to the group on the other side.
        const TeLineRecord* neighbour = atStart ? piece - 1 : atEnd ? piece + 1 : piece;
        GroupAround(neighbour, left, right);
        const bool leftEdge = atStart ? !paragraphRtl : paragraphRtl;
        point.remembered_horizontal = (leftEdge ? left : right) - piece->bounds.left;
        return;
    }
    // The piece runs against the paragraph: horizontal moves to the group edge next to the
    // adjoining text, while remembered_horizontal keeps the incoming value.
    GroupAround(piece, left, right);
    const bool leftEdge = atEnd ? paragraphRtl : !paragraphRtl;
    point.horizontal = (leftEdge ? left : right) - piece->bounds.left;
}

// Adds the selected part of one line to the shape. A null start means the selection comes in from
// before the line, a null end that it goes on past it; with both null nothing is added.
void TeHighlightLinePart(TeMemRef record, const TeTextBlock& block, TeMemRef shape, const TeSelectPoint* start,
                         const TeSelectPoint* end, std::int32_t lineTop, const TeRect& pageIn, std::int32_t rangeEnd)
{
    if (start != nullptr && end != nullptr && start->offset == end->offset)
        return;
    const TeDocRecord& r = TeRecordOf(record);
    TeRect page = pageIn;
    if (r.current_area_override != kTeNoBlock)
        page = TeGetShapeBounds(r.current_area_override);
    const TeLineRecord* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t count = TeBlockCount(block.lines);
    const TeSelectPoint* any = start != nullptr ? start : end;
    if (any == nullptr || any->line_index >= count)
        return;
    std::int32_t first = any->line_index;
    while (first > 0 && (lines[first].flags & kTeLineFirst) == 0)
        --first;
    std::int32_t last = any->line_index;
    while (last + 1 < count && (lines[last].flags & kTeLineEnd) == 0 && lines[last + 1].flags != kTeLineTerminator)
        ++last;
    const std::int32_t s = start != nullptr ? start->line_index : first;
    // An end point beyond this line is cut back to the line's last piece.
    const std::int32_t e = end != nullptr ? std::min<std::int32_t>(end->line_index, last) : last;
    const TeParInfo* at = TeGetParFormatAt(record, block.start + lines[first].offset);
    const TeParInfo format = *at;
    TeUnlockBlock(TeRecordOf(record).par_records);
    const bool rtl = TeSystemDirection(record, &format) == -1;
    const std::int32_t bottom = lines[s].bounds.bottom;
    auto add = [&](std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t low) {
        // Right-to-left pieces hand in their edges in descending order, so they are swapped here;
        // empty spans are dropped.
        if (left > right)
            std::swap(left, right);
        if (right > left)
            TeAddRectToShape(shape, TeRect{top, left, low, right});
    };
    auto leading = [&](const TeLineRecord& piece) { return RightToLeft(piece) ? piece.bounds.right : piece.bounds.left; };
    auto trailing = [&](const TeLineRecord& piece) { return RightToLeft(piece) ? piece.bounds.left : piece.bounds.right; };
    const std::int32_t sx = start != nullptr ? lines[s].bounds.left + start->horizontal : leading(lines[s]);
    const std::int32_t ex = end != nullptr ? lines[e].bounds.left + end->horizontal : trailing(lines[e]);
    std::int32_t lineLeft = 0;
    std::int32_t lineRight = 0;
    TeDirectionGroupExtent(0, lines + first, lineLeft, lineRight);
    if ((block.flags & 0x1000) != 0) {
        for (std::int32_t i = s; i <= e; ++i) {
            const TeRect& b = lines[i].bounds;
            add(i == s ? sx : b.left, i == e ? ex : b.right, lineTop, b.bottom);
        }
        if (end == nullptr)
            add(lines[e].bounds.right, page.right, lineTop, lines[e].bounds.bottom);
        return;
    }
    if (end == nullptr) {
        std::int32_t groupLeft = 0;
        std::int32_t groupRight = 0;
        GroupAround(lines + last, groupLeft, groupRight);
        // When this holds, both edges passed below are equal and add drops the strip, so the space
        // beyond the last group stays unmarked.
        const bool own = (lines[last].flags & kTeLineOpen) != 0 && rangeEnd < block.end;
        if (rtl)
            add(own ? groupLeft : page.left, groupLeft, lineTop, bottom);
        else
            add(groupRight, own ? groupRight : page.right, lineTop, bottom);
    }
    if (start == nullptr) {
        TeRect edges = page;
        if ((r.doc_info.flags & 0x80) != 0 && (lines[first].flags & kTeLineFirst) != 0)
            edges = TeGetShapeBounds(r.view_area);
        if (rtl)
            add(lineRight, edges.right, lineTop, bottom);
        else
            add(edges.left, lineLeft, lineTop, bottom);
    }
    const bool fromLineStart = start == nullptr || (s == first && start->horizontal == 0);
    const bool toLineEnd = end == nullptr || (e == last && ex == lines[e].bounds.right);
    if (fromLineStart && toLineEnd) {
        add(page.left, lineRight, lineTop, bottom);
        return;
    }
    std::int32_t startLeft = 0;
    std::int32_t startRight = 0;
    GroupAround(lines + s, startLeft, startRight);
    std::int32_t endLeft = 0;
    std::int32_t endRight = 0;
    GroupAround(lines + e, endLeft, endRight);
    // Groups are compared by the index of their first piece.
    const std::int32_t startGroup = s - (TeDirectionGroupLength(lines + s, 0, true) - 1);
    const std::int32_t endGroup = e - (TeDirectionGroupLength(lines + e, 0, true) - 1);
    if (startGroup == endGroup) {
        add(sx, ex, lineTop, bottom);
        return;
    }
    // Across groups, the selection splits into separate rectangles. With left-to-right text at 0
    // to 50 and right-to-left text at 50 to 90, a start at 30 and an end at 70 give 30 to 50 here
    // and 70 to 90 from the last call.
    add(sx, RightToLeft(lines[s]) ? startLeft : startRight, lineTop, bottom);
    const std::int32_t afterStart = startGroup + TeDirectionGroupLength(lines + startGroup, 0, false);
    // When the end group directly follows the start group, both indexes are equal and nothing is
    // added between them.
    if (afterStart < endGroup) {
        std::int32_t left = 0;
        std::int32_t right = 0;
        GroupAround(lines + afterStart, left, right);
        add(left, right, lineTop, bottom);
    }
    add(RightToLeft(lines[e]) ? endRight : endLeft, ex, lineTop, bottom);
}
