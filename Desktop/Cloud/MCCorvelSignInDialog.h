// The sign-in dialog on the desktop: a window with the user name, a
// password field that shows no characters, the remember box, the status
// line and the Sign In and Work Offline buttons, run modally.
#pragma once

#include "Common/Cloud/MQCorvelSignInDialog.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class MCCorvelSignInDialogController : public QDialog {
    Q_OBJECT

public:
    // The explanation differs between signing in and signing in to add.
    MCCorvelSignInDialogController(class MCCorvelSignInDialog* dialog, bool toAdd);

    QLabel* status() const { return mStatus; }
    QLineEdit* userField() const { return mUserField; }
    QLineEdit* passField() const { return mPassField; }
    QCheckBox* autoSignIn() const { return mAutoSignIn; }
    QPushButton* signInButton() const { return mSignInButton; }
    QPushButton* workOfflineButton() const { return mWorkOfflineButton; }

    // Closing the window otherwise is working offline.
    void reject() override;

private:
    void signIn();
    void workOffline();

    MCCorvelSignInDialog* mDialog;
    QLabel* mStatus = nullptr;
    QLineEdit* mUserField = nullptr;
    QLineEdit* mPassField = nullptr;
    QCheckBox* mAutoSignIn = nullptr;
    QPushButton* mSignInButton = nullptr;
    QPushButton* mWorkOfflineButton = nullptr;
};

class MCCorvelSignInDialog : public MQCorvelSignInDialog {
public:
    explicit MCCorvelSignInDialog(bool toAdd);
    ~MCCorvelSignInDialog() override;

    void RunModal() override;
    void EndModal() override;
    std::string GetUserName() const override;
    std::string GetPassword() const override;
    bool IsAutoSignIn() const override;
    void SetUserName(const std::string& name) override;
    void SetPassword(const std::string& password) override;
    void SetAutoSignIn(bool on) override;
    void SetStatus(const std::string& status) override;
    void EnableSignIn(bool on) override;
    void EnableWorkOffline(bool on) override;
    void EnableUserName(bool on) override;
    void EnablePassword(bool on) override;
    void EnableAutoSignIn(bool on) override;
    void FocusPassword() override;
    void FocusUserName() override;

    MCCorvelSignInDialogController& GetController() const { return *mController; }

private:
    std::unique_ptr<MCCorvelSignInDialogController> mController;
};

class MCCorvelSignInDialogFactory : public MQCorvelSignInDialogFactory {
public:
    void ShowSignIn() override;
    void ShowSignInToAdd() override;

    static void Install();
};
