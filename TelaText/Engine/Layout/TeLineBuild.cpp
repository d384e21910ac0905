// Rebuilding the lines of text blocks: the walk over the marked blocks, the
// full and partial rebuild of one block, re-placing moved blocks, the empty
// line, fixed-height blocks and the area rectangles lines go through.
#include "TelaText/Engine/Layout/TeLineBuild.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Layout/TeLineFit.h"
#include "TelaText/Engine/Layout/TeLineState.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr std::uint16_t kParNewArea = 0x0004;
constexpr std::uint16_t kParKeepTogether = 0x0001;
constexpr std::uint16_t kFlagsKeptAfterRebuild = 0xF730;
// A line fitting hook that never accepts is given up on after this many
// tries; the line stays where it was built last.
constexpr int kMaxFitAttempts = 64;

// The step to the next line, the next line's block offset given.
void NextLineAt(TeMemRef record, TeLineState& state, std::int32_t next);

TeTextBlock& BlockAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
}

std::int32_t BlockCount(TeMemRef record)
{
    return TeBlockCount(TeRecordOf(record).text_blocks);
}

std::int32_t Length(const TeTextBlock& block)
{
    return block.end - block.start;
}

TeLineRecord* Lines(const TeTextBlock& block)
{
    return TeBlockPtr<TeLineRecord>(block.lines);
}

std::int32_t TerminatorIndex(const TeTextBlock& block)
{
    const std::int32_t n = TeBlockCount(block.lines);
    const TeLineRecord* lines = Lines(block);
    for (std::int32_t i = 0; i < n; ++i) {
        if (lines[i].flags == kTeLineTerminator)
            return i;
    }
    return n - 1;
}

bool Hidden(TeMemRef record, const TeStyleRecord& style)
{
    return (TeRecordOf(record).attributes & kTeAttrHiddenText) != 0 && style.attributes[kTeAttrHidden] != 0;
}

const TeStyleRecord& EffectiveStyle(TeMemRef record, const TeWalker& w, TeStyleRecord& merged)
{
    if (w.sheet_number == 0)
        return *w.style;
    TeEffectiveStyle(record, *w.style, merged, nullptr, w.sheet_number);
    return merged;
}

void Notify(TeMemRef record, TeLineState& state, std::int16_t verb)
{
    TeCallProc<TeLineNotifyHook>(TeRecordOf(record).hooks.procs[kTeHookLineNotify], record, &state, verb);
}

// TeUnionRect's union, in line: a block's bounds gather every line record
// on each build, most of them unchanged.
inline void UnionInto(TeRect& bounds, const TeRect& rect)
{
    if (bounds.top == bounds.bottom && bounds.left == bounds.right) {
        bounds = rect;
    } else if (rect.top != rect.bottom && rect.left != rect.right) {
        bounds.top = std::min(bounds.top, rect.top);
        bounds.left = std::min(bounds.left, rect.left);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
        bounds.right = std::max(bounds.right, rect.right);
    }
}

inline void UnionLine(TeRect& bounds, const TeLineRecord* first, std::int32_t count)
{
    // Gathered in a copy, which no record can alias: the loop keeps it in
    // registers over a block's lines.
    TeRect gathered = bounds;
    for (std::int32_t i = 0; i < count; ++i)
        UnionInto(gathered, first[i].bounds);
    bounds = gathered;
}

bool RightToLeftParagraph(TeMemRef record, const TeParInfo* par)
{
    return TeSystemDirection(record, par) == -1;
}

// What a block keeps in its extra block about its line records: a stamp
// that changes whenever the records move or are built, the stamp of the
// block before when they were placed (equal stamps: these records follow
// on from that block's), and what placing the lines by counting needs.
struct LinePlacing {
    std::uint64_t stamp;
    std::uint64_t after;        // 0: not known to follow on
    TeMemRef lines;             // the line block summed
    std::int32_t records;       // its record count, terminator included
    std::int32_t firstLeft;     // the first record's left edge when summed
    std::int32_t lineCount;
    std::int32_t height;        // every line's height, the tallest when they differ; 0: not placed by count
    // The lines as bands of one height, in order: the lines of a few
    // paragraphs in one font each. One band: every line is of height. A
    // block of more bands is placed line by line.
    static constexpr std::int32_t kBands = 64;
    std::int32_t bands;
    std::int32_t bandHeight[kBands];
    std::int32_t bandLines[kBands];
    // Before each band (and after the last): the height and the lines of
    // the bands before it, so that the bands that fit on a page are
    // passed over at once.
    std::int32_t bandTop[kBands + 1];
    std::int32_t bandFrom[kBands + 1];
    std::int32_t wideBand;      // the band of lastWide
    std::int32_t lastWide;      // the last line with a record of some width
    std::int32_t minLeft;       // over all records
    std::int32_t maxRight;
    std::int32_t boundsLeft;    // of the union of the records
    std::int32_t boundsRight;
    std::uint8_t summed;
    std::uint8_t placed;        // bounds and last line placed by count; the records wait
    std::uint8_t emptyLast;     // the sums count the empty line after the text's last break
    // Where the block before ended when this one was placed by count, and
    // on which page frame: the same again places it the same, so a query
    // after the first passes it over.
    std::int64_t fromPage;
    std::int64_t fromTop;
    std::int64_t fromStride;
    TeRect fromArea;
    // The run of blocks from this one to the one before the last: their
    // lines, all of height runHeight and placeable by count on the page
    // frame runArea / runStride. runStamp is the same for every block of
    // one run and 0 once the block's records change: then the runs of the
    // blocks before it are stale too.
    std::uint64_t runStamp;
    std::int64_t runLines;
    std::int32_t runHeight;
    std::int64_t runStride;
    TeRect runArea;
    // The last lines of the block before as they stood when these records
    // were placed and its page rules had looked at them: their records
    // (offsets counted back from that block's end) and paragraph formats.
    // While the block before ends in the same lines, these records are
    // where they go.
    std::int32_t tailCount;     // 0: not known
    TeLineRecord tail[32];
    std::int32_t tailFormat[32];
};

// The lines of the block before that a block's placing and its page rules
// read: the break windows of those rules reach ten lines back.
constexpr std::int32_t kTailLines = 10;

std::uint64_t gPlacingStamp = 0;

LinePlacing* PlacingOf(const TeTextBlock& block)
{
    if (block.extra == kTeNoBlock)
        return nullptr;
    // One look-up of the header: every block is asked on every height query.
    const TeBlockHeader* h = TeHeaderOf(block.extra);
    if (h->elementSize != sizeof(LinePlacing) || h->count != 1)
        return nullptr;
    return TeBlockPtr<LinePlacing>(block.extra);
}

// Placed by count, and not changed since: an edit in the block leaves the
// mark of its last placing.
bool PlacedByCount(const TeTextBlock& block)
{
    if ((block.flags & (kTeBlockRebuild | kTeBlockFromScratch)) != 0)
        return false;
    const LinePlacing* p = PlacingOf(block);
    return p != nullptr && p->placed != 0;
}

void ForgetPlacing(const TeTextBlock& block)
{
    if (LinePlacing* p = PlacingOf(block)) {
        p->placed = 0;
        p->summed = 0;
        p->runStamp = 0;
    }
}

bool SumLines(const TeTextBlock& block, LinePlacing& p, bool lastOfText);

// After the records of a block were placed for real; unchanged: they came
// out as they were.
void NotePlaced(TeMemRef record, std::int32_t blockIndex, bool unchanged)
{
    TeTextBlock& block = BlockAt(record, blockIndex);
    LinePlacing* p = PlacingOf(block);
    if (p == nullptr) {
        if (block.extra != kTeNoBlock)
            return;
        TeMemGlobals& memory = TeGlobalsOf(record);
        TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
        const TeMemRef extra = TeNewBlock(memory, sizeof(LinePlacing), 1, 0, false);
        TeTextBlock& again = BlockAt(record, blockIndex);
        again.extra = extra;
        p = TeBlockPtr<LinePlacing>(extra);
        *p = LinePlacing{};
        unchanged = false;
    }
    if (!unchanged || p->stamp == 0) {
        p->stamp = ++gPlacingStamp;
        p->summed = 0;
        p->runStamp = 0;
    }
    p->placed = 0;
    p->after = 0;
    if (blockIndex > 0) {
        const TeTextBlock& prev = BlockAt(record, blockIndex - 1);
        const LinePlacing* q = PlacingOf(prev);
        if (q != nullptr && q->placed == 0 && (prev.flags & (kTeBlockRebuild | kTeBlockMoved)) == 0)
            p->after = q->stamp;
    }
}

// The sums of a block whose records were just laid out and looked at by
// the page rules, made while they are at hand: the first edit that moves
// the blocks below it then finds every sum made, instead of reading every
// line below it.
void SumNewLines(TeMemRef record, std::int32_t blockIndex)
{
    TeTextBlock& block = BlockAt(record, blockIndex);
    if (LinePlacing* p = PlacingOf(block); p != nullptr && p->summed == 0)
        SumLines(block, *p, blockIndex == BlockCount(record) - 1);
}

// The last kTailLines lines of a block, records and paragraph formats;
// answers the record count, 0 when the block has fewer lines or records
// than are kept.
std::int32_t TailOf(TeMemRef record, const TeTextBlock& block, TeLineRecord (&tail)[32], std::int32_t (&formats)[32])
{
    const TeLineRecord* lines = Lines(block);
    const std::int32_t n = TeBlockCount(block.lines);
    if (n < 2 || lines[n - 1].flags != kTeLineTerminator)
        return 0;
    std::int32_t from = n - 1;
    std::int32_t seen = 0;
    while (from > 0 && seen < kTailLines) {
        --from;
        if ((lines[from].flags & kTeLineFirst) != 0)
            ++seen;
    }
    const std::int32_t count = n - 1 - from;
    if (seen < kTailLines || count > 32)
        return 0;
    const TeMemRef parRuns = TeRecordOf(record).par_runs;
    const std::int32_t length = Length(block);
    // The formats are read through a view, leaving the run starts an edit
    // left to add unsettled (settling walks every run after the edit). The
    // records mostly lie in a paragraph or two: each one's run is found by
    // stepping on from the one before's, as the search would find it (the
    // last run starting at or before it, never the terminator).
    const TeRunView view(parRuns);
    const std::int32_t runCount = TeBlockCount(parRuns);
    std::int32_t run = -1;
    std::int32_t previous = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        tail[k] = lines[from + k];
        tail[k].offset = static_cast<std::uint16_t>(length - lines[from + k].offset);
        const std::int32_t at = block.start + lines[from + k].offset;
        if (run < 0 || at <= 0 || at < previous || runCount <= 2) {
            run = TeFindRun(parRuns, at);
        } else {
            while (run + 2 < runCount && view.Start(run + 1) <= at)
                ++run;
        }
        previous = at;
        formats[k] = view.Index(run);
    }
    return count;
}

bool SameRecord(const TeLineRecord& a, const TeLineRecord& b)
{
    return a.offset == b.offset && a.extra == b.extra && a.descent == b.descent && a.flags == b.flags
           && a.area_index == b.area_index && a.bounds == b.bounds;
}

// Keeps what the block before ends in, for the block's next placing.
void NoteTail(TeMemRef record, std::int32_t blockIndex)
{
    LinePlacing* p = PlacingOf(BlockAt(record, blockIndex));
    if (p == nullptr)
        return;
    p->tailCount = 0;
    if (blockIndex == 0)
        return;
    const TeTextBlock& prev = BlockAt(record, blockIndex - 1);
    if ((prev.flags & (kTeBlockRebuild | kTeBlockMoved | kTeBlockFromScratch)) != 0
        || (prev.flags & kTeBlockLinesValid) == 0)
        return;
    p->tailCount = TailOf(record, prev, p->tail, p->tailFormat);
}

// Whether a page-break hook of the text's own (not the engine's, which
// counts lines across pages) forces the record's page starts: it keeps the
// starts it chose while they open a page and looks again at the pages an
// edit reaches.
bool OwnRulesForcePageStarts(const TeDocRecord& r)
{
    return r.page_break_offset <= 0 && (r.doc_info.flags & kTeInfoRepeatVertical) != 0 && r.doc_info.widow_minimum == 0
           && r.doc_info.orphan_minimum == 0
           && !TeProcTable::Is<TePageBreakHook>(r.hooks.procs[kTeHookPageBreak], TeDefaultPageBreak);
}

// Whether the block before ends in the same lines, with the same formats,
// as when the block's records were placed. Under the text's own page rules
// it is enough that it ends in the same page: a break window reads no line
// above the page before the break, so once the last page opens at a
// paragraph's first line, where it opened then, and every line after stands
// as it stood, the lines above it tell the rules nothing (a Return absorbed
// by a page that the rules ended early).
bool TailStands(TeMemRef record, std::int32_t blockIndex)
{
    const TeTextBlock& block = BlockAt(record, blockIndex);
    const LinePlacing* p = PlacingOf(block);
    if (p == nullptr || p->tailCount == 0 || p->placed != 0)
        return false;
    TeLineRecord tail[32];
    std::int32_t formats[32];
    if (TailOf(record, BlockAt(record, blockIndex - 1), tail, formats) != p->tailCount)
        return false;
    std::int32_t k = p->tailCount;
    while (k > 0 && SameRecord(tail[k - 1], p->tail[k - 1]) && formats[k - 1] == p->tailFormat[k - 1])
        --k;
    if (k == 0)
        return true;
    const TeDocRecord& r = TeRecordOf(record);
    if (!OwnRulesForcePageStarts(r) || TeAnyFormatKeepsTogether(record))
        return false;
    // The first line of the last page lies past the records that differ,
    // and opened that page then as it does now.
    std::int32_t opens = p->tailCount - 1;
    while (opens > 0 && tail[opens - 1].area_index == tail[opens].area_index)
        --opens;
    return opens >= k && opens > 0 && (tail[opens].flags & (kTeLineFirst | kTeLineParagraphStart))
                                          == (kTeLineFirst | kTeLineParagraphStart)
           && p->tail[opens - 1].area_index != p->tail[opens].area_index;
}

// A block that only waits to move, whose block before ends in the same
// lines, with the same formats, as when its records were placed: the
// records are where they go, and its page rules would decide as they did.
bool EndsAsBefore(TeMemRef record, std::int32_t blockIndex)
{
    if (blockIndex == 0 || TeRecordOf(record).page_break_offset != 0)
        return false;
    const TeTextBlock& block = BlockAt(record, blockIndex);
    const TeTextBlock& prev = BlockAt(record, blockIndex - 1);
    constexpr std::uint16_t kDirty = kTeBlockRebuild | kTeBlockFromScratch | kTeBlockOverflow | kTeBlockHidden;
    if ((block.flags & kTeBlockMoved) == 0 || (block.flags & kDirty) != 0 || (block.flags & kTeBlockLinesValid) == 0
        || (prev.flags & (kDirty | kTeBlockMoved)) != 0 || (prev.flags & kTeBlockLinesValid) == 0
        || (prev.last_line.flags & kTeLineOpen) != 0)
        return false;
    return TailStands(record, blockIndex);
}

// Whether the old line at oi, which opened the page after area, stays
// there with the rest of the block: the line just built before it ends
// where its old one did, and the text's own rules forced that page start
// (OwnRulesForcePageStarts). Re-placing would take the forced start back
// for the hook to force again, page after page.
bool KeepsForcedPageStart(TeMemRef record, const std::vector<TeLineRecord>& old, std::size_t oi, std::uint32_t area,
                          std::int32_t bottom, std::uint16_t builtFlags)
{
    if (oi == 0 || oi + 1 >= old.size() || !OwnRulesForcePageStarts(TeRecordOf(record)))
        return false;
    const TeLineRecord& o = old[oi];
    const TeLineRecord& before = old[oi - 1];
    // A page or column break ending the line sends the next one on by itself.
    constexpr std::uint16_t kBreaks = kTeLineColumnBreak | kTeLinePageBreak;
    return o.flags != kTeLineTerminator && before.flags != kTeLineTerminator && o.area_index == area + 1
           && before.area_index == area && before.bounds.bottom == bottom
           && (before.flags & kBreaks) == (builtFlags & kBreaks);
}

// Whether a block's records were placed after the block before it last
// was, following on from its lines.
bool PlacedAfter(const TeTextBlock& block, const TeTextBlock& prev)
{
    const LinePlacing* own = PlacingOf(block);
    const LinePlacing* before = PlacingOf(prev);
    return own != nullptr && before != nullptr && before->placed == 0 && own->after != 0
           && own->after == before->stamp;
}

// The same of a clean block.
bool FollowsOn(const TeTextBlock& block, const TeTextBlock& prev)
{
    return (block.flags & (kTeBlockRebuild | kTeBlockMoved)) == 0 && PlacedAfter(block, prev);
}

// Whether a block's records, clean or not, were placed after the block
// before as it stands: after its records as they are, or after the same
// last lines.
bool PlacedAfterBlockBefore(TeMemRef record, std::int32_t blockIndex)
{
    return PlacedAfter(BlockAt(record, blockIndex), BlockAt(record, blockIndex - 1))
           || TailStands(record, blockIndex);
}

// Position and class arrays a build measures its own lines into, zero
// wherever no build measured: the next build takes them instead of
// clearing a whole block's worth for the line or two it builds.
struct OwnArrays {
    std::vector<std::int32_t> positions;
    std::vector<std::uint16_t> classes;
};

// Storage a build gives back for the next one to take, at most two of a
// kind; room for both is there from the start, so giving back allocates
// nothing.
constexpr std::size_t kSpareKept = 2;

template <typename T>
std::vector<T>& Spares()
{
    static std::vector<T> spare = [] {
        std::vector<T> kept;
        kept.reserve(kSpareKept);
        return kept;
    }();
    return spare;
}

// A block's old line records, copied before a rebuild writes over them:
// the storage of the last copy goes on to the next rebuild, so that a
// keystroke does not allocate a block's worth of records.
class OldLines {
public:
    OldLines()
    {
        auto& spare = Spares<std::vector<TeLineRecord>>();
        if (!spare.empty()) {
            mLines = std::move(spare.back());
            spare.pop_back();
            mLines.clear();
        }
    }
    OldLines(const OldLines&) = delete;
    OldLines& operator=(const OldLines&) = delete;
    ~OldLines()
    {
        auto& spare = Spares<std::vector<TeLineRecord>>();
        if (spare.size() < kSpareKept)
            spare.push_back(std::move(mLines));
    }

    std::vector<TeLineRecord>& Lines() { return mLines; }

private:
    std::vector<TeLineRecord> mLines;
};

// The per-block parts of one rebuild: what it holds and gives back.
struct BlockBuild {
    TeMemRef record;
    TeLineState state{};
    TeWalker walker{};
    bool walking = false;
    TeMemRef positions = kTeNoBlock;
    // Arrays of the build's own, measured only around the lines it builds,
    // when the cache does not hold the block: positions valid on
    // measuredFrom..measuredTo; everything it wrote lies in written.
    bool window = false;
    // Own arrays in reading order; measured from the block's start at once.
    bool readingOrder = false;
    bool wholeBlock = false;
    OwnArrays own;
    std::int32_t measuredFrom = 0;
    std::int32_t measuredTo = 0;
    std::int32_t writtenFrom = 0;
    std::int32_t writtenTo = -1;
    bool areaTouched = false;
    std::int32_t lastAreaIndex = 0;

    explicit BlockBuild(TeMemRef r) : record(r) {}
    BlockBuild(const BlockBuild&) = delete;
    BlockBuild& operator=(const BlockBuild&) = delete;

    ~BlockBuild() { Release(); }

    void RestoreArea()
    {
        if (!areaTouched)
            return;
        const TeMemRef area = TeRecordOf(record).page_area;
        TeBlockPtr<TeRect>(area)[lastAreaIndex + 1].bottom = state.saved_area_bottom;
        areaTouched = false;
    }

    // Cleared where this build wrote, for the next build to take.
    void GiveBackArrays()
    {
        if (!window)
            return;
        window = false;
        const auto from = static_cast<std::ptrdiff_t>(writtenFrom);
        const auto to = static_cast<std::ptrdiff_t>(writtenTo) + 1;
        if (to > from) {
            std::fill(own.positions.begin() + from, own.positions.begin() + to, 0);
            std::fill(own.classes.begin() + from, own.classes.begin() + to, 0);
        }
        if (Spares<OwnArrays>().size() < kSpareKept)
            Spares<OwnArrays>().push_back(std::move(own));
    }

    void Release()
    {
        RestoreArea();
        GiveBackArrays();
        TeDisposeBlockIfAny(state.pending);
        TeDisposeBlockIfAny(state.exclusion_hits);
        state.pending = state.exclusion_hits = kTeNoBlock;
        if (walking) {
            TeStartWalk(record, 0, nullptr, true);
            walking = false;
        }
        if (positions != kTeNoBlock) {
            TeReleasePositions(record, positions);
            positions = kTeNoBlock;
        }
    }
};

void BeginBuild(BlockBuild& build, TeTextBlock& block)
{
    const TeMemRef record = build.record;
    TeLineState& st = build.state;
    st = TeLineState{};
    st.block = &block;
    TeCallProc<TeLoadTextHook>(TeRecordOf(record).hooks.procs[kTeHookLoadText], record, &block);
    TeStartWalk(record, block.start, &build.walker, true);
    build.walking = true;
    st.walker = &build.walker;
    st.lines_block = block.lines;
    TeMemGlobals& memory = TeGlobalsOf(record);
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    st.pending = TeNewBlock(memory, sizeof(TePendingRecord), 4, 4, false);
    std::memset(TeBlockPtr<TePendingRecord>(st.pending), 0xFF, 4 * sizeof(TePendingRecord));
    st.exclusion_hits = TeNewBlock(memory, sizeof(TeRect), 0, 8, false);
    st.area_bounds = TeGetShapeBounds(TeRecordOf(record).page_area);
}

// Whether every character of the block measures the same alone as after
// the text before it: one-byte styles, none hidden (a hidden paragraph mark
// ends no line, so a line can read past what was measured up to the mark).
// rightToLeft tells whether a right-to-left style lies in the block.
bool MeasuresAlone(TeMemRef record, const TeTextBlock& block, bool& rightToLeft)
{
    rightToLeft = false;
    bool alone = true;
    const TeDocRecord& r = TeRecordOf(record);
    // Read through a view: every forced page break asks again, and the
    // starts an edit left to add later need not be added for it.
    const TeRunView runs(r.style_runs);
    for (std::int32_t i = TeFindRun(r.style_runs, block.start); i < runs.Count() - 1; ++i) {
        if (runs.Start(i) >= block.end)
            break;
        const TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(r.style_records, runs.Index(i));
        if ((style.class_bits & kTeClassRightToLeft) != 0)
            rightToLeft = true;
        if (style.char_size != 0 || Hidden(record, style))
            alone = false;
    }
    return alone;
}

// The block's positions and classes for building lines from block offset
// from on: the cached arrays, measured whole when missing; a build that
// starts inside the block and finds it uncached measures its own arrays
// line by line instead (most such builds make a line or two and re-place
// the rest), so that a block whose page breaks moved is not measured whole.
// Lines are broken on positions in reading order: the cache keeps those of
// right-to-left text as drawn, so a block holding such text is measured
// into the build's own arrays (line by line where it measures alone).
void TakePositions(BlockBuild& build, TeTextBlock& block, bool fromInside)
{
    const TeMemRef record = build.record;
    TeLineState& st = build.state;
    bool rightToLeft = false;
    const bool alone = MeasuresAlone(record, block, rightToLeft);
    if (rightToLeft || (fromInside && alone && !TeBlockPositionsCached(record, block))) {
        const auto count = static_cast<std::size_t>(Length(block)) + 1;
        build.window = true;
        build.readingOrder = rightToLeft;
        build.wholeBlock = !alone;
        if (!Spares<OwnArrays>().empty()) {
            build.own = std::move(Spares<OwnArrays>().back());
            Spares<OwnArrays>().pop_back();
        }
        build.own.positions.resize(count);
        build.own.classes.resize(count);
        build.measuredFrom = 0;
        build.measuredTo = 0;
        build.writtenFrom = 0;
        build.writtenTo = -1;
        st.positions_base = build.own.positions.data();
        st.classes_base = build.own.classes.data();
    } else {
        TeMemRef classes = kTeNoBlock;
        st.positions_base = TeGetBlockPositions(record, block, build.positions, &classes);
        st.classes_base = TeBlockPtr<std::uint16_t>(classes);
    }
    st.positions = st.positions_base;
    st.classes = st.classes_base;
}

// With arrays of the build's own: measures what a line from block offset
// `offset` can read, up to its paragraph's end and the character after it.
void MeasureLineAhead(BlockBuild& build, std::int32_t offset)
{
    if (!build.window)
        return;
    const TeTextBlock& block = *build.state.block;
    const std::int32_t length = Length(block);
    const std::uint8_t* text = TeBlockPtr<std::uint8_t>(block.text);
    const auto mark = static_cast<std::uint8_t>(TeGlobalsOfRecord(build.record).machine.chars[kTeCharParagraph]);
    // Text that does not measure alone is measured from the block's start.
    const std::int32_t from = build.wholeBlock ? 0 : std::clamp(offset, 0, length);
    const std::int32_t past = build.wholeBlock ? -1 : TePastParagraphMark(text, from, length, mark);
    const std::int32_t need = past < 0 ? length : std::min(past + 1, length);
    if (from < build.measuredFrom || from > build.measuredTo) {
        // Not next to what was measured: a fresh range from here.
        build.own.positions[static_cast<std::size_t>(from)] = 0;
        build.measuredFrom = from;
        build.measuredTo = from;
    }
    if (need <= build.measuredTo)
        return;
    build.writtenFrom = build.writtenTo < 0 ? build.measuredFrom : std::min(build.writtenFrom, build.measuredFrom);
    build.writtenTo = std::max(build.writtenTo, need);
    TeMeasureBlockRange(build.record, block, build.measuredTo, need, build.own.positions.data(),
                        build.own.classes.data(), build.readingOrder);
    build.measuredTo = need;
}

// Sets the state up for the lines of a block from record restart on.
void StartBlockLines(BlockBuild& build, std::int32_t blockIndex, std::int32_t restart)
{
    const TeMemRef record = build.record;
    TeLineState& st = build.state;
    TeDocRecord& r = TeRecordOf(record);
    const TeTextBlock& block = *st.block;
    st.joined_areas = static_cast<std::int16_t>((TeShapeKind(r.page_area) & kTeShapeTouching) != 0 ? 1 : 0);
    st.paged = static_cast<std::int16_t>(
        (r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0 ? 1 : 0);
    const std::int32_t count = std::max(TeBlockCount(r.page_area), 2);
    st.areas = TeBlockPtr<TeRect>(r.page_area) + 1;
    st.areas_per_page = count - 1;
    st.last_area_index = count - 2;
    build.lastAreaIndex = st.last_area_index;
    st.saved_area_bottom = st.areas[st.last_area_index].bottom;
    if (st.paged == 0) {
        st.areas_per_page = 0;
        st.areas[st.last_area_index].bottom = kTeUnboundedBottom;
        build.areaTouched = true;
    }
    // The line before.
    TeLineRecord prev{};
    if (restart == 0) {
        std::int32_t b = blockIndex - 1;
        while (b >= 0 && (BlockAt(record, b).flags & kTeBlockHidden) != 0)
            --b;
        if (b >= 0) {
            prev = BlockAt(record, b).last_line;
        } else {
            prev.flags = 0xC000;
            prev.area_index = 0;
            prev.bounds = st.areas[0];
            prev.bounds.bottom = prev.bounds.top;
        }
    } else {
        std::int32_t p = restart - 1;
        const TeLineRecord* lines = Lines(block);
        while (p > 0 && (lines[p].flags & kTeLineHidden) != 0)
            --p;
        prev = lines[p];
    }
    st.line_flags = prev.flags;
    st.prev_line_flags = prev.flags;
    st.prev_line_bounds = prev.bounds;
    st.line = prev.bounds;
    const std::int32_t top = (prev.flags & kTeLineOpen) != 0 ? prev.bounds.top : prev.bounds.bottom;
    TeSetAreaIndex(record, st, static_cast<std::int32_t>(prev.area_index));
    st.page_number = -1;
    const bool none = TeSkipSmallAreas(record, st);
    TeSetAvailable(record, st, false);
    st.available.top = none ? top : st.page_offset[0] + st.area->top;
    if (block.start == 0 && restart == 0)
        st.available.top += st.margin_top;
    if ((prev.flags & kTeLineOpen) != 0)
        st.available.left = prev.bounds.right;
    // Over joined rectangles the first one that takes a line of the last
    // line's height is where the block starts.
    if (st.joined_areas != 0)
        TeFindJoinedArea(record, st, false);
    st.area_left = st.area->left + st.page_offset[1];
    st.area_right = st.area->right + st.page_offset[1];
    TeSetBlockCount(st.exclusion_hits, 0);
    Notify(record, st, 0);
}

void EndBlockLines(BlockBuild& build)
{
    build.RestoreArea();
    TeDisposeBlockIfAny(build.state.exclusion_hits);
    build.state.exclusion_hits = kTeNoBlock;
    Notify(build.record, build.state, 2);
}

// Builds the line at the cursor until line fitting takes it.
void BuildOneLine(TeMemRef record, TeLineState& st, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t left = Length(*st.block) - offset;
    const std::int32_t limit = r.doc_info.line_char_limit;
    st.chars_left = limit > 0 ? std::min(limit, left) : left;
    st.line_offset = offset;
    Notify(record, st, 1);
    st.page_number_saved = st.page_number;
    const TeProcId builder = TeRecordOf(record).hooks.procs[kTeHookLineBuilder];
    const TeProcId fitter = TeRecordOf(record).hooks.procs[kTeHookLineFit];
    for (int attempt = 0;; ++attempt) {
        TeWalkTo(*st.walker, st.block->start + offset);
        TeCallProc<TeLineBuildHook>(builder, record, &st);
        if (attempt >= kMaxFitAttempts || TeCallProc<TeLineFitHook>(fitter, record, &st) != 0)
            break;
        TeRetryLine(record, st);
    }
}

// Takes a break to the next area that the previous line asks for.
void TakePendingBreak(TeMemRef record, TeLineState& st, std::int32_t offset)
{
    if (st.block->start + offset == 0)
        return;
    if (TeBreaksToNextArea(record, st, st.line_flags, offset)) {
        st.line = st.prev_line_bounds;
        TeNextLine(record, st);
    }
}

TeLineRecord* Cursor(const TeLineState& st)
{
    return st.record;
}

std::int32_t CursorIndex(const TeLineState& st)
{
    return static_cast<std::int32_t>(st.record - TeBlockPtr<TeLineRecord>(st.lines_block));
}

void PlaceCursor(TeLineState& st, std::int32_t index)
{
    if (TeBlockCount(st.lines_block) < index + 2)
        TeSetBlockCount(st.lines_block, index + 2);
    st.record = TeBlockPtr<TeLineRecord>(st.lines_block) + index;
    st.records_free = static_cast<std::uint16_t>(std::min(TeBlockCount(st.lines_block) - index - 1, 0xFFFF));
}

void BuildEmptyLine(TeMemRef record, TeLineState& st)
{
    TeTextBlock& block = *st.block;
    TeWalker& w = *st.walker;
    TeWalkTo(w, block.start);
    TeStyleRecord merged;
    const TeStyleRecord& style = EffectiveStyle(record, w, merged);
    const TeParInfo& par = *w.paragraph;
    PlaceCursor(st, 0);
    TeLineRecord& line = *Cursor(st);
    line = TeLineRecord{};
    line.flags = 0x8E00;
    line.area_index = static_cast<std::uint32_t>(st.area_index);
    const bool paragraphStart = (st.line_flags & kTeLineEndsParagraph) != 0;
    TeRect rect = st.available;
    rect.left += std::max(0, par.left_indent + par.par_words_3[1] + (paragraphStart ? par.first_indent : 0));
    rect.right -= std::max(0, par.right_indent + par.par_words_3[2]);
    rect.bottom = rect.top + style.ascent + style.descent + style.leading + style.style_words[4] + style.style_words[5];
    // The line has no width; alignment places it within the line's room.
    line.bounds = rect;
    line.bounds.right = rect.left;
    line.descent = static_cast<std::uint16_t>(std::max(0, style.descent + style.leading + style.style_words[5]));
    TeLineRecord& terminator = *(Cursor(st) + 1);
    terminator = TeLineRecord{};
    terminator.flags = kTeLineTerminator;
    st.line = rect;
    st.segments = 1;
    st.line_offset = 0;
    Notify(record, st, 1);
    TeCallProc<TeLineAdjustHook>(TeRecordOf(record).hooks.procs[kTeHookLineAdjust], record, &st, Cursor(st),
                                 std::int32_t{1}, &st.line, &par);
    TeLineRecord& built = *Cursor(st);
    if (RightToLeftParagraph(record, &par))
        TeMirrorLines(st.area_bounds, &built, 1);
    TeFitLineToExclusions(record, &built, st);
    TeLineRecord& end = *(Cursor(st) + 1);
    end.bounds = TeRect{built.bounds.bottom, built.bounds.right, built.bounds.bottom, built.bounds.right};
    block.bounds = built.bounds;
    block.last_line = built;
    st.line_flags = built.flags;
    st.record = Cursor(st) + 1;
}

void FinishBlockLines(TeMemRef record, TeLineState& st, bool lastOfText)
{
    TeTextBlock& block = *st.block;
    if (!lastOfText && (st.line_flags & kTeLineAnyBreak) == 0 && CursorIndex(st) > 0) {
        TeLineRecord& last = *(Cursor(st) - 1);
        last.flags |= kTeLineOpen;
        st.line_flags = last.flags;
        block.flags |= kTeBlockOpenEnd;
    }
    if (lastOfText && (st.line_flags & kTeLineAnyBreak) != 0) {
        // The text ends with a break: one more, empty line after it.
        const std::int32_t first = CursorIndex(st);
        st.chars_left = 0;
        st.line_offset = Length(block);
        Notify(record, st, 1);
        TeWalkTo(*st.walker, block.end);
        TeCallProc<TeLineBuildHook>(TeRecordOf(record).hooks.procs[kTeHookLineBuilder], record, &st);
        TeLineRecord* line = TeBlockPtr<TeLineRecord>(st.lines_block) + first;
        TeFitLineToExclusions(record, line, st);
        line = TeBlockPtr<TeLineRecord>(st.lines_block) + first;
        UnionLine(block.bounds, line, CursorIndex(st) - first);
    }
    const std::int32_t end = CursorIndex(st);
    TeLineRecord* lines = TeBlockPtr<TeLineRecord>(st.lines_block);
    TeLineRecord& terminator = lines[end];
    if (end > 0) {
        TeLineRecord& last = lines[end - 1];
        last.flags |= kTeLineEnd;
        terminator.bounds = TeRect{last.bounds.bottom, last.bounds.right, last.bounds.bottom, last.bounds.right};
        std::int32_t visible = end - 1;
        while (visible > 0 && (lines[visible].flags & kTeLineHidden) != 0)
            --visible;
        block.last_line = lines[visible];
    }
    terminator.flags = kTeLineTerminator;
    terminator.offset = static_cast<std::uint16_t>(Length(block));
    terminator.area_index = end > 0 ? lines[end - 1].area_index : 0;
    block.flags |= kTeBlockBuilt;
    if (!lastOfText && (block.flags & kTeBlockOpenEnd) == 0)
        block.flags |= 0xC000;
}

void SetChange(TeLayoutChange* change, std::int32_t first, std::int32_t last, std::int16_t lines,
               std::int16_t segments)
{
    if (change == nullptr)
        return;
    change->first = first;
    change->last = last;
    change->lines = lines;
    change->segments = segments;
}

bool EveryRunHidden(TeMemRef record, const TeTextBlock& block)
{
    const TeDocRecord& r = TeRecordOf(record);
    if ((r.attributes & kTeAttrHiddenText) == 0 || Length(block) == 0)
        return false;
    const std::int32_t runs = TeBlockCount(r.style_runs);
    for (std::int32_t i = TeFindRun(r.style_runs, block.start); i < runs - 1; ++i) {
        const TeRunEntry& run = *TeBlockPtr<TeRunEntry>(r.style_runs, i);
        if (run.start >= block.end)
            break;
        if (!Hidden(record, *TeBlockPtr<TeStyleRecord>(r.style_records, run.index)))
            return false;
    }
    return true;
}

// Whether the count records of a line just built end where the old records
// before old[next] ended: the same start and segments, flags, area and
// height, and not open to the next line. The lines after it are then placed
// from the same state as before, so they stay where they were (with any
// page break the rules forced among them).
bool EndsAsItWas(const TeLineRecord* built, std::int32_t count, const std::vector<TeLineRecord>& old,
                 std::size_t next)
{
    if (count <= 0 || next < static_cast<std::size_t>(count))
        return false;
    const std::size_t k = next - static_cast<std::size_t>(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const TeLineRecord& a = built[i];
        const TeLineRecord& b = old[k + static_cast<std::size_t>(i)];
        if (a.offset != b.offset || (a.flags | kTeLineValid) != (b.flags | kTeLineValid)
            || a.area_index != b.area_index || a.bounds.top != b.bounds.top || a.bounds.bottom != b.bounds.bottom
            || (a.flags & kTeLineOpen) != 0)
            return false;
    }
    return true;
}

enum class ShiftOutcome { kUnchanged, kMoved, kRebuild };

ShiftOutcome ReplaceFrom(BlockBuild& build, std::int32_t from, std::int32_t term, std::int32_t areaBefore,
                         TeRect& bounds, std::int32_t& firstMoved, std::int32_t* stoppedAt = nullptr);

// The insertion a TeInsertedBytesScope tells the next build of its block of.
struct InsertedBytes {
    TeMemRef record = kTeNoBlock;
    std::int32_t block = -1;
    std::int32_t offset = -1;
};

InsertedBytes& Inserted()
{
    static InsertedBytes inserted;
    return inserted;
}

// The block offset bytes went in at for this build of the block, told once;
// -1 when the build was not told.
std::int32_t TakeInsertedOffset(TeMemRef record, std::int32_t blockIndex)
{
    InsertedBytes& inserted = Inserted();
    if (inserted.record != record || inserted.block != blockIndex)
        return -1;
    const std::int32_t offset = inserted.offset;
    inserted = InsertedBytes{};
    return offset;
}

// Whether the line before lines[restart] (the first to build) stands after
// bytes went in at block offset `inserted`, nothing else having changed:
// its build reads the characters from its start only up to the first one
// past the line's room (and the blanks hanging after its break, up to
// lines[restart]), and the positions up to that one's end. Those lie before
// the insertion when even the widest room the line can have ends before
// the character in front of it: the text, classes and positions there are
// as the line was built from. No tab may lie in that reach (its stop may
// depend on the text after it), nor may anything else read past it: gaps
// around exclusions, lines that do not wrap, segments that end otherwise.
bool LineBeforeStands(TeMemRef record, BlockBuild& build, const TeTextBlock& block, std::int32_t restart,
                      std::int32_t inserted)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (inserted < 0 || build.window || restart <= 0 || (block.flags & kTeBlockMixedLines) != 0
        || (r.attributes & (kTeAttrNoWrap | kTeAttrFixedHeight)) != 0 || !TeIsEmptyShape(r.exclusion_area)
        || (TeShapeKind(r.page_area) & (kTeShapeWidthsDiffer | kTeShapeTouching)) != 0)
        return false;
    const TeLineRecord* lines = Lines(block);
    const TeLineRecord& before = lines[restart - 1];
    constexpr std::uint16_t kEndsOtherwise = kTeLineAnyBreak | kTeLineWrapped | kTeLineTabEnd | kTeLineSpecialEnd
                                             | kTeLineHidden | kTeLineRightToLeft | kTeLineOpen;
    if ((before.flags & (kTeLineFirst | kTeLineValid | kTeLineEnd)) != (kTeLineFirst | kTeLineValid | kTeLineEnd)
        || (before.flags & kEndsOtherwise) != 0)
        return false;
    const std::int32_t from = before.offset;
    const std::int32_t next = lines[restart].offset;
    if (from >= next || next >= inserted || inserted > Length(block))
        return false;
    // The widest room: the widest area rectangle, with what margins the
    // line's page gives (a negative one widens it), less the line's indents.
    const std::int32_t rects = TeBlockCount(r.page_area) - 1;
    if (rects <= 0)
        return false;
    const TeRect* areas = TeBlockPtr<TeRect>(r.page_area) + 1;
    std::int64_t widest = 0;
    for (std::int32_t i = 0; i < rects; ++i)
        widest = std::max<std::int64_t>(widest, std::int64_t{areas[i].right} - areas[i].left);
    if ((r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0) {
        std::int32_t margins[4] = {0, 0, 0, 0};
        const auto page = static_cast<std::int32_t>(before.area_index / static_cast<std::uint32_t>(rects)) + 1;
        TeCallProc<TeNewPageHook>(r.hooks.procs[kTeHookNewPage], record, page, margins);
        widest -= std::min(0, margins[1]);
        widest -= std::min(0, margins[3]);
    }
    TeRect room{0, 0, 0, static_cast<std::int32_t>(std::min<std::int64_t>(widest, INT32_MAX / 2))};
    // Left on the line before: the build walks on from there to the line it
    // starts with, and nothing before reads the walker (walking back to the
    // block's start and out again crossed every run before the edit twice).
    TeWalkFarTo(build.walker, block.start + from);
    TeIndentLine(record, room, build.walker, before, from == 0);
    widest = std::int64_t{room.right} - room.left;
    const std::int32_t* positions = build.state.positions_base;
    const std::uint16_t* classes = build.state.classes_base;
    if (positions == nullptr || classes == nullptr)
        return false;
    for (std::int32_t k = from + 1; k < inserted; ++k) {
        if ((classes[k - 1] & kTeClassTab) != 0)
            return false;
        if (std::int64_t{positions[k]} - positions[from] > widest)
            return true;
    }
    return false;
}

struct BuildResult {
    std::int16_t code;
    std::int32_t first;
    std::int32_t end;
};

// Builds one block in full (or from its first changed line).
BuildResult BuildBlock(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change)
{
    // Told to this build alone, however it goes.
    const std::int32_t inserted = TakeInsertedOffset(record, blockIndex);
    TeTextBlock& block = BlockAt(record, blockIndex);
    if ((block.flags & kTeBlockFromScratch) != 0)
        block.flags = kTeBlockRebuild;
    if (change != nullptr)
        *change = TeLayoutChange{};
    const std::int32_t textSize = TeRecordOf(record).text_size;
    const bool lastOfText = blockIndex == BlockCount(record) - 1;
    BlockBuild build(record);
    BeginBuild(build, block);
    TeLineState& st = build.state;
    TeDocRecord& r = TeRecordOf(record);
    // A page break forced at a line start is taken (and cleared) when that
    // line is fitted; a build started again must take it again.
    const std::int32_t forcedBreak = r.page_break_offset;
    const std::int32_t length = Length(block);
    BuildResult result{kTeLayoutFull, block.start, block.end};
    bool giveUp = false;
    bool restMoved = false;
    // Where re-placed lines below the build came out as they were: -1 at
    // the block's end.
    std::int32_t restEnd = -1;
    block.text_flags |= kTeTextBuilding;
    try {
        if (length == 0 || EveryRunHidden(record, block)) {
            TakePositions(build, block, false);
            StartBlockLines(build, blockIndex, 0);
            BuildEmptyLine(record, st);
            if (length != 0) {
                TeLineRecord& line = *Lines(block);
                line.flags = 0x0E02 | kTeLineEnd;
                const TeRect corner{block.bounds.top, block.bounds.left, block.bounds.top, block.bounds.left};
                block.bounds = corner;
                block.last_line.bounds = corner;
                block.last_line.flags = line.flags;
                Lines(block)[0].bounds = corner;
                Lines(block)[1].offset = static_cast<std::uint16_t>(length);
                Lines(block)[1].bounds = corner;
                block.flags |= kTeBlockHidden;
                SetChange(change, block.start, textSize, 0, 0);
            } else {
                block.flags = static_cast<std::uint16_t>(block.flags & ~kTeBlockHidden);
                SetChange(change, block.start, block.end, 1, 1);
            }
            TeSetBlockCount(block.lines, 2);
            result.code = kTeLayoutEmpty;
        } else {
            block.flags = static_cast<std::uint16_t>(block.flags & ~kTeBlockHidden);
            const bool partial = (block.flags & kTeBlockLinesValid) != 0 && (block.flags & kTeBlockMoved) == 0;
            std::int32_t restart = 0;
            std::int32_t edited = 0;
            OldLines oldLines;
            std::vector<TeLineRecord>& old = oldLines.Lines();
            block.bounds = TeRect{};
            block.flags = static_cast<std::uint16_t>(block.flags & ~(kTeBlockOverflow | kTeBlockOpenEnd));
            TakePositions(build, block, partial);
            if (partial) {
                const TeLineRecord* lines = Lines(block);
                const std::int32_t term = TerminatorIndex(block);
                std::int32_t invalid = 0;
                while (invalid < term && (lines[invalid].flags & kTeLineValid) != 0)
                    ++invalid;
                restart = std::min(invalid, term);
                while (restart > 0 && (lines[restart].flags & kTeLineFirst) == 0)
                    --restart;
                // The line before, in the same paragraph, may take up what a
                // break or a shorter first word leaves of the edited line.
                edited = restart;
                if (restart > 0 && restart < term && (lines[restart].flags & kTeLineParagraphStart) == 0
                    && !LineBeforeStands(record, build, block, restart, inserted)) {
                    --restart;
                    while (restart > 0 && (lines[restart].flags & kTeLineFirst) == 0)
                        --restart;
                }
                // Back over a line that sends the next one to another area.
                while (restart > 0) {
                    TeLineState probe{};
                    probe.block = &block;
                    if (!TeBreaksToNextArea(record, probe, lines[restart - 1].flags, lines[restart].offset))
                        break;
                    --restart;
                    while (restart > 0 && (lines[restart].flags & kTeLineFirst) == 0)
                        --restart;
                }
                UnionLine(block.bounds, lines, restart);
                old.assign(lines + restart, lines + term + 1);
            }
            const std::int32_t restartOffset = partial ? old.front().offset : 0;
            StartBlockLines(build, blockIndex, restart);
            if (st.paged == 0 && st.area_index >= st.last_area_index && st.saved_area_bottom < st.available.top
                && restart == 0 && (r.doc_info.flags & kTeInfoLayoutBelowArea) == 0) {
                // Below the bottom of a growing area: one placeholder line.
                TeSetBlockCount(block.lines, 2);
                TeLineRecord* lines = Lines(block);
                const TeRect bounds = st.area_bounds;
                const TeRect place{st.saved_area_bottom + 1, bounds.left, st.saved_area_bottom + 2, bounds.right};
                lines[0] = TeLineRecord{0, 0, 0, 0x8C00, static_cast<std::uint32_t>(st.area_index), place};
                lines[1] = TeLineRecord{static_cast<std::uint16_t>(length), 0, 0, kTeLineTerminator,
                                        static_cast<std::uint32_t>(st.area_index), place};
                block.bounds = place;
                block.last_line = lines[0];
                block.flags |= kTeBlockOverflow;
                SetChange(change, block.start, textSize, -1, -1);
                result.code = kTeLayoutOverflow;
            } else {
                PlaceCursor(st, restart);
                st.positions = st.positions_base + restartOffset;
                st.classes = st.classes_base + restartOffset;
                const bool fromBlockStart = restart == 0;
                const std::int32_t before = st.area_index;
                TakePendingBreak(record, st, restartOffset);
                // A build from the edited line finds its runs by search, not
                // by stepping over every run before it in the block.
                TeWalkFarTo(build.walker, block.start + restartOffset);
                std::int32_t done = restartOffset;
                std::int32_t editedStart = restartOffset;
                std::int32_t linesBuilt = 0;
                std::int32_t segments = 0;
                std::size_t oi = 0;
                bool matched = false;
                // Where widths do not change from one area rectangle to the
                // next, a paragraph that the edit did not touch keeps its
                // breaks: from the first one the old records are re-placed.
                // Once a forced page break was taken, the lines after it
                // are re-placed as after an edit.
                const bool keepBreaks = partial && TeIsEmptyShape(r.exclusion_area)
                                        && (TeShapeKind(r.page_area) & (kTeShapeWidthsDiffer | kTeShapeTouching)) == 0
                                        && (r.attributes & kTeAttrFixedHeight) == 0;
                // One past the last hidden old line: re-placing starts after it.
                // Found when first asked: a key's line mostly ends where it did.
                std::optional<std::size_t> hiddenEnd;
                const auto pastHidden = [&](std::size_t k) {
                    if (!hiddenEnd) {
                        hiddenEnd = 0;
                        for (std::size_t h = 0; h < old.size(); ++h) {
                            if (old[h].flags != kTeLineTerminator && (old[h].flags & kTeLineHidden) != 0)
                                hiddenEnd = h + 1;
                        }
                    }
                    return k >= *hiddenEnd;
                };
                while (done < length) {
                    const std::int32_t firstIndex = CursorIndex(st);
                    MeasureLineAhead(build, done);
                    BuildOneLine(record, st, done);
                    const TeLineRecord* line = TeBlockPtr<TeLineRecord>(st.lines_block) + firstIndex;
                    UnionLine(block.bounds, line, st.segments);
                    const std::uint32_t area = line->area_index;
                    const std::int32_t bottom = st.line.bottom;
                    ++linesBuilt;
                    segments += st.segments;
                    const std::int32_t lineStart = done;
                    done += st.chars_taken;
                    if (st.chars_taken <= 0)
                        done = length;
                    if (lineStart == restartOffset && partial && edited > restart
                        && old[static_cast<std::size_t>(edited - restart)].offset == done
                        && st.segments == edited - restart && line->bounds == old.front().bounds) {
                        // The line before the edited one came out as it was:
                        // the change starts with the edited line.
                        linesBuilt = 0;
                        segments = 0;
                        editedStart = done;
                    }
                    const std::int32_t lineSegments = st.segments;
                    TeNextLine(record, st);
                    if (!partial)
                        continue;
                    while (oi + 1 < old.size() && old[oi].offset < done)
                        ++oi;
                    const TeLineRecord& o = old[oi];
                    // A build started above a line that opens an area (a new
                    // page paragraph's) meets valid old lines before the
                    // edited one: the rest is where it was only from there.
                    const bool pastEdit = oi >= static_cast<std::size_t>(edited - restart);
                    if (oi + 1 < old.size() && pastEdit && o.flags != kTeLineTerminator
                        && (o.flags & 0x0C00) == 0x0C00 && o.offset == done
                        && ((o.area_index == area && o.bounds.top == bottom)
                            || (r.page_break_offset <= 0
                                && EndsAsItWas(TeBlockPtr<TeLineRecord>(st.lines_block) + firstIndex, lineSegments,
                                               old, oi))
                            || KeepsForcedPageStart(record, old, oi, area, bottom, st.line_flags))) {
                        // The rest of the block is where it was.
                        const std::int32_t at = CursorIndex(st);
                        const auto rest = static_cast<std::int32_t>(old.size() - oi);
                        TeSetBlockCount(block.lines, at + rest);
                        TeLineRecord* lines = Lines(block);
                        std::copy(old.begin() + static_cast<std::ptrdiff_t>(oi), old.end(), lines + at);
                        UnionLine(block.bounds, lines + at, rest - 1);
                        std::int32_t visible = at + rest - 2;
                        while (visible > 0 && (lines[visible].flags & kTeLineHidden) != 0)
                            --visible;
                        block.last_line = lines[visible];
                        block.flags |= kTeBlockBuilt;
                        if ((lines[at + rest - 2].flags & kTeLineOpen) != 0)
                            block.flags |= kTeBlockOpenEnd;
                        else if (!lastOfText)
                            block.flags |= 0xC000;
                        matched = true;
                        break;
                    }
                    if (keepBreaks && pastEdit && r.page_break_offset <= 0 && oi + 1 < old.size()
                        && o.flags != kTeLineTerminator
                        && (o.flags & (kTeLineValid | kTeLineFirst | kTeLineParagraphStart))
                               == (kTeLineValid | kTeLineFirst | kTeLineParagraphStart)
                        && o.offset == done
                        && pastHidden(oi)) {
                        const std::int32_t at = CursorIndex(st);
                        const auto rest = static_cast<std::int32_t>(old.size() - oi);
                        TeSetBlockCount(block.lines, at + rest);
                        std::copy(old.begin() + static_cast<std::ptrdiff_t>(oi), old.end(), Lines(block) + at);
                        std::int32_t firstMoved = -1;
                        std::int32_t stoppedAt = -1;
                        const std::int32_t areaBefore = oi > 0 ? static_cast<std::int32_t>(old[oi - 1].area_index) : -1;
                        // The old records end at their one terminator, after the
                        // lines built: no walk finds it.
                        if (ReplaceFrom(build, at, at + rest - 1, areaBefore, block.bounds, firstMoved, &stoppedAt)
                            == ShiftOutcome::kRebuild) {
                            giveUp = true;
                            break;
                        }
                        const TeLineRecord* lines = Lines(block);
                        block.flags |= kTeBlockBuilt;
                        if ((lines[at + rest - 2].flags & kTeLineOpen) != 0)
                            block.flags |= kTeBlockOpenEnd;
                        else if (!lastOfText)
                            block.flags |= 0xC000;
                        restMoved = firstMoved >= 0;
                        if (restMoved) {
                            // Re-placing stopped at a page that opens where
                            // it did: the lines from there on stand, and so
                            // do the page starts the rules forced among them
                            // (a range kept together may reach back over it).
                            std::int32_t moved = at + rest - 1;
                            if (stoppedAt >= 0 && !TeAnyFormatKeepsTogether(record)) {
                                moved = stoppedAt;
                                restEnd = lines[stoppedAt].offset;
                            }
                            // Reported as the lines they stand for, as if
                            // built again.
                            for (std::int32_t k = at; k < moved; ++k)
                                linesBuilt += (lines[k].flags & kTeLineEnd) != 0 ? 1 : 0;
                            segments += moved - at;
                        }
                        matched = true;
                        break;
                    }
                }
                if (giveUp) {
                    // Built again from scratch below.
                } else if (!matched) {
                    FinishBlockLines(record, st, lastOfText);
                    TeSetBlockCount(block.lines, CursorIndex(st) + 1);
                }
                if (partial) {
                    const std::int32_t lineFirst = block.start + editedStart;
                    const std::int32_t firstRecord = restart + (editedStart == restartOffset ? 0 : edited - restart);
                    result.code = kTeLayoutPartial;
                    result.first = lineFirst;
                    result.end = !restMoved ? block.start + done : restEnd >= 0 ? block.start + restEnd : block.end;
                    SetChange(change, lineFirst, result.end, static_cast<std::int16_t>(std::min(linesBuilt, 0x7FFF)),
                              static_cast<std::int16_t>(std::min(segments, 0x7FFF)));
                    if (change != nullptr && linesBuilt == 1) {
                        const TeLineRecord* lines = Lines(block);
                        for (std::int32_t i = firstRecord; i < firstRecord + segments; ++i)
                            change->flags |= lines[i].flags & kTeLineTabEnd;
                    }
                } else {
                    SetChange(change, block.start, textSize, -1, -1);
                    if (fromBlockStart && blockIndex > 0 && st.area_index != before && change != nullptr)
                        change->first = BlockAt(record, blockIndex - 1).start;
                }
            }
        }
        EndBlockLines(build);
    } catch (...) {
        build.Release();
        // Records may be half written: the next rebuild starts afresh.
        block.flags = static_cast<std::uint16_t>((block.flags & ~kTeBlockLinesValid) | kTeBlockRebuild);
        block.text_flags = static_cast<std::uint16_t>(block.text_flags & ~kTeTextBuilding);
        throw;
    }
    build.Release();
    if (giveUp) {
        // Fitting wants a line built again: the whole block is.
        if (forcedBreak > 0)
            TeRecordOf(record).page_break_offset = forcedBreak;
        TeTextBlock& again = BlockAt(record, blockIndex);
        again.flags = static_cast<std::uint16_t>((again.flags & ~kTeBlockLinesValid) | kTeBlockRebuild);
        again.text_flags = static_cast<std::uint16_t>(again.text_flags & ~kTeTextBuilding);
        return BuildBlock(record, blockIndex, change);
    }
    return result;
}

// Blocks of a fixed-height record: positions from counts, nothing measured.
void ComputeFixedBlock(TeMemRef record, std::int32_t blockIndex)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeStyleRecord& firstStyle = *TeBlockPtr<TeStyleRecord>(r.style_records);
    const std::int32_t height = firstStyle.ascent + firstStyle.descent + firstStyle.leading;
    TeCountBlockLines(record, blockIndex);
    TeTextBlock& block = BlockAt(record, blockIndex);
    const TeRect area = TeGetShapeBounds(r.page_area);
    TeRect bounds = area;
    bounds.top = blockIndex == 0 ? area.top : BlockAt(record, blockIndex - 1).bounds.bottom;
    bounds.bottom = bounds.top + block.paragraph_count * height;
    block.bounds = bounds;
    block.last_line = TeLineRecord{};
    block.last_line.flags = kTeBlockCountLines;
    block.last_line.bounds = TeRect{bounds.bottom - height, bounds.left, bounds.bottom, bounds.right};
}

void UpdateTextExtent(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t count = BlockCount(record);
    if (count == 0)
        return;
    r.doc_extent.top = BlockAt(record, 0).bounds.top;
    r.doc_extent.bottom = BlockAt(record, count - 1).bounds.bottom;
}

bool Dirty(const TeTextBlock& block)
{
    return (block.flags & (kTeBlockRebuild | kTeBlockMoved)) != 0;
}

} // namespace

std::int32_t TeMinimumLineWidth(TeMemRef record)
{
    return TeGlobalsOfRecord(record).machine.third_limit;
}

bool TeBreaksToNextArea(TeMemRef record, const TeLineState& state, std::uint16_t lineFlags, std::int32_t nextOffset)
{
    const TeDocRecord& r = TeRecordOf(record);
    if ((r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoNoStretchLastPage)) == 0)
        return false;
    if ((lineFlags & (kTeLineColumnBreak | kTeLinePageBreak)) != 0)
        return true;
    if ((lineFlags & kTeLineEndsParagraph) == 0)
        return false;
    const std::int32_t at = (state.block != nullptr ? state.block->start : 0) + nextOffset;
    if (at == 0 || at >= r.text_size)
        return false;
    const TeParInfo* par = TeGetParFormatAt(record, at);
    const bool newArea = (par->par_flags & kParNewArea) != 0;
    TeUnlockBlock(TeRecordOf(record).par_records);
    return newArea;
}

void TeSetAreaIndex(TeMemRef record, TeLineState& state, std::int32_t index)
{
    if (state.areas_per_page == 0)
        index = std::clamp(index, 0, state.last_area_index);
    index = std::max(index, 0);
    TePoint offset{0, 0};
    const std::int32_t pattern = state.paged != 0 ? TeRepeatIndex(record, index, &offset) : index;
    state.area_index = index;
    state.area_index_next = index;
    state.area = state.areas + std::clamp(pattern, 0, state.last_area_index);
    state.area_next = state.area;
    state.page_offset[0] = offset.v;
    state.page_offset[1] = offset.h;
}

void TePageAccount(TeMemRef record, TeLineState& state, bool addTopMargin)
{
    if (state.areas_per_page == 0)
        return;
    const std::int32_t page = state.area_index / state.areas_per_page + 1;
    if (page != state.page_number) {
        std::int32_t margins[4] = {0, 0, 0, 0};
        TeCallProc<TeNewPageHook>(TeRecordOf(record).hooks.procs[kTeHookNewPage], record, page, margins);
        state.margin_top = margins[0];
        state.margin_left = margins[1];
        state.margin_bottom = margins[2];
        state.margin_right = margins[3];
        state.page_number = page;
    }
    const std::int32_t within = state.area_index % state.areas_per_page;
    if (within == 0) {
        state.available.left += state.margin_left;
        if (addTopMargin)
            state.available.top += state.margin_top;
    }
    if (within == state.areas_per_page - 1)
        state.available.right -= state.margin_right;
}

void TeSetAvailable(TeMemRef record, TeLineState& state, bool addTopMargin)
{
    state.available = *state.area;
    TeOffsetRect(state.available, state.page_offset[1], state.page_offset[0]);
    TePageAccount(record, state, addTopMargin);
    state.available.bottom = state.page_offset[0] + state.area->bottom - state.margin_bottom;
}

bool TeSkipSmallAreas(TeMemRef record, TeLineState& state)
{
    const std::int32_t minimum = TeMinimumLineWidth(record);
    bool none = true;
    for (int guard = 0; guard < 10000; ++guard) {
        if (state.area->right - state.area->left >= minimum)
            break;
        if (state.areas_per_page == 0 && state.area_index >= state.last_area_index)
            break;
        // A page pattern with no rectangle wide enough takes its first.
        if (state.areas_per_page != 0 && guard >= state.areas_per_page)
            break;
        TeSetAreaIndex(record, state, state.area_index + 1);
        none = false;
    }
    return none;
}

void TeNextLine(TeMemRef record, TeLineState& state)
{
    NextLineAt(record, state, static_cast<std::int32_t>(state.positions - state.positions_base));
}

namespace {

void NextLineAt(TeMemRef record, TeLineState& state, std::int32_t next)
{
    state.fit_result = 0;
    if (TeBreaksToNextArea(record, state, state.line_flags, next)
        && (state.paged != 0 || state.area_index < state.last_area_index)) {
        std::int32_t index = state.area_index + 1;
        if ((state.line_flags & kTeLineColumnBreak) == 0 && state.paged != 0 && state.areas_per_page > 0) {
            while (index % state.areas_per_page != 0)
                ++index;
        }
        TeSetAreaIndex(record, state, index);
        TeSkipSmallAreas(record, state);
        TeSetAvailable(record, state, true);
    } else {
        state.available.top = state.line.bottom;
        state.available.bottom = state.page_offset[0] + state.area->bottom - state.margin_bottom;
    }
    state.available.left = state.margin_left + state.area->left + state.page_offset[1];
    state.available.right = state.area->right - state.margin_right + state.page_offset[1];
    if (state.areas_per_page != 0) {
        const std::int32_t within = state.area_index % state.areas_per_page;
        if (within != 0)
            state.available.left -= state.margin_left;
        if (within != state.areas_per_page - 1)
            state.available.right += state.margin_right;
    }
    state.area_left = state.area->left + state.page_offset[1];
    state.area_right = state.area->right + state.page_offset[1];
    state.area_index_next = state.area_index;
    state.area_next = state.area;
}

} // namespace

void TeRetryLine(TeMemRef record, TeLineState& state)
{
    (void)record;
    state.record[0].offset = state.prev_terminator_offset;
    state.record -= state.segments;
    state.records_free = static_cast<std::uint16_t>(state.records_free + state.segments);
    state.segments = 0;
    state.positions -= state.chars_taken;
    state.classes -= state.chars_taken;
    state.chars_taken = 0;
    state.line_flags = state.prev_line_flags;
    state.page_number = state.page_number_saved;
    const bool firstOfPage = state.areas_per_page == 0 || state.area_index % state.areas_per_page == 0;
    const bool lastOfPage =
        state.areas_per_page == 0 || state.area_index % state.areas_per_page == state.areas_per_page - 1;
    state.available.left = state.area->left + state.page_offset[1] + (firstOfPage ? state.margin_left : 0);
    state.available.right = state.area->right + state.page_offset[1] - (lastOfPage ? state.margin_right : 0);
    state.available.left = std::max(state.available.left, state.area_left);
    state.available.right = std::min(state.available.right, state.area_right);
    // A line built again is mirrored and loses its space before anew.
    if (state.fit_result > 0)
        state.fit_result = static_cast<std::int16_t>(state.fit_result & 0x0001);
}

void TeFitLineToExclusions(TeMemRef record, TeLineRecord* line, TeLineState& state)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t minimum = TeMinimumLineWidth(record);
    if (!TeIsEmptyShape(r.exclusion_area) && state.exclusion_hits != kTeNoBlock) {
        TeWalkTo(*state.walker, state.block->start + line->offset);
        const bool right = state.walker->paragraph->alignment == 2;
        const std::int32_t key = state.block->start + line->offset;
        TeRect strip = line->bounds;
        if (right)
            strip.left = strip.right - minimum;
        else
            strip.right = strip.left + minimum;
        std::int32_t lowest = 0;
        if (TeExclusionGaps(record, strip, minimum, lowest, key, state.exclusion_hits) > 0) {
            // The first gap wide enough from the start side takes the line.
            TeRect wide = line->bounds;
            wide.left = right ? state.available.left : std::min(line->bounds.left, state.available.right);
            wide.right = right ? std::max(line->bounds.right, state.available.left) : state.available.right;
            std::int32_t ignored = 0;
            const std::int32_t spans = TeExclusionGaps(record, wide, 0, ignored, key, state.exclusion_hits);
            std::vector<TeRect> hits(TeBlockPtr<TeRect>(state.exclusion_hits),
                                     TeBlockPtr<TeRect>(state.exclusion_hits) + std::max(spans, 0));
            std::int32_t dh = 0;
            bool found = false;
            if (right) {
                std::sort(hits.begin(), hits.end(), [](const TeRect& a, const TeRect& b) { return a.right > b.right; });
                std::int32_t edge = state.available.right;
                for (const TeRect& hit : hits) {
                    if (edge - hit.right >= minimum) {
                        found = true;
                        break;
                    }
                    edge = std::min(edge, hit.left);
                }
                found = found || edge - state.available.left >= minimum;
                dh = edge - line->bounds.right;
            } else {
                std::int32_t edge = line->bounds.left;
                for (const TeRect& hit : hits) {
                    if (hit.left - edge >= minimum) {
                        found = true;
                        break;
                    }
                    edge = std::max(edge, hit.right);
                }
                found = found || state.available.right - edge >= minimum;
                dh = edge - line->bounds.left;
            }
            const std::int32_t dv = found ? 0 : std::max(lowest - line->bounds.top, 0);
            if (!found)
                dh = 0;
            TeOffsetRect(line->bounds, dh, dv);
            TeOffsetRect(state.line, dh, dv);
        }
    }
    if (r.text_size == 0)
        return;
    TeWalkTo(*state.walker, state.block->start + line->offset);
    if (RightToLeftParagraph(record, state.walker->paragraph))
        TeMirrorLines(state.area_bounds, line, 1);
    const std::int32_t bottom = state.page_offset[0] + state.area->bottom;
    if (line->bounds.bottom > bottom && (r.doc_info.flags & kTeInfoNoExclusionMove) == 0
        && (state.paged != 0 || state.area_index < state.last_area_index)) {
        const TeRect old = state.available;
        TeSetAreaIndex(record, state, state.area_index + 1);
        state.available = *state.area;
        TeOffsetRect(state.available, state.page_offset[1], state.page_offset[0]);
        const std::int32_t dv = state.available.top - old.top;
        const std::int32_t dh = state.available.left - old.left;
        TeOffsetRect(line->bounds, dh, dv);
        TeOffsetRect(state.line, dh, dv);
        line->area_index = static_cast<std::uint32_t>(state.area_index);
    }
}

void TeCountBlockLines(TeMemRef record, std::int32_t blockIndex)
{
    TeTextBlock& block = BlockAt(record, blockIndex);
    std::int32_t linesBefore = 0;
    std::int32_t parsBefore = 0;
    if (blockIndex > 0) {
        const TeTextBlock& prev = BlockAt(record, blockIndex - 1);
        linesBefore = prev.lines_before + prev.line_count;
        parsBefore = prev.paragraphs_before + prev.paragraph_count;
    }
    block.lines_before = linesBefore;
    block.paragraphs_before = parsBefore;
    std::int32_t lines = 0;
    std::int32_t paragraphs = 0;
    if (Length(block) != 0 && (block.flags & kTeBlockHidden) == 0) {
        if ((block.flags & (kTeBlockRebuild | kTeBlockNeverBuilt)) != 0
            || (TeRecordOf(record).attributes & kTeAttrFixedHeight) != 0) {
            TeCallProc<TeLoadTextHook>(TeRecordOf(record).hooks.procs[kTeHookLoadText], record, &block);
            const std::uint8_t cr = static_cast<std::uint8_t>(TeGlobalsOfRecord(record).machine.chars[kTeCharParagraph]);
            paragraphs = TeCountCharInBlock(block, cr);
            // The text's last paragraph counts without its paragraph mark.
            const bool last = blockIndex == BlockCount(record) - 1;
            if (last && block.text != kTeNoBlock && TeBlockPtr<std::uint8_t>(block.text)[Length(block) - 1] != cr)
                ++paragraphs;
            lines = paragraphs;
        } else {
            const TeLineRecord* records = Lines(block);
            const std::int32_t term = TerminatorIndex(block);
            for (std::int32_t i = 0; i < term; ++i) {
                const std::uint16_t f = records[i].flags;
                if ((f & (kTeLineFirst | kTeLineParagraphStart)) == 0 || (f & kTeLineHidden) != 0)
                    continue;
                if (records[i + 1].offset <= records[i].offset && records[i + 1].flags != kTeLineTerminator)
                    continue;
                ++lines;
                if ((f & kTeLineParagraphStart) != 0)
                    ++paragraphs;
            }
        }
    }
    block.line_count = static_cast<std::uint16_t>(std::min(lines, 0xFFFF));
    block.paragraph_count = static_cast<std::uint16_t>(std::min(paragraphs, 0xFFFF));
    block.flags = static_cast<std::uint16_t>(block.flags & ~kTeBlockCountLines);
}

void TeBlockBoundsFromLines(TeMemRef record, std::int32_t blockIndex)
{
    TeTextBlock& block = BlockAt(record, blockIndex);
    const TeRect area = TeGetShapeBounds(TeRecordOf(record).page_area);
    if ((block.flags & kTeBlockFromScratch) != 0) {
        TeMirrorRect(area, block.bounds);
    } else {
        TeWalk walk(record, block.start, true);
        TeLineRecord* lines = Lines(block);
        const std::int32_t term = TerminatorIndex(block);
        TeRect bounds = block.bounds;
        bounds.left = bounds.right;
        std::int32_t i = 0;
        while (i < term) {
            std::int32_t e = i;
            while (e < term - 1 && (lines[e].flags & kTeLineEnd) == 0)
                ++e;
            TeWalkTo(*walk, block.start + lines[i].offset);
            if (walk->paragraph->direction == 0)
                TeMirrorLines(area, lines + i, e - i + 1);
            for (std::int32_t k = i; k <= e; ++k)
                TeExtendRect(bounds, lines[k].bounds, bounds);
            i = e + 1;
        }
        block.bounds = bounds;
        if (term > 0)
            block.last_line = lines[term - 1];
    }
    ForgetPlacing(block);
    block.flags = static_cast<std::uint16_t>(block.flags & ~kTeBlockMirror);
}

namespace {

// The state for re-placing a block's lines: no measuring, no pending
// records; the walker answers paragraph formats.
void BeginShift(BlockBuild& build, TeTextBlock& block)
{
    const TeMemRef record = build.record;
    TeLineState& st = build.state;
    st = TeLineState{};
    st.block = &block;
    TeStartWalk(record, block.start, &build.walker, true);
    build.walking = true;
    st.walker = &build.walker;
    st.lines_block = block.lines;
    TeMemGlobals& memory = TeGlobalsOf(record);
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    st.exclusion_hits = TeNewBlock(memory, sizeof(TeRect), 0, 8, false);
    st.area_bounds = TeGetShapeBounds(TeRecordOf(record).page_area);
}

// What the paragraph formats of a record ask of re-placed lines.
struct FormatNeeds {
    bool spaceBefore = false; // some format drops its space before at an area's top
    bool newArea = false;     // some format starts its paragraph in a new area
};

FormatNeeds NeedsOf(TeMemRef record)
{
    FormatNeeds needs;
    const TeMemRef formats = TeRecordOf(record).par_records;
    const std::int32_t n = TeBlockCount(formats);
    const TeParInfo* all = TeBlockPtr<TeParInfo>(formats);
    for (std::int32_t i = 0; i < n; ++i) {
        const TeParInfo& par = all[i];
        if (par.space_before != 0 && (par.par_flags & kParNewArea) == 0)
            needs.spaceBefore = true;
        if ((par.par_flags & kParNewArea) != 0)
            needs.newArea = true;
    }
    return needs;
}

// The top a line starts at on the area rectangle index, margins included.
std::int32_t AreaTop(TeMemRef record, const TeLineState& st, std::int32_t index)
{
    TeLineState probe = st;
    TeSetAreaIndex(record, probe, index);
    TeSetAvailable(record, probe, true);
    return probe.available.top;
}

std::int32_t AreaLeft(TeMemRef record, const TeLineState& st, std::int32_t index)
{
    TeLineState probe = st;
    TeSetAreaIndex(record, probe, index);
    return probe.area->left + probe.page_offset[1];
}

// Re-places the records of a block from index from (a line's first) on,
// keeping their breaks, with the state standing where that line goes: a
// line that still fits where the one before ends moves there; one that
// does not is handed to line fitting, which sends it to the next area
// rectangle. areaBefore: the area the line before from stood on when these
// records were placed (-1: not known). Under the text's own page rules,
// re-placing stops at a line that opened a page and comes out where it was:
// the lines after it stand as they were placed after it, with the page
// starts the rules forced among them, which re-placing would take back for
// the rules to force again, page after page. bounds gathers the re-placed
// records; firstMoved gets the offset of the first line that moved, and
// stoppedAt the record that re-placing stopped at (-1: none). term: the
// block's terminator record (TerminatorIndex), which the callers know.
// Answers kRebuild, the lines then to be built, when fitting asks for a
// line to be built again.
ShiftOutcome ReplaceFrom(BlockBuild& build, std::int32_t from, std::int32_t term, std::int32_t areaBefore,
                         TeRect& bounds, std::int32_t& firstMoved, std::int32_t* stoppedAt)
{
    const TeMemRef record = build.record;
    TeLineState& st = build.state;
    TeTextBlock& block = *st.block;
    // One look-up of the records: only line fitting could move them.
    TeLineRecord* lines = Lines(block);
    const FormatNeeds needs = NeedsOf(record);
    const TeProcId fitter = TeRecordOf(record).hooks.procs[kTeHookLineFit];
    const bool keepsPageStarts = OwnRulesForcePageStarts(TeRecordOf(record));
    std::int32_t oldArea = -1;
    std::int32_t oldAreaLeft = 0;
    std::int32_t oldAreaTop = 0;
    std::int32_t i = from;
    while (i < term) {
        std::int32_t e = i;
        while (e < term - 1 && (lines[e].flags & kTeLineEnd) == 0)
            ++e;
        const std::int32_t count = e - i + 1;
        const std::int32_t next = lines[e + 1].offset;
        const TeLineRecord was = lines[i];
        std::int32_t height = was.bounds.bottom - was.bounds.top;
        if (static_cast<std::int32_t>(was.area_index) != oldArea) {
            oldArea = static_cast<std::int32_t>(was.area_index);
            oldAreaLeft = AreaLeft(record, st, oldArea);
            if (needs.spaceBefore)
                oldAreaTop = AreaTop(record, st, oldArea);
        }
        // A paragraph's first line that opened an area without its space
        // before gets it back; fitting takes it off again where it must.
        // The area's top is asked first: most lines do not open one.
        if (needs.spaceBefore && (was.flags & kTeLineParagraphStart) != 0 && block.start + was.offset != 0
            && was.bounds.top == oldAreaTop) {
            TeWalkTo(*st.walker, block.start + was.offset);
            const TeParInfo& par = *st.walker->paragraph;
            if (par.space_before > 0 && (par.par_flags & kParNewArea) == 0
                && !TeBreaksToNextArea(record, st, st.line_flags, was.offset))
                height += par.space_before;
        }
        const std::int32_t dv = st.available.top - was.bounds.top;
        const std::int32_t dh = st.area->left + st.page_offset[1] - oldAreaLeft;
        TeRect extent{};
        for (std::int32_t k = i; k <= e; ++k) {
            TeOffsetRect(lines[k].bounds, dh, dv);
            lines[k].bounds.bottom = lines[k].bounds.top + height;
            lines[k].area_index = static_cast<std::uint32_t>(st.area_index);
            // The first segment starts the extent as a union with nothing would.
            if (k == i)
                extent = lines[k].bounds;
            else
                UnionInto(extent, lines[k].bounds);
        }
        st.line = extent;
        const std::int32_t usable = st.page_offset[0] + st.area_next->bottom - st.margin_bottom;
        const bool fits = st.line.bottom <= usable && extent.left >= st.area->left + st.page_offset[1]
                          && extent.right <= st.area->right + st.page_offset[1];
        if (!fits) {
            if (next == was.offset) {
                // The empty line after the text's last break goes on as
                // building puts it: to the next rectangle when it passes
                // the bottom of its own.
                const std::int32_t bottom = st.page_offset[0] + st.area->bottom;
                if (st.line.bottom > bottom && (TeRecordOf(record).doc_info.flags & kTeInfoNoExclusionMove) == 0
                    && (st.paged != 0 || st.area_index < st.last_area_index)) {
                    const TeRect before = st.available;
                    TeSetAreaIndex(record, st, st.area_index + 1);
                    st.available = *st.area;
                    TeOffsetRect(st.available, st.page_offset[1], st.page_offset[0]);
                    for (std::int32_t k = i; k <= e; ++k) {
                        TeOffsetRect(lines[k].bounds, st.available.left - before.left, st.available.top - before.top);
                        lines[k].area_index = static_cast<std::uint32_t>(st.area_index);
                    }
                }
            } else {
                st.record = lines + e + 1;
                st.segments = static_cast<std::uint16_t>(count);
                st.chars_taken = next - was.offset;
                st.fit_result = 0x0100; // already ordered and mirrored when built
                st.page_number_saved = st.page_number;
                TeWalkTo(*st.walker, block.start + was.offset);
                if (TeCallProc<TeLineFitHook>(fitter, record, &st) == 0)
                    return ShiftOutcome::kRebuild;
            }
            lines = Lines(block);
        }
        const TeLineRecord& now = lines[i];
        if (firstMoved < 0 && (now.bounds != was.bounds || now.area_index != was.area_index))
            firstMoved = was.offset;
        UnionLine(bounds, lines + i, count);
        if (keepsPageStarts && areaBefore >= 0 && static_cast<std::int32_t>(was.area_index) != areaBefore
            && now.area_index == was.area_index && now.bounds == was.bounds) {
            UnionLine(bounds, lines + e + 1, term - e - 1);
            if (stoppedAt != nullptr)
                *stoppedAt = i;
            break;
        }
        areaBefore = static_cast<std::int32_t>(was.area_index);
        st.line_flags = lines[e].flags;
        st.line.bottom = lines[i].bounds.bottom;
        if (needs.newArea || (st.line_flags & (kTeLineColumnBreak | kTeLinePageBreak)) != 0) {
            NextLineAt(record, st, next);
        } else {
            // No break to another area can follow: the next line starts below.
            st.available.top = st.line.bottom;
        }
        i = e + 1;
    }
    if (term > 0) {
        const TeLineRecord& last = lines[term - 1];
        lines[term].bounds = TeRect{last.bounds.bottom, last.bounds.right, last.bounds.bottom, last.bounds.right};
        lines[term].area_index = last.area_index;
        block.last_line = last;
    }
    return ShiftOutcome::kMoved;
}

// Re-places the lines of a block in a paged or many-rectangle area one by
// one, keeping their breaks: a line that still fits where the one before
// ends moves there; one that does not is handed to line fitting, which
// sends it to the next area rectangle. Answers kRebuild, the lines then to
// be built from scratch, when a line must be broken again (another width,
// hidden lines). Lines of either direction move as built: their pieces
// were ordered and mirrored once.
ShiftOutcome ReplaceLines(BlockBuild& build, std::int32_t blockIndex, TeLayoutChange* change)
{
    const TeMemRef record = build.record;
    TeLineState& st = build.state;
    TeTextBlock& block = *st.block;
    StartBlockLines(build, blockIndex, 0);
    const std::int32_t term = TerminatorIndex(block);
    const TeLineRecord* lines = Lines(block);
    for (std::int32_t i = 0; i < term; ++i) {
        if ((lines[i].flags & kTeLineHidden) != 0)
            return ShiftOutcome::kRebuild;
    }
    if (block.start != 0 && TeBreaksToNextArea(record, st, st.line_flags, 0)) {
        st.line = st.prev_line_bounds;
        NextLineAt(record, st, 0);
    }
    TeRect bounds{};
    std::int32_t firstMoved = -1;
    if (ReplaceFrom(build, 0, term, -1, bounds, firstMoved) == ShiftOutcome::kRebuild)
        return ShiftOutcome::kRebuild;
    block.bounds = bounds;
    if (firstMoved < 0) {
        if (change != nullptr)
            *change = TeLayoutChange{};
        return ShiftOutcome::kUnchanged;
    }
    SetChange(change, block.start + firstMoved, block.end, 0, 0);
    return ShiftOutcome::kMoved;
}

// Re-places a moved block; answers whether its lines came out where they
// were.
bool ShiftBlock(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change)
{
    TeTextBlock& block = BlockAt(record, blockIndex);
    const TeDocRecord& r = TeRecordOf(record);
    const bool paged = (r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0;
    bool prevOpen = false;
    if (blockIndex > 0)
        prevOpen = (BlockAt(record, blockIndex - 1).last_line.flags & kTeLineOpen) != 0;
    // A forced page break is taken by building the lines again.
    const bool rebuild = prevOpen || (block.flags & kTeBlockLinesValid) == 0 || (block.flags & kTeBlockOverflow) != 0
                         || (block.flags & kTeBlockHidden) != 0 || Length(block) == 0 || r.page_break_offset != 0;
    ShiftOutcome outcome = ShiftOutcome::kRebuild;
    if (!rebuild) {
        BlockBuild build(record);
        BeginShift(build, block);
        try {
            if (paged || TeShapeRectCount(r.page_area) > 1) {
                outcome = ReplaceLines(build, blockIndex, change);
            } else {
                StartBlockLines(build, blockIndex, 0);
                TeLineRecord* lines = Lines(block);
                const std::int32_t term = TerminatorIndex(block);
                const std::int32_t dv = build.state.available.top - lines[0].bounds.top;
                if (dv != 0) {
                    for (std::int32_t i = 0; i <= term; ++i)
                        TeOffsetRect(lines[i].bounds, 0, dv);
                    TeOffsetRect(block.last_line.bounds, 0, dv);
                    SetChange(change, block.start, block.end, 0, 0);
                    outcome = ShiftOutcome::kMoved;
                } else {
                    if (change != nullptr)
                        *change = TeLayoutChange{};
                    outcome = ShiftOutcome::kUnchanged;
                }
                // The bounds were only estimated while the block waited.
                block.bounds = TeRect{};
                UnionLine(block.bounds, lines, term);
            }
            EndBlockLines(build);
        } catch (...) {
            build.Release();
            throw;
        }
        build.Release();
    }
    if (outcome == ShiftOutcome::kRebuild) {
        // Lines that change width or cannot move as they are are built again.
        TeTextBlock& again = BlockAt(record, blockIndex);
        again.flags = static_cast<std::uint16_t>((again.flags & ~kTeBlockLinesValid) | kTeBlockRebuild);
        BuildBlock(record, blockIndex, change);
        return false;
    }
    return outcome == ShiftOutcome::kUnchanged;
}

// After a moved block came out where it was, the blocks after it that only
// waited to move and whose records follow on from the block before are
// where they were too.
void SettleMovedBlocks(TeMemRef record, std::int32_t from)
{
    const std::int32_t count = BlockCount(record);
    for (std::int32_t b = std::max(from, 1); b < count; ++b) {
        TeTextBlock& block = BlockAt(record, b);
        const bool onlyMoved = (block.flags & kTeBlockMoved) != 0
                               && (block.flags & (kTeBlockRebuild | kTeBlockFromScratch)) == 0
                               && (block.flags & kTeBlockLinesValid) != 0 && (block.flags & kTeBlockOverflow) == 0;
        const LinePlacing* own = PlacingOf(block);
        const LinePlacing* prev = PlacingOf(BlockAt(record, b - 1));
        if (!onlyMoved || own == nullptr || prev == nullptr || prev->placed != 0 || own->after == 0
            || own->after != prev->stamp)
            break;
        block.flags = static_cast<std::uint16_t>(block.flags & ~kTeBlockMoved);
        block.bounds = TeRect{};
        UnionLine(block.bounds, Lines(block), TerminatorIndex(block));
        PlacingOf(block)->placed = 0;
    }
}

void PlaceWaitingBlocksBefore(TeMemRef record, std::int32_t blockIndex);

// The rebuilds under way, innermost first. A page rule that forces a break
// builds a block again inside that block's own build: the blocks below are
// then moved once, by the outer build, from where they stood before it.
struct RebuildFrame {
    TeMemRef record;
    std::int32_t first;
    std::int32_t last;
    const RebuildFrame* outer;
};

const RebuildFrame* gRebuilds = nullptr;

class RebuildScope {
public:
    RebuildScope(TeMemRef record, std::int32_t first, std::int32_t last)
        : mFrame{record, first, last, gRebuilds}
    {
        gRebuilds = &mFrame;
    }
    ~RebuildScope() { gRebuilds = mFrame.outer; }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

    // Whether an outer rebuild of the record builds the block too.
    bool Enclosed(std::int32_t blockIndex) const
    {
        for (const RebuildFrame* f = mFrame.outer; f != nullptr; f = f->outer) {
            if (f->record == mFrame.record && f->first <= blockIndex && blockIndex <= f->last)
                return true;
        }
        return false;
    }

    // The block after the last one this build moves: an outer build of a
    // block below moves the blocks after that one itself, measured from
    // before this build.
    std::int32_t MoveEnd(std::int32_t blockIndex, std::int32_t count) const
    {
        std::int32_t end = count;
        for (const RebuildFrame* f = mFrame.outer; f != nullptr; f = f->outer) {
            if (f->record == mFrame.record && f->last > blockIndex)
                end = std::min(end, f->last + 1);
        }
        return end;
    }

private:
    RebuildFrame mFrame;
};

} // namespace

bool TeFollowsBlockBefore(TeMemRef record, std::int32_t blockIndex)
{
    if (blockIndex <= 0 || blockIndex >= BlockCount(record))
        return true;
    const TeTextBlock& block = BlockAt(record, blockIndex);
    const TeTextBlock& prev = BlockAt(record, blockIndex - 1);
    if ((block.flags & (kTeBlockRebuild | kTeBlockMoved)) != 0 || (block.flags & kTeBlockLinesValid) == 0)
        return false;
    if (FollowsOn(block, prev))
        return true;
    return (prev.flags & (kTeBlockRebuild | kTeBlockMoved)) == 0 && (prev.flags & kTeBlockLinesValid) != 0
           && TailStands(record, blockIndex);
}

void TeShiftBlockLines(TeMemRef record, std::int32_t blockIndex, std::int32_t fromOffset, TeLayoutChange* change)
{
    // Lines before the offset keep their place anyway: re-placing starts
    // at the block's first line.
    (void)fromOffset;
    NotePlaced(record, blockIndex, ShiftBlock(record, blockIndex, change));
    // Placed without the page rules: not known to be where they go.
    if (LinePlacing* p = PlacingOf(BlockAt(record, blockIndex)))
        p->tailCount = 0;
}

TeInsertedBytesScope::TeInsertedBytesScope(TeMemRef record, std::int32_t blockIndex, std::int32_t blockOffset)
{
    Inserted() = InsertedBytes{record, blockIndex, blockOffset};
}

// Not given back to an enclosing scope: what it told may no longer hold.
TeInsertedBytesScope::~TeInsertedBytesScope()
{
    Inserted() = InsertedBytes{};
}

void TeRebuildBlockLines(TeMemRef record, std::int32_t blockIndex, TeLayoutChange* change, bool onlyThis)
{
    const std::int32_t count = BlockCount(record);
    if (blockIndex < 0 || blockIndex >= count)
        return;
    {
        const TeTextBlock& target = BlockAt(record, blockIndex);
        const bool eligible = Dirty(target) || ((target.flags & kTeBlockFromScratch) != 0 && onlyThis);
        if (!eligible) {
            if ((target.flags & kTeBlockMirror) != 0)
                TeBlockBoundsFromLines(record, blockIndex);
            return;
        }
    }
    TeDocRecord& r = TeRecordOf(record);
    const bool fixed = (r.attributes & kTeAttrFixedHeight) != 0;
    // Not while a forced break is being taken: the rules go on from it.
    const bool countingRules =
        (r.doc_info.widow_minimum != 0 || r.doc_info.orphan_minimum != 0) && r.page_break_offset == 0 && !fixed;
    r.attributes &= ~kTeAttrLayoutChanged;
    std::int32_t first = blockIndex;
    if (!(fixed && onlyThis)) {
        // A block placed by count ends where its lines will: building can
        // start after it, and after the ones the text height left waiting.
        PlaceWaitingBlocksBefore(record, blockIndex);
        while (first > 0 && Dirty(BlockAt(record, first - 1)) && !PlacedByCount(BlockAt(record, first - 1)))
            --first;
        // Blocks built before it may have changed what an insertion told.
        if (first != blockIndex)
            TakeInsertedOffset(record, blockIndex);
        if (first != blockIndex && change != nullptr) {
            *change = TeLayoutChange{};
            SetChange(change, BlockAt(record, first).start, TeRecordOf(record).text_size, -1, -1);
        }
    }
    const std::int32_t walked = blockIndex - first + 1;
    const TeTextBlock& target = BlockAt(record, blockIndex);
    const bool progress = walked > 1 || ((target.flags & kTeBlockLinesValid) == 0 && Length(target) > 500);
    const TeProcId progressHook = r.hooks.procs[kTeHookProgress];
    const TeRect oldLast = target.last_line.bounds;
    // Where the blocks below were estimated from: a waiting block's bounds
    // moved with the edits above, its last line did not.
    const std::int32_t oldBottom = target.bounds.bottom;
    TeLayoutChange own{};
    bool unchanged = false;
    const RebuildScope scope(record, first, blockIndex);
    for (std::int32_t b = first; b <= blockIndex; ++b) {
        if (progress)
            TeCallProc<TeProgressHook>(progressHook, record, 0, b - first, walked);
        TeTextBlock& block = BlockAt(record, b);
        block.flags = static_cast<std::uint16_t>(block.flags & ~kTeBlockPushedDown);
        TeLayoutChange* report = b == blockIndex ? (change != nullptr ? change : &own) : &own;
        const bool merge = first != blockIndex && change != nullptr;
        TeLayoutChange saved{};
        if (merge)
            saved = *change;
        // A page-break hook on the block before may have laid this one out
        // (looking ahead) and then moved that block's lines: what this
        // block kept is placed after lines that are no longer there.
        if (b > first && (block.flags & kTeBlockLinesValid) != 0 && (block.flags & kTeBlockMoved) == 0
            && !PlacedAfterBlockBefore(record, b))
            block.flags |= kTeBlockMoved;
        BuildResult result{kTeLayoutReplaced, block.start, block.end};
        bool same = false;
        bool kept = false;
        if (!fixed && EndsAsBefore(record, b)) {
            // Lines above moved and came back to where this block's lines
            // were placed after: they stay, and their page rules stand.
            block.bounds = TeRect{};
            UnionLine(block.bounds, Lines(block), TerminatorIndex(block));
            if (report != nullptr)
                *report = TeLayoutChange{};
            same = true;
            kept = true;
            unchanged = b == blockIndex;
        } else if (fixed && !(b == blockIndex && onlyThis)) {
            ComputeFixedBlock(record, b);
            result.code = kTeLayoutReplaced;
        } else {
            const bool full = !TeIsEmptyShape(r.exclusion_area)
                              || (TeShapeKind(r.page_area) & (kTeShapeWidthsDiffer | kTeShapeTouching)) != 0
                              || (block.flags & (kTeBlockRebuild | kTeBlockFromScratch)) != 0;
            if (full) {
                result = BuildBlock(record, b, report);
            } else {
                same = ShiftBlock(record, b, report);
                unchanged = same && b == blockIndex;
                result.code = kTeLayoutReplaced;
            }
        }
        NotePlaced(record, b, same);
        if (merge)
            *change = saved;
        TeTextBlock& done = BlockAt(record, b);
        if ((done.flags & kTeBlockMirror) != 0)
            TeBlockBoundsFromLines(record, b);
        done.flags = static_cast<std::uint16_t>((done.flags & kFlagsKeptAfterRebuild) | kTeBlockLinesValid);
        if (countingRules && result.code == kTeLayoutPartial && result.first > done.start && !scope.Enclosed(b)) {
            // Rules that count a paragraph's lines on both sides of a page
            // boundary decide breaks above the edited line too: the lines
            // go back to where they fall without the breaks forced before,
            // and the rules look at the whole block again, as they do when
            // it is laid out afresh.
            TeLayoutChange placed{};
            ShiftBlock(record, b, &placed);
            TeTextBlock& again = BlockAt(record, b);
            again.flags = static_cast<std::uint16_t>((again.flags & kFlagsKeptAfterRebuild) | kTeBlockLinesValid);
            if (placed.last != 0 || placed.first != 0) {
                report->first = std::min(report->first, placed.first);
                report->last = std::max(report->last, placed.last);
            }
            result.first = again.start;
            result.end = again.end;
        }
        if (!kept)
            TeCallProc<TePageBreakHook>(TeRecordOf(record).hooks.procs[kTeHookPageBreak], record, &done, report,
                                        result.first, result.end, result.code);
        NoteTail(record, b);
        TeTextBlock& after = BlockAt(record, b);
        if ((TeRecordOf(record).attributes & (kTeAttrFixedHeight | kTeAttrCounting)) != 0)
            TeCountBlockLines(record, b);
        if (!fixed)
            TeCompactBlock(after.lines);
        after.text_flags = static_cast<std::uint16_t>(after.text_flags & ~kTeTextBuilding);
        // Built whole (as on opening); a key's partial build is summed
        // when an edit first moves it.
        if (result.code == kTeLayoutFull)
            SumNewLines(record, b);
    }
    if (progress)
        TeCallProc<TeProgressHook>(progressHook, record, 0, walked, walked);
    // Blocks after the target move with its last line, and their estimates
    // with its bounds: a waiting block's bounds moved with the edits above,
    // its stored last line did not, so either can tell alone. Not when the
    // block after was laid out from the target's new lines meanwhile (a
    // page-break hook that looks ahead): that layout moved the blocks after
    // it already.
    const TeTextBlock& built = BlockAt(record, blockIndex);
    const std::int32_t dv = built.last_line.bounds.bottom - oldLast.bottom;
    const std::int32_t shift = built.bounds.bottom - oldBottom;
    // Inside an outer build of this block, the outer one moves them.
    const bool enclosed = scope.Enclosed(blockIndex);
    // The same of the block after, laid out from the target's lines by a
    // hook looking ahead: a later rule may have moved them.
    if (!enclosed && blockIndex + 1 < count) {
        TeTextBlock& next = BlockAt(record, blockIndex + 1);
        if ((next.flags & kTeBlockLinesValid) != 0 && (next.flags & kTeBlockMoved) == 0
            && !PlacedAfterBlockBefore(record, blockIndex + 1))
            next.flags |= kTeBlockMoved;
    }
    if (!enclosed && (dv != 0 || shift != 0 || built.last_line.bounds.right != oldLast.right)) {
        TeTextBlock* blocks = TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks);
        const bool movedAlready = blockIndex + 1 < count && FollowsOn(blocks[blockIndex + 1], built);
        const std::int32_t end = scope.MoveEnd(blockIndex, count);
        for (std::int32_t b = movedAlready ? end : blockIndex + 1; b < end; ++b) {
            TeTextBlock& later = blocks[b];
            later.bounds.top += shift;
            later.bounds.bottom += shift;
            later.flags |= kTeBlockMoved;
            // Only estimated now.
            if (LinePlacing* p = PlacingOf(later))
                p->placed = 0;
        }
    } else if (!enclosed && unchanged) {
        SettleMovedBlocks(record, blockIndex + 1);
    }
    if (dv != 0 && change != nullptr && blockIndex + 1 < count) {
        change->last = TeRecordOf(record).text_size;
        change->lines = -1;
        change->segments = -1;
    }
    if ((built.last_line.flags & kTeLineOpen) != 0 && blockIndex + 1 < count) {
        TeTextBlock& next = BlockAt(record, blockIndex + 1);
        if (TeBlockCount(next.lines) > 0) {
            Lines(next)[0].flags = static_cast<std::uint16_t>(Lines(next)[0].flags & ~kTeLineValid);
            next.flags |= kTeBlockTextChanged;
        }
    }
    UpdateTextExtent(record);
}

void TeRebuildAllLines(TeMemRef record)
{
    for (std::int32_t b = 0; b < BlockCount(record); ++b) {
        const TeTextBlock& block = BlockAt(record, b);
        if (Dirty(block) || (block.flags & kTeBlockMirror) != 0)
            TeRebuildBlockLines(record, b, nullptr, (TeRecordOf(record).attributes & kTeAttrFixedHeight) == 0);
    }
}

namespace {

// The record-wide side of placing lines by count: vertical pages of one
// rectangle without margins, the default fitting and page rules with
// nothing for them to do, no exclusion area and no paragraph format that
// spaces, keeps or mirrors lines. Then a line that passes the page's bottom
// goes whole to the top of the next page, and nothing else moves it.
struct CountFrame {
    bool ok = false;
    TeRect area{};            // the page's one rectangle
    std::int64_t stride = 0;  // from one page to the next
};

CountFrame CountFrameOf(TeMemRef record)
{
    CountFrame frame;
    const TeDocRecord& r = TeRecordOf(record);
    const std::uint32_t info = r.doc_info.flags;
    if ((info & kTeInfoRepeatVertical) == 0 || (info & (kTeInfoRepeatHorizontal | kTeInfoNoExclusionMove)) != 0)
        return frame;
    if ((r.attributes & kTeAttrFixedHeight) != 0 || r.page_break_offset != 0 || !TeIsEmptyShape(r.exclusion_area)
        || (TeShapeKind(r.page_area) & (kTeShapeWidthsDiffer | kTeShapeTouching)) != 0
        || TeShapeRectCount(r.page_area) != 1 || r.doc_info.widow_minimum != 0 || r.doc_info.orphan_minimum != 0)
        return frame;
    const TeProcId* procs = r.hooks.procs;
    if (procs[kTeHookLineNotify] != kTeNoOp || procs[kTeHookNewPage] != kTeNoOp
        || !TeProcTable::Is<TeLineFitHook>(procs[kTeHookLineFit], TeDefaultLineFit)
        || !TeProcTable::Is<TePageBreakHook>(procs[kTeHookPageBreak], TeDefaultPageBreak))
        return frame;
    // Placing by count moves whole lines down the page only: nothing may
    // space, keep together or mirror them.
    const FormatNeeds needs = NeedsOf(record);
    if (needs.spaceBefore || needs.newArea)
        return frame;
    const TeMemRef formats = r.par_records;
    const TeParInfo* all = TeBlockPtr<TeParInfo>(formats);
    for (std::int32_t i = 0, n = TeBlockCount(formats); i < n; ++i) {
        if ((all[i].par_flags & kParKeepTogether) != 0 || RightToLeftParagraph(record, &all[i]))
            return frame;
    }
    frame.area = TeBlockPtr<TeRect>(r.page_area)[1];
    if (frame.area.right - frame.area.left < TeMinimumLineWidth(record) || frame.area.bottom <= frame.area.top)
        return frame;
    const TeRect bounds = TeGetShapeBounds(r.page_area);
    frame.stride = static_cast<std::int64_t>(bounds.bottom) - bounds.top + r.doc_info.page_gap_v;
    frame.ok = true;
    return frame;
}

// Sums the block's records for placing by count: lines in a few bands of
// one height each (a taller font's paragraphs among others), whose records
// share their top and bottom, none hidden, open, breaking to another area
// or without characters, save the empty line after the text's last break
// in the text's last block, which goes on as any other line does. Answers whether they can be placed so; the sums are kept
// until the records change.
bool SumLines(const TeTextBlock& block, LinePlacing& p, bool lastOfText)
{
    const std::int32_t n = TeBlockCount(block.lines);
    const TeLineRecord* lines = Lines(block);
    if (p.summed != 0 && p.lines == block.lines && p.records == n && n > 0 && lines[0].bounds.left == p.firstLeft)
        return p.height > 0 && (lastOfText || p.emptyLast == 0);
    p.summed = 1;
    p.lines = block.lines;
    p.records = n;
    p.height = 0;
    p.emptyLast = 0;
    if (n < 2 || lines[n - 1].flags != kTeLineTerminator)
        return false;
    p.firstLeft = lines[0].bounds.left;
    const std::int32_t term = n - 1;
    std::int32_t height = 0;
    std::int32_t last = 0;
    std::int32_t bands = 0;
    std::int32_t count = 0;
    std::int32_t lastWide = 0;
    std::int32_t minLeft = lines[0].bounds.left;
    std::int32_t maxRight = lines[0].bounds.right;
    TeRect bounds{};
    for (std::int32_t i = 0; i < term;) {
        std::int32_t e = i;
        while (e < term - 1 && (lines[e].flags & kTeLineEnd) == 0)
            ++e;
        const TeRect& first = lines[i].bounds;
        const std::int32_t h = first.bottom - first.top;
        const bool empty = lines[e + 1].offset == lines[i].offset;
        if (h <= 0 || (empty && !(lastOfText && e + 1 == term)))
            return false;
        if (empty)
            p.emptyLast = 1;
        if (h != last) {
            if (bands == LinePlacing::kBands)
                return false;
            p.bandHeight[bands] = h;
            p.bandLines[bands] = 0;
            ++bands;
            last = h;
        }
        ++p.bandLines[bands - 1];
        height = std::max(height, h);
        bool wide = false;
        for (std::int32_t k = i; k <= e; ++k) {
            const TeLineRecord& segment = lines[k];
            if (segment.flags == kTeLineTerminator
                || (segment.flags & (kTeLineHidden | kTeLineOpen | kTeLineColumnBreak | kTeLinePageBreak)) != 0
                || segment.bounds.top != first.top || segment.bounds.bottom != first.bottom)
                return false;
            minLeft = std::min(minLeft, segment.bounds.left);
            maxRight = std::max(maxRight, segment.bounds.right);
            UnionInto(bounds, segment.bounds);
            wide = wide || !TeEmptyRect(segment.bounds);
        }
        if (wide)
            lastWide = count;
        ++count;
        i = e + 1;
    }
    p.height = height;
    p.bands = bands;
    p.bandTop[0] = 0;
    p.bandFrom[0] = 0;
    p.wideBand = 0;
    for (std::int32_t b = 0; b < bands; ++b) {
        p.bandTop[b + 1] = p.bandTop[b] + p.bandHeight[b] * p.bandLines[b];
        p.bandFrom[b + 1] = p.bandFrom[b] + p.bandLines[b];
        if (p.bandFrom[b] <= lastWide)
            p.wideBand = b;
    }
    p.lineCount = count;
    p.lastWide = lastWide;
    p.minLeft = minLeft;
    p.maxRight = maxRight;
    p.boundsLeft = bounds.left;
    p.boundsRight = bounds.right;
    return count > 0;
}

// Where re-placing puts the lines of a block whose first line may start at
// top on page page: down the page while lines fit above its bottom, then
// from the top of each next page. The divisions are done once a block.
struct CountedLine {
    std::int64_t page;
    std::int64_t top;
};

class LinesByCount {
public:
    // The divisions are on 32 bits where the values fit (a page's room, a
    // block's line count), as every moved block takes a few on every query.
    LinesByCount(const CountFrame& frame, std::int64_t page, std::int64_t top, std::int64_t height)
        : mFrame(frame), mPage(page), mTop(top), mHeight(height)
    {
        const std::int64_t room = page * frame.stride + frame.area.bottom - top;
        if (room < height)
            mHere = 0;
        else if (room <= INT32_MAX)
            mHere = static_cast<std::uint32_t>(room) / static_cast<std::uint32_t>(height);
        else
            mHere = room / height;
        mPerPage = static_cast<std::uint32_t>(frame.area.bottom - frame.area.top) / static_cast<std::uint32_t>(height);
    }

    CountedLine Line(std::int64_t j) const
    {
        if (j < mHere)
            return CountedLine{mPage, mTop + j * mHeight};
        const std::int64_t k = j - mHere;
        std::int64_t pages = 0;
        std::int64_t row = 0;
        if (k <= INT32_MAX) {
            pages = static_cast<std::uint32_t>(k) / mPerPage;
            row = static_cast<std::uint32_t>(k) % mPerPage;
        } else {
            pages = k / mPerPage;
            row = k % mPerPage;
        }
        const std::int64_t on = mPage + 1 + pages;
        return CountedLine{on, on * mFrame.stride + mFrame.area.top + row * mHeight};
    }

private:
    const CountFrame& mFrame;
    std::int64_t mPage;
    std::int64_t mTop;
    std::int64_t mHeight;
    std::int64_t mHere = 0;
    std::uint32_t mPerPage = 1;
};

constexpr std::uint16_t kBlocksCounting = kTeBlockRebuild | kTeBlockFromScratch | kTeBlockMirror | kTeBlockOverflow
                                          | kTeBlockHidden | kTeBlockOpenEnd;

// Whether a moved block's own lines can be placed by count on the frame;
// its sums are made or checked.
LinePlacing* CountablePlacing(TeTextBlock& block, const CountFrame& frame, bool lastOfText)
{
    if ((block.flags & kTeBlockMoved) == 0 || (block.flags & kBlocksCounting) != 0
        || (block.flags & kTeBlockLinesValid) == 0 || Length(block) == 0)
        return nullptr;
    LinePlacing* p = PlacingOf(block);
    if (p == nullptr || !SumLines(block, *p, lastOfText))
        return nullptr;
    if (p->height > frame.area.bottom - frame.area.top || p->minLeft < frame.area.left
        || p->maxRight > frame.area.right)
        return nullptr;
    return p;
}

// Whether the lines after this line may follow it by count.
bool CountableEnd(const TeTextBlock& prev)
{
    return (prev.flags & (kTeBlockHidden | kTeBlockRebuild | kTeBlockFromScratch)) == 0
           && (prev.last_line.flags & (kTeLineOpen | kTeLineColumnBreak | kTeLinePageBreak)) == 0;
}

// Places a block whose sums p allow it by count after a line that ends at
// top on page page: its bounds and last line as re-placing its lines
// would leave them, its records untouched.
void PlaceFrom(TeTextBlock& block, LinePlacing& p, const CountFrame& frame, std::int64_t page, std::int64_t top)
{
    if (p.placed != 0 && p.fromPage == page && p.fromTop == top && p.fromStride == frame.stride
        && p.fromArea == frame.area)
        return;
    const std::int64_t fromPage = page;
    const std::int64_t fromTop = top;
    // Band by band: each band's lines start where the band before ended.
    CountedLine first{};
    CountedLine wide{};
    CountedLine last{};
    std::int64_t wideHeight = 0;
    std::int64_t lastHeight = 0;
    const std::int32_t wideBand = p.wideBand;
    for (std::int32_t b = 0; b < p.bands;) {
        // The bands from b that fit whole in the room left on this page go
        // down it as they are.
        const std::int64_t room = page * frame.stride + frame.area.bottom - top;
        std::int32_t e = b;
        if (room >= p.bandTop[b + 1] - p.bandTop[b]) {
            const std::int64_t reach = p.bandTop[b] + room;
            e = static_cast<std::int32_t>(
                    std::upper_bound(p.bandTop + b + 1, p.bandTop + p.bands + 1, reach,
                                     [](std::int64_t value, std::int32_t at) { return value < at; })
                    - p.bandTop)
                - 1;
        }
        if (e > b) {
            if (b == 0)
                first = CountedLine{page, top};
            if (wideBand >= b && wideBand < e) {
                wideHeight = p.bandHeight[wideBand];
                wide = CountedLine{page, top + p.bandTop[wideBand] - p.bandTop[b]
                                             + (p.lastWide - p.bandFrom[wideBand]) * wideHeight};
            }
            lastHeight = p.bandHeight[e - 1];
            top += p.bandTop[e] - p.bandTop[b];
            last = CountedLine{page, top - lastHeight};
            b = e;
            continue;
        }
        // Band b goes on across the page's bottom: by count.
        const std::int64_t height = p.bandHeight[b];
        const LinesByCount placing(frame, page, top, height);
        if (b == 0)
            first = placing.Line(0);
        if (wideBand == b) {
            wide = placing.Line(p.lastWide - p.bandFrom[b]);
            wideHeight = height;
        }
        last = placing.Line(p.bandLines[b] - 1);
        lastHeight = height;
        page = last.page;
        top = last.top + height;
        ++b;
    }
    block.bounds = TeRect{static_cast<std::int32_t>(first.top), p.boundsLeft,
                          static_cast<std::int32_t>(wide.top + wideHeight), p.boundsRight};
    TeLineRecord line = Lines(block)[p.records - 2];
    line.bounds.top = static_cast<std::int32_t>(last.top);
    line.bounds.bottom = static_cast<std::int32_t>(last.top + lastHeight);
    line.area_index = static_cast<std::uint32_t>(last.page);
    block.last_line = line;
    p.placed = 1;
    p.fromPage = fromPage;
    p.fromTop = fromTop;
    p.fromStride = frame.stride;
    p.fromArea = frame.area;
}

// Places a moved block by count: its bounds and last line as re-placing
// its lines would leave them, its records untouched. False when the block
// must be re-placed or built line by line.
// prevPlaced: the block before was just placed by count, so its placing
// need not be looked up.
bool PlaceByCountIn(const TeDocRecord& r, TeTextBlock* blocks, std::int32_t count, std::int32_t blockIndex,
                    const CountFrame& frame, bool prevPlaced = false)
{
    if (blockIndex <= 0 || blockIndex >= count)
        return false;
    TeTextBlock& block = blocks[blockIndex];
    const TeTextBlock& prev = blocks[blockIndex - 1];
    if (!CountableEnd(prev) || ((prev.flags & kTeBlockMoved) != 0 && !prevPlaced && !PlacedByCount(prev)))
        return false;
    LinePlacing* p = CountablePlacing(block, frame, blockIndex == count - 1);
    if (p == nullptr)
        return false;
    if ((r.attributes & kTeAttrCounting) != 0) {
        block.lines_before = prev.lines_before + prev.line_count;
        block.paragraphs_before = prev.paragraphs_before + prev.paragraph_count;
    }
    PlaceFrom(block, *p, frame, prev.last_line.area_index, prev.last_line.bounds.bottom);
    return true;
}

// Places by count, in order, the waiting blocks in front of blockIndex, as
// far as they can be: a block is placed by count after the one before it.
void PlaceWaitingBefore(TeMemRef record, std::int32_t blockIndex, const CountFrame& frame)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    TeTextBlock* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    const auto waiting = [&](std::int32_t b) { return Dirty(blocks[b]) && !PlacedByCount(blocks[b]); };
    if (blockIndex <= 1 || blockIndex > count || !waiting(blockIndex - 1))
        return;
    std::int32_t b = blockIndex - 1;
    while (b > 1 && waiting(b - 1))
        --b;
    for (std::int32_t placed = -1; b < blockIndex; ++b) {
        if (!PlaceByCountIn(r, blocks, count, b, frame, placed == b - 1))
            return;
        placed = b;
    }
}

// Sums the run from block from to the one before the last, from the last
// block up, each block holding the lines from it on. False when a block
// of it cannot be placed by count with the others' height.
bool SumRun(TeTextBlock* blocks, std::int32_t count, std::int32_t from, const CountFrame& frame)
{
    const std::uint64_t stamp = ++gPlacingStamp;
    std::int64_t lines = 0;
    std::int32_t height = 0;
    for (std::int32_t b = count - 2; b >= from; --b) {
        LinePlacing* p = CountablePlacing(blocks[b], frame, false);
        if (p == nullptr || p->bands != 1 || (height != 0 && p->height != height) || !CountableEnd(blocks[b]))
            return false;
        height = p->height;
        lines += p->lineCount;
        p->runStamp = stamp;
        p->runLines = lines;
        p->runHeight = height;
        p->runStride = frame.stride;
        p->runArea = frame.area;
    }
    return true;
}

// The text's extent from the blocks that wait after an edit, without
// placing them: the run summary of the first waiting block gives where
// the last block starts. False when that cannot be told so.
bool PlaceExtentByRun(TeMemRef record, const CountFrame& frame)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    TeTextBlock* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    if ((r.attributes & kTeAttrCounting) != 0 || count < 3)
        return false;
    std::int32_t f = 0;
    while (f < count && !Dirty(blocks[f]) && (blocks[f].flags & kTeBlockMirror) == 0)
        ++f;
    // Drawing places the first few by count.
    while (f < count - 1 && PlacedByCount(blocks[f]))
        ++f;
    const auto placedOnFrame = [&](const TeTextBlock& block) {
        const LinePlacing* p = PlacingOf(block);
        return PlacedByCount(block) && (block.flags & kBlocksCounting) == 0 && p->fromStride == frame.stride
               && p->fromArea == frame.area;
    };
    if (f == count - 1 && placedOnFrame(blocks[f]))
        return true;
    if (f <= 0 || f >= count - 1 || !Dirty(blocks[f]) || !CountableEnd(blocks[f - 1])
        || ((blocks[f - 1].flags & kTeBlockMoved) != 0 && !PlacedByCount(blocks[f - 1])))
        return false;
    // The blocks of the run still only wait to move, and their records
    // are the ones the run was summed from: else it is summed again.
    for (std::int32_t b = f; b < count; ++b) {
        const std::uint16_t flags = blocks[b].flags;
        if ((flags & kTeBlockMoved) == 0 || (flags & kBlocksCounting) != 0 || (flags & kTeBlockLinesValid) == 0)
            return false;
    }
    // Placed from the run already, and nothing moved since.
    if (placedOnFrame(blocks[count - 1]))
        return true;
    const LinePlacing* run = PlacingOf(blocks[f]);
    bool summed = run != nullptr && run->runStamp != 0 && run->runStride == frame.stride && run->runArea == frame.area;
    for (std::int32_t b = f + 1; summed && b < count - 1; ++b) {
        const LinePlacing* p = PlacingOf(blocks[b]);
        summed = p != nullptr && p->runStamp == run->runStamp;
    }
    if (!summed && !SumRun(blocks, count, f, frame))
        return false;
    run = PlacingOf(blocks[f]);
    LinePlacing* own = CountablePlacing(blocks[count - 1], frame, true);
    if (own == nullptr)
        return false;
    const TeLineRecord& before = blocks[f - 1].last_line;
    const LinesByCount placing(frame, before.area_index, before.bounds.bottom, run->runHeight);
    const CountedLine end = placing.Line(run->runLines - 1);
    PlaceFrom(blocks[count - 1], *own, frame, end.page, end.top + run->runHeight);
    return true;
}

bool PlaceByCount(TeMemRef record, std::int32_t blockIndex, const CountFrame& frame)
{
    const TeDocRecord& r = TeRecordOf(record);
    return PlaceByCountIn(r, TeBlockPtr<TeTextBlock>(r.text_blocks), TeBlockCount(r.text_blocks), blockIndex, frame);
}

void PlaceWaitingBlocksBefore(TeMemRef record, std::int32_t blockIndex)
{
    if (blockIndex < 2 || blockIndex > BlockCount(record))
        return;
    const TeTextBlock& prev = BlockAt(record, blockIndex - 1);
    if (!Dirty(prev) || PlacedByCount(prev))
        return;
    const CountFrame frame = CountFrameOf(record);
    if (frame.ok)
        PlaceWaitingBefore(record, blockIndex, frame);
}

} // namespace

bool TePlaceBlockByCount(TeMemRef record, std::int32_t blockIndex)
{
    if (blockIndex < 0 || blockIndex >= BlockCount(record) || !Dirty(BlockAt(record, blockIndex)))
        return false;
    const CountFrame frame = CountFrameOf(record);
    if (!frame.ok)
        return false;
    PlaceWaitingBefore(record, blockIndex, frame);
    return PlaceByCount(record, blockIndex, frame);
}

void TePlaceTextExtent(TeMemRef record)
{
    const CountFrame frame = CountFrameOf(record);
    if (frame.ok && PlaceExtentByRun(record, frame))
        UpdateTextExtent(record);
    else
        TePlaceAllLines(record);
}

void TePlaceAllLines(TeMemRef record)
{
    const CountFrame frame = CountFrameOf(record);
    const bool onlyThis = (TeRecordOf(record).attributes & kTeAttrFixedHeight) == 0;
    // The clean blocks are passed over in one look-up. Placing by count
    // allocates nothing, so a run of blocks placed so shares one look-up
    // of the record; the blocks are looked up again after one rebuilt.
    for (std::int32_t b = 0;; ++b) {
        const TeDocRecord& r = TeRecordOf(record);
        const std::int32_t count = TeBlockCount(r.text_blocks);
        TeTextBlock* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
        for (std::int32_t placed = -1;; ++b) {
            while (b < count && !Dirty(blocks[b]) && (blocks[b].flags & kTeBlockMirror) == 0)
                ++b;
            if (b >= count || !frame.ok || !PlaceByCountIn(r, blocks, count, b, frame, placed == b - 1))
                break;
            placed = b;
        }
        if (b >= count)
            break;
        TeRebuildBlockLines(record, b, nullptr, onlyThis);
    }
    UpdateTextExtent(record);
}

std::int32_t TeGetTextHeight(TeMemRef record, bool layoutAll)
{
    if (layoutAll)
        TePlaceTextExtent(record);
    const TeDocRecord& r = TeRecordOf(record);
    return r.doc_extent.bottom - r.doc_extent.top;
}

void TeShapeTextRanges(TeMemRef record, TeMemRef shape, TeMemRef pairs)
{
    TeSetBlockCount(pairs, 0);
    const std::int32_t blocks = TeBlockCount(TeRecordOf(record).text_blocks);
    auto offsetAt = [&](std::int32_t v, std::int32_t h) {
        TeSelectPoint point{};
        const TePoint at{v, h};
        TeCallProc<TePointToOffsetHook>(TeRecordOf(record).hooks.procs[kTeHookPointToOffset], record, &at,
                                        std::int16_t{0}, &point);
        return point.offset;
    };
    for (std::int32_t b = 0; b < blocks; ++b) {
        const TeRect blockBounds = TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b)->bounds;
        if (TeFindRectMeeting(shape, blockBounds, nullptr) == 0)
            continue;
        TeRebuildBlockLines(record, b, nullptr, true);
        const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        const std::int32_t lines = TeBlockCount(block.lines);
        for (std::int32_t l = 0; l + 1 < lines; ++l) {
            const TeLineRecord piece = *TeBlockPtr<TeLineRecord>(block.lines, l);
            if (piece.flags == kTeLineTerminator)
                break;
            const std::int32_t pieceEnd = block.start + TeBlockPtr<TeLineRecord>(block.lines, l + 1)->offset;
            TeRect inner = piece.bounds;
            TeInsetRect(inner, 1, 1);
            TeRect o;
            if (TeFindRectMeeting(shape, inner, &o) == 0)
                continue;
            const std::int32_t start = o.left <= inner.left ? block.start + piece.offset : offsetAt(o.top, o.left);
            const std::int32_t end = o.right >= inner.right ? pieceEnd : offsetAt(o.top, o.right);
            if (end <= start)
                continue;
            const std::int32_t count = TeBlockCount(pairs);
            if (count > 0 && TeBlockPtr<TeSelectPair>(pairs, count - 1)->end == start) {
                TeBlockPtr<TeSelectPair>(pairs, count - 1)->end = end;
            } else {
                auto* pair = static_cast<TeSelectPair*>(TeAppendKeepingLocks(pairs, 1, false));
                *pair = TeSelectPair{start, end};
            }
        }
    }
}
