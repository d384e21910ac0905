// Paragraph geometry and drawing into rectangles.
#include "TelaText/Engine/TeParGeometry.h"

#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeFormatRuns.h"
#include "TelaText/Engine/TeGeometry.h"
#include "TelaText/Engine/TeDevice.h"
#include "TelaText/Engine/TeFailFrame.h"
#include "TelaText/Engine/TeLineBuild.h"
#include "TelaText/Engine/TeMacDevice.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TeRecordPool.h"
#include "TelaText/Engine/TeSelectList.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeShape.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeTextBlock.h"
#include "TelaText/Engine/TeTrack.h"

#include <algorithm>
#include <vector>

namespace {

// One laid-out line: its start, its bounds and its area.
struct Line {
    // Counted from the start of the text, not of the block.
    std::int32_t start;
    TeRect bounds;
    // An index for TeAreaRectOf; a change of it between two entries means the text went on in
    // another area.
    std::uint32_t area;
};

// Gathers the lines of the whole text by bringing the lines of one block after another up to date
// and copying what is needed. The result holds no pointers into the blocks, so later rebuilding
// cannot spoil it, but the cost grows with the text and callers should not ask for it without
// need.
std::vector<Line> AllLines(TeMemRef record)
{
    std::vector<Line> out;
    const std::int32_t blocks = TeBlockCount(TeRecordOf(record).text_blocks);
    for (std::int32_t b = 0; b < blocks; ++b) {
        TeRebuildBlockLines(record, b, nullptr, true);
        // Looked up after the rebuild, since the rebuild can replace the line block that the text
        // block names.
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        for (std::int32_t l = 0; l < TeBlockCount(block.lines) && lines[l].flags != kTeLineTerminator; ++l) {
            // A line may consist of several pieces, and the first one carries the flag. Later
            // pieces are passed over so that a line gives one entry; the first piece of a block
            // counts even without the flag.
            if ((lines[l].flags & kTeLineFirst) == 0 && l > 0)
                continue;
            TeRect bounds{};
            TeLineBounds(lines + l, bounds);
            // A line at offset 40 in a block that starts at 500 is entered with start 540.
            out.push_back(Line{block.start + lines[l].offset, bounds, lines[l].area_index});
        }
    }
    return out;
}

// The index of the line holding the offset.
std::size_t LineIndexAt(const std::vector<Line>& lines, std::int32_t offset)
{
    // Relies on ascending starts. With starts 0, 40 and 90, offset 89 gives index 1 and offset 90
    // gives 2. An empty list gives 0 as well, so callers check for that before they use the index.
    std::size_t index = 0;
    for (std::size_t i = 0; i < lines.size() && lines[i].start <= offset; ++i)
        index = i;
    return index;
}

} // namespace

std::int32_t TeParWidthAt(TeMemRef record, std::int32_t offset)
{
    // Copied before the paragraph records are unlocked on the next line, so the rest does not
    // depend on where that block lies.
    const TeParInfo par = *TeGetParFormatAt(record, TePinOffset(record, offset));
    TeUnlockBlock(TeRecordOf(record).par_records);
    const TeRect page = TeGetShapeBounds(TeRecordOf(record).page_area);
    std::int32_t width = page.right - page.left - par.left_indent - par.right_indent;
    // A negative first indent reaches out to the left of the left indent, so it adds to the width.
    // A page 500 wide with indents of 36 and 20 gives 444, and a first indent of -18 makes that
    // 462. A positive first indent does not narrow the result.
    if (par.first_indent < 0)
        width -= par.first_indent;
    return width;
}

void TeGetIndents(TeMemRef record, const TeSelectPair* range, TeIndents& indents, TeIndents* mask,
                  std::int32_t* left, std::int32_t* right)
{
    TeParInfo par;
    TeParInfo parMask;
    TeClearParInfo(par, 0);
    TeClearParInfo(parMask, 0);
    TeGetParInfo(record, range, 0, par, parMask);
    indents = TeIndents{par.left_indent, par.right_indent, par.first_indent};
    if (mask != nullptr)
        *mask = TeIndents{parMask.left_indent, parMask.right_indent, parMask.first_indent};
    // Finding the area means building the lines of the whole text, so it is left out unless one of
    // the edges is wanted.
    if (left != nullptr || right != nullptr) {
        std::int32_t start = 0;
        // The ends of the range may come in either order; the area is the one at the lower end.
        if (range != nullptr)
            start = std::min(range->start, range->end);
        else
            TeGetSelection(record, &start, nullptr);
        TeRect area{};
        // Mode -2 asks for the area as it is, without a shift.
        TeAreaRectAt(record, start, -2, area);
        if (left != nullptr)
            *left = area.left;
        if (right != nullptr)
            *right = area.right;
    }
}

void TeSetIndents(TeMemRef record, const TeSelectPair* range, const TeIndents& indents, const TeIndents& mask,
                  std::int16_t drawMode)
{
    TeParInfo par;
    TeParInfo parMask;
    // Both records start out cleared, so the mask handed to TeSetParInfo names the three indents
    // and no other paragraph property.
    TeClearParInfo(par, 0);
    TeClearParInfo(parMask, 0);
    par.left_indent = indents.left;
    par.right_indent = indents.right;
    par.first_indent = indents.first;
    parMask.left_indent = mask.left;
    parMask.right_indent = mask.right;
    parMask.first_indent = mask.first;
    TeSetParInfo(record, range, par, parMask, drawMode);
}

// The mode picks the rectangle: -1 gives a rectangle of the page area whatever the offset is, zero
// or more gives the area of the line at the offset moved right by that amount, and other negative
// values give that area unmoved. A mode of 10 turns a left edge of 50 into 60.
void TeAreaRectAt(TeMemRef record, std::int32_t offset, std::int32_t mode, TeRect& out)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (mode == -1) {
        out = TeShapeRectCount(r.page_area) > 0 ? TeBlockPtr<TeRect>(r.page_area)[1] : TeGetShapeBounds(r.page_area);
        return;
    }
    const std::vector<Line> lines = AllLines(record);
    // A text without lines is taken to lie in area 0.
    const std::uint32_t area = lines.empty() ? 0 : lines[LineIndexAt(lines, TePinOffset(record, offset))].area;
    out = TeAreaRectOf(record, static_cast<std::int32_t>(area));
    if (mode >= 0)
        TeOffsetRect(out, mode, 0);
}

// The top is taken from the neighbour rather than from the line's own bounds: the bottom of the
// line above while both share an area, otherwise the top of the area. Space between two lines thus
// belongs to the lower one. Without lines it is the top of the page.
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

// Finds how much text from the line at the offset fits the destination's height, draws that part
// unless the mode is kTeDrawNone, and returns the offset where the next rectangle goes on, or 0
// when the text is used up.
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
    // The search starts at the line after the first, so one line is taken even when the
    // destination is lower than that line. The loops in TeCountRects and TeRectStart depend on
    // this: without it they would get the same offset again.
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        // Heights are measured from the top of the first line. With top 100 and a destination 50
        // high, lines ending at 120 and 140 fit, and one ending at 160 stops the run. A line in
        // another area stops it too.
        if (lines[i].bounds.bottom - top > destination.bottom - destination.top
            || lines[i].area != lines[first].area) {
            stop = lines[i].start;
            break;
        }
    }
    if (drawMode != kTeDrawNone) {
        TeDocRecord& r = TeRecordOf(record);
        const TeRect page = TeGetShapeBounds(r.page_area);
        // Brings the top of the first line to the destination's top and the page's left edge to
        // its left. The scroll position is added because it stays in force here; TeDrawWhole sets
        // it to zero and leaves it out.
        const TePoint shift{destination.top - top + r.scroll_position.v,
                            destination.left - page.left + r.scroll_position.h};
        TeMemGlobals& memory = TeGlobalsOf(record);
        const TeMemRef clip = TeNewShape(memory, &destination);
        // The flag holds for this drawing alone, so it is taken off, and the clip shape disposed,
        // on the normal path and on a failure alike.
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
    // Zero can mark the end because a stop is the start of a line after the first one, which lies
    // above 0.
    return stop >= TeRecordOf(record).text_size ? 0 : stop;
}

} // namespace

std::int32_t TeDrawTextInRect(TeMemRef record, TeDevice* device, std::int32_t offset, const TeRect& destination,
                              std::int16_t drawMode)
{
    // The last argument 0 has the device prepared for measuring before the lines are built.
    return TextInRect(record, device, offset, destination, drawMode, 0);
}

std::int32_t TeLayoutTextInRect(TeMemRef record, TeDevice* device, std::int32_t offset, const TeRect& destination,
                                std::int16_t drawMode)
{
    // The last argument 1 skips preparing the device, so the lines are measured with the device as
    // it stands.
    return TextInRect(record, device, offset, destination, drawMode, 1);
}

std::int32_t TeCountRects(TeMemRef record, const TeRect& destination)
{
    // Starts at 1, so an empty text still takes one rectangle. Results of 300, 620 and 0 from the
    // calls below make a count of 3.
    std::int32_t count = 1;
    std::int32_t offset = 0;
    while ((offset = TeDrawTextInRect(record, nullptr, offset, destination, kTeDrawNone)) != 0)
        ++count;
    return count;
}

// Rectangles are numbered from 1, and n of 1 or less gives offset 0. Zero also comes back when the
// text ends before rectangle n: with rectangles starting at 0, 300 and 620, n = 3 gives 620 and n
// = 4 gives 0.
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

std::int32_t TePageCount(TeMemRef record, TeRect* out)
{
    // Every waiting block, not only the last: an edit above leaves the last
    // block clean while the blocks it moved, and the extent, wait.
    if (TeBlockCount(TeRecordOf(record).text_blocks) > 0)
        TePlaceTextExtent(record);
    const TeDocRecord& r = TeRecordOf(record);
    const TeRect page = TeGetShapeBounds(r.page_area);
    TePoint offset{};
    // One less than the extent's bottom, because the bottom itself lies just outside the text.
    // With a step of 720 and an extent ending at 1440, 1439 gives index 1 and so two pages, where
    // 1440 would give three. The point sits on the page's left edge, so a page area without
    // vertical repeat gives index 0 and one page.
    const TePoint last{r.doc_extent.bottom - 1, page.left};
    const std::int32_t index = TePageOfPoint(record, last, &offset, nullptr, nullptr, nullptr, false);
    if (out != nullptr) {
        *out = page;
        TeOffsetRect(*out, offset.h, offset.v);
    }
    return index + 1;
}

// Either kind of change has the lines built anew and raises the change counter; the cached page
// bounds are renewed just for a change of the page itself.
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
    // An unchanged value returns early and spares building the lines again; the result tells the
    // caller whether anything changed.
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
    // Climbs to the outermost record, so records nested in one another draw their ids from one
    // counter and cannot hand out the same id twice. A record that names itself as its source ends
    // the climb.
    while (TeRecordOf(outer).source_record != kTeNoBlock && TeRecordOf(outer).source_record != outer)
        outer = TeRecordOf(outer).source_record;
    return ++TeRecordOf(outer).embed_id_counter;
}

// Draws the record once into a destination by lending it another view, and on request another
// device and page, then puts its own state back. The plain fields are saved by value, the view and
// page shapes as duplicate blocks.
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
    // Stays kTeNoBlock until the page has been duplicated; restore reads it to know whether there
    // is a page to put back.
    TeMemRef savedPage = kTeNoBlock;
    // Serves as the undo step on failure and is called directly after success. It disposes the
    // saved blocks, so it must run once for a call and not twice.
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
                // Of the source's attributes just the print style bit is taken over; the others
                // stay those of the record being drawn.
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
            // Worked out from the page bounds after a replacement page has been set, so that the
            // page in use lands on the destination's top left corner.
            const TePoint shift{destination.top - pageBounds.top, destination.left - pageBounds.left};
            now.scroll_position = TePoint{0, 0};
            now.attributes |= kTeAttrScaledView;
            TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, &shift, TeResolveDrawMode(drawMode), 1);
        },
        restore);
    restore();
}

std::int16_t TeToDeviceUnits(TeMemRef record, std::int16_t value)
{
    // The value goes through 16.16 fixed point, and the shift drops the fraction downwards: 15.6
    // becomes 15 and -15.6 becomes -16. Converting there and back can therefore lose a unit.
    return static_cast<std::int16_t>(TeMacPointsToDevice(record, static_cast<std::int32_t>(value) * 65536) >> 16);
}

std::int16_t TeToPointUnits(TeMemRef record, std::int16_t value)
{
    return static_cast<std::int16_t>(TeMacDeviceToPoints(record, static_cast<std::int32_t>(value) * 65536) >> 16);
}
