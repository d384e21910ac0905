// The desktop's graphics factory.
#include "Desktop/Framework/MCGraphicsFactory.h"

#include "Common/Framework/MQFontTable.h"
#include "Desktop/Foundation/MCGeometry.h"
#include "Desktop/Framework/MCFont.h"
#include "Desktop/Framework/MCGraphicsImp.h"
#include "Desktop/Framework/MCOffscreenGraphicsFactory.h"
#include "Desktop/Framework/MCPaintSurface.h"

#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>

#include <memory>

namespace {

// The main screen first, then the others in Qt's order.
QList<QScreen*> Screens()
{
    QList<QScreen*> screens = QGuiApplication::screens();
    // With no screen connected the primary is null and the list stays as Qt gave it, here empty.
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // Removing the primary before prepending it keeps it from appearing twice: {A, B, C} with
        // B as primary becomes {B, A, C}.
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    return screens;
}

} // namespace

void MCGraphicsFactory::Install()
{
    SetInstance(std::make_unique<MCGraphicsFactory>());
    MQOffscreenGraphicsFactory::SetInstance(std::make_unique<MCOffscreenGraphicsFactory>());
    MQFontTable::SetFamilySource(&MCFont::InstalledFamilies);
}

MQGraphicsImp* MCGraphicsFactory::NewGraphicsImp()
{
    // Nothing here keeps the pointer, so the caller owns the object.
    return new MCGraphicsImp;
}

int MCGraphicsFactory::GetScreenCount()
{
    return static_cast<int>(QGuiApplication::screens().size());
}

MQRect MCGraphicsFactory::GetScreenVisibleRect(int index, bool)
{
    const QList<QScreen*> screens = Screens();
    // Index 0 is the main screen, because Screens puts it first; an index outside the list gives a
    // default rectangle.
    if (index < 0 || index >= screens.size())
        return MQRect();
    return QRectFToMQRect(screens[index]->availableGeometry());
}

MQRect MCGraphicsFactory::GetScreenRect(bool flag)
{
    QRect all(0, 0, 10, 10);
    // A second screen 1000 wide to the left of the main one starts at x = -1000, so the result's
    // origin can be negative.
    for (QScreen* screen : Screens())
        all = all.united(flag ? screen->availableGeometry() : screen->geometry());
    return QRectFToMQRect(all);
}

MQPaintSurfaceImp* MCGraphicsFactory::NewPaintSurfaceImp()
{
    return new MCPaintSurface;
}
