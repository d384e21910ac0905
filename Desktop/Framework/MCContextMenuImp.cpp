// Builds a QMenu from the core's items and reports the chosen one by tag.
#include "Desktop/Framework/MCContextMenuImp.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQString.h"
#include "Desktop/Foundation/MCCImage.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCContextMenuItem.h"
#include "Desktop/Framework/MCContextMenuMgr.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace {

// Builds a QMenu from the core's items, shows it and maps the choice back to an item. AddItems
// stores each item's id as its action's data; when an action is triggered, the manager keeps that
// id, Run returns it, and FindChosenItem looks it up in the same list. The chooser is one static
// shared by all instances, so setting it affects every later pop-up.
MCContextMenuImp::Chooser& CurrentChooser()
{
    static MCContextMenuImp::Chooser chooser;
    return chooser;
}

// The result is a plain core item, so an image, swatch or children of the matched item are not
// carried over.
MQContextMenuItem PlainItem(const std::string& title, int32_t tag, bool enabled, bool checked, const std::string& kind)
{
    return MQContextMenuItem(title, tag, enabled, checked, kind);
}

std::optional<MQContextMenuItem> Find(int32_t tag, const MQContextMenuItemList& items)
{
    for (const auto& item : items) {
        if (!item)
            continue;
        // An item is tested before its own children, so a parent wins over a descendant with the
        // same tag.
        if (item->GetCommandID() == tag)
            return PlainItem(item->GetTitle(), tag, item->IsEnabled(), item->IsChecked(), item->GetKind());
        if (const auto* desktop = dynamic_cast<const MCContextMenuItem*>(item.get())) {
            // A match from a submenu counts only with a title and a nonzero id; otherwise the
            // search goes on with the next sibling.
            if (std::optional<MQContextMenuItem> found = Find(tag, desktop->GetChildren());
                found && !found->GetTitle().empty() && found->GetCommandID() != 0)
                return found;
        }
    }
    return std::nullopt;
}

QIcon IconNamed(const std::string& name)
{
    // "copy" is looked up as "copy.png", while "copy.tiff" is used as it stands.
    const std::string file = name.find('.') == std::string::npos ? name + ".png" : name;
    const MCCImage image{MQString(file), MCCBundle()};
    return image.IsValid() ? QIcon(QPixmap::fromImage(image.GetImage())) : QIcon();
}

// A filled square with a thin grey border, so that white shows too.
QIcon SwatchIcon(const MQColor& color)
{
    constexpr int kSide = 14;
    QPixmap square(kSide, kSide);
    square.fill(ToQColor(color));
    {
        // The inner block ends the painter before the pixmap is made into an icon. The one-pixel
        // pen draws one pixel past the given size, so 13 covers pixels 0 to 13.
        QPainter painter(&square);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(0, 0, kSide - 1, kSide - 1);
    }
    return QIcon(square);
}

void ConnectManager(QMenu& menu, MCContextMenuMgr& manager)
{
    // AddItems and Run both connect the top menu; the unique connection keeps one choice from
    // being stored twice.
    QObject::connect(&menu, &QMenu::triggered, &manager, &MCContextMenuMgr::selectMenuItem, Qt::UniqueConnection);
}

} // namespace

MCContextMenuImp::MCContextMenuImp() : mManager(std::make_unique<MCContextMenuMgr>()) {}

MCContextMenuImp::~MCContextMenuImp() = default;

void MCContextMenuImp::SetChooser(Chooser chooser)
{
    CurrentChooser() = std::move(chooser);
}

void MCContextMenuImp::AddItems(QMenu& menu, const MQContextMenuItemList& items, MCContextMenuMgr& manager)
{
    ConnectManager(menu, manager);
    for (const auto& item : items) {
        if (!item)
            continue;
        const auto* desktop = dynamic_cast<const MCContextMenuItem*>(item.get());
        QAction* action = nullptr;
        if (item->GetTitle().empty() || item->GetCommandID() == 0 || item->GetTitle() == "-") {
            action = menu.addSeparator();
        } else if (desktop && !desktop->GetChildren().empty()) {
            QMenu* submenu = menu.addMenu(StringWithStdString(item->GetTitle()));
            AddItems(*submenu, desktop->GetChildren(), manager);
            // The submenu's own action, so that the icon, check mark and enabled state below apply
            // to its title.
            action = submenu->menuAction();
        } else {
            action = menu.addAction(StringWithStdString(item->GetTitle()));
        }
        if (desktop && desktop->GetSwatch())
            action->setIcon(SwatchIcon(*desktop->GetSwatch()));
        else if (desktop && !desktop->GetImageName().empty())
            action->setIcon(IconNamed(desktop->GetImageName()));
        if (item->IsChecked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setEnabled(item->IsEnabled());
        action->setData(item->GetCommandID());
    }
    TidySeparators(menu);
}

void MCContextMenuImp::TidySeparators(QMenu& menu)
{
    // Starts over after each removal, since positions shift and new neighbours may meet:
    // separator, separator, A, separator loses the first, then the new first, then the last,
    // leaving A.
    for (;;) {
        const QList<QAction*> actions = menu.actions();
        QAction* extra = nullptr;
        for (qsizetype i = 0; i < actions.size() && !extra; ++i) {
            if (!actions[i]->isSeparator())
                continue;
            if (i == 0 || i == actions.size() - 1 || actions[i - 1]->isSeparator())
                extra = actions[i];
        }
        if (!extra)
            return;
        // removeAction only detaches the action, so it is deleted separately.
        menu.removeAction(extra);
        delete extra;
    }
}

MQContextMenuItem MCContextMenuImp::FindChosenItem(int32_t tag, const MQContextMenuItemList& items)
{
    // Run answers 0 for a dismissed menu; returning here keeps that from matching an item whose id
    // is 0.
    if (tag == 0)
        return PlainItem("", 0, true, false, MQContextMenuItem::kPlainKind);
    if (std::optional<MQContextMenuItem> found = Find(tag, items))
        return *found;
    return PlainItem("", tag, true, false, MQContextMenuItem::kPlainKind);
}

MQPoint MCContextMenuImp::MenuTopLeft(const MQPoint& point, int menuHeight, int viewHeight)
{
    // In a view 600 high with the point at y 500 there is room for 100: a menu of 80 starts at
    // 500, one of 150 starts at 350, and one of exactly 100 also moves up, to 400.
    const int roomBelow = viewHeight - point.y;
    if (viewHeight <= 0 || menuHeight >= roomBelow)
        return MQPoint(point.x, point.y - menuHeight);
    return point;
}

int32_t MCContextMenuImp::Run(QMenu& menu, const MQPoint& point)
{
    ConnectManager(menu, *mManager);
    QWidget* window = QApplication::activeWindow();
    // Without an active window the height is 0, so the menu ends at the point, which is then taken
    // as global.
    const int viewHeight = window ? window->height() : 0;
    const MQPoint topLeft = MenuTopLeft(point, menu.sizeHint().height(), viewHeight);
    const QPoint local(topLeft.x, topLeft.y);
    const QPoint global = window ? window->mapToGlobal(local) : local;

    QAction* chosen = nullptr;
    if (const Chooser& chooser = CurrentChooser()) {
        // A chooser only names an action, so it is triggered here to make the manager store its
        // tag; exec does that by itself.
        chosen = chooser(menu, global);
        // Only what the user could pick counts.
        if (chosen && chosen->isEnabled() && !chosen->isSeparator() && !chosen->menu())
            chosen->trigger();
        else
            chosen = nullptr;
    } else {
        chosen = menu.exec(global);
    }
    // The manager's tag is read only after a choice, since it may still hold one from an earlier
    // pop-up.
    return chosen ? mManager->menuItemSelected() : 0;
}

int32_t MCContextMenuImp::PopUpEmptyAt(int32_t, const MQPoint& point)
{
    QMenu menu;
    return Run(menu, point);
}

int32_t MCContextMenuImp::PopUpEmpty(int32_t, const MQPoint& point)
{
    QMenu menu;
    return Run(menu, point);
}

MQContextMenuItem MCContextMenuImp::PopUpItemsWithCode(int32_t, const MQPoint& point,
                                                       const MQContextMenuItemList& items, bool flag)
{
    return PopUp(point, items, flag);
}

MQContextMenuItem MCContextMenuImp::PopUp(const MQPoint& point, const MQContextMenuItemList& items, bool)
{
    QMenu menu;
    AddItems(menu, items, *mManager);
    return FindChosenItem(Run(menu, point), items);
}
