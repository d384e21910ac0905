#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQTimeHandler.h"
#include "Common/Framework/MQApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A product application that records what the framework asks of it.
class ProductApp : public MQApp {
public:
    ProductApp() { RegisterInstance(); }

    MQString GetDefaultFontName() override { return "Courier Marrowquill"; }
    MQString GetVersion() override { return "10.0.0"; }
    bool PlatformTitlesUndoItems() override { return false; }
    uint32_t GetFileSignature() override { return 0xC5C5C5C5; }
    uint32_t GetOldFileSignature() override { return 0xC5999999; }
    bool IsCommandDisabled(int32_t) override { return false; }
    MQDocument* GetActiveDocument() override { return nullptr; }
    std::shared_ptr<MQDocument> GetActiveDocumentHolder() override { return {}; }
    bool OpenExistingDocument(const MQFileSpec& file) override
    {
        log += "open " + file.GetName() + ";";
        return true;
    }
    void OnStart() override
    {
        log += "start in state " + std::to_string(GetState()) + ";";
        if (failStart)
            throw MQException("no fonts");
        MQApp::OnStart();
    }
    void OnStop() override
    {
        log += "stop in state " + std::to_string(GetState()) + ";";
        MQApp::OnStop();
    }

    std::string log;
    bool failStart = false;
};

class TestApp : public ProductApp {
public:
    ~TestApp() override { Stop(); }
};

TEST(MQApp, StartAndStopAreIdempotent)
{
    TestApp app;
    EXPECT_EQ(MQApp::Instance(), &app);
    EXPECT_FALSE(app.IsStarted());
    EXPECT_EQ(app.GetState(), MQApp::kIdle);
    EXPECT_TRUE(app.IsBusy());

    app.Stop();
    app.Start();
    app.Start();
    EXPECT_TRUE(app.IsStarted());
    EXPECT_EQ(app.GetState(), MQApp::kIdle);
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
    std::string order;
    struct Timed : MQTimeHandler {
        std::string* order;
        explicit Timed(std::string* o) : order(o) {}
        void HandleTime() override { *order += "time;"; }
    } timed(&order);
    struct Idle : MQIdleHandler {
        std::string* order;
        explicit Idle(std::string* o) : order(o) {}
        void DoIdle() override { *order += "idle;"; }
    } idle(&order);
    timed.ScheduleOnce(0);

    TestApp app;
    app.DoIdleTime();
    app.DoIdleTime();
    EXPECT_EQ(order, "time;idle;idle;");
}

} // namespace

