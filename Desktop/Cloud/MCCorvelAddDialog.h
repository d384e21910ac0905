// The add-project sheet on the desktop: title, draft name and comment on a
// window-modal dialog over the document's window. The controller owns the
// sheet object and goes with it when the sheet closes.
#pragma once

#include "Common/Cloud/MQCorvelAddCommand.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class MCCorvelAddDialogController : public QDialog {
    Q_OBJECT

public:
    MCCorvelAddDialogController(std::unique_ptr<class MCCorvelAddDialog> dialog, QWidget* window);
    ~MCCorvelAddDialogController() override;

    QLineEdit* projectTitleField() const { return mProjectTitleField; }
    QLineEdit* draftNameField() const { return mDraftNameField; }
    QPlainTextEdit* commentField() const { return mCommentField; }
    QPushButton* addButton() const { return mAddButton; }
    QPushButton* cancelButton() const { return mCancelButton; }

    void add();
    void cancel();
    void closeSheet(int code);

private:
    std::unique_ptr<MCCorvelAddDialog> mDialog;
    QLineEdit* mProjectTitleField = nullptr;
    QLineEdit* mDraftNameField = nullptr;
    QPlainTextEdit* mCommentField = nullptr;
    QPushButton* mAddButton = nullptr;
    QPushButton* mCancelButton = nullptr;
};

class MCCorvelAddDialog : public MQCorvelAddDialog {
public:
    using MQCorvelAddDialog::MQCorvelAddDialog;

    void Show() override;
    void SetProjectTitle(const std::string& title) override;
    std::string GetProjectTitle() const override;
    std::string GetDraftName() const override;
    std::string GetComment() const override;
    void FocusProjectTitle() override;
    virtual void SetDraftName(const std::string& draftName);
    // At the comment's insertion point.
    virtual void SetComment(const std::string& comment);

private:
    friend class MCCorvelAddDialogController;
    MCCorvelAddDialogController* mController = nullptr;
};

class MCCorvelAddDialogFactory : public MQCorvelAddDialogFactory {
public:
    static void Install();

    void ShowAddDialog(MQTelaDocument* document) override;
    void ShowAddDialogFilled(MQTelaDocument* document, const std::string& draftName,
                             const std::string& comment) override;
};
