#include "Common/Cloud/MQCorvelMgr.h"

#include "Common/Cloud/MQCorvelCommands.h"
#include "Common/Cloud/MQCorvelLocalCopy.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelSignInDialog.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSysObj.h"
#include "Common/Foundation/MQFileSysObjIterator.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <openssl/crypto.h>

#include <memory>

MQCorvelMgr& MQCorvelMgr::GetInstance()
{
    static MQCorvelMgr manager;
    return manager;
}

void MQCorvelMgr::LoadSettings()
{
    const MQPreference preferences;
    preferences.Remove(MQString(kPrefCorvelPassword));
    MQString host;
    MQString port(MQCorvel::kDefaultPort);
    MQString caFile;
    preferences.GetString(MQString(kPrefCorvelHost), host);
    preferences.GetString(MQString(kPrefCorvelPort), port);
    preferences.GetString(MQString(kPrefCorvelCAFile), caFile);
    mTarget.host = host.str();
    mTarget.port = port.str().empty() ? MQCorvel::kDefaultPort : port.str();
    mTarget.caFile = caFile.str();
}

void MQCorvelMgr::ForgetPassword()
{
    if (!mPassword.empty())
        OPENSSL_cleanse(mPassword.data(), mPassword.size());
    mPassword.clear();
    mPassword.shrink_to_fit();
}

void MQCorvelMgr::SetCredentials(const std::string& userName, const std::string& password)
{
    ForgetPassword();
    mUserName = userName;
    if (!userName.empty())
        mPassword = password;
    mPromptSignIn = true;
}

void MQCorvelMgr::ParseProjectList(std::string_view value)
{
    mProjects.clear();
    std::size_t start = 0;
    while (start < value.size()) {
        std::size_t end = value.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = value.size();
        if (end > start) {
            CorvelProjectInfo info = CorvelProjectInfo::FromListLine(value.substr(start, end - start));
            if (CorvelProjectPrefs::IsProjectFileName(info.GetFileName()))
                mProjects.push_back(std::move(info));
        }
        start = end + 1;
    }
    MQNotificationCenter::GetInstance().PostNotification(MQCorvel::kProjectListUpdated);
}

void MQCorvelMgr::ReloadLocalProjects()
{
    mProjects.clear();
    const MQDirectory folder = MQCorvel::GetCorvelFolder();
    if (!folder.GetDirectorySpec().IsEmpty()) {
        const std::shared_ptr<MQFileSysObjIterator> end = folder.End();
        for (std::shared_ptr<MQFileSysObjIterator> entry = folder.GetIterator(false); !(*entry == *end); ++*entry) {
            const MQFileSysObj* object = **entry;
            if (!object || !object->IsFile() || !CorvelProjectPrefs::IsProjectFileName(object->GetName()))
                continue;
            CorvelProjectInfo info(object->GetName());
            info.SetDraftName(CorvelProjectPrefs(MQString(object->GetName())).GetDraftName().str());
            mProjects.push_back(std::move(info));
        }
    }
    MQNotificationCenter::GetInstance().PostNotification(MQCorvel::kProjectListUpdated);
}

void MQCorvelMgr::UpdateProject(std::string_view fileName, std::string_view saveDate, std::string draftName)
{
    for (CorvelProjectInfo& info : mProjects) {
        if (info.GetFileName() != fileName)
            continue;
        info.SetSaveDate(saveDate);
        info.SetDraftName(std::move(draftName));
        MQNotificationCenter::GetInstance().PostNotification(MQCorvel::kProjectListUpdated);
        return;
    }
}

CorvelProjectInfo MQCorvelMgr::GetProject(std::string_view fileName) const
{
    for (const CorvelProjectInfo& info : mProjects)
        if (info.GetFileName() == fileName)
            return info;
    return {};
}

bool MQCorvelMgr::HasProject(std::string_view fileName) const
{
    for (const CorvelProjectInfo& info : mProjects)
        if (info.GetFileName() == fileName)
            return true;
    return false;
}

void MQCorvelMgr::OpenProject(std::string_view fileName) const { GetProject(fileName).Open(); }

void MQCorvelMgr::DeleteProject(const std::string& fileName) { (new MQCorvelDeleteCommand(fileName))->Send(); }

void MQCorvelMgr::UpdateVersionList(std::string_view fileName)
{
    MQCorvelUpdateVersionListCommand::Start(GetProject(fileName).GetFileID(), &mVersions);
}

bool MQCorvelMgr::FileIdExists(const std::string& fileID) const
{
    MQCorvelData request(mUserName, mPassword, MQCorvel::kFileIDExistsRequest, "");
    request.AddHeader(MQCorvel::kFileID, fileID);
    auto answer = std::make_shared<MQWaitForSignal<bool>>(false);
    MQCorvelSocketFactory::GetInstance()->StartRequest(mTarget, std::move(request), [answer](MQCorvelSocket* socket) {
        answer->Signal(socket && socket->GetStatus() == 1 &&
                       socket->GetReply()->GetAction() == MQCorvel::ResponseFor(MQCorvel::kFileIDExistsRequest) &&
                       socket->GetReply()->GetBody() == MQCorvel::kYes);
    });
    return answer->Wait();
}

void MQCorvelMgr::ShowSignIn()
{
    if (MQCorvelSignInDialogFactory* dialogs = MQCorvelSignInDialogFactory::GetInstance())
        dialogs->ShowSignIn();
}

void MQCorvelMgr::SignOut()
{
    ForgetPassword();
    mUserName.clear();
    mPromptSignIn = false;
    MQNotificationCenter::GetInstance().PostNotification(MQCorvel::kSignedOutNotification);
}

void MQCorvelMgr::HandleConnectionFailure()
{
    if (IsSignedIn())
        SignOut();
}

void MQCorvelMgr::ShowConnectionLost()
{
    ShowAlert(MQString(MQCorvel::kConnectionLost), MQString(MQCorvel::kConnectionLostText), kMQButtonsOK,
              MQDialogType::GetConstant(MQDialogType::kInformationalStyle), nullptr, MQString(), MQString());
}

bool MQCorvelMgr::FindOpenProjectDocument(std::string_view fileName, MQTelaDocument** document)
{
    for (MQDocument* entry : MQDocument::GetOpenDocuments()) {
        auto* script = dynamic_cast<MQTelaDocument*>(entry);
        if (!script || !script->IsCorvelProjectCopy() || script->GetFileSpec().GetName() != fileName)
            continue;
        if (document)
            *document = script;
        return true;
    }
    return false;
}

void MQCorvelMgr::SetDocumentTitle(MQDocument& document, std::string_view draftName)
{
    MQString title = document.GetDocumentName();
    if (!draftName.empty())
        title = MQString(title.str() + " (" + std::string(draftName) + ")");
    document.SetTitle(title);
}

void MQCorvelMgr::Reset()
{
    ForgetPassword();
    *this = MQCorvelMgr();
}
