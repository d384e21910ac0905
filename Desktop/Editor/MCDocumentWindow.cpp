/*
 * Joins a widget to its document and reports to the notification center when that window comes to
 * the front or leaves it. An event filter on the widget turns activation and minimising into
 * WindowDidBecomeKey and WindowDidMiniaturize, whose notifications carry the window itself as
 * subject. Live windows are entered in a process-wide list by the constructor and removed by the
 * destructor, which is how ForWidget finds the window for a widget. Frames set from outside are
 * first fitted to a screen.
 */
#include "Desktop/Editor/MCDocumentWindow.h"

#include "Desktop/Editor/MCTelaTextPP.h"

#include "Common/Editor/MQTextDisplay.h"

#include "TelaText/Common/MQTelaDocument.h"

#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentWindowController.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQRectUtils.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

constexpr int kMinimumVisibleWidth = 200;
constexpr int kMinimumVisibleHeight = 150;

// Holds plain pointers without owning them; they stay valid because the constructor adds and the
// destructor removes its own window.
std::vector<MCDocumentWindow*>& LiveWindows()
{
    static std::vector<MCDocumentWindow*> windows;
    return windows;
}

} // namespace

// Tells the window of its widget's activation and minimising. Losing the
// activation to a panel, an alert or another program leaves the window in
// front: the front document is the one whose window the writer last
// brought to the front, which a file opened meanwhile may replace.
class MCDocumentWindow::ActivationWatcher : public QObject {
public:
    ActivationWatcher(MCDocumentWindow& owner, QWidget* widget) : mOwner(owner), mWidget(widget)
    {
        if (mWidget != nullptr)
            mWidget->installEventFilter(this);
    }
    // The widget may be destroyed before the watcher. The QPointer is null by then, and there is
    // no filter left to remove.
    ~ActivationWatcher() override
    {
        if (mWidget != nullptr)
            mWidget->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mWidget)
            return false;
        // A state change also arrives when a window is maximised or restored, so isMinimized is
        // asked before it counts. The handlers run guarded because exceptions must not pass
        // through Qt's event delivery.
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowActivate)
            MCRunTextGuarded([this] { mOwner.WindowDidBecomeKey(); });
        else if (type == QEvent::WindowStateChange && mWidget->isMinimized())
            MCRunTextGuarded([this] { mOwner.WindowDidMiniaturize(); });
        // False lets the widget go on to handle the event itself.
        return false;
    }

private:
    MCDocumentWindow& mOwner;
    QPointer<QWidget> mWidget;
};

MCDocumentWindow::MCDocumentWindow(QWidget* window, MCDocument* document)
    : MCWindow(window), mDocument(document), mWatcher(std::make_unique<ActivationWatcher>(*this, window))
{
    // Entered in the list before the activation below is posted, so that an observer can already
    // find the window by its widget.
    LiveWindows().push_back(this);
    // A window made active before it had its document window: the display
    // manager hears of it now.
    if (window != nullptr && window->isActiveWindow())
        WindowDidBecomeKey();
}

MCDocumentWindow::~MCDocumentWindow()
{
    // The watcher goes first, so no event can reach a window that is half destroyed. The
    // deactivation is posted from the destructor's body, while the object still is an
    // MCDocumentWindow and the display manager's cast of the subject succeeds.
    mWatcher.reset();
    std::erase(LiveWindows(), this);
    try {
        PostDeactivated();
    } catch (...) {
        // An observer may throw, and an exception must not leave a destructor.
        std::terminate();
    }
}

// With a visible frame of 1920 x 1080 at the origin, an 800 x 600 frame at x = 1500 overlaps by
// 420 x 600 and comes back cut to that. At x = 1800 the overlap is 120 x 600, less than 200 wide,
// so the frame keeps its 800 x 600 and is moved instead. Falling short in one dimension is enough.
MQRect MCDocumentWindow::FrameOnScreen(const MQRect& frame, const MQRect& visible)
{
    const MQRect kept = IntersectRects(frame, visible);
    if (kept.size.width >= kMinimumVisibleWidth && kept.size.height >= kMinimumVisibleHeight)
        return kept;
    // The size is capped before the move, since a rectangle larger than the screen could not be
    // placed wholly on it.
    MQRect capped = frame;
    capped.size.width = std::min(capped.size.width, visible.size.width);
    capped.size.height = std::min(capped.size.height, visible.size.height);
    return MQGraphics::ConstrainRect(capped, visible);
}

void MCDocumentWindow::SetFrame(const MQRect& frame)
{
    MCWindow::SetFrame(FrameOnScreen(frame, MQGraphics::GetBestScreenRect(frame)));
}

void MCDocumentWindow::SetFrameUnclipped(const MQRect& frame)
{
    MCWindow::SetFrame(frame);
}

MQTelaDocument* MCDocumentWindow::GetCoreDocument() const
{
    return mDocument != nullptr ? dynamic_cast<MQTelaDocument*>(mDocument->GetDocument()) : nullptr;
}

// GetTextDisplay is virtual, so a window kind that overrides it alone gets the matching display
// pane as well.
MQDisplayPane* MCDocumentWindow::GetActiveDisplayPane() const
{
    return GetTextDisplay();
}

// The flag covers a close begun through SetClosing, the controller one begun on its side; a widget
// without a controller counts as not closing.
bool MCDocumentWindow::IsClosing() const
{
    if (mClosing)
        return true;
    const MCDocumentWindowController* controller = MCDocumentWindowController::ForWindow(GetNSWindow());
    return controller != nullptr && controller->IsClosing();
}

void MCDocumentWindow::WindowDidBecomeKey()
{
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentWindowActivated,
                                                         static_cast<MQSubject*>(this));
}

void MCDocumentWindow::WindowDidResignKey()
{
    PostDeactivated();
}

void MCDocumentWindow::WindowDidMiniaturize()
{
    PostDeactivated();
}

// Matches the window's own widget exactly; a child widget inside the window finds nothing.
MCDocumentWindow* MCDocumentWindow::ForWidget(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    const auto& windows = LiveWindows();
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [widget](const MCDocumentWindow* w) { return w->GetNSWindow() == widget; });
    return it != windows.end() ? *it : nullptr;
}

void MCDocumentWindow::PostDeactivated()
{
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kDocumentWindowDeactivated,
                                                         static_cast<MQSubject*>(this));
}
