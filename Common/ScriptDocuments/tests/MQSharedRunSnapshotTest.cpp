// The runs an undo step keeps, shared with the step before where they only
// moved: every snapshot gives back exactly the runs it was made from, and
// holds only the stretches that changed.
#include "Common/ScriptDocuments/MQMarrowquillTelaUndo.h"
#include "Common/ScriptDocuments/MQRunWriteLog.h"
#include "Common/ScriptDocuments/MQSharedRunSnapshot.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using DeletionSnapshot = MQSharedRunSnapshot<MQDeletionRun, MQDeletionRunMoves>;
using ParagraphSnapshot = MQSharedRunSnapshot<MQSPParagraphRun, MQParagraphRunMoves>;

// Run i sits at offset 10 * i with the set i % 3, so run 77 is at 770. The same count gives the
// same runs again, which lets the tests compare an old snapshot with a newly built list instead of
// keeping a copy.
std::vector<MQDeletionRun> Deletions(std::size_t count)
{
    std::vector<MQDeletionRun> runs;
    for (std::size_t i = 0; i < count; ++i)
        runs.emplace_back(static_cast<std::int32_t>(i * 10), static_cast<std::int32_t>(i % 3));
    return runs;
}

// The edits between two steps, as typing, deleting and revising do them.
TEST(MQSharedRunSnapshotTest, EachSnapshotGivesBackItsRunsAndHoldsOnlyWhatChanged)
{
    // The edits are plain function pointers, so they work on the runs handed to them and capture
    // nothing. maxOwned is the most runs the snapshot after the edit may hold itself instead of
    // sharing.
    struct Case {
        const char* name;
        void (*edit)(std::vector<MQDeletionRun>&);
        std::size_t maxOwned;
    };
    const Case cases[] = {
        {"nothing changed", [](std::vector<MQDeletionRun>&) {}, 0},
        {"a character typed shifts the runs after it",
         [](std::vector<MQDeletionRun>& runs) {
             // The shift starts at run 100, which may fall inside a stretch. At most that one
             // stretch is then neither unmoved nor moved as a whole, and the later ones can be
             // shared with a new offset.
             for (std::size_t i = 100; i < runs.size(); ++i)
                 runs[i].SetOffset(runs[i].GetOffset() + 1);
         },
         DeletionSnapshot::kStretch},
        {"a run added in the middle",
         [](std::vector<MQDeletionRun>& runs) { runs.insert(runs.begin() + 77, MQDeletionRun(771, 2)); },
         2 * DeletionSnapshot::kStretch},
        {"a run removed", [](std::vector<MQDeletionRun>& runs) { runs.erase(runs.begin() + 5); },
         2 * DeletionSnapshot::kStretch},
        {"a run's set changed", [](std::vector<MQDeletionRun>& runs) { runs[300].SetRevisionID(9); },
         DeletionSnapshot::kStretch},
        {"everything shifted", [](std::vector<MQDeletionRun>& runs) {
             // All runs move by the same -3, so the whole list can be shared and nothing may be
             // copied.
             for (MQDeletionRun& run : runs)
                 run.SetOffset(run.GetOffset() - 3);
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MQDeletionRun> runs = Deletions(500);
        const DeletionSnapshot first(runs, nullptr);
        // With no snapshot before it there is nothing to share, so the first holds all 500 runs
        // itself.
        EXPECT_EQ(first.OwnedRuns(), 500u);
        c.edit(runs);
        const DeletionSnapshot second(runs, &first);
        EXPECT_EQ(second.Runs(), runs);
        EXPECT_LE(second.OwnedRuns(), c.maxOwned);
        // Building the second must not touch what it shares with the first.
        EXPECT_EQ(first.Runs(), Deletions(500));
    }
}

// A long chain of random edits: every snapshot of the chain still gives
// back what it was made from, while the whole chain holds little.
TEST(MQSharedRunSnapshotTest, AChainOfEditsKeepsEveryStateExactly)
{
    // A fixed seed makes the sequence of edits the same on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::vector<MQDeletionRun> runs = Deletions(300);
    std::vector<std::vector<MQDeletionRun>> states;
    std::vector<std::unique_ptr<DeletionSnapshot>> chain;
    std::size_t owned = 0;
    for (int step = 0; step < 200; ++step) {
        // The snapshot is taken before the edit of its step, so chain[i] belongs to states[i].
        // Each one builds on the one just before it, and the first, with no predecessor, is a full
        // copy.
        chain.push_back(std::make_unique<DeletionSnapshot>(runs, chain.empty() ? nullptr : chain.back().get()));
        owned += chain.back()->OwnedRuns();
        states.push_back(runs);
        const std::size_t at = random() % runs.size();
        switch (random() % 4) {
        case 0:
            for (std::size_t i = at; i < runs.size(); ++i)
                runs[i].SetOffset(runs[i].GetOffset() + 1);
            break;
        // The new run gets the offset of the run it is put in front of, so two runs at the same
        // offset are part of what a snapshot has to keep.
        case 1: runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(at), MQDeletionRun(runs[at].GetOffset(), 5)); break;
        case 2:
            // The list must never become empty, since the next step takes a remainder by its size.
            if (runs.size() > 1)
                runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        default: runs[at].SetRevisionID(runs[at].GetRevisionID() + 1); break;
        }
    }
    // Compared after the whole chain is built and not step by step, so a later snapshot that
    // damaged runs shared with an earlier one is found too.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(chain[i]->Runs(), states[i]);
    }
    // Full copies would hold 200 x 300 runs.
    EXPECT_LT(owned, 300u + 200u * 3 * DeletionSnapshot::kStretch);
}

// Paragraph runs are shared only when nothing but their place changed.
TEST(MQSharedRunSnapshotTest, AParagraphRunWithOtherDataIsNotShared)
{
    // Forty runs of 20 characters, covering 0 to 800 without gaps: run 35 is 700 to 720.
    std::vector<MQSPParagraphRun> runs;
    for (std::int32_t i = 0; i < 40; ++i) {
        MQSPParagraphRun run;
        run.SetRange(MQRange(i * 20, i * 20 + 20));
        run.SetNumber(std::to_string(i + 1));
        runs.push_back(run);
    }
    const ParagraphSnapshot first(runs, nullptr);
    // The result is a copy, as the return type is deduced without a reference. It therefore stays
    // good when the list passed in is the temporary that Runs returns.
    const auto summaryOf = [](const std::vector<MQSPParagraphRun>& all, std::size_t i) { return all[i].GetSummary(); };
    runs[20].SetSummary("The storm breaks.");
    runs[30].AddCastEntry("ANN", "hopes", true);
    // The run keeps its start and its data but shrinks from 20 characters to 5. A move alone
    // cannot describe that, so the new range has to be stored.
    runs[35].SetRange(MQRange(700, 705));
    const ParagraphSnapshot second(runs, &first);
    const std::vector<MQSPParagraphRun> back = second.Runs();
    ASSERT_EQ(back.size(), runs.size());
    EXPECT_EQ(summaryOf(back, 20), "The storm breaks.");
    EXPECT_EQ(back[30].GetCastList().size(), 1u);
    EXPECT_EQ(back[35].GetRange(), MQRange(700, 705));
    EXPECT_EQ(summaryOf(first.Runs(), 20), "");
    // The three changed runs must not cost a copy of all 40.
    EXPECT_LT(second.OwnedRuns(), runs.size());

    // Changes an entry inside a cast list that the second snapshot already holds. The third must
    // see "fears" while the second keeps "hopes", so the write must not reach into what was stored
    // before.
    runs[30].SetCastEntryText("ANN", "fears");
    const ParagraphSnapshot third(runs, &second);
    EXPECT_EQ(third.Runs()[30].GetCastEntryText("ANN"), "fears");
    EXPECT_EQ(second.Runs()[30].GetCastEntryText("ANN"), "hopes");
}

// Paragraph runs that kept their data are told apart from changed ones by
// a stamp each write renews, so a write that left the stamp would have the
// next step restore the old data. Every way of writing a run is here.
TEST(MQSharedRunSnapshotTest, EveryWriteToAParagraphRunKeepsItFromBeingShared)
{
    // All a run holds, field by field, without asking the run to compare.
    const auto fields = [](const MQSPParagraphRun& run) {
        std::ostringstream out;
        out << run.GetNumber() << '|' << run.GetLabel() << '|' << run.GetSummary() << '|' << run.GetTitle() << '|'
            << run.GetBookmark() << '|' << run.GetLegacyValue() << '|' << run.GetColorIndex() << '|'
            << run.GetSceneGoal().kind << ',' << run.GetSceneGoal().amount << '|' << run.IsCastListBuilt() << '|'
            << run.GetHoveredButton() << '|' << run.GetCurrentAlt() << '|';
        for (const std::int32_t id : run.GetScriptNoteIds())
            out << id << ',';
        out << '|';
        for (const MQCastEntry& entry : run.GetCastList())
            out << entry.name << ':' << entry.arcBeat << ':' << entry.speaking << ',';
        out << '|';
        for (const std::int32_t id : run.GetAlts())
            out << id << ',';
        out << '|';
        for (const auto& [kind, shown] : run.GetShownButtons())
            out << kind << '=' << shown << ',';
        return out.str();
    };
    // Each case is one way of writing, tried on run 20 of a fresh list. A new writing method of
    // the run needs a row here, because nothing else in this test would notice that it leaves the
    // stamp as it was.
    struct Case {
        const char* name;
        void (*write)(MQSPParagraphRun&);
    };
    const Case cases[] = {
        {"number", [](MQSPParagraphRun& run) { run.SetNumber("12A"); }},
        {"label", [](MQSPParagraphRun& run) { run.SetLabel("Act Two"); }},
        {"summary", [](MQSPParagraphRun& run) { run.SetSummary("They meet."); }},
        {"title", [](MQSPParagraphRun& run) { run.SetTitle("The Meeting"); }},
        {"bookmark", [](MQSPParagraphRun& run) { run.SetBookmark("here"); }},
        {"legacy value", [](MQSPParagraphRun& run) { run.SetLegacyValue(9); }},
        {"colour", [](MQSPParagraphRun& run) { run.SetColorIndex(3); }},
        {"scene goal", [](MQSPParagraphRun& run) { run.SetSceneGoal(MQSceneGoal{2, 1.5, 0}); }},
        {"note added", [](MQSPParagraphRun& run) { run.AddScriptNoteId(77); }},
        {"note removed", [](MQSPParagraphRun& run) { run.RemoveScriptNoteId(5); }},
        {"notes set", [](MQSPParagraphRun& run) { run.SetScriptNoteIds({8, 9}); }},
        {"cast set", [](MQSPParagraphRun& run) { run.SetCastList({}); }},
        {"cast entry added", [](MQSPParagraphRun& run) { run.AddCastEntry("BOB", "", true); }},
        {"arc beat", [](MQSPParagraphRun& run) { run.SetCastEntryText("ANN", "fears"); }},
        {"non-speaking removed", [](MQSPParagraphRun& run) { run.RemoveNonSpeakingCastEntry("ANN"); }},
        {"cast built", [](MQSPParagraphRun& run) { run.SetCastListBuilt(true); }},
        {"alternates set", [](MQSPParagraphRun& run) { run.SetAlts({4}); }},
        {"alternate appended", [](MQSPParagraphRun& run) { run.AppendAltId(6); }},
        {"current alternate", [](MQSPParagraphRun& run) { run.SetCurrentAlt(1); }},
        {"hovered button", [](MQSPParagraphRun& run) { run.SetHoveredButton(2); }},
        {"button shown", [](MQSPParagraphRun& run) { run.SetButtonShown(1, true); }},
        {"assigned", [](MQSPParagraphRun& run) {
             // The run takes over another run's data as a whole, so no single setter is called on
             // it. It still has to count as written.
             MQSPParagraphRun other;
             other.SetNumber("99");
             run.Assign(other);
         }},
        {"paragraph data assigned", [](MQSPParagraphRun& run) {
             MQSPParagraphRun other;
             other.SetSummary("Pasted.");
             run.AssignParagraphData(other);
         }},
        {"read", [](MQSPParagraphRun& run) {
             MQSPParagraphRun stored(run.GetRange(), "40", "", "", 0, "Read back.");
             MQMemObject block;
             {
                 // The output stream has a scope of its own, so it is finished with the block
                 // before the input stream starts to read from it.
                 MQOStream out(block);
                 out.WriteObject(stored);
             }
             MQIStream in(block);
             in.ReadObject(run);
         }},
        {"moved from", [](MQSPParagraphRun& run) {
             // The move takes the data out of the run, so the emptied run is changed as well and
             // must not pass for the old one. Its range is put back, which leaves the lost data as
             // the difference.
             MQSPParagraphRun taken = std::move(run);
             run.SetRange(taken.GetRange());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MQSPParagraphRun> runs;
        for (std::int32_t i = 0; i < 40; ++i) {
            MQSPParagraphRun run;
            run.SetRange(MQRange(i * 20, i * 20 + 20));
            run.SetNumber(std::to_string(i + 1));
            // Run 20 starts out as number "21" with note 5, the cast entry ANN and the alternates
            // 1 and 2, so the setters and the removals in the table all have a different value to
            // leave behind.
            run.AddScriptNoteId(5);
            run.AddCastEntry("ANN", "hopes", false);
            run.SetAlts({1, 2});
            runs.push_back(run);
        }
        const ParagraphSnapshot first(runs, nullptr);
        const std::string before = fields(runs[20]);
        c.write(runs[20]);
        // Proves that the write changed a field. Otherwise sharing the old run would be right and
        // the case would test nothing.
        ASSERT_NE(fields(runs[20]), before);
        const ParagraphSnapshot second(runs, &first);
        const std::vector<MQSPParagraphRun> back = second.Runs();
        ASSERT_EQ(back.size(), runs.size());
        // This is where a forgotten stamp shows: the second snapshot would share run 20 with the
        // first and give back the fields from before the write.
        EXPECT_EQ(fields(back[20]), fields(runs[20]));
        EXPECT_EQ(fields(first.Runs()[20]), before);
        // The runs around it are still shared.
        EXPECT_LE(second.OwnedRuns(), 2 * ParagraphSnapshot::kStretch);
    }
}

// Snapshots made from the write log: the edits of a chain, told to the log
// as the run store tells them, give back every state exactly; a key's
// snapshot copies only the runs the key wrote, and a long chain of edits
// at random places does not cut the stretches ever finer.
TEST(MQSharedRunSnapshotTest, SnapshotsFromTheWriteLogKeepEveryStateAndCopyOnlyWhatWasWritten)
{
    // An edit has two duties: change the runs, and tell the log the same changes in the same
    // order. The log's indexes count in the list as it stands at the moment of the call.
    struct Case {
        const char* name;
        void (*edit)(std::vector<MQDeletionRun>&, MQRunWriteLog&);
        std::size_t maxOwned;
    };
    const Case cases[] = {
        {"nothing written", [](std::vector<MQDeletionRun>&, MQRunWriteLog&) {}, 0},
        {"a character typed: one run written, the rest moved",
         [](std::vector<MQDeletionRun>& runs, MQRunWriteLog& log) {
             runs[250].SetRevisionID(7);
             log.Wrote(250);
             for (std::size_t i = 251; i < runs.size(); ++i)
                 runs[i].SetOffset(runs[i].GetOffset() + 1);
             // Run 250 was written and the move starts at 251, so the log tells the changed run
             // apart from those that merely shifted by 1.
             log.Moved(251, 1);
         },
         1 + 2 * DeletionSnapshot::kStretch},
        {"a run added, then the runs after it moved back",
         [](std::vector<MQDeletionRun>& runs, MQRunWriteLog& log) {
             runs.insert(runs.begin() + 100, MQDeletionRun(1001, 2));
             // The new run takes index 100, so the runs that move back by 4 start at 101 in the
             // list as it is now.
             log.Inserted(100);
             for (std::size_t i = 101; i < runs.size(); ++i)
                 runs[i].SetOffset(runs[i].GetOffset() - 4);
             log.Moved(101, -4);
         },
         1 + 2 * DeletionSnapshot::kStretch},
        {"runs removed, others written on both sides",
         [](std::vector<MQDeletionRun>& runs, MQRunWriteLog& log) {
             runs.erase(runs.begin() + 300, runs.begin() + 310);
             // The end is not included: ten runs go, 300 to 309. The run written next at 400 was
             // number 410 before the removal, and the log has to lead it back to its old place.
             log.Erased(300, 310);
             runs[20].SetRevisionID(8);
             log.Wrote(20);
             runs[400].SetRevisionID(8);
             log.Wrote(400);
         },
         400},
        {"everything written", [](std::vector<MQDeletionRun>& runs, MQRunWriteLog& log) {
             runs[3].SetRevisionID(9);
             // With everything told as written there may be up to 500 copies, although a single
             // run differs. The case is about the state being right, not about saving.
             log.WroteAll();
         }, 500},
        {"runs told as written but left as they were",
         [](std::vector<MQDeletionRun>&, MQRunWriteLog& log) {
             log.Wrote(250);
             // Being told as written is a hint and not a proof of change. Runs that still equal
             // their old selves must be shared, so nothing at all is copied.
             log.Wrote(240, 262);
         },
         0},
        {"a run changed among runs told as written",
         [](std::vector<MQDeletionRun>& runs, MQRunWriteLog& log) {
             runs[250].SetRevisionID(7);
             // The range told is wider than the change. Run 250 is the one that differs, so it is
             // the one run that may be copied.
             log.Wrote(240, 262);
         },
         1},
        {"a run added among runs told as written, the rest moved",
         [](std::vector<MQDeletionRun>& runs, MQRunWriteLog& log) {
             log.Wrote(240, 250);
             // The offset 2495 lies between run 249 at 2490 and the old run 250 at 2500, which
             // then moves on to 2505. The runs told as written around it are either unchanged or
             // moved by 5, so the added run is the single copy allowed.
             runs.insert(runs.begin() + 250, MQDeletionRun(2495, 2));
             log.Inserted(250);
             for (std::size_t i = 251; i < runs.size(); ++i)
                 runs[i].SetOffset(runs[i].GetOffset() + 5);
             log.Moved(251, 5);
             log.Wrote(251, 260);
         },
         1},
        {"runs told as written, then all moved back as they were",
         [](std::vector<MQDeletionRun>& runs, MQRunWriteLog& log) {
             // The written range reaches across 110, where the move begins. The moves of 3 and -3
             // cancel out, so the log has to add them up before comparing, and all runs are shared
             // again.
             log.Wrote(100, 120);
             for (std::size_t i = 110; i < runs.size(); ++i)
                 runs[i].SetOffset(runs[i].GetOffset() + 3);
             log.Moved(110, 3);
             for (std::size_t i = 110; i < runs.size(); ++i)
                 runs[i].SetOffset(runs[i].GetOffset() - 3);
             log.Moved(110, -3);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MQDeletionRun> runs = Deletions(500);
        const DeletionSnapshot first(runs, nullptr);
        MQRunWriteLog log;
        // The mark belongs between the snapshot and the edit. From here on the log gathers what
        // separates the runs from the first snapshot, which is what the second is built from.
        log.Mark(runs.size(), 1);
        c.edit(runs, log);
        const DeletionSnapshot second(runs, first, log);
        // Both ways of asking are tried: the snapshot compares itself with the runs, and the runs
        // it gives back are compared from outside.
        EXPECT_TRUE(second.Holds(runs));
        EXPECT_EQ(second.Runs(), runs);
        EXPECT_LE(second.OwnedRuns(), c.maxOwned);
        EXPECT_EQ(first.Runs(), Deletions(500));
        // Nothing copied: the stretches are not cut finer either.
        if (c.maxOwned == 0) {
            EXPECT_EQ(second.Stretches(), first.Stretches());
        }
    }

    std::mt19937 random(11);
    std::vector<MQDeletionRun> runs = Deletions(300);
    std::vector<std::vector<MQDeletionRun>> states;
    std::vector<std::unique_ptr<DeletionSnapshot>> chain;
    MQRunWriteLog log;
    std::size_t owned = 0;
    for (int step = 0; step < 400; ++step) {
        // The form that takes a log needs a snapshot to start from, so the first of the chain is
        // made without one.
        chain.push_back(chain.empty() ? std::make_unique<DeletionSnapshot>(runs, nullptr)
                                      : std::make_unique<DeletionSnapshot>(runs, *chain.back(), log));
        // Marked directly after the snapshot. Otherwise the log would still carry the edits this
        // snapshot already contains, and the next one would apply them twice.
        log.Mark(runs.size(), static_cast<std::uint64_t>(step + 1));
        owned += chain.back()->OwnedRuns();
        states.push_back(runs);
        // One to three writes between snapshots, as a key's edit and the
        // notices after it make them.
        for (int write = 1 + static_cast<int>(random() % 3); write > 0; --write) {
            const std::size_t at = random() % runs.size();
            switch (random() % 4) {
            case 0: {
                // The cast comes before the subtraction so that the value can go below zero. The
                // result is -2 to 2, and a move by 0 is among the cases. Nothing here keeps the
                // offsets in order, so the snapshots cannot count on sorted runs.
                const auto delta = static_cast<std::int32_t>(random() % 5) - 2;
                for (std::size_t i = at; i < runs.size(); ++i)
                    runs[i].SetOffset(runs[i].GetOffset() + delta);
                log.Moved(at, delta);
                break;
            }
            case 1:
                runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(at), MQDeletionRun(runs[at].GetOffset(), 5));
                log.Inserted(at);
                break;
            case 2: {
                // One to three runs are removed, cut off at the end of the list: with 10 runs and
                // at = 9 the end is 10 and one run goes.
                const std::size_t end = std::min(runs.size(), at + 1 + random() % 3);
                // At least one run must stay, because the next write takes a remainder by the
                // size. The log is told inside the condition, so it never hears of a removal that
                // did not happen.
                if (runs.size() > end - at) {
                    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(at),
                               runs.begin() + static_cast<std::ptrdiff_t>(end));
                    log.Erased(at, end);
                }
                break;
            }
            default:
                runs[at].SetRevisionID(runs[at].GetRevisionID() + 1);
                log.Wrote(at);
                break;
            }
        }
    }
    // As in the chain above, the states are compared at the end, when all later snapshots have
    // been made on top of them.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(chain[i]->Runs(), states[i]);
    }
    // Up to three writes per step with two stretches for each, over 400 steps, on top of the 300
    // runs of the first snapshot.
    EXPECT_LT(owned, 300u + 400u * 3 * 2 * DeletionSnapshot::kStretch);
    // The last snapshot must still average more than two runs to a stretch. If the cuts of earlier
    // steps were never joined again, the stretches would shrink toward single runs over the 400
    // steps.
    EXPECT_LT(chain.back()->Stretches(), chain.back()->Size() / 2);
}

} // namespace
