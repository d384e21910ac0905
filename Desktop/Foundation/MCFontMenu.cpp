// The font menu from QFontDatabase.
#include "Desktop/Foundation/MCFontMenu.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>

void FillFontMenu(QMenu& menu, const std::function<void(QAction*)>& action, QObject* context, int tag)
{
    menu.clear(); // deletes the items the menu owns
    for (const QString& family : QFontDatabase::families()) {
        // "&" would otherwise mark a mnemonic and vanish from the title.
        QString title = family;
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* item = menu.addAction(title);
        item->setData(tag);
        if (action && context)
            QObject::connect(item, &QAction::triggered, context, [action, item] { action(item); });
    }
}
