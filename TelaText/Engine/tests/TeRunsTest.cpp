// Style and paragraph runs over text: the run search, applying and reading
// formats through masks, the insertion style, the walker and tab stops.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Format/TeTabRuns.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include "TelaText/Engine/Edit/TeInsert.h"

#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the run tables of a document record, where an entry holds a start offset and the index of
// a style or paragraph record, and a terminator closes the table. Tests change a range through a
// format and a mask, then read the result as text, by look-up or with a walker. Several later
// tests aim at starts that an edit leaves to be shifted on reading. They compare these with a
// plain vector or with a twin record whose run blocks are locked, and peek at the pending add to
// see whether reading left it alone.
class TeRuns : public TeEngineFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the record is made with what it sets up; TearDown
        // runs in the opposite order.
        TeEngineFixture::SetUp();
        // The paragraphs are 0 to 10, 10 to 20 and 20 to 24, each break belonging to the paragraph
        // it ends. The text is 24 long, and the terminator of its run tables stands at 26.
        mRecord = NewTextRecord("aaaa bbbb\rcccc dddd\reeee");
    }
    void TearDown() override
    {
        TeDisposeRecord(mRecord);
        TeEngineFixture::TearDown();
    }

    TeDocRecord& R() { return TeRecordOf(mRecord); }

    // Writes the table as start:index pairs with the terminator, so a plain record gives "0:0
    // 26:0". It reads through a plain pointer, which carries out every pending shift; a test that
    // needs the shift to stay pending has to read through TeRunView.
    std::string Runs(bool paragraphs = false)
    {
        const TeMemRef runs = paragraphs ? R().par_runs : R().style_runs;
        std::ostringstream out;
        for (std::int32_t i = 0; i < TeBlockCount(runs); ++i) {
            const TeRunEntry* run = TeBlockPtr<TeRunEntry>(runs, i);
            out << (i ? " " : "") << run->start << ":" << run->index;
        }
        return out.str();
    }

    // Goes from the run's number to its entry, and from the entry's index to the style record. The
    // reference points into the block, so ask again after an edit.
    const TeStyleRecord& StyleOfRun(std::int32_t run)
    {
        return *TeBlockPtr<TeStyleRecord>(R().style_records, TeBlockPtr<TeRunEntry>(R().style_runs, run)->index);
    }

    // A caret is two points at one offset with a selection count of 0, so both points have to be
    // moved together.
    void SetCaret(std::int32_t offset)
    {
        TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(R().selection_list);
        points[0].offset = points[1].offset = offset;
        R().selection_count = 0;
    }

    TeMemRef mRecord = kTeNoBlock;
};

TEST_F(TeRuns, FindingARunNeverAnswersTheTerminator)
{
    SetAttribute(mRecord, 5, 10, kTeAttrBold, -1);
    ASSERT_EQ(Runs(), "0:0 5:1 10:0 26:0");
    struct Case {
        std::int32_t offset;
        std::int32_t run;
    };
    // Offsets 5 and 10 already belong to the runs that start there. Offset 25 lies past the text
    // but before the terminator at 26, and -3 lies before the first run; both get the nearest real
    // run.
    const Case cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {24, 2}, {25, 2}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(TeFindStyleRun(mRecord, c.offset), c.run);
    }
}

TEST_F(TeRuns, ARunSearchFromAnyNearRunAnswersAsTheSearchFromNone)
{
    // Empty runs, runs at the start and a deferred shift of the later
    // starts: the ones a guess could be fooled by.
    const TeMemRef runs = TeNewBlock(mMemory, sizeof(TeRunEntry), 0, 8, true);
    for (const std::int32_t start : {0, 0, 4, 4, 4, 9, 15, 15, 22, 30}) {
        *static_cast<TeRunEntry*>(TeAppendKeepingLocks(runs, 1, false)) =
            TeRunEntry{start, static_cast<std::uint16_t>(start), 0};
    }
    for (const std::int32_t delta : {0, 3}) {
        SCOPED_TRACE(delta);
        // Entries 6 to 9 are to read three higher: 15, 15, 22, 30 become 18, 18, 25, 33. The pass
        // before this one searched the same table with nothing pending.
        if (delta != 0)
            TeDeferLeadingAdd(runs, 6, delta);
        const std::int32_t n = TeBlockCount(runs);
        for (std::int32_t offset = -2; offset < 36; ++offset) {
            // With ten entries the hint goes from -2 to 11, so it is also tried below the table
            // and past its end. It may never change the answer.
            for (std::int32_t near = -2; near < n + 2; ++near)
                ASSERT_EQ(TeFindRunNear(TeRunView(runs), offset, near), TeFindRun(runs, offset)) << offset << " " << near;
        }
    }
    TeDisposeBlock(runs);
}

TEST_F(TeRuns, ApplyingTheStyleInForceChangesNothing)
{
    SetAttribute(mRecord, 5, 10, kTeAttrBold, -1);
    const std::string before = Runs();
    const std::int32_t changes = TeGetChangeCount(mRecord);
    const std::int32_t styles = TeBlockCount(R().style_records);
    TeStyleRecord style;
    TeStyleRecord mask;
    const TeSelectPair range{5, 10};
    EXPECT_EQ(TeGetStyleRecord(mRecord, &range, 0, style, mask), 5);
    TeSetStyleRecord(mRecord, &range, style, mask, 0);
    // Equal runs alone would not show a style record added and left unused, or a change counted
    // for nothing, so those two numbers are compared as well.
    EXPECT_EQ(Runs(), before);
    EXPECT_EQ(TeGetChangeCount(mRecord), changes);
    EXPECT_EQ(TeBlockCount(R().style_records), styles);
}

TEST_F(TeRuns, SplitInThreeAndMergeBack)
{
    const std::int32_t changes = TeGetChangeCount(mRecord);
    SetAttribute(mRecord, 5, 10, kTeAttrItalic, -1);
    EXPECT_EQ(Runs(), "0:0 5:1 10:0 26:0");
    EXPECT_EQ(TeGetChangeCount(mRecord), changes + 1);
    // The middle run is the one user of the italic record; the runs on both sides and the
    // terminator use style 0.
    EXPECT_EQ(StyleOfRun(1).use_count, 1);
    SetAttribute(mRecord, 5, 10, kTeAttrItalic, 0);
    EXPECT_EQ(Runs(), "0:0 26:0");
    // When its last run is gone, the italic record goes too and the plain one is left.
    EXPECT_EQ(TeBlockCount(R().style_records), 1);
}

TEST_F(TeRuns, ARunIsSplitAtARangesEndOnlyWhereItsFormatChanged)
{
    // One record through the steps in turn: each step's bold (1) or plain
    // (0) range and the runs after it; every style's use count equals the
    // entries that use it, the terminator's too, and the change count grows
    // only with a change.
    struct Step {
        const char* name;
        std::int32_t start;
        std::int32_t end;
        std::int16_t bold;
        const char* runs;
        bool changes;
    };
    // Each step works on the runs left by the one before, so their order matters. In the second,
    // bold on 5 to 12 over bold 3 to 8 only moves the end of the bold run to 12; no entry appears
    // at 5 or stays at 8.
    const Step steps[] = {
        {"bold inside the plain run", 3, 8, -1, "0:0 3:1 8:0 26:0", true},
        {"bold from inside the bold run to inside the plain one", 5, 12, -1, "0:0 3:1 12:0 26:0", true},
        {"bold again inside the bold run", 4, 6, -1, "0:0 3:1 12:0 26:0", false},
        {"plain inside the plain run after it", 14, 20, 0, "0:0 3:1 12:0 26:0", false},
        {"plain over a run's end into the next run", 10, 14, 0, "0:0 3:1 10:0 26:0", true},
        {"plain in the middle of the bold run", 5, 6, 0, "0:0 3:1 5:0 6:1 10:0 26:0", true},
        {"bold over runs, ending inside a bold run", 1, 7, -1, "0:0 1:1 10:0 26:0", true},
        {"plain from a run's start to inside it", 1, 4, 0, "0:0 4:1 10:0 26:0", true},
        {"bold over a plain run's start to inside it", 12, 20, -1, "0:0 4:1 10:0 12:1 20:0 26:0", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::int32_t changes = TeGetChangeCount(mRecord);
        SetAttribute(mRecord, step.start, step.end, kTeAttrBold, step.bold);
        EXPECT_EQ(Runs(), step.runs);
        EXPECT_EQ(TeGetChangeCount(mRecord) != changes, step.changes);
        const TeMemRef runs = R().style_runs;
        // Counts the users of each style afresh. After the first step, style 0 is used by the
        // entries at 0, 8 and 26 and must say 3, and style 1 by the entry at 3 and must say 1.
        for (std::int32_t s = 0; s < TeBlockCount(R().style_records); ++s) {
            std::int32_t uses = 0;
            for (std::int32_t i = 0; i < TeBlockCount(runs); ++i)
                uses += TeBlockPtr<TeRunEntry>(runs, i)->index == s ? 1 : 0;
            EXPECT_EQ(TeBlockPtr<TeStyleRecord>(R().style_records, s)->use_count, uses) << "style " << s;
        }
    }
}

TEST_F(TeRuns, ReadingTheCommonStyleOfARange)
{
    SetAttribute(mRecord, 5, 10, kTeAttrBold, -1);
    TeStyleRecord style;
    TeStyleRecord mask;
    const TeSelectPair both{0, 10};
    TeGetStyleRecord(mRecord, &both, 0, style, mask);
    // The range is plain up to 5 and bold after it, so bold is not common and its mask field is 0.
    // Italic is the same all through and gives -1.
    EXPECT_EQ(mask.attributes[kTeAttrBold], 0);
    EXPECT_EQ(mask.attributes[kTeAttrItalic], -1);
    EXPECT_EQ(mask.style_words[1], -1);

    // Which fields occur somewhere: bold does.
    TeStyleRecord probe = style;
    probe.attributes[kTeAttrBold] = -1;
    // With 1 as the third argument, probe goes in holding the values to look for. Bold on only
    // part of the range is enough for -1.
    TeGetStyleRecord(mRecord, &both, 1, probe, mask);
    EXPECT_EQ(mask.attributes[kTeAttrBold], -1);
}

TEST_F(TeRuns, ACaretOutsideTheGivenRangeChangesNothing)
{
    SetCaret(3);
    const std::uint16_t insertion = R().insertion_style;
    TeStyleRecord style;
    TeStyleRecord mask;
    TeFillStyle(style, 0);
    TeFillStyle(mask, 0);
    style.attributes[kTeAttrBold] = -1;
    // The mask picks the fields to set. The rest of it is 0, so the call touches bold alone.
    mask.attributes[kTeAttrBold] = -1;
    // The caret stands at 3, so an empty range at 5 misses it and nothing is set. The same call
    // with 3 changes insertion_style, but no run, since no character is covered.
    const TeSelectPair elsewhere{5, 5};
    TeSetStyleRecord(mRecord, &elsewhere, style, mask, 0);
    EXPECT_EQ(R().insertion_style, insertion);
    const TeSelectPair here{3, 3};
    TeSetStyleRecord(mRecord, &here, style, mask, 0);
    EXPECT_NE(R().insertion_style, insertion);
    EXPECT_NE(TeBlockPtr<TeStyleRecord>(R().style_records, R().insertion_style)->attributes[kTeAttrBold], 0);
    EXPECT_EQ(Runs(), "0:0 26:0");
}

TEST_F(TeRuns, ThePointSizeAtTheCaretOfAnEmptyRecordReachesItsOnlyRun)
{
    const TeMemRef empty = NewTextRecord("");
    const std::int16_t ascent = TeBlockPtr<TeStyleRecord>(TeRecordOf(empty).style_records, 0)->ascent;
    TeStyleRecord style;
    TeStyleRecord mask;
    TeFillStyle(style, 0);
    TeFillStyle(mask, 0);
    // The size sits in the upper sixteen bits of the word, so 24 points are stored as 24 << 16.
    // The mask of -1 takes the whole word.
    style.style_words[1] = 24 << 16;
    mask.style_words[1] = -1;
    TeSetStyleRecord(empty, nullptr, style, mask, 0);
    const TeDocRecord& r = TeRecordOf(empty);
    const std::uint16_t run = TeBlockPtr<TeRunEntry>(r.style_runs, 0)->index;
    // With no text to carry the style, the caret's style and the only run must share one record,
    // or the empty line would keep its old height.
    EXPECT_EQ(run, r.insertion_style);
    const TeStyleRecord& used = *TeBlockPtr<TeStyleRecord>(r.style_records, run);
    EXPECT_EQ(used.style_words[1], 24 << 16);
    EXPECT_EQ(used.ascent, 2 * ascent);
    // The count stands for the run's entry; insertion_style refers to the same record without
    // adding to it.
    EXPECT_EQ(used.use_count, 1);
    // The empty line is laid out again at the new size.
    const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks);
    EXPECT_EQ(block.flags & kTeBlockRebuild, 0);
    const TeRect line = TeBlockPtr<TeLineRecord>(block.lines)->bounds;
    // The cleared rebuild flag shows only that a layout took place. The height shows that it used
    // the measures of the new record.
    EXPECT_EQ(line.bottom - line.top, used.ascent + used.descent + used.leading);
    TeDisposeRecord(empty);
}

TEST_F(TeRuns, ParagraphFormatsApplyToWholeParagraphs)
{
    TeParInfo par;
    TeParInfo mask;
    TeClearParInfo(par, 0);
    TeClearParInfo(mask, 0);
    par.alignment = 2;
    mask.alignment = -1;
    // One character of the second paragraph is enough: the range is widened to 10 to 20, break
    // included, so runs start at both of those offsets.
    const TeSelectPair inside{12, 13};
    TeSetParInfo(mRecord, &inside, par, mask, 0);
    EXPECT_EQ(Runs(true), "0:0 10:1 20:0 26:0");
    TeParInfo common;
    TeParInfo same;
    const TeSelectPair all{0, 24};
    EXPECT_EQ(TeGetParInfo(mRecord, &all, 0, common, same), 0);
    // The second paragraph differs in alignment, so that field is not common and gives 0. No
    // paragraph was given another left_indent, which therefore stays at -1.
    EXPECT_EQ(same.alignment, 0);
    EXPECT_EQ(same.left_indent, -1);
    const TeSelectPair second{10, 19};
    TeGetParInfo(mRecord, &second, 0, common, same);
    EXPECT_EQ(common.alignment, 2);
    EXPECT_EQ(same.alignment, -1);
}

TEST_F(TeRuns, InsertionStyleFollowsTheCharacterBeforeTheCaret)
{
    SetAttribute(mRecord, 5, 10, kTeAttrBold, -1);
    SetCaret(7);
    TeUpdateInsertionStyle(mRecord);
    // Index 1 is the bold record made above and 0 the plain one. With the caret at 7 and then at
    // 9, the characters before it, 6 and 8, are bold.
    EXPECT_EQ(R().insertion_style, 1);
    SetCaret(9);
    TeUpdateInsertionStyle(mRecord);
    EXPECT_EQ(R().insertion_style, 1);
    // After the paragraph character the caret starts a paragraph: the style
    // at the caret counts.
    SetCaret(10);
    TeUpdateInsertionStyle(mRecord);
    // The break at 9 is bold too, so simply following the character before the caret would give 1
    // here.
    EXPECT_EQ(R().insertion_style, 0);
}

TEST_F(TeRuns, ClassBitsMatchesAndRuns)
{
    const TeSelectPair range{5, 10};
    TeSetClassBits(mRecord, &range, ~0u, 0x20, 0);
    TeSelectPair run{};
    EXPECT_EQ(TeGetRunClassBits(mRecord, 7, &run) & 0x20, 0x20u);
    EXPECT_EQ(run.start, 5);
    EXPECT_EQ(run.end, 10);
    TeSelectPair last{};
    TeGetRunClassBits(mRecord, 20, &last);
    // The end of the last run is reported as the size of the text, 24, and not as the terminator's
    // start, 26.
    EXPECT_EQ(last.end, 24);

    TeStyleRecord pattern;
    TeStyleRecord mask;
    TeFillStyle(pattern, 0);
    TeFillStyle(mask, 0);
    pattern.class_bits = 0x20;
    mask.class_bits = 0x20;
    std::int32_t offset = 0;
    std::int32_t end = 0;
    // offset is both the place to search from and, on a match, the start of what was found, so it
    // goes in as 0 and comes out as 5.
    EXPECT_TRUE(TeFindStyleMatch(mRecord, offset, end, pattern, &mask, &mask));
    EXPECT_EQ(offset, 5);
    EXPECT_EQ(end, 10);
    // The only matching run ends at 10. A search from 11 fails, as it does not start over from the
    // beginning of the text.
    offset = 11;
    EXPECT_FALSE(TeFindStyleMatch(mRecord, offset, end, pattern, &mask, &mask));
}

TEST_F(TeRuns, TheWalkerKeepsRunsAndSheetsInHand)
{
    SetAttribute(mRecord, 5, 10, kTeAttrBold, -1);
    // A link over 12..15 asks for sheet 7.
    TeLinkRecord link{};
    link.start = 12;
    link.end = 15;
    link.current_style = 7;
    *static_cast<TeLinkRecord*>(TeInsertKeepingLocks(R().link_list_a, 0, 1)) = link;
    TeWalk walk(mRecord, 0, true);
    EXPECT_EQ(walk->style->attributes[kTeAttrBold], 0);
    EXPECT_TRUE(TeWalkTo(*walk, 6));
    EXPECT_NE(walk->style->attributes[kTeAttrBold], 0);
    // The walker already stands at 6, so the second call has nothing to do and answers false.
    EXPECT_FALSE(TeWalkTo(*walk, 6));
    EXPECT_TRUE(TeWalkNextStyleRun(*walk));
    EXPECT_EQ(walk->offset, 10);
    EXPECT_EQ(walk->sheet_number, 0);
    TeWalkBy(*walk, 3);
    EXPECT_EQ(walk->sheet_number, 7);
    TeWalkBy(*walk, 2);
    // 13 plus 2 is 15, the end of the link, which is no longer part of it; sheet 0 is back in
    // force.
    EXPECT_EQ(walk->sheet_number, 0);
    // Only the terminator follows the last run, so the walker answers false and stays at 15
    // instead of going to the end.
    EXPECT_FALSE(TeWalkNextStyleRun(*walk));
    EXPECT_EQ(walk->offset, 15);
    EXPECT_TRUE(TeWalkPrevStyleRun(*walk));
    // Going back stops on the last character of the run before, 9, and not on that run's start, 5.
    EXPECT_EQ(walk->offset, 9);
    TeWalkBy(*walk, -100);
    // A step that would pass the start of the text is cut off at 0.
    EXPECT_EQ(walk->offset, 0);
    EXPECT_FALSE(TeWalkPrevStyleRun(*walk));
    EXPECT_FALSE(TeWalkNextParRun(*walk));
}

// A walker sent far ahead finds the runs by search where one stepping on
// finds them run by run: the same runs, styles, formats, links and sheets,
// with run starts still waiting for an edit's shift and runs of no length.
TEST_F(TeRuns, AWalkerSentFarAheadStandsWhereOneSteppingOnStands)
{
    // These three ranges make seven style runs, and the tab gives the second paragraph its own
    // format, so a long way crosses several entries in both tables.
    SetAttribute(mRecord, 2, 4, kTeAttrBold, -1);
    SetAttribute(mRecord, 6, 8, kTeAttrItalic, -1);
    SetAttribute(mRecord, 11, 17, kTeAttrBold, -1);
    const TeSelectPair second{11, 12};
    TeSetTab(mRecord, &second, TeTabStop{1, 0, 100, 0}, 0);
    TeLinkRecord link{};
    link.start = 12;
    link.end = 15;
    link.current_style = 7;
    *static_cast<TeLinkRecord*>(TeInsertKeepingLocks(R().link_list_a, 0, 1)) = link;
    // An insertion near the start leaves the starts after it to be shifted.
    const std::uint8_t typed[] = {'x', 'y'};
    TeInsertBytes(mRecord, typed, 2, 1, nullptr, kTeInsertTyped);
    const std::int32_t size = TeGetTextSize(mRecord);
    for (std::int32_t from : {0, 3, 9}) {
        // The two inserted bytes make the text 26 long, so the last destination is 27. Both
        // walkers have to treat an offset past the end alike.
        for (std::int32_t to = from; to <= size + 1; ++to) {
            SCOPED_TRACE(testing::Message() << from << " to " << to);
            // A new pair is made for each destination, so the far walker covers the whole way in a
            // single call.
            TeWalk stepping(mRecord, from, true);
            TeWalk far(mRecord, from, true);
            TeWalkTo(*stepping, to);
            TeWalkFarTo(*far, to);
            EXPECT_EQ(far->offset, stepping->offset);
            // Entries are compared by their distance from each walker's own table pointer, so the
            // numbers of the runs have to agree, whatever address each walker holds.
            EXPECT_EQ(far->style_run - far->style_runs, stepping->style_run - stepping->style_runs);
            EXPECT_EQ(far->next_style_run - far->style_runs, stepping->next_style_run - stepping->style_runs);
            EXPECT_EQ(far->par_run - far->par_runs, stepping->par_run - stepping->par_runs);
            EXPECT_EQ(far->next_par_run - far->par_runs, stepping->next_par_run - stepping->par_runs);
            EXPECT_EQ(far->style, stepping->style);
            EXPECT_EQ(far->paragraph, stepping->paragraph);
            EXPECT_EQ(far->font, stepping->font);
            EXPECT_EQ(far->sheet_number, stepping->sheet_number);
            EXPECT_EQ(far->link_a, stepping->link_a);
            EXPECT_EQ(far->link_b, stepping->link_b);
            EXPECT_EQ(far->style_run->start, stepping->style_run->start);
        }
    }
}

class TeTabs : public TeRuns {
protected:
    // Finds the paragraph run at the offset, then the record its index names. Ask again after each
    // change of tabs, as the run may name another record by then.
    const TeParInfo& ParagraphAt(std::int32_t offset)
    {
        return *TeBlockPtr<TeParInfo>(R().par_records, TeBlockPtr<TeRunEntry>(R().par_runs, TeFindParRun(mRecord, offset))->index);
    }

    // These tests vary only the kind and the position; the other two fields stay 0.
    static TeTabStop Stop(std::int32_t kind, std::int32_t position) { return TeTabStop{kind, 0, position, 0}; }
};

TEST_F(TeTabs, StopsMergeIntoTheParagraphs)
{
    const TeSelectPair first{0, 3};
    TeSetTab(mRecord, &first, Stop(1, 100), 0);
    TeSetTab(mRecord, &first, Stop(2, 200), 0);
    EXPECT_EQ(ParagraphAt(0).tab_count, 2);
    EXPECT_EQ(ParagraphAt(12).tab_count, 0);
    // A position can hold one stop, so this one replaces the stop at 100: the count stays 2 while
    // the kind goes from 1 to 3.
    TeSetTab(mRecord, &first, Stop(3, 100), 0);
    EXPECT_EQ(ParagraphAt(0).tab_count, 2);
    EXPECT_EQ(ParagraphAt(0).tabs[0].kind, 3);
    // Kind 0 takes the stop at 100 away. The stop at 200 moves down to slot 0, and the slot it
    // leaves is cleared.
    TeSetTab(mRecord, &first, Stop(0, 100), 0);
    EXPECT_EQ(ParagraphAt(0).tab_count, 1);
    EXPECT_EQ(ParagraphAt(0).tabs[0].position, 200);
    EXPECT_EQ(ParagraphAt(0).tabs[1].position, 0);

    const std::int32_t changes = TeGetChangeCount(mRecord);
    // There is no stop at 999 to take away, so the call must not count as a change.
    TeSetTab(mRecord, &first, Stop(0, 999), 0);
    EXPECT_EQ(TeGetChangeCount(mRecord), changes);
}

TEST_F(TeTabs, TheThirtyThirdStopIsRefused)
{
    const TeSelectPair range{0, 3};
    const TeMemRef stops = TeNewBlock(mMemory, sizeof(TeTabStop), 33, 0, true);
    for (std::int32_t i = 0; i < 33; ++i)
        *TeBlockPtr<TeTabStop>(stops, i) = Stop(1, 10 * (i + 1));
    TeSetTabs(mRecord, &range, stops, kTeNoBlock, 0);
    EXPECT_EQ(ParagraphAt(0).tab_count, 32);
    TeSetTab(mRecord, &range, Stop(1, 5000), 0);
    EXPECT_EQ(ParagraphAt(0).tab_count, 32);
    // The 33 stops stand at 10, 20 and so on up to 330. Slot 31 still holds 10 * 32 = 320, so
    // neither the stop at 330 nor the later one at 5000 got in or pushed another out.
    EXPECT_EQ(ParagraphAt(0).tabs[31].position, 320);
    TeDisposeBlock(stops);
}

TEST_F(TeTabs, CollectingStopsAndFlags)
{
    const TeMemRef found = TeNewBlock(mMemory, sizeof(TeTabStop), 0, 4, true);
    const TeMemRef flags = TeNewBlock(mMemory, 4, 0, 4, true);
    const TeSelectPair all{0, 24};
    TeGetTabs(mRecord, &all, found, flags, nullptr);
    EXPECT_EQ(TeBlockCount(found), 0);

    const TeSelectPair first{0, 3};
    const TeSelectPair second{12, 13};
    TeSetTab(mRecord, &first, Stop(1, 100), 0);
    TeSetTab(mRecord, &second, Stop(1, 100), 0);
    TeSetTab(mRecord, &second, Stop(2, 150), 0);
    TeGetTabs(mRecord, &all, found, flags, nullptr);
    ASSERT_EQ(TeBlockCount(found), 2);
    EXPECT_EQ(TeBlockPtr<TeTabStop>(found, 0)->position, 100);
    // The stop at 100 stands in the first two paragraphs and is flagged -1, although the third
    // paragraph has no stops at all. The one at 150 stands in the second paragraph alone and is
    // flagged 0.
    EXPECT_EQ(*TeBlockPtr<std::int32_t>(flags, 0), -1);
    EXPECT_EQ(*TeBlockPtr<std::int32_t>(flags, 1), 0);

    TeMemRef extra = TeNewBlock(mMemory, sizeof(TeTabStop), 1, 0, true);
    TeBlockPtr<TeTabStop>(extra)->kind = 0x1000;
    TeOrTabFlags(mRecord, &first, extra, false, 0);
    // The bit 0x1000 is added to kind 1 and gives 0x1001. Clearing the flags takes that bit off
    // again and leaves the kind itself.
    EXPECT_EQ(ParagraphAt(0).tabs[0].kind, 0x1001);
    TeClearTabFlags(mRecord, &first, false, 0);
    EXPECT_EQ(ParagraphAt(0).tabs[0].kind, 1);
    TeDisposeBlock(extra);
    TeDisposeBlock(found);
    TeDisposeBlock(flags);
}

// Run starts shifted by an edit are made exact only when read: against a
// plain vector, every way of reading (a view, a walk's partial settle under
// a lock, a plain pointer) sees the starts an add made at once would give,
// through inserted and deleted runs and adds made while a walk holds a lock.
TEST_F(TeRuns, DeferredShiftsOfRunStartsReadAsAddsMadeAtOnce)
{
    std::mt19937 random(19);
    // The standard fixes the numbers mt19937 gives for a seed, but not what its distributions make
    // of them. Taking the remainder keeps the steps the same on every library, so a failing step
    // can be repeated. n has to be above 0.
    const auto pick = [&](std::int32_t n) { return static_cast<std::int32_t>(random() % static_cast<unsigned>(n)); };
    const TeMemRef runs = TeNewBlock(mMemory, sizeof(TeRunEntry), 0, 8, true);
    std::vector<std::pair<std::int32_t, std::uint16_t>> model;
    for (std::int32_t i = 0; i < 40; ++i) {
        *static_cast<TeRunEntry*>(TeAppendKeepingLocks(runs, 1, false)) =
            TeRunEntry{i * 10, static_cast<std::uint16_t>(i), 0};
        model.emplace_back(i * 10, static_cast<std::uint16_t>(i));
    }
    // Makes the same add to the block, deferred, and to the model, at once. from may equal the
    // number of runs, and then no entry is shifted.
    auto add = [&](std::int32_t from, std::int32_t delta) {
        TeDeferLeadingAdd(runs, from, delta);
        for (std::size_t i = static_cast<std::size_t>(from); i < model.size(); ++i)
            model[i].first += delta;
    };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const auto n = static_cast<std::int32_t>(model.size());
        switch (pick(8)) {
        case 0:
        case 1:
        case 2:
            // Deltas go from -20 to 20, so starts may fall out of order or below 0. That does no
            // harm here, since entries are compared by position and not searched for.
            add(pick(n + 1), pick(41) - 20);
            break;
        case 3:
            // The limit can be as high as n + 1, past the last entry, and settling must still
            // leave every start reading the same.
            TeSettleBlockBelow(runs, pick(n + 2));
            break;
        case 4: {
            // A walk: the runs it made exact stay exact under adds made
            // while it holds its lock.
            const auto* raw = static_cast<const TeRunEntry*>(TeLockBlockKeepingAdd(runs));
            const std::int32_t exact = pick(n + 1);
            TeSettleBlockBelow(runs, exact);
            add(pick(n + 1), pick(41) - 20);
            for (std::int32_t i = 0; i < exact; ++i)
                ASSERT_EQ(raw[i].start, model[static_cast<std::size_t>(i)].first) << i;
            TeUnlockBlock(runs);
            break;
        }
        case 5: {
            const std::int32_t at = pick(n + 1);
            // Indexes from 1000 up cannot be taken for the first forty, 0 to 39, and the highest,
            // 4999, fits in sixteen bits.
            const auto index = static_cast<std::uint16_t>(1000 + step);
            *static_cast<TeRunEntry*>(TeInsertKeepingLocks(runs, at, 1)) = TeRunEntry{step, index, 0};
            // The start counts as written, even when the run goes in among entries whose shift is
            // pending; that earlier shift must not reach it.
            model.insert(model.begin() + at, {step, index});
            break;
        }
        case 6:
            // One entry is always kept, so pick(n) in the default case never divides by zero.
            if (n > 1) {
                const std::int32_t at = pick(n);
                TeDeleteFromBlock(runs, at, 1);
                model.erase(model.begin() + at);
            }
            break;
        default: {
            // A plain pointer makes every pending add.
            const std::int32_t at = pick(n);
            ASSERT_EQ(TeBlockPtr<TeRunEntry>(runs, at)->start, model[static_cast<std::size_t>(at)].first);
            break;
        }
        }
        // The view works the pending shift into what it returns without writing it to the block,
        // so shifts can pile up from one step to the next.
        const TeRunView view(runs);
        ASSERT_EQ(view.Count(), static_cast<std::int32_t>(model.size()));
        for (std::int32_t i = 0; i < view.Count(); ++i) {
            ASSERT_EQ(view.Start(i), model[static_cast<std::size_t>(i)].first) << i;
            ASSERT_EQ(view.Index(i), model[static_cast<std::size_t>(i)].second) << i;
        }
    }
    TeDisposeBlock(runs);
}

// Random typing, deleting and restyling of a record whose run starts shift
// lazily, against a twin whose run blocks stay locked through every edit so
// that each shift is made at once: run look-ups, walks and the tables
// themselves agree at every step.
TEST_F(TeRuns, LazyRunShiftsAgreeWithExactRunsThroughRandomEdits)
{
    const std::string text = "INT. HOUSE - DAY\rJohn enters.\rJOHN\rHello there.\rCUT TO:\r";
    const TeMemRef lazy = NewTextRecord(text);
    const TeMemRef exact = NewTextRecord(text);
    std::mt19937 random(37);
    const auto pick = [&](std::int32_t n) { return static_cast<std::int32_t>(random() % static_cast<unsigned>(n)); };
    const auto table = [](TeMemRef runs) {
        std::vector<std::pair<std::int32_t, std::uint16_t>> entries;
        const TeRunView view(runs);
        for (std::int32_t i = 0; i < view.Count(); ++i)
            entries.emplace_back(view.Start(i), view.Index(i));
        return entries;
    };
    const char* const pieces[] = {"e", " ", "ab\r", "\r", "word "};
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        const std::int32_t size = TeRecordOf(lazy).text_size;
        // The edit is chosen once, before the loop over the records. Drawing numbers inside that
        // loop would give the twins different edits.
        const int what = pick(10);
        const std::int32_t at = pick(size + 1);
        // Held locks make the twin's adds at once, as before they were lazy.
        const TeMemRef exactRuns[] = {TeRecordOf(exact).style_runs, TeRecordOf(exact).par_runs};
        for (TeMemRef runs : exactRuns)
            TeLockBlock(runs);
        for (TeMemRef record : {lazy, exact}) {
            if (what < 5) {
                const char* piece = pieces[what];
                TeInsertText(record, reinterpret_cast<const std::uint8_t*>(piece),
                             static_cast<std::int32_t>(std::char_traits<char>::length(piece)), at, kTeInsertBlock, 0,
                             kTeDrawNone);
            } else if (what < 9 && size > 0) {
                // Values 5 to 8 delete one to four characters, cut off at the end of the text.
                // With size 60, at 60 and what 7, the range is 59 to 60. An empty text is kept
                // out, as its start would be -1.
                const TeSelectPair range{std::min(at, size - 1), std::min(at + 1 + what - 5, size)};
                TeDeleteText(record, &range, kTeDrawNone);
            } else {
                // A deletion drawn for an empty text ends up here as well, with the range 0 to 0.
                // Bold goes on at odd steps and off at even ones, so runs both split and merge.
                SetAttribute(record, at, std::min(at + 3, size), kTeAttrBold, static_cast<std::int16_t>(step % 2));
            }
        }
        for (TeMemRef runs : exactRuns)
            TeUnlockBlock(runs);
        ASSERT_EQ(TextOf(lazy), TextOf(exact));
        ASSERT_EQ(table(TeRecordOf(lazy).style_runs), table(TeRecordOf(exact).style_runs));
        ASSERT_EQ(table(TeRecordOf(lazy).par_runs), table(TeRecordOf(exact).par_runs));
        const std::int32_t probe = pick(TeRecordOf(lazy).text_size + 1);
        EXPECT_EQ(TeFindStyleRun(lazy, probe), TeFindStyleRun(exact, probe));
        EXPECT_EQ(TeFindParRun(lazy, probe), TeFindParRun(exact, probe));
        // A paragraph's bounds read the styles of its breaks and leave the
        // starts an edit left to add pending (settling walks every run
        // after the edit on each key).
        const auto pending = [&] {
            std::int32_t from = 0;
            std::int32_t delta = 0;
            // Gives the first entry still to be shifted and the amount, and makes no shift itself.
            // Settling would show as a different pair.
            TePeekBlockData(TeRecordOf(lazy).style_runs, from, delta);
            return std::pair{from, delta};
        };
        const auto pendingBefore = pending();
        std::pair<std::int32_t, std::int32_t> lazyParagraph;
        std::pair<std::int32_t, std::int32_t> exactParagraph;
        TeGetBoundary(lazy, probe, &lazyParagraph.first, &lazyParagraph.second);
        TeGetBoundary(exact, probe, &exactParagraph.first, &exactParagraph.second);
        EXPECT_EQ(lazyParagraph, exactParagraph);
        EXPECT_EQ(pending(), pendingBefore);
        // So do the caret's insertion style and a format put where it is
        // already, which split no run.
        const std::int32_t length = TeRecordOf(lazy).text_size;
        // Keeps from on a character: with 60 characters and a probe of 60 it is 59. In an empty
        // text it is 0, and the range set below is 0 to 0.
        const std::int32_t from = std::min(probe, std::max(length - 1, 0));
        // Read from the twin, so that finding the value cannot settle the starts of the lazy
        // record.
        const std::int16_t bold = TeBlockPtr<TeStyleRecord>(
            TeRecordOf(exact).style_records,
            TeRunView(TeRecordOf(exact).style_runs).Index(TeFindStyleRun(exact, from)))->attributes[kTeAttrBold];
        for (TeMemRef record : {lazy, exact}) {
            TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
            points[0].offset = points[1].offset = probe;
            TeRecordOf(record).selection_count = 0;
            TeUpdateInsertionStyle(record);
            SetAttribute(record, from, std::min(from + 1, length), kTeAttrBold, bold);
        }
        EXPECT_EQ(TeRecordOf(lazy).insertion_style, TeRecordOf(exact).insertion_style);
        ASSERT_EQ(table(TeRecordOf(lazy).style_runs), table(TeRecordOf(exact).style_runs));
        EXPECT_EQ(pending(), pendingBefore);
        // The walks come after the last look at the pending pair, since a walk may settle runs on
        // its way.
        TeWalk a(lazy, probe, true);
        TeWalk b(exact, probe, true);
        TeWalkBy(*a, 7);
        TeWalkBy(*b, 7);
        EXPECT_EQ(a->style_run->start, b->style_run->start);
        EXPECT_EQ(a->next_style_run->start, b->next_style_run->start);
        EXPECT_EQ(a->par_run->start, b->par_run->start);
        EXPECT_EQ(a->next_par_run->start, b->next_par_run->start);
    }
    // Writes the remaining shifts into the blocks. The stored starts must then equal the twin's,
    // as they did when read with the shift pending.
    for (TeMemRef runs : {TeRecordOf(lazy).style_runs, TeRecordOf(lazy).par_runs})
        TeSettleBlock(runs);
    EXPECT_EQ(table(TeRecordOf(lazy).style_runs), table(TeRecordOf(exact).style_runs));
    TeDisposeRecord(lazy);
    TeDisposeRecord(exact);
}

} // namespace

// A replacement near the start of a long text that takes one run away and
// puts one back (a bold word deleted, the same word typed plain) leaves the
// shift of the runs after it pending: only the runs up to the edit are
// walked, and the rest read as shifted when asked.
TEST_F(TeRuns, AReplacementThatRemovesAndAddsRunsLeavesTheLaterRunsShiftPending)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "He says NAME again.\r";
    const TeMemRef record = NewTextRecord(text);
    // A paragraph is 20 characters long with the name at 8 to 12, so paragraph 1 has it at 28 to
    // 32.
    const auto name = [](std::int32_t paragraph) { return paragraph * 20 + 8; };
    for (std::int32_t p = 0; p < 200; ++p)
        SetAttribute(record, name(p), name(p) + 4, kTeAttrBold, 1);
    const TeMemRef runs = TeRecordOf(record).style_runs;
    // Nothing is pending from here on, so what TePeekBlockData shows later comes from the
    // replacement alone.
    TeSettleBlock(runs);
    const std::int32_t count = TeBlockCount(runs);
    // One plain run, a bold and a plain one for each of the 200 paragraphs, and the terminator
    // come to 402 entries.
    ASSERT_GE(count, 400);
    std::vector<std::int32_t> expected;
    for (std::int32_t i = 0; i < count; ++i)
        expected.push_back(TeRunView(runs).Start(i));
    // The second paragraph's bold name replaced by a longer plain one.
    const TeSelectPair range{name(1), name(1) + 4};
    TeDeleteText(record, &range, kTeDrawNone);
    const std::string longer = "NAMES";
    SetCaret(name(1));
    TeInsertText(record, reinterpret_cast<const std::uint8_t*>(longer.data()), 5, name(1), kTeInsertBlock, 0,
                 kTeDrawNone);
    std::int32_t from = 0;
    std::int32_t delta = 0;
    TePeekBlockData(runs, from, delta);
    EXPECT_LT(from, count / 4);
    // Four characters out and five in make one pending add of +1, which stands for both edits.
    EXPECT_EQ(delta, 1);
    // The bold run went: the runs after it read one character on.
    const TeRunView view(runs);
    ASSERT_EQ(view.Count(), count - 2);
    // The bold run is gone and the plain runs around it have become one, so entry i was entry i +
    // 2. Entry 5 was entry 7, at 68, and now reads 69. The terminator is left out.
    for (std::int32_t i = 5; i < view.Count() - 1; ++i)
        ASSERT_EQ(view.Start(i), expected[static_cast<std::size_t>(i + 2)] + 1) << i;
    TeDisposeRecord(record);
}
