// The application delegate.
#include "Desktop/Shell/MCAppDelegate.h"

#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Common/Shell/MQShellServices.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Foundation/MCRunLogged.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCFont.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Shell/MCDocumentProxyObject.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QCoreApplication>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>

namespace {

MCAppDelegate* sInstance = nullptr;

QWidget* MakeProgressPanel()
{
    auto* panel = new QWidget(nullptr, Qt::Dialog);
    panel->setObjectName(QStringLiteral("MCAppDelegateProgressPanel"));
    panel->setWindowTitle(QStringLiteral("Marrowquill"));
    // It only shows progress: the keyboard stays with the window the writer
    // types in, which would otherwise be left without it when it closes.
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("Reopening documents\u2026"), panel));
    auto* bar = new QProgressBar(panel);
    bar->setRange(0, 0);
    layout->addWidget(bar);
    return panel;
}

} // namespace

namespace {

std::function<void()>& DefaultWhatsNewHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void MCAppDelegate::SetDefaultWhatsNewHook(std::function<void()> hook)
{
    DefaultWhatsNewHook() = std::move(hook);
}

MCAppDelegate::MCAppDelegate(QObject* parent) : QObject(parent), mWhatsNew(DefaultWhatsNewHook())
{
    sInstance = this;
    MCFont::RegisterShippedFonts();
    mOpener = [](const QString& path) {
        MCMarrowquillApp* app = MCMarrowquillApp::GetApp();
        return app && app->OpenDocumentAtPath(path) != nullptr;
    };
    // exit, not quit: quit first asks every window to close, and the start
    // window answers a close with a request to quit.
    mQuit = [] { QCoreApplication::exit(0); };
    mRecovery = [] {
        if (MCMarrowquillApp* app = MCMarrowquillApp::GetApp())
            app->OfferRecoveryCopies();
    };
}

// Out of line: the pointer's conversion needs the whole QWidget.
QWidget* MCAppDelegate::progressPanel() const { return mPanel; }

MCAppDelegate::~MCAppDelegate()
{
    for (auto& [document, proxy] : mProxies)
        delete proxy;
    delete mPanel.data();
    if (sInstance == this)
        sInstance = nullptr;
}

MCAppDelegate* MCAppDelegate::Instance() { return sInstance; }

void MCAppDelegate::applicationDidFinishLaunching()
{
    MCRunGuarded([this] { mRecentOpenedMgr = std::make_unique<MCRecentOpenedMgr>(); });
    if (MCMarrowquillApp* app = MCMarrowquillApp::GetApp())
        app->FinishLaunching();
    willReopenDocument();
    didReopenDocument();
}

void MCAppDelegate::reopenDocuments(const QStringList& paths)
{
    for (const QString& path : paths) {
        willReopenDocument();
        mPending.push_back(path);
    }
    if (!mReopening && !mPending.empty()) {
        mReopening = true;
        QTimer::singleShot(0, this, &MCAppDelegate::reopenNext);
    }
}

// One document at a time: the next is asked for only once the previous one
// has finished opening.
void MCAppDelegate::reopenNext()
{
    if (mPending.empty()) {
        mReopening = false;
        return;
    }
    const QString path = mPending.front();
    mPending.pop_front();
    MCRunGuarded([&] { mOpener(path); });
    didReopenDocument();
    QTimer::singleShot(0, this, &MCAppDelegate::reopenNext);
}

void MCAppDelegate::willReopenDocument()
{
    if (mReopenCount.load() == 0)
        QMetaObject::invokeMethod(this, &MCAppDelegate::startReopenProgress, Qt::QueuedConnection);
    ++mReopenCount;
}

void MCAppDelegate::didReopenDocument()
{
    if (mReopenCount.fetch_sub(1) == 1)
        QMetaObject::invokeMethod(this, &MCAppDelegate::stopReopenProgress, Qt::QueuedConnection);
}

void MCAppDelegate::startReopenProgress()
{
    if (!mPanel)
        mPanel = MakeProgressPanel();
    if (QWidget* active = QApplication::activeWindow(); active != mPanel)
        mKeyboardBefore = active;
    ++mPanelShows;
    mPanel->show();
    mPanel->raise();
}

void MCAppDelegate::stopReopenProgress()
{
    // Queued before more reopens were: the last of those stops.
    if (mReopenCount.load() > 0)
        return;
    if (mPanel) {
        // A platform that gives the panel the keyboard anyway leaves no
        // window with it once the panel hides.
        mPanel->hide();
        // The panel's activation may still be on its way: look once it came.
        QTimer::singleShot(0, this, [this] {
            QWidget* active = QApplication::activeWindow();
            if ((active == nullptr || active == mPanel) && mKeyboardBefore && mKeyboardBefore->isVisible())
                mKeyboardBefore->activateWindow();
        });
    }
    if (mRecovery && !std::exchange(mRecoveryOffered, true))
        MCRunGuarded(mRecovery);
    if (mWhatsNew)
        MCRunGuarded(mWhatsNew);
    emit reopenFinished();
}

QStringList MCAppDelegate::OpenDocumentPaths()
{
    QStringList paths;
    for (const auto& document : MCDocumentController::sharedDocumentController().documents())
        if (document && document->fileURL().isLocalFile())
            paths << document->fileURL().toLocalFile();
    return paths;
}

// Stored as bytes: the native paths, each ended by a NUL, so that names
// outside Mac Roman survive.
QStringList MCAppDelegate::DocumentsToReopen()
{
    std::string bytes;
    MQPreference().GetData(kPrefDocumentsOpenAtQuit, bytes);
    return MCPathsFromData(bytes);
}

void MCAppDelegate::RememberDocumentsToReopen(const QStringList& paths)
{
    MQPreference().SetData(kPrefDocumentsOpenAtQuit, MCDataFromPaths(paths));
}

void MCAppDelegate::applicationShouldTerminate(Reply reply)
{
    QTimer::singleShot(0, this, [this, reply = std::move(reply)] {
        if (!MCRunGuarded([&] { decideTermination(reply); }))
            reply(false);
    });
}

void MCAppDelegate::decideTermination(const Reply& reply)
{
    MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
    if (app && !app->CanQuit()) {
        reply(false);
        return;
    }
    MQShellServices& services = MQShellServices::Get();
    if (!services.IsUsageTrackingEnabled() || !services.IsUsageHelperRunning()) {
        reply(true);
        return;
    }
    // The helper's reply lets the quit go on. The services answer a helper
    // that never does after their own time-out, so no wait is kept here; a
    // second answer changes nothing.
    auto answered = std::make_shared<bool>(false);
    auto once = [answered, reply] {
        if (*answered)
            return;
        *answered = true;
        reply(true);
    };
    services.StopUsageHelper(once);
}

void MCAppDelegate::terminate()
{
    if (mTerminating)
        return;
    const QStringList open = OpenDocumentPaths();
    if (!MCDocumentController::sharedDocumentController().closeAllDocuments())
        return;
    mTerminating = true;
    applicationShouldTerminate([this, open](bool mayQuit) {
        if (!mayQuit) {
            mTerminating = false;
            return;
        }
        // The settings saved as the application stops tell a full disk once;
        // the list of scripts to reopen is only one of them.
        MCRunLogged("Noting the scripts open at quit", [&] { RememberDocumentsToReopen(open); });
        applicationWillTerminate();
    });
}

void MCAppDelegate::applicationWillTerminate()
{
    MCRunGuarded([] {
        MQShellServices& services = MQShellServices::Get();
        services.DeleteSpeechControlDialog();
    });
    clearActiveDocument();
    MCRunGuarded([] { MCApp::DeleteInstance(); });
    if (mQuit)
        mQuit();
}

MCDocumentProxyObject* MCAppDelegate::MakeDocumentProxy(MCDocument* document)
{
    MCDocumentProxyObject*& proxy = mProxies[document];
    if (proxy == nullptr)
        proxy = new MCDocumentProxyObject(document);
    return proxy;
}

void MCAppDelegate::ReleaseDocumentProxy(MCDocument* document)
{
    auto found = mProxies.find(document);
    if (found == mProxies.end())
        return;
    MCDocumentProxyObject* proxy = found->second;
    mProxies.erase(found);
    proxy->clearDocument();
    if (proxy == mActive)
        clearActiveDocument();
    delete proxy;
}

void MCAppDelegate::updateActiveDocument()
{
    MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
    MQDocument* front = app ? app->GetActiveDocument() : nullptr;
    auto* document = front ? dynamic_cast<MCDocument*>(front->GetPlatformDocument()) : nullptr;
    MCDocumentProxyObject* proxy = document ? MakeDocumentProxy(document) : nullptr;
    if (proxy == mActive)
        return;
    mActive = proxy;
    emit activeDocumentChanged();
}

void MCAppDelegate::clearActiveDocument()
{
    if (mActive == nullptr)
        return;
    mActive = nullptr;
    emit activeDocumentChanged();
}
