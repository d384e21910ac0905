// The cloud commands that belong to no document: sign in or out, show or
// hide the project window, open the project window. All are disabled while
// a cloud request is pending.
#pragma once

#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandImp.h"


namespace MQCorvelCommandIDs {
inline constexpr MQCommandID kSignInOut = 1680;
inline constexpr MQCommandID kShowHideProjects = 1681;
inline constexpr MQCommandID kOpenProject = 1682;
} // namespace MQCorvelCommandIDs

inline constexpr int kStrCorvelShowProjects = 61598;
inline constexpr int kStrCorvelHideProjects = 61599;
inline constexpr int kStrCorvelSignIn = 61600;
inline constexpr int kStrCorvelSignOut = 61601;

// Signs in when no one is (the sign-in dialog), otherwise signs out at once.
class MQCorvelSignInOutCommand : public MQCommandImp {
public:
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

// Shows the project window, or hides it when it is showing.
class MQCorvelCommand : public MQCommandImp {
public:
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

class MQOpenCorvelProjectCommand : public MQCommandImp {
public:
    bool Execute() override;
    bool Update(const MQCommandUIObject& item) override;
};

// The sign-in dialog first when no one is signed in and it is still
// offered, then the project window whatever came of it.
void ShowCorvelProjectWindow();

// The command of one of those numbers; an empty command for any other.
MQCommand CreateCorvelMenuCommand(MQCommandID id);
