// The chat window: a floating tool window with the transcript, the chat
// entry, the other participants, the room key and the shared script's
// name, a sound switch and the button that is "Refresh" for the holder and
// "Edit" for the others. What it shows comes from the transcript; what its
// buttons do goes through the chat dialog's actions.
#pragma once

#include "Common/Collaboration/MQCollabChatController.h"
#include "Common/Collaboration/MQCollabChatTranscript.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

class MCCollabChatWindow;

class MCCollabChatDialog : public MQCollabChatDialog {
public:
    explicit MCCollabChatDialog(std::weak_ptr<MQCollabChatController> chat);
    ~MCCollabChatDialog() override;

    void OpenSession(bool guest, const std::string& roomID) override;
    void ShowWindow() override;
    void SetScriptName(const std::string& name) override;
    void SetUserName(const std::string& name) override;
    void ShowPacket(const MQCollabPacket& packet) override;
    bool CanClose() override;
    void ShowChatMessage(const MQCollabPacket& packet) override;
    void ShowStatus(const MQCollabPacket& packet) override;
    void ShowBroadcastMessage(const MQCollabPacket& packet) override;
    void UpdateUserList(const std::map<std::uint64_t, MQCollabUser>& users) override;
    void SetActiveUserName(const std::string& name) override;
    void SetRoomName(const std::string& room) override;

    MCCollabChatWindow* GetWindow() const { return mWindow; }
    const MQCollabChatTranscript& GetTranscript() const { return mTranscript; }
    // "yes" while this copy holds control, as the window shows it.
    const std::string& GetActiveUser() const { return mActiveUser; }
    QString GetSecondButtonText() const;
    bool IsSoundOn() const { return mSoundOn; }
    void ToggleSound();

private:
    void Redraw();
    void Attention();

    QPointer<MCCollabChatWindow> mWindow;
    MQCollabChatTranscript mTranscript;
    std::string mActiveUser = "no";
    std::string mActiveUserName;
    bool mSoundOn = true;
};

// The window itself; its close asks the dialog.
class MCCollabChatWindow : public QWidget {
public:
    explicit MCCollabChatWindow(MCCollabChatDialog& dialog);

    QTextEdit* transcript = nullptr;
    QLineEdit* entry = nullptr;
    QListWidget* users = nullptr;
    QLabel* room = nullptr;
    QLabel* script = nullptr;
    QPushButton* sound = nullptr;
    QPushButton* second = nullptr;
    MCCollabChatDialog* dialog = nullptr;
    bool editMode = false;

protected:
    void closeEvent(QCloseEvent* event) override;
};
