// A core window over a widget.
#include "Desktop/Framework/MCWindow.h"

#include "Desktop/Foundation/MCGeometry.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QWidget>

MCWindow::MCWindow(QWidget* window) : mWindow(window) {}

MCWindow::~MCWindow() = default;

QWidget* MCWindow::GetNSWindow() const { return mWindow; }

void MCWindow::SetNSWindow(QWidget* window) { mWindow = window; }

MQRect MCWindow::GetFrame() const
{
    if (!mWindow)
        return {};
    return QRectFToMQRect(QRectF(mWindow->geometry()));
}

void MCWindow::SetFrame(const MQRect& frame)
{
    if (mWindow)
        mWindow->setGeometry(MQRectToQRectF(frame).toRect());
}

void MCWindow::Show()
{
    if (mWindow)
        mWindow->show();
}

void MCWindow::Hide()
{
    if (mWindow)
        mWindow->hide();
}

bool MCWindow::IsVisible() const { return mWindow && mWindow->isVisible(); }

void* MCWindow::GetPlatformWindow() const { return mWindow.data(); }

MQString MCWindow::GetTitle() const
{
    if (!mWindow)
        return MQString();
    // Without Qt's mark of unsaved changes ("[*]"; "[*][*]" is a written "[*]").
    QString title = mWindow->windowTitle();
    title.replace(QLatin1String("[*][*]"), QChar(0x1));
    title.remove(QLatin1String("[*]"));
    title.replace(QChar(0x1), QLatin1String("[*]"));
    return MQString(StdString(title));
}

MQWindowState MCWindow::GetWindowState() const { return MQWindowState(GetFrame(), GetMode(), IsVisible()); }

std::int32_t MCWindow::GetMode() const
{
    return mWindow && mWindow->isMinimized() ? MQWindowState::kMinimized : MQWindowState::kNormal;
}

void MCWindow::SetMode(std::int32_t mode)
{
    if (!mWindow)
        return;
    const Qt::WindowStates states = mWindow->windowState();
    if (mode == MQWindowState::kNormal && (states & Qt::WindowMinimized))
        mWindow->setWindowState(states & ~Qt::WindowMinimized);
    else if (mode == MQWindowState::kMinimized && !(states & Qt::WindowMinimized))
        mWindow->setWindowState(states | Qt::WindowMinimized);
}

void MCWindow::Redraw()
{
    if (mWindow)
        mWindow->update();
}

void MCWindow::SetTitle(const MQString& title)
{
    if (mWindow)
        mWindow->setWindowTitle(StringWithMQString(title));
}

void MCWindow::SetDocumentEdited()
{
    if (mWindow)
        mWindow->setWindowModified(true);
}
