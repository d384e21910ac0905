// Tab stops of paragraph formats over ranges.
#include "TelaText/Engine/Format/TeTabRuns.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// What one call brings to each format, handed on as the context of TeApplyState. The pointers are
// borrowed, so the arrays must outlive the call. Null flags mean that every stop applies.
struct TabApply {
    const TeTabStop* stops;
    const std::int32_t* flags;
    std::int32_t count;
};

bool SameStop(const TeTabStop& a, const TeTabStop& b)
{
    return a.kind == b.kind && a.leader == b.leader && a.position == b.position && a.reference == b.reference;
}

// Merges the given stops into a format; true when it changed.
bool MergeStops(TeParInfo& par, const TabApply& apply)
{
    bool changed = false;
    for (std::int32_t k = 0; k < apply.count; ++k) {
        if (apply.flags != nullptr && apply.flags[k] == 0)
            continue;
        const TeTabStop& given = apply.stops[k];
        std::int32_t found = -1;
        for (std::int32_t i = 0; i < par.tab_count && found < 0; ++i) {
            if (par.tabs[i].position == given.position)
                found = i;
        }
        // The position identifies a stop, so an existing one is overwritten in place and keeps its
        // slot. An identical stop leaves changed alone, so that ApplyTabs can keep the old format.
        if (found >= 0 && given.kind != 0) {
            if (!SameStop(par.tabs[found], given)) {
                par.tabs[found] = given;
                changed = true;
            }
        } else if (found >= 0) {
            // Removal closes the gap and clears the slot that falls free: from 100, 200, 300,
            // taking out 200 leaves 100, 300 and an empty third slot, not a second 300.
            std::copy(par.tabs + found + 1, par.tabs + par.tab_count, par.tabs + found);
            --par.tab_count;
            par.tabs[par.tab_count] = TeTabStop{};
            changed = true;
        } else if (given.kind != 0 && par.tab_count < kTeMaxTabs) {
            // New stops go at the end, not in order of position. With kTeMaxTabs in use a further
            // one is dropped without notice, though replacing and removing still work.
            par.tabs[par.tab_count++] = given;
            changed = true;
        }
    }
    return changed;
}

// Takes a run's format index and answers the index the run should have. The stops are merged into
// a copy and the shared record is left as it is, so that text outside the range with the same
// format keeps its tabs.
std::uint16_t ApplyTabs(TeApplyState& state, std::uint16_t oldIndex)
{
    const auto& apply = *static_cast<const TabApply*>(state.context);
    const TeParInfo old = *TeBlockPtr<TeParInfo>(TeRecordOf(state.record).par_records, oldIndex);
    TeParInfo changed = old;
    if (!MergeStops(changed, apply))
        return oldIndex;
    // The format's own procedure gets both versions before the lookup, so whatever it alters in
    // changed is part of the format that is looked up or added.
    TeCallProc<TeParChangeProc>(old.Proc(kTeParChange), state.record, &old, &changed);
    return TeFindOrAddParFormat(state.record, kTeNoBlock, kTeReasonApplied, changed);
}

// Answers at least one range, which SetTabs and TeGetTabs rely on when they call front(). A caret
// yields nothing from TeListRanges and becomes the paragraph it stands in.
std::vector<TeSelectPair> ParagraphRanges(TeMemRef record, const TeSelectPair* range)
{
    std::vector<TeSelectPair> ranges = TeListRanges(record, range, false, false);
    if (ranges.empty()) {
        const std::int32_t at = range != nullptr ? TePinOffset(record, range->start) : TeCaretOffset(record);
        ranges.push_back(TeSelectPair{at, at});
    }
    for (TeSelectPair& p : ranges)
        p = TeWholeParagraphs(record, p);
    return ranges;
}

// Calls visit with the format index of every paragraph run of the ranges.
template <class Visit>
void ForEachParagraph(TeMemRef record, const std::vector<TeSelectPair>& ranges, Visit&& visit)
{
    const TeMemRef runs = TeRecordOf(record).par_runs;
    for (const TeSelectPair& p : ranges) {
        const std::int32_t from = TeFindRun(runs, p.start);
        // The end is exclusive: for 10 to 20 the last run is looked up at 19, so that a run
        // starting at 20 stays out. For an empty range the maximum falls back to the start.
        const std::int32_t to = TeFindRun(runs, std::max(p.start, p.end - 1));
        for (std::int32_t i = from; i <= to; ++i)
            visit(TeBlockPtr<TeRunEntry>(runs, i)->index);
    }
}

// Without invalidate the formats have changed but the layout and the change counter have not. With
// kTeDrawNone the text is marked out of date but not laid out here.
void Finish(TeMemRef record, bool invalidate, std::int16_t drawMode)
{
    if (!invalidate)
        return;
    TeInvalidateAllText(record);
    ++TeRecordOf(record).change_counter;
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, TeResolveDrawMode(drawMode), 0);
}

void SetTabs(TeMemRef record, const TeSelectPair* range, const TabApply& apply, std::int16_t drawMode)
{
    std::vector<TeSelectPair> ranges = ParagraphRanges(record, range);
    TeApplyState state{record, true, ranges.front().start, ranges.front().end, 0, const_cast<TabApply*>(&apply)};
    for (const TeSelectPair& p : ranges) {
        // The state has to span all the ranges by the time of TeFinishApply: 10 to 20 and 40 to 60
        // give 10 to 60.
        state.start = std::min(state.start, p.start);
        state.end = std::max(state.end, p.end);
        TeApplyToRuns(TeRecordOf(record).par_runs, state, ApplyTabs, p.start, p.end);
    }
    TeFinishApply(record, state, kTeNoBlock, true, drawMode);
}

} // namespace

void TeSetTabs(TeMemRef record, const TeSelectPair* range, TeMemRef stops, TeMemRef flags, std::int16_t drawMode)
{
    // Copies: applying may move nothing of the caller's, but the blocks
    // stay the caller's to dispose of.
    std::vector<TeTabStop> given(TeBlockPtr<TeTabStop>(stops), TeBlockPtr<TeTabStop>(stops) + TeBlockCount(stops));
    if (given.size() > static_cast<std::size_t>(kTeMaxTabs))
        given.resize(kTeMaxTabs);
    std::vector<std::int32_t> words;
    if (flags != kTeNoBlock) {
        words.assign(TeBlockPtr<std::int32_t>(flags), TeBlockPtr<std::int32_t>(flags) + TeBlockCount(flags));
        // A short flags block is padded with 0, so stops without a word of their own are skipped:
        // of three stops with two words, the third is not applied.
        words.resize(given.size(), 0);
    }
    const TabApply apply{given.data(), flags != kTeNoBlock ? words.data() : nullptr,
                         static_cast<std::int32_t>(given.size())};
    SetTabs(record, range, apply, drawMode);
}

void TeSetTab(TeMemRef record, const TeSelectPair* range, const TeTabStop& stop, std::int16_t drawMode)
{
    const TabApply apply{&stop, nullptr, 1};
    SetTabs(record, range, apply, drawMode);
}

void TeGetTabs(TeMemRef record, const TeSelectPair* range, TeMemRef stops, TeMemRef flags, std::int32_t* left)
{
    const std::vector<TeSelectPair> ranges = ParagraphRanges(record, range);
    std::vector<TeTabStop> found;
    std::vector<std::int32_t> counts;
    std::int32_t withStops = 0;
    // The counting goes by run, not by paragraph. A run visited twice raises withStops and the
    // counts of its stops alike, so the comparison for the flags still holds.
    ForEachParagraph(record, ranges, [&](std::uint16_t index) {
        const TeParInfo& par = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records, index);
        if (par.tab_count > 0)
            ++withStops;
        for (std::int32_t i = 0; i < par.tab_count; ++i) {
            const TeTabStop& stop = par.tabs[i];
            auto at = std::find_if(found.begin(), found.end(),
                                   [&](const TeTabStop& s) { return s.position == stop.position; });
            if (at == found.end()) {
                found.push_back(stop);
                counts.push_back(1);
            } else if (SameStop(*at, stop)) {
                // A stop at a known position but with another kind, leader or reference is neither
                // listed again nor counted. The count for that position then falls short of
                // withStops and the flag comes out 0. The caller gets the version that was met
                // first.
                ++counts[static_cast<std::size_t>(at - found.begin())];
            }
        }
    });
    TeSetBlockCount(stops, 0);
    if (!found.empty())
        std::memcpy(TeAppendKeepingLocks(stops, static_cast<std::int32_t>(found.size()), false), found.data(),
                    found.size() * sizeof(TeTabStop));
    if (flags != kTeNoBlock) {
        TeSetBlockCount(flags, static_cast<std::int32_t>(counts.size()));
        for (std::size_t i = 0; i < counts.size(); ++i)
            TeBlockPtr<std::int32_t>(flags)[i] = counts[i] == withStops ? -1 : 0;
    }
    if (left != nullptr) {
        // The area rectangle of the range's first line.
        const TeDocRecord& r = TeRecordOf(record);
        const std::int32_t b = TeFindTextBlock(record, ranges.front().start, false, false);
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
        const TeLineRecord& line = *TeBlockPtr<TeLineRecord>(block.lines);
        TePoint offset{};
        const std::int32_t pattern = TeRepeatIndex(record, static_cast<std::int32_t>(line.area_index), &offset);
        const std::int32_t rects = TeShapeRectCount(r.page_area);
        TeRect area = TeGetShapeBounds(r.page_area);
        // Numbered rectangles begin at entry 1 of the block, hence the 1 added. An index outside
        // them leaves the bounds of the whole shape in use.
        if (pattern >= 0 && pattern < rects)
            area = TeBlockPtr<TeRect>(r.page_area)[pattern + 1];
        const std::int32_t areaLeft = area.left + offset.h;
        *left = areaLeft - TeTabBase(record, line.bounds.left);
    }
}

void TeOrTabFlags(TeMemRef record, const TeSelectPair* range, TeMemRef flags, bool invalidate, std::int16_t drawMode)
{
    const std::vector<TeSelectPair> ranges = ParagraphRanges(record, range);
    const std::int32_t n = TeBlockCount(flags);
    ForEachParagraph(record, ranges, [&](std::uint16_t index) {
        TeParInfo& par = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records, index);
        // The match is by index, not by position: entry i of the block is combined with tab i of
        // each format, and surplus entries on either side are ignored. Repeating the OR changes
        // nothing, so a format may be visited twice.
        for (std::int32_t i = 0; i < n && i < par.tab_count; ++i)
            par.tabs[i].kind |= TeBlockPtr<TeTabStop>(flags, i)->kind;
    });
    Finish(record, invalidate, drawMode);
}

void TeClearTabFlags(TeMemRef record, const TeSelectPair* range, bool invalidate, std::int16_t drawMode)
{
    const std::vector<TeSelectPair> ranges = ParagraphRanges(record, range);
    ForEachParagraph(record, ranges, [&](std::uint16_t index) {
        TeParInfo& par = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records, index);
        // The mask keeps the kind and drops the bits above it: 0x3001 becomes 0x0001.
        for (std::int32_t i = 0; i < par.tab_count; ++i)
            par.tabs[i].kind &= kTeTabKindMask;
    });
    Finish(record, invalidate, drawMode);
}
