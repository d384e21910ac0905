#include "Common/Cloud/MQCorvelSaveCommand.h"

#include "Common/Cloud/MQCorvelAddCommand.h"
#include "Common/Cloud/MQCorvelCommands.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelVersionCommands.h"
#include "Common/Cloud/MQSaveWithCommentDlg.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <memory>

MQCorvelSaveCommand::MQCorvelSaveCommand(MQTelaDocument* document) : MQSaveDocumentCommand(document) {}

MQCorvelSaveCommand::MQCorvelSaveCommand(MQTelaDocument* document, std::string versionComment, std::string draftName)
    : MQSaveDocumentCommand(document), mVersionComment(std::move(versionComment)), mDraftName(std::move(draftName))
{
}

bool MQCorvelSaveCommand::Execute()
{
    auto* document = dynamic_cast<MQTelaDocument*>(GetDocument());
    if (!document)
        return true;
    // A copy that did not reach the disk is not sent either; the save has
    // told the user why.
    if (!MQSaveDocumentCommand::Execute())
        return true;
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    if (!manager.IsSignedIn()) {
        const CorvelProjectInfo project = manager.GetProject(document->GetDocumentName().str());
        const MQFileSpec file = document->GetFileSpec();
        if (!file.IsEmpty() && file.Exists())
            manager.UpdateProject(project.GetFileName(), MQFile(file).GetModificationDateText(),
                                  project.GetDraftName());
    }
    if (!document->IsCorvelProjectCopy())
        return true;
    if (manager.IsSignedIn()) {
        MQCorvelSendSaveCommand::Start(document, mVersionComment, mDraftName);
        return true;
    }
    CorvelProjectPrefs(MQString(document->GetFileSpec().GetName())).SetModified(true);
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(MQString(MQCorvel::kCommandComplete),
                                                                      MQString(MQCorvel::kProjectSavedLocally));
    return true;
}

bool MQCorvelSaveCommand::Update(const MQCommandUIObject& item)
{
    auto* document = dynamic_cast<MQTelaDocument*>(GetDocument());
    item.SetEnabled(document && document->IsModified() && !MQCorvelSendCommand::HasPendingRequests());
    if (const std::string title = MQStringResource(kStrCorvelSave).GetString(); !title.empty())
        item.SetTitle(MQString(title));
    return true;
}

bool MQCorvelSaveAsCommand::Execute()
{
    // The sheet asks for the comment and draft name, then saves.
    if (MQCorvelSaveWithCommentDialogFactory* sheets = MQCorvelSaveWithCommentDialogFactory::GetInstance())
        sheets->CreateSaveDialog(mDocument)->Show();
    return true;
}

bool MQCorvelSaveAsCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(MQCorvelMgr::GetInstance().IsSignedIn() && !MQCorvelSendCommand::HasPendingRequests());
    if (const std::string title = MQStringResource(kStrCorvelSaveAs).GetString(); !title.empty())
        item.SetTitle(MQString(title));
    return true;
}

void InstallCorvelDocumentCommands()
{
    MQTelaDocument::SetProjectCommandMaker([](MQTelaDocument& document, MQCommandID id) {
        if (id == MQCommandIDs::kSave)
            return MQCommand(std::make_shared<MQCorvelSaveCommand>(&document));
        if (id == MQCommandIDs::kSaveAs)
            return MQCommand(std::make_shared<MQCorvelSaveAsCommand>(&document));
        if (id == MQCorvelCommandIDs::kAddProject) {
            if (MQCorvelMgr::GetInstance().IsSignedIn())
                return MQCommand(std::make_shared<MQCorvelAddCommand>(&document));
            return MQCommand(std::make_shared<MQCorvelSignInToAddCommand>(&document));
        }
        if (id == MQCorvelCommandIDs::kVersionHistory)
            return MQCommand(std::make_shared<MQCorvelShowVersionHistoryCommand>(&document));
        return MQCommand();
    });
}
