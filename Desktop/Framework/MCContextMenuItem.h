// A context-menu item of the desktop: adds an image name and child items,
// which make a submenu.
#pragma once

#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQContextMenuItem.h"

#include <optional>

class MCContextMenuItem : public MQContextMenuItem {
public:
    MCContextMenuItem(std::string title, int32_t commandID, bool enabled, bool checked, std::string imageName,
                      std::string kind);

    // An image of the bundle's resources; ".png" is assumed without an extension.
    const std::string& GetImageName() const { return mImageName; }
    // A colour the menu shows as a filled square beside the title, in place
    // of an image.
    const std::optional<MQColor>& GetSwatch() const { return mSwatch; }
    void SetSwatch(const MQColor& color) { mSwatch = color; }
    const MQContextMenuItemList& GetChildren() const { return mChildren; }
    MQContextMenuItemList& GetChildren() { return mChildren; }

private:
    std::string mImageName;
    std::optional<MQColor> mSwatch;
    MQContextMenuItemList mChildren;
};
