// Stand-ins the shell's tests install: shell services that record each call
// in one text, and a collaboration service whose answers a test sets.
#pragma once

#include "Common/Collaboration/MQCollabController.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Shell/MQShellServices.h"

#include <functional>
#include <memory>
#include <string>

namespace shelltest {

// Replaces the shell's services and the collaboration service so that tests can watch and steer
// the application without the real ones. Most service calls append a short mark to a string the
// test owns, and those that must return an object then pass the call on to the base class. Answers
// come from public fields, which a test may change at any time between calls.
class RecordingServices : public MQShellServices {
public:
    explicit RecordingServices(std::string* log) : mLog(log) {}

    std::unique_ptr<MQTextToSpeechEngine> NewTextToSpeechEngine() override
    {
        *mLog += "speech;";
        return MQShellServices::NewTextToSpeechEngine();
    }
    void DeleteSpeechControlDialog() override { *mLog += "speech dialog gone;"; }
    void StartSmartType() override { *mLog += "smarttype;"; }
    void SetLocale() override { *mLog += "locale;"; }
    // Only the mark is written, so a launch under test copies no dictionaries; the migration tests
    // call the real function directly.
    void MigrateUserFiles() override { *mLog += "migrate;"; }
    std::unique_ptr<MQFindDialog> NewFindDialog() override
    {
        *mLog += "find;";
        return MQShellServices::NewFindDialog();
    }
    void RunFirstLaunchIndex() override { *mLog += "first run;"; }
    void SubscribeDisplayManager() override { *mLog += "display;"; }
    // The one the test sets, else the display manager's.
    MQDocument* GetFrontDocument() override
    {
        return frontDocument != nullptr ? frontDocument : MQShellServices::GetFrontDocument();
    }
    void RestoreNavigatorVisibility() override { *mLog += "navigator;"; }
    void ShowHideNavigator() override { *mLog += "navigator shown or hidden;"; }
    void ShowNavigatorTab(int tab) override { *mLog += "navigator tab " + std::to_string(tab) + ";"; }
    void DestroyNavigatorWindow() override { *mLog += "navigator gone;"; }
    void CleanUpUpdater() override { *mLog += "cleanup;"; }
    void CheckForUpdate(const MQString& offer, const MQString& yes, const MQString& no, bool forced) override
    {
        *mLog += forced ? "forced check;" : "check;";
        // Keeps the latest offer in one text: "Update?", "Yes" and "No" would give "Update?
        // Yes/No".
        updateOffer = offer.str() + " " + yes.str() + "/" + no.str();
    }
    bool IsUsageTrackingEnabled() override { return trackingEnabled; }
    bool IsUsageHelperRunning() override { return helperRunning; }
    void StartUsageHelper() override { *mLog += "usage start;"; }
    void StopUsageHelper(std::function<void()> reply) override
    {
        *mLog += "usage stop;";
        // By default the reply runs before this call returns. With answerStop false it is kept in
        // pendingReply, so a test can look at the state in between and answer later; another stop
        // replaces the kept reply.
        if (answerStop)
            reply();
        else
            pendingReply = std::move(reply);
    }

    MQDocument* frontDocument = nullptr;
    std::string updateOffer;
    bool trackingEnabled = false;
    // Set by the test alone: starting or stopping the helper here does not change it.
    bool helperRunning = false;
    bool answerStop = true;
    std::function<void()> pendingReply;

private:
    // Not owned; the string must outlive the services.
    std::string* mLog;
};

class FakeCollabFactory : public MQCollabFactory {
public:
    class Controller : public MQCollabController {
    public:
        using MQCollabController::CanClose;
        // The using line above keeps the base's other CanClose overloads visible, which this
        // override would otherwise hide.
        bool CanClose() override { return canClose; }
        bool canClose = true;
    };

    MQCollabController* GetController() override { return &controller; }
    // The document is ignored, so every one, null included, gets the same answer.
    bool IsSharedDocument(const MQDocument*) override { return shared; }
    bool HasControl() override { return control; }

    Controller controller;
    // The defaults describe a shared script with this user in control.
    bool shared = true;
    bool control = true;
};

} // namespace shelltest
