// The spelling items of a script pane's context menu and the commands they
// make, over a script with its check-as-you-type checker and the Hunspell
// engine.
#include "Common/Editor/MQSpellingCommands.h"

#include "Common/Editor/MQTextPaneCommandFactory.h"
#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/WritingTools/MQAutoSpellChecker.h"
#include "Common/WritingTools/MQSpellCheckedTextPane.h"
#include "Common/WritingTools/MQSpellWalker.h"
#include "Common/WritingTools/tests/MQTestSpellingEngine.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQIgnoreUncapInParentheticals.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQSpellCheck.h"

#include "Common/Foundation/MQStringResource.h"

namespace {

// Checks the spelling and thesaurus items a pane offers at the caret and the commands made from
// their numbers. SetUp links one spelling manager to the script's text and gives the pane a
// checker that uses it. MenuAt places the caret and builds the menu, and Run then makes and
// executes a command by number alone. A command therefore works from where the caret stands, and a
// test has to place it before calling Run.
class SpellingCommandsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        engine = std::make_unique<MQTestSpellingEngine>();
        pane = std::make_unique<MQSpellingTestDisplay>(&Text());
        const std::shared_ptr<MQSPText> text = script->GetTextPtr();
        // Kept in the fixture as well as in the checker, so that a test can reach the same manager
        // the pane's checker uses.
        manager = std::make_shared<MQTelaTextSpellMgr>(text.get(), std::make_shared<MQIgnoreUncapInParentheticals>(text));
        pane->SetAutoSpellChecker(std::make_shared<MQSPAutoSpellChecker>(text.get(), manager));
    }
    // Releases the users before what they use: the pane with its checker, then the manager, then
    // the engine, and the script last.
    void TearDown() override
    {
        pane.reset();
        manager.reset();
        engine.reset();
        EditorTest::TearDown();
    }
    std::vector<std::string> Titles(const MQContextMenuItemList& items)
    {
        std::vector<std::string> titles;
        for (const auto& item : items)
            titles.push_back(item->GetTitle());
        return titles;
    }
    // Separators are kept in the list and show up as 0, so the expected lists also pin down where
    // they stand.
    std::vector<std::int32_t> Ids(const MQContextMenuItemList& items)
    {
        std::vector<std::int32_t> ids;
        for (const auto& item : items)
            ids.push_back(item->GetCommandID());
        return ids;
    }
    // Leaves the caret where it was put, and some tests call it for that alone, ignoring the
    // items.
    MQContextMenuItemList MenuAt(std::int32_t caret)
    {
        Select(caret, caret);
        return pane->GetSpellingMenuItems(&Text());
    }
    // The expectation does not stop the test, and the returned value is the command's own: false
    // means that it was made but had nothing to do.
    bool Run(std::int32_t id)
    {
        const MQCommand command = MQTextPaneCommandFactory().MakeCommand(id, *pane);
        EXPECT_FALSE(command.IsEmpty()) << id;
        return command.Execute();
    }
    std::string Bytes() { return Text().GetText(MQDocumentRangeSpec(), false, false).str(); }

    std::unique_ptr<MQTestSpellingEngine> engine;
    std::unique_ptr<MQSpellingTestDisplay> pane;
    std::shared_ptr<MQTelaTextSpellMgr> manager;
};

TEST_F(SpellingCommandsTest, AMisspellingOffersItsCommandsAndAtMostNineGuesses)
{
    Script({{"Action", "The teh cat sat."}});
    // The word stands at 4 to 7, so a caret right behind its last letter still belongs to it.
    const MQContextMenuItemList items = MenuAt(7);
    ASSERT_EQ(items.size(), 14U) << "a separator, three commands, a separator and nine of the thirteen guesses";
    EXPECT_EQ(items[0]->GetKind(), MQContextMenuItem::kSeparatorKind);
    const std::vector<std::int32_t> ids = Ids(items);
    EXPECT_EQ((std::vector<std::int32_t>(ids.begin() + 1, ids.begin() + 4)), (std::vector<std::int32_t>{10000, 10001, 10003}));
    EXPECT_EQ(items[1]->GetTitle(), MQStringResource(61558).GetString());
    EXPECT_EQ(items[4]->GetKind(), MQContextMenuItem::kSeparatorKind);
    EXPECT_EQ(items[5]->GetTitle(), "the");
    // Guesses are numbered upwards from 1250 in menu order, so the ninth, at index 13, is 1258.
    EXPECT_EQ(items[5]->GetCommandID(), 1250);
    EXPECT_EQ(items[13]->GetCommandID(), 1258);
    EXPECT_EQ(items[13]->GetKind(), MQContextMenuItem::kSpellingKind);

    // The first guess replaces the word and leaves the caret after it.
    EXPECT_TRUE(Run(1250));
    EXPECT_EQ(Bytes(), "The the cat sat.");
    // The word started at 4 and the replacement has three letters, which puts the caret at 7.
    EXPECT_EQ(Selection(), (MQRange{7, 7}));
}

TEST_F(SpellingCommandsTest, AWordWithoutGuessesGivesOnlyTheCommands)
{
    Script({{"Action", "He said xqzvbnmwk today."}});
    const MQContextMenuItemList items = MenuAt(10);
    // The second separator is there even when no guess follows it.
    EXPECT_EQ(Ids(items), (std::vector<std::int32_t>{0, 10000, 10001, 10003, 0}));
    EXPECT_FALSE(Run(1250)) << "no guess to put in";
}

// A separator and one disabled item make the two entries that other tests take as the sign of
// nothing found.
TEST_F(SpellingCommandsTest, CorrectTextGivesOneDisabledItem)
{
    Script({{"Action", "The cat sat."}});
    const MQContextMenuItemList items = MenuAt(5);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_FALSE(items[1]->IsEnabled());
    EXPECT_EQ(items[1]->GetTitle(), MQStringResource(6).GetString());
}

TEST_F(SpellingCommandsTest, ARepeatIsDeletedWithItsBlankInOneUndoStep)
{
    Script({{"Action", "He saw the the cat."}});
    const MQContextMenuItemList items = MenuAt(8);
    // A repeat offers ignoring and its own command 10002; the learning command 10001 of a
    // misspelling is absent, as the word itself is spelt correctly.
    EXPECT_EQ(Ids(items), (std::vector<std::int32_t>{0, 10000, 10002}));
    Run(10002);
    EXPECT_EQ(Bytes(), "He saw the cat.");
    // One undo has to bring back the word and its blank together.
    undo.Undo();
    EXPECT_EQ(Bytes(), "He saw the the cat.");
}

TEST_F(SpellingCommandsTest, ASentenceStartInLowerCaseIsCapitalized)
{
    Script({{"Action", "The cat sat. it purred."}});
    const MQContextMenuItemList items = MenuAt(14);
    EXPECT_EQ(Ids(items), (std::vector<std::int32_t>{0, 10000, 10004}));
    Run(10004);
    EXPECT_EQ(Bytes(), "The cat sat. It purred.");
    // The word it stands at 13 to 15. The caret was inside it at 14 and is left behind it, as
    // after a guess.
    EXPECT_EQ(Selection(), (MQRange{15, 15}));
}

// In the action, he starts at 11. The first paragraph and its break take 21 characters, so in the
// parenthetical the same word starts at 29, and 30 is inside it. Three items are a separator and
// two commands, two are the answer for correct text.
TEST_F(SpellingCommandsTest, AParentheticalLetsALowerCaseSentenceStartThrough)
{
    Script({{"Action", "She turns. he waits."}, {"Parenthetical", "(turns. he waits.)"}});
    EXPECT_EQ(MenuAt(12).size(), 3U) << "flagged in Action";
    EXPECT_EQ(MenuAt(30).size(), 2U) << "nothing in the parenthetical";
}

TEST_F(SpellingCommandsTest, IgnoringAndLearningReachTheChecker)
{
    Script({{"Action", "One blorft and one zindle."}});
    MenuAt(6);
    Run(10000);
    EXPECT_EQ(MenuAt(6).size(), 2U) << "that occurrence is ignored";
    MenuAt(21);
    Run(10001);
    // Ignoring blorft must not have put it in the dictionary, so zindle stands there alone.
    EXPECT_EQ(engine->Engine().GetUserDictionary().GetWords(), (std::vector<std::string>{"zindle"}));
}

TEST_F(SpellingCommandsTest, TheScriptsNamesAreNoMisspellingsAndClosingTheScriptStopsItsChecker)
{
    Script({{"Action", "Zorbax waits."}});
    // The name is stored in capitals and still has to cover Zorbax as written in the action.
    Text().GetTextData().GetSmartTypeCharacters() = {MQCharacter("ZORBAX")};
    // The list was changed directly in the text's data, so the walker is told to pass the words on
    // again before the checks below.
    MQSpellWalker(*manager).ReapplyIgnoredWords();
    const std::int32_t tag = Text().GetSpellCheckDocData().GetTag();
    EXPECT_NE(tag, 0) << "the checker gives the script a document tag of its own";
    EXPECT_EQ(CheckWordSpelling("Zorbax", 0, tag), MQSpellResult::kNoFinding);
    // The names belong to the script's own tag: the same word under a different tag is still
    // misspelled.
    EXPECT_EQ(CheckWordSpelling("Zorbax", 0, tag + 1000), MQSpellResult::kMisspelled) << "another script";

    // Holding a share keeps the checker alive for the last question, whatever the pane does with
    // it when the notice arrives.
    const std::shared_ptr<MQAutoSpellChecker> checker = pane->GetAutoSpellChecker();
    EXPECT_TRUE(checker->IsEnabled());
    MQNotificationCenter::GetInstance().PostNotification(kMQScriptDestroyedNotification, script.get());
    EXPECT_FALSE(checker->IsEnabled());
}

// Uses the fixture's plain display, which has no spelling part. Guess 1250 and capitalizing 10004
// come back empty, while synonym 1260 is still made.
TEST_F(SpellingCommandsTest, WithoutAPaneSpellingPartNoSpellingCommandIsMade)
{
    EXPECT_TRUE(MQTextPaneCommandFactory().MakeCommand(1250, *display).IsEmpty());
    EXPECT_TRUE(MQTextPaneCommandFactory().MakeCommand(10004, *display).IsEmpty());
    EXPECT_FALSE(MQTextPaneCommandFactory().MakeCommand(1260, *display).IsEmpty());
}

TEST_F(SpellingCommandsTest, SynonymsComeOnceAndKeepWhatFollowsTheWord)
{
    Script({{"Action", "She is happy."}});
    Select(9, 9);
    const MQContextMenuItemList items = MQThesaurusTextPane::GetMenuItems(&Text());
    EXPECT_EQ(Titles(items), (std::vector<std::string>{"-", "felicitous", "glad", "well-chosen"}));
    EXPECT_EQ(items[1]->GetCommandID(), 1260);
    EXPECT_EQ(items[1]->GetKind(), MQContextMenuItem::kThesaurusKind);
    // Synonyms are numbered from 1260 in menu order after the separator, so 1261 is glad. It
    // replaces happy at 7 to 12 and leaves the full stop.
    Run(1261);
    EXPECT_EQ(Bytes(), "She is glad.");

    Script({{"Action", "A good day."}});
    Select(3, 3);
    // The count of 11 includes the separator in front.
    EXPECT_EQ(MQThesaurusTextPane::GetMenuItems(&Text()).size(), 11U) << "ten synonyms at most";
}

} // namespace
