// Text links: long names, following edits, removal with the text, finding
// by name and the span a state change redraws.
#include "TeTestPlatform.h"

#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeInsert.h"
#include "TelaText/Engine/TeLinkRecord.h"
#include "TelaText/Engine/TeLinks.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeTrack.h"
#include "TelaText/Engine/TeWalker.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::pair<std::int16_t, std::int32_t>> gCalls;
std::int32_t RecordingLink(TeMemRef, void*, std::int16_t verb, std::int32_t start, void*)
{
    gCalls.emplace_back(verb, start);
    return 0;
}

std::vector<std::int32_t> gDrawn;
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
        gCalls.clear();
        gDrawn.clear();
        mProc = TeProcTable::Register<TeLinkProc>(RecordingLink);
    }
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
    for (std::int32_t o = 0; o <= 9; ++o)
        EXPECT_FALSE(TeIsInLink(record, o));
}

TEST_F(TeLinksTest, NamesOfSixtyFourBytesGoIntoABlock)
{
    const TeMemRef record = Record("0123456789");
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
    EXPECT_TRUE(TeGetLinkName(record, 1, name, 10));
    EXPECT_EQ(std::string(name), std::string(9, 's'));
    EXPECT_FALSE(TeGetLinkName(record, 4, name, sizeof(name)));
}

TEST_F(TeLinksTest, LinksFollowEditsAndGoWithTheirText)
{
    const TeMemRef record = Record("0123456789");
    const TeSelectPair range{4, 7};
    TeAddLink(record, &range, "link", nullptr, mProc, nullptr, false);
    Insert(record, "ab", 2);
    EXPECT_EQ(LinkAt(record, 7).start, 6);
    Insert(record, "cd", 7);
    EXPECT_EQ(LinkAt(record, 7).end, 11);
    const TeSelectPair before{0, 2};
    TeDeleteText(record, &before, kTeDrawNone);
    EXPECT_EQ(LinkAt(record, 4).start, 4);
    EXPECT_EQ(LinkAt(record, 4).end, 9);
    EXPECT_TRUE(gCalls.empty());
    const TeSelectPair all{3, 10};
    TeDeleteText(record, &all, kTeDrawNone);
    EXPECT_FALSE(TeIsInLink(record, 3));
    EXPECT_EQ(gCalls, (std::vector<std::pair<std::int16_t, std::int32_t>>{{kTeLinkRemoved, 3}}));
    EXPECT_EQ(TeBlockCount(TeRecordOf(record).link_list_a), 1);
}

TEST_F(TeLinksTest, AChangedLinkTakesItsNewTextAndName)
{
    const TeMemRef record = Record("see here please");
    const TeSelectPair range{4, 8};
    TeAddLink(record, &range, "old", nullptr, mProc, nullptr, false);
    TeChangeLink(record, 5, nullptr, "new", "there", 0, nullptr, false);
    EXPECT_EQ(TextOf(record), "see there please");
    const TeLinkRecord link = LinkAt(record, 5);
    EXPECT_EQ(link.start, 4);
    EXPECT_EQ(link.end, 9);
    EXPECT_EQ(std::string(link.name), "new");
    EXPECT_EQ(link.procedure, mProc);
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
    EXPECT_EQ(TeFindLinkByName(record, 0, &end, "chapter t", false, true, false), 20);
    EXPECT_EQ(end, 31);
    EXPECT_EQ(TeFindLinkByName(record, 0, &end, "chapter t", false, false, false), -1);
    EXPECT_EQ(TeFindLinkByName(record, 0, &end, "chapter one", true, false, false), 4);
    EXPECT_EQ(TeFindLinkByName(record, 0, &end, "chapter one", false, false, false), -1);
    EXPECT_EQ(TeFindLinkByName(record, 5, &end, "Chapter", true, true, false), 20);
}

TEST_F(TeLinksTest, AStateChangeRedrawsOnlyTheChangedLinks)
{
    const TeMemRef record = Record("first line\rsecond line\rthird line\rfourth line");
    TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records)->Proc(kTeStyleDraw) =
        TeProcTable::Register<TeStyleDrawProc>(RecordSegment);
    const TeSelectPair a{11, 17};
    const TeSelectPair b{23, 28};
    TeAddLink(record, &a, "a", nullptr, mProc, nullptr, false);
    TeAddLink(record, &b, "b", nullptr, mProc, nullptr, false);
    TeSetLinkState(record, kTeSelectionStart, 2, true);
    ASSERT_FALSE(gDrawn.empty());
    EXPECT_GE(*std::min_element(gDrawn.begin(), gDrawn.end()), 11);
    EXPECT_LT(*std::max_element(gDrawn.begin(), gDrawn.end()), 34);
    EXPECT_EQ(LinkAt(record, 12).current_style, LinkAt(record, 12).state_styles[2]);
    // Nothing changes, nothing is drawn.
    gDrawn.clear();
    TeSetLinkState(record, kTeSelectionStart, 2, true);
    EXPECT_TRUE(gDrawn.empty());
}

} // namespace
