// The navigator's "Scenes" list: a dynamic table named "Sc" over the scene
// delegate, bound to the front script.
#pragma once

#include "Desktop/Navigator/MCNavPanelController.h"

#include <memory>

class MCDynamicTable;
class MQDynamic;
class QTableView;
class QWidget;

class MCNavSceneDynamicController : public MCNavPanelController {
public:
    static constexpr const char* kTableName = "Sc";

    MCNavSceneDynamicController();
    ~MCNavSceneDynamicController() override;

    QWidget* GetView() override;
    void SetFilterText(const std::string& text) override;
    MQDynamic* GetDynamic() const override { return mDynamic.get(); }

    MCDynamicTable* GetTable() const { return mTable; }
    QTableView* GetTableView() const;

private:
    std::unique_ptr<QWidget> mView;
    MCDynamicTable* mTable = nullptr; // owned by the binding
    std::shared_ptr<MQDynamic> mDynamic;
};

// The panels of each tab the desktop has built; placeholders for the rest.
void MCInstallNavigatorPanels();
