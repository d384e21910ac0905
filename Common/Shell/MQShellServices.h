// What the application shell asks of the subsystems that land after it:
// speech, SmartType, the navigator, the updater, usage reporting, the find
// window and the display manager. The base answers as the application does
// until each lands (no speech, no-op updater and navigator,
// an empty find text); a later subsystem overrides its operations, and
// tests install a recording set.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQString.h"

#include <functional>
#include <memory>

class MQDocument;

// The one speech engine of the process.
class MQTextToSpeechEngine {
public:
    virtual ~MQTextToSpeechEngine();
};

// Speech is not available on this machine.
class MQTextToSpeechException : public MQException {
public:
    explicit MQTextToSpeechException(const std::string& message);
    ~MQTextToSpeechException() override;
};

// The find window's model as the application reads it.
class MQFindDialog {
public:
    virtual ~MQFindDialog();
    virtual MQString GetFindText() const = 0;
};

class MQShellServices : public MQAbstractSingleton<MQShellServices> {
public:
    MQShellServices() = default;
    ~MQShellServices() override;

    // The installed set; the base is installed on first use.
    static MQShellServices& Get();

    // Raises MQTextToSpeechException when speech is unavailable.
    virtual std::unique_ptr<MQTextToSpeechEngine> NewTextToSpeechEngine();
    virtual void DeleteSpeechControlDialog() {}
    // The SmartType manager's start-up: its preferences and its popup.
    virtual void StartSmartType();
    // SetAppLocale by default.
    virtual void SetLocale();
    // MigrateUserDictionary by default.
    virtual void MigrateUserFiles();
    virtual std::unique_ptr<MQFindDialog> NewFindDialog();
    // The desktop's per-user first-run step ("DidFirstRunIndex").
    virtual void RunFirstLaunchIndex() {}
    virtual void SubscribeDisplayManager() {}
    // The display manager's front document; none without a manager.
    virtual MQDocument* GetFrontDocument();
    virtual std::shared_ptr<MQDocument> GetFrontDocumentShared();

    virtual void RestoreNavigatorVisibility() {}
    virtual void DestroyNavigatorWindow() {}

    virtual void CleanUpUpdater() {}
    virtual void CheckForUpdate(const MQString& /*offer*/, const MQString& /*yes*/, const MQString& /*no*/,
                                bool /*forced*/)
    {
    }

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
