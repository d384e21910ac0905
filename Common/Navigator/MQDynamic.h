// Keeps one dynamic table in step with the script the user works on: owns
// the table and turns the documents', panes' and navigator's notifications
// into its reloads, row updates, selections and filter.
#pragma once

#include "Common/Foundation/MQObserver.h"

#include <memory>

class MQDynamicTable;
class MQNotification;
class MQScriptPaneInterface;

// How the navigator holds a list's binding.
class MQBaseDynamic {
public:
    virtual ~MQBaseDynamic();
    virtual void Refresh() = 0;
    virtual MQDynamicTable* GetTable() const = 0;
};

class MQDynamic : public MQObserver, public MQBaseDynamic {
public:
    // Takes the table.
    explicit MQDynamic(MQDynamicTable* table);
    MQDynamic(const MQDynamic&) = delete;
    MQDynamic& operator=(const MQDynamic&) = delete;
    ~MQDynamic() override;

    void Notify(const MQNotification& notification) override;
    // Reload and re-select, except while a document is being opened.
    void Refresh() override;
    MQDynamicTable* GetTable() const override { return mTable.get(); }

    // The row that fits the pane and the notification, when the table shows
    // the pane's script and is visible.
    void SyncSelection(MQScriptPaneInterface* pane, const MQNotification& notification);
    void SyncSelectionWithFrontPane();
    void RefreshAfterSceneListRebuild();
    bool IsOpening() const { return mOpening; }

private:
    std::shared_ptr<MQDynamicTable> mTable;
    bool mOpening = false;
};
