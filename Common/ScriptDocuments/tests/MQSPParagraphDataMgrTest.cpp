// The paragraph data manager over a real text: runs stay on their
// paragraphs through typing, returns, joins, deletions and pastes; look-ups;
// and the stream form that leaves out runs without data.
#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"

#include "Common/ScriptDocuments/MQTextParagraphDataMgr.h"
#include "Common/ScriptDocuments/tests/ParagraphDataTextSupport.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Public, so that the edits of the case tables can use the helpers.
class MQSPParagraphDataMgrTest : public ::testing::Test {
public:
    // The engine is started once for the whole suite and shared by its tests. The periodic action
    // factory is installed before the engine starts.
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    // Runs after the last fixture is destroyed, so no fixture's text outlives the engine.
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    // Gives each test a new text and manager. The randomized test also calls it by hand to start a
    // round with a clean text.
    void SetUp() override { text = std::make_unique<DataText>(); }

    MQSPParagraphDataMgr& Mgr() { return text->manager; }

    // Fills the text (no runs yet), then gives a run to each paragraph
    // whose label is given (empty: no run), in order.
    void Script(const std::string& content, const std::vector<std::string>& labels)
    {
        text->InsertText(MQString(content.c_str()), MQRangeSpec(0));
        std::int32_t offset = 0;
        for (const std::string& label : labels) {
            // The range includes the closing return, so "One\r" is [0,4) and its end is the next
            // paragraph's start.
            const MQRange paragraph = text->ParagraphRangeAt(offset);
            if (!label.empty()) {
                // The pointer leads into the manager's vector, so it is filled in at once: the
                // next add may move the runs.
                MQSPParagraphRun* run = Mgr().AddRunAt(MQTextPosition(offset));
                // A new run has the unset range until its caller gives it one.
                run->SetRange(paragraph);
                run->SetLabel(label);
            }
            offset = paragraph.end;
        }
    }
    void Insert(std::int32_t at, const std::string& bytes) { text->InsertText(MQString(bytes.c_str()), MQRangeSpec(at)); }
    void Delete(std::int32_t start, std::int32_t end) { text->DeleteRanges(MQRangeSpec(start, end)); }

    // "label[start,end)" for every run, in order.
    std::string Dump() const
    {
        std::string out;
        for (const MQSPParagraphRun& run : text->manager.GetRuns())
            out += (out.empty() ? "" : " ") + run.GetLabel() + "[" + std::to_string(run.GetRange().start) + ","
                   + std::to_string(run.GetRange().end) + ")";
        return out;
    }
    // Reads the text back one character at a time, returns included, so that a case can compare
    // the content as well as the runs.
    std::string Text() const
    {
        std::string out;
        for (std::int32_t i = 0; i < text->GetTextLength(); ++i)
            out.push_back(static_cast<char>(text->GetCharAt(i)));
        return out;
    }

    std::unique_ptr<DataText> text;
};

} // namespace

// With no runs, edits must not create one, and both kinds of index look-up give -1. That differs
// from a list with runs, where looking past the last one gives the number of runs.
TEST_F(MQSPParagraphDataMgrTest, ATextWithoutRunsIsLeftAlone)
{
    Script("One\rTwo", {});
    Insert(2, "xyz");
    Delete(0, 4);
    EXPECT_EQ(Dump(), "");
    EXPECT_EQ(Mgr().FindRunIndex(MQTextPosition(0), true), -1);
    EXPECT_EQ(Mgr().FindRunIndex(MQTextPosition(0), false), -1);
    EXPECT_EQ(Mgr().FindRun(MQTextPosition(0)), nullptr);
}

// A run belongs to the start of its paragraph. Plain typing at that start widens the run, but text
// ending in a return pushes it down: "\r" at 4 moves b from [4,12) to [5,13). A return further in
// leaves the run on the upper part, and the new lower paragraph gets none. When paragraphs join,
// the upper run wins, and a lower run survives only if the upper paragraph had none.
TEST_F(MQSPParagraphDataMgrTest, RunsStayOnTheirParagraphsThroughEdits)
{
    // Paragraphs: "One\r" [0,4), "Two two\r" [4,12), "Three" [12,17).
    struct Case {
        const char* label;
        // One label per paragraph of the script, in order; an empty label leaves that paragraph
        // without a run.
        std::vector<std::string> runs;
        // A plain function pointer, so the lambdas capture nothing and get the fixture as their
        // argument.
        void (*edit)(MQSPParagraphDataMgrTest&);
        const char* text;
        const char* dump;
    } cases[] = {
        {"three characters at the second paragraph's start", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Insert(4, "xyz"); }, "One\rxyzTwo two\rThree", "a[0,4) b[4,15) c[15,20)"},
        {"typing inside a paragraph", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Insert(6, "xy"); }, "One\rTwxyo two\rThree", "a[0,4) b[4,14) c[14,19)"},
        {"typing at the end of the last paragraph", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Insert(17, "!"); }, "One\rTwo two\rThree!", "a[0,4) b[4,12) c[12,18)"},
        {"a return inside a paragraph splits it", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Insert(7, "\r"); }, "One\rTwo\r two\rThree", "a[0,4) b[4,8) c[13,18)"},
        {"a return at a paragraph's start moves its run down", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Insert(4, "\r"); }, "One\r\rTwo two\rThree", "a[0,4) b[5,13) c[13,18)"},
        {"typing in a paragraph without a run moves the next run", {"", "b", ""},
         [](MQSPParagraphDataMgrTest& t) { t.Insert(1, "xyz"); }, "Oxyzne\rTwo two\rThree", "b[7,15)"},
        {"a paste with a return inside a paragraph keeps the run on its start", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Insert(5, "xxxxxxxxxxxx\ryy"); }, "One\rTxxxxxxxxxxxx\ryywo two\rThree",
         "a[0,4) b[4,18) c[27,32)"},
        {"a paste of whole paragraphs at a paragraph's start", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Insert(4, "New\rOld\r"); }, "One\rNew\rOld\rTwo two\rThree",
         "a[0,4) b[12,20) c[20,25)"},
        {"joining a paragraph with a run and one without", {"a", "", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Delete(3, 4); }, "OneTwo two\rThree", "a[0,11) c[11,16)"},
        {"joining keeps the upper run", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Delete(11, 12); }, "One\rTwo twoThree", "a[0,4) b[4,16)"},
        {"joining onto a paragraph without a run", {"", "b", ""},
         [](MQSPParagraphDataMgrTest& t) { t.Delete(3, 4); }, "OneTwo two\rThree", "b[0,11)"},
        {"deleting a whole paragraph drops its run", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Delete(4, 12); }, "One\rThree", "a[0,4) c[4,9)"},
        {"deleting inside a paragraph", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Delete(5, 8); }, "One\rTtwo\rThree", "a[0,4) b[4,9) c[9,14)"},
        {"a run starting inside the deletion keeps its rest", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Delete(2, 6); }, "Ono two\rThree", "a[0,8) c[8,13)"},
        {"deleting across three paragraphs", {"a", "b", "c"},
         [](MQSPParagraphDataMgrTest& t) { t.Delete(1, 14); }, "Oree", "a[0,4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a new text, since the edit before it changed both the content and
        // the runs.
        text = std::make_unique<DataText>();
        Script("One\rTwo two\rThree", c.runs);
        c.edit(*this);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Dump(), c.dump);
        // Every run covers its paragraph, in order, none twice.
        const std::vector<MQSPParagraphRun>& runs = Mgr().GetRuns();
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // Looking the paragraph up again from the run's start catches a run that begins in
            // mid-paragraph or has a wrong end, apart from what the expected dump says.
            EXPECT_EQ(runs[i].GetRange(), text->ParagraphRangeAt(runs[i].GetRange().start));
            if (i > 0) {
                // Strictly less, so two runs on one paragraph fail here too.
                EXPECT_LT(runs[i - 1].GetRange().start, runs[i].GetRange().start);
            }
        }
    }
}

// The new empty paragraph [0,1) gets no run; the run goes down with "Hello" to [1,6).
TEST_F(MQSPParagraphDataMgrTest, AReturnAtTheStartOfTheOnlyParagraph)
{
    Script("Hello", {"a"});
    EXPECT_EQ(Dump(), "a[0,5)");
    Insert(0, "\r");
    EXPECT_EQ(Dump(), "a[1,6)");
}

TEST_F(MQSPParagraphDataMgrTest, EqualNeighboursCollapseIntoTheFirst)
{
    Script("One\rTwo two\rThree", {"a", "b", "c"});
    // Two runs on one paragraph, as a reader may leave them.
    MQSPParagraphRun* extra = Mgr().AddRunAt(MQTextPosition(4));
    // The added run goes in front of the one already at offset 4, so x is the first of the two
    // equal runs and b the second.
    extra->SetRange(MQRange(4, 12));
    extra->SetLabel("x");
    ASSERT_EQ(Dump(), "a[0,4) x[4,12) b[4,12) c[12,17)");
    // The edit is in the first paragraph, yet the equal pair further down collapses as well. The
    // first, x, stays and moves to [3,11).
    Delete(0, 1);
    EXPECT_EQ(Dump(), "a[0,3) x[3,11) c[11,16)");
}

TEST_F(MQSPParagraphDataMgrTest, LookUps)
{
    Script("One\rTwo two\rThree\rFour", {"a", "", "c", ""});
    // a[0,4) c[12,18); "Two two\r" [4,12) and "Four" [18,22) have none.
    struct Case {
        std::int32_t pos;
        const char* found;
        // Index of the first run that ends after the offset, or the number of runs if there is
        // none. Offset 4 is the end of a[0,4), which is exclusive, so the answer is 1; offset 18
        // gives 2.
        std::int16_t pastEnd;
        // Index of the last run that starts at or before the offset. In the gap at offset 11 that
        // is still run 0, although FindRun finds nothing there.
        std::int16_t before;
    } cases[] = {
        {0, "a", 0, 0}, {3, "a", 0, 0}, {4, "", 1, 0}, {11, "", 1, 0},
        {12, "c", 1, 1}, {17, "c", 1, 1}, {18, "", 2, 1}, {30, "", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        const MQSPParagraphRun* run = Mgr().FindRun(MQTextPosition(c.pos));
        EXPECT_EQ(run ? run->GetLabel() : "", c.found);
        EXPECT_EQ(Mgr().FindRunIndex(MQTextPosition(c.pos), true), c.pastEnd);
        // An offset before the first run has no run starting at or before it, hence -1.
        EXPECT_EQ(Mgr().FindRunIndex(MQTextPosition(-1), false), -1);
        EXPECT_EQ(Mgr().FindRunIndex(MQTextPosition(c.pos), false), c.before);
    }
    EXPECT_EQ(Mgr().GetRunAtIndex(1)->GetLabel(), "c");
    // One past the last index and a negative index both give null instead of failing.
    EXPECT_EQ(Mgr().GetRunAtIndex(2), nullptr);
    EXPECT_EQ(Mgr().GetRunAtIndex(-1), nullptr);

    // A paragraph without a run gets one at its place in the order.
    MQSPParagraphRun* added = Mgr().AddRunAt(MQTextPosition(6));
    // AddRunAt only finds the place in the order; until the caller sets a range, the run covers
    // nothing.
    EXPECT_EQ(added->GetRange(), kUnsetRange);
    added->SetRange(text->ParagraphRangeAt(6));
    added->SetLabel("b");
    EXPECT_EQ(Dump(), "a[0,4) b[4,12) c[12,18)");
    // Puts a copy of the run's data on the paragraph that holds offset 20. The copy takes that
    // paragraph's range, [18,22), while the source keeps [0,4).
    Mgr().SetRunAt(*Mgr().GetRunAtIndex(0), 20);
    EXPECT_EQ(Dump(), "a[0,4) b[4,12) c[12,18) a[18,22)");

    // Range [4,18) leaves out the run that ends at 4 and the one that starts at 18.
    auto inRange = Mgr().GetRunsInRange(MQRange(4, 18));
    ASSERT_EQ(inRange->size(), 2u);
    EXPECT_EQ(static_cast<MQSPParagraphRun*>((*inRange)[0])->GetLabel(), "b");
    EXPECT_EQ(static_cast<MQSPParagraphRun*>((*inRange)[1])->GetLabel(), "c");
    // Overlap alone is not enough: b[4,12) reaches across the whole of [5,11) and is still not
    // returned.
    EXPECT_TRUE(Mgr().GetRunsInRange(MQRange(5, 11))->empty());

    // An empty run at the very end is found at its offset and in every
    // range starting before it.
    MQSPParagraphRun* last = Mgr().AddRunAt(MQTextPosition(22));
    last->SetRange(MQRange(22, 22));
    last->SetLabel("e");
    EXPECT_EQ(Mgr().FindRun(MQTextPosition(22))->GetLabel(), "e");
    // The one run returned is the empty one at 22. The run on [18,22) overlaps [19,20) but starts
    // before it.
    EXPECT_EQ(Mgr().GetRunsInRange(MQRange(19, 20))->size(), 1u);
}

// Every look-up's answer at every offset, then, if `adding`, the insertion
// point by the index a run added there gets (taken out again, which writes
// the whole vector).
std::vector<std::int32_t> LookUps(DataText& text, bool adding = true)
{
    MQSPParagraphDataMgr& mgr = text.manager;
    const auto indexOf = [&mgr](const MQSPParagraphRun* run) {
        // Turns a pointer into an index, so that answers from two different texts can be compared;
        // null becomes -1. The runs are reached through the const accessor, as the other one lends
        // them for writing.
        return run ? static_cast<std::int32_t>(run - std::as_const(mgr).GetRuns().data()) : -1;
    };
    std::vector<std::int32_t> answers;
    // Starts before the text and goes two past its end, so offsets outside the text are compared
    // too.
    for (std::int32_t pos = -1; pos <= text.GetTextLength() + 2; ++pos) {
        answers.push_back(indexOf(mgr.FindRun(MQTextPosition(pos))));
        // The const and non-const look-ups are separate overloads, so both are asked.
        answers.push_back(indexOf(std::as_const(mgr).FindRun(MQTextPosition(pos))));
        answers.push_back(mgr.FindRunIndex(MQTextPosition(pos), true));
        answers.push_back(mgr.FindRunIndex(MQTextPosition(pos), false));
    }
    // A second pass, so that the read-only look-ups above are finished before the first add
    // changes the vector.
    for (std::int32_t pos = -1; adding && pos <= text.GetTextLength() + 2; ++pos) {
        const std::int32_t added = indexOf(mgr.AddRunAt(MQTextPosition(pos)));
        answers.push_back(added);
        // Taking the run out again gives the next offset the same layout to start from. The index
        // was saved before, since the pointer is of no use after the erase.
        mgr.GetRuns().erase(mgr.GetRuns().begin() + added);
    }
    return answers;
}

// The look-ups that halve over sorted runs answer as walking every run does,
// over sorted layouts and those the walk is kept for, and through edits and
// writes through the lent runs.
TEST_F(MQSPParagraphDataMgrTest, HalvedLookUpsAnswerAsTheWalks)
{
    const std::string content = "One\rTwo two\rThree\rFour\r\rSix";
    // "One\r" [0,4) "Two two\r" [4,12) "Three\r" [12,18) "Four\r" [18,23)
    // "\r" [23,24) "Six" [24,27).
    const MQRange unset = kUnsetRange;
    // Besides plain sorted paragraphs, the layouts hold empty runs, equal and overlapping runs,
    // runs inside others, unset ranges, runs out of order and one whose end is before its start,
    // {6, 3}.
    const std::vector<std::vector<MQRange>> layouts = {
        {},
        {{0, 4}},
        {{0, 4}, {4, 12}, {12, 18}, {18, 23}, {23, 24}, {24, 27}},
        {{4, 12}, {18, 23}},
        {{0, 4}, {4, 4}, {4, 12}, {12, 12}, {12, 12}, {24, 27}},
        {{0, 4}, {12, 18}, {27, 27}},
        {{27, 27}},
        {{0, 4}, {4, 12}, {4, 12}, {23, 24}},
        {{0, 8}, {4, 12}, {10, 20}},
        {unset},
        {unset, {4, 12}},
        {{0, 4}, unset, {12, 18}},
        {{0, 4}, {12, 18}, unset},
        {{12, 18}, {0, 4}},
        {{0, 4}, {6, 3}, {12, 18}},
        {{0, 18}, {4, 12}},
        {{4, 12}, {0, 27}, {24, 27}},
    };
    // A fixed seed gives the same edits in each run of the test, so a failing layout, round and
    // step can be reached again.
    std::mt19937 random(5);
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        SCOPED_TRACE(l);
        const std::vector<MQRange>& layout = layouts[l];
        // Edits shift an unset range past its limits.
        const bool edited = std::find(layout.begin(), layout.end(), unset) == layout.end();
        // Each round but the first starts by typing at one run's start or end.
        for (std::size_t round = 0; round <= (edited ? 2 * layout.size() : 0); ++round) {
            SCOPED_TRACE(round);
            // Replaces the text by hand, because the framework calls this once per test and not
            // once per round.
            SetUp();
            DataText walked;
            // Makes this manager walk its runs, so it serves as the reference for the halving one.
            walked.manager.SetOrderKept(false);
            for (DataText* t : {text.get(), &walked}) {
                t->InsertText(MQString(content.c_str()), MQRangeSpec(0));
                for (const MQRange& range : layout) {
                    // Runs are appended straight to the vector. AddRunAt would choose a place by
                    // offset and could not build the unsorted layouts.
                    t->manager.GetRuns().emplace_back();
                    t->manager.GetRuns().back().SetRange(range);
                }
            }
            // Compares the untouched layout first. For layouts with an unset range this is the
            // whole check.
            ASSERT_EQ(LookUps(*text), LookUps(walked));
            for (int step = 0; edited && step < 20; ++step) {
                SCOPED_TRACE(step);
                const std::int32_t length = text->GetTextLength();
                // These references are to the vectors themselves, so they stay valid and show the
                // new runs after each edit.
                const auto& runs = std::as_const(text->manager).GetRuns();
                const auto& walks = std::as_const(walked.manager).GetRuns();
                // All random values are drawn before the loop over the two texts, so both get
                // exactly the same edit.
                int kind = static_cast<int>(random() % 4);
                // The remainder is taken of length + 1, so the end of the text can be picked as
                // well.
                std::int32_t at = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(length + 1));
                if (step == 0 && round > 0) {
                    kind = 0;
                    // Rounds 1 and 2 take the start and end of run 0, rounds 3 and 4 those of run
                    // 1, and so on. Typing exactly on a boundary is thus tried for each run and
                    // not left to chance.
                    const MQRange& near = layout[(round - 1) / 2];
                    at = round % 2 == 1 ? near.start : near.end;
                }
                // At most five characters on and never past the end; it may equal the start, which
                // leaves nothing to delete.
                const std::int32_t to = std::min(length, at + static_cast<std::int32_t>(random() % 6));
                // May be one past the last run, in which case the look-up gives null and the step
                // edits nothing.
                const std::int32_t run = static_cast<std::int32_t>(random() % (runs.size() + 1));
                const bool paragraph = random() % 2 == 0;
                for (DataText* t : {text.get(), &walked}) {
                    // A deletion with nothing to delete falls through to the last branch, like
                    // kind 3, and writes a range through a lent run. That range may be a whole
                    // paragraph or any stretch, so the order of the runs can break in the middle
                    // of a round.
                    if (kind == 0)
                        t->InsertText(MQString("x"), MQRangeSpec(at));
                    else if (kind == 1)
                        t->InsertText(MQString("a\rb"), MQRangeSpec(at));
                    else if (kind == 2 && to > at)
                        t->DeleteRanges(MQRangeSpec(at, to));
                    else if (MQSPParagraphRun* lent = t->manager.GetRunAtIndex(run))
                        lent->SetRange(paragraph ? t->ParagraphRangeAt(at) : MQRange(at, to));
                }
                ASSERT_EQ(text->GetTextLength(), walked.GetTextLength());
                ASSERT_EQ(runs.size(), walks.size());
                // The runs must agree before the look-ups are compared; otherwise a difference in
                // the edit itself would show up as a wrong look-up.
                for (std::size_t i = 0; i < runs.size(); ++i)
                    ASSERT_EQ(runs[i].GetRange(), walks[i].GetRange());
                // Adding is tried at steps 3, 7, 11, 15 and 19 only. It writes the vector, and the
                // steps between show the look-ups with no such write since the edit before.
                ASSERT_EQ(LookUps(*text, step % 4 == 3), LookUps(walked, step % 4 == 3));
            }
        }
    }
}

// Four runs go in, and two come out: alternates alone or a scene goal alone do not count as data,
// while a number or a colour does.
TEST_F(MQSPParagraphDataMgrTest, StreamFormLeavesOutRunsWithoutData)
{
    Script("One\rTwo two\rThree\rFour", {"a", "", "", ""});
    Mgr().GetRunAtIndex(0)->SetNumber("1");
    MQSPParagraphRun* alts = Mgr().AddRunAt(MQTextPosition(4));
    // Each run is filled in before the next is added, as an add may move the vector the pointer
    // leads into.
    alts->SetRange(MQRange(4, 12));
    alts->SetAlts({1, 2});
    MQSPParagraphRun* goal = Mgr().AddRunAt(MQTextPosition(12));
    goal->SetRange(MQRange(12, 18));
    goal->SetSceneGoal({1, 2.0, 3});
    MQSPParagraphRun* colour = Mgr().AddRunAt(MQTextPosition(18));
    colour->SetRange(MQRange(18, 22));
    colour->SetColorIndex(2);

    MQMemObject block;
    {
        // The inner block ends the stream's life before the bytes are looked at.
        MQOStream out(block);
        out.WriteObject(Mgr());
    }
    // The runs that remain in the text: their session still uses them.
    EXPECT_EQ(Mgr().GetRuns().size(), 4u);

    // Copies of the first and last runs, the two expected to be written, in their order in the
    // text.
    const std::vector<MQSPParagraphRun> stored{*Mgr().GetRunAtIndex(0), *Mgr().GetRunAtIndex(3)};
    // The manager's record holds one nested vector of the runs with data.
    MQMemObject inner;
    {
        MQOStream out(inner);
        const MQStreamObjectVector<MQSPParagraphRun> view(&stored);
        out.WriteObject(view);
    }
    const std::string vector = streamtest::Content(inner);
    // The record's length as four bytes, highest first. Only the lowest is filled in, so the
    // nested vector has to stay under 256 bytes.
    const std::string length{'\0', '\0', '\0', static_cast<char>(vector.size())};
    EXPECT_EQ(streamtest::HexOf(block), streamtest::Hex(length + vector));

    DataText other;
    // Reading must replace what the manager held: with this run kept, there would be three
    // afterwards.
    MQSPParagraphRun* stale = other.manager.AddRunAt(MQTextPosition(0));
    stale->SetLabel("stale");
    MQIStream in(block);
    in.ReadObject(other.manager);
    ASSERT_EQ(other.manager.GetRuns().size(), 2u);
    EXPECT_EQ(other.manager.GetRunAtIndex(0)->GetNumber(), "1");
    EXPECT_EQ(other.manager.GetRunAtIndex(0)->GetLabel(), "a");
    // The colour run was at index 3 and is now at 1, but its range is unchanged, since the text it
    // belongs to did not change.
    EXPECT_EQ(other.manager.GetRunAtIndex(1)->GetRange(), MQRange(18, 22));
    EXPECT_EQ(other.manager.GetRunAtIndex(1)->GetColorIndex(), 2);
}

// The plain manager is driven by hand: first the text changes, then the manager is told the signed
// change in length and where it began.
TEST_F(MQSPParagraphDataMgrTest, PlainTextRunsFollowEditsToo)
{
    MQTextParagraphDataMgr plain;
    plain.SetText(text.get());
    text->InsertText(MQString("One\rTwo two\rThree"), MQRangeSpec(0));
    MQTextParagraphRun* run = plain.AddRunAt(MQTextPosition(5));
    // Offset 5 is inside "Two two\r", so the run starts out as [4,12).
    run->SetRange(text->ParagraphRangeAt(5));
    // The text does not forward its edits to this manager: the test does.
    text->InsertText(MQString("xx"), MQRangeSpec(0));
    // Two characters went in before the run, which moves [4,12) to [6,14).
    plain.AdjustRunsForEdit(2, MQTextPosition(0));
    EXPECT_EQ(plain.GetRunAtIndex(0)->GetRange(), MQRange(6, 14));
    text->DeleteRanges(MQRangeSpec(0, 6));
    // The six deleted characters, "xxOne\r", end exactly where the run starts, so it moves to
    // [0,8) and loses nothing.
    plain.AdjustRunsForEdit(-6, MQTextPosition(0));
    EXPECT_EQ(plain.GetRunAtIndex(0)->GetRange(), MQRange(0, 8));
}
