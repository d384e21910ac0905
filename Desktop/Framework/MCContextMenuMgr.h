// Keeps the tag of the menu item the user chose.
#pragma once

#include <QObject>

#include <cstdint>

class QAction;

class MCContextMenuMgr : public QObject {
    Q_OBJECT

public:
    int32_t menuItemSelected() const { return mMenuItemSelected; }
    void setMenuItemSelected(int32_t tag) { mMenuItemSelected = tag; }

    // The action of every item: stores the item's tag.
    void selectMenuItem(QAction* sender);

private:
    int32_t mMenuItemSelected = 0;
};
