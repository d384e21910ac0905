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
    ASSERT_EQ(guest->Ask("join " + room.substr(5)), "joined Anna");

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

TEST_F(CollabEndToEndTest, ManyEditsWithUndoAndRedoLeaveEqualTexts)
{
    const auto host = Start("Quinn");
    const auto guest = Start("Anna");
    const std::string room = host->Ask("host");
    ASSERT_EQ(room.rfind("room ", 0), 0u) << room;
    ASSERT_EQ(guest->Ask("join " + room.substr(5)), "joined Anna");
    // 200 edits: keys, paragraph breaks, undo and redo, and a dual
    // dialogue made of two speeches.
    int edits = 0;
    for (int round = 0; round < 10; ++round) {
        host->Ask("type JOHN");
        host->Ask("enter");
        host->Ask("type Go on");
        host->Ask("enter");
        edits += 4 + 2 + 5 + 2;
        host->Ask("undo");
        host->Ask("redo");
        edits += 2;
        if (round == 4)
            host->Ask("dual 0");
    }
    EXPECT_GE(edits, 150);
    for (int i = 0; i < 50; ++i)
        host->Ask("type x");
    const std::string text = host->Ask("text");
    EXPECT_NE(text.find("JOHN\\rGo on"), std::string::npos) << text;
    EXPECT_TRUE(guest->AskUntil("text", text, 20000));
}

} // namespace
