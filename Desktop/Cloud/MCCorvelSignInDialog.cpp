/*
 * Runs the sign-in window modally and carries text between its fields and the core. The factory
 * builds a MCCorvelSignInDialog on the stack, whose RunModal() loads the settings and then blocks
 * until the modal loop is stopped. Sign In merely starts the inherited SignIn(), and the loop ends
 * later through EndModal(); Work Offline ends the loop itself. The core steers the window
 * meanwhile through the setters, and text is converted between Mac Roman and Unicode on each
 * crossing.
 */
#include "Desktop/Cloud/MCCorvelSignInDialog.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <iostream>

namespace {

// Core text is Mac Roman; the fields hold Unicode.
QString ToQt(const std::string& text) { return QString::fromStdString(MQMacRoman::ToUtf8(text)); }
// A field can hold characters that Mac Roman lacks, so the text the core gets may differ from the
// text on screen.
std::string FromQt(const QString& text) { return MQMacRoman::FromUtf8Lossy(text.toStdString()); }

// Nothing may leave through the event loop.
template <class Work>
void Guarded(const Work& work)
{
    // The same message prefix serves both buttons and the closing of the window, so a logged line
    // may come from working offline too.
    try {
        work();
    } catch (const std::exception& error) {
        std::cerr << "Sign-in failed: " << error.what() << '\n';
    }
}

} // namespace

MCCorvelSignInDialogController::MCCorvelSignInDialogController(MCCorvelSignInDialog* dialog, bool toAdd)
    : mDialog(dialog)
{
    setWindowTitle(QStringLiteral("Marrowquill Connect"));
    setObjectName(QStringLiteral("CorvelSignIn"));
    auto* message = new QLabel(toAdd ? QStringLiteral("Sign in to Marrowquill Connect to add this script as a project.")
                                     : QStringLiteral("Sign in to Marrowquill Connect to work with your projects."));
    message->setObjectName(QStringLiteral("messageLabel"));
    message->setWordWrap(true);
    mUserField = new QLineEdit;
    mUserField->setObjectName(QStringLiteral("userField"));
    mPassField = new QLineEdit;
    mPassField->setObjectName(QStringLiteral("passField"));
    mPassField->setEchoMode(QLineEdit::Password);
    mAutoSignIn = new QCheckBox(QStringLiteral("Remember my user name"));
    mAutoSignIn->setObjectName(QStringLiteral("autoSignIn"));
    mStatus = new QLabel;
    mStatus->setObjectName(QStringLiteral("status"));
    mSignInButton = new QPushButton(QStringLiteral("Sign In"));
    mSignInButton->setObjectName(QStringLiteral("signInButton"));
    // Enter in either field presses Sign In. Work Offline gives up auto-default below, or it would
    // take over Enter whenever it had the focus.
    mSignInButton->setDefault(true);
    mWorkOfflineButton = new QPushButton(QStringLiteral("Work Offline"));
    mWorkOfflineButton->setObjectName(QStringLiteral("workOfflineButton"));
    mWorkOfflineButton->setAutoDefault(false);

    auto* form = new QFormLayout;
    auto* userLabel = new QLabel(QStringLiteral("User name:"));
    userLabel->setObjectName(QStringLiteral("userLabel"));
    auto* passLabel = new QLabel(QStringLiteral("Password:"));
    passLabel->setObjectName(QStringLiteral("passLabel"));
    form->addRow(userLabel, mUserField);
    form->addRow(passLabel, mPassField);
    form->addRow(QString(), mAutoSignIn);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mStatus, 1);
    buttons->addWidget(mWorkOfflineButton);
    buttons->addWidget(mSignInButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(mSignInButton, &QPushButton::clicked, this, [this] { Guarded([this] { signIn(); }); });
    connect(mWorkOfflineButton, &QPushButton::clicked, this, [this] { Guarded([this] { workOffline(); }); });
}

// Does not stop the modal loop: the window must stay up to show a status or take another password
// until EndModal() is called.
void MCCorvelSignInDialogController::signIn() { mDialog->SignIn(); }

// Tells the dialog first and stops the loop second. If WorkOffline() throws, Stop() is not reached
// and the window stays open. The code 0 sets this ending apart from the 1 of EndModal().
void MCCorvelSignInDialogController::workOffline()
{
    mDialog->WorkOffline();
    MCModalStack::Stop(*this, 0);
}

// Qt comes here for Escape and for the window's close box. The enabled state of the Work Offline
// button doubles as the sign that no sign-in is running, so EnableWorkOffline(false) also blocks
// closing. QDialog::reject() is not called; the modal stack ends the window.
void MCCorvelSignInDialogController::reject()
{
    // While a sign-in runs the window stays; its answer ends it.
    if (mWorkOfflineButton->isEnabled())
        Guarded([this] { workOffline(); });
}

MCCorvelSignInDialog::MCCorvelSignInDialog(bool toAdd)
    : mController(std::make_unique<MCCorvelSignInDialogController>(this, toAdd))
{
}

MCCorvelSignInDialog::~MCCorvelSignInDialog()
{
    // The typed password goes with the window.
    mController->passField()->clear();
    mController->close();
}

void MCCorvelSignInDialog::RunModal()
{
    // Must come before the next line, which does not return until the window is finished.
    LoadSettings();
    MCModalStack::RunModal(*mController);
}

// Ends the loop that RunModal() is waiting in. RunModal() drops the code, so its caller cannot
// tell from it how the window ended.
void MCCorvelSignInDialog::EndModal() { MCModalStack::Stop(*mController, 1); }

std::string MCCorvelSignInDialog::GetUserName() const { return FromQt(mController->userField()->text()); }
std::string MCCorvelSignInDialog::GetPassword() const { return FromQt(mController->passField()->text()); }
bool MCCorvelSignInDialog::IsAutoSignIn() const { return mController->autoSignIn()->isChecked(); }
void MCCorvelSignInDialog::SetUserName(const std::string& name) { mController->userField()->setText(ToQt(name)); }
void MCCorvelSignInDialog::SetPassword(const std::string& password)
{
    mController->passField()->setText(ToQt(password));
}
void MCCorvelSignInDialog::SetAutoSignIn(bool on) { mController->autoSignIn()->setChecked(on); }
void MCCorvelSignInDialog::SetStatus(const std::string& status) { mController->status()->setText(ToQt(status)); }
void MCCorvelSignInDialog::EnableSignIn(bool on) { mController->signInButton()->setEnabled(on); }
void MCCorvelSignInDialog::EnableWorkOffline(bool on) { mController->workOfflineButton()->setEnabled(on); }
void MCCorvelSignInDialog::EnableUserName(bool on) { mController->userField()->setEnabled(on); }
void MCCorvelSignInDialog::EnablePassword(bool on) { mController->passField()->setEnabled(on); }
void MCCorvelSignInDialog::EnableAutoSignIn(bool on) { mController->autoSignIn()->setEnabled(on); }

// Qt ignores setFocus() on a disabled widget, so after a failed attempt EnablePassword(true) has
// to come before this call. The window is activated as well, because keys go to the active window.
void MCCorvelSignInDialog::FocusPassword()
{
    mController->activateWindow();
    mController->passField()->setFocus();
}

void MCCorvelSignInDialog::FocusUserName()
{
    mController->activateWindow();
    mController->userField()->setFocus();
}

// The dialog lives on the stack for just this call, which works because RunModal() blocks; the
// typed password is cleared as it goes out of scope.
void MCCorvelSignInDialogFactory::ShowSignIn()
{
    MCCorvelSignInDialog dialog(false);
    dialog.RunModal();
}

void MCCorvelSignInDialogFactory::ShowSignInToAdd()
{
    MCCorvelSignInDialog dialog(true);
    dialog.RunModal();
}

void MCCorvelSignInDialogFactory::Install() { SetInstance(std::make_unique<MCCorvelSignInDialogFactory>()); }
