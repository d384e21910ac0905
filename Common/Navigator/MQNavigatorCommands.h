// The menu commands that show and hide the navigator palette and bring one
// of its tabs forward; made on demand for one update or one execution.
#pragma once

#include "Common/Framework/MQCommandImp.h"

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <string>

class MQFloatingPalette;

// Hides a shown palette and shows a hidden one; the item's title tells
// which it would do.
class MQHideShowPaletteCommand : public MQCommandImp {
public:
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
    // Null: nothing to show (the command stays disabled).
    virtual MQFloatingPalette* GetPalette() const = 0;
    virtual MQString GetHideTitle() const = 0;
    virtual MQString GetShowTitle() const = 0;
};

class MQShowHideNavigatorCommand : public MQHideShowPaletteCommand {
public:
    // The titles' string resources, and the texts when none is loaded.
    static constexpr std::int32_t kHideTitleString = 41006;
    static constexpr std::int32_t kShowTitleString = 143;
    static constexpr const char* kHideTitle = "Hide &Navigator";
    static constexpr const char* kShowTitle = "Show &Navigator";

    MQFloatingPalette* GetPalette() const override;
    MQString GetHideTitle() const override;
    MQString GetShowTitle() const override;
};

// Shows the navigator when hidden, switches it to the tab and refreshes the
// new list.
class MQShowNavigatorTabCommand : public MQCommandImp {
public:
    explicit MQShowNavigatorTabCommand(std::string tabName) : mTabName(std::move(tabName)) {}
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;

private:
    std::string mTabName;
};
