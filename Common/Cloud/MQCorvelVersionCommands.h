// The requests on one version of a project: download it (to open it
// read-only, or to compare it), make it the current draft, change its draft
// name and comment; and the command that shows the version history window.
// Each request names the project by its file name and the version by the
// number text the version list gave.
#pragma once

#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelVersion.h"
#include "Common/Framework/MQCommandImp.h"

#include <string>

class MQTelaDocument;

namespace MQCorvel {

inline constexpr const char* kOpeningVersion = "Opening version";
inline constexpr const char* kVersionOpened = "Version opened successfully";
inline constexpr const char* kErrorOpeningVersion = "Error opening version";
inline constexpr const char* kSettingAsCurrent = "Setting draft as current version";
inline constexpr const char* kSetAsCurrentDone = "Draft successfully set as current version";
inline constexpr const char* kErrorSettingAsCurrent = "Error setting draft as current version";
inline constexpr const char* kModifyingDraftName = "Modifying draft name and comment";
inline constexpr const char* kDraftNameModified = "Draft name and comment modified";
inline constexpr const char* kFailedToModifyDraftName = "Failed to modify draft name and comment";

} // namespace MQCorvel

class MQCorvelShowVersionHistoryCommand : public MQCommandImp {
public:
    explicit MQCorvelShowVersionHistoryCommand(std::string fileName) : mFileName(std::move(fileName)) {}
    // The document's project; none for a document that is no project copy.
    explicit MQCorvelShowVersionHistoryCommand(MQTelaDocument* document);

    bool Execute() override;
    // On for a project while signed in and no request is pending.
    bool Update(const MQCommandUIObject& item) override;

    const std::string& GetFileName() const { return mFileName; }

private:
    std::string mFileName;
};

// Fetches one version's file; the subclass decides what it becomes.
class MQCorvelDownloadVersionCommand : public MQCorvelSendCommand {
public:
    MQCorvelDownloadVersionCommand(std::string name, std::string fileName, MQCorvelVersion version);

protected:
    MQCorvelData BuildRequest() override;
    // A refusal sets the failure status; anything else is the file.
    void HandleReply() override;
    virtual std::string GetFailureStatus() const = 0;
    virtual void OnFileDownloaded(const std::string& contents) = 0;

    const std::string& GetFileName() const { return mFileName; }
    const std::string& GetVersionNumber() const { return mVersion.GetVersion(); }
    const std::string& GetDraftName() const { return mVersion.GetDraftName(); }

private:
    std::string mFileName;
    MQCorvelVersion mVersion;
};

// Opens a version as a new untitled document, titled as read-only.
class MQCorvelOpenVersionCommand : public MQCorvelDownloadVersionCommand {
public:
    static void Start(const std::string& fileName, const MQCorvelVersion& version);

    // "Pilot.mqx v.#3 Second (Read Only)".
    static std::string ReadOnlyTitle(const std::string& fileName, const std::string& version,
                                     const std::string& draftName);

protected:
    using MQCorvelDownloadVersionCommand::MQCorvelDownloadVersionCommand;
    std::string GetFailureStatus() const override { return MQCorvel::kErrorOpeningVersion; }
    void OnFileDownloaded(const std::string& contents) override;
    // False, with nothing opened, for contents that are no native document.
    virtual bool OpenReadOnly(const std::string& contents);
};

// Makes an older version the current draft, then fetches the list and the
// new current file.
class MQCorvelSetAsCurrentCommand : public MQCorvelSendCommand {
public:
    static void Start(const std::string& fileName, const MQCorvelVersion& version, const std::string& draftName,
                      const std::string& versionComment);

protected:
    MQCorvelSetAsCurrentCommand(MQCorvelVersion version, std::string fileName, std::string draftName,
                                std::string versionComment);
    void BeforeSend() override {}
    MQCorvelData BuildRequest() override;
    void HandleReply() override;
    virtual void ReloadProject();

private:
    MQCorvelVersion mVersion;
    std::string mFileName;
    std::string mDraftName;
    std::string mVersionComment;
};

// Changes a version's draft name and comment; the open project is retitled
// when the version is the one its title shows.
class MQCorvelSetDraftNameAndCommentCommand : public MQCorvelSendCommand {
public:
    MQCorvelSetDraftNameAndCommentCommand(std::string fileName, MQCorvelVersion version, std::string draftName,
                                          std::string versionComment);

protected:
    MQCorvelData BuildRequest() override;
    void HandleReply() override;
    virtual void UpdateDocumentTitle();

private:
    void UpdateTitleIfCurrent();

    std::string mFileName;
    MQCorvelVersion mVersion;
    std::string mDraftName;
    std::string mVersionComment;
};
