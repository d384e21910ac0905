// The cloud client's state, on the main thread: where the service is, who
// is signed in. The password lives in memory only and is wiped when the
// user signs out; it is never stored or logged.
#pragma once

#include "Common/Cloud/CorvelProjectInfo.h"
#include "Common/Cloud/MQCorvelSocket.h"

#include <string>
#include <vector>

inline constexpr const char* kPrefCorvelHost = "Corvel Host";
inline constexpr const char* kPrefCorvelPort = "Corvel Port";
inline constexpr const char* kPrefCorvelCAFile = "Corvel CA File";
// Never written; removed wherever an older build left it.
inline constexpr const char* kPrefCorvelPassword = "Corvel Password";

class MQCorvelMgr {
public:
    static MQCorvelMgr& GetInstance();

    // Reads the service's settings; drops any stored password.
    void LoadSettings();
    const MQCorvel::Target& GetTarget() const { return mTarget; }

    const std::string& GetUserName() const { return mUserName; }
    const std::string& GetPassword() const { return mPassword; }
    // What the sign-in dialog was given; an empty name forgets both.
    void SetCredentials(const std::string& userName, const std::string& password);
    bool IsSignedIn() const { return mSignedIn; }
    // After a "yes" to the sign-in, with the service's project list text.
    void SignedIn(const std::string& projectList);

    // Replaces the list with the service's lines (CR or LF apart); a line
    // whose file name could not name a local copy is skipped. Posts
    // "Project list updated".
    void ParseProjectList(std::string_view value);
    const std::vector<CorvelProjectInfo>& GetProjects() const { return mProjects; }
    // The first listed project of that file name; an empty record (no
    // server version) when none is.
    CorvelProjectInfo GetProject(std::string_view fileName) const;
    bool HasProject(std::string_view fileName) const;

    // Immediate; wipes the password and tells everyone once.
    void SignOut();
    // A command could not reach the service: a signed-in user is signed out.
    void HandleConnectionFailure();

    // Back to the state at start, for tests.
    void Reset();

private:
    MQCorvelMgr() = default;
    void ForgetPassword();

    MQCorvel::Target mTarget;
    std::string mUserName;
    std::string mPassword;
    std::vector<CorvelProjectInfo> mProjects;
    bool mSignedIn = false;
};
