// A context menu for one pop-up: hands the core's items to the platform
// menu and gives back the item the user chose; the caller runs its command.
#pragma once

#include "Common/Framework/MQContextMenuItem.h"
#include "Common/Foundation/MQGenericPoint.h"

#include <memory>

class MQContextMenuImp;

class MQContextMenu {
public:
    // Without an installed factory every pop-up answers as if dismissed.
    MQContextMenu();
    MQContextMenu(const MQContextMenu&) = delete;
    MQContextMenu& operator=(const MQContextMenu&) = delete;
    virtual ~MQContextMenu();

    // These run a nested event loop until the menu closes.
    MQContextMenuItem PopUp(const MQContextMenuItemList& items, const MQPoint& point, bool flag);
    int32_t PopUpAt(int32_t code, const MQPoint& point, bool flag);
    int32_t PopUpEmpty(int32_t code, const MQPoint& point, bool flag);
    MQContextMenuItem PopUpItems(int32_t code, const MQPoint& point, const MQContextMenuItemList& items, bool flag);

    // One plain, enabled item per title with ids -2, -3, ...; every item is
    // unchecked unless there is one flag per title.
    static MQContextMenuItemList MakeCheckItems(const std::vector<std::string>& titles, const std::vector<bool>& checked);

private:
    std::unique_ptr<MQContextMenuImp> mImp;
};
