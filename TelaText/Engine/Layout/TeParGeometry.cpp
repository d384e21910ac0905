// Paragraph geometry: widths, indents, page counts and device units.
#include "TelaText/Engine/Layout/TeParGeometry.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <vector>

// Works out how much room a record's text has, from the page area's bounds, the paragraph formats
// and the laid-out extent, and converts lengths between points and device units. The setters lay
// nothing out themselves: they invalidate the text and leave the work for later. TePageCount
// therefore places waiting blocks before it reads the extent.
std::int32_t TeParWidthAt(TeMemRef record, std::int32_t offset)
{
    const TeParInfo par = *TeGetParFormatAt(record, TePinOffset(record, offset));
    TeUnlockBlock(TeRecordOf(record).par_records);
    const TeRect page = TeGetShapeBounds(TeRecordOf(record).page_area);
    std::int32_t width = page.right - page.left - par.left_indent - par.right_indent;
    // Subtracting the negative indent widens the line: a page 500 wide with indents of 40 and 20
    // leaves 440, and a first-line indent of -15 makes it 455.
    if (par.first_indent < 0)
        width -= par.first_indent;
    return width;
}

std::int32_t TePageCount(TeMemRef record, TeRect* out)
{
    // Every waiting block, not only the last: an edit above leaves the last
    // block clean while the blocks it moved, and the extent, wait.
    if (TeBlockCount(TeRecordOf(record).text_blocks) > 0)
        TePlaceTextExtent(record);
    const TeDocRecord& r = TeRecordOf(record);
    const TeRect page = TeGetShapeBounds(r.page_area);
    TePoint offset{};
    // The extent's bottom edge lies just past the last row, so one is taken off; the edge itself
    // could already fall on the next page.
    const TePoint last{r.doc_extent.bottom - 1, page.left};
    const std::int32_t index = TePageOfPoint(record, last, &offset, nullptr, nullptr, nullptr, false);
    if (out != nullptr) {
        *out = page;
        TeOffsetRect(*out, offset.h, offset.v);
    }
    return index + 1;
}

void TeMarkAreasChanged(TeMemRef record, bool pageChanged, bool otherChanged)
{
    if (!pageChanged && !otherChanged)
        return;
    ++TeRecordOf(record).change_counter;
    TeInvalidateAllText(record);
    TeRecordOf(record).attributes |= kTeAttrLayoutChanged;
    if (pageChanged)
        TeCachePageBounds(record);
}

bool TeSetFullLayoutWord(TeMemRef record, std::int32_t value)
{
    TeDevice& device = TeRecordOf(record).device;
    if (device.full_layout == value)
        return false;
    device.full_layout = value;
    TeInvalidateAllText(record);
    return true;
}

std::int32_t TeGetFullLayoutWord(TeMemRef record)
{
    return TeRecordOf(record).device.full_layout;
}

std::int32_t TeNextEmbedId(TeMemRef record)
{
    TeMemRef outer = record;
    // Climbs the chain of source records; a record that names itself as its source ends the climb.
    // Counting in the outermost record keeps ids distinct among all the records below it.
    while (TeRecordOf(outer).source_record != kTeNoBlock && TeRecordOf(outer).source_record != outer)
        outer = TeRecordOf(outer).source_record;
    return ++TeRecordOf(outer).embed_id_counter;
}

std::int16_t TeToDeviceUnits(TeMemRef record, std::int16_t value)
{
    // The value goes in as 16.16 fixed point, 12 as 786432, and the shift back rounds toward the
    // lower number.
    return static_cast<std::int16_t>(TeMacPointsToDevice(record, static_cast<std::int32_t>(value) * 65536) >> 16);
}

std::int16_t TeToPointUnits(TeMemRef record, std::int16_t value)
{
    return static_cast<std::int16_t>(TeMacDeviceToPoints(record, static_cast<std::int32_t>(value) * 65536) >> 16);
}
