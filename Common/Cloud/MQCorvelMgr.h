// The cloud client's state, on the main thread: where the service is, who
// is signed in, the user's projects and the versions last asked for. The
// password lives in memory only and is wiped when the user signs out; it is
// never stored or logged.
#pragma once

#include "Common/Cloud/CorvelProjectInfo.h"
#include "Common/Cloud/MQCorvelSocket.h"
#include "Common/Cloud/MQCorvelVersion.h"

#include <string>
#include <vector>

class MQDocument;
class MQTelaDocument;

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
    const std::string& GetHost() const { return mTarget.host; }
    const std::string& GetPort() const { return mTarget.port; }
    void SetHost(std::string host) { mTarget.host = std::move(host); }

    const std::string& GetUserName() const { return mUserName; }
    const std::string& GetPassword() const { return mPassword; }
    // What the service accepted: the user is signed in (an empty name signs
    // no one in and keeps no password).
    void SetCredentials(const std::string& userName, const std::string& password);
    bool IsSignedIn() const { return !mUserName.empty(); }
    // Whether the project window offers to sign in first.
    bool GetPromptSignIn() const { return mPromptSignIn; }
    void SetPromptSignIn(bool prompt) { mPromptSignIn = prompt; }

    // Replaces the list with the service's lines (CR or LF apart); a line
    // whose file name could not name a local copy is skipped. Posts
    // "Project list updated".
    void ParseProjectList(std::string_view value);
    // The list from the copies in the Corvel folder. Posts likewise.
    void ReloadLocalProjects();
    // A listed project's save date (UTC text) and draft name; posts when it
    // is listed, changes nothing otherwise.
    void UpdateProject(std::string_view fileName, std::string_view saveDate, std::string draftName);
    const std::vector<CorvelProjectInfo>& GetProjects() const { return mProjects; }
    // The first listed project of that file name; an empty record (no
    // server version) when none is.
    CorvelProjectInfo GetProject(std::string_view fileName) const;
    bool HasProject(std::string_view fileName) const;

    void OpenProject(std::string_view fileName) const;
    void DeleteProject(const std::string& fileName);
    // Fetches the project's versions into the list below.
    void UpdateVersionList(std::string_view fileName);
    const MQCorvelVersionList& GetVersionList() const { return mVersions; }
    // Asks the service at once and waits; false when it cannot be asked.
    bool FileIdExists(const std::string& fileID) const;
    // Through the installed sign-in dialog factory; nothing without one.
    void ShowSignIn();

    // Immediate; wipes the password and tells everyone.
    void SignOut();
    // A command could not reach the service: a signed-in user is signed out.
    void HandleConnectionFailure();
    // Tells the user that work goes on locally.
    static void ShowConnectionLost();

    // The open project copy of that file name.
    static bool FindOpenProjectDocument(std::string_view fileName, MQTelaDocument** document);
    // The document's name, with the draft name in parentheses when there is one.
    static void SetDocumentTitle(MQDocument& document, std::string_view draftName);

    // Back to the state at start, for tests.
    void Reset();

private:
    MQCorvelMgr() = default;
    void ForgetPassword();

    MQCorvel::Target mTarget;
    std::string mUserName;
    std::string mPassword;
    std::vector<CorvelProjectInfo> mProjects;
    MQCorvelVersionList mVersions;
    bool mPromptSignIn = true;
};

namespace MQCorvel {

inline constexpr const char* kConnectionLostText =
    "You will be signed out of Marrowquill Connect and changes will be saved locally until you sign back in.";

} // namespace MQCorvel
