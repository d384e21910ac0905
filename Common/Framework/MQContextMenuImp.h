// The platform's pop-up menu: shows items at a point of the key window's
// content and answers the one the user chose.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Framework/MQContextMenuItem.h"

class MQContextMenuImp {
public:
    MQContextMenuImp() = default;
    MQContextMenuImp(const MQContextMenuImp&) = delete;
    MQContextMenuImp& operator=(const MQContextMenuImp&) = delete;
    virtual ~MQContextMenuImp();

    // These run a nested event loop until the menu closes. A dismissed menu
    // answers tag 0, or a plain item with an empty title and id 0.
    virtual int32_t PopUpEmptyAt(int32_t code, const MQPoint& point) = 0;
    virtual int32_t PopUpEmpty(int32_t code, const MQPoint& point) = 0;
    virtual MQContextMenuItem PopUpItemsWithCode(int32_t code, const MQPoint& point, const MQContextMenuItemList& items,
                                                 bool flag) = 0;
    virtual MQContextMenuItem PopUp(const MQPoint& point, const MQContextMenuItemList& items, bool flag) = 0;
};
