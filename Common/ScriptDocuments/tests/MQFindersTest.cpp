// The go-to finders over a real script: scenes, paragraphs of an element,
// revision marks, ScriptNotes and pages.
#include "Common/ScriptDocuments/MQFinders.h"
#include "Common/ScriptDocuments/MQRevisionMarks.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"
#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQUserLiason.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the application's user liaison and turns beeps into a number the tests can
// compare. The finders signal a failed move in different ways, so a test has to tell a beep from
// silence. Prompts are swallowed, as no test here looks at them.
class FinderBeeps : public MQUserLiason {
public:
    void Beep(int) override { ++beeps; }
    void ShowPrompt(const MQString&, const MQGenericPoint<int>&) override {}
    void RemovePrompt() override {}
    int beeps = 0;
};

// A display without a window: it passes selections on to the real text and logs the calls a finder
// makes, in order. The tests' own Caret and Select go straight to the text, so they leave no
// entries in the log.
class FinderPane : public MQFinderDisplay {
public:
    // Keeps a reference and not a copy, so the text must outlive the pane, and a pane cannot be
    // pointed at another text later.
    explicit FinderPane(MQTextInterface& text) : mText(text) {}
    MQTextInterface* GetTextInterface() const override { return &mText; }
    void PrepareForSelectionChange() override {}
    void Activate() override { log.push_back("activate"); }
    void SetSelection(const MQRangeSpec& range, bool redraw) override
    {
        mText.SetSelectionRange(range, 0);
        // The redraw flag goes into the log entry because it has no other effect here; the page
        // test expects the drawn form.
        log.push_back(redraw ? "select drawn" : "select");
    }
    void ScrollToRange(int mode, const MQRangeSpec&) override
    {
        log.push_back("scroll " + std::to_string(mode));
        // As a view does: the page the finder went to comes into view.
        if (auto* text = dynamic_cast<MQTelaText*>(&mText))
            text->ScrollSelectionIntoView();
    }

    std::vector<std::string> log;

private:
    MQTextInterface& mText;
};

class MQFindersTest : public ScriptTextTest {
protected:
    // The base fixture is set up first, and the script is filled before the pane binds to its
    // text. The offsets used throughout count one return after each paragraph: the first heading
    // has 16 characters, so its text is 0 to 16 and the action starts at 17.
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        auto owned = std::make_unique<FinderBeeps>();
        // The raw pointer has to be taken before the move, since the unique_ptr gives up the
        // object there. The fixture only borrows it afterwards, to read and reset the count.
        liaison = owned.get();
        MQUserLiason::SetInstance(std::move(owned));
        // Paragraph starts 0, 17, 33, 38, 56, 74 and 80.
        Script({{"Scene Heading", "INT. HOUSE - DAY"},
                {"Action", "The door opens."},
                {"Character", "MARA"},
                {"Dialogue", "Who left it open?"},
                {"Scene Heading", "EXT. YARD - NIGHT"},
                {"Action", "Rain."},
                {"Scene Heading", "INT. SHED - LATER"}});
        display = std::make_unique<FinderPane>(Text());
    }
    void TearDown() override
    {
        MQUserLiason::SetInstance(nullptr);
        ScriptTextTest::TearDown();
    }
    MQRange Selection() { return Text().SelectionRange(); }
    void Select(std::int32_t start, std::int32_t end) { Text().SetSelection(MQRangeSpec(start, end), 0); }
    void Caret(std::int32_t at) { Select(at, at); }
    // Appends one set to a copy of the manager's list and writes the whole list back. Call order
    // therefore decides the index of a set, which is separate from its id. The id is handed back
    // for use in marking text.
    std::int32_t AddRevision(const std::string& name, std::int32_t id)
    {
        MQRevisionObject set;
        set.SetName(name);
        set.SetID(id);
        std::vector<MQRevisionObject> sets = Text().GetRevisionMgr().GetRevisions();
        sets.push_back(set);
        Text().GetRevisionMgr().SetRevisions(sets);
        return id;
    }
    // Attaches a single note id to the whole paragraph. The argument must be a paragraph's start
    // offset, as it serves both to create the run and to look up the range it covers.
    void GiveNote(std::int32_t paragraphStart, std::int32_t id)
    {
        MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(paragraphStart));
        run->SetRange(Text().ParagraphRangeAt(paragraphStart));
        run->SetScriptNoteIds({id});
    }

    FinderBeeps* liaison = nullptr;
    std::unique_ptr<FinderPane> display;
};

TEST_F(MQFindersTest, SceneNumbersFindTheirHeadingWithoutTheReturn)
{
    MQSceneNumberMgr& numbers = Text().GetSceneNumberMgr();
    numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, "12", 0);
    // 56 is the start of the second heading, so "12A" should select 56 to 73, leaving out the
    // return at 73.
    numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, "12A", 56);
    MQSceneFinder finder;
    struct Case {
        const char* typed;
        MQRange selected;
    };
    // The rows run in order on one selection. The unknown "7" expects 0 to 16 only because the
    // "12" before it left the selection there, so reordering the rows changes what is expected.
    const std::vector<Case> cases = {
        {"12A", {56, 73}},
        {"12.", {0, 16}},   // a trailing dot is no part of the number
        {"12", {0, 16}},    // and 12 is not 12A
        {"7", {0, 16}},     // unknown: the selection stays
        {"12A.", {56, 73}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        finder.FindByName(c.typed, display.get());
        EXPECT_EQ(Selection(), c.selected);
    }
    // Covers the whole table, the unknown number included: a failed lookup by name is silent,
    // unlike a failed step to the next scene.
    EXPECT_EQ(liaison->beeps, 0);
    // Without a script text nothing happens.
    finder.FindByName("12", nullptr);
}

TEST_F(MQFindersTest, NextAndPreviousSceneWalkTheHeadings)
{
    MQSceneFinder finder;
    struct Case {
        const char* name;
        std::int32_t caret;
        bool previous;
        MQRange selected; // unchanged (the caret) on a beep
        int beeps;
    };
    // Each row sets its own caret and clears the count, so these rows are independent. Carets 77
    // and 57 show the rule for going back: 77 lies in "Rain." and gives its own heading at 56,
    // while 57 is already inside that heading and gives the one at 0.
    const std::vector<Case> cases = {
        {"next from the first heading", 0, false, {56, 73}, 0},
        {"next from a body", 20, false, {56, 73}, 0},
        {"next inside the last scene beeps", 81, false, {81, 81}, 1},
        {"previous from a body gives its own heading", 60 + 17, true, {56, 73}, 0},
        {"previous from a heading gives the one before", 57, true, {0, 16}, 0},
        {"previous from the first heading beeps", 3, true, {3, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        liaison->beeps = 0;
        Caret(c.caret);
        finder.GoToNextItem(c.previous, display.get());
        EXPECT_EQ(Selection(), c.selected);
        EXPECT_EQ(liaison->beeps, c.beeps);
    }
}

TEST_F(MQFindersTest, ParagraphsOfAnElementByItsDisplayedName)
{
    // The steps build on each other, each starting from the selection the last one left. Going
    // back from 74 to 79 must skip the action already selected and reach the one at 17.
    MQParagraphFinder finder;
    Caret(0);
    finder.GoToNextItem(false, display.get(), "Action");
    EXPECT_EQ(Selection(), (MQRange{17, 32}));
    finder.GoToNextItem(false, display.get(), "Action");
    EXPECT_EQ(Selection(), (MQRange{74, 79}));
    finder.GoToNextItem(false, display.get(), "Action");
    EXPECT_EQ(liaison->beeps, 1);
    EXPECT_EQ(Selection(), (MQRange{74, 79}));
    finder.GoToNextItem(true, display.get(), "Action");
    EXPECT_EQ(Selection(), (MQRange{17, 32}));
    // An element the script does not have does nothing, silently.
    finder.GoToNextItem(false, display.get(), "Montage Card");
    EXPECT_EQ(Selection(), (MQRange{17, 32}));
    EXPECT_EQ(liaison->beeps, 1);
    // The last thing logged is still the scroll from the step back, so the unknown element caused
    // no further call on the pane.
    EXPECT_EQ(display->log.back(), "scroll 1");
}

TEST_F(MQFindersTest, TheStartsWithSearchFindsTextInAnyElement)
{
    MQParagraphFinder finder;
    // The search is given its display once here, where GoToNextItem takes one on each call. The
    // target is set before the search begins.
    finder.SetTarget(display.get());
    Caret(0);
    finder.GetFindReplace().BeginSearch();
    ASSERT_TRUE(finder.GetFindReplace().FindNext(MQString("Who"), true, false, false, false));
    // The match covers the typed text alone, 38 to 41 for three letters, and not the whole
    // paragraph. No element is named, so a dialogue and then an action can both match.
    EXPECT_EQ(Selection(), (MQRange{38, 41}));
    ASSERT_TRUE(finder.GetFindReplace().FindNext(MQString("Rain"), true, false, false, false));
    EXPECT_EQ(Selection(), (MQRange{74, 78}));
    // The lower-case spelling fails with the last two flags set, although the capitalised word was
    // found with them off.
    EXPECT_FALSE(finder.GetFindReplace().FindNext(MQString("rain"), true, false, true, true));
}

TEST_F(MQFindersTest, RevisionMarksJoinAdjacentRunsAndDeletionsAreCarets)
{
    const std::int32_t blue = AddRevision("Blue", 7);
    const std::int32_t pink = AddRevision("Pink", 8);
    // Pink was added second and so has index 1; the ids 7 and 8 play no part in this. An empty
    // revision name in the steps below means this active set.
    Text().GetRevisionMgr().SetActiveIndex(1);
    // "The door" in two runs of Pink (the second bold), "MARA" Blue, a
    // Pink deletion in the dialogue, "Rain" Pink.
    Text().SetRevisionAt(pink, MQRangeSpec(17, 21));
    Text().SetRevisionAt(pink, MQRangeSpec(21, 25));
    // Bold on "door" alone splits the stretch at 21 into runs of different font. The finder must
    // still report 17 to 25 as one mark, because the revision is the same on both sides.
    Text().ApplyFontDesc(MQFontDesc::FromStyle(1), MQRangeSpec(21, 25), false);
    Text().SetRevisionAt(blue, MQRangeSpec(33, 37));
    Text().GetDeletionMgr().AddDeletion(pink, 45);
    Text().SetRevisionAt(pink, MQRangeSpec(74, 78));

    MQRevisionFinder finder;
    struct Step {
        bool previous;
        const char* revision;
        MQRange selected;
    };
    Caret(0);
    // Every step starts where the one before ended, so the order matters. The fourth repeats 74 to
    // 78 because no Pink mark follows, and the last keeps Blue's 33 to 37 because "Green" names no
    // set.
    const std::vector<Step> steps = {
        {false, "", {17, 25}},      // the active set, Pink: both runs as one stretch
        {false, "", {45, 45}},      // the deletion marker as a caret
        {false, "", {74, 78}},
        {false, "", {74, 78}},      // nothing further: silent, nothing moves
        {true, "", {45, 45}},
        {true, "", {17, 25}},
        {false, "Blue", {33, 37}},  // by name
        {false, "Green", {33, 37}}, // an unknown set does nothing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.previous << " " << s.revision << " " << s.selected.start);
        finder.GoToNextItem(s.previous, display.get(), s.revision);
        EXPECT_EQ(Selection(), s.selected);
    }
    EXPECT_EQ(liaison->beeps, 0);
    // Any set's marks, and the revised run with its id.
    EXPECT_EQ(FindNextRevisionMark(Text(), 26, kMQAnyRevisionMark), (MQRange{33, 37}));
    // Pink's last mark ends at 78, so nothing is left from 79. The miss comes back as a range that
    // IsRevisionMark rejects, and callers need that test before using the result.
    EXPECT_FALSE(IsRevisionMark(FindNextRevisionMark(Text(), 79, pink)));
    EXPECT_EQ(FindPreviousRevisionMark(Text(), 30, pink), (MQRange{17, 25}));
    std::int32_t id = 0;
    // The id is an output: it starts at 0 and receives the set of the run that was found.
    EXPECT_EQ(FindNextRevisedRun(Text(), 30, id), (MQRange{33, 37}));
    EXPECT_EQ(id, blue);
}

TEST_F(MQFindersTest, ScriptNotesAreVisitedInTurn)
{
    // The notes' paragraphs: the action (17) and the dialogue (38).
    GiveNote(17, 501);
    GiveNote(38, 502);
    std::vector<std::int32_t> shown;
    // The callback is shared by the class and captures a local by reference, so it must be cleared
    // before the test returns. The checks up to that point are EXPECTs, which carry on after a
    // failure and so still reach the reset.
    MQScriptNoteFinder::SetNoteShown([&](std::int32_t id) { shown.push_back(id); });
    MQScriptNoteFinder finder;
    Caret(0);
    finder.GoToNextItem(false, display.get());
    // A note is visited as a caret at the start of its paragraph, not as a selection of the text.
    EXPECT_EQ(Selection(), (MQRange{17, 17}));
    // Next goes on from there, not back to the first note.
    finder.GoToNextItem(false, display.get());
    EXPECT_EQ(Selection(), (MQRange{38, 38}));
    finder.GoToNextItem(false, display.get());
    EXPECT_EQ(liaison->beeps, 1);
    EXPECT_EQ(Selection(), (MQRange{38, 38}));
    finder.GoToNextItem(true, display.get());
    EXPECT_EQ(Selection(), (MQRange{17, 17}));
    finder.GoToNextItem(true, display.get());
    EXPECT_EQ(liaison->beeps, 2);
    // Three successful moves give three entries. The two that beeped, past the last note and
    // before the first, showed nothing.
    EXPECT_EQ(shown, (std::vector<std::int32_t>{501, 502, 501}));
    EXPECT_EQ(display->log.front(), "activate");
    MQScriptNoteFinder::SetNoteShown(nullptr);
}

TEST_F(MQFindersTest, PagesByLabel)
{
    // Three pages of 30 actions each way past a page.
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 0; i < 150; ++i)
        paragraphs.emplace_back("Action", "Line " + std::to_string(i) + " of a long stretch of action.");
    // A fresh script replaces the fixture's seven paragraphs, and a new pane is bound below once
    // the long text is in place.
    script = std::make_unique<MQScript>();
    Script(paragraphs);
    Text().SetPageLayout(true);
    FinderPane pages(Text());
    const std::int32_t count = Text().CountPages(true);
    // The test goes on to the third page, so fewer pages would make the later checks meaningless;
    // ASSERT stops it here.
    ASSERT_GE(count, 3);
    MQPageFinder finder;
    Caret(0);
    // The page the selection is on: nothing happens.
    finder.FindByName("1", &pages);
    EXPECT_TRUE(pages.log.empty());
    finder.FindByName("2", &pages);
    // Labels count from 1 and page ranges from 0, so label "2" is compared with index 1.
    const std::int32_t second = Text().ResolveRange(MQPageRangeSpec(1)).start;
    EXPECT_EQ(Selection(), (MQRange{second, second}));
    // The exact match fixes the order, activate, select, scroll, and confirms again that asking
    // for "1" added nothing.
    EXPECT_EQ(pages.log, (std::vector<std::string>{"activate", "select drawn", "scroll 0"}));
    finder.GoToNextItem(false, &pages);
    const std::int32_t third = Text().ResolveRange(MQPageRangeSpec(2)).start;
    EXPECT_EQ(Selection().start, third);
    finder.GoToNextItem(true, &pages);
    EXPECT_EQ(Selection().start, second);
    // No such page: told, nothing moves.
    finder.FindByName(std::to_string(count + 5), &pages);
    ASSERT_EQ(dialogs->alerts.size(), 1U);
    EXPECT_NE(dialogs->alerts[0].message.find(std::to_string(count + 5)), std::string::npos);
    EXPECT_EQ(Selection().start, second);
    // Previous from the first page asks for the label "0", which a script
    // reads as its first page: it stays there, untold.
    Caret(5);
    // The caret was moved without going through the pane, so the view is brought along by hand, as
    // ScrollToRange otherwise does.
    Text().ScrollSelectionIntoView();
    finder.GoToNextItem(true, &pages);
    EXPECT_EQ(dialogs->alerts.size(), 1U);
    // The selection moves from 5 to the start of the page, so the request was carried out and not
    // ignored; the alert count stays at the one from before.
    EXPECT_EQ(Selection(), (MQRange{0, 0}));
}

} // namespace
