/*
 * Takes an open document from the menu item to a cloud project of its own. The commands bring up
 * the sheet, signing the user in first where needed; the sheet's Add checks title and name, then
 * hands copies of its fields to a CorvelAddDocumentSend. That request uploads the document's text
 * and, on a yes, moves the document into the project folder, stores its record and takes over the
 * service's project list. HandleReply leaves its result in the status, and AfterReply reads it
 * there to decide whether the sheet must come back.
 */
#include "Common/Cloud/MQCorvelAddCommand.h"

#include "Common/Cloud/MQCorvelLocalCopy.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSignInDialog.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocClosePreventer.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <iostream>

namespace MQCorvel {

// "Plan" gives "Plan.mqx". Nothing is checked here, so "a/b" would give "a/b.mqx"; Add tests both
// the title and the result before using them.
std::string ProjectFileNameForTitle(std::string_view title) { return std::string(title) + ".mqx"; }

// Built from kTitleForbidden, the same constant IsTitleInvalid searches, so the text shown and the
// rule applied cannot drift apart.
std::string InvalidTitleText()
{
    std::string text = "Title cannot be empty or contain any of the characters:\n";
    for (const char forbidden : kTitleForbidden) {
        text += ' ';
        text += forbidden;
    }
    return text;
}

// Both places count: a listed project may have no copy here, and a copy may lie in the folder
// without being listed. A name that yields no copy path and is not listed comes out as free, so
// the caller has to check the name's form first.
bool IsProjectNameTaken(std::string_view fileName)
{
    if (MQCorvelMgr::GetInstance().HasProject(fileName))
        return true;
    const MQFileSpec copy = CorvelCopySpec(fileName);
    return !copy.IsEmpty() && copy.Exists();
}

} // namespace MQCorvel

namespace {

void ShowCorvelAddAlert(const std::string& message, const std::string& informative, int style)
{
    ShowAlert(MQString(message), MQString(informative), kMQButtonsOK, MQDialogType::GetConstant(style), nullptr,
              MQString(), MQString());
}

// Shared by the sheet, before anything is sent, and by the request, after the service's reply, so
// a clash reads the same either way.
void ShowFileExists()
{
    ShowCorvelAddAlert(MQCorvel::kFileAlreadyExists, MQCorvel::kFileAlreadyExistsText,
                       MQDialogType::kInformationalStyle);
}

} // namespace

// The commands.

bool MQCorvelAddCommand::Execute()
{
    if (MQCorvelAddDialogFactory* sheets = MQCorvelAddDialogFactory::GetInstance(); sheets && mDocument)
        sheets->ShowAddDialog(mDocument);
    return true;
}

bool MQCorvelAddCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(mDocument && !mDocument->IsCorvelProjectCopy() && !MQCorvelSendCommand::HasPendingRequests());
    return true;
}

bool MQCorvelSignInToAddCommand::Execute()
{
    if (MQCorvelSignInDialogFactory* signIn = MQCorvelSignInDialogFactory::GetInstance())
        signIn->ShowSignInToAdd();
    // The manager is asked again because the dialog returns no result here. The sheet depends on
    // the sign-in being finished when ShowSignInToAdd returns.
    if (MQCorvelMgr::GetInstance().IsSignedIn())
        MQCorvelAddCommand::Execute();
    return true;
}

// The request.

CorvelAddDocumentSend::CorvelAddDocumentSend(MQTelaDocument* document, std::string fileName, std::string draftName,
                                             std::string versionComment)
    : MQCorvelSendCommand(MQCorvel::kAddingProject), mDocument(document), mFileName(std::move(fileName)),
      mDraftName(std::move(draftName)), mVersionComment(std::move(versionComment)),
      mCloseGuard(std::make_shared<MQDocClosePreventer>(document))
{
}

CorvelAddDocumentSend::~CorvelAddDocumentSend() = default;

MQCorvelData CorvelAddDocumentSend::BuildRequest()
{
    std::string text;
    if (std::unique_ptr<MQXMLDocument> writer = MQXMLDocumentFactory::Get().CreateForDocument(*mDocument))
        text = writer->WriteToMemory();
    const MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    MQCorvelData request(manager.GetUserName(), manager.GetPassword(), MQCorvel::kAddDocumentRequest, std::move(text));
    request.AddHeader(MQCorvel::kFilename, mFileName);
    request.AddHeader(MQCorvel::kDraftName, mDraftName);
    request.AddHeader(MQCorvel::kVersionComment, mVersionComment);
    return request;
}

void CorvelAddDocumentSend::HandleReply()
{
    // A reply to some other request changes nothing: the document stays where it is and the status
    // keeps its earlier text.
    if (!IsReplyTo(MQCorvel::kAddDocumentRequest))
        return;
    const MQCorvelData& reply = GetReplyData();
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    // A copy already in the folder is never written over, even when the
    // service took the name.
    const MQFileSpec copy = MQCorvel::CorvelCopySpec(mFileName);
    // The sheet's own check was made before the upload, and the list or the folder may have
    // changed since. All four cases share one status, the one that makes AfterReply reopen the
    // sheet.
    if (reply.GetBody() != MQCorvel::kYes || manager.HasProject(mFileName) || copy.IsEmpty() || copy.Exists()) {
        SetStatus(MQCorvel::kErrorAddingProject);
        return;
    }
    // The move can throw, so it comes before the record, the title and the list: a failure leaves
    // no record for a copy that was not made. Its status differs from kErrorAddingProject, so the
    // sheet does not reopen.
    try {
        mDocument->MoveToFile(copy);
    } catch (const MQException& error) {
        std::cerr << "Adding \"" << mFileName << "\" failed: " << error.what() << '\n';
        SetStatus(MQCorvel::kCouldNotMoveProject);
        return;
    }
    CorvelProjectPrefs(MQString(mFileName))
        .SetInStep(MQString(reply.GetHeader(MQCorvel::kFileID)), reply.GetIntHeader(MQCorvel::kFileVersion),
                   MQString(mDraftName));
    // Posted after the move and the record, so an observer that looks at the document or its
    // record finds the new state.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged);
    MQCorvelMgr::SetDocumentTitle(*mDocument, mDraftName);
    SetStatus(MQCorvel::kProjectAdded);
    // The list comes with the same reply and needs no second request. It must be parsed after the
    // HasProject test above, since it can already name this project and the test would then refuse
    // it.
    manager.ParseProjectList(reply.GetHeader(MQCorvel::kProjectList));
    ShowAddedAlert();
}

void CorvelAddDocumentSend::ShowAddedAlert()
{
    // "Plan.mqx" has its last dot at 4, which leaves "Plan"; a name without a dot is shown whole.
    const std::size_t dot = mFileName.rfind('.');
    const std::string project = dot == std::string::npos ? mFileName : mFileName.substr(0, dot);
    ShowCorvelAddAlert("\"" + project + "\" Added Successfully",
                       "You can now access \"" + project + "\" through the Marrowquill Connect Project window.",
                       MQDialogType::kWarningStyle);
}

// Acts on a refused or clashing name alone. The document pointer is still good for the reopened
// sheet because mCloseGuard lives as long as this request.
void CorvelAddDocumentSend::AfterReply()
{
    if (GetStatus() != MQCorvel::kErrorAddingProject)
        return;
    ShowFileExistsAlert();
    ReopenAddSheet();
}

void CorvelAddDocumentSend::ShowFileExistsAlert() { ShowFileExists(); }

void CorvelAddDocumentSend::ReopenAddSheet()
{
    if (MQCorvelAddDialogFactory* sheets = MQCorvelAddDialogFactory::GetInstance())
        sheets->ShowAddDialogFilled(mDocument, mDraftName, mVersionComment);
}

// The sheet.

MQCorvelAddDialog::~MQCorvelAddDialog() = default;

void MQCorvelAddDialog::Init()
{
    const std::string name = mDocument ? mDocument->GetDocumentName().str() : std::string();
    // Cuts at the last dot only: "Report.v2.mqx" proposes "Report.v2", whose remaining dot
    // IsTitleInvalid then rejects. Without a document the proposal is empty.
    const std::size_t dot = name.rfind('.');
    SetProjectTitle(dot == std::string::npos ? name : name.substr(0, dot));
    FocusProjectTitle();
}

// Looks at the title as typed, before the extension is added, because the dot of ".mqx" is itself
// a forbidden character.
bool MQCorvelAddDialog::IsTitleInvalid() const
{
    const std::string title = GetProjectTitle();
    return title.empty() || title.find_first_of(MQCorvel::kTitleForbidden) != std::string::npos;
}

bool MQCorvelAddDialog::Add()
{
    const std::string fileName = MQCorvel::ProjectFileNameForTitle(GetProjectTitle());
    // The name becomes a path here and on the service: one plain component.
    if (IsTitleInvalid() || !CorvelProjectPrefs::IsProjectFileName(fileName)) {
        ShowCorvelAddAlert(MQCorvel::kInvalidProjectTitle, MQCorvel::InvalidTitleText(),
                           MQDialogType::kInformationalStyle);
        FocusProjectTitle();
        return false;
    }
    // Comes after the form check, since IsProjectNameTaken can report an unusable name as free.
    if (MQCorvel::IsProjectNameTaken(fileName)) {
        ShowFileExists();
        FocusProjectTitle();
        return false;
    }
    (new CorvelAddDocumentSend(mDocument, fileName, GetDraftName(), GetComment()))->Send();
    // True means sent, not added. The reply comes later, and a refusal then opens a sheet again
    // through the factory.
    return true;
}

MQCorvelAddDialogFactory::~MQCorvelAddDialogFactory() = default;
