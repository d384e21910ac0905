// The product's desktop application object: the process arguments, the
// launching sequence run once the event loop exists, opening files and the
// default document, and the shutdown of the application objects.
#pragma once

#include "Common/Shell/MQMarrowquillApp.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class MCCommandChannel;
class MCNSDocument;

inline constexpr const char* kPrefDidFirstRunIndex = "DidFirstRunIndex";

class MCMarrowquillApp : public MCApp, public MQMarrowquillApp {
public:
    // Registers itself as the application object; the engine start-up is
    // the engine's own unless one is given.
    explicit MCMarrowquillApp(std::vector<std::string> arguments,
                              std::unique_ptr<MCTelaDependancyMgr> engine = nullptr);
    // Stops the application, then the engine, then lets the find dialog,
    // the command channel and the arguments go.
    ~MCMarrowquillApp() override;

    static MCMarrowquillApp* GetApp();

    const std::vector<std::string>& GetArguments() const { return mArguments; }
    int GetExitCode() const { return mExitCode; }
    void SetExitCode(int code) { mExitCode = code; }

    // From construction until launching has finished: the untitled
    // document the launch opens is replaceable, later ones are not.
    bool IsStartingUp() override { return mStarting; }
    // The launching sequence: engine (once per process), Initialize, the
    // command channel, the find dialog, the first-run step, the display
    // manager and DidFinishStartup. The application is no longer busy
    // after it, but still starting.
    void AppLoaded() override;
    // The delegate's end of launching, once the launch's documents are
    // open: starting up ends (at the end of AppLoaded when that comes
    // later).
    void FinishLaunching();
    bool IsInitialized() const { return mInitialized; }

    // Opens the file through the document controller (an open one is
    // brought forward); null when it could not be opened, after telling the
    // user why (a modal alert).
    virtual MCNSDocument* OpenDocumentAtPath(const QString& path);
    bool OpenExistingDocument(const MQFileSpec& file) override;
    // A new untitled document from native XML text, through the document
    // class; null (after telling the user) when the text is no document.
    MQPlatformDocument* OpenDocumentFromXML(const std::string& xmlText) override;
    // The default template when there is one, else a new document; a
    // failure is told to the user (a modal alert).
    void OpenDefaultDocument() override;
    // Each file, in order; the default document when none is given.
    void OpenFilesOrDefault(const QStringList& paths);
    // The work autosave kept of scripts that an earlier session ended
    // without saving or closing (a crash, a kill), offered in one alert (a
    // modal loop) naming them: Open brings each back as an untitled,
    // modified script that keeps its copy until it is saved or let go;
    // Later leaves them for the next launch; Discard removes them once the
    // writer is sure. Copies another running program keeps are not
    // offered; one that cannot be read is told and stays in its folder.
    virtual void OfferRecoveryCopies();

    // The channel that later launches send their files to; null when the
    // application runs on its own.
    MCCommandChannel* GetCommandChannel() const { return mChannel.get(); }

protected:
    // Launching steps a test may watch.
    virtual void StartEngine();
    virtual void InstallCommandChannel();
    virtual void CreateFindDialog();
    virtual void RegisterFirstLaunch();
    virtual void SubscribeDisplayManager();

private:
    std::vector<std::string> mArguments;
    std::unique_ptr<MCTelaDependancyMgr> mEngine;
    std::unique_ptr<MCCommandChannel> mChannel;
    int mExitCode = 0;
    bool mStarting = true;
    bool mEngineStarted = false;
    bool mInitialized = false;
    bool mLaunchFinishedFirst = false;
};
