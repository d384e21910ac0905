// What the chat window shows, without the window: the transcript's entries
// (chat lines, the session banner and status notices, broadcasts) and the
// user list with whether this copy holds control. The platform window only
// draws what this gives it.
#pragma once

#include "Common/Collaboration/MQCollabValues.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MQCollabChatTranscript {
public:
    enum class Style { kSender, kChat, kNotice, kBroadcast };
    struct Entry {
        Style style;
        std::string text;
    };
    // What the user list says of this copy: the "isActiveUser" text and the
    // second button, "Refresh" for the holder, "Edit" for the others; an
    // empty text leaves the button as it was.
    struct UserList {
        std::vector<std::string> entries;
        std::string activeUser;
        std::string button;
    };

    void SetGuest(bool guest) { mGuest = guest; }
    bool IsGuest() const { return mGuest; }
    void SetRoomName(const std::string& room) { mRoomName = room; }
    const std::string& GetRoomName() const { return mRoomName; }
    void SetUserName(const std::string& name) { mUserName = name; }
    const std::string& GetUserName() const { return mUserName; }
    bool IsBannerShown() const { return mBannerShown; }

    // False, changing nothing, for a line without a sender.
    bool AddChat(const MQCollabPacket& packet);
    // The first status shows the session's banner instead; a status about
    // this copy's own user is not shown. False when nothing was added.
    bool AddStatus(const MQCollabPacket& packet);
    void AddBroadcast(const MQCollabPacket& packet);
    const std::vector<Entry>& GetEntries() const { return mEntries; }
    // The transcript as plain text: every entry on its own line, chat lines
    // parted by an empty line.
    std::string GetText() const;

    // The users but this copy, the holder marked " *". With this copy
    // alone and without control, it stays the active user.
    static UserList ListUsers(const std::map<std::uint64_t, MQCollabUser>& users, const std::string& self,
                              const std::string& activeUser);

private:
    void Add(Style style, std::string text, bool startsBlock);

    bool mGuest = false;
    bool mBannerShown = false;
    std::string mRoomName;
    std::string mUserName;
    std::vector<Entry> mEntries;
    std::vector<bool> mBlockStarts;
};
