// The project window on the desktop: an ordinary window with the project
// table, the information line and the Open, Delete and View History buttons.
#pragma once

#include "Common/Cloud/MQCorvelDialog.h"

#include <QDialog>

#include <memory>

class MCMultiColumnStringTableViewController;
class QLabel;
class QPushButton;
class QTableView;

// The Qt half of the project window: it builds the widgets and passes user actions on. Closing it
// merely hides it, since it is not set to delete itself on close, so it can be shown again.
class MCCorvelDialogController : public QDialog {
    Q_OBJECT

public:
    explicit MCCorvelDialogController(class MCCorvelDialog* dialog);

    QLabel* infoLabel() const { return mInfoLabel; }
    QPushButton* openButton() const { return mOpenButton; }
    QPushButton* deleteButton() const { return mDeleteButton; }
    QPushButton* viewHistoryButton() const { return mViewHistoryButton; }
    QTableView* tableView() const { return mTable; }
    MCMultiColumnStringTableViewController* fileListTableViewController() const { return mTableController; }

private:
    // Back pointer to the owner, which deletes this controller and so outlives it.
    MCCorvelDialog* mDialog;
    // These pointers do not own: the widgets and the model are Qt children of this window and are
    // deleted with it.
    QLabel* mInfoLabel = nullptr;
    QPushButton* mOpenButton = nullptr;
    QPushButton* mDeleteButton = nullptr;
    QPushButton* mViewHistoryButton = nullptr;
    QTableView* mTable = nullptr;
    MCMultiColumnStringTableViewController* mTableController = nullptr;
};

class MCCorvelDialog : public MQCorvelDialog {
public:
    MCCorvelDialog();
    ~MCCorvelDialog() override;

    void Show() override;
    void Hide() override;
    bool IsVisible() const override;
    void MakeKey() override;
    void SetTitle(const std::string& title) override;
    void SetInfoText(const std::string& text) override;
    void EnableOpen(bool on) override;
    void EnableDelete(bool on) override;
    void EnableViewHistory(bool on) override;
    void EnableProjectList(bool on) override;
    void SetProjects(const std::vector<CorvelProjectInfo>& projects) override;
    std::string GetSelectedProjectName() const override;
    std::int32_t GetSelectedRow() const override;

    // The reference is good for as long as this dialog lives.
    MCCorvelDialogController& GetController() const { return *mController; }

private:
    std::unique_ptr<MCCorvelDialogController> mController;
};

class MCCorvelDialogFactory : public MQCorvelDialogFactory {
public:
    static void Install();

protected:
    // Hands out a new window through the shared base type; the caller owns it.
    std::unique_ptr<MQCorvelDialog> NewDialog() override;
};
