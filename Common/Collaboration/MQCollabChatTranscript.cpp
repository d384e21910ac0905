/*
 * Turns chat, status and broadcast packets into styled transcript entries, and the session's user
 * map into what the user list shows. Each Add method unpacks its packet and appends through Add,
 * which also records whether the entry opens a new block; GetText later uses that to place empty
 * lines. Guest flag, room name and user name must be set before the first status arrives, because
 * the banner text is built once from them and not updated.
 */
#include "Common/Collaboration/MQCollabChatTranscript.h"

#include "Common/Collaboration/MQNetworkPacket.h"

#include <iostream>

namespace {

constexpr const char* kGuestBannerStart = "You have joined Session ID: ";
constexpr const char* kGuestBannerEnd = "\nPress \"Edit\" to request editing ability from ";
constexpr const char* kHostBannerStart = "You are now hosting Session ID: ";
constexpr const char* kHostBannerEnd =
    "\nShare the Session ID with your collaborators\nPress \"Refresh\" to synchronize viewer copy";

// An empty result means the kind has no line of its own; AddStatus then adds nothing.
std::string StatusText(const std::string& kind)
{
    if (kind == MQCollabKind::kUserAdd)
        return "has joined the session";
    if (kind == MQCollabKind::kDisconnect)
        return "has left the session";
    if (kind == MQCollabKind::kControlRequest)
        return "has requested editing role";
    if (kind == MQCollabKind::kControlChange)
        return "has editing role";
    return std::string();
}

} // namespace

void MQCollabChatTranscript::Add(Style style, std::string text, bool startsBlock)
{
    // mEntries and mBlockStarts run in parallel and GetText reads both by the same index, so they
    // must grow together.
    mEntries.push_back(Entry{style, std::move(text)});
    mBlockStarts.push_back(startsBlock);
}

bool MQCollabChatTranscript::AddChat(const MQCollabPacket& packet)
{
    std::string sender;
    std::string text;
    MQNetworkPacket::UnpackPayload(packet, sender, text);
    if (sender.empty()) {
        std::cerr << ">>> THIS SHOULD BE UNREACHABLE\n";
        return false;
    }
    // One message makes two entries. Only the sender opens a block, which keeps the text directly
    // below the name.
    Add(Style::kSender, sender, true);
    Add(Style::kChat, text, false);
    return true;
}

bool MQCollabChatTranscript::AddStatus(const MQCollabPacket& packet)
{
    std::string subject;
    std::string kind;
    MQNetworkPacket::UnpackPayload(packet, subject, kind);
    // This comes before the check for this copy's own user, so a host's own first status still
    // brings up the banner. That status gets no line of its own; for a guest its subject is named
    // as the person to ask for editing.
    if (!mBannerShown) {
        mBannerShown = true;
        Add(Style::kNotice,
            mGuest ? kGuestBannerStart + mRoomName + kGuestBannerEnd + subject
                   : kHostBannerStart + mRoomName + kHostBannerEnd,
            true);
        return true;
    }
    if (subject == mUserName)
        return false;
    const std::string text = StatusText(kind);
    if (text.empty())
        return false;
    Add(Style::kNotice, subject + " " + text, true);
    return true;
}

void MQCollabChatTranscript::AddBroadcast(const MQCollabPacket& packet)
{
    Add(Style::kBroadcast, packet.GetPayload(), true);
}

std::string MQCollabChatTranscript::GetText() const
{
    std::string text;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        // The first entry gets no empty line above it. Sender "Ann" with text "Hi", followed by a
        // notice "Bob has left the session", gives "Ann\nHi\n\nBob has left the session\n".
        if (mBlockStarts[i] && !text.empty())
            text += '\n';
        text += mEntries[i].text;
        text += '\n';
    }
    return text;
}

MQCollabChatTranscript::UserList MQCollabChatTranscript::ListUsers(const std::map<std::uint64_t, MQCollabUser>& users,
                                                                   const std::string& self,
                                                                   const std::string& activeUser)
{
    UserList list;
    // Stays as passed in when self is not among the users; otherwise "yes" or "no" replaces it
    // below.
    list.activeUser = activeUser;
    for (const auto& entry : users) {
        const MQCollabUser& user = entry.second;
        // With Ann holding control and Bob as self, the entries are "Ann *", activeUser is "no"
        // and the button is "Edit". For Ann as self they are "Bob", "yes" and "Refresh".
        if (user.name == self) {
            if (user.hasControl) {
                list.activeUser = "yes";
                list.button = "Refresh";
            } else if (users.size() < 2) {
                list.activeUser = "yes";
            } else {
                list.activeUser = "no";
                list.button = "Edit";
            }
        } else {
            list.entries.push_back(user.hasControl ? user.name + " *" : user.name);
        }
    }
    return list;
}
