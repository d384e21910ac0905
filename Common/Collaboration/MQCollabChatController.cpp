/*
 * Carries traffic both ways between the chat window and the session controller. A window action
 * locks the dialog's weak pointer, calls the matching chat controller method, and ends as an
 * MQCollabPacket passed to mController.ReceivedPacket. Packets from the session arrive in
 * ReceivedPacket and are handed to the dialog by kind. The chat controller owns the dialog, which
 * may be absent: names are still stored then, and calls meant for the window do nothing.
 */
#include "Common/Collaboration/MQCollabChatController.h"

#include "Common/Collaboration/MQCollabController.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

#include <iostream>

namespace {

constexpr const char* kRefreshQuestion = "Send the script to everyone again?";
constexpr const char* kRefreshExplanation =
    "Every other copy of the script is replaced by yours, as it stands now.";
constexpr const char* kLeaveQuestion = "Leave the collaboration session?";

} // namespace

MQCollabChatDialog::MQCollabChatDialog(std::weak_ptr<MQCollabChatController> chat) : mChat(std::move(chat)) {}

MQCollabChatDialog::~MQCollabChatDialog() = default;

// The three message kinds fall back to ShowPacket, so a platform window that draws them all alike
// needs to override only the pure virtual methods.
void MQCollabChatDialog::ShowChatMessage(const MQCollabPacket& packet) { ShowPacket(packet); }
void MQCollabChatDialog::ShowStatus(const MQCollabPacket& packet) { ShowPacket(packet); }
void MQCollabChatDialog::ShowBroadcastMessage(const MQCollabPacket& packet) { ShowPacket(packet); }
void MQCollabChatDialog::UpdateUserList(const std::map<std::uint64_t, MQCollabUser>&) {}
void MQCollabChatDialog::SetActiveUserName(const std::string&) {}
void MQCollabChatDialog::SetRoomName(const std::string&) {}
void MQCollabChatDialog::ScriptShared() {}

void MQCollabChatDialog::PostChat(const std::string& text)
{
    if (const auto chat = GetChatController())
        chat->PostChat(text);
}

bool MQCollabChatDialog::AskToClose()
{
    const auto chat = GetChatController();
    if (!chat)
        return true;
    // Without a running session there is nothing to confirm, but the leaving packet still goes to
    // the session controller before the window closes.
    if (!chat->IsConnected()) {
        chat->Disconnect();
        return true;
    }
    const int answer = ShowAlert(MQString(kLeaveQuestion), MQString(), kMQButtonsOKCancel,
                                 MQDialogType::GetConstant(1), nullptr, MQString("Leave"), MQString());
    if (answer != kMQAnswerOK)
        return false;
    // The weak pointer is locked again after the alert, so the answer goes to whichever controller
    // is attached by then.
    if (const auto still = GetChatController())
        still->Disconnect();
    return true;
}

void MQCollabChatDialog::StartSession()
{
    if (const auto chat = GetChatController(); chat && chat->HasControl()) {
        const int answer = ShowAlert(MQString(kRefreshQuestion), MQString(kRefreshExplanation), kMQButtonsOKCancel,
                                     MQDialogType::GetConstant(1), nullptr, MQString("Refresh"), MQString());
        if (answer == kMQAnswerOK)
            if (const auto still = GetChatController())
                still->StartSession();
    }
    // Runs on every path: after a refresh, after Cancel, and without control. An override must not
    // take it as proof that the script was sent.
    ScriptShared();
}

void MQCollabChatDialog::RequestControl()
{
    if (const auto chat = GetChatController())
        chat->RequestControl();
}

MQCollabChatController::MQCollabChatController(MQCollabController& controller, std::string userName)
    : mController(controller), mUserName(std::move(userName))
{
}

MQCollabChatController::~MQCollabChatController() = default;

void MQCollabChatController::CreateDialog()
{
    // shared_from_this needs a shared_ptr that already owns this object, so this cannot be called
    // from a constructor. Without a factory the current dialog stays in place.
    if (MQCollabFactory* factory = MQCollabFactory::GetInstance())
        SetDialog(std::unique_ptr<MQCollabChatDialog>(factory->CreateChatDialog(shared_from_this())));
}

void MQCollabChatController::SetDialog(std::unique_ptr<MQCollabChatDialog> dialog)
{
    mDialog = std::move(dialog);
    // Links the new window back to this controller, which lets a dialog built with the default
    // empty pointer work too. Names stored earlier are not sent to it here.
    if (mDialog)
        mDialog->SetChatController(weak_from_this());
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
    // The window gets the name without its extension, while GetScriptName keeps returning the name
    // as it was given.
    if (mDialog)
        mDialog->SetScriptName(RemoveExtension(name));
}

void MQCollabChatController::SetUserName(const std::string& name)
{
    mUserName = name;
    if (mDialog)
        mDialog->SetUserName(name);
}

void MQCollabChatController::SetActiveUserName(const std::string& name)
{
    mActiveUserName = name;
    if (mDialog)
        mDialog->SetActiveUserName(name);
}

void MQCollabChatController::ControlGranted()
{
    mController.ReceivedPacket(MQCollabPacket(MQCollabKind::kSessionStart, MQCollabDestination::kOthers));
}

void MQCollabChatController::AnnounceLeaving()
{
    MQCollabPacket leaving(MQCollabKind::kDisconnect, MQCollabDestination::kOthers);
    // The reader must unpack in this order: name first, then the ownership flag.
    MQNetworkPacket::PackPayload(leaving, mUserName, mController.IsDocumentOwner(0));
    mController.ReceivedPacket(leaving);
}

bool MQCollabChatController::CanClose() { return !mDialog || mDialog->CanClose(); }

void MQCollabChatController::PostChat(const std::string& text)
{
    // An empty line is dropped here, before any packet is built.
    if (text.empty())
        return;
    MQCollabPacket chat(MQCollabKind::kChat, MQCollabDestination::kEveryone);
    // Sender first, then text, the order in which MQCollabChatTranscript::AddChat unpacks them.
    MQNetworkPacket::PackPayload(chat, mUserName, text);
    mController.ReceivedPacket(chat);
}

void MQCollabChatController::RequestControl()
{
    // Two packets are sent. The status one gives the transcripts their "has requested editing
    // role" line, and the second, addressed to the others only, is the request itself.
    MQCollabPacket status(MQCollabKind::kStatus, MQCollabDestination::kEveryone);
    MQNetworkPacket::PackPayload(status, mUserName, std::string(MQCollabKind::kControlRequest));
    mController.ReceivedPacket(status);
    mController.ReceivedPacket(MQCollabPacket(MQCollabKind::kControlRequest, mUserName, MQCollabDestination::kOthers));
}

void MQCollabChatController::StartSession() { ControlGranted(); }

void MQCollabChatController::RefreshUserList()
{
    if (mDialog)
        mDialog->UpdateUserList(mController.GetUsers());
}

void MQCollabChatController::DocumentReceived()
{
    if (mDialog)
        mDialog->ScriptShared();
}

bool MQCollabChatController::IsConnected() const
{
    const auto client = mController.GetClient();
    // MQCollabClient counts as connected as soon as Connect has stored a session, before any
    // subscription, so the controller's Running state is required as well.
    return client && client->IsConnected() && mController.GetState() == MQCollabSessionState::Running;
}

bool MQCollabChatController::HasControl() const { return mController.HasControl(std::uint32_t(0)); }

void MQCollabChatController::ReceivedPacket(const MQCollabPacket& packet)
{
    if (!mDialog)
        return;
    const std::string& kind = packet.GetName();
    if (kind == MQCollabKind::kChat) {
        mDialog->ShowChatMessage(packet);
    } else if (kind == MQCollabKind::kStatus || kind == MQCollabKind::kSessionEnd) {
        // A session end goes the same way as a status, so ShowStatus must cope with both kinds.
        mDialog->ShowStatus(packet);
    } else if (kind == MQCollabKind::kBroadcastMessage) {
        mDialog->ShowBroadcastMessage(packet);
    } else if (kind == MQCollabKind::kRoomName) {
        // The payload is the bare room ID, as MQCollabClient::SetRoomID builds it, so it is not
        // unpacked.
        mDialog->SetRoomName(packet.GetPayload());
        // When this copy already has control as the room becomes known, its own user is entered as
        // the active one, both here and in the window.
        if (HasControl())
            SetActiveUserName(mController.GetUserName());
    } else {
        mDialog->ShowPacket(packet);
    }
}
