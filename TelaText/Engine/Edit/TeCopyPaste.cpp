// Copy and paste of records.
#include "TelaText/Engine/Edit/TeCopyPaste.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <vector>

namespace {

// Reasons the record procedures are told.
constexpr std::int16_t kReasonCopied = 5;
constexpr std::int16_t kReasonPasted = 6;
// Character classes of two-byte text.
constexpr std::uint32_t kClassTwoByte = 0x3000000;

TeMemGlobals& Memory(TeMemRef record)
{
    return TeGlobalsOf(record);
}

// Hands the bytes of record[start, end) over block by block, copied out
// first so that the callee may change the record.
template <class Take>
void ForEachPiece(TeMemRef record, std::int32_t start, std::int32_t end, Take&& take)
{
    // The text is fetched afresh by offset at each step, so no pointer into a block has to outlive
    // the callee. A range that crosses a block boundary arrives in several pieces.
    std::int32_t at = start;
    while (at < end) {
        TeMemRef text = kTeNoBlock;
        std::int32_t count = 0;
        const std::uint8_t* bytes = TeGetTextPointer(record, at, text, &count);
        const std::int32_t n = std::min(count, end - at);
        // Without this stop an empty piece would leave at unchanged and the loop would not end.
        if (bytes == nullptr || n <= 0) {
            TeUnlockBlock(text);
            break;
        }
        // The lock goes before the callee runs. The callee may therefore insert, move blocks or
        // raise a failure without leaving this block locked.
        const std::vector<std::uint8_t> piece(bytes, bytes + n);
        TeUnlockBlock(text);
        take(at, piece);
        at += n;
    }
}

// Inserts the bytes of source[start, end) into the target at offset, block
// by block, with the target's default style suspended.
void InsertTextOf(TeMemRef target, TeMemRef source, std::int32_t start, std::int32_t end, std::int32_t offset)
{
    TeDocRecord& t = TeRecordOf(target);
    // The saved value has to go back on both ways out, because TeInsertText can raise a failure
    // partway through. The record is looked up again for that instead of relying on a reference
    // taken before the inserts.
    const std::uint16_t savedDefault = t.default_style;
    t.default_style = 0xFFFF;
    try {
        ForEachPiece(source, start, end, [&](std::int32_t at, const std::vector<std::uint8_t>& piece) {
            // Each piece keeps its distance from the start. With source [10, 30) and offset 100, a
            // piece found at 18 goes in at 108, right behind the 8 bytes already inserted.
            TeInsertText(target, piece.data(), static_cast<std::int32_t>(piece.size()), offset + (at - start),
                         kTeInsertBlock, 0, kTeDrawNone);
        });
    } catch (...) {
        TeRecordOf(target).default_style = savedDefault;
        throw;
    }
    TeRecordOf(target).default_style = savedDefault;
}

// Calls visit(run, start, end) for each piece of a style or paragraph run
// inside [from, to).
template <class Visit>
void ForEachRunSpan(TeMemRef record, bool paragraphs, std::int32_t from, std::int32_t to, Visit&& visit)
{
    // The runs are searched again at each step because visit may change the record. With runs
    // starting at 0, 10 and 25, the range [5, 20) is visited as [5, 10) and [10, 20). The first
    // run handed over still says it starts at 0, and CopyParFormats relies on that to tell a run
    // cut by the range from one that begins inside it.
    std::int32_t o = from;
    while (o < to) {
        const TeMemRef runs = paragraphs ? TeRecordOf(record).par_runs : TeRecordOf(record).style_runs;
        const std::int32_t k = TeFindRun(runs, o);
        // Read through the view: the shift an edit left pending on the runs
        // after the range stays pending, so copying a range costs its own
        // runs and not the text's.
        const TeRunView view(runs);
        const TeRunEntry run{view.Start(k), view.Index(k), view.Flags(k)};
        const std::int32_t runEnd = std::min(view.Start(k + 1), to);
        visit(run, o, runEnd);
        // This moves on by at least one offset, even if the run found ends at or before o.
        o = std::max(runEnd, o + 1);
    }
}

// The callback TeApplyToRuns asks for the new index of a run. It ignores the run's present index
// and returns the one that SetRuns left in the context.
std::uint16_t FixedIndex(TeApplyState& state, std::uint16_t)
{
    return *static_cast<const std::uint16_t*>(state.context);
}

// Gives target[start, end) the style or paragraph record index.
void SetRuns(TeMemRef target, bool paragraphs, std::int32_t start, std::int32_t end, std::uint16_t index)
{
    if (end <= start)
        return;
    // The context points at the parameter index itself, so the state must not be used after this
    // call returns.
    TeApplyState state{target, paragraphs, start, end, 0, &index};
    TeDocRecord& t = TeRecordOf(target);
    TeApplyToRuns(paragraphs ? t.par_runs : t.style_runs, state, FixedIndex, start, end);
    // This gives back the use that CopyStyleRuns adds before it calls here. That extra use keeps
    // the entry counted while the runs are being changed.
    TeCountUse(target, paragraphs, index, -1);
    TeFinishApply(target, state, kTeNoBlock, true, kTeDrawNone);
}

// A style of the source as an entry of the target's table, its font moved
// over.
std::uint16_t ImportStyle(TeMemRef source, TeMemRef target, std::int16_t reason, const TeStyleRecord& style)
{
    // A font index means something only in the table of its own record. The font is therefore
    // added to the target first and the copy of the style renumbered before it joins the target's
    // table. An index outside the source's table is kept as it is.
    TeStyleRecord copy = style;
    const TeDocRecord& s = TeRecordOf(source);
    if (copy.font_index >= 0 && copy.font_index < TeBlockCount(s.font_records)) {
        TeFontRecord font = *TeBlockPtr<TeFontRecord>(s.font_records, copy.font_index);
        const std::int16_t index = TeAddFont(target, font);
        copy.font_index = index;
    }
    return TeAddStyleRecord(target, source, reason, copy);
}

// The style runs of source[from, to) over target[at, at + to - from); the
// text after the range keeps endStyle when given.
void CopyStyleRuns(TeMemRef target, TeMemRef source, const TeStyleRecord* endStyle, std::int16_t reason,
                   std::int32_t from, std::int32_t to, std::int32_t at)
{
    // The records stay where they are until every run is set: a purge
    // between runs renumbers the table under the indexes mapped so far.
    struct KeepRecords {
        TeMemRef record;
        bool set;
        // The flag is cleared only if this call set it, so a caller that already holds the records
        // keeps its hold. As a destructor it also runs when a failure leaves the function early.
        ~KeepRecords()
        {
            if (set)
                TeRecordOf(record).scroll_flags &= ~kTeScrollKeepRecords;
        }
    } keep{target, (TeRecordOf(target).scroll_flags & kTeScrollKeepRecords) == 0};
    TeRecordOf(target).scroll_flags |= kTeScrollKeepRecords;
    // Pairs of a source style index and its index in the target. Runs with indexes 3, 7 and 3
    // import two styles, and the third run takes the index found for the first.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> mapped;
    const std::int32_t targetEnd = at + (to - from);
    ForEachRunSpan(source, false, from, to, [&](const TeRunEntry& run, std::int32_t o, std::int32_t runEnd) {
        const TeDocRecord& s = TeRecordOf(source);
        std::uint16_t index = 0;
        const auto known = std::find_if(mapped.begin(), mapped.end(), [&](const auto& m) { return m.first == run.index; });
        if (known != mapped.end()) {
            index = known->second;
        } else {
            const TeStyleRecord style = *TeBlockPtr<TeStyleRecord>(s.style_records, run.index);
            index = ImportStyle(source, target, reason, style);
            mapped.emplace_back(run.index, index);
        }
        // SetRuns gives one use back for each span, so one is added for each span, also when the
        // index comes from mapped.
        TeCountUse(target, false, index, 1);
        SetRuns(target, false, at + (o - from), at + (runEnd - from), index);
    });
    // There is nothing to restore when the copied text ends the target. Otherwise the run found at
    // targetEnd gets endStyle, up to its own end and no further, so later runs keep their styles.
    if (endStyle != nullptr && targetEnd < TeRecordOf(target).text_size) {
        TeStyleRecord style = *endStyle;
        const std::uint16_t index = TeAddStyleRecord(target, kTeNoBlock, reason, style);
        TeCountUse(target, false, index, 1);
        std::int32_t next = targetEnd;
        // The record and its runs are read after TeAddStyleRecord and the earlier SetRuns calls,
        // so the run found is the one that now covers targetEnd.
        const TeDocRecord& t = TeRecordOf(target);
        const std::int32_t k = TeFindRun(t.style_runs, targetEnd);
        next = std::min(TeBlockPtr<TeRunEntry>(t.style_runs, k + 1)->start, t.text_size);
        SetRuns(target, false, targetEnd, next, index);
    }
}

bool ParagraphStartsAt(TeMemRef record, std::int32_t offset)
{
    std::int32_t start = offset;
    std::int32_t end = offset;
    TeGetBoundary(record, offset, &start, &end);
    return start == offset;
}

// The paragraph formats of source[from, to) over the paragraphs of the
// target text at at; a partly covered first paragraph keeps its own format
// unless partial.
void CopyParFormats(TeMemRef target, TeMemRef source, std::int32_t from, std::int32_t to, std::int32_t at,
                    bool partial)
{
    // TeCopyRange hands this flag on from the copied record to the copy, so it still applies when
    // that copy is later the source of a paste.
    const bool whole = (TeRecordOf(source).scroll_flags & kTeScrollWholeFormats) != 0;
    const std::int32_t targetEnd = at + (to - from);
    ForEachRunSpan(source, true, from, to, [&](const TeRunEntry& run, std::int32_t o, std::int32_t runEnd) {
        const TeDocRecord& s = TeRecordOf(source);
        TeParInfo par = *TeBlockPtr<TeParInfo>(s.par_records, run.index);
        const std::int32_t spanStart = at + (o - from);
        const std::int32_t spanEnd = at + (runEnd - from);
        std::int32_t paraStart = spanStart;
        std::int32_t paraEnd = spanStart;
        TeGetBoundary(target, spanStart, &paraStart, &paraEnd);
        // Suppose a span starts at 30 inside a target paragraph [10, 40). Normally the format
        // applies from 40, the next paragraph. With partial, and a run that reaches back to from
        // or before it, it applies from 10, so the paragraph already there takes the format too. A
        // run that begins inside the range moves on to 40 in either case.
        std::int32_t applyStart = paraStart;
        if ((run.start > from || !partial) && paraStart < spanStart)
            applyStart = paraEnd;
        std::int32_t lastStart = spanEnd;
        std::int32_t lastEnd = spanEnd;
        // The last character of the span is looked up, not its end. An end that falls on a
        // paragraph boundary would otherwise find the paragraph after the span.
        TeGetBoundary(target, std::max(spanEnd - 1, spanStart), &lastStart, &lastEnd);
        // Unless whole is set, the format is applied when the paragraph holding the last character
        // also ends within the copied text. With 30 bytes copied to 20, targetEnd is 50, so a span
        // whose last paragraph runs on to 60 is skipped and the format there stays.
        if (whole || (lastEnd >= applyStart && lastEnd <= targetEnd)) {
            if (applyStart < std::max(spanEnd, applyStart + 1) && applyStart <= spanEnd) {
                TeParInfo mask;
                TeClearParInfo(mask, 0xFF);
                const TeSelectPair range{applyStart, std::max(spanEnd, applyStart)};
                TeSetParInfo(target, &range, par, mask, kTeDrawNone);
            }
        }
    });
    // A range that ends where a source paragraph starts carries that
    // paragraph's format on to the one after the text: without it an undo
    // that puts back a deleted return leaves the paragraph after it in the
    // format of the one before.
    if (whole && to > from && to <= TeRecordOf(source).text_size && ParagraphStartsAt(source, to)) {
        // The format is taken by value so that the source's block can be unlocked before the
        // target is changed.
        TeParInfo par = *TeGetParFormatAt(source, to);
        TeUnlockBlock(TeRecordOf(source).par_records);
        TeParInfo mask;
        TeClearParInfo(mask, 0xFF);
        // An empty range is enough to name the paragraph at targetEnd, the first one after the
        // copied text.
        const TeSelectPair range{targetEnd, targetEnd};
        TeSetParInfo(target, &range, par, mask, kTeDrawNone);
    }
}

// The links lying wholly inside source[from, to) join the target's list,
// moved to at.
void CopyLinks(TeMemRef targetList, TeMemRef sourceList, std::int32_t from, std::int32_t to, std::int32_t at)
{
    const std::int32_t n = TeBlockCount(sourceList);
    // The last entry of the list is not treated as a link, so a list with one entry or none copies
    // nothing.
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        TeLinkRecord link = *TeBlockPtr<TeLinkRecord>(sourceList, i);
        if (link.start < from || link.end > to)
            continue;
        // With from 10 and at 100, a link over 12 to 18 becomes one over 102 to 108. A link that
        // crosses either end of the range was passed over above, so no link is cut short.
        link.start += at - from;
        link.end += at - from;
        if (link.long_name != kTeNoBlock)
            link.long_name = TeDuplicateBlock(link.long_name);
        // The new link goes behind those that start at or before it, which keeps the list in order
        // of start. The search stops short of the last entry, so that entry stays last.
        const std::int32_t m = TeBlockCount(targetList);
        std::int32_t place = 0;
        while (place + 1 < m && TeBlockPtr<TeLinkRecord>(targetList, place)->start <= link.start)
            ++place;
        *static_cast<TeLinkRecord*>(TeInsertKeepingLocks(targetList, place, 1)) = link;
    }
}

// The text must already be in the target, since the formats are laid over [at, at + to - from).
// Compaction comes last, when CopyStyleRuns has let go of its hold on the records and no mapped
// index is needed any more.
void CopyFormats(TeMemRef target, TeMemRef source, const TeStyleRecord* endStyle, std::int16_t reason,
                 std::int32_t from, std::int32_t to, std::int32_t at, bool partial)
{
    CopyStyleRuns(target, source, endStyle, reason, from, to, at);
    CopyParFormats(target, source, from, to, at, partial);
    CopyLinks(TeRecordOf(target).link_list_a, TeRecordOf(source).link_list_a, from, to, at);
    CopyLinks(TeRecordOf(target).link_list_b, TeRecordOf(source).link_list_b, from, to, at);
    // Only the pasted span's runs and their neighbours changed: a whole
    // walk here made every paste as slow as the text is long.
    TeCompactRecords(target, true, true, at, at + (to - from));
}

// The ranges of the pair or of the selection that hold text.
std::vector<TeSelectPair> NonEmptyRanges(TeMemRef record, const TeSelectPair* pair)
{
    // A bare caret gives an empty range, which is dropped here. Callers can then take an empty
    // list to mean that there is nothing to copy.
    std::vector<TeSelectPair> ranges = TeListRanges(record, pair, false, false);
    std::erase_if(ranges, [](const TeSelectPair& p) { return p.start >= p.end; });
    return ranges;
}

// The style is read at start alone, so the span must lie within one style run, as TeCopyText
// arranges. Hidden style counts only if the record has its hidden text attribute on.
bool PassesFilter(TeMemRef record, std::int32_t start, std::int32_t end, std::int16_t filter)
{
    const TeStyleRecord style = *TeGetStyleRecordAt(record, start);
    TeUnlockBlock(TeRecordOf(record).style_records);
    const bool hidden = (TeRecordOf(record).attributes & kTeAttrHiddenText) != 0 && style.attributes[kTeAttrHidden] != 0;
    auto twoByte = [&] {
        // One two-byte character rejects the whole span under filters 2 and 5. Filter 5 tests
        // hidden first and so spares a hidden span this walk.
        for (std::int32_t o = start; o < end; ++o) {
            if ((TeCharClassAt(record, o, kClassTwoByte) & kClassTwoByte) != 0)
                return true;
        }
        return false;
    };
    switch (filter) {
    case 1:
        return style.char_size == 0;
    case 2:
        return !twoByte();
    case 3:
        return !hidden;
    case 4:
        return !hidden && style.char_size == 0;
    case 5:
        return !hidden && !twoByte();
    // Any other value, 0 included, lets all text through.
    default:
        return true;
    }
}

} // namespace

// Without a target a new record is made, and it is the caller's to dispose of. The result is
// kTeNoBlock when no text is selected or the copy fails.
TeMemRef TeCopySelection(TeMemRef record, const TeSelectPair* pair)
{
    return TeCopyRange(record, kTeNoBlock, pair);
}

TeMemRef TeCopyRange(TeMemRef record, TeMemRef target, const TeSelectPair* pair)
{
    TeMemGlobals& memory = Memory(record);
    // A failure disposes of the copy only if it was made here. A target given by the caller stays,
    // with whatever had been added to it by then.
    const bool made = target == kTeNoBlock;
    TeMemRef copy = target;
    try {
        TeFailFrame frame(memory);
        // The ranges are listed before a record is made, so an empty selection returns without
        // leaving one behind.
        const std::vector<TeSelectPair> ranges = NonEmptyRanges(record, pair);
        if (ranges.empty())
            return kTeNoBlock;
        if (made) {
            copy = TeNewEmptyRecord(TeGlobalsOfRecord(record));
            if (copy == kTeNoBlock)
                TeRaise(memory, kTeMemoryFull, kTeNoBlock);
        }
        TeRecordOf(copy).scroll_flags |= TeRecordOf(record).scroll_flags & kTeScrollWholeFormats;
        const std::int32_t first = ranges.front().start;
        std::vector<TeSelectPair> copied;
        for (const TeSelectPair& range : ranges) {
            // Each range goes behind the text copied so far, so the copy holds the ranges joined
            // without gaps.
            const std::int32_t at = TeRecordOf(copy).text_size;
            InsertTextOf(copy, record, range.start, range.end, at);
            CopyFormats(copy, record, nullptr, kReasonCopied, range.start, range.end, at, false);
            // The original spacing is kept beside the joined text. Ranges 10 to 15 and 40 to 48
            // give 13 bytes of text and the list 0 to 5 and 30 to 38, from which TePasteRecordEx
            // can spread the pieces out again.
            copied.push_back(TeSelectPair{range.start - first, range.end - first});
        }
        TeDocRecord& c = TeRecordOf(copy);
        TeDisposeBlockIfAny(c.range_list);
        // The new list is allocated under the copy's owner, not the owner of the record being
        // copied.
        TeOwnerScope owner(memory, c.owner_id);
        TeRecordOf(copy).range_list = TeNewBlockFromBytes(memory, copied.data(), sizeof(TeSelectPair),
                                                          static_cast<std::int32_t>(copied.size()));
    } catch (const TeFailure&) {
        if (made && copy != kTeNoBlock)
            TeDisposeRecord(copy);
        // Calls cut short by the failure may have left blocks of the source locked.
        TeUnlockOwnerBlocks(memory, TeRecordOf(record).owner_id);
        return kTeNoBlock;
    }
    return copy;
}

// The target comes first here, while TePasteRecordEx takes the scrap first. Both are TeMemRef, so
// the compiler does not catch a swap.
void TePasteRecord(TeMemRef target, TeMemRef scrap, std::int32_t offset, std::int16_t mode, std::int16_t drawMode)
{
    TePasteRecordEx(scrap, target, offset, mode, drawMode, false);
}

void TePasteRecordEx(TeMemRef scrap, TeMemRef target, std::int32_t offset, std::int16_t mode, std::int16_t drawMode,
                     bool partialParagraphs)
{
    TeMemGlobals& memory = Memory(target);
    // The counter is read before the deletion and the inserts, and set to one more at the end. The
    // whole paste thus counts as one change, however many steps it took.
    const std::int32_t counter = TeRecordOf(target).change_counter;
    const std::int16_t draw = TeResolveDrawMode(drawMode);
    try {
        TeFailFrame frame(memory);
        if (draw != kTeDrawNone)
            TeRemoveHighlight(target, true);
        // The selection goes before the offset is pinned, because the deletion can shorten the
        // text. The offset is therefore taken as a position in the text after the deletion.
        if (TeRecordOf(target).selection_count != 0)
            TeDeleteText(target, nullptr, kTeDrawNone);
        const std::int32_t at = TePinOffset(target, offset);
        TeUpdateInsertionStyle(target);
        const TeDocRecord& s = TeRecordOf(scrap);
        const std::int32_t total = s.text_size;
        // The pieces are copied out of their block before the inserts. A scrap without a range
        // list is pasted as one piece, and an empty one adds nothing, though the selection has
        // been deleted by then.
        std::vector<TeSelectPair> pieces;
        if (s.range_list != kTeNoBlock && TeBlockCount(s.range_list) > 0) {
            const auto* pairs = TeBlockPtr<TeSelectPair>(s.range_list);
            pieces.assign(pairs, pairs + TeBlockCount(s.range_list));
        } else if (total > 0) {
            pieces.push_back(TeSelectPair{0, total});
        }
        // This walks the scrap's joined text, while piece.start gives the place in the target.
        // With the list 0 to 5 and 30 to 38 pasted at 100, bytes 0 to 5 land at 100 and bytes 5 to
        // 13 at 130.
        std::int32_t source = 0;
        for (const TeSelectPair& piece : pieces) {
            // The length is held to what is left of the scrap's text, in case the list covers more
            // than that.
            const std::int32_t length = std::min(piece.end - piece.start, total - source);
            if (length <= 0)
                break;
            // The text size includes the pieces already inserted. A piece that would land past the
            // end goes to the end instead.
            const std::int32_t landing = std::min(at + piece.start, TeRecordOf(target).text_size);
            TeStyleRecord after{};
            const bool withFormats = mode == kTePasteWithFormats;
            if (withFormats) {
                // The style has to be read before the insert, while landing still belongs to the
                // old text. CopyStyleRuns gives it back to the text that follows the piece.
                after = *TeGetStyleRecordAt(target, landing);
                TeUnlockBlock(TeRecordOf(target).style_records);
            }
            InsertTextOf(target, scrap, source, source + length, landing);
            if (withFormats)
                CopyFormats(target, scrap, &after, kReasonPasted, source, source + length, landing,
                            partialParagraphs);
            TeInvalidateText(target, landing, landing + length);
            source += length;
        }
        TeRecordOf(target).change_counter = counter + 1;
        // The inserts and format changes ran without drawing, so one layout over the whole text
        // shows them all at once.
        if (draw != kTeDrawNone)
            TeLayoutRange(target, nullptr, 0, TeRecordOf(target).text_size, kTeNoBlock, nullptr, draw, 0);
    } catch (const TeFailure& failure) {
        // Either record may have blocks locked when a failure strikes. Both are released before
        // the failure goes on to the caller, and text inserted by then stays in the target.
        TeUnlockOwnerBlocks(memory, TeRecordOf(target).owner_id);
        TeUnlockOwnerBlocks(memory, TeRecordOf(scrap).owner_id);
        TeRaiseAgain(memory, failure);
    }
}

TeMemRef TeCutToRecord(TeMemRef record, const TeSelectPair* range, std::int16_t drawMode)
{
    // As in a paste, the counter is read first so that the cut counts as one change.
    const std::int32_t counter = TeRecordOf(record).change_counter;
    // The copy comes first and the text is deleted only once it exists, so a failed copy leaves
    // the record's text as it was.
    const TeMemRef copy = TeCopyRange(record, kTeNoBlock, range);
    if (copy == kTeNoBlock)
        return kTeNoBlock;
    // The given range, or every range of the selection, goes.
    TeDeleteText(record, range, drawMode);
    TeRecordOf(record).change_counter = counter + 1;
    return copy;
}

// The bytes of all ranges are joined with nothing between them. A block comes back even if the
// filter rejects every run, while kTeNoBlock means that no text was selected or that a failure
// occurred.
TeMemRef TeCopyText(TeMemRef record, const TeSelectPair* pair, std::int16_t filter)
{
    TeMemGlobals& memory = Memory(record);
    TeMemRef out = kTeNoBlock;
    try {
        TeFailFrame frame(memory);
        const std::vector<TeSelectPair> ranges = NonEmptyRanges(record, pair);
        if (ranges.empty())
            return kTeNoBlock;
        TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
        out = TeNewBlock(memory, 1, 0, 512, false);
        for (const TeSelectPair& range : ranges) {
            std::int32_t o = range.start;
            while (o < range.end) {
                const TeDocRecord& r = TeRecordOf(record);
                // The range is split at style runs because PassesFilter judges a span by its first
                // style. With filter 3, the range 0 to 30 and hidden text at 10 to 20, the spans 0
                // to 10 and 20 to 30 are kept, 20 bytes in all.
                const std::int32_t k = TeFindRun(r.style_runs, o);
                const std::int32_t runEnd = std::min(TeBlockPtr<TeRunEntry>(r.style_runs, k + 1)->start, range.end);
                if (PassesFilter(record, o, runEnd, filter)) {
                    ForEachPiece(record, o, runEnd, [&](std::int32_t, const std::vector<std::uint8_t>& piece) {
                        const auto n = static_cast<std::int32_t>(piece.size());
                        // The address comes from the append itself and is used at once, since the
                        // next append may move the block.
                        std::copy(piece.begin(), piece.end(),
                                  static_cast<std::uint8_t*>(TeAppendKeepingLocks(out, n, false)));
                    });
                }
                o = std::max(runEnd, o + 1);
            }
        }
    } catch (const TeFailure&) {
        // A partly filled block is disposed of, so the caller does not get incomplete text.
        TeDisposeBlockIfAny(out);
        TeUnlockOwnerBlocks(memory, TeRecordOf(record).owner_id);
        return kTeNoBlock;
    }
    return out;
}
