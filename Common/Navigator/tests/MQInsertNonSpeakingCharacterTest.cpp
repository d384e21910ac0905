// Insert Non-Speaking Character over a real script pane: what the dialog
// offers, what it adds, the refusals that bring it back, its one undo step
// and where the command is enabled.
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/Navigator/MQInsertNonSpeakingCharacterCommand.h"
#include "Common/Navigator/MQReplaceCharacterCommand.h"

#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQScriptPaneCommandFactory.h"

#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include <gtest/gtest.h>

namespace {

// Runs the commands on a small script of two scenes and reads the outcome from each scene's cast
// list. BEN speaks in the first scene and nobody in the second. The recording dialogs answer with
// the queued entries, one for each time they open, and cancel when none are left; what they
// offered is kept in inputValues and refusals in alerts. The later tests do the same for the
// replace command and for a pane that shows scenes instead of text.
class InsertNonSpeakingTest : public NavigatorTest {
public:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        FillScript(Front(), {{"Scene Heading", "INT. ROOM - DAY"},
                             {"Action", "Anna walks in"},
                             {"Action", "with a tray."},
                             {"Character", "BEN"},
                             {"Dialogue", "Hello."},
                             {"Scene Heading", "INT. HALL - DAY"},
                             {"Action", "Empty."}});
        Front().UpdateSceneListNow();
        Front().RefreshChangedScenes();
        // Filling the script must not stay on the undo stack, or a later Undo could not be tied to
        // the command's own step.
        Front().GetUndoMgr()->Clear();
    }
    // Writes the cast as one line, with "+" for a speaking member and "-" for a silent one, as in
    // "BEN+ MAID-". A heading without a run gives an empty string.
    std::string Kept(std::int32_t scene)
    {
        std::string out;
        const MQSPParagraphRun* run = Front().GetSceneHeading(scene).GetParagraphRun();
        for (const MQCastEntry& entry : run ? run->GetCastList() : MQCastEntryList())
            out += (out.empty() ? "" : " ") + entry.name + (entry.speaking ? "+" : "-");
        return out;
    }
    // Selects from the first place the words occur, so they must be in the script. The length may
    // run past them, and 0 only places the caret.
    void Select(const std::string& from, std::int32_t length)
    {
        const std::string content = Plain();
        const auto at = static_cast<std::int32_t>(content.find(from));
        Front().GetText().SetSelection(MQRangeSpec(at, at + length), 0);
    }
    // Takes one byte for each character, so an index found in the string is also a position in the
    // text. This holds for the plain letters used here.
    std::string Plain()
    {
        std::string out;
        for (std::int32_t i = 0; i < Front().GetText().GetTextLength(); ++i)
            out.push_back(static_cast<char>(Front().GetText().CharAt(i)));
        return out;
    }
    bool Enabled(MQCommandImp& command)
    {
        auto* imp = new MQTestUIObject(MQCommandIDs::kInsertNonSpeakingCharacter);
        const MQCommandUIObject item(imp);
        // Update answers true even when it disables the item: handling the command and enabling it
        // are two separate answers.
        EXPECT_TRUE(command.Update(item));
        return imp->enabled;
    }
};

TEST_F(InsertNonSpeakingTest, TheSelectedTextIsOfferedAsItIs)
{
    MQInsertNonSpeakingCharacterCommand command(&Front());
    Select("Anna walks in", 13);
    dialogs->entries = {"Anna walks in"};
    EXPECT_TRUE(command.Execute());
    // The selection is offered in its own case. Capitals come only when the name is added to the
    // scene.
    EXPECT_EQ(dialogs->inputValues, std::vector<std::string>{"Anna walks in"});
    EXPECT_EQ(dialogs->inputPrompts, std::vector<std::string>{"Non-speaking character name:"});
    EXPECT_EQ(Kept(0), "ANNA WALKS IN- BEN+");
    // One Undo removes the whole insertion.
    Front().GetUndoMgr()->Undo();
    EXPECT_EQ(Kept(0), "BEN+");

    // Two lines: the first one only.
    Select("Anna walks in", 20);
    EXPECT_EQ(command.GetDefaultName(command.GetCurrentScene()), "Anna walks in");
}

TEST_F(InsertNonSpeakingTest, WithoutASelectionAFreshNameIsOffered)
{
    // Takes the plain name, which makes the command look for the next free one, "NEW CHARACTER 2".
    Front().GetSceneHeading(0).AddCastMember("NEW CHARACTER", "", false);
    Select("Hello", 0);
    MQInsertNonSpeakingCharacterCommand command(&Front());
    EXPECT_TRUE(Enabled(command));
    // No entry is queued, so the dialog is cancelled. Execute still answers true.
    EXPECT_TRUE(command.Execute());
    EXPECT_EQ(dialogs->inputValues, std::vector<std::string>{"NEW CHARACTER 2"});
    // Cancelled: nothing added.
    EXPECT_EQ(Kept(0), "BEN+ NEW CHARACTER-");
}

TEST_F(InsertNonSpeakingTest, ARefusedNameBringsTheDialogBack)
{
    Select("Hello", 0);
    MQInsertNonSpeakingCharacterCommand command(&Front());
    // Case does not matter when names are compared: "ben" is refused because of BEN.
    dialogs->entries = {"ben"};
    command.Execute();
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "BEN is already in the scene");
    // Back with what was typed, then cancelled.
    EXPECT_EQ(dialogs->inputValues, (std::vector<std::string>{"NEW CHARACTER", "ben"}));
    EXPECT_EQ(Kept(0), "BEN+");

    dialogs->inputValues.clear();
    dialogs->entries = {""};
    command.Execute();
    EXPECT_EQ(dialogs->alerts.back().message, "Non-speaking characters cannot have blank names");
    // After a blank entry the fresh name is offered again, not the blank. A refused real name
    // comes back as it was typed.
    EXPECT_EQ(dialogs->inputValues, (std::vector<std::string>{"NEW CHARACTER", "NEW CHARACTER"}));
}

TEST_F(InsertNonSpeakingTest, EnabledForOneSceneOnlyAndMadeByTheScriptPane)
{
    MQInsertNonSpeakingCharacterCommand command(&Front());
    Select("Anna", 4);
    EXPECT_TRUE(Enabled(command));
    // The length runs from "Anna" to "Empty", which lies in the second scene, so the selection
    // touches both.
    Select("Anna", static_cast<std::int32_t>(Plain().find("Empty")) - static_cast<std::int32_t>(Plain().find("Anna")));
    EXPECT_FALSE(Enabled(command));
    // Without a script the command can still be made, but it is disabled and Execute answers
    // false.
    MQInsertNonSpeakingCharacterCommand none(nullptr);
    EXPECT_FALSE(Enabled(none));
    EXPECT_FALSE(none.Execute());

    MQScriptPaneCommandFactory factory;
    const MQCommand made = factory.MakeCommand(MQCommandIDs::kInsertNonSpeakingCharacter, *pane);
    ASSERT_FALSE(made.IsEmpty());
    Select("Hello", 0);
    dialogs->entries = {"Maid"};
    EXPECT_TRUE(made.Execute());
    EXPECT_EQ(Kept(0), "BEN+ MAID-");
}

class RecordingRenameDialogs : public MQReplaceCharacterDlgFactory {
public:
    // Keeps a reference to the caller's list, so the list has to outlive the factory.
    explicit RecordingRenameDialogs(std::vector<MQScript*>& runs) : mRuns(runs) {}
    void RunReplaceCharacterDialog(MQScript& script) override { mRuns.push_back(&script); }

private:
    std::vector<MQScript*>& mRuns;
};

TEST_F(InsertNonSpeakingTest, ReplaceCharacterRunsThePlatformsDialogForThePanesScript)
{
    MQScriptPaneCommandFactory factory;
    const MQCommand made = factory.MakeCommand(MQCommandIDs::kReplaceCharacter, *pane);
    ASSERT_FALSE(made.IsEmpty());
    auto* imp = new MQTestUIObject(MQCommandIDs::kReplaceCharacter);
    const MQCommandUIObject item(imp);
    made.Update(item);
    // With no dialog factory set, the command has nothing to run: it is disabled and refuses to
    // execute.
    EXPECT_FALSE(imp->enabled);
    EXPECT_FALSE(made.Execute());

    std::vector<MQScript*> runs;
    MQReplaceCharacterDlgFactory::SetInstance(std::make_unique<RecordingRenameDialogs>(runs));
    // The same command becomes enabled once a factory is set, so it looks for one at each update
    // and not when it is made.
    made.Update(item);
    EXPECT_TRUE(imp->enabled);
    EXPECT_TRUE(made.Execute());
    EXPECT_EQ(runs, std::vector<MQScript*>{&Front()});
    MQReplaceCharacterDlgFactory::DeleteInstance();

    // A secure document's pane refuses it.
    MQSecureScriptPaneCommandFactory secure;
    const MQCommand refused = secure.MakeCommand(MQCommandIDs::kReplaceCharacter, *pane);
    refused.Update(item);
    EXPECT_FALSE(imp->enabled);
}

// A pane of scenes: its selection and current scene as the test sets them.
class FakeScenePane : public MQDisplayPane, public MQScriptPaneInterface {
public:
    explicit FakeScenePane(MQScript& shown) : script(shown) {}
    // Gives back just what the test stored. Nothing ties the selected scenes to the current one,
    // so a test must set both.
    MQScript::SceneList GetSelectedScenes() const override { return selected; }
    MQSceneRef GetCurrentScene() const override { return current; }
    MQScript* GetScript() const override { return &script; }

    MQScript& script;
    MQScript::SceneList selected;
    MQSceneRef current;

protected:
    MQSubject* GetPaneSubject() override { return this; }
};

// The scene pane's command takes the scene from the pane, so the name goes into scene 1 although
// the text selection lies in scene 0.
TEST_F(InsertNonSpeakingTest, AScenePaneOffersAFreshNameForItsCurrentScene)
{
    FakeScenePane scenes(Front());
    scenes.current = Front().GetSceneHeading(1);
    scenes.selected = {scenes.current};
    // The text's selection does not count.
    Select("Anna walks in", 13);
    MQInsertScenePaneNonSpeakingCharacterCommand command(scenes);
    EXPECT_TRUE(command.IsEnabled());
    EXPECT_TRUE(Enabled(command));
    dialogs->entries = {"New Character"};
    EXPECT_TRUE(command.Execute());
    // Offers the fresh name and not "Anna walks in", which is selected in the text.
    EXPECT_EQ(dialogs->inputValues, std::vector<std::string>{"NEW CHARACTER"});
    EXPECT_EQ(Kept(1), "NEW CHARACTER-");
    EXPECT_EQ(Kept(0), "BEN+");

    // A second selected scene is enough to disable the command, although the current scene has not
    // changed.
    scenes.selected.push_back(Front().GetSceneHeading(0));
    EXPECT_FALSE(command.IsEnabled());
    EXPECT_FALSE(Enabled(command));
}

} // namespace
