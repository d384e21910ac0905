// The custom colour panel and colour menu items.
#include "Desktop/Framework/MCColorMenuMgr.h"

#include "Desktop/Framework/MCColor.h"
#include "Desktop/Framework/MCContextMenuItem.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QApplication>
#include <QColorDialog>

namespace {

// The swatch image of a highlight command; none for the others.
const char* SwatchImage(MQCommandID id)
{
    switch (id) {
    case MQCommandIDs::kBrightYellowHighlight: return "highyellow";
    case 1453: return "highgreen";
    case 1454: return "highblue";
    case 1455: return "highpink";
    case 1456: return "highorange";
    case 1457: return "lightenred";
    case 1458: return "lightenorange";
    case 1459: return "lightenyellow";
    case 1460: return "lightengreen";
    case 1461: return "lightenblue";
    case 1462: return "lightenpurple";
    case 1463: return "lightengray";
    default: return "";
    }
}

} // namespace

bool MCColorMenuMgr::RunCustomColor(const MQColor& start, MQColor& result)
{
    QColorDialog panel(ToQColor(start), QApplication::activeWindow());
    panel.setObjectName(QString::fromLatin1(kDialogName));
    panel.setOption(QColorDialog::DontUseNativeDialog);
    if (MCModalStack::RunModal(panel) != QDialog::Accepted)
        return false;
    const QColor chosen = panel.currentColor();
    result = chosen.isValid() ? FromQColor(chosen.toRgb()) : MQColor(0, 0, 0);
    return true;
}

std::shared_ptr<MQContextMenuItem> MCColorMenuMgr::MakeColorItem(const std::string& title, MQCommandID id,
                                                                     bool marked)
{
    return std::make_shared<MCContextMenuItem>(title, id, true, marked, SwatchImage(id),
                                               MQContextMenuItem::kPlainKind);
}

std::unique_ptr<MQColorMenuMgr> MCColorMenuMgrFactory::Create()
{
    return std::make_unique<MCColorMenuMgr>();
}

void MCColorMenuMgrFactory::Install()
{
    SetInstance(std::make_unique<MCColorMenuMgrFactory>());
}
