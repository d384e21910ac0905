// Drawing on the recording canvas: draw modes and erasing, glyphs at the
// laid-out positions, control characters, lines, tab leaders, marks, the
// highlight's blend modes and caret blinking. Lines are laid out by hand, as
// line building would lay them out, so that drawing is tested by itself;
// drawing lines by number uses real line building, which keeps the counts.
#include "TeRecordingCanvas.h"
#include "TeTestPlatform.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Base/TeClock.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFontQueries.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Draw/TeMacDrawing.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Draw/TeViewShift.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Op = TeRecordingCanvas::Op;

constexpr std::int32_t kLine = 12; // the fixed font at 12: ascent 9, descent 3, 6 a character

// One segment as line building leaves it: where it starts in the block,
// its box and its flags beyond first-and-last-of-line.
struct Segment {
    std::int32_t offset;
    TeRect bounds;
    std::uint16_t flags = 0;
    std::uint16_t extra = 0;
    bool lineEnd = true;
};

int gBracketCalls = 0;
void CountBracket(TeMemRef, TeDevice*, std::int16_t, const TeRect*, const TePoint*, std::int32_t)
{
    ++gBracketCalls;
}

class TeDraw : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        // Fonts take their advances when opened: before the record is made.
        mPlatform.FixedFonts().SetAdvance('.', 0.25);
        mPlatform.FixedFonts().SetAdvance('i', 0.25);
        const TeRect area{0, 0, 1000, 300};
        const TeMemRef shape = TeNewShape(mMemory, &area);
        mRecord = TeNewRecord(mGlobals, mPort.Port(), shape, shape, kTeNoBlock, 0);
        TeDisposeShape(shape);
        ASSERT_NE(mRecord, kTeNoBlock);
        gBracketCalls = 0;
    }
    void TearDown() override
    {
        TeDisposeRecord(mRecord);
        TeEngineFixture::TearDown();
    }

    TeDocRecord& R() { return TeRecordOf(mRecord); }

    // Text with one line per entry of ends (offsets where each line ends),
    // every line kLine high and as wide as its characters.
    void SetText(const std::string& text, const std::vector<std::int32_t>& ends,
                 const std::vector<std::uint16_t>& flags = {})
    {
        if (TeGetTextSize(mRecord) > 0) {
            const TeSelectPair all{0, TeGetTextSize(mRecord)};
            TeDeleteText(mRecord, &all, 0);
        }
        Insert(mRecord, text, 0);
        std::vector<Segment> segments;
        std::int32_t start = 0;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            const std::int32_t top = static_cast<std::int32_t>(i) * kLine;
            segments.push_back(Segment{start, TeRect{top, 0, top + kLine, (ends[i] - start) * 6},
                                       i < flags.size() ? flags[i] : std::uint16_t{0}});
            start = ends[i];
        }
        Lay(segments);
    }

    // Writes a block's line records and the terminator.
    void Lay(const std::vector<Segment>& segments, std::int32_t blockIndex = 0)
    {
        TeTextBlock& block = *TeBlockPtr<TeTextBlock>(R().text_blocks, blockIndex);
        TeSetBlockCount(block.lines, static_cast<std::int32_t>(segments.size()) + 1);
        auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        TeRect bounds{};
        bool lineStart = true;
        bool paragraphStart = true;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            std::uint16_t f = static_cast<std::uint16_t>(kTeLineValid | s.flags);
            if (lineStart)
                f |= kTeLineFirst | (paragraphStart ? 0x0200 : 0);
            if (s.lineEnd)
                f |= kTeLineEnd;
            lines[i] = TeLineRecord{static_cast<std::uint16_t>(s.offset), s.extra, 3, f, 0, s.bounds};
            TeUnionRect(bounds, s.bounds, bounds);
            lineStart = s.lineEnd;
            if (s.lineEnd)
                paragraphStart = (s.flags & 0x4000) != 0;
        }
        const TeRect& last = segments.back().bounds;
        lines[segments.size()] = TeLineRecord{static_cast<std::uint16_t>(block.end - block.start), 0, 0,
                                              kTeLineTerminator, 0,
                                              TeRect{last.bottom, last.right, last.bottom, last.right}};
        block.bounds = bounds;
        block.flags = static_cast<std::uint16_t>(kTeBlockLinesValid | 0x8000);
    }

    std::int32_t Draw(std::int16_t mode, std::int32_t first = 0, std::int32_t last = -1, TeMemRef clip = kTeNoBlock)
    {
        return TeLayoutRange(mRecord, nullptr, first, last, clip, nullptr, mode, 0);
    }

    // Fills in the record's colour: the line rectangles of modes 5 to 7.
    std::vector<TeRect> LineFills() const
    {
        std::vector<TeRect> out;
        for (const Op& op : mCanvas.OpsOf(Op::kFill))
            out.push_back(op.rect);
        return out;
    }

    std::vector<Op> TextGlyphs() const
    {
        std::vector<Op> out;
        for (const Op& op : mCanvas.OpsOf(Op::kGlyphs)) {
            if (op.family != kTeMarksFamily)
                out.push_back(op);
        }
        return out;
    }

    std::vector<TeRect> Erased() const
    {
        std::vector<TeRect> out = mPlatform.areasDrawn;
        out.insert(out.end(), mPlatform.pagesDrawn.begin(), mPlatform.pagesDrawn.end());
        return out;
    }

    void Clear()
    {
        mCanvas.ops.clear();
        mCanvas.calls.clear();
        mPlatform.areasDrawn.clear();
        mPlatform.pagesDrawn.clear();
    }

    TeRecordingCanvas mCanvas{300, 1000};
    TeCanvasPort mPort{mCanvas};
    TeMemRef mRecord = kTeNoBlock;
};

TEST_F(TeDraw, ModeZeroDrawsNothing)
{
    SetText("one\rtwo", {4, 7});
    EXPECT_EQ(Draw(kTeDrawNone), 7);
    EXPECT_TRUE(mCanvas.calls.empty());
    EXPECT_TRUE(Erased().empty());
}

// Lines at 0..12 and 20..32, so that the gap between them shows erasing.
TEST_F(TeDraw, DrawModesEraseAndBracketAsTheyShould)
{
    const TeProcId bracket = TeProcTable::Register<TeDrawBracketHook>(CountBracket);
    struct Case {
        std::int16_t mode;
        std::size_t lineFills;
        bool gapErased;
        int brackets;
        std::uint16_t secondLineFlags = 0;
    };
    const Case cases[] = {
        {kTeDrawPreferred, 0, true, 0},
        {kTeDrawOver, 0, true, 0},
        {kTeDrawOver, 1, true, 0, 0x0020}, // a segment of class 0x20 redraws its line whole
        {kTeDrawTextOnly, 0, false, 0},
        {kTeDrawTextOnly4, 0, false, 0},
        {kTeDrawEraseLines, 2, true, 0},
        {kTeDrawLinesOnly, 2, false, 0},
        {kTeDrawLinesOnly7, 2, false, 0},
        {kTeDrawBracketed, 0, true, 2},
        {kTeDrawBracketed9, 0, true, 2},
        {kTeDrawBracketed10, 0, true, 2},
    };
    Insert(mRecord, "one\rtwo", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Lay({Segment{0, TeRect{0, 0, 12, 24}, 0x4000}, Segment{4, TeRect{20, 0, 32, 18}, c.secondLineFlags}});
        R().hooks.procs[kTeHookDrawBracket] = bracket;
        gBracketCalls = 0;
        Clear();
        EXPECT_EQ(Draw(c.mode), 7);
        EXPECT_EQ(LineFills().size(), c.lineFills);
        bool gap = false;
        for (const TeRect& rect : Erased())
            gap = gap || (rect.top == 12 && rect.bottom == 20);
        EXPECT_EQ(gap, c.gapErased);
        EXPECT_EQ(gBracketCalls, c.brackets);
        EXPECT_EQ(TextGlyphs().size(), 2u);
        EXPECT_EQ(mCanvas.Depth(), 0);
        EXPECT_EQ(R().attributes & kTeAttrDrawing, 0u);
    }
}

std::vector<std::int16_t> gSegmentModes;
std::vector<bool> gDrawingMarked;
void RecordSegment(TeMemRef record, TeWalker*, const std::uint8_t*, std::int32_t, std::int32_t,
                   const TeDrawPosition*, std::int32_t, std::int16_t drawMode)
{
    gSegmentModes.push_back(drawMode);
    gDrawingMarked.push_back((TeRecordOf(record).attributes & kTeAttrDrawing) != 0);
}

// The mode each segment is drawn with, and whether drawing procedures see
// the drawing mark, for each mode asked.
TEST_F(TeDraw, DrawModesReachTheTextDrawingAsTheyShould)
{
    SetText("abcd", {4});
    TeBlockPtr<TeStyleRecord>(R().style_records)->Proc(kTeStyleDraw) =
        TeProcTable::Register<TeStyleDrawProc>(RecordSegment);
    struct Case {
        std::int16_t asked;
        std::int16_t drawn;
        bool marked;
    };
    const Case cases[] = {
        {kTeDrawPreferred, kTeDrawOver, false}, {kTeDrawOver, kTeDrawOver, false},
        {kTeDrawTextOnly, kTeDrawTextOnly, false}, {kTeDrawTextOnly4, kTeDrawTextOnly4, false},
        {kTeDrawEraseLines, kTeDrawTextOnly, true}, {kTeDrawLinesOnly, kTeDrawTextOnly, true},
        {kTeDrawLinesOnly7, kTeDrawTextOnly, true}, {kTeDrawBracketed, kTeDrawOver, true},
        {kTeDrawBracketed9, kTeDrawTextOnly, true}, {kTeDrawBracketed10, kTeDrawTextOnly4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        gSegmentModes.clear();
        gDrawingMarked.clear();
        Draw(c.asked);
        EXPECT_EQ(gSegmentModes, std::vector<std::int16_t>{c.drawn});
        EXPECT_EQ(gDrawingMarked, std::vector<bool>{c.marked});
    }
    // A caller that draws a change takes the preferred mode as 5.
    gSegmentModes.clear();
    Clear();
    TeDocInfo info;
    TeGetDocInfo(mRecord, info);
    TeSetDocInfo(mRecord, info, false, kTeDrawPreferred);
    EXPECT_EQ(gSegmentModes, std::vector<std::int16_t>{kTeDrawTextOnly});
    EXPECT_EQ(LineFills().size(), 1u);
}

TEST_F(TeDraw, GlyphsGoAtTheLaidOutPositionsOnTheBaseline)
{
    SetText("wiw", {3});
    Draw(kTeDrawEraseLines);
    const std::vector<Op> glyphs = TextGlyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].glyphs, (std::vector<std::uint32_t>{'w', 'i', 'w'}));
    ASSERT_EQ(glyphs[0].positions.size(), 3u);
    EXPECT_EQ(glyphs[0].positions[0].x, 0.0f);
    EXPECT_EQ(glyphs[0].positions[1].x, 6.0f);
    EXPECT_EQ(glyphs[0].positions[2].x, 9.0f); // 'i' is 3 wide
    EXPECT_EQ(glyphs[0].positions[0].y, 9.0f); // bottom 12 less descent 3
    EXPECT_EQ(LineFills(), (std::vector<TeRect>{TeRect{0, 0, 12, 300}}));
}

TEST_F(TeDraw, AMissingFamilyDrawsInItsSubstitute)
{
    SetText("wiw", {3});
    mPlatform.FixedFonts().SetMissing("Missing");
    TeFontRecord font{};
    font.name[0] = 7;
    std::memcpy(font.name + 1, "Missing", 7);
    font.alternate_name[0] = 5;
    std::memcpy(font.alternate_name + 1, "Serif", 5);
    font.font_flags = kTeFontSubstituted;
    font.platform_id = kTePlatformCode;
    TeFontRecord mask;
    TeFillFont(mask, 0xFF);
    const TeSelectPair all{0, 3};
    TeSetFontInfo(mRecord, &all, font, mask, 0);
    Draw(kTeDrawEraseLines);
    const std::vector<Op> glyphs = TextGlyphs();
    ASSERT_FALSE(glyphs.empty());
    for (const Op& op : glyphs)
        EXPECT_EQ(op.family, "Serif");
}

TEST_F(TeDraw, AScaledRecordDrawsScaledGlyphsAndLines)
{
    SetText("abcd", {4});
    R().scale = TeScale{0, 0, TeMakeScaleWord(2, 1)};
    TeSyncDrawScale(mRecord);
    Draw(kTeDrawEraseLines);
    const std::vector<Op> glyphs = TextGlyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].size, 24.0);
    ASSERT_EQ(glyphs[0].positions.size(), 4u);
    EXPECT_EQ(glyphs[0].positions[1].x, 12.0f);
    EXPECT_EQ(glyphs[0].positions[3].x, 36.0f);
    EXPECT_EQ(glyphs[0].positions[0].y, 18.0f);
    EXPECT_EQ(LineFills(), (std::vector<TeRect>{TeRect{0, 0, 24, 300}}));
}

TEST_F(TeDraw, SmallCapsDrawPieceByPieceWhereMeasuringPutThem)
{
    // Upper case at 12, the lowered letters in the companion style at 6.
    TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(R().style_records);
    TeStyleRecord small = style;
    small.style_words[1] = 6 << 16;
    small.small_caps_style = -1;
    TeSetBlockCount(R().style_records, 2);
    *TeBlockPtr<TeStyleRecord>(R().style_records, 1) = small;
    TeStyleRecord& caps = *TeBlockPtr<TeStyleRecord>(R().style_records);
    caps.attributes[kTeAttrSmallCaps] = 1;
    caps.small_caps_style = 1;
    SetText("Abc", {3});
    Draw(kTeDrawTextOnly);
    const std::vector<Op> glyphs = TextGlyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].glyphs, (std::vector<std::uint32_t>{'A'}));
    EXPECT_EQ(glyphs[0].size, 12.0);
    EXPECT_EQ(glyphs[1].glyphs, (std::vector<std::uint32_t>{'B', 'C'}));
    EXPECT_EQ(glyphs[1].size, 6.0);
    EXPECT_EQ(glyphs[1].positions[0].x, 6.0f);
}

TEST_F(TeDraw, AFinalControlCharacterIsNotDrawn)
{
    // Paragraph end, tab, soft line break, and a line without one.
    SetText("ab\rcd\tef\ngh", {3, 6, 9, 11}, {0x4000, 0x0080, 0x2000, 0});
    Draw(kTeDrawEraseLines);
    const std::vector<Op> glyphs = TextGlyphs();
    ASSERT_EQ(glyphs.size(), 4u);
    for (const Op& op : glyphs)
        EXPECT_EQ(op.glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].glyphs, (std::vector<std::uint32_t>{'a', 'b'}));
}

TEST_F(TeDraw, EmptyTextRepaintsItsPagesAndDrawsNoLine)
{
    Draw(kTeDrawEraseLines);
    EXPECT_TRUE(TextGlyphs().empty());
    EXPECT_TRUE(LineFills().empty());
    EXPECT_FALSE(Erased().empty());
}

TEST_F(TeDraw, TheOldLastLineIsErasedAfterADeletion)
{
    SetText("one\rtwo\rsix", {4, 8, 11}, {0x4000, 0x4000, 0});
    Draw(kTeDrawEraseLines);
    Clear();
    const TeSelectPair tail{7, 11};
    TeDeleteText(mRecord, &tail, kTeDrawNone);
    ASSERT_EQ(TextOf(mRecord), "one\rtwo");
    Lay({Segment{0, TeRect{0, 0, 12, 24}, 0x4000}, Segment{4, TeRect{12, 0, 24, 18}}});
    Draw(kTeDrawEraseLines);
    EXPECT_EQ(LineFills().size(), 2u);
    bool erased = false;
    for (const TeRect& rect : Erased())
        erased = erased || (rect.top == 24 && rect.bottom == 36);
    EXPECT_TRUE(erased);
    // Drawn again unchanged, nothing lies below the text to erase.
    Clear();
    Draw(kTeDrawEraseLines);
    for (const TeRect& rect : Erased())
        EXPECT_LT(rect.top, 24);
}

TEST_F(TeDraw, PrintStyleErasesNothingAndSkipsLinesCrossingTheClip)
{
    SetText("one\rtwo\rsix", {4, 8, 11}, {0x4000, 0x4000, 0});
    R().attributes |= kTeAttrPrintStyle;
    const TeRect cut{0, 0, 30, 300}; // the third line (24..36) crosses its bottom
    const TeMemRef clip = TeNewShape(mMemory, &cut);
    Draw(kTeDrawEraseLines, 0, -1, clip);
    TeDisposeShape(clip);
    EXPECT_EQ(TextGlyphs().size(), 2u);
    EXPECT_TRUE(Erased().empty());
    EXPECT_TRUE(LineFills().empty());
}

TEST_F(TeDraw, ARangeInTheMiddleDrawsOnlyItsLines)
{
    std::string text;
    std::vector<std::int32_t> ends;
    std::vector<std::uint16_t> flags;
    for (int i = 0; i < 40; ++i) {
        text += "line\r";
        ends.push_back(static_cast<std::int32_t>(text.size()));
        flags.push_back(0x4000);
    }
    SetText(text, ends, flags);
    // The twentieth line, as after typing in it.
    EXPECT_EQ(Draw(kTeDrawEraseLines, 95, 100), 100);
    EXPECT_EQ(TextGlyphs().size(), 1u);
    EXPECT_EQ(LineFills(), (std::vector<TeRect>{TeRect{19 * kLine, 0, 20 * kLine, 300}}));
}

// What a line decoration heard: where its line starts, the line's number
// and its paragraph's.
struct HeardNumbers {
    std::int32_t start;
    std::int32_t line;
    std::int32_t paragraph;
    bool operator==(const HeardNumbers&) const = default;
};
std::vector<HeardNumbers> gHeard;
void HearNumbers(TeMemRef, TeWalker*, std::int32_t line, std::int32_t paragraph, const TeTextBlock* block,
                 const TeLineRecord* first, const TeLineRecord*, const TeLineRecord*, const TeTextBlock*,
                 const TePoint*, const TeRect*, std::int16_t pass)
{
    if (pass != 1)
        gHeard.push_back(HeardNumbers{block->start + first->offset, line, paragraph});
}

// A decoration declared not to read the numbers it is handed.
void IgnoreNumbers(TeMemRef, TeWalker*, std::int32_t, std::int32_t, const TeTextBlock*, const TeLineRecord*,
                   const TeLineRecord*, const TeLineRecord*, const TeTextBlock*, const TePoint*, const TeRect*,
                   std::int16_t)
{
}

// A drawing that starts inside a block finds its first line by halving, yet
// the line decoration hears the numbers a drawing from the text's start
// counts: hidden lines count for neither, a line of two segments once. A
// format ahead of the text's with a decoration declared not to read them
// leaves them counted.
TEST_F(TeDraw, ALineDecorationHearsTheSameNumbersWhereverDrawingStarts)
{
    const TeProcId ignoring = TeProcTable::Register<TeLineDecorationProc>(IgnoreNumbers);
    TeViewShift::DeclareNumbersUnread(ignoring);
    for (const bool ignoringFirst : {false, true}) {
        SCOPED_TRACE(ignoringFirst ? "a format declared not to read them first" : "one format");
        Clear();
        if (TeGetTextSize(mRecord) > 0) {
            const TeSelectPair all{0, TeGetTextSize(mRecord)};
            TeDeleteText(mRecord, &all, 0);
        }
        Insert(mRecord, "aaaa bbbb cccc\rdddd\reeee ffff\rgg hh iiii\rjjjj kkkk\r", 0);
        struct Piece {
            std::int32_t end;
            std::uint16_t flags;
            bool lineEnd;
        };
        const Piece pieces[] = {
            {5, 0, true},       {10, 0, true},      {15, 0x4000, true}, {20, 0x4002, true},
            {25, 0x0002, true}, {30, 0x4000, true}, {33, 0, false},     {40, 0x4000, true},
            {45, 0, true},      {50, 0x4000, true},
        };
        std::vector<Segment> segments;
        std::vector<std::int32_t> starts;
        std::int32_t start = 0;
        std::int32_t lineStart = 0;
        std::int32_t top = 0;
        for (const Piece& p : pieces) {
            if (start == lineStart)
                starts.push_back(start);
            segments.push_back(Segment{start,
                                       TeRect{top, (start - lineStart) * 6, top + kLine, (p.end - lineStart) * 6},
                                       p.flags, 0, p.lineEnd});
            start = p.end;
            if (p.lineEnd) {
                lineStart = p.end;
                top += kLine;
            }
        }
        Lay(segments);
        auto* formats = TeBlockPtr<TeParInfo>(R().par_records);
        for (std::int32_t i = 0; i < TeBlockCount(R().par_records); ++i)
            formats[i].Proc(kTeParLineDecoration) = TeProcTable::Register<TeLineDecorationProc>(HearNumbers);
        if (ignoringFirst) {
            // The text's paragraphs move to a copy of their format after one
            // with the declared decoration.
            const std::int32_t count = TeBlockCount(R().par_records);
            TeSetBlockCount(R().par_records, count + 1);
            auto* grown = TeBlockPtr<TeParInfo>(R().par_records);
            std::copy_backward(grown, grown + count, grown + count + 1);
            grown[0].Proc(kTeParLineDecoration) = ignoring;
            for (std::int32_t i = 0; i < TeBlockCount(R().par_runs); ++i) {
                TeRunEntry& run = *TeBlockPtr<TeRunEntry>(R().par_runs, i);
                if (run.index != 0xFFFF)
                    ++run.index;
            }
        }
        gHeard.clear();
        Draw(kTeDrawEraseLines);
        const std::vector<HeardNumbers> whole = gHeard;
        ASSERT_EQ(whole.size(), starts.size());
        EXPECT_EQ(whole.back(), (HeardNumbers{45, 6, 3}));
        for (std::size_t k = 0; k < starts.size(); ++k) {
            for (const std::int32_t into : {0, 1}) {
                SCOPED_TRACE(starts[k] + into);
                gHeard.clear();
                Draw(kTeDrawEraseLines, starts[k] + into, starts[k] + into + 1);
                ASSERT_FALSE(gHeard.empty());
                EXPECT_EQ(gHeard.front(), whole[k]);
            }
        }
    }
}

// Lines below the clip are not drawn, but drawing answers where the range
// ends as if it had walked them: the first line starting at or after the
// range's end (after its start), else the text's end.
TEST_F(TeDraw, PassingOverLinesBelowTheClipAnswersWhereTheRangeEnds)
{
    std::string text;
    std::vector<std::int32_t> ends;
    std::vector<std::uint16_t> flags;
    for (int i = 0; i < 60; ++i) {
        text += "line\r";
        ends.push_back(static_cast<std::int32_t>(text.size()));
        flags.push_back(0x4000);
    }
    SetText(text, ends, flags);
    const auto size = static_cast<std::int32_t>(text.size());
    const TeRect cut{0, 0, 3 * kLine, 300};
    const TeMemRef clip = TeNewShape(mMemory, &cut);
    struct Case {
        const char* name;
        std::int32_t first;
        std::int32_t last;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"to a line's start far below", 5, 250, 250},
        {"into a line far below", 5, 252, 255},
        {"to the line after the clip", 0, 20, 20},
        {"to the last line", 5, size - 5, size - 5},
        {"into the last line", 5, size - 2, size},
        {"to the text's end", 5, -1, size},
        {"an empty range far below its start", 250, 250, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        EXPECT_EQ(Draw(kTeDrawEraseLines, c.first, c.last, clip), c.answer);
        EXPECT_LE(TextGlyphs().size(), 4u);
    }
    TeDisposeShape(clip);
}

// Paragraphs of 50 characters, one line each, over the record's blocks.
TEST_F(TeDraw, BlocksBelowTheClipAreNotVisited)
{
    std::string text;
    for (int i = 0; i < 240; ++i)
        text += std::string(49, 'x') + "\r";
    Insert(mRecord, text, 0);
    const std::int32_t blocks = TeBlockCount(R().text_blocks);
    ASSERT_GE(blocks, 2);
    for (std::int32_t b = 0; b < blocks; ++b) {
        const TeTextBlock block = *TeBlockPtr<TeTextBlock>(R().text_blocks, b);
        std::vector<Segment> lines;
        for (std::int32_t at = block.start; at < block.end; at += 50) {
            const std::int32_t top = at / 50 * kLine;
            lines.push_back(Segment{at - block.start, TeRect{top, 0, top + kLine, 300}, 0x4000});
        }
        Lay(lines, b);
    }
    const std::int32_t second = TeBlockPtr<TeTextBlock>(R().text_blocks, 1)->start;
    ASSERT_GT(second / 50 * kLine, 1000); // the second block starts below the view
    EXPECT_EQ(Draw(kTeDrawEraseLines), second);
    // The lines the view shows; the one starting within the margin of 8
    // below it (its top at 1008) is visited but lies wholly outside the
    // clip, so none of its glyphs is drawn.
    EXPECT_EQ(TextGlyphs().size(), 84u);
    // Scrolled to the second block, one of its lines redraws alone.
    Clear();
    R().scroll_position.v = second / 50 * kLine;
    const std::int32_t line = second + 150;
    EXPECT_EQ(Draw(kTeDrawEraseLines, line, line + 50), line + 50);
    ASSERT_EQ(TextGlyphs().size(), 1u);
    EXPECT_EQ(TextGlyphs()[0].positions[0].y, static_cast<float>(3 * kLine + kLine - 3));
    // A block below the view that waits to be laid out again (its lines
    // moved by an edit above) waits on: the lines of the one before went
    // below the clip, and it lies lower still.
    Clear();
    R().scroll_position.v = 0;
    TeBlockPtr<TeTextBlock>(R().text_blocks, 1)->flags |= kTeBlockRebuild;
    EXPECT_EQ(Draw(kTeDrawEraseLines), second);
    EXPECT_NE(TeBlockPtr<TeTextBlock>(R().text_blocks, 1)->flags & kTeBlockRebuild, 0)
        << "the block below the view was laid out for the drawing";
    EXPECT_EQ(TextGlyphs().size(), 84u);
}

TEST_F(TeDraw, UnderlinesDoubleAndDottedLines)
{
    struct Case {
        int attribute;
        std::vector<float> ys;
        std::vector<float> dash;
    };
    // The underline lies ascent / 3 + 1 - 2 below the baseline at 9.
    const Case cases[] = {
        {kTeAttrUnderline, {11}, {}},
        {kTeAttrDoubleUnderline, {11, 14}, {}},
        {kTeAttrDecoration, {11}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(R().style_records);
        style.attributes[kTeAttrUnderline] = style.attributes[kTeAttrDoubleUnderline] =
            style.attributes[kTeAttrDecoration] = 0;
        style.attributes[c.attribute] = 1;
        SetText("abcd", {4});
        Clear();
        Draw(kTeDrawEraseLines);
        const std::vector<Op> lines = mCanvas.OpsOf(Op::kLine);
        ASSERT_EQ(lines.size(), c.ys.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].from.y, c.ys[i]);
            EXPECT_EQ(lines[i].to.y, c.ys[i]);
            EXPECT_EQ(lines[i].from.x, 0.0f);
            EXPECT_EQ(lines[i].to.x, 24.0f);
            EXPECT_EQ(lines[i].dash, c.dash);
        }
    }
}

TEST_F(TeDraw, WordUnderlineStrikeThroughAndBackground)
{
    struct Case {
        int attribute;
        std::vector<TeRect> lines; // top, left, bottom, right of each stroke
        bool background;
    };
    const Case cases[] = {
        // Under "ab" and "cd", not under the blank between.
        {kTeAttrWordUnderline, {TeRect{11, 0, 11, 12}, TeRect{11, 18, 11, 30}}, false},
        // Through the segment at the baseline less a third of the ascent.
        {kTeAttrStrike, {TeRect{6, 0, 6, 30}}, false},
        {-1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(R().style_records);
        style.attributes[kTeAttrWordUnderline] = style.attributes[kTeAttrStrike] = 0;
        style.background = mGlobals.default_colors[1];
        if (c.attribute >= 0)
            style.attributes[c.attribute] = 1;
        if (c.background)
            style.background = TeColor{0xFFFF, 0, 0, 0};
        SetText("ab cd", {5});
        Clear();
        Draw(kTeDrawTextOnly);
        const std::vector<Op> strokes = mCanvas.OpsOf(Op::kLine);
        ASSERT_EQ(strokes.size(), c.lines.size());
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            EXPECT_EQ(strokes[i].from.y, static_cast<float>(c.lines[i].top));
            EXPECT_EQ(strokes[i].from.x, static_cast<float>(c.lines[i].left));
            EXPECT_EQ(strokes[i].to.x, static_cast<float>(c.lines[i].right));
        }
        const std::vector<Op> fills = mCanvas.OpsOf(Op::kFill);
        if (c.background) {
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_EQ(fills[0].rect, (TeRect{0, 0, 12, 30}));
            EXPECT_EQ(fills[0].color, (TeCanvasColor{1, 0, 0, 1}));
        } else {
            EXPECT_TRUE(fills.empty());
        }
    }
}

TEST_F(TeDraw, ATabLeaderFillsTheTabFlushRight)
{
    // "a" then a tab 50 wide up to the tab stop at 56, with a '.' leader 3 wide.
    Insert(mRecord, "a\tb", 0);
    TeParInfo& par = *TeBlockPtr<TeParInfo>(R().par_records);
    par.tab_count = 1;
    par.tabs[0] = TeTabStop{1, '.', 56, 0};
    Lay({Segment{0, TeRect{0, 0, 12, 56}, 0x0080, 0x8000, false}, Segment{2, TeRect{0, 56, 12, 62}}});
    Draw(kTeDrawEraseLines);
    const std::vector<Op> glyphs = TextGlyphs();
    ASSERT_EQ(glyphs.size(), 3u); // "a", the leader, "b"
    const Op& leader = glyphs[1];
    ASSERT_EQ(leader.glyphs.size(), 16u);
    EXPECT_EQ(leader.glyphs[0], static_cast<std::uint32_t>('.'));
    EXPECT_EQ(leader.positions.front().x, 8.0f); // 56 - 16 x 3
    EXPECT_EQ(leader.positions.back().x, 53.0f);
}

TEST_F(TeDraw, AWideTabTakesMoreLeadersThanAnyFixedBuffer)
{
    const TeRect wide{0, 0, 1000, 30000};
    TeSetAreaRects(mRecord, &wide, &wide);
    Insert(mRecord, "a\tb", 0);
    TeParInfo& par = *TeBlockPtr<TeParInfo>(R().par_records);
    par.tab_count = 1;
    par.tabs[0] = TeTabStop{1, '.', 9006, 0};
    Lay({Segment{0, TeRect{0, 0, 12, 9006}, 0x0080, 0x8000, false}, Segment{2, TeRect{0, 9006, 12, 9012}}});
    Draw(kTeDrawEraseLines);
    const std::vector<Op> glyphs = TextGlyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].glyphs.size(), 3000u);
}

TEST_F(TeDraw, InvisibleCharacterMarksComeFromTheUnicodeFont)
{
    R().attributes |= kTeAttrShowMarks;
    SetText("a b\rc\td", {4, 6, 7}, {0x4000, 0x0080, 0});
    Draw(kTeDrawEraseLines);
    std::vector<std::pair<std::uint32_t, TeCanvasPoint>> marks;
    for (const Op& op : mCanvas.OpsOf(Op::kGlyphs)) {
        if (op.family == kTeMarksFamily)
            marks.emplace_back(op.glyphs[0], op.positions[0]);
    }
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].first, 0x00B6u); // paragraph end, after "a b\r"
    EXPECT_EQ(marks[0].second.x, 24.0f);
    EXPECT_EQ(marks[1].first, 0x00B7u); // the blank
    EXPECT_EQ(marks[1].second.x, 6.0f);
    EXPECT_EQ(marks[2].first, 0x2192u); // the tab, at its segment's end
    EXPECT_EQ(marks[3].first, 0x220Eu); // the text ends without a paragraph end
}

TEST_F(TeDraw, TheHighlightBlendsOnRasterTargetsOnly)
{
    struct Case {
        std::uint16_t gray;
        std::uint8_t target;
        TeBlendMode mode;
    };
    const Case cases[] = {
        {0, kTeTargetRaster, TeBlendMode::kExclusion},
        {0x3000, kTeTargetRaster, TeBlendMode::kExclusion},
        {0xFFFF, kTeTargetRaster, TeBlendMode::kMultiply},
        {0, kTeTargetPrinter, TeBlendMode::kNormal},
        {0xFFFF, kTeTargetPdf, TeBlendMode::kNormal},
    };
    SetText("abcd", {4});
    TeMacSetHighlightFill(TeCanvasColor{0.5f, 0.5f, 1.0f, 1.0f});
    const TeRect selected{0, 0, 12, 12};
    TeSetShapeRect(R().highlight_shape, &selected);
    const TeMemRef shape = TeNewShape(mMemory, &selected);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target) * 100000 + c.gray);
        R().record_color = TeColor{c.gray, c.gray, c.gray, 0};
        R().device.target = c.target;
        Clear();
        TeBeginDrawing(mRecord, nullptr, kTeNoBlock, 0);
        TeMacHighlightHook(mRecord, shape);
        TeEndDrawing(mRecord);
        const std::vector<Op> fills = mCanvas.OpsOf(Op::kFill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].mode, c.mode);
        EXPECT_EQ(fills[0].rect, selected);
    }
    TeDisposeShape(shape);
}

TEST_F(TeDraw, AShapeThatLeftTheHighlightIsDrawnAfresh)
{
    SetText("abcd", {4});
    const TeRect gone{0, 0, 12, 12};
    const TeMemRef shape = TeNewShape(mMemory, &gone);
    TeBeginDrawing(mRecord, nullptr, kTeNoBlock, 0);
    TeMacHighlightHook(mRecord, shape); // the record's highlight shape is empty
    TeEndDrawing(mRecord);
    TeDisposeShape(shape);
    const std::vector<Op> fills = mCanvas.OpsOf(Op::kFill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].rect, gone);
    EXPECT_EQ(fills[0].mode, TeBlendMode::kNormal);
    EXPECT_EQ(TextGlyphs().size(), 1u);
    EXPECT_EQ(mCanvas.Depth(), 0);
}

TEST_F(TeDraw, DrawingIntoAnotherDeviceAndViewPutsTheRecordsBack)
{
    SetText("one\rtwo", {4, 7}, {0x4000, 0});
    TeRecordingCanvas other(300, 1000);
    TeCanvasPort otherPort(other);
    TeDevice device{};
    mPlatform.OpenDevice(mGlobals, otherPort.Port(), device);
    const TeRect half{0, 0, 500, 150};
    const TeMemRef view = TeNewShape(mMemory, &half);
    const TeMemRef ownView = R().view_area;
    R().device.change_flags = 0;
    TeDrawInto(mRecord, nullptr, &device, view, kTeNoBlock, nullptr, kTeDrawEraseLines);
    EXPECT_EQ(other.OpsOf(Op::kGlyphs).size(), 2u);
    EXPECT_TRUE(mCanvas.OpsOf(Op::kGlyphs).empty());
    EXPECT_EQ(R().view_area, ownView);
    EXPECT_EQ(R().device.port, mPort.Port());
    EXPECT_NE(R().device.change_flags & kTeDeviceChangedView, 0);
    EXPECT_EQ(mGlobals.current_device, nullptr);
    TeDisposeShape(view);
    mPlatform.CloseDevice(mGlobals, device);
}

int gPagesNotified = 0;
std::int32_t gLastMarker = 0;
std::int32_t gLastPage = -1;
void CountPage(TeMemRef, const TeRect*, std::int32_t, std::int32_t page, const TePoint*, std::int16_t,
               std::int32_t marker)
{
    ++gPagesNotified;
    gLastPage = page;
    gLastMarker = marker;
}

TEST_F(TeDraw, PageDecorationsGoPageByPageToTheTextsLastPage)
{
    const TeRect page{0, 0, 100, 300};
    TeSetAreaRects(mRecord, &page, nullptr);
    R().doc_info.flags |= kTeInfoRepeatVertical;
    R().doc_info.page_gap_v = 10;
    R().doc_extent = TeRect{0, 0, 250, 300}; // ends on the third page
    R().hooks.procs[kTeHookPageDecoration] = TeProcTable::Register<TeDrawNotifyHook>(CountPage);
    R().scroll_flags |= kTeScrollPagesAfterText;
    gPagesNotified = 0;
    TeDrawPages(mRecord, nullptr, nullptr, kTeNoBlock, kTeDrawEraseLines);
    EXPECT_EQ(gPagesNotified, 3);
    EXPECT_EQ(gLastPage, 2);
    EXPECT_EQ(gLastMarker, -1);
    EXPECT_EQ(TeExtentPageCount(mRecord), 3);
    EXPECT_EQ(R().doc_info.page_count, 3);
    EXPECT_EQ(R().scroll_flags & kTeScrollPagesAfterText, 0u);
    gPagesNotified = 0;
    TeDrawPages(mRecord, nullptr, nullptr, kTeNoBlock, kTeDrawNone);
    EXPECT_EQ(gPagesNotified, 0);
    // Asked for by the second flag word, they follow the text.
    R().scroll_flags |= kTeScrollPagesAfterText;
    SetText("abcd", {4});
    Draw(kTeDrawEraseLines);
    EXPECT_EQ(gPagesNotified, 3);
    EXPECT_EQ(R().scroll_flags & kTeScrollPagesAfterText, 0u);
}

// A paged text with a decoration hook gets its pages' decorations with every
// drawing on screen: all pages in the clip for the whole text, the pages of
// the rows drawn for a part of it; print style and a drawing whose caller
// draws them after the text get none from the text's drawing.
TEST_F(TeDraw, PageDecorationsFollowEveryDrawingOfTheirRows)
{
    const TeRect page{0, 0, 100, 300};
    TeSetAreaRects(mRecord, &page, nullptr);
    R().doc_info.flags |= kTeInfoRepeatVertical;
    R().doc_info.page_gap_v = 10;
    SetText("abcd", {2, 4});
    R().doc_extent = TeRect{0, 0, 250, 300}; // ends on the third page
    R().hooks.procs[kTeHookPageDecoration] = TeProcTable::Register<TeDrawNotifyHook>(CountPage);
    struct Case {
        const char* name;
        std::int32_t first, last;
        bool printStyle;
        int pages;
    };
    for (const Case& c : {Case{"the whole text", 0, -1, false, 3}, Case{"its second line", 2, 4, false, 1},
                          Case{"print style", 0, -1, true, 0}}) {
        SCOPED_TRACE(c.name);
        if (c.printStyle)
            R().attributes |= kTeAttrPrintStyle;
        gPagesNotified = 0;
        gLastPage = -1;
        Draw(kTeDrawEraseLines, c.first, c.last);
        R().attributes &= ~kTeAttrPrintStyle;
        EXPECT_EQ(gPagesNotified, c.pages);
        if (c.pages == 1) {
            EXPECT_EQ(gLastPage, 0);
        }
    }
    // Drawn into another view, the decorations come once, after the text.
    gPagesNotified = 0;
    TeDrawInto(mRecord, nullptr, nullptr, kTeNoBlock, kTeNoBlock, nullptr, kTeDrawEraseLines);
    EXPECT_EQ(gPagesNotified, 3);
}

// Within a rectangle a blank-pages scope covers, the pages' decorations are
// left out, however they are asked for; reaching out of it, after the page
// count changed, or asked to follow the text, they are drawn.
TEST_F(TeDraw, PageDecorationsAreLeftOutOnlyWhereABlankPagesScopeCoversTheirClip)
{
    const TeRect page{0, 0, 100, 300};
    TeSetAreaRects(mRecord, &page, nullptr);
    R().doc_info.flags |= kTeInfoRepeatVertical;
    R().doc_info.page_gap_v = 10;
    R().hooks.procs[kTeHookPageDecoration] = TeProcTable::Register<TeDrawNotifyHook>(CountPage);
    const TeRect blank{20, 10, 60, 200};
    struct Case {
        const char* name;
        TeRect rect;
        std::int32_t extentBottom;
        bool pagesAfterText;
        bool drawn;
    };
    const Case cases[] = {
        {"within the rectangle", TeRect{30, 20, 50, 150}, 250, false, false},
        {"the whole rectangle", blank, 250, false, false},
        {"reaching out of it", TeRect{30, 20, 70, 150}, 250, false, true},
        {"after the page count changed", TeRect{30, 20, 50, 150}, 350, false, true},
        {"asked to follow the text", TeRect{30, 20, 50, 150}, 250, true, true},
    };
    for (const Case& c : cases) {
        for (const bool throughShape : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (throughShape ? ", a clip shape" : ", a rectangle"));
            R().doc_extent = TeRect{0, 0, 250, 300}; // ends on the third page
            TeDrawPages(mRecord, nullptr, nullptr, kTeNoBlock, kTeDrawEraseLines);
            ASSERT_EQ(R().doc_info.page_count, 3);
            R().doc_extent.bottom = c.extentBottom;
            if (c.pagesAfterText)
                R().scroll_flags |= kTeScrollPagesAfterText;
            gPagesNotified = 0;
            {
                const TeBlankPagesScope scope(mRecord, blank);
                if (throughShape) {
                    const TeMemRef shape = TeNewShape(mMemory, &c.rect);
                    TeDrawPages(mRecord, nullptr, nullptr, shape, kTeDrawEraseLines);
                    TeDisposeShape(shape);
                } else {
                    TeDrawPagesWithin(mRecord, c.rect, kTeDrawEraseLines);
                }
            }
            R().scroll_flags &= ~kTeScrollPagesAfterText;
            EXPECT_EQ(gPagesNotified > 0, c.drawn) << gPagesNotified << " pages drawn";
        }
    }
}

TEST_F(TeDraw, PageDecorationsAreDrawnForThePagesInsideTheClipOnly)
{
    // Pages of 100 with gaps of 10: a page and its gap take 110. A clip
    // ends before its bottom edge, so a printed sheet's clip, which ends
    // where the next page begins, draws that page alone.
    const TeRect page{0, 0, 100, 300};
    TeSetAreaRects(mRecord, &page, nullptr);
    R().doc_info.flags |= kTeInfoRepeatVertical;
    R().doc_info.page_gap_v = 10;
    R().doc_extent = TeRect{0, 0, 320, 300};
    R().hooks.procs[kTeHookPageDecoration] = TeProcTable::Register<TeDrawNotifyHook>(CountPage);
    struct Case {
        const char* name;
        TeRect clip;
        int pages;
        std::int32_t last;
    };
    for (const Case& c : {Case{"the first page and its gap", TeRect{0, 0, 110, 300}, 1, 0},
                          Case{"one row into the next page", TeRect{0, 0, 111, 300}, 2, 1},
                          Case{"the second page alone", TeRect{110, 0, 220, 300}, 1, 1},
                          Case{"inside the first page", TeRect{10, 0, 50, 300}, 1, 0}}) {
        SCOPED_TRACE(c.name);
        const TeMemRef clip = TeNewShape(mMemory, &c.clip);
        gPagesNotified = 0;
        gLastPage = -1;
        TeDrawPages(mRecord, nullptr, nullptr, clip, kTeDrawEraseLines);
        TeDisposeShape(clip);
        EXPECT_EQ(gPagesNotified, c.pages);
        EXPECT_EQ(gLastPage, c.last);
        EXPECT_EQ(gLastMarker, -1) << "the last page drawn is marked so";
    }
}

// Decorations that reach past their page (a frame's outline) take the
// neighbouring pages whose reach, and the next page's reach into the gap,
// meets the clip; a printed sheet still takes its own page alone.
TEST_F(TeDraw, PageDecorationsReachingPastTheirPageAreDrawnForTheClipsNearThem)
{
    const TeRect page{0, 0, 100, 300};
    TeSetAreaRects(mRecord, &page, nullptr);
    R().doc_info.flags |= kTeInfoRepeatVertical;
    R().doc_info.page_gap_v = 10;
    R().doc_extent = TeRect{0, 0, 320, 300};
    R().page_decoration_reach = 2;
    R().hooks.procs[kTeHookPageDecoration] = TeProcTable::Register<TeDrawNotifyHook>(CountPage);
    struct Case {
        const char* name;
        TeRect clip;
        bool printStyle;
        int pages;
        std::int32_t last;
    };
    for (const Case& c : {Case{"a row of the first page's gap", TeRect{105, 0, 106, 300}, false, 2, 1},
                          Case{"the second page's first row", TeRect{110, 0, 111, 300}, false, 2, 1},
                          Case{"two rows below the first page's gap", TeRect{112, 0, 113, 300}, false, 1, 1},
                          Case{"inside the first page", TeRect{10, 0, 50, 300}, false, 1, 0},
                          Case{"a printed sheet", TeRect{110, 0, 220, 300}, true, 1, 1}}) {
        SCOPED_TRACE(c.name);
        if (c.printStyle)
            R().attributes |= kTeAttrPrintStyle;
        const TeMemRef clip = TeNewShape(mMemory, &c.clip);
        gPagesNotified = 0;
        gLastPage = -1;
        TeDrawPages(mRecord, nullptr, nullptr, clip, kTeDrawEraseLines);
        TeDisposeShape(clip);
        R().attributes &= ~kTeAttrPrintStyle;
        EXPECT_EQ(gPagesNotified, c.pages);
        EXPECT_EQ(gLastPage, c.last);
    }
}

TEST_F(TeDraw, AnAreaUpdateRepaintsPagesWithoutText)
{
    SetText("abcd", {4});
    const TeRect part{0, 0, 40, 100};
    const TeMemRef shape = TeNewShape(mMemory, &part);
    TeUpdateShape(mRecord, shape);
    TeDisposeShape(shape);
    EXPECT_TRUE(TextGlyphs().empty());
    EXPECT_FALSE(Erased().empty());
    // The canvas was clipped to the shape for it.
    EXPECT_NE(std::find(mCanvas.calls.begin(), mCanvas.calls.end(), "clip 0,0,40,100"), mCanvas.calls.end());
}

TEST_F(TeDraw, TheClipLeavesTheExclusionAreaOut)
{
    const TeRect excluded{0, 0, 12, 100};
    const TeMemRef shape = TeNewShape(mMemory, &excluded);
    TeSetAreas(mRecord, kTeNoBlock, kTeNoBlock, shape);
    TeDisposeShape(shape);
    TeBeginDrawing(mRecord, nullptr, kTeNoBlock, 0);
    EXPECT_EQ(TeRegionArea(mCanvas.Clip()), 300 * 1000 - 100 * 12);
    TeEndDrawing(mRecord);
    EXPECT_EQ(TeRegionArea(mCanvas.Clip()), 300 * 1000);
    // Clipping again finds the same region, though nothing moved meanwhile.
    TeBeginDrawing(mRecord, nullptr, kTeNoBlock, 0);
    EXPECT_EQ(TeRegionArea(mCanvas.Clip()), 300 * 1000 - 100 * 12);
    TeEndDrawing(mRecord);
}

TEST_F(TeDraw, BlinkingStylesAreRedrawnAtEachBlink)
{
    SetText("abcd", {4});
    TeBlockPtr<TeStyleRecord>(R().style_records)->attributes[kTeAttrBlinking] = 1;
    TeMacBlinkHook(mRecord, kTeCaretNotDue);
    EXPECT_TRUE(TextGlyphs().empty());
    TeMacBlinkHook(mRecord, kTeCaretToggle);
    EXPECT_EQ(TextGlyphs().size(), 1u);
    Clear();
    R().attributes |= kTeAttrInactive;
    TeMacBlinkHook(mRecord, kTeCaretToggle);
    EXPECT_TRUE(TextGlyphs().empty());
}

TEST_F(TeDraw, LinesOutOfStepWithTheTextReadNothingPastIt)
{
    SetText("one\rtwo", {4, 7}, {0x4000, 0});
    const TeSelectPair tail{2, 7};
    TeDeleteText(mRecord, &tail, kTeDrawNone);
    TeTextBlock& block = *TeBlockPtr<TeTextBlock>(R().text_blocks);
    block.flags = static_cast<std::uint16_t>(kTeBlockLinesValid | 0x8000); // the old lines, as if still good
    Draw(kTeDrawEraseLines);
    ASSERT_EQ(TextGlyphs().size(), 1u);
    EXPECT_EQ(TextGlyphs()[0].glyphs.size(), 2u);
}

TEST_F(TeDraw, TheCaretPositionIsComputedWithoutDrawing)
{
    SetText("abcd", {4});
    TeSelectPoint& caret = *TeBlockPtr<TeSelectPoint>(R().selection_list);
    caret.offset = 2;
    caret.flags |= kTeSelectLocate;
    TeMacCursorHook(mRecord, &caret, kTeCaretLocate);
    EXPECT_TRUE(mCanvas.ops.empty());
    EXPECT_EQ(R().caret_point, (TePoint{12, 12}));
}

TEST_F(TeDraw, TheCaretTogglesEvery34Ticks)
{
    TeManualClock clock;
    SetText("abcd", {4});
    TeDrawCursor(mRecord, kTeCaretShow);
    EXPECT_NE(R().attributes & kTeAttrCaretShown, 0u);
    ASSERT_EQ(mCanvas.OpsOf(Op::kLine).size(), 1u);
    const Op caret = mCanvas.OpsOf(Op::kLine)[0];
    EXPECT_EQ(caret.from.y, 0.0f); // the line's top: bottom 12 - descent 3 - ascent 9
    EXPECT_EQ(caret.to.y, 12.0f);
    EXPECT_EQ(caret.color, (TeCanvasColor{0, 0, 0, 1})); // inverted white

    struct Step {
        std::int64_t ms;
        bool shown;
        std::size_t strokes;
    };
    // 33 ticks change nothing; at 34 the caret goes, 34 later it is back.
    const Step steps[] = {{550, true, 1}, {567, false, 2}, {567 + 550, false, 2}, {567 + 567, true, 3}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.ms);
        clock.now = 1000 + step.ms;
        EXPECT_FALSE(TeBlinkCaret(mRecord));
        EXPECT_EQ((R().attributes & kTeAttrCaretShown) != 0, step.shown);
        EXPECT_EQ(mCanvas.OpsOf(Op::kLine).size(), step.strokes);
    }
    EXPECT_EQ(mCanvas.OpsOf(Op::kLine)[1].color, (TeCanvasColor{1, 1, 1, 1})); // erased with the background
}

namespace {
std::vector<std::int16_t> gCursorVerbs;
void RecordingCursorHook(TeMemRef record, TeSelectPoint* points, std::int16_t verb)
{
    gCursorVerbs.push_back(verb);
    TeMacCursorHook(record, points, verb);
}
} // namespace

TEST_F(TeDraw, ATickThatIsNotDueTouchesNoCanvasButAnOwnCursorStillHearsIt)
{
    TeManualClock clock;
    SetText("abcd", {4});
    TeDrawCursor(mRecord, kTeCaretShow);
    const std::size_t calls = mCanvas.calls.size();
    clock.now = 1000 + 100;
    EXPECT_FALSE(TeBlinkCaret(mRecord));
    EXPECT_EQ(mCanvas.calls.size(), calls); // not even a save and a clip
    EXPECT_NE(R().attributes & kTeAttrCaretShown, 0u);
    clock.now = 1000 + 567;
    EXPECT_FALSE(TeBlinkCaret(mRecord));
    EXPECT_GT(mCanvas.calls.size(), calls);
    EXPECT_EQ(R().attributes & kTeAttrCaretShown, 0u);

    gCursorVerbs.clear();
    R().hooks.procs[kTeHookCursor] = TeProcTable::Register<TeCursorHook>(RecordingCursorHook);
    clock.now = 1000 + 567 + 100;
    TeBlinkCaret(mRecord);
    EXPECT_EQ(gCursorVerbs, (std::vector<std::int16_t>{kTeCaretNotDue}));
}

TEST_F(TeDraw, DrawingHidesTheCaretAndShowsItAgainWhenAsked)
{
    SetText("abcd", {4});
    TeDrawCursor(mRecord, kTeCaretShow);
    Clear();
    TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 1);
    const std::vector<Op> strokes = mCanvas.OpsOf(Op::kLine);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].color, (TeCanvasColor{1, 1, 1, 1}));
    EXPECT_EQ(strokes[1].color, (TeCanvasColor{0, 0, 0, 1}));
    EXPECT_NE(R().attributes & kTeAttrCaretShown, 0u);
}

// A canvas that keeps no pixels under the caret gets it painted over, in
// the clip it was drawn in: the pages', here narrower than the view, for a
// caret taken off by itself, by drawing and by the blink.
TEST_F(TeDraw, ACaretPaintedOverIsClippedToThePagesItWasDrawnIn)
{
    R().doc_info.flags = (R().doc_info.flags | kTeInfoNoStretchLastPage) & ~kTeInfoLayoutBelowArea;
    const TeRect page{0, 0, 1000, 200};
    const TeMemRef shape = TeNewShape(mMemory, &page);
    TeSetAreas(mRecord, kTeNoBlock, shape, kTeNoBlock);
    TeDisposeShape(shape);
    SetText("abcd", {4});
    const std::vector<std::pair<const char*, std::function<void()>>> hides{
        {"hidden", [&] { TeDrawCursor(mRecord, kTeCaretHide); }},
        {"hidden if shown", [&] { TeDrawCursor(mRecord, kTeCaretHideIfShown); }},
        {"drawn over", [&] { TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0); }},
        {"blinked off", [&] { TeDrawCursor(mRecord, kTeCaretToggle); }},
    };
    for (const auto& [name, hide] : hides) {
        SCOPED_TRACE(name);
        TeDrawCursor(mRecord, kTeCaretShow);
        ASSERT_NE(R().attributes & kTeAttrCaretShown, 0u);
        Clear();
        hide();
        EXPECT_EQ(R().attributes & kTeAttrCaretShown, 0u);
        TeDrawCursor(mRecord, kTeCaretShow);
        const std::vector<Op> strokes = mCanvas.OpsOf(Op::kLine);
        ASSERT_EQ(strokes.size(), 2u);
        EXPECT_EQ(strokes[0].color, (TeCanvasColor{1, 1, 1, 1}));
        EXPECT_EQ(strokes[0].clip.rects, strokes[1].clip.rects);
        EXPECT_EQ(TeMacRegionBounds(strokes[0].clip).right, 200);
    }
}

// Lines by number, built by line building with counting on: each line's
// text as drawn, top to bottom.
class TeDrawLinesTest : public TeDraw {
protected:
    // Forty paragraphs "01" to "40", one line each.
    void SetUp() override
    {
        TeDraw::SetUp();
        R().attributes |= kTeAttrCounting;
        std::string text;
        for (int i = 1; i <= 40; ++i)
            text += std::string{static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), '\r'};
        Insert(mRecord, text, 0);
        TeInvalidateAllText(mRecord);
        ASSERT_EQ(TeCountLines(mRecord), 41); // and the empty line after the last return
        Clear();
    }

    std::vector<std::string> DrawnTexts() const
    {
        std::vector<std::string> out;
        for (const Op& op : TextGlyphs())
            out.emplace_back(op.glyphs.begin(), op.glyphs.end());
        return out;
    }
};

TEST_F(TeDrawLinesTest, OnlyTheNumberedLinesAreDrawn)
{
    struct Case {
        const char* name;
        std::int32_t first;
        std::int32_t last;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"two", 20, 21, {"20", "21"}},
        {"reversed", 21, 20, {"20", "21"}},
        {"one", 1, 1, {"01"}},
        {"fromZero", 0, 2, {"01", "02"}},
        {"pastTheEnd", 39, 99, {"39", "40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        TeDrawLines(mRecord, c.first, c.last, nullptr, kTeNoBlock, kTeNoBlock, nullptr, kTeDrawEraseLines);
        EXPECT_EQ(DrawnTexts(), c.drawn);
    }
    // Each drawn line's own rectangle is erased, nothing else.
    Clear();
    TeDrawLines(mRecord, 20, 21, nullptr, kTeNoBlock, kTeNoBlock, nullptr, kTeDrawEraseLines);
    EXPECT_EQ(LineFills(), (std::vector<TeRect>{TeRect{19 * kLine, 0, 20 * kLine, 300},
                                                TeRect{20 * kLine, 0, 21 * kLine, 300}}));
    // Without line counting there are no numbers to draw by.
    R().attributes &= ~kTeAttrCounting;
    Clear();
    TeDrawLines(mRecord, 1, 40, nullptr, kTeNoBlock, kTeNoBlock, nullptr, kTeDrawEraseLines);
    EXPECT_TRUE(TextGlyphs().empty());
}

TEST_F(TeDrawLinesTest, NumbersCountTheLinesOfThePageAreaDrawnInto)
{
    // Three words of four letters in one paragraph, five characters wide:
    // a line each there.
    const TeSelectPair all{0, TeGetTextSize(mRecord)};
    TeDeleteText(mRecord, &all, 0);
    Insert(mRecord, "aaaa bbbb cccc", 0);
    TeInvalidateAllText(mRecord);
    ASSERT_EQ(TeCountLines(mRecord), 1);
    const TeRect narrow{0, 0, 1000, 30};
    const TeMemRef page = TeNewShape(mMemory, &narrow);
    const TeMemRef ownPage = R().page_area;
    R().device.change_flags = 0;
    Clear();
    TeDrawLines(mRecord, 2, 3, nullptr, kTeNoBlock, page, nullptr, kTeDrawEraseLines);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"bbbb ", "cccc"}));
    EXPECT_EQ(R().page_area, ownPage);
    EXPECT_NE(R().device.change_flags & kTeDeviceChangedPage, 0);
    // The record's own lines come back.
    EXPECT_EQ(TeCountLines(mRecord), 1);
    TeDisposeShape(page);
}

} // namespace

TEST_F(TeDraw, ARecordDrawnInARectangleBorrowsTheHostsDeviceScaleAndPrinting)
{
    // A record of its own, as an embedded object's text is: it draws nowhere by itself.
    const TeMemRef inner = Record("abc\rde", TeRect{0, 0, 0, 60});
    const std::uint32_t ownPort = TeRecordOf(inner).device.port;
    const TeRect rect{20, 100, 60, 160};
    struct Case {
        const char* name;
        TeScale scale;
        bool printing;
        float secondX; // the pen of 'b'
        double size;
    };
    const Case cases[] = {
        {"plain", TeScale{0, 0, 0}, false, 106.0f, 12.0},
        {"scaled two to one", TeScale{0, 0, TeMakeScaleWord(2, 1)}, false, 112.0f, 24.0},
        {"printing", TeScale{0, 0, 0}, true, 106.0f, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        R().scale = c.scale;
        R().raw_scale_word = c.scale.scale;
        TeSyncDrawScale(mRecord);
        R().attributes = c.printing ? (R().attributes | kTeAttrPrintStyle) : (R().attributes & ~kTeAttrPrintStyle);
        TeDrawInRect(inner, rect, mRecord, kTeDrawEraseLines);
        const std::vector<Op> glyphs = TextGlyphs();
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_EQ(glyphs[0].glyphs, (std::vector<std::uint32_t>{'a', 'b', 'c'}));
        EXPECT_EQ(glyphs[0].positions[0].x, 100.0f);
        EXPECT_EQ(glyphs[0].positions[1].x, c.secondX);
        EXPECT_EQ(glyphs[0].size, c.size);
        EXPECT_EQ(glyphs[1].glyphs, (std::vector<std::uint32_t>{'d', 'e'}));
        EXPECT_EQ(glyphs[1].positions[0].x, 100.0f);
        EXPECT_GT(glyphs[1].positions[0].y, glyphs[0].positions[0].y);
        EXPECT_GE(glyphs[0].positions[0].y, 20.0f);
        // A printing host erases nothing; otherwise each line is erased.
        EXPECT_EQ(LineFills().empty(), c.printing);
        // Everything of the record's own comes back.
        EXPECT_EQ(TeRecordOf(inner).device.port, ownPort);
        EXPECT_EQ(TeRecordOf(inner).attributes & kTeAttrPrintStyle, 0u);
        EXPECT_EQ(TeRecordOf(inner).scale.scale, 0);
        TeRect page{};
        TeRect view{};
        TeGetAreaBounds(inner, &page, &view);
        EXPECT_EQ(page, (TeRect{0, 0, 0, 60}));
    }
    R().scale = TeScale{0, 0, 0};
    R().raw_scale_word = 0;
    TeSyncDrawScale(mRecord);
    R().attributes &= ~kTeAttrPrintStyle;

    // Clipped to the rectangle within the host's clip.
    Clear();
    TeDrawInRect(inner, TeRect{20, 100, 30, 160}, mRecord, kTeDrawTextOnly);
    EXPECT_NE(std::find(mCanvas.calls.begin(), mCanvas.calls.end(), "clip 20,100,30,160"), mCanvas.calls.end());

    // Without a host the record draws through its own device, not the host's canvas.
    Clear();
    TeDrawInRect(inner, rect, kTeNoBlock, kTeDrawTextOnly);
    EXPECT_TRUE(TextGlyphs().empty());
}
