// The picture data of embedded objects: polygons, drawing item lists and
// pixel maps, their playback into a target rectangle and the outline
// recorders of a device that playback feeds.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeDevice;
struct TeGlobals;
struct TeMemGlobals;
struct TePackCursor;
struct TePoint;
struct TeRect;

// Header words of polygon, outline and drawing item blocks.
struct TePictureHeader {
    std::int16_t width;
    std::int16_t height;
    std::int16_t word;
    std::int16_t count; // points, or items
};
static_assert(sizeof(TePictureHeader) == 8);

// One drawing item; size counts the whole item with its data.
struct TeDrawingItem {
    std::int16_t type;
    std::uint16_t flags;
    std::int32_t value;
    std::int32_t rect[4]; // top, left, bottom, right from the list's origin
    std::int32_t size;
};
static_assert(sizeof(TeDrawingItem) == 28);

// Drawing item flags.
constexpr std::uint16_t kTeItemFramed = 0x0001;
constexpr std::uint16_t kTeItemPinBottom = 0x0200;
constexpr std::uint16_t kTeItemPinTop = 0x0400;
constexpr std::uint16_t kTeItemPinLeft = 0x0800;
constexpr std::uint16_t kTeItemPinRight = 0x1000;
constexpr std::uint16_t kTeItemOwnOrigin = 0x2000;
constexpr std::uint16_t kTeItemNoHorizontalScale = 0x4000;
constexpr std::uint16_t kTeItemNoVerticalScale = 0x8000;

// The pixel map header that precedes its rows.
constexpr std::int32_t kTePixelMapHeaderBytes = 46;

// Recorders: a new outline block for the rectangle in the first (second)
// slot; taking it leaves the slot empty.
void TeStartOutline(TeGlobals& globals, const TeRect& rect, TeDevice& device);
void TeStartOutline2(TeGlobals& globals, const TeRect& rect, TeDevice& device);
TeMemRef TeTakeOutline(TeDevice& device);
TeMemRef TeTakeOutline2(TeDevice& device);
void TeOutlineSize(TeMemRef block, std::int16_t* width, std::int16_t* height);
// The size words of the second recorder's block (0 when it is inactive).
void TeOutlineSize2(const TeDevice& device, std::int16_t* width, std::int16_t* height);
// Segments recorded by the first recorder when one is active.
void TeOutlineLine(TeDevice& device, const TePoint& from, const TePoint& to);
// A framed rectangle (type 0-2; 3 records nothing): its sides inside the pen.
void TeOutlineFrame(TeDevice& device, const TeRect& rect, std::int32_t value, std::int16_t type, std::int16_t pen);
// A filled rectangle of the same types: its sides along its edges.
void TeOutlineRect(TeDevice& device, const TeRect& rect, std::int32_t value, std::int16_t type);
// A polygon scaled into the rectangle.
void TeDrawPolygon(std::int16_t pen, const std::uint8_t* polygon, TeDevice& device, const TeRect& rect);
void TeDrawPolygonBlock(TeDevice& device, TeMemRef polygon, const TeRect& rect);
// Plays a drawing item list into the target, scaling and pinning each item.
void TePlayDrawingItems(TeDevice& device, TeMemRef items, const TeRect& target, bool scaleHorizontally,
                        bool scaleVertically, bool clip);
// The device's clip becomes the rectangle (within the clip in force with
// intersect); with keep the previous clip comes back as a region id.
std::uint32_t TeClipToRect(TeDevice& device, const TeRect& rect, bool intersect, bool keep);
// Makes the block a pixel map of the rectangle's size at the depth, every
// pixel the fill index; answers its locked data.
std::uint8_t* TeNewPixelMap(TeDevice& device, const TeRect& rect, std::int16_t depth, TeMemRef colorTable,
                            std::int32_t value, std::int16_t fill, TeMemRef block);

// Where a pixel map keeps its colour table (a TeMemRef) in its header.
constexpr std::int32_t kTePixelMapColorTableAt = 34;

// Packed forms of the three kinds of picture data. Each starts with the
// block's byte count (0: none). Reading never trusts the data: counts and
// sizes that do not fit what follows raise 769 and leave nothing behind.
void TePackPolygonBlock(TePackCursor& cursor, TeMemRef polygon);
TeMemRef TeUnpackPolygonBlock(TePackCursor& cursor, TeMemGlobals& memory);
void TePackDrawingItems(TePackCursor& cursor, TeMemRef items);
TeMemRef TeUnpackDrawingItems(TePackCursor& cursor, TeMemGlobals& memory);
void TePackPixelMap(TePackCursor& cursor, TeMemRef pixelMap);
TeMemRef TeUnpackPixelMap(TePackCursor& cursor, TeMemGlobals& memory);
