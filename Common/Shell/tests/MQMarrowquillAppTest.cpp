// The product application object: launching steps, quitting, command
// blocking in a collaboration session, migration and the locale.
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQString.h"
#include "Common/Shell/MQAppLocale.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Common/Shell/MQShellServices.h"
#include "Common/Shell/MQUserDictionaryMigration.h"
#include "Common/Shell/tests/ShellTestDoubles.h"
#include "Common/Shell/tests/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>

namespace {

// Drives an application subclass through launch, queries, command blocking, quitting and failed
// saves, and runs dictionary migration and locale setup directly. The application and the
// recording services installed by the fixture append to one shared string, so a single comparison
// checks the order of steps across both. The services must be in place before an application
// launches and stay until it is gone, because its destructor calls Stop, which still reaches them.
class ShellApp : public MQMarrowquillApp {
public:
    explicit ShellApp(std::string* log) : mLog(log) { RegisterInstance(); }
    // Stopping here rather than in the base destructor lets virtual calls made during Stop still
    // reach this class's overrides.
    ~ShellApp() override { Stop(); }

    // The mark goes in before the base call, so whatever the base's start logs comes after
    // "start;".
    void OnStart() override
    {
        *mLog += "start;";
        MQMarrowquillApp::OnStart();
    }
    // Logged so that an unexpected call shows up: the launch test's expected text has no "default
    // document;" in it.
    void OpenDefaultDocument() override { *mLog += "default document;"; }
    bool OpenExistingDocument(const MQFileSpec&) override { return false; }

private:
    std::string* mLog;
};

using shelltest::FakeCollabFactory;

class MarrowquillAppTest : public shelltest::UserFixture {
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        MQShellServices::SetInstance(std::make_unique<shelltest::RecordingServices>(&log));
    }
    void TearDown() override
    {
        // The test body's locals are already destroyed here, so an application's final Stop has
        // run against the recording services.
        MQShellServices::DeleteInstance();
        MQCollabFactory::DeleteInstance();
        UserFixture::TearDown();
    }

    std::string log;
};

TEST_F(MarrowquillAppTest, LaunchRunsItsStepsInOrderAndMigratesOnce)
{
    {
        ShellApp app(&log);
        app.Initialize();
        EXPECT_EQ(app.GetSpeechEngine(), nullptr);
        app.Initialize(); // started already: nothing is made twice
        app.DidFinishStartup();
        // With two Initialize calls, "start;" and "speech;" appear once, while smarttype, locale
        // and migrate appear twice. The steps from "navigator;" on appear once.
        EXPECT_EQ(log, "start;speech;smarttype;locale;migrate;smarttype;locale;migrate;navigator;cleanup;check;"
                       "usage start;");
        // The recorder joins the three texts it is given as offer, space, yes, slash, no, which is
        // why the question ends in "Yes/No".
        EXPECT_EQ(static_cast<shelltest::RecordingServices&>(MQShellServices::Get()).updateOffer,
                  "An update for Marrowquill is available. Would you like to download it? Yes/No");
        // Emptied so that the check after the scope sees only what the destructor's Stop logs.
        log.clear();
    }
    EXPECT_EQ(log, "navigator gone;");
    // The request was cleared and saved: the next launch does not migrate.
    MQAppPrefs::Reset();
    log.clear();
    ShellApp again(&log);
    again.Initialize();
    EXPECT_EQ(log, "start;speech;smarttype;locale;");
}

TEST_F(MarrowquillAppTest, AnswersTheApplicationQuestions)
{
    // Initialize is not called, so these answers must hold before any launch step.
    ShellApp app(&log);
    EXPECT_EQ(MQMarrowquillApp::GetApp(), &app);
    EXPECT_EQ(app.GetDefaultFontName().str(), "Courier Marrowquill");
    EXPECT_EQ(app.GetVersion().str(), "10.0.0");
    EXPECT_EQ(app.GetFileSignature(), 0xC5C5C5C5u);
    EXPECT_EQ(app.GetOldFileSignature(), 0xC5999999u);
    EXPECT_EQ(app.GetSettingC(), 5);
    EXPECT_EQ(app.GetActiveDocument(), nullptr);
}

TEST_F(MarrowquillAppTest, CollaborationBlocksCommandsByRole)
{
    ShellApp app(&log);
    // Without a collaboration factory nothing is blocked.
    EXPECT_FALSE(app.IsCommandDisabled(1400));
    EXPECT_FALSE(app.IsCommandDisabled(7));

    auto owned = std::make_unique<FakeCollabFactory>();
    // Taken before the move because the instance then belongs to MQCollabFactory; the pointer is
    // good until TearDown deletes it.
    FakeCollabFactory* factory = owned.get();
    MQCollabFactory::SetInstance(std::move(owned));
    const struct {
        const char* name;
        bool shared;
        bool control;
        // Signed, so an id with its top bit set needs the cast in the table: 0xFF5CFFFF becomes
        // -10682369.
        int32_t command;
        bool blocked;
    } cases[] = {
        {"find with control", true, true, 1400, false},
        {"find without control", true, false, 1400, true},
        {"page view with control", true, true, 7102, true},
        {"page view without control", true, false, 7102, true},
        {"command 7 with control", true, true, 7, true},
        {"command 7 without control", true, false, 7, true},
        {"highlight colour", true, true, 0x48744279, true},
        {"last of the negative ids", true, false, static_cast<int32_t>(0xFF5CFFFF), true},
        {"undo without control", true, false, 11, true},
        {"undo with control", true, true, 11, false},
        {"a free command", true, false, 1401, false},
        {"not the shared script", false, false, 1400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Application and factory stay the same for the whole table, so each answer has to follow
        // the factory's current state. Command 1400 shows both conditions: it is blocked when the
        // script is shared and control is missing, but free when the script is not shared, even
        // without control.
        factory->shared = c.shared;
        factory->control = c.control;
        EXPECT_EQ(app.IsCommandDisabled(c.command), c.blocked);
    }
}

TEST_F(MarrowquillAppTest, BlockedSetsHaveTheirSizes)
{
    int withControl = 0;
    int withoutControl = 0;
    // Each true adds one to a total, so adding or dropping a command in the scanned ranges changes
    // a count, while swapping one id for another there does not.
    for (int32_t id = -200; id <= 70000; ++id) {
        withControl += MQMarrowquillApp::IsCommandBlockedInCollaboration(id, true);
        withoutControl += MQMarrowquillApp::IsCommandBlockedInCollaboration(id, false);
    }
    for (int32_t id : {0x48744279, 0x48744E6F}) {
        withControl += MQMarrowquillApp::IsCommandBlockedInCollaboration(id, true);
        withoutControl += MQMarrowquillApp::IsCommandBlockedInCollaboration(id, false);
    }
    // These four ids are about -10.68 million as signed numbers, far below the first loop's start
    // at -200. They are added to the total without control only.
    for (uint32_t id = 0xFF5CFFFC; id <= 0xFF5CFFFF; ++id)
        withoutControl += MQMarrowquillApp::IsCommandBlockedInCollaboration(static_cast<int32_t>(id), false);
    EXPECT_EQ(withControl, 56);
    EXPECT_EQ(withoutControl, 127);
}

TEST_F(MarrowquillAppTest, RunningSessionMayRefuseToQuit)
{
    ShellApp app(&log);
    EXPECT_TRUE(app.CanQuit());
    auto owned = std::make_unique<FakeCollabFactory>();
    owned->controller.canClose = false;
    MQCollabFactory::SetInstance(std::move(owned));
    EXPECT_FALSE(app.CanQuit());
}

class MigrationTest : public shelltest::UserFixture {
protected:
    std::filesystem::path Product() const { return Data() / "Marrowquill"; }
    // Writes a dictionary where an earlier version would keep it: version "8" and folder "English"
    // give "Marrowquill 8/English/User Dictionary.mqdct" under the product's data folder.
    void Dictionary(const std::string& version, const std::string& folder, const std::string& words) const
    {
        Home().Write("data/Marrowquill/Marrowquill " + version + "/" + folder + "/User Dictionary.mqdct", words);
    }
    std::string Migrated(const std::string& folder) const
    {
        return MQTempFolder::Read(Product() / "Marrowquill 10" / folder / "User Dictionary.mqdct");
    }
};

TEST_F(MigrationTest, VersionEightWinsOverSeven)
{
    Dictionary("8", "English", "eight");
    Dictionary("8", "French", "huit");
    Dictionary("7", "English", "seven");
    Dictionary("7", "German", "sieben");
    Home().Write("data/Marrowquill/Marrowquill 8/Loose/readme.txt", "no dictionary");
    // Two files are copied, English and French. The versions are not merged: once a version 8
    // folder exists, German, found only under 7, stays behind, and a folder without a dictionary
    // is not created in version 10.
    EXPECT_EQ(MigrateUserDictionary(), 2);
    EXPECT_EQ(Migrated("English"), "eight");
    EXPECT_EQ(Migrated("French"), "huit");
    EXPECT_FALSE(std::filesystem::exists(Product() / "Marrowquill 10/German"));
    EXPECT_FALSE(std::filesystem::exists(Product() / "Marrowquill 10/Loose"));
}

TEST_F(MigrationTest, SevenServesWhenThereIsNoEightAndNothingIsOverwritten)
{
    Dictionary("7", "English", "seven");
    Home().Write("data/Marrowquill/Marrowquill 10/English/User Dictionary.mqdct", "mine");
    // The result counts copies made, not dictionaries found, so an English dictionary already in
    // version 10 gives 0 and keeps its words.
    EXPECT_EQ(MigrateUserDictionary(), 0);
    EXPECT_EQ(Migrated("English"), "mine");
    Dictionary("7", "Spanish", "siete");
    // A second run picks up only what is new: Spanish is copied and English is skipped again,
    // hence 1.
    EXPECT_EQ(MigrateUserDictionary(), 1);
    EXPECT_EQ(Migrated("Spanish"), "siete");
}

TEST_F(MigrationTest, NoPreviousVersionCopiesNothing)
{
    EXPECT_TRUE(FindPreviousVersionFolder().IsEmpty());
    EXPECT_EQ(MigrateUserDictionary(), 0);
}

TEST(AppLocale, FallsBackAndLeavesTheCoreCaseTablesAlone)
{
    const std::string set = SetAppLocale();
    EXPECT_FALSE(set.empty());
    // A null locale name only asks for the current setting and changes nothing.
    EXPECT_STRNE(std::setlocale(LC_ALL, nullptr), "");
    // Mac Roman 0x8A is a-umlaut; its capital is 0x80 whatever the locale.
    MQString text("\x8A" "a");
    text.MakeUpper();
    // The literal is split because a hex escape takes every hex digit that follows, and "A" is
    // one.
    EXPECT_EQ(text.str(), "\x80" "A");
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, "C");
}

} // namespace

// Settings that cannot be written (here the configuration folder is a file)
// are told in words the writer can act on, and a quit tells it once.
TEST_F(MarrowquillAppTest, SettingsThatCannotBeWrittenAreToldOnceInPlainWords)
{
    MQTestDialogFactory& dialogs = MQTestDialogFactory::Install();
    ShellApp app(&log);
    app.Initialize();
    // The folder is replaced only after Initialize, so the launch itself runs with a usable
    // configuration folder. A plain file of the same name then keeps the folder from being made
    // again.
    std::filesystem::remove_all(Home().Path() / "config");
    Home().Write("config", "not a folder");
    MQAppPrefs::Get().SetSettingC(9);

    EXPECT_FALSE(MQMarrowquillApp::SavePreferences());
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "Your preferences could not be saved.");
    EXPECT_EQ(dialogs.alerts[0].informative, "The folder does not exist.");

    // Cleared so that the alert counted next comes from Stop alone and not from the explicit save
    // above.
    dialogs.alerts.clear();
    EXPECT_NO_THROW(app.Stop());
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].informative, "The folder does not exist.");
    MQDialogFactory::DeleteInstance();
    // The blocking file goes before app leaves scope, since its destructor calls Stop a second
    // time.
    std::filesystem::remove(Home().Path() / "config");
}
