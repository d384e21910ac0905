// Page range texts over a real script text of twelve pages.
#include "Common/ScriptDocuments/MQPageNavigator.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQPageRun.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQStringResourceMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MQPageNavigatorTest : public ScriptTextTest {
protected:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        Text().SetPageRect(MQRect(0, 0, 1000, 400));
        Text().SetPageLayout(true);
        // A few lines at a time, far fewer than a page holds.
        while (Text().CountPages(true) < kPages)
            Text().InsertText(MQString("\rAn action line.\rAnother one."), MQRangeSpec(Text().GetTextLength()));
        // Small insertions let the loop stop on the first count that reaches kPages; the real
        // count is kept because the navigator is given that one.
        pages = Text().CountPages(true);
    }
    // The pages visited, counted from 1, each marked as printed.
    std::vector<int> Walk(MQPageNavigator& navigator)
    {
        std::vector<int> visited;
        // Pages are counted from 0 inside the navigator, and MarkPage returns the page it marked,
        // so adding 1 gives the printed number.
        for (navigator.Reset(); navigator.IsValid(); navigator.Next())
            visited.push_back(navigator.MarkPage(navigator.GetCurrent()) + 1);
        return visited;
    }
    static std::string Entry(std::int32_t number)
    {
        return MQStringResourceMgr::LookUp(MQNamedId("Marrowquill", number));
    }

    static constexpr std::int32_t kPages = 12;
    std::int32_t pages = 0;
};

std::vector<int> Span(int first, int last)
{
    std::vector<int> out;
    // Both the loop test and the step depend on the direction: Span(1, 12) counts up, Span(12, 1)
    // counts down, and both ends are included.
    for (int i = first; first <= last ? i <= last : i >= last; i += first <= last ? 1 : -1)
        out.push_back(i);
    return out;
}

TEST_F(MQPageNavigatorTest, RangeTextsSelectTheirPages)
{
    struct Case {
        const char* name;
        std::string range;
        bool reverse;
        std::vector<int> visited;
        std::string message;
    };
    // Pages are taken token by token, and an error stops the reading but keeps what came before.
    // In "1-2, 4, 6;" pages 1, 2 and 4 stay, while 6 is lost because the bad character ends up in
    // its token.
    const std::vector<Case> cases = {
        {"all pages", "", false, Span(1, kPages), ""},
        {"all pages reversed", "", true, Span(kPages, 1), ""},
        {"ranges and single pages", "1-3, 5", false, {1, 2, 3, 5}, ""},
        {"reversed", "1-3, 5", true, {5, 3, 2, 1}, ""},
        {"up to a page", "-4", false, {1, 2, 3, 4}, ""},
        {"from a page to the end", "10-", false, Span(10, kPages), ""},
        {"an inverted range", "3-1", false, {1, 2, 3}, ""},
        {"one page", "5", false, {5}, ""},
        {"one page and a comma", "5,", false, {5}, ""},
        {"an invalid character", "2;", false, {}, Entry(237) + ";'"},
        {"letters run into the token", "2x", false, {}, Entry(18) + "\"2x\"" + Entry(238)},
        {"a page beyond the script", "1, 99", false, {1}, Entry(18) + "\"99\"" + Entry(238)},
        {"pages read before an error stay", "1-2, 4, 6;", false, {1, 2, 4}, Entry(237) + ";'"},
    };
    ASSERT_EQ(pages, kPages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQPageNavigator navigator(pages, c.reverse, c.range, Text());
        EXPECT_EQ(navigator.GetMessage(), c.message);
        EXPECT_EQ(navigator.CountUnmarkedPages(), static_cast<std::int32_t>(c.visited.size()));
        // Walking marks the pages, so the count before it is the size of the selection and the
        // count after it is zero.
        EXPECT_EQ(Walk(navigator), c.visited);
        EXPECT_EQ(navigator.CountUnmarkedPages(), 0);
    }
}

TEST_F(MQPageNavigatorTest, LockedLabelsNameTheirPages)
{
    const auto start = [&](int page) { return Text().ResolveRange(MQPageRangeSpec(page)).start; };
    // The first four pages are labelled 1, 2, 2A and 3. Labels decide, not positions, so 2A-3
    // selects the third and fourth pages.
    Text().GetLockedPageMgr().SetPageRuns({MQPageRun(0, 1, 0, "1"), MQPageRun(start(1), 2, 0, "2"),
                                           MQPageRun(start(2), 0, 1, "2A"), MQPageRun(start(3), 3, 0, "3")});
    MQPageNavigator locked(pages, false, "2A-3", Text());
    EXPECT_EQ(locked.GetMessage(), "");
    EXPECT_EQ(Walk(locked), (std::vector<int>{3, 4}));
    MQPageNavigator unknown(pages, false, "2B", Text());
    EXPECT_EQ(unknown.GetMessage(), Entry(18) + "\"2B\"" + Entry(238));
    EXPECT_EQ(unknown.CountUnmarkedPages(), 0);
}

TEST_F(MQPageNavigatorTest, GoingOutsideThePagesEndsTheWalk)
{
    MQPageNavigator navigator(pages, false, "2-4", Text());
    // Page indexes run from 0 to pages - 1, so pages is the first one past the end; Next must not
    // bring the walk back.
    navigator.GoTo(pages, false);
    EXPECT_FALSE(navigator.IsValid());
    navigator.Next();
    EXPECT_FALSE(navigator.IsValid());
    // Given true, GoTo moves on to the next unmarked page: page 0 lies outside 2-4, so it stops at
    // 1. Once ClearMark has unmarked page 0, the same call stays there.
    navigator.GoTo(0, true);
    EXPECT_EQ(navigator.GetCurrent(), 1);
    navigator.ClearMark(0);
    EXPECT_TRUE(navigator.IsUnmarked(0));
    navigator.GoTo(0, true);
    EXPECT_EQ(navigator.GetCurrent(), 0);
}

} // namespace
