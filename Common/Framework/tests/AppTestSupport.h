// A product application for the tests: it answers the framework's
// questions plainly and records what it is asked to do.
#pragma once

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQApp.h"
#include "Common/Foundation/MQIdleHandler.h"
#include "Common/Foundation/MQTimeHandler.h"

#include <string>

namespace apptest {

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
    void DoIdleTime() override
    {
        log += "idle;";
        MQApp::DoIdleTime();
    }

    std::string log;
    bool failStart = false;
};

// Stopped before it goes, as the product's own object is.
class TestApp : public ProductApp {
public:
    ~TestApp() override { Stop(); }
};

// A time handler due at once and an idle handler, writing their turns into
// one text.
struct IdleWork {
    struct Timed : MQTimeHandler {
        std::string* order;
        explicit Timed(std::string* o) : order(o) {}
        void HandleTime() override { *order += "time;"; }
    };
    struct Idle : MQIdleHandler {
        std::string* order;
        explicit Idle(std::string* o) : order(o) {}
        void DoIdle() override { *order += "idle;"; }
    };

    IdleWork() { timed.ScheduleOnce(0); }

    std::string order;
    Timed timed{&order};
    Idle idle{&order};
};

} // namespace apptest
