// The version history window on the desktop: the version table (several
// rows may be selected) and the View Read-Only, Make Current, Edit Comment
// and Compare buttons. A double click on a row views it read-only.
#pragma once

#include "Common/Cloud/MQCorvelVersionHistoryDialog.h"

#include <QDialog>

#include <memory>

class MCMultiColumnStringTableViewController;
class QPushButton;
class QTableView;

// The Qt half of the history window. It holds no versions itself: it reads row numbers from the
// table and leaves their meaning to the dialog it points to.
class MCCorvelVersionHistoryDialogController : public QDialog {
    Q_OBJECT

public:
    explicit MCCorvelVersionHistoryDialogController(class MCCorvelVersionHistoryDialog* dialog);

    MCMultiColumnStringTableViewController* versionListTableViewController() const { return mTableController; }
    QTableView* tableView() const { return mTable; }
    QPushButton* viewReadOnlyButton() const { return mViewReadOnlyButton; }
    QPushButton* makeCurrentButton() const { return mMakeCurrentButton; }
    QPushButton* editCommentButton() const { return mEditCommentButton; }
    QPushButton* compareVersionsButton() const { return mCompareVersionsButton; }

    // Each of these handlers reads the selection at the moment it is called and catches exceptions
    // from the action, so it can be called directly as well as from a click.
    void viewReadOnly();
    void setVersionAsCurrent();
    void editComment();
    // Exactly two rows: the higher one first.
    void compareVersions();

private:
    // Points back to the owner, which holds this controller in a unique_ptr and therefore outlives
    // it.
    MCCorvelVersionHistoryDialog* mDialog;
    // Not owned through these pointers: the model and the widgets are children of the window, and
    // Qt deletes them with it.
    MCMultiColumnStringTableViewController* mTableController = nullptr;
    QTableView* mTable = nullptr;
    QPushButton* mViewReadOnlyButton = nullptr;
    QPushButton* mMakeCurrentButton = nullptr;
    QPushButton* mEditCommentButton = nullptr;
    QPushButton* mCompareVersionsButton = nullptr;
};

class MCCorvelVersionHistoryDialog : public MQCorvelVersionHistoryDialog {
public:
    MCCorvelVersionHistoryDialog();
    ~MCCorvelVersionHistoryDialog() override;

    void Show(const std::string& project) override;
    void SetTitle(const std::string& title) override;
    void SetVersions(const MQCorvelVersionList& versions) override;
    std::int32_t GetSelectedCount() const override;
    void EnableViewReadOnly(bool on) override;
    void EnableVersionList(bool on) override;
    void EnableMakeCurrent(bool on) override;
    void EnableEditComment(bool on) override;
    void EnableCompare(bool on) override;

    // Also used by the save-with-comment sheet, which attaches itself to this window; the
    // reference ends with the dialog.
    MCCorvelVersionHistoryDialogController& GetController() const { return *mController; }

private:
    // Made in the constructor and not replaced afterwards, so the methods use it without a null
    // test.
    std::unique_ptr<MCCorvelVersionHistoryDialogController> mController;
};

class MCCorvelVersionHistoryDialogFactory : public MQCorvelVersionHistoryDialogFactory {
public:
    static void Install();

protected:
    std::unique_ptr<MQCorvelVersionHistoryDialog> NewDialog() override;
};
