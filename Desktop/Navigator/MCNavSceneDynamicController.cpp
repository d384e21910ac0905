#include "Desktop/Navigator/MCNavSceneDynamicController.h"

#include "Desktop/Navigator/MCCastListTab.h"
#include "Desktop/Navigator/MCDynamicTable.h"
#include "Desktop/Navigator/MCNavigatorWindow.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQSceneDynamicTableDelegate.h"
#include "Common/Navigator/MQScriptTextPaneNavigator.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQPaneNavigator.h"

#include "Common/ScriptModel/MQNavigationMessages.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

MCNavSceneDynamicController::MCNavSceneDynamicController() : mView(std::make_unique<QWidget>())
{
    auto table = std::make_unique<MCDynamicTable>(kTableName, new MQSceneDynamicTableDelegate);
    mTable = table.get();
    auto* layout = new QVBoxLayout(mView.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTable->GetView());
    mDynamic = std::make_shared<MQDynamic>(table.release());
    mTable->ApplySort();
    MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQNavigateSceneMessage::kName), nullptr);
}

MCNavSceneDynamicController::~MCNavSceneDynamicController()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
    // The table's view lives in this panel's view: the binding, which owns
    // the table, goes first.
    mDynamic.reset();
}

QWidget* MCNavSceneDynamicController::GetView()
{
    return mView.get();
}

QTableView* MCNavSceneDynamicController::GetTableView() const
{
    return mTable->GetView();
}

void MCNavSceneDynamicController::SetFilterText(const std::string& text)
{
    mTable->SetFilter(text);
}

void MCNavSceneDynamicController::Notify(const MQNotification& notification)
{
    const auto* message = dynamic_cast<const MQNavigateSceneMessage*>(notification.GetMessage());
    if (message == nullptr || message->GetSceneIndex() < 0)
        return;
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    if (displays == nullptr)
        return;
    if (std::unique_ptr<MQPaneNavigator> navigator = MakePaneNavigator(displays->GetActiveDisplayPane()))
        navigator->NavigateToScene(message->GetSceneIndex());
}

void MCInstallNavigatorPanels()
{
    MCInstallCharacterTools();
    MCNavigatorWindow::SetPanelMaker(
        [](MQNavigatorTabs::Kind kind, bool top) -> std::unique_ptr<MCNavPanelController> {
            if (std::unique_ptr<MCNavPanelController> characters = MCMakeCharacterTabPanel(kind, top))
                return characters;
            if (top && kind == MQNavigatorTabs::kSceneTab)
                return std::make_unique<MCNavSceneDynamicController>();
            return nullptr;
        });
}
