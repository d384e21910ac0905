// The Format menu's Change Element submenu: one item per element of the
// script in front, in table order, the caret's element checked, rebuilt
// each time the submenu opens. Choosing an item sends the element's name
// to the script pane in front, as its element pop-up does. The submenu's
// own item is validated with every other item: a script pane enables it.
#pragma once

#include <QObject>

class MCScriptViewController;
class QMenu;

class MCChangeElementMenuDelegate : public QObject {
    Q_OBJECT

public:
    // Becomes the menu's child and rebuilds it whenever it is about to show.
    explicit MCChangeElementMenuDelegate(QMenu* menu);

    // Empty without a script pane in front.
    static void BuildElementsMenu(QMenu& menu);
};

// The pane that answers Change Element: the front window's focus widget's
// script pane, or null.
MCScriptViewController* MCFrontScriptViewController();
