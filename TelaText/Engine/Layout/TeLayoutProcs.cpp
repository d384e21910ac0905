// Tabs, line adjustment and page breaks.
#include "TelaText/Engine/Layout/TeLayoutProcs.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Layout/TeLineState.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>

namespace {

// Supplies the default steps for tab positions, line spacing and alignment, and page breaks. A
// line's segments are adjusted in place: height first, then horizontal position. Page breaking
// reads the built line records, finds a paragraph split across areas, and lays the block out again
// with the wanted offset in the record's page_break_offset. That field is the shared signal: 0
// means no forced break, so text offset 0 cannot be one, and a nonzero value turns further
// page-break calls away. Blocks are passed by index and fetched again after a rebuild.
std::uint8_t gLayoutFlag = 0;

constexpr std::uint16_t kLineEndsParagraph = 0x4000;
constexpr std::uint16_t kLineSoftBreak = 0x2000;
constexpr std::uint16_t kLineParagraphStart = 0x0200;
constexpr std::uint16_t kLineTab = 0x0080;
constexpr std::uint16_t kLineSpecial = 0x0010;
constexpr std::uint16_t kLineColumnBreak = 0x0008;
constexpr std::uint16_t kLinePageBreak = 0x0004;
constexpr std::uint16_t kLineHidden = 0x0002;
// This bit and the next are tested in a paragraph format's par_flags, not in a line's flags. The
// values overlap (0x0004 is also kLinePageBreak), so the two sets must not be mixed.
constexpr std::uint16_t kParKeepTogether = 0x0001;
constexpr std::uint16_t kParNewArea = 0x0004;

// The right edge of a line's last segment without its paragraph mark (or
// other line-ending mark) and the blanks before it, from the block's
// measured positions; the segment's own edge when they are not at hand.
std::int32_t InkRight(const TeLineState& state, const TeLineRecord& last, std::int32_t end)
{
    if (state.positions_base == nullptr || state.classes_base == nullptr)
        return last.bounds.right;
    constexpr std::uint16_t kTrailing = 0x0001 | 0x0100 | 0x0200 | 0x4000 | 0x8000;
    constexpr std::uint16_t kKept = 0x0008 | 0x0400;
    std::int32_t k = end;
    // Walks back from the end over characters in a trailing class, but a character that also has a
    // kept bit stops the walk. It cannot pass the segment's first character, so a segment of
    // nothing but trailing characters gives its own left edge.
    while (k > last.offset && (state.classes_base[k - 1] & kTrailing) != 0
           && (state.classes_base[k - 1] & kKept) == 0)
        --k;
    if (k == end)
        return last.bounds.right;
    // The positions are indexed by offset within the block, so the difference is the width from
    // the segment's start to k, which is then set on the segment's left edge.
    return last.bounds.left + state.positions_base[k] - state.positions_base[last.offset];
}

void Move(TeLineRecord& segment, std::int32_t amount)
{
    segment.bounds.left += amount;
    segment.bounds.right += amount;
}

TeTextBlock& BlockAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
}

// Goes through two tables: the run entry gives an index, and that index picks the format from the
// pool, so several runs can share one format.
const TeParInfo& ParAt(TeMemRef record, std::int32_t runIndex)
{
    const TeDocRecord& r = TeRecordOf(record);
    return *TeBlockPtr<TeParInfo>(r.par_records, TeBlockPtr<TeRunEntry>(r.par_runs, runIndex)->index);
}

} // namespace

// The pool is small, the paragraph runs are not.
bool TeAnyFormatKeepsTogether(TeMemRef record)
{
    const TeMemRef formats = TeRecordOf(record).par_records;
    const std::int32_t n = TeBlockCount(formats);
    const TeParInfo* pars = TeBlockPtr<TeParInfo>(formats);
    for (std::int32_t i = 0; i < n; ++i) {
        if ((pars[i].par_flags & kParKeepTogether) != 0)
            return true;
    }
    return false;
}

namespace {

// Line fitting is told to break the page at o while the block's lines are
// built again; the offset is back at 0 on every exit.
void RebuildWithBreakAt(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change, std::int32_t o)
{
    TeRecordOf(record).page_break_offset = o;
    try {
        TeRebuildBlockLines(record, blockIndex, change, true);
    } catch (...) {
        TeRecordOf(record).page_break_offset = 0;
        throw;
    }
    TeRecordOf(record).page_break_offset = 0;
}

// Forces the page break at offset o, building the block and the ones
// since the range start again whole.
void ForceBreak(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change, std::int32_t rangeStart,
                std::int32_t o)
{
    std::int32_t firstMarked = blockIndex;
    BlockAt(record, blockIndex).flags |= kTeBlockMoved;
    // Earlier blocks are marked while they start after rangeStart; one that starts exactly there
    // is not. With block starts 0, 400, 900 and 1500, blockIndex 3 and rangeStart 400, the blocks
    // at 1500 and 900 are marked and change->first becomes 900.
    for (std::int32_t b = blockIndex - 1; b >= 0 && BlockAt(record, b).start > rangeStart; --b) {
        BlockAt(record, b).flags |= kTeBlockMoved;
        firstMarked = b;
    }
    RebuildWithBreakAt(record, blockIndex, change, o);
    if (change != nullptr)
        change->first = BlockAt(record, firstMarked).start;
}

// Stores how many characters lie from the first line that passes the page bottom to the end of the
// text. 0 means that everything fits, and -1 that the text overflows but no positive count was
// found. With 500 characters and the first such line at offset 460, the count is 40.
void CountOverflow(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    if (r.text_size == 0 || (r.scroll_flags & kTeScrollOverflowCounting) == 0
        || (r.doc_info.flags & kTeInfoNoStretchLastPage) == 0)
        return;
    const std::int32_t count = TeBlockCount(r.text_blocks);
    const TeTextBlock& last = BlockAt(record, count - 1);
    // While the last block still waits to be rebuilt or moved, its bounds are not used and the
    // earlier count stays.
    if ((last.flags & (kTeBlockRebuild | kTeBlockMoved)) != 0)
        return;
    const std::int32_t pageBottom = TeGetShapeBounds(r.page_area).bottom;
    if (pageBottom >= last.bounds.bottom) {
        r.page_overflow_count = 0;
        return;
    }
    std::int32_t from = count - 1;
    // Steps back over blocks that lie wholly below the page, so the line search starts at the last
    // block that begins above its bottom edge, or at block 0.
    while (from > 0 && BlockAt(record, from).bounds.top >= pageBottom)
        --from;
    for (std::int32_t b = from; b < count; ++b) {
        const TeTextBlock& block = BlockAt(record, b);
        const std::int32_t n = TeBlockCount(block.lines);
        for (std::int32_t l = 0; l < n; ++l) {
            const TeLineRecord& line = *TeBlockPtr<TeLineRecord>(block.lines, l);
            if (line.flags == kTeLineTerminator)
                break;
            if (line.bounds.bottom > pageBottom) {
                const std::int32_t over = r.text_size - (block.start + line.offset);
                r.page_overflow_count = over != 0 ? over : -1;
                return;
            }
        }
    }
    r.page_overflow_count = -1;
}

// The records of a block between the range ends (its terminator excluded).
std::int32_t RecordAt(const TeTextBlock& block, std::int32_t offset)
{
    const std::int32_t n = TeBlockCount(block.lines);
    std::int32_t found = 0;
    for (std::int32_t l = 0; l < n; ++l) {
        const TeLineRecord& line = *TeBlockPtr<TeLineRecord>(block.lines, l);
        if (line.flags == kTeLineTerminator || block.start + line.offset > offset)
            break;
        found = l;
    }
    return found;
}

// Takes the keep-together ranges one after another and, where one crosses into another area,
// forces a break at its start. The search then goes on from the range's end, so a range too tall
// for one area is broken once and passed over instead of being tried again.
void KeepTogether(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change, std::int32_t first,
                  std::int32_t end)
{
    TeSelectPair range{first, end};
    for (int guard = 0; guard < 100000 && range.start < end; ++guard) {
        TeSelectPair keep = range;
        if (!TeNextKeepRange(record, keep))
            return;
        // The crossing's offset serves only as a yes or no; the break goes to the start of the
        // range. A range at offset 0 is left alone, since 0 would mean no break.
        if (TeAreaCrossing(record, blockIndex, keep) != -1 && keep.start != 0)
            ForceBreak(record, blockIndex, change, first, keep.start);
        // Without progress past the current start the loop would find the same range again.
        if (keep.end <= range.start)
            return;
        range.start = keep.end;
    }
}

// Line starts of the paragraph that runs across area boundaries, after
// (widows) or before (orphans) each boundary.
void Widows(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change, std::int32_t first,
            std::int32_t minimum, bool after)
{
    // This is a copy of the block entry, good for reading until a rebuild. That is why the
    // function returns straight after ForceBreak instead of scanning on with outdated records.
    const TeTextBlock block = BlockAt(record, blockIndex);
    const std::int32_t n = TeBlockCount(block.lines);
    auto line = [&](std::int32_t l) -> const TeLineRecord& { return *TeBlockPtr<TeLineRecord>(block.lines, l); };
    std::int32_t terminator = 0;
    while (terminator < n && line(terminator).flags != kTeLineTerminator)
        ++terminator;
    // Starts at 1 at the least, because each record is compared with the one before it.
    std::int32_t l = std::max(RecordAt(block, first), 1);
    while (l < terminator) {
        if (line(l).area_index == line(l - 1).area_index) {
            ++l;
            continue;
        }
        std::int32_t start = l - 1;
        while (start > 0 && (line(start).flags & kLineParagraphStart) == 0)
            --start;
        std::int32_t count = 0;
        std::int32_t stop = l;
        if (after) {
            for (; stop < terminator; ++stop) {
                if (stop > l && (line(stop).flags & kLineParagraphStart) != 0)
                    break;
                // A line can consist of several segment records, so only its first segment is
                // counted, and hidden lines are left out.
                if ((line(stop).flags & kTeLineFirst) != 0 && (line(stop).flags & kLineHidden) == 0)
                    ++count;
            }
        } else if ((line(l).flags & kLineParagraphStart) == 0) {
            for (std::int32_t k = l - 1; k >= start; --k) {
                if ((line(k).flags & kTeLineFirst) != 0 && (line(k).flags & kLineHidden) == 0)
                    ++count;
            }
            stop = l;
        }
        if (count == 0)
            return;
        const std::int32_t paragraph = block.start + line(start).offset;
        // Too few lines on the counted side send the break to the paragraph's start, not to the
        // boundary. With a minimum of 2 and one line after the boundary, the lines before it move
        // over as well.
        if (count < minimum && paragraph != 0) {
            ForceBreak(record, blockIndex, change, first, paragraph);
            return;
        }
        // The l + 1 keeps the scan moving in the orphan case, where stop is still l.
        l = std::max(stop, l + 1);
    }
}

} // namespace

// A tab_base of 0 or more is the base itself, -1 stands for the page area's left edge, and other
// negative values for the line's own left edge.
std::int32_t TeTabBase(TeMemRef record, std::int32_t lineLeft)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (r.tab_base >= 0)
        return r.tab_base;
    if (r.tab_base == -1)
        return TeGetShapeBounds(r.page_area).left;
    return lineLeft;
}

// Returns the position where the text after a tab begins. The nearest tab stop competes with the
// paragraph's indent, which acts as a stop of its own; without either, the tab goes to the next
// multiple of the default distance.
std::int32_t TeDefaultTabPosition(TeMemRef record, TeWalker* walker, std::int32_t position, std::int32_t textOffset,
                                  std::int32_t lineLeft, const std::uint8_t* text, std::int32_t count,
                                  const std::int32_t* positions, std::int32_t* tabWord)
{
    const TeParInfo& par = *walker->paragraph;
    if (tabWord != nullptr)
        *tabWord = 0;
    if ((TeRecordOf(record).attributes & kTeAttrFixedTabs) != 0)
        return position + par.default_tab;
    const std::int32_t base = TeTabBase(record, lineLeft);
    const std::int32_t p = position + 1;
    // A negative first indent counts as 0 here, so a hanging first line gets a stop at the left
    // indent. With base 0, left indent 40 and first indent -20, a tab at 25 goes to 40 unless a
    // stop is nearer.
    const std::int32_t indent = std::max(par.first_indent, 0) + par.left_indent + base;
    std::int32_t chosen = -1;
    std::int32_t nearest = 0;
    for (std::int32_t i = 0; i < par.tab_count; ++i) {
        const std::int32_t d = par.tabs[i].position + base - p;
        // The smallest distance wins, so the stops need not be sorted. As p is already one past
        // the position, a tab at 100 skips a stop at 101 and takes one at 102.
        if (d > 0 && (chosen < 0 || d < nearest)) {
            chosen = i;
            nearest = d;
        }
    }
    if (chosen < 0) {
        if (indent > 0 && p < indent)
            return indent;
        // The fallback to 1 prevents a division by zero. With base 0, a default distance of 36 and
        // position 100, p is 101, 101 / 36 is 2, and the tab lands on 3 * 36 = 108.
        const std::int32_t s = par.default_tab != 0 ? par.default_tab : 1;
        return base + s * static_cast<std::int16_t>((p - base) / s + 1);
    }
    const TeTabStop& stop = par.tabs[chosen];
    const std::int32_t at = stop.position + base;
    if (indent > 0 && p < indent && indent < at)
        return indent;
    if (tabWord != nullptr)
        *tabWord = chosen | 0x8000;
    const std::int32_t kind = stop.kind & 0x0FFF;
    if (kind == 1 || count <= 0)
        return at;
    // Reading the characters goes through the caller's walker, so its offset is noted here and
    // walked back to after the scan.
    const std::int32_t resume = walker->offset;
    std::int32_t k = 0;
    for (; k < count; ++k) {
        const std::uint32_t bits = TeWalkerCharInfo(*walker, text, textOffset, count, k, 0x80440);
        if ((bits & 0x0440) != 0 || (kind == 4 && (bits & 0x80000) != 0))
            break;
    }
    TeWalkTo(*walker, resume);
    if (k == 0)
        return at;
    // If nothing stopped the scan, k equals count, so positions must hold count + 1 entries.
    std::int32_t width = positions[k] - positions[0];
    if (kind == 2)
        width /= 2;
    // Text is pulled back from the stop by its width, or by half of it for kind 2, but never to
    // before the tab. With a stop at 200 and a width of 60, kind 2 starts at 170 and kind 3 at
    // 140, or at 150 if the tab itself is there.
    return std::max(at - width, position);
}

// Expects a further record behind the count segments, since s[count] supplies the line's end
// offset. The segments, and the bottom of box, are changed in place, so running it twice on the
// same records would add the spacing twice.
void TeDefaultLineAdjust(TeMemRef record, TeLineState* state, TeLineRecord* first, std::int32_t count, TeRect* box,
                         const TeParInfo* par)
{
    if (count <= 0)
        return;
    TeLineRecord* s = first;
    const TeTextBlock& block = *state->block;
    const TeLineRecord* head = s;
    // The segments handed in may begin in the middle of a line, so the paragraph-start flag is
    // looked up on the line's first record.
    while ((head->flags & kTeLineFirst) == 0 && head->offset != 0)
        --head;
    const std::int32_t e = s[count].offset + block.start;
    TeLineRecord& last = s[count - 1];
    std::int32_t above = 0;
    if ((head->flags & kLineParagraphStart) != 0) {
        if ((par->par_flags & kParNewArea) == 0) {
            // The very first line of the text gets no space above it.
            above = block.start == 0 && head->offset == 0 ? 0 : par->space_before;
        } else {
            const TeParInfo* at = TeGetParFormatAt(record, std::max(e - 1, 0));
            // The format is copied before its pool is unlocked, so the pointer is not used after
            // that. Here the space before is added only if the paragraph's style sheet carries
            // kParNewArea too.
            const TeParInfo format = *at;
            TeUnlockBlock(TeRecordOf(record).par_records);
            const TeParInfo* sheet = TeGetParSheetRecord(record, TeAbs(format.par_style_sheet_id));
            if (sheet != nullptr) {
                if ((sheet->par_flags & kParNewArea) != 0)
                    above = par->space_before;
                TeUnlockBlock(TeRecordOf(record).par_records);
            }
        }
    }
    const std::int32_t below = (last.flags & kLineEndsParagraph) != 0 ? par->par_words_3[0] : 0;
    // With the layout flag, a line that starts hidden is neither spaced nor
    // justified.
    const bool hiddenStart = gLayoutFlag != 0 && (s[0].flags & kLineHidden) != 0;
    if (par->spacing != 0 && !hiddenStart) {
        const std::int32_t h = s[0].bounds.bottom - s[0].bounds.top;
        // Spacing is a 16.16 factor on the height of the first segment, and the difference goes
        // above the line. A height of 20 with 0x18000 gives 30, so 10 is added; a factor below
        // 0x10000 makes the line shorter.
        above += static_cast<std::int32_t>((static_cast<std::int64_t>(h) * par->spacing) >> 16) - h;
    }
    if (above + below != 0) {
        for (std::int32_t i = 0; i < count; ++i) {
            s[i].bounds.bottom += above + below;
            // The descent takes only the space below; the space above goes to the rest of the
            // line's height.
            s[i].descent = static_cast<std::uint16_t>(s[i].descent + below);
        }
        box->bottom += above + below;
    }
    std::int32_t gap = box->right - last.bounds.right;
    if (par->alignment == 1 || par->alignment == 2)
        gap = box->right - std::min(last.bounds.right, InkRight(*state, last, s[count].offset));
    // With a box edge of 300, a segment edge of 280 and ink ending at 270, the gap is 30:
    // alignment 1 moves the line by 15, alignment 2 by 30. In the second case the segment would
    // end at 310, so its edge is cut back to 300.
    switch (par->alignment) {
    case 1:
        gap = std::max(gap, 0);
        for (std::int32_t i = 0; i < count; ++i)
            Move(s[i], gap / 2);
        break;
    case 2:
        gap = std::max(gap, 0);
        for (std::int32_t i = 0; i < count; ++i)
            Move(s[i], gap);
        // The mark and blanks after the text hang past the margin unseen.
        if (last.bounds.right > box->right)
            last.bounds.right = std::max(box->right, last.bounds.left);
        break;
    case 3: {
        const std::uint16_t stops = kLineEndsParagraph | kLineSoftBreak | kLineColumnBreak | kLinePageBreak;
        // The last line of a paragraph or of the text, and a line ended by a break, keep their
        // natural width. A negative gap is let through, so a line that is too wide is squeezed.
        if (e >= TeRecordOf(record).text_size || (last.flags & stops) != 0 || gap == 0 || hiddenStart)
            break;
        if (count == 1) {
            last.extra = TeEncodeExtra(gap);
            last.bounds.right += gap;
            break;
        }
        std::int32_t t = 0;
        // Stretching starts after the last tab, so text already placed at a tab stop stays there.
        // If the tab is the last segment, nothing is stretched.
        for (std::int32_t i = 0; i < count; ++i) {
            if ((s[i].flags & kLineTab) != 0)
                t = i + 1;
        }
        if (t == count)
            break;
        const std::int64_t total = last.bounds.right - s[t].bounds.left;
        if (total <= 0)
            break;
        std::int32_t amount = 0;
        std::int64_t carry = 0;
        for (std::int32_t i = t; i < count; ++i) {
            Move(s[i], amount);
            const std::int64_t width = s[i].bounds.right - s[i].bounds.left;
            if (width == 0)
                continue;
            // Each segment gets a share of the gap by width, in 16.16, and the lost fractions
            // collect in carry. Widths 50, 50 and 100 with a gap of 10 give 2.5, 2.5 and 5: the
            // second segment moves by 2, the third by 2 + 2 + 1 = 5, and its right edge by 10.
            const std::int64_t share = (width << 16) * gap / total;
            // A special segment right after another gets no extra, though its share still shifts
            // what follows. Whole units gathered in carry wait for a segment without the flag.
            const bool special = (s[i].flags & kLineSpecial) != 0 && i > 0 && (s[i - 1].flags & kLineSpecial) != 0;
            const auto own = static_cast<std::int32_t>(share >> 16);
            s[i].extra = TeEncodeExtra(special ? 0 : own);
            carry += share & 0xFFFF;
            amount += own;
            if ((s[i].flags & kLineSpecial) == 0) {
                amount += static_cast<std::int32_t>(carry >> 16);
                carry &= 0xFFFF;
            }
            // Only the segment that ends the line has its bounds widened; the others carry their
            // stretch in extra alone.
            if ((s[i].flags & kTeLineEnd) != 0)
                s[i].bounds.right += own;
        }
        break;
    }
    default:
        break;
    }
}

void TeDefaultPageBreak(TeMemRef record, TeTextBlock* block, TeLayoutChange* change, std::int32_t first,
                        std::int32_t end, std::int16_t result)
{
    (void)result;
    const TeDocRecord& r = TeRecordOf(record);
    if ((r.doc_info.flags & kTeInfoRepeatVertical) == 0) {
        CountOverflow(record);
        return;
    }
    // A nonzero offset means that a forced break is being laid out; returning here keeps one
    // forced break from starting another.
    if (r.page_break_offset != 0 || first == end || (block->flags & kTeBlockHidden) != 0)
        return;
    // The block must be an element of the record's own array, as its index comes from pointer
    // distance. The steps below work with the index because they may rebuild lines.
    const auto blockIndex = static_cast<std::int32_t>(block - TeBlockPtr<TeTextBlock>(r.text_blocks));
    if (TeAnyFormatKeepsTogether(record))
        KeepTogether(record, blockIndex, change, first, end);
    const std::int16_t widows = TeRecordOf(record).doc_info.widow_minimum;
    if (widows != 0)
        Widows(record, blockIndex, change, first, widows, true);
    const std::int16_t orphans = TeRecordOf(record).doc_info.orphan_minimum;
    if (orphans != 0)
        Widows(record, blockIndex, change, first, orphans, false);
}

// Ignores an offset of 0 or one outside the block, whose end is exclusive, and does nothing while
// another forced break is under way. Unlike ForceBreak, it leaves earlier blocks unmarked.
void TeForcePageBreak(TeMemRef record, std::int32_t blockIndex, std::int32_t offset, TeLayoutChange* change)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (blockIndex < 0 || blockIndex >= TeBlockCount(r.text_blocks) || r.page_break_offset != 0)
        return;
    TeTextBlock& block = BlockAt(record, blockIndex);
    if (offset <= 0 || offset < block.start || offset >= block.end)
        return;
    const bool built = (block.flags & kTeBlockLinesValid) != 0 && (block.flags & kTeBlockMoved) == 0;
    if (built) {
        // Only the line holding the offset is built again; the lines above
        // keep their places and breaks, the ones below are re-placed.
        TeLineRecord* lines = TeBlockPtr<TeLineRecord>(block.lines);
        const std::int32_t n = TeBlockCount(block.lines);
        const std::int32_t at = offset - block.start;
        std::int32_t first = 0;
        for (std::int32_t i = 0; i < n && lines[i].flags != kTeLineTerminator && lines[i].offset <= at; ++i) {
            if ((lines[i].flags & kTeLineFirst) != 0)
                first = i;
        }
        // The valid bit is cleared on each segment of the line, from its first record through the
        // one flagged as its end.
        for (std::int32_t i = first; i < n && lines[i].flags != kTeLineTerminator; ++i) {
            lines[i].flags = static_cast<std::uint16_t>(lines[i].flags & ~kTeLineValid);
            if ((lines[i].flags & kTeLineEnd) != 0)
                break;
        }
    }
    block.flags |= kTeBlockRebuild;
    RebuildWithBreakAt(record, blockIndex, change, offset);
}

// Takes the range to search and replaces it with the first keep-together range found, merging
// neighbouring runs with the flag. The result can reach past both ends. With flagged runs at 50
// and 80, an unflagged one at 120 and a search of 60 to 100, it becomes 50 to 120. If none is
// found, the range becomes empty at its end.
bool TeNextKeepRange(TeMemRef record, TeSelectPair& range)
{
    const TeDocRecord& r = TeRecordOf(record);
    // The last run entry is not treated as a run; a range that reaches it ends at the text size.
    const std::int32_t runs = TeBlockCount(r.par_runs) - 1;
    auto keeps = [&](std::int32_t i) { return (ParAt(record, i).par_flags & kParKeepTogether) != 0; };
    auto startOf = [&](std::int32_t i) { return TeBlockPtr<TeRunEntry>(r.par_runs, i)->start; };
    std::int32_t i = TeFindRun(r.par_runs, range.start);
    std::int32_t start = range.start;
    if (keeps(i)) {
        while (i > 0 && keeps(i - 1))
            --i;
        start = startOf(i);
    }
    std::int32_t from = -1;
    for (; i < runs && startOf(i) < range.end; ++i) {
        if (keeps(i)) {
            from = i;
            break;
        }
    }
    if (from < 0) {
        range.start = range.end;
        return false;
    }
    std::int32_t to = from;
    while (to < runs && keeps(to))
        ++to;
    range.start = std::max(start, startOf(from));
    range.end = std::min(to < runs ? startOf(to) : r.text_size, r.text_size);
    return true;
}

// Compares the area of the range's first record with that of each later one, going on into the
// following blocks. A crossing returns the offset of that first record, not of the line that
// crossed; -1 means that the range stays in one area.
std::int32_t TeAreaCrossing(TeMemRef record, std::int32_t blockIndex, const TeSelectPair& range)
{
    const std::int32_t blocks = TeBlockCount(TeRecordOf(record).text_blocks);
    bool started = false;
    std::uint32_t area = 0;
    std::int32_t firstOffset = -1;
    for (std::int32_t b = blockIndex; b < blocks; ++b) {
        const TeTextBlock& block = BlockAt(record, b);
        const std::int32_t n = TeBlockCount(block.lines);
        for (std::int32_t l = started ? 0 : RecordAt(block, range.start); l < n; ++l) {
            const TeLineRecord& line = *TeBlockPtr<TeLineRecord>(block.lines, l);
            if (line.flags == kTeLineTerminator)
                break;
            const std::int32_t offset = block.start + line.offset;
            if (started && offset >= range.end)
                return -1;
            if (!started) {
                started = true;
                area = line.area_index;
                firstOffset = offset;
            } else if (line.area_index != area) {
                return firstOffset;
            }
        }
    }
    return -1;
}

// The low 13 bits hold the size and 0x4000 the sign, so 0x4005 is -5. A word with 0x8000 or 0x2000
// set reads as 0.
std::int32_t TeDecodeExtra(const TeLineRecord& segment)
{
    const std::uint16_t word = segment.extra;
    if ((word & 0xA000) != 0)
        return 0;
    const std::int32_t amount = word & 0x1FFF;
    return (word & 0x4000) != 0 && amount != 0 ? -amount : amount;
}

// Sizes up to 8191 survive the round trip through TeDecodeExtra; higher bits are dropped, so 8192
// is stored as 0.
std::uint16_t TeEncodeExtra(std::int32_t amount)
{
    return amount >= 0 ? static_cast<std::uint16_t>(amount & 0x1FFF)
                      : static_cast<std::uint16_t>(((-amount) & 0x1FFF) | 0x4000);
}

// Changes the format in place. Indents and tab positions scale with the device's horizontal
// origin, the other distances with 0. The line spacing stays as it is, being a factor and not a
// length.
void TeScaleParInfo(TeMemRef record, TeParInfo& par, std::int16_t numerator, std::int16_t denominator)
{
    const std::int32_t word = TeMakeScaleWord(numerator, denominator);
    const std::int32_t origin = TeRecordOf(record).device.origin.h;
    TeScaleValue(word, origin, par.left_indent);
    TeScaleValue(word, origin, par.right_indent);
    TeScaleValue(word, origin, par.first_indent);
    for (std::int32_t i = 0; i < par.tab_count && i < kTeMaxTabs; ++i)
        TeScaleValue(word, origin, par.tabs[i].position);
    for (std::int32_t* value : {&par.default_tab, &par.leading, &par.par_words_2[0], &par.par_words_2[1],
                                &par.space_before, &par.par_words_3[0], &par.par_words_3[1], &par.par_words_3[2]})
        TeScaleValue(word, 0, *value);
}

// The flag is shared by all records, not kept per document. Setting it lays nothing out again; it
// takes effect on lines adjusted afterwards.
void TeSetLayoutFlag(bool on)
{
    gLayoutFlag = on ? 1 : 0;
}

std::uint8_t TeGetLayoutFlag()
{
    return gLayoutFlag;
}
