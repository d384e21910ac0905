// Document windows.
#include "Desktop/Framework/MCDocumentWindowController.h"

#include "Desktop/Framework/MCNSDocument.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

std::vector<MCDocumentWindowController*>& LiveControllers()
{
    static std::vector<MCDocumentWindowController*> controllers;
    return controllers;
}

} // namespace

MCDocumentWindowController::MCDocumentWindowController(std::unique_ptr<QWidget> window) : mWindow(window.release())
{
    LiveControllers().push_back(this);
    if (mWindow)
        mWindow->installEventFilter(this);
}

MCDocumentWindowController::~MCDocumentWindowController()
{
    // Whatever the window's teardown asks finds it closing.
    mClosing = true;
    std::erase(LiveControllers(), this);
    if (mWindow) {
        mWindow->removeEventFilter(this);
        delete mWindow.data();
    }
}

QWidget* MCDocumentWindowController::GetWindow() const
{
    return mWindow;
}

MCDocumentWindowController* MCDocumentWindowController::ForWindow(const QWidget* window)
{
    if (window == nullptr)
        return nullptr;
    const auto& controllers = LiveControllers();
    const auto it = std::find_if(controllers.begin(), controllers.end(),
                                 [window](const MCDocumentWindowController* c) { return c->GetWindow() == window; });
    return it != controllers.end() ? *it : nullptr;
}

void MCDocumentWindowController::ShowWindow()
{
    if (!mWindow)
        return;
    mWindow->show();
    mWindow->raise();
    mWindow->activateWindow();
}

void MCDocumentWindowController::PerformClose()
{
    if (mDocument)
        mDocument->performClose();
}

bool MCDocumentWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The close box asks the document, after the event: closing deletes
    // the window, which must not happen inside its own event.
    if (watched == mWindow && event->type() == QEvent::Close && mDocument) {
        event->ignore();
        QTimer::singleShot(0, this, [this] { PerformClose(); });
        return true;
    }
    // After the event, as reading the file again replaces the window.
    if (watched == mWindow && event->type() == QEvent::WindowActivate && mDocument)
        QTimer::singleShot(0, this, [this] {
            if (mDocument)
                mDocument->CheckFileOnDisk();
        });
    return QObject::eventFilter(watched, event);
}
