// Style, paragraph and font pools: equality, fonts, masks, indents, the
// small-caps companion, applying records to runs and purging.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <cstring>
#include <sstream>
#include <string>

namespace {

// Each test gets a new record whose pools already hold an entry 0, so the first style, paragraph
// format or font a test adds has index 1.
class TePools : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        mRecord = NewRecord();
    }
    void TearDown() override
    {
        // The record goes before the fixture it was made in, the reverse of SetUp.
        TeDisposeRecord(mRecord);
        TeEngineFixture::TearDown();
    }

    TeDocRecord& R() { return TeRecordOf(mRecord); }
    std::int32_t StyleCount() { return TeBlockCount(R().style_records); }
    // The reference points into the pool itself. A purge renumbers entries, so look an entry up
    // again by its current index after each Apply.
    TeStyleRecord& StyleAt(std::int32_t i) { return *TeBlockPtr<TeStyleRecord>(R().style_records, i); }
    TeParInfo& ParAt(std::int32_t i) { return *TeBlockPtr<TeParInfo>(R().par_records, i); }

    TeStyleRecord PlainStyle(std::int32_t points)
    {
        TeStyleRecord style{};
        // Word 1 is the size in 16.16 fixed point, so the whole points go into the upper half.
        style.style_words[1] = points << 16;
        return style;
    }

    // "start:index" for each run, the terminator last.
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

    // Pretends the record holds text of this size: one run and the terminator.
    void SetTextSize(std::int32_t size)
    {
        R().text_size = size;
        // Entry 1 is the terminator only while the list has a single run, so the size must be set
        // before the first Apply. The terminator stands two past the text: at 12 for a size of 10.
        for (TeMemRef runs : {R().style_runs, R().par_runs})
            TeBlockPtr<TeRunEntry>(runs, 1)->start = size + 2;
    }

    static std::uint16_t ToTarget(TeApplyState& state, std::uint16_t)
    {
        // Ignores the index the run has now and answers the same target for each run, so an apply
        // replaces the old record instead of changing parts of it.
        return *static_cast<std::uint16_t*>(state.context);
    }

    // Runs the whole sequence for an edit: the run list is changed over the range, then
    // TeFinishApply tidies up. Entries left without uses are purged at that point, so indices a
    // test took earlier may have moved.
    void Apply(std::uint16_t index, std::int32_t start, std::int32_t end, bool paragraphs = false)
    {
        // The state points at the index parameter, which lives until both calls below are done.
        TeApplyState state{mRecord, paragraphs, start, end, 0, &index};
        TeApplyToRuns(paragraphs ? R().par_runs : R().style_runs, state, ToTarget, start, end);
        TeFinishApply(mRecord, state, kTeNoBlock, true, 0);
    }

    TeMemRef mRecord = kTeNoBlock;
};

TEST_F(TePools, EqualStyleAddedTwiceGivesTheSameIndex)
{
    TeStyleRecord style = PlainStyle(14);
    const std::uint16_t first = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, style);
    EXPECT_EQ(first, 1);
    // Adding an entry does not count as using it; the count rises when a run takes it.
    EXPECT_EQ(StyleAt(1).use_count, 0);
    EXPECT_NE(StyleAt(1).Proc(kTeStyleInit), 0u);
    TeStyleRecord again = PlainStyle(14);
    // The stored entry has had its procedures filled in and this one has not, yet the two count as
    // equal.
    EXPECT_EQ(TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, again), first);
    EXPECT_EQ(StyleCount(), 2);
}

TEST_F(TePools, PoolFlagsAndUseCountDoNotDecideEquality)
{
    TeStyleRecord a = PlainStyle(10);
    const std::uint16_t index = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, a);
    struct Case {
        const char* name;
        std::uint32_t poolFlags;
        std::int32_t useCount;
    };
    // Each case sets bookkeeping fields to values the stored entry does not have, among them a
    // negative use count, and must still find that entry.
    const Case cases[] = {{"useCount", 0, 17}, {"highFlags", 0xF000, 0}, {"both", 0x1000, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeStyleRecord b = PlainStyle(10);
        b.pool_flags = c.poolFlags;
        b.use_count = c.useCount;
        EXPECT_EQ(TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, b), index);
    }
    TeParInfo p{};
    p.left_indent = 5;
    const std::uint16_t par = TeFindOrAddParFormat(mRecord, kTeNoBlock, kTeReasonApplied, p);
    TeParInfo q = p;
    q.use_count = 9;
    EXPECT_EQ(TeFindOrAddParFormat(mRecord, kTeNoBlock, kTeReasonApplied, q), par);
    // Entry 0 and the one style: none of the three lookups added another.
    EXPECT_EQ(StyleCount(), 2);
}

TEST_F(TePools, FontsByName)
{
    TeFontRecord empty{};
    // A font without a name is refused with -1 and the pool keeps its single entry.
    EXPECT_EQ(TeAddFont(mRecord, empty), -1);
    EXPECT_EQ(TeBlockCount(R().font_records), 1);

    TeFontRecord counted{};
    // The first byte is the length and no zero byte is needed.
    counted.name[0] = 7;
    std::memcpy(counted.name + 1, "Courier", 7);
    const std::int16_t index = TeAddFont(mRecord, counted);
    EXPECT_EQ(index, 1);
    TeFontRecord zeroTerminated{};
    std::strcpy(reinterpret_cast<char*>(zeroTerminated.name), "Courier");
    // The flag says the name ends with a zero byte instead of starting with a length. Names are
    // compared by their text, so both forms find the same entry.
    zeroTerminated.font_flags = kTeFontNameCString;
    zeroTerminated.font_id = 1234; // other fields never decide
    EXPECT_EQ(TeAddFont(mRecord, zeroTerminated), index);
    TeFontRecord other = counted;
    // The alternate name does take part in the comparison, so this font gets an entry of its own.
    other.alternate_name[0] = 1;
    other.alternate_name[1] = 'x';
    EXPECT_EQ(TeAddFont(mRecord, other), 2);

    // A style without a font reads entry 0 and keeps its -1.
    TeStyleRecord style = PlainStyle(12);
    style.font_index = -1;
    TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, style);
    EXPECT_EQ(style.font_index, -1);
}

TEST_F(TePools, AttributeMaskRoundTrip)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::int16_t>> set;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"boldItalic", {{0, 1}, {1, 1}}, 0x3},
        {"amounts", {{12, 3}, {17, 75}}, (1u << 12) | (1u << 17)},
        {"top", {{31, -1}}, 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeStyleRecord style{};
        for (auto [index, value] : c.set)
            style.attributes[index] = value;
        EXPECT_EQ(TeMaskFromFlags(style), c.mask);
        TeStyleRecord unpacked{};
        TeFlagsFromMask(c.mask, unpacked);
        // A mask has one bit for each attribute, so amounts are lost on the way: 75 at index 17
        // comes back as -1. Only zero and not zero survive, and that is why the mask is the same
        // both times.
        for (int i = 0; i < kTeStyleAttributeCount; ++i)
            EXPECT_EQ(unpacked.attributes[i], style.attributes[i] != 0 ? -1 : 0) << i;
        EXPECT_EQ(TeMaskFromFlags(unpacked), c.mask);
    }
}

TEST_F(TePools, IndentsAreClamped)
{
    struct Case {
        const char* name;
        std::int32_t left, right, first;
        std::int32_t outLeft, outRight, outFirst;
    };
    // The first-line indent is relative to the left indent and may reach back to the edge at most:
    // with 30 on the left, -50 becomes -30, while -10 stays. In the last case the left indent
    // becomes 0 first, so nothing is left for the first line to hang into.
    const Case cases[] = {
        {"negativeLeft", -20, 0, 0, 0, 0, 0},
        {"negativeRight", 10, -5, 0, 10, 0, 0},
        {"firstBeforeEdge", 30, 0, -50, 30, 0, -30},
        {"hangingInside", 30, 0, -10, 30, 0, -10},
        {"both", -10, -10, -10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeParInfo par{};
        par.left_indent = c.left;
        par.right_indent = c.right;
        par.first_indent = c.first;
        const std::uint16_t index = TeFindOrAddParFormat(mRecord, kTeNoBlock, kTeReasonApplied, par);
        EXPECT_EQ(ParAt(index).left_indent, c.outLeft);
        EXPECT_EQ(ParAt(index).right_indent, c.outRight);
        EXPECT_EQ(ParAt(index).first_indent, c.outFirst);
    }
}

TEST_F(TePools, SheetIdsOfPlainRecordsAreNegated)
{
    TeParInfo plain{};
    plain.par_style_sheet_id = 3;
    const std::uint16_t made = TeFindOrAddParFormat(mRecord, kTeNoBlock, kTeReasonApplied, plain);
    // The sign tells the two kinds apart: a plain record that refers to sheet 3 stores -3, and the
    // sheet's own record stores 3.
    EXPECT_EQ(ParAt(made).par_style_sheet_id, -3);
    EXPECT_EQ(ParAt(made).use_count, 0);
    TeParInfo sheet{};
    sheet.par_style_sheet_id = 3;
    // The sheet flag only tells the pool how to add the record. It is not stored, while the 0x1000
    // beside it is kept.
    sheet.pool_flags = kTePoolSheet | 0x1000;
    const std::uint16_t index = TeFindOrAddParFormat(mRecord, kTeNoBlock, kTeReasonNewSheet, sheet);
    EXPECT_NE(index, made);
    EXPECT_EQ(ParAt(index).par_style_sheet_id, 3);
    // A sheet starts with a use of its own, where the plain record above started with none.
    EXPECT_EQ(ParAt(index).use_count, 1);
    EXPECT_EQ(ParAt(index).pool_flags, 0x1000u);
    // A plain record equal to one made from the sheet finds it.
    TeParInfo again{};
    again.par_style_sheet_id = 3;
    // The id passed in is 3 and the stored one is -3, so the sign has to be changed before the
    // comparison for this to match.
    EXPECT_EQ(TeFindOrAddParFormat(mRecord, kTeNoBlock, kTeReasonApplied, again), made);
    // The sheet keeps its own use through purges.
    SetTextSize(10);
    Apply(made, 0, 10, true);
    // Takes the plain record's last run away, so it is purged. The sheet moves from index 2 to 1,
    // kept only by its own use.
    Apply(0, 0, 10, true);
    EXPECT_EQ(TeBlockCount(R().par_records), 2);
    EXPECT_EQ(ParAt(1).par_style_sheet_id, 3);
}

TEST_F(TePools, SmallCapsCompanion)
{
    struct Case {
        const char* name;
        std::int32_t size;    // 16.16
        std::int16_t percent;
        std::int32_t companionPoints;
    };
    // Whole points times percent, rounded down: 13 at 75 % is 9.75 and gives 9. A value of -1
    // means on without an amount, and 12 points then give 9, as they do at 75 %.
    const Case cases[] = {
        {"defaultPercent12", 12 << 16, -1, 9},
        {"seventyFive12", 12 << 16, 75, 9},
        {"thirteen", 13 << 16, 75, 9},
        // The whole points are scaled: 11.5 pt at 90 % gives 9, not 10.
        {"fractionDropped", (11 << 16) | 0x8000, 90, 9},
        {"half", 20 << 16, 50, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeStyleRecord style{};
        style.style_words[1] = c.size;
        style.attributes[kTeAttrSmallCaps] = c.percent;
        // All caps, the merge sheet and the font id are set here so that the checks below can show
        // the companion drops them.
        style.attributes[kTeAttrAllCaps] = 1;
        style.attributes[kTeAttrMergeSheet] = 4;
        style.style_words[8] = 77;
        style.named_style = 2;
        const std::uint16_t index = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, style);
        const TeStyleRecord& main = StyleAt(index);
        // A negative link means there is no companion, and it would be no valid index for the next
        // line.
        ASSERT_GE(main.small_caps_style, 0);
        const TeStyleRecord companion = StyleAt(main.small_caps_style);
        EXPECT_EQ(companion.style_words[1], c.companionPoints << 16);
        EXPECT_EQ(companion.attributes[kTeAttrSmallCaps], c.percent);
        EXPECT_EQ(companion.attributes[kTeAttrAllCaps], 0);
        EXPECT_EQ(companion.attributes[kTeAttrMergeSheet], 0);
        EXPECT_EQ(companion.style_words[8], 0);
        EXPECT_EQ(companion.named_style, 2);
        // The companion has no companion itself, though it keeps the small-caps amount; otherwise
        // each one would call for another.
        EXPECT_EQ(companion.small_caps_style, -1);
        // Adding the same style again finds both entries.
        const std::int32_t count = StyleCount();
        TeStyleRecord again = style;
        // A link other than the stored one must not keep the style from being found.
        again.small_caps_style = 0;
        EXPECT_EQ(TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, again), index);
        EXPECT_EQ(StyleCount(), count);
    }
}

TEST_F(TePools, CompanionUsesFollowTheStyle)
{
    SetTextSize(10);
    TeStyleRecord style = PlainStyle(12);
    style.attributes[kTeAttrSmallCaps] = -1;
    const std::uint16_t index = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, style);
    const std::int32_t companion = StyleAt(index).small_caps_style;
    // One run uses the style, and its companion is counted along with it, since no run names the
    // companion directly.
    Apply(index, 2, 5);
    EXPECT_EQ(StyleAt(index).use_count, 1);
    EXPECT_EQ(StyleAt(companion).use_count, 1);
    Apply(0, 0, 10);
    // When the style loses its only run both uses end together, so the purge takes both entries
    // and leaves entry 0.
    EXPECT_EQ(StyleCount(), 1);

    TeStyleRecord sheet = PlainStyle(12);
    sheet.attributes[kTeAttrSmallCaps] = -1;
    sheet.style_sheet_id = 1;
    sheet.pool_flags = kTePoolSheet;
    const std::uint16_t sheetIndex = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonNewSheet, sheet);
    // The use a sheet holds for itself extends to its companion, which no run would otherwise keep
    // alive.
    EXPECT_EQ(StyleAt(sheetIndex).use_count, 1);
    EXPECT_EQ(StyleAt(StyleAt(sheetIndex).small_caps_style).use_count, 1);
}

TEST_F(TePools, ApplyingMidRunSplitsInThreeAndBackMerges)
{
    SetTextSize(10);
    TeStyleRecord bold = PlainStyle(12);
    bold.attributes[kTeAttrBold] = 1;
    const std::uint16_t b = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, bold);
    Apply(b, 3, 6);
    // The run 0..10 is cut into plain 0..3, bold 3..6 and plain again from 6; the terminator stays
    // at 12.
    EXPECT_EQ(Runs(), "0:0 3:1 6:0 12:0");
    // Entry 0 counts one use more than it has runs: the runs at 0 and 6 make two, and the count is
    // 3.
    EXPECT_EQ(StyleAt(0).use_count, 3);
    EXPECT_EQ(StyleAt(b).use_count, 1);
    EXPECT_EQ(TeGetChangeCount(mRecord), 1);

    // The same style again changes nothing.
    Apply(b, 3, 6);
    EXPECT_EQ(Runs(), "0:0 3:1 6:0 12:0");
    EXPECT_EQ(StyleAt(0).use_count, 3);
    EXPECT_EQ(StyleAt(b).use_count, 1);

    // Over the end of the bold run and beyond.
    TeStyleRecord italic = PlainStyle(12);
    italic.attributes[kTeAttrItalic] = 1;
    const std::uint16_t i = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, italic);
    // The range starts inside the bold run and ends in the plain one, so bold shrinks to 3..5 and
    // the plain run now starts at 8.
    Apply(i, 5, 8);
    EXPECT_EQ(Runs(), "0:0 3:1 5:2 8:0 12:0");
    EXPECT_EQ(StyleAt(b).use_count, 1);
    EXPECT_EQ(StyleAt(i).use_count, 1);

    // The runs become equal and are joined into one, and both styles, now without runs, leave the
    // pool.
    Apply(0, 0, 10);
    EXPECT_EQ(Runs(), "0:0 12:0");
    EXPECT_EQ(StyleCount(), 1);
    EXPECT_EQ(StyleAt(0).use_count, 2);
}

TEST_F(TePools, UnusedEntriesArePurgedAndRunsRenumbered)
{
    SetTextSize(9);
    std::uint16_t index[3];
    for (int n = 0; n < 3; ++n) {
        // An entry without users goes at the next purge, so each is used at once.
        TeStyleRecord style = PlainStyle(10 + n);
        index[n] = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, style);
        Apply(index[n], 3 * n, 3 * n + 3);
    }
    // Entry 0 has no run left but is still in the pool, so the added styles keep the indices 1 to
    // 3. The terminator takes the index of the last run.
    EXPECT_EQ(Runs(), "0:1 3:2 6:3 11:3");
    // The middle style loses its run to the last one and goes.
    Apply(index[2], 3, 6);
    // The runs at 3 and 6 now have the same style and are joined. Entry 2 is purged, so the last
    // style moves from 3 to 2 and the runs and the terminator are renumbered with it.
    EXPECT_EQ(Runs(), "0:1 3:2 11:2");
    EXPECT_EQ(StyleCount(), 3);
    EXPECT_EQ(StyleAt(2).style_words[1], 12 << 16);
    // The terminator carries this index too but does not count as a use; only the run at 3 does.
    EXPECT_EQ(StyleAt(2).use_count, 1);
}

TEST_F(TePools, ApplyingLooksOnlyWhereItChangedRunsAndLeavesThemAsAWholePurgeWould)
{
    // Scattered, overlapping and repeated applies of styles and paragraph
    // formats; after each, a whole-text purge must find nothing left to do.
    SetTextSize(400);
    std::uint16_t styles[4];
    for (int n = 0; n < 4; ++n) {
        TeStyleRecord style = PlainStyle(10 + n);
        styles[n] = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, style);
        // Each is used at once, or the next purge takes it.
        Apply(styles[n], 390 + 2 * n, 392 + 2 * n);
    }
    struct Step {
        int style;
        std::int32_t start, end;
    };
    const Step steps[] = {{0, 10, 20}, {1, 20, 30}, {0, 30, 40}, {1, 15, 35}, {0, 0, 400}, {2, 100, 200},
                          {2, 200, 300}, {3, 150, 250}, {2, 150, 250}, {0, 5, 6}, {0, 6, 7}, {1, 399, 400},
                          {3, 0, 1}, {0, 0, 400}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.start) + ".." + std::to_string(step.end));
        Apply(styles[step.style], step.start, step.end);
        // Apply looks only around the runs it changed. Its result is kept here to be compared with
        // a pass over the whole text, which must find no equal neighbours left to join.
        const std::string local = Runs();
        TeCompactRecords(mRecord, true, false);
        EXPECT_EQ(Runs(), local);
    }
    // The last step covers the whole text, so one run remains, with the terminator at 400 + 2.
    EXPECT_EQ(Runs(), "0:1 402:1");
}

TEST_F(TePools, PurgeKeepsTheInsertionStyleAndItsCompanion)
{
    TeStyleRecord style = PlainStyle(16);
    style.attributes[kTeAttrSmallCaps] = 50;
    // Puts the style into the pool and notes its index in the record. No run uses it, so that note
    // is all that can keep it through a purge.
    TeSetInsertionStyle(mRecord, &style, nullptr);
    const std::uint16_t insertion = R().insertion_style;
    EXPECT_NE(insertion, 0);
    TeStyleRecord unused = PlainStyle(30);
    TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, unused);
    TeApplyState state{mRecord, false, 0, 0, 0, nullptr};
    TePurgeRecords(mRecord, state);
    // Entry 0, the insertion style and its companion stay; the 30-point style, which nothing
    // refers to, is gone.
    EXPECT_EQ(StyleCount(), 3);
    // The index is read again from the record, since a purge may renumber it.
    const TeStyleRecord& kept = StyleAt(R().insertion_style);
    EXPECT_EQ(kept.style_words[1], 16 << 16);
    // Half of 16 points, which shows that the link to the companion still leads to the right
    // entry.
    EXPECT_EQ(StyleAt(kept.small_caps_style).style_words[1], 8 << 16);
}

TEST_F(TePools, RunsAtTheEndOfTheTextGo)
{
    SetTextSize(6);
    TeStyleRecord style = PlainStyle(20);
    const std::uint16_t index = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, style);
    Apply(index, 4, 6);
    // A style run that reaches the end of the text stays, and the terminator at 8 takes its index.
    EXPECT_EQ(Runs(), "0:0 4:1 8:1");
    // Without the final-paragraph attribute a paragraph run at the very end goes.
    TeParInfo par{};
    par.alignment = 1;
    const std::uint16_t centred = TeFindOrAddParFormat(mRecord, kTeNoBlock, kTeReasonApplied, par);
    // An empty range at the very end, after the last character. The run it makes is dropped again,
    // and the format goes with it.
    Apply(centred, 6, 6, true);
    EXPECT_EQ(Runs(true), "0:0 8:0");
    EXPECT_EQ(TeBlockCount(R().par_records), 1);
    TeRecordOf(mRecord).attributes |= kTeAttrFinalParagraph;
    TeParInfo again = par;
    // The format was purged above, so it is added anew. The attribute now lets its run stand at 6,
    // in front of the terminator at 8.
    Apply(TeFindOrAddParFormat(mRecord, kTeNoBlock, kTeReasonApplied, again), 6, 6, true);
    EXPECT_EQ(Runs(true), "0:0 6:1 8:1");
}

TEST_F(TePools, RecordsAtOffsetsAndUses)
{
    SetTextSize(10);
    TeStyleRecord style = PlainStyle(18);
    const std::uint16_t index = TeAddStyleRecord(mRecord, kTeNoBlock, kTeReasonApplied, style);
    Apply(index, 5, 10);
    struct Case {
        std::int32_t offset;
        std::int32_t run;
    };
    // A run includes its start, so 5 belongs to run 1 and 4 does not. Offsets beyond the text
    // still give the last real run, never the terminator, and negative ones give the first.
    const Case cases[] = {{0, 0}, {4, 0}, {5, 1}, {10, 1}, {11, 1}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(TeFindRun(R().style_runs, c.offset), c.run);
    }
    TeStyleRecord* at = TeGetStyleRecordAt(mRecord, 7);
    EXPECT_EQ(at->style_words[1], 18 << 16);
    // The lookup leaves the pool locked so that the pointer stays good; each such call needs its
    // own unlock.
    TeUnlockBlock(R().style_records);
    std::uint16_t s = 0;
    // Starts at a value other than the expected 0, so the check shows that it was really written.
    std::uint16_t p = 9;
    TeUseRecordsAt(mRecord, 7, s, &p, true);
    EXPECT_EQ(s, index);
    EXPECT_EQ(p, 0);
    // One use from the run at 5 and one added by TeUseRecordsAt. The paragraph format below is
    // entry 0, with one use beyond its runs, which makes 3.
    EXPECT_EQ(StyleAt(index).use_count, 2);
    TeParInfo* par = TeGetParFormatAt(mRecord, 0);
    EXPECT_EQ(par->use_count, 3);
    TeUnlockBlock(R().par_records);
}

TEST(TeStyleRecords, MaskedCompareAndCopy)
{
    TeStyleRecord a{};
    TeStyleRecord b{};
    a.attributes[3] = 1;
    a.class_bits = 0x20;
    b = a;
    b.attributes[3] = 2;
    b.style_words[1] = 14 << 16;
    TeStyleRecord mask{};
    TeFillStyle(mask, 0xFF);
    // With a last argument of 0 the compare narrows a mask that is already filled: fields that
    // differ are cleared, equal ones keep their bits.
    TeCompareRecords(&a, &b, &mask, kTeStyleKind, 0);
    EXPECT_EQ(mask.attributes[3], 0);
    EXPECT_EQ(mask.style_words[1], 0);
    EXPECT_EQ(mask.class_bits, 0xFFFFFFFFu);
    EXPECT_EQ(mask.use_count, -1); // outside the comparable part: untouched

    TeStyleRecord any{};
    // With 1 it works the other way round, from an empty mask, and sets the bits of the fields
    // that are equal.
    TeCompareRecords(&a, &b, &any, kTeStyleKind, 1);
    EXPECT_EQ(any.class_bits, 0xFFFFFFFFu);
    EXPECT_EQ(any.attributes[3], 0);

    TeStyleRecord target = a;
    TeStyleRecord only{};
    only.style_words[1] = -1;
    // Copies the size alone, so the attribute that differs stays 1. The result says whether the
    // target changed, which is why the same copy below answers false.
    EXPECT_TRUE(TeCopyMasked(&target, &b, &only, kTeStyleKind));
    EXPECT_EQ(target.style_words[1], 14 << 16);
    EXPECT_EQ(target.attributes[3], 1);
    EXPECT_FALSE(TeCopyMasked(&target, &b, &only, kTeStyleKind));

    EXPECT_TRUE(TeMaskedEqual(&target, &b, &only, nullptr, kTeStyleKind));
    // Without a mask the whole comparable part counts, and attribute 3 still differs.
    EXPECT_FALSE(TeMaskedEqual(&target, &b, nullptr, nullptr, kTeStyleKind));
    // With no second record the question becomes whether anything is set: true for the mask with
    // one word, false for a zeroed style.
    EXPECT_TRUE(TeMaskedEqual(&only, nullptr, nullptr, nullptr, kTeStyleKind));
    TeStyleRecord zero{};
    EXPECT_FALSE(TeMaskedEqual(&zero, nullptr, nullptr, nullptr, kTeStyleKind));
    EXPECT_TRUE(TeCompareWords(&a, &a, kTeStyleKind));
    EXPECT_FALSE(TeCompareWords(&a, &b, kTeStyleKind));

    TeFontRecord f1{};
    TeFontRecord f2{};
    f1.name[0] = 2;
    f1.name[1] = 'A';
    f1.name[2] = 'B';
    std::strcpy(reinterpret_cast<char*>(f2.name), "AB");
    f2.font_flags = kTeFontNameCString;
    TeFontRecord fontMask{};
    TeCompareRecords(&f1, &f2, &fontMask, kTeFontKind, 1);
    // The names are stored differently, one by length and one with a zero byte, but their text is
    // equal, so all 64 bytes of the name are marked as equal. The flags do differ and stay 0.
    EXPECT_EQ(fontMask.name[0], 0xFF);
    EXPECT_EQ(fontMask.name[63], 0xFF);
    EXPECT_EQ(fontMask.font_flags, 0);
    EXPECT_EQ(fontMask.font_id, -1);
}

TEST(TeStyleRecords, StoredWordClasses)
{
    EXPECT_EQ(TeClassifyStoredWord(0x10000001), 1);
    EXPECT_EQ(TeClassifyStoredWord(0x00100001), 3);
    EXPECT_EQ(TeClassifyStoredWord(0x00000100), 2);
    // The lowest eight bits do not matter here: 0x100000FF passes with all of them set, while the
    // next bit alone fails.
    EXPECT_TRUE(TeLowBitsClear(0x100000FF));
    EXPECT_FALSE(TeLowBitsClear(0x00000100));
}

} // namespace
