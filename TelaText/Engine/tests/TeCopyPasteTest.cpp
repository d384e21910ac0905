// Copy and paste of records: scraps of one or several ranges, pasting with
// or without formats, cutting, and the plain text of ranges.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Edit/TeCopyPaste.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class TeCopyPasteTest : public TeEngineFixture {
protected:
    // Passes the record through, so that a copy can be wrapped where it is made. A failed copy is
    // not listed in mRecords and reaches the test's own check as kTeNoBlock.
    TeMemRef Keep(TeMemRef record)
    {
        if (record != kTeNoBlock)
            mRecords.push_back(record);
        return record;
    }
    // A scrap without a range list gives an empty result; the loop tests for the list before it
    // asks for its count.
    static std::vector<std::pair<std::int32_t, std::int32_t>> RangeList(TeMemRef scrap)
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        const TeMemRef list = TeRecordOf(scrap).range_list;
        for (std::int32_t i = 0; list != kTeNoBlock && i < TeBlockCount(list); ++i)
            out.emplace_back(TeBlockPtr<TeSelectPair>(list, i)->start, TeBlockPtr<TeSelectPair>(list, i)->end);
        return out;
    }
    static bool BoldAt(TeMemRef record, std::int32_t offset)
    {
        // The style is reached by a pointer into the record's style block, which has to be
        // unlocked again afterwards. The attribute is therefore read into a local first, and the
        // pointer is not used after the unlock.
        const bool bold = TeGetStyleRecordAt(record, offset)->attributes[kTeAttrBold] != 0;
        TeUnlockBlock(TeRecordOf(record).style_records);
        return bold;
    }
};

TEST_F(TeCopyPasteTest, ACaretCopiesNothing)
{
    const TeMemRef record = Record("some text");
    TeSetSelectRange(record, 3, 3, 0, false);
    // A null range means the record's own selection, here the caret at 3. The empty pair below
    // takes the other way in and must give the same answer.
    EXPECT_EQ(TeCopySelection(record, nullptr), kTeNoBlock);
    const TeSelectPair empty{4, 4};
    EXPECT_EQ(TeCopySelection(record, &empty), kTeNoBlock);
}

TEST_F(TeCopyPasteTest, TwoRangesCopyOneAfterTheOtherAndPasteWithTheirGap)
{
    const TeMemRef record = Record("0123456789abcdefghij");
    TeSetSelectRange(record, 2, 7, 0, false);
    TeSetSelectRange(record, 12, 15, kTeModAddRange, false);
    const TeMemRef scrap = Keep(TeCopySelection(record, nullptr));
    ASSERT_NE(scrap, kTeNoBlock);
    EXPECT_EQ(TextOf(scrap), "23456cde");
    // The scrap's text holds the ranges with no gap, so their places are kept beside it, counted
    // from the first range's start at 2: 12..15 becomes 10..13.
    EXPECT_EQ(RangeList(scrap), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 5}, {10, 13}}));

    const TeMemRef target = Record(std::string(200, 'x'));
    TePasteRecord(target, scrap, 100, kTePasteWithFormats, kTeDrawNone);
    const std::string text = TextOf(target);
    // Eight bytes are added and the gap is not filled with new ones: 105..110 holds x's that were
    // in the target already, and "cde" follows at 100 + 10. The size is asserted first because
    // substr throws when it starts past the end.
    ASSERT_EQ(text.size(), 208u);
    EXPECT_EQ(text.substr(100, 5), "23456");
    EXPECT_EQ(text.substr(110, 3), "cde");
}

TEST_F(TeCopyPasteTest, PasteModesKeepTheFollowingOrTheInsertionStyle)
{
    const TeMemRef source = Record("XY");
    const TeSelectPair all{0, 2};
    const TeMemRef plain = Keep(TeCopySelection(source, &all));
    ASSERT_NE(plain, kTeNoBlock);

    struct Case {
        const char* name;
        std::int16_t mode;
        bool pastedBold;
    };
    const Case cases[] = {
        {"with the scrap's formats", kTePasteWithFormats, false},
        {"text only, in the insertion style", kTePasteTextOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef target = Record("bold plain");
        SetAttribute(target, 0, 4, kTeAttrBold, 1);
        // The caret is put behind the bold word before pasting. With text only, XY takes the bold
        // style found there; with formats it keeps the scrap's plain one. Offset 7, the p of
        // "plain", stays plain either way.
        TeSetSelectRange(target, 4, 4, 0, false);
        TePasteRecord(target, plain, 4, c.mode, kTeDrawNone);
        EXPECT_EQ(TextOf(target), "boldXY plain");
        EXPECT_TRUE(BoldAt(target, 0));
        EXPECT_EQ(BoldAt(target, 4), c.pastedBold);
        EXPECT_FALSE(BoldAt(target, 7));
    }
}

TEST_F(TeCopyPasteTest, APasteReplacesTheSelectionAndAnEmptyOneOnlyCounts)
{
    const TeMemRef source = Record("new");
    const TeSelectPair all{0, 3};
    const TeMemRef scrap = Keep(TeCopySelection(source, &all));
    const TeMemRef target = Record("an old word");
    TeSetSelectRange(target, 3, 6, 0, false);
    // kTeSelectionStart in place of an offset makes the paste replace the selection, so "old" at
    // 3..6 goes away.
    TePasteRecord(target, scrap, kTeSelectionStart, kTePasteWithFormats, kTeDrawNone);
    EXPECT_EQ(TextOf(target), "an new word");

    const TeMemRef empty = Keep(TeNewEmptyRecord(mGlobals));
    const std::int32_t counter = TeGetChangeCount(target);
    TePasteRecord(target, empty, 2, kTePasteWithFormats, kTeDrawNone);
    EXPECT_EQ(TextOf(target), "an new word");
    // Even a paste that inserts nothing counts as a change, so the counter cannot be read as proof
    // that the text differs.
    EXPECT_EQ(TeGetChangeCount(target), counter + 1);
}

TEST_F(TeCopyPasteTest, CuttingCopiesThenDeletes)
{
    const TeMemRef record = Record("keep cut keep");
    const std::int32_t counter = TeGetChangeCount(record);
    const TeSelectPair range{5, 9};
    const TeMemRef cut = Keep(TeCutToRecord(record, &range, kTeDrawNone));
    ASSERT_NE(cut, kTeNoBlock);
    EXPECT_EQ(TextOf(cut), "cut ");
    EXPECT_EQ(TextOf(record), "keep keep");
    // Copying and deleting together count as one change.
    EXPECT_EQ(TeGetChangeCount(record), counter + 1);

    // Without memory for the copy nothing is cut.
    mPlatform.allocationsLeft = 0;
    const TeSelectPair again{0, 4};
    EXPECT_EQ(TeCutToRecord(record, &again, kTeDrawNone), kTeNoBlock);
    mPlatform.allocationsLeft = -1;
    EXPECT_EQ(TextOf(record), "keep keep");
}

TEST_F(TeCopyPasteTest, PlainTextLeavesOutHiddenRunsWithTheirFilter)
{
    const TeMemRef record = Record("shown hidden shown");
    Hide(record, 6, 13);
    TeSetAttributes(record, TeGetAttributes(record) | kTeAttrHiddenText);
    const TeSelectPair all{0, TeGetTextSize(record)};
    struct Case {
        const char* name;
        std::int16_t filter;
        std::string expected;
    };
    const Case cases[] = {
        {"everything", 0, "shown hidden shown"},
        {"not hidden", 3, "shown shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef bytes = TeCopyText(record, &all, c.filter);
        ASSERT_NE(bytes, kTeNoBlock);
        // The string is built from the block's count, which covers the text bytes and no
        // terminator.
        EXPECT_EQ(std::string(TeBlockPtr<char>(bytes), TeBlockPtr<char>(bytes) + TeBlockCount(bytes)), c.expected);
        TeDisposeBlock(bytes);
    }
}

} // namespace

namespace {

// Writes each run as start:index. With the index included, a purge that merges no runs but
// renumbers the style records would show as well.
std::string RunsOf(TeMemRef runs)
{
    std::string out;
    for (std::int32_t i = 0; i < TeBlockCount(runs); ++i) {
        const TeRunEntry& run = *TeBlockPtr<TeRunEntry>(runs, i);
        out += std::to_string(run.start) + ":" + std::to_string(run.index) + " ";
    }
    return out;
}

} // namespace

TEST_F(TeCopyPasteTest, PastesAndDeletionsMergeRunsOnlyWhereTheyChangedThemAsAWholePurgeWould)
{
    // A styled text of paragraphs; each paste and deletion leaves the runs
    // a whole-text purge finds nothing more to do in.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + " of text\r";
    const TeMemRef target = Record(text);
    const std::int32_t size = TeGetTextSize(target);
    for (std::int32_t at = 0; at + 6 < size; at += 17)
        SetAttribute(target, at, at + 6, (at / 17) % 2 == 0 ? kTeAttrBold : kTeAttrItalic, 1);
    const TeSelectPair centred{40, 120};
    Paragraphs(target, &centred, [](TeParInfo& p, TeParInfo& m) {
        p.alignment = 1;
        m.alignment = -1;
    });
    const TeMemRef source = Record("A bold\rpiece");
    SetAttribute(source, 2, 6, kTeAttrBold, 1);
    const TeSelectPair all{0, 12};
    const TeMemRef scrap = Keep(TeCopySelection(source, &all));
    ASSERT_NE(scrap, kTeNoBlock);
    struct Step {
        const char* name;
        bool paste;
        std::int32_t start, end;
    };
    // The steps run in order on one text, so their offsets count what earlier steps did: the text
    // starts with 470 bytes and the scrap adds 12, which puts "paste at the end" at 506. -2 stands
    // for the end of the text at that moment.
    const Step steps[] = {
        {"paste inside a bold run", true, 3, 3},       {"paste between runs", true, 17, 17},
        {"paste in a centred paragraph", true, 60, 60}, {"paste at the end", true, -2, -2},
        {"delete a whole bold run", false, 17, 23},     {"delete across paragraphs", false, 30, 90},
        {"delete the first pasted piece", false, 3, 15}, {"paste at the start", true, 0, 0},
        {"delete to the end", false, 200, -2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::int32_t end = TeGetTextSize(target);
        const std::int32_t start = step.start == -2 ? end : step.start;
        if (step.paste) {
            TePasteRecord(target, scrap, start, kTePasteWithFormats, kTeDrawNone);
        } else {
            const TeSelectPair range{start, step.end == -2 ? end : step.end};
            TeDeleteText(target, &range, kTeDrawNone);
        }
        const std::string styles = RunsOf(TeRecordOf(target).style_runs);
        const std::string pars = RunsOf(TeRecordOf(target).par_runs);
        // The runs were noted before this purge. If the paste or deletion had left two equal
        // neighbours unmerged, the purge would join them and the strings would differ.
        TeCompactRecords(target, true, true);
        EXPECT_EQ(RunsOf(TeRecordOf(target).style_runs), styles);
        EXPECT_EQ(RunsOf(TeRecordOf(target).par_runs), pars);
    }
}

TEST_F(TeCopyPasteTest, APasteIntoATextHoldingUnusedStylesKeepsEveryRunsStyle)
{
    // Typing styles left unused are purged while the pasted runs are set;
    // a style met again further on must still be the one it was mapped to.
    const TeMemRef source = Record("aXbXcXd");
    for (std::int32_t at : {1, 3, 5})
        SetAttribute(source, at, at + 1, kTeAttrBold, 1);
    const TeSelectPair all{0, 7};
    const TeMemRef scrap = Keep(TeCopySelection(source, &all));
    ASSERT_NE(scrap, kTeNoBlock);
    const TeMemRef target = Record("");
    for (int attribute : {kTeAttrItalic, kTeAttrUnderline}) {
        // The style is copied out and the block unlocked before the insertion style is set, so no
        // pointer into the style records is held while that call may add one.
        TeStyleRecord style = *TeGetStyleRecordAt(target, 0);
        TeUnlockBlock(TeRecordOf(target).style_records);
        style.attributes[attribute] = 1;
        TeSetInsertionStyle(target, &style, nullptr);
    }
    TePasteRecord(target, scrap, 0, kTePasteWithFormats, kTeDrawNone);
    ASSERT_EQ(TextOf(target), "aXbXcXd");
    for (std::int32_t at = 0; at < 7; ++at) {
        SCOPED_TRACE(at);
        // The X's stand at the odd offsets and are the bold ones, so plain and bold alternate and
        // both styles are met again several times during the paste.
        EXPECT_EQ(BoldAt(target, at), at % 2 == 1);
    }
}
