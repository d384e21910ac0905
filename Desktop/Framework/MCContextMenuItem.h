// A context-menu item of the desktop: adds an image name and child items,
// which make a submenu.
#pragma once

#include "Common/Framework/MQContextMenuItem.h"

class MCContextMenuItem : public MQContextMenuItem {
public:
    MCContextMenuItem(std::string title, int32_t commandID, bool enabled, bool checked, std::string imageName,
                      std::string kind);

    // An image of the bundle's resources; ".png" is assumed without an extension.
    const std::string& GetImageName() const { return mImageName; }
    const MQContextMenuItemList& GetChildren() const { return mChildren; }
    MQContextMenuItemList& GetChildren() { return mChildren; }

private:
    std::string mImageName;
    MQContextMenuItemList mChildren;
};
