/*
 * Implements the commands on a project's saved versions: showing the history, opening a version,
 * making one current, and changing its draft name and comment. All but the first are send
 * commands: BuildRequest makes the request, and HandleReply acts on the answer after checking that
 * it belongs to the same action and that its body was accepted. The commands share MQCorvelMgr,
 * which supplies the user name and password and holds the project and version lists that a
 * successful change refreshes.
 */
#include "Common/Cloud/MQCorvelVersionCommands.h"

#include "Common/Cloud/CorvelProjectInfo.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelVersionHistoryDialog.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQPlatformDocument.h"
#include "Common/Framework/MQWindow.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <algorithm>
#include <charconv>

namespace {

// A request on one version: the project's file name and the number text.
MQCorvelData CorvelVersionRequest(const char* action, const std::string& fileName, const MQCorvelVersion& version)
{
    const MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    MQCorvelData request(manager.GetUserName(), manager.GetPassword(), action, "");
    request.AddHeader(MQCorvel::kFilename, fileName);
    request.AddHeader(MQCorvel::kFileVersion, version.GetVersion());
    return request;
}

// -1 for text that is no decimal number.
long long CorvelVersionNumberOf(const std::string& text)
{
    // The whole text must be used up: "12" gives 12, while "12a", an empty text and a number too
    // large for the type give -1.
    long long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

} // namespace

// Show the history window.

MQCorvelShowVersionHistoryCommand::MQCorvelShowVersionHistoryCommand(MQTelaDocument* document)
{
    // For no document, or one that is not a project copy, the name stays empty, and Update then
    // keeps the command disabled.
    if (document && document->IsCorvelProjectCopy())
        mFileName = document->GetDocumentName().str();
}

bool MQCorvelShowVersionHistoryCommand::Execute()
{
    // Without a factory or a window nothing is shown, and the command still returns true.
    if (MQCorvelVersionHistoryDialogFactory* factory = MQCorvelVersionHistoryDialogFactory::GetInstance())
        if (MQCorvelVersionHistoryDialog* window = factory->GetDialog())
            window->Show(mFileName);
    return true;
}

bool MQCorvelShowVersionHistoryCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(!mFileName.empty() && MQCorvelMgr::GetInstance().IsSignedIn() &&
                    !MQCorvelSendCommand::HasPendingRequests());
    return true;
}

// Download a version.

MQCorvelDownloadVersionCommand::MQCorvelDownloadVersionCommand(std::string name, std::string fileName,
                                                               MQCorvelVersion version)
    : MQCorvelSendCommand(std::move(name)), mFileName(std::move(fileName)), mVersion(std::move(version))
{
}

MQCorvelData MQCorvelDownloadVersionCommand::BuildRequest()
{
    return CorvelVersionRequest(MQCorvel::kDownloadAtVersionRequest, mFileName, mVersion);
}

// Sets a status only for a refused body; after an accepted one, OnFileDownloaded has to report how
// it went.
void MQCorvelDownloadVersionCommand::HandleReply()
{
    if (!IsReplyTo(MQCorvel::kDownloadAtVersionRequest))
        return;
    const std::string& body = GetReplyData().GetBody();
    if (MQCorvel::IsAcceptedBody(body))
        OnFileDownloaded(body);
    else
        SetStatus(GetFailureStatus());
}

// Open a version read-only.

void MQCorvelOpenVersionCommand::Start(const std::string& fileName, const MQCorvelVersion& version)
{
    (new MQCorvelOpenVersionCommand(MQCorvel::kOpeningVersion, fileName, version))->Send();
}

// File name "Plan", version "3" and draft name "Final" give "Plan v.#3 Final (Read Only)"; an
// empty draft name leaves no double space.
std::string MQCorvelOpenVersionCommand::ReadOnlyTitle(const std::string& fileName, const std::string& version,
                                                      const std::string& draftName)
{
    std::string title = fileName + " v.#" + version;
    if (!draftName.empty())
        title += " " + draftName;
    return title + " (Read Only)";
}

void MQCorvelOpenVersionCommand::OnFileDownloaded(const std::string& contents)
{
    SetStatus(OpenReadOnly(contents) ? MQCorvel::kVersionOpened : GetFailureStatus());
}

bool MQCorvelOpenVersionCommand::OpenReadOnly(const std::string& contents)
{
    // The service's bytes pass the native reader's checks before any
    // document is made of them.
    MQApp* app = MQApp::Instance();
    if (!app || MQXMLDocumentFactory::WhyRefused(contents) != MQXMLDocumentFactory::Refusal::kNone)
        return false;
    MQPlatformDocument* opened = app->OpenDocumentFromXML(contents);
    if (!opened)
        return false;
    opened->SetTitle(MQString(ReadOnlyTitle(GetFileName(), GetVersionNumber(), GetDraftName())));
    // A document without a window still counts as opened.
    if (MQWindow* window = opened->GetWindow())
        window->Show();
    return true;
}

// Set as current.

MQCorvelSetAsCurrentCommand::MQCorvelSetAsCurrentCommand(MQCorvelVersion version, std::string fileName,
                                                         std::string draftName, std::string versionComment)
    : MQCorvelSendCommand(MQCorvel::kSettingAsCurrent), mVersion(std::move(version)), mFileName(std::move(fileName)),
      mDraftName(std::move(draftName)), mVersionComment(std::move(versionComment))
{
}

void MQCorvelSetAsCurrentCommand::Start(const std::string& fileName, const MQCorvelVersion& version,
                                        const std::string& draftName, const std::string& versionComment)
{
    (new MQCorvelSetAsCurrentCommand(version, fileName, draftName, versionComment))->Send();
}

MQCorvelData MQCorvelSetAsCurrentCommand::BuildRequest()
{
    MQCorvelData request = CorvelVersionRequest(MQCorvel::kSetCurrentVersionRequest, mFileName, mVersion);
    request.AddHeader(MQCorvel::kVersionComment, mVersionComment);
    request.AddHeader(MQCorvel::kDraftName, mDraftName);
    return request;
}

void MQCorvelSetAsCurrentCommand::HandleReply()
{
    if (!IsReplyTo(MQCorvel::kSetCurrentVersionRequest))
        return;
    // After a refusal neither list is touched and the project is not downloaded again.
    if (!MQCorvel::IsAcceptedBody(GetReplyData().GetBody())) {
        SetStatus(MQCorvel::kErrorSettingAsCurrent);
        return;
    }
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    manager.UpdateVersionList(mFileName);
    // The reply carries the new project list in a header. The manager takes it in before
    // ReloadProject asks it for the project.
    manager.ParseProjectList(GetReplyData().GetHeader(MQCorvel::kProjectList));
    SetStatus(MQCorvel::kSetAsCurrentDone);
    ReloadProject();
}

void MQCorvelSetAsCurrentCommand::ReloadProject() { MQCorvelMgr::GetInstance().GetProject(mFileName).Download(); }

// Draft name and comment.

MQCorvelSetDraftNameAndCommentCommand::MQCorvelSetDraftNameAndCommentCommand(std::string fileName,
                                                                             MQCorvelVersion version,
                                                                             std::string draftName,
                                                                             std::string versionComment)
    : MQCorvelSendCommand(MQCorvel::kModifyingDraftName), mFileName(std::move(fileName)), mVersion(std::move(version)),
      mDraftName(std::move(draftName)), mVersionComment(std::move(versionComment))
{
}

MQCorvelData MQCorvelSetDraftNameAndCommentCommand::BuildRequest()
{
    MQCorvelData request = CorvelVersionRequest(MQCorvel::kSetDraftNameRequest, mFileName, mVersion);
    // mVersion still has the draft name and comment from before the change and supplies only the
    // number; the new texts travel in these headers.
    request.AddHeader(MQCorvel::kVersionComment, mVersionComment);
    request.AddHeader(MQCorvel::kDraftName, mDraftName);
    return request;
}

void MQCorvelSetDraftNameAndCommentCommand::HandleReply()
{
    if (!IsReplyTo(MQCorvel::kSetDraftNameRequest))
        return;
    if (!MQCorvel::IsAcceptedBody(GetReplyData().GetBody())) {
        SetStatus(MQCorvel::kFailedToModifyDraftName);
        return;
    }
    SetStatus(MQCorvel::kDraftNameModified);
    // Must come before the lists are refreshed: the title is decided by comparing mVersion, which
    // has the old texts, with the version list as it was before the change.
    UpdateTitleIfCurrent();
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    manager.UpdateVersionList(mFileName);
    manager.ParseProjectList(GetReplyData().GetHeader(MQCorvel::kProjectList));
}

void MQCorvelSetDraftNameAndCommentCommand::UpdateTitleIfCurrent()
{
    // The open copy's title shows the current version's draft name, or,
    // while that is empty, the newest draft name before it.
    const MQCorvelVersionList versions = MQCorvelMgr::GetInstance().GetVersionList();
    if (versions.empty())
        return;
    const MQCorvelVersion& current = versions.front();
    // Equality covers all four fields, so a current version whose draft name or comment has
    // changed since the command was made does not match here.
    if (current == mVersion) {
        UpdateDocumentTitle();
        return;
    }
    // The current version has a draft name of its own, so a change to an older one does not show
    // in the title.
    if (!current.GetDraftName().empty())
        return;
    const long long changed = CorvelVersionNumberOf(mVersion.GetVersion());
    const long long newest = CorvelVersionNumberOf(current.GetVersion());
    // Also ends here when either number did not parse, as that gives -1. Past this point newest is
    // greater than changed, so the loop below is sure to reach it.
    if (changed < 0 || newest <= changed)
        return;
    // The list is newest first: each version is found by its number, not
    // its place.
    for (long long k = changed + 1;; ++k) {
        // Every version between the changed one and the current one had an empty draft name, so
        // the changed name is the one to show. With 3 changed, 5 current and both 4 and 5 unnamed,
        // k passes 4 and stops here at 5.
        if (k == newest) {
            UpdateDocumentTitle();
            return;
        }
        const auto entry = std::find_if(versions.begin(), versions.end(), [k](const MQCorvelVersion& version) {
            return CorvelVersionNumberOf(version.GetVersion()) == k;
        });
        // A named version in between is nearer to the current one and keeps the title: had 4 a
        // draft name, a change to 3 would end here. A gap in the numbers also leaves the title
        // alone.
        if (entry == versions.end() || !entry->GetDraftName().empty())
            return;
    }
}

// Does nothing when the project has no open document; the change on the service stands either way.
void MQCorvelSetDraftNameAndCommentCommand::UpdateDocumentTitle()
{
    MQTelaDocument* open = nullptr;
    if (MQCorvelMgr::FindOpenProjectDocument(mFileName, &open))
        MQCorvelMgr::SetDocumentTitle(*open, mDraftName);
}
