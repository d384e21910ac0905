// Formats over ranges: reads compare run by run, writes go through the
// pools' range application.
#include "TelaText/Engine/Format/TeFormatRuns.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>

namespace {

// The reference points into the pool itself. Runs refer to styles by index, so writing through it
// changes the look of each run that carries this index; code that wants to change one run copies
// the record first.
TeStyleRecord& StyleAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, index);
}

TeParInfo& ParAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records, index);
}

TeRunEntry& RunAt(TeMemRef runs, std::int32_t index)
{
    return *TeBlockPtr<TeRunEntry>(runs, index);
}

// With kTeDrawNone no layout happens at all, so the lines stay as they were until a later call
// lays them out.
void LayOut(TeMemRef record, std::int16_t drawMode)
{
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, TeResolveDrawMode(drawMode), 0);
}

// Applying a style: what every run of the ranges gets.
struct StyleApply {
    // Both pointers borrow the caller's records, which must live until the ranges have been
    // applied.
    const TeStyleRecord* style;
    const TeStyleRecord* mask;
};

// The mask a run made from a sheet, or holding an embedded object, takes
// while a sheet is applied: a run keeps the fields it changed itself, an
// object takes only the fields a sheet controls.
TeStyleRecord SheetMask(TeMemRef record, const TeStyleRecord& run, const TeStyleRecord& given)
{
    TeStyleRecord mask = given;
    // This test comes first, so a run holding an object never reaches the sheet comparison below.
    if (run.user_words[7] != 0) {
        // The mask starts with every field clear and takes over words of the given mask only, so
        // it can never let through a field that the caller left out.
        TeStyleRecord narrowed;
        TeFillStyle(narrowed, 0);
        narrowed.font_index = given.font_index;
        std::memcpy(narrowed.attributes, given.attributes, sizeof narrowed.attributes);
        narrowed.style_sheet_id = given.style_sheet_id;
        narrowed.small_caps_style = given.small_caps_style;
        narrowed.foreground = given.foreground;
        narrowed.background = given.background;
        for (int w = 4; w <= 7; ++w)
            narrowed.style_words[w] = given.style_words[w];
        return narrowed;
    }
    // A negative id marks a run made from a sheet, and its positive value is the sheet's number:
    // -3 looks up sheet 3. If there is no such sheet, the given mask stays as it is.
    if (run.style_sheet_id < 0) {
        if (const TeStyleRecord* sheet = TeGetSheetRecord(record, -run.style_sheet_id)) {
            // The copy is taken while the block is still locked, so the comparison does not depend
            // on the sheet pointer after the unlock.
            TeStyleRecord copy = *sheet;
            TeUnlockBlock(TeRecordOf(record).style_records);
            // Clears the mask wherever run and sheet differ. If the run's foreground is not the
            // sheet's, that word becomes zero and the run keeps its own colour; fields still equal
            // to the sheet follow the new one.
            TeCompareRecords(&run, &copy, &mask, kTeStyleKind, 0);
            // The run holds the negated number, so its id can differ from the one in the sheet's
            // record and be cleared above. All bits are set again here, or the run would not take
            // the new id.
            mask.style_sheet_id = -1;
        }
    }
    return mask;
}

// Called for a run's style index, it answers the index the run should carry afterwards. The old
// record is left alone, because other runs may share it; a change goes into the pool as a record
// of its own.
std::uint16_t ApplyStyle(TeApplyState& state, std::uint16_t oldIndex)
{
    const auto& apply = *static_cast<const StyleApply*>(state.context);
    const TeMemRef record = state.record;
    const TeStyleRecord old = StyleAt(record, oldIndex);
    TeStyleRecord mask = *apply.mask;
    // The mask is worked out anew for each old style, since two runs of one range may have changed
    // different fields after their sheet was applied.
    if ((TeRecordOf(record).scroll_flags & kTeScrollApplyingSheet) != 0)
        mask = SheetMask(record, old, *apply.mask);
    TeStyleRecord changed = old;
    // Nothing differs under the mask, so the run keeps its index, and neither the hook nor the
    // pool is called.
    if (!TeCopyMasked(&changed, apply.style, &mask, kTeStyleKind))
        return oldIndex;
    // The hook comes from the old style, not the changed one. It must run before the record is
    // added, so that what it writes into changed is what the pool stores.
    TeCallProc<TeStyleChangeProc>(old.Proc(kTeStyleChange), record, &old, &changed, &mask);
    return TeAddStyleRecord(record, kTeNoBlock, kTeReasonApplied, changed);
}

struct ClassApply {
    std::uint32_t keep;
    std::uint32_t set;
};

std::uint16_t ApplyClass(TeApplyState& state, std::uint16_t oldIndex)
{
    const auto& apply = *static_cast<const ClassApply*>(state.context);
    TeStyleRecord changed = StyleAt(state.record, oldIndex);
    // Bits outside keep are dropped first, then set is added, so a bit in set ends up on whatever
    // keep says. With bits 0x6, keep 0x3 and set 0x8 the result is 0x2 | 0x8 = 0xA.
    const std::uint32_t bits = (changed.class_bits & apply.keep) | apply.set;
    if (bits == changed.class_bits)
        return oldIndex;
    changed.class_bits = bits;
    return TeAddStyleRecord(state.record, kTeNoBlock, kTeReasonApplied, changed);
}

struct ParApply {
    const TeParInfo* par;
    const TeParInfo* mask;
};

// The paragraph counterpart of ApplyStyle, with the same contract for the answered index. Sheets
// do not narrow the mask here, and the hook is not given the mask.
std::uint16_t ApplyPar(TeApplyState& state, std::uint16_t oldIndex)
{
    const auto& apply = *static_cast<const ParApply*>(state.context);
    const TeParInfo old = ParAt(state.record, oldIndex);
    TeParInfo changed = old;
    if (!TeCopyMasked(&changed, apply.par, apply.mask, kTeParKind))
        return oldIndex;
    TeCallProc<TeParChangeProc>(old.Proc(kTeParChange), state.record, &old, &changed);
    return TeFindOrAddParFormat(state.record, kTeNoBlock, kTeReasonApplied, changed);
}

// Applies proc over the runs of every range, then purges, marks and lays
// out the smallest range covering them.
void ApplyOverRanges(TeMemRef record, bool paragraphs, const std::vector<TeSelectPair>& ranges, TeApplyProc proc,
                     void* context, std::int16_t drawMode)
{
    // Reads ranges.front(), so the list must not be empty; the callers either test for that or put
    // a caret range in first.
    TeApplyState state{record, paragraphs, ranges.front().start, ranges.front().end, 0, context};
    for (const TeSelectPair& p : ranges) {
        // The state collects the span over all ranges, while each range travels in p.start and
        // p.end. Ranges 5 to 9 and 20 to 25 give a state of 5 to 25, but the runs between 9 and 20
        // are not handed to the procedure.
        state.start = std::min(state.start, p.start);
        state.end = std::max(state.end, p.end);
        const TeMemRef runs = paragraphs ? TeRecordOf(record).par_runs : TeRecordOf(record).style_runs;
        TeApplyToRuns(runs, state, proc, p.start, p.end);
    }
    // Runs once after the loop, so a selection of several ranges is purged and laid out a single
    // time.
    TeFinishApply(record, state, kTeNoBlock, true, drawMode);
}

// With a caret, a style change goes to the insertion style; in an empty
// record the only run follows, so that the empty line takes its height.
void ApplyToInsertionStyle(TeMemRef record, const TeSelectPair* range, TeStyleRecord style, std::int16_t drawMode)
{
    const std::int32_t caret = TeCaretOffset(record);
    // The style is a by-value copy, so the hook can adjust it before it is added without touching
    // the caller's record.
    TeCallProc<TeStyleContinueProc>(style.Proc(kTeStyleContinue), record, &style, caret);
    const std::uint16_t index = TeAddStyleRecord(record, kTeNoBlock, kTeReasonApplied, style);
    TeDocRecord& r = TeRecordOf(record);
    // Set before the tests below, so the insertion style changes even when no run does.
    r.insertion_style = index;
    const TeStyleRecord& added = StyleAt(record, index);
    if (r.text_size != 0 || added.user_words[7] != 0 || added.char_size != 0)
        return;
    TeRunEntry& run = RunAt(r.style_runs, 0);
    // The run already has this style, so its lines need no rebuilding.
    if (run.index == index)
        return;
    // The cursor is touched only for the caret itself: no explicit range, no selection and drawing
    // wanted. One flag guards both cursor calls, which keeps them paired around the rebuild.
    const bool drawing = drawMode != kTeDrawNone && range == nullptr && r.selection_count == 0;
    if (drawing)
        TeDrawCursor(record, 4);
    // Must come before run.index is overwritten, because the old index is still needed to move the
    // use from one record to the other.
    TeSwapUse(record, false, run.index, index);
    run.index = index;
    // The run block ends with a closing entry, which is kept on the same index as the only run.
    RunAt(r.style_runs, TeBlockCount(r.style_runs) - 1).index = index;
    TeBlockPtr<TeTextBlock>(r.text_blocks)->flags |= kTeBlockTextChanged;
    TeRebuildBlockLines(record, 0, nullptr, true);
    if (drawing)
        TeDrawCursor(record, 3);
}

} // namespace

std::uint16_t TeCaretStyleIndex(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    // An insertion style that is unset, or whose index lies past the end of the pool, falls back
    // to the run at the caret.
    if (r.insertion_style != kTeNoRecord && r.insertion_style < TeBlockCount(r.style_records))
        return r.insertion_style;
    return TeRunView(r.style_runs).Index(TeFindRun(r.style_runs, TeCaretOffset(record)));
}

TeSelectPair TeWholeParagraphs(TeMemRef record, const TeSelectPair& range)
{
    TeSelectPair whole{};
    std::int32_t ignored = 0;
    TeGetBoundary(record, range.start, &whole.start, &whole.end);
    // The end is exclusive, so the last character touched is at end - 1. With paragraphs 0 to 10
    // and 10 to 20, a range 3 to 10 looks up offset 9 and ends at 10; looking up 10 would pull in
    // the second paragraph. A caret keeps the end found from its start.
    if (range.end > range.start)
        TeGetBoundary(record, range.end - 1, &ignored, &whole.end);
    return whole;
}

std::int32_t TeGetStyleRecord(TeMemRef record, const TeSelectPair* range, std::int16_t mode, TeStyleRecord& style,
                              TeStyleRecord& mask)
{
    const std::vector<TeSelectPair> ranges = TeListRanges(record, range, false, true);
    // Mode 0 starts with a full mask and clears fields as runs disagree. The other modes start
    // with an empty mask and set fields as runs match the style passed in, which is therefore not
    // cleared.
    if (mode == 0) {
        TeFillStyle(style, 0);
        TeFillStyle(mask, 0xFF);
    } else {
        TeFillStyle(mask, 0);
    }
    if (ranges.empty()) {
        const std::int32_t at = range != nullptr ? TePinOffset(record, range->start) : TeCaretOffset(record);
        const TeDocRecord& r = TeRecordOf(record);
        // An explicit empty range reads the run at its offset; only a range of none takes the
        // insertion style into account.
        const std::uint16_t index =
            range != nullptr ? TeRunView(r.style_runs).Index(TeFindRun(r.style_runs, at)) : TeCaretStyleIndex(record);
        const TeStyleRecord& found = StyleAt(record, index);
        if (mode == 0)
            style = found;
        else
            TeCompareRecords(&found, &style, &mask, kTeStyleKind, 1);
        return at;
    }
    bool first = true;
    for (const TeSelectPair& p : ranges) {
        // In mode 0 the first run supplies the style and later runs only narrow the mask. Runs
        // with font_index 2, 2 and 5 leave 2 in the style with that mask word cleared, so a field
        // is meaningful only where its mask is set.
        TeForEachRun(TeRecordOf(record).style_runs, p.start, p.end, [&](const TeRunEntry& run, std::int32_t) {
            const TeStyleRecord& s = StyleAt(record, run.index);
            if (mode != 0)
                TeCompareRecords(&s, &style, &mask, kTeStyleKind, 1);
            else if (first)
                style = s;
            else
                TeCompareRecords(&s, &style, &mask, kTeStyleKind, 0);
            first = false;
        });
    }
    return ranges.front().start;
}

void TeSetStyleRecord(TeMemRef record, const TeSelectPair* range, const TeStyleRecord& style,
                      const TeStyleRecord& mask, std::int16_t drawMode)
{
    TeStyleRecord narrowed = mask;
    narrowed.font_index = 0;
    TeApplyStyleRecord(record, range, style, narrowed, drawMode);
}

void TeApplyStyleRecord(TeMemRef record, const TeSelectPair* range, const TeStyleRecord& style,
                        const TeStyleRecord& mask, std::int16_t drawMode)
{
    const std::vector<TeSelectPair> ranges = TeListRanges(record, range, false, false);
    if (!ranges.empty()) {
        StyleApply apply{&style, &mask};
        ApplyOverRanges(record, false, ranges, ApplyStyle, &apply, drawMode);
        return;
    }
    // The insertion style belongs to the caret, so an explicit empty range anywhere else changes
    // nothing.
    if (range != nullptr && TePinOffset(record, range->start) != TeCaretOffset(record))
        return;
    TeStyleRecord insertion = StyleAt(record, TeCaretStyleIndex(record));
    TeCopyMasked(&insertion, &style, &mask, kTeStyleKind);
    ApplyToInsertionStyle(record, range, insertion, drawMode);
}

void TeSetClassBits(TeMemRef record, const TeSelectPair* range, std::uint32_t keep, std::uint32_t set,
                    std::int16_t drawMode)
{
    const std::vector<TeSelectPair> ranges = TeListRanges(record, range, false, false);
    if (!ranges.empty()) {
        ClassApply apply{keep, set};
        ApplyOverRanges(record, false, ranges, ApplyClass, &apply, drawMode);
        return;
    }
    // For a caret the bits go straight to the insertion style, by the same formula as ApplyClass,
    // with no hook and no layout.
    TeStyleRecord insertion = StyleAt(record, TeCaretStyleIndex(record));
    const std::uint32_t bits = (insertion.class_bits & keep) | set;
    if (bits == insertion.class_bits)
        return;
    insertion.class_bits = bits;
    TeRecordOf(record).insertion_style = TeAddStyleRecord(record, kTeNoBlock, kTeReasonApplied, insertion);
}

std::int32_t TeGetParInfo(TeMemRef record, const TeSelectPair* range, std::int16_t mode, TeParInfo& par,
                          TeParInfo& mask)
{
    std::vector<TeSelectPair> ranges = TeListRanges(record, range, false, true);
    const std::int32_t caret = range != nullptr ? TePinOffset(record, range->start) : TeCaretOffset(record);
    // Paragraph formats exist even at a caret, so an empty list becomes one empty range, and the
    // loop below has a paragraph to read.
    if (ranges.empty())
        ranges.push_back(TeSelectPair{caret, caret});
    // Taken before the ranges are widened, so the caller gets the offset of the range and not the
    // start of its paragraph.
    const std::int32_t answer = ranges.front().start;
    if (mode == 0) {
        TeClearParInfo(par, 0);
        TeClearParInfo(mask, 0xFF);
    } else {
        TeClearParInfo(mask, 0);
    }
    bool first = true;
    const TeMemRef runs = TeRecordOf(record).par_runs;
    for (const TeSelectPair& p : ranges) {
        const TeSelectPair whole = TeWholeParagraphs(record, p);
        // The last offset inside the paragraphs. For an empty paragraph at 0, end - 1 would be -1,
        // and the maximum keeps it at 0.
        const std::int32_t last = std::max(whole.start, whole.end - 1);
        const std::int32_t from = TeFindRun(runs, whole.start);
        const std::int32_t to = TeFindRun(runs, last);
        // Both ends are inclusive, so a range within a single run still reads that run.
        for (std::int32_t i = from; i <= to; ++i) {
            const TeParInfo& f = ParAt(record, RunAt(runs, i).index);
            if (mode != 0)
                TeCompareRecords(&f, &par, &mask, kTeParKind, 1);
            else if (first)
                par = f;
            else
                TeCompareRecords(&f, &par, &mask, kTeParKind, 0);
            first = false;
        }
    }
    return answer;
}

void TeSetParInfo(TeMemRef record, const TeSelectPair* range, const TeParInfo& par, const TeParInfo& mask,
                  std::int16_t drawMode)
{
    if (drawMode != kTeDrawNone)
        TeDrawCursor(record, 4);
    std::vector<TeSelectPair> ranges = TeListRanges(record, range, false, false);
    if (ranges.empty()) {
        const std::int32_t at = range != nullptr ? TePinOffset(record, range->start) : TeCaretOffset(record);
        ranges.push_back(TeSelectPair{at, at});
    }
    // Widened before anything is applied, so that a format never starts or stops in the middle of
    // a paragraph.
    for (TeSelectPair& p : ranges)
        p = TeWholeParagraphs(record, p);
    ParApply apply{&par, &mask};
    ApplyOverRanges(record, true, ranges, ApplyPar, &apply, drawMode);
}

void TeCompactRecords(TeMemRef record, bool styles, bool paragraphs, std::int32_t from, std::int32_t to)
{
    if (!styles && !paragraphs)
        return;
    // No procedure is applied here, so the state carries no context and spans the whole text; from
    // and to limit the merging alone.
    TeApplyState state{record, paragraphs, 0, TeRecordOf(record).text_size, 0, nullptr, from, to};
    TePurgeRecords(record, state);
}

bool TeFindStyleMatch(TeMemRef record, std::int32_t& offset, std::int32_t& end, const TeStyleRecord& pattern,
                      const TeStyleRecord* mask, const TeStyleRecord* andMask)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t count = TeBlockCount(r.style_runs);
    auto matches = [&](std::int32_t i) {
        return TeMaskedEqual(&StyleAt(record, RunAt(r.style_runs, i).index), &pattern, mask, andMask, kTeStyleKind);
    };
    // Stops before the closing entry, which has no text of its own and only gives the end of the
    // last run.
    for (std::int32_t i = TeFindRun(r.style_runs, offset); i < count - 1; ++i) {
        if (RunAt(r.style_runs, i).start > r.text_size || !matches(i))
            continue;
        // A match in the run that holds the offset begins at the offset, not at the run's start:
        // searching from 12 in a run 10 to 20 answers 12. Without a match, offset and end are left
        // unchanged.
        offset = std::max(offset, RunAt(r.style_runs, i).start);
        std::int32_t j = i + 1;
        // Neighbouring runs may have different indexes and still match under the masks, so they
        // are joined into one answer. j may reach the closing entry, whose start is then the end,
        // limited to the text size.
        while (j < count - 1 && matches(j))
            ++j;
        end = std::min(RunAt(r.style_runs, j).start, r.text_size);
        return true;
    }
    return false;
}

std::uint32_t TeGetRunClassBits(TeMemRef record, std::int32_t offset, TeSelectPair* range)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t i = TeFindRun(r.style_runs, TePinOffset(record, offset));
    // The end is the start of the next entry, which relies on the run found not being the closing
    // one.
    if (range != nullptr)
        *range = TeSelectPair{RunAt(r.style_runs, i).start,
                              std::min(RunAt(r.style_runs, i + 1).start, r.text_size)};
    return StyleAt(record, RunAt(r.style_runs, i).index).class_bits;
}

void TeSetStyleProcs(TeMemRef record, const TeProcId* procedures, const TeStyleRecord& pattern,
                     const TeStyleRecord* mask, const TeStyleRecord* andMask, std::int32_t wordA, std::int32_t wordB,
                     bool invalidate, std::int16_t drawMode)
{
    const std::int32_t count = TeBlockCount(TeRecordOf(record).style_records);
    for (std::int32_t i = 0; i < count; ++i) {
        // Records are changed in place, unlike in ApplyStyle, so the runs keep their indexes. The
        // insertion style is affected too if its record matches.
        TeStyleRecord& s = StyleAt(record, i);
        if (!TeMaskedEqual(&s, &pattern, mask, andMask, kTeStyleKind))
            continue;
        // Reads exactly kTeStyleProcCount ids, so the caller's array must hold at least that many.
        std::copy(procedures, procedures + kTeStyleProcCount, s.procedures);
        s.style_words[9] = wordA;
        s.style_words[8] = wordB;
    }
    // Without invalidate the new procedures are stored, but no existing line is marked or laid
    // out.
    if (invalidate) {
        TeInvalidateAllText(record);
        LayOut(record, drawMode);
    }
}

void TeSetParProcs(TeMemRef record, const TeProcId* procedures, const TeParInfo& pattern, const TeParInfo* mask,
                   const TeParInfo* andMask, std::int32_t wordA, std::int32_t wordB, bool invalidate,
                   std::int16_t drawMode)
{
    const std::int32_t count = TeBlockCount(TeRecordOf(record).par_records);
    for (std::int32_t i = 0; i < count; ++i) {
        TeParInfo& p = ParAt(record, i);
        if (!TeMaskedEqual(&p, &pattern, mask, andMask, kTeParKind))
            continue;
        std::copy(procedures, procedures + kTeParProcCount, p.procedures);
        // As with styles, wordA goes into the higher of the two slots and wordB into the lower.
        p.par_words_3[4] = wordA;
        p.par_words_3[3] = wordB;
    }
    if (invalidate) {
        TeInvalidateAllText(record);
        LayOut(record, drawMode);
    }
}

void TeSetTabBase(TeMemRef record, std::int32_t value)
{
    // Only stores the value; no line is marked or laid out here.
    TeRecordOf(record).tab_base = value;
}

std::int32_t TeGetTabBase(TeMemRef record)
{
    return TeRecordOf(record).tab_base;
}

void TeSetIndents(TeMemRef record, const TeSelectPair* range, const TeIndents& indents, const TeIndents& mask,
                  std::int16_t drawMode)
{
    TeParInfo par;
    TeParInfo parMask;
    TeClearParInfo(par, 0);
    // The mask starts all zero, so the other paragraph fields are left alone. With mask.left at -1
    // and the other two at 0, only the left indent changes, whatever indents holds for right and
    // first.
    TeClearParInfo(parMask, 0);
    par.left_indent = indents.left;
    par.right_indent = indents.right;
    par.first_indent = indents.first;
    parMask.left_indent = mask.left;
    parMask.right_indent = mask.right;
    parMask.first_indent = mask.first;
    TeSetParInfo(record, range, par, parMask, drawMode);
}
