// Insertion and deletion of text, the editing keys and the offset shifting
// that keeps blocks, runs, selection, anchors and links in step.
#include "TelaText/Engine/Edit/TeInsert.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Edit/TeCaretMove.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Edit/TeLinks.h"
#include "TelaText/Engine/Draw/TeMacDrawing.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeScroll.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Draw/TeViewShift.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Line records and blocks read here.
constexpr std::uint16_t kLineParagraphStart = 0x0200;
constexpr std::uint16_t kBlockEndsMidLine = 0x0400;
// Paragraph flags of the keep-together rules.
constexpr std::uint16_t kParKeepTogether = 0x0403;
// Class bits asked for here.
constexpr std::uint32_t kClassQuoteKinds = 0x3C000000;
constexpr std::uint32_t kClassQuote = 0x04000000;
constexpr std::uint32_t kClassSingleQuote = 0x08000000;
constexpr std::uint32_t kClassFirstOfTwo = 0x0008;
constexpr std::uint32_t kClassMultiByte = 0x02000000;

TeTextBlock& BlockAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
}

TeSelectPoint* Points(TeMemRef record)
{
    return TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
}

void CallCursor(TeMemRef record, std::int16_t verb)
{
    TeCallProc<TeCursorHook>(TeRecordOf(record).hooks.procs[kTeHookCursor], record, Points(record), verb);
}

std::uint16_t SpecialChar(TeMemRef record, TeSpecialChar which)
{
    return TeGlobalsOfRecord(record).machine.chars[which];
}

bool IsEditKey(TeMemRef record, std::uint8_t byte)
{
    for (TeSpecialChar key : {kTeCharBackspace, kTeCharLeftArrow, kTeCharRightArrow, kTeCharUpArrow, kTeCharDownArrow,
                              kTeCharForwardDelete}) {
        if (byte == SpecialChar(record, key))
            return true;
    }
    return false;
}

std::int32_t TextSize(TeMemRef record)
{
    return TeRecordOf(record).text_size;
}

void ClearRemembered(TeMemRef record)
{
    TeRecordOf(record).caret_point = TePoint{0, 0};
}

std::uint16_t StyleIndexAt(TeMemRef record, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    return TeRunView(r.style_runs).Index(TeFindRun(r.style_runs, offset));
}

// The first entry of a run block to move when text changes at offset: the
// first starting after it, or at it when those move too.
std::int32_t FirstRunToMove(const TeRunView& runs, std::int32_t count, std::int32_t offset, bool atOffset)
{
    std::int32_t lo = 0;
    std::int32_t hi = count;
    while (lo < hi) {
        const std::int32_t mid = (lo + hi) / 2;
        const bool moves = atOffset ? runs.Start(mid) >= offset : runs.Start(mid) > offset;
        if (moves)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The runs from the first that moves on take the shift when they are next
// read in full; a deletion first closes the runs inside it up on its start.
void ShiftRuns(TeMemRef runs, std::int32_t offset, std::int32_t delta, bool atOffset)
{
    TeRunView run(runs);
    const std::int32_t count = run.Count();
    std::int32_t k = FirstRunToMove(run, count, offset, atOffset);
    // The run at 0 always governs the start of the text.
    if (count - k > 1 && (run.Start(k) == 0 || run.Start(k) == run.Start(k + 1)))
        ++k;
    if (delta < 0) {
        const std::int32_t inside = std::max(FirstRunToMove(run, count, offset - delta, true), k);
        for (std::int32_t i = k; i < inside; ++i)
            run.SetStart(i, offset);
        k = inside;
    }
    TeDeferLeadingAdd(runs, k, delta);
}

// An offset after an edit: inserted text pushes offsets at or after the
// edit; deleted text pulls offsets after it back, never below the edit.
std::int32_t Shifted(std::int32_t o, std::int32_t offset, std::int32_t delta)
{
    if (delta >= 0)
        return o >= offset ? o + delta : o;
    return o > offset ? std::max(offset, o + delta) : o;
}

// Lowers a record's use count; emptied is set when nobody uses it now.
void LowerUse(TeMemRef record, bool paragraphs, std::uint16_t index, bool& emptied)
{
    TeCountUse(record, paragraphs, index, -1);
    const TeDocRecord& r = TeRecordOf(record);
    const TeMemRef table = paragraphs ? r.par_records : r.style_records;
    if (index == kTeNoRecord || index >= TeBlockCount(table))
        return;
    const std::int32_t uses = paragraphs ? TeBlockPtr<TeParInfo>(table, index)->use_count
                                         : TeBlockPtr<TeStyleRecord>(table, index)->use_count;
    emptied = emptied || uses <= 0;
}

// Removes the runs whose start lies in lo..hi (each end inclusive or not),
// never the run at index 0, when there are two runs or more.
void RemoveRunsIn(TeMemRef record, TeMemRef runs, bool paragraphs, std::int32_t lo, bool withLo, std::int32_t hi,
                  bool withHi, bool& emptied)
{
    const std::int32_t count = TeBlockCount(runs);
    if (count - 1 < 2)
        return;
    const TeRunView run(runs);
    const std::int32_t first = std::max(FirstRunToMove(run, count - 1, lo, withLo), 1);
    std::int32_t last = first;
    while (last < count - 1 && (withHi ? run.Start(last) <= hi : run.Start(last) < hi))
        ++last;
    if (last == first)
        return;
    for (std::int32_t i = first; i < last; ++i)
        LowerUse(record, paragraphs, run.Index(i), emptied);
    TeDeleteFromBlock(runs, first, last - first);
}

void RemoveRunAt(TeMemRef record, TeMemRef runs, bool paragraphs, std::int32_t at, bool& emptied)
{
    LowerUse(record, paragraphs, TeRunView(runs).Index(at), emptied);
    TeDeleteFromBlock(runs, at, 1);
}

// Normalises the runs around an edit: of two runs at one offset the later
// governs, equal neighbours merge, runs at or past the text's end go (a
// final paragraph run stays while the text ends with a paragraph
// character); the terminator follows the text size.
void NormaliseNear(TeMemRef record, TeMemRef runs, bool paragraphs, std::int32_t offset, bool& emptied)
{
    const std::int32_t size = TextSize(record);
    const std::int32_t k = TeFindRun(runs, offset);
    std::int32_t i = std::max(k - 2, 0) + 1;
    std::int32_t stop = k + 3;
    while (i < TeBlockCount(runs) - 1 && i <= stop) {
        const TeRunView run(runs);
        if (run.Start(i) <= run.Start(i - 1)) {
            if (i == 1) {
                // The run at 0 takes over the later run's record and use.
                LowerUse(record, paragraphs, run.Index(0), emptied);
                TeRunEntry* entry = TeBlockPtr<TeRunEntry>(runs);
                entry[0].index = entry[1].index;
                entry[0].run_flags = entry[1].run_flags;
                TeDeleteFromBlock(runs, 1, 1);
            } else {
                RemoveRunAt(record, runs, paragraphs, i - 1, emptied);
                --i;
            }
            --stop;
            continue;
        }
        if (run.Index(i) == run.Index(i - 1)) {
            RemoveRunAt(record, runs, paragraphs, i, emptied);
            --stop;
            continue;
        }
        ++i;
    }
    const bool keepFinal = paragraphs && (TeRecordOf(record).attributes & kTeAttrFinalParagraph) != 0;
    for (;;) {
        const std::int32_t last = TeBlockCount(runs) - 2;
        if (last < 1)
            break;
        const std::int32_t start = TeRunView(runs).Start(last);
        if (start > size || (start == size && (size == 0 || !keepFinal)))
            RemoveRunAt(record, runs, paragraphs, last, emptied);
        else
            break;
    }
    TeRunView run(runs);
    const std::int32_t count = run.Count();
    run.SetStart(0, 0);
    run.SetStart(count - 1, size + 2);
    run.SetIndex(count - 1, run.Index(count - 2));
}

// Puts a run of the record index at offset; an existing run there keeps
// its record unless replace. The index's use was counted by the caller.
void PlaceRun(TeMemRef record, TeMemRef runs, bool paragraphs, std::int32_t offset, std::uint16_t index, bool replace)
{
    const std::int32_t k = TeFindRun(runs, offset);
    const TeRunView holder(runs);
    if (holder.Start(k) == offset) {
        if (replace) {
            TeCountUse(record, paragraphs, holder.Index(k), -1);
            TeRunView(runs).SetIndex(k, index);
        } else {
            TeCountUse(record, paragraphs, index, -1);
        }
        return;
    }
    if (holder.Index(k) == index) {
        // The record is in force there already.
        TeCountUse(record, paragraphs, index, -1);
        return;
    }
    const std::uint16_t flags = holder.Flags(k);
    auto* run = static_cast<TeRunEntry*>(TeInsertKeepingLocks(runs, k + 1, 1));
    *run = TeRunEntry{offset, index, flags};
}

void UpdateFinalParagraph(TeMemRef record)
{
    const std::int32_t size = TextSize(record);
    const bool ends = size > 0 && (TeCharClassAt(record, size - 1, kTeClassParagraph) & kTeClassParagraph) != 0;
    TeDocRecord& r = TeRecordOf(record);
    r.attributes = ends ? (r.attributes | kTeAttrFinalParagraph) : (r.attributes & ~kTeAttrFinalParagraph);
}

// Rebuilds the edited block's lines into the change record, and the next
// block's when the edited one ends in mid-line and the change reached it.
void RebuildForChange(TeMemRef record, std::int32_t blockIndex, std::int32_t first, TeLayoutChange& change)
{
    change = TeLayoutChange{0, first, TextSize(record), -1, -1};
    TeRebuildBlockLines(record, blockIndex, &change, true);
    const TeTextBlock block = BlockAt(record, blockIndex);
    if ((block.flags & kBlockEndsMidLine) != 0 && blockIndex + 1 < TeCountBlocks(record) && change.last >= block.end) {
        TeLayoutChange next{0, block.end, TextSize(record), -1, -1};
        TeRebuildBlockLines(record, blockIndex + 1, &next, true);
        change.last = std::max(change.last, next.last);
        const bool unknown = change.lines < 0 || next.lines < 0;
        change.lines = unknown ? -1 : static_cast<std::int16_t>(change.lines + next.lines);
        change.segments = unknown ? -1 : static_cast<std::int16_t>(change.segments + next.segments);
    }
    // One rebuilt line is reported with the tab bit of its records.
    change.flags = change.lines == 1 ? (1u | (change.flags & 0x0080u)) : 0u;
}

// Fixed-pitch text rounds its positions from its paragraph's start: an edit
// moves the characters after it in the paragraph within their lines, whose
// widths, breaks and right edges then change, so those lines are laid out
// again rather than kept. moved: the block offset up to which the patched
// positions moved, -1 when none did; patched: whether the block's positions
// were patched (unmeasured text is looked at); rest: where the text after
// the edit starts.
void LayOutMovedLines(TeMemRef record, std::int32_t blockIndex, std::int32_t edited, std::int32_t rest,
                      std::int32_t moved, bool patched)
{
    TeTextBlock& block = BlockAt(record, blockIndex);
    const std::int32_t length = block.end - block.start;
    const auto mark = static_cast<std::uint8_t>(SpecialChar(record, kTeCharParagraph));
    const std::uint8_t* text = TeBlockPtr<std::uint8_t>(block.text);
    // Past the paragraph's mark, -1 when the paragraph goes on past the block.
    std::int32_t end = -1;
    if (!patched) {
        bool fixedPitch = false;
        end = TeParagraphRestEnd(record, block, rest, fixedPitch);
        moved = fixedPitch ? (end >= 0 ? end : length) : -1;
    } else if (moved >= 0) {
        // The patch measured up to the paragraph's end.
        end = moved > 0 && text[moved - 1] == mark ? moved : -1;
    } else {
        // A key at a paragraph's end finds its mark at once.
        end = TePastParagraphMark(text, rest, length, mark);
    }
    // The mark alone after the edit (a key at a paragraph's end) hangs in
    // the edited line, which is laid out again anyway.
    const bool markAlone = moved == rest + 1 && end == moved;
    if (moved >= 0 && !markAlone && (block.flags & kTeBlockLinesValid) != 0
        && (block.flags & kTeBlockFromScratch) == 0) {
        TeLineRecord* lines = TeBlockPtr<TeLineRecord>(block.lines);
        const std::int32_t terminator = TeBlockCount(block.lines) - 1;
        for (std::int32_t l = terminator > 0 ? TeLineRecordAt(lines, terminator, edited) : 0;
             l < terminator && lines[l].offset < moved; ++l)
            lines[l].flags = static_cast<std::uint16_t>(lines[l].flags & ~kTeLineValid);
    }
    // The paragraph going on past the block: its text in the blocks after
    // rounds from the same start, so their positions and lines go.
    for (std::int32_t b = blockIndex + 1; end < 0 && b < TeCountBlocks(record); ++b) {
        TeTextBlock& next = BlockAt(record, b);
        bool fixedPitch = false;
        end = TeParagraphRestEnd(record, next, 0, fixedPitch);
        if (fixedPitch) {
            TeDropBlockPositions(record, next);
            next.flags = static_cast<std::uint16_t>((next.flags & ~kTeBlockLinesValid) | kTeBlockTextChanged);
        }
    }
}

// The inserted bytes, which continue the run before them, get the
// insertion style as a run of their own: the whole style given as with a
// full mask, kept to the runs around the insertion so that a keystroke does
// not walk the text.
void StyleInsertedText(TeMemRef record, std::int32_t offset, std::int32_t length, TeStyleRecord style)
{
    const TeMemRef runs = TeRecordOf(record).style_runs;
    const std::int32_t k = TeFindRun(runs, offset);
    // Through the view: a pending shift of the later runs stays pending.
    const TeRunView view(runs);
    const TeRunEntry holder{view.Start(k), view.Index(k), view.Flags(k)};
    const TeStyleRecord old = *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, holder.index);
    TeStyleRecord mask;
    TeFillStyle(mask, 0xFF);
    TeCallProc<TeStyleChangeProc>(old.Proc(kTeStyleChange), record, &old, &style, &mask);
    const std::uint16_t index = TeAddStyleRecord(record, kTeNoBlock, kTeReasonApplied, style);
    std::int32_t at = k;
    if (holder.start == offset) {
        TeSwapUse(record, false, holder.index, index);
        TeRunView(runs).SetIndex(k, index);
    } else {
        *static_cast<TeRunEntry*>(TeInsertKeepingLocks(runs, k + 1, 1)) = TeRunEntry{offset, index, holder.run_flags};
        TeCountUse(record, false, index, 1);
        at = k + 1;
    }
    if (TeRunView(runs).Start(at + 1) != offset + length) {
        *static_cast<TeRunEntry*>(TeInsertKeepingLocks(runs, at + 1, 1)) =
            TeRunEntry{offset + length, holder.index, holder.run_flags};
        TeCountUse(record, false, holder.index, 1);
    }
    bool emptied = false;
    NormaliseNear(record, runs, false, offset, emptied);
    NormaliseNear(record, runs, false, offset + length, emptied);
    if (emptied) {
        TeApplyState state{record, false, offset, offset + length, 1, nullptr, offset, offset + length};
        TePurgeRecords(record, state);
    }
    TeDocRecord& r = TeRecordOf(record);
    r.attributes |= kTeAttrChanged;
}

void InsertIntoText(TeMemRef record, TeTextBlock& block, std::int32_t at, const std::uint8_t* bytes, std::int32_t n)
{
    if (block.text == kTeNoBlock) {
        TeMemGlobals& memory = TeGlobalsOf(record);
        TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
        block.text = TeNewBlock(memory, 1, 0, 32, false);
    }
    if (n == 1) {
        *static_cast<std::uint8_t*>(TeInsertKeepingLocks(block.text, at, 1)) = bytes[0];
        return;
    }
    std::memcpy(TeInsertKeepingLocks(block.text, at, n), bytes, static_cast<std::size_t>(n));
}

std::uint16_t InsertionIndex(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (r.insertion_style != kTeNoRecord && r.insertion_style < TeBlockCount(r.style_records))
        return r.insertion_style;
    return StyleIndexAt(record, std::max(TeCaretOffset(record) - 1, 0));
}

// Bytes per character of the style typed text gets.
std::int32_t InsertionCharSize(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    return std::max(TeBlockPtr<TeStyleRecord>(r.style_records, InsertionIndex(record))->char_size + 1, 1);
}

// The class bits of a typed character under the insertion style, asked
// without a walk (the character is not in the text yet).
std::uint32_t InsertionClass(TeMemRef record, const std::uint8_t* bytes, std::int32_t length, std::uint32_t mask)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeProcId info = TeBlockPtr<TeStyleRecord>(r.style_records, InsertionIndex(record))->Proc(kTeStyleCharInfo);
    return TeCallProc<TeStyleCharInfoProc>(info, record, nullptr, bytes, -1, 0, length, 0, mask) & mask;
}

// Deletes from..to block by block; answers the first offset whose lines
// changed, with the last in last.
std::int32_t DeleteSpan(TeMemRef record, std::int32_t from, std::int32_t to, bool withChange, std::int32_t& last)
{
    std::int32_t first = from;
    last = TextSize(record);
    bool once = true;
    while (to > from) {
        std::int32_t cut = to;
        TeLayoutChange change{};
        const std::int32_t changed = TeDeleteBytes(record, from, cut, withChange ? &change : nullptr);
        if (cut <= from)
            break;
        if (once) {
            first = changed;
            last = withChange && change.lines >= 0 ? change.last : TextSize(record);
        } else {
            first = std::min(first, changed);
            last = TextSize(record);
        }
        once = false;
        to -= cut - from;
    }
    return first;
}

std::int16_t InsertBlock(TeMemRef record, const std::uint8_t* text, std::int32_t length, std::int32_t offset,
                         std::int16_t kind, std::int16_t drawMode)
{
    TeFlushKeys(record);
    if (drawMode != kTeDrawNone)
        TeRemoveHighlight(record, true);
    Points(record)[0].flags &= static_cast<std::uint16_t>(~kTeSelectLineEndSide);
    ++TeRecordOf(record).change_counter;
    // The view shows a selection deleted here without drawing: nothing of it
    // can be moved.
    const bool replaced = offset == kTeSelectionStart && TeRecordOf(record).selection_count != 0;
    if (replaced)
        TeDeleteText(record, nullptr, kTeDrawNone);
    std::int32_t at = TePinOffset(record, offset);
    const std::int32_t split = std::max(TeGlobalsOfRecord(record).machine.split_size, 1);
    std::int16_t mode = drawMode;
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::optional<TeViewShift> shift;
    if (drawMode == kTeDrawPreferred && length <= split) {
        TeLayoutChange change{};
        if (!replaced)
            shift.emplace(record, at, 0, std::memchr(text, '\r', static_cast<std::size_t>(length)) != nullptr);
        TeInsertBytes(record, text, length, at, &change, kind);
        first = change.first;
        last = change.last;
        mode = kTeDrawEraseLines;
    } else {
        if (mode == kTeDrawPreferred)
            mode = kTeDrawEraseLines;
        if (length > split)
            TeDropRecordPositions(record);
        // Pieces already in stay when a later one fails.
        for (std::int32_t done = 0; done < length;) {
            const std::int32_t n = std::min(split, length - done);
            TeInsertBytes(record, text + done, n, at, nullptr, kind);
            at += n;
            done += n;
            if (done < length && (TeRecordOf(record).scroll_flags & kTeScrollKeepRecords) == 0)
                TeBalanceBlocks(record);
        }
        TeRecordOf(record).bytes_since_balance = 257;
        first = 0;
        last = TextSize(record);
    }
    TeDocRecord& r = TeRecordOf(record);
    if (r.bytes_since_balance > 256 && (r.scroll_flags & kTeScrollKeepRecords) == 0 && TeBalanceBlocks(record)) {
        first = 0;
        shift.reset();
    }
    if (mode == kTeDrawNone)
        return 0;
    if (shift)
        shift->LayoutRange(first, std::max(first, last), mode, length);
    else
        TeLayoutRange(record, nullptr, first, std::max(first, last), kTeNoBlock, nullptr, mode, 0);
    return 1;
}

void InsertTypedRun(TeMemRef record, const std::uint8_t* bytes, std::int32_t count, std::int16_t drawMode)
{
    if (count <= 0)
        return;
    ++TeRecordOf(record).change_counter;
    bool redrawAll = false;
    if (TeRecordOf(record).selection_count != 0) {
        TeDeleteText(record, nullptr, kTeDrawNone);
        redrawAll = true;
    }
    TeLayoutChange change{};
    const bool drawing = drawMode != kTeDrawNone;
    // A run longer than a piece goes in piece by piece, so that no block
    // outgrows what its line records can address.
    const std::int32_t split = std::max(TeGlobalsOfRecord(record).machine.split_size, 1);
    std::int32_t done = 0;
    while (count - done > split) {
        TeInsertBytes(record, bytes + done, split, TeCaretOffset(record), nullptr, kTeInsertTyped);
        done += split;
        if ((TeRecordOf(record).scroll_flags & kTeScrollKeepRecords) == 0)
            TeBalanceBlocks(record);
        redrawAll = true;
    }
    // The view as it stands, for moving what the insertion only moves.
    std::optional<TeViewShift> shift;
    // A full-layout device never has typed text drawn in place.
    const bool fullLayout = TeRecordOf(record).device.full_layout != 0;
    if (drawing && !redrawAll && !fullLayout)
        shift.emplace(record, TeCaretOffset(record), 0,
                      std::memchr(bytes + done, '\r', static_cast<std::size_t>(count - done)) != nullptr);
    const std::int32_t first = TeInsertBytes(record, bytes + done, count - done, TeCaretOffset(record),
                                             drawing ? &change : nullptr, kTeInsertTyped);
    Points(record)[0].flags &= static_cast<std::uint16_t>(~kTeSelectLineEndSide);
    TeDocRecord& r = TeRecordOf(record);
    if (r.bytes_since_balance > 256 && (r.scroll_flags & kTeScrollKeepRecords) == 0 && TeBalanceBlocks(record))
        redrawAll = true;
    if (!drawing)
        return;
    const std::int16_t mode = TeResolveDrawMode(drawMode);
    if (redrawAll)
        TeLayoutRange(record, nullptr, 0, TextSize(record), kTeNoBlock, nullptr, mode, 0);
    else if (!shift)
        TeLayoutRange(record, nullptr, first, std::max(first, change.last), kTeNoBlock, nullptr, mode, 0);
    else
        shift->LayoutRange(first, std::max(first, change.last), mode, count - done);
}

std::int16_t InsertTyped(TeMemRef record, const std::uint8_t* text, std::int32_t length, std::int32_t offset,
                         std::int16_t modifiers, std::int16_t drawMode)
{
    const bool flushedAndDrew = TeFlushKeys(record) != 0;
    if ((modifiers & kTeModExtend) == 0)
        TeHideHighlight(record, drawMode != kTeDrawNone);
    if (offset != kTeSelectionStart) {
        const bool moves =
            TeRecordOf(record).selection_count != 0 || TeCaretOffset(record) != TePinOffset(record, offset);
        TeCollapseSelection(record, offset);
        // Typed text at a new place takes the style found there.
        if (moves)
            TeUpdateInsertionStyle(record);
    }
    if (TeRecordOf(record).selection_count == 0 && TeIsCaretShown(record) && drawMode != kTeDrawNone)
        TeDrawCursor(record, 4);
    const bool smart = (TeRecordOf(record).attributes & kTeAttrSmartQuotes) != 0;
    std::int32_t runStart = 0;
    for (std::int32_t i = 0; i < length; ++i) {
        if (IsEditKey(record, text[i])) {
            InsertTypedRun(record, text + runStart, i - runStart, drawMode);
            TeDoEditKey(record, text, i, modifiers, drawMode);
            runStart = i + 1;
            continue;
        }
        if (!smart)
            continue;
        const std::int32_t size = std::min(InsertionCharSize(record), length - i);
        const std::uint32_t bits = InsertionClass(record, text + i, length - i, kClassQuoteKinds);
        if ((bits & kClassQuoteKinds) == 0) {
            // The inner bytes of a multi-byte character are never quotes.
            i += size - 1;
            continue;
        }
        InsertTypedRun(record, text + runStart, i - runStart, drawMode);
        std::uint8_t chars[4] = {0, 0, 0, 0};
        std::memcpy(chars, text + i, static_cast<std::size_t>(std::min(size, 4)));
        std::int32_t n = std::min(size, 4);
        TeCallProc<TeInsertionHook>(TeRecordOf(record).hooks.procs[kTeHookInsertion], record, TeCaretOffset(record),
                                    bits, chars, &n);
        InsertTypedRun(record, chars, std::clamp(n, 0, 4), drawMode);
        i += size - 1;
        runStart = i + 1;
    }
    InsertTypedRun(record, text + runStart, length - runStart, drawMode);
    return flushedAndDrew || drawMode != kTeDrawNone ? 1 : 0;
}

// At 100 % a key's (or an inserted block's) drawing stores the grown count
// of pages having drawn only its own rows of the new ones: the update looks
// from the count the screen showed. (Zoomed, the drawing itself runs the
// update.)
void UpdatePageCountAfterKey(TeMemRef record, std::uint16_t shown, std::int16_t drawMode)
{
    TeDocRecord& r = TeRecordOf(record);
    if (r.scale.scale == 0 && r.doc_info.page_count > shown)
        r.doc_info.page_count = shown;
    TeUpdatePageCount(record, drawMode);
}

} // namespace

std::int16_t TeInsertText(TeMemRef record, const std::uint8_t* text, std::int32_t length, std::int32_t offset,
                          std::int16_t kind, std::int16_t modifiers, std::int16_t drawMode)
{
    if (length <= 0 || text == nullptr)
        return 0;
    if (kind < kTeInsertTypedFiltered || kind == kTeInsertBlock || kind > kTeInsertFlush) {
        const std::uint16_t shown = TeRecordOf(record).doc_info.page_count;
        const std::int16_t result = InsertBlock(record, text, length, offset, kind, drawMode);
        UpdatePageCountAfterKey(record, shown, drawMode);
        return result;
    }
    TeDocRecord& r = TeRecordOf(record);
    if ((r.scroll_flags & kTeScrollTrackingMouse) != 0)
        return 0;
    if (kind != kTeInsertFlush) {
        const TeProcId filter = r.hooks.procs[kTeHookKeyFilter];
        const bool buffered = r.buffered_draw_mode != 0;
        bool now = r.key_buffer == kTeNoBlock
                   || (kind == kTeInsertTypedFiltered && !buffered
                       && TeCallProc<TeKeyFilterHook>(filter, record, text, length) != 1);
        if (!now) {
            now = drawMode == kTeDrawNone || modifiers != 0
                  || std::any_of(text, text + length, [&](std::uint8_t b) { return IsEditKey(record, b); });
        }
        if (!now) {
            std::memcpy(TeAppendKeepingLocks(TeRecordOf(record).key_buffer, length, false), text,
                        static_cast<std::size_t>(length));
            if (!buffered) {
                TeRecordOf(record).buffered_draw_mode = drawMode;
                return 0;
            }
            if (kind == kTeInsertTyped)
                return 0;
            if (TeCallProc<TeKeyFilterHook>(filter, record, text, length) == 0)
                return TeFlushKeys(record);
            return 0;
        }
    }
    const std::uint16_t shown = TeRecordOf(record).doc_info.page_count;
    const std::int16_t result = InsertTyped(record, text, length, offset, modifiers, drawMode);
    UpdatePageCountAfterKey(record, shown, drawMode);
    return result;
}

std::int16_t TeFlushKeys(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int16_t mode = r.buffered_draw_mode;
    if (mode == 0)
        return 0;
    r.buffered_draw_mode = 0;
    const TeMemRef buffer = r.key_buffer;
    if (buffer == kTeNoBlock)
        return 0;
    const std::vector<std::uint8_t> keys(TeBlockPtr<std::uint8_t>(buffer),
                                         TeBlockPtr<std::uint8_t>(buffer) + TeBlockCount(buffer));
    TeSetBlockCount(buffer, 0);
    if (keys.empty())
        return 0;
    return TeInsertText(record, keys.data(), static_cast<std::int32_t>(keys.size()), kTeSelectionStart,
                        kTeInsertFlush, 0, mode);
}

std::int32_t TeInsertBytes(TeMemRef record, const std::uint8_t* text, std::int32_t length, std::int32_t offset,
                           TeLayoutChange* change, std::int16_t kind)
{
    offset = std::clamp(offset, 0, TextSize(record));
    if (length <= 0 || text == nullptr) {
        if (change != nullptr)
            *change = TeLayoutChange{0, offset, offset, 0, 0};
        return offset;
    }
    TeRecordOf(record).bytes_since_balance += length;
    const std::int32_t b = TeFindTextBlock(record, offset, false, true);
    // Laid out with nothing changed since: the rebuild below may keep more.
    const std::uint16_t flagsBefore = BlockAt(record, b).flags;
    const bool laidOut = (flagsBefore & kTeBlockLinesValid) != 0
                         && (flagsBefore & (kTeBlockRebuild | kTeBlockMoved | kTeBlockFromScratch)) == 0;
    BlockAt(record, b).text_flags |= kTeTextChangedInMemory;
    const std::int32_t blockOffset = offset - BlockAt(record, b).start;
    const bool isBlock = kind == kTeInsertBlock || kind > kTeInsertFlush || kind < 0;
    const bool refused = !isBlock && text[0] == SpecialChar(record, kTeCharSpare);
    const bool atEnd = offset == TextSize(record);
    bool applied = false;
    std::int32_t moved = -1;
    if (!refused) {
        const bool caretHere = TeRecordOf(record).selection_count == 0 && TeCaretOffset(record) == offset;
        InsertIntoText(record, BlockAt(record, b), blockOffset, text, length);
        TeRecordOf(record).text_size += length;
        TeShiftOffsets(record, b, offset, length, true,
                       atEnd && (TeRecordOf(record).attributes & kTeAttrFinalParagraph) == 0);
        const TeDocRecord& r = TeRecordOf(record);
        const std::uint16_t insertion = r.insertion_style;
        if (caretHere && insertion != kTeNoRecord && insertion < TeBlockCount(r.style_records)
            && insertion != StyleIndexAt(record, std::max(offset - 1, 0))) {
            StyleInsertedText(record, offset, length,
                              *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, insertion));
            applied = true;
        } else if (!caretHere) {
            // Text put in at the start of a run has no run before it to
            // join: before an object it would become part of the object.
            const TeMemRef runs = TeRecordOf(record).style_runs;
            const std::int32_t k = TeFindRun(runs, offset);
            TeStyleRecord style =
                *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, TeRunView(runs).Index(k));
            if (TeRunView(runs).Start(k) == offset && TeStripEmbedStyleBefore(record, style, offset + length))
                StyleInsertedText(record, offset, length, style);
        }
        moved = TeInsertPositions(record, BlockAt(record, b), blockOffset, length);
        TeShiftLineOffsets(record, b, blockOffset, length);
    }
    const std::int32_t first = TeInvalidateLinesAt(record, BlockAt(record, b), blockOffset, refused ? 0 : length);
    if (!refused)
        LayOutMovedLines(record, b, blockOffset, blockOffset + length, moved,
                         TeBlockPositionsCached(record, BlockAt(record, b)));
    BlockAt(record, b).flags |= kTeBlockTextChanged;
    if (change != nullptr) {
        std::optional<TeInsertedBytesScope> told;
        if (!refused && laidOut)
            told.emplace(record, b, blockOffset);
        RebuildForChange(record, b, first, *change);
    }
    if (!refused && atEnd)
        UpdateFinalParagraph(record);
    if (applied)
        TeUpdateInsertionStyle(record);
    return change != nullptr ? change->first : first;
}

std::int32_t TeDeleteBytes(TeMemRef record, std::int32_t from, std::int32_t& to, TeLayoutChange* change)
{
    from = std::clamp(from, 0, TextSize(record));
    const std::int32_t b = TeFindTextBlock(record, from, false, true);
    TeTextBlock& block = BlockAt(record, b);
    block.text_flags |= kTeTextChangedInMemory;
    to = std::clamp(to, from, block.end);
    const std::int32_t n = to - from;
    if (n <= 0) {
        if (change != nullptr)
            *change = TeLayoutChange{0, from, from, 0, 0};
        return from;
    }
    const std::int32_t blockStart = block.start;
    const std::int32_t blockFrom = from - blockStart;
    // Paragraph runs change only when one starts in from..to + 1; without
    // one the paragraphs need not be looked up.
    const TeMemRef parRunBlock = TeRecordOf(record).par_runs;
    const std::int32_t parCount = TeBlockCount(parRunBlock);
    const std::int32_t nearRun =
        std::max(FirstRunToMove(TeRunView(parRunBlock), parCount - 1, from, true), 1);
    const bool parRunsNear = nearRun < parCount - 1 && TeRunView(parRunBlock).Start(nearRun) <= to + 1;
    std::int32_t parStart = from;
    std::int32_t parEnd = from;
    std::int32_t toStart = from;
    std::int32_t toEnd = to;
    if (parRunsNear) {
        TeGetBoundary(record, from, &parStart, &parEnd);
        // For one character the paragraph of the last deleted one is that
        // of from.
        toStart = parStart;
        toEnd = parEnd;
        if (to - 1 != from)
            TeGetBoundary(record, to - 1, &toStart, &toEnd);
    }
    const bool fromStartsParagraph = parStart == from;
    // The last paragraph's text deleted up to the end leaves that paragraph,
    // emptied: it keeps its format, or joined the first one's.
    const bool emptiesLast = to == TextSize(record)
                             && (TeCharClassAt(record, to - 1, kTeClassParagraph) & kTeClassParagraph) == 0;
    const bool endsParagraph = toEnd == to && !emptiesLast;

    const std::int32_t first = TeInvalidateLinesAt(record, BlockAt(record, b), to - blockStart, -n);
    BlockAt(record, b).flags |= kTeBlockTextChanged;
    TeCallStyleProcs(record, nullptr, 13, from, n, 1, 0, 0, 0);
    std::uint16_t styleAtTo = 0;
    std::uint16_t parAtTo = 0;
    TeUseRecordsAt(record, to, styleAtTo, parRunsNear ? &parAtTo : nullptr, true);
    TeDocRecord& r = TeRecordOf(record);
    r.insertion_style = StyleIndexAt(record, from);
    r.attributes |= kTeAttrChangedSinceAsked | kTeAttrChanged;

    bool emptied = false;
    RemoveRunsIn(record, r.style_runs, false, from, true, to, false, emptied);
    // Whole paragraphs go with their runs; otherwise the paragraphs the
    // deletion joins take the first one's format.
    if (parRunsNear && fromStartsParagraph && endsParagraph)
        RemoveRunsIn(record, TeRecordOf(record).par_runs, true, from, true, to, false, emptied);
    else if (parRunsNear)
        RemoveRunsIn(record, TeRecordOf(record).par_runs, true, from, false, to, true, emptied);
    const TeMemRef anchors = TeRecordOf(record).anchor_list;
    for (std::int32_t i = anchors != kTeNoBlock ? TeBlockCount(anchors) - 1 : -1; i >= 0; --i) {
        const std::int32_t o = TeBlockPtr<TeAnchorEntry>(anchors, i)->offset;
        if (o >= from && o < to)
            TeDeleteFromBlock(anchors, i, 1);
    }

    const bool lastBlock = b + 1 == TeCountBlocks(record);
    const bool emptiesBlock = BlockAt(record, b).end - BlockAt(record, b).start == n;
    const bool cutsTail = to == BlockAt(record, b).end && !lastBlock;
    const bool inPlace = TeCountBlocks(record) == 1 || (!emptiesBlock && !cutsTail);
    if (inPlace)
        TeDeletePositions(record, BlockAt(record, b), blockFrom, n);
    else
        TeDropBlockPositions(record, BlockAt(record, b));
    TeDeleteFromBlock(BlockAt(record, b).text, blockFrom, n);
    TeRecordOf(record).text_size -= n;
    TeShiftOffsets(record, b, from, -n, false, false);
    // Before the runs are normalised: an emptied last paragraph's run stays
    // while the text ends with a paragraph character.
    if (from == TextSize(record))
        UpdateFinalParagraph(record);

    // The text after the deletion keeps its style and paragraph format.
    const TeMemRef styleRuns = TeRecordOf(record).style_runs;
    const TeMemRef parRuns = TeRecordOf(record).par_runs;
    // The next paragraph start: where the paragraph of the last deleted
    // character ended, unless the deletion took its end away.
    std::int32_t parAt = from;
    bool parAtOwnRun = false;
    if (parRunsNear) {
        if (!fromStartsParagraph && !endsParagraph) {
            parAt = toEnd - n;
        } else if (!fromStartsParagraph) {
            std::int32_t ignored = 0;
            TeGetBoundary(record, from, &ignored, &parAt);
        }
        // Looked at before normalising: a run there equal to the joined
        // paragraph's merges into it, and the paragraph would then take the
        // format in force at to.
        parAtOwnRun =
            !fromStartsParagraph && TeRunView(parRuns).Start(TeFindRun(parRuns, parAt)) == parAt;
    }
    // The format at to goes to from before the runs around it merge: else
    // the run after from could merge into an equal run before the deletion
    // and its text take the placed format. So too when the deletion joins a
    // paragraph to the one before: the run it took away may have held the
    // paragraphs after it, and the next run, equal to the joined one's,
    // merged into it (a cue after an emptied speech became speech).
    const bool placeBeforeMerge = parRunsNear;
    if (!placeBeforeMerge)
        NormaliseNear(record, parRuns, true, from, emptied);
    if (from < TextSize(record))
        PlaceRun(record, styleRuns, false, from, styleAtTo, true);
    else
        TeCountUse(record, false, styleAtTo, -1);
    NormaliseNear(record, styleRuns, false, from, emptied);
    if (parRunsNear) {
        if (parAt < TextSize(record) && !parAtOwnRun)
            PlaceRun(record, parRuns, true, parAt, parAtTo, fromStartsParagraph);
        else
            TeCountUse(record, true, parAtTo, -1);
        if (placeBeforeMerge)
            NormaliseNear(record, parRuns, true, from, emptied);
        // A paragraph run near the deletion that no longer starts a
        // paragraph goes.
        const std::int32_t count = TeBlockCount(parRuns);
        for (std::int32_t i = std::max(FirstRunToMove(TeRunView(parRuns), count - 1, from, true), 1);
             i < TeBlockCount(parRuns) - 1; ++i) {
            const std::int32_t start = TeRunView(parRuns).Start(i);
            if (start > from + 1)
                break;
            std::int32_t paragraph = start;
            std::int32_t ignored = 0;
            TeGetBoundary(record, start, &paragraph, &ignored);
            if (paragraph != start) {
                RemoveRunAt(record, parRuns, true, i, emptied);
                --i;
            }
        }
    }
    NormaliseNear(record, styleRuns, false, from, emptied);
    NormaliseNear(record, parRuns, true, parAt, emptied);
    if (emptied) {
        // The runs were merged around the deletion above; only records
        // left without users go, without a walk over every run.
        TeApplyState state{record, true, 0, TextSize(record), 0, nullptr, std::min(from, parAt),
                           std::max(from, parAt)};
        TePurgeRecords(record, state);
    }

    std::int32_t result = first;
    if (inPlace) {
        const std::int32_t moved = TeMeasureParagraphRest(record, BlockAt(record, b), blockFrom);
        TeShiftLineOffsets(record, b, blockFrom, -n);
        LayOutMovedLines(record, b, blockFrom, blockFrom, moved, TeBlockPositionsCached(record, BlockAt(record, b)));
        if (change != nullptr) {
            RebuildForChange(record, b, first, *change);
            result = change->first;
        }
    } else {
        TeTextBlock& cut = BlockAt(record, b);
        if (!emptiesBlock)
            cut.flags |= kTeBlockMergeNext;
        cut.flags = static_cast<std::uint16_t>((cut.flags & 0xBFFA) | kTeBlockTextChanged);
        result = cut.start;
        if ((TeRecordOf(record).scroll_flags & kTeScrollKeepRecords) == 0)
            TeBalanceBlocks(record);
        if (change != nullptr)
            *change = TeLayoutChange{0, 0, TextSize(record), -1, 0};
    }
    TeRefreshInsertionStyle(record);
    return result;
}

void TeShiftOffsets(TeMemRef record, std::int32_t blockIndex, std::int32_t offset, std::int32_t delta,
                    bool shiftStyleRunsAtOffset, bool shiftParRunsAtOffset)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t blocks = TeBlockCount(r.text_blocks);
    TeTextBlock* block = TeBlockPtr<TeTextBlock>(r.text_blocks);
    const std::int32_t editedStart = block[blockIndex].start;
    block[blockIndex].end += delta;
    for (std::int32_t i = blockIndex + 1; i < blocks; ++i) {
        block[i].start += delta;
        block[i].end += delta;
    }
    for (TeMeasureCache& slot : TeGlobalsOfRecord(record).caches) {
        if (slot.owner == r.owner_id && slot.start != -1 && slot.start > editedStart) {
            slot.start += delta;
            slot.end += delta;
        }
    }
    ShiftRuns(r.style_runs, offset, delta, shiftStyleRunsAtOffset);
    ShiftRuns(r.par_runs, offset, delta, shiftParRunsAtOffset);

    const std::int32_t anchors = r.anchor_list != kTeNoBlock ? TeBlockCount(r.anchor_list) : 0;
    for (std::int32_t i = 0; i < anchors; ++i) {
        TeAnchorEntry& a = *TeBlockPtr<TeAnchorEntry>(r.anchor_list, i);
        a.offset = Shifted(a.offset, offset, delta);
    }

    const std::int32_t entries = TeBlockCount(r.selection_list);
    TeSelectPoint* points = Points(record);
    for (std::int32_t i = 0; i < entries; ++i) {
        points[i].flags |= kTeSelectLocate;
        points[i].offset = Shifted(points[i].offset, offset, delta);
    }
    if (r.selection_count == 0)
        r.extension_anchor = points[0].offset;

    if (r.range_list != kTeNoBlock) {
        const std::int32_t pairs = TeBlockCount(r.range_list);
        for (std::int32_t i = 0; i < pairs; ++i) {
            TeSelectPair& p = *TeBlockPtr<TeSelectPair>(r.range_list, i);
            p.start = Shifted(p.start, offset, delta);
            p.end = Shifted(p.end, offset, delta);
        }
    }
    TeAdjustLinks(record, r.link_list_a, offset, delta);
    TeAdjustLinks(record, TeRecordOf(record).link_list_b, offset, delta);

    ClearRemembered(record);
    TeCallProc<TeTextChangedHook>(TeRecordOf(record).hooks.procs[kTeHookTextChanged], record, offset, delta);
}

void TeShiftLineOffsets(TeMemRef record, std::int32_t blockIndex, std::int32_t blockOffset, std::int32_t delta)
{
    TeTextBlock& block = BlockAt(record, blockIndex);
    if ((block.flags & kTeBlockLinesValid) == 0 || (block.flags & kTeBlockFromScratch) != 0)
        return;
    const std::int32_t count = TeBlockCount(block.lines);
    TeLineRecord* line = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t terminator = count - 1;
    auto invalidate = [&](std::int32_t l) {
        if (l >= 0 && l < terminator)
            line[l].flags = static_cast<std::uint16_t>(line[l].flags & ~kTeLineValid);
    };
    // Offsets rise from record to record: those before the edit's stay.
    const std::int32_t below = static_cast<std::int32_t>(
        std::lower_bound(line, line + std::max(terminator, 0), blockOffset,
                         [](const TeLineRecord& entry, std::int32_t o) { return entry.offset < o; })
        - line);
    std::int32_t edited = std::max(below - 1, 0);
    for (std::int32_t l = below; l < terminator; ++l) {
        const std::int32_t o = line[l].offset;
        if (o <= blockOffset)
            edited = l;
        if (o == blockOffset && o != 0 && (line[l].flags & kLineParagraphStart) == 0) {
            invalidate(l);
            invalidate(l - 1);
        }
        if (o <= blockOffset)
            continue;
        if (delta >= 0) {
            // Past the edit every record only moves on: a key typed into a
            // long block does not test each of the records after it.
            for (; l < terminator; ++l)
                line[l].offset = static_cast<std::uint16_t>(line[l].offset + delta);
            break;
        }
        std::int32_t moved = std::max(o + delta, 0);
        if (delta < 0 && l > 0 && moved <= line[l - 1].offset) {
            moved = line[l - 1].offset;
            invalidate(l);
        }
        line[l].offset = static_cast<std::uint16_t>(moved);
    }
    if (terminator >= 0)
        line[terminator].offset = static_cast<std::uint16_t>(std::max(line[terminator].offset + delta, 0));
    if (delta >= 0)
        return;
    // Deleting inside a paragraph kept together lays it out again from its
    // start, and the paragraphs before it that are kept with it.
    std::int32_t l = edited;
    for (;;) {
        const std::int32_t at = block.start + line[l].offset;
        TeParInfo* par = TeGetParFormatAt(record, std::min(at, TextSize(record)));
        const bool kept = (par->par_flags & kParKeepTogether) != 0;
        TeUnlockBlock(TeRecordOf(record).par_records);
        if (!kept)
            break;
        while (l > 0 && (line[l].flags & kLineParagraphStart) == 0)
            invalidate(l--);
        invalidate(l);
        if (l == 0)
            break;
        --l;
    }
}

std::int32_t* TeFindAnchor(TeMemRef record, std::int32_t offset, std::int32_t* count)
{
    const TeMemRef list = TeRecordOf(record).anchor_list;
    const std::int32_t n = list != kTeNoBlock ? TeBlockCount(list) : 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (TeBlockPtr<TeAnchorEntry>(list, i)->offset >= offset) {
            if (count != nullptr)
                *count = n - i;
            auto* entries = static_cast<TeAnchorEntry*>(TeLockBlock(list));
            return &entries[i].offset;
        }
    }
    if (count != nullptr)
        *count = 0;
    return nullptr;
}

void TeDeleteText(TeMemRef record, const TeSelectPair* range, std::int16_t drawMode)
{
    TeFlushKeys(record);
    ++TeRecordOf(record).change_counter;
    const std::vector<TeSelectPair> ranges = TeListRanges(record, range, false, false);
    if (ranges.empty())
        return;
    const std::int16_t mode = TeResolveDrawMode(drawMode);
    TeHideHighlight(record, mode != kTeDrawNone);
    TeDocRecord& r = TeRecordOf(record);
    TeSetBlockCount(r.selection_list, 2);
    TeSelectPoint* points = Points(record);
    points[1] = points[0];
    points[0].flags |= kTeSelectLocate;
    r.selection_count = 0;
    ClearRemembered(record);
    std::int32_t deleted = 0;
    for (const TeSelectPair& p : ranges) {
        const std::int32_t start = p.start - deleted;
        const std::int32_t end = p.end - deleted;
        TeSelectPoint& caret = Points(record)[0];
        if (caret.offset > start && caret.offset < end)
            caret.offset = start;
        const std::int32_t before = TextSize(record);
        std::int32_t last = 0;
        DeleteSpan(record, start, end, false, last);
        deleted += before - TextSize(record);
    }
    Points(record)[1] = Points(record)[0];
    TeRecordOf(record).extension_anchor = Points(record)[0].offset;
    if (mode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, TextSize(record), kTeNoBlock, nullptr, mode, 0);
}

void TeDoEditKey(TeMemRef record, const std::uint8_t* text, std::int32_t index, std::int16_t modifiers,
                 std::int16_t drawMode)
{
    const std::uint8_t key = text[index];
    Points(record)[0].flags &= static_cast<std::uint16_t>(~kTeSelectLineEndSide);
    const bool backspace = key == SpecialChar(record, kTeCharBackspace);
    const bool left = key == SpecialChar(record, kTeCharLeftArrow);
    const bool right = key == SpecialChar(record, kTeCharRightArrow);
    if (backspace || key == SpecialChar(record, kTeCharForwardDelete)) {
        if (TeRecordOf(record).selection_count != 0) {
            TeDeleteText(record, nullptr, TeResolveDrawMode(drawMode));
        } else {
            const std::int32_t caret = TeCaretOffset(record);
            const bool atEdge = backspace ? caret <= 0 : caret >= TextSize(record);
            if (!atEdge && !TeIsHiddenAt(record, backspace ? caret - 1 : caret)) {
                ++TeRecordOf(record).change_counter;
                const std::int32_t other = TeStepCaret(record, backspace ? -1 : 1, 0, false);
                const std::int32_t from = std::min(caret, other);
                const std::int32_t to = std::max(caret, other);
                std::optional<TeViewShift> shift;
                if (drawMode != kTeDrawNone)
                    shift.emplace(record, from, to - from);
                std::int32_t last = 0;
                const std::int32_t first = DeleteSpan(record, from, to, drawMode != kTeDrawNone, last);
                if (shift)
                    shift->LayoutRange(first, std::max(first, last), kTeDrawEraseLines, 0);
            }
        }
    } else if (left || right) {
        const TeDocRecord& r = TeRecordOf(record);
        const std::int32_t edge = left ? 0 : r.text_size;
        const std::int32_t firstEntry = Points(record)[0].offset;
        bool step = true;
        if (firstEntry == edge) {
            if (r.selection_count == 0) {
                step = false;
            } else if ((modifiers & kTeModExtend) == 0) {
                TeSetSelectRange(record, edge, edge, 0, false);
                step = false;
            } else {
                step = left ? r.extension_anchor == 0 : r.extension_anchor >= firstEntry;
            }
        }
        if (step)
            TeStepCaret(record, left ? -1 : 1, static_cast<std::int16_t>(modifiers | kTeModFromAnchor), true);
    } else if (key == SpecialChar(record, kTeCharUpArrow) || key == SpecialChar(record, kTeCharDownArrow)) {
        // As across: an extension moves the end away from the anchor, so
        // that a step back after a step down takes the line off again.
        TeStepCaretLine(record, key == SpecialChar(record, kTeCharUpArrow) ? -1 : 1,
                        static_cast<std::int16_t>(modifiers | kTeModFromAnchor));
    }
    ClearRemembered(record);
    if (TeRecordOf(record).selection_count == 0 && drawMode != kTeDrawNone)
        TeDrawCursor(record, 8);
}

std::int32_t TeStepCaret(TeMemRef record, std::int32_t direction, std::int16_t modifiers, bool apply)
{
    TeBlockLock lock(record);
    const bool forward = direction > 0;
    if ((modifiers & kTeModWordStep) != 0) {
        const std::uint16_t extend = (modifiers & kTeModExtend) != 0 ? kTeCaretExtend : 0;
        TeMoveCaret(record, static_cast<std::uint16_t>(extend | (forward ? kTeCaretNextWord : kTeCaretWordStart)),
                    kTeDrawNone);
        return Points(record)[TeMovingEntry(record)].offset;
    }
    const std::int32_t size = TextSize(record);
    // The first byte of a two-byte character carries the multi-byte mark as
    // well, so that an optional hyphen (class 0x8 alone) is not taken for
    // one.
    auto firstOfTwo = [&](std::int32_t at) {
        const std::uint32_t bits = TeCharClassAt(record, at, kClassFirstOfTwo | kClassMultiByte);
        return (bits & (kClassFirstOfTwo | kClassMultiByte)) == (kClassFirstOfTwo | kClassMultiByte);
    };
    // One whole character from o.
    auto step = [&](std::int32_t o) {
        if (forward && o < size) {
            ++o;
            if (o < size && firstOfTwo(o - 1))
                ++o;
        } else if (!forward && o > 0) {
            --o;
        }
        while (o > 0 && o < size && TeCaretSkips(record, o))
            o += forward ? 1 : -1;
        if (!forward && o > 0 && firstOfTwo(o - 1))
            --o;
        return o;
    };
    if ((modifiers & kTeModExtend) != 0) {
        // One character for the moving end, however many bytes it takes.
        const std::int32_t from = Points(record)[TeMovingEntry(record)].offset;
        TeMoveSelection(record, step(from) - from, static_cast<std::int16_t>(modifiers | kTeModFromAnchor), false);
        return Points(record)[TeMovingEntry(record)].offset;
    }
    if (apply && TeRecordOf(record).selection_count != 0) {
        // A range collapses to its edge on the side of the step; the caret
        // does not go on past it.
        std::int32_t start = 0;
        std::int32_t end = 0;
        TeGetSelection(record, &start, &end);
        const std::int32_t edge = forward ? end : start;
        TeSetSelectRange(record, edge, edge, 0, false);
        return edge;
    }
    const std::int32_t o = step(TeCaretOffset(record));
    if (apply)
        TeSetSelectRange(record, o, o, 0, false);
    else
        TeUpdateInsertionStyle(record);
    return o;
}

void TeStepCaretLine(TeMemRef record, std::int32_t direction, std::int16_t modifiers)
{
    TeBlockLock lock(record);
    TeMeasuringScope measuring(record);
    const bool extend = (modifiers & kTeModExtend) != 0;
    const bool down = direction > 0;
    TeDocRecord& r = TeRecordOf(record);
    if (r.selection_count == 0)
        r.extension_anchor = Points(record)[0].offset;
    std::int32_t entry = 0;
    if (extend && r.selection_count != 0) {
        if ((modifiers & kTeModFromAnchor) != 0)
            entry = TeMovingEntry(record);
        else if (down)
            entry = 2 * r.selection_count - 1;
    } else if (!extend && r.selection_count != 0) {
        // An arrow over a range starts from its top or bottom edge.
        std::int32_t start = 0;
        std::int32_t end = 0;
        TeGetSelection(record, &start, &end);
        TeCollapseSelection(record, down ? end : start);
    }
    TeSelectPoint point = Points(record)[entry];
    if ((point.flags & kTeSelectLocate) != 0)
        TeLocateSelectPoint(record, point);
    const std::int32_t offset = TeLineStepOffset(record, point, down, extend);
    const std::int32_t anchor = extend ? Points(record)[entry ^ 1].offset : offset;
    TeSetSelectRange(record, anchor, offset, 0, false);
}

void TeSmartQuoteHook(TeMemRef record, std::int32_t offset, std::uint32_t classBits, std::uint8_t* chars,
                      std::int32_t* length)
{
    if ((classBits & kClassQuote) == 0 || chars == nullptr || length == nullptr)
        return;
    const TeTextBlock block = BlockAt(record, TeFindTextBlock(record, offset, false, false));
    bool opens = true;
    if (offset > block.start) {
        std::int32_t at = offset - 1;
        std::uint32_t bits = TeCharClassAt(record, at, 0x3501);
        while (at > block.start && (bits & kTeClassInsideChar) != 0)
            bits = TeCharClassAt(record, --at, 0x3501);
        // A paragraph character and a tab count as blanks here.
        opens = (bits & kTeClassBlank) != 0;
    }
    const bool single = (classBits & kClassSingleQuote) != 0;
    const TeSpecialString which = single ? (opens ? kTeStrLeftSingleQuote : kTeStrRightSingleQuote)
                                         : (opens ? kTeStrLeftDoubleQuote : kTeStrRightDoubleQuote);
    const TeCharString& quote = TeGlobalsOfRecord(record).machine.strings[which];
    const std::int32_t n = std::min<std::int32_t>(quote.length, 3);
    std::memcpy(chars, quote.bytes, static_cast<std::size_t>(n));
    *length = n;
}

void TeRefreshInsertionStyle(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::uint16_t index = r.insertion_style;
    if (index == kTeNoRecord || index >= TeBlockCount(r.style_records))
        return;
    TeStyleRecord style = *TeBlockPtr<TeStyleRecord>(r.style_records, index);
    if (TeCallProc<TeStyleContinueProc>(style.Proc(kTeStyleContinue), record, &style, TeCaretOffset(record)) == 0)
        return;
    TeRecordOf(record).insertion_style = TeAddStyleRecord(record, kTeNoBlock, kTeReasonInsertion, style);
}

bool TeBlinkCaret(TeMemRef record)
{
    const std::int16_t verb = TeMacBlinkTick(record) ? kTeCaretToggle : kTeCaretNotDue;
    TeCallProc<TeBlinkHook>(TeRecordOf(record).hooks.procs[kTeHookBlink], record, verb);
    const TeDocRecord& r = TeRecordOf(record);
    if ((r.attributes & (kTeAttrCaretOff | kTeAttrInactive | kTeAttrInactive2)) != 0)
        return false;
    // Typed keys waiting in the key buffer go in first, drawn as buffering
    // would have drawn them.
    const bool inserted = TeFlushKeys(record) != 0;
    // The stock cursor draws nothing on a tick that is not due: most ticks
    // are those, and opening a drawing for them cost more than a key.
    const TeDocRecord& after = TeRecordOf(record);
    if (verb == kTeCaretNotDue
        && after.hooks.procs[kTeHookCursor] == TeGlobalsOfRecord(record).default_hooks.procs[kTeHookCursor])
        return inserted;
    if (after.selection_count == 0) {
        TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
        CallCursor(record, verb);
        TeEndDrawing(record);
    }
    return inserted;
}
