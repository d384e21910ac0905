// The chat window's contents: the banner, status lines, chat blocks and
// the user list with the control mark.
#include "Common/Collaboration/MQCollabChatTranscript.h"

#include <gtest/gtest.h>

namespace {

// Packs two strings into one payload, the layout both calls below are fed: a user name and an
// event for AddStatus, a user name and a line of text for AddChat.
MQCollabPacket Pair(const char* kind, const std::string& first, const std::string& second)
{
    MQCollabPacket packet(kind, MQCollabDestination::kEveryone);
    MQNetworkPacket::PackPayload(packet, first, second);
    return packet;
}

TEST(CollabChatTranscriptTest, TheFirstStatusShowsTheBannerAndOwnStatusLinesStayHidden)
{
    MQCollabChatTranscript guest;
    guest.SetGuest(true);
    guest.SetRoomName("ROOM7");
    guest.SetUserName("Anna");
    // The room name and guest flag are set before this call because the banner shows both. The
    // expected text is the banner alone, so the join that brings it up adds no line of its own.
    EXPECT_TRUE(guest.AddStatus(Pair("status", "Host", "userAdd")));
    EXPECT_EQ(guest.GetText(), "You have joined Session ID: ROOM7\nPress \"Edit\" to request editing ability from Host\n");
    EXPECT_FALSE(guest.AddStatus(Pair("status", "Anna", "userAdd")));
    EXPECT_TRUE(guest.AddStatus(Pair("status", "Ben", "ctlReq")));
    // An unknown event is refused and leaves no entry, so the last entry is still Ben's request.
    EXPECT_FALSE(guest.AddStatus(Pair("status", "Ben", "somethingElse")));
    EXPECT_EQ(guest.GetEntries().back().text, "Ben has requested editing role");

    MQCollabChatTranscript host;
    host.SetRoomName("ROOM7");
    host.AddStatus(Pair("status", "Host", "userAdd"));
    // rfind with position 0 tests for a prefix, which leaves the rest of the host's banner open.
    EXPECT_EQ(host.GetEntries().front().text.rfind("You are now hosting Session ID: ROOM7\n", 0), 0u);
}

TEST(CollabChatTranscriptTest, ChatLinesArePartedByAnEmptyLine)
{
    MQCollabChatTranscript transcript;
    EXPECT_TRUE(transcript.AddChat(Pair("chat", "Anna", "Hello")));
    EXPECT_TRUE(transcript.AddChat(Pair("chat", "Ben", "Hi")));
    // A chat without a user name is refused, and the expected text shows that it leaves no stray
    // separator behind.
    EXPECT_FALSE(transcript.AddChat(Pair("chat", "", "nobody")));
    EXPECT_EQ(transcript.GetText(), "Anna\nHello\n\nBen\nHi\n");
}

TEST(CollabChatTranscriptTest, TheUserListMarksTheHolderAndLeavesOutThisCopy)
{
    using Users = std::map<std::uint64_t, MQCollabUser>;
    struct Case {
        const char* name;
        Users users;
        std::vector<std::string> entries;
        std::string active;
        std::string button;
    };
    const std::vector<Case> cases = {
        {"this copy alone without control", {{1, MQCollabUser(1, "Anna", false)}}, {}, "yes", ""},
        {"no users", {}, {}, "no", ""},
        {"this copy holding control",
         {{1, MQCollabUser(1, "Anna", true)}, {2, MQCollabUser(2, "Ben", false)}},
         {"Ben"},
         "yes",
         "Refresh"},
        {"another holding control",
         {{1, MQCollabUser(1, "Anna", false)}, {2, MQCollabUser(2, "Ben", true)}},
         {"Ben *"},
         "no",
         "Edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument is "no" in each case, so a "yes" can only come from ListUsers itself.
        // One user without control still gives "yes" and no button.
        const auto list = MQCollabChatTranscript::ListUsers(c.users, "Anna", "no");
        EXPECT_EQ(list.entries, c.entries);
        EXPECT_EQ(list.activeUser, c.active);
        EXPECT_EQ(list.button, c.button);
    }
}

} // namespace
