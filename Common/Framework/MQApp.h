// The application object's platform-independent base: the start and stop
// protocol, the idle pass and the questions the product application answers.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MQAutoSaveMgr;
class MQDocument;
class MQException;
class MQFileSpec;
class MQPlatformDocument;

class MQApp {
public:
    enum State : int32_t { kStarting = 0, kStopping = 1, kIdle = 2 };

    MQApp();
    // Must be stopped first: destroying a started application is a fault of
    // the product's code, told on standard error; the autosave manager goes
    // with it and nothing is raised.
    virtual ~MQApp();

    // The registered application object, or null.
    static MQApp* Instance();

    // Idempotent. State kStarting while OnStart runs; an exception from it
    // leaves the object not started, in state kStarting, and passes on.
    void Start();
    // Idempotent. State kStopping while OnStop runs. A step that fails (a
    // full disk while the settings are stored) does not keep the others
    // from running: the first failure is reported once, through
    // ReportStopFailure, and the application ends stopped without its
    // autosave manager. Only an internal fault (MQAssert) passes on.
    void Stop();

    bool IsStarted() const { return mStarted; }
    State GetState() const { return mState; }
    // While set, autosave and script printing skip their work.
    bool IsBusy() const { return mBusy; }
    void SetBusy(bool busy) { mBusy = busy; }
    // Made by OnStart (which needs the periodic-action factory) and deleted
    // by OnStop; null otherwise.
    MQAutoSaveMgr* GetAutoSaveMgr() const { return mAutoSaveMgr; }

    virtual void Initialize() {}
    virtual void DidFinishStartup() {}
    virtual bool CanQuit() { return true; }
    virtual MQString GetDefaultFontName() = 0;
    virtual MQString GetVersion() = 0;
    virtual bool PlatformTitlesUndoItems() = 0;
    virtual uint32_t GetFileSignature() = 0;
    virtual uint32_t GetOldFileSignature() = 0;
    // Due time handlers, then every idle handler.
    virtual void DoIdleTime();
    virtual void SetUpColors();
    virtual bool IsCommandDisabled(int32_t commandId) = 0;
    virtual MQDocument* GetActiveDocument() = 0;
    virtual std::shared_ptr<MQDocument> GetActiveDocumentHolder() = 0;
    virtual std::vector<MQString> GetDocumentTypes() { return {}; }
    // False, without asking OpenExistingDocument, when the file does not exist.
    virtual bool OpenDocument(const MQFileSpec& file);
    virtual void OnStart();
    // Each step through RunStopStep.
    virtual void OnStop();
    virtual bool OpenExistingDocument(const MQFileSpec& file) = 0;
    // A new untitled document made from native XML text, not yet titled or
    // shown; its platform document, or null when none was made (none here).
    virtual MQPlatformDocument* OpenDocumentFromXML(const std::string& xmlText);

protected:
    // The product application registers itself once it is made.
    void RegisterInstance() { sInstance = this; }

    // Runs one step of stopping on its own: a failure is kept for the one
    // report Stop gives, later ones go to standard error.
    void RunStopStep(const std::function<void()>& step);
    // Tells the user that stopping failed: an alert through the dialog
    // factory (none without one) and a line on standard error.
    virtual void ReportStopFailure(const MQString& message, const MQString& informative);

    // The report of a failure: the file it concerns and what went wrong.
    static void DescribeStopFailure(const MQException& failure, MQString& message, MQString& informative);

private:
    void DeleteAutoSaveMgr();

    static inline MQApp* sInstance = nullptr;

    bool mHasStopFailure = false;
    MQString mStopMessage;
    MQString mStopInformative;

    bool mStarted = false;
    State mState = kIdle;
    bool mBusy = true;
    MQAutoSaveMgr* mAutoSaveMgr = nullptr;
};
