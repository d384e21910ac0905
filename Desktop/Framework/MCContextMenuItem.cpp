// A desktop item starts without children.
#include "Desktop/Framework/MCContextMenuItem.h"

// Passes the common fields to the core's item and keeps the image name; SetSwatch adds a colour
// later.
MCContextMenuItem::MCContextMenuItem(std::string title, int32_t commandID, bool enabled, bool checked,
                                     std::string imageName, std::string kind)
    : MQContextMenuItem(std::move(title), commandID, enabled, checked, std::move(kind)),
      mImageName(std::move(imageName))
{
}
