// Append batches: text collected block by block with its runs, spliced into
// the record in one step.
#include "TelaText/Engine/Edit/TeAppendBatch.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFontQueries.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Puts an entry first among the recent ones, the oldest giving way.
template <std::size_t N>
void Remember(std::uint16_t (&recent)[N], std::uint16_t index)
{
    // An index already held moves to the front and those before it slide down one; a new index
    // pushes out the last slot. With {5, 7, 9, 2}, 9 gives {9, 5, 7, 2} and 4 gives {4, 5, 7, 9}.
    // The list therefore holds no index twice.
    auto* at = std::find(std::begin(recent), std::end(recent), index);
    if (at == std::end(recent))
        --at;
    std::copy_backward(std::begin(recent), at, at + 1);
    recent[0] = index;
}

// The innermost open batch, read through the record at each call. It needs one to be open:
// append_stack must not be kTeNoBlock. Callers here ask for it again after adding blocks or
// records instead of holding on to an earlier reference.
TeAppendBatch& BatchOf(TeMemRef record)
{
    return *TeBlockPtr<TeAppendBatch>(TeRecordOf(record).append_stack);
}

TeTextBlock& BatchBlock(const TeAppendBatch& batch, std::int32_t index)
{
    return *TeBlockPtr<TeTextBlock>(batch.blocks, index);
}

// Grows the block, then copies into the new end. The old count is read first because it is where
// the new bytes go, and the data pointer is taken after the resize, not before. With n of 0
// nothing is touched, so bytes may then be null, as an empty vector's data can be.
void AppendBytes(TeMemRef text, const std::uint8_t* bytes, std::int32_t n)
{
    if (n <= 0)
        return;
    const std::int32_t count = TeBlockCount(text);
    TeSetBlockCount(text, count + n);
    std::memcpy(TeBlockPtr<std::uint8_t>(text, count), bytes, static_cast<std::size_t>(n));
}

// Opens a gap of n bytes at at and fills it: "abef" with "cd" at 2 becomes "abcdef". at must lie
// within 0 and the block's count.
void InsertBytes(TeMemRef text, std::int32_t at, const std::uint8_t* bytes, std::int32_t n)
{
    if (n <= 0)
        return;
    const std::int32_t count = TeBlockCount(text);
    TeSetBlockCount(text, count + n);
    std::uint8_t* data = TeBlockPtr<std::uint8_t>(text);
    // Source and target overlap whenever the tail is longer than n, hence memmove. The tail's
    // length comes from the count before the growth.
    std::memmove(data + at + n, data + at, static_cast<std::size_t>(count - at));
    std::memcpy(data + at, bytes, static_cast<std::size_t>(n));
}

// A copy of the bytes from from up to, not including, to. Being a copy, it outlives the resizing
// or disposal of the block it came from, which SpliceBlocks relies on. A missing text or an empty
// range gives an empty vector.
std::vector<std::uint8_t> Bytes(TeMemRef text, std::int32_t from, std::int32_t to)
{
    if (text == kTeNoBlock || to <= from)
        return {};
    const std::uint8_t* data = TeBlockPtr<std::uint8_t>(text);
    return std::vector<std::uint8_t>(data + from, data + to);
}

// The longest a batch block grows.
std::int32_t BatchBlockCap(TeMemRef record)
{
    // The configured limit counts only when it is positive and no larger than kTeMaxBlockLength;
    // 0, a negative or a larger value falls back to that constant.
    const std::int32_t limit = TeGlobalsOfRecord(record).machine.block_size_limit;
    return limit > 0 && limit <= kTeMaxBlockLength ? limit : kTeMaxBlockLength;
}

// Measured from the offsets, not from the bytes held, so that it also holds for a record with a
// backing file, whose batch blocks get no bytes.
std::int32_t BatchBlockLength(TeMemRef record, std::int32_t index)
{
    const TeTextBlock& block = BatchBlock(BatchOf(record), index);
    return block.end - block.start;
}

// How much of text (at least room bytes long) goes into room: up to the
// last paragraph mark, else the last blank, else all of room.
std::int32_t CutWithin(const std::uint8_t* text, std::int32_t room, std::uint8_t paragraph)
{
    for (const std::uint8_t mark : {paragraph, std::uint8_t{' '}}) {
        // A blank only in the back half: the block should not end short.
        const std::int32_t from = mark == paragraph ? 0 : room / 2;
        // Searches backwards, so the last mark in reach wins, and i + 1 leaves the mark in the
        // block it closes. With room 10, a blank at 7 gives 8, but one at 5 is passed over, since
        // from is 5 and i must stay above it.
        for (std::int32_t i = room - 1; i > from; --i) {
            if (text[i] == mark)
                return i + 1;
        }
    }
    // Also the answer for a room of 0: the caller then adds nothing to the full block and goes on
    // in a fresh one.
    return room;
}

// The length of the record's longest text block by its offsets, 0 when it has none. TeEndAppend
// compares it with the cap to decide whether to balance the blocks.
std::int32_t LongestBlock(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    std::int32_t longest = 0;
    for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, i);
        longest = std::max(longest, block.end - block.start);
    }
    return longest;
}

// Bytes onto a batch block: its text (unless the record keeps its file,
// where the block only ends later).
void AppendToBatchBlock(TeMemRef record, std::int32_t index, const std::uint8_t* bytes, std::int32_t n)
{
    TeTextBlock& block = BatchBlock(BatchOf(record), index);
    if (TeRecordOf(record).backing_file == 0)
        AppendBytes(block.text, bytes, n);
    // The end moves in both cases: offsets, not byte counts, tell the later steps how long the
    // block is.
    block.end += n;
}

// A new last block of the batch; appended: the batch's bytes before it.
void StartBatchBlock(TeMemRef record, std::int32_t appended)
{
    const bool keepsFile = TeRecordOf(record).backing_file != 0;
    const TeAppendBatch& batch = BatchOf(record);
    // Offsets inside a batch count from 0 at its first byte, so a new block starts where the last
    // one ends and the blocks abut. SpliceBlocks turns them into record offsets.
    const std::int32_t at = BatchBlock(batch, TeBlockCount(batch.blocks) - 1).end;
    TeMemGlobals& memory = TeGlobalsOf(record);
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    TeTextBlock fresh{};
    TeInitTextBlock(record, at, kTeNoBlock, fresh, keepsFile);
    if (keepsFile)
        fresh.file_position = BatchOf(record).file_position + appended;
    *static_cast<TeTextBlock*>(TeAppendKeepingLocks(BatchOf(record).blocks, 1, false)) = fresh;
}

// A run at start with the index; the batch's first run is the index in force
// at the offset, so that runs always begin at 0.
void AddBatchRun(TeMemRef record, TeMemRef runs, bool paragraphs, std::int32_t start, std::uint16_t oldIndex,
                 std::uint16_t index)
{
    // Example: the first change of format comes at 12, from index 3 to 5. The list becomes {0, 3},
    // {12, 5}, and index 3 gains a use for the run put in front. A change at 0 needs no such run.
    if (TeBlockCount(runs) == 0 && start > 0) {
        *static_cast<TeRunEntry*>(TeAppendKeepingLocks(runs, 1, true)) = TeRunEntry{0, oldIndex, 0};
        TeCountUse(record, paragraphs, oldIndex, 1);
    }
    const std::int32_t n = TeBlockCount(runs);
    // A second format for the same start replaces the first instead of adding an empty run, and
    // the replaced index gives its use back. This happens when two pieces of one paragraph bring
    // different paragraph formats: the later one holds.
    if (n > 0 && TeBlockPtr<TeRunEntry>(runs, n - 1)->start == start) {
        TeRunEntry& last = *TeBlockPtr<TeRunEntry>(runs, n - 1);
        TeCountUse(record, paragraphs, last.index, -1);
        last.index = index;
    } else {
        *static_cast<TeRunEntry*>(TeAppendKeepingLocks(runs, 1, true)) = TeRunEntry{start, index, 0};
    }
    TeCountUse(record, paragraphs, index, 1);
}

// The record's runs with the batch's spliced in at offset.
void MergeRuns(TeMemRef record, TeMemRef recordRuns, TeMemRef batchRuns, bool paragraphs, std::int32_t offset,
               std::int32_t total)
{
    // Leaves out the terminator, the last entry of the record's list; a new one is made at the end
    // for the new text size.
    const std::int32_t n = TeBlockCount(recordRuns) - 1;
    // Both lists are copied out because recordRuns is overwritten below, and holder later points
    // into this copy.
    const std::vector<TeRunEntry> old(TeBlockPtr<TeRunEntry>(recordRuns), TeBlockPtr<TeRunEntry>(recordRuns) + n);
    const std::vector<TeRunEntry> added(TeBlockPtr<TeRunEntry>(batchRuns),
                                        TeBlockPtr<TeRunEntry>(batchRuns) + TeBlockCount(batchRuns));
    std::vector<TeRunEntry> merged;
    // With no format change in the batch, the runs are just moved. One starting exactly at offset
    // stays: runs at 0, 10 and 20 with 5 bytes put in at 10 become 0, 10 and 25, so the new text
    // lies in the run at 10. No run is added, so no use count changes.
    if (added.empty()) {
        merged = old;
        for (TeRunEntry& run : merged) {
            if (run.start > offset)
                run.start += total;
        }
    } else {
        // Ends as the last run that starts before offset, the one the text went into; null when
        // offset is 0.
        const TeRunEntry* holder = nullptr;
        for (const TeRunEntry& run : old) {
            if (run.start < offset) {
                merged.push_back(run);
                holder = &run;
            }
        }
        for (TeRunEntry run : added) {
            run.start += offset;
            merged.push_back(run);
        }
        // The run the text went into goes on after it. At the end of the
        // text only an empty last paragraph can follow, and the batch's
        // last format is that paragraph's: the batch's first run keeps the
        // format of a paragraph that started at the end.
        const bool atEnd = paragraphs && offset + total == TeRecordOf(record).text_size;
        // Example: runs 0:A and 20:B, with 5 bytes of format C put in at 10, give 0:A, 10:C, 15:A
        // and 25:B. A now stands in two runs, so it gains a use.
        if (holder != nullptr && !atEnd) {
            merged.push_back(TeRunEntry{offset + total, holder->index, holder->run_flags});
            TeCountUse(record, paragraphs, holder->index, 1);
        }
        for (TeRunEntry run : old) {
            if (run.start < offset)
                continue;
            // Old paragraph runs from offset on give way to the batch's last format, and each
            // gives back the use it held.
            if (atEnd) {
                TeCountUse(record, paragraphs, run.index, -1);
                continue;
            }
            run.start += total;
            merged.push_back(run);
        }
    }
    // The terminator stands 2 past the text, at 42 for a text of 40 bytes, and repeats the last
    // run's index without counting a use. text_size must already include the batch here. merged is
    // not empty: it holds either the batch's runs or the record's own.
    const TeRunEntry terminator{TeRecordOf(record).text_size + 2, merged.back().index, 0};
    merged.push_back(terminator);
    TeSetBlockCount(recordRuns, static_cast<std::int32_t>(merged.size()));
    std::memcpy(TeBlockPtr<TeRunEntry>(recordRuns), merged.data(), merged.size() * sizeof(TeRunEntry));
}

// Moves a link list's entries for total bytes put in at offset. The last entry is the terminator,
// which the loop leaves out and which is then set from textSize, the size after the insertion.
void ShiftLinks(TeMemRef list, std::int32_t offset, std::int32_t total, std::int32_t textSize)
{
    const std::int32_t n = TeBlockCount(list);
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        TeLinkRecord& link = *TeBlockPtr<TeLinkRecord>(list, i);
        // With 4 bytes put in at 7, a link from 5 to 9 holds the place and grows to 5 to 13, one
        // from 7 to 9 moves to 11 to 13, and one from 5 to 7 stays: text added right at a link's
        // end does not join it.
        if (link.start >= offset) {
            link.start += total;
            link.end += total;
        } else if (link.end > offset) {
            link.end += total;
        }
    }
    if (n > 0) {
        TeLinkRecord& terminator = *TeBlockPtr<TeLinkRecord>(list, n - 1);
        terminator.start = textSize + 2;
        terminator.end = textSize + 2;
    }
}

// Frees a batch's memory. withBlocks says whether the batch still owns its pieces' text and lines;
// once SpliceBlocks has handed them to the record it must be false, or the record would be left
// with disposed blocks.
void DisposeBatch(TeMemRef batchBlock, bool withBlocks)
{
    // Copied first, since the block holding the batch is itself disposed at the end.
    const TeAppendBatch batch = *TeBlockPtr<TeAppendBatch>(batchBlock);
    if (withBlocks) {
        for (std::int32_t i = 0; i < TeBlockCount(batch.blocks); ++i) {
            TeTextBlock& block = BatchBlock(batch, i);
            TeDisposeBlockIfAny(block.text);
            TeDisposeBlockIfAny(block.lines);
            TeDisposeBlockIfAny(block.extra);
        }
    }
    for (TeMemRef block : {batch.blocks, batch.style_runs, batch.par_runs, batch.link_list_a, batch.link_list_b})
        TeDisposeBlockIfAny(block);
    TeDisposeBlock(batchBlock);
}

// Splices the batch's blocks into the record's block list.
void SpliceBlocks(TeMemRef record, TeAppendBatch& batch)
{
    // Runs while text_size is still the size before the batch: the test for an empty record below
    // depends on it.
    TeDocRecord& r = TeRecordOf(record);
    const std::uint8_t paragraph = static_cast<std::uint8_t>(TeGlobalsOfRecord(record).machine.chars[kTeCharParagraph]);
    // Copies the block records, not their text: the text and lines they name pass to the record
    // here or are disposed once their bytes have been copied over.
    std::vector<TeTextBlock> added(TeBlockPtr<TeTextBlock>(batch.blocks),
                                   TeBlockPtr<TeTextBlock>(batch.blocks) + TeBlockCount(batch.blocks));
    // The last piece is empty when the text ended just where a block was closed, for instance on
    // the paragraph mark that closed it. It is dropped unless it is the batch's sole block.
    if (added.size() > 1 && added.back().end == added.back().start) {
        TeDisposeBlockIfAny(added.back().text);
        TeDisposeBlockIfAny(added.back().lines);
        added.pop_back();
    }
    // From batch offsets to record offsets: with the batch at 100, a piece from 0 to 30 becomes
    // 100 to 130.
    for (TeTextBlock& block : added) {
        block.start += batch.offset;
        block.end += batch.offset;
        block.flags = kTeBlockTextChanged;
        block.text_flags |= kTeTextChangedInMemory;
    }
    std::int32_t after = 0; // first block after the inserted text
    // An empty record still has one block. It takes over the first piece's text and lines in place
    // of its own, and the other pieces follow it. Nothing lies behind them, so after is set past
    // the last block.
    if (r.text_size == 0) {
        TeTextBlock& only = *TeBlockPtr<TeTextBlock>(r.text_blocks, 0);
        TeDisposeBlockIfAny(only.text);
        TeDisposeBlockIfAny(only.lines);
        only.text = added.front().text;
        only.lines = added.front().lines;
        only.start = 0;
        only.end = added.front().end - added.front().start;
        only.flags = kTeBlockTextChanged;
        only.text_flags |= kTeTextChangedInMemory;
        for (std::size_t i = 1; i < added.size(); ++i)
            *static_cast<TeTextBlock*>(TeAppendKeepingLocks(r.text_blocks, 1, false)) = added[i];
        after = TeBlockCount(r.text_blocks);
    } else {
        const std::int32_t k = TeFindTextBlock(record, batch.offset, false, true);
        TeTextBlock& old = *TeBlockPtr<TeTextBlock>(r.text_blocks, k);
        // Where the batch goes within the block that holds its offset, in bytes from that block's
        // start.
        const std::int32_t at = batch.offset - old.start;
        // A single piece goes into the block around it, and no block is added to the record.
        // Without text in memory only the end moves.
        if (added.size() == 1) {
            const std::vector<std::uint8_t> bytes = Bytes(added.front().text, 0, TeBlockCount(added.front().text));
            if (old.text != kTeNoBlock)
                InsertBytes(old.text, at, bytes.data(), static_cast<std::int32_t>(bytes.size()));
            old.end += batch.total;
            old.flags = kTeBlockTextChanged;
            old.text_flags |= kTeTextChangedInMemory;
            TeDisposeBlockIfAny(added.front().text);
            TeDisposeBlockIfAny(added.front().lines);
            after = k + 1;
        } else {
            // With several pieces the old block is split at the offset: what stood before goes in
            // front of the first piece, the rest behind the last. Example: a block from 0 to 100
            // and pieces 60 to 90 and 90 to 130 give blocks 0 to 90 and 90 to 170. Both halves are
            // copied out before the old text is disposed.
            const std::vector<std::uint8_t> before = Bytes(old.text, 0, at);
            const std::vector<std::uint8_t> rest = Bytes(old.text, at, old.end - old.start);
            TeTextBlock& firstAdded = added.front();
            TeTextBlock& lastAdded = added.back();
            if (firstAdded.text != kTeNoBlock) {
                std::vector<std::uint8_t> joined = before;
                const std::vector<std::uint8_t> own = Bytes(firstAdded.text, 0, TeBlockCount(firstAdded.text));
                joined.insert(joined.end(), own.begin(), own.end());
                // Emptied and filled again, because the old block's beginning has to come before
                // the piece's own bytes.
                TeSetBlockCount(firstAdded.text, 0);
                AppendBytes(firstAdded.text, joined.data(), static_cast<std::int32_t>(joined.size()));
            }
            firstAdded.start = old.start;
            if (lastAdded.text != kTeNoBlock)
                AppendBytes(lastAdded.text, rest.data(), static_cast<std::int32_t>(rest.size()));
            // Adds the length of the rest, 100 - 60 = 40 in the example. old refers into the
            // record's block list, so this must come before the block is deleted from it.
            lastAdded.end += old.end - batch.offset;
            TeDisposeBlockIfAny(old.text);
            TeDisposeBlockIfAny(old.lines);
            TeDisposeBlockIfAny(old.extra);
            TeDeleteFromBlock(r.text_blocks, k, 1);
            for (std::size_t i = 0; i < added.size(); ++i)
                *static_cast<TeTextBlock*>(TeInsertKeepingLocks(r.text_blocks, k + static_cast<std::int32_t>(i), 1)) =
                    added[i];
            after = k + static_cast<std::int32_t>(added.size());
            // A last piece that does not end a paragraph joins the block
            // after it.
            const std::int32_t last = after - 1;
            TeTextBlock& tail = *TeBlockPtr<TeTextBlock>(r.text_blocks, last);
            const std::int32_t tailLength = TeBlockCount(tail.text);
            const bool endsParagraph =
                tailLength > 0 && *TeBlockPtr<std::uint8_t>(tail.text, tailLength - 1) == paragraph;
            if (!endsParagraph && after < TeBlockCount(r.text_blocks) && tail.text != kTeNoBlock) {
                // The hook runs before the next block's text is written to. The tail is then read
                // again from the list rather than through the reference taken before the call.
                TeCallProc<TeLoadTextHook>(r.hooks.procs[kTeHookLoadText], record,
                                           TeBlockPtr<TeTextBlock>(r.text_blocks, after));
                const TeTextBlock gone = *TeBlockPtr<TeTextBlock>(r.text_blocks, last);
                const std::vector<std::uint8_t> moved = Bytes(gone.text, 0, tailLength);
                TeTextBlock& next = *TeBlockPtr<TeTextBlock>(r.text_blocks, after);
                InsertBytes(next.text, 0, moved.data(), static_cast<std::int32_t>(moved.size()));
                next.text_flags |= kTeTextChangedInMemory;
                next.flags = kTeBlockTextChanged;
                // Takes over the tail's start, while its end moves by the whole batch. Going on
                // with the example, a next block from 100 to 200 and a batch of 70 bytes give 90
                // to 270.
                next.start = gone.start;
                next.end += batch.total;
                TeDisposeBlockIfAny(gone.text);
                TeDisposeBlockIfAny(gone.lines);
                TeDeleteFromBlock(r.text_blocks, last, 1);
                // The block that took the piece is in place already.
                after = last + 1;
            }
        }
    }
    const std::int32_t count = TeBlockCount(r.text_blocks);
    // Blocks behind the inserted text keep their bytes and just shift. The flag is added to those
    // they have, where changed blocks had theirs replaced.
    for (std::int32_t i = after; i < count; ++i) {
        TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, i);
        block.start += batch.total;
        block.end += batch.total;
        block.flags |= kTeBlockMoved;
    }
}

} // namespace

// Opens a batch at offset. The record's text and runs stay as they are until TeEndAppend splices
// the batch in; until then TeAppendText collects into it. Batches nest: a second call before the
// end puts a new one on top of the first.
void TeBeginAppend(TeMemRef record, std::int32_t offset)
{
    TeMemGlobals& memory = TeGlobalsOf(record);
    TeDocRecord& r = TeRecordOf(record);
    TeOwnerScope owner(memory, r.owner_id);
    const TeMemRef batchBlock = TeNewBlock(memory, sizeof(TeAppendBatch), 1, 0, true);
    TeAppendBatch batch{};
    // kTeNoRecord fills the slots of the recent lists that no format has taken yet.
    std::fill(std::begin(batch.recent_styles), std::end(batch.recent_styles), kTeNoRecord);
    std::fill(std::begin(batch.recent_pars), std::end(batch.recent_pars), kTeNoRecord);
    try {
        batch.offset = TePinOffset(record, offset);
        batch.blocks = TeNewBlock(memory, sizeof(TeTextBlock), 1, 1, true);
        TeTextBlock first{};
        TeInitTextBlock(record, 0, kTeNoBlock, first, false);
        *TeBlockPtr<TeTextBlock>(batch.blocks) = first;
        batch.style_runs = TeNewBlock(memory, sizeof(TeRunEntry), 0, 8, true);
        batch.par_runs = TeNewBlock(memory, sizeof(TeRunEntry), 0, 8, true);
        batch.link_list_a = TeNewBlock(memory, sizeof(TeLinkRecord), 0, 2, true);
        batch.link_list_b = TeNewBlock(memory, sizeof(TeLinkRecord), 0, 2, true);
    } catch (...) {
        *TeBlockPtr<TeAppendBatch>(batchBlock) = batch;
        // What was made so far is written into the batch's block first, as DisposeBatch reads it
        // from there. The record's append_stack has not been changed at this point, so a failure
        // leaves no batch open.
        DisposeBatch(batchBlock, true);
        throw;
    }
    // The formats in force at the offset are the batch's starting point: text appended without a
    // format goes on in them, and AddBatchRun uses them for text before the first change.
    TeUseRecordsAt(record, batch.offset, batch.style_index, &batch.par_index, false);
    const TeDocRecord& now = TeRecordOf(record);
    batch.font_index = TeBlockPtr<TeStyleRecord>(now.style_records, batch.style_index)->font_index;
    batch.previous = now.append_stack;
    *TeBlockPtr<TeAppendBatch>(batchBlock) = batch;
    // Done last, when the batch is complete: from here on BatchOf finds it.
    TeRecordOf(record).append_stack = batchBlock;
}

// With a batch open, collects the text and its formats, draws nothing and returns 0. With none
// open, inserts at the caret at once and returns what the insertion does. A null font, style or
// par leaves that format as it is in force.
std::int16_t TeAppendText(TeMemRef record, const std::uint8_t* text, std::int32_t length, TeFontRecord* font,
                          const TeStyleRecord* style, const TeParInfo* par, std::int16_t drawMode)
{
    TeDocRecord& r = TeRecordOf(record);
    if (r.append_stack == kTeNoBlock) {
        const std::int32_t caret = TeCaretOffset(record);
        // A selection is closed at its lower end, whichever way it was made: points at 8 and 3
        // both become 3.
        if (r.selection_count != 0) {
            TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(r.selection_list);
            points[1].offset = points[0].offset = std::min(points[0].offset, points[1].offset);
            r.selection_count = 0;
        }
        // The formats are set before the insertion and without drawing, with masks filled with
        // 0xFF.
        if (font != nullptr) {
            TeFontRecord fontMask;
            TeFillFont(fontMask, 0xFF);
            if (style != nullptr) {
                TeStyleRecord mask;
                TeFillStyle(mask, 0xFF);
                TeSetStyleAndFont(record, nullptr, *style, mask, *font, fontMask, kTeDrawNone);
            } else {
                TeSetFontInfo(record, nullptr, *font, fontMask, kTeDrawNone);
            }
        } else if (style != nullptr) {
            TeStyleRecord mask;
            TeFillStyle(mask, 0xFF);
            TeSetStyleRecord(record, nullptr, *style, mask, kTeDrawNone);
        }
        const std::int32_t at = TeCaretOffset(record);
        (void)caret;
        const std::int16_t result = TeInsertText(record, text, length, at, 2, 0, drawMode);
        // The paragraph format needs the range of the inserted text, so it can be set only after
        // the insertion. It is set undrawn; the layout below shows it.
        if (par != nullptr) {
            TeParInfo mask;
            TeClearParInfo(mask, 0xFF);
            const TeSelectPair inserted{at, at + length};
            TeSetParInfo(record, &inserted, *par, mask, kTeDrawNone);
        }
        if (drawMode != kTeDrawNone)
            TeLayoutRange(record, nullptr, at, at + length, kTeNoBlock, nullptr, TeResolveDrawMode(drawMode), 0);
        return result;
    }
    const std::int32_t split = TeGlobalsOfRecord(record).machine.split_size;
    const std::uint8_t paragraph = static_cast<std::uint8_t>(TeGlobalsOfRecord(record).machine.chars[kTeCharParagraph]);
    const bool keepsFile = r.backing_file != 0;
    TeAppendBatch& batch = BatchOf(record);
    // Where this piece starts in the batch. total grows only after the text is stored, and the
    // runs below still need the old value.
    const std::int32_t appendedAt = batch.total;
    std::int32_t current = TeBlockCount(batch.blocks) - 1;
    if (keepsFile && BatchBlock(batch, current).end == BatchBlock(batch, current).start)
        BatchBlock(batch, current).file_position = batch.file_position;
    std::int32_t pos = 0;
    const TeTextBlock& cur = BatchBlock(batch, current);
    // A block three quarters full is closed at the next paragraph mark: with a split size of 4000,
    // from 3000 bytes on. The text up to and including the mark goes into it and a new block
    // starts. Without a mark in this piece it goes on growing, up to the cap below.
    if (length > 0 && cur.end - cur.start >= split - split / 4) {
        const std::uint8_t* cr = std::find(text, text + length, paragraph);
        if (cr != text + length) {
            const auto n = static_cast<std::int32_t>(cr - text) + 1;
            AppendToBatchBlock(record, current, text, n);
            StartBatchBlock(record, appendedAt + n);
            ++current;
            pos = n;
        }
    }
    // Line records hold 16-bit offsets: a long paragraph is cut into
    // blocks no longer than a stored document's.
    const std::int32_t cap = BatchBlockCap(record);
    // With a cap of 100, 70 bytes in the block and 50 left, room is 30: up to 30 bytes go in and a
    // new block takes the rest. A record with a backing file is cut at room exactly, without
    // looking for a mark or blank.
    while (length - pos > cap - BatchBlockLength(record, current)) {
        const std::int32_t room = cap - BatchBlockLength(record, current);
        const std::int32_t n = keepsFile ? room : CutWithin(text + pos, room, paragraph);
        AppendToBatchBlock(record, current, text + pos, n);
        StartBatchBlock(record, appendedAt + pos + n);
        ++current;
        pos += n;
    }
    AppendToBatchBlock(record, current, text + pos, length - pos);
    BatchOf(record).total += length;
    if (font != nullptr || style != nullptr) {
        TeStyleRecord s;
        if (style != nullptr)
            s = *style;
        else
            s = *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, BatchOf(record).style_index);
        if (font != nullptr) {
            s.font_index = TeAddFont(record, *font);
            BatchOf(record).font_index = s.font_index;
        } else {
            // Without a font, the batch's current font replaces whatever font index the given
            // style carries.
            s.font_index = BatchOf(record).font_index;
        }
        std::uint16_t hints[std::size(TeAppendBatch{}.recent_styles)];
        std::copy(std::begin(BatchOf(record).recent_styles), std::end(BatchOf(record).recent_styles), hints);
        const std::uint16_t index =
            TeAddStyleRecord(record, kTeNoBlock, kTeReasonInsertion, s, hints, std::ssize(hints));
        TeAppendBatch& b = BatchOf(record);
        Remember(b.recent_styles, index);
        // The same format as before needs no run, since the last one reaches on over the new text.
        // The recent list is updated either way.
        if (index != b.style_index) {
            AddBatchRun(record, b.style_runs, false, appendedAt, b.style_index, index);
            BatchOf(record).style_index = index;
        }
    }
    // The format belongs to the paragraphs of the text just appended: the
    // run starts where the paragraph holding its first byte starts.
    const std::int32_t paragraphStart = BatchOf(record).paragraph_start;
    // The last paragraph mark of the piece decides where the open paragraph starts: for a piece at
    // 20 with its last mark at index 2, that is 23. Without a mark the paragraph goes on from an
    // earlier piece. The old start was saved just above, as this piece's format belongs there.
    for (std::int32_t i = length - 1; i >= 0; --i) {
        if (text[i] == paragraph) {
            BatchOf(record).paragraph_start = appendedAt + i + 1;
            break;
        }
    }
    if (par != nullptr) {
        TeParInfo p = *par;
        std::uint16_t hints[std::size(TeAppendBatch{}.recent_pars)];
        std::copy(std::begin(BatchOf(record).recent_pars), std::end(BatchOf(record).recent_pars), hints);
        const std::uint16_t index =
            TeFindOrAddParFormat(record, kTeNoBlock, kTeReasonInsertion, p, hints, std::ssize(hints));
        TeAppendBatch& b = BatchOf(record);
        Remember(b.recent_pars, index);
        if (index != b.par_index) {
            AddBatchRun(record, b.par_runs, true, paragraphStart, b.par_index, index);
            BatchOf(record).par_index = index;
        }
    }
    return 0;
}

// Closes the innermost batch and puts its text, runs and link shifts into the record, with the
// caret before or after the new text. Does nothing when no batch is open.
void TeEndAppend(TeMemRef record, bool caretAtStart, std::int16_t drawMode)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeMemRef batchBlock = r.append_stack;
    if (batchBlock == kTeNoBlock)
        return;
    TeAppendBatch batch = *TeBlockPtr<TeAppendBatch>(batchBlock);
    r.append_stack = batch.previous;
    // With no text collected, the batch is dropped with all it holds, and the record's text, runs
    // and caret stay as they were.
    if (batch.total <= 0) {
        DisposeBatch(batchBlock, true);
        return;
    }
    SpliceBlocks(record, batch);
    // Text spliced into a long block can take it past what its line
    // records can address.
    if (LongestBlock(record) > BatchBlockCap(record))
        TeBalanceBlocks(record);
    TeDocRecord& now = TeRecordOf(record);
    // After SpliceBlocks, which needs the old size, and before MergeRuns and ShiftLinks, which
    // place their terminators by the new one.
    now.text_size += batch.total;
    MergeRuns(record, now.style_runs, batch.style_runs, false, batch.offset, batch.total);
    MergeRuns(record, TeRecordOf(record).par_runs, batch.par_runs, true, batch.offset, batch.total);
    ShiftLinks(TeRecordOf(record).link_list_a, batch.offset, batch.total, TeRecordOf(record).text_size);
    ShiftLinks(TeRecordOf(record).link_list_b, batch.offset, batch.total, TeRecordOf(record).text_size);
    TeDocRecord& done = TeRecordOf(record);
    const std::int32_t caret = caretAtStart ? batch.offset : batch.offset + batch.total;
    TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(done.selection_list);
    // Both ends are set to the same offset, leaving a caret and no selection, and are flagged
    // kTeSelectLocate because the text around them has moved.
    for (int i = 0; i < 2; ++i) {
        points[i].offset = caret;
        points[i].flags |= kTeSelectLocate;
    }
    done.selection_count = 0;
    ++done.change_counter;
    done.attributes |= kTeAttrChanged;
    // As an insertion does: whether the text ends in a return decides the
    // format the next insertion at the end takes.
    if (batch.offset + batch.total == done.text_size) {
        const bool ends = (TeCharClassAt(record, done.text_size - 1, kTeClassParagraph) & kTeClassParagraph) != 0;
        TeDocRecord& after = TeRecordOf(record);
        after.attributes = ends ? (after.attributes | kTeAttrFinalParagraph) : (after.attributes & ~kTeAttrFinalParagraph);
    }
    // The record's blocks own the pieces' text by now, so just the batch's own lists go.
    DisposeBatch(batchBlock, false);
    TeDropRecordPositions(record);
    // Comes after the runs are merged, when the use counts they changed are settled.
    TeApplyState state{record, true, batch.offset, batch.offset + batch.total, 0, nullptr};
    TePurgeRecords(record, state);
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, TeResolveDrawMode(drawMode), 0);
}
