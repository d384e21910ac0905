// The base of every request to the cloud project service. A command is made
// with new, started with Send, and deletes itself once its reply has been
// dispatched on the main thread; nobody may use it after Send.
#pragma once

#include "Common/Cloud/MQCorvelData.h"
#include "Common/Foundation/MQObserver.h"

#include <memory>
#include <string>

class MQCorvelSocket;
class MQNotifyMainThread;

namespace MQCorvel {

inline constexpr const char* kCommandSent = "Corvel Command Sent";
inline constexpr const char* kCommandComplete = "Corvel Command Complete";
inline constexpr const char* kProjectListUpdated = "Project list updated";
inline constexpr const char* kSignedOutNotification = "Forced or manual sign out of corvel";

inline constexpr const char* kCouldNotConnect = "Could not connect";
inline constexpr const char* kConnectionError = "Connection error. Please try again.";
inline constexpr const char* kSigningIn = "Signing in";
inline constexpr const char* kSignedInSuccessfully = "Signed in successfully";
inline constexpr const char* kInvalidLogin = "Invalid username or password";
inline constexpr const char* kSignedOutSuccessfully = "Signed out successfully";
inline constexpr const char* kSavingProject = "Saving project";
inline constexpr const char* kProjectSavedSuccessfully = "Project saved successfully";
inline constexpr const char* kProjectSavedLocally = "Project saved locally";
inline constexpr const char* kCouldNotSaveOnServer = "Could not save project on server";
inline constexpr const char* kDownloadingProject = "Downloading project";
inline constexpr const char* kProjectDownloaded = "Project downloaded";
inline constexpr const char* kDeletingProject = "Deleting project";
inline constexpr const char* kProjectDeleted = "Project deleted successfully";
inline constexpr const char* kCouldNotDeleteLocalFile = "Could not delete local file";
inline constexpr const char* kErrorDeletingOnServer = "Error deleting project on server";
inline constexpr const char* kUpdatingVersionList = "Updating version list";
inline constexpr const char* kVersionListUpdated = "Version list updated";

} // namespace MQCorvel

class MQCorvelSendCommand : public MQObserver {
public:
    explicit MQCorvelSendCommand(std::string name);
    ~MQCorvelSendCommand() override;
    MQCorvelSendCommand(const MQCorvelSendCommand&) = delete;
    MQCorvelSendCommand& operator=(const MQCorvelSendCommand&) = delete;

    // On the main thread once the exchange has ended.
    void Notify(const MQNotification& notification) override;
    // Counts the request as pending, announces it and starts the exchange.
    virtual void Send();

    // Cloud actions are disabled while this is true.
    static bool HasPendingRequests();
    static int PendingRequests();

protected:
    virtual void BeforeSend() {}
    virtual MQCorvelData BuildRequest() = 0;
    // On the worker thread: takes the reply over and hands back.
    virtual void OnSocketDone(MQCorvelSocket* socket);
    virtual void ConnectionFailed();
    virtual void HandleReply() = 0;
    virtual void PostSent();
    virtual void PostStatus();
    virtual void AfterReply() {}

    const MQCorvelData& GetReplyData() const { return mReply; }
    // Whether the reply answers this request action.
    bool IsReplyTo(const char* requestAction) const;
    void SetStatus(std::string status) { mStatus = std::move(status); }
    const std::string& GetStatus() const { return mStatus; }

private:
    MQCorvelData mReply;
    std::shared_ptr<MQNotifyMainThread> mNotifier;
    std::string mName;
    std::string mStatus = MQCorvel::kConnectionError;
};

// Signs in with what the user typed. The password stays in this object
// until the service accepts it; then only the manager keeps it.
class MQCorvelSignInCommand : public MQCorvelSendCommand {
public:
    static void Start(const std::string& userName, const std::string& password);
    ~MQCorvelSignInCommand() override;

protected:
    MQCorvelSignInCommand(std::string userName, std::string password);
    MQCorvelData BuildRequest() override;
    void HandleReply() override;

private:
    std::string mUserName;
    std::string mPassword;
};
