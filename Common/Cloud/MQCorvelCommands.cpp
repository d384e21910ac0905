/*
 * Carries out the download, save, delete and version list requests for cloud projects. In each,
 * BuildRequest adds the user's credentials and the headers that identify the project, and
 * HandleReply judges the reply before acting on it and leaves the outcome as status text or, for a
 * successful save, as a message object. Download and save share the CorvelProjectPrefs record kept
 * under the file name: a save marks it modified before sending, and an accepted reply or a
 * finished download puts it back in step. Delete replaces the manager's project list instead.
 */
#include "Common/Cloud/MQCorvelCommands.h"

#include "Common/Cloud/CorvelProjectInfo.h"
#include "Common/Cloud/MQCorvelLocalCopy.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQProgressDialog.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <iostream>

// Download.

MQCorvelDownloadFileCommand::MQCorvelDownloadFileCommand(std::string fileID, std::string fileName,
                                                         Completion completion, Failure failure)
    : MQCorvelSendCommand(MQCorvel::kDownloadingProject), mFileID(std::move(fileID)), mFileName(std::move(fileName)),
      mCompletion(std::move(completion)), mFailure(std::move(failure))
{
}

// Defined here, where MQProgressDialog is a complete type: the unique_ptr member must be able to
// delete it, and the header only declares the class.
MQCorvelDownloadFileCommand::~MQCorvelDownloadFileCommand() = default;

void MQCorvelDownloadFileCommand::Start(const std::string& fileID, const std::string& fileName,
                                        Completion completion, Failure failure)
{
    (new MQCorvelDownloadFileCommand(fileID, fileName, std::move(completion), std::move(failure)))->Send();
}

// The window has to exist before the base class starts the exchange. Without a dialog factory
// mProgress stays null and the download runs without a window.
void MQCorvelDownloadFileCommand::Send()
{
    if (MQDialogFactory* dialogs = MQDialogFactory::GetInstance())
        mProgress = dialogs->NewProgressDialogWithMessage(MQString("Downloading " + mFileName), false, {});
    MQCorvelSendCommand::Send();
}

MQCorvelData MQCorvelDownloadFileCommand::BuildRequest()
{
    const MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    MQCorvelData request(manager.GetUserName(), manager.GetPassword(), MQCorvel::kOpenFileRequest, "");
    request.AddHeader(MQCorvel::kFileID, mFileID);
    return request;
}

// The progress window goes first so that it does not stand beside whatever mFailure shows. The
// callback runs before the base class takes over, and no member is used after that.
void MQCorvelDownloadFileCommand::ConnectionFailed()
{
    mProgress.reset();
    if (mFailure)
        mFailure();
    MQCorvelSendCommand::ConnectionFailed();
}

// A refused body or a failed write is told through the status alone; mFailure belongs to a lost
// connection. Both cases return before the record and the completion, so neither ever describes a
// file that was not stored.
void MQCorvelDownloadFileCommand::HandleReply()
{
    mProgress.reset();
    if (!IsReplyTo(MQCorvel::kOpenFileRequest))
        return;
    const MQCorvelData& reply = GetReplyData();
    // A refusal or a damaged file must not cost the user the copy they have.
    if (!MQCorvel::IsProjectDocument(reply.GetBody())) {
        SetStatus(MQCorvel::kErrorDownloading);
        return;
    }
    try {
        MQCorvel::WriteCorvelCopy(mFileName, reply.GetBody());
    } catch (const MQException& error) {
        std::cerr << "Downloading \"" << mFileName << "\" failed: " << error.what() << '\n';
        SetStatus(MQCorvel::kErrorDownloading);
        return;
    }
    // Stored after the write, so a write that throws leaves the old record as it was. It is kept
    // under mFileName, the name the copy was written to, not the name in the reply.
    CorvelProjectPrefs(MQString(mFileName))
        .SetInStep(MQString(mFileID), reply.GetIntHeader(MQCorvel::kFileVersion),
                   MQString(reply.GetHeader(MQCorvel::kDraftName)));
    // Runs before the success status is set, with the copy and its record already in place, so the
    // completion may open the file.
    if (mCompletion)
        mCompletion(reply.GetBody(), reply.GetHeader(MQCorvel::kFilename));
    SetStatus(MQCorvel::kProjectDownloaded);
}

// Save.

MQCorvelSavingDocumentSuccessMessage::MQCorvelSavingDocumentSuccessMessage(std::string fileName, std::string saveDate,
                                                                           std::string draftName)
    : mFileName(std::move(fileName)), mSaveDate(std::move(saveDate)), mDraftName(std::move(draftName))
{
}

const MQString& MQCorvelSavingDocumentSuccessMessage::GetName() const
{
    // Static because the method returns a reference, which must stay valid after the call.
    static const MQString name(MQCorvel::kCommandComplete);
    return name;
}

MQString MQCorvelSavingDocumentSuccessMessage::GetParameter() const
{
    return MQString(MQCorvel::kProjectSavedSuccessfully);
}

MQCorvelSendSaveCommand::MQCorvelSendSaveCommand(MQTelaDocument* document, std::string versionComment,
                                                 std::string draftName)
    : MQCorvelSendCommand(MQCorvel::kSavingProject), mDocument(document), mVersionComment(std::move(versionComment)),
      mDraftName(std::move(draftName))
{
}

MQCorvelSendSaveCommand::~MQCorvelSendSaveCommand() = default;

void MQCorvelSendSaveCommand::Start(MQTelaDocument* document, const std::string& versionComment,
                                    const std::string& draftName)
{
    (new MQCorvelSendSaveCommand(document, versionComment, draftName))->Send();
}

MQCorvelData MQCorvelSendSaveCommand::BuildRequest()
{
    std::string text;
    if (std::unique_ptr<MQXMLDocument> writer = MQXMLDocumentFactory::Get().CreateForDocument(*mDocument))
        text = writer->WriteToMemory();
    const MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    MQCorvelData request(manager.GetUserName(), manager.GetPassword(), MQCorvel::kSaveDocumentRequest, std::move(text));
    // The document's name is the key to the record, so the document has to be the project copy
    // itself; its file ID and version are read from there.
    const std::string name = mDocument->GetDocumentName().str();
    // The copy differs from the service's until the service takes it.
    CorvelProjectPrefs record{MQString(name)};
    // Set before the exchange, so a lost connection or a refusal needs no clean-up: the mark
    // simply stays until SetInStep in HandleReply.
    record.SetModified(true);
    request.AddHeader(MQCorvel::kFilename, name);
    request.AddHeader(MQCorvel::kFileID, record.GetFileID().str());
    // The version this copy is based on, not the one to be made. With the record at 4 the header
    // says 4; if the service accepts and answers 5, HandleReply stores 5.
    request.AddHeader(MQCorvel::kFileVersion, static_cast<int>(record.GetVersion()));
    request.AddHeader(MQCorvel::kVersionComment, mVersionComment);
    request.AddHeader(MQCorvel::kDraftName, mDraftName);
    return request;
}

// Tells the user at once, then leaves the rest to the base class. The record keeps its modified
// mark, so the changes still count as not uploaded.
void MQCorvelSendSaveCommand::ConnectionFailed()
{
    MQCorvelMgr::ShowConnectionLost();
    MQCorvelSendCommand::ConnectionFailed();
}

void MQCorvelSendSaveCommand::HandleReply()
{
    if (!IsReplyTo(MQCorvel::kSaveDocumentRequest))
        return;
    const MQCorvelData& reply = GetReplyData();
    if (reply.GetBody() != MQCorvel::kYes) {
        SetStatus(MQCorvel::kCouldNotSaveOnServer);
        return;
    }
    // Names and version are taken from the reply, so the record updated is the one for the file
    // the service says it saved.
    const std::string fileName = reply.GetHeader(MQCorvel::kFilename);
    const std::string draftName = reply.GetHeader(MQCorvel::kDraftName);
    CorvelProjectPrefs record{MQString(fileName)};
    // The file ID is read from the record and written back unchanged; a new version alters just
    // the version number and the draft name.
    record.SetInStep(record.GetFileID(), reply.GetIntHeader(MQCorvel::kFileVersion), MQString(draftName));
    // Takes the place of a SetStatus call: PostStatus sees that mSuccess is set and sends this
    // message instead of the status text.
    mSuccess = std::make_unique<MQCorvelSavingDocumentSuccessMessage>(fileName, reply.GetHeader(MQCorvel::kFileSaveDate),
                                                                      draftName);
    // The document is looked up by name among the open ones rather than taken from mDocument, and
    // the title changes only if one is found.
    MQTelaDocument* open = nullptr;
    if (MQCorvelMgr::FindOpenProjectDocument(fileName, &open))
        MQCorvelMgr::SetDocumentTitle(*open, draftName);
}

void MQCorvelSendSaveCommand::PostStatus()
{
    if (!mSuccess) {
        MQCorvelSendCommand::PostStatus();
        return;
    }
    // The notification gets a plain pointer to a message this command owns, so a receiver must
    // copy what it wants to keep before the command is gone.
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(mSuccess.get(), nullptr));
}

// Delete.

MQCorvelDeleteCommand::MQCorvelDeleteCommand(std::string fileName)
    : MQCorvelSendCommand(MQCorvel::kDeletingProject), mFileName(std::move(fileName))
{
}

MQCorvelData MQCorvelDeleteCommand::BuildRequest()
{
    const MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    MQCorvelData request(manager.GetUserName(), manager.GetPassword(), MQCorvel::kMarkDeletedRequest, "");
    request.AddHeader(MQCorvel::kFilename, mFileName);
    return request;
}

void MQCorvelDeleteCommand::HandleReply()
{
    const MQCorvelData& reply = GetReplyData();
    // Tested before the kind of reply, so without a yes neither the local file nor the project
    // list is touched.
    if (reply.GetBody() != MQCorvel::kYes) {
        SetStatus(MQCorvel::kErrorDeletingOnServer);
        return;
    }
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    if (IsReplyTo(MQCorvel::kMarkDeletedRequest)) {
        // Looked up before the new list is parsed below, because that list may no longer hold the
        // project and its file could not be found through it.
        const CorvelProjectInfo project = manager.GetProject(mFileName);
        // Success is assumed first and replaced if the file cannot be removed. A project without a
        // usable file name has nothing to remove and keeps the success status.
        SetStatus(MQCorvel::kProjectDeleted);
        const MQFileSpec file = project.GetFile();
        if (!file.IsEmpty() && !MQDirectory(file.GetDirectorySpec()).DeleteEntry(file.GetName()))
            SetStatus(MQCorvel::kCouldNotDeleteLocalFile);
    }
    // Reached even when the local file could not be deleted: the service has accepted, so its list
    // holds regardless.
    manager.ParseProjectList(reply.GetHeader(MQCorvel::kProjectList));
}

// Versions.

MQCorvelUpdateVersionListCommand::MQCorvelUpdateVersionListCommand(std::string fileID,
                                                                   MQCorvelVersionList* destination)
    : MQCorvelSendCommand(MQCorvel::kUpdatingVersionList), mFileID(std::move(fileID)), mDestination(destination)
{
}

void MQCorvelUpdateVersionListCommand::Start(const std::string& fileID, MQCorvelVersionList* destination)
{
    (new MQCorvelUpdateVersionListCommand(fileID, destination))->Send();
}

MQCorvelData MQCorvelUpdateVersionListCommand::BuildRequest()
{
    const MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    MQCorvelData request(manager.GetUserName(), manager.GetPassword(), MQCorvel::kUpdateVersionListRequest, "");
    request.AddHeader(MQCorvel::kFileID, mFileID);
    return request;
}

// A reply to another request leaves the destination list as it was. The pointer is used without a
// null test, so Start has to be given a real list.
void MQCorvelUpdateVersionListCommand::HandleReply()
{
    if (!IsReplyTo(MQCorvel::kUpdateVersionListRequest))
        return;
    ParseCorvelVersionList(*mDestination, GetReplyData().GetBody());
    // Set after the list is filled, so whoever reacts to this status can read the versions
    // straight away.
    SetStatus(MQCorvel::kVersionListUpdated);
}
