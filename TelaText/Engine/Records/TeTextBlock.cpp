// Text blocks: new blocks, lookup, balancing, loading and conversion.
#include "TelaText/Engine/Records/TeTextBlock.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Records/TeDefaultProcs.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Line building stands above the records, so its rebuild is a procedure of
// the globals (installed with the defaults).
void RebuildLines(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change, bool onlyThis)
{
    const TeRebuildLinesProc rebuild = TeGlobalsOfRecord(record).rebuild_lines;
    TE_ASSERT(rebuild != nullptr);
    rebuild(record, blockIndex, change, onlyThis);
}

} // namespace

// A given text block is adopted, even when noText is set. Otherwise an empty one is made, unless
// noText asks for a block without text. block is written only at the end, so a failed allocation
// leaves it as it was.
void TeInitTextBlock(TeMemRef record, std::int32_t offset, TeMemRef text, TeTextBlock& block, bool noText)
{
    TeMemGlobals& memory = TeGlobalsOf(record);
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    TeTextBlock fresh{};
    fresh.start = offset;
    fresh.end = offset;
    fresh.text_form = 1;
    fresh.flags = kTeBlockTextChanged;
    TeMemRef made = kTeNoBlock;
    if (text != kTeNoBlock) {
        fresh.text = text;
        // The end follows from the element count: 50 bytes adopted at offset 200 give a block from
        // 200 to 250.
        fresh.end += TeBlockCount(text);
        TeSetPurgePriority(text, 32, false);
    } else if (!noText) {
        made = TeNewBlock(memory, 1, 0, 32, false);
        TeSetPurgePriority(made, 32, false);
        fresh.text = made;
    }
    try {
        fresh.lines = TeNewBlock(memory, sizeof(TeLineRecord), 2, 4, true);
    } catch (...) {
        // Only a text block made here is released; one passed in still belongs to the caller when
        // the exception leaves.
        TeDisposeBlockIfAny(made);
        throw;
    }
    TeSetPurgePriority(fresh.lines, 64, false);
    auto* lines = TeBlockPtr<TeLineRecord>(fresh.lines);
    // Even an empty block has one line that is both first and end, followed by a terminator,
    // because the line walks stop at those flags.
    lines[0].flags = kTeLineEnd | kTeLineFirst;
    lines[1].flags = kTeLineTerminator;
    block = fresh;
}

std::int32_t TeFindTextBlock(TeMemRef record, std::int32_t offset, bool rebuild, bool load)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    const auto* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    // Blocks follow one another, so their ends never decrease: the first
    // block ending past the offset is found by halving, not by a walk.
    const TeTextBlock* found = std::upper_bound(blocks, blocks + count, offset,
                                                [](std::int32_t o, const TeTextBlock& b) { return o < b.end; });
    // The comparison is strict, so an offset on a border belongs to the later block: with blocks 0
    // to 10 and 10 to 25, offset 10 gives index 1. Offset 25, the end of the text, finds nothing
    // and falls back to the last block. Empty blocks are passed over unless they are last.
    const std::int32_t index = found == blocks + count ? count - 1 : static_cast<std::int32_t>(found - blocks);
    // The text is loaded before the lines are rebuilt.
    if (load)
        TeCallProc<TeLoadTextHook>(r.hooks.procs[kTeHookLoadText], record,
                                   TeBlockPtr<TeTextBlock>(r.text_blocks, index));
    // load also serves as the onlyThis argument of the rebuild.
    if (rebuild)
        RebuildLines(record, index, nullptr, load);
    return index;
}

void TeLineBounds(const TeLineRecord* first, TeRect& out)
{
    out = TeRect{};
    // The loop has no count and ends only at a record with kTeLineEnd, so first must point into a
    // line that has one.
    for (const TeLineRecord* piece = first;; ++piece) {
        TeUnionRect(out, piece->bounds, out);
        if ((piece->flags & kTeLineEnd) != 0)
            break;
    }
}

namespace {

TeTextBlock& BlockAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
}

void Load(TeMemRef record, std::int32_t index)
{
    TeCallProc<TeLoadTextHook>(TeRecordOf(record).hooks.procs[kTeHookLoadText], record, &BlockAt(record, index));
}

std::int32_t Length(const TeTextBlock& block)
{
    return block.end - block.start;
}

void DisposeBlockParts(TeTextBlock& block)
{
    TeDisposeBlockIfAny(block.lines);
    TeDisposeBlockIfAny(block.text);
    TeDisposeBlockIfAny(block.extra);
    // The handles are cleared so that the record no longer names blocks that were given up.
    block.lines = block.text = block.extra = kTeNoBlock;
}

// Moves the bytes at the end of one byte block to the front of another.
void PrependBytes(TeMemRef to, const std::uint8_t* bytes, std::int32_t n)
{
    if (n <= 0)
        return;
    // The old count is kept because it is the number of bytes to shift. Putting "ab" before "cd"
    // grows the block to 4, moves "cd" to position 2 and then writes "ab" at 0.
    const std::int32_t count = TeBlockCount(to);
    TeSetBlockCount(to, count + n);
    std::uint8_t* data = TeBlockPtr<std::uint8_t>(to);
    // Source and target overlap when the old text is longer than n, so this has to be memmove.
    std::memmove(data + n, data, static_cast<std::size_t>(count));
    std::memcpy(data, bytes, static_cast<std::size_t>(n));
}

// One common bit is enough: a wanted value of 0x3000 is met by 0x1000 as well as by 0x2000.
bool IsClass(std::uint32_t bits, std::uint32_t wanted)
{
    return (bits & wanted) != 0;
}

} // namespace

namespace {

// The first block that is empty, marked for merging with a next one, or
// longer than the split size; count when none is.
std::int32_t FirstBlockToBalance(TeMemRef blocks, std::int32_t count, std::int32_t split)
{
    // Zero equals the count here, so an empty list also reads as nothing to do.
    if (count <= 0)
        return 0;
    const auto* block = TeBlockPtr<TeTextBlock>(blocks);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t length = Length(block[i]);
        // These conditions must agree with those in TeBalanceBlocks, since the blocks before the
        // returned index are not looked at there. A merge mark on the last block does not count,
        // as nothing follows it.
        if (length == 0 || ((block[i].flags & kTeBlockMergeNext) != 0 && i + 1 < count) || length > split)
            return i;
    }
    return count;
}

} // namespace

// Walks the blocks once, joining empty or marked ones with a neighbour and splitting those over
// the split size. After a change the index stays put, so the block now at i is looked at again;
// this way a merged block that has grown too long can be split in the same call. visits bounds the
// walk.
bool TeBalanceBlocks(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    TeMemGlobals& memory = TeGlobalsOf(record);
    const std::int32_t split = TeGlobalsOfRecord(record).machine.split_size;
    std::int32_t visits = TeBlockCount(r.text_blocks);
    bool changed = false;
    // Balancing runs every few hundred bytes typed or read, and most blocks
    // need nothing: skip straight to the first one that does.
    std::int32_t i = FirstBlockToBalance(r.text_blocks, visits, split);
    for (std::int32_t visit = i; visit < visits && i < TeBlockCount(r.text_blocks); ++visit) {
        const std::int32_t count = TeBlockCount(r.text_blocks);
        // Once a block has been joined or split, the blocks visited from then on are marked as
        // moved.
        if (changed)
            BlockAt(record, i).flags |= kTeBlockMoved;
        // A copy, because the entry itself may be deleted or altered below while its old start and
        // end are still needed.
        const TeTextBlock block = BlockAt(record, i);
        const std::int32_t length = Length(block);
        const bool merge = length == 0 || ((block.flags & kTeBlockMergeNext) != 0 && i + 1 < count);
        if (merge) {
            // The last remaining block is kept even when empty, so balancing never leaves the list
            // without a block.
            if (count == 1)
                break;
            TeMarkSelectionMoved(record);
            if (i + 1 < count && length > 0) {
                // Both texts must be in memory before their bytes can be joined.
                Load(record, i);
                Load(record, i + 1);
                TeTextBlock& self = BlockAt(record, i);
                TeTextBlock& next = BlockAt(record, i + 1);
                self.text_flags |= kTeTextChangedInMemory;
                next.text_flags |= kTeTextChangedInMemory;
                // The following block takes over this one's range, bounds and text, and this one
                // is then deleted. Blocks 0 to 40 and 40 to 90 become one block from 0 to 90.
                next.start = self.start;
                TeExtendRect(self.bounds, next.bounds, next.bounds);
                PrependBytes(next.text, TeBlockPtr<std::uint8_t>(self.text), TeBlockCount(self.text));
                next.flags = kTeBlockTextChanged;
                TeDropBlockPositions(record, next);
            } else if (i + 1 < count) {
                // This block is empty, so its neighbour only has to take over the border and no
                // text moves.
                BlockAt(record, i + 1).start = block.start;
            } else {
                // Here the block is empty and last. The count was checked to be above 1, so a
                // previous block exists.
                BlockAt(record, i - 1).end = block.end;
            }
            TeDropBlockPositions(record, BlockAt(record, i));
            DisposeBlockParts(BlockAt(record, i));
            TeDeleteFromBlock(r.text_blocks, i, 1);
            // After the deletion, index i names the block that followed.
            if (i < TeBlockCount(r.text_blocks))
                BlockAt(record, i).flags = kTeBlockTextChanged;
            changed = true;
            continue;
        }
        if (length > split) {
            Load(record, i);
            BlockAt(record, i).text_flags |= kTeTextChangedInMemory;
            const std::int32_t s = TeCallProc<TeSplitPointHook>(r.hooks.procs[kTeHookSplitPoint], record,
                                                                 &BlockAt(record, i));
            // The split point counts from the start of the block. Zero, or a value at or past the
            // length, refuses the split: the block stays over the size and the walk goes on.
            if (s > 0 && s < length) {
                TeMarkSelectionMoved(record);
                TeOwnerScope owner(memory, r.owner_id);
                const TeMemRef rest = TeNewBlock(memory, 1, length - s, 32, false);
                TeSetPurgePriority(rest, 32, false);
                TeTextBlock& self = BlockAt(record, i);
                // The tail is copied out before the old text is cut to s bytes. A block from 100
                // to 1100 split at 480 becomes 100 to 580 and 580 to 1100.
                std::memcpy(TeBlockPtr<std::uint8_t>(rest), TeBlockPtr<std::uint8_t>(self.text, s),
                            static_cast<std::size_t>(length - s));
                TeSetBlockCount(self.text, s);
                self.end = self.start + s;
                self.flags = kTeBlockTextChanged;
                TeDropBlockPositions(record, self);
                TeTextBlock fresh{};
                TeInitTextBlock(record, self.start + s, rest, fresh, true);
                // Until its lines are built, the new block is a strip of no height along the
                // bottom edge of the first part.
                fresh.bounds = TeRect{self.bounds.bottom, self.bounds.left, self.bounds.bottom, self.bounds.right};
                fresh.text_flags = kTeTextChangedInMemory;
                *static_cast<TeTextBlock*>(TeInsertKeepingLocks(r.text_blocks, i + 1, 1)) = fresh;
                changed = true;
                // Both parts are visited: a long insertion can leave either
                // still over the split size.
                visits += 2;
                continue;
            }
        }
        ++i;
    }
    // The count starts anew even when nothing needed balancing.
    TeRecordOf(record).bytes_since_balance = 0;
    if (changed)
        TeCompactBlock(TeRecordOf(record).text_blocks);
    return changed;
}

const std::uint8_t* TeGetTextPointer(TeMemRef record, std::int32_t offset, TeMemRef& textBlock, std::int32_t* count)
{
    textBlock = kTeNoBlock;
    // The end of the text itself has no character, so it gives null like any offset out of range.
    // textBlock was cleared first, which tells the caller that nothing was locked.
    if (offset < 0 || offset >= TeRecordOf(record).text_size)
        return nullptr;
    const std::int32_t b = TeFindTextBlock(record, offset, false, true);
    const TeTextBlock& block = BlockAt(record, b);
    textBlock = block.text;
    // Counts to the end of this block, not of the text: offset 120 in a block from 100 to 250
    // gives 130. The caller has to ask again for what follows.
    if (count != nullptr)
        *count = block.end - offset;
    // The block stays locked on return; textBlock gives the caller the handle to unlock it with.
    auto* data = static_cast<std::uint8_t*>(TeLockBlock(block.text));
    return data + (offset - block.start);
}

const std::uint8_t* TeGetPinnedTextPointer(TeMemRef record, std::int32_t offset, TeMemRef& textBlock,
                                           std::int32_t* count)
{
    return TeGetTextPointer(record, TePinOffset(record, offset), textBlock, count);
}

std::int32_t TeCountBlocks(TeMemRef record)
{
    return TeBlockCount(TeRecordOf(record).text_blocks);
}

std::int32_t TeCopyBlockRecord(TeMemRef record, std::int32_t offset, TeTextBlock& out, bool load)
{
    const std::int32_t b = TeFindTextBlock(record, TePinOffset(record, offset), false, load);
    // A plain copy of the record: its text and line handles are the same ones the table holds, so
    // they must not be disposed of through out.
    out = BlockAt(record, b);
    return b;
}

void TeGetTextBounds(TeMemRef record, TeRect& out, bool rebuild)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    // With no text, the bounds of the first block stand for the whole and no lines are read.
    if (r.text_size == 0) {
        out = BlockAt(record, 0).bounds;
        return;
    }
    out = TeRect{};
    for (std::int32_t b = 0; b < count; ++b) {
        // The rebuild comes before the reference below is taken, so flags and lines are read in
        // their new state.
        if (rebuild && (BlockAt(record, b).flags & (kTeBlockRebuild | kTeBlockMoved)) != 0)
            RebuildLines(record, b, nullptr, true);
        const TeTextBlock& block = BlockAt(record, b);
        // Hidden blocks, and those still waiting for a rebuild, add nothing. Without the rebuild
        // argument the result can therefore cover only part of the text.
        if ((block.flags & (kTeBlockHidden | kTeBlockRebuild)) != 0)
            continue;
        const std::int32_t lines = TeBlockCount(block.lines);
        for (std::int32_t l = 0; l < lines; ++l) {
            const TeLineRecord& line = *TeBlockPtr<TeLineRecord>(block.lines, l);
            if (line.flags == kTeLineTerminator)
                break;
            TeUnionRect(out, line.bounds, out);
        }
    }
}

void TeRebuildLinesAt(TeMemRef record, std::int32_t offset, bool notOnlyThis)
{
    const std::int32_t target = TeFindTextBlock(record, TePinOffset(record, offset), false, false);
    std::int32_t b = target;
    // Looks back for the nearest block, the target included, that is marked for a rebuild or as
    // moved. If target 5 is clean and block 3 is marked, the rebuild starts at 3 before the target
    // gets its own.
    while (b > 0 && (BlockAt(record, b).flags & (kTeBlockRebuild | kTeBlockMoved)) == 0)
        --b;
    // An edited block above a clean target moves it once built: the target
    // alone would keep its lines where they were before the edit.
    if (b != target && notOnlyThis && (BlockAt(record, b).flags & (kTeBlockRebuild | kTeBlockMoved)) != 0)
        RebuildLines(record, b, nullptr, false);
    RebuildLines(record, target, nullptr, !notOnlyThis);
}

// Marks the lines touched by an edit as no longer valid and returns the document offset from which
// lines have to be built again. blockOffset counts from the start of the block.
std::int32_t TeInvalidateLinesAt(TeMemRef record, TeTextBlock& block, std::int32_t blockOffset, std::int32_t length)
{
    (void)record;
    // Without valid lines there is nothing to narrow down, so the answer is the start of the
    // block.
    if ((block.flags & kTeBlockLinesValid) == 0 || (block.flags & kTeBlockFromScratch) != 0)
        return block.start;
    block.flags |= kTeBlockTextChanged;
    const std::int32_t n = length < 0 ? -length : length;
    // A negative length reaches backwards: blockOffset 40 with length -5 covers 35 to 40, while
    // length 5 covers 40 to 45.
    const std::int32_t from = length >= 0 ? blockOffset : blockOffset - n;
    const std::int32_t to = length >= 0 ? blockOffset + n : blockOffset;
    const std::int32_t count = TeBlockCount(block.lines);
    auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t last = count - 1; // the terminator
    // Offsets rise from record to record: the last one at or before the edit.
    std::int32_t first = last > 0 ? TeLineRecordAt(lines, last, from) : 0;
    // A line can consist of several records; stepping back to its first one makes the whole line
    // invalid, not just its later pieces.
    while (first > 0 && (lines[first].flags & kTeLineFirst) == 0)
        --first;
    std::int32_t l = first;
    for (; l < last && lines[l].offset < to; ++l)
        lines[l].flags = static_cast<std::uint16_t>(lines[l].flags & ~kTeLineValid);
    // If the loop marked nothing, as with a length of 0 at the very start of a line, this is one
    // before first; the code below allows for that.
    std::int32_t touched = l - 1;
    // A deletion that takes a paragraph mark joins the paragraph after it to
    // the one before: its lines take that format and no longer start a
    // paragraph. The paragraphs after it keep their text, format and lines.
    bool joins = false;
    for (std::int32_t k = first; length < 0 && k < l; ++k) {
        const std::uint16_t f = lines[k].flags;
        if ((f & kTeLineEnd) == 0 || (f & kTeLineEndsParagraph) == 0)
            continue;
        // The paragraph mark sits just before the next record. If that starts at 50, the mark is
        // at 49, or at 48 when both break bits are set and it takes two bytes. The joined
        // paragraph matters only if the mark lies inside the deleted range.
        const std::int32_t mark = lines[k + 1].offset - ((f & kTeLineBreaks) == kTeLineBreaks ? 2 : 1);
        joins = joins || (mark >= from && mark < to);
    }
    // A deletion ending exactly where a line with a break begins also reaches into that line,
    // although the loop above stopped short of it.
    const bool endsAtBreakLine =
        length < 0 && l < last && lines[l].offset == to && (lines[l].flags & kTeLineBreaks) != 0;
    if (joins || endsAtBreakLine) {
        // Goes on to the end of the paragraph, because all its lines may break differently now.
        for (; l < last; ++l) {
            lines[l].flags = static_cast<std::uint16_t>(lines[l].flags & ~kTeLineValid);
            if ((lines[l].flags & kTeLineEnd) != 0 && (lines[l].flags & kTeLineEndsParagraph) != 0)
                break;
        }
        // If no paragraph end was found, l stands on the terminator; the limit brings touched back
        // to the last real record.
        touched = std::min(l, last - 1);
    } else {
        // The rest of the line the edit ends in.
        std::int32_t e = std::max(first, touched);
        // Starting no earlier than first, this marks at least the line of the edit, even when the
        // length is 0.
        while (e < last) {
            lines[e].flags = static_cast<std::uint16_t>(lines[e].flags & ~kTeLineValid);
            if ((lines[e].flags & kTeLineEnd) != 0)
                break;
            ++e;
        }
        touched = std::min(e, last - 1);
    }
    std::int32_t start = 0;
    // Searches from the top of the block and not from the edit, so lines left invalid by an
    // earlier edit are built again too.
    while (start < last && (lines[start].flags & kTeLineValid) != 0)
        ++start;
    // If the first line is invalid and the marked lines reach the end of the block's text, no line
    // is left to reuse and the block as a whole gives up its valid flag. touched is at most last -
    // 1, so touched + 1 is at most the terminator.
    if (start == 0 && touched >= 0 && lines[touched + 1].offset >= Length(block))
        block.flags = static_cast<std::uint16_t>(block.flags & ~kTeBlockLinesValid);
    return block.start + lines[std::min(start, last)].offset;
}

std::int32_t TeCountCharInBlock(const TeTextBlock& block, std::uint8_t byte)
{
    // Text that is not in memory counts as holding none of the byte; nothing is loaded here.
    if (block.text == kTeNoBlock)
        return 0;
    const std::uint8_t* data = TeBlockPtr<std::uint8_t>(block.text);
    return static_cast<std::int32_t>(std::count(data, data + TeBlockCount(block.text), byte));
}

std::int32_t TeLastLinePage(const TeTextBlock& block)
{
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t count = TeBlockCount(block.lines);
    // With a single terminator at the end, the last line is read directly. Otherwise the records
    // are walked up to the first terminator, and a block without a line gives -1.
    if (count >= 2 && lines[count - 1].flags == kTeLineTerminator && lines[count - 2].flags != kTeLineTerminator)
        return static_cast<std::int32_t>(lines[count - 2].area_index);
    std::int32_t page = -1;
    for (std::int32_t i = 0; i < count && lines[i].flags != kTeLineTerminator; ++i)
        page = static_cast<std::int32_t>(lines[i].area_index);
    return page;
}

std::int32_t TeCountSettledBlocks(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    const auto* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    // The leading blocks a rebuild would leave as they are: from the first
    // one it would touch on (or hidden or past the areas' end, whose lines
    // need not follow the pages), the caller's walk goes on as it did.
    constexpr std::uint16_t kUnsettled = kTeBlockRebuild | kTeBlockMoved | kTeBlockFromScratch | kTeBlockMirror
                                         | kTeBlockHidden | kTeBlockOverflow;
    std::int32_t settled = 0;
    // The handle test matters to TeFirstBlockReachingPage, which reads the lines of the blocks
    // counted here.
    while (settled < count && (blocks[settled].flags & kUnsettled) == 0 && blocks[settled].lines != kTeNoBlock)
        ++settled;
    return settled;
}

// Halves the settled blocks for the first whose last line is on the given page or a later one.
// With last pages 0, 0, 1, 3, page 1 gives index 2 and page 2 gives index 3; page 4 gives 4, the
// settled count, which means none of them.
std::int32_t TeFirstBlockReachingPage(TeMemRef record, std::int32_t page)
{
    const TeDocRecord& r = TeRecordOf(record);
    const auto* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    const std::int32_t settled = TeCountSettledBlocks(record);
    // Their last lines run down the pages in order.
    std::int32_t low = 0;
    std::int32_t high = settled;
    while (low < high) {
        const std::int32_t mid = low + (high - low) / 2;
        if (TeLastLinePage(blocks[mid]) < page)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::int32_t TeLineRecordOf(const TeTextBlock& block, std::int32_t blockOffset, bool lineStart)
{
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t count = TeBlockCount(block.lines);
    // -1 says that the block has no line to offer, either because it holds no records or because
    // it starts with the terminator.
    if (count == 0 || lines[0].flags == kTeLineTerminator)
        return -1;
    std::int32_t i = TeLineRecordAt(lines, count, blockOffset);
    if (!lineStart)
        return i;
    while (i > 0 && (lines[i].flags & kTeLineFirst) == 0)
        --i;
    // Only a first record without the flag leaves the walk short of a line.
    while (i < count && lines[i].flags != kTeLineTerminator && (lines[i].flags & kTeLineFirst) == 0)
        ++i;
    return i < count && lines[i].flags != kTeLineTerminator ? i : -1;
}

void TeMarkSelectionMoved(TeMemRef record)
{
    // Only the flag changes: joining or splitting blocks leaves the document offsets of the points
    // as they are.
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t n = TeBlockCount(r.selection_list);
    for (std::int32_t i = 0; i < n; ++i)
        TeBlockPtr<TeSelectPoint>(r.selection_list, i)->flags |= kTeSelectLocate;
}

void TeLoadBlockText(TeMemRef record, TeTextBlock* block)
{
    const TeDocRecord& r = TeRecordOf(record);
    // Does nothing when the text is already in memory, so callers may ask for it before each use.
    if (r.backing_file == 0 || r.backing_read_proc == 0 || block->text != kTeNoBlock)
        return;
    TeMemGlobals& memory = TeGlobalsOf(record);
    const bool wide = (block->text_flags & kTeTextWide) != 0;
    std::int32_t length = Length(*block) + (wide ? 1 : 0);
    TeMemRef text = kTeNoBlock;
    {
        TeOwnerScope owner(memory, r.owner_id);
        text = TeNewBlock(memory, 1, length, 32, false);
    }
    TeSetPurgePriority(text, 32, false);
    // The read procedure gets a copy of the position and cannot change the one kept in the block.
    std::int32_t position = block->file_position;
    const std::int32_t status = TeCallProc<TeFileProc>(r.backing_read_proc, TeBlockPtr<std::uint8_t>(text),
                                                       std::int16_t{0}, &position, length, r.backing_file);
    if (status != 0) {
        // The buffer is released before the error is raised, and the block still has no text, so a
        // later call tries the read again.
        TeDisposeBlock(text);
        TeRaise(memory, status, kTeNoBlock);
    }
    // The text must be attached before the conversion, which works on block.text.
    block->text = text;
    TeConvertLoadedText(record, *block);
    if (block->text_form != 1 && !wide && r.translation_table != kTeNoBlock)
        TeTranslateChars(TeGlobalsOfRecord(record), TeBlockPtr<std::uint8_t>(block->text),
                         TeBlockCount(block->text), TeBlockPtr<std::uint8_t>(r.translation_table));
}

void TeConvertLoadedText(TeMemRef record, TeTextBlock& block)
{
    const std::int32_t bytes = TeBlockCount(block.text);
    std::uint8_t* data = TeBlockPtr<std::uint8_t>(block.text);
    if (TeBytesToWide(data, nullptr, nullptr, bytes) == 0)
        return;
    // 16-bit text: each style run's part through its convert-out procedure,
    // packed from the start of the block.
    const std::vector<std::uint8_t> wide(data, data + bytes);
    const std::uint8_t mark[2] = {wide[0], wide[1]};
    std::vector<std::uint8_t> out;
    // Unit 0 is the mark copied above; the text proper starts at unit 1.
    std::int32_t unit = 1;
    const std::int32_t units = bytes / 2;
    TeWalk walk(record, block.start, false);
    while (unit < units) {
        const std::int32_t runEnd = TeWalkStyleRunEnd(*walk);
        // At least one unit is taken, so the loop advances even when the run end is not past the
        // walker.
        std::int32_t n = std::max(runEnd - walk->offset, 1);
        n = std::min(n, units - unit);
        // Each piece is given the mark in front, so that every run's procedure sees input opening
        // as the full text does. For 5 units it receives 12 bytes and a count of 6.
        std::vector<std::uint8_t> piece(mark, mark + 2);
        piece.insert(piece.end(), wide.begin() + unit * 2, wide.begin() + (unit + n) * 2);
        // The converter may write at most 2n + 2 bytes, 12 for a piece of 5 units.
        std::vector<std::uint8_t> converted(static_cast<std::size_t>(n) * 2 + 2);
        const std::int32_t written = TeCallProc<TeStyleConvertProc>(
            walk->style->Proc(kTeStyleConvertOut), piece.data(), converted.data(), walk->font, n + 1);
        // A negative result adds nothing to the output.
        out.insert(out.end(), converted.begin(), converted.begin() + std::max(written, 0));
        unit += n;
        TeWalkBy(*walk, n);
    }
    TeSetBlockCount(block.text, static_cast<std::int32_t>(out.size()));
    if (!out.empty())
        std::memcpy(TeBlockPtr<std::uint8_t>(block.text), out.data(), out.size());
}

void TeConvertTextForStore(TeMemRef record, TeTextBlock& block)
{
    // Elements wider than a byte mean that the text needs no conversion.
    if (TeBlockElementSize(block.text) != 1)
        return;
    const std::int32_t bytes = TeBlockCount(block.text);
    const std::vector<std::uint8_t> text(TeBlockPtr<std::uint8_t>(block.text),
                                         TeBlockPtr<std::uint8_t>(block.text) + bytes);
    if (TeBytesToWide(text.data(), nullptr, nullptr, bytes) != 0) {
        // The bytes already form 16-bit text, so they are only repacked as two-byte elements; an
        // odd last byte is dropped. Normalizing can shorten the text, hence the count is set once
        // more.
        TeResetBlock(block.text, 2, 0);
        TeSetBlockCount(block.text, bytes / 2);
        auto* units = TeBlockPtr<std::uint16_t>(block.text);
        std::memcpy(units, text.data(), static_cast<std::size_t>(bytes / 2) * 2);
        TeSetBlockCount(block.text, TeNormalizeWideText(units, bytes / 2, false));
        return;
    }
    TeMemGlobals& memory = TeGlobalsOf(record);
    TeMemRef wide = kTeNoBlock;
    {
        TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
        // There is room for one unit per byte, so the convert-in procedures must not produce more
        // units than the bytes they are given.
        wide = TeNewBlock(memory, 2, bytes, 0, false);
    }
    TeSetPurgePriority(wide, 128, false);
    std::int32_t done = 0;
    std::int32_t units = 0;
    TeWalk walk(record, block.start, false);
    while (done < bytes) {
        const std::int32_t n = std::max(std::min(TeWalkStyleRunEnd(*walk) - walk->offset, bytes - done), 1);
        units += TeCallProc<TeStyleConvertProc>(walk->style->Proc(kTeStyleConvertIn), text.data() + done,
                                                TeBlockPtr<std::uint16_t>(wide, units), walk->font, n);
        // done counts bytes read and units counts units written. They advance separately, because
        // a run may yield fewer units than it has bytes.
        done += n;
        TeWalkBy(*walk, n);
    }
    TeSetBlockCount(wide, units);
    // The old text is released only once the new one is complete.
    TeDisposeBlock(block.text);
    block.text = wide;
}

void TeTranslateChars(const TeGlobals& globals, std::uint8_t* bytes, std::int32_t count, const std::uint8_t* table)
{
    const std::uint8_t unmapped = globals.machine.strings[kTeStrEllipsis2].bytes[0];
    for (std::int32_t i = 0; i < count; ++i) {
        if (bytes[i] < 0x80)
            continue;
        // The table covers only the upper half, 128 entries from 0x80 on: byte 0x85 reads entry 5.
        // Lower bytes pass unchanged, and an entry of 0 means there is no counterpart. Each byte
        // is replaced by one byte, so the length stays the same.
        const std::uint8_t mapped = table[bytes[i] - 0x80];
        bytes[i] = mapped != 0 ? mapped : unmapped;
    }
}

// Looks for a place near the middle, trying the preferred class first. For a length of 800, q is
// 200 and h is 100: class 0x0100 is sought from 300 to 600 and then from 200 to 600, class 0x0002
// from 300 to 600, and last the middle, 400, is taken.
std::int32_t TeFindSplitPoint(TeMemRef record, TeTextBlock* block)
{
    const std::int32_t length = Length(*block);
    if (length <= 1 || block->text == kTeNoBlock)
        return 0;
    const std::uint8_t* text = TeBlockPtr<std::uint8_t>(block->text);
    const std::int32_t q = length / 4;
    const std::int32_t h = length / 8;
    TeWalk walk(record, block->start, false);
    auto classOf = [&](std::int32_t i, std::uint32_t mask) {
        return TeWalkerCharInfo(*walk, text, block->start, length, i, mask);
    };
    // After the first character of the class in the range, past any
    // continuation bytes; 0 when the range ends inside them.
    auto search = [&](std::int32_t from, std::int32_t span, std::uint32_t wanted) -> std::int32_t {
        const std::int32_t stop = std::min(from + span, length);
        for (std::int32_t i = std::max(from, 0); i < stop; ++i) {
            if (!IsClass(classOf(i, wanted | 0x3000), wanted))
                continue;
            // A hit is at least 1, since it lies after the character found, which leaves 0 free to
            // mean none.
            std::int32_t at = i + 1;
            while (at < stop && IsClass(classOf(at, 0x3000), 0x3000))
                ++at;
            return at < stop || at == length ? at : 0;
        }
        return 0;
    };
    std::int32_t s = search(q + h, 2 * q - h, 0x0100);
    if (s == 0)
        s = search(q, 2 * q, 0x0100);
    if (s == 0)
        s = search(q + h, 2 * q - h, 0x0002);
    if (s == 0) {
        s = length / 2;
        // The middle may fall inside a character of several bytes, so it moves forward to the next
        // one that is not a continuation.
        while (s < length && IsClass(classOf(s, 0x3000), 0x3000))
            ++s;
        if (s >= length)
            s = 0;
    }
    // A split after the last character would leave an empty second part, so it counts as no split.
    return s >= length ? 0 : s;
}

void TeSetRecordColor(TeMemRef record, const TeColor& color)
{
    TeDocRecord& r = TeRecordOf(record);
    r.record_color = color;
    ++r.change_counter;
}

void TeGetRecordColor(TeMemRef record, TeColor& out)
{
    out = TeRecordOf(record).record_color;
}

// The last record of the line that starts at index first.
std::int32_t TeLineRecordAt(const TeLineRecord* lines, std::int32_t count, std::int32_t offset)
{
    // The terminator compares as beyond any offset, so the search stays among the real records.
    // With offsets 0, 20 and 45, offset 20 gives index 1 and 44 does too; an offset before the
    // first record is held at 0. The offsets must rise and terminators must come last.
    const TeLineRecord* found = std::upper_bound(lines, lines + count, offset, [](std::int32_t o, const TeLineRecord& line) {
        return line.flags == kTeLineTerminator || o < line.offset;
    });
    return std::max<std::int32_t>(static_cast<std::int32_t>(found - lines) - 1, 0);
}

std::int32_t TeLineEndIndex(const TeLineRecord* lines, std::int32_t count, std::int32_t first)
{
    std::int32_t e = first;
    // Stops at the end flag, before a terminator or at the last record, so a line missing its end
    // flag is still bounded.
    while (e + 1 < count && lines[e + 1].flags != kTeLineTerminator && (lines[e].flags & kTeLineEnd) == 0)
        ++e;
    return e;
}

// Top and bottom over the segments of the line from first to last.
TeRect TeLineExtent(const TeLineRecord* lines, std::int32_t first, std::int32_t last)
{
    // Left and right stay those of the first segment; only top and bottom are widened.
    TeRect out = lines[first].bounds;
    for (std::int32_t i = first + 1; i <= last; ++i) {
        out.top = std::min(out.top, lines[i].bounds.top);
        out.bottom = std::max(out.bottom, lines[i].bounds.bottom);
    }
    return out;
}

void TeFreeSlot(TeMemRef record, TeMeasureCache& slot)
{
    (void)record;
    // A held slot keeps its use count, so that it is not handed to anybody
    // else before its holder releases it.
    slot.start = -1;
    slot.end = 0;
    slot.owner = 0;
}

void TeDropRecordPositions(TeMemRef record)
{
    const std::int32_t owner = TeRecordOf(record).owner_id;
    // The slots hang off the globals and can belong to other records, hence the owner test. Slots
    // already freed have start -1 and are passed over.
    for (TeMeasureCache& slot : TeGlobalsOfRecord(record).caches) {
        if (slot.owner == owner && slot.start != -1)
            TeFreeSlot(record, slot);
    }
}

void TeDropBlockPositions(TeMemRef record, const TeTextBlock& block)
{
    const std::int32_t owner = TeRecordOf(record).owner_id;
    for (TeMeasureCache& slot : TeGlobalsOfRecord(record).caches) {
        // Slots are matched by the block's start as it is at the time of the call.
        if (slot.owner == owner && slot.start == block.start)
            TeFreeSlot(record, slot);
    }
}

void TeDropPositionsInRange(TeMemRef record, std::int32_t start, std::int32_t end)
{
    const std::int32_t owner = TeRecordOf(record).owner_id;
    for (TeMeasureCache& slot : TeGlobalsOfRecord(record).caches) {
        // Both ends count as touching: a slot from 20 to 30 is dropped for the range 10 to 20.
        if (slot.owner == owner && slot.start != -1 && slot.start <= end && start <= slot.end)
            TeFreeSlot(record, slot);
    }
}

void TeInvalidateText(TeMemRef record, std::int32_t start, std::int32_t end)
{
    TeDocRecord& r = TeRecordOf(record);
    r.attributes |= kTeAttrChanged;
    const std::int32_t first = TeFindTextBlock(record, start, false, false);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    auto* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    const std::int32_t firstStart = blocks[first].start;
    for (std::int32_t i = first; i < count; ++i) {
        // The bits in 0x0180 are carried over; the other flags, the valid-lines flag included,
        // give way to the changed mark.
        blocks[i].flags = static_cast<std::uint16_t>(kTeBlockTextChanged | (blocks[i].flags & 0x0180));
        // Only these blocks are measured again: the blocks either side,
        // which only touch the range, keep their positions.
        TeDropBlockPositions(record, blocks[i]);
        // The test comes after the marking, so even an empty range invalidates the block it lies
        // in. A range ending exactly on a border does not reach into the next block.
        if (blocks[i].end >= end)
            break;
    }
    const std::int32_t entries = TeBlockCount(r.selection_list);
    auto* points = TeBlockPtr<TeSelectPoint>(r.selection_list);
    for (std::int32_t i = 0; i < entries; ++i) {
        TeSelectPoint& point = points[i];
        // Points before the first invalidated block keep their place. Those after the range are
        // marked too, since the text behind it may move.
        if (point.offset < firstStart)
            continue;
        point.flags |= kTeSelectLocate;
        if (r.selection_count == 0) {
            // A caret forgets its remembered horizontal positions.
            point.horizontal = 0;
            point.remembered_horizontal = 0;
        }
    }
}

void TeInvalidateAllText(TeMemRef record)
{
    // Even with no text the first block is still marked, as the range walk handles at least one
    // block.
    TeInvalidateText(record, 0, TeRecordOf(record).text_size);
}
