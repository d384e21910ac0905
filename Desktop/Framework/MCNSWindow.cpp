// A window owned by its handle.
#include "Desktop/Framework/MCNSWindow.h"

#include "Desktop/Framework/MCControlExtensions.h"
#include "Desktop/Framework/MCTags.h"

#include <QWidget>

MCNSWindow::MCNSWindow(const MQString& name, std::unique_ptr<QWidget> window)
    : mName(name), mWindow(window.release()), mFrame(mWindow)
{
    mInitialFrame = GetFrame();
}

MCNSWindow::~MCNSWindow()
{
    if (mWindow) {
        mWindow->close();
        delete mWindow.data();
    }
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
