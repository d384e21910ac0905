// A core window over a widget.
#include "Desktop/Framework/MCWindow.h"

#include "Desktop/Foundation/MCGeometry.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QWidget>

// Lets the core move, show, title and change a window through a guarded widget pointer, so calls
// made after the widget is destroyed do nothing or give empty answers. GetWindowState gathers
// frame, mode, visibility and full screen into one value. SetWindowState applies such a value in a
// fixed order: out of the filling states, the base class's part, then full screen.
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
    // The doubled form is parked as U+0001 so that the removal cannot take it: "A[*][*]B[*]"
    // becomes "A", U+0001, "B[*]", then loses the mark and ends as "A[*]B".
    title.replace(QLatin1String("[*][*]"), QChar(0x1));
    title.remove(QLatin1String("[*]"));
    title.replace(QChar(0x1), QLatin1String("[*]"));
    return MQString(StdString(title));
}

MQWindowState MCWindow::GetWindowState() const
{
    MQRect frame = GetFrame();
    // A window of 800 by 600 that now fills a 1920 by 1080 screen reports 800 by 600. If Qt has no
    // valid normal geometry, the current frame stands.
    if (mWindow && (mWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        && mWindow->normalGeometry().isValid())
        frame = QRectFToMQRect(QRectF(mWindow->normalGeometry()));
    MQWindowState state(frame, GetMode(), IsVisible());
    // Full screen travels as its own flag because GetMode does not report it.
    state.SetFullScreen(mWindow && mWindow->isFullScreen());
    return state;
}

void MCWindow::SetWindowState(const MQWindowState& state)
{
    if (!state.IsValid())
        return;
    constexpr Qt::WindowStates kFilling = Qt::WindowMaximized | Qt::WindowFullScreen;
    // Only the two filling flags are cleared; a minimised flag stays as it was.
    if (mWindow && (mWindow->windowState() & kFilling))
        mWindow->setWindowState(mWindow->windowState() & ~kFilling);
    MQWindow::SetWindowState(state);
    // Over the frame just set, which leaving full screen comes back to.
    if (mWindow && state.GetFullScreen())
        mWindow->setWindowState(mWindow->windowState() | Qt::WindowFullScreen);
}

std::int32_t MCWindow::GetMode() const
{
    if (!mWindow)
        return MQWindowState::kNormal;
    // Tested first because a window can be minimised and maximised at once; it then counts as
    // minimised.
    if (mWindow->isMinimized())
        return MQWindowState::kMinimized;
    return mWindow->isMaximized() ? MQWindowState::kMaximized : MQWindowState::kNormal;
}

void MCWindow::SetMode(std::int32_t mode)
{
    if (!mWindow)
        return;
    const Qt::WindowStates states = mWindow->windowState();
    // Starting from the present flags keeps full screen through a mode change. Minimising also
    // keeps the maximised flag, so the window can return to that state, and an unknown mode leaves
    // the flags equal, so nothing is set.
    Qt::WindowStates wanted = states;
    if (mode == MQWindowState::kNormal)
        wanted &= ~(Qt::WindowMinimized | Qt::WindowMaximized);
    else if (mode == MQWindowState::kMaximized)
        wanted = (states & ~Qt::WindowMinimized) | Qt::WindowMaximized;
    else if (mode == MQWindowState::kMinimized)
        wanted |= Qt::WindowMinimized;
    if (wanted != states)
        mWindow->setWindowState(wanted);
}

void MCWindow::Redraw()
{
    if (mWindow)
        mWindow->update();
}

void MCWindow::SetTitle(const MQString& title)
{
    // The text is passed as it stands: a single "[*]" marks where Qt puts the sign of unsaved
    // changes, and a literal one must be doubled.
    if (mWindow)
        mWindow->setWindowTitle(StringWithMQString(title));
}

void MCWindow::SetDocumentEdited()
{
    if (mWindow)
        mWindow->setWindowModified(true);
}
