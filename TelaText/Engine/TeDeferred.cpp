// Stand-ins for line building, selection, position caches and drawing.
#include "TelaText/Engine/TeDeferred.h"

#include "TelaText/Engine/TeAppendBatch.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeFormatRuns.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeHookSet.h"
#include "TelaText/Engine/TeLinkRecord.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TePositions.h"
#include "TelaText/Engine/TeProcSignatures.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeRecordPool.h"
#include "TelaText/Engine/TeRun.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeShape.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <algorithm>
#include <vector>

// The range is widened to whole blocks. With blocks 0 to 100, 100 to 250 and 250 to 400, a call
// for 120 to 130 marks the second block alone and drops the cached positions of 100 to 250.
void TeInvalidateText(TeMemRef record, std::int32_t start, std::int32_t end)
{
    TeDocRecord& r = TeRecordOf(record);
    r.attributes |= kTeAttrChanged;
    const std::int32_t first = TeFindTextBlock(record, start, false, false);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    auto* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    const std::int32_t firstStart = blocks[first].start;
    std::int32_t lastEnd = firstStart;
    for (std::int32_t i = first; i < count; ++i) {
        // Two bits of the old flags (0x0180) outlive the change; the other bits are replaced, so
        // whatever they recorded about the block is lost here.
        blocks[i].flags = static_cast<std::uint16_t>(kTeBlockTextChanged | (blocks[i].flags & 0x0180));
        lastEnd = blocks[i].end;
        // Tested after the marking, so the block holding start is marked even when start equals
        // end.
        if (blocks[i].end >= end)
            break;
    }
    TeDropPositionsInRange(record, firstStart, lastEnd);
    const std::int32_t entries = TeBlockCount(r.selection_list);
    auto* points = TeBlockPtr<TeSelectPoint>(r.selection_list);
    for (std::int32_t i = 0; i < entries; ++i) {
        TeSelectPoint& point = points[i];
        // There is no upper limit: entries behind the changed range are flagged too.
        // TeLocateSelectPoint clears the flag once it has worked out the line and the horizontal
        // position again.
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
    TeInvalidateText(record, 0, TeRecordOf(record).text_size);
}

std::int16_t TePageOfPoint(TeMemRef record, const TePoint& point, TePoint* pageOffset, std::int32_t* horizontalStep,
                           std::int32_t* verticalStep, std::int32_t* limit, bool relative)
{
    const TeDocRecord& r = TeRecordOf(record);
    TeRect page = TeGetShapeBounds(r.page_area);
    // Taking the scroll position off moves the page area to where it lies on the scrolled view, so
    // the point must then be given in the same terms.
    if (relative)
        TeOffsetRect(page, -r.scroll_position.h, -r.scroll_position.v);
    std::int32_t index = 0;
    TePoint offset{0, 0};
    std::int32_t hStep = 0;
    std::int32_t vStep = 0;
    std::int32_t bottom = 0;
    if ((r.doc_info.flags & kTeInfoRepeatVertical) != 0) {
        // The step is at least 1, which keeps the division below defined for an empty page area. A
        // page from 0 to 700 with a gap of 20 has a step of 720, so a point at 1500 has index 2
        // and offset 1440.
        vStep = std::max(page.bottom - page.top + r.doc_info.page_gap_v, 1);
        bottom = r.doc_extent.bottom + r.doc_info.page_gap_v + r.doc_info.extra_extent - 1;
        // The limit holds a point far below the text to the last page position; the next line does
        // the same for points above the first page, whose quotient can be negative.
        index = (std::min(point.v, bottom) - page.top) / vStep;
        index = std::max(index, 0);
        offset.v = index * vStep;
    } else {
        // Taken whenever the vertical flag is off. The index has no upper bound here, and the
        // caller's limit stays 0.
        hStep = std::max(page.right - page.left + r.doc_info.page_gap_h, 1);
        index = std::max((point.h - page.left) / hStep, 0);
        offset.h = index * hStep;
    }
    if (pageOffset != nullptr)
        *pageOffset = offset;
    if (horizontalStep != nullptr)
        *horizontalStep = hStep;
    if (verticalStep != nullptr)
        *verticalStep = vStep;
    if (limit != nullptr)
        *limit = bottom;
    return static_cast<std::int16_t>(index);
}

void TeViewToEnginePoint(TeMemRef record, const TePoint& view, const TePoint* extra, TePoint& out)
{
    const TeDocRecord& r = TeRecordOf(record);
    out = view;
    if (r.device.display_scale.scale != 0) {
        TeScale inverse = r.device.display_scale;
        // Negated as an unsigned value, since negating the lowest 32-bit number as a signed one
        // would overflow.
        inverse.scale = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(inverse.scale));
        TeScalePoint(inverse, nullptr, out);
    }
    // Scroll position and origin are applied after the scale is undone, so they count in unscaled
    // units. An unscaled view point at 50 with origin 10 and scroll position 200 lands at 240.
    out.v += r.scroll_position.v - r.device.origin.v;
    out.h += r.scroll_position.h - r.device.origin.h;
    if (extra != nullptr) {
        out.v += extra->v;
        out.h += extra->h;
    }
}

bool TePointInPage(TeMemRef record, const TePoint& view, const TePoint* extra)
{
    TePoint engine{};
    TeViewToEnginePoint(record, view, extra, engine);
    const TeDocRecord& r = TeRecordOf(record);
    // Stays zero for a page area that does not repeat, so the shape is then tested where it lies.
    TePoint offset{};
    if ((r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0)
        TePageIndexAt(record, engine, nullptr, offset);
    return TePointInShape(r.page_area, engine, &offset, nullptr, nullptr) != 0;
}
