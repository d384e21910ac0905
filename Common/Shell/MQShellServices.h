// What the application shell asks of the subsystems that land after it:
// speech, SmartType, the navigator, the updater, usage reporting, the find
// window and the display manager. The base answers as the application does
// until each lands (no speech, no-op navigator, a find window that shows
// nothing); a later subsystem overrides its operations, and
// tests install a recording set.
#pragma once

#include "Common/Editor/MQFindDialog.h"
#include "Common/WritingTools/MQTextToSpeechEngine.h"

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQString.h"

#include <functional>
#include <memory>

class MQDocument;

class MQShellServices : public MQAbstractSingleton<MQShellServices> {
public:
    MQShellServices() = default;
    ~MQShellServices() override;

    // The installed set; the base is installed on first use.
    static MQShellServices& Get();

    // eSpeak NG on the installed audio sink, in the spelling language's
    // voice; MQTextToSpeechException when there is no sink or no voice.
    virtual std::unique_ptr<MQTextToSpeechEngine> NewTextToSpeechEngine();
    virtual void DeleteSpeechControlDialog() {}
    // The SmartType manager's start-up: its preferences and its popup.
    virtual void StartSmartType();
    // SetAppLocale by default.
    virtual void SetLocale();
    // MigrateUserDictionary by default.
    virtual void MigrateUserFiles();
    // The maker's window once the platform has set one, else one that
    // shows nothing.
    virtual std::unique_ptr<MQFindDialog> NewFindDialog();
    using FindDialogMaker = std::function<std::unique_ptr<MQFindDialog>()>;
    static void SetFindDialogMaker(FindDialogMaker maker);
    // The desktop's per-user first-run step ("DidFirstRunIndex").
    virtual void RunFirstLaunchIndex() {}
    virtual void SubscribeDisplayManager() {}
    // The display manager's front document; none without a manager.
    virtual MQDocument* GetFrontDocument();
    virtual std::shared_ptr<MQDocument> GetFrontDocumentShared();

    virtual void RestoreNavigatorVisibility() {}
    // The navigator palette: shown when hidden, hidden when shown; one of
    // its tabs (0 scenes, 1 notes, 2 characters) brought forward.
    virtual void ShowHideNavigator() {}
    virtual void ShowNavigatorTab(int /*tab*/) {}
    virtual void DestroyNavigatorWindow() {}

    // Over the updater instance, when there is one. A check that is not
    // forced never waits for the server.
    virtual void CleanUpUpdater();
    virtual void CheckForUpdate(const MQString& offer, const MQString& yes, const MQString& no, bool forced);

    // Usage reporting through the helper program.
    virtual bool IsUsageTrackingEnabled();
    virtual bool IsUsageHelperRunning();
    // Reporting never keeps the application from starting.
    virtual void StartUsageHelper();
    // The reply runs once the helper has answered the stop, has gone or has
    // been waited for long enough; at once when there is nothing to stop.
    virtual void StopUsageHelper(std::function<void()> reply);
    // The preference, with the "Tracking On"/"Tracking Off" event and the
    // start or stop it brings; a failure is told, never raised.
    virtual void SetUsageTrackingEnabled(bool on);
};
