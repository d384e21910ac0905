// Scrolling of a record's document under its view.
#include "TelaText/Engine/Edit/TeScroll.h"

#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Draw/TeMacDrawing.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Edit/TeTrack.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Document information: scroll over the page area rather than the text.
constexpr std::uint32_t kInfoScrollPageArea = 0x8;

using TeScrollNotifyHook = void(TeMemRef record, std::int32_t horizontal, std::int32_t vertical);
using TeScrollBracketHook = void(TeMemRef record, std::int16_t verb, TeMemRef shape, const TePoint* position);

TeDocRecord& R(TeMemRef record)
{
    return TeRecordOf(record);
}

std::int16_t ScrollMode(std::int16_t mode)
{
    return TeResolveDrawMode(mode, kTeDrawBracketed9);
}

// What scrolls: the page area, stretched over the pages the text takes,
// or the document extent.
TeRect ScrollExtent(TeMemRef record)
{
    // Without the page-area flag the document extent is answered as it stands. With it and no
    // vertical repeat, the bounds of a single page area are what scrolls.
    const TeDocRecord& r = R(record);
    if ((r.doc_info.flags & kInfoScrollPageArea) == 0)
        return r.doc_extent;
    TeRect extent = TeGetShapeBounds(r.page_area);
    if ((r.doc_info.flags & kTeInfoRepeatVertical) != 0) {
        const std::int32_t height = extent.bottom - extent.top + r.doc_info.page_gap_v;
        // The probe is the last row of the text with the extra room below it counted in; the page
        // it falls on decides how far the extent is stretched.
        const TePoint bottom{r.doc_extent.bottom - 1 + r.scroll_values[3], extent.left};
        const std::int32_t page = TePageOfPoint(record, bottom, nullptr, nullptr, nullptr, nullptr, false);
        // Page numbers count from 0, so page 0 gives back the area's own bottom. With a page from
        // 0 to 800, a gap of 20 and the text ending on page 2, the bottom is 3 * 820 + 0 - 20 =
        // 2440: the gap after the last page is left out here.
        extent.bottom = (page + 1) * height + extent.top - r.doc_info.page_gap_v;
    }
    return extent;
}

// The lowest the view's bottom may go: the extent and the extra room
// below it, and with the pages shown as sheets at least the last page's
// bottom and the gap below it.
std::int32_t ScrollBottom(TeMemRef record)
{
    const TeDocRecord& r = R(record);
    const std::int32_t bottom = ScrollExtent(record).bottom + r.scroll_values[3];
    if (!r.scroll_to_last_page_end || (r.doc_info.flags & kTeInfoRepeatVertical) == 0)
        return bottom;
    const TeRect page = TeGetShapeBounds(r.page_area);
    const std::int32_t step = page.bottom - page.top + r.doc_info.page_gap_v;
    // Unlike ScrollExtent this counts the gap below the last page. Three pages of 800 with gaps of
    // 20 give 2460 against an extent of 2440, and the larger of that and the extent with its extra
    // room wins.
    return std::max(bottom, page.top + TeExtentPageCount(record) * step);
}

// The view area in the units the document is measured in. Limits, steps and caret tests compare it
// with text bounds, so a display scale that the view does not yet carry is taken out first.
TeRect ViewRect(TeMemRef record)
{
    const TeDocRecord& r = R(record);
    TeRect view = TeGetShapeBounds(r.view_area);
    if ((r.attributes & kTeAttrScaledView) == 0 && r.device.display_scale.scale != 0) {
        TeScale inverse = r.device.display_scale;
        // A negative scale means the inverted fraction, as WholePixelsOf reads it too. The
        // negation goes through unsigned because negating the lowest signed value would overflow.
        inverse.scale = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(inverse.scale));
        // Only the bottom right corner is converted; the top left one stays, so the view changes
        // size from its own origin.
        TePoint corner{view.bottom, view.right};
        TeScalePoint(inverse, nullptr, corner);
        view.bottom = corner.v;
        view.right = corner.h;
    }
    return view;
}

// A scroll bar's factor: the power of two that brings the extent under
// the bar limit.
std::int32_t BarFactor(std::int32_t extent)
{
    // The factor doubles each time the extent is halved: an extent of three times the limit is
    // halved twice and gives 4. An extent already within the limit gives 1.
    std::int32_t factor = 1;
    while (extent > kTeScrollBarLimit) {
        extent /= 2;
        factor *= 2;
    }
    return factor;
}

// A magnitude rounded up to a whole number of units, its sign kept.
std::int32_t RoundToUnit(std::int32_t amount, std::int32_t mask)
{
    // The mask is the negative of a power of two, and -1 stands for a unit of 1. With mask -8 an
    // amount of 5 becomes (5 + 7) & -8 = 8, -5 becomes -8, and 16 stays 16.
    if (mask == -1 || amount == 0)
        return amount;
    const std::int32_t unit = -mask;
    const std::int32_t magnitude = (std::abs(amount) + unit - 1) & mask;
    return amount < 0 ? -magnitude : magnitude;
}

// The common step: amounts taken from the position within its limits,
// the caret hidden, the position stored and the display brought along.
bool ApplyScroll(TeMemRef record, std::int32_t h, std::int32_t v, bool hToMax, bool vToMax, bool display,
                 std::int16_t drawMode)
{
    std::int32_t maxH = 0;
    std::int32_t maxV = 0;
    TeGetScrollLimits(record, &maxH, &maxV);
    TeDocRecord& r = R(record);
    // An amount that leads to the limit is not rounded. With a unit of 8, going from 300 back to a
    // limit of 248 takes 52; rounded to 56 it would end at 244 and miss the limit.
    if (!hToMax)
        h = RoundToUnit(h, r.scroll_align_masks[1]);
    if (!vToMax)
        v = RoundToUnit(v, r.scroll_align_masks[0]);
    const TePoint from = r.scroll_position;
    // std::clamp needs its upper bound to be no lower than its lower one, hence the inner maximum
    // with 0.
    const std::int32_t newH = std::clamp(from.h - h, 0, std::max(maxH, 0));
    const std::int32_t newV = std::clamp(from.v - v, 0, std::max(maxV, 0));
    if (newH == from.h && newV == from.v)
        return false;
    // The caret is hidden while the old position is still stored, since the hook places it by the
    // record's state. A selected range, an inactive record or a caret not shown needs no hiding.
    if (r.selection_count == 0 && TeIsActive(record) && TeIsCaretShown(record)) {
        TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
        TeCallProc<TeCursorHook>(R(record).hooks.procs[kTeHookCursor], record,
                                 TeBlockPtr<TeSelectPoint>(R(record).selection_list), kTeCaretHide);
        TeEndDrawing(record);
    }
    TeDocRecord& d = R(record);
    d.attributes |= kTeAttrChanged;
    d.scroll_position = TePoint{newV, newH};
    // The pending position follows the real one unless the record has a fixed origin, in which
    // case it keeps its own value.
    if ((d.attributes & kTeAttrFixedOrigin) == 0)
        d.pending_scroll = d.scroll_position;
    if (display)
        TeScrollDisplay(record, from, drawMode);
    return true;
}

// The smallest positive distance that brings the line cut by a view edge
// fully into view.
std::int32_t LineDistance(TeMemRef record, bool bottomEdge)
{
    const TeDocRecord& r = R(record);
    TeRect view = ViewRect(record);
    // Line and block bounds are in document coordinates, so the view is shifted by the scroll
    // position before they are compared.
    TeOffsetRect(view, 0, r.scroll_position.v);
    const std::int32_t edge = bottomEdge ? view.bottom : view.top;
    const std::int32_t eighth = (view.bottom - view.top) / 8;
    const std::int32_t blocks = TeBlockCount(r.text_blocks);
    const std::int32_t firstTop = blocks > 0 ? TeBlockPtr<TeTextBlock>(r.text_blocks)->bounds.top : 0;
    std::int32_t best = 0;
    for (std::int32_t b = 0; b < blocks; ++b) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(R(record).text_blocks, b);
        // Blocks that do not come within 2 units of the edge are passed over whole, which leaves
        // room for the 1 unit of tolerance in the line tests below.
        if (block.bounds.bottom < edge - 2 || block.bounds.top > edge + 2)
            continue;
        const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        // The list may end in a terminator entry that is no real line, so the loop stops at it as
        // well as at the count.
        for (std::int32_t l = 0; l < TeBlockCount(block.lines) && lines[l].flags != kTeLineTerminator; ++l) {
            const TeRect& line = lines[l].bounds;
            std::int32_t candidate = 0;
            if (bottomEdge) {
                // The line must end below the edge and start no more than an eighth of the view
                // above it. With an edge at 800 and a view 800 high, a line from 790 to 810 gives
                // 10, and one from 800 to 816, just out of sight, gives its full 16.
                if (line.bottom > edge && line.top >= edge - eighth && line.top <= edge + 1)
                    candidate = line.bottom - edge;
            } else if (line.top < edge && line.top >= firstTop - 2 && line.bottom <= edge + eighth
                       && line.bottom >= edge - 1) {
                candidate = edge - line.top;
            }
            // 0 serves as the mark for nothing found yet, so it must not take part in the
            // comparison.
            if (candidate > 0 && (best == 0 || candidate < best))
                best = candidate;
        }
    }
    return best;
}

// The scroll limits and the bar factors of both directions.
struct Bars {
    std::int32_t maxH;
    std::int32_t maxV;
    std::int32_t hFactor;
    std::int32_t vFactor;
};

// Setting and reading the bars both go through here, so that a value reported by one is turned
// back into a position with the same factors by the other.
Bars BarsOf(TeMemRef record)
{
    Bars bars{};
    TeGetScrollLimits(record, &bars.maxH, &bars.maxV);
    const TeRect extent = ScrollExtent(record);
    bars.hFactor = BarFactor(extent.right);
    // Without page sheets both terms are the extent's bottom. With sheets the room down to the
    // last page's gap can be larger, and the factor must then cover that.
    bars.vFactor = BarFactor(std::max(extent.bottom, ScrollBottom(record) - R(record).scroll_values[3]));
    return bars;
}

// The pixels a scroll by units of a scaled text moves its canvas by, when
// they are whole: the scale places each point by its offset from the scroll
// position, so only a move of whole pixels leaves the points where a
// drawing would put them.
bool WholePixelsOf(std::int32_t scale, std::int32_t units, std::int32_t& pixels)
{
    // The high word of the scale is the numerator and the low word the denominator, swapped when
    // the scale is negative. For 3/2, 4 units give 6 pixels, while 3 units give 4.5 and answer
    // false. On false the output is left untouched, and a half of 0 also counts as false.
    const bool inverse = scale < 0;
    const std::uint32_t word = inverse ? 0u - static_cast<std::uint32_t>(scale) : static_cast<std::uint32_t>(scale);
    std::int64_t numerator = word >> 16;
    std::int64_t denominator = word & 0xFFFF;
    if (inverse)
        std::swap(numerator, denominator);
    if (numerator == 0 || denominator == 0)
        return false;
    // The product is formed in 64 bits because units times a 16-bit numerator can exceed 32.
    const std::int64_t scaled = static_cast<std::int64_t>(units) * numerator;
    if (scaled % denominator != 0)
        return false;
    pixels = static_cast<std::int32_t>(scaled / denominator);
    return true;
}

} // namespace

void TeGetScrollPosition(TeMemRef record, TePoint& out)
{
    out = R(record).scroll_position;
}

// The distance of the latest scroll call, positive when it moved towards the start. It relies on
// the scrolling calls storing previous_scroll before they change the position.
void TeGetScrollDelta(TeMemRef record, std::int32_t* horizontal, std::int32_t* vertical)
{
    const TeDocRecord& r = R(record);
    if (horizontal != nullptr)
        *horizontal = r.previous_scroll.h - r.scroll_position.h;
    if (vertical != nullptr)
        *vertical = r.previous_scroll.v - r.scroll_position.v;
}

// The units are the single step of TeScrollByUnits, where 0 selects a computed step; the extras
// widen the scroll limits. The position is not checked here, so after a smaller extra it can lie
// past the limit until it is pinned or scrolled again.
void TeSetScrollValues(TeMemRef record, std::int16_t hUnit, std::int16_t vUnit, std::int16_t hExtra,
                       std::int16_t vExtra)
{
    std::int16_t* values = R(record).scroll_values;
    values[0] = hUnit;
    values[1] = vUnit;
    values[2] = hExtra;
    values[3] = vExtra;
}

void TeGetScrollValues(TeMemRef record, std::int16_t* hUnit, std::int16_t* vUnit, std::int16_t* hExtra,
                       std::int16_t* vExtra)
{
    const std::int16_t* values = R(record).scroll_values;
    for (auto [out, value] : {std::pair{hUnit, values[0]}, {vUnit, values[1]}, {hExtra, values[2]},
                              {vExtra, values[3]}}) {
        if (out != nullptr)
            *out = value;
    }
}

// A value n above 1 sets a unit of 2 to the power n - 1: 4 gives the mask -8, a unit of 8. Values
// of 1 or less leave the present mask alone. Slot 0 of the masks is vertical and slot 1
// horizontal, the reverse of the parameter order.
void TeSetScrollUnits(TeMemRef record, std::int16_t horizontal, std::int16_t vertical)
{
    TeDocRecord& r = R(record);
    if (horizontal > 1)
        r.scroll_align_masks[1] = static_cast<std::int32_t>(~0u << (horizontal - 1));
    if (vertical > 1)
        r.scroll_align_masks[0] = static_cast<std::int32_t>(~0u << (vertical - 1));
}

void TeGetScrollUnits(TeMemRef record, std::int16_t* horizontal, std::int16_t* vertical)
{
    // Counts the low zero bits of the mask and adds 1, undoing TeSetScrollUnits: -8 gives 4 and -1
    // gives 1. The test for 0 ends the loop on an empty mask.
    auto exponent = [](std::int32_t mask) {
        std::int16_t n = 1;
        for (std::uint32_t m = static_cast<std::uint32_t>(mask); m != 0 && (m & 1u) == 0; m >>= 1)
            ++n;
        return n;
    };
    if (horizontal != nullptr)
        *horizontal = exponent(R(record).scroll_align_masks[1]);
    if (vertical != nullptr)
        *vertical = exponent(R(record).scroll_align_masks[0]);
}

void TeGetScrollLimits(TeMemRef record, std::int32_t* horizontal, std::int32_t* vertical)
{
    const TeDocRecord& r = R(record);
    const TeRect view = ViewRect(record);
    const TeRect extent = ScrollExtent(record);
    // The limit is 0 when everything fits in the view. The mask rounds it down to a whole unit, so
    // 250 units of room with a unit of 8 give a limit of 248.
    const std::int32_t maxV = std::max(ScrollBottom(record) - view.bottom, 0) & r.scroll_align_masks[0];
    const std::int32_t maxH = std::max(extent.right + r.scroll_values[2] - view.right, 0) & r.scroll_align_masks[1];
    if (vertical != nullptr)
        *vertical = maxV;
    if (horizontal != nullptr)
        *horizontal = maxH;
}

// Answers whether any of the four values differs from those reported last, and remembers the new
// ones. A second call without a change in between therefore answers false, and whoever calls first
// uses up the change.
bool TeGetScrollBarValues(TeMemRef record, std::int16_t* hValue, std::int16_t* vValue, std::int16_t* hMax,
                          std::int16_t* vMax)
{
    const Bars bars = BarsOf(record);
    const std::int32_t maxH = bars.maxH;
    const std::int32_t maxV = bars.maxV;
    const std::int32_t hFactor = bars.hFactor;
    const std::int32_t vFactor = bars.vFactor;
    TeDocRecord& r = R(record);
    // A position past the limit is reported as the maximum. The position and its maximum are
    // divided by the same factor: with a factor of 4, a limit of 50000 is reported as 12500.
    const std::int16_t values[4] = {
        static_cast<std::int16_t>(r.scroll_position.h >= maxH ? maxH / hFactor : r.scroll_position.h / hFactor),
        static_cast<std::int16_t>(r.scroll_position.v >= maxV ? maxV / vFactor : r.scroll_position.v / vFactor),
        static_cast<std::int16_t>(maxH / hFactor),
        static_cast<std::int16_t>(maxV / vFactor),
    };
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        changed = changed || r.reported_scroll_values[i] != values[i];
        r.reported_scroll_values[i] = values[i];
    }
    for (auto [out, value] : {std::pair{hValue, values[0]}, {vValue, values[1]}, {hMax, values[2]},
                              {vMax, values[3]}}) {
        if (out != nullptr)
            *out = value;
    }
    return changed;
}

void TeSetScrollBarValues(TeMemRef record, std::int16_t hValue, std::int16_t vValue, bool lineAlign,
                          std::int16_t drawMode)
{
    TeDocRecord& r = R(record);
    r.previous_scroll = r.scroll_position;
    const TePoint from = r.scroll_position;
    // The text height grows while lines are built: the lines are laid out
    // before the bar values are taken as positions.
    TeRebuildAllLines(record);
    const Bars bars = BarsOf(record);
    const std::int32_t maxH = bars.maxH;
    const std::int32_t maxV = bars.maxV;
    // The division drops the remainder, so a bar at its end must be taken as the true limit. With
    // a limit of 1001 and a factor of 4 the bar ends at 250, and 250 * 4 would stop at 1000.
    const std::int32_t targetH = hValue >= maxH / bars.hFactor ? maxH : hValue * bars.hFactor;
    const std::int32_t targetV = vValue >= maxV / bars.vFactor ? maxV : vValue * bars.vFactor;
    // Stored without display, as the alignment below may move the position again; a single display
    // call at the end then covers both moves.
    ApplyScroll(record, from.h - targetH, from.v - targetV, targetH == maxH, targetV == maxV, false, 0);
    // Alignment follows the direction of the move: after moving down the line cut by the bottom
    // edge is completed, after moving up the one at the top. At the limit it is skipped, as the
    // end of the range should stay exact.
    if (lineAlign && R(record).scroll_position.v != from.v && R(record).scroll_position.v != maxV) {
        const bool down = R(record).scroll_position.v > from.v;
        const std::int32_t step = down ? -LineDistance(record, true) : LineDistance(record, false);
        if (step != 0)
            ApplyScroll(record, 0, step, false, false, false, 0);
    }
    if ((R(record).scroll_position.v != from.v || R(record).scroll_position.h != from.h) && drawMode != kTeDrawNone)
        TeScrollDisplay(record, from, ScrollMode(drawMode));
}

// The magnitude picks the step: 1 a small step, 2 a view's size, 3 the distance of the current
// position from the start, 4 the whole range. Except for a vertical 4, positive values lead
// towards the start. The results go through ApplyScroll, which cuts whatever overshoots.
void TeScrollByUnits(TeMemRef record, std::int32_t hUnits, std::int32_t vUnits, std::int16_t drawMode)
{
    TeDocRecord& r = R(record);
    r.previous_scroll = r.scroll_position;
    const TeRect view = ViewRect(record);
    const std::int32_t width = view.right - view.left;
    const std::int32_t height = view.bottom - view.top;
    std::int32_t maxH = 0;
    std::int32_t maxV = 0;
    TeGetScrollLimits(record, &maxH, &maxV);
    std::int32_t h = 0;
    switch (std::abs(hUnits)) {
    case 1:
        // The fallback of an eighth of the width is at least 1, so a very narrow view still moves.
        h = r.scroll_values[0] != 0 ? r.scroll_values[0] : width < 8 ? 1 : width / 8;
        break;
    case 2:
        h = width;
        break;
    case 3:
        h = r.scroll_position.h;
        break;
    case 4:
        h = maxH;
        break;
    default:
        break;
    }
    // From 40 with a limit of 100, -4 gives 40 + 100, cut to 100, and 4 gives 40 - 100, cut to 0.
    if (hUnits < 0)
        h = -h;
    std::int32_t v = 0;
    switch (std::abs(vUnits)) {
    case 1:
        if (r.scroll_values[1] != 0) {
            v = vUnits < 0 ? -r.scroll_values[1] : r.scroll_values[1];
        } else if (vUnits < 0) {
            const std::int32_t down = LineDistance(record, true);
            // With no line cut by the bottom edge a step of 16 is used so that scrolling down goes
            // on. The step up has no such default and stays at 0 when no line is found.
            v = -(down != 0 ? down : 16);
        } else {
            v = LineDistance(record, false);
        }
        break;
    case 2:
        v = vUnits < 0 ? -height : height;
        break;
    case 3:
        v = vUnits < 0 ? -r.scroll_position.v : r.scroll_position.v;
        break;
    case 4:
        // Vertical 4 is the bottom, -4 the top.
        v = vUnits < 0 ? maxV : -maxV;
        break;
    default:
        break;
    }
    const bool hToMax = R(record).scroll_position.h - h >= maxH;
    const bool vToMax = R(record).scroll_position.v - v >= maxV;
    ApplyScroll(record, h, v, hToMax, vToMax, true, ScrollMode(drawMode));
}

void TeScrollBy(TeMemRef record, std::int32_t horizontal, std::int32_t vertical, std::int16_t drawMode)
{
    TeDocRecord& r = R(record);
    r.previous_scroll = r.scroll_position;
    std::int32_t maxH = 0;
    std::int32_t maxV = 0;
    TeGetScrollLimits(record, &maxH, &maxV);
    ApplyScroll(record, horizontal, vertical, r.scroll_position.h - horizontal >= maxH,
                r.scroll_position.v - vertical >= maxV, true, ScrollMode(drawMode));
}

// Scrolls just far enough to show the caret at the offset, plus the margins. Answers false when it
// was in view already, when both directions are switched off or when the limits left the position
// as it was.
bool TeScrollToOffset(TeMemRef record, std::int32_t offset, std::int32_t hMargin, std::int32_t vMargin,
                      bool lineStep, std::int16_t drawMode)
{
    TeDocRecord& r = R(record);
    r.previous_scroll = r.scroll_position;
    TeRect caret{};
    TeGetCaretRect(record, offset, caret);
    // Engine coordinates of the caret against the view.
    TeOffsetRect(caret, R(record).scroll_position.h, R(record).scroll_position.v);
    --caret.left;
    ++caret.right;
    TeRect view = ViewRect(record);
    TeOffsetRect(view, R(record).scroll_position.h, R(record).scroll_position.v);
    const std::int32_t viewHeight = view.bottom - view.top;
    const std::int32_t viewWidth = view.right - view.left;
    if (viewHeight < caret.bottom - caret.top) {
        // A caret taller than the view can't be shown whole, so it shrinks to its middle: 100 to
        // 300 becomes the single height 200.
        caret.top = caret.bottom = (caret.top + caret.bottom) / 2;
        vMargin = 0;
        lineStep = false;
    } else if (caret.bottom - caret.top > viewHeight / 4) {
        vMargin = 0;
        lineStep = false;
    }
    // A vertical margin above a third of the view is dropped altogether, while the horizontal one
    // is only cut to half the width.
    if (vMargin > viewHeight / 3)
        vMargin = 0;
    hMargin = std::min(hMargin, viewWidth / 2);
    std::int32_t v = 0;
    std::int32_t h = 0;
    const std::uint32_t flags = R(record).scroll_flags;
    if ((flags & kTeScrollVerticalOff) == 0) {
        // A negative amount moves the position down. With the view's bottom at 500, the caret's at
        // 520 and a margin of 10, v is -30 and the position grows by 30.
        if (caret.bottom > view.bottom)
            v = view.bottom - (caret.bottom + vMargin);
        else if (caret.top < view.top)
            v = vMargin + view.top - caret.top;
    }
    if ((flags & kTeScrollHorizontalOff) == 0) {
        if (caret.right > view.right)
            h = view.right - (caret.right + hMargin);
        else if (caret.left < view.left)
            h = hMargin + view.left - caret.left;
    }
    if ((v == 0 && h == 0) || !ApplyScroll(record, h, v, false, false, true, ScrollMode(drawMode)))
        return false;
    R(record).caret_point = TePoint{0, 0};
    if (lineStep && v != 0) {
        const std::int32_t step = v < 0 ? -LineDistance(record, true) : LineDistance(record, false);
        if (step != 0)
            ApplyScroll(record, 0, step, false, false, true, ScrollMode(drawMode));
    }
    return true;
}

// Pulls a position past the limits back to them, as when the text has become shorter, and answers
// whether it moved. It never moves the position further into the document, and unlike ApplyScroll
// it neither hides the caret nor sets the changed attribute.
bool TePinScrollPosition(TeMemRef record, std::int16_t drawMode)
{
    TeDocRecord& r = R(record);
    r.previous_scroll = r.scroll_position;
    const TePoint from = r.scroll_position;
    std::int32_t maxH = 0;
    std::int32_t maxV = 0;
    TeGetScrollLimits(record, &maxH, &maxV);
    TeDocRecord& d = R(record);
    d.scroll_position.v = std::min(d.scroll_position.v, maxV);
    d.scroll_position.h = std::min(d.scroll_position.h, maxH);
    if (d.scroll_position == from)
        return false;
    if ((d.attributes & kTeAttrFixedOrigin) == 0)
        d.pending_scroll = d.scroll_position;
    if (drawMode != kTeDrawNone)
        TeScrollDisplay(record, from, ScrollMode(drawMode));
    return true;
}

std::int32_t TeLineDownDistance(TeMemRef record, bool withDefault)
{
    const std::int32_t d = LineDistance(record, true);
    return d == 0 && withDefault ? 16 : d;
}

std::int32_t TeLineUpDistance(TeMemRef record)
{
    return LineDistance(record, false);
}

// The record must already hold the new position; from is the old one. Pixels still valid are
// moved, the uncovered parts are gathered in one shape, and the text is then laid out once within
// that shape.
void TeScrollDisplay(TeMemRef record, const TePoint& from, std::int16_t drawMode)
{
    TeDocRecord& r = R(record);
    // The move and its erasing take the whole view: the drawing clip of a
    // paged text holds only the pages' text areas, and what the margins
    // showed before would stay. The text is drawn within that clip after.
    TeCallProc<TeDrawingHook>(r.hooks.procs[kTeHookDrawing], record, std::int16_t{0}, &r.device,
                              static_cast<const TeColor*>(&r.record_color));
    TeMacClipToView(record, 1, kTeNoBlock);
    const TePoint to = r.scroll_position;
    const std::int32_t dv = from.v - to.v;
    const std::int32_t dh = from.h - to.h;
    TeMemGlobals& memory = TeGlobalsOf(record);
    const TeMemRef uncovered = TeNewShape(memory, nullptr);
    TeRect view = TeGetShapeBounds(r.view_area);
    TeCanvas* canvas = TeMacDeviceContext(&r.device);
    const bool scaled = r.scale.scale != 0 && (r.attributes & kTeAttrScaledView) == 0;
    // Scaled, a move of parts of pixels draws the whole view again.
    std::int32_t pixelsV = dv;
    std::int32_t pixelsH = dh;
    const bool moves =
        !scaled || (WholePixelsOf(r.scale.scale, dv, pixelsV) && WholePixelsOf(r.scale.scale, dh, pixelsH));
    const TeProcId notify = r.hooks.procs[kTeHookScrollNotify];
    // What the move uncovers still shows what was there; the text is drawn
    // into it over the background, so the background goes in first unless
    // the caller asked for no erasing.
    const bool erases = drawMode != kTeDrawTextOnly && drawMode != kTeDrawTextOnly4 && drawMode != kTeDrawLinesOnly
                        && drawMode != kTeDrawLinesOnly7;
    auto scroll = [&](std::int32_t h, std::int32_t v, std::int32_t pixelsH, std::int32_t pixelsV) {
        // The hook gets the distance in document units before the move and a pair of zeros after
        // it, once for each direction that moved, even when the mode draws nothing.
        TeCallProc<TeScrollNotifyHook>(notify, record, h, v);
        if (drawMode != kTeDrawNone) {
            TeRegion region;
            TeRect area = view;
            // Pixels are moved and erased in device coordinates, while the shape for the layout is
            // in view coordinates. The origin is added here and taken off again before each
            // rectangle is stored.
            TeOffsetRect(area, R(record).device.origin.h, R(record).device.origin.v);
            if (!moves)
                TeMacSetRegionRect(region, area);
            else if (canvas != nullptr)
                canvas->ScrollPixels(area, pixelsH, pixelsV, region);
            else
                region = TeUncoveredByScroll(area, pixelsH, pixelsV);
            for (TeRect rect : region.rects) {
                if (erases)
                    TeMacEraseWithRecordColor(record, rect, nullptr, nullptr);
                TeOffsetRect(rect, -R(record).device.origin.h, -R(record).device.origin.v);
                TeAddRectToShape(uncovered, rect);
            }
        }
        TeCallProc<TeScrollNotifyHook>(notify, record, 0, 0);
    };
    if (dv != 0)
        scroll(0, dv, 0, pixelsV);
    if (dh != 0)
        scroll(dh, 0, pixelsH, 0);
    TeEndDrawing(record);
    // The text's drawing clips itself to the pages; its page decorations
    // lie outside them.
    TeBeginDrawing(record, nullptr, kTeNoBlock, kTeBeginClipToViewOnly);
    const TeProcId bracket = R(record).hooks.procs[kTeHookScrollBracket];
    if (drawMode != kTeDrawNone && !TeIsEmptyShape(uncovered)) {
        TeCallProc<TeScrollBracketHook>(bracket, record, std::int16_t{0}, uncovered, &R(record).scroll_position);
        TeLayoutRange(record, nullptr, 0, -1, uncovered, nullptr, TeResolveDrawMode(drawMode, kTeDrawTextOnly), 0);
    }
    // This closing call comes even when nothing was uncovered and the opening call with 0 was left
    // out. The shape is disposed of only afterwards, because the hook receives it.
    TeCallProc<TeScrollBracketHook>(bracket, record, std::int16_t{1}, uncovered, &R(record).scroll_position);
    TeDisposeShape(uncovered);
    // ApplyScroll hid the caret before the move; an active record without a selected range gets it
    // shown again here.
    if (R(record).selection_count == 0 && drawMode != kTeDrawNone && TeIsActive(record))
        TeCallProc<TeCursorHook>(R(record).hooks.procs[kTeHookCursor], record,
                                 TeBlockPtr<TeSelectPoint>(R(record).selection_list), kTeCaretShowAfterChange);
    TeEndDrawing(record);
}

// Draws only the strips that a move by these distances would uncover. It neither moves pixels nor
// changes the scroll position.
void TeRedrawScrolledStrips(TeMemRef record, std::int32_t horizontal, std::int32_t vertical, std::int16_t drawMode)
{
    const TeRect view = TeGetShapeBounds(R(record).view_area);
    TeMemGlobals& memory = TeGlobalsOf(record);
    const TeMemRef strips = TeNewShape(memory, nullptr);
    const TeRegion region = TeUncoveredByScroll(view, horizontal, vertical);
    for (const TeRect& rect : region.rects)
        TeAddRectToShape(strips, rect);
    if (!TeIsEmptyShape(strips))
        TeLayoutRange(record, nullptr, 0, -1, strips, nullptr, TeResolveDrawMode(drawMode, kTeDrawTextOnly), 0);
    TeDisposeShape(strips);
}

void TeTrialScroll(TeMemRef record, std::int32_t hUnits, std::int32_t vUnits, bool keep, bool moveView,
                   std::int32_t* hDelta, std::int32_t* vDelta)
{
    // The copy is taken before the trial and serves only as a source: the fields below are put
    // back one by one, and other changes stay.
    const TeDocRecord saved = R(record);
    TeScrollByUnits(record, hUnits, vUnits, kTeDrawNone);
    TeDocRecord& r = R(record);
    if (hDelta != nullptr)
        *hDelta = saved.scroll_position.h - r.scroll_position.h;
    if (vDelta != nullptr)
        *vDelta = saved.scroll_position.v - r.scroll_position.v;
    // The view area is moved while the trial position is still stored, since TeMoveViewArea reads
    // it from there. The area stays moved even when the position is put back.
    if (moveView)
        TeMoveViewArea(record, nullptr, nullptr);
    TeDocRecord& d = R(record);
    // The pending position is restored even with keep; the others only without it, among them the
    // attributes, in which ApplyScroll set the changed flag.
    d.pending_scroll = saved.pending_scroll;
    if (!keep) {
        d.attributes = saved.attributes;
        d.scroll_position = saved.scroll_position;
        d.previous_scroll = saved.previous_scroll;
    }
}

void TeMoveViewArea(TeMemRef record, const TePoint* point, const TePoint* offset)
{
    TeDocRecord& r = R(record);
    const TePoint by = point != nullptr ? *point : r.scroll_position;
    const TePoint less = offset != nullptr ? *offset : TePoint{0, 0};
    const TeRect bounds = TeGetShapeBounds(r.view_area);
    // The shift is measured from where the area is now, so its corner lands on home plus point
    // less offset and repeated calls do not add up. With home 10, point 200 and a top of 50 the
    // shift is 160, giving 210; the same call again shifts by 0.
    const std::int32_t v = r.view_home.v + by.v - less.v - bounds.top;
    const std::int32_t h = r.view_home.h + by.h - less.h - bounds.left;
    TeOffsetShape(r.view_area, h, v);
}
