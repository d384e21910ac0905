/*
 * Turns the buttons of the sign-in dialog into a request, and the request's result back into
 * dialog state. SignIn disables the controls and starts the command; the answer comes later as a
 * notification to Notify, which either lets the user try again through ShowError or stores the
 * preferences and closes the dialog through OnSignedIn.
 */
#include "Common/Cloud/MQCorvelSignInDialog.h"

#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPreference.h"

MQCorvelSignInDialogFactory::~MQCorvelSignInDialogFactory() = default;

MQCorvelSignInDialog::MQCorvelSignInDialog()
{
    MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQCorvel::kCommandComplete));
}

MQCorvelSignInDialog::~MQCorvelSignInDialog()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

void MQCorvelSignInDialog::LoadSettings()
{
    const MQPreference preferences;
    bool remember = false;
    MQString name;
    preferences.GetBool(MQString(kPrefCorvelAutoSignIn), remember);
    preferences.GetString(MQString(kPrefCorvelUsername), name);
    // The user name gets the focus as the fallback; it moves on to the password only when a
    // remembered name has been filled in.
    FocusUserName();
    SetAutoSignIn(remember);
    if (remember) {
        SetUserName(name.str());
        if (!name.empty())
            FocusPassword();
    }
}

void MQCorvelSignInDialog::EnableAll(bool on)
{
    EnableSignIn(on);
    EnableWorkOffline(on);
    EnableUserName(on);
    EnablePassword(on);
    EnableAutoSignIn(on);
}

void MQCorvelSignInDialog::SignIn()
{
    // The controls stay off until ShowError turns them on again; success leaves them off, since
    // the dialog then closes.
    EnableAll(false);
    SetStatus(MQCorvel::kConnecting);
    MQCorvelSignInCommand::Start(GetUserName(), GetPassword());
}

void MQCorvelSignInDialog::WorkOffline() { MQCorvelMgr::GetInstance().SetPromptSignIn(false); }

void MQCorvelSignInDialog::Notify(const MQNotification& notification)
{
    if (notification.GetName() != MQString(MQCorvel::kCommandComplete))
        return;
    const std::string status = notification.GetParameter().str();
    // Any other status changes nothing, so the dialog keeps waiting with its controls as they are.
    if (status == MQCorvel::kCouldNotConnect)
        ShowError(MQCorvel::kUnableToConnect);
    else if (status == MQCorvel::kInvalidLogin)
        ShowError(MQCorvel::kInvalidLogin);
    else if (status == MQCorvel::kSignedInSuccessfully)
        OnSignedIn();
}

void MQCorvelSignInDialog::ShowError(const std::string& text)
{
    SetStatus(text);
    EnableAll(true);
    FocusPassword();
}

void MQCorvelSignInDialog::OnSignedIn()
{
    const MQPreference preferences;
    const bool remember = IsAutoSignIn();
    preferences.SetBool(MQString(kPrefCorvelAutoSignIn), remember);
    if (remember) {
        preferences.SetString(MQString(kPrefCorvelUsername), MQString(GetUserName()));
    } else {
        // With the box off, what an earlier sign-in stored is deleted too, not just left
        // unwritten.
        preferences.Remove(MQString(kPrefCorvelUsername));
        preferences.Remove(MQString(kPrefCorvelPassword));
    }
    EndModal();
}
