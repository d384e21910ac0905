// Paragraph geometry: widths and indents, page rectangles of lines, and
// text drawn into and counted in rectangles.
#include "TeTestPlatform.h"

#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeParGeometry.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <string>

namespace {

class TeParGeometryTest : public TeEngineFixture {
protected:
    std::int32_t LineHeight(TeMemRef record)
    {
        const TeLineRecord first = LineStarts(record).front();
        return first.bounds.bottom - first.bounds.top;
    }
};

TEST_F(TeParGeometryTest, ANegativeFirstIndentWidensTheParagraph)
{
    const TeMemRef record = Record("a paragraph\rand another", TeRect{0, 0, 1000, 300});
    const TeSelectPair first{0, 3};
    TeSetIndents(record, &first, TeIndents{40, 20, -36}, TeIndents{-1, -1, -1}, kTeDrawNone);
    EXPECT_EQ(TeParWidthAt(record, 2), 300 - 40 - 20 + 36);
    EXPECT_EQ(TeParWidthAt(record, 15), 300);
    TeIndents indents{};
    TeIndents mask{};
    std::int32_t left = -1;
    std::int32_t right = -1;
    TeGetIndents(record, &first, indents, &mask, &left, &right);
    EXPECT_EQ(indents.left, 40);
    EXPECT_EQ(indents.right, 20);
    EXPECT_EQ(indents.first, -36);
    EXPECT_EQ(mask.first, -1);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 300);
    const TeSelectPair both{0, 20};
    TeGetIndents(record, &both, indents, &mask, nullptr, nullptr);
    EXPECT_EQ(mask.left, 0);
}

TEST_F(TeParGeometryTest, TheFirstPatternRectangleIgnoresTheOffset)
{
    const TeMemRef record = Record("text", TeRect{5, 7, 500, 200});
    TeRect rect{};
    TeAreaRectAt(record, 3, -1, rect);
    EXPECT_EQ(rect, (TeRect{5, 7, 500, 200}));
    TeAreaRectAt(record, 3, 4, rect);
    EXPECT_EQ(rect.left, 11);
}

TEST_F(TeParGeometryTest, TextIsCountedAndStartedInRectangles)
{
    const TeMemRef empty = Record("");
    EXPECT_EQ(TeCountRects(empty, TeRect{0, 0, 100, 300}), 1);

    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "line\r";
    const TeMemRef record = Record(text);
    TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
    const std::int32_t h = LineHeight(record);
    ASSERT_GT(h, 0);
    const TeRect three{0, 0, 3 * h, 300};
    // Ten lines of text (the empty one after the last Return needs no
    // rectangle of its own) in rectangles of three.
    const std::int32_t lines = 10;
    EXPECT_EQ(TeCountRects(record, three), 4);
    EXPECT_EQ(TeRectStart(record, 1, three), 0);
    EXPECT_EQ(TeRectStart(record, 2, three), 15);
    EXPECT_EQ(TeRectStart(record, 5, three), 0);
    // From the middle of a line, the rectangle starts with that line.
    EXPECT_EQ(TeLineTopAt(record, 17), 3 * h);
    EXPECT_EQ(TeDrawTextInRect(record, nullptr, 17, three, kTeDrawNone), 30);
    // A rectangle lower than a line still takes one line.
    EXPECT_EQ(TeCountRects(record, TeRect{0, 0, 1, 300}), lines);
}

TEST_F(TeParGeometryTest, ChangedAreasAreLaidOutAgain)
{
    const TeMemRef record = Record("some text");
    const std::int32_t counter = TeGetChangeCount(record);
    TeMarkAreasChanged(record, false, false);
    EXPECT_EQ(TeGetChangeCount(record), counter);
    TeMarkAreasChanged(record, true, false);
    EXPECT_EQ(TeGetChangeCount(record), counter + 1);
    EXPECT_NE(TeGetAttributes(record) & kTeAttrLayoutChanged, 0u);
    EXPECT_NE(Block(record).flags & kTeBlockRebuild, 0);
    EXPECT_EQ(TePageCount(record, nullptr), 1);
}

} // namespace
