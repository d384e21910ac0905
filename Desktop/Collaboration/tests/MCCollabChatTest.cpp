// The chat side: the packets its actions build, the questions "Refresh"
// and closing ask, and the window's transcript, user list and button.
#include "Desktop/Collaboration/tests/CollabTestSupport.h"

#include "Desktop/Collaboration/MCCollabChatDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include <QListWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace collabtest;

// Puts the real desktop window on a recording chat, so a test can check both the packets sent and
// the text shown.
class CollabChatTest : public ControllerFixture {
protected:
    // A session's chat with the desktop window.
    MCCollabChatDialog& Chat(MQCollabController& made)
    {
        // Runs the chat maker set in Make(), which appends to chats; that is why chats.back() is
        // the new chat below.
        made.CreateChatController();
        auto window = std::make_unique<MCCollabChatDialog>(chats.back());
        // The chat takes ownership of the window in the next step, so the plain pointer is fetched
        // first and is valid as long as the chat keeps that window.
        dialog = window.get();
        chats.back()->SetDialog(std::move(window));
        return *dialog;
    }
    // Packs the user's name first and the status word second, the order the window is to read them
    // in.
    MQCollabPacket Status(const std::string& name, const std::string& word)
    {
        MQCollabPacket packet(MQCollabKind::kStatus, MQCollabDestination::kEveryone);
        MQNetworkPacket::PackPayload(packet, name, word);
        return packet;
    }
    MCCollabChatDialog* dialog = nullptr;
};

TEST_F(CollabChatTest, AnEmptyLineBuildsNoPacketAndARequestSaysSoFirst)
{
    MQCollabController& made = Make();
    made.SetUserName("Anna");
    Chat(made);
    made.SetDocumentEntry(0, MQSharedDocument{{}, nullptr, 5, 5});
    made.SetMayRequestControl(true);
    chats.back()->PostChat("");
    EXPECT_TRUE(log->Sent().empty());
    chats.back()->RequestControl();
    // The log keeps growing through the test: the first request adds a status and a ctlReq, the
    // refused second one adds a status alone, making three.
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"status", "ctlReq"}));
    // The last packet is the ctlReq, and it carries the name set above.
    EXPECT_EQ(log->Sent().back().GetPayload(), "Anna");
    // No second request while the first is unanswered.
    chats.back()->RequestControl();
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"status", "ctlReq", "status"}));
}

TEST_F(CollabChatTest, RefreshWithoutControlAsksNothingAndClosingUnconnectedLeavesAtOnce)
{
    MQCollabController& made = Make();
    made.SetUserName("Anna");
    MCCollabChatDialog& window = Chat(made);
    made.SetDocumentEntry(0, MQSharedDocument{{}, nullptr, 5, 5});
    // Stands ready before the first action that could ask something; a count still at 0 shows that
    // no question came up.
    ScopedDialogAnswers answers;
    window.StartSession();
    EXPECT_EQ(answers.GetSeen(), 0);
    EXPECT_TRUE(log->Sent().empty());
    // No session runs: leaving asks nothing.
    EXPECT_TRUE(window.AskToClose());
    EXPECT_EQ(answers.GetSeen(), 0);
}

TEST_F(CollabChatTest, TheWindowShowsTheBannerOnceAndPartsLines)
{
    MQCollabController& made = Make();
    made.SetUserName("Anna");
    MCCollabChatDialog& window = Chat(made);
    window.OpenSession(true, "ROOM7");
    window.SetUserName("Anna");
    window.ShowStatus(Status("Host", "userAdd"));
    // The name matches the window's own user, so this line must not appear, while the Host line
    // before it must.
    window.ShowStatus(Status("Anna", "ctlReq"));
    MQCollabPacket chat(MQCollabKind::kChat, MQCollabDestination::kEveryone);
    MQNetworkPacket::PackPayload(chat, std::string("Host"), std::string("<b>Welcome</b>"));
    window.ShowChatMessage(chat);
    const QString shown = window.GetWindow()->transcript->toPlainText();
    EXPECT_TRUE(shown.startsWith("You have joined Session ID: ROOM7")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Anna has")) << "own status lines stay hidden";
    // The tags survive in the plain text, which shows that the message was inserted as text and
    // not as markup. The blank line parts the status from the chat message.
    EXPECT_TRUE(shown.contains("Host\n\nHost\n<b>Welcome</b>")) << shown.toStdString();
    EXPECT_EQ(window.GetSecondButtonText(), "   Edit");
}

TEST_F(CollabChatTest, AloneWithoutControlThisCopyStaysTheActiveUser)
{
    MQCollabController& made = Make();
    MCCollabChatDialog& window = Chat(made);
    window.OpenSession(true, "R");
    window.SetUserName("Anna");
    // The only user has no control, yet this copy counts as active and offers "Refresh". Once Host
    // joins with control, the answer turns to "no" and the button to "   Edit".
    window.UpdateUserList({{1, MQCollabUser(1, "Anna", false)}});
    EXPECT_EQ(window.GetActiveUser(), "yes");
    EXPECT_EQ(window.GetSecondButtonText(), "Refresh");
    window.UpdateUserList({{1, MQCollabUser(1, "Anna", false)}, {2, MQCollabUser(2, "Host", true)}});
    EXPECT_EQ(window.GetActiveUser(), "no");
    EXPECT_EQ(window.GetSecondButtonText(), "   Edit");
    // The user's own entry is left out, so two users give one row, and the star marks the one with
    // control. ASSERT stops here on a wrong count, since item(0) of an empty list is null.
    ASSERT_EQ(window.GetWindow()->users->count(), 1);
    EXPECT_EQ(window.GetWindow()->users->item(0)->text(), "Host *");
}

} // namespace
