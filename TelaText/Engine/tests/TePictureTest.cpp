// Picture data: polygons scaled into their rectangle, drawing items scaled
// and pinned, the outline recorder, new pixel maps, and the packed forms of
// all three.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Records/TePack.h"
#include "TelaText/Engine/Draw/TePicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class TePictureTest : public TeEngineFixture {
protected:
    // The recorded points of the device's first recorder, taken.
    std::vector<TePoint> Recorded()
    {
        const TeMemRef block = TeTakeOutline(mDevice);
        std::vector<TePoint> out;
        if (block == kTeNoBlock)
            return out;
        const auto count = TeBlockPtr<TePictureHeader>(block)->count;
        for (std::int32_t i = 0; i < count; ++i) {
            TePoint p{};
            std::memcpy(&p, TeBlockPtr<std::uint8_t>(block) + sizeof(TePictureHeader) + i * sizeof(TePoint), sizeof(p));
            out.push_back(p);
        }
        TeDisposeBlock(block);
        return out;
    }
    static std::vector<std::uint8_t> Polygon(std::int16_t width, std::int16_t height, std::vector<TePoint> points)
    {
        std::vector<std::uint8_t> bytes(sizeof(TePictureHeader) + points.size() * sizeof(TePoint));
        const TePictureHeader header{width, height, 0, static_cast<std::int16_t>(points.size())};
        std::memcpy(bytes.data(), &header, sizeof(header));
        std::memcpy(bytes.data() + sizeof(header), points.data(), points.size() * sizeof(TePoint));
        return bytes;
    }

    // Packs with write, then reads the result back with read; the packed
    // block stays for the reading cursor until the test ends.
    template <class Write, class Read>
    auto RoundTrip(Write&& write, Read&& read)
    {
        const TeMemRef packed = TeNewBlock(mMemory, 1, 0, 0, false);
        mPacked.push_back(packed);
        TePackCursor out{};
        TeUnpackInit(out, packed, 0);
        write(out);
        TePackFinish(out);
        TePackCursor in{};
        TeUnpackInit(in, packed, 0);
        auto result = read(in);
        TeUnlockFully(packed);
        return result;
    }
    static std::vector<std::uint8_t> Bytes(TeMemRef block)
    {
        const auto* data = TeBlockPtr<std::uint8_t>(block);
        return std::vector<std::uint8_t>(data, data + TeBlockByteSize(block));
    }
    // A drawing item list of the given items (type and body bytes).
    static std::vector<std::uint8_t> Items(const std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>>& items)
    {
        const TePictureHeader header{20, 30, 5, static_cast<std::int16_t>(items.size())};
        std::vector<std::uint8_t> list(sizeof(header));
        std::memcpy(list.data(), &header, sizeof(header));
        std::int32_t n = 0;
        for (const auto& [type, body] : items) {
            TeDrawingItem item{};
            item.type = type;
            item.flags = static_cast<std::uint16_t>(kTeItemFramed | (n << 9));
            item.value = 100 + n;
            item.rect[0] = n;
            item.rect[1] = 2 * n;
            item.rect[2] = 10 + n;
            item.rect[3] = 12 + n;
            item.size = static_cast<std::int32_t>(sizeof(item) + body.size());
            const std::size_t at = list.size();
            list.resize(at + static_cast<std::size_t>(item.size));
            std::memcpy(list.data() + at, &item, sizeof(item));
            std::copy(body.begin(), body.end(), list.begin() + static_cast<std::ptrdiff_t>(at + sizeof(item)));
            ++n;
        }
        return list;
    }
    void TearDown() override
    {
        for (const TeMemRef block : mPacked)
            TeDisposeBlock(block);
        TeEngineFixture::TearDown();
    }

    TeDevice mDevice{};
    std::vector<TeMemRef> mPacked;
};

TEST_F(TePictureTest, PolygonsAreScaledIntoTheirRectangle)
{
    struct Case {
        const char* name;
        std::int16_t width;
        TeRect rect;
        std::vector<TePoint> expected;
    };
    const std::vector<Case> cases = {
        {"the same size: moved only", 10, {5, 5, 15, 15}, {{5, 5}, {15, 15}}},
        {"twice the size", 10, {5, 5, 25, 25}, {{5, 5}, {25, 25}}},
        {"no width: nothing", 0, {5, 5, 25, 25}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeStartOutline(mGlobals, c.rect, mDevice);
        const std::vector<std::uint8_t> polygon = Polygon(c.width, 10, {{0, 0}, {10, 10}});
        TeDrawPolygon(1, polygon.data(), mDevice, c.rect);
        const std::vector<TePoint> got = Recorded();
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.expected[i]);
    }
}

TEST_F(TePictureTest, APinnedItemEndsAtTheTargetsEdge)
{
    std::vector<std::uint8_t> list(sizeof(TePictureHeader) + sizeof(TeDrawingItem));
    const TePictureHeader header{20, 20, 0, 1};
    TeDrawingItem item{};
    item.type = 0;
    item.flags = kTeItemFramed | kTeItemPinRight;
    item.rect[0] = 0;
    item.rect[1] = 2;
    item.rect[2] = 10;
    item.rect[3] = 10;
    item.size = sizeof(TeDrawingItem);
    std::memcpy(list.data(), &header, sizeof(header));
    std::memcpy(list.data() + sizeof(header), &item, sizeof(item));
    const TeMemRef block = TeNewBlockFromBytes(mMemory, list.data(), 1, static_cast<std::int32_t>(list.size()));

    // Without a recorder nothing is recorded.
    TePlayDrawingItems(mDevice, block, TeRect{0, 0, 40, 100}, true, true, false);
    EXPECT_EQ(mDevice.outlines[0], kTeNoBlock);

    const TeRect target{0, 0, 40, 100};
    TeStartOutline(mGlobals, target, mDevice);
    TePlayDrawingItems(mDevice, block, target, true, true, false);
    const std::vector<TePoint> frame = Recorded();
    ASSERT_EQ(frame.size(), 8u);
    // The top-left is scaled (2 of 20 is 10 of 100), the right is pinned.
    EXPECT_EQ(frame[0], (TePoint{0, 10}));
    EXPECT_EQ(frame[1], (TePoint{0, 99}));
    EXPECT_EQ(frame[3], (TePoint{19, 99}));
    TeDisposeBlock(block);
}

TEST_F(TePictureTest, ANewPixelMapIsFilled)
{
    const TeMemRef block = TeNewBlock(mMemory, 1, 0, 0, true);
    const std::uint8_t* data = TeNewPixelMap(mDevice, TeRect{0, 0, 2, 10}, 1, kTeNoBlock, 7, 1, block);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(TeBlockCount(block), 8 * 2 + kTePixelMapHeaderBytes);
    std::uint16_t rowBytes = 0;
    std::memcpy(&rowBytes, data + 32, sizeof(rowBytes));
    EXPECT_EQ(rowBytes, 8);
    EXPECT_EQ(data[kTePixelMapHeaderBytes], 0xFF);
    TeUnlockBlock(block);
    TeDisposeBlock(block);
}

TEST_F(TePictureTest, PolygonsAndDrawingItemsReadBackAsWritten)
{
    const std::vector<std::uint8_t> polygon = Polygon(10, 20, {{0, 0}, {10, -70000}, {3, 4}, {90000, 2}});
    const std::vector<std::uint8_t> list =
        Items({{0, {}},
               {4, Polygon(4, 4, {{1, 2}, {3, 4}})},
               {6, {}},
               {10, {3, 0, 0, 0}},
               {11, {1, 0, 2, 0, 3, 0, 4, 0}},
               {14, {9, 0, 'a', 'b', 'c'}},
               {42, {1, 2, 3, 4, 5}}});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        void (*pack)(TePackCursor&, TeMemRef);
        TeMemRef (*unpack)(TePackCursor&, TeMemGlobals&);
    };
    for (const Case& c : {Case{"polygon", polygon, TePackPolygonBlock, TeUnpackPolygonBlock},
                          Case{"drawing items", list, TePackDrawingItems, TeUnpackDrawingItems}}) {
        SCOPED_TRACE(c.name);
        const auto size = static_cast<std::int32_t>(c.bytes.size());
        const TeMemRef block = TeNewBlockFromBytes(mMemory, c.bytes.data(), 1, size);
        const TeMemRef back = RoundTrip([&](TePackCursor& out) { c.pack(out, block); },
                                        [&](TePackCursor& in) { return c.unpack(in, mMemory); });
        ASSERT_NE(back, kTeNoBlock);
        EXPECT_EQ(Bytes(back), c.bytes);
        TeDisposeBlock(back);
        TeDisposeBlock(block);
        // No block packs as the count 0 alone and reads back as none.
        const TeMemRef none = RoundTrip([&](TePackCursor& out) { c.pack(out, kTeNoBlock); },
                                        [&](TePackCursor& in) { return c.unpack(in, mMemory); });
        EXPECT_EQ(none, kTeNoBlock);
        const std::vector<std::uint8_t> packedNone = Bytes(mPacked.back());
        RoundTrip([&](TePackCursor& out) { TePackNumber(out, kTePackLong, 0); },
                  [&](TePackCursor& in) { return TeUnpackNumber(in); });
        EXPECT_EQ(packedNone, Bytes(mPacked.back()));
    }
}

TEST_F(TePictureTest, APixelMapReadsBackWithANewColourTable)
{
    const std::vector<std::uint8_t> colours = {1, 2, 3, 4, 5, 6};
    const TeMemRef table = TeNewBlockFromBytes(mMemory, colours.data(), 1, 6);
    const TeMemRef map = TeNewBlock(mMemory, 1, 0, 0, true);
    TeNewPixelMap(mDevice, TeRect{0, 0, 3, 9}, 2, table, 7, 2, map);
    TeUnlockBlock(map);
    const TeMemRef back = RoundTrip([&](TePackCursor& out) { TePackPixelMap(out, map); },
                                    [&](TePackCursor& in) { return TeUnpackPixelMap(in, mMemory); });
    ASSERT_NE(back, kTeNoBlock);
    std::vector<std::uint8_t> expected = Bytes(map);
    std::vector<std::uint8_t> got = Bytes(back);
    ASSERT_EQ(got.size(), expected.size());
    TeMemRef backTable = kTeNoBlock;
    std::memcpy(&backTable, got.data() + kTePixelMapColorTableAt, sizeof(backTable));
    ASSERT_NE(backTable, kTeNoBlock);
    EXPECT_NE(backTable, table);
    EXPECT_EQ(Bytes(backTable), colours);
    // Apart from the table's handle, the map is as it was.
    std::fill_n(expected.begin() + kTePixelMapColorTableAt, sizeof(TeMemRef), 0);
    std::fill_n(got.begin() + kTePixelMapColorTableAt, sizeof(TeMemRef), 0);
    EXPECT_EQ(got, expected);
    TeDisposeBlock(backTable);
    TeDisposeBlock(back);
    TeDisposeBlock(map);
    TeDisposeBlock(table);
}

TEST_F(TePictureTest, ADrawingItemLongerThanItsListIsRefused)
{
    std::vector<std::uint8_t> list = Items({{42, {1, 2, 3, 4}}});
    const TeMemRef block = TeNewBlockFromBytes(mMemory, list.data(), 1, static_cast<std::int32_t>(list.size()));
    std::int32_t before = 0;
    std::int32_t after = 0;
    std::int32_t status = 0;
    RoundTrip(
        [&](TePackCursor& out) {
            TePackNumber(out, kTePackLong, static_cast<std::int32_t>(list.size()));
            for (const std::int16_t word : {20, 30, 5, 1, 42, 1})
                TePackNumber(out, kTePackShort, word);
            TePackNumber(out, kTePackLong, 100);
            TePackNumber(out, kTePackLong, 4000); // the item claims more than the list holds
            for (const std::int32_t edge : {0, 0, 10, 10})
                TePackNumber(out, kTePackLong, edge);
        },
        [&](TePackCursor& in) {
            before = TeCountOwnerBlocks(mMemory, 0);
            try {
                TeFailFrame frame(mMemory);
                TeUnpackDrawingItems(in, mMemory);
            } catch (const TeFailure& failure) {
                status = failure.Status();
            }
            after = TeCountOwnerBlocks(mMemory, 0);
            return 0;
        });
    EXPECT_EQ(status, kTeNotADocument);
    EXPECT_EQ(after, before);
    TeDisposeBlock(block);
}

} // namespace

namespace {

TEST_F(TePictureTest, PlaybackOutlinesEachRectangleItemAsItIsDrawn)
{
    // One item in a list the size of the target (no scaling): rectangle
    // (10, 20)-(30, 60), pen 2 from a type-10 item before it.
    struct Case {
        const char* name;
        std::int16_t type;
        std::uint16_t flags;
        std::vector<TePoint> expected;
    };
    const std::vector<Case> cases = {
        {"framed: inside the pen", 0, kTeItemFramed, {{10, 20}, {10, 58}, {10, 58}, {28, 58}, {28, 58}, {28, 20},
                                                      {28, 20}, {10, 20}}},
        {"filled: along its edges", 1, 0, {{10, 20}, {10, 60}, {10, 60}, {30, 60}, {30, 60}, {30, 20}, {30, 20},
                                          {10, 20}}},
        {"filled round rectangle", 2, 0, {{10, 20}, {10, 60}, {10, 60}, {30, 60}, {30, 60}, {30, 20}, {30, 20},
                                         {10, 20}}},
        {"type 3 framed: nothing", 3, kTeItemFramed, {}},
        {"type 3 filled: nothing", 3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TePictureHeader header{100, 100, 0, 2};
        TeDrawingItem pen{};
        pen.type = 10;
        pen.size = sizeof(pen) + 4;
        const std::int32_t penSize = 2;
        TeDrawingItem item{};
        item.type = c.type;
        item.flags = c.flags;
        item.rect[0] = 10;
        item.rect[1] = 20;
        item.rect[2] = 30;
        item.rect[3] = 60;
        item.size = sizeof(item);
        std::vector<std::uint8_t> list(sizeof(header) + pen.size + item.size);
        std::memcpy(list.data(), &header, sizeof(header));
        std::memcpy(list.data() + sizeof(header), &pen, sizeof(pen));
        std::memcpy(list.data() + sizeof(header) + sizeof(pen), &penSize, sizeof(penSize));
        std::memcpy(list.data() + sizeof(header) + pen.size, &item, sizeof(item));
        const TeMemRef block = TeNewBlockFromBytes(mMemory, list.data(), 1, static_cast<std::int32_t>(list.size()));
        const TeRect target{0, 0, 100, 100};
        TeStartOutline(mGlobals, target, mDevice);
        TePlayDrawingItems(mDevice, block, target, true, true, false);
        EXPECT_EQ(Recorded(), c.expected);
        TeDisposeBlock(block);
    }
}

TEST_F(TePictureTest, TheSecondRecorderKeepsItsOwnSize)
{
    std::int16_t width = -1;
    std::int16_t height = -1;
    TeOutlineSize2(mDevice, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    TeStartOutline(mGlobals, TeRect{0, 0, 40, 30}, mDevice);
    TeStartOutline2(mGlobals, TeRect{5, 10, 25, 70}, mDevice);
    TeOutlineSize2(mDevice, &width, &height);
    EXPECT_EQ(width, 60);
    EXPECT_EQ(height, 20);
    TeOutlineSize(mDevice.outlines[0], &width, &height);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 40);
    TeDisposeBlock(TeTakeOutline(mDevice));
    TeDisposeBlock(TeTakeOutline2(mDevice));
    TeOutlineSize2(mDevice, &width, &height);
    EXPECT_EQ(width, 0);
}

} // namespace
