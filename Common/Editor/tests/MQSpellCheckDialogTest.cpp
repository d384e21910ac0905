// The spelling dialog's search over a script pane: from the caret to the
// end and round again, within a selection, and its replace, delete and
// learn.
#include "Common/Editor/MQSpellCheckDialog.h"

#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/WritingTools/MQSpellCheckedTextPane.h"
#include "Common/WritingTools/tests/MQTestSpellingEngine.h"

#include "Common/ScriptDocuments/MQScriptUtilities.h"

#include "Common/Framework/MQDialogFactory.h"

namespace {

// Drives the spelling dialog without a window: the subclass replaces its display hooks with empty
// ones or with fields the tests can read. A test fills the script, selects, calls Reset and then
// steps with Next, which searches and selects what was found. Ignore, replace, delete and learn
// work on that selection, so they have to follow a finding or an explicit Select. Questions to the
// user are answered from a prepared list, and the alerts shown are read back as messages.
class TestSpellDialog : public MQSpellCheckDialog {
public:
    // The dialog asks a function for its target rather than holding the pane, so a null display
    // stands for having no target at all.
    explicit TestSpellDialog(MQTextDisplay* display) : MQSpellCheckDialog([display] { return display; }) {}
    void SelectionChanged() override {}
    void ShowProblemKind(std::int32_t kind) override { shownKind = kind; }
    void EnableStart(bool enabled) override { start = enabled; }
    void EnableLearn(bool enabled) override { learn = enabled; }
    void EnableChangeTo(bool) override {}
    void EnableGuesses(bool) override {}
    void ClearSuggestions() override {}
    void SetErrorWord(const MQString&) override {}
    void SetChangeTo(const MQString&) override {}

    std::int32_t shownKind = -1;
    // Both flags start as true, so that a false afterwards shows the dialog really switched the
    // control off.
    bool start = true;
    bool learn = true;
};

class SpellCheckDialogTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The engine comes first and goes last, since the pane and the dialog check words while
        // they live; TearDown runs the other way round.
        engine = std::make_unique<MQTestSpellingEngine>();
        pane = std::make_unique<MQSpellingTestDisplay>(&Text());
        dialog = std::make_unique<TestSpellDialog>(pane.get());
    }
    void TearDown() override
    {
        dialog.reset();
        pane.reset();
        engine.reset();
        EditorTest::TearDown();
    }
    // What the window does for each finding: select it.
    MQSpellResult Next()
    {
        // Selecting the finding is part of the step: without it the next call on the selection
        // would act on the old one.
        const MQSpellResult finding = dialog->FindNextProblem();
        if (finding.IsFinding())
            dialog->ShowRange(finding.range);
        return finding;
    }
    std::string Word(const MQSpellResult& finding)
    {
        return Text().GetText(MQRangeSpec(finding.range.start, finding.range.end), false, false).str();
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const auto& alert : dialogs->alerts)
            messages.push_back(alert.message);
        return messages;
    }
    std::string Bytes() { return Text().GetText(MQDocumentRangeSpec(), false, false).str(); }

    std::unique_ptr<MQTestSpellingEngine> engine;
    std::unique_ptr<MQSpellingTestDisplay> pane;
    std::unique_ptr<TestSpellDialog> dialog;
};

// One teh cat. and its break fill 0 to 13, so the caret starts the second paragraph. The search
// finds blorp and zindle, asks whether to go on from the top, finds teh and then passes over the
// two ignored words.
TEST_F(SpellCheckDialogTest, StartedMidTextItGoesRoundOnceAndThenSaysItIsDone)
{
    Script({{"Action", "One teh cat."}, {"Action", "Two blorp dogs."}, {"Action", "Three zindle birds."}});
    Select(13, 13);
    dialogs->answers = {kMQAnswerYes};
    dialog->Reset();
    std::vector<std::string> found;
    // The limit of ten ends the loop with a failed comparison instead of a hang, should the search
    // keep going round.
    for (MQSpellResult f = Next(); f.IsFinding() && found.size() < 10; f = Next()) {
        found.push_back(Word(f));
        dialog->IgnoreSelection();
    }
    EXPECT_EQ(found, (std::vector<std::string>{"blorp", "zindle", "teh"}))
        << "after going round, the search runs to the end again, past what it ignored";
    EXPECT_EQ(Messages(), (std::vector<std::string>{MarrowquillString(279), MarrowquillString(278)}));
    EXPECT_TRUE(dialog->IsFinished());
}

TEST_F(SpellCheckDialogTest, ASelectionIsCheckedAloneAndThenOffersTheRest)
{
    Script({{"Action", "One teh cat saw blorp."}});
    // The range 8 to 22 starts at cat, so teh at 4 to 7 lies outside. With No as the answer it
    // must not be reported, and a single message is shown.
    Select(8, 22);
    dialogs->answers = {kMQAnswerNo};
    dialog->Reset();
    const MQSpellResult f = Next();
    EXPECT_EQ(Word(f), "blorp");
    dialog->IgnoreSelection();
    EXPECT_FALSE(Next().IsFinding());
    EXPECT_EQ(Messages(), (std::vector<std::string>{MarrowquillString(276)}));
}

// The pair stands at 7 to 10 and 11 to 14. Taking out the first with the blank at 6 leaves one
// blank between saw and the.
TEST_F(SpellCheckDialogTest, ARepeatIsDeletedWithTheBlankBeforeIt)
{
    Script({{"Action", "He saw the the cat."}});
    Select(0, 0);
    dialog->Reset();
    const MQSpellResult f = Next();
    EXPECT_EQ(f.kind, MQSpellResult::kRepeated);
    // The second of the pair is reported by the engine's grammar as the first.
    EXPECT_EQ(f.range, (MQGenericRange<int>{7, 10}));
    dialog->DeleteSelection(true);
    EXPECT_EQ(Bytes(), "He saw the cat.");
}

TEST_F(SpellCheckDialogTest, ReplacingMovesTheSearchOnAndLearningDropsTheFullStop)
{
    Script({{"Action", "A teh cat, blorp etc. zindle."}});
    Select(0, 0);
    dialog->Reset();
    EXPECT_EQ(Word(Next()), "teh");
    dialog->ReplaceSelection(MQString("the"));
    EXPECT_EQ(Bytes(), "A the cat, blorp etc. zindle.");
    // No ignore is needed here, as replacing has already moved the search past the new word.
    EXPECT_EQ(Word(Next()), "blorp");
    // The whole token with its full stop selected: learnt without it.
    Select(11, 16);
    // This selection is given up at once for 22 to 29, which is zindle with its full stop; blorp
    // must therefore not be learnt.
    Select(22, 29);
    dialog->LearnSelection();
    EXPECT_EQ(engine->Engine().GetUserDictionary().GetWords(), (std::vector<std::string>{"zindle"}));
}

// With no display the search finds nothing rather than failing, and detaching leaves the dialog
// without a walker and with its start and learn controls off.
TEST_F(SpellCheckDialogTest, WithoutATargetTheDialogDetaches)
{
    TestSpellDialog lost(nullptr);
    lost.Reset();
    EXPECT_FALSE(lost.FindNextProblem().IsFinding());
    lost.Detach();
    EXPECT_FALSE(lost.start);
    EXPECT_FALSE(lost.learn);
    EXPECT_EQ(lost.GetWalker(), nullptr);
}

} // namespace
