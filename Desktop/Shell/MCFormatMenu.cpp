// The Change Element submenu.
#include "Desktop/Shell/MCFormatMenu.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

// The submenu keeps no state between openings: its aboutToShow signal runs BuildElementsMenu,
// which reads the elements from the script pane in front. As the menu's child, the delegate is
// deleted with it.
MCChangeElementMenuDelegate::MCChangeElementMenuDelegate(QMenu* menu)
    : QObject(menu)
{
    connect(menu, &QMenu::aboutToShow, this, [menu] { MCRunGuarded([menu] { BuildElementsMenu(*menu); }); });
}

void MCChangeElementMenuDelegate::BuildElementsMenu(QMenu& menu)
{
    // Cleared before the pane is looked up, so items from an earlier script do not stay when no
    // pane is in front.
    menu.clear();
    MCScriptViewController* pane = MCFrontScriptViewController();
    MQScript* script = pane != nullptr ? pane->GetScript() : nullptr;
    if (script == nullptr)
        return;
    const MQElement* current = pane->CurrentElement();
    // Elements are matched by their localized name. With no current element the name is empty, and
    // the null test below keeps an element with an empty name from being checked.
    const std::string currentName = current != nullptr ? current->GetLocalizedName() : std::string();
    for (const MQElement& element : script->GetElements().GetItems()) {
        const std::string name = element.GetLocalizedName();
        QAction* item = menu.addAction(StringWithStdString(name));
        MCSetTag(item, MCScriptViewController::kChangeElementCommand);
        item->setCheckable(true);
        item->setChecked(current != nullptr && name == currentName);
        // The element's key shown as the item's shortcut; the key itself is
        // the script pane's, so the item takes it only while its menu is open.
        if (const std::string key = element.GetShortcut(); !key.empty()) {
            // A key of "1" becomes Ctrl+1.
            item->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + StringWithStdString(key)));
            item->setShortcutContext(Qt::WidgetShortcut);
        }
        const QString title = item->text();
        // The pane in front when the item is chosen takes the element.
        QObject::connect(item, &QAction::triggered, item, [title] {
            MCRunGuarded([&title] {
                if (MCScriptViewController* front = MCFrontScriptViewController())
                    front->PerformChangeElement(title);
            });
        });
    }
}

// Climbs from the keyboard target through its parents. The pane test comes before the window test,
// so a pane that is itself a window is still found. Stopping at the window matters because a
// dialog's parent can be another window, whose pane must not answer for it.
MCScriptViewController* MCFrontScriptViewController()
{
    for (QWidget* widget = MCResponderChain::KeyboardTarget(QApplication::focusWidget()); widget != nullptr;
         widget = widget->parentWidget()) {
        if (auto* pane = qobject_cast<MCScriptViewController*>(widget))
            return pane;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}
