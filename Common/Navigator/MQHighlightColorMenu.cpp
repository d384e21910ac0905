/*
 * Builds the highlight menu from a fixed colour table and turns the picked command back into a
 * colour. Both directions go through ColorForColorMenuId, so the tick and the result agree on what
 * an id means. The custom command is handled apart, by the colour panel.
 */
#include "Common/Navigator/MQHighlightColorMenu.h"

#include "Common/Framework/MQColorMenus.h"
#include "Common/Framework/MQContextMenu.h"

#include <array>
#include <memory>

namespace {

struct ColorEntry {
    const char* title;
    MQCommandID id;
};

// In menu order, after " None".
constexpr std::array<ColorEntry, 12> kColorEntries{{
    {" Bright Yellow", MQCommandIDs::kBrightYellowHighlight},
    {" Bright Green", 1453},
    {" Bright Blue", 1454},
    {" Bright Pink", 1455},
    {" Bright Orange", 1456},
    {" Red", 1457},
    {" Orange", 1458},
    {" Yellow", 1459},
    {" Green", 1460},
    {" Blue", 1461},
    {" Purple", 1462},
    {" Grey", 1463},
}};

std::shared_ptr<MQContextMenuItem> Separator()
{
    return std::make_shared<MQContextMenuItem>("", 0, false, false, MQContextMenuItem::kPlainKind);
}

} // namespace

MQContextMenuItemList BuildColorMenuItems(MQColorMenuMgr& colorMenuMgr, const MQColor& current)
{
    MQContextMenuItemList items;
    // Becomes true at the first match and keeps later items unticked. If 1457 is the first id
    // whose colour equals the current one, " Red" is ticked and " Custom..." gets !true; without a
    // match it stays false and " Custom..." is ticked.
    bool ticked = ColorForColorMenuId(MQCommandIDs::kNoHighlight) == current;
    items.push_back(std::make_shared<MQContextMenuItem>(" None", MQCommandIDs::kNoHighlight, true, ticked,
                                                        MQContextMenuItem::kPlainKind));
    items.push_back(Separator());
    for (const ColorEntry& entry : kColorEntries) {
        const bool tick = !ticked && ColorForColorMenuId(entry.id) == current;
        ticked = ticked || tick;
        items.push_back(colorMenuMgr.MakeColorItem(entry.title, entry.id, tick));
    }
    items.push_back(Separator());
    items.push_back(std::make_shared<MQContextMenuItem>(" Custom...", MQCommandIDs::kCustomHighlight, true, !ticked,
                                                        MQContextMenuItem::kPlainKind));
    return items;
}

MQColor ChooseHighlightColorFromMenu(MQColorMenuMgr& colorMenuMgr, const MQPoint& point, const MQColor& current)
{
    MQContextMenu menu;
    const MQCommandID chosen = menu.PopUp(BuildColorMenuItems(colorMenuMgr, current), point, false).GetCommandID();
    // Tested ahead of the lookup below, as this colour comes from the panel and not from the id.
    if (chosen == MQCommandIDs::kCustomHighlight) {
        MQColor custom;
        return colorMenuMgr.RunCustomColor(current, custom) ? custom : current;
    }
    // An id of 0 stands for no choice.
    return chosen != 0 ? ColorForColorMenuId(chosen) : current;
}
