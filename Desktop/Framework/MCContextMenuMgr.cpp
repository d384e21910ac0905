// An item's tag travels as its action's data.
#include "Desktop/Framework/MCContextMenuMgr.h"

#include <QAction>

void MCContextMenuMgr::selectMenuItem(QAction* sender)
{
    if (sender)
        mMenuItemSelected = sender->data().toInt();
}
