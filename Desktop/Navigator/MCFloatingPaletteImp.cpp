#include "Desktop/Navigator/MCFloatingPaletteImp.h"

#include "Common/Navigator/MQFloatingPalette.h"

#include "Common/Foundation/MQPreference.h"

#include "Desktop/Foundation/MCRunLogged.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

// Turns the window system's close into the palette's Hide.
class MCFloatingPaletteImp::CloseFilter : public QObject {
public:
    explicit CloseFilter(MCFloatingPaletteImp& imp) : mImp(imp) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        MCRunLogged("closing the palette", [this] { mImp.Close(); });
        return true;
    }

private:
    MCFloatingPaletteImp& mImp;
};

MCFloatingPaletteImp::MCFloatingPaletteImp(const MQString& name, std::unique_ptr<QWidget> window,
                                           MQFloatingPalette* owner)
    : MCNSWindow(name, [&window] {
          if (window)
              window->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
          return std::move(window);
      }()),
      mOwner(owner), mCloseFilter(std::make_unique<CloseFilter>(*this))
{
    QWidget* widget = GetNSWindow();
    if (widget == nullptr)
        return;
    widget->installEventFilter(mCloseFilter.get());
    // A first palette goes beside the document windows, not under them.
    mPlaceAtFirstShow = !MQPreference().HasKey(GetFrameKey());
    // Parentless, the palette has no document window to float over: it is
    // raised whenever one of them becomes active, as a palette floats over
    // the documents (dialogs and menus stay above it).
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, widget, [widget](QWindow* focused) {
        if (focused != nullptr && widget->isVisible() && focused != widget->windowHandle()
            && focused->type() == Qt::Window)
            widget->raise();
    });
}

MCFloatingPaletteImp::~MCFloatingPaletteImp()
{
    // The handle closes the window next: that close is no user's.
    if (QWidget* widget = GetNSWindow())
        widget->removeEventFilter(mCloseFilter.get());
}

MQRect MCFloatingPaletteImp::FirstFrame(const MQRect& frame, const std::vector<MQRect>& screens)
{
    if (screens.empty())
        return frame;
    const MQRect& screen = screens.front();
    const std::int32_t x = std::max(screen.origin.x, screen.origin.x + screen.size.width - frame.size.width - kFirstMargin);
    return MQRect(x, screen.origin.y + kFirstMargin, frame.size.width, frame.size.height);
}

void MCFloatingPaletteImp::Show()
{
    if (mPlaceAtFirstShow) {
        mPlaceAtFirstShow = false;
        MCNSWindow::SetFrame(FirstFrame(GetFrame(), GetScreenRects()));
    }
    MCNSWindow::Show();
    MCNSWindow::MakeKey();
}

void MCFloatingPaletteImp::Close()
{
    if (mOwner != nullptr)
        mOwner->Hide();
}

std::vector<MQRect> MCFloatingPaletteImp::GetScreenRects() const
{
    if (mScreens)
        return mScreens();
    std::vector<MQRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        rects.emplace_back(area.x(), area.y(), area.width(), area.height());
    }
    return rects;
}
