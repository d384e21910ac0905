// The pane contracts: what a fresh script pane reports, which navigator a
// pane gets, and where the script text pane's navigator puts the caret.
#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQScriptTextPaneNavigator.h"
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include <gtest/gtest.h>

namespace {

class PaneNavigatorTest : public NavigatorTest {
public:
    MQSPText& Shown() { return Front().GetText(); }
    // A small view, so that scrolling shows.
    void SmallView()
    {
        // The view is 200 high, too low for the long scripts below, so their start and end cannot
        // both be in sight.
        pane->surface = MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 1000, 200), MQPoint(0, 0)));
        pane->BindPaintSurface();
    }
    std::int32_t NoteAt(std::int32_t offset)
    {
        // The note is inserted at the selection, so the caret is moved first. Callers check that
        // the returned id is not negative before using it.
        Shown().SetSelection(MQRangeSpec(offset), 0);
        return Shown().GetScriptNoteMgr().InsertNote(true, -1);
    }
    bool Visible(std::int32_t offset)
    {
        // The pane can only tell whether its caret is visible, so the selection is borrowed: the
        // caret is put at the offset without scrolling, asked about, and put back. Tests may
        // therefore call this before or after checking the selection.
        const auto kept = pane->GetCachedSelection();
        pane->SetSelection(MQRangeSpec(offset), false);
        const bool visible = pane->IsCaretVisible();
        pane->SetSelection(MQRangeSpec(kept.first, kept.second), false);
        return visible;
    }
};

TEST_F(PaneNavigatorTest, AFreshScriptPaneHasNoChosenSceneAndNoNote)
{
    // This pane has no script at all, while the fixture's pane has one. Both must report scene -1
    // and an empty note.
    FakeScriptPane board;
    EXPECT_EQ(board.GetSelectedScene(), (MQSelectedScene{-1, 0}));
    EXPECT_EQ(board.GetCurrentScriptNote(), MQScriptNoteRef{});
    EXPECT_EQ(pane->GetSelectedScene(), (MQSelectedScene{-1, 0}));
    EXPECT_EQ(pane->GetCurrentScriptNote().note, nullptr);
}

TEST_F(PaneNavigatorTest, EachKindOfPaneGetsItsNavigator)
{
    FakeScriptPane board(&Front());
    FakeScriptPane cards(&Front());
    cards.ownNavigator = true;

    // The navigator is a temporary that lives to the end of the statement, so the cast pointer is
    // compared at once and not kept.
    EXPECT_NE(dynamic_cast<MQNullPaneNavigator*>(MakePaneNavigator(nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<MQScriptTextPaneNavigator*>(MakePaneNavigator(pane.get()).get()), nullptr);
    // The beat board is a script pane without a navigator of its own.
    EXPECT_NE(dynamic_cast<MQNullPaneNavigator*>(MakePaneNavigator(&board).get()), nullptr);
    // Each call makes a new navigator. The record is kept in the pane, which is why both calls
    // show up together below.
    MakePaneNavigator(&cards)->NavigateToScene(3);
    MakePaneNavigator(&cards)->NavigateToNote(7, true);
    EXPECT_EQ(cards.navigated, (std::vector<std::string>{"scene 3", "note 7"}));
}

TEST_F(PaneNavigatorTest, SceneMinusOneGoesToTheStartAndScrollsThere)
{
    std::vector<std::string> headings;
    for (int i = 0; i < 40; ++i)
        headings.push_back("INT. ROOM " + std::to_string(i));
    Scenes(headings);
    SmallView();
    const std::int32_t end = Shown().GetTextLength();
    pane->SetSelection(MQRangeSpec(end), false);
    pane->ScrollToRange(0, SelectionSpec);
    // Guards the test: if the view had not scrolled, the caret at the start would be visible
    // without the navigator doing anything.
    ASSERT_GT(Shown().GetScrollValues().y, 0);

    MakePaneNavigator(pane.get())->NavigateToScene(-1);

    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(0, 0));
    EXPECT_TRUE(pane->IsCaretVisible());
    // The end is out of sight, so the view really moved and did not just happen to hold the whole
    // script.
    EXPECT_FALSE(Visible(end));
}

TEST_F(PaneNavigatorTest, ASceneIndexPutsTheCaretAtItsHeading)
{
    Scenes({"INT. A", "EXT. B", "INT. C"});
    const std::int32_t second = Front().GetSceneHeading(1).GetRange().start;
    // The first scene is a heading and one action line, each closed by a return: 7 + 19 = 26,
    // where the second heading starts.
    ASSERT_EQ(second, static_cast<std::int32_t>(std::string("INT. A\rSomething happens.\r").size()));

    MakePaneNavigator(pane.get())->NavigateToScene(1);
    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(second, second));
    // An index past the list moves nothing.
    MakePaneNavigator(pane.get())->NavigateToScene(9);
    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(second, second));
}

TEST_F(PaneNavigatorTest, ANoteInTheFirstSentenceSelectsItsParagraphFromTheTop)
{
    std::vector<std::pair<std::string, std::string>> paragraphs{{"Action", "The rain falls. Nobody moves."}};
    // The first paragraph stays and 39 short ones are added, enough to push the start out of the
    // view.
    paragraphs.resize(40, {"Action", "Later."});
    FillScript(Front(), paragraphs);
    SmallView();
    const std::int32_t id = NoteAt(3);
    ASSERT_GE(id, 0);
    pane->SetSelection(MQRangeSpec(Shown().GetTextLength()), false);
    pane->ScrollToRange(0, SelectionSpec);
    ASSERT_FALSE(Visible(0));

    MakePaneNavigator(pane.get())->NavigateToNote(id, true);

    // The first paragraph has 29 characters and its return, so the selection runs from 0 to 30.
    // The note at 3 selects the whole paragraph and not just its sentence.
    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(0, 30));
    EXPECT_TRUE(Visible(0));
}

TEST_F(PaneNavigatorTest, ANoteMidSceneShowsFiveSentencesBeforeItsParagraph)
{
    // Forty paragraphs of one sentence; the note on the thirty-first.
    std::vector<std::pair<std::string, std::string>> paragraphs{{"Scene Heading", "INT. HALL"}};
    // Counting from 100 keeps every number at three digits, so all these paragraphs have the same
    // length and offsets can be computed.
    for (int i = 0; i < 40; ++i)
        paragraphs.emplace_back("Action", "Line " + std::to_string(100 + i) + ".");
    FillScript(Front(), paragraphs);
    Front().UpdateSceneListNow();
    SmallView();
    const std::int32_t heading = 10; // "INT. HALL\r"
    const std::int32_t line = 10;    // "Line 1nn.\r"
    const std::int32_t anchor = heading + 30 * line;
    const std::int32_t id = NoteAt(anchor + 2);
    ASSERT_GE(id, 0);
    pane->SetSelection(MQRangeSpec(Shown().GetTextLength()), false);
    pane->ScrollToRange(0, SelectionSpec);
    ASSERT_FALSE(Visible(anchor - 5 * line));

    MakePaneNavigator(pane.get())->NavigateToNote(id, true);

    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(anchor, anchor + line));
    EXPECT_TRUE(Visible(anchor - 5 * line));
    // The start of the script stays out of sight, so the view went to the five sentences of lead
    // and not simply to the top.
    EXPECT_FALSE(Visible(0));
}

TEST_F(PaneNavigatorTest, NoPaneNoTextOrNoNoteMovesNothing)
{
    FillScript(Front(), {{"Action", "One."}, {"Action", "Two."}});
    // Offset 6 lies inside the second paragraph, since "One." and its return take 5. A navigator
    // that fell back to the start or to a paragraph's edge would show.
    pane->SetSelection(MQRangeSpec(6), false);
    // Without a pane there is nothing to check afterwards; the call only has to return.
    MQScriptTextPaneNavigator(nullptr).NavigateToScene(-1);
    MakePaneNavigator(pane.get())->NavigateToNote(123456, true);
    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(6, 6));
}

TEST_F(PaneNavigatorTest, TheActivePanesNoteIdIsMinusOneWithoutPaneOrNote)
{
    FillScript(Front(), {{"Action", "One."}});
    EXPECT_EQ(GetActivePaneScriptNoteId(), -1);
    const std::int32_t id = NoteAt(0);
    // The id is read from the note set on the pane, so the test sets it here explicitly, together
    // with the manager it belongs to.
    pane->SetCurrentScriptNote({Shown().GetScriptNoteMgr().GetNote(id).get(), &Shown().GetScriptNoteMgr()});
    EXPECT_EQ(GetActivePaneScriptNoteId(), id);
    displays->pane = nullptr;
    EXPECT_EQ(GetActivePaneScriptNoteId(), -1);
    EXPECT_EQ(GetActiveScriptPane(), nullptr);
    // The front script comes from the document and is still found when no pane is active.
    EXPECT_EQ(GetFrontScript(), &Front());
}

} // namespace
