// Picture data: polygons scaled into their rectangle, drawing items scaled
// and pinned, the outline recorder, and new pixel maps.
#include "TeTestPlatform.h"

#include "TelaText/Engine/TeDevice.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TePicture.h"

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

    TeDevice mDevice{};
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

} // namespace
