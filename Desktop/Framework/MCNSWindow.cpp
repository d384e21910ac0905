// A window owned by its handle.
#include "Desktop/Framework/MCNSWindow.h"

#include "Common/Foundation/MQPreference.h"
#include "Desktop/Foundation/MCRunLogged.h"
#include "Desktop/Framework/MCControlExtensions.h"
#include "Desktop/Framework/MCTags.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

// Stores the frame when the window is hidden or closed.
class MCNSWindow::FrameKeeper : public QObject {
public:
    explicit FrameKeeper(const MCNSWindow& owner) : mOwner(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            mOwner.SaveFrame();
        return QObject::eventFilter(watched, event);
    }

private:
    const MCNSWindow& mOwner;
};

MCNSWindow::MCNSWindow(const MQString& name, std::unique_ptr<QWidget> window)
    : mName(name), mWindow(window.release()), mFrame(mWindow)
{
    mInitialFrame = GetFrame();
    if (!mWindow || mName.empty())
        return;
    RestoreFrame();
    mKeeper = std::make_unique<FrameKeeper>(*this);
    mWindow->installEventFilter(mKeeper.get());
}

MCNSWindow::~MCNSWindow()
{
    if (!mWindow)
        return;
    if (mKeeper) {
        mWindow->removeEventFilter(mKeeper.get());
        SaveFrame();
    }
    mWindow->close();
    delete mWindow.data();
}

QWidget* MCNSWindow::GetNSWindow() const { return mWindow; }

MQString MCNSWindow::GetFrameKey() const
{
    MQString key("Window Frame ");
    key += mName;
    return key;
}

void MCNSWindow::RestoreFrame()
{
    const MQPreference preferences;
    if (!preferences.HasKey(GetFrameKey()))
        return;
    MQRect stored = GetFrame();
    preferences.GetWindowFrame(GetFrameKey(), stored);
    if (stored.IsEmpty())
        return;
    // Wayland places windows itself; a program may only size them.
    if (QGuiApplication::platformName().startsWith("wayland"))
        stored.origin = GetFrame().origin;
    SetFrame(stored);
}

void MCNSWindow::SaveFrame() const
{
    if (!mWindow || mName.empty())
        return;
    const MQRect frame = GetFrame();
    if (frame.IsEmpty())
        return;
    // Called as the window hides or goes away: a frame that cannot be
    // stored (a full disk) must not take the program down with it.
    MCRunLogged("Storing the window frame", [&] { MQPreference().SetWindowFrame(GetFrameKey(), frame); });
}

void MCNSWindow::Show() { mFrame.Show(); }

void MCNSWindow::Hide() { mFrame.Hide(); }

bool MCNSWindow::IsVisible() const { return mFrame.IsVisible(); }

bool MCNSWindow::IsKey() const { return mWindow && mWindow->isActiveWindow(); }

void MCNSWindow::MakeKey()
{
    if (mWindow)
        mWindow->activateWindow();
}

MQRect MCNSWindow::GetFrame() const { return mFrame.GetFrame(); }

void MCNSWindow::SetFrame(const MQRect& frame) { mFrame.SetFrame(frame); }

QWidget* MCNSWindow::GetViewWithTag(MQCommandID tag) const
{
    if (!mWindow)
        return nullptr;
    for (QWidget* child : mWindow->findChildren<QWidget*>()) {
        if (MCGetTag(child) == tag)
            return child;
    }
    return nullptr;
}

void MCNSWindow::SetTextOfView(const MQString& text, MQCommandID tag)
{
    if (QWidget* view = GetViewWithTag(tag))
        SetStdStringValue(*view, text.str());
}

MQString MCNSWindow::GetTextOfView(MQCommandID tag) const
{
    const QWidget* view = GetViewWithTag(tag);
    return view ? MQString(StdStringValue(*view)) : MQString();
}

void MCNSWindow::EnableView(MQCommandID tag)
{
    if (QWidget* view = GetViewWithTag(tag))
        view->setEnabled(true);
}

void MCNSWindow::DisableView(MQCommandID tag)
{
    if (QWidget* view = GetViewWithTag(tag))
        view->setEnabled(false);
}
