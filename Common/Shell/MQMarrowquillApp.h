// The product's platform-independent application object: the launching
// steps of the core, quitting, the commands a collaboration session blocks,
// and the questions every subsystem asks the application.
#pragma once

#include "Common/Framework/MQApp.h"

#include <cstdint>
#include <memory>

class MQFeatureObserver;
class MQFindDialog;
class MQTextToSpeechEngine;

class MQMarrowquillApp : public MQApp {
public:
    MQMarrowquillApp();
    ~MQMarrowquillApp() override;

    // The registered application object when it is this class; else null.
    static MQMarrowquillApp* GetApp();

    // MQApp::Start (which runs OnStart once), the script typing settings,
    // then SmartType, the locale and, when the preferences ask for it, the
    // user-dictionary migration.
    void Initialize() override;
    // What typing in a script asks of the application: auto capitals as the
    // preferences say (off while nothing is installed), and Control-Shift
    // ">" and "<" stepping through a paragraph's alternates. OnStop takes
    // them back.
    static void InstallScriptTyping();
    static void UninstallScriptTyping();
    // Clears the migration request, restores the navigator, cleans up after
    // the updater and checks for updates (not forced), then starts usage
    // reporting.
    void DidFinishStartup() override;
    // A running collaboration session may refuse.
    bool CanQuit() override;
    MQString GetDefaultFontName() override;
    MQString GetVersion() override;
    bool PlatformTitlesUndoItems() override { return false; }
    uint32_t GetFileSignature() override { return 0xC5C5C5C5; }
    uint32_t GetOldFileSignature() override { return 0xC5999999; }
    bool IsCommandDisabled(int32_t commandId) override;
    MQDocument* GetActiveDocument() override;
    std::shared_ptr<MQDocument> GetActiveDocumentHolder() override;
    // The base start-up, then the speech engine (none when it is unavailable).
    void OnStart() override;
    // The navigator window and the speech engine go, the preferences are
    // saved (a failure is reported, and shutdown goes on), then the base.
    void OnStop() override;

    int32_t GetSettingC() const;
    virtual void OpenDefaultDocument() = 0;

    // The preferences dialog's analytics switch: stores the preference and
    // starts or stops reporting, with its "Tracking On"/"Tracking Off" event.
    void SetUsageTrackingEnabled(bool on);
    // Turns the navigator's and the documents' notifications into usage
    // events for as long as the application object lives.
    MQFeatureObserver* GetFeatureObserver() const { return mFeatureObserver.get(); }

    MQFindDialog* GetFindDialog() const { return mFindDialog.get(); }
    void SetFindDialog(std::unique_ptr<MQFindDialog> dialog);
    MQTextToSpeechEngine* GetSpeechEngine() const { return mSpeechEngine.get(); }

    // Whether a collaboration session blocks the command for this role.
    // The collaboration rule for the document in front, with or without an
    // application object (what IsCommandDisabled answers).
    static bool IsCommandBlockedForFrontDocument(int32_t commandId);
    static bool IsCommandBlockedInCollaboration(int32_t commandId, bool hasControl);

    // Saves the preferences record; a failure is shown in an alert and
    // answered false.
    static bool SavePreferences();

private:
    std::unique_ptr<MQFeatureObserver> mFeatureObserver;
    std::unique_ptr<MQFindDialog> mFindDialog;
    std::unique_ptr<MQTextToSpeechEngine> mSpeechEngine;
};
