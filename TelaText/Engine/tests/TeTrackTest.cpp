// Mouse tracking: clicks, drags and releases by characters and words,
// extension, clicks outside the text, auto-scroll pacing and link clicks;
// carets and clicks on screenplay text at its fixed pitch, at zooms.
#include "TeViewFixture.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Edit/TeTrack.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Range = std::pair<std::int32_t, std::int32_t>;

class TeTracking : public TeViewFixture {
protected:
    void SetUp() override
    {
        TeViewFixture::SetUp();
        TeResetAutoScroll();
        Make("aaaa bbbb cccc dddd\reeee", TeRect{0, 0, 400, 60}, TeRect{0, 0, 400, 60});
    }

    std::int32_t Track(std::int32_t offset, std::int16_t verb, std::int16_t modifiers = 0)
    {
        return TeTrackClick(mRecord, PointAt(offset), verb, modifiers, nullptr, false);
    }
};

TEST_F(TeTracking, TheDefaultHookFindsTheNearestBoundary)
{
    const std::vector<TeRect> lines = Lines();
    struct Case {
        const char* name;
        TePoint point;
        std::int32_t offset;
    };
    const Case cases[] = {
        {"left half of a character", {lines[0].top + 2, 13}, 2},
        {"right half of a character", {lines[0].top + 2, 17}, 3},
        {"second line", {lines[1].top + 2, 6}, 11},
        {"below the text: its end", {lines[2].bottom + 200, 3}, 24},
        {"above the text: its start", {-30, 200}, 0},
        {"right of a paragraph's last character: before the break", {lines[1].top + 2, 300}, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSelectPoint point{};
        TeDefaultPointToOffset(mRecord, &c.point, 0, &point);
        EXPECT_EQ(point.offset, c.offset);
    }
}

TEST_F(TeTracking, AClickPlacesTheCaretAndAReleaseOnTheAnchorLeavesIt)
{
    EXPECT_EQ(Track(6, kTeTrackClick), 0);
    EXPECT_EQ(Selection(), (Range{6, 6}));
    Track(9, kTeTrackDrag, kTeModFromAnchor);
    EXPECT_EQ(Selection(), (Range{6, 9}));
    EXPECT_EQ(TeGetSelectionCount(mRecord), 1);
    Track(6, kTeTrackDrag, kTeModFromAnchor);
    Track(6, kTeTrackRelease, kTeModFromAnchor);
    EXPECT_EQ(TeGetSelectionCount(mRecord), 0);
    EXPECT_EQ(Selection(), (Range{6, 6}));
    EXPECT_EQ(TeRecordOf(mRecord).scroll_flags & 0x40000u, 0u);
}

TEST_F(TeTracking, ADoubleClickSelectsAWordAndDragsByWholeWords)
{
    Track(6, kTeTrackClick, kTeModWord);
    EXPECT_EQ(Selection(), (Range{5, 10}));
    // Forward into the next line: whole words, the first kept.
    Track(16, kTeTrackDrag, kTeModWord | kTeModFromAnchor);
    EXPECT_EQ(Selection().first, 5);
    EXPECT_GE(Selection().second, 19);
    // Back before the first word: the first word stays selected.
    Track(1, kTeTrackDrag, kTeModWord | kTeModFromAnchor);
    EXPECT_EQ(Selection(), (Range{0, 10}));
    Track(1, kTeTrackRelease, kTeModWord | kTeModFromAnchor);
    EXPECT_EQ(TeGetSelectionCount(mRecord), 1);
}

// A word or paragraph click released where it went down left the unit's
// two ends with no range counted: the selection read as the word, but a
// typed character went in before it as at a caret and the word stayed.
TEST_F(TeTracking, AWordOrParagraphClickReleasedInPlaceIsOneRange)
{
    struct Case {
        const char* name;
        std::int16_t modifiers;
        Range selected;
    };
    const Case cases[] = {
        {"a double click", kTeModWord, {5, 10}},
        {"a triple click", kTeModParagraph, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSetSelectRange(mRecord, 0, 0, 0, false);
        Track(6, kTeTrackClick, c.modifiers);
        EXPECT_EQ(TeGetSelectionCount(mRecord), 1) << "while the button is down";
        Track(6, kTeTrackRelease, c.modifiers);
        EXPECT_EQ(Selection(), c.selected);
        EXPECT_EQ(TeGetSelectionCount(mRecord), 1);
    }
    // A plain click after it is a caret again.
    Track(2, kTeTrackClick);
    Track(2, kTeTrackRelease);
    EXPECT_EQ(TeGetSelectionCount(mRecord), 0);
    EXPECT_EQ(Selection(), (Range{2, 2}));
}

TEST_F(TeTracking, AShiftClickMovesTheNearerEnd)
{
    TeSetSelectRange(mRecord, 5, 15, 0, false);
    Track(17, kTeTrackClick, kTeModExtend);
    Track(17, kTeTrackRelease, kTeModExtend);
    EXPECT_EQ(Selection(), (Range{5, 17}));
    Track(6, kTeTrackClick, kTeModExtend);
    Track(6, kTeTrackRelease, kTeModExtend);
    EXPECT_EQ(Selection(), (Range{6, 17}));
}

TEST_F(TeTracking, ADragShowsOnlyWhatChanged)
{
    static std::vector<std::vector<TeRect>>* sDrawn = nullptr;
    std::vector<std::vector<TeRect>> drawn;
    sDrawn = &drawn;
    TeHookSet hooks;
    TeGetHooks(mRecord, hooks);
    hooks.procs[kTeHookHighlightDraw] = TeProcTable::Register<TeHighlightDrawHook>(
        +[](TeMemRef, TeMemRef shape) { sDrawn->push_back(ShapeRects(shape)); });
    TeSetHooks(mRecord, hooks, false);
    Track(2, kTeTrackClick);
    Track(4, kTeTrackDrag, kTeModFromAnchor);
    Track(6, kTeTrackDrag, kTeModFromAnchor);
    const std::vector<TeRect> lines = Lines();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], (std::vector<TeRect>{{lines[0].top, 12, lines[0].bottom, 24}}));
    EXPECT_EQ(drawn[1], (std::vector<TeRect>{{lines[0].top, 24, lines[0].bottom, 36}}));
}

TEST_F(TeTracking, MovingByALineGoesThroughTracking)
{
    TeSetSelectRange(mRecord, 2, 2, 0, false);
    TeMoveSelection(mRecord, 10, kTeModExtend, true);
    EXPECT_EQ(Selection(), (Range{2, 12}));
    TeSetSelectRange(mRecord, 2, 2, 0, false);
    TeMoveSelection(mRecord, 10, 0, true);
    EXPECT_EQ(Selection(), (Range{12, 12}));
}

std::vector<TePoint> gScrolls;
void CountScroll(TeMemRef, std::int16_t h, std::int16_t v, TePoint*, std::int16_t)
{
    gScrolls.push_back(TePoint{v, h});
}

TEST_F(TeTracking, AutoScrollIsPacedByTheClock)
{
    TeManualClock clock;
    gScrolls.clear();
    TeHookSet hooks;
    TeGetHooks(mRecord, hooks);
    hooks.procs[kTeHookAutoScroll] = TeProcTable::Register<TeAutoScrollHook>(CountScroll);
    TeSetHooks(mRecord, hooks, false);
    const TePoint below{500, 10};
    Track(2, kTeTrackClick);
    auto drag = [&](std::int64_t ms, const TePoint& at = TePoint{500, 10}) {
        clock.now += ms;
        TeTrackClick(mRecord, at, kTeTrackDrag, kTeModFromAnchor, nullptr, true);
    };
    drag(1000);
    ASSERT_EQ(gScrolls.size(), 1u);
    EXPECT_EQ(gScrolls[0], (TePoint{-1, 0}));
    // Steps 2 to 8 wait more than 50 ms each.
    drag(50);
    EXPECT_EQ(gScrolls.size(), 1u);
    for (int i = 0; i < 7; ++i)
        drag(51);
    EXPECT_EQ(gScrolls.size(), 8u);
    // Then more than 16.666 ms up to step 24.
    drag(16);
    EXPECT_EQ(gScrolls.size(), 8u);
    for (int i = 0; i < 16; ++i)
        drag(17);
    EXPECT_EQ(gScrolls.size(), 24u);
    // Then every step that time moves at all.
    drag(1);
    drag(1);
    EXPECT_EQ(gScrolls.size(), 26u);
    // Back inside the view the pace starts again.
    drag(1, PointAt(3));
    drag(1, below);
    drag(1, below);
    EXPECT_EQ(gScrolls.size(), 26u);
    // Ignoring vertical motion, a drag below the view does not scroll.
    TeRecordOf(mRecord).scroll_flags |= kTeScrollVerticalOff;
    drag(1000, below);
    EXPECT_EQ(gScrolls.size(), 26u);
}

std::vector<std::int32_t> gLinkCalls;
std::int32_t LinkProc(TeMemRef, void*, std::int16_t verb, std::int32_t start, void*)
{
    gLinkCalls.push_back(verb * 1000 + start);
    return 7;
}

TEST_F(TeTracking, AClickOnALinkCallsItsProcedure)
{
    gLinkCalls.clear();
    const TeMemRef list = TeRecordOf(mRecord).link_list_a;
    const std::int32_t n = TeBlockCount(list);
    TeSetBlockCount(list, n + 1);
    auto* links = TeBlockPtr<TeLinkRecord>(list);
    std::copy_backward(links, links + n, links + n + 1);
    links[0] = TeLinkRecord{};
    links[0].start = 5;
    links[0].end = 9;
    links[0].procedure = TeProcTable::Register<TeLinkProc>(LinkProc);
    EXPECT_EQ(Track(6, kTeTrackClick), ~5);
    EXPECT_EQ(Track(6, kTeTrackRelease), ~5);
    EXPECT_EQ(gLinkCalls, (std::vector<std::int32_t>{5, 2005}));
    EXPECT_EQ(Track(2, kTeTrackClick), 0);
    EXPECT_EQ(TePointInfo(mRecord, PointAt(6), nullptr) & kTePointOnLink, kTePointOnLink);
    EXPECT_EQ(TePointInfo(mRecord, PointAt(2), nullptr) & kTePointOnLink, 0);
}

} // namespace

namespace {

// Screenplay text at ten characters an inch, on a 6-inch line, at zooms.
class TeFixedPitchView : public TeViewFixture {
protected:
    // The text in the screenplay font at 12 points, a bold run over
    // bold.first..bold.second, laid out and drawn at the scale.
    void Show(const std::string& text, Range bold, std::int32_t permille)
    {
        Make(text, TeRect{0, 0, 1000, 900}, TeRect{0, 0, 1000, 432});
        TeStyleRecord style = *TeBlockPtr<TeStyleRecord>(TeRecordOf(mRecord).style_records);
        TeFontRecord font{};
        const std::string family = kTeScreenplayFamily;
        font.name[0] = static_cast<std::uint8_t>(family.size());
        std::memcpy(font.name + 1, family.data(), family.size());
        style.font_index = TeAddFont(mRecord, font);
        style.style_words[1] = 12 << 16;
        style.style_words[8] = 0;
        TeStyleRecord mask;
        TeFillStyle(mask, 0xFF);
        const TeSelectPair all{0, static_cast<std::int32_t>(text.size())};
        TeApplyStyleRecord(mRecord, &all, style, mask, 0);
        if (bold.second > bold.first) {
            style.attributes[kTeAttrBold] = 1;
            const TeSelectPair range{bold.first, bold.second};
            TeApplyStyleRecord(mRecord, &range, style, mask, 0);
        }
        if (permille != 1000)
            TeSetScale(mRecord, TeScale{0, 0, TeMakeScaleWord(static_cast<std::int16_t>(permille), 1000)}, 0);
        TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
        Clear();
        TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
    }

    std::vector<std::int32_t> Positions()
    {
        const TeTextBlock block = Block(mRecord);
        TeMemRef held = kTeNoBlock;
        const std::int32_t* p = TeGetBlockPositions(mRecord, block, held, nullptr);
        std::vector<std::int32_t> out(p, p + (block.end - block.start) + 1);
        TeReleasePositions(mRecord, held);
        return out;
    }

    // Where each drawn glyph of the first line was placed, in text order.
    std::vector<float> GlyphXs()
    {
        std::vector<float> xs;
        float top = -1;
        for (const Op& op : mCanvas.OpsOf(Op::kGlyphs)) {
            if (top < 0)
                top = op.positions[0].y;
            if (op.positions[0].y != top)
                continue;
            for (const TeCanvasPoint& p : op.positions)
                xs.push_back(p.x);
        }
        return xs;
    }
};

} // namespace

TEST_F(TeFixedPitchView, ScreenplayTextSitsAtTenCharactersAnInchHoweverItIsMeasured)
{
    // Sixty characters of Action with a bold word in the middle.
    const std::string line = "Rain hammers the tin roof while " + std::string("MARA") + " reads the old letter.";
    ASSERT_EQ(line.size(), 58u);
    const std::string sixty = line + "aa";
    struct Case {
        const char* name;
        std::int32_t permille;
    };
    for (const Case& c : {Case{"100 %", 1000}, Case{"150 %", 1500}, Case{"200 %", 2000}}) {
        SCOPED_TRACE(c.name);
        // A second paragraph of sixty-one characters: its last word wraps.
        Show(sixty + "\r" + line.substr(0, 57) + " bbb\r", Range{32, 36}, c.permille);
        const std::vector<std::int32_t> p = Positions();
        // Ten characters measure an inch, sixty the 6-inch line.
        EXPECT_EQ(p[10], 72);
        EXPECT_EQ(p[60], 432);
        for (std::int32_t i = 0; i <= 60; ++i)
            EXPECT_EQ(p[i], std::lrint(i * 7.2)) << "at " << i;
        // The second paragraph rounds from its own start.
        EXPECT_EQ(p[61 + 10] - p[61], 72);
        // Sixty fit, the sixty-first wraps.
        std::vector<std::int32_t> starts;
        for (const TeLineRecord& l : LineStarts(mRecord))
            starts.push_back(l.offset);
        EXPECT_EQ(starts, (std::vector<std::int32_t>{0, 61, 61 + 58, 61 + 62}));
        // Measured again from inside the line, as after a key, the line
        // lands where it was measured whole.
        std::vector<std::int32_t> again(p.begin(), p.end());
        TeMeasureBlockRange(mRecord, Block(mRecord), 33, 61, again.data(), nullptr);
        EXPECT_EQ(again, p);
        // Every caret stands where its glyph is drawn, in the view at its
        // scale; a click just right of a glyph's left edge lands before it.
        const std::vector<float> xs = GlyphXs();
        ASSERT_EQ(xs.size(), 60u);
        for (std::int32_t i = 0; i < 60; ++i) {
            SCOPED_TRACE(i);
            TeRect caret{};
            TeCharRect(mRecord, i, true, true, caret);
            EXPECT_EQ(static_cast<float>(caret.left), xs[static_cast<std::size_t>(i)]);
            TeTrackClick(mRecord, TePoint{caret.top + 1, caret.left + 2}, 0, 0, nullptr, false);
            EXPECT_EQ(Selection(), Range(i, i));
        }
    }
}

// Fixed-pitch positions round from their paragraph's start: a key typed or
// deleted before the rest of a paragraph moves that rest within its lines,
// and the patched cache must hold what measuring the block afresh gives.
TEST_F(TeFixedPitchView, AKeyLeavesThePositionsAFreshMeasureGives)
{
    const std::string first = "Rain hammers the tin roof while MARA reads the old letter.";
    const std::string text = first + "\r" + first.substr(0, 40) + "\r";
    struct Case {
        const char* name;
        std::int32_t at;
        const char* typed; // empty: the character before at is deleted
    };
    const auto size = static_cast<std::int32_t>(text.size());
    const Case cases[] = {
        {"a letter early in a paragraph", 2, "x"},
        {"two letters mid-paragraph", 30, "xy"},
        {"a letter at a paragraph's end", 58, "x"},
        {"a letter in the last paragraph", 70, "x"},
        {"a letter at the text's end", size, "x"},
        {"a deletion early in a paragraph", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(text, Range{32, 36}, 1000);
        const std::string typed = c.typed;
        if (typed.empty()) {
            const TeSelectPair range{c.at - 1, c.at};
            TeDeleteText(mRecord, &range, kTeDrawNone);
        } else {
            TeInsertText(mRecord, reinterpret_cast<const std::uint8_t*>(typed.data()),
                         static_cast<std::int32_t>(typed.size()), c.at, kTeInsertTyped, 0, kTeDrawNone);
        }
        const std::vector<std::int32_t> patched = Positions();
        TeDropBlockPositions(mRecord, Block(mRecord));
        EXPECT_EQ(patched, Positions());
    }
}

namespace {

class TeWideningSearch : public TeViewFixture {};

TEST_F(TeWideningSearch, APointInTheBlankGoesToTheTextTheWideningReachesFirst)
{
    // Two columns of short paragraphs: "aaaa", "bb", "cccc" in the first
    // (0..60), "dddd", "eeee", "ff", "gggg", "hhhh" in the second (100..160).
    const TeRect view{0, 0, 400, 400};
    const TeRect columns[] = {{0, 0, 36, 60}, {0, 100, 36, 160}};
    const TeMemRef viewShape = TeNewShape(mMemory, &view);
    const TeMemRef pageShape = TeNewShape(mMemory, &columns[0]);
    TeAddRectToShape(pageShape, columns[1]);
    mRecord = TeNewRecord(mGlobals, mPort.Port(), viewShape, pageShape, kTeNoBlock, 0);
    TeDisposeShape(viewShape);
    TeDisposeShape(pageShape);
    mRecords.push_back(mRecord);
    Insert(mRecord, "aaaa\rbb\rcccc\rdddd\reeee\rff\rgggg\rhhhh", 0);
    TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
    ASSERT_EQ(Lines().size(), 8U);
    ASSERT_EQ(Lines()[3].left, 100) << "the fourth paragraph starts the second column";
    struct Case {
        const char* name;
        TePoint point;
        std::int32_t offset;
    };
    const Case cases[] = {
        {"right of a short line: its end", {17, 59}, 7},
        {"right of a short line in the second column", {30, 150}, 25},
        {"below the last line of the first column: its end", {40, 30}, 12},
        {"in the gap, nearer the first column: its line's end", {2, 65}, 4},
        {"in the gap, nearer the second column: its line's start", {2, 95}, 13},
        {"on a line", {5, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSelectPoint point{};
        TeDefaultPointToOffset(mRecord, &c.point, 0, &point);
        EXPECT_EQ(point.offset, c.offset);
    }
}

} // namespace
