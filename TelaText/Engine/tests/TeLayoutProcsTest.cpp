// The default layout procedures: tab positions, line adjustment and page
// breaks for keep-together, widow and orphan rules, with the overflow count.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Layout/TeLineState.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Format/TeTabRuns.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <string>
#include <vector>

namespace {

// Owns one text record per test. Each test fills mRecord itself, and the helpers below read it, so
// they must not run before the record exists.
class TeLayout : public TeEngineFixture {
protected:
    void TearDown() override
    {
        // A test that fails before it makes its record leaves kTeNoBlock here. The record goes
        // before the base fixture is torn down.
        if (mRecord != kTeNoBlock)
            TeDisposeRecord(mRecord);
        TeEngineFixture::TearDown();
    }

    TeTextBlock& Block() { return TeEngineFixture::Block(mRecord); }

    // Asks for the tab position with the walk at offset 0. The positions are running edges of the
    // text after the tab, so they need one entry more than the characters measured: {0} for empty
    // text, six entries for five characters. The word starts at -1, so a call that leaves it
    // unwritten shows up against the expected 0 or 0x8000.
    std::int32_t Tab(std::int32_t position, const std::string& after, const std::vector<std::int32_t>& positions,
                     std::int32_t* word = nullptr)
    {
        TeWalk walk(mRecord, 0, true);
        std::int32_t tabWord = -1;
        const std::int32_t at =
            TeDefaultTabPosition(mRecord, walk.get(), position, 0, 0, reinterpret_cast<const std::uint8_t*>(after.data()),
                                 static_cast<std::int32_t>(after.size()), positions.data(), &tabWord);
        if (word != nullptr)
            *word = tabWord;
        return at;
    }

    // Replaces the whole line table by hand, so the procedures under test see exactly these lines
    // and not the result of a real layout. The last entry passed must be the terminator, whose
    // offset is the text length. The flags are assigned, not merged, which also drops
    // kTeBlockMoved left by an earlier run.
    void SetLines(const std::vector<TeLineRecord>& lines)
    {
        TeTextBlock& block = Block();
        TeSetBlockCount(block.lines, static_cast<std::int32_t>(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            TeBlockPtr<TeLineRecord>(block.lines)[i] = lines[i];
        block.flags = kTeBlockLinesValid;
    }

    static TeLineRecord Line(std::uint16_t offset, std::uint16_t flags, std::uint32_t area, TeRect bounds = {})
    {
        return TeLineRecord{offset, 0, 0, flags, area, bounds};
    }

    TeMemRef mRecord = kTeNoBlock;
};

TEST_F(TeLayout, DefaultTabsFollowEvery24Units)
{
    mRecord = NewTextRecord("x");
    struct Case {
        std::int32_t position;
        std::int32_t expected;
    };
    // A stop less than two units ahead is passed over: from 22 the stop at 24 is taken, but from
    // 23 the result is 48, and from 47 it is 72.
    for (const Case& c : {Case{0, 24}, Case{22, 24}, Case{23, 48}, Case{24, 48}, Case{47, 72}}) {
        SCOPED_TRACE(c.position);
        std::int32_t word = -1;
        EXPECT_EQ(Tab(c.position, "", {0}, &word), c.expected);
        EXPECT_EQ(word, 0);
    }
    TeSetTabBase(mRecord, 10);
    // The base shifts the grid of stops, so the next one is 10 + 24 = 34.
    EXPECT_EQ(Tab(22, "", {0}), 34);
    TeSetAttributes(mRecord, TeGetAttributes(mRecord) | kTeAttrFixedTabs);
    // With fixed tabs the distance is counted from the current position, 22 + 24 = 46, and the
    // base no longer matters.
    EXPECT_EQ(Tab(22, "", {0}), 46);
}

TEST_F(TeLayout, ExplicitStopsPlaceTheTextAfterTheTab)
{
    mRecord = NewTextRecord("x");
    const std::vector<std::int32_t> tens{0, 10, 20, 30, 40, 50};
    struct Case {
        const char* name;
        std::int32_t kind;
        std::string after;
        std::int32_t expected;
    };
    // Each character is 10 wide and the stop is at 100. The return is not measured: "abcd" is 40
    // wide, so centring starts it at 100 - 20 = 80 and right alignment at 100 - 40 = 60. The
    // decimal stop puts the point at 100, with "12" taking the 20 before it. In the last case the
    // text is 50 wide and starts at 50, which leaves no gap after the current position.
    const Case cases[] = {
        {"left", 1, "abcd\r", 100},
        {"centre", 2, "abcd\r", 80},
        {"right", 3, "abcd\r", 60},
        {"decimal", 4, "12.50", 80},
        {"rightNothingAfter", 3, "", 100},
        {"rightTooWide", 3, "abcde", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeSelectPair all{0, 1};
        TeSetTab(mRecord, &all, TeTabStop{c.kind, 0, 100, 0}, 0);
        std::int32_t word = 0;
        EXPECT_EQ(Tab(c.name == std::string("rightTooWide") ? 50 : 5, c.after, tens, &word), c.expected);
        // An explicit stop reports 0x8000, where a default stop reports 0.
        EXPECT_EQ(word, 0x8000);
    }
    // Past the last stop the default stops take over.
    EXPECT_EQ(Tab(120, "", tens), 144);
}

TEST_F(TeLayout, LineAdjustmentSpacesAndAligns)
{
    mRecord = NewTextRecord(std::string(40, 'w'));
    TeLineState state{};
    state.block = &Block();
    struct Case {
        const char* name;
        std::uint16_t flags;
        std::int16_t alignment;
        std::int32_t spacing;
        std::int32_t segmentRight;
        TeRect expected;
        std::int32_t boxBottom;
    };
    // The line is 12 high and the box 100 wide. Spacing 0x18000 is one and a half in 16.16 fixed
    // point, so 12 becomes 18 and the bottom 28. Bit 0x0200 adds the 5 before and 0x4000 the 3
    // after: 22 + 5 + 3 = 30. A segment 60 wide leaves 40 spare, which right alignment puts on the
    // left and centring halves. Bit 0x4000 also stops full justification, so the last case keeps
    // its right edge at 60 and gains just the 3.
    const Case cases[] = {
        {"spacingOneAndAHalf", 0x8C00, 0, 0x18000, 50, {10, 0, 28, 50}, 28},
        {"spaceBeforeAndAfter", 0xCE00, 0, 0, 50, {10, 0, 30, 50}, 30},
        {"rightExactFit", 0x8C00, 2, 0, 100, {10, 0, 22, 100}, 22},
        {"right", 0x8C00, 2, 0, 60, {10, 40, 22, 100}, 22},
        {"centre", 0x8C00, 1, 0, 60, {10, 20, 22, 80}, 22},
        {"fullSingleSegment", 0x8C00, 3, 0, 60, {10, 0, 22, 100}, 22},
        {"fullNotAtParagraphEnd", 0xCC00, 3, 0, 60, {10, 0, 25, 60}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TeLineRecord> lines{Line(0, 0x8E00, 0, {0, 0, 10, 100}), Line(10, c.flags, 0, {10, 0, 22, c.segmentRight}),
                                        Line(20, 0x8C00, 0), Line(40, kTeLineTerminator, 0)};
        SetLines(lines);
        TeParInfo par{};
        par.alignment = c.alignment;
        par.spacing = c.spacing;
        par.space_before = 5;
        par.par_words_3[0] = 3;
        TeRect box{10, 0, 22, 100};
        auto* records = TeBlockPtr<TeLineRecord>(Block().lines);
        TeDefaultLineAdjust(mRecord, &state, records + 1, 1, &box, &par);
        EXPECT_EQ(records[1].bounds, c.expected);
        EXPECT_EQ(box.bottom, c.boxBottom);
        // Justification stores the spare width, 100 - 60 = 40, in the segment's extra word.
        if (c.alignment == 3 && (c.flags & 0x4000) == 0) {
            EXPECT_EQ(TeDecodeExtra(records[1]), 40);
        }
    }
    // The first line of the text gets no space before it.
    SetLines({Line(0, 0x8E00, 0, {0, 0, 10, 100}), Line(40, kTeLineTerminator, 0)});
    TeParInfo par{};
    par.space_before = 5;
    TeRect box{0, 0, 10, 100};
    // This line carries 0x0200 too, the bit that added 5 above, but it starts at offset 0, so the
    // bottom stays at 10.
    TeDefaultLineAdjust(mRecord, &state, TeBlockPtr<TeLineRecord>(Block().lines), 1, &box, &par);
    EXPECT_EQ(box.bottom, 10);
}

// The layout flag, 0 at start: once set, a line whose first segment is
// hidden keeps its width and height; a visible one is justified and spaced
// as ever, and clearing the flag gives the hidden one both again.
TEST_F(TeLayout, TheLayoutFlagLeavesALineStartingHiddenUnjustifiedAndUnspaced)
{
    mRecord = NewTextRecord(std::string(40, 'w'));
    TeLineState state{};
    state.block = &Block();
    EXPECT_EQ(TeGetLayoutFlag(), 0);
    struct Case {
        const char* name;
        bool flag;
        std::uint16_t flags;
        std::int16_t alignment;
        std::int32_t spacing;
        TeRect expected;
    };
    // Bit 0x0002 marks the segment as hidden; the visible cases differ from the hidden ones in
    // that bit alone.
    const Case cases[] = {
        {"justified, flag clear", false, 0x8C02, 3, 0, {10, 0, 22, 100}},
        {"justified, flag set", true, 0x8C02, 3, 0, {10, 0, 22, 60}},
        {"justified visible, flag set", true, 0x8C00, 3, 0, {10, 0, 22, 100}},
        {"spaced, flag clear", false, 0x8C02, 0, 0x18000, {10, 0, 28, 60}},
        {"spaced, flag set", true, 0x8C02, 0, 0x18000, {10, 0, 22, 60}},
        {"spaced visible, flag set", true, 0x8C00, 0, 0x18000, {10, 0, 28, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSetLayoutFlag(c.flag);
        EXPECT_EQ(TeGetLayoutFlag(), c.flag ? 1 : 0);
        SetLines({Line(0, 0x8E00, 0, {0, 0, 10, 100}), Line(10, c.flags, 0, {10, 0, 22, 60}), Line(20, 0x8C00, 0),
                  Line(40, kTeLineTerminator, 0)});
        TeParInfo par{};
        par.alignment = c.alignment;
        par.spacing = c.spacing;
        TeRect box{10, 0, 22, 100};
        auto* records = TeBlockPtr<TeLineRecord>(Block().lines);
        TeDefaultLineAdjust(mRecord, &state, records + 1, 1, &box, &par);
        EXPECT_EQ(records[1].bounds, c.expected);
    }
    // The flag belongs to no record, so disposing of mRecord would not reset it, and other tests
    // expect to find 0.
    TeSetLayoutFlag(false);
}

TEST_F(TeLayout, ExtraWordsDecode)
{
    struct Case {
        std::uint16_t word;
        std::int32_t amount;
    };
    // The word is a sign and a magnitude, not two's complement: 0x4000 negates the low bits, so
    // 0x4005 is -5. With 0x8000 or 0x2000 set the amount reads as 0 whatever the low bits hold.
    for (const Case& c : {Case{0x4005, -5}, Case{0x0005, 5}, Case{0x8005, 0}, Case{0x2005, 0}, Case{0x4000, 0}}) {
        SCOPED_TRACE(c.word);
        TeLineRecord segment{};
        segment.extra = c.word;
        EXPECT_EQ(TeDecodeExtra(segment), c.amount);
    }
    TeLineRecord segment{};
    segment.extra = TeEncodeExtra(-7);
    EXPECT_EQ(TeDecodeExtra(segment), -7);
}

// The page-break offset in force while the lines are rebuilt, and the
// block's flags then.
std::vector<std::int32_t> gBreaks;
std::uint16_t gFlagsWhileRebuilt = 0;

// Line notify hook that samples the state from inside TeDefaultPageBreak. The break offset has to
// be caught here because it is back to 0 by the time the call returns.
void RecordBreak(TeMemRef record, TeLineState* state, std::int16_t verb)
{
    if (verb == 0) {
        gBreaks.push_back(TeRecordOf(record).page_break_offset);
        gFlagsWhileRebuilt = state->block->flags;
    }
}

class TePageBreaks : public TeLayout {
protected:
    void SetUp() override
    {
        TeLayout::SetUp();
        // Paragraph 2 (from offset 8) has three lines; the third is on the
        // next page.
        mRecord = NewTextRecord("p1 line\rp2 a b c\rp3");
        // The hooks live in the record, so this has to follow its creation.
        TeRecordOf(mRecord).hooks.procs[kTeHookLineNotify] = TeProcTable::Register<TeLineNotifyHook>(RecordBreak);
        SetPaperLines();
        TeDocInfo info;
        TeGetDocInfo(mRecord, info);
        info.flags |= kTeInfoRepeatVertical;
        TeSetDocInfo(mRecord, info, false, 0);
        // Set again after the document info has changed, so that each test starts with the lines
        // marked valid and no other flag.
        Block().flags = kTeBlockLinesValid;
        gBreaks.clear();
    }

    // The text is 19 characters long, with paragraph 2 at 8 to 17. Its lines at 8 and 11 are in
    // area 0 and the one at 14 is in area 1, so two lines stay behind and one goes over.
    void SetPaperLines()
    {
        SetLines({Line(0, 0x8E00, 0), Line(8, 0x8E00, 0), Line(11, 0x8C00, 0), Line(14, 0xCC00, 1),
                  Line(17, 0x8E00, 1), Line(19, kTeLineTerminator, 1)});
    }

    void Minimums(std::int16_t widows, std::int16_t orphans)
    {
        TeRecordOf(mRecord).doc_info.widow_minimum = widows;
        TeRecordOf(mRecord).doc_info.orphan_minimum = orphans;
    }

    TeLayoutChange Run()
    {
        TeLayoutChange change{};
        // 99 lies beyond the text, so a value still there afterwards means that no break moved the
        // start of the change.
        change.first = 99;
        TeDefaultPageBreak(mRecord, &Block(), &change, 0, 19, 5);
        return change;
    }
};

TEST_F(TePageBreaks, WidowsAndOrphansMoveTheParagraph)
{
    struct Case {
        const char* name;
        std::int16_t widows;
        std::int16_t orphans;
        std::vector<std::int32_t> breaks;
    };
    // One line of paragraph 2 stands on the next page, so a widow minimum of 2 fails and 1 is met.
    // Two lines stay on the first page, so an orphan minimum of 3 fails and 2 is met. A failed
    // minimum moves the whole paragraph, with the break at its start, 8.
    const Case cases[] = {
        {"widowMinimumTwo", 2, 0, {8}},
        {"widowMinimumOne", 1, 0, {}},
        {"orphanMinimumThree", 0, 3, {8}},
        {"orphanMinimumTwo", 0, 2, {}},
        {"none", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gBreaks.clear();
        gFlagsWhileRebuilt = 0;
        // Laid out afresh for each case, since a break in the case before may have changed the
        // lines and flags.
        SetPaperLines();
        Minimums(c.widows, c.orphans);
        const TeLayoutChange change = Run();
        EXPECT_EQ(gBreaks, c.breaks);
        EXPECT_EQ(TeRecordOf(mRecord).page_break_offset, 0);
        if (!c.breaks.empty()) {
            EXPECT_EQ(change.first, 0);
            EXPECT_NE(gFlagsWhileRebuilt & kTeBlockMoved, 0);
        } else {
            EXPECT_EQ(change.first, 99);
        }
    }
}

TEST_F(TePageBreaks, AKeptTogetherParagraphAcrossPagesMoves)
{
    // One character inside paragraph 2 is enough: the range found below covers the whole
    // paragraph, 8 to 17.
    KeepTogether(mRecord, 9, 10);
    SetLines({Line(0, 0x8E00, 0), Line(8, 0x8E00, 0), Line(11, 0x8C00, 0), Line(14, 0xCC00, 1),
              Line(17, 0x8E00, 1), Line(19, kTeLineTerminator, 1)});
    TeSelectPair range{0, 19};
    EXPECT_TRUE(TeNextKeepRange(mRecord, range));
    EXPECT_EQ(range.start, 8);
    EXPECT_EQ(range.end, 17);
    // A range whose lines lie in two areas gives its own start, which becomes the break offset;
    // one that stays within an area gives -1, as for paragraph 1 below.
    EXPECT_EQ(TeAreaCrossing(mRecord, 0, range), 8);
    Run();
    EXPECT_EQ(gBreaks, (std::vector<std::int32_t>{8}));
    TeSelectPair first{0, 8};
    EXPECT_EQ(TeAreaCrossing(mRecord, 0, first), -1);
}

TEST_F(TePageBreaks, WithoutPageControlOnlyTheOverflowIsCounted)
{
    TeDocInfo info;
    TeGetDocInfo(mRecord, info);
    info.flags = (info.flags & ~kTeInfoRepeatVertical) | kTeInfoNoStretchLastPage;
    TeSetDocInfo(mRecord, info, false, 0);
    TeSetScrollFlags(mRecord, TeGetScrollFlags(mRecord) | kTeScrollOverflowCounting);
    Block().flags = kTeBlockLinesValid;
    Block().bounds = TeRect{0, 0, 500, 300};
    // A stale value, so that the 0 below proves the count was written and not merely left alone.
    TeRecordOf(mRecord).page_overflow_count = 77;
    Run();
    EXPECT_EQ(TeRecordOf(mRecord).page_overflow_count, 0);
    EXPECT_TRUE(gBreaks.empty());

    SetLines({Line(0, 0x8E00, 0, {0, 0, 600, 10}), Line(8, 0x8E00, 0, {600, 0, 1200, 10}),
              Line(19, kTeLineTerminator, 0)});
    Block().bounds = TeRect{0, 0, 1200, 300};
    Run();
    // The line ending at 600 fits and the one ending at 1200 does not, so the count covers the
    // characters from offset 8 to the end of the text, 11 in all.
    EXPECT_EQ(TeRecordOf(mRecord).page_overflow_count, 19 - 8);
}

TEST_F(TeLayout, ScalingAParagraphFormat)
{
    mRecord = NewTextRecord("");
    TeParInfo par{};
    par.left_indent = 10;
    par.first_indent = 4;
    par.tab_count = 1;
    par.tabs[0].position = 50;
    par.default_tab = 24;
    par.space_before = 6;
    par.spacing = 0x18000;
    // The factor is the fraction 2/1. Distances double, while the line spacing is itself a
    // multiple of the line height and so must stay as it is.
    TeScaleParInfo(mRecord, par, 2, 1);
    EXPECT_EQ(par.left_indent, 20);
    EXPECT_EQ(par.first_indent, 8);
    EXPECT_EQ(par.tabs[0].position, 100);
    EXPECT_EQ(par.default_tab, 48);
    EXPECT_EQ(par.space_before, 12);
    EXPECT_EQ(par.spacing, 0x18000);
    EXPECT_EQ(TeGetLayoutFlag(), 0);
}

} // namespace
