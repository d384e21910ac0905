// Scrolling: units and their alignment, limits, scroll bar values, bringing
// an offset into view, pinning after the text shrank, redrawing what a
// scroll uncovers and the page count after insertions.
#include "TeViewFixture.h"

#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Edit/TeScroll.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <algorithm>
#include <string>

namespace {

// The text is 30 paragraphs of 8 characters, 240 in all, so the line with index n starts at offset
// 8 * n. The return at the end opens an empty 31st line, which is why the limits below count 31
// lines. Offsets such as 8 * 10 and 8 * 20 depend on this shape.
class TeScrolling : public TeViewFixture {
protected:
    void SetUp() override
    {
        TeViewFixture::SetUp();
        std::string text;
        for (int i = 0; i < 30; ++i)
            text += "line " + std::to_string(10 + i) + "\r";
        Make(text, TeRect{0, 0, 100, 100}, TeRect{0, 0, 4000, 300});
        // Measured from the layout, so the expectations hold for whatever line height the font
        // gives.
        mLine = Lines()[0].bottom - Lines()[0].top;
    }

    TePoint Position()
    {
        TePoint p{};
        TeGetScrollPosition(mRecord, p);
        return p;
    }
    std::int32_t MaxV()
    {
        std::int32_t v = 0;
        TeGetScrollLimits(mRecord, nullptr, &v);
        return v;
    }

    std::int32_t mLine = 0;
};

TEST_F(TeScrolling, UpAtTheTopDoesNothing)
{
    // A positive vertical unit scrolls up. At position 0 there is nowhere to go, so neither the
    // position nor the canvas may change.
    TeScrollByUnits(mRecord, 0, 1, kTeDrawPreferred);
    EXPECT_EQ(Position(), (TePoint{0, 0}));
    EXPECT_TRUE(mCanvas.calls.empty());
}

TEST_F(TeScrolling, UnitsByTheirKinds)
{
    ASSERT_GT(mLine, 0);
    EXPECT_EQ(MaxV(), 31 * mLine - 100);
    struct Case {
        const char* name;
        std::int32_t h;
        std::int32_t v;
        TePoint expected;
    };
    const Case cases[] = {
        {"a line down: the line cut by the bottom comes in", 0, -1, {(100 / mLine + 1) * mLine - 100, 0}},
        {"a view down", 0, -2, {100, 0}},
        {"to the bottom", 0, 4, {31 * mLine - 100, 0}},
        {"to the top", 0, -4, {0, 0}},
        {"a column right: an eighth of the width", -1, 0, {0, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scroll amount is subtracted from the position, so passing the position itself returns
        // to 0, 0 and makes the cases independent of their order.
        TeScrollBy(mRecord, Position().h, Position().v, kTeDrawNone);
        TeScrollByUnits(mRecord, c.h, c.v, kTeDrawNone);
        EXPECT_EQ(Position(), c.expected);
    }
    std::int32_t h = 0;
    std::int32_t v = 0;
    // The delta is the position with its sign turned: the last case left the view 12 to the right.
    TeGetScrollDelta(mRecord, &h, &v);
    EXPECT_EQ(h, -12);
    EXPECT_EQ(v, 0);
}

TEST_F(TeScrolling, AmountsRoundUpToTheUnitExceptAtTheMaximum)
{
    TeSetScrollUnits(mRecord, 0, 3);
    std::int16_t h = 0;
    std::int16_t v = 0;
    TeGetScrollUnits(mRecord, &h, &v);
    // A unit of 0 reads back as 1.
    EXPECT_EQ(h, 1);
    EXPECT_EQ(v, 3);
    // The unit reads back as 3, yet amounts go in steps of 4: 13 becomes 16, where steps of 3
    // would give 15.
    TeScrollBy(mRecord, 0, -13, kTeDrawNone);
    EXPECT_EQ(Position().v, 16);
    const std::int32_t max = MaxV();
    EXPECT_EQ(max % 4, 0);
    TeScrollBy(mRecord, 0, -(max - 16), kTeDrawNone);
    EXPECT_EQ(Position().v, max);
}

TEST_F(TeScrolling, BarValuesOfATallDocumentAreDivided)
{
    // The extent is set directly, without any layout. The maximum of 39900 does not fit the 16-bit
    // bar values, so both are divided by 4: 400 becomes 100 and 39900 becomes 9975.
    TeRecordOf(mRecord).doc_extent.bottom = 40000;
    std::int16_t value = 0;
    std::int16_t maximum = 0;
    TeScrollBy(mRecord, 0, -400, kTeDrawNone);
    EXPECT_TRUE(TeGetScrollBarValues(mRecord, nullptr, &value, nullptr, &maximum));
    EXPECT_EQ(value, 100);
    EXPECT_EQ(maximum, (40000 - 100) / 4);
    // Nothing scrolled since the last call, so the same values are answered with false.
    EXPECT_FALSE(TeGetScrollBarValues(mRecord, nullptr, &value, nullptr, &maximum));
}

TEST_F(TeScrolling, AnOffsetBelowTheViewComesUpToTheMargin)
{
    const std::int32_t offset = 8 * 10; // the start of line 11
    // Offset 2 is on the first line and already in view, so nothing scrolls.
    EXPECT_FALSE(TeScrollToOffset(mRecord, 2, 0, 10, false, kTeDrawNone));
    EXPECT_TRUE(TeScrollToOffset(mRecord, offset, 0, 10, false, kTeDrawNone));
    TeRect caret{};
    TeGetCaretRect(mRecord, offset, caret);
    // The scroll goes just far enough to leave the margin of 10 under the caret, at 90 of 100.
    // Asking again therefore finds nothing to do.
    EXPECT_EQ(caret.bottom, 100 - 10);
    EXPECT_FALSE(TeScrollToOffset(mRecord, offset, 0, 10, false, kTeDrawNone));
}

TEST_F(TeScrolling, DeletingTheEndPinsThePosition)
{
    TeScrollByUnits(mRecord, 0, 4, kTeDrawNone);
    const std::int32_t before = Position().v;
    const TeSelectPair tail{8 * 20, TeGetTextSize(mRecord)};
    TeDeleteText(mRecord, &tail, kTeDrawNone);
    // The limits follow the laid out lines, so the layout must come before the pin; until then the
    // position still belongs to the longer text.
    TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
    EXPECT_TRUE(TePinScrollPosition(mRecord, kTeDrawNone));
    EXPECT_LT(Position().v, before);
    EXPECT_EQ(Position().v, MaxV());
    EXPECT_FALSE(TePinScrollPosition(mRecord, kTeDrawNone));
}

TEST_F(TeScrolling, OnlyTheUncoveredStripIsRedrawn)
{
    TeScrollByUnits(mRecord, 0, -1, kTeDrawPreferred);
    const auto scrolled = std::find_if(mCanvas.calls.begin(), mCanvas.calls.end(),
                                       [](const std::string& call) { return call.rfind("scroll", 0) == 0; });
    EXPECT_NE(scrolled, mCanvas.calls.end());
    // What is drawn afterwards lies in the strip along the bottom.
    for (const Op& op : mCanvas.OpsOf(Op::kFill))
        EXPECT_GE(op.rect.top, 100 - mLine);
    EXPECT_FALSE(mCanvas.OpsOf(Op::kGlyphs).empty());
}

TEST_F(TeScrolling, ATrialScrollReportsAndPutsThePositionBack)
{
    std::int32_t h = 0;
    std::int32_t v = 0;
    TeTrialScroll(mRecord, 0, -2, false, false, &h, &v);
    EXPECT_EQ(v, -100);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(Position(), (TePoint{0, 0}));
    // With both flags set the scroll is kept: the position and the view area move together, still
    // without drawing.
    TeTrialScroll(mRecord, 0, -2, true, true, &h, &v);
    EXPECT_EQ(Position(), (TePoint{100, 0}));
    EXPECT_EQ(TeGetShapeBounds(TeRecordOf(mRecord).view_area).top, 100);
    EXPECT_TRUE(mCanvas.ops.empty());
}

TEST_F(TeScrolling, AnInsertionThatAddsAPageRedrawsThePages)
{
    TeDocInfo info{};
    TeGetDocInfo(mRecord, info);
    info.flags |= kTeInfoRepeatVertical;
    TeSetDocInfo(mRecord, info, true, kTeDrawNone);
    // The page holds the 31 lines with 2 units to spare, so the three lines inserted below must
    // run over onto a second page.
    const TeRect page{0, 0, 31 * mLine + 2, 4000};
    const TeMemRef shape = TeNewShape(mMemory, &page);
    TeSetAreas(mRecord, kTeNoBlock, shape, kTeNoBlock);
    TeDisposeShape(shape);
    TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
    TeDrawPages(mRecord, nullptr, nullptr, kTeNoBlock, kTeDrawEraseLines);
    ASSERT_EQ(TeExtentPageCount(mRecord), 1);
    // Forgets the full drawing above, so that what is recorded at the end comes from the
    // insertions.
    mPlatform.pagesDrawn.clear();
    Insert(mRecord, "more\rmore\r", TeGetTextSize(mRecord));
    const std::string line = "x\r";
    TeInsertText(mRecord, reinterpret_cast<const std::uint8_t*>(line.data()), 2, TeGetTextSize(mRecord), 2, 0,
                 kTeDrawEraseLines);
    EXPECT_EQ(TeExtentPageCount(mRecord), 2);
    TeDocInfo after{};
    TeGetDocInfo(mRecord, after);
    EXPECT_EQ(after.page_count, 2);
    EXPECT_FALSE(mPlatform.pagesDrawn.empty());
}

} // namespace
