#include "Common/Cloud/MQCorvelMgr.h"

#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/CorvelProjectPrefs.h"

#include <openssl/crypto.h>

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
}

void MQCorvelMgr::SignedIn(const std::string& projectList)
{
    mSignedIn = true;
    ParseProjectList(projectList);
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

void MQCorvelMgr::SignOut()
{
    ForgetPassword();
    const bool wasSignedIn = mSignedIn;
    mSignedIn = false;
    if (wasSignedIn)
        MQNotificationCenter::GetInstance().PostNotification(MQCorvel::kSignedOutNotification);
}

void MQCorvelMgr::HandleConnectionFailure()
{
    if (mSignedIn)
        SignOut();
}

void MQCorvelMgr::Reset()
{
    ForgetPassword();
    *this = MQCorvelMgr();
}
