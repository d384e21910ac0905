// Forwards to the platform menu made by the context-menu factory.
#include "Common/Framework/MQContextMenu.h"

#include "Common/Framework/MQContextMenuFactory.h"
#include "Common/Framework/MQContextMenuImp.h"

namespace {

// The answer when there is no platform menu: an item with id 0. MakeCheckItems hands out ids from
// -2 downwards, so none of its items can be mistaken for it.
MQContextMenuItem Dismissed()
{
    return MQContextMenuItem("", 0, true, false, MQContextMenuItem::kPlainKind);
}

} // namespace

MQContextMenu::MQContextMenu()
{
    // Fetched once, at construction. A menu made before the factory is installed stays without an
    // implementation, and its calls return the dismissed item or 0.
    if (MQContextMenuFactory* factory = MQContextMenuFactory::GetInstance())
        mImp = factory->NewContextMenuImp();
}

MQContextMenu::~MQContextMenu() = default;

MQContextMenuItem MQContextMenu::PopUp(const MQContextMenuItemList& items, const MQPoint& point, bool flag)
{
    return mImp ? mImp->PopUp(point, items, flag) : Dismissed();
}

int32_t MQContextMenu::PopUpAt(int32_t code, const MQPoint& point, bool)
{
    return mImp ? mImp->PopUpEmptyAt(code, point) : 0;
}

int32_t MQContextMenu::PopUpEmpty(int32_t code, const MQPoint& point, bool)
{
    return mImp ? mImp->PopUpEmpty(code, point) : 0;
}

MQContextMenuItem MQContextMenu::PopUpItems(int32_t code, const MQPoint& point, const MQContextMenuItemList& items,
                                            bool flag)
{
    if (!mImp)
        return Dismissed();
    // Code 0 means no code and takes the same path as PopUp.
    if (code != 0)
        return mImp->PopUpItemsWithCode(code, point, items, flag);
    return mImp->PopUp(point, items, flag);
}

MQContextMenuItemList MQContextMenu::MakeCheckItems(const std::vector<std::string>& titles,
                                                    const std::vector<bool>& checked)
{
    MQContextMenuItemList items;
    // With lists of different length every item is unchecked, which also keeps checked[i] within
    // bounds.
    const bool useFlags = checked.size() == titles.size();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Ids run downwards from -2, so titles 0, 1 and 2 get -2, -3 and -4, and the index of a
        // chosen item is -2 - id.
        items.push_back(std::make_shared<MQContextMenuItem>(titles[i], -2 - static_cast<int32_t>(i), true,
                                                             useFlags && checked[i], MQContextMenuItem::kPlainKind));
    }
    return items;
}
