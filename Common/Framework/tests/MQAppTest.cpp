/*
 * Drives an application object through start, stop, opening a file and idle time, and checks its
 * state, its log and the alerts it raises. The autosave manager exists only between Start and
 * Stop, and settings are written on the way out. Several tests therefore make that writing fail
 * and expect the application to end stopped all the same, with one alert. Cases that end the
 * process run in a child through EXPECT_EXIT. Factories and write functions installed here are
 * process-wide and have to be put back.
 */
#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePreference.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQPreferencesFactory.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQAutoSaveMgr.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/tests/AppTestSupport.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using apptest::ProductApp;
using apptest::TestApp;

TEST(MQApp, StartAndStopAreIdempotent)
{
    TestApp app;
    EXPECT_EQ(MQApp::Instance(), &app);
    EXPECT_FALSE(app.IsStarted());
    EXPECT_EQ(app.GetState(), MQApp::kIdle);
    EXPECT_TRUE(app.IsBusy());

    // A stop before any start must do nothing: the log at the end holds one start and one stop for
    // two calls of Start and three of Stop.
    app.Stop();
    app.Start();
    MQAutoSaveMgr* autosave = app.GetAutoSaveMgr();
    EXPECT_NE(autosave, nullptr);
    app.Start();
    EXPECT_TRUE(app.IsStarted());
    EXPECT_EQ(app.GetState(), MQApp::kIdle);
    // The same pointer shows that the second Start did not replace the manager.
    EXPECT_EQ(app.GetAutoSaveMgr(), autosave);
    app.Stop();
    app.Stop();
    EXPECT_FALSE(app.IsStarted());
    EXPECT_EQ(app.GetState(), MQApp::kIdle);
    EXPECT_EQ(app.GetAutoSaveMgr(), nullptr);
    EXPECT_EQ(app.log, "start in state 0;stop in state 1;");
}

TEST(MQApp, FailedStartPassesOnAndCanBeRetried)
{
    TestApp app;
    app.failStart = true;
    EXPECT_THROW(app.Start(), MQException);
    EXPECT_FALSE(app.IsStarted());
    // The failure leaves the state at kStarting, so Start has to accept that state for the retry
    // to work.
    EXPECT_EQ(app.GetState(), MQApp::kStarting);
    app.failStart = false;
    app.Start();
    EXPECT_TRUE(app.IsStarted());
}

TEST(MQApp, InstanceIsClearedWithTheObject)
{
    {
        TestApp app;
        EXPECT_EQ(MQApp::Instance(), &app);
    }
    EXPECT_EQ(MQApp::Instance(), nullptr);
}

// A fault of the product's code, told on standard error: a destructor that
// raised would end the program.
TEST(MQApp, DestroyingAStartedApplicationIsToldNotFatal)
{
    // The inner braces matter: std::exit does not destroy local objects, so the application has to
    // go out of scope first for its destructor to run.
    EXPECT_EXIT(
        {
            {
                ProductApp app;
                app.Start();
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "destroyed before it was stopped");
}

// Quitting on a full disk: every stop step runs, one report names the
// preference file, the application ends stopped and the old file stays.
class QuitOnAFullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogs = &MQTestDialogFactory::Install();
        prefs = MQFilePreference(MQPreferencesFactory::GetInstance()->GetApplicationId()).GetPath();
        // A file to keep: the settings of an earlier run.
        MQPreference().SetBool("Quit Test", true);
    }
    // All three are process-wide. A write function left in place would make the disk look full to
    // later tests as well.
    void TearDown() override
    {
        MQAtomicFileWriter::SetWriteFunction({});
        MQDialogFactory::SetInstance(nullptr);
        MQFontMappingMgr::Get().SetDefaults();
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Settings that differ from the stored ones, so that stopping writes.
    static void ChangeSettings(MQApp& app)
    {
        MQAutoSaveMgr* autosave = app.GetAutoSaveMgr();
        // Picks whichever of two allowed intervals is not current: 30 becomes 60, anything else
        // becomes 30.
        autosave->SetInterval(autosave->GetInterval() == 30 ? 60 : 30);
        // The process ID keeps the mapping from matching one stored by another process.
        MQFontMappingMgr::Get().SetMappings({{"Courier BC", std::to_string(::getpid())}});
    }
    static void FillTheDisk()
    {
        // Fails the way the system's write does, with -1 and errno, so that the error text is
        // derived from ENOSPC.
        MQAtomicFileWriter::SetWriteFunction([](int, const void*, std::size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        });
    }

    MQTestDialogFactory* dialogs = nullptr;
    std::string prefs;
};

TEST_F(QuitOnAFullDisk, EveryStepRunsAndTheFailureIsToldOnce)
{
    TestApp app;
    app.Start();
    ChangeSettings(app);
    // Read after Start and before the disk fills, so the comparison at the end covers the stop
    // alone.
    const std::string old = Read(prefs);
    ASSERT_FALSE(old.empty());
    FillTheDisk();

    EXPECT_NO_THROW(app.Stop());

    EXPECT_FALSE(app.IsStarted());
    EXPECT_EQ(app.GetState(), MQApp::kIdle);
    EXPECT_EQ(app.GetAutoSaveMgr(), nullptr);
    // Two settings were changed, yet the failures come together in one alert.
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    const std::string name = std::filesystem::path(prefs).filename().native();
    // The bytes D2 and D3 are the curly quotation marks of Mac Roman.
    EXPECT_EQ(dialogs->alerts[0].message, "Marrowquill could not save your settings in \xD2" + name + "\xD3.");
    EXPECT_EQ(dialogs->alerts[0].informative, "The disk is full.");
    EXPECT_EQ(Read(prefs), old);
}

TEST_F(QuitOnAFullDisk, TheProgramEndsWithStatusZero)
{
    const std::string old = Read(prefs);
    // The child's alerts and write function are lost to this process, so the message is matched on
    // the child's standard error, while the file on disk can be compared here.
    EXPECT_EXIT(
        {
            {
                TestApp app;
                app.Start();
                ChangeSettings(app);
                FillTheDisk();
            } // quits: the product's object stops as it goes
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "The disk is full.");
    EXPECT_EQ(Read(prefs), old);
}

// A product's own stop step that fails does not keep the base's steps from
// running, nor the application from ending stopped.
TEST(MQApp, AFailingProductStepStillStops)
{
    MQTestDialogFactory& dialogs = MQTestDialogFactory::Install();
    struct FailingApp : TestApp {
        // Replaces the logging step of TestApp with one that throws before the base's own steps
        // are done.
        void OnStop() override { throw MQFileException(-36); }
    } app;
    app.Start();
    EXPECT_NO_THROW(app.Stop());
    EXPECT_FALSE(app.IsStarted());
    EXPECT_EQ(app.GetAutoSaveMgr(), nullptr);
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    // This exception carries no file, so the message names none.
    EXPECT_EQ(dialogs.alerts[0].message, "Marrowquill could not save your settings.");
    EXPECT_EQ(dialogs.alerts[0].informative, "The file could not be written (error -36).");
    MQDialogFactory::SetInstance(nullptr);
}

TEST(MQApp, OpensOnlyFilesThatExist)
{
    std::string folder = ::testing::TempDir() + "mqapp-open";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/here.mqx") << "x";
    TestApp app;
    EXPECT_FALSE(app.OpenDocument(MQFileSpec(folder + "/missing.mqx")));
    EXPECT_EQ(app.log, "");
    EXPECT_TRUE(app.OpenDocument(MQFileSpec(folder + "/here.mqx")));
    EXPECT_EQ(app.log, "open here.mqx;");
    std::filesystem::remove_all(folder);
}

TEST(MQApp, IdleTimeRunsTimeHandlersThenIdleHandlers)
{
    // Declared before the application, so it is destroyed after it.
    apptest::IdleWork work;
    TestApp app;
    app.DoIdleTime();
    app.DoIdleTime();
    // The time handler runs before the idle handler in the first pass and not at all in the
    // second, which follows at once; the idle handler runs in both.
    EXPECT_EQ(work.order, "time;idle;idle;");
    EXPECT_EQ(app.log, "idle;idle;");
}

} // namespace

