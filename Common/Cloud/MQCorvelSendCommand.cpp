#include "Common/Cloud/MQCorvelSendCommand.h"

#include "Common/Cloud/CorvelProjectInfo.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSocket.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotifyMainThread.h"

#include <openssl/crypto.h>

#include <iostream>

namespace {

// Touched on the main thread only.
int sPending = 0;

} // namespace

MQCorvelSendCommand::MQCorvelSendCommand(std::string name)
    : mNotifier(MQNotifyMainThreadFactory::GetInstance()->Create(this)), mName(std::move(name))
{
}

MQCorvelSendCommand::~MQCorvelSendCommand() = default;

bool MQCorvelSendCommand::HasPendingRequests() { return sPending != 0; }

int MQCorvelSendCommand::PendingRequests() { return sPending; }

bool MQCorvelSendCommand::IsReplyTo(const char* requestAction) const
{
    return mReply.GetAction() == MQCorvel::ResponseFor(requestAction);
}

void MQCorvelSendCommand::Send()
{
    ++sPending;
    PostSent();
    BeforeSend();
    MQCorvelSocketFactory::GetInstance()->StartRequest(
        MQCorvelMgr::GetInstance().GetTarget(), BuildRequest(),
        [this](MQCorvelSocket* socket) { OnSocketDone(socket); });
}

void MQCorvelSendCommand::OnSocketDone(MQCorvelSocket* socket)
{
    if (socket) {
        mReply = *socket->GetReply();
    } else {
        // Made here, so it carries nothing of the request.
        mReply = MQCorvelData();
        mReply.AddHeader(MQCorvel::kAction, MQCorvel::kCannotConnect);
    }
    mNotifier->Notify();
}

void MQCorvelSendCommand::ConnectionFailed()
{
    mStatus = MQCorvel::kCouldNotConnect;
    MQCorvelMgr::GetInstance().HandleConnectionFailure();
}

void MQCorvelSendCommand::PostSent()
{
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(MQString(MQCorvel::kCommandSent),
                                                                      MQString(mName));
}

void MQCorvelSendCommand::PostStatus()
{
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(MQString(MQCorvel::kCommandComplete),
                                                                      MQString(mStatus));
}

void MQCorvelSendCommand::Notify(const MQNotification&)
{
    // Nothing may leave through the main loop; the command ends either way.
    try {
        if (mReply.GetAction() == MQCorvel::kCannotConnect)
            ConnectionFailed();
        else
            HandleReply();
    } catch (const std::exception& error) {
        std::cerr << "Cloud command \"" << mName << "\" failed: " << error.what() << '\n';
    }
    if (sPending > 0)
        --sPending;
    try {
        PostStatus();
        AfterReply();
    } catch (const std::exception& error) {
        std::cerr << "Cloud command \"" << mName << "\" failed: " << error.what() << '\n';
    }
    delete this;
}

MQCorvelSignInCommand::MQCorvelSignInCommand(std::string userName, std::string password)
    : MQCorvelSendCommand(MQCorvel::kSigningIn), mUserName(std::move(userName)), mPassword(std::move(password))
{
}

MQCorvelSignInCommand::~MQCorvelSignInCommand()
{
    if (!mPassword.empty())
        OPENSSL_cleanse(mPassword.data(), mPassword.size());
}

void MQCorvelSignInCommand::Start(const std::string& userName, const std::string& password)
{
    (new MQCorvelSignInCommand(userName, password))->Send();
}

MQCorvelData MQCorvelSignInCommand::BuildRequest()
{
    return MQCorvelData(mUserName, mPassword, MQCorvel::kLoginRequest, "");
}

void MQCorvelSignInCommand::HandleReply()
{
    if (!IsReplyTo(MQCorvel::kLoginRequest) || GetReplyData().GetBody() != MQCorvel::kYes) {
        SetStatus(MQCorvel::kInvalidLogin);
        return;
    }
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    manager.SetCredentials(mUserName, mPassword);
    SetStatus(MQCorvel::kSignedInSuccessfully);
    manager.ParseProjectList(GetReplyData().GetHeader(MQCorvel::kProjectList));
    CheckOpenCorvelProjects();
}
