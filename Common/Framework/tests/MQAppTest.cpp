#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQAutoSaveMgr.h"
#include "Common/Framework/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

    app.Stop();
    app.Start();
    MQAutoSaveMgr* autosave = app.GetAutoSaveMgr();
    EXPECT_NE(autosave, nullptr);
    app.Start();
    EXPECT_TRUE(app.IsStarted());
    EXPECT_EQ(app.GetState(), MQApp::kIdle);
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

TEST(MQApp, DestroyingAStartedApplicationEndsTheProgram)
{
    EXPECT_DEATH(
        {
            ProductApp app;
            app.Start();
        },
        "");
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
    apptest::IdleWork work;
    TestApp app;
    app.DoIdleTime();
    app.DoIdleTime();
    EXPECT_EQ(work.order, "time;idle;idle;");
    EXPECT_EQ(app.log, "idle;idle;");
}

} // namespace

