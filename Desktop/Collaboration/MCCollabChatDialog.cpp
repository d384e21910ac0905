/*
 * Connects the collaboration chat logic to a Qt tool window. Incoming packets go to the
 * transcript, which decides whether they change anything; the whole text is then redrawn from it.
 * Button presses and the entry line travel the other way, through the window's back pointer into
 * the dialog's actions. The window is reached through a QPointer and may be gone before the
 * dialog, so state is kept in the dialog and each use of the window is preceded by a null check.
 */
#include "Desktop/Collaboration/MCCollabChatDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The length is passed explicitly, so text with an embedded zero byte is not cut short there.
QString FromCore(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

MCCollabChatWindow::MCCollabChatWindow(MCCollabChatDialog& owner) : QWidget(nullptr, Qt::Tool), dialog(&owner)
{
    setWindowTitle(QStringLiteral("Collaboration"));
    setObjectName(QStringLiteral("CollabChat"));
    auto* layout = new QVBoxLayout(this);
    room = new QLabel(this);
    script = new QLabel(this);
    transcript = new QTextEdit(this);
    transcript->setReadOnly(true);
    // Peers' text is shown as text, never as markup.
    transcript->setAcceptRichText(false);
    users = new QListWidget(this);
    entry = new QLineEdit(this);
    auto* buttons = new QHBoxLayout;
    sound = new QPushButton(QStringLiteral("Sound"), this);
    second = new QPushButton(QStringLiteral("Refresh"), this);
    buttons->addWidget(sound);
    buttons->addWidget(second);
    layout->addWidget(room);
    layout->addWidget(script);
    layout->addWidget(transcript, 1);
    layout->addWidget(users);
    layout->addWidget(entry);
    layout->addLayout(buttons);
    QObject::connect(entry, &QLineEdit::returnPressed, this, [this] {
        if (dialog != nullptr)
            dialog->PostChat(entry->text().toStdString());
        entry->clear();
    });
    QObject::connect(sound, &QPushButton::clicked, this, [this] {
        if (dialog != nullptr)
            dialog->ToggleSound();
    });
    // The click follows editMode, not the caption, so code that changes one must change the other
    // with it.
    QObject::connect(second, &QPushButton::clicked, this, [this] {
        if (dialog == nullptr)
            return;
        if (editMode)
            dialog->RequestControl();
        else
            dialog->StartSession();
    });
}

// Without a dialog the close goes through unasked. An accepted close only hides the window, as
// delete-on-close is not set here, so ShowWindow can bring it back.
void MCCollabChatWindow::closeEvent(QCloseEvent* event)
{
    if (dialog != nullptr && !dialog->AskToClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

// The window is built before mTranscript exists, because mWindow is declared first. Its
// constructor may therefore store the reference but must not call back into the dialog.
MCCollabChatDialog::MCCollabChatDialog(std::weak_ptr<MQCollabChatController> chat)
    : MQCollabChatDialog(std::move(chat)), mWindow(new MCCollabChatWindow(*this))
{
}

MCCollabChatDialog::~MCCollabChatDialog()
{
    if (mWindow) {
        // deleteLater leaves the window alive until the event loop runs, so the back pointer is
        // cleared first; handlers that still fire then find null instead of a destroyed dialog.
        mWindow->dialog = nullptr;
        mWindow->hide();
        mWindow->deleteLater();
    }
}

// An empty roomID keeps the room name already set. The window is hidden here and appears only when
// ShowWindow is called.
void MCCollabChatDialog::OpenSession(bool guest, const std::string& roomID)
{
    mTranscript.SetGuest(guest);
    if (!roomID.empty())
        SetRoomName(roomID);
    mActiveUser = guest ? "no" : "yes";
    if (mWindow)
        mWindow->hide();
}

void MCCollabChatDialog::ShowWindow()
{
    if (mWindow)
        mWindow->show();
}

void MCCollabChatDialog::SetScriptName(const std::string& name)
{
    if (mWindow)
        mWindow->script->setText(QStringLiteral("Shared Script: ") + FromCore(RemoveExtension(name)));
}

void MCCollabChatDialog::SetUserName(const std::string& name) { mTranscript.SetUserName(name); }

void MCCollabChatDialog::SetRoomName(const std::string& room)
{
    mTranscript.SetRoomName(room);
    if (mWindow)
        mWindow->room->setText(FromCore(room));
}

void MCCollabChatDialog::SetActiveUserName(const std::string& name) { mActiveUserName = name; }

void MCCollabChatDialog::ShowPacket(const MQCollabPacket& packet)
{
    // A leaving reported by the session ("disconn" with the name).
    if (packet.GetName() != MQCollabKind::kDisconnect && packet.GetName() != MQCollabKind::kCancelJoin)
        return;
    std::string name;
    bool unused = false;
    MQNetworkPacket::UnpackPayload(packet, name, unused);
    if (name.empty())
        return;
    // Both accepted kinds are rewritten as a status packet saying the named user disconnected, so
    // a cancelled join takes the same route through ShowStatus as a departure.
    MQCollabPacket status(MQCollabKind::kStatus, MQCollabDestination::kEveryone);
    MQNetworkPacket::PackPayload(status, name, std::string(MQCollabKind::kDisconnect));
    ShowStatus(status);
}

bool MCCollabChatDialog::CanClose() { return AskToClose(); }

void MCCollabChatDialog::ShowChatMessage(const MQCollabPacket& packet)
{
    // A packet the transcript turns down causes neither an alert nor a redraw.
    if (mTranscript.AddChat(packet)) {
        Attention();
        Redraw();
    }
}

void MCCollabChatDialog::ShowStatus(const MQCollabPacket& packet)
{
    // True while no banner has been shown yet. It has to be read before AddStatus, which may
    // change the answer.
    const bool banner = !mTranscript.IsBannerShown();
    if (!mTranscript.AddStatus(packet))
        return;
    // For a guest, the status accepted while the banner was still missing switches the second
    // button to requesting control.
    if (banner && mTranscript.IsGuest() && mWindow) {
        mWindow->editMode = true;
        mWindow->second->setText(QStringLiteral("   Edit"));
    }
    Redraw();
}

void MCCollabChatDialog::ShowBroadcastMessage(const MQCollabPacket& packet)
{
    mTranscript.AddBroadcast(packet);
    Attention();
    Redraw();
}

void MCCollabChatDialog::UpdateUserList(const std::map<std::uint64_t, MQCollabUser>& users)
{
    // An empty map is ignored, so the previous list stays on screen.
    if (users.empty())
        return;
    // The current mActiveUser goes in and the updated one comes back. It is stored before the
    // window check, so the next call starts from the right value even with no window.
    const auto list = MQCollabChatTranscript::ListUsers(users, mTranscript.GetUserName(), mActiveUser);
    mActiveUser = list.activeUser;
    if (!mWindow)
        return;
    // Any other button value leaves both the mode and the caption as they were.
    if (list.button == "Refresh") {
        mWindow->editMode = false;
        mWindow->second->setText(QStringLiteral("Refresh"));
    } else if (list.button == "Edit") {
        mWindow->editMode = true;
        mWindow->second->setText(QStringLiteral("   Edit"));
    }
    mWindow->users->clear();
    for (const std::string& entry : list.entries)
        mWindow->users->addItem(FromCore(entry));
}

QString MCCollabChatDialog::GetSecondButtonText() const { return mWindow ? mWindow->second->text() : QString(); }

void MCCollabChatDialog::ToggleSound()
{
    mSoundOn = !mSoundOn;
    if (mWindow)
        mWindow->sound->setText(mSoundOn ? QStringLiteral("Sound") : QStringLiteral("Muted"));
}

// Muting stops only the beep; the window alert is still raised. With no window there is neither.
void MCCollabChatDialog::Attention()
{
    if (!mWindow)
        return;
    QApplication::alert(mWindow);
    if (mSoundOn)
        QApplication::beep();
}

void MCCollabChatDialog::Redraw()
{
    if (!mWindow)
        return;
    // Plain text keeps markup typed by peers literal. Replacing the text puts the cursor back at
    // the start, so it is moved to the end to keep the newest line in view.
    mWindow->transcript->setPlainText(FromCore(mTranscript.GetText()));
    mWindow->transcript->moveCursor(QTextCursor::End);
}
