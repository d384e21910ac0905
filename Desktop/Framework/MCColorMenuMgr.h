// The colour menus' platform part: the custom colour in a modal colour
// dialog, and colour menu items with their swatch image.
#pragma once

#include "Common/Framework/MQColorMenus.h"

class MCColorMenuMgr : public MQColorMenuMgr {
public:
    // The dialog's name, for tests that answer it through the modal stack.
    static constexpr const char* kDialogName = "customColorPanel";

    // Runs the dialog (a nested event loop); closing it is a cancel.
    bool RunCustomColor(const MQColor& start, MQColor& result) override;
    std::shared_ptr<MQContextMenuItem> MakeColorItem(const std::string& title, MQCommandID id, bool marked) override;
};

class MCColorMenuMgrFactory : public MQColorMenuMgrFactory {
public:
    std::unique_ptr<MQColorMenuMgr> Create() override;
    static void Install();
};
