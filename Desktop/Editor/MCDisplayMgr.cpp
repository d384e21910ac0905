/*
 * Keeps a pointer to the front document window and answers for that window's document, panes and
 * text display. Notify moves the pointer as windows are activated or deactivated and documents
 * close, and it updates the pointer before posting kActiveDocumentChanged, so that observers who
 * ask the manager at once get the new state. The getters go through GetActiveDocumentWindow, which
 * turns a closing window into null. The pointer is not owning: it relies on the window posting its
 * deactivation before it is destroyed.
 */
#include "Desktop/Editor/MCDisplayMgr.h"

#include "Desktop/Editor/MCDocumentWindow.h"

#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQTextDisplay.h"

#include "TelaText/Common/MQTelaDocument.h"

#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCNSDocument.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

MCDisplayMgr::~MCDisplayMgr() = default;

// The closing check is made at each call, not when the pointer is set, so a window that starts to
// close stops being the front one before any notification arrives.
MCDocumentWindow* MCDisplayMgr::GetActiveDocumentWindow() const
{
    if (mActiveWindow == nullptr || mActiveWindow->IsClosing())
        return nullptr;
    return mActiveWindow;
}

MCDocumentWindow* MCDisplayMgr::ActiveDocumentWindow()
{
    // The installed manager may be of another kind or absent; the cast gives null in both cases.
    auto* manager = dynamic_cast<MCDisplayMgr*>(GetInstance());
    return manager != nullptr ? manager->GetActiveDocumentWindow() : nullptr;
}

MQSplitView* MCDisplayMgr::GetActiveSplitView()
{
    const MCDocumentWindow* window = ActiveDocumentWindow();
    return window != nullptr ? window->GetSplitView() : nullptr;
}

MCDocument* MCDisplayMgr::GetActiveDocument() const
{
    MCDocumentWindow* window = GetActiveDocumentWindow();
    return window != nullptr ? window->GetDocument() : nullptr;
}

MQDisplayPane* MCDisplayMgr::GetActiveDisplayPane() const
{
    MCDocumentWindow* window = GetActiveDocumentWindow();
    return window != nullptr ? window->GetActiveDisplayPane() : nullptr;
}

MQTextDisplay* MCDisplayMgr::GetActiveTextDisplay() const
{
    MCDocumentWindow* window = GetActiveDocumentWindow();
    return window != nullptr ? window->GetTextDisplay() : nullptr;
}

MQTelaDocument* MCDisplayMgr::GetFrontDocument() const
{
    MCDocumentWindow* window = GetActiveDocumentWindow();
    return window != nullptr ? window->GetCoreDocument() : nullptr;
}

std::shared_ptr<MQTelaDocument> MCDisplayMgr::GetFrontDocumentShared() const
{
    MCDocument* document = GetActiveDocument();
    if (document == nullptr)
        return nullptr;
    // The cast shares ownership with the document's holder, so the caller's pointer keeps the core
    // document alive on its own. A document that is not an MQTelaDocument gives an empty pointer.
    return std::dynamic_pointer_cast<MQTelaDocument>(document->GetDocumentHolder());
}

bool MCDisplayMgr::IsScriptWindowActive() const
{
    MCDocumentWindow* window = GetActiveDocumentWindow();
    return window != nullptr && window->IsScriptWindow();
}

// Finds the text display of any open document, in front or not, through its first window
// controller. Once the document is found the search is over: if it has no window, or one that is
// closing, the answer is null and no further document is tried.
MQTextDisplay* MCDisplayMgr::GetTextDisplayForDocument(const MQTelaDocument* document) const
{
    if (document == nullptr)
        return nullptr;
    for (const auto& shown : MCDocumentController::sharedDocumentController().documents()) {
        MCDocument* platform = shown->mcDocument();
        if (platform == nullptr || platform->GetDocument() != document)
            continue;
        const std::vector<MCDocumentWindowController*> controllers = shown->windowControllers();
        MCDocumentWindow* window =
            controllers.empty() ? nullptr : MCDocumentWindow::ForWidget(controllers.front()->GetWindow());
        if (window == nullptr || window->IsClosing())
            return nullptr;
        return window->GetTextDisplay();
    }
    return nullptr;
}

void MCDisplayMgr::Subscribe(MQNotificationCenter& center)
{
    // The observers are registered with a null subject, and Notify itself compares the subject
    // with the front window or its document.
    center.AddObserver(this, MQString(MQNotificationNames::kDocumentWindowActivated), nullptr);
    center.AddObserver(this, MQString(MQNotificationNames::kDocumentWindowDeactivated), nullptr);
    center.AddObserver(this, MQString(MQNotificationNames::kDocumentClosed), nullptr);
}

void MCDisplayMgr::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    MQSubject* subject = notification.GetSubject();
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    // Only window notifications have windows as subjects.
    const auto windowOf = [subject] { return dynamic_cast<MCDocumentWindow*>(subject); };
    if (name == MQNotificationNames::kDocumentWindowActivated) {
        MCDocumentWindow* window = windowOf();
        if (window == nullptr) {
            mActiveWindow = nullptr;
        } else if (window != mActiveWindow) {
            // A repeated activation of the window already in front posts nothing, so observers are
            // not made to refresh for the same document.
            mActiveWindow = window;
            center.PostNotification(MQNotificationNames::kActiveDocumentChanged, nullptr);
        }
    } else if (name == MQNotificationNames::kDocumentWindowDeactivated) {
        MCDocumentWindow* window = windowOf();
        // A deactivation counts for the front window alone; minimising or destroying one in the
        // background leaves the front document as it is.
        if (window != nullptr && window == mActiveWindow) {
            mActiveWindow = nullptr;
            center.PostNotification(MQNotificationNames::kActiveDocumentChanged, nullptr);
        }
    } else if (name == MQNotificationNames::kDocumentClosed) {
        // Reads mActiveWindow directly, because a window that is already closing would be hidden
        // by GetActiveDocumentWindow and its document never matched. The comparison is between
        // MQSubject pointers, as a base class may lie at another address than the whole object.
        MQTelaDocument* core = mActiveWindow != nullptr ? mActiveWindow->GetCoreDocument() : nullptr;
        if (core != nullptr && subject == static_cast<MQSubject*>(core)) {
            mActiveWindow = nullptr;
            center.PostNotification(MQNotificationNames::kActiveDocumentChanged, nullptr);
        }
    }
}
