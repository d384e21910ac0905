// The sign-in dialog's platform-independent half: it starts the sign-in
// request, follows its result through "Corvel Command Complete", and keeps
// the remembered user name (never the password). The platform half shows
// the controls and runs the modal session.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQObserver.h"

#include <string>

inline constexpr const char* kPrefCorvelAutoSignIn = "Corvel Auto Sign In";
inline constexpr const char* kPrefCorvelUsername = "Corvel Username";

namespace MQCorvel {

inline constexpr const char* kConnecting = "Connecting...";
inline constexpr const char* kUnableToConnect = "Unable to connect";

} // namespace MQCorvel

class MQCorvelSignInDialog : private MQObserver {
public:
    MQCorvelSignInDialog();
    ~MQCorvelSignInDialog() override;

    // Loads the settings, then runs until signed in or offline.
    virtual void RunModal() = 0;
    virtual void EndModal() = 0;
    virtual std::string GetUserName() const = 0;
    virtual std::string GetPassword() const = 0;
    virtual bool IsAutoSignIn() const = 0;
    virtual void SetUserName(const std::string& name) = 0;
    virtual void SetPassword(const std::string& password) = 0;
    virtual void SetAutoSignIn(bool on) = 0;
    virtual void SetStatus(const std::string& status) = 0;
    virtual void EnableSignIn(bool on) = 0;
    virtual void EnableWorkOffline(bool on) = 0;
    virtual void EnableUserName(bool on) = 0;
    virtual void EnablePassword(bool on) = 0;
    virtual void EnableAutoSignIn(bool on) = 0;
    virtual void FocusPassword() = 0;
    virtual void FocusUserName() = 0;

    // The remembered name when the box was on; the focus where typing goes.
    void LoadSettings();
    // The Sign In button: the controls wait, the request starts.
    void SignIn();
    // The Work Offline button: no sign-in is offered until the next one.
    void WorkOffline();

private:
    void Notify(const MQNotification& notification) override;
    void ShowError(const std::string& text);
    void OnSignedIn();
    void EnableAll(bool on);
};

class MQCorvelSignInDialogFactory : public MQAbstractSingleton<MQCorvelSignInDialogFactory> {
public:
    ~MQCorvelSignInDialogFactory() override;
    // Each runs a dialog modally and returns when it has closed; the outcome
    // is the manager's signed-in state.
    virtual void ShowSignIn() = 0;
    virtual void ShowSignInToAdd() = 0;
};
