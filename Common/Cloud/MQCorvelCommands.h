// The project requests: download the current file, save a new version,
// delete a project, fetch a project's version list. Each is made with new
// through its Start and deletes itself after its reply.
#pragma once

#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelVersion.h"
#include "Common/Foundation/MQMessage.h"
#include "Common/Foundation/MQString.h"

#include <functional>
#include <memory>
#include <string>

class MQProgressDialog;
class MQTelaDocument;

// Fetches a project's current file. A body that is no project file is
// refused and the local copy stays as it was; otherwise the copy is
// replaced, then its record stored, then the completion runs.
class MQCorvelDownloadFileCommand : public MQCorvelSendCommand {
public:
    // The file's bytes and the service's name for it.
    using Completion = std::function<void(const std::string& contents, const std::string& fileName)>;
    using Failure = std::function<void()>;

    static void Start(const std::string& fileID, const std::string& fileName, Completion completion,
                      Failure failure);
    ~MQCorvelDownloadFileCommand() override;

    // Shows the progress window first.
    void Send() override;

protected:
    MQCorvelDownloadFileCommand(std::string fileID, std::string fileName, Completion completion, Failure failure);
    MQCorvelData BuildRequest() override;
    void ConnectionFailed() override;
    void HandleReply() override;

private:
    std::string mFileID;
    std::string mFileName;
    Completion mCompletion;
    Failure mFailure;
    std::unique_ptr<MQProgressDialog> mProgress;
};

// What a successful upload tells the project window: it arrives as the
// ordinary "Corvel Command Complete" with "Project saved successfully".
class MQCorvelSavingDocumentSuccessMessage : public MQMessage {
public:
    MQCorvelSavingDocumentSuccessMessage(std::string fileName, std::string saveDate, std::string draftName);

    const MQString& GetName() const override;
    MQString GetParameter() const override;
    const std::string& GetFileName() const { return mFileName; }
    const std::string& GetSaveDate() const { return mSaveDate; }
    const std::string& GetDraftName() const { return mDraftName; }

private:
    std::string mFileName;
    std::string mSaveDate;
    std::string mDraftName;
};

// Uploads a saved project copy as a new version. The record stays marked
// modified unless the service accepted the version.
class MQCorvelSendSaveCommand : public MQCorvelSendCommand {
public:
    // The document must stay open until the reply (not owned).
    static void Start(MQTelaDocument* document, const std::string& versionComment, const std::string& draftName);
    ~MQCorvelSendSaveCommand() override;

protected:
    MQCorvelSendSaveCommand(MQTelaDocument* document, std::string versionComment, std::string draftName);
    MQCorvelData BuildRequest() override;
    void ConnectionFailed() override;
    void HandleReply() override;
    void PostStatus() override;

private:
    MQTelaDocument* mDocument;
    std::string mVersionComment;
    std::string mDraftName;
    std::unique_ptr<MQCorvelSavingDocumentSuccessMessage> mSuccess;
};

// Asks the service to mark a project deleted, then removes its local copy
// and takes over the service's project list.
class MQCorvelDeleteCommand : public MQCorvelSendCommand {
public:
    explicit MQCorvelDeleteCommand(std::string fileName);

protected:
    MQCorvelData BuildRequest() override;
    void HandleReply() override;

private:
    std::string mFileName;
};

// Fetches a project's versions into a list that outlives the command.
class MQCorvelUpdateVersionListCommand : public MQCorvelSendCommand {
public:
    static void Start(const std::string& fileID, MQCorvelVersionList* destination);

protected:
    MQCorvelUpdateVersionListCommand(std::string fileID, MQCorvelVersionList* destination);
    MQCorvelData BuildRequest() override;
    void HandleReply() override;

private:
    std::string mFileID;
    MQCorvelVersionList* mDestination;
};
