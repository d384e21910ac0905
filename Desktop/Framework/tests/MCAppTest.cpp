#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Framework/MQApp.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCIdleTimer.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <stdexcept>

namespace {

class IdleApp : public MQApp {
public:
    IdleApp() { RegisterInstance(); }
    MQString GetDefaultFontName() override { return ""; }
    MQString GetVersion() override { return "10.0.0"; }
    bool PlatformTitlesUndoItems() override { return false; }
    uint32_t GetFileSignature() override { return 0xC5C5C5C5; }
    uint32_t GetOldFileSignature() override { return 0xC5999999; }
    bool IsCommandDisabled(int32_t) override { return false; }
    MQDocument* GetActiveDocument() override { return nullptr; }
    std::shared_ptr<MQDocument> GetActiveDocumentHolder() override { return {}; }
    bool OpenExistingDocument(const MQFileSpec&) override { return false; }
    void DoIdleTime() override
    {
        ++idlePasses;
        if (fail)
            throw MQException("idle failed");
        MQApp::DoIdleTime();
    }
    int idlePasses = 0;
    bool fail = false;
};

TEST(MCApp, InstanceIsRegisteredAndDeleted)
{
    new MCApp;
    ASSERT_NE(MCApp::Instance(), nullptr);
    EXPECT_FALSE(MCApp::Instance()->IsStartingUp());
    EXPECT_EQ(MCApp::Instance()->GetActiveDocument(), nullptr);
    MCApp::DeleteInstance();
    EXPECT_EQ(MCApp::Instance(), nullptr);
    MCApp::DeleteInstance();
}

TEST(MCApp, StartupFailureIsReportedNotRaised)
{
    struct Case {
        const char* name;
        std::function<void()> startup;
        bool ok;
        const char* alert;
    };
    const Case cases[] = {
        {"fine", [] {}, true, ""},
        {"core failure", [] { throw MQException("Caf\x8E missing", 3); }, false,
         "A problem was encountered while starting Marrowquill: Caf\xC3\xA9 missing"},
        {"library failure", [] { throw std::runtime_error("bad_alloc"); }, false,
         "A problem was encountered while starting Marrowquill: bad_alloc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        bool ok = MCApp::RunStartup(c.startup, [&shown](const std::string& message) { shown = message; });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(shown, c.alert);
    }
}

TEST(MCIdleTimer, RepeatsEveryHalfSecondAndRunsIdleTimeWhenIdle)
{
    bool idle = false;
    MCIdleTimer timer(nullptr, [&idle] { return idle; });
    EXPECT_EQ(timer.GetTimer()->interval(), 500);
    EXPECT_FALSE(timer.GetTimer()->isSingleShot());
    EXPECT_TRUE(timer.GetTimer()->isActive());

    timer.Tick();  // no application object yet
    IdleApp app;
    struct Counter : MQIdleHandler {
        int calls = 0;
        void DoIdle() override { ++calls; }
    } handler;
    timer.Tick();
    EXPECT_EQ(app.idlePasses, 0);
    idle = true;
    timer.Tick();
    timer.Tick();
    EXPECT_EQ(app.idlePasses, 2);
    EXPECT_EQ(handler.calls, 2);

    app.fail = true;
    EXPECT_NO_THROW(timer.Tick());
    EXPECT_EQ(app.idlePasses, 3);
}

} // namespace
