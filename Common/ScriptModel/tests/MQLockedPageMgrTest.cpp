// Locked pages over a fake paginated text whose page starts the tests set:
// locking, A-pages, relocking, merging emptied pages, offsets following
// edits, refused deletions, unlocking, finding pages and the binary form.
#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQLockedPageText.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQRevisionRunFinder.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include "Common/Foundation/MQKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace streambytes;

namespace {

// Drives one MQLockedPageMgr over a fake text whose length and page starts the tests set by hand,
// so no real pagination takes place. The fixture attaches the text first; Pages lays out a script,
// LockPages turns its pages into stored runs, and Edit changes the text before the manager hears
// of it. Dump prints the stored runs while Labels asks for the label of each current page, so the
// two differ where pages have overflowed since the last lock. The fake also records beeps, alerts,
// offered labels and invalidated ranges for the tests to read back.
class FakePagedText : public MQLockedPageText, public MQRevisionRunFinder {
public:
    std::int32_t GetTextLength() const override { return length; }
    // Only counts the call: the starts stay as the test left them, so a test must put the new
    // layout in place before it calls the manager.
    void Paginate() override { ++paginations; }
    std::int32_t GetPageCount() const override { return static_cast<std::int32_t>(starts.size()); }
    MQRange GetPageRange(std::int32_t page) const override
    {
        // Indexes outside the list fall to the first or last page. The clamp needs at least one
        // start, because an empty list would put the upper bound at -1, below the lower one.
        const auto i = static_cast<std::size_t>(std::clamp(page, 0, GetPageCount() - 1));
        // The last page has no following start and ends at the text length: after Pages(3), page 2
        // is 200 to 300.
        return MQRange(starts[i], i + 1 < starts.size() ? starts[i + 1] : length);
    }
    std::int32_t GetPageOfOffset(std::int32_t offset) const override
    {
        std::int32_t page = 0;
        // The last start at or before the offset wins, so the starts must ascend. An offset on a
        // boundary belongs to the page that begins there: with 0, 100, 200, offset 100 gives page
        // 1.
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (starts[i] <= offset)
                page = static_cast<std::int32_t>(i);
        }
        return page;
    }
    std::int32_t GetFirstPageNumber() const override { return firstPage; }
    MQRange GetSelection() const override { return selection; }
    // Paragraphs are ten characters long, so 137 rounds down to 130.
    std::int32_t GetParagraphStart(std::int32_t offset) const override { return offset - offset % 10; }
    void InvalidateLayout(const MQRange& range) override { invalidated.push_back(range); }
    const MQRevisionMgr* GetRevisionMgr() const override { return &revisions; }
    const MQDeletionMgr* GetDeletionMgr() const override { return &deletions; }
    const MQRevisionRunFinder& GetRevisionRuns() const override { return *this; }
    void RunCannotUnlockFirstPageAlert() override { ++alerts; }
    void Beep() override { ++beeps; }
    PageChoice RunAdjustPageDialog(const std::vector<std::string>& labels) override
    {
        offered = labels;
        return choice;
    }
    MQRevisionRun NextRevisionRun(std::int32_t offset) const override
    {
        // The runs must be in ascending order. A run that already began before the offset is
        // returned with its own start, not cut to the offset; past the last run a default one
        // comes back.
        for (const MQRevisionRun& run : revised) {
            if (run.end > offset)
                return run;
        }
        return MQRevisionRun();
    }

    std::vector<std::int32_t> starts{0};
    std::int32_t length = 0;
    std::int32_t firstPage = 1;
    MQRange selection;
    MQRevisionMgr revisions;
    MQDeletionMgr deletions;
    std::vector<MQRevisionRun> revised;
    std::vector<MQRange> invalidated;
    std::vector<std::string> offered;
    PageChoice choice;
    int paginations = 0;
    int alerts = 0;
    int beeps = 0;
};

class MQLockedPageMgrTest : public ::testing::Test {
protected:
    void SetUp() override { mgr.SetText(&text); }

    // Pages of 100 characters each.
    void Pages(int count)
    {
        text.starts.clear();
        for (int i = 0; i < count; ++i)
            text.starts.push_back(i * 100);
        text.length = count * 100;
    }
    // The text grew or shrank at the offset; the pages follow it.
    void Edit(std::int32_t delta, std::int32_t offset, std::vector<std::int32_t> starts)
    {
        // The length and the starts change before AdjustPositions, so the manager sees the edited
        // text when it moves its runs.
        text.length += delta;
        text.starts = std::move(starts);
        mgr.AdjustPositions(delta, offset);
    }
    // Each run as position:label, with level.index when deeper than 0 and
    // +deleted when pages were merged into it.
    std::string Dump() const
    {
        std::string out;
        for (const MQPageRun& run : mgr.GetPageRuns()) {
            if (!out.empty())
                out += " ";
            out += std::to_string(run.Position) + ":" + run.PageNumber;
            if (run.LockLevel > 0)
                out += "@" + std::to_string(run.LockLevel) + "." + std::to_string(run.LevelIndex);
            // A plus sign sets the count apart from a merged label: 100:2-3+1 is the label 2-3
            // with one page merged in.
            if (run.Deleted)
                out += "+" + std::to_string(run.Deleted);
        }
        return out;
    }
    std::string Labels()
    {
        std::string out;
        // Walks the pages of the text and not the runs, so an overflow page without a run shows up
        // with the label worked out for it.
        for (std::int32_t i = 0; i < text.GetPageCount(); ++i)
            out += (i ? " " : "") + mgr.GetPageNumberText(text.GetPageRange(i).start, true);
        return out;
    }

    // Declared before the manager, which holds its address, so that it is destroyed after it.
    FakePagedText text;
    MQLockedPageMgr mgr;
};

} // namespace

TEST_F(MQLockedPageMgrTest, LockingLabelsEveryPageFromTheFirstPageNumber)
{
    Pages(3);
    EXPECT_FALSE(mgr.HasLockedPages());
    EXPECT_EQ(mgr.GetPageNumberText(0, true), "");
    text.firstPage = 10;
    mgr.LockPages();
    EXPECT_TRUE(mgr.HasLockedPages());
    EXPECT_FALSE(mgr.HasAPages());
    EXPECT_EQ(Dump(), "0:10 100:11 200:12");
    EXPECT_EQ(Labels(), "10 11 12");
}

TEST_F(MQLockedPageMgrTest, AFirstPageNumberWhosePagesPassTheLargestLabelIsRefused)
{
    struct Case {
        const char* name;
        std::int32_t firstPage;
        bool locks;
        const char* labels;
    };
    // Three pages need the first number plus two: 2147483645 + 2 is 2147483647, the largest 32-bit
    // signed value, while starting one higher would need 2147483648 for the third page.
    const Case cases[] = {
        {"the last page is the largest number", 2147483645, true, "2147483645 2147483646 2147483647"},
        {"the second page would pass it", 2147483646, false, ""},
        {"the first page is the largest number", 2147483647, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePagedText paged;
        MQLockedPageMgr locked;
        locked.SetText(&paged);
        paged.starts = {0, 100, 200};
        paged.length = 300;
        paged.firstPage = c.firstPage;
        locked.LockPages();
        EXPECT_EQ(locked.HasLockedPages(), c.locks);
        // A refused lock beeps once and leaves no runs at all, not the labels that would still
        // have fitted.
        EXPECT_EQ(paged.beeps, c.locks ? 0 : 1);
        std::string labels;
        for (const MQPageRun& run : locked.GetPageRuns())
            labels += (labels.empty() ? "" : " ") + run.PageNumber;
        EXPECT_EQ(labels, c.labels);
    }
}

TEST_F(MQLockedPageMgrTest, OverflowPagesAreAPagesUntilRelockedAndNewPagesBetweenGetLowercaseA)
{
    Pages(3);
    mgr.LockPages();
    // Half a page typed on page 2 pushes two new pages out behind it.
    Edit(150, 150, {0, 100, 200, 250, 350});
    // The run of page 3 moved from 200 to 350 with the text. The pages at 200 and 250 have no run
    // yet, so their labels are derived from page 2 before them.
    EXPECT_EQ(Dump(), "0:1 100:2 350:3");
    EXPECT_EQ(Labels(), "1 2 2A 2B 3");

    mgr.LockPages();
    EXPECT_TRUE(mgr.HasAPages());
    // The second lock stores the derived labels as runs at level 1 with indexes 0 and 1, and pages
    // 1, 2 and 3 keep what they had.
    EXPECT_EQ(Dump(), "0:1 100:2 200:2A@1.0 250:2B@1.1 350:3");

    // A new page between 2 and 2A comes before 2A at the same letter.
    Edit(60, 120, {0, 100, 160, 260, 310, 410});
    // Sixty characters at 120 move 200 to 260, 250 to 310 and 350 to 410. The page at 160 has no
    // run and must sort between 2 and 2A without renaming either.
    EXPECT_EQ(Labels(), "1 2 2aA 2A 2B 3");
    mgr.LockPages();
    // 2aA and 2A both hold index 0 at level 1, so level and index together do not identify a run.
    EXPECT_EQ(Dump(), "0:1 100:2 160:2aA@1.0 260:2A@1.0 310:2B@1.1 410:3");
}

TEST_F(MQLockedPageMgrTest, PagesAfterTheLastLockedPageNumberOn)
{
    Pages(2);
    mgr.LockPages();
    Edit(150, 150, {0, 100, 200, 300});
    // No locked page follows the run at 100, so the pages at 200 and 300 need no letters and
    // simply count on from 2.
    EXPECT_EQ(Labels(), "1 2 3 4");
    mgr.LockPages();
    EXPECT_EQ(Dump(), "0:1 100:2 200:3 300:4");
}

TEST_F(MQLockedPageMgrTest, EmptiedPagesMergeIntoTheirNeighbour)
{
    struct Case {
        const char* name;
        std::int32_t delta;
        std::int32_t offset;
        std::vector<std::int32_t> starts;
        const char* expected;
    };
    // In the first row the run of page 3 stays at 200 and that of page 4 comes down from 300 to
    // 200. Page 3 is then empty, so its label joins page 2 as 2-3 with a count of 1, and page 4
    // keeps the place. In the last row the run of page 4 sits at 300, the new text length, and has
    // no page left to stand for.
    const Case cases[] = {
        {"page 3 emptied folds into page 2", -100, 200, {0, 100, 200}, "0:1 100:2-3+1 200:4"},
        {"page 1 emptied folds into page 2 uncounted", -100, 0, {0, 100, 200}, "0:1-2 100:3 200:4"},
        {"pages 2 and 3 emptied fold into page 1", -200, 100, {0, 100}, "0:1-3+2 100:4"},
        {"the last page emptied", -100, 300, {0, 100, 200}, "0:1 100:2 200:3-4+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQLockedPageMgr fresh;
        fresh.SetText(&text);
        Pages(4);
        fresh.LockPages();
        text.length += c.delta;
        text.starts = c.starts;
        fresh.AdjustPositions(c.delta, c.offset);
        // Dump reads the fixture's manager, so the result of the fresh one is handed over to it. A
        // fresh manager for each row keeps earlier merges out.
        mgr.SetPageRuns(fresh.GetPageRuns());
        EXPECT_EQ(Dump(), c.expected);
    }
}

TEST_F(MQLockedPageMgrTest, PositionsFollowEditsButNotAtTheEditOffset)
{
    Pages(3);
    mgr.LockPages();
    Edit(5, 100, {0, 100, 205});
    // Five characters typed at 100 move the run at 200 to 205, but the one exactly at 100 stays,
    // so text typed at a page's start belongs to that page.
    EXPECT_EQ(Dump(), "0:1 100:2 205:3");
    Edit(-30, 190, {0, 100, 190});
    // The cut covers 190 to 220. Taking 30 from 205 would give 175, before the edit, so the run
    // stops at 190.
    EXPECT_EQ(Dump(), "0:1 100:2 190:3");
}

TEST_F(MQLockedPageMgrTest, DeletionKeysAtALockedPageStartAreRefused)
{
    Pages(3);
    // Without locked pages there is no boundary to protect, and the key passes.
    EXPECT_FALSE(mgr.BlocksDeletionKey(MQKey::kDelete));
    mgr.LockPages();
    struct Case {
        const char* name;
        std::uint32_t key;
        MQRange selection;
        bool blocked;
    };
    // Delete with the caret at 100 and forward delete with it at 99 would take the same character,
    // the last one before the locked start. The first page has no page before it, so its start is
    // not guarded.
    const Case cases[] = {
        {"delete at a locked start", MQKey::kDelete, {100, 100}, true},
        {"forward delete just before one", MQKey::kFwdDelete, {99, 99}, true},
        {"delete just after one", MQKey::kDelete, {101, 101}, false},
        {"delete at the first page's start", MQKey::kDelete, {0, 0}, false},
        {"a selection may go", MQKey::kDelete, {90, 100}, false},
        {"other keys", MQKey::kEnter, {100, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.selection = c.selection;
        EXPECT_EQ(mgr.BlocksDeletionKey(c.key), c.blocked);
    }
}

TEST_F(MQLockedPageMgrTest, UnlockingPages)
{
    Pages(3);
    mgr.LockPages();
    // Offset 50 lies on the first page, which cannot be unlocked alone: the alert runs and all
    // three runs stay.
    mgr.UnlockPage(50);
    EXPECT_EQ(text.alerts, 1);
    EXPECT_EQ(mgr.GetRunCount(), 3);

    std::vector<MQPageRun> runs = {{0, 0, 0, "1"}, {100, 0, 1, "1A"}, {150, 0, 2, "1AA"}, {170, 1, 2, "1AB"},
                                   {200, 1, 1, "1B"}, {300, 1, 0, "2"}};
    mgr.SetPageRuns(runs);
    mgr.UnlockPage(150);
    // Only the run at 150 goes. The one at 170 moves from index 1 to 0 within level 2, yet keeps
    // its label 1AB.
    EXPECT_EQ(Dump(), "0:1 100:1A@1.0 170:1AB@2.0 200:1B@1.1 300:2");

    mgr.SetPageRuns(runs);
    // With false each call takes off the deepest level present: first level 2, then level 1, then
    // the plain pages. With true everything goes in one call.
    mgr.UnlockPages(false);
    EXPECT_EQ(Dump(), "0:1 100:1A@1.0 200:1B@1.1 300:2");
    mgr.UnlockPages(false);
    EXPECT_EQ(Dump(), "0:1 300:2");
    mgr.UnlockPages(false);
    EXPECT_FALSE(mgr.HasLockedPages());
    mgr.SetPageRuns(runs);
    mgr.UnlockPages(true);
    EXPECT_FALSE(mgr.HasLockedPages());
}

TEST_F(MQLockedPageMgrTest, RelockKeepsRunsUpToTheCaretAndAppendsLaterPages)
{
    Pages(3);
    mgr.LockPages();
    Edit(150, 150, {0, 100, 200, 250, 350});
    mgr.RelockPages(120);
    // The runs at 0 and 100 start at or before the caret and keep their labels. The old run for
    // page 3 at 350 loses its label, and the later pages stay blank until UpdatePageNumbers fills
    // them in.
    EXPECT_EQ(Dump(), "0:1 100:2 200: 250: 350:");
    mgr.UpdatePageNumbers();
    EXPECT_EQ(Dump(), "0:1 100:2 200:3 250:4 350:5");
    ASSERT_FALSE(text.invalidated.empty());
    // Renumbering invalidates the whole text, here 300 + 150 = 450 characters.
    EXPECT_EQ(text.invalidated.back(), MQRange(0, 450));
}

TEST_F(MQLockedPageMgrTest, AddLockedPageShiftsLaterIndexesOfItsLevel)
{
    text.starts = {0, 100, 150, 200, 300};
    text.length = 400;
    mgr.SetPageRuns({{0, 0, 0, "1"}, {100, 0, 1, "1A"}, {200, 1, 1, "1B"}, {300, 1, 0, "2"}});
    mgr.AddLockedPage(150);
    // The new run takes index 1 at level 1 and pushes the run at 200 to index 2. Labels already
    // stored are not rewritten, and the run at level 0 keeps its index.
    EXPECT_EQ(Dump(), "0:1 100:1A@1.0 150:1B@1.1 200:1B@1.2 300:2");
    // A position that already has a run adds nothing, so the count stays at five.
    mgr.AddLockedPage(150);
    EXPECT_EQ(mgr.GetRunCount(), 5);
}

TEST_F(MQLockedPageMgrTest, AdjustCurrentLockedPageMovesTheChosenBreakOnly)
{
    Pages(3);
    mgr.LockPages();
    text.selection = MQRange(137, 137);
    text.choice = {false, 1};
    mgr.AdjustCurrentLockedPage(130);
    // The dialog is offered the page holding the caret and the one after it. The choice's number
    // is an index into these labels, so 1 moves the break of page 3 from 200 to 130.
    EXPECT_EQ(text.offered, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(Dump(), "0:1 100:2 130:3");

    // The first page never moves; nor does a break past its neighbour.
    text.choice = {false, 0};
    mgr.AdjustCurrentLockedPage(50);
    text.selection = MQRange(250, 250);
    text.choice = {false, 0};
    mgr.AdjustCurrentLockedPage(110);
    // Each refused move beeps once and leaves the runs as the first move set them.
    EXPECT_EQ(text.beeps, 2);
    EXPECT_EQ(Dump(), "0:1 100:2 130:3");
}

TEST_F(MQLockedPageMgrTest, FindingPagesByLabel)
{
    Pages(3);
    mgr.LockPages();
    Edit(150, 150, {0, 100, 200, 250, 350});
    // The search ignores case and covers derived labels too: 2A at 200 has no run of its own.
    EXPECT_EQ(mgr.FindPageByNumberText("2a"), 200);
    EXPECT_EQ(mgr.FindPageByNumberText("3"), 350);
    EXPECT_EQ(mgr.FindPageByNumberText("2"), 100);
    EXPECT_TRUE(mgr.HasPageNumberText("3"));
    // This test of a label, like the one for a locked start, looks at stored runs only, so the
    // overflow page at 200 counts for neither.
    EXPECT_FALSE(mgr.HasPageNumberText("2A"));
    EXPECT_TRUE(mgr.IsLockedPageStart(350));
    EXPECT_FALSE(mgr.IsLockedPageStart(200));
    // Offset 260 is on an overflow page, which belongs to the run at 100, since the next run
    // starts at 350.
    EXPECT_EQ(mgr.GetRunPageIndex(260, true), 1);
}

TEST_F(MQLockedPageMgrTest, FindingAPageInAnEmptyLockedScriptEnds)
{
    Pages(1);
    // The only page now runs from 0 to 0, so a search that steps by page ends gets no further; it
    // must still return.
    text.length = 0;
    mgr.LockPages();
    EXPECT_EQ(mgr.FindPageByNumberText("5"), 0);
}

TEST_F(MQLockedPageMgrTest, LockedBreaksAndDeletedCounts)
{
    mgr.SetPageRuns({{0, 0, 0, "1"}, {100, 1, 0, "2-4"}, {200, 4, 0, "5"}});
    // The label 2-4 covers three pages, one that remains and two merged into it.
    mgr.GetPageRuns()[1].Deleted = 2;
    Pages(3);
    // The search starts after the given offset and leaves out the end of the range: from 100 the
    // next break is 200, and a range ending at 100 has none.
    EXPECT_EQ(mgr.NextLockedBreak(0, MQRange(0, 300)), 100);
    EXPECT_EQ(mgr.NextLockedBreak(100, MQRange(0, 300)), 200);
    EXPECT_EQ(mgr.NextLockedBreak(0, MQRange(0, 100)), -1);
    EXPECT_EQ(mgr.NextLockedBreak(0, MQRange(150, 300)), 200);
    EXPECT_EQ(mgr.CountDeletedPagesInRange(MQRange(0, 300)), 2);
    // A range ending inside the page that holds the merged pages leaves them out.
    EXPECT_EQ(mgr.CountDeletedPagesInRange(MQRange(0, 150)), 0);
    EXPECT_EQ(mgr.CountDeletedPagesInRange(MQRange(250, 300)), 0);
}

TEST_F(MQLockedPageMgrTest, RevisionOfAPageAndOfItsCreation)
{
    MQRevisionObject blue, pink;
    blue.SetID(5);
    pink.SetID(2);
    text.revisions.SetRevisions({blue, pink});
    Pages(3);
    mgr.LockPages();
    // Overflow on page 2 with pink text, then a lock that makes the A-page.
    text.revised = {{150, 160, 2}};
    Edit(100, 150, {0, 100, 200, 300});
    // The pink text at 150 to 160 is on the page before, yet the unlocked overflow page at 200
    // reports it too. The result is a place in the list: ID 2 is at index 1.
    EXPECT_EQ(mgr.GetPageRevisionIndex(2), 1);
    mgr.LockPages();
    // The run keeps the revision's ID, while GetCreationRevisionIndex turns it into an index in
    // the list.
    EXPECT_EQ(mgr.GetPageRuns()[2].RevisionIDAtPageCreation, 2);
    EXPECT_EQ(mgr.GetCreationRevisionIndex(200), 1);
    EXPECT_EQ(mgr.GetCreationRevisionIndex(0), -1);
    text.revised.clear();
    // Deleted text leaves no revised run, so it counts through the deletion manager: offset 310 is
    // on page index 3, and ID 5 is at index 0.
    text.deletions.AddDeletion(5, 310);
    EXPECT_EQ(mgr.GetPageRevisionIndex(3), 0);
    EXPECT_EQ(mgr.GetPageRevisionIndex(0), -1);
}

TEST_F(MQLockedPageMgrTest, BinaryFormEndsWithTheTerminatorThatNeverSurvivesARead)
{
    MQLockedPageMgr unlocked;
    // With no runs only a count of 0 is written, without the terminator.
    EXPECT_EQ(Hex(Bytes(unlocked)), Hex(Framed(I32(0))));

    Pages(2);
    mgr.LockPages();
    mgr.GetPageRuns()[1].Deleted = 3;
    const auto run = [](std::int32_t position, std::int32_t index, std::int32_t level, const std::string& label) {
        return Framed(I32(position) + I32(index) + I32(level) + Str(label));
    };
    // The count includes the terminator, so two runs are written as 3. Deleted was set to 3 above
    // but has no place in the bytes.
    const std::string expected = Framed(I32(3) + run(0, 0, 0, "1") + run(100, 1, 0, "2") + run(-555, -1, -1, ""));
    EXPECT_EQ(Hex(Bytes(mgr)), Hex(expected));

    MQLockedPageMgr read;
    read.SetText(&text);
    ReadBytes(read, expected);
    ASSERT_EQ(read.GetRunCount(), 2);
    EXPECT_EQ(read.GetPageRuns()[0], MQPageRun(0, 0, 0, "1"));
    EXPECT_EQ(read.GetPageRuns()[1], MQPageRun(100, 1, 0, "2"));

    // Runs read without labels get them; a stray negative run is dropped.
    ReadBytes(read, Framed(I32(3) + run(0, 0, 0, "") + run(-7, 1, 0, "x") + run(100, 1, 0, "")));
    EXPECT_EQ(read.GetRunCount(), 2);
    EXPECT_EQ(read.GetPageRuns()[1].PageNumber, "2");
}
