// Deleted-text runs: adding, following edits, finding, removing, the
// highest revision and the binary form.
#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace streambytes;

namespace {

// Writes each run as "(offset,revision)" in stored order, so comparing the text also checks the
// order of the runs and any repeats.
std::string Dump(const MQDeletionMgr& mgr)
{
    std::string out;
    for (const MQDeletionRun& run : mgr.GetDeletionRuns())
        out += "(" + std::to_string(run.GetOffset()) + "," + std::to_string(run.GetRevisionID()) + ")";
    return out;
}

} // namespace

TEST(MQDeletionMgrTest, AddingKeepsOneRunPerOffsetAndSet)
{
    MQDeletionMgr mgr;
    mgr.AddDeletion(3, 100);
    mgr.AddDeletion(3, 100);
    EXPECT_EQ(Dump(mgr), "(100,3)");
    // A run added at an offset already in use goes in front of those there, which puts (100,4)
    // before (100,3).
    mgr.AddDeletion(4, 100);
    mgr.AddDeletion(3, 50);
    mgr.AddDeletion(3, 200);
    EXPECT_EQ(Dump(mgr), "(50,3)(100,4)(100,3)(200,3)");
    // The repeat must be found among all runs at the offset, not just the first: (100,3) stands
    // behind (100,4) and is still recognised.
    mgr.AddDeletion(3, 100);
    mgr.AddDeletion(4, 100);
    EXPECT_EQ(Dump(mgr), "(50,3)(100,4)(100,3)(200,3)");
}

// A positive delta is text inserted at the offset, a negative one text deleted from it on.
// Deleting 30 at 100 covers 100 to 130, so the runs at 110, 120 and 130 land on 100 and the one at
// 150 moves to 120. Runs that meet on one offset are not merged, even with the same revision.
TEST(MQDeletionMgrTest, OffsetsFollowEdits)
{
    struct Case {
        const char* name;
        std::int32_t delta;
        std::int32_t offset;
        const char* expected;
    };
    const Case cases[] = {
        {"insertion moves later runs and keeps one at the offset", 5, 100, "(100,1)(115,1)(125,1)(135,1)(155,1)"},
        {"deletion collapses runs inside the stretch onto its start", -30, 100, "(100,1)(100,1)(100,1)(100,1)(120,1)"},
        {"deletion before every run moves them all back", -10, 0, "(90,1)(100,1)(110,1)(120,1)(140,1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQDeletionMgr mgr;
        mgr.SetDeletionRuns({{100, 1}, {110, 1}, {120, 1}, {130, 1}, {150, 1}});
        mgr.AdjustOffsets(c.delta, c.offset);
        EXPECT_EQ(Dump(mgr), c.expected);
    }
}

TEST(MQDeletionMgrTest, FindAndRemoveInRanges)
{
    MQDeletionMgr mgr;
    mgr.SetDeletionRuns({{100, 3}, {110, 4}, {119, 3}, {120, 4}});
    // A range that starts and ends at 120 still finds the run standing there, while the same kind
    // of range at 121 finds none.
    auto found = mgr.FindDeletionInRange(MQDeletionMgr::kAnyRevision, MQRange(120, 120));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetRevisionID(), 4);
    // Runs at 110 and 120 both match revision 4; the earlier one is the answer.
    found = mgr.FindDeletionInRange(4, MQRange(100, 120));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetOffset(), 110);
    EXPECT_FALSE(mgr.FindDeletionInRange(3, MQRange(120, 130)));
    EXPECT_FALSE(mgr.FindDeletionInRange(MQDeletionMgr::kAnyRevision, MQRange(121, 121)));

    EXPECT_TRUE(mgr.RemoveDeletionsInRange(3, MQRange(100, 120)));
    EXPECT_EQ(Dump(mgr), "(110,4)(120,4)");
    // The result tells whether anything was removed, so the same call a second time gives false.
    EXPECT_FALSE(mgr.RemoveDeletionsInRange(3, MQRange(100, 120)));
    EXPECT_TRUE(mgr.RemoveDeletionsInRange(MQDeletionMgr::kAnyRevision, MQRange(100, 121)));
    EXPECT_EQ(Dump(mgr), "");
}

// The answer is a position in the revision list, not an id. The list is 9, 2, so the run of set 2
// counts as 1 and beats the run of set 9, which counts as 0. Revision 44 is not in the list and
// does not count; alone in the range it leaves -1.
TEST(MQDeletionMgrTest, HighestRevisionInRangeGoesByListOrder)
{
    MQRevisionMgr revisions;
    MQRevisionObject a, b;
    a.SetID(9);
    b.SetID(2);
    revisions.SetRevisions({a, b});
    MQDeletionMgr mgr;
    mgr.SetDeletionRuns({{10, 2}, {20, 9}, {30, 44}});
    EXPECT_EQ(mgr.GetHighestRevisionInRange(revisions, MQRange(0, 100)), 1);
    EXPECT_EQ(mgr.GetHighestRevisionInRange(revisions, MQRange(15, 100)), 0);
    EXPECT_EQ(mgr.GetHighestRevisionInRange(revisions, MQRange(25, 100)), -1);
}

// The count is taken after repeats are dropped: three runs are set, two are written. Each run has
// its own frame inside the frame of the whole.
TEST(MQDeletionMgrTest, BinaryFormDropsRepeatsAndSortsOnReading)
{
    MQDeletionMgr mgr;
    mgr.SetDeletionRuns({{100, 3}, {200, 4}, {100, 3}});
    const std::string expected = Framed(I32(2) + Framed(I32(100) + I32(3)) + Framed(I32(200) + I32(4)));
    EXPECT_EQ(Hex(Bytes(mgr)), Hex(expected));

    // Reading replaces the earlier contents, so the run (1,1) is gone afterwards, and the runs
    // come out by offset although the bytes hold 200 first.
    MQDeletionMgr read;
    read.AddDeletion(1, 1);
    ReadBytes(read, Framed(I32(2) + Framed(I32(200) + I32(4)) + Framed(I32(100) + I32(3))));
    EXPECT_EQ(Dump(read), "(100,3)(200,4)");
}
