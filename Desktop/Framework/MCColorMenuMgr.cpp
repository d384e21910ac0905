// The custom colour panel and colour menu items.
#include "Desktop/Framework/MCColorMenuMgr.h"

#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCContextMenuItem.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QApplication>
#include <QColorDialog>

// Runs the custom colour dialog through the modal stack and builds colour menu items, with a
// factory that creates the manager. A cancelled dialog leaves result untouched, so callers must
// check the return value before reading it.
bool MCColorMenuMgr::RunCustomColor(const MQColor& start, MQColor& result)
{
    QColorDialog panel(ToQColor(start), QApplication::activeWindow());
    panel.setObjectName(QString::fromLatin1(kDialogName));
    panel.setOption(QColorDialog::DontUseNativeDialog);
    if (MCModalStack::RunModal(panel) != QDialog::Accepted)
        return false;
    const QColor chosen = panel.currentColor();
    // An invalid colour is reported as black, still with true.
    result = chosen.isValid() ? FromQColor(chosen.toRgb()) : MQColor(0, 0, 0);
    return true;
}

std::shared_ptr<MQContextMenuItem> MCColorMenuMgr::MakeColorItem(const std::string& title, MQCommandID id, bool marked)
{
    auto item = std::make_shared<MCContextMenuItem>(title, id, true, marked, "", MQContextMenuItem::kPlainKind);
    // The swatch is derived from the command id alone, which is why the image name is left empty.
    item->SetSwatch(ColorForColorMenuId(id));
    return item;
}

std::unique_ptr<MQColorMenuMgr> MCColorMenuMgrFactory::Create()
{
    return std::make_unique<MCColorMenuMgr>();
}

void MCColorMenuMgrFactory::Install()
{
    SetInstance(std::make_unique<MCColorMenuMgrFactory>());
}
