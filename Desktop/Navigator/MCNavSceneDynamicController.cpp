/*
 * Builds the scene list panel and tells the navigator window which panel to make for each tab. The
 * table's view goes into the panel's layout and the table itself into an MQDynamic binding, while
 * a plain pointer stays behind for filtering and sorting. The installer only registers a maker
 * function; MCNavigatorWindow calls it for each panel it puts in, so panels made before the
 * installation are not changed by it.
 */
#include "Desktop/Navigator/MCNavSceneDynamicController.h"

#include "Desktop/Navigator/MCCastListTab.h"
#include "Desktop/Navigator/MCDynamicTable.h"
#include "Desktop/Navigator/MCNavScenePropertiesController.h"
#include "Desktop/Navigator/MCNavScriptNoteController.h"
#include "Desktop/Navigator/MCNavScriptNoteNavigatorController.h"
#include "Desktop/Navigator/MCNavigatorWindow.h"

#include "Common/Navigator/MQDynamic.h"
#include "Common/Navigator/MQNavScriptNoteLink.h"
#include "Common/Navigator/MQSceneDynamicTableDelegate.h"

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
    // The unique_ptr lets go here and the binding owns the table; mTable must not be used once the
    // binding is gone.
    mDynamic = std::make_shared<MQDynamic>(table.release());
    mTable->ApplySort();
}

MCNavSceneDynamicController::~MCNavSceneDynamicController()
{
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

void MCInstallNavigatorPanels()
{
    MQNavScriptNoteLink::Install();
    MCInstallCharacterTools();
    MCNavigatorWindow::SetPanelMaker(
        [](MQNavigatorTabs::Kind kind, bool top) -> std::unique_ptr<MCNavPanelController> {
            // Asked first, so a panel it returns wins over the choices below. Only a null answer
            // goes on to them.
            if (std::unique_ptr<MCNavPanelController> characters = MCMakeCharacterTabPanel(kind, top))
                return characters;
            if (top && kind == MQNavigatorTabs::kSceneTab)
                return std::make_unique<MCNavSceneDynamicController>();
            if (!top && kind == MQNavigatorTabs::kSceneTab)
                return std::make_unique<MCNavScenePropertiesController>();
            if (kind == MQNavigatorTabs::kScriptNoteTab && top)
                return std::make_unique<MCNavScriptNoteNavigatorController>();
            if (kind == MQNavigatorTabs::kScriptNoteTab)
                return std::make_unique<MCNavScriptNoteController>();
            // MCNavigatorWindow::MakePanel puts a placeholder panel where this gives null.
            return nullptr;
        });
}
