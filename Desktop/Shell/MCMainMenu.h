// The application's menus as one set of shared QActions: every document
// window fills its own menu bar with menus of the same actions, so a
// command's enabled state, check mark and shortcut are one for all windows.
// Choosing an item sends its action along the front window's responder chain.
#pragma once

#include "Common/Framework/MQCommandID.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace MCMenuTags {
inline constexpr MQCommandID kFileMenu = -3;
inline constexpr MQCommandID kEditMenu = -4;
inline constexpr MQCommandID kViewMenu = -5;
inline constexpr MQCommandID kFormatMenu = -6;
inline constexpr MQCommandID kReportsMenu = -7;
inline constexpr MQCommandID kToolsMenu = -8;
inline constexpr MQCommandID kHelpMenu = -9;
inline constexpr MQCommandID kDocumentMenu = -10;
} // namespace MCMenuTags

class MCMainMenu : public QObject {
    Q_OBJECT

public:
    static MCMainMenu& Instance();

    // Null for a command no menu shows.
    QAction* Action(MQCommandID tag) const;
    // The bar gets one menu per top-level menu, tagged with its negative tag.
    void FillMenuBar(QMenuBar* bar) const;
    std::vector<QAction*> Actions() const;

private:
    MCMainMenu();

    struct Menu {
        MQCommandID tag;
        QString title;
        // A separator is a null action.
        std::vector<QAction*> items;
    };
    void AddMenu(MQCommandID tag, const QString& title);
    QAction* AddItem(MQCommandID tag, const QString& title, const QKeySequence& shortcut = QKeySequence());
    // One submenu shared by every bar; its item carries the tag.
    QMenu* AddSubmenu(MQCommandID tag, const QString& title);
    void AddSeparator();
    // An item of one of those submenus; items of one number may differ by
    // title (sizes, fonts, colours), which the command reads.
    QAction* AddSubmenuItem(QMenu* menu, MQCommandID tag, const QString& title);
    // The File menu's Marrowquill Connect submenu.
    void AddCloudItems();
    // The Format menu's font, size, style, paragraph and colour items.
    void AddFormatItems();

    std::vector<Menu> mMenus;
    std::map<MQCommandID, QAction*> mActions;
    std::vector<QMenu*> mSubmenus;
};
