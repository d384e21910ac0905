// The save-with-comment sheet on the desktop: a window-modal dialog with the
// comment (no context menu), the draft name and the delegate's default
// button. The controller owns the sheet object, which owns the delegates;
// closing the sheet lets all of them go.
#pragma once

#include "Common/Cloud/MQSaveWithCommentDlg.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Names the window the sheet goes on and holds the core delegate.
class MCSaveCommandWithCommentDlgDelegate {
public:
    virtual ~MCSaveCommandWithCommentDlgDelegate();
    // Null when there is none to attach to.
    virtual QWidget* GetParentWindow() const = 0;
    virtual MQSaveWithCommentDlgDelegate* GetCoreDelegate() const = 0;
};

class MCSaveCommandWithCommentNormalDlgDelgate : public MCSaveCommandWithCommentDlgDelegate {
public:
    explicit MCSaveCommandWithCommentNormalDlgDelgate(std::shared_ptr<MQNormalSaveCommandWithCommentDlgDelgate> core)
        : mCore(std::move(core))
    {
    }
    // The document's window.
    QWidget* GetParentWindow() const override;
    MQSaveWithCommentDlgDelegate* GetCoreDelegate() const override { return mCore.get(); }

private:
    std::shared_ptr<MQNormalSaveCommandWithCommentDlgDelgate> mCore;
};

class MCVersionHistoryCommandWithCommentDlgDelegate : public MCSaveCommandWithCommentDlgDelegate {
public:
    // The version history window.
    QWidget* GetParentWindow() const override;
};

class MCRollbackCommandWithCommentDlgDelegate : public MCVersionHistoryCommandWithCommentDlgDelegate {
public:
    explicit MCRollbackCommandWithCommentDlgDelegate(std::shared_ptr<MQRollbackWithCommentDlgDelgate> core)
        : mCore(std::move(core))
    {
    }
    MQSaveWithCommentDlgDelegate* GetCoreDelegate() const override { return mCore.get(); }

private:
    std::shared_ptr<MQRollbackWithCommentDlgDelgate> mCore;
};

class MCModifyDraftNameAndCommentDlgDelegate : public MCVersionHistoryCommandWithCommentDlgDelegate {
public:
    explicit MCModifyDraftNameAndCommentDlgDelegate(std::shared_ptr<MQModifyCommentDlgDelegate> core)
        : mCore(std::move(core))
    {
    }
    MQSaveWithCommentDlgDelegate* GetCoreDelegate() const override { return mCore.get(); }

private:
    std::shared_ptr<MQModifyCommentDlgDelegate> mCore;
};

class MCSaveWithCommentDlgController : public QDialog {
    Q_OBJECT

public:
    // Takes the sheet object over.
    explicit MCSaveWithCommentDlgController(std::unique_ptr<class MCSaveWithCommentDlg> dialog);
    ~MCSaveWithCommentDlgController() override;

    std::string getComment() const;
    void setComment(const std::string& comment);
    std::string getDraftName() const;
    void setDraftName(const std::string& draftName);

    QPlainTextEdit* commentField() const { return mCommentField; }
    QLineEdit* draftNameField() const { return mDraftNameField; }
    QPushButton* defaultButton() const { return mDefaultButton; }
    QPushButton* cancelButton() const { return mCancelButton; }
    MCSaveWithCommentDlg* dlg() const { return mDlg.get(); }

    void onSave();
    void onCancel();
    // Ends the sheet; the controller and everything it owns go once the
    // event loop is back.
    void closeSheet(int code);

private:
    std::unique_ptr<MCSaveWithCommentDlg> mDlg;
    QLabel* mCommentLabel = nullptr;
    QPlainTextEdit* mCommentField = nullptr;
    QLabel* mDraftNameLabel = nullptr;
    QLineEdit* mDraftNameField = nullptr;
    QPushButton* mDefaultButton = nullptr;
    QPushButton* mCancelButton = nullptr;
};

class MCSaveWithCommentDlg : public MQSaveWithCommentDlg {
public:
    explicit MCSaveWithCommentDlg(std::shared_ptr<MCSaveCommandWithCommentDlgDelegate> delegate);

    // Begins the sheet; without a window to attach to, the sheet is let go.
    void Show() override;
    std::string GetComment() const override;
    void SetComment(const std::string& comment) override;
    std::string GetDraftName() const override;
    void SetDraftName(const std::string& draftName) override;
    MQSaveWithCommentDlgDelegate* GetDelegate() const override;
    std::string GetTitle() const override;

    MCSaveWithCommentDlgController* GetController() const { return mController; }

private:
    friend class MCSaveWithCommentDlgController;
    MCSaveWithCommentDlgController* mController = nullptr;
    std::shared_ptr<MCSaveCommandWithCommentDlgDelegate> mDelegate;
};

class MCCorvelSaveWithCommentDialogFactory : public MQCorvelSaveWithCommentDialogFactory {
public:
    static void Install();

    MQSaveWithCommentDlg* CreateSaveDialog(MQTelaDocument* document) override;
    MQSaveWithCommentDlg* CreateSetAsCurrentDialog(const std::string& project,
                                                   const MQCorvelVersion& version) override;
    MQSaveWithCommentDlg* CreateEditDialog(const std::string& project, const MQCorvelVersion& version) override;
};
