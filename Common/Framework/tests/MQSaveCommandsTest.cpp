// Save-as formats and the save commands: enabling rules, the revert
// question, close preventers, the export prompt and the project-copy test.
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQPreferencesFactory.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocClosePreventer.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQNullSaveAsFormat.h"
#include "Common/Framework/MQRevertCommand.h"
#include "Common/Framework/MQSaveAsFormat.h"
#include "Common/Framework/MQSaveAsFormatPrompt.h"
#include "Common/Framework/MQSaveAsFormatPromptFactory.h"
#include "Common/Framework/MQSaveDocumentAsCommand.h"
#include "Common/Framework/MQSaveDocumentCommand.h"
#include "Common/Framework/tests/AppTestSupport.h"
#include "DocumentTestSupport.h"
#include "MQTestDialogFactory.h"
#include "MQTestUIObject.h"
#include "tests/support/MQTempFolder.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using doctest::TestPlatformDocument;

namespace {

// Whether a command leaves its item enabled.
bool EnabledBy(MQCommandImp& command)
{
    // The raw pointer is kept so that the flag can be read back after Update, and it is read while
    // item is still in scope.
    auto* object = new MQTestUIObject(0);
    MQCommandUIObject item(object);
    EXPECT_TRUE(command.Update(item));
    return object->enabled;
}

// Every test starts with a newly installed dialog factory, so alerts are answered from a queue and
// recorded instead of being shown. A test queues its answers before it runs a command.
class SaveCommandsTest : public preftest::ConfigFolderFixture {
protected:
    void SetUp() override
    {
        preftest::ConfigFolderFixture::SetUp();
        MQManualPeriodicActionFactory::Install();
        dialogs = &MQTestDialogFactory::Install();
    }
    // The factories are global instances, so they are dropped here; otherwise a prompt factory set
    // by one test would still serve the next. The dialogs pointer refers to the instance deleted
    // here and must not be used afterwards.
    void TearDown() override
    {
        MQDialogFactory::DeleteInstance();
        MQSaveAsFormatPromptFactory::DeleteInstance();
        preftest::ConfigFolderFixture::TearDown();
    }

    MQTempFolder folder;
    // Borrowed: the dialog factory's global instance owns the object, and Install hands out a
    // reference to it.
    MQTestDialogFactory* dialogs = nullptr;
};

TEST_F(SaveCommandsTest, SaveIsEnabledForWhatCanBeSaved)
{
    struct Case {
        const char* name;
        bool hasFile;
        bool modified;
        bool secure;
        bool enabled;
    };
    // The rows add up to one rule: a document can be saved when it is not secure and either has no
    // file yet or has changes. The secure rows are also modified, so it is the secure flag alone
    // that turns the command off there.
    const Case cases[] = {
        {"a new document can always be saved", false, false, false, true},
        {"a saved document without changes", true, false, false, false},
        {"a saved document with changes", true, true, false, true},
        {"a secure document never", false, true, true, false},
        {"a secure saved document never", true, true, true, false},
    };
    const auto file = folder.Write("Pilot.mqx", "saved");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each row keeps the file, the modified flag and the secure flag of one
        // row out of the next.
        TestPlatformDocument platform;
        if (c.hasFile)
            platform.file = MQFileSpec(file.native());
        platform.modified = c.modified;
        platform.Core().SetSecure(c.secure);
        MQSaveDocumentCommand save(&platform.Core());
        EXPECT_EQ(EnabledBy(save), c.enabled);
    }
    // A command without a document is disabled, yet Execute still returns true. The revert command
    // differs here and returns false.
    MQSaveDocumentCommand none(nullptr);
    EXPECT_FALSE(EnabledBy(none));
    EXPECT_TRUE(none.Execute());
}

TEST_F(SaveCommandsTest, SaveAndSaveAsReachThePlatformDocument)
{
    TestPlatformDocument platform;
    MQSaveDocumentCommand save(&platform.Core());
    MQSaveDocumentAsCommand saveAs(&platform.Core());
    EXPECT_TRUE(save.Execute());
    EXPECT_TRUE(saveAs.Execute());
    // Both commands write to the same log, so this one comparison shows that each ran exactly once
    // and in the order of the calls.
    EXPECT_EQ(platform.log, (std::vector<std::string>{"save", "save as"}));

    EXPECT_TRUE(EnabledBy(saveAs));
    // The same command object is asked again after the flag changes, so the answer has to come
    // from the document's present state and not from what held when the command was built.
    platform.Core().SetSecure(true);
    EXPECT_FALSE(EnabledBy(saveAs));
    MQSaveDocumentAsCommand none(nullptr);
    EXPECT_FALSE(EnabledBy(none));
    EXPECT_TRUE(none.Execute());
}

TEST_F(SaveCommandsTest, SaveThroughCommandRunsTheDocumentsOwnSave)
{
    TestPlatformDocument platform;
    platform.SaveThroughCommand();
    EXPECT_EQ(platform.log, std::vector<std::string>{"save"});
    // A document without a Save command: nothing happens.
    MQNullPlatformDocument null;
    // There is nothing to compare here; the call passes if it returns without throwing or
    // crashing.
    null.SaveThroughCommand();
}

TEST_F(SaveCommandsTest, RevertAsksFirst)
{
    // Revert works by closing the document and opening its file again. The closing shows in the
    // platform document's log and the opening in this application's log.
    apptest::TestApp app;
    const auto file = folder.Write("Pilot.mqx", "saved");
    TestPlatformDocument platform("Pilot.mqx");
    MQRevertCommand revert(&platform.Core());

    // Untitled, even with changes: nothing to revert to.
    platform.modified = true;
    // Revert needs both a file and changes. The three checks go through changes without a file,
    // both together, and a file without changes, and only the middle one enables the item.
    EXPECT_FALSE(EnabledBy(revert));
    platform.file = MQFileSpec(file.native());
    EXPECT_TRUE(EnabledBy(revert));
    platform.modified = false;
    EXPECT_FALSE(EnabledBy(revert));
    // Changes are put back so that Execute below runs in a state for which the command is enabled.
    platform.modified = true;

    // One answer is queued for one alert; RunAlert takes it off the queue. Execute returns true
    // even when the user cancels, so its result does not tell whether the document was reverted.
    dialogs->answers = {kMQAnswerCancel};
    EXPECT_TRUE(revert.Execute());
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    // This refers into the factory's record, so all checks on it come before the second Execute,
    // which adds another alert to that record.
    const MQTestDialogFactory::Alert& alert = dialogs->alerts.front();
    EXPECT_EQ(alert.message,
              "Do you want to revert to the most recently saved revision of the document \"Pilot.mqx\"?");
    EXPECT_EQ(alert.informative, "Your current changes will be lost.");
    EXPECT_EQ(alert.buttonSet, kMQButtonsOKCancel);
    EXPECT_EQ(alert.alertStyle, MQDialogType::GetConstant(1).GetAlertStyle());
    EXPECT_EQ(alert.first, "Revert");
    // Only the first button gets a title of its own; the command passes an empty one for the
    // second.
    EXPECT_EQ(alert.second, "");
    // After Cancel both logs must be empty: the document was neither closed nor opened again.
    EXPECT_TRUE(platform.log.empty());
    EXPECT_EQ(app.log, "");

    dialogs->answers = {kMQAnswerOK};
    EXPECT_TRUE(revert.Execute());
    // The log holds "close" and no "save": the changes are dropped, as the question warned.
    EXPECT_EQ(platform.log, std::vector<std::string>{"close"});
    EXPECT_EQ(app.log, "open Pilot.mqx;");

    MQRevertCommand none(nullptr);
    EXPECT_FALSE(none.Execute());
    EXPECT_FALSE(EnabledBy(none));
}

TEST_F(SaveCommandsTest, RevertOfAVanishedFileLeavesTheDocumentOpen)
{
    apptest::TestApp app;
    const auto file = folder.Write("Pilot.mqx", "saved");
    TestPlatformDocument platform("Pilot.mqx");
    platform.file = MQFileSpec(file.native());
    platform.modified = true;
    // The file goes only after the document has been given its path, so the document still names a
    // file that is no longer on disk and counts as revertible.
    std::filesystem::remove(file);

    dialogs->answers = {kMQAnswerOK};
    MQRevertCommand revert(&platform.Core());
    // The user has agreed, but the missing file is noticed before the document is closed, as the
    // empty log shows. With the steps the other way round the document would be gone with nothing
    // to open in its place.
    EXPECT_THROW(revert.Execute(), MQPathNotFoundException);
    EXPECT_TRUE(platform.log.empty());
    EXPECT_EQ(app.log, "");
}

TEST_F(SaveCommandsTest, ClosePreventersHoldUntilTheLastGoes)
{
    TestPlatformDocument platform;
    MQDocument* document = platform.GetDocument();
    EXPECT_TRUE(platform.CanClose());
    // Each preventer blocks closing for as long as it lives. Holding them by unique_ptr lets the
    // test end the two lifetimes one at a time.
    auto first = std::make_unique<MQDocClosePreventer>(document);
    auto second = std::make_unique<MQDocClosePreventer>(document);
    EXPECT_FALSE(platform.CanClose());
    first.reset();
    // Blocks are counted, not kept as a yes or no: two preventers, then one, still forbid closing,
    // and only at none is it allowed. With a plain flag the first one to go would release the
    // document too early.
    EXPECT_FALSE(platform.CanClose());
    EXPECT_FALSE(MQDocClosePreventer::IsCloseAllowed(document));
    second.reset();
    EXPECT_TRUE(platform.CanClose());
}

TEST_F(SaveCommandsTest, OnlyUsableFormatsSave)
{
    // The test formats get this list to record their saves in, so it is declared before them and
    // outlives them.
    std::vector<std::string> saves;
    TestPlatformDocument platform;
    const MQFileSpec file(folder.Text() + "Pilot.rtf");
    struct Case {
        const char* name;
        const char* extension;
        const char* displayName;
        bool saves;
    };
    const Case cases[] = {
        {"both parts", "rtf", "Rich Text", true},
        {"no display name", "rtf", "", false},
        {"no extension", "", "Rich Text", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saves.clear();
        MQSaveAsFormat(new doctest::TestFormat(c.extension, c.displayName, saves))
            .SaveIfUsable(platform.Core(), file, true);
        EXPECT_EQ(saves.size(), c.saves ? 1u : 0u);
    }
    // This holds because the last row is one that does not save, and the list is cleared for each
    // row. A usable format added at the end of the table would break this line.
    EXPECT_EQ(saves, std::vector<std::string>{});

    // A holder made without a format points to the shared null format and not to nothing, so
    // SaveIfUsable can be called on it without a check. The two lookups below return such a holder
    // when they find no match.
    const MQSaveAsFormat null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.GetImp(), MQNullSaveAsFormat::GetInstance().get());
    null.SaveIfUsable(platform.Core(), file, false);
    EXPECT_TRUE(platform.Core().FindSaveAsFormat("Rich Text").IsNull());
    EXPECT_TRUE(platform.Core().FindExportFormat("rtf").IsNull());
    // Holders name the same format by extension and name.
    EXPECT_EQ(MQSaveAsFormat(new doctest::TestFormat("rtf", "Rich Text", saves)),
              MQSaveAsFormat(new doctest::TestFormat("rtf", "Rich Text", saves)));
    EXPECT_FALSE(MQSaveAsFormat(new doctest::TestFormat("rtf", "Rich Text", saves)).IsNull());
}

// A prompt lives only as long as its caller keeps it, so the count is held by the factory and
// reached by reference. The answer is copied when the prompt is made.
class CountingPrompt : public MQSaveAsFormatPrompt {
public:
    CountingPrompt(int& runs, bool dontShowAgain) : mRuns(runs), mDontShowAgain(dontShowAgain) {}
    void Run() override { ++mRuns; }
    bool GetDontShowAgain() const override { return mDontShowAgain; }

private:
    int& mRuns;
    bool mDontShowAgain;
};

class CountingPromptFactory : public MQSaveAsFormatPromptFactory {
public:
    std::unique_ptr<MQSaveAsFormatPrompt> MakePrompt(const MQString& name) override
    {
        // The name is noted when a prompt is made, whether or not it is then run. That is why
        // names can grow longer than runs.
        names.push_back(name.str());
        return std::make_unique<CountingPrompt>(runs, dontShowAgain);
    }
    std::vector<std::string> names;
    int runs = 0;
    bool dontShowAgain = false;
};

TEST_F(SaveCommandsTest, TheExportPromptShowsUntilTheUserSaysNoMore)
{
    // The reference is taken before ownership passes to the global instance, so the test can still
    // change dontShowAgain and read the counts. TearDown deletes the object.
    auto& factory = *new CountingPromptFactory;
    MQSaveAsFormatPromptFactory::SetInstance(std::unique_ptr<MQSaveAsFormatPromptFactory>(&factory));
    const MQPreference preference;

    ShowExportPrompt("Rich Text");
    EXPECT_EQ(factory.runs, 1);
    // Preset to the opposite of what is expected, so the check passes only if GetBool really finds
    // a stored value. The second read below likewise starts from true and expects false.
    bool show = false;
    preference.GetBool("Show Export To Rich Text", show);
    EXPECT_TRUE(show);

    factory.dontShowAgain = true;
    ShowExportPrompt("Rich Text");
    EXPECT_EQ(factory.runs, 2);
    preference.GetBool("Show Export To Rich Text", show);
    EXPECT_FALSE(show);

    // From now on nothing is shown for this format; others still are.
    ShowExportPrompt("Rich Text");
    EXPECT_EQ(factory.runs, 2);
    ShowExportPrompt("Text Only");
    EXPECT_EQ(factory.runs, 3);
    // Four names against three runs: the third call made a prompt but did not run it, because the
    // stored preference was already false.
    EXPECT_EQ(factory.names, (std::vector<std::string>{"Rich Text", "Rich Text", "Rich Text", "Text Only"}));
}

TEST_F(SaveCommandsTest, AProjectCopyNeedsAFileIdAndTheProjectFolder)
{
    MQDirectory projects = MQDirectoryFactory::GetInstance()->GetCorvelDirectory();
    ASSERT_FALSE(projects.GetPath().empty());
    const std::string projectFile = projects.GetPath() + "Pilot.mqx";
    std::filesystem::create_directories(std::filesystem::path(projects.GetDirectorySpec().GetNativePath()));
    {
        // The temporary stream is destroyed at the end of this statement, which closes the file,
        // so its content is on disk before any document refers to it.
        std::ofstream(MQFileSpec(projectFile).GetNativePath()) << "saved";
    }
    // Same file name as in the project folder. The record is stored under the name alone, so only
    // the folder can tell the two files apart.
    const auto elsewhere = folder.Write("Pilot.mqx", "saved");
    const MQPreference preference;

    struct Case {
        const char* name;
        const char* fileId; // null: no record
        bool inProjectFolder;
        bool copy;
    };
    // A copy needs a record with a file id other than 0 and a file in the project folder. The last
    // two rows share the id 4711 and differ only in the folder.
    const Case cases[] = {
        {"no record", nullptr, true, false},
        {"file id 0 is not a project", "0", true, false},
        {"a project file in the project folder", "4711", true, true},
        {"a project file elsewhere", "4711", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record of the row before must go first, or a row without a record would find an old
        // one.
        preference.Remove("Pilot.mqx");
        if (c.fileId)
            preference.SetStringMap("Pilot.mqx", {{"FileID", c.fileId}, {"Version", "3"}, {"Modified", "NO"}});
        TestPlatformDocument platform("Pilot.mqx");
        platform.file = c.inProjectFolder ? MQFileSpec(projectFile) : MQFileSpec(elsewhere.native());
        EXPECT_EQ(platform.Core().IsCorvelProjectCopy(), c.copy);
    }
    // A file that does not exist is no copy.
    TestPlatformDocument untitled;
    EXPECT_FALSE(untitled.Core().IsCorvelProjectCopy());
}

} // namespace
