#include "Desktop/Navigator/MCFloatingPaletteImp.h"

#include "Common/Navigator/MQFloatingPalette.h"

#include "Desktop/Foundation/MCRunLogged.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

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
    if (QWidget* widget = GetNSWindow())
        widget->installEventFilter(mCloseFilter.get());
}

MCFloatingPaletteImp::~MCFloatingPaletteImp()
{
    // The handle closes the window next: that close is no user's.
    if (QWidget* widget = GetNSWindow())
        widget->removeEventFilter(mCloseFilter.get());
}

void MCFloatingPaletteImp::Show()
{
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
