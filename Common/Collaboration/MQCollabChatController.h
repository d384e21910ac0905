// The chat side of a session: the chat window's controller. It turns the
// window's actions into packets for the session controller, announces this
// user's leaving, hands control back and shows what the session tells it;
// the window itself comes from the collaboration factory.
#pragma once

#include "Common/Collaboration/MQCollabValues.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class MQCollabChatController;
class MQCollabController;

// The platform half of the chat window. It holds its chat controller
// weakly: after the session has ended the window's actions do nothing.
class MQCollabChatDialog {
public:
    explicit MQCollabChatDialog(std::weak_ptr<MQCollabChatController> chat = {});
    MQCollabChatDialog(const MQCollabChatDialog&) = delete;
    MQCollabChatDialog& operator=(const MQCollabChatDialog&) = delete;
    virtual ~MQCollabChatDialog();
    // Loads the window, hidden, for a guest or the host.
    virtual void OpenSession(bool guest, const std::string& roomID) = 0;
    virtual void ShowWindow() = 0;
    virtual void SetScriptName(const std::string& name) = 0;
    virtual void SetUserName(const std::string& name) = 0;
    // A packet of a kind the window has no line for ("disconn", "cnclJoin").
    virtual void ShowPacket(const MQCollabPacket& packet) = 0;
    // Asks whether the window may close while a session runs.
    virtual bool CanClose() { return AskToClose(); }
    virtual void ShowChatMessage(const MQCollabPacket& packet);
    virtual void ShowStatus(const MQCollabPacket& packet);
    virtual void ShowBroadcastMessage(const MQCollabPacket& packet);
    virtual void UpdateUserList(const std::map<std::uint64_t, MQCollabUser>& users);
    virtual void SetActiveUserName(const std::string& name);
    virtual void SetRoomName(const std::string& room);
    virtual void ScriptShared();

    // The window's actions.
    void PostChat(const std::string& text);
    // True when the window may close: at once without a connected session,
    // else when the user confirms leaving it.
    bool AskToClose();
    // "Refresh": with control, asks and serves the script again; without
    // control nothing is asked or sent.
    void StartSession();
    void RequestControl();

    std::shared_ptr<MQCollabChatController> GetChatController() const { return mChat.lock(); }
    void SetChatController(std::weak_ptr<MQCollabChatController> chat) { mChat = std::move(chat); }

private:
    std::weak_ptr<MQCollabChatController> mChat;
};

class MQCollabChatController : public MQCollabPacketHandler,
                               public std::enable_shared_from_this<MQCollabChatController> {
public:
    MQCollabChatController(MQCollabController& controller, std::string userName);
    ~MQCollabChatController() override;

    // Asks the collaboration factory for the window's platform half.
    virtual void CreateDialog();
    virtual void OpenSession(bool guest, const std::string& roomID);
    virtual void ShowWindow();
    virtual void SetScriptName(const std::string& name);
    virtual void SetUserName(const std::string& name);
    virtual void SetActiveUserName(const std::string& name);
    // Shares the script once more before control goes back.
    virtual void ControlGranted();
    // "disconn" with this user's name and whether it owns the script.
    virtual void AnnounceLeaving();
    virtual bool CanClose();
    // The window's actions, as packets for the session controller.
    virtual void PostChat(const std::string& text);
    virtual void RequestControl();
    virtual void StartSession();
    void Disconnect() { AnnounceLeaving(); }
    // The session told the window's user list or script changed.
    virtual void RefreshUserList();
    virtual void DocumentReceived();
    bool IsConnected() const;
    bool HasControl() const;
    // The chat-side packets: "chat", "status", "sessEnd", "roomName"; any
    // other kind is shown as it is.
    void ReceivedPacket(const MQCollabPacket& packet) override;

    MQCollabChatDialog* GetDialog() const { return mDialog.get(); }
    // Replaces the window half (tests and the factory's callers).
    void SetDialog(std::unique_ptr<MQCollabChatDialog> dialog);
    MQCollabController& GetController() const { return mController; }
    const std::string& GetUserName() const { return mUserName; }
    const std::string& GetScriptName() const { return mScriptName; }
    const std::string& GetActiveUserName() const { return mActiveUserName; }

private:
    MQCollabController& mController;
    std::string mUserName;
    std::string mScriptName;
    std::string mActiveUserName;
    std::unique_ptr<MQCollabChatDialog> mDialog;
};
