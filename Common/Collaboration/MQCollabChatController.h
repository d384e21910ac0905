// The chat side of a session: the chat window's controller. It announces
// this user's leaving, hands control back and shows what the session tells
// it; the window itself comes from the collaboration factory.
#pragma once

#include "Common/Collaboration/MQCollabValues.h"

#include <memory>
#include <string>

class MQCollabController;

// The platform half of the chat window.
class MQCollabChatDialog {
public:
    virtual ~MQCollabChatDialog();
    // Loads the window, hidden, for a guest or the host.
    virtual void OpenSession(bool guest, const std::string& roomID) = 0;
    virtual void ShowWindow() = 0;
    virtual void SetScriptName(const std::string& name) = 0;
    virtual void SetUserName(const std::string& name) = 0;
    virtual void ShowPacket(const MQCollabPacket& packet) = 0;
    // Asks whether the window may close while a session runs.
    virtual bool CanClose() = 0;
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
    // Shares the script once more before control goes back.
    virtual void ControlGranted();
    // "disconn" with this user's name and whether it holds control.
    virtual void AnnounceLeaving();
    virtual bool CanClose();
    void ReceivedPacket(const MQCollabPacket& packet) override;

    MQCollabController& GetController() const { return mController; }
    const std::string& GetUserName() const { return mUserName; }
    const std::string& GetScriptName() const { return mScriptName; }

private:
    MQCollabController& mController;
    std::string mUserName;
    std::string mScriptName;
    std::unique_ptr<MQCollabChatDialog> mDialog;
};
