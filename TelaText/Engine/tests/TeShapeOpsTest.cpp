// Shape set operations, queries, page-area layout and repeats, exclusion
// spans, the record's area rectangles, and regions.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Shapes made through the helpers belong to the fixture and are disposed of when a test ends,
// before the base fixture is torn down. Records, gap blocks and region ids are not tracked, so a
// test that makes one disposes of it itself.
class TeShapeOps : public TeEngineFixture {
protected:
    void TearDown() override
    {
        for (TeMemRef shape : mShapes)
            TeDisposeShape(shape);
        TeEngineFixture::TearDown();
    }

    // Built by adding, so neighbours that fit together are joined and the shape may hold fewer
    // rectangles than were given. An empty list gives an empty shape, used as a place for results.
    TeMemRef Shape(std::initializer_list<TeRect> rects)
    {
        const TeMemRef shape = TeNewShape(mMemory, nullptr);
        for (const TeRect& r : rects)
            TeAddRectToShape(shape, r);
        mShapes.push_back(shape);
        return shape;
    }

    // A shape of exactly these rectangles, nothing joined.
    TeMemRef ShapeOf(const std::vector<TeRect>& rects)
    {
        // The list must have at least one rectangle, since the first one starts the shape.
        const TeMemRef shape = TeNewShape(mMemory, &rects.front());
        for (std::size_t i = 1; i < rects.size(); ++i)
            *static_cast<TeRect*>(TeAppendKeepingLocks(shape, 1, false)) = rects[i];
        // Rectangles appended directly do not update the bounds, so they are worked out once at
        // the end.
        TeRecalcShapeBounds(shape);
        mShapes.push_back(shape);
        return shape;
    }

    static std::vector<TeRect> Rects(TeMemRef shape)
    {
        std::vector<TeRect> rects;
        // The shape's own rectangles start at entry 1. Empty ones are left out, so a shape
        // operation may leave some behind without changing what the tests compare.
        for (std::int32_t i = 1; i < TeBlockCount(shape); ++i) {
            const TeRect r = TeBlockPtr<TeRect>(shape)[i];
            if (!TeEmptyRect(r))
                rects.push_back(r);
        }
        return rects;
    }

    static std::string Dump(TeMemRef shape)
    {
        std::ostringstream out;
        for (const TeRect& r : Rects(shape))
            out << "(" << r.top << "," << r.left << "," << r.bottom << "," << r.right << ")";
        return out.str();
    }

    // Widened to 64 bits before multiplying. Overlapping parts count twice, so the sum is the
    // covered area only if the rectangles are disjoint.
    static std::int64_t Area(TeMemRef shape)
    {
        std::int64_t area = 0;
        for (const TeRect& r : Rects(shape))
            area += static_cast<std::int64_t>(r.bottom - r.top) * (r.right - r.left);
        return area;
    }

    static bool Disjoint(TeMemRef shape)
    {
        const std::vector<TeRect> rects = Rects(shape);
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (TeSectRect(&rects[i], &rects[j], nullptr))
                    return false;
        return true;
    }

    // The query answers the number of the rectangle holding the point, counted from 1, and 0 for
    // none.
    static bool Covers(TeMemRef shape, std::int32_t v, std::int32_t h)
    {
        return TePointInShape(shape, TePoint{v, h}, nullptr, nullptr, nullptr) != 0;
    }

    std::vector<TeMemRef> mShapes;
};

TEST_F(TeShapeOps, AddingRectanglesJoinsNeighboursOfTheSameWidth)
{
    // Follows one shape through each way an added rectangle can end: joined below, swallowed
    // because it lies inside, joined at the side because top and bottom agree, ignored because it
    // has no height, and kept apart after a gap.
    const TeMemRef shape = Shape({{0, 0, 10, 50}});
    TeAddRectToShape(shape, TeRect{10, 0, 30, 50});
    EXPECT_EQ(Dump(shape), "(0,0,30,50)");
    TeAddRectToShape(shape, TeRect{5, 5, 15, 20});
    EXPECT_EQ(Dump(shape), "(0,0,30,50)");
    TeAddRectToShape(shape, TeRect{0, 50, 30, 60});
    EXPECT_EQ(Dump(shape), "(0,0,30,60)");
    TeAddRectToShape(shape, TeRect{40, 0, 40, 90});
    EXPECT_EQ(Dump(shape), "(0,0,30,60)");
    TeAddRectToShape(shape, TeRect{100, 0, 110, 10});
    EXPECT_EQ(Dump(shape), "(0,0,30,60)(100,0,110,10)");
    EXPECT_EQ(TeGetShapeBounds(shape), (TeRect{0, 0, 110, 60}));
    // One touching the bounds' edge still joins its neighbour.
    TeAddRectToShape(shape, TeRect{110, 0, 120, 10});
    EXPECT_EQ(Dump(shape), "(0,0,30,60)(100,0,120,10)");
    // A page's rectangle after a gap, one a page down the text, stands alone.
    for (int page = 1; page <= 3; ++page)
        TeAddRectToShape(shape, TeRect{100 + 40 * page, 0, 130 + 40 * page, 10});
    EXPECT_EQ(Dump(shape), "(0,0,30,60)(100,0,120,10)(140,0,170,10)(180,0,210,10)(220,0,250,10)");
    EXPECT_EQ(TeGetShapeBounds(shape), (TeRect{0, 0, 250, 60}));
}

TEST_F(TeShapeOps, UnionOfOverlappingSquaresIsDisjointWithTheSameArea)
{
    struct Case {
        const char* name;
        TeRect a;
        TeRect b;
        std::int64_t area;
    };
    // The areas are the sum less the overlap: 100 + 100 - 25 = 175 for the diagonal pair, and 48 +
    // 48 - 16 = 80 for the cross.
    const Case cases[] = {
        {"diagonalOverlap", {0, 0, 10, 10}, {5, 5, 15, 15}, 175},
        {"sideBySideOverlap", {0, 0, 10, 10}, {0, 5, 10, 15}, 150},
        {"inside", {0, 0, 10, 10}, {2, 2, 8, 8}, 100},
        {"cross", {0, 4, 12, 8}, {4, 0, 8, 12}, 80},
        {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef shape = Shape({c.a});
        TeUnionRectIntoShape(shape, c.b);
        // The three checks work together: disjoint rectangles of the right total area that cover
        // every unit square of both inputs can cover nothing besides.
        EXPECT_TRUE(Disjoint(shape));
        EXPECT_EQ(Area(shape), c.area);
        for (const TeRect& r : {c.a, c.b})
            for (std::int32_t v = r.top; v < r.bottom; ++v)
                for (std::int32_t h = r.left; h < r.right; ++h)
                    ASSERT_TRUE(Covers(shape, v, h)) << v << "," << h;
        TeRect bounds;
        TeUnionRect(c.a, c.b, bounds);
        EXPECT_EQ(TeGetShapeBounds(shape), bounds);
    }
}

TEST_F(TeShapeOps, DifferenceIntersectionAndEquality)
{
    const TeMemRef a = Shape({{0, 0, 10, 10}, {20, 0, 30, 10}});
    const TeMemRef same = Shape({{0, 0, 10, 10}, {20, 0, 30, 10}});
    const TeMemRef apart = Shape({{100, 100, 110, 110}});
    const TeMemRef out = Shape({});
    EXPECT_TRUE(TeEqualShapes(a, same));
    EXPECT_FALSE(TeEqualShapes(a, apart));

    // The result is the second shape less the first, so swapping the arguments changes the answer.
    // The same output shape is used again and again, each operation replacing what it held.
    TeDiffShapes(a, same, out);
    EXPECT_TRUE(TeIsEmptyShape(out));
    TeDiffShapes(apart, a, out);
    EXPECT_TRUE(TeEqualShapes(out, a));

    // b less a: a ring of b's square around a's hole.
    const TeMemRef hole = Shape({{4, 4, 6, 6}});
    const TeMemRef square = Shape({{0, 0, 10, 10}});
    TeDiffShapes(hole, square, out);
    EXPECT_TRUE(Disjoint(out));
    // The square's 100 less the hole's 4.
    EXPECT_EQ(Area(out), 96);
    EXPECT_FALSE(Covers(out, 5, 5));
    EXPECT_TRUE(Covers(out, 0, 0));

    EXPECT_TRUE(TeSectShapes(a, square, out));
    EXPECT_EQ(Dump(out), "(0,0,10,10)");
    // Without an output shape the call just answers whether the two meet.
    EXPECT_FALSE(TeSectShapes(a, apart, kTeNoBlock));
}

TEST_F(TeShapeOps, QueriesAnswerOneBasedIndexes)
{
    const TeMemRef shape = Shape({{0, 0, 10, 10}, {20, 0, 30, 10}});
    TeRect overlap;
    // The overlap is the part shared with the second rectangle: 25..30 down and 5..10 across.
    EXPECT_EQ(TeFindRectMeeting(shape, TeRect{25, 5, 40, 20}, &overlap), 2);
    EXPECT_EQ(overlap, (TeRect{25, 5, 30, 10}));
    const TePoint offset{20, 0};
    // The offset moves the rectangle to 20..25 down before the search, which puts it inside the
    // second one.
    EXPECT_EQ(TeFindRectInShape(shape, TeRect{0, 0, 5, 5}, &offset, nullptr), 2);
    // Touching counts at the sides but not above or below: a rectangle along the first one's right
    // edge finds it, while one that exactly fills the gap between the two finds neither.
    EXPECT_EQ(TeFirstTouchingRect(shape, TeRect{0, 10, 10, 20}, nullptr), 1);
    EXPECT_EQ(TeFirstTouchingRect(shape, TeRect{10, 0, 20, 10}, nullptr), 0);
    EXPECT_EQ(TeFindRectMeeting(shape, TeRect{10, 0, 20, 10}, nullptr), 0);
    EXPECT_EQ(TePointInShape(shape, TePoint{25, 5}, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(TePointInShape(kTeNoBlock, TePoint{5, 5}, nullptr, nullptr, nullptr), 0);
}

TEST_F(TeShapeOps, InsetKeepsInnerEdges)
{
    const TeMemRef shape = ShapeOf({{0, 0, 10, 40}, {10, 0, 20, 30}});
    // The horizontal amount comes first, then the vertical. The bottom of the upper rectangle
    // stays at 10 along its whole width, although the lower one meets it only up to 30 of its 40.
    TeInsetShape(shape, 2, 3);
    // The edge where the two meet stays; the outer edges move in.
    EXPECT_EQ(TeBlockPtr<TeRect>(shape)[1], (TeRect{3, 2, 10, 38}));
    EXPECT_EQ(TeBlockPtr<TeRect>(shape)[2], (TeRect{10, 2, 17, 28}));
    // Rectangles a page apart each move in on every side.
    const TeMemRef pages = ShapeOf({{0, 0, 10, 40}, {20, 0, 30, 40}, {40, 0, 50, 40}});
    // A negative amount grows the rectangles: 0..10 becomes -1..11. The gaps of 10 leave room, so
    // no edge counts as an inner one.
    TeInsetShape(pages, 0, -1);
    EXPECT_EQ(Dump(pages), "(-1,0,11,40)(19,0,31,40)(39,0,51,40)");
}

TEST_F(TeShapeOps, KindOfPageAreas)
{
    struct Case {
        const char* name;
        std::vector<TeRect> rects;
        std::uint32_t kind;
    };
    // A single rectangle has kind 0, and the cases with more than one share the bit 0x01. The
    // other bits are added as they apply, so the overlapping pair has three.
    const Case cases[] = {
        {"one", {{0, 0, 100, 50}}, 0},
        {"twoColumns", {{0, 0, 100, 50}, {0, 60, 100, 110}}, 0x01 | 0x04},
        {"touchingStack", {{0, 0, 100, 50}, {100, 0, 200, 50}, {200, 0, 300, 50}}, 0x01 | 0x10},
        {"narrowerSecond", {{0, 0, 100, 50}, {150, 0, 250, 40}}, 0x01 | 0x02},
        {"overlapping", {{0, 0, 100, 50}, {50, 20, 150, 70}}, 0x01 | 0x04 | 0x08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without joining, because adding the touching stack piece by piece would merge it
        // into a single 300 high rectangle of kind 0.
        EXPECT_EQ(TeShapeKind(ShapeOf(c.rects)), c.kind);
    }
}

TEST_F(TeShapeOps, RepeatingPagesMapIndexesToThePattern)
{
    const TeMemRef record = NewRecord();
    const TeMemRef pattern = ShapeOf({{0, 0, 100, 50}, {0, 60, 100, 110}, {0, 120, 100, 170}});
    TeSetAreas(record, kTeNoBlock, pattern, kTeNoBlock);
    TePoint offset{};
    // Without repeating, an index past the three rectangles comes back unchanged, with no offset.
    EXPECT_EQ(TeRepeatIndex(record, 7, &offset), 7);
    EXPECT_EQ(offset, (TePoint{0, 0}));

    TeDocInfo info;
    // The info is read first and then changed, so that its other fields keep their values when it
    // is set.
    TeGetDocInfo(record, info);
    info.flags |= kTeInfoRepeatVertical;
    info.page_gap_v = 20;
    TeSetDocInfo(record, info, false, 0);
    // With three rectangles to a page, index 7 is the first one after two whole pages: (7 - 1) % 3
    // + 1 = 1 and (7 - 1) / 3 = 2. Each page moves down by its height of 100 and the gap of 20,
    // which gives 240.
    EXPECT_EQ(TeRepeatIndex(record, 7, &offset), 1);
    EXPECT_EQ(offset, (TePoint{2 * (100 + 20), 0}));
    EXPECT_EQ(TeRepeatIndex(record, 2, &offset), 2);
    EXPECT_EQ(offset, (TePoint{0, 0}));
    TeDisposeRecord(record);
}

TEST_F(TeShapeOps, ColumnFittingCoversStackedRectangles)
{
    const TeMemRef shape = ShapeOf({{0, 0, 10, 100}, {10, 20, 30, 80}, {40, 0, 60, 100}});
    // The line gives its height, 5..25, and gets its sides from the fit. It crosses the first two
    // rectangles, whose common width is 20..80, or 60 units: enough for the 50 asked here but not
    // for the 70 asked below.
    TeRect line{5, 0, 25, 0};
    std::int32_t index = 0;
    EXPECT_TRUE(TeFitRectInColumn(shape, line, 50, index, TePoint{0, 0}));
    // The index goes in as 0 and comes back as the rectangle in which the line starts.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(line, (TeRect{5, 20, 25, 80}));
    TeRect tooWide{5, 0, 25, 0};
    index = 0;
    EXPECT_FALSE(TeFitRectInColumn(shape, tooWide, 70, index, TePoint{0, 0}));
}

TEST_F(TeShapeOps, ExclusionSpansNarrowALineWithoutRoomBesideThem)
{
    const TeMemRef record = NewRecord();
    const TeMemRef exclusion = Shape({{0, 5, 50, 30}, {0, 200, 20, 240}});
    TeSetAreas(record, kTeNoBlock, kTeNoBlock, exclusion);
    const TeMemRef gaps = TeNewBlock(mMemory, sizeof(TeRect), 0, 4, true);
    TeRect line{10, 0, 30, 300};
    std::int32_t top = 0;
    // Both spans cross the line at 10..30. Only 5 units are left before the first, so the line
    // begins after it, at 30; the 170 units between the spans are wide enough to keep.
    EXPECT_EQ(TeExclusionGaps(record, line, 16, top, 0, gaps), 2);
    // Less than 16 units left of the first span: the line starts after it.
    EXPECT_EQ(line.left, 30);
    EXPECT_EQ(line.right, 300);
    // The second span ends at 20, before the line's bottom, and that is the height given back.
    EXPECT_EQ(top, 20);
    // The spans are cut to the line's height, so the first runs from 10 to 30 rather than 0 to 50.
    // An end marker follows the last one, here in entry 2, so the list can be walked without the
    // count.
    EXPECT_EQ(TeBlockPtr<TeRect>(gaps)[0], (TeRect{10, 5, 30, 30}));
    EXPECT_EQ(TeBlockPtr<TeRect>(gaps)[1], (TeRect{10, 200, 20, 240}));
    EXPECT_EQ(TeBlockPtr<TeRect>(gaps)[2].top, kTeGapEndMarker);
    // This line starts at 60, below both spans, so nothing narrows it.
    TeRect clear{60, 0, 80, 300};
    EXPECT_EQ(TeExclusionGaps(record, clear, 16, top, 0, gaps), 0);
    TeDisposeBlock(gaps);
    TeDisposeRecord(record);
}

TEST_F(TeShapeOps, AreaRectanglesOfARecord)
{
    const TeMemRef record = NewRecord();
    const std::int32_t changes = TeGetChangeCount(record);
    const TeRect page{0, 10, 500, 300};
    const TeRect view{0, 0, 200, 320};
    TeSetAreaRects(record, &page, &view);
    TeRect gotPage;
    TeRect gotView;
    TeGetAreaBounds(record, &gotPage, &gotView);
    EXPECT_EQ(gotPage, page);
    EXPECT_EQ(gotView, view);
    // The document's extent takes its left edge from the new page.
    EXPECT_EQ(TeRecordOf(record).doc_extent.left, 10);
    EXPECT_EQ(TeRecordOf(record).device.change_flags & (kTeDeviceChangedPage | kTeDeviceChangedView),
              kTeDeviceChangedPage | kTeDeviceChangedView);
    EXPECT_NE(TeGetAttributes(record) & kTeAttrChangedSinceAsked, 0u);
    // Setting the page and the view in one call counts as one change.
    EXPECT_EQ(TeGetChangeCount(record), changes + 1);
    TeDisposeRecord(record);
}

TEST(TeRegions, DifferenceIntersectionAndScrollLeftovers)
{
    TeRegion a;
    TeMacSetRegionRect(a, TeRect{0, 0, 10, 10});
    TeRegion b;
    TeMacSetRegionRect(b, TeRect{0, 5, 10, 20});
    TeRegion out;
    // Here the result is the first region less the second, the other way round from TeDiffShapes:
    // a keeps its columns 0..5, an area of 50, where b less a would be 100.
    TeMacDiffRegions(a, b, out);
    EXPECT_EQ(TeRegionArea(out), 50);
    TeMacSectRegions(a, b, out);
    EXPECT_EQ(TeMacRegionBounds(out), (TeRect{0, 5, 10, 10}));
    TeMacUnionRegions(a, b, out);
    EXPECT_EQ(TeRegionArea(out), 200);
    // The horizontal distance comes first, unlike the order in a rectangle: the bounds move 5 to
    // the right and 1 down.
    TeMacOffsetRegion(out, 5, 1);
    EXPECT_EQ(TeMacRegionBounds(out), (TeRect{1, 5, 11, 25}));
    TeRegion empty;
    EXPECT_TRUE(TeMacIsEmptyRegion(empty));
    const TeRegionRef id = TeNewRectArray();
    TeMacSetRegionRect(TeRegionOf(id), TeRect{1, 1, 2, 2});
    EXPECT_FALSE(TeMacIsEmptyRegion(TeRegionOf(id)));
    TeReleaseRectArray(id);
}

// A drawing cuts the canvas's clip for every line and run: cut in place,
// a region keeps its room, and a rectangle cuts as a region of it would.
TEST(TeRegions, CuttingInPlaceKeepsTheRegionsRoom)
{
    const TeRegion two{{TeRect{0, 0, 10, 10}, TeRect{20, 0, 30, 10}}};
    const struct {
        const char* name;
        TeRect rect;
    } cases[] = {
        {"meets both", TeRect{5, 5, 25, 8}},
        {"meets the second", TeRect{15, 0, 40, 40}},
        {"meets neither", TeRect{10, 0, 20, 10}},
        {"empty", TeRect{5, 5, 5, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TeRegion cutter;
        TeMacSetRegionRect(cutter, c.rect);
        TeRegion expected;
        TeMacSectRegions(two, cutter, expected);
        TeRegion region = two;
        // The address of the region's storage shows whether it was made again. It is taken after
        // the copy, since the copy has storage of its own.
        const TeRect* room = region.rects.data();
        TeMacSectRegionRect(region, c.rect);
        EXPECT_EQ(region.rects, expected.rects);
        EXPECT_EQ(region.rects.data(), room);
        // Starts again from the full region, because the cut before may have removed rectangles;
        // the address is read anew after the assignment.
        region = two;
        room = region.rects.data();
        // The output is also the first input, so the cut must not overwrite rectangles it has yet
        // to read.
        TeMacSectRegions(region, cutter, region);
        EXPECT_EQ(region.rects, expected.rects);
        EXPECT_EQ(region.rects.data(), room);
    }
    TeRegion joined = two;
    // Room for four is set aside first, so the union of two and two fits without moving the
    // storage.
    joined.rects.reserve(4);
    const TeRect* room = joined.rects.data();
    TeMacUnionRegions(joined, two, joined);
    // A union puts the lists together without dropping repeats: the same two rectangles are now
    // there twice.
    EXPECT_EQ(joined.rects.size(), 4u);
    EXPECT_EQ(joined.rects.data(), room);
    // Now the output is the second input and has to grow to 2 + 4 = 6, so its address is no longer
    // checked. The first region's rectangles must still come first.
    TeMacUnionRegions(two, joined, joined);
    EXPECT_EQ(joined.rects.size(), 6u);
    EXPECT_EQ(joined.rects.front(), two.rects.front());
}

// The clips made again for every drawing reuse their room; one made within
// another of its slot has its own.
TEST(TeRegions, AScratchRegionReusesTheRoomOfTheLastOne)
{
    // Kept past the inner block for comparison only; it is never read through.
    const TeRect* room = nullptr;
    {
        TeScratchRegion<7> region;
        EXPECT_TRUE((*region).rects.empty());
        TeMacSetRegionRect(*region, TeRect{0, 0, 10, 10});
        room = (*region).rects.data();
    }
    TeScratchRegion<7> again;
    EXPECT_TRUE((*again).rects.empty());
    // The new region starts out empty but holds the same storage as the last one. If no room had
    // been kept, the null pointer would differ from the address noted above.
    EXPECT_EQ((*again).rects.capacity() > 0 ? (*again).rects.data() : nullptr, room);
    TeMacSetRegionRect(*again, TeRect{0, 0, 5, 5});
    {
        // The outer region of slot 7 is still in use, so this one needs storage of its own.
        // Sharing it would overwrite the 0..5 square that is checked after the block.
        TeScratchRegion<7> within;
        EXPECT_TRUE((*within).rects.empty());
        TeMacSetRegionRect(*within, TeRect{1, 1, 2, 2});
        EXPECT_NE((*within).rects.data(), (*again).rects.data());
    }
    EXPECT_EQ((*again).rects, std::vector<TeRect>{(TeRect{0, 0, 5, 5})});
}

} // namespace
