// Picture data playback and outline recording.
#include "TelaText/Engine/Draw/TePicture.h"

#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Draw/TeClipRegions.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Records/TePack.h"
#include "TelaText/Engine/Measure/TeRegion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// Makes a zeroed byte block holding just a header, so word and count start at 0 and points are
// added behind it by AppendSegment. Only the size of the rectangle is kept, not its position.
TeMemRef NewOutline(TeGlobals& globals, const TeRect& rect)
{
    const TeMemRef block = TeNewBlock(*globals.memory, 1, sizeof(TePictureHeader), 32, true);
    auto* header = TeBlockPtr<TePictureHeader>(block);
    header->width = static_cast<std::int16_t>(rect.right - rect.left);
    header->height = static_cast<std::int16_t>(rect.bottom - rect.top);
    return block;
}

// Stores a segment as two whole points and raises count by 2, so count is points, not segments:
// three segments give 6. TeDrawPolygon reads the same pairs back. The header is looked up again
// after the append, so nothing relies on the block staying where it was while it grew.
void AppendSegment(TeMemRef block, const TePoint& from, const TePoint& to)
{
    const TePoint points[2] = {from, to};
    std::memcpy(TeAppendKeepingLocks(block, sizeof(points), false), points, sizeof(points));
    TeBlockPtr<TePictureHeader>(block)->count = static_cast<std::int16_t>(TeBlockPtr<TePictureHeader>(block)->count + 2);
}

// A scale word (to << 16 | from), or 0 when they are equal.
std::int32_t ScaleWord(std::int32_t to, std::int32_t from)
{
    // 0 doubles as "do not scale" for Scaled, which covers equal sizes and an empty source. A
    // target of 0 still gives a non-zero word. Both sizes must fit 16 bits; 200 from 100 gives
    // 0x00C80064.
    if (to == from || from == 0)
        return 0;
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(to) << 16) | static_cast<std::uint16_t>(from));
}

// Works on its own copy of value, which TeScaleValue changes in place; origin is the coordinate
// that stays put.
std::int32_t Scaled(std::int32_t word, std::int32_t origin, std::int32_t value)
{
    if (word == 0)
        return value;
    TeScaleValue(word, origin, value);
    return value;
}

} // namespace

void TeStartOutline(TeGlobals& globals, const TeRect& rect, TeDevice& device)
{
    // A recording still in the slot is dropped, so an outline that is wanted must be taken before
    // the next start.
    TeDisposeBlockIfAny(device.outlines[0]);
    device.outlines[0] = NewOutline(globals, rect);
}

// Same as the first recorder but for the slot. TeOutlineLine appends to slot 0 only, so the
// recorders here give this block its size words and no segments.
void TeStartOutline2(TeGlobals& globals, const TeRect& rect, TeDevice& device)
{
    TeDisposeBlockIfAny(device.outlines[1]);
    device.outlines[1] = NewOutline(globals, rect);
}

TeMemRef TeTakeOutline(TeDevice& device)
{
    // The caller now owns the block. With the slot empty, TeOutlineLine records nothing until the
    // next start; if no recording was active the answer is kTeNoBlock.
    return std::exchange(device.outlines[0], kTeNoBlock);
}

TeMemRef TeTakeOutline2(TeDevice& device)
{
    return std::exchange(device.outlines[1], kTeNoBlock);
}

void TeOutlineSize(TeMemRef block, std::int16_t* width, std::int16_t* height)
{
    // No block reads as a zeroed header, so the sizes asked for come out as 0 rather than being
    // left unset. Either pointer may be null.
    const TePictureHeader header = block != kTeNoBlock ? *TeBlockPtr<TePictureHeader>(block) : TePictureHeader{};
    if (width != nullptr)
        *width = header.width;
    if (height != nullptr)
        *height = header.height;
}

void TeOutlineSize2(const TeDevice& device, std::int16_t* width, std::int16_t* height)
{
    TeOutlineSize(device.outlines[1], width, height);
}

void TeOutlineLine(TeDevice& device, const TePoint& from, const TePoint& to)
{
    if (device.outlines[0] != kTeNoBlock)
        AppendSegment(device.outlines[0], from, to);
}

void TeOutlineFrame(TeDevice& device, const TeRect& rect, std::int32_t value, std::int16_t type, std::int16_t pen)
{
    (void)value;
    if (device.outlines[0] == kTeNoBlock || type == 3)
        return;
    // The far sides are pulled in by the pen's width, the near ones are not. For top 0, left 0,
    // bottom 20, right 30 and pen 2 the corners (v, h) are (0,0), (0,28), (18,28) and (18,0).
    const TePoint a{rect.top, rect.left};
    const TePoint b{rect.top, rect.right - pen};
    const TePoint c{rect.bottom - pen, rect.right - pen};
    const TePoint d{rect.bottom - pen, rect.left};
    TeOutlineLine(device, a, b);
    TeOutlineLine(device, b, c);
    TeOutlineLine(device, c, d);
    TeOutlineLine(device, d, a);
}

void TeOutlineRect(TeDevice& device, const TeRect& rect, std::int32_t value, std::int16_t type)
{
    (void)value;
    if (device.outlines[0] == kTeNoBlock || type == 3)
        return;
    // A filled shape's outline runs along its own edges.
    const TePoint a{rect.top, rect.left};
    const TePoint b{rect.top, rect.right};
    const TePoint c{rect.bottom, rect.right};
    const TePoint d{rect.bottom, rect.left};
    TeOutlineLine(device, a, b);
    TeOutlineLine(device, b, c);
    TeOutlineLine(device, c, d);
    TeOutlineLine(device, d, a);
}

// Plays a polygon into the first recorder only: every segment goes through TeOutlineLine, so
// without an active recorder nothing happens. The header and points are copied out with memcpy
// because the data may start at any byte, as it does inside a drawing item.
void TeDrawPolygon(std::int16_t pen, const std::uint8_t* polygon, TeDevice& device, const TeRect& rect)
{
    (void)pen;
    TePictureHeader header{};
    std::memcpy(&header, polygon, sizeof(header));
    // A zero width or height leaves nothing to scale from, and fewer than two points make no
    // segment.
    if (header.width == 0 || header.height == 0 || header.count < 2)
        return;
    const std::int32_t h = ScaleWord(rect.right - rect.left, header.width);
    const std::int32_t v = ScaleWord(rect.bottom - rect.top, header.height);
    // Points are taken in separate pairs, not as a connected path: 0-1, then 2-3. A joined shape
    // therefore repeats its corners, as the recorder does, and an odd last point is ignored.
    for (std::int32_t i = 0; i + 1 < header.count; i += 2) {
        TePoint from{};
        TePoint to{};
        std::memcpy(&from, polygon + sizeof(header) + i * sizeof(TePoint), sizeof(TePoint));
        std::memcpy(&to, polygon + sizeof(header) + (i + 1) * sizeof(TePoint), sizeof(TePoint));
        // Points count from the polygon's own corner, so they are scaled about 0 and only then
        // moved to the rectangle. With a width of 100 played into left 50, right 250, an h of 10
        // becomes 20 and lands at 70.
        from = TePoint{Scaled(v, 0, from.v) + rect.top, Scaled(h, 0, from.h) + rect.left};
        to = TePoint{Scaled(v, 0, to.v) + rect.top, Scaled(h, 0, to.h) + rect.left};
        TeOutlineLine(device, from, to);
    }
}

void TeDrawPolygonBlock(TeDevice& device, TeMemRef polygon, const TeRect& rect)
{
    // Eight bytes is the size of the header, which TeDrawPolygon copies before it checks anything.
    if (polygon == kTeNoBlock || TeBlockCount(polygon) * TeBlockElementSize(polygon) < 8)
        return;
    TeDrawPolygon(1, TeBlockPtr<std::uint8_t>(polygon), device, rect);
}

void TePlayDrawingItems(TeDevice& device, TeMemRef items, const TeRect& target, bool scaleHorizontally,
                        bool scaleVertically, bool clip)
{
    // Clipping comes before the checks on the items, so an empty list narrows the clip too. The
    // copy of the previous clip is released rather than put back: the target's clip is still in
    // force on return.
    if (clip) {
        const std::uint32_t previous = TeClipToRect(device, target, true, true);
        if (previous != 0)
            TeReleaseRectArray(previous);
    }
    if (items == kTeNoBlock)
        return;
    const std::int32_t bytes = TeBlockCount(items) * TeBlockElementSize(items);
    if (bytes < static_cast<std::int32_t>(sizeof(TePictureHeader)))
        return;
    const std::uint8_t* base = TeBlockPtr<std::uint8_t>(items);
    TePictureHeader header{};
    std::memcpy(&header, base, sizeof(header));
    // The pen carries over from item to item: a type 10 item changes it for the framed rectangles
    // after it, and each playback starts again at 1.
    std::int16_t pen = 1;
    std::int32_t at = sizeof(header);
    // Both the item count and the bytes present bound the walk, so a count larger than the block
    // holds just ends it early.
    for (std::int32_t n = 0; n < header.count && at + static_cast<std::int32_t>(sizeof(TeDrawingItem)) <= bytes; ++n) {
        TeDrawingItem item{};
        std::memcpy(&item, base + at, sizeof(item));
        // A size below the item's own 28 bytes would stall the walk or step into the middle of an
        // item, and one past the block's end has no full data. Either ends playback, keeping what
        // was already played.
        if (item.size < static_cast<std::int32_t>(sizeof(item)) || at + item.size > bytes)
            break;
        // The item's edges are moved to the target first; that is why the scaling below uses the
        // target's edge, not 0, as its origin.
        TeRect r{item.rect[0] + target.top, item.rect[1] + target.left, item.rect[2] + target.top,
                 item.rect[3] + target.left};
        // Each direction: scaled from the list's size to the target's about the
        // target's edge (the far edge about the item's own with 0x2000), then
        // pinned.
        auto span = [&](bool scale, std::uint16_t noScale, std::int32_t to, std::int32_t from, std::int32_t origin,
                        std::int32_t& low, std::int32_t& high) {
            if (!scale || (item.flags & noScale) != 0)
                return;
            const std::int32_t word = ScaleWord(to, from);
            // Kept before low is overwritten, because the far edge may need the unscaled near edge
            // as its origin.
            const std::int32_t own = low;
            low = Scaled(word, origin, low);
            // For a list 100 wide, a target from 0 to 200 and an item from 10 to 30, the left edge
            // becomes 20. The right edge becomes 60 about the target's edge, or 50 with
            // kTeItemOwnOrigin.
            high = Scaled(word, (item.flags & kTeItemOwnOrigin) != 0 ? own : origin, high);
        };
        span(scaleHorizontally, kTeItemNoHorizontalScale, target.right - target.left, header.width, target.left,
             r.left, r.right);
        // Pinning follows scaling so that it has the last word on its edge. It also applies to
        // items that were not scaled, and pinning both edges stretches the item across the target.
        if ((item.flags & kTeItemPinRight) != 0)
            r.right = target.right;
        if ((item.flags & kTeItemPinLeft) != 0)
            r.left = target.left;
        span(scaleVertically, kTeItemNoVerticalScale, target.bottom - target.top, header.height, target.top, r.top,
             r.bottom);
        if ((item.flags & kTeItemPinBottom) != 0)
            r.bottom = target.bottom;
        if ((item.flags & kTeItemPinTop) != 0)
            r.top = target.top;
        const std::uint8_t* data = base + at + sizeof(item);
        const std::int32_t dataBytes = item.size - static_cast<std::int32_t>(sizeof(item));
        switch (item.type) {
        // The whole low byte of the flags must equal kTeItemFramed; with any other bit set there,
        // the rectangle counts as filled. Type 3 is passed on like the rest, and the callee
        // records nothing for it.
        case 0:
        case 1:
        case 2:
        case 3:
            // Framed rectangles are outlined inside the pen; filled ones
            // along their edges.
            if ((item.flags & 0xFF) == kTeItemFramed)
                TeOutlineFrame(device, r, item.value, item.type, pen);
            else
                TeOutlineRect(device, r, item.value, item.type);
            break;
        // The polygon's header follows the item directly. It is fitted to the item's already
        // scaled and pinned rectangle, using its own width and height rather than the list's.
        case 4:
            if (dataBytes >= static_cast<std::int32_t>(sizeof(TePictureHeader)))
                TeDrawPolygon(pen, data, device, r);
            break;
        // The line runs from the rectangle's top left to its bottom right corner.
        case 5:
            TeOutlineLine(device, TePoint{r.top, r.left}, TePoint{r.bottom, r.right});
            break;
        // The new pen width is the low 16 bits of the data's first long. With less data the old
        // pen stays.
        case 10:
            if (dataBytes >= 4) {
                std::int32_t word = 0;
                std::memcpy(&word, data, sizeof(word));
                pen = static_cast<std::int16_t>(word);
            }
            break;
        // Types without an outline are stepped over by their size, so the items after them still
        // play.
        default:
            break;
        }
        at += item.size;
    }
}

std::uint32_t TeClipToRect(TeDevice& device, const TeRect& rect, bool intersect, bool keep)
{
    // Without a canvas the answer is 0 even with keep. A caller treats 0 as nothing to release, as
    // TePlayDrawingItems does.
    TeCanvas* canvas = TeMacDeviceContext(&device);
    if (canvas == nullptr)
        return 0;
    TeRegion region;
    TeMacSetRegionRect(region, rect);
    TeRegion previous;
    // The old clip has to be read before SetClip replaces it, and is needed only for intersecting
    // or keeping.
    if (intersect || keep)
        previous = canvas->Clip();
    if (intersect) {
        TeRegion both;
        TeMacSectRegions(region, previous, both);
        region = both;
    }
    // The clip is set to the region's bounding box, not the region. If the clip in force is
    // L-shaped, the result can cover more than the true intersection.
    TeRegion bounds;
    TeMacSetRegionRect(bounds, TeMacRegionBounds(region));
    canvas->SetClip(bounds);
    if (!keep)
        return 0;
    // The id stands for a full copy of the previous region, not its bounds. The caller owns it and
    // must hand it to TeReleaseRectArray.
    const TeRegionRef kept = TeNewRectArray();
    TeRegionOf(kept) = previous;
    return kept;
}

std::uint8_t* TeNewPixelMap(TeDevice& device, const TeRect& rect, std::int16_t depth, TeMemRef colorTable,
                            std::int32_t value, std::int16_t fill, TeMemRef block)
{
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    const std::int32_t rowBytes = ((depth * width + 31) >> 4) * 4;
    // The block counts elements, not bytes, hence the division; the floor of 1 keeps it from
    // dividing by zero.
    TeSetBlockCount(block, (rowBytes * height + kTePixelMapHeaderBytes) / std::max(TeBlockElementSize(block), 1));
    auto* data = static_cast<std::uint8_t*>(TeLockBlock(block));
    std::memset(data, 0, kTePixelMapHeaderBytes);
    // Fields go in through memcpy because several longs, such as those at 2, 6 and 34, do not lie
    // on four-byte boundaries.
    auto put16 = [&](std::int32_t at, std::uint16_t v) { std::memcpy(data + at, &v, sizeof(v)); };
    auto put32 = [&](std::int32_t at, std::int32_t v) { std::memcpy(data + at, &v, sizeof(v)); };
    put16(0, 0x0100);
    const std::int32_t resolution = TeDeviceResolution(device);
    // The low half of the resolution goes to offset 2 and the high half to offset 6, each in the
    // upper 16 bits of its long: 72 is stored as 0x00480000.
    put32(2, (resolution & 0xFFFF) << 16);
    put32(6, static_cast<std::int32_t>(static_cast<std::uint32_t>(resolution) >> 16) << 16);
    std::memcpy(data + 10, &rect, sizeof(rect));
    put16(26, static_cast<std::uint16_t>(width));
    put16(28, static_cast<std::uint16_t>(height));
    put16(30, static_cast<std::uint16_t>(depth));
    put16(32, static_cast<std::uint16_t>(rowBytes));
    // Offset 34 is kTePixelMapColorTableAt, where packing looks for the table, so the two must
    // stay equal. Above 8 bits the slot holds 0.
    put32(34, depth <= 8 ? static_cast<std::int32_t>(colorTable) : 0);
    put32(38, value);
    if (depth > 0 && depth <= 8) {
        std::uint8_t byte = 0;
        // The index is cut to the depth's bits and repeated across a byte, so one memset fills all
        // rows: depth 4 with fill 3 gives 0x33, depth 1 with fill 1 gives 0xFF. Deeper maps get no
        // fill here.
        const std::uint8_t bits = static_cast<std::uint8_t>(fill & ((1 << depth) - 1));
        for (int i = 0; i < 8 / depth; ++i)
            byte = static_cast<std::uint8_t>((byte << depth) | bits);
        std::memset(data + kTePixelMapHeaderBytes, byte, static_cast<std::size_t>(rowBytes * height));
    }
    return data;
}

namespace {

// What one packed polygon or item list may claim before it is refused.
constexpr std::int32_t kMostPictureBytes = 0x4000000;

// Does not return, so the checks that call it need no path of their own afterwards. Blocks being
// filled are disposed of by FilledBlock as the failure passes through.
[[noreturn]] void Refuse(TeMemGlobals& memory)
{
    TeRaise(memory, kTeNotADocument, kTeNoBlock);
}

// Writes the four words one by one and hands the header back, so that the caller can walk by its
// count. UnpackHeader must read them in the same order.
TePictureHeader PackHeader(TePackCursor& cursor, const std::uint8_t* data)
{
    TePictureHeader header{};
    std::memcpy(&header, data, sizeof(header));
    for (const std::int16_t word : {header.width, header.height, header.word, header.count})
        TePackNumber(cursor, kTePackShort, word);
    return header;
}

TePictureHeader UnpackHeader(TePackCursor& cursor)
{
    TePictureHeader header{};
    for (std::int16_t* word : {&header.width, &header.height, &header.word, &header.count})
        *word = static_cast<std::int16_t>(TeUnpackNumber(cursor));
    return header;
}

void PackPolygonData(TePackCursor& cursor, const std::uint8_t* data, std::int32_t bytes)
{
    const TePictureHeader header = PackHeader(cursor, data);
    // The loop is held to the points the data has room for: 40 bytes less the 8 of the header
    // allow 4 points, and a negative count allows none.
    const std::int32_t points =
        std::clamp<std::int32_t>(header.count, 0, (bytes - static_cast<std::int32_t>(sizeof(header))) / 8);
    for (std::int32_t i = 0; i < points; ++i) {
        TePoint point{};
        std::memcpy(&point, data + sizeof(header) + static_cast<std::size_t>(i) * sizeof(TePoint), sizeof(point));
        TePackNumber(cursor, kTePackLong, point.v);
        TePackNumber(cursor, kTePackLong, point.h);
    }
}

// Reads a polygon into bytes, which must hold its header and points.
void UnpackPolygonData(TePackCursor& cursor, TeMemGlobals& memory, std::uint8_t* data, std::int32_t bytes)
{
    const TePictureHeader header = UnpackHeader(cursor);
    // The negative test is needed on its own: as a size, a count of -1 times 8 plus the header's 8
    // wraps to 0 and would pass the second test. Checking comes before any write; 24 bytes take 2
    // points and refuse 3. Bytes beyond the points stay zero.
    if (header.count < 0 || sizeof(header) + static_cast<std::size_t>(header.count) * sizeof(TePoint)
                                > static_cast<std::size_t>(bytes))
        Refuse(memory);
    std::memcpy(data, &header, sizeof(header));
    for (std::int32_t i = 0; i < header.count; ++i) {
        TePoint point{};
        point.v = TeUnpackNumber(cursor);
        point.h = TeUnpackNumber(cursor);
        std::memcpy(data + sizeof(header) + static_cast<std::size_t>(i) * sizeof(TePoint), &point, sizeof(point));
    }
}

std::int32_t UnpackCount(TePackCursor& cursor, TeMemGlobals& memory, std::int32_t least)
{
    const std::int32_t bytes = TeUnpackNumber(cursor);
    // 0 passes, as it stands for no block. Anything else must hold at least the fixed header, so
    // with a least of 8 a count of 5 is refused. The upper limit is tested here, before the caller
    // allocates by this count.
    if (bytes < 0 || bytes > kMostPictureBytes || (bytes != 0 && bytes < least))
        Refuse(memory);
    return bytes;
}

// A zeroed byte block, disposed of when what fills it raises.
template <class Fill>
TeMemRef FilledBlock(TeMemGlobals& memory, std::int32_t bytes, Fill&& fill)
{
    const TeMemRef block = TeNewBlock(memory, 1, bytes, 0, true);
    TeUndoOnFailure(
        memory, [&] { fill(static_cast<std::uint8_t*>(TeLockBlock(block)), bytes); TeUnlockBlock(block); },
        [&] {
            // The fill may raise while the block is still locked, so the locks are cleared before
            // it is disposed of.
            TeUnlockFully(block);
            TeDisposeBlock(block);
        });
    return block;
}

} // namespace

void TePackPolygonBlock(TePackCursor& cursor, TeMemRef polygon)
{
    // A missing block is written as a lone 0, which reading turns back into kTeNoBlock.
    const std::int32_t bytes = polygon != kTeNoBlock ? TeBlockByteSize(polygon) : 0;
    TePackNumber(cursor, kTePackLong, bytes);
    if (bytes < static_cast<std::int32_t>(sizeof(TePictureHeader)))
        return;
    // The lock keeps the data pointer good while the packing calls run.
    PackPolygonData(cursor, static_cast<const std::uint8_t*>(TeLockBlock(polygon)), bytes);
    TeUnlockBlock(polygon);
}

TeMemRef TeUnpackPolygonBlock(TePackCursor& cursor, TeMemGlobals& memory)
{
    const std::int32_t bytes = UnpackCount(cursor, memory, sizeof(TePictureHeader));
    if (bytes == 0)
        return kTeNoBlock;
    return FilledBlock(memory, bytes,
                       [&](std::uint8_t* data, std::int32_t size) { UnpackPolygonData(cursor, memory, data, size); });
}

void TePackDrawingItems(TePackCursor& cursor, TeMemRef items)
{
    const std::int32_t bytes = items != kTeNoBlock ? TeBlockByteSize(items) : 0;
    TePackNumber(cursor, kTePackLong, bytes);
    if (bytes < static_cast<std::int32_t>(sizeof(TePictureHeader)))
        return;
    const auto* data = static_cast<const std::uint8_t*>(TeLockBlock(items));
    const TePictureHeader header = PackHeader(cursor, data);
    std::int32_t at = sizeof(header);
    for (std::int32_t n = 0; n < header.count && at + static_cast<std::int32_t>(sizeof(TeDrawingItem)) <= bytes; ++n) {
        TeDrawingItem item{};
        std::memcpy(&item, data + at, sizeof(item));
        // Where playback stops at a bad size, packing clamps it, so the walk moves on by at least
        // 28 bytes. With 100 bytes in the block and an item at 60 claiming 80, the size becomes 40
        // and the body 12.
        const std::int32_t size = std::clamp<std::int32_t>(item.size, sizeof(item), bytes - at);
        // The clamped size is written ahead of the rectangle, unlike the order in the struct.
        // TeUnpackDrawingItems reads the fields in this same order, so a change here needs its
        // match there.
        TePackNumber(cursor, kTePackShort, item.type);
        TePackNumber(cursor, kTePackShort, static_cast<std::int16_t>(item.flags));
        TePackNumber(cursor, kTePackLong, item.value);
        TePackNumber(cursor, kTePackLong, size);
        for (const std::int32_t edge : item.rect)
            TePackNumber(cursor, kTePackLong, edge);
        const std::uint8_t* body = data + at + sizeof(item);
        const std::int32_t bodyBytes = size - static_cast<std::int32_t>(sizeof(item));
        // Reads the body's k-th short, or 0 when the body ends before it, so a type with a fixed
        // number of shorts writes them all.
        auto word16 = [&](std::int32_t k) {
            std::int16_t w = 0;
            if ((k + 1) * 2 <= bodyBytes)
                std::memcpy(&w, body + k * 2, sizeof(w));
            return w;
        };
        switch (item.type) {
        case 4:
            if (bodyBytes >= static_cast<std::int32_t>(sizeof(TePictureHeader)))
                PackPolygonData(cursor, body, bodyBytes);
            else
                PackPolygonData(cursor, std::array<std::uint8_t, sizeof(TePictureHeader)>{}.data(),
                                sizeof(TePictureHeader));
            break;
        // These types carry nothing after their fields. Any body bytes come back as zeros, since
        // the size is kept and the new block starts zeroed.
        case 6:
        case 13:
            break;
        case 7:
        // Only the first long of the body is carried, or 0 when the body is shorter.
        case 10: {
            std::int32_t w = 0;
            if (bodyBytes >= 4)
                std::memcpy(&w, body, sizeof(w));
            TePackNumber(cursor, kTePackLong, w);
            break;
        }
        case 9:
        case 11:
        case 12:
            for (std::int32_t k = 0; k < 4; ++k)
                TePackNumber(cursor, kTePackShort, word16(k));
            break;
        // One short goes as a number and the rest as plain bytes; the floor of 0 covers a body
        // shorter than that short.
        case 14:
            TePackNumber(cursor, kTePackShort, word16(0));
            TePackBytes(cursor, body + 2, std::max(bodyBytes - 2, 0));
            break;
        default:
            TePackBytes(cursor, body, bodyBytes);
            break;
        }
        at += size;
    }
    TeUnlockBlock(items);
}

TeMemRef TeUnpackDrawingItems(TePackCursor& cursor, TeMemGlobals& memory)
{
    const std::int32_t bytes = UnpackCount(cursor, memory, sizeof(TePictureHeader));
    if (bytes == 0)
        return kTeNoBlock;
    return FilledBlock(memory, bytes, [&](std::uint8_t* data, std::int32_t size) {
        const TePictureHeader header = UnpackHeader(cursor);
        if (header.count < 0)
            Refuse(memory);
        std::memcpy(data, &header, sizeof(header));
        std::int32_t at = sizeof(header);
        // Each counted item must be there and fit, or the whole list is refused; there is no early
        // stop as in playback.
        for (std::int32_t n = 0; n < header.count; ++n) {
            TeDrawingItem item{};
            item.type = static_cast<std::int16_t>(TeUnpackNumber(cursor));
            item.flags = static_cast<std::uint16_t>(TeUnpackNumber(cursor));
            item.value = TeUnpackNumber(cursor);
            item.size = TeUnpackNumber(cursor);
            for (std::int32_t& edge : item.rect)
                edge = TeUnpackNumber(cursor);
            // Comparing with size - at, not adding to at, keeps a huge stored size from
            // overflowing. It also holds the rule the loop depends on: at stays within the block,
            // so the item and its body can be written.
            if (item.size < static_cast<std::int32_t>(sizeof(item)) || item.size > size - at)
                Refuse(memory);
            std::memcpy(data + at, &item, sizeof(item));
            std::uint8_t* body = data + at + sizeof(item);
            const std::int32_t bodyBytes = item.size - static_cast<std::int32_t>(sizeof(item));
            auto put16 = [&](std::int32_t k, std::int32_t value) {
                // With a 6-byte body, shorts 0 to 2 fit and short 3, which would end at byte 8, is
                // refused.
                if ((k + 1) * 2 > bodyBytes)
                    Refuse(memory);
                const auto w = static_cast<std::int16_t>(value);
                std::memcpy(body + k * 2, &w, sizeof(w));
            };
            switch (item.type) {
            case 4:
                // The item's body is the limit here, not the block, so a polygon cannot run into
                // the next item.
                UnpackPolygonData(cursor, memory, body, bodyBytes);
                break;
            case 6:
            case 13:
                break;
            case 7:
            case 10: {
                const std::int32_t w = TeUnpackNumber(cursor);
                if (bodyBytes < 4)
                    Refuse(memory);
                std::memcpy(body, &w, sizeof(w));
                break;
            }
            case 9:
            case 11:
            case 12:
                for (std::int32_t k = 0; k < 4; ++k)
                    put16(k, TeUnpackNumber(cursor));
                break;
            case 14:
                // This must come first: put16 refuses a body under 2 bytes, so the length of
                // bodyBytes - 2 below cannot be negative.
                put16(0, TeUnpackNumber(cursor));
                if (TeUnpackBytes(cursor, body + 2, bodyBytes - 2) != bodyBytes - 2)
                    Refuse(memory);
                break;
            default:
                // Fewer bytes than asked for means that the packed data ended early.
                if (TeUnpackBytes(cursor, body, bodyBytes) != bodyBytes)
                    Refuse(memory);
                break;
            }
            at += item.size;
        }
    });
}

// Writes two counted runs of bytes, the map and then its colour table. The second count is written
// even without a map or table, and TeUnpackPixelMap reads it in each case.
void TePackPixelMap(TePackCursor& cursor, TeMemRef pixelMap)
{
    const std::int32_t bytes = pixelMap != kTeNoBlock ? TeBlockByteSize(pixelMap) : 0;
    TePackNumber(cursor, kTePackLong, bytes);
    TeMemRef table = kTeNoBlock;
    if (bytes > 0) {
        const auto* data = static_cast<const std::uint8_t*>(TeLockBlock(pixelMap));
        TePackBytes(cursor, data, bytes);
        // The table's handle lies inside the header, so it is looked up only when the whole header
        // is present.
        if (bytes >= kTePixelMapHeaderBytes)
            std::memcpy(&table, data + kTePixelMapColorTableAt, sizeof(table));
        TeUnlockBlock(pixelMap);
    }
    const std::int32_t tableBytes = table != kTeNoBlock ? TeBlockByteSize(table) : 0;
    TePackNumber(cursor, kTePackLong, tableBytes);
    if (tableBytes > 0) {
        TePackBytes(cursor, TeLockBlock(table), tableBytes);
        TeUnlockBlock(table);
    }
}

TeMemRef TeUnpackPixelMap(TePackCursor& cursor, TeMemGlobals& memory)
{
    // A map that is present must hold at least its 46-byte header, which makes the write at the
    // table's offset below fit.
    const std::int32_t bytes = UnpackCount(cursor, memory, kTePixelMapHeaderBytes);
    if (bytes == 0) {
        // No map: its table, if any was written, is skipped.
        const std::int32_t tableBytes = UnpackCount(cursor, memory, 0);
        if (tableBytes > 0 && TeUnpackToBlock(cursor, kTeNoBlock) != tableBytes)
            Refuse(memory);
        return kTeNoBlock;
    }
    return FilledBlock(memory, bytes, [&](std::uint8_t* data, std::int32_t size) {
        if (TeUnpackBytes(cursor, data, size) != size)
            Refuse(memory);
        // The stored table handle means nothing here: the table read next
        // replaces it.
        const TeMemRef none = kTeNoBlock;
        std::memcpy(data + kTePixelMapColorTableAt, &none, sizeof(none));
        const std::int32_t tableBytes = UnpackCount(cursor, memory, 0);
        // The slot was cleared above, so a map without a table ends up with kTeNoBlock in it.
        if (tableBytes == 0)
            return;
        // The table has its own guard: if reading it fails, it is disposed of first and the map's
        // block after it.
        const TeMemRef table = FilledBlock(memory, tableBytes, [&](std::uint8_t* t, std::int32_t n) {
            if (TeUnpackBytes(cursor, t, n) != n)
                Refuse(memory);
        });
        // The handle goes into the map only once the table is complete, as the last step of the
        // fill.
        std::memcpy(data + kTePixelMapColorTableAt, &table, sizeof(table));
    });
}
