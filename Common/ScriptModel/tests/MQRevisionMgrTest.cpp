// Revision sets: the default set, lookups by id and index, the active index
// that mends itself, full revisions, page colours, the binary form and the
// highest revision in a range.
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQRevisionRunFinder.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace streambytes;

namespace {

// Builds small revision lists and checks how the manager finds, mends, writes and compares them. A
// revision has an ID of its own besides its place in the list, and the ranking of revisions goes
// by place. Set and ThreeSets make the lists, while FakeRuns supplies revised text for the range
// search.
MQRevisionObject Set(const char* name, std::int32_t id)
{
    MQRevisionObject set;
    set.SetName(name);
    set.SetID(id);
    return set;
}

MQRevisionMgr ThreeSets()
{
    MQRevisionMgr mgr;
    // The IDs 5, 2 and 9 are out of order and, apart from none matching its own index, would
    // expose any mix-up of ID and index.
    mgr.SetRevisions({Set("Blue", 5), Set("Pink", 2), Set("Yellow", 9)});
    return mgr;
}

// Revised runs laid out by hand.
class FakeRuns : public MQRevisionRunFinder {
public:
    explicit FakeRuns(std::vector<MQRevisionRun> runs) : mRuns(std::move(runs)) {}
    MQRevisionRun NextRevisionRun(std::int32_t offset) const override
    {
        // Returns the first run ending after the offset, so the runs must ascend; a default run
        // means that none is left.
        for (const MQRevisionRun& run : mRuns) {
            if (run.end > offset)
                return run;
        }
        return MQRevisionRun();
    }

private:
    std::vector<MQRevisionRun> mRuns;
};

} // namespace

TEST(MQRevisionMgrTest, FirstRequestForTheActiveSetMakesTheDefaultSet)
{
    MQRevisionMgr mgr;
    EXPECT_TRUE(mgr.GetRevisions().empty());
    // Asking for the active index is what fills the empty list, so the check for emptiness has to
    // come before it.
    EXPECT_EQ(mgr.GetActiveIndex(), 0);
    ASSERT_EQ(mgr.GetRevisions().size(), 1u);
    const MQRevisionObject& red = mgr.GetActiveRevision();
    EXPECT_EQ(red.GetName(), "Red");
    EXPECT_EQ(red.GetID(), 1);
    EXPECT_EQ(red.GetColor(), MQColor::kRed);
    EXPECT_EQ(red.GetPageColor(), MQColor::kWhite);
    EXPECT_EQ(red.GetMark(), "*");
    EXPECT_FALSE(red.IsFullRevision());
    EXPECT_EQ(mgr.GetMarkLocation(), 558);
}

TEST(MQRevisionMgrTest, LookupsByIdAndIndex)
{
    MQRevisionMgr mgr = ThreeSets();
    EXPECT_EQ(mgr.GetIndexOfID(9), 2);
    EXPECT_EQ(mgr.GetIndexOfID(7), -1);
    EXPECT_EQ(mgr.GetIDAtIndex(1), 2);
    EXPECT_EQ(mgr.GetIDAtIndex(3), -1);
    EXPECT_EQ(mgr.GetIDAtIndex(-1), -1);
    ASSERT_NE(mgr.FindRevisionByID(2), nullptr);
    EXPECT_EQ(mgr.FindRevisionByID(2)->GetName(), "Pink");
    // Names are compared with case, so pink does not find Pink.
    EXPECT_EQ(mgr.FindRevisionByName("pink"), nullptr);
    EXPECT_EQ(mgr.FindRevisionByName("Yellow")->GetID(), 9);
}

TEST(MQRevisionMgrTest, ActiveIndexOutsideTheListBecomesZeroAndStays)
{
    MQRevisionMgr mgr = ThreeSets();
    mgr.SetActiveIndex(7);
    // Index 7 is outside three sets and becomes 0. The list is not empty, so no default set is
    // added to it.
    EXPECT_EQ(mgr.GetActiveIndex(), 0);
    EXPECT_EQ(mgr.GetActiveIndex(), 0);
    EXPECT_EQ(mgr.GetRevisions().size(), 3u);
    mgr.SetActiveIndex(2);
    EXPECT_EQ(mgr.GetActiveRevision().GetID(), 9);
}

TEST(MQRevisionMgrTest, LastFullRevision)
{
    MQRevisionMgr mgr = ThreeSets();
    mgr.GetRevisions().push_back(Set("Green", 4));
    EXPECT_EQ(mgr.GetLastFullRevisionIndex(), -1);
    // With no full revision the index is -1, but the call for the set itself falls back to the
    // first one, ID 5.
    EXPECT_EQ(mgr.GetLastFullRevision().GetID(), 5);
    mgr.GetRevisions()[0].SetFullRevision(true);
    mgr.GetRevisions()[2].SetFullRevision(true);
    // Sets 0 and 2 are both full, and the later one in the list wins. Green at index 3 comes after
    // it but is not full.
    EXPECT_EQ(mgr.GetLastFullRevisionIndex(), 2);
    EXPECT_EQ(mgr.GetLastFullRevision().GetID(), 9);
}

TEST(MQRevisionMgrTest, OnlyRevisionPageColorsAreTaken)
{
    MQRevisionObject set;
    set.SetPageColor(MQColor::kRed);
    // A colour that is not a revision page colour is ignored, and the earlier one stays.
    EXPECT_EQ(set.GetPageColor(), MQColor::kWhite);
    set.SetPageColor(MQColor::kRevisionPink);
    EXPECT_EQ(set.GetPageColor(), MQColor::kRevisionPink);
    for (const MQColor& c : {MQColor::kWhite, MQColor::kRevisionBlue, MQColor::kRevisionPink, MQColor::kRevisionYellow,
                             MQColor::kRevisionGreen, MQColor::kRevisionGoldenrod, MQColor::kRevisionBuff,
                             MQColor::kRevisionSalmon, MQColor::kRevisionCherry, MQColor::kRevisionTan})
        EXPECT_TRUE(MQRevisionObject::IsRevisionPageColor(c));
    EXPECT_FALSE(MQRevisionObject::IsRevisionPageColor(MQColor(65021, 52428, 54485)));
}

TEST(MQRevisionMgrTest, SettingTheMarkMakesItsCachesStale)
{
    MQRevisionObject set;
    EXPECT_TRUE(set.IsMarkCacheStale());
    set.SetMarkSize(6, 10);
    // The size alone is not enough: the cache counts as fresh only once the font metrics are set
    // too, and a new mark makes both stale again.
    EXPECT_TRUE(set.IsMarkCacheStale());
    set.SetMarkFontMetrics({9, 3, 0});
    EXPECT_FALSE(set.IsMarkCacheStale());
    EXPECT_EQ(set.GetMarkSize(), std::make_pair(6, 10));
    set.SetMark("#");
    EXPECT_TRUE(set.IsMarkCacheStale());
}

TEST(MQRevisionMgrTest, BinaryFormGoldenBytesAndRoundTrip)
{
    MQRevisionMgr mgr;
    MQRevisionObject set = Set("Blue", 5);
    set.SetColor(MQColor(1, 2, 3));
    set.SetStyle(4);
    set.SetMark("+");
    set.SetPageColor(MQColor::kRevisionBlue);
    set.SetFullRevision(true);
    mgr.SetRevisions({set});
    mgr.SetActiveIndex(0);
    mgr.SetShowAllMarks(true);
    mgr.SetRevisionMode(true);
    mgr.SetMarkLocation(500);

    // A set is written as its name, three colour parts, ID, style and mark; the page colour and
    // the full revision flag are left out.
    const std::string setBytes = Str("Blue") + I32(1) + I32(2) + I32(3) + I32(5) + I32(4) + Str("+");
    const std::string expected =
        Framed(I32(1) + Framed(setBytes)) + I32(0) + Flag(false) + Flag(true) + Flag(true) + I32(500);
    EXPECT_EQ(Hex(Bytes(mgr)), Hex(expected));

    MQRevisionMgr read;
    // Set before reading to show that a value missing from the bytes keeps what the reader had.
    read.SetShowPageColor(true);
    ReadBytes(read, expected);
    ASSERT_EQ(read.GetRevisions().size(), 1u);
    const MQRevisionObject& back = read.GetRevisions()[0];
    EXPECT_EQ(back.GetName(), "Blue");
    EXPECT_EQ(back.GetID(), 5);
    EXPECT_EQ(back.GetColor(), MQColor(1, 2, 3));
    EXPECT_EQ(back.GetStyle(), 4);
    EXPECT_EQ(back.GetMark(), "+");
    // Not in the binary form.
    EXPECT_EQ(back.GetPageColor(), MQColor::kWhite);
    EXPECT_FALSE(back.IsFullRevision());
    EXPECT_TRUE(read.GetShowAllMarks());
    EXPECT_TRUE(read.IsRevisionMode());
    EXPECT_EQ(read.GetMarkLocation(), 500);
    // The sets shown are not written as such but follow from the flags: showing all marks gives
    // all sets.
    EXPECT_EQ(read.GetRevisionsShown(), MQRevisionMgr::kShowAllSets);
    EXPECT_TRUE(read.GetShowPageColor());
    EXPECT_EQ(Hex(Bytes(read)), Hex(expected));
}

TEST(MQRevisionMgrTest, ShownRevisionsFollowTheShowFlagsOnReading)
{
    MQRevisionMgr written;
    MQRevisionMgr read;
    // Starts from a different choice, so the result must come from the flags read, which here do
    // not ask for all marks.
    read.SetRevisionsShown(MQRevisionMgr::kShowLastSet);
    ReadBytes(read, Bytes(written));
    EXPECT_EQ(read.GetRevisionsShown(), MQRevisionMgr::kShowActiveSet);
}

TEST(MQRevisionMgrTest, HighestRevisionInRange)
{
    const MQRevisionMgr mgr = ThreeSets();
    const FakeRuns runs({{10, 20, 9}, {30, 40, 2}, {50, 60, 77}, {80, 90, 9}});
    // Both 9 and 2 are in range, at indexes 2 and 1, so the answer is 2. From 25 on only ID 2 is
    // left, which gives 1.
    EXPECT_EQ(mgr.GetHighestRevisionInRange(runs, MQRange(0, 45)), 2);
    EXPECT_EQ(mgr.GetHighestRevisionInRange(runs, MQRange(25, 45)), 1);
    // An id that no set has counts for nothing.
    EXPECT_EQ(mgr.GetHighestRevisionInRange(runs, MQRange(45, 70)), -1);
    // A run that starts at the range end is outside.
    EXPECT_EQ(mgr.GetHighestRevisionInRange(runs, MQRange(60, 80)), -1);
    // With no runs the first request already returns the default run, which ends the search.
    EXPECT_EQ(mgr.GetHighestRevisionInRange(FakeRuns({}), MQRange(0, 100)), -1);
}
