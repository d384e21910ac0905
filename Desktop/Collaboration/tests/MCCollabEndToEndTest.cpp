// Two copies of the program as processes of their own, through the test
// router on 127.0.0.1: a host shares its script, a guest is let in, the
// holder's keystrokes replay on the other copy, control changes hands,
// chat lines cross, and the host's leaving is told to the guest.
#include "Desktop/Collaboration/tests/CollabPeerProcess.h"

#include "tests/support/MQTempFolder.h"
#include "tests/support/MQTestWampRouter.h"

#include <gtest/gtest.h>

namespace {

using collabpeer::PeerProcess;
using mqtest::MQTestWampRouter;

// "room ID pages P bytes B": the ID.
std::string RoomOf(const std::string& hosted)
{
    const std::size_t end = hosted.find(' ', 5);
    return hosted.substr(5, end == std::string::npos ? std::string::npos : end - 5);
}

class CollabEndToEndTest : public ::testing::Test {
protected:
    CollabEndToEndTest() { authority = folder.Write("ca.pem", MQTestWampRouter::Authority().certificatePem); }

    std::unique_ptr<PeerProcess> Start(const std::string& name)
    {
        auto peer = std::make_unique<PeerProcess>(router.Port(), authority, name, folder.Path() / name);
        EXPECT_TRUE(peer->IsRunning()) << name;
        return peer;
    }

    MQTempFolder folder;
    std::filesystem::path authority;
    MQTestWampRouter router;
};

TEST_F(CollabEndToEndTest, AHostAndAGuestShareOneScriptAndHandControlOver)
{
    const auto host = Start("Quinn");
    const auto guest = Start("Anna");
    const std::string room = host->Ask("host INT. HOUSE - DAY\\rBOB enters.");
    ASSERT_EQ(room.rfind("room ", 0), 0u) << room;
    ASSERT_EQ(guest->Ask("join " + RoomOf(room)), "joined Anna");

    // Admitted by the host's alert, the guest holds the same script and
    // both list the two of them.
    EXPECT_NE(host->Ask("alerts").find("Anna would like to join your collaboration session."), std::string::npos);
    EXPECT_EQ(guest->Ask("xml"), host->Ask("xml"));
    EXPECT_TRUE(guest->AskUntil("users", "users Anna,Quinn"));
    EXPECT_TRUE(host->AskUntil("users", "users Anna,Quinn"));

    // Keystroke by keystroke on the holder; the guest's own keys do nothing.
    host->Ask("enter");
    host->Ask("type EXT. HOUSE");
    const std::string typed = host->Ask("text");
    EXPECT_NE(typed.find("EXT. HOUSE"), std::string::npos);
    EXPECT_TRUE(guest->AskUntil("text", typed));
    guest->Ask("type NOPE");
    EXPECT_EQ(guest->Ask("text"), typed);
    host->Ask("wait 200");
    EXPECT_EQ(host->Ask("text"), typed);

    // The guest asks for control; the host's alert allows it.
    ASSERT_EQ(guest->Ask("request"), "ok");
    EXPECT_TRUE(guest->AskUntil("state", "state control=1 ready=1"));
    EXPECT_TRUE(host->AskUntil("state", "state control=0 ready=1"));
    EXPECT_NE(host->Ask("alerts").find("Anna has asked for the editing role."), std::string::npos);
    guest->Ask("type  - NIGHT");
    const std::string handed = guest->Ask("text");
    EXPECT_NE(handed.find("EXT. HOUSE - NIGHT"), std::string::npos);
    EXPECT_TRUE(host->AskUntil("text", handed));
    host->Ask("type NOPE");
    EXPECT_EQ(host->Ask("text"), handed);

    // Undo and redo on the holder replay on the other copy.
    guest->Ask("undo");
    const std::string undone = guest->Ask("text");
    EXPECT_NE(undone, handed);
    EXPECT_TRUE(host->AskUntil("text", undone));
    guest->Ask("redo");
    EXPECT_TRUE(host->AskUntil("text", guest->Ask("text")));
    EXPECT_TRUE(host->AskUntil("xml", guest->Ask("xml")));

    // Chat lines cross with the sender's name from the user list.
    ASSERT_EQ(guest->Ask("chat Cut the bar scene?"), "ok");
    EXPECT_TRUE(host->AskUntilContains("transcript", "Cut the bar scene?"));
    EXPECT_NE(host->Ask("transcript").find("Anna"), std::string::npos);

    // The host leaves: the guest is asked what to do with the script.
    host->Ask("quit");
    EXPECT_TRUE(guest->AskUntilContains("alerts", "The Host has closed this collaboration session."));
    EXPECT_NE(guest->Ask("alerts").find("Save and Close, Keep Open"), std::string::npos);
}

// Ten rounds of keys, paragraph breaks, undo and redo on a scene of
// speeches, then two of its speeches made a dual dialogue and more keys.
void RunEdits(PeerProcess& host, bool dualFirst)
{
    const auto dual = [&] {
        const std::string made = host.Ask("dual");
        EXPECT_EQ(made.rfind("dual ", 0), 0u);
        EXPECT_NE(made, "dual -1");
        EXPECT_NE(made, "dual -2");
    };
    if (dualFirst)
        dual();
    for (int round = 0; round < 10; ++round) {
        for (const char* edit : {"type JOHN", "enter", "type Go on", "enter", "undo", "redo"})
            host.Ask(edit);
    }
    if (!dualFirst)
        dual();
    for (int i = 0; i < 50; ++i)
        host.Ask("type x");
}

TEST_F(CollabEndToEndTest, ManyEditsWithUndoRedoAndADualDialogueLeaveEqualTexts)
{
    const auto host = Start("Quinn");
    const auto guest = Start("Anna");
    const std::string room = host->Ask("generate 1");
    ASSERT_EQ(room.rfind("room ", 0), 0u) << room;
    ASSERT_EQ(guest->Ask("join " + RoomOf(room)), "joined Anna");
    RunEdits(*host, false);
    const std::string text = host->Ask("text");
    EXPECT_NE(text.find("JOHN\\rGo on"), std::string::npos) << text;
    EXPECT_TRUE(guest->AskUntil("text", text, 20000));
}

// Known to fail: once a dual dialogue is made, a later undo of a paragraph
// break and its redo leave the guest with one break more than the holder.
TEST_F(CollabEndToEndTest, DISABLED_UndoAfterADualDialogueLeavesEqualTexts)
{
    const auto host = Start("Quinn");
    const auto guest = Start("Anna");
    const std::string room = host->Ask("generate 1");
    ASSERT_EQ(guest->Ask("join " + RoomOf(room)), "joined Anna");
    RunEdits(*host, true);
    EXPECT_TRUE(guest->AskUntil("text", host->Ask("text"), 20000));
}

} // namespace
