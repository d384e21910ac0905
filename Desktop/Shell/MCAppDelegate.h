// The application's delegate: registers the shipped fonts, reopens the
// documents open at the last quit one after another behind one panel,
// offers What's New once launching is over, decides whether the
// application may quit, tidies up when it ends, and publishes the active
// document as a proxy object.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class MCDocument;
class MCDocumentProxyObject;
class MCRecentOpenedMgr;
class QWidget;

inline constexpr const char* kPrefDocumentsOpenAtQuit = "Documents Open At Quit";

class MCAppDelegate : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<bool(const QString& path)>;
    using Reply = std::function<void(bool mayQuit)>;

    // Registers the fonts kept in the resources (once per process; a
    // missing font does not stop launching).
    explicit MCAppDelegate(QObject* parent = nullptr);
    ~MCAppDelegate() override;

    static MCAppDelegate* Instance();

    // Makes the recent documents list, ends launching on the application
    // object and reopens the documents
    // left open at the last quit; then one empty progress cycle, so that
    // once every reopen has finished the work autosave kept of an earlier
    // session is offered back (once a launch), and then What's New.
    void applicationDidFinishLaunching();

    // Queues each file; they open one at a time, in order, on the main
    // thread. A failed reopen counts down like any other.
    void reopenDocuments(const QStringList& paths);
    void willReopenDocument();
    void didReopenDocument();
    int reopenCount() const { return mReopenCount.load(); }
    QWidget* progressPanel() const;

    // The files open now, in the order of the document controller.
    static QStringList OpenDocumentPaths();
    static QStringList DocumentsToReopen();
    static void RememberDocumentsToReopen(const QStringList& paths);

    // Answers later, from the event loop, exactly once: no when the
    // application object refuses; when usage tracking is on and its helper
    // runs, yes once the helper has stopped (or the services' time-out has
    // passed, when it never answers); otherwise yes.
    void applicationShouldTerminate(Reply reply);
    // The whole quit: the documents' prompts (a cancelled one keeps the
    // application running), the decision above, then the end.
    void terminate();
    // Saves the navigator's state, deletes the application object (its
    // shutdown runs) and leaves the event loop.
    void applicationWillTerminate();
    bool isTerminating() const { return mTerminating; }

    // The active document's proxy; null without an active document.
    MCDocumentProxyObject* activeDocument() const { return mActive; }
    MCDocumentProxyObject* MakeDocumentProxy(MCDocument* document);
    // Clears the active document first when it is this one.
    void ReleaseDocumentProxy(MCDocument* document);
    void updateActiveDocument();
    void clearActiveDocument();

    // Hooks a test or a later subsystem sets.
    void SetOpener(Opener opener) { mOpener = std::move(opener); }
    void SetWhatsNewHook(std::function<void()> hook) { mWhatsNew = std::move(hook); }
    // What every delegate made afterwards starts with (the dialogs, which
    // lie above the shell, install the what's-new window here).
    static void SetDefaultWhatsNewHook(std::function<void()> hook);
    void SetRecoveryHook(std::function<void()> hook) { mRecovery = std::move(hook); }
    void SetQuitHook(std::function<void()> hook) { mQuit = std::move(hook); }
    int panelShowCount() const { return mPanelShows; }

signals:
    void activeDocumentChanged();
    // The last pending reopen has finished.
    void reopenFinished();

private:
    void startReopenProgress();
    void stopReopenProgress();
    void reopenNext();
    void decideTermination(const Reply& reply);

    std::atomic<int> mReopenCount{0};
    std::deque<QString> mPending;
    bool mReopening = false;
    QPointer<QWidget> mPanel;
    // The window that had the keyboard when the panel came up.
    QPointer<QWidget> mKeyboardBefore;
    int mPanelShows = 0;
    Opener mOpener;
    std::function<void()> mWhatsNew;
    std::function<void()> mRecovery;
    bool mRecoveryOffered = false;
    std::function<void()> mQuit;
    bool mTerminating = false;
    std::unique_ptr<MCRecentOpenedMgr> mRecentOpenedMgr;
    std::map<MCDocument*, MCDocumentProxyObject*> mProxies;
    MCDocumentProxyObject* mActive = nullptr;
};
