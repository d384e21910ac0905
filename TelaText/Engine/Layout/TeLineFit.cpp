// The default line builder (breaking one line into segments) and the
// default line fitting (keeping it, moving it or asking for it again in the
// next area rectangle).
#include "TelaText/Engine/Layout/TeLineFit.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Layout/TeLineState.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// TeDropSpaceBefore leaves a paragraph with this bit in par_flags alone, so its space before stays
// even at the top of an area.
constexpr std::uint16_t kParNewArea = 0x0004;
constexpr std::uint16_t kClassParagraph = 0x0100;
constexpr std::uint16_t kClassSoftBreak = 0x0200;
constexpr std::uint16_t kClassColumnBreak = 0x4000;
constexpr std::uint16_t kClassPageBreak = 0x8000;
// A character of this class gets its own pending entry in the scan, and that entry ends the
// segment right after the character. PlainBlank also refuses it, so a special blank never counts
// as a hanging break.
constexpr std::uint16_t kClassSpecial = 0x0008;
constexpr std::uint16_t kClassBlank = 0x0001;
constexpr std::uint16_t kClassControl = 0x0040;
// Bits of fit_result: the line was already asked for again because it was
// too wide; its space before was taken off.
constexpr std::int16_t kFitWidthRetried = 0x0001;
constexpr std::int16_t kFitSpaceDropped = 0x0002;
// A whole value, not a bit of the set above. It is negative, so code that adds bits to fit_result
// has to test the sign first, as TeDropSpaceBefore does.
constexpr std::int16_t kFitRetry = -3;
// Bounds the rebuilding around exclusions. The eighth attempt skips the exclusion test altogether,
// so the line stands as built even if it still meets something.
constexpr int kMaxAttempts = 8;

// The pointer holds only while the lines block keeps its size. TeNextRecord can grow the block, so
// the callers here carry indexes across it and fetch the record again.
TeLineRecord* RecordAt(const TeLineState& state, std::int32_t index)
{
    return TeBlockPtr<TeLineRecord>(state.lines_block) + index;
}

std::int32_t RecordIndex(const TeLineState& state, const TeLineRecord* record)
{
    return static_cast<std::int32_t>(record - TeBlockPtr<TeLineRecord>(state.lines_block));
}

// Both must agree: the document has hiding turned on and the style asks for it. With the document
// attribute off, the segment is laid out without the hidden flag.
bool Hidden(TeMemRef record, const TeStyleRecord& style)
{
    return (TeRecordOf(record).attributes & kTeAttrHiddenText) != 0 && style.attributes[kTeAttrHidden] != 0;
}

// Paragraph, column and page breaks end a line in any mode. A soft break does so only while
// kTeAttrSoftBreaksInline is off; with it on, the break is scanned like a special character and
// gets a pending entry instead.
bool EndsLineClass(std::uint16_t cls, std::uint32_t attributes)
{
    if ((cls & (kClassParagraph | kClassColumnBreak | kClassPageBreak)) != 0)
        return true;
    return (cls & kClassSoftBreak) != 0 && (attributes & kTeAttrSoftBreaksInline) == 0;
}

// The next offset after the walker's where a segment must end: its style
// run's end or a boundary of either link list.
std::int32_t NextSegmentBoundary(const TeWalker& w)
{
    std::int32_t next = w.next_style_run->start;
    for (const TeLinkRecord* link : {w.link_a, w.link_b}) {
        if (link == nullptr)
            continue;
        // The edge is the link's start while the walker stands before it, else its end. With the
        // walker at 10, a link over 12 to 20 gives 12; at 15 it gives 20; at 25 the end lies
        // behind and is ignored.
        const std::int32_t edge = w.offset < link->start ? link->start : link->end;
        if (edge > w.offset)
            next = std::min(next, edge);
    }
    return next;
}

// Blanks that carry a tab, special or control bit are left out, because the first two have a
// pending entry with a width of its own and none of the three may hang unseen past the edge.
bool PlainBlank(std::uint16_t cls)
{
    return (cls & kClassBlank) != 0 && (cls & (kClassSpecial | kTeClassTab | kClassControl)) == 0;
}

// When the character past the edge is a blank after a word, the break
// before the blanks (line-relative); else -1.
std::int32_t HangingBreak(const std::uint16_t* classes, std::int32_t groupStart, std::int32_t overflow)
{
    if (!PlainBlank(classes[overflow]))
        return -1;
    // Walks back over the run of blanks to the end of the word. With a word at 0 to 3, blanks at 4
    // and 5 and the overflow at 5, the result is 4. When the blanks reach back to groupStart there
    // is no word to keep, and -1 sends the caller to the word-wrap hook.
    std::int32_t at = overflow;
    while (at > groupStart && PlainBlank(classes[at - 1]))
        --at;
    return at > groupStart ? at : -1;
}

// Leaves one entry, the sentinel. The other pending functions and the segment loop rely on it
// being last: it stops their walks without a count, and new entries go in front of it.
void ResetPending(TeMemRef pending)
{
    TeSetBlockCount(pending, 1);
    TePendingRecord& sentinel = *TeBlockPtr<TePendingRecord>(pending);
    sentinel = TePendingRecord{};
    sentinel.offset = kTePendingSentinel;
}

// Drops the pending entries at or after a line-relative offset.
void CutPending(TeMemRef pending, std::int32_t from)
{
    const std::int32_t n = TeBlockCount(pending);
    std::int32_t keep = 0;
    // The entries stand in rising offset order, since TeFindPending inserts them so; the first one
    // at or past the cut therefore starts the part to drop. Stopping at n - 1 keeps the sentinel
    // out of the deletion.
    while (keep < n - 1 && TeBlockPtr<TePendingRecord>(pending, keep)->offset < from)
        ++keep;
    if (keep < n - 1) {
        TeDeleteFromBlock(pending, keep, n - 1 - keep);
    }
}

// The edges of a line narrowed by the gaps that reach them; from and to
// become the range of the gaps left inside the line.
void NarrowByGaps(const std::vector<TeRect>& gaps, std::int32_t& left, std::int32_t& right, std::size_t& from,
                  std::size_t& to)
{
    from = 0;
    to = gaps.size();
    if (gaps.empty())
        return;
    // The gaps are taken as sorted from left to right, so only the last can reach the right edge
    // and only the first the left. For a line from 0 to 500 with gaps 0-100, 200-300 and 450-500,
    // the line becomes 100 to 450 and the range is 1 to 2, leaving the middle gap.
    if (gaps.back().right >= right) {
        right = std::min(right, gaps.back().left);
        --to;
    }
    // When the single gap was already used for the right edge, to is 0 and this step is passed
    // over. A gap covering the whole line then leaves it with no width, which the caller sees by
    // comparing with the minimum.
    if (to > 0 && left >= gaps.front().left) {
        left = std::max(left, gaps.front().right);
        from = 1;
    }
}

// The first record is read before the count is looked at, so the line must already have a segment.
// The builder guarantees one even for an empty line.
void UnionSegments(const TeLineState& state, std::int32_t firstIndex, std::int32_t count, TeRect& out)
{
    out = RecordAt(state, firstIndex)->bounds;
    for (std::int32_t i = 1; i < count; ++i)
        TeUnionRect(out, RecordAt(state, firstIndex + i)->bounds, out);
}

// Shifts the built segments and the state's line together, so the two go on agreeing, and stamps
// the segments with the area the state stands on now. The state must therefore be put on the new
// area before this is called.
void MoveSegments(TeLineState& state, std::int32_t firstIndex, std::int32_t count, std::int32_t dh, std::int32_t dv)
{
    for (std::int32_t i = 0; i < count; ++i) {
        TeLineRecord& segment = *RecordAt(state, firstIndex + i);
        TeOffsetRect(segment.bounds, dh, dv);
        segment.area_index = static_cast<std::uint32_t>(state.area_index);
    }
    TeOffsetRect(state.line, dh, dv);
}

} // namespace

std::int32_t TeIndentLine(TeMemRef record, TeRect& line, TeWalker& walker, const TeLineRecord& first,
                          bool atBlockStart)
{
    (void)record;
    const TeParInfo& par = *walker.paragraph;
    const bool paragraphStart = (first.flags & kTeLineParagraphStart) != 0;
    // Stored indents may be anything: the sums are taken wide and kept
    // within what a line's edges can move by.
    constexpr std::int64_t kMostIndent = 1 << 24;
    const std::int64_t leftSum = std::int64_t{par.left_indent} + par.par_words_3[1]
                                 + (paragraphStart ? std::int64_t{par.first_indent} : 0);
    // The lower bound is -1 rather than 0 so that a negative sum can still be told from a zero one
    // below. A left indent of 20 with a first indent of -30 gives -10, is held at -1 and ends as
    // 0: a hanging first line cannot start left of the area.
    std::int32_t left = static_cast<std::int32_t>(std::clamp<std::int64_t>(leftSum, -1, kMostIndent));
    if (left < 0 || (atBlockStart && !paragraphStart))
        left = 0;
    line.left += left;
    const std::int64_t rightSum = std::int64_t{par.right_indent} + par.par_words_3[2];
    // A negative right indent becomes 0, so the line is never widened past the area's right edge.
    const auto right = static_cast<std::int32_t>(std::clamp<std::int64_t>(rightSum, 0, kMostIndent));
    if (right > 0)
        line.right -= right;
    return left;
}

// Called for the segments of a line in order, with ascent, descent and leading carried from one
// call to the next, so the line's height grows to suit its largest parts. The segment must lie in
// the record array directly after its segmentsBefore predecessors, which are reached by stepping
// back from it.
void TeSegmentHeight(std::int32_t& ascent, std::int32_t& descent, std::int32_t& leading, TeMemRef record,
                     TeWalker& walker, TeLineRecord* segment, std::int32_t segmentsBefore, TeRect& line)
{
    TeStyleRecord merged;
    const TeStyleRecord* style = walker.style;
    // A style's own fields already carry its sheet; only a sheet that a
    // link lays over the text changes its measures.
    if (walker.sheet_number != 0) {
        TeEffectiveStyle(record, *style, merged, nullptr, walker.sheet_number);
        style = &merged;
    }
    const TeParInfo& par = *walker.paragraph;
    // Stored metrics may be anything: sums are taken wide and kept within
    // what a line can measure.
    static constexpr std::int64_t kMostMeasure = 1 << 24;
    const auto bounded = [](std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -kMostMeasure, kMostMeasure));
    };
    const std::int32_t below = bounded(style->style_words[5]);
    const std::int32_t a = bounded(std::int64_t{style->ascent} + style->style_words[4]);
    const std::int32_t d =
        std::max<std::int32_t>(0, bounded(std::int64_t{style->descent} + std::min<std::int32_t>(below, 0)));
    // The style's and the paragraph's leading are added here and stop at 0, so a strongly negative
    // setting can remove the leading but cannot eat into ascent or descent through this term.
    const std::int32_t l = std::max<std::int32_t>(0, bounded(std::int64_t{style->leading} + below + par.leading));
    // In shift_mode 1 the amount is a percentage of ascent plus descent: 50 with an ascent of 12
    // and a descent of 4 gives 8. In other modes it is taken as the distance itself.
    auto shift = [&](std::int32_t amount) {
        if (style->shift_mode != 1)
            return bounded(amount);
        return bounded(std::int64_t{amount} * (std::int64_t{style->ascent} + style->descent) / 100);
    };
    const std::int32_t super = shift(style->attributes[kTeAttrSuperscript]);
    const std::int32_t sub = shift(style->attributes[kTeAttrSubscript]);
    const std::int32_t before = bounded(std::int64_t{line.bottom} - line.top);
    // The three maxima are kept apart, because segments share one baseline. A segment of 12 over 3
    // beside one of 9 over 5 needs 12 + 5 = 17, more than the 15 or 14 that either needs alone.
    ascent = bounded(std::max(ascent, a));
    descent = bounded(std::max(descent, d));
    leading = bounded(std::max(leading, l));
    std::int32_t height = ascent + descent + leading;
    // par_words_2[1] is a floor for the height. par_words_2[0], when set, is a second floor that
    // is used in place of the height the line had before this segment; without it the line cannot
    // become lower than it was.
    if (par.par_words_2[1] != 0 && height < par.par_words_2[1])
        height = bounded(par.par_words_2[1]);
    if (par.par_words_2[0] != 0)
        height = std::max(height, bounded(par.par_words_2[0]));
    else
        height = std::max(height, before);
    line.bottom = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{line.top} + height, INT32_MAX));
    // The distance from the line's bottom up to this segment's own baseline, so a superscript adds
    // to it and a subscript takes from it. Descent 4 and leading 2 give 6; with a superscript of 5
    // it is 11, with a subscript of 3 it is 3.
    const auto segmentDescent = static_cast<std::uint16_t>(std::max(0, descent + super + leading - sub));
    segment->bounds.bottom = line.bottom;
    segment->descent = segmentDescent;
    // Earlier segments were given the bottom known at their time, so they follow when the line's
    // height changes. The maximum keeps the larger descent of a raised segment instead of pulling
    // it down to the common baseline.
    if (height != before) {
        for (std::int32_t i = 1; i <= segmentsBefore; ++i) {
            TeLineRecord& earlier = *(segment - i);
            earlier.bounds.bottom = line.bottom;
            earlier.descent = static_cast<std::uint16_t>(std::max<std::int32_t>(earlier.descent, descent + leading));
        }
    }
}

// Finds the entry at a line-relative offset or makes an empty one in its ordered place. The offset
// must be below kTePendingSentinel, so that a new entry lands in front of the sentinel. Inserting
// or cutting entries can move the others, so the pointer is for immediate use.
TePendingRecord* TeFindPending(std::int32_t offset, TeMemRef pending, std::int32_t* advance)
{
    const std::int32_t n = TeBlockCount(pending);
    std::int32_t at = 0;
    while (at < n && TeBlockPtr<TePendingRecord>(pending, at)->offset < offset)
        ++at;
    if (at < n && TeBlockPtr<TePendingRecord>(pending, at)->offset == offset) {
        TePendingRecord* found = TeBlockPtr<TePendingRecord>(pending, at);
        // Advance is the right edge of the character, so taking the width off gives where it
        // begins: an advance of 80 and a width of 10 report 70. A new entry reports 0.
        if (advance != nullptr)
            *advance = found->advance - found->width;
        return found;
    }
    if (advance != nullptr)
        *advance = 0;
    auto* made = static_cast<TePendingRecord*>(TeInsertKeepingLocks(pending, at, 1));
    *made = TePendingRecord{};
    made->offset = offset;
    return made;
}

// Closes a segment and hands out the record for the next one. Afterwards state.record stands one
// past the last segment, and the first is found by stepping back state.segments records. Pointers
// taken before the call must be fetched again.
TeLineRecord* TeNextRecord(TeLineState& state, TeLineRecord* record)
{
    // Edges may arrive reversed; they are put in order here so that later unions and width tests
    // can count on left being no greater than right.
    if (record->bounds.left > record->bounds.right)
        std::swap(record->bounds.left, record->bounds.right);
    ++state.segments;
    // The index is taken before the block may grow, since the record pointer means nothing once
    // the block has moved.
    const std::int32_t index = RecordIndex(state, record) + 1;
    if (state.records_free == 0) {
        const std::int32_t count = TeBlockCount(state.lines_block);
        TeSetBlockCount(state.lines_block, count + 18);
        auto* grown = TeBlockPtr<TeLineRecord>(state.lines_block);
        // The new records are cleared because a flag or offset left in them would be read as part
        // of a line.
        std::fill(grown + count, grown + count + 18, TeLineRecord{});
        state.records_free = static_cast<std::uint16_t>(state.records_free + 18);
    }
    --state.records_free;
    state.record = RecordAt(state, index);
    return state.record;
}

// Takes the paragraph's space before off a built line. The line's top stays and its bottom comes
// up: from 100 to 130 with a space of 12 it becomes 100 to 118. The segments get the same cut, so
// they keep sharing the line's bottom.
void TeDropSpaceBefore(TeMemRef record, TeLineState& state, TeLineRecord* first)
{
    // The bit makes this a one-time step for a line; a second call would shorten it again. The
    // sign test keeps a negative code from being read as a set of bits.
    if ((state.fit_result & kFitSpaceDropped) != 0 && state.fit_result > 0)
        return;
    // The first line of the whole text keeps its space before, as nothing stands above it.
    const std::int32_t offset = state.block->start + first->offset;
    if (offset == 0)
        return;
    TeWalkTo(*state.walker, offset);
    const TeParInfo& par = *state.walker->paragraph;
    if ((par.par_flags & kParNewArea) != 0 || par.space_before == 0)
        return;
    const std::int32_t firstIndex = RecordIndex(state, first);
    const std::int32_t count = std::max<std::int32_t>(RecordIndex(state, state.record) - firstIndex, 1);
    const std::int32_t height = state.line.bottom - state.line.top;
    // At least one unit of height is left: a line of 15 with a space of 20 loses 14, not 20.
    const std::int32_t amount = std::min(par.space_before, std::max(height - 1, 0));
    state.line.bottom -= amount;
    for (std::int32_t i = 0; i < count; ++i)
        RecordAt(state, firstIndex + i)->bounds.bottom -= amount;
    // Other bits already set are kept, while a negative code is replaced by the bare bit.
    state.fit_result = static_cast<std::int16_t>((state.fit_result > 0 ? state.fit_result : 0) | kFitSpaceDropped);
    (void)record;
}

// Looks for a rectangle, or several touching ones, that can take the current line height, starting
// where the state stands and stepping on through the area. When nothing is found, the state stays
// on the last rectangle tried, not the one it came from.
bool TeFindJoinedArea(TeMemRef record, TeLineState& state, bool freshLine)
{
    const std::int32_t height = std::max(state.line.bottom - state.line.top, 1);
    const TeMemRef areas = TeRecordOf(record).page_area;
    const std::int32_t minimum = TeMinimumLineWidth(record);
    bool found = false;
    // Repeating pages repeat their rectangles: one pattern's worth is enough.
    for (std::int32_t tried = 0;; ++tried) {
        // The count runs from 0 through areas_per_page, so the starting rectangle is tried once
        // more on the following page, where the line may begin higher up.
        if (state.areas_per_page != 0 && tried > state.areas_per_page)
            break;
        TeRect probe{state.available.top, state.available.left, state.available.top + height, state.available.right};
        const auto pattern = static_cast<std::int32_t>(state.area - state.areas);
        std::int32_t index = pattern;
        const TePoint offset{state.page_offset[0], state.page_offset[1]};
        if (TeFitRectInColumn(areas, probe, minimum, index, offset)) {
            // The index comes back as a place within the pattern, while the state counts over
            // repeated pages, so only the difference is added. With area_index 7 at pattern place
            // 1 and a result of 2, area_index_next is 8.
            state.area_index_next = state.area_index + index - pattern;
            state.area_next = state.areas + index;
            found = true;
            break;
        }
        // Without repeating pages there is nothing after the last rectangle, so the search ends
        // there.
        if (state.areas_per_page == 0 && state.area_index >= state.last_area_index)
            break;
        TeSetAreaIndex(record, state, state.area_index + 1);
        TeSetAvailable(record, state, true);
    }
    if (freshLine) {
        // An empty line stands at the top of where it was found.
        TeLineRecord* first = RecordAt(state, RecordIndex(state, state.record) - state.segments);
        state.line = state.available;
        state.line.bottom = state.line.top + height;
        first->bounds = state.line;
    }
    return found;
}

// Places an empty line at the state's available top, moving on through the rectangles while that
// top is already at or below the usable bottom. In an area without repeating pages it stops at the
// last rectangle and lets the line stand past its end.
void TeLineToNextArea(TeMemRef record, TeLineState& state)
{
    state.line.top = state.line.bottom = state.available.top;
    for (;;) {
        const std::int32_t usable = state.page_offset[0] + state.area_next->bottom - state.margin_bottom;
        if (state.line.top < usable || (state.areas_per_page == 0 && state.area_index >= state.last_area_index))
            return;
        TeSetAreaIndex(record, state, state.area_index + 1);
        TeSkipSmallAreas(record, state);
        TeSetAvailable(record, state, true);
        state.line.top = state.line.bottom = state.available.top;
    }
}

// Builds one line in three steps: scan the characters for the line's end, recording tabs, special
// characters and gaps in the pending list; replay that list to write the segments; test the result
// against the exclusion area and, if it meets something new, start over. The state's positions and
// classes must stand at the line's first character on entry and stand at the next line's on
// return.
void TeDefaultLineBuild(TeMemRef record, TeLineState* statePointer)
{
    TeLineState& st = *statePointer;
    TeTextBlock& block = *st.block;
    TeWalker& w = *st.walker;
    const std::uint32_t attributes = TeRecordOf(record).attributes;
    // Worked out once, ahead of the loop, although st.positions moves on at the end of each
    // attempt. The positions therefore have to be back at the line's start after TeRetryLine for a
    // new attempt to match this offset.
    const std::int32_t lineOffset = static_cast<std::int32_t>(st.positions - st.positions_base);
    const std::int32_t lineStart = block.start + lineOffset;
    const std::uint8_t* text = block.text != kTeNoBlock && block.end > block.start
                                   ? TeBlockPtr<std::uint8_t>(block.text)
                                   : nullptr;
    const std::int32_t minimum = TeMinimumLineWidth(record);
    const std::int32_t firstIndex = RecordIndex(st, st.record);
    // The flags of the line before, saved because every attempt overwrites st.line_flags with its
    // own. They decide whether this line starts a paragraph, and a second attempt must get the
    // same answer.
    const std::uint16_t oldFlags = st.line_flags;
    // Reads st.positions at the time of the call, so it measures from this line's start only until
    // the positions are moved past the line near the end of the attempt.
    auto pos = [&](std::int32_t k) { return st.positions[k] - st.positions[0]; };
    // An exclusion anchored to the line's first character rides with the
    // line, so the line is fitted around it where it now stands.
    TeMoveAnchoredExclusion(record, lineStart, st.available.top);

    std::vector<TeRect> gaps;
    for (int attempt = 1;; ++attempt) {
        ResetPending(st.pending);
        st.segments = 0;
        TeLineRecord* first = RecordAt(st, firstIndex);
        *first = TeLineRecord{};
        first->offset = static_cast<std::uint16_t>(lineOffset);
        first->flags = static_cast<std::uint16_t>(kTeLineValid | kTeLineFirst
                                                  | ((oldFlags & kTeLineEndsParagraph) != 0 ? kTeLineParagraphStart : 0));
        first->area_index = static_cast<std::uint32_t>(st.area_index);
        // Gaps at the edges narrow the line; the others are jumped over.
        std::size_t gapFrom = 0;
        std::size_t gapTo = gaps.size();
        NarrowByGaps(gaps, st.available.left, st.available.right, gapFrom, gapTo);
        st.line = st.available;
        TeWalkTo(w, lineStart);
        TeIndentLine(record, st.line, w, *first, lineOffset == 0);
        // The line starts without height; TeSegmentHeight grows it segment by segment.
        st.line.bottom = st.line.top;

        // Scan the characters for the line's end.
        std::int32_t n = 0;
        std::uint16_t endClass = 0;
        bool wrapped = false;
        bool swallowed = false;
        bool gapStopped = false;
        if (st.chars_left > 0) {
            // Without wrapping, the sentinel stands in for the width, so only a line-ending
            // character, a gap or the end of the text stops the scan.
            const std::int32_t limit =
                (attributes & kTeAttrNoWrap) != 0 ? kTePendingSentinel : st.line.right - st.line.left;
            // What tabs and gaps have added to the natural positions so far. A tab naturally
            // ending at 50 whose stop is at 72 makes it 22, and a character naturally ending at 58
            // then ends at 80.
            std::int32_t shift = 0;
            // The start of the text since the last gap. A break may not go back beyond it, because
            // what lies before is already placed on the gap's other side.
            std::int32_t groupStart = 0;
            std::size_t gap = gapFrom;
            std::int32_t i = 0;
            bool ended = false;
            while (!ended) {
                std::int32_t overflow = -1;
                bool atGap = false;
                for (; i < st.chars_left; ++i) {
                    const std::uint16_t cls = st.classes[i];
                    std::int32_t end = pos(i + 1) + shift;
                    // Tested ahead of the edge, so a paragraph end that no longer fits stays on
                    // its line instead of making an empty one below.
                    if (EndsLineClass(cls, attributes)) {
                        n = i + 1;
                        endClass = cls;
                        ended = true;
                        // A line-ending character past the edge hangs.
                        swallowed = end > limit;
                        // With soft breaks as text, one right after the
                        // paragraph end goes with it.
                        if ((cls & kClassParagraph) != 0 && (attributes & kTeAttrSoftBreaksInline) != 0
                            && n < st.chars_left && (st.classes[n] & kClassSoftBreak) != 0) {
                            ++n;
                            endClass |= kClassSoftBreak;
                        }
                        break;
                    }
                    if ((cls & kTeClassTab) != 0) {
                        const std::int32_t startX = pos(i) + shift;
                        TeWalkTo(w, lineStart + i);
                        std::int32_t word = 0;
                        const std::int32_t stop = TeCallProc<TeTabPositionProc>(
                            w.paragraph->Proc(kTeParTabPosition), record, &w, st.line.left + startX,
                            lineStart + i + 1, st.line.left, text + lineOffset + i + 1, st.chars_left - i - 1,
                            st.positions + i + 1, &word);
                        // The stop is an absolute position and the advance is relative to the
                        // line. Taking the larger of the two keeps a tab at least as wide as its
                        // natural width, so text after it cannot run back over it.
                        const std::int32_t advance = std::max(stop - st.line.left, end);
                        TePendingRecord& p = *TeFindPending(i, st.pending, nullptr);
                        p.advance = advance;
                        p.width = pos(i + 1) - pos(i);
                        p.leader = static_cast<std::uint16_t>(word);
                        p.char_class = cls;
                        shift += advance - end;
                        end = advance;
                    } else if ((cls & (kClassSoftBreak | kClassSpecial)) != 0) {
                        TePendingRecord& p = *TeFindPending(i, st.pending, nullptr);
                        p.advance = end;
                        p.width = pos(i + 1) - pos(i);
                        p.char_class = cls;
                    }
                    // Gaps come before the line's own edge and are compared in absolute positions.
                    // Passing one does not end the line: the text breaks here and goes on beyond
                    // the gap.
                    if (gap < gapTo && st.line.left + end > gaps[gap].left) {
                        overflow = i;
                        atGap = true;
                        break;
                    }
                    if (end > limit) {
                        overflow = i;
                        break;
                    }
                }
                if (ended)
                    break;
                // The text ran out before the edge, so the line takes all the rest and has no
                // ending class.
                if (overflow < 0) {
                    n = st.chars_left;
                    break;
                }
                // A word that ends at the edge stays: the blanks after it hang.
                const std::int32_t hang = atGap ? -1 : HangingBreak(st.classes, groupStart, overflow);
                std::int32_t hyphen = 0;
                std::int32_t at = hang;
                if (hang < 0) {
                    std::int32_t brk = lineOffset + overflow;
                    std::int32_t extra = 0;
                    hyphen = TeCallProc<TeWordWrapHook>(TeRecordOf(record).hooks.procs[kTeHookWordWrap], record,
                                                        &block, &w, text, lineOffset + groupStart, &brk,
                                                        st.positions_base, st.classes_base, &extra,
                                                        static_cast<std::int16_t>(atGap ? 1 : 0));
                    // The hook works in block offsets, so its answer is made line-relative and
                    // held between the current stretch's start and the character just past the
                    // edge, whatever it returned.
                    at = std::clamp(brk - lineOffset, groupStart, overflow + 1);
                }
                if (atGap) {
                    // The text goes on after the gap, on the same line.
                    CutPending(st.pending, at);
                    TePendingRecord& p = *TeFindPending(at, st.pending, nullptr);
                    p.advance = gaps[gap].right - st.line.left;
                    p.gap_left = gaps[gap].left;
                    p.gap_right = gaps[gap].right;
                    // Class 0 marks the entry as a gap. The segment loop depends on it: a gap ends
                    // a segment in front of its offset, a tab or special character after it.
                    p.char_class = 0;
                    // With the line's left at 100, a gap from 200 to 260 and a break at natural
                    // position 90, the advance is 160 and the shift 70, so the next character
                    // starts at 260.
                    shift = p.advance - pos(at);
                    groupStart = at;
                    i = at;
                    ++gap;
                    gapStopped = true;
                    continue;
                }
                // When not even the first word can be broken, one character is taken all the same,
                // with char_size added for longer ones. A line that took nothing would leave the
                // layout at the same offset forever.
                if (at <= groupStart && groupStart == 0)
                    at = std::min(st.chars_left, 1 + w.style->char_size);
                n = at;
                wrapped = hyphen != 0;
                CutPending(st.pending, n);
                // Blanks after the break hang in the line.
                while (n < st.chars_left) {
                    const std::uint16_t cls = st.classes[n];
                    if (EndsLineClass(cls, attributes)) {
                        ++n;
                        endClass = cls;
                        break;
                    }
                    if ((cls & (kClassBlank | kClassSpecial)) == 0 || (cls & (kClassControl | kTeClassTab)) != 0)
                        break;
                    ++n;
                    swallowed = true;
                }
                break;
            }
        }

        // Write the segments.
        std::int32_t ascent = 0;
        std::int32_t descent = 0;
        std::int32_t leading = 0;
        const std::int16_t alignment = w.paragraph->alignment;
        // An empty line still gets one segment, measured from the style at its offset, so it has a
        // height and a record to carry the end flags.
        if (n == 0) {
            TeLineRecord* segment = RecordAt(st, firstIndex);
            TeWalkTo(w, lineStart);
            segment->bounds = st.line;
            segment->bounds.bottom = st.line.top;
            TeSegmentHeight(ascent, descent, leading, record, w, segment, 0, st.line);
            segment->flags = static_cast<std::uint16_t>(segment->flags | kTeLineEnd);
            TeNextRecord(st, segment);
        } else {
            // Starts from 0 again and is rebuilt from the pending entries, which meet the segments
            // in the same order in which the scan made them.
            std::int32_t shift = 0;
            std::int32_t segStart = 0;
            std::int32_t pendingIndex = 0;
            while (segStart < n) {
                TeLineRecord* segment = RecordAt(st, firstIndex + st.segments);
                // The first record was set up at the top of the attempt. The later ones may hold
                // what an earlier attempt or line left there.
                if (st.segments > 0) {
                    *segment = TeLineRecord{};
                    segment->flags = kTeLineValid;
                    segment->area_index = static_cast<std::uint32_t>(st.area_index);
                }
                segment->offset = static_cast<std::uint16_t>(lineOffset + segStart);
                TeWalkTo(w, lineStart + segStart);
                // A gap entry at the segment's start sets where it goes on.
                const TePendingRecord* p = TeBlockPtr<TePendingRecord>(st.pending, pendingIndex);
                // A gap at or before the segment's start has no text of its own; it is used up
                // here and only moves the start of what follows.
                while (p->offset != kTePendingSentinel && p->char_class == 0 && p->offset <= segStart) {
                    shift = p->advance - pos(p->offset);
                    p = TeBlockPtr<TePendingRecord>(st.pending, ++pendingIndex);
                }
                std::int32_t end = std::min(n, NextSegmentBoundary(w) - lineStart);
                const TePendingRecord* ending = nullptr;
                if (p->offset != kTePendingSentinel) {
                    if (p->char_class != 0 && p->offset + 1 <= end) {
                        end = p->offset + 1;
                        ending = p;
                    } else if (p->char_class == 0 && p->offset < end) {
                        end = p->offset;
                    }
                }
                // A boundary at the start itself would give a segment without characters, and the
                // loop would not advance.
                end = std::max(end, segStart + 1);
                const std::int32_t allowed = TeCallProc<TeSegmentLimitHook>(
                    TeRecordOf(record).hooks.procs[kTeHookSegmentLimit], record, static_cast<void*>(&st),
                    text != nullptr ? text + lineOffset + segStart : nullptr, static_cast<void*>(segment),
                    lineStart + segStart, end - segStart);
                // The hook may shorten a segment but not lengthen it. A shortened one no longer
                // reaches its tab or special character, so ending is dropped while the entry stays
                // in the list for the segment that does reach it.
                if (allowed > 0 && allowed < end - segStart) {
                    end = segStart + allowed;
                    ending = nullptr;
                }
                segment->bounds.top = st.line.top;
                segment->bounds.left = st.line.left + pos(segStart) + shift;
                segment->bounds.right = st.line.left + pos(end) + shift;
                const TeStyleRecord& style = *w.style;
                std::uint16_t flags = segment->flags;
                if ((style.class_bits & 0x20) != 0)
                    flags |= kTeLineStyleClass20;
                if ((style.class_bits & kTeClassRightToLeft) != 0)
                    flags |= kTeLineRightToLeft;
                if (Hidden(record, style))
                    flags |= kTeLineHidden;
                if (alignment == 3) {
                    // A segment can stretch when it holds a blank followed by something else.
                    // Blanks at its very end do not count, and only classes inside the segment are
                    // looked at.
                    for (std::int32_t k = segStart; k + 1 < end; ++k) {
                        if ((st.classes[k] & kClassBlank) != 0 && (st.classes[k + 1] & kClassBlank) == 0) {
                            flags |= kTeLineStretchable;
                            break;
                        }
                    }
                }
                if (ending != nullptr) {
                    segment->extra = ending->leader;
                    if ((ending->char_class & kTeClassTab) != 0) {
                        flags |= kTeLineTabEnd;
                        // The natural right edge stops short of the tab stop, so it is replaced by
                        // the recorded advance.
                        segment->bounds.right = st.line.left + ending->advance;
                    } else {
                        flags |= kTeLineSpecialEnd;
                    }
                    // After a tab this takes over the room the stop added: an advance of 72 with a
                    // natural end of 50 gives 22. After a special character, whose advance is its
                    // plain right edge, the shift stays as it was.
                    shift = ending->advance - pos(end);
                    ++pendingIndex;
                }
                segment->flags = flags;
                // st.segments still counts only the segments before this one, as the height step
                // expects. TeNextRecord raises it and may move the block, so the segment pointer
                // is not used afterwards.
                TeSegmentHeight(ascent, descent, leading, record, w, segment, st.segments, st.line);
                TeNextRecord(st, segment);
                segStart = end;
            }
            if (swallowed && (attributes & kTeAttrNoWrap) == 0) {
                // Hanging blanks do not widen the line.
                for (std::int32_t k = 0; k < st.segments; ++k) {
                    TeRect& b = RecordAt(st, firstIndex + k)->bounds;
                    // For a line ending at 300, a segment from 280 to 330 is cut to 300. One lying
                    // wholly past the edge, from 310 to 330, shrinks to no width at 310, so its
                    // edges stay in order.
                    b.right = std::min(b.right, std::max(st.line.right, b.left));
                    b.left = std::min(b.left, b.right);
                }
            }
        }
        for (std::int32_t k = 0; k < st.segments; ++k) {
            if ((RecordAt(st, firstIndex + k)->flags & kTeLineRightToLeft) != 0)
                block.flags |= kTeBlockMixedLines;
        }
        TeLineRecord* last = RecordAt(st, firstIndex + st.segments - 1);
        std::uint16_t endFlags = kTeLineEnd;
        if (wrapped)
            endFlags |= kTeLineWrapped;
        // The paragraph end is tested first because endClass can also hold the soft break that was
        // taken along with it; that pair gets kTeLineBreaks rather than the plain paragraph flag.
        if ((endClass & kClassParagraph) != 0)
            endFlags |= (endClass & kClassSoftBreak) != 0 ? kTeLineBreaks : kTeLineEndsParagraph;
        else if ((endClass & kClassSoftBreak) != 0)
            endFlags |= kTeLineSoftBreak;
        else if ((endClass & kClassColumnBreak) != 0)
            endFlags |= kTeLineColumnBreak;
        else if ((endClass & kClassPageBreak) != 0)
            endFlags |= kTeLinePageBreak;
        last->flags = static_cast<std::uint16_t>(last->flags | endFlags);
        st.slack = st.available.right - last->bounds.right;
        st.prev_line_flags = oldFlags;
        st.line_flags = last->flags;
        TeLineRecord* after = st.record;
        st.prev_terminator_offset = after->offset;
        // The record after the last segment holds the offset where the line ends, which is also
        // where the next line starts, so the last segment's length can be read from it. Its old
        // offset is saved just before it is overwritten.
        after->offset = static_cast<std::uint16_t>(lineOffset + n);
        st.positions += n;
        st.classes += n;
        st.chars_taken = n;

        // The exclusion area: the line goes around or below what it meets.
        const TeMemRef exclusion = TeRecordOf(record).exclusion_area;
        if (attempt < kMaxAttempts && !TeIsEmptyShape(exclusion)) {
            TeRect probe{};
            UnionSegments(st, firstIndex, st.segments, probe);
            // The probe covers the whole width offered to the line, not just its text, and is at
            // least the minimum wide. A short or empty line is thus also sent around a shape
            // standing in its free part.
            probe.left = std::min(probe.left, st.line.left);
            probe.right = std::max(probe.right, std::max(st.line.right, probe.left + minimum));
            std::int32_t lowest = 0;
            const std::int32_t spans = TeExclusionGaps(record, probe, minimum, lowest, lineStart, st.exclusion_hits);
            bool met = spans > 0;
            if (met && !gaps.empty()) {
                // Already built around these gaps: only new ones count.
                met = false;
                for (std::int32_t g = 0; g < spans && !met; ++g) {
                    const TeRect hit = *TeBlockPtr<TeRect>(st.exclusion_hits, g);
                    // A hit lying within a known gap from left to right is one the text already
                    // jumps over. Counting it again would send a finished line back for another
                    // attempt.
                    met = std::none_of(gaps.begin(), gaps.end(), [&](const TeRect& known) {
                        return hit.left >= known.left && hit.right <= known.right;
                    });
                }
            }
            if (met || (gapStopped && n == 0)) {
                TeRetryLine(record, st);
                block.flags |= kTeBlockPushedDown;
                if (gaps.empty() && spans > 0) {
                    for (std::int32_t g = 0; g < spans; ++g)
                        gaps.push_back(*TeBlockPtr<TeRect>(st.exclusion_hits, g));
                    // The narrowing is tried on copies, so st.available keeps its edges for the
                    // test. Only when the minimum width remains is the line built again with these
                    // gaps, and the next attempt then narrows the real edges.
                    std::int32_t left = st.available.left;
                    std::int32_t right = st.available.right;
                    std::size_t from = 0;
                    std::size_t to = gaps.size();
                    NarrowByGaps(gaps, left, right, from, to);
                    if (right - left >= minimum)
                        continue;
                }
                // No room beside what the line meets: it goes below.
                gaps.clear();
                // Moves to the lowest point reported for the shapes met, and by at least one unit,
                // so each attempt starts lower than the one before within its rectangle.
                st.available.top = std::max(lowest, st.available.top + 1);
                TeLineToNextArea(record, st);
                continue;
            }
        }
        break;
    }

    // Alignment, justification and paragraph spacing.
    TeWalkTo(w, lineStart);
    TeCallProc<TeLineAdjustHook>(TeRecordOf(record).hooks.procs[kTeHookLineAdjust], record, &st,
                                 RecordAt(st, firstIndex), static_cast<std::int32_t>(st.segments), &st.line,
                                 w.paragraph);
    // On pages, a line higher than its area could not fit into any rectangle of that size and
    // would be sent on again and again, so its height is cut to the area's.
    if (st.paged != 0) {
        const std::int32_t tallest = st.area_bounds.bottom - st.area_bounds.top;
        if (st.line.bottom - st.line.top > tallest && tallest > 0) {
            st.line.bottom = st.line.top + tallest;
            for (std::int32_t k = 0; k < st.segments; ++k)
                RecordAt(st, firstIndex + k)->bounds.bottom = st.line.bottom;
        }
    }
}

// Decides about the line just built: 1 keeps it where the state has it, 0 asks for it again with
// the state as left here. It relies on state.record standing one past the line's last segment.
// Since the same line can come back, fit_result remembers which steps it has been through.
std::int16_t TeDefaultLineFit(TeMemRef record, TeLineState* statePointer)
{
    TeLineState& st = *statePointer;
    TeDocRecord& r = TeRecordOf(record);
    const std::uint32_t info = r.doc_info.flags;
    const std::int32_t minimum = TeMinimumLineWidth(record);
    const std::int32_t firstIndex = RecordIndex(st, st.record) - st.segments;
    TeLineRecord* first = RecordAt(st, firstIndex);
    st.area_left = st.area->left + st.page_offset[1];
    st.area_right = st.area->right + st.page_offset[1];
    // A line over joined rectangles has the width they all give.
    if (st.area_index != st.area_index_next && st.area_index < st.last_area_index) {
        // The line must fit every rectangle it crosses, so their common width counts: 0 to 300
        // joined with 50 to 400 leaves 50 to 300.
        for (const TeRect* a = st.area + 1; a <= st.area_next; ++a) {
            st.area_left = std::max(st.area_left, a->left + st.page_offset[1]);
            st.area_right = std::min(st.area_right, a->right + st.page_offset[1]);
        }
    }
    // The bottom comes from the last of the joined rectangles, as a line may run over the seams
    // between them.
    std::int32_t usable = st.page_offset[0] + st.area_next->bottom - st.margin_bottom;
    const bool paragraphStart = (first->flags & kTeLineParagraphStart) != 0;
    const std::int32_t lineStart = st.block->start + first->offset;
    bool forced = false;
    if (r.page_break_offset > 0) {
        if (r.page_break_offset == lineStart) {
            // Cleared as soon as it is met, so the line is not pushed on a second time when it
            // comes back in the next rectangle.
            r.page_break_offset = -1;
            if (paragraphStart)
                TeDropSpaceBefore(record, st, first);
            // One unit less than the line needs, which makes it count as not fitting whatever room
            // is left.
            usable = st.line.bottom - 1;
            forced = true;
        } else if (st.line.bottom > usable && paragraphStart) {
            TeDropSpaceBefore(record, st, first);
        }
    }
    if (st.fit_result == kFitRetry) {
        st.fit_result = 0;
        return 0;
    }
    TeWalkTo(*st.walker, lineStart);
    const bool rightToLeft = TeSystemDirection(record, st.walker->paragraph) == -1;
    const bool mirrored = (st.fit_result & 0x0100) != 0;
    // Mirroring a line twice would put it back as it was, so the bit 0x0100 records that it has
    // been done and a line fitted again skips it.
    if (!mirrored) {
        // Right-to-left pieces read from the right in any paragraph; a
        // right-to-left paragraph is mirrored as a whole as well.
        TeReverseRightToLeft(first, st.segments);
        if (rightToLeft) {
            TeMirrorLines(st.area_bounds, first, st.segments);
            TeMirrorRect(st.area_bounds, st.line);
        }
        st.fit_result = static_cast<std::int16_t>(st.fit_result | 0x0100);
    }
    TeRect extent{};
    UnionSegments(st, firstIndex, st.segments, extent);
    if (st.chars_taken != 0 && !forced) {
        if (st.line.bottom <= usable) {
            const bool within = extent.left >= st.area_left && extent.right <= st.area_right;
            // A line already asked for again because of its width is accepted now even if it still
            // sticks out, which keeps the two steps from calling for each other without end.
            // Without wrapping, a line may be as wide as it likes.
            if (within || (st.fit_result & kFitWidthRetried) != 0 || (r.attributes & kTeAttrNoWrap) != 0)
                return 1;
            // Another attempt makes sense only if the area offers the minimum width; otherwise the
            // line is kept as it is.
            if (st.area_right - st.area_left >= minimum) {
                st.fit_result = static_cast<std::int16_t>(st.fit_result | kFitWidthRetried);
                return 0;
            }
            return 1;
        }
        if ((info & kTeInfoNoExclusionMove) != 0)
            return 1;
    }
    // The line goes to the next area rectangle.
    if (st.areas_per_page == 0 && st.area_index_next >= st.last_area_index)
        return 1;
    if (st.joined_areas != 0) {
        // Over joined rectangles the line is built again where one, or
        // several touching, take its height: a line with text from where
        // it stands, an empty one from the next rectangle on.
        const std::int32_t lineHeight = st.line.bottom - st.line.top;
        if (st.chars_taken != 0) {
            st.available.bottom = st.available.top + lineHeight;
        } else {
            TeSetAreaIndex(record, st, st.area_index + 1);
            TeSetAvailable(record, st, true);
        }
        TeFindJoinedArea(record, st, st.chars_taken == 0);
        return 0;
    }
    // Saved before the state moves on; the old width and left edge decide below whether the line
    // can be moved as built.
    const TeRect oldAvailable = st.available;
    const std::int32_t oldWidth = oldAvailable.right - oldAvailable.left;
    TeSetAreaIndex(record, st, st.area_index_next + 1);
    st.available = *st.area;
    TeOffsetRect(st.available, st.page_offset[1], st.page_offset[0]);
    TePageAccount(record, st, true);
    st.area_left = st.area->left + st.page_offset[1];
    st.area_right = st.area->right + st.page_offset[1];
    const std::int32_t height = st.line.bottom - st.line.top;
    // A line mirrored within the area's bounds keeps its place only when
    // it moves straight down (to the next page); sideways it is mirrored
    // again where it lands.
    if (st.available.right - st.available.left != oldWidth || st.area->bottom - st.area->top < height
        || st.chars_taken == 0 || st.joined_areas != 0 || (rightToLeft && st.available.left != oldAvailable.left))
        return 0;
    // Same width: the built line moves instead of being built again.
    if (paragraphStart)
        TeDropSpaceBefore(record, st, first);
    // Sideways the line moves by the difference of the two areas' left edges, which keeps its
    // indent and alignment. Downwards it goes from its own top to the new area's top, wherever in
    // the old area it stood.
    MoveSegments(st, firstIndex, st.segments, st.available.left - oldAvailable.left,
                 st.available.top - st.line.top);
    TeRect moved{};
    UnionSegments(st, firstIndex, st.segments, moved);
    moved.right = std::max(moved.right, moved.left + minimum);
    // The line was built clear of the shapes at its old place, not here. If it meets one now, only
    // the builder can lead the text around it.
    if (TeFindRectInShape(r.exclusion_area, moved, nullptr, nullptr) != 0)
        return 0;
    const std::int32_t newUsable = st.page_offset[0] + st.area_next->bottom - st.margin_bottom;
    // When pages repeat, a line still too low goes back for another attempt; without them it is
    // kept even past the bottom.
    return st.line.bottom <= newUsable || st.areas_per_page == 0 ? 1 : 0;
}
