// Context menus on QMenu, popped up in the active window.
#pragma once

#include "Common/Framework/MQContextMenuImp.h"

#include <functional>
#include <memory>

class MCContextMenuMgr;
class QAction;
class QMenu;
class QPoint;

class MCContextMenuImp : public MQContextMenuImp {
public:
    MCContextMenuImp();
    ~MCContextMenuImp() override;

    int32_t PopUpEmptyAt(int32_t code, const MQPoint& point) override;
    int32_t PopUpEmpty(int32_t code, const MQPoint& point) override;
    MQContextMenuItem PopUpItemsWithCode(int32_t code, const MQPoint& point, const MQContextMenuItemList& items,
                                         bool flag) override;
    MQContextMenuItem PopUp(const MQPoint& point, const MQContextMenuItemList& items, bool flag) override;

    // Fills the menu: separators for "-", empty titles and id 0, submenus
    // for children; then separators are tidied.
    static void AddItems(QMenu& menu, const MQContextMenuItemList& items, MCContextMenuMgr& manager);
    // No separator first, last or right after another.
    static void TidySeparators(QMenu& menu);
    // The item of the chosen tag: the first match, submenus searched in
    // depth; a plain item with the tag (and an empty title) when none matches.
    static MQContextMenuItem FindChosenItem(int32_t tag, const MQContextMenuItemList& items);
    // Where the menu's top-left corner goes, in the view's coordinates (y
    // down): a menu that does not fit below the point, or a view of no
    // height, ends at the point instead of starting there.
    static MQPoint MenuTopLeft(const MQPoint& point, int menuHeight, int viewHeight);

    // Stands in for the user: given the built menu and where it would open
    // (global coordinates), answers the chosen action or null to dismiss.
    // Without one the menu runs its own event loop.
    using Chooser = std::function<QAction*(QMenu& menu, const QPoint& globalTopLeft)>;
    static void SetChooser(Chooser chooser);

private:
    // Shows the menu; the chosen tag, or 0 when dismissed.
    int32_t Run(QMenu& menu, const MQPoint& point);

    std::unique_ptr<MCContextMenuMgr> mManager;
};
