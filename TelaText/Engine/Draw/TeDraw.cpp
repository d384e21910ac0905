// The drawing core: blocks and lines that meet the clip are drawn through
// the style, paragraph and hook procedures; what the text no longer covers
// is repainted through the page hook.
#include "TelaText/Engine/Draw/TeDraw.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Draw/TeMacDrawing.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Draw/TeViewShift.h"
#include "TelaText/Engine/Records/TeWalker.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t kLineParagraphEnd = 0x4000;
constexpr std::uint16_t kLineParagraphStart = 0x0200;
constexpr std::uint16_t kLineHidden = 0x0002;
constexpr std::uint16_t kLineOpen = 0x0001;
constexpr std::uint16_t kLineAtTab = 0x0080;
constexpr std::uint16_t kLineRedrawWhole = 0x0020;
constexpr std::uint16_t kBlockOverflow = 0x0100;
constexpr std::uint16_t kBlockMixedHeights = 0x1000;

TeDocRecord& R(TeMemRef record)
{
    return TeRecordOf(record);
}

bool Paged(const TeDocRecord& r)
{
    return (r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0;
}

const TeScale* ScaleOf(const TeDocRecord& r)
{
    return r.scale.scale != 0 ? &r.scale : nullptr;
}

// The scale of the view's own rectangles (its area, the clips drawing is
// given) over the text's units: none for a scaled view, whose rectangles
// are in the text's units.
const TeScale* ViewScaleOf(const TeDocRecord& r)
{
    return (r.attributes & kTeAttrScaledView) != 0 ? nullptr : ScaleOf(r);
}

// A rectangle of the canvas in the text's units, as pages and lines are
// placed before the origin and scroll move them and the scale scales them:
// a unit wider on every side, for the rounding.
TeRect CanvasInTextUnits(const TeScale* scale, TeRect rect)
{
    if (scale == nullptr)
        return rect;
    TeUnscaleRect(*scale, rect);
    TeInsetRect(rect, -1, -1);
    return rect;
}

TeTextBlock* BlockAt(TeMemRef record, std::int32_t index)
{
    return TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
}

TeSelectPoint* Points(TeMemRef record)
{
    return TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
}

void CallCursor(TeMemRef record, std::int16_t verb)
{
    TeCallProc<TeCursorHook>(TeRecordOf(record).hooks.procs[kTeHookCursor], record, Points(record), verb);
}

// The area index and the top of the text's first line.
bool FirstLinePlace(TeMemRef record, std::int32_t& area, std::int32_t& top)
{
    const TeTextBlock& block = *BlockAt(record, 0);
    if ((block.flags & kTeBlockRebuild) != 0 || block.lines == kTeNoBlock || TeBlockCount(block.lines) < 2)
        return false;
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    area = static_cast<std::int32_t>(lines[0].area_index);
    top = TeLineExtent(lines, 0, TeLineEndIndex(lines, TeBlockCount(block.lines), 0)).top;
    return true;
}

// The area index and the bottom of the text's last line.
bool TextEndPlace(TeMemRef record, std::int32_t& area, std::int32_t& bottom)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeTextBlock& block = *BlockAt(record, TeBlockCount(r.text_blocks) - 1);
    if ((block.flags & kTeBlockRebuild) != 0 || block.lines == kTeNoBlock || TeBlockCount(block.lines) < 2)
        return false;
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t count = TeBlockCount(block.lines);
    std::int32_t last = count - 1;
    while (last > 0 && lines[last].flags == kTeLineTerminator)
        --last;
    std::int32_t first = last;
    while (first > 0 && (lines[first].flags & kTeLineFirst) == 0)
        --first;
    area = static_cast<std::int32_t>(lines[last].area_index);
    bottom = (block.flags & kBlockMixedHeights) != 0 ? TeLineExtent(lines, first, last).bottom
                                                      : lines[last].bounds.bottom;
    if (r.text_size == 0 && (r.doc_info.flags & kTeInfoNoStretchLastPage) != 0)
        bottom = block.bounds.bottom;
    return true;
}

bool Later(std::int32_t areaA, std::int32_t vA, std::int32_t areaB, std::int32_t vB)
{
    return areaA > areaB || (areaA == areaB && vA > vB);
}

// What one call of the drawing core works with.
struct DrawState {
    TeMemRef record;
    TePoint offset;       // engine to canvas
    TeRect clip;          // canvas coordinates
    const TeScale* scale;
    bool erase;
    // The canvas rows drawn or erased, for the page decorations drawn after.
    mutable std::int32_t touchedTop = 0;
    mutable std::int32_t touchedBottom = 0;
    // Rows between two pages' text an erase left as they were.
    mutable std::int32_t leftTop = 0;
    mutable std::int32_t leftBottom = 0;
};

// The record whose drawing may leave quiet rows, and those rows.
thread_local TeMemRef gQuietRecord = kTeNoBlock;
thread_local std::vector<std::pair<std::int32_t, std::int32_t>> gQuietRows;

void Touch(const DrawState& s, std::int32_t top, std::int32_t bottom)
{
    if (top >= bottom)
        return;
    if (s.touchedTop >= s.touchedBottom) {
        s.touchedTop = top;
        s.touchedBottom = bottom;
        return;
    }
    s.touchedTop = std::min(s.touchedTop, top);
    s.touchedBottom = std::max(s.touchedBottom, bottom);
}

TeRect ToCanvas(const DrawState& s, const TeRect& rect)
{
    TeRect out;
    TeMapRect(s.scale, rect, out, &s.offset);
    return out;
}

// A block's bounds against the clip as drawing tests them: an empty
// block counts as one unit high and wide.
TeRect BlockOnCanvas(const DrawState& s, const TeTextBlock& block)
{
    TeRect bounds = ToCanvas(s, block.bounds);
    bounds.bottom = std::max(bounds.bottom, bounds.top + 1);
    bounds.right = std::max(bounds.right, bounds.left + 1);
    return bounds;
}

bool BlockMeetsClip(const DrawState& s, const TeTextBlock& block)
{
    const TeRect bounds = BlockOnCanvas(s, block);
    return TeSectRect(&bounds, &s.clip, nullptr);
}

TePoint ToCanvas(const DrawState& s, TePoint point)
{
    point.v += s.offset.v;
    point.h += s.offset.h;
    if (s.scale != nullptr)
        TeScalePoint(*s.scale, &s.offset, point);
    return point;
}

// Repaints the page area from one place to another through the page hook.
// Whether it erased anything.
bool ErasePageStretch(const DrawState& s, std::int32_t fromArea, std::int32_t fromV, std::int32_t toArea,
                      std::int32_t toV)
{
    // A line that follows the one before on its page has no stretch before
    // it, wherever its page's rectangle starts.
    if (!s.erase || toArea < fromArea || (toArea == fromArea && toV <= fromV))
        return false;
    // Never above the rectangle the stretch starts in: its margin may hold
    // what the page decorations drew.
    fromV = std::max(fromV, TeAreaRectOf(s.record, fromArea).top);
    if (!s.erase || !Later(toArea, toV, fromArea, fromV))
        return false;
    const TePagePosition start{fromArea, fromV};
    const TePagePosition end{toArea, toV};
    // From one page's text to the next's, rows between the two that
    // nothing changed in are left: each page's part is erased up to them.
    const TePoint canvasFrom = ToCanvas(s, TePoint{fromV, 0});
    const TePoint canvasTo = ToCanvas(s, TePoint{toV, 0});
    const auto quiet = std::find_if(gQuietRows.begin(), gQuietRows.end(), [&](const auto& rows) {
        return canvasFrom.v <= rows.first && rows.second <= canvasTo.v;
    });
    if (s.record == gQuietRecord && quiet != gQuietRows.end() && s.scale == nullptr && toArea == fromArea + 1
        && s.leftTop >= s.leftBottom) {
        const std::int32_t fromEndV = std::min(quiet->first - s.offset.v, TeAreaRectOf(s.record, fromArea).bottom);
        const std::int32_t toStartV = std::max(quiet->second - s.offset.v, TeAreaRectOf(s.record, toArea).top);
        const TePagePosition fromEnd{fromArea, fromEndV};
        const TePagePosition toStart{toArea, toStartV};
        if (fromV < fromEndV)
            TeWalkPages(s.record, s.scale, &s.offset, &start, &fromEnd);
        if (toStartV < toV)
            TeWalkPages(s.record, s.scale, &s.offset, &toStart, &end);
        Touch(s, canvasFrom.v, canvasTo.v);
        s.leftTop = quiet->first;
        s.leftBottom = quiet->second;
        return true;
    }
    TeWalkPages(s.record, s.scale, &s.offset, &start, &end);
    Touch(s, ToCanvas(s, TePoint{fromV, 0}).v, ToCanvas(s, TePoint{toV, 0}).v);
    return true;
}

void EraseOutsideText(const DrawState& s, bool after)
{
    TeDocRecord& r = TeRecordOf(s.record);
    std::int32_t area = 0;
    std::int32_t v = 0;
    if (!after) {
        if (!FirstLinePlace(s.record, area, v))
            return;
        ErasePageStretch(s, r.last_drawn[0], r.last_drawn[1], area, v);
        TeDocRecord& now = TeRecordOf(s.record);
        now.last_drawn[0] = area;
        now.last_drawn[1] = v;
        return;
    }
    if (!TextEndPlace(s.record, area, v))
        return;
    std::int32_t oldArea = r.last_drawn[2];
    std::int32_t oldBottom = r.last_drawn[3];
    if ((r.scroll_flags & kTeScrollPagesAfterText) != 0 && oldArea == area) {
        // Down to the view's bottom at least.
        const TeRect view = CanvasInTextUnits(ViewScaleOf(r), TeGetShapeBounds(r.view_area));
        oldBottom = std::max(oldBottom, view.bottom - s.offset.v);
    }
    ErasePageStretch(s, area, v, oldArea, oldBottom);
    TeDocRecord& now = TeRecordOf(s.record);
    now.last_drawn[2] = area;
    now.last_drawn[3] = v;
}

// The most space before that any paragraph format gives its first line.
std::int32_t DeepestSpaceBefore(TeMemRef record)
{
    const TeMemRef formats = TeRecordOf(record).par_records;
    const auto* par = TeBlockPtr<TeParInfo>(formats);
    std::int32_t deepest = 0;
    for (std::int32_t i = 0; i < TeBlockCount(formats); ++i)
        deepest = std::max<std::int32_t>(deepest, par[i].space_before);
    return deepest;
}

// True when an area rectangle after the given index still meets the clip.
bool LaterAreaMeetsClip(const DrawState& s, std::int32_t areaIndex)
{
    const TeDocRecord& r = TeRecordOf(s.record);
    const std::int32_t n = TeShapeRectCount(r.page_area);
    const std::int32_t limit = Paged(r) ? areaIndex + 1 + 4096 : n;
    for (std::int32_t i = areaIndex + 1; i < limit; ++i) {
        const TeRect rect = ToCanvas(s, TeAreaRectOf(s.record, i));
        if (TeSectRect(&rect, &s.clip, nullptr))
            return true;
        if (rect.top >= s.clip.bottom && (r.doc_info.flags & kTeInfoRepeatVertical) != 0)
            return false;
    }
    return false;
}

void RebuildRange(TeMemRef record, std::int32_t first, std::int32_t last)
{
    const std::int32_t count = TeBlockCount(TeRecordOf(record).text_blocks);
    for (std::int32_t b = TeFindTextBlock(record, first, false, false); b < count; ++b) {
        TeRebuildBlockLines(record, b, nullptr, true);
        if (BlockAt(record, b)->end >= last)
            break;
    }
}

void InstallWalkerStyle(TeMemRef record, TeWalker& walker)
{
    TeStyleRecord* style = walker.style;
    TeCallProc<TeStyleInstallProc>(style->Proc(kTeStyleInstall), record, style, walker.font, &walker.effective_style,
                                   static_cast<std::int32_t>(walker.sheet_number), 1);
}

// The record whose caller draws the page decorations itself after the text.
thread_local TeMemRef gPagesDrawnAfter = kTeNoBlock;
// The record whose page decorations ink nothing within gBlankPagesRect.
thread_local TeMemRef gBlankPagesRecord = kTeNoBlock;
thread_local TeRect gBlankPagesRect{};

class PagesDrawnAfterScope {
public:
    explicit PagesDrawnAfterScope(TeMemRef record) : mSaved(gPagesDrawnAfter) { gPagesDrawnAfter = record; }
    ~PagesDrawnAfterScope() { gPagesDrawnAfter = mSaved; }
    PagesDrawnAfterScope(const PagesDrawnAfterScope&) = delete;
    PagesDrawnAfterScope& operator=(const PagesDrawnAfterScope&) = delete;

private:
    TeMemRef mSaved;
};

// Whether a drawing on screen draws the page decorations of what it drew:
// a paged text with a decoration hook, unless the caller draws them.
bool PagesFollowDrawing(TeMemRef record, bool printStyle)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeProcId hook = r.hooks.procs[kTeHookPageDecoration];
    return !printStyle && Paged(r) && hook != 0 && hook != kTeNoOp && record != gPagesDrawnAfter
           && (r.attributes & kTeAttrCounting) == 0;
}

// Keeps the state a drawing changes for its time, and puts it back.
class DrawScope {
public:
    DrawScope(TeMemRef record, TeDevice* device, const TePoint* offset)
        : mRecord(record), mDevice(device), mOffset(offset)
    {
        TeDocRecord& r = TeRecordOf(record);
        mWasDrawing = (r.attributes & kTeAttrDrawing) != 0;
        if (device != nullptr) {
            mSaved = r.device;
            r.device = *device;
        }
        if (offset != nullptr) {
            r.scroll_position.v -= offset->v;
            r.scroll_position.h -= offset->h;
        }
    }
    ~DrawScope()
    {
        TeDocRecord& r = TeRecordOf(mRecord);
        if (!mWasDrawing)
            r.attributes &= ~kTeAttrDrawing;
        if (mDevice != nullptr) {
            *mDevice = r.device;
            r.device = mSaved;
        }
        if (mOffset != nullptr) {
            r.scroll_position.v += mOffset->v;
            r.scroll_position.h += mOffset->h;
        }
    }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

private:
    TeMemRef mRecord;
    TeDevice* mDevice;
    const TePoint* mOffset;
    TeDevice mSaved{};
    bool mWasDrawing = false;
};

// Clips a canvas (none: nothing) to a rectangle for a scope.
class LineClip {
public:
    LineClip(TeCanvas* canvas, const TeRect& rect) : mCanvas(canvas)
    {
        if (mCanvas == nullptr)
            return;
        mCanvas->Save();
        TeScratchRegion<2> within;
        TeMacSetRegionRect(*within, rect);
        mCanvas->SetClip(*within);
    }
    ~LineClip()
    {
        if (mCanvas != nullptr)
            mCanvas->Restore();
    }
    LineClip(const LineClip&) = delete;
    LineClip& operator=(const LineClip&) = delete;

private:
    TeCanvas* mCanvas;
};

// What a canvas inked from the scope's start, where it can tell. The ink
// counts in the tally of a scope around it too.
class InkTally {
public:
    explicit InkTally(TeCanvas* canvas) : mCanvas(canvas)
    {
        TeRect* tally = &mInked;
        mTold = mCanvas != nullptr && mCanvas->SwapInkTally(tally);
        mOuter = tally;
    }
    ~InkTally() { Stop(); }
    InkTally(const InkTally&) = delete;
    InkTally& operator=(const InkTally&) = delete;

    // The bounds of the ink, when the canvas told them.
    std::optional<TeRect> Stop()
    {
        if (!mTold)
            return std::nullopt;
        mTold = false;
        TeRect* outer = mOuter;
        mCanvas->SwapInkTally(outer);
        if (mOuter != nullptr)
            TeUnionRect(*mOuter, mInked, *mOuter);
        return mInked;
    }

private:
    TeCanvas* mCanvas;
    TeRect mInked{};
    TeRect* mOuter = nullptr;
    bool mTold = false;
};

// The segments of one line, drawn with the mode they ask for.
void DrawLine(const DrawState& s, TeWalker& walker, const TeTextBlock& block, const TeLineRecord* lines,
              std::int32_t first, std::int32_t last, const TeRect& lineRect, std::int16_t textMode,
              bool printStyle, const TeStyleRecord*& installed, std::int32_t lineNumber, std::int32_t parNumber,
              const TeLineRecord* previousFirst, const TeTextBlock* previousBlock)
{
    const TeMemRef record = s.record;
    std::int16_t mode = textMode;
    if (mode == kTeDrawOver && !printStyle) {
        for (std::int32_t i = first; i <= last; ++i) {
            if ((lines[i].flags & kLineRedrawWhole) != 0)
                mode = kTeDrawEraseLines;
        }
    }
    std::int16_t segmentMode = mode;
    if (mode >= kTeDrawEraseLines && mode <= kTeDrawLinesOnly7) {
        if (!printStyle)
            TeMacEraseWithRecordColor(record, lineRect, nullptr, nullptr);
        segmentMode = kTeDrawTextOnly;
    }
    const std::uint8_t* text = TeBlockPtr<std::uint8_t>(block.text);
    const TeDocRecord& r = TeRecordOf(record);
    const bool marks = (r.attributes & kTeAttrShowMarks) != 0 && !printStyle;
    // On screen a line's ink stays within the rectangle it is erased with:
    // a descender's antialiased edge below it would outlive the line's next
    // redraw.
    std::optional<LineClip> clip;
    bool clippedAway = false;
    if (!printStyle) {
        TeCanvas* canvas = TeMacDeviceContext(TeGlobalsOfRecord(record).current_device);
        clip.emplace(canvas, lineRect);
        // A line drawn for the slack around the clip but lying wholly
        // outside what the canvas lets through could not change a pixel.
        if (canvas != nullptr && !TeSectRect(&lineRect, &s.clip, nullptr)) {
            const TeRect through = TeMacRegionBounds(canvas->Clip());
            clippedAway = !TeSectRect(&lineRect, &through, nullptr);
        }
    }
    TeMemRef held = kTeNoBlock;
    const std::int32_t* positions = nullptr;
    for (std::int32_t i = first; i <= last; ++i) {
        const TeLineRecord& segment = lines[i];
        if ((segment.flags & kLineHidden) != 0)
            continue;
        const std::int32_t start = block.start + segment.offset;
        // Lines out of step with the text never read past the block.
        const std::int32_t blockLength = block.end - block.start;
        const std::int32_t length = std::min<std::int32_t>(lines[i + 1].offset, blockLength) - segment.offset;
        if (length < 0)
            continue;
        TeWalkTo(walker, start);
        if (walker.style != installed || s.scale != nullptr) {
            InstallWalkerStyle(record, walker);
            installed = walker.style;
        }
        // The walk and the style stay as drawing leaves them, for the
        // decoration and the next line.
        if (clippedAway)
            continue;
        const std::int32_t baseline = segment.bounds.bottom - segment.descent;
        TeDrawPosition position{};
        position.pen = ToCanvas(s, TePoint{baseline, segment.bounds.left});
        position.end = ToCanvas(s, TePoint{baseline, segment.bounds.right});
        // On screen the line's rows hold the font's whole descent: a
        // descent rounded down in the text's units, or a baseline rounded
        // down the rows at a zoom, would leave the letters' tails under the
        // clip. The baseline goes up as far as needed, within the line.
        std::int32_t penV = position.pen.v;
        if (!printStyle) {
            const TeRect rows = ToCanvas(s, segment.bounds);
            const std::int32_t fit = rows.bottom - TeMacDescentRows(record, s.scale != nullptr);
            penV = std::min(penV, std::max(fit, rows.top));
            position.pen.v = penV;
            position.end.v = penV;
        }
        position.text_offset = start;
        position.line = &segment;
        position.block = &block;
        const std::uint8_t* bytes = text + segment.offset;
        std::int32_t count = length;
        // A final control character (paragraph, tab, soft break) is not drawn.
        if (count > 0 && walker.style->char_size == 0
            && (TeWalkerCharInfo(walker, bytes, start, length, count - 1, 0x40) & 0x40) != 0)
            --count;
        TeWalkTo(walker, start);
        const std::int32_t extra = TeDecodeExtra(segment);
        if (count > 0)
            TeCallProc<TeStyleDrawProc>(walker.style->Proc(kTeStyleDraw), record, &walker, bytes, start, count,
                                        static_cast<const TeDrawPosition*>(&position), extra, segmentMode);
        if (marks)
            TeCallProc<TeSpecialMarksHook>(r.hooks.procs[kTeHookSpecialMarks], record, &walker, bytes, start, length,
                                           static_cast<const TeDrawPosition*>(&position), extra, segmentMode);
        if ((segment.flags & kLineAtTab) != 0 && walker.paragraph != nullptr) {
            TeTabStop tab{};
            tab.position = segment.bounds.right;
            if ((segment.extra & 0x8000) != 0 && (segment.extra & 0x1FFF) < walker.paragraph->tab_count
                && (segment.extra & 0x1FFF) < kTeMaxTabs)
                tab = walker.paragraph->tabs[segment.extra & 0x1FFF];
            if (positions == nullptr)
                positions = TeGetBlockPositions(record, block, held, nullptr);
            // The tab's own span: from the text before it to the segment's end.
            TeDrawPosition span = position;
            const std::int32_t before = positions[segment.offset + std::max(length - 1, 0)] - positions[segment.offset];
            span.pen = ToCanvas(s, TePoint{baseline, segment.bounds.left + before});
            span.pen.v = penV;
            TeCallProc<TeTabLeaderProc>(walker.paragraph->Proc(kTeParTabLeader), record, &walker,
                                        static_cast<const TeTabStop*>(&tab), static_cast<const TeDrawPosition*>(&span));
        }
    }
    if (held != kTeNoBlock)
        TeReleasePositions(record, held);
    clip.reset();
    if (walker.paragraph == nullptr)
        return;
    const TeProcId decoration = walker.paragraph->Proc(kTeParLineDecoration);
    // On screen a line-bound decoration draws in its line's rows alone, the
    // rows a move carries, as wide as the clip (its margins).
    std::optional<LineClip> rows;
    if (!printStyle && decoration != kTeNoOp && TeViewShift::IsLineBound(decoration))
        rows.emplace(TeMacDeviceContext(TeGlobalsOfRecord(record).current_device),
                     TeRect{lineRect.top, s.clip.left, lineRect.bottom, s.clip.right});
    auto decorate = [&](std::int16_t pass) {
        TeCallProc<TeLineDecorationProc>(decoration, record, &walker, lineNumber, parNumber, &block, lines + first,
                                         lines + last, previousFirst, previousBlock,
                                         static_cast<const TePoint*>(&s.offset), static_cast<const TeRect*>(&s.clip),
                                         pass);
    };
    if (mode >= kTeDrawEraseLines && mode <= kTeDrawLinesOnly7) {
        decorate(0);
        decorate(1);
    } else {
        decorate(2);
    }
}

} // namespace

void TeWalkPages(TeMemRef record, const TeScale* scale, const void* context, const TePagePosition* start,
                 const TePagePosition* end)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t n = TeShapeRectCount(r.page_area);
    if (n <= 0)
        return;
    const std::int32_t first = start != nullptr ? std::max(start->page, 0) : 0;
    const bool repeats = Paged(r);
    const std::int32_t limit = repeats ? (start != nullptr ? n + 1 + first : n) : n;
    const std::int32_t endPage = end != nullptr ? end->page : limit;
    const bool inView = (r.doc_info.flags & kTeInfoDrawInView) != 0;
    const TeProcId hook = r.hooks.procs[kTeHookPage];
    std::int32_t state = 0;
    bool called = false;
    std::int32_t page = first;
    TeRect rect{};
    for (; page < limit && page <= endPage; ++page) {
        rect = inView ? TeGetShapeBounds(r.view_area) : TeAreaRectOf(record, page);
        if (start != nullptr && page == first)
            rect.top = start->v;
        if (end != nullptr && page == endPage)
            rect.bottom = end->v;
        if (rect.top >= rect.bottom)
            continue;
        TeCallProc<TePageHook>(hook, record, page + 1, &rect, static_cast<const void*>(scale), context,
                               std::int16_t{0}, &state);
        TeCallProc<TePageHook>(hook, record, page + 1, &rect, static_cast<const void*>(scale), context,
                               std::int16_t{2}, &state);
        called = true;
    }
    if (called)
        TeCallProc<TePageHook>(hook, record, page, &rect, static_cast<const void*>(scale), context, std::int16_t{1},
                               &state);
}

void TeDrawPage(TeMemRef record, std::int32_t page, const TePoint* offset, std::int16_t verb, const TeScale* scale,
                const void* context)
{
    (void)context;
    TeRect rect = TeAreaRectOf(record, page);
    std::int32_t state = 0;
    TeCallProc<TePageHook>(TeRecordOf(record).hooks.procs[kTeHookPage], record, page + 1, &rect,
                           static_cast<const void*>(scale), static_cast<const void*>(offset), verb, &state);
}

void TeBeginDrawing(TeMemRef record, TeDevice* device, TeMemRef clip, std::int32_t flags)
{
    TeDocRecord& r = TeRecordOf(record);
    TeCallProc<TeDrawingHook>(r.hooks.procs[kTeHookDrawing], record, std::int16_t{0},
                              device != nullptr ? device : &r.device, static_cast<const TeColor*>(&r.record_color));
    TeMacClipToView(record, (flags & kTeBeginClipToViewOnly) != 0 ? 1 : 0, clip);
}

void TeEndDrawing(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    TeCallProc<TeDrawingHook>(r.hooks.procs[kTeHookDrawing], record, std::int16_t{1}, static_cast<TeDevice*>(nullptr),
                              static_cast<const TeColor*>(&r.record_color));
}

std::int32_t TeLayoutRange(TeMemRef record, TeDevice* device, std::int32_t first, std::int32_t last,
                           TeMemRef clip, const TePoint* offset, std::int16_t drawMode, std::int16_t showAfter)
{
    // A change of the system direction mirrors the lines again first.
    TeCheckSystemDirection(record);
    const std::int32_t size = TeRecordOf(record).text_size;
    first = TePinOffset(record, first);
    last = last < 0 ? size : std::min(last, size);
    if (drawMode == kTeDrawNone) {
        RebuildRange(record, first, last);
        return last;
    }
    DrawScope scope(record, device, offset);
    TeDocRecord& r = TeRecordOf(record);
    r.attributes &= ~kTeAttrChanged;
    if ((r.scroll_flags & kTeScrollOverflowCounting) != 0)
        TeRebuildBlockLines(record, TeBlockCount(r.text_blocks) - 1, nullptr, false);
    const bool pagesOnly = drawMode == kTeDrawPagesOnly;
    if (!pagesOnly && drawMode >= kTeDrawEraseLines && drawMode <= kTeDrawBracketed10)
        TeRecordOf(record).attributes |= kTeAttrDrawing;

    DrawState s{};
    s.record = record;
    s.offset = TePoint{r.device.origin.v - r.scroll_position.v, r.device.origin.h - r.scroll_position.h};
    s.scale = ScaleOf(r);
    TeBeginDrawing(record, nullptr, clip, 0);
    s.clip = TeGetShapeBounds(clip != kTeNoBlock ? clip : r.view_area);
    if ((r.attributes & kTeAttrScaledView) != 0)
        TeScaleRect(r.scale, nullptr, s.clip);
    InkTally tally(TeMacDeviceContext(TeGlobalsOfRecord(record).current_device));

    if (pagesOnly) {
        // The page background inside the clip, without the text.
        s.erase = true;
        if (!Paged(r)) {
            TeWalkPages(record, s.scale, &s.offset, nullptr, nullptr);
        } else {
            const std::int32_t n = std::max(TeShapeRectCount(r.page_area), 1);
            const TeRect clip = CanvasInTextUnits(s.scale, s.clip);
            const TePoint top{clip.top - s.offset.v, clip.left - s.offset.h};
            const TePoint bottom{clip.bottom - 1 - s.offset.v, clip.right - 1 - s.offset.h};
            const std::int32_t firstPage = TePageOfPoint(record, top, nullptr, nullptr, nullptr, nullptr, false);
            const std::int32_t lastPage = TePageOfPoint(record, bottom, nullptr, nullptr, nullptr, nullptr, false);
            for (std::int32_t page = firstPage; page <= lastPage; ++page) {
                const TePagePosition from{page * n, TeAreaRectOf(record, page * n).top};
                const TePagePosition to{page * n + n - 1, TeAreaRectOf(record, page * n + n - 1).bottom};
                TeWalkPages(record, s.scale, &s.offset, &from, &to);
            }
        }
        TeEndDrawing(record);
        return size;
    }

    const bool printStyle = (r.attributes & kTeAttrPrintStyle) != 0;
    s.erase = !printStyle && drawMode != kTeDrawTextOnly && drawMode != kTeDrawTextOnly4
              && drawMode != kTeDrawLinesOnly && drawMode != kTeDrawLinesOnly7;
    std::int16_t textMode = drawMode;
    const bool bracket = drawMode >= kTeDrawBracketed && drawMode <= kTeDrawBracketed10;
    if (bracket) {
        textMode = static_cast<std::int16_t>(drawMode - 6);
        TeCallProc<TeDrawBracketHook>(r.hooks.procs[kTeHookDrawBracket], record, &r.device, std::int16_t{0},
                                      static_cast<const TeRect*>(&s.clip), static_cast<const TePoint*>(&s.offset),
                                      first);
    }
    bool caretWasShown = false;
    if ((drawMode == kTeDrawPreferred || drawMode == kTeDrawOver || drawMode == kTeDrawEraseLines)
        && r.selection_count == 0 && !printStyle) {
        caretWasShown = (r.attributes & kTeAttrCaretShown) != 0;
        if (caretWasShown)
            CallCursor(record, kTeCaretHide);
    }
    if (textMode == kTeDrawPreferred)
        textMode = kTeDrawOver;

    std::int32_t result = size;
    std::int32_t announcedArea = -1;
    // Where an erase began under a line left as it was: the line's end and
    // the canvas row.
    struct {
        std::int32_t line = -1;
        std::int32_t v = 0;
    } undrawnEdge;
    if (size == 0) {
        if (s.erase && drawMode >= kTeDrawEraseLines)
            TeWalkPages(record, s.scale, &s.offset, nullptr, nullptr);
        else
            EraseOutsideText(s, false);
    } else {
        EraseOutsideText(s, false);
        const std::int32_t blockCount = TeBlockCount(TeRecordOf(record).text_blocks);
        bool havePrevious = false;
        std::int32_t rectArea = -1;
        TeRect areaRect{};
        std::int32_t prevArea = 0;
        std::int32_t prevBottom = 0;
        bool previousOpen = false;
        TeTextBlock previousBlock{};
        const TeLineRecord* previousFirst = nullptr;
        TeLineRecord previousFirstCopy{};
        bool stop = false;
        std::int32_t deepestSpace = -1;
        // The end of the last line passed over before the range, while no
        // line has been drawn yet.
        std::int32_t undrawnEnd = -1;
        // Line and paragraph numbers go only to line decorations that read
        // them.
        bool numbered = false;
        {
            const TeDocRecord& now = TeRecordOf(record);
            const auto* formats = TeBlockPtr<TeParInfo>(now.par_records);
            // Most formats share one decoration: it is asked about once.
            TeProcId unread = 0;
            for (std::int32_t i = 0, n = TeBlockCount(now.par_records); i < n && !numbered; ++i) {
                const TeProcId decoration = formats[i].Proc(kTeParLineDecoration);
                if (decoration == 0 || decoration == kTeNoOp || decoration == unread)
                    continue;
                if (TeViewShift::ReadsNumbers(decoration))
                    numbered = true;
                else
                    unread = decoration;
            }
        }
        // Whether the last block's later lines were passed over as lying
        // below the clip, and all later pages with them.
        bool laterBelow = false;
        for (std::int32_t b = TeFindTextBlock(record, first, false, false); b < blockCount && !stop; ++b) {
            // The blocks after one whose lines went below the clip lie lower
            // still: none is laid out for a drawing that cannot reach it.
            if (laterBelow && (BlockAt(record, b)->flags & kTeBlockHidden) != 0)
                continue;
            if (laterBelow) {
                result = BlockAt(record, b)->start;
                stop = true;
                break;
            }
            // A moved block below the clip needs only its bounds.
            const bool counted = TePlaceBlockByCount(record, b) && !BlockMeetsClip(s, *BlockAt(record, b));
            if (!counted)
                TeRebuildBlockLines(record, b, nullptr, true);
            TeTextBlock* live = BlockAt(record, b);
            if ((live->flags & kBlockOverflow) != 0) {
                result = live->start;
                break;
            }
            if ((live->flags & kTeBlockHidden) != 0)
                continue;
            const TeRect bounds = BlockOnCanvas(s, *live);
            if (!TeSectRect(&bounds, &s.clip, nullptr)) {
                const auto* lines = TeBlockPtr<TeLineRecord>(live->lines);
                // The records of a counted block still wait; its last line does not.
                const std::int32_t lastArea =
                    counted ? static_cast<std::int32_t>(live->last_line.area_index)
                            : static_cast<std::int32_t>(lines[std::max(TeBlockCount(live->lines) - 2, 0)].area_index);
                if ((bounds.top >= s.clip.bottom || bounds.left >= s.clip.right) && !LaterAreaMeetsClip(s, lastArea)) {
                    result = live->start;
                    stop = true;
                }
                continue;
            }
            TeCallProc<TeLoadTextHook>(TeRecordOf(record).hooks.procs[kTeHookLoadText], record, BlockAt(record, b));
            const TeTextBlock block = *BlockAt(record, b);
            if (block.text == kTeNoBlock)
                continue;
            const TeBlockLock textLock(block.text);
            const TeBlockLock linesLock(block.lines);
            const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
            const std::int32_t count = TeBlockCount(block.lines);
            std::int32_t lineNumber = block.lines_before;
            std::int32_t parNumber = block.paragraphs_before;
            const TeStyleRecord* installed = nullptr;
            bool passing = false;
            // Lines wholly before the range are counted, not drawn: only the
            // last one's place is looked at. The first line to draw is found
            // by halving: the one holding the range's start (or the text's
            // last character); the lines before it are counted in their
            // records, for line decorations, which alone read the numbers.
            std::int32_t l = 0;
            std::int32_t skipped = -1;
            std::int32_t skippedEnd = -1;
            const std::int32_t within = std::min(first, size - 1) - block.start;
            if (within > 0 && within < block.end - block.start && (block.flags & kTeBlockMixedLines) == 0) {
                l = TeLineRecordAt(lines, count, within);
                while (l > 0 && (lines[l - 1].flags & kTeLineEnd) == 0)
                    --l;
                if (l > 0) {
                    skippedEnd = l - 1;
                    skipped = skippedEnd;
                    while (skipped > 0 && (lines[skipped - 1].flags & kTeLineEnd) == 0)
                        --skipped;
                }
                if (numbered) {
                    // A record after one that ends a line starts the next.
                    std::uint16_t before = kTeLineEnd;
                    for (std::int32_t i = 0; i < l; ++i) {
                        const std::uint16_t flags = lines[i].flags;
                        const bool counted = (before & kTeLineEnd) != 0 && (flags & kLineHidden) == 0;
                        lineNumber += counted ? 1 : 0;
                        parNumber += counted && (flags & kLineParagraphStart) != 0 ? 1 : 0;
                        before = flags;
                    }
                }
            }
            // The walk starts at the first line it may draw.
            TeWalk walk(record, block.start + lines[l].offset, true);
            while (l < count && lines[l].flags != kTeLineTerminator) {
                const std::int32_t e = TeLineEndIndex(lines, count, l);
                const std::int32_t lineEnd = block.start + lines[e + 1].offset;
                if (lineEnd > first || lineEnd >= size)
                    break;
                if ((lines[l].flags & kLineHidden) == 0) {
                    parNumber += (lines[l].flags & kLineParagraphStart) != 0 ? 1 : 0;
                    ++lineNumber;
                }
                skipped = l;
                skippedEnd = e;
                l = e + 1;
            }
            if (skipped >= 0) {
                havePrevious = true;
                prevArea = static_cast<std::int32_t>(lines[skipped].area_index);
                prevBottom = TeLineExtent(lines, skipped, skippedEnd).bottom;
                undrawnEnd = block.start + lines[skippedEnd + 1].offset;
            }
            while (l < count && lines[l].flags != kTeLineTerminator) {
                const std::int32_t e = TeLineEndIndex(lines, count, l);
                const std::int32_t lineStart = block.start + lines[l].offset;
                const std::int32_t lineEnd = block.start + lines[e + 1].offset;
                if (lineStart >= last && lineEnd > lineStart && lineStart > first) {
                    result = lineStart;
                    stop = true;
                    break;
                }
                if (passing) {
                    // No later line of the block is drawn: those that start
                    // before the range's end are passed over at once.
                    result = lineEnd;
                    std::int32_t next = e + 1;
                    const std::int32_t until = std::max(last, first + 1) - block.start;
                    if ((block.flags & kTeBlockMixedLines) == 0 && next < count
                        && lines[next].flags != kTeLineTerminator && lines[next].offset < until) {
                        std::int32_t j = TeLineRecordAt(lines, count, until - 1);
                        while (j > 0 && (lines[j - 1].flags & kTeLineEnd) == 0)
                            --j;
                        if (j > next) {
                            result = block.start + lines[j].offset;
                            next = j;
                        }
                    }
                    l = next;
                    continue;
                }
                const bool counted = (lines[l].flags & kLineHidden) == 0;
                const bool paragraphStart = (lines[l].flags & kLineParagraphStart) != 0;
                if (paragraphStart && counted)
                    ++parNumber;
                TeRect extent = TeLineExtent(lines, l, e);
                const std::int32_t area = static_cast<std::int32_t>(lines[l].area_index);
                if (lineEnd <= first && lineEnd < size) {
                    // Before the range: counted, not drawn.
                    if (counted)
                        ++lineNumber;
                    undrawnEnd = lineEnd;
                    havePrevious = true;
                    prevArea = area;
                    prevBottom = extent.bottom;
                    l = e + 1;
                    continue;
                }
                // Most lines share their rectangle with the line before.
                if (area != rectArea) {
                    areaRect = TeAreaRectOf(record, area);
                    rectArea = area;
                }
                TeRect line{extent.top, areaRect.left, extent.bottom, areaRect.right};
                if (l == 0 && previousOpen)
                    line.left = lines[0].bounds.left;
                TeRect lineCanvas = ToCanvas(s, line);
                // Only a paragraph's first line reaches up by its space
                // before; the walk that tells it is left out for the others.
                bool below = !paragraphStart && lineCanvas.top - 8 > s.clip.bottom;
                bool skip = below || lineCanvas.bottom + 8 < s.clip.top;
                if (!skip) {
                    TeWalkTo(*walk, lineStart);
                    std::int32_t margin = 8;
                    if (paragraphStart && walk->paragraph != nullptr)
                        margin += walk->paragraph->space_before;
                    below = lineCanvas.top - margin > s.clip.bottom;
                    skip = below;
                }
                // When the next page's first line lies below the clip, the
                // end of the page before is erased here, as drawing the line
                // would have, and takes its decorations: zoomed, no view
                // shift erases a page's end whose lines went on; at 100 % a
                // shift draws the rows under its moved lines this way, where
                // a page's "(MORE)" moved with them.
                if (below && havePrevious && area != prevArea
                    && ToCanvas(s, TePoint{prevBottom, 0}).v < s.clip.bottom)
                    ErasePageStretch(s, prevArea, prevBottom, area, extent.top);
                if (below && deepestSpace < 0)
                    deepestSpace = DeepestSpaceBefore(record);
                if (below && lineCanvas.top - 8 - deepestSpace > s.clip.bottom && !LaterAreaMeetsClip(s, area)
                    && (TeRecordOf(record).doc_info.flags & kTeInfoRepeatHorizontal) == 0) {
                    // The block's later lines lie lower still, each with its
                    // space before: none is drawn, only where the range ends
                    // is looked for.
                    passing = true;
                    result = lineEnd;
                    l = e + 1;
                    continue;
                }
                if (printStyle && !TeRectInRect(s.clip, lineCanvas))
                    skip = true;
                if (!skip) {
                    if (area != announcedArea) {
                        if (announcedArea != -1)
                            TeDrawPage(record, announcedArea, &s.offset, 1, s.scale, nullptr);
                        announcedArea = area;
                        TeDrawPage(record, area, &s.offset, 0, s.scale, nullptr);
                        TeDrawPage(record, area, &s.offset, 3, s.scale, nullptr);
                    }
                    if (havePrevious && ErasePageStretch(s, prevArea, prevBottom, area, extent.top)
                        && undrawnEnd >= 0 && undrawnEdge.line < 0)
                        undrawnEdge = {undrawnEnd,
                                       ToCanvas(s, TePoint{std::max(prevBottom, TeAreaRectOf(record, prevArea).top), 0})
                                           .v};
                    undrawnEnd = -1;
                    TeRect clipped = lineCanvas;
                    TeSectRect(&clipped, &s.clip, &clipped);
                    Touch(s, clipped.top, clipped.bottom);
                    DrawLine(s, *walk, block, lines, l, e, clipped, textMode, printStyle, installed, lineNumber,
                             parNumber, previousFirst, havePrevious ? &previousBlock : nullptr);
                }
                if (counted)
                    ++lineNumber;
                havePrevious = true;
                prevArea = area;
                prevBottom = extent.bottom;
                previousFirstCopy = lines[l];
                previousFirst = &previousFirstCopy;
                result = lineEnd;
                l = e + 1;
            }
            previousBlock = block;
            previousOpen = count >= 2 && (lines[std::max(count - 2, 0)].flags & kLineOpen) != 0;
            laterBelow = passing;
        }
        if (!stop)
            result = size;
    }
    if (announcedArea != -1)
        TeDrawPage(record, announcedArea, &s.offset, 1, s.scale, nullptr);
    EraseOutsideText(s, true);

    TeDocRecord& now = TeRecordOf(record);
    // Ranges are shown again by the selection code.
    if (showAfter != 0 && caretWasShown)
        TeShowCaretAfterEdit(record);
    if (bracket)
        TeCallProc<TeDrawBracketHook>(now.hooks.procs[kTeHookDrawBracket], record, &now.device, std::int16_t{1},
                                      static_cast<const TeRect*>(&s.clip), static_cast<const TePoint*>(&s.offset),
                                      first);
    const std::optional<TeRect> inked = tally.Stop();
    TeEndDrawing(record);
    if ((TeRecordOf(record).scroll_flags & kTeScrollPagesAfterText) != 0) {
        TeDrawPages(record, nullptr, nullptr, clip, drawMode);
    } else if (PagesFollowDrawing(record, printStyle)) {
        // The whole text in the clip takes the decorations of every page in
        // it; a part of it those of the rows it drew or erased, which may
        // have covered them.
        const bool whole = first == 0 && last >= size;
        if (whole || (TeRecordOf(record).attributes & kTeAttrScaledView) != 0) {
            TeDrawPages(record, nullptr, nullptr, clip, drawMode);
        } else if (s.touchedTop < s.touchedBottom) {
            // The rows an erase left between two pages' text keep their
            // decorations too. Only the columns the drawing inked there can
            // have lost them: a line's erase is its page's width, the desk
            // and the frame beside it stay.
            TeRect columns = s.clip;
            if (inked.has_value() && !TeEmptyRect(*inked)) {
                columns.left = std::max(columns.left, inked->left);
                columns.right = std::min(columns.right, inked->right);
            }
            const bool left = s.leftTop < s.leftBottom && s.touchedTop <= s.leftTop && s.leftBottom <= s.touchedBottom;
            const std::pair<std::int32_t, std::int32_t> parts[] = {
                {s.touchedTop, left ? s.leftTop : s.touchedBottom}, {left ? s.leftBottom : 0, left ? s.touchedBottom : 0}};
            for (const auto& [top, bottom] : parts) {
                TeRect rows{top, columns.left, bottom, columns.right};
                if (bottom > top && TeSectRect(&rows, &s.clip, &rows))
                    TeDrawPagesWithin(record, rows, drawMode);
            }
            // A mark under a page's last line may ink its bottom rows, above
            // the erase: the line left there is drawn again in those rows,
            // and the mark over it, as a fresh drawing has them.
            constexpr std::int32_t kMarkReach = 8;
            TeRect edge{undrawnEdge.v - kMarkReach, s.clip.left, undrawnEdge.v, s.clip.right};
            if (undrawnEdge.line > 0 && TeSectRect(&edge, &s.clip, &edge)) {
                std::int32_t lastDrawn[4];
                std::copy(std::begin(TeRecordOf(record).last_drawn), std::end(TeRecordOf(record).last_drawn),
                          lastDrawn);
                const TeMemRef shape = TeNewShape(*TeGlobalsOfRecord(record).memory, &edge);
                try {
                    TeLayoutRange(record, nullptr, TeLineStartAt(record, undrawnEdge.line - 1), undrawnEdge.line,
                                  shape, nullptr, drawMode, 0);
                } catch (...) {
                    TeDisposeShape(shape);
                    throw;
                }
                TeDisposeShape(shape);
                std::copy(std::begin(lastDrawn), std::end(lastDrawn), TeRecordOf(record).last_drawn);
            }
        }
    }
    return result;
}

namespace {

// Runs draw with a clip shape of the rectangle, disposed however it ends.
template <typename Draw>
void WithClipShape(TeMemRef record, const TeRect& rect, Draw draw)
{
    const TeMemRef shape = TeNewShape(*TeGlobalsOfRecord(record).memory, &rect);
    try {
        draw(shape);
    } catch (...) {
        TeDisposeShape(shape);
        throw;
    }
    TeDisposeShape(shape);
}

// Whether the pages' drawing into the record's own device, clipped to
// bounds, is left out: a scope told they ink nothing there, and the page
// count it would update is as drawn.
bool BlankPagesCover(TeMemRef record, const TeRect& bounds)
{
    return record == gBlankPagesRecord && TeExtentPageCount(record) == TeRecordOf(record).doc_info.page_count
           && (TeRecordOf(record).scroll_flags & kTeScrollPagesAfterText) == 0
           && TeRectInRect(gBlankPagesRect, bounds);
}

} // namespace

void TeDrawPagesWithin(TeMemRef record, const TeRect& rect, std::int16_t drawMode)
{
    // Asked before a clip shape is made for nothing.
    if (BlankPagesCover(record, rect))
        return;
    WithClipShape(record, rect, [&](TeMemRef shape) { TeDrawPages(record, nullptr, nullptr, shape, drawMode); });
}

TeQuietRowsScope::TeQuietRowsScope(TeMemRef record, std::vector<std::pair<std::int32_t, std::int32_t>> rows)
    : mSavedRecord(gQuietRecord), mSavedRows(std::exchange(gQuietRows, std::move(rows)))
{
    gQuietRecord = record;
}

TeQuietRowsScope::~TeQuietRowsScope()
{
    gQuietRecord = mSavedRecord;
    gQuietRows = std::move(mSavedRows);
}

void TeDrawTextWithin(TeMemRef record, const TeRect& rect, std::int16_t drawMode)
{
    std::int32_t lastDrawn[4];
    std::copy(std::begin(TeRecordOf(record).last_drawn), std::end(TeRecordOf(record).last_drawn), lastDrawn);
    WithClipShape(record, rect,
                  [&](TeMemRef shape) { TeLayoutRange(record, nullptr, 0, -1, shape, nullptr, drawMode, 0); });
    std::copy(std::begin(lastDrawn), std::end(lastDrawn), TeRecordOf(record).last_drawn);
}

TeBlankPagesScope::TeBlankPagesScope(TeMemRef record, const TeRect& rect)
    : mSavedRecord(gBlankPagesRecord), mSavedRect(gBlankPagesRect)
{
    gBlankPagesRecord = record;
    gBlankPagesRect = rect;
}

TeBlankPagesScope::~TeBlankPagesScope()
{
    gBlankPagesRecord = mSavedRecord;
    gBlankPagesRect = mSavedRect;
}

bool TePagesFollowEveryDrawing(TeMemRef record)
{
    return PagesFollowDrawing(record, (TeRecordOf(record).attributes & kTeAttrPrintStyle) != 0);
}

void TePagesInClip(TeMemRef record, const TeRect& canvasBounds, std::vector<TeClipPage>& pages)
{
    pages.clear();
    TeDocRecord& r = TeRecordOf(record);
    if (!Paged(r))
        return;
    const TeRect clipBounds = CanvasInTextUnits(ViewScaleOf(r), canvasBounds);
    // The stored count is left to TeUpdatePageCount, which erases the
    // pages a shorter text lost.
    const std::int32_t pageCount = TeExtentPageCount(record);
    const TePoint origin{r.device.origin.v - r.scroll_position.v, r.device.origin.h - r.scroll_position.h};
    const std::int32_t n = std::max(TeShapeRectCount(r.page_area), 1);
    // The clip's bottom and right edges lie outside it: a printed sheet's
    // clip ends where the next page begins.
    // Decorations that reach past a page's area draw into its neighbours'
    // rows: a point in the gap after a page counts as that page's, but the
    // next page's frame reaches into the gap too. A printed sheet takes its
    // own page alone.
    const std::int32_t reach = (r.attributes & kTeAttrPrintStyle) != 0 ? 0 : std::max(r.page_decoration_reach, 0);
    const TePoint gap = reach == 0 ? TePoint{0, 0} : TePoint{r.doc_info.page_gap_v, r.doc_info.page_gap_h};
    const TePoint top{clipBounds.top - reach - origin.v, clipBounds.left - reach - origin.h};
    const TePoint bottom{clipBounds.bottom - 1 + reach + gap.v - origin.v, clipBounds.right - 1 + reach + gap.h - origin.h};
    const std::int32_t firstPage = TePageOfPoint(record, top, nullptr, nullptr, nullptr, nullptr, false);
    const std::int32_t bottomPage = TePageOfPoint(record, bottom, nullptr, nullptr, nullptr, nullptr, false);
    const std::int32_t lastPage = std::min(bottomPage, std::max(pageCount - 1, firstPage));
    for (std::int32_t page = firstPage; page <= lastPage; ++page) {
        TePoint step{0, 0};
        TeRepeatIndex(record, page * n, &step);
        pages.push_back(TeClipPage{page, TePoint{origin.v + step.v, origin.h + step.h}, page == lastPage ? -1 : 0});
    }
}

namespace {

// Whether the text on screen has fewer pages than it last drew and the
// pages it lost (with the gap and the reach of decorations before them)
// meet the view.
bool LostPagesInView(TeMemRef record, std::int32_t pages)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (!Paged(r) || (r.attributes & kTeAttrPrintStyle) != 0)
        return false;
    if (pages >= r.doc_info.page_count || pages <= 0)
        return false;
    const std::int32_t perPage = std::max(TeShapeRectCount(r.page_area), 1);
    const std::int32_t top = TeAreaRectOf(record, pages * perPage).top - r.doc_info.page_gap_v
                             - std::max(r.page_decoration_reach, 0) + r.device.origin.v - r.scroll_position.v;
    return top < CanvasInTextUnits(ViewScaleOf(r), TeGetShapeBounds(r.view_area)).bottom;
}

// Whether the text on screen, zoomed, has more pages than it last drew. (At
// 100 % the key's own page count update draws the new pages' rows.)
bool NewPagesOnScreen(TeMemRef record, std::int32_t pages)
{
    const TeDocRecord& r = TeRecordOf(record);
    return Paged(r) && (r.attributes & kTeAttrPrintStyle) == 0 && r.scale.scale != 0
           && pages > r.doc_info.page_count;
}

} // namespace

void TeDrawPages(TeMemRef record, TeDevice* device, const TePoint* offset, TeMemRef clip, std::int16_t drawMode)
{
    if (drawMode == kTeDrawNone)
        return;
    // The first drawing to meet a shorter text takes its lost pages off the
    // screen (what lay below the last page that remains is drawn again),
    // and the first to meet a longer one at zoom draws its new pages whole,
    // where this drawing may cover only an edit's rows; drawings after it would
    // not see the change in the count it stores.
    if (device == nullptr && offset == nullptr && clip != kTeNoBlock && BlankPagesCover(record, TeGetShapeBounds(clip)))
        return;
    const std::int32_t pageCount = TeExtentPageCount(record);
    if (device == nullptr && offset == nullptr
        && (LostPagesInView(record, pageCount) || NewPagesOnScreen(record, pageCount)))
        TeUpdatePageCount(record, drawMode);
    DrawScope scope(record, device, offset);
    TeDocRecord& r = TeRecordOf(record);
    r.doc_info.page_count = static_cast<std::uint16_t>(pageCount);
    // Headers, footers and the marks at a page's ends lie outside its text
    // area: only the clip holds them.
    TeBeginDrawing(record, nullptr, clip, kTeBeginClipToViewOnly);
    const TePoint origin{r.device.origin.v - r.scroll_position.v, r.device.origin.h - r.scroll_position.h};
    const TeScale* scale = ScaleOf(r);
    const TeRect clipBounds = TeGetShapeBounds(clip != kTeNoBlock ? clip : r.view_area);
    const std::int32_t n = std::max(TeShapeRectCount(r.page_area), 1);
    const TeProcId notify = r.hooks.procs[kTeHookPageDecoration];
    const TeRect* rects = TeBlockPtr<TeRect>(r.page_area) + 1;
    if (!Paged(r)) {
        if (drawMode == kTeDrawPagesOnly)
            TeWalkPages(record, scale, &origin, nullptr, nullptr);
        else
            TeCallProc<TeDrawNotifyHook>(notify, record, rects, TeShapeRectCount(r.page_area), 0, &origin, drawMode,
                                         -1);
    } else {
        std::vector<TeClipPage> pages;
        TePagesInClip(record, clipBounds, pages);
        for (const TeClipPage& p : pages) {
            if (drawMode == kTeDrawPagesOnly) {
                const TePagePosition from{p.page * n, TeAreaRectOf(record, p.page * n).top};
                const TePagePosition to{p.page * n + n - 1, TeAreaRectOf(record, p.page * n + n - 1).bottom};
                TeWalkPages(record, scale, &origin, &from, &to);
            } else {
                TeCallProc<TeDrawNotifyHook>(notify, record, rects, n, p.page, &p.offset, drawMode, p.marker);
            }
        }
    }
    TeEndDrawing(record);
    TeRecordOf(record).scroll_flags &= ~kTeScrollPagesAfterText;
}

namespace {

// Draws into the device, view and page area given (each optional) the range
// that range() names once they are in place, then the page decorations;
// the record's own come back afterwards and its device notes what was
// replaced. range() answers false to draw nothing.
template <typename RangeFn>
void DrawIntoReplaced(TeMemRef record, TeDevice* device, TeMemRef view, TeMemRef page, const TePoint* offset,
                      std::int16_t drawMode, RangeFn range)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeMemRef ownView = r.view_area;
    const TeMemRef ownPage = r.page_area;
    std::uint8_t mark = 0;
    if (view != kTeNoBlock) {
        r.view_area = view;
        mark |= kTeDeviceChangedView;
    }
    if (page != kTeNoBlock) {
        r.page_area = page;
        mark |= kTeDeviceChangedPage | kTeDeviceChangedScale;
        TeInvalidateAllText(record);
    }
    if (device != nullptr)
        mark |= kTeDeviceChangedScale;
    // The record's own areas come back whatever the drawing does.
    struct Restore {
        TeMemRef record, view, page;
        bool pageReplaced;
        std::uint8_t mark;
        ~Restore()
        {
            TeDocRecord& d = TeRecordOf(record);
            d.view_area = view;
            d.page_area = page;
            if (pageReplaced)
                TeInvalidateAllText(record);
            d.device.change_flags |= mark;
        }
    } restore{record, ownView, ownPage, page != kTeNoBlock, mark};
    std::int32_t start = 0;
    std::int32_t end = -1;
    if (!range(start, end))
        return;
    {
        const PagesDrawnAfterScope after(record);
        TeLayoutRange(record, device, start, end, kTeNoBlock, offset, drawMode, 1);
    }
    TeDrawPages(record, device, offset, kTeNoBlock, drawMode);
}

} // namespace

void TeDrawInto(TeMemRef record, const TeSelectPair* range, TeDevice* device, TeMemRef view, TeMemRef page,
                const TePoint* offset, std::int16_t drawMode)
{
    DrawIntoReplaced(record, device, view, page, offset, drawMode, [&](std::int32_t& start, std::int32_t& end) {
        if (range != nullptr) {
            start = range->start;
            end = range->end;
        }
        return true;
    });
}

void TeDrawLines(TeMemRef record, std::int32_t firstLine, std::int32_t lastLine, TeDevice* device, TeMemRef view,
                 TeMemRef page, const TePoint* offset, std::int16_t drawMode)
{
    // Numbers count the lines as laid out in the page area drawn into.
    DrawIntoReplaced(record, device, view, page, offset, drawMode, [&](std::int32_t& start, std::int32_t& end) {
        const std::int32_t count = TeCountLines(record);
        if (count <= 0)
            return false;
        const auto [low, high] = std::minmax(firstLine, lastLine);
        std::int32_t ignored = 0;
        TeLineRange(record, std::clamp(low, 1, count), &start, &ignored);
        TeLineRange(record, std::clamp(high, 1, count), &ignored, &end);
        return true;
    });
}

void TeDrawRangeInto(TeMemRef record, const TeSelectPair* range, TeDevice* device, TeMemRef view, TeMemRef page,
                     std::int16_t drawMode)
{
    TeDrawInto(record, range, device, view, page, nullptr, drawMode);
}

void TeDrawInRect(TeMemRef record, const TeRect& rect, TeMemRef host, std::int16_t drawMode)
{
    TeDocRecord& r = TeRecordOf(record);
    TeMemGlobals& memory = *TeGlobalsOfRecord(record).memory;
    struct Restore {
        TeMemRef record;
        std::uint32_t printing;
        TeScale scale;
        bool scaled;
        TeMemRef view = kTeNoBlock;
        TeMemRef page = kTeNoBlock;
        ~Restore()
        {
            TeDocRecord& d = TeRecordOf(record);
            d.attributes = (d.attributes & ~kTeAttrPrintStyle) | printing;
            if (scaled)
                TeSetScale(record, scale, kTeDrawNone);
            if (view != kTeNoBlock)
                TeDisposeShape(view);
            if (page != kTeNoBlock)
                TeDisposeShape(page);
        }
    } restore{record, r.attributes & kTeAttrPrintStyle, TeScale{}, host != kTeNoBlock};
    TeGetScale(record, restore.scale);
    TeDevice borrowed{};
    if (host != kTeNoBlock) {
        const TeDocRecord& h = TeRecordOf(host);
        borrowed = h.device;
        r.attributes = (r.attributes & ~kTeAttrPrintStyle) | (h.attributes & kTeAttrPrintStyle);
        TeScale hostScale{};
        TeGetScale(host, hostScale);
        TeSetScale(record, hostScale, kTeDrawNone);
    }
    // The page in the record's own units: the device's origin and the
    // scale taken back out; a page of no height is not paged.
    const TeDevice& device = host != kTeNoBlock ? borrowed : r.device;
    TeRect page = rect;
    TeOffsetRect(page, -device.origin.h, -device.origin.v);
    if (r.scale.scale != 0) {
        TeScale back = r.scale;
        back.scale = -back.scale;
        TeScaleRect(back, nullptr, page);
    }
    page.bottom = page.top;
    restore.view = TeNewShape(memory, &rect);
    restore.page = TeNewShape(memory, &page);
    TeDrawInto(record, nullptr, host != kTeNoBlock ? &borrowed : nullptr, restore.view, restore.page, nullptr,
               drawMode);
}

std::int32_t TeExtentPageCount(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (!Paged(r))
        return 1;
    const TePoint corner{r.doc_extent.bottom - 1, r.doc_extent.right - 1};
    return 1 + TePageOfPoint(record, corner, nullptr, nullptr, nullptr, nullptr, false);
}

void TeShowCaretAfterEdit(TeMemRef record)
{
    if (TeRecordOf(record).selection_count == 0)
        CallCursor(record, kTeCaretShowAfterChange);
}

void TeRelayoutAt(TeMemRef record, std::int32_t offset, bool rebuild)
{
    const std::int32_t at = TePinOffset(record, offset);
    TeInvalidateText(record, at, at);
    if (rebuild)
        TeLayoutRange(record, nullptr, at, std::min(at + 1, TeRecordOf(record).text_size), kTeNoBlock, nullptr,
                      kTeDrawEraseLines, 0);
}

void TeDrawCursor(TeMemRef record, std::int16_t verb)
{
    const TeDocRecord& r = TeRecordOf(record);
    if ((r.attributes & (kTeAttrInactive | kTeAttrInactive2)) != 0 || r.selection_count != 0)
        return;
    // A caret taken off goes back to the pixels kept under it, wherever it
    // stands: the pages' clip is worked out only if it must be painted over
    // (the cursor hook clips to them then).
    const bool hiding = verb == kTeCaretHide || verb == kTeCaretHideIfShown;
    // Put back from the canvas's kept pixels, or written as pixels within
    // the clip a drawing would set, it needs no drawing opened.
    if (hiding ? TeMacTakeCaretOff(record, verb) : TeMacPutCaretOn(record, verb))
        return;
    TeBeginDrawing(record, nullptr, kTeNoBlock, hiding ? kTeBeginClipToViewOnly : 0);
    CallCursor(record, verb);
    TeEndDrawing(record);
}

void TeSetScale(TeMemRef record, const TeScale& scale, std::int16_t drawMode)
{
    if (drawMode != kTeDrawNone)
        TeDrawCursor(record, 4);
    TeDocRecord& r = TeRecordOf(record);
    r.device.change_flags |= kTeDeviceChangedScale;
    r.scale.originV = scale.originV;
    r.scale.originH = scale.originH;
    r.raw_scale_word = scale.scale;
    const auto word = static_cast<std::uint32_t>(scale.scale);
    r.scale.scale = word != 0 && (word >> 16) == (word & 0xFFFF) ? 0 : scale.scale;
    TeSyncDrawScale(record);
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr,
                      TeResolveDrawMode(drawMode), 1);
}

void TeUpdateShape(TeMemRef record, TeMemRef shape)
{
    TeLayoutRange(record, nullptr, 0, -1, shape, nullptr, kTeDrawPagesOnly, 0);
}

void TeUpdatePageCount(TeMemRef record, std::int16_t drawMode)
{
    TeDocRecord& r = R(record);
    if (drawMode == kTeDrawNone || !Paged(r))
        return;
    const std::int32_t pages = TeExtentPageCount(record);
    const std::int32_t stored = r.doc_info.page_count;
    if (pages == stored)
        return;
    // Stored first: the drawings below draw the pages of the new count.
    r.doc_info.page_count = static_cast<std::uint16_t>(pages);
    r.device.change_flags |= kTeDevicePagesChanged;
    // Zoomed, or where the pages' decorations follow every drawing, the
    // key drew only its own rows of the new pages.
    const bool newPagesUndrawn = pages > stored && (r.scale.scale != 0 || TePagesFollowEveryDrawing(record));
    if (pages < stored || newPagesUndrawn) {
        // The text area of the pages lost, below the last page that
        // remains, or of the new ones, which held the desk: nothing but
        // their lines draws there.
        const std::int32_t perPage = std::max(TeShapeRectCount(r.page_area), 1);
        TeRect area = TeAreaRectOf(record, std::min(pages, stored) * perPage);
        const TeRect last = TeAreaRectOf(record, std::max(pages, stored) * perPage - 1);
        TeExtendRect(area, last, area);
        TeOffsetRect(area, -r.scroll_position.h, -r.scroll_position.v);
        const TeScale scale = R(record).scale;
        TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
        TeMacEraseWithRecordColor(record, area, nullptr, scale.scale != 0 ? &scale : nullptr);
        TeEndDrawing(record);
    }
    if (pages == 2 && stored < pages) {
        TeUpdateShape(record, R(record).page_area);
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
    }
    // Only the pages from the last one both counts share down change:
    // drawing gives the others their decorations.
    {
        TeDocRecord& now = R(record);
        const std::int32_t perPage = std::max(TeShapeRectCount(now.page_area), 1);
        const std::int32_t kept = std::max(std::min(pages, stored), 1) - 1;
        const TeRect view = TeGetShapeBounds(now.view_area);
        // Where the text's areas come on the canvas.
        const TePoint offset{now.device.origin.v - now.scroll_position.v, now.device.origin.h - now.scroll_position.h};
        const TeScale* scale = now.scale.scale != 0 ? &now.scale : nullptr;
        TeRect changed = view;
        if ((now.attributes & kTeAttrScaledView) == 0) {
            TeRect from{};
            TeMapRect(scale, TeAreaRectOf(record, kept * perPage), from, &offset);
            changed.top = std::max(view.top, from.top);
        }
        if (changed.top < changed.bottom)
            TeDrawPagesWithin(record, changed, TeResolveDrawMode(drawMode));
        // The new pages' lines, which the erase took, are drawn again.
        if (newPagesUndrawn) {
            TeRect added = TeAreaRectOf(record, stored * perPage);
            TeExtendRect(added, TeAreaRectOf(record, pages * perPage - 1), added);
            TeRect rows{};
            TeMapRect(scale, added, rows, &offset);
            if (TeSectRect(&rows, &view, &rows))
                TeDrawTextWithin(record, rows, kTeDrawEraseLines);
        }
    }
}

namespace {

// One laid-out line: its start, its bounds and its area.
struct Line {
    std::int32_t start;
    TeRect bounds;
    std::uint32_t area;
};

std::vector<Line> AllLines(TeMemRef record)
{
    std::vector<Line> out;
    const std::int32_t blocks = TeBlockCount(TeRecordOf(record).text_blocks);
    for (std::int32_t b = 0; b < blocks; ++b) {
        TeRebuildBlockLines(record, b, nullptr, true);
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        for (std::int32_t l = 0; l < TeBlockCount(block.lines) && lines[l].flags != kTeLineTerminator; ++l) {
            if ((lines[l].flags & kTeLineFirst) == 0 && l > 0)
                continue;
            TeRect bounds{};
            TeLineBounds(lines + l, bounds);
            out.push_back(Line{block.start + lines[l].offset, bounds, lines[l].area_index});
        }
    }
    return out;
}

// The index of the line holding the offset.
std::size_t LineIndexAt(const std::vector<Line>& lines, std::int32_t offset)
{
    std::size_t index = 0;
    for (std::size_t i = 0; i < lines.size() && lines[i].start <= offset; ++i)
        index = i;
    return index;
}

} // namespace

void TeAreaRectAt(TeMemRef record, std::int32_t offset, std::int32_t mode, TeRect& out)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (mode == -1) {
        out = TeShapeRectCount(r.page_area) > 0 ? TeBlockPtr<TeRect>(r.page_area)[1] : TeGetShapeBounds(r.page_area);
        return;
    }
    const std::vector<Line> lines = AllLines(record);
    const std::uint32_t area = lines.empty() ? 0 : lines[LineIndexAt(lines, TePinOffset(record, offset))].area;
    out = TeAreaRectOf(record, static_cast<std::int32_t>(area));
    if (mode >= 0)
        TeOffsetRect(out, mode, 0);
}

std::int32_t TeLineTopAt(TeMemRef record, std::int32_t offset)
{
    const std::vector<Line> lines = AllLines(record);
    if (lines.empty())
        return TeGetShapeBounds(TeRecordOf(record).page_area).top;
    const std::size_t i = LineIndexAt(lines, TePinOffset(record, offset));
    if (i > 0 && lines[i - 1].area == lines[i].area)
        return lines[i - 1].bounds.bottom;
    return TeAreaRectOf(record, static_cast<std::int32_t>(lines[i].area)).top;
}

namespace {

std::int32_t TextInRect(TeMemRef record, TeDevice* device, std::int32_t offset, const TeRect& destination,
                        std::int16_t drawMode, std::int16_t showAfter)
{
    // Drawing into a rectangle is measured at the record's resolution on a
    // device that has none of its own.
    if (showAfter == 0)
        TeMacPrepareDevice(record, device != nullptr ? *device : TeRecordOf(record).device);
    const std::int32_t at = TePinOffset(record, offset);
    const std::vector<Line> lines = AllLines(record);
    const std::int32_t top = TeLineTopAt(record, at);
    // The first line that does not fit below the destination's height.
    std::int32_t stop = TeRecordOf(record).text_size;
    const std::size_t first = lines.empty() ? 0 : LineIndexAt(lines, at);
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        if (lines[i].bounds.bottom - top > destination.bottom - destination.top
            || lines[i].area != lines[first].area) {
            stop = lines[i].start;
            break;
        }
    }
    if (drawMode != kTeDrawNone) {
        TeDocRecord& r = TeRecordOf(record);
        const TeRect page = TeGetShapeBounds(r.page_area);
        const TePoint shift{destination.top - top + r.scroll_position.v,
                            destination.left - page.left + r.scroll_position.h};
        TeMemGlobals& memory = TeGlobalsOf(record);
        const TeMemRef clip = TeNewShape(memory, &destination);
        r.attributes |= kTeAttrPrintStyle;
        try {
            TeLayoutRange(record, device, at, stop, clip, &shift, TeResolveDrawMode(drawMode, kTeDrawTextOnly),
                          showAfter);
            TeDrawPages(record, device, &shift, clip, TeResolveDrawMode(drawMode, kTeDrawTextOnly));
        } catch (...) {
            TeRecordOf(record).attributes &= ~kTeAttrPrintStyle;
            TeDisposeShape(clip);
            throw;
        }
        TeRecordOf(record).attributes &= ~kTeAttrPrintStyle;
        TeDisposeShape(clip);
    }
    return stop >= TeRecordOf(record).text_size ? 0 : stop;
}

} // namespace

std::int32_t TeDrawTextInRect(TeMemRef record, TeDevice* device, std::int32_t offset, const TeRect& destination,
                              std::int16_t drawMode)
{
    return TextInRect(record, device, offset, destination, drawMode, 0);
}

std::int32_t TeLayoutTextInRect(TeMemRef record, TeDevice* device, std::int32_t offset, const TeRect& destination,
                                std::int16_t drawMode)
{
    return TextInRect(record, device, offset, destination, drawMode, 1);
}

std::int32_t TeCountRects(TeMemRef record, const TeRect& destination)
{
    std::int32_t count = 1;
    std::int32_t offset = 0;
    while ((offset = TeDrawTextInRect(record, nullptr, offset, destination, kTeDrawNone)) != 0)
        ++count;
    return count;
}

std::int32_t TeRectStart(TeMemRef record, std::int32_t n, const TeRect& destination)
{
    std::int32_t offset = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        offset = TeDrawTextInRect(record, nullptr, offset, destination, kTeDrawNone);
        if (offset == 0)
            return 0;
    }
    return offset;
}

void TeDrawWhole(TeMemRef record, TeMemRef source, const TeRect& destination, const TeRect* page,
                 std::int16_t drawMode)
{
    TeMemGlobals& memory = TeGlobalsOf(record);
    TeDocRecord& r = TeRecordOf(record);
    const std::uint32_t attributes = r.attributes;
    const TeDevice device = r.device;
    const TeScale scale = r.scale;
    const std::int32_t resolution = r.device_resolution;
    const TePoint scroll = r.scroll_position;
    const TeMemRef savedView = TeDuplicateBlock(r.view_area);
    TeMemRef savedPage = kTeNoBlock;
    auto restore = [&] {
        TeDocRecord& d = TeRecordOf(record);
        d.attributes = attributes;
        d.device = device;
        d.scale = scale;
        d.device_resolution = resolution;
        d.scroll_position = scroll;
        TeCopyBlockInto(savedView, d.view_area);
        TeDisposeBlock(savedView);
        if (savedPage != kTeNoBlock) {
            TeCopyBlockInto(savedPage, TeRecordOf(record).page_area);
            TeDisposeBlock(savedPage);
            // The lines were built for the other page: they are built again.
            TeCachePageBounds(record);
            TeInvalidateAllText(record);
        }
    };
    TeUndoOnFailure(
        memory,
        [&] {
            if (page != nullptr)
                savedPage = TeDuplicateBlock(TeRecordOf(record).page_area);
            TeDocRecord& d = TeRecordOf(record);
            d.attributes = (d.attributes | kTeAttrCaretOff | kTeAttrInactive) & ~kTeAttrCaretShown;
            if (source != kTeNoBlock) {
                const TeDocRecord& from = TeRecordOf(source);
                d.device = from.device;
                d.scale = from.scale;
                d.device_resolution = from.device_resolution;
                d.attributes = (d.attributes & ~kTeAttrPrintStyle) | (from.attributes & kTeAttrPrintStyle);
            }
            TeSetShapeRect(d.view_area, &destination);
            d.device.change_flags |= kTeDeviceChangedView;
            if (page != nullptr) {
                TeSetShapeRect(TeRecordOf(record).page_area, page);
                TeCachePageBounds(record);
                TeInvalidateAllText(record);
            }
            TeDocRecord& now = TeRecordOf(record);
            const TeRect pageBounds = TeGetShapeBounds(now.page_area);
            const TePoint shift{destination.top - pageBounds.top, destination.left - pageBounds.left};
            now.scroll_position = TePoint{0, 0};
            now.attributes |= kTeAttrScaledView;
            TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, &shift, TeResolveDrawMode(drawMode), 1);
        },
        restore);
    restore();
}
