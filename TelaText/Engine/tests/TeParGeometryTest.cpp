// Paragraph geometry: widths and indents, page rectangles of lines, text
// drawn into and counted in rectangles, a whole text drawn elsewhere, and
// unit conversion.
#include "TeTestPlatform.h"
#include "TeViewFixture.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Layout/TeParGeometry.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <string>
#include <vector>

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

// The format index the substituting hook answers.
std::uint16_t gParHookFormat = 0;

TeParInfo* LayOutWithOneFormat(TeMemRef, TeParInfo* formats, TeParInfo*, std::int32_t)
{
    return formats + gParHookFormat;
}

// A paragraph-format hook lays every paragraph out with the format it
// answers; unset, each keeps its own. The stored formats never change.
TEST_F(TeParGeometryTest, TheParagraphFormatHookSuppliesTheFormatOfEveryLine)
{
    const std::string text = "a first paragraph of a few words\r"
                             "and a second one that runs over several lines of this narrow page, "
                             "then on for some more words to the end";
    const auto secondStart = static_cast<std::int32_t>(text.find('\r') + 1);
    const TeSelectPair first{0, 3};
    const TeSelectPair second{secondStart + 2, secondStart + 3};
    enum class Hook { None, Default, FirstParagraphs };
    struct Case {
        const char* name;
        Hook hook;
        std::int32_t firstLeft;  // of the first paragraph's lines
        std::int32_t secondLeft; // of the second's
        std::int32_t right;      // no line reaches past it
    };
    const Case cases[] = {
        {"unset: each paragraph at its own indents", Hook::None, 40, 100, 300 - 10},
        {"the record's default format for all", Hook::Default, 0, 0, 300},
        {"the first paragraph's format for all", Hook::FirstParagraphs, 40, 40, 300 - 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(text, TeRect{0, 0, 1000, 300});
        TeSetIndents(record, &first, TeIndents{40, 20, 0}, TeIndents{-1, -1, -1}, kTeDrawNone);
        TeSetIndents(record, &second, TeIndents{100, 10, 0}, TeIndents{-1, -1, -1}, kTeDrawNone);
        if (c.hook != Hook::None) {
            const TeDocRecord& r = TeRecordOf(record);
            gParHookFormat = c.hook == Hook::Default ? 0 : TeBlockPtr<TeRunEntry>(r.par_runs, 0)->index;
            TeHookSet hooks{};
            TeGetHooks(record, hooks);
            hooks.procs[kTeHookParFormat] = TeProcTable::Register<TeParFormatHook>(LayOutWithOneFormat);
            TeSetHooks(record, hooks, true);
        }
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
        const std::vector<TeLineRecord> lines = LineStarts(record);
        ASSERT_GE(lines.size(), 4u) << "the second paragraph wraps";
        for (const TeLineRecord& line : lines) {
            EXPECT_EQ(line.bounds.left, line.offset < secondStart ? c.firstLeft : c.secondLeft) << "line at " << line.offset;
            EXPECT_LE(line.bounds.right, c.right) << "line at " << line.offset;
        }
        TeIndents indents{};
        TeIndents mask{};
        TeGetIndents(record, &second, indents, &mask, nullptr, nullptr);
        EXPECT_EQ(indents.left, 100) << "the text's own format stays";
    }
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

TEST_F(TeParGeometryTest, UnitsFollowTheDeviceResolution)
{
    const TeMemRef record = Record("text");
    TeRecordOf(record).device.resolution[1] = 144;
    EXPECT_EQ(TeToDeviceUnits(record, 10), 20);
    EXPECT_EQ(TeToPointUnits(record, 20), 10);
    EXPECT_EQ(TeToPointUnits(record, TeToDeviceUnits(record, -7)), -7);
}

TEST_F(TeParGeometryTest, ChangingTheFullLayoutWordLaysTheWholeTextOutAgain)
{
    const TeMemRef record = Record("some text");
    EXPECT_EQ(TeGetFullLayoutWord(record), 0) << "zero on a new device";
    Block(record).flags = kTeBlockLinesValid;
    EXPECT_FALSE(TeSetFullLayoutWord(record, 0));
    EXPECT_EQ(Block(record).flags, kTeBlockLinesValid) << "an unchanged word invalidates nothing";
    EXPECT_TRUE(TeSetFullLayoutWord(record, 5));
    EXPECT_EQ(TeGetFullLayoutWord(record), 5);
    EXPECT_NE(Block(record).flags & kTeBlockTextChanged, 0);
    Block(record).flags = kTeBlockLinesValid;
    EXPECT_FALSE(TeSetFullLayoutWord(record, 5));
    EXPECT_EQ(Block(record).flags, kTeBlockLinesValid);
}

class TeDrawWholeTest : public TeViewFixture {};

TEST_F(TeDrawWholeTest, TheWholeTextIsDrawnForAnotherPageAndTheRecordIsPutBack)
{
    Make("one two three four five six seven\rnext", TeRect{0, 0, 100, 300}, TeRect{0, 0, 1000, 300});
    const std::vector<TeRect> before = Lines();
    TeDocRecord& r = TeRecordOf(mRecord);
    r.scroll_position = TePoint{4, 0};
    const std::uint32_t attributes = r.attributes;
    Clear();

    const TeRect destination{150, 20, 390, 120};
    const TeRect narrow{0, 0, 1000, 100};
    TeDrawWhole(mRecord, kTeNoBlock, destination, &narrow, kTeDrawEraseLines);
    const auto glyphs = mCanvas.OpsOf(Op::kGlyphs);
    EXPECT_FALSE(glyphs.empty());
    EXPECT_EQ(TeGetShapeBounds(TeRecordOf(mRecord).view_area), (TeRect{0, 0, 100, 300}));
    EXPECT_EQ(TeGetShapeBounds(TeRecordOf(mRecord).page_area), (TeRect{0, 0, 1000, 300}));
    EXPECT_EQ(TeRecordOf(mRecord).scroll_position, (TePoint{4, 0}));
    EXPECT_EQ(TeRecordOf(mRecord).attributes & ~kTeAttrChanged, attributes & ~kTeAttrChanged);
    // The lines come back as they were for the record's own page.
    EXPECT_NE(Block(mRecord).flags & kTeBlockRebuild, 0);
    TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
    EXPECT_EQ(Lines(), before);

    // Laying out into a rectangle stops where drawing does.
    const TeRect one{0, 0, before.front().bottom - before.front().top, 300};
    EXPECT_EQ(TeLayoutTextInRect(mRecord, nullptr, 0, one, kTeDrawNone),
              TeDrawTextInRect(mRecord, nullptr, 0, one, kTeDrawNone));
}

} // namespace

namespace {

std::vector<std::int32_t> gInchAt;

// Records, for each segment drawn, how many device units an inch takes on
// the device drawn into.
void RecordInch(TeMemRef record, TeWalker*, const std::uint8_t*, std::int32_t, std::int32_t, const TeDrawPosition*,
                std::int32_t, std::int16_t)
{
    gInchAt.push_back(TeToDeviceUnits(record, 72));
}

class TeTextInRectTest : public TeViewFixture {};

TEST_F(TeTextInRectTest, ADeviceWithoutAResolutionDrawsAtTheRecords)
{
    struct Case {
        const char* name;
        std::int32_t recordResolution;
        std::int16_t deviceResolution; // 0: none of its own
        std::int32_t inch;
    };
    const Case cases[] = {
        {"a 300-dpi record on a bare device", 300, 0, 300},
        {"a 72-dpi record on a bare device", 72, 0, 72},
        {"a device's own resolution stays", 300, 144, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make("one two three", TeRect{0, 0, 100, 300}, TeRect{0, 0, 1000, 300});
        TeBlockPtr<TeStyleRecord>(TeRecordOf(mRecord).style_records)->Proc(kTeStyleDraw) =
            TeProcTable::Register<TeStyleDrawProc>(RecordInch);
        TeRecordOf(mRecord).device_resolution = c.recordResolution;
        TeDevice device = TeRecordOf(mRecord).device;
        device.resolution[0] = c.deviceResolution;
        device.resolution[1] = c.deviceResolution;
        gInchAt.clear();
        EXPECT_EQ(TeDrawTextInRect(mRecord, &device, 0, TeRect{10, 10, 200, 310}, kTeDrawTextOnly), 0);
        EXPECT_EQ(device.resolution[1], c.inch);
        EXPECT_EQ(device.resolution[0], c.inch);
        ASSERT_FALSE(gInchAt.empty());
        for (std::int32_t inch : gInchAt)
            EXPECT_EQ(inch, c.inch);
    }
}

} // namespace
