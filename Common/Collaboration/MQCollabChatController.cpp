#include "Common/Collaboration/MQCollabChatController.h"

#include "Common/Collaboration/MQCollabController.h"
#include "Common/Framework/MQCollabFactory.h"

MQCollabChatDialog::~MQCollabChatDialog() = default;

MQCollabChatController::MQCollabChatController(MQCollabController& controller, std::string userName)
    : mController(controller), mUserName(std::move(userName))
{
}

MQCollabChatController::~MQCollabChatController() = default;

void MQCollabChatController::CreateDialog()
{
    if (MQCollabFactory* factory = MQCollabFactory::GetInstance())
        mDialog.reset(factory->CreateChatDialog(shared_from_this()));
}

void MQCollabChatController::OpenSession(bool guest, const std::string& roomID)
{
    if (mDialog)
        mDialog->OpenSession(guest, roomID);
}

void MQCollabChatController::ShowWindow()
{
    if (mDialog)
        mDialog->ShowWindow();
}

void MQCollabChatController::SetScriptName(const std::string& name)
{
    mScriptName = name;
    if (mDialog)
        mDialog->SetScriptName(RemoveExtension(name));
}

void MQCollabChatController::SetUserName(const std::string& name)
{
    mUserName = name;
    if (mDialog)
        mDialog->SetUserName(name);
}

void MQCollabChatController::ControlGranted()
{
    mController.ReceivedPacket(MQCollabPacket(MQCollabKind::kSessionStart, MQCollabDestination::kOthers));
}

void MQCollabChatController::AnnounceLeaving()
{
    MQCollabPacket leaving(MQCollabKind::kDisconnect, MQCollabDestination::kOthers);
    MQNetworkPacket::PackPayload(leaving, mUserName, mController.HasControl());
    mController.ReceivedPacket(leaving);
}

bool MQCollabChatController::CanClose() { return !mDialog || mDialog->CanClose(); }

void MQCollabChatController::ReceivedPacket(const MQCollabPacket& packet)
{
    if (mDialog)
        mDialog->ShowPacket(packet);
}
