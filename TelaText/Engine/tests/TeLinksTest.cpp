// Text links: long names, following edits, removal with the text, finding
// by name and point, the span a state change redraws, the second list, the
// procedures of both lists and the packed form.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Edit/TeLinks.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TePack.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Edit/TeTrack.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives the link calls on small records and checks the outcome through the queries, the raw link
// blocks and two recorders. The fixture registers a link procedure that logs its calls in one
// file-wide list, while one test puts a draw procedure into a style to log drawn offsets in
// another. Both lists are emptied before each test, so what a test finds there is its own. A link
// list holds one entry more than it has links, which is why the expected block counts are one
// higher than the links added.
std::vector<std::pair<std::int16_t, std::int32_t>> gCalls;
// A plain function has no access to the test object, so the calls go into the file-wide list. It
// keeps the verb and the start and answers 0.
std::int32_t RecordingLink(TeMemRef, void*, std::int16_t verb, std::int32_t start, void*)
{
    gCalls.emplace_back(verb, start);
    return 0;
}

std::vector<std::int32_t> gDrawn;
// Takes the place of real drawing and keeps just the start of a segment. The length is dropped, so
// a test can bound where segments begin but not where they end.
void RecordSegment(TeMemRef, TeWalker*, const std::uint8_t*, std::int32_t offset, std::int32_t, const TeDrawPosition*,
                   std::int32_t, std::int16_t)
{
    gDrawn.push_back(offset);
}

class TeLinksTest : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        // The lists outlive a test object, so leftovers from an earlier test would break the
        // checks for an empty list.
        gCalls.clear();
        gDrawn.clear();
        mProc = TeProcTable::Register<TeLinkProc>(RecordingLink);
    }
    // A miss is recorded as a failure but does not stop the test, since a function that returns a
    // value cannot use the ASSERT macros.
    TeLinkRecord LinkAt(TeMemRef record, std::int32_t offset)
    {
        TeLinkRecord link{};
        EXPECT_TRUE(TeGetLink(record, offset, false, &link));
        return link;
    }

    TeProcId mProc = 0;
};

TEST_F(TeLinksTest, ANewRecordHasNoLinks)
{
    const TeMemRef record = Record("some text");
    // Offset 9 is the position after the last character and is asked as well.
    for (std::int32_t o = 0; o <= 9; ++o)
        EXPECT_FALSE(TeIsInLink(record, o));
}

TEST_F(TeLinksTest, NamesOfSixtyFourBytesGoIntoABlock)
{
    const TeMemRef record = Record("0123456789");
    // 63 characters and the closing zero make 64 bytes and stay in the link record; one character
    // more moves the name to a block of its own.
    const std::string shortName(63, 's');
    const std::string longName(64, 'l');
    const TeSelectPair first{0, 3};
    const TeSelectPair second{5, 8};
    TeAddLink(record, &first, shortName.c_str(), nullptr, mProc, nullptr, false);
    TeAddLink(record, &second, longName.c_str(), nullptr, mProc, nullptr, false);
    EXPECT_EQ(LinkAt(record, 1).long_name, kTeNoBlock);
    EXPECT_NE(LinkAt(record, 6).long_name, kTeNoBlock);
    char name[100] = {};
    EXPECT_TRUE(TeGetLinkName(record, 6, name, sizeof(name)));
    EXPECT_EQ(std::string(name), longName);
    // A buffer of 10 bytes gets 9 characters and the closing zero, so a long name is cut and still
    // terminated.
    EXPECT_TRUE(TeGetLinkName(record, 1, name, 10));
    EXPECT_EQ(std::string(name), std::string(9, 's'));
    // Offset 4 lies in the gap between the links at 0 to 3 and 5 to 8, so there is no name to
    // give.
    EXPECT_FALSE(TeGetLinkName(record, 4, name, sizeof(name)));
}

TEST_F(TeLinksTest, LinksFollowEditsAndGoWithTheirText)
{
    const TeMemRef record = Record("0123456789");
    const TeSelectPair range{4, 7};
    TeAddLink(record, &range, "link", nullptr, mProc, nullptr, false);
    // Two characters put in before the link move it whole, from 4-7 to 6-9.
    Insert(record, "ab", 2);
    EXPECT_EQ(LinkAt(record, 7).start, 6);
    // Offset 7 is now inside the link, so the insertion stretches it from 6-9 to 6-11.
    Insert(record, "cd", 7);
    EXPECT_EQ(LinkAt(record, 7).end, 11);
    const TeSelectPair before{0, 2};
    // Deleting two characters ahead of the link shifts it back to 4-9. Its own text is untouched,
    // so the procedure must not have been called so far.
    TeDeleteText(record, &before, kTeDrawNone);
    EXPECT_EQ(LinkAt(record, 4).start, 4);
    EXPECT_EQ(LinkAt(record, 4).end, 9);
    EXPECT_TRUE(gCalls.empty());
    // The range covers the link at 4-9 with a margin on both sides. The removal is reported with
    // 3, the offset where the deleted text began, and not with the link's own start.
    const TeSelectPair all{3, 10};
    TeDeleteText(record, &all, kTeDrawNone);
    EXPECT_FALSE(TeIsInLink(record, 3));
    EXPECT_EQ(gCalls, (std::vector<std::pair<std::int16_t, std::int32_t>>{{kTeLinkRemoved, 3}}));
    // With the last link gone one entry still remains, so an empty list is not a block of count 0.
    EXPECT_EQ(TeBlockCount(TeRecordOf(record).link_list_a), 1);
}

TEST_F(TeLinksTest, AChangedLinkTakesItsNewTextAndName)
{
    const TeMemRef record = Record("see here please");
    const TeSelectPair range{4, 8};
    TeAddLink(record, &range, "old", nullptr, mProc, nullptr, false);
    // The null range keeps the link where it is, and the 0 leaves its procedure alone. The new
    // text has five characters for the old four, so the end goes from 8 to 9.
    TeChangeLink(record, 5, nullptr, "new", "there", 0, nullptr, false);
    EXPECT_EQ(TextOf(record), "see there please");
    const TeLinkRecord link = LinkAt(record, 5);
    EXPECT_EQ(link.start, 4);
    EXPECT_EQ(link.end, 9);
    EXPECT_EQ(std::string(link.name), "new");
    EXPECT_EQ(link.procedure, mProc);
    // Still one link and the extra entry: the change replaced the link and did not add a second.
    EXPECT_EQ(TeBlockCount(TeRecordOf(record).link_list_a), 2);
    TeRemoveLink(record, 5, false);
    EXPECT_FALSE(TeIsInLink(record, 5));
}

TEST_F(TeLinksTest, FindingByNameWithAndWithoutPrefix)
{
    const TeMemRef record = Record("see chapter one and chapter two");
    const TeSelectPair one{4, 15};
    const TeSelectPair two{20, 31};
    TeAddLink(record, &one, "Chapter One", nullptr, mProc, nullptr, false);
    TeAddLink(record, &two, "chapter two", nullptr, mProc, nullptr, false);
    std::int32_t end = 0;
    // The fifth argument lets upper and lower case differ, and the sixth accepts a name that
    // merely begins with the text given. The result is the start of the link, with its end stored
    // through the pointer.
    EXPECT_EQ(TeFindLinkByName(record, 0, &end, "chapter t", false, true, false), 20);
    EXPECT_EQ(end, 31);
    EXPECT_EQ(TeFindLinkByName(record, 0, &end, "chapter t", false, false, false), -1);
    EXPECT_EQ(TeFindLinkByName(record, 0, &end, "chapter one", true, false, false), 4);
    EXPECT_EQ(TeFindLinkByName(record, 0, &end, "chapter one", false, false, false), -1);
    // Both names begin with the word when case is ignored, but the search starts at 5, past the
    // first link's start at 4, so the second link is found.
    EXPECT_EQ(TeFindLinkByName(record, 5, &end, "Chapter", true, true, false), 20);
}

TEST_F(TeLinksTest, AStateChangeRedrawsOnlyTheChangedLinks)
{
    const TeMemRef record = Record("first line\rsecond line\rthird line\rfourth line");
    TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records)->Proc(kTeStyleDraw) =
        TeProcTable::Register<TeStyleDrawProc>(RecordSegment);
    // The lines begin at 0, 11, 23 and 34, so these links sit at the starts of the second and
    // third lines.
    const TeSelectPair a{11, 17};
    const TeSelectPair b{23, 28};
    TeAddLink(record, &a, "a", nullptr, mProc, nullptr, false);
    TeAddLink(record, &b, "b", nullptr, mProc, nullptr, false);
    TeSetLinkState(record, kTeSelectionStart, 2, true);
    // Must stop the test here when nothing was drawn, because the next lines dereference the
    // smallest and largest element.
    ASSERT_FALSE(gDrawn.empty());
    // The bounds are those of the two lines with links: no segment may start in the first line,
    // before 11, or in the fourth, from 34 on.
    EXPECT_GE(*std::min_element(gDrawn.begin(), gDrawn.end()), 11);
    EXPECT_LT(*std::max_element(gDrawn.begin(), gDrawn.end()), 34);
    EXPECT_EQ(LinkAt(record, 12).current_style, LinkAt(record, 12).state_styles[2]);
    // Nothing changes, nothing is drawn.
    gDrawn.clear();
    TeSetLinkState(record, kTeSelectionStart, 2, true);
    EXPECT_TRUE(gDrawn.empty());
}

TEST_F(TeLinksTest, TheSecondListChangesFindsByPointAndHasOneState)
{
    const TeMemRef record = Record("0123456789");
    const TeSelectPair range{2, 5};
    TeAddSecondLink(record, &range, "note", 0, 0, false);
    const TeSelectPair moved{6, 9};
    // The offset 3 names the link to change; the new range then moves it from 2-5 to 6-9, and the
    // old place must no longer answer.
    TeChangeSecondLink(record, 3, &moved, "memo", 0, 0, false);
    EXPECT_FALSE(TeIsInSecondLink(record, 3));
    EXPECT_TRUE(TeIsInSecondLink(record, 7));
    char name[16] = {};
    EXPECT_TRUE(TeGetSecondLinkName(record, 7, name, sizeof(name)));
    EXPECT_EQ(std::string(name), "memo");
    // The two lists are separate: the first has nothing at 7 although the second has a link there.
    EXPECT_FALSE(TeGetLinkName(record, 7, name, sizeof(name)));

    TeRect inside{};
    TeCharRect(record, 7, true, false, inside);
    // A point holds the vertical coordinate first. The middle of character 7 is hit, and the
    // answer is 6, the start of the link and not the character's offset.
    const TePoint onMemo{(inside.top + inside.bottom) / 2, (inside.left + inside.right) / 2};
    EXPECT_EQ(TeSecondLinkAtPoint(record, onMemo), 6);
    EXPECT_EQ(TeLinkAtPoint(record, onMemo), -1);
    TeRect before{};
    TeCharRect(record, 1, true, false, before);
    EXPECT_EQ(TeSecondLinkAtPoint(record, TePoint{(before.top + before.bottom) / 2, before.left + 1}), -1);

    TeLinkRecord link{};
    ASSERT_TRUE(TeGetSecondLink(record, 7, false, &link));
    const std::int16_t shown = link.state_styles[0];
    // State 2 would select another style in the first list; here the current style must stay that
    // of state 0.
    TeSetSecondLinkState(record, kTeSelectionStart, 2, false);
    ASSERT_TRUE(TeGetSecondLink(record, 7, false, &link));
    EXPECT_EQ(link.current_style, shown);
}

TEST_F(TeLinksTest, SettingTheProceduresReachesEveryEntry)
{
    const TeMemRef record = Record("0123456789");
    const TeSelectPair first{0, 3};
    const TeSelectPair second{5, 8};
    TeAddLink(record, &first, "a", nullptr, 0, nullptr, false);
    TeAddSecondLink(record, &second, "b", 0, 0, false);
    TeSetLinkProcs(record, mProc, mProc);
    for (const TeMemRef list : {TeRecordOf(record).link_list_a, TeRecordOf(record).link_list_b}) {
        ASSERT_EQ(TeBlockCount(list), 2);
        // The loop also visits the entry that is not a link, so the procedure has to be set there
        // too.
        for (std::int32_t i = 0; i < TeBlockCount(list); ++i)
            EXPECT_EQ(TeBlockPtr<TeLinkRecord>(list, i)->procedure, mProc);
    }
    // Zero means a different thing for each list: the first gets the default link procedure, the
    // second the one that does nothing.
    TeSetLinkProcs(record, 0, 0);
    EXPECT_EQ(TeBlockPtr<TeLinkRecord>(TeRecordOf(record).link_list_a, 1)->procedure,
              TeProcTable::Register<TeLinkProc>(TeDefaultLinkProc));
    EXPECT_EQ(TeBlockPtr<TeLinkRecord>(TeRecordOf(record).link_list_b, 0)->procedure, kTeNoOp);
}

TEST_F(TeLinksTest, PackedLinksReadBackWithNamesAndStyles)
{
    const TeMemRef record = Record("0123456789");
    const std::string longName(64, 'l');
    const TeSelectPair first{0, 3};
    const TeSelectPair second{5, 8};
    TeAddLink(record, &first, "intro", nullptr, mProc, nullptr, false);
    TeAddLink(record, &second, longName.c_str(), nullptr, mProc, nullptr, false);
    // Changes the state of the second link before packing, so the comparison of current styles
    // covers a link that is not in its first state.
    TeSetLinkState(record, 6, 1, false);

    const TeMemRef packed = TeNewBlock(mMemory, 1, 0, 0, false);
    TePackCursor write{};
    TeUnpackInit(write, packed, 0);
    std::int32_t bytes = 0;
    const std::int32_t count = TePackLinks(write, TeRecordOf(record).link_list_a, &bytes);
    // The writing cursor is finished before a second cursor opens the same block for reading.
    TePackFinish(write);
    EXPECT_EQ(count, 3);
    // 88 bytes for each of three entries make 264; the separate 64-byte name adds nothing to this
    // figure.
    EXPECT_EQ(bytes, 3 * 88);

    const TeMemRef copy = Record("0123456789");
    TePackCursor read{};
    TeUnpackInit(read, packed, 0);
    // The procedure comes from the caller, and the entries read are checked against that id
    // further down.
    TeUnpackLinks(copy, read, mProc, count, TeRecordOf(copy).link_list_a);
    TeUnlockFully(packed);
    ASSERT_EQ(TeBlockCount(TeRecordOf(copy).link_list_a), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TeLinkRecord a = *TeBlockPtr<TeLinkRecord>(TeRecordOf(record).link_list_a, i);
        const TeLinkRecord b = *TeBlockPtr<TeLinkRecord>(TeRecordOf(copy).link_list_a, i);
        EXPECT_EQ(b.start, a.start);
        EXPECT_EQ(b.end, a.end);
        EXPECT_EQ(b.current_style, a.current_style);
        EXPECT_TRUE(std::equal(a.state_styles, a.state_styles + 3, b.state_styles));
        EXPECT_EQ(b.procedure, mProc);
        // Block references belong to their own record, so only the presence of a long name is
        // compared; the text is read through the name query below.
        EXPECT_EQ(b.long_name != kTeNoBlock, a.long_name != kTeNoBlock);
    }
    char name[100] = {};
    EXPECT_TRUE(TeGetLinkName(copy, 1, name, sizeof(name)));
    EXPECT_EQ(std::string(name), "intro");
    EXPECT_TRUE(TeGetLinkName(copy, 6, name, sizeof(name)));
    EXPECT_EQ(std::string(name), longName);

    // More entries than were packed: the data runs out and is refused.
    TePackCursor shortRead{};
    TeUnpackInit(shortRead, packed, 0);
    // Stays 0 if no failure is thrown, so the check after the handler catches a read that wrongly
    // succeeds.
    std::int32_t status = 0;
    try {
        TeFailFrame frame(mMemory);
        TeUnpackLinks(copy, shortRead, mProc, count + 1, TeRecordOf(copy).link_list_a);
    } catch (const TeFailure& failure) {
        status = failure.Status();
    }
    // The failed read leaves the block to the test, which unlocks it before disposing of it.
    TeUnlockFully(packed);
    EXPECT_NE(status, 0);
    TeDisposeBlock(packed);
}

} // namespace
