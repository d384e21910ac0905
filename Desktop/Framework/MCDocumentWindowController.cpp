// Document windows.
#include "Desktop/Framework/MCDocumentWindowController.h"

#include "Desktop/Framework/MCNSDocument.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

MCDocumentWindowController::MCDocumentWindowController(std::unique_ptr<QWidget> window) : mWindow(window.release())
{
    if (mWindow)
        mWindow->installEventFilter(this);
}

MCDocumentWindowController::~MCDocumentWindowController()
{
    if (mWindow) {
        mWindow->removeEventFilter(this);
        delete mWindow.data();
    }
}

QWidget* MCDocumentWindowController::GetWindow() const
{
    return mWindow;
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
