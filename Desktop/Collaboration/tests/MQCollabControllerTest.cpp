// The controller over a recording client: its first state, the session
// prompts, the users and control marks, the packet queue, the answers to
// a presence probe, the end of a session, and the factory's questions.
#include "Desktop/Collaboration/tests/CollabTestSupport.h"

#include "Common/Collaboration/MQSPTextCollabCommandDelegate.h"
#include "Desktop/Collaboration/MCCollabFactory.h"

#include <gtest/gtest.h>

namespace {

using namespace collabtest;

// Checks MQCollabController against a client, chats and a factory that record what is asked of
// them: a test sets a state, calls the controller and compares the records. Packets given to
// HandleIncomingPacket wait in a queue that is drained by tasks on the event loop, so the queue
// tests must pump events before they look. The global gCollabHost decides whether the controller
// acts as host or guest, and a test that depends on it sets it before the call. The last test
// turns to the factory, which makes its controller on demand.
class CollabControllerTest : public ControllerFixture {};

TEST_F(CollabControllerTest, ANewControllerHasNoSession)
{
    // The program's own client, not connected.
    controller = std::make_shared<MQCollabController>();
    EXPECT_EQ(controller->GetState(), MQCollabSessionState::Ended);
    EXPECT_EQ(controller->GetServerAddress().GetPort(), 8090);
    EXPECT_EQ(controller->GetChatController(), nullptr);
    EXPECT_TRUE(controller->GetUsers().empty());
    EXPECT_FALSE(controller->IsSessionActive());
    EXPECT_EQ(controller->GetSessionID(), 0u);
    // HasControl is true without a session as well, so it must not be read as a sign that one is
    // running.
    EXPECT_TRUE(controller->HasControl());
}

TEST_F(CollabControllerTest, ACancelledSessionSheetLeavesNoChatAndNoHost)
{
    MQCollabController& made = Make();
    // Raised beforehand, so that the check below shows the prompt taking the mark down and not
    // merely leaving it alone.
    gCollabHost = true;
    bool opened = false;
    EXPECT_FALSE(made.PromptForSession([&](std::shared_ptr<MQFileSpec>) { opened = true; }));
    EXPECT_EQ(factory->sessionAsks, 1);
    EXPECT_EQ(made.GetChatController(), nullptr);
    EXPECT_FALSE(gCollabHost);
    EXPECT_FALSE(opened);
}

TEST_F(CollabControllerTest, JoiningWithoutAKeyKeepsTheClientsKey)
{
    MQCollabController& made = Make();
    made.SetRoomID("ROOM1");
    factory->action = MQCollabSessionRequest::kJoin;
    factory->userName = "Anna";
    // The factory's answer brings a name but no key. An empty key must not overwrite the one set
    // on the client, or ROOM1 would be lost here.
    EXPECT_TRUE(made.PromptForSession({}));
    EXPECT_EQ(made.GetRoomID(), "ROOM1");
    EXPECT_EQ(made.GetUserName(), "Anna");
    EXPECT_FALSE(gCollabHost);
    ASSERT_NE(made.GetChatController(), nullptr);
    // The dialog has to exist before a session can be opened in it, hence the fixed order of the
    // two calls.
    EXPECT_EQ(chats.back()->calls, (std::vector<std::string>{"CreateDialog", "OpenSession guest "}));
}

TEST_F(CollabControllerTest, HostingHandsOverTheChosenFileAndMarksTheHost)
{
    MQCollabController& made = Make();
    factory->action = MQCollabSessionRequest::kHost;
    factory->userName = "Bea";
    // A count and not a flag, so that handing the file over twice would show.
    int opened = 0;
    EXPECT_TRUE(made.PromptForSession([&](std::shared_ptr<MQFileSpec>) { ++opened; }));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(gCollabHost);
    EXPECT_TRUE(made.IsHost());
    EXPECT_EQ(chats.back()->calls.back(), "OpenSession host ");
}

TEST_F(CollabControllerTest, RejoiningAsksANamelessGuestButNeverTheHost)
{
    MQCollabController& made = Make();
    factory->accept = true;
    factory->userName = "Cy";
    factory->roomID = "KEY";
    gCollabHost = true;
    // The host passes with neither key nor name and is not asked. The guest below is asked when
    // either is empty, so the count of questions runs 0, 1, 2 and stays at 2 once both are given.
    EXPECT_TRUE(made.PrepareJoin("", ""));
    EXPECT_EQ(factory->clientAsks, 0);
    gCollabHost = false;
    EXPECT_TRUE(made.PrepareJoin("KEY", ""));
    EXPECT_EQ(factory->clientAsks, 1);
    EXPECT_EQ(made.GetUserName(), "Cy");
    factory->accept = false;
    // This time the key is missing. The refused question makes PrepareJoin return false, which
    // tells the caller not to go on with the join.
    EXPECT_FALSE(made.PrepareJoin("", "Cy"));
    EXPECT_EQ(factory->clientAsks, 2);
    // A guest with both needs no prompt.
    EXPECT_TRUE(made.PrepareJoin("KEY", "Cy"));
    EXPECT_EQ(factory->clientAsks, 2);
}

TEST_F(CollabControllerTest, TheControlMarkFollowsTheNameOnEveryEntry)
{
    MQCollabController& made = Make();
    made.SetUser({1, "Anna", true});
    made.SetUser({2, "Bob", false});
    // Sessions 1 and 3 share a name on purpose: the mark is matched by name and not by session, so
    // both get it.
    made.SetUser({3, "Anna", false});
    made.MarkControlHolder("Anna");
    const auto marked = made.GetUsers();
    EXPECT_TRUE(marked.at(1).hasControl);
    EXPECT_FALSE(marked.at(2).hasControl);
    EXPECT_TRUE(marked.at(3).hasControl);
    // A name that nobody bears takes the mark from everyone, which shows that marking also clears
    // the entries that do not match.
    made.MarkControlHolder("Nobody");
    for (const auto& [id, user] : made.GetUsers())
        EXPECT_FALSE(user.hasControl) << id;
}

TEST_F(CollabControllerTest, UniqueNamesCountUpFromTheirDigits)
{
    // One row of the table: the names already in the user list, the name asked for, and the name
    // that must come out.
    struct Case {
        const char* name;
        std::vector<std::string> taken;
        std::string given;
        std::string expected;
    };
    // Digits at the end of a taken name are read as a number and raised by one until the result is
    // free: with Ann and Ann1 taken, Ann becomes Ann1 and then Ann2. In the last row the final
    // nine of eleven nines are read, 999999999 + 1 = 1000000000, and the two nines before them
    // stay with the stem, which gives Ann99 followed by 1000000000.
    const std::vector<Case> cases = {
        {"a taken name gets 1", {"Anna"}, "Anna", "Anna1"},
        {"a number counts up", {"Anna1"}, "Anna1", "Anna2"},
        {"the loop runs until free", {"Ann", "Ann1"}, "Ann", "Ann2"},
        {"nine becomes ten", {"Bob9"}, "Bob9", "Bob10"},
        {"a name of digits", {"7"}, "7", "8"},
        {"a free name stays", {"Anna"}, "Zoe", "Zoe"},
        // Nine digits at most are read: no overflow, no exception.
        {"a long number", {"Ann99999999999"}, "Ann99999999999", "Ann991000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old controller goes before Make builds the next, so every row starts with an empty
        // user list.
        controller.reset();
        MQCollabController& made = Make();
        std::uint64_t id = 1;
        for (const std::string& name : c.taken)
            made.SetUser({id++, name, false});
        std::string name = c.given;
        // The name is changed in place; one that is free comes back as it was.
        made.MakeUniqueUserName(name);
        EXPECT_EQ(name, c.expected);
    }
}

TEST_F(CollabControllerTest, QueuedPacketsWaitForAnActiveSession)
{
    MQCollabController& made = Make();
    std::vector<std::string> processed;
    made.SetPacketProcessor([&](const MQCollabPacket& packet) {
        processed.push_back(packet.GetName());
        return true;
    });
    for (const auto state : {MQCollabSessionState::Ended, MQCollabSessionState::Starting}) {
        made.SetState(state);
        // True means here that the packet was accepted, not that it was processed: it stays in the
        // queue while the session is Ended or Starting.
        EXPECT_TRUE(made.HandleIncomingPacket(MQCollabPacket(MQCollabKind::kChat, MQCollabDestination::kOthers)));
        // Gives a drain task time to run, so that the empty list shows packets being held back and
        // not merely being late.
        Pump(30ms);
        EXPECT_TRUE(processed.empty());
    }
    EXPECT_EQ(made.GetQueuedPacketCount(), 2u);
    made.SetState(MQCollabSessionState::Running);
    made.HandleIncomingPacket(MQCollabPacket(MQCollabKind::kStatus, MQCollabDestination::kOthers));
    // The two chats queued before the session ran come first and the status last: arrival order is
    // kept across the change of state.
    ASSERT_TRUE(PumpUntil([&] { return processed.size() == 3; }));
    EXPECT_EQ(processed, (std::vector<std::string>{"chat", "chat", "status"}));
    EXPECT_EQ(made.GetQueuedPacketCount(), 0u);
}

TEST_F(CollabControllerTest, DrainsNeverNestAndARefusedPacketKeepsItsPlace)
{
    MQCollabController& made = Make();
    made.SetState(MQCollabSessionState::Running);
    std::vector<std::string> processed;
    bool refuse = true;
    // Refusing is done by returning false. The chat then stays at the head and is offered again
    // later, and nothing behind it may overtake it.
    made.SetPacketProcessor([&](const MQCollabPacket& packet) {
        processed.push_back(packet.GetName());
        // A nested event loop, as an alert runs: later drain tasks run in it.
        Pump(10ms);
        return !(refuse && packet.GetName() == MQCollabKind::kChat);
    });
    made.HandleIncomingPacket(MQCollabPacket(MQCollabKind::kChat, MQCollabDestination::kOthers));
    made.HandleIncomingPacket(MQCollabPacket(MQCollabKind::kStatus, MQCollabDestination::kOthers));
    made.HandleIncomingPacket(MQCollabPacket(MQCollabKind::kUserAdd, MQCollabDestination::kOthers));
    Pump(100ms);
    // The depth still reads 1 further down, when the queue is empty, so it tells the deepest drain
    // reached and not one in progress. A drain started from the nested loop would have made it 2.
    EXPECT_EQ(made.GetDrainDepth(), 1);
    EXPECT_EQ(made.GetQueuedPacketCount(), 3u);
    ASSERT_FALSE(processed.empty());
    // The chat may have been offered several times, so its kind is checked and not the number of
    // entries.
    for (const std::string& kind : processed)
        EXPECT_EQ(kind, "chat");
    refuse = false;
    processed.clear();
    // A new arrival sets the queue moving again. The processor captured refuse by reference, so it
    // now accepts the chat, and the three waiting packets run before this one.
    made.HandleIncomingPacket(MQCollabPacket(MQCollabKind::kTimeout, MQCollabDestination::kOthers));
    ASSERT_TRUE(PumpUntil([&] { return made.GetQueuedPacketCount() == 0; }));
    EXPECT_EQ(processed, (std::vector<std::string>{"chat", "status", "userAdd", "timeout"}));
    EXPECT_EQ(made.GetDrainDepth(), 1);
}

TEST_F(CollabControllerTest, APacketThatEndsTheSessionDropsTheRestOfTheQueue)
{
    MQCollabController& made = Make();
    made.SetState(MQCollabSessionState::Running);
    std::vector<std::string> processed;
    // The session is ended from inside the processor, while a drain is under way. The queue is
    // emptied under that drain, which must then find nothing more to hand out.
    made.SetPacketProcessor([&](const MQCollabPacket& packet) {
        processed.push_back(packet.GetName());
        if (packet.GetName() == MQCollabKind::kSessionEnd)
            made.EndSession(false, false);
        return true;
    });
    made.HandleIncomingPacket(MQCollabPacket(MQCollabKind::kSessionEnd, MQCollabDestination::kOthers));
    made.HandleIncomingPacket(MQCollabPacket(MQCollabKind::kChat, MQCollabDestination::kOthers));
    made.HandleIncomingPacket(MQCollabPacket(MQCollabKind::kStatus, MQCollabDestination::kOthers));
    ASSERT_TRUE(PumpUntil([&] { return made.GetState() == MQCollabSessionState::Ended; }));
    // One more spell of the event loop, so that a drain task left over from the later packets
    // would show itself.
    Pump(30ms);
    EXPECT_EQ(processed, std::vector<std::string>{"sessEnd"});
    EXPECT_EQ(made.GetQueuedPacketCount(), 0u);
}

TEST_F(CollabControllerTest, APresenceProbeIsAnsweredByWhatThisCopyIs)
{
    MQCollabController& made = Make();
    const MQCollabPacket probe(MQCollabKind::kBroadcast, MQCollabDestination::kEveryoneQuietly);
    // Host with control (no shared script yet: control is ours).
    gCollabHost = true;
    made.ReceivedPacket(probe);
    auto sent = log->Sent();
    // Being host and having control are answered by separate packets, the host's first; this copy
    // is both and sends both.
    ASSERT_EQ(log->Kinds(), (std::vector<std::string>{"bcastHst", "bcastCtl"}));
    for (const MQCollabPacket& packet : sent)
        EXPECT_EQ(packet.GetDestination(), MQCollabDestination::kEveryoneQuietly);
    // A guest while another session holds control.
    gCollabHost = false;
    // Owner and control holder are both session 99, and the host mark is down, so neither answer
    // applies and the count stays at two.
    made.SetDocumentEntry(0, MQSharedDocument{{}, nullptr, 99, 99});
    made.ReceivedPacket(probe);
    EXPECT_EQ(log->Sent().size(), 2u);
}

TEST_F(CollabControllerTest, WithdrawingWhileWaitingSendsOnlyTheCancel)
{
    MQCollabController& made = Make();
    made.SetUserName("Dee");
    // This state alone turns the farewell into a cancel: EndSession sends no "disconn" and no
    // "status" to a session that never let this copy in.
    made.SetState(MQCollabSessionState::JoinCancelled);
    made.EndSession(false, false);
    EXPECT_EQ(log->Kinds(), std::vector<std::string>{"cnclJoin"});
    std::string name;
    bool unused = false;
    // The values are unpacked in the order in which they were packed; the flag is read along with
    // the name but not checked.
    MQNetworkPacket::UnpackPayload(log->Sent().front(), name, unused);
    EXPECT_EQ(name, "Dee");
    EXPECT_EQ(log->Sent().front().GetDestination(), MQCollabDestination::kOthers);
    EXPECT_EQ(made.GetState(), MQCollabSessionState::Ended);
}

TEST_F(CollabControllerTest, AGuestWithControlSharesTheScriptOnceMoreAndSaysGoodbyeOnce)
{
    MQCollabController& made = Make();
    made.SetUserName("Eve");
    made.CreateChatController();
    // Another copy owns the script; this one (session 7) holds control.
    made.SetDocumentEntry(0, MQSharedDocument{{}, nullptr, 99, 7});
    made.SetState(MQCollabSessionState::Running);
    made.EndSession(false, false);
    // The holder serves the script itself: no "sessStrt" goes on the wire,
    // and with no script open there is nothing to serve.
    const auto sent = log->Sent();
    // Control is given back before the goodbye, while this copy still counts as a member. The
    // assertion must stop the test on a mismatch, because the three packets are read by index
    // below.
    ASSERT_EQ(log->Kinds(), (std::vector<std::string>{"ctlRel", "disconn", "status"}));
    // The variables start with the opposite of what is expected, so a payload that was not read
    // would fail the check.
    bool resend = true;
    MQNetworkPacket::UnpackPayload(sent[0], resend);
    EXPECT_FALSE(resend);
    std::string name;
    bool owner = true;
    MQNetworkPacket::UnpackPayload(sent[1], name, owner);
    EXPECT_EQ(name, "Eve");
    EXPECT_FALSE(owner);
    std::string word;
    MQNetworkPacket::UnpackPayload(sent[2], name, word);
    EXPECT_EQ(word, "disconn");
    // The session is torn down: a fresh client, no chat, no tables.
    EXPECT_EQ(made.GetState(), MQCollabSessionState::Ended);
    // Make built the first client and the teardown the second, ready for another session.
    EXPECT_EQ(clients.size(), 2u);
    EXPECT_EQ(made.GetChatController(), nullptr);
    EXPECT_FALSE(made.FindDocumentEntry(0).has_value());
    // Ending a session that has already ended sends nothing, so the count stays at three.
    made.EndSession(false, false);
    EXPECT_EQ(log->Sent().size(), 3u);
}

TEST_F(CollabControllerTest, AFailedSessionEndsWithoutFarewells)
{
    MQCollabController& made = Make();
    std::unique_ptr<MQCollabControllerDelegate> delegate = std::make_unique<RecordingDelegate>(calls);
    made.SetDelegate(delegate);
    made.SetState(MQCollabSessionState::Running);
    // The second argument marks the end as a failure: no farewell goes on the wire, but the
    // delegate is still told, with both flags.
    made.EndSession(false, true);
    EXPECT_TRUE(log->Kinds().empty());
    EXPECT_EQ(calls, std::vector<std::string>{"WillEndSession 01"});
}

TEST_F(CollabControllerTest, EndingFromAnotherThreadRunsOnTheMainThread)
{
    MQCollabController& made = Make();
    made.SetState(MQCollabSessionState::Running);
    // Atomic because the other thread writes it while the main thread polls it.
    std::atomic<bool> done{false};
    std::thread other([&] {
        made.EndSession(false, false);
        done = true;
    });
    // The main thread has to keep pumping, since the work is handed to it. Joining first would
    // stop the event loop on which that work runs.
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    other.join();
    EXPECT_EQ(made.GetState(), MQCollabSessionState::Ended);
    // No "ctlRel" this time: the tables hold no script whose control would have to go back to
    // another owner.
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"disconn", "status"}));
}

TEST_F(CollabControllerTest, OnlyScriptsCanBeShared)
{
    MQCollabController& made = Make();
    // Null is asked about before the test sets a delegate and again afterwards, so it must be
    // refused on both paths.
    EXPECT_FALSE(made.IsDocumentSupported(nullptr));
    std::unique_ptr<MQCollabControllerDelegate> delegate = std::make_unique<MQSPTextCollabCommandDelegate>();
    made.SetDelegate(delegate);
    EXPECT_FALSE(made.IsDocumentSupported(nullptr));
}

TEST_F(CollabControllerTest, FactoryQuestionsBeforeAnyUseMakeNoController)
{
    // The using declaration makes the inherited GetMadeController public here, so the test can see
    // whether a controller exists without causing one to be made.
    class Probe : public MCCollabFactory {
    public:
        using MCCollabFactory::GetMadeController;
    };
    // Hides the fixture's member of the same name for the rest of this test.
    Probe factory;
    const MQDocument* none = nullptr;
    EXPECT_FALSE(factory.IsSessionActive());
    EXPECT_FALSE(factory.IsSharedDocument(none));
    EXPECT_TRUE(factory.HasControl());
    EXPECT_EQ(factory.GetMadeController(), nullptr);
    // The first call makes the controller and later calls return the same one. The questions above
    // must not come this way, or merely asking would create it.
    MQCollabController* first = factory.GetController();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(factory.GetController(), first);
    EXPECT_FALSE(factory.IsSessionActive());
    EXPECT_TRUE(factory.HasControl());
    // While another session holds the shared script, no document is ours to
    // edit: the answer is the script's, whatever is asked about.
    const auto script = std::make_shared<PlainDocument>();
    first->SetDocumentEntry(0, MQSharedDocument{script, nullptr, 99, 99});
    first->SetState(MQCollabSessionState::Running);
    EXPECT_TRUE(factory.IsSessionActive());
    EXPECT_TRUE(factory.IsSharedDocument(script.get()));
    EXPECT_FALSE(factory.IsSharedDocument(nullptr));
    EXPECT_FALSE(factory.HasControl());
    // Once the session is over the entry held by session 99 no longer counts, and HasControl goes
    // back to true.
    first->EndSession(false, true);
    EXPECT_FALSE(factory.IsSessionActive());
    EXPECT_TRUE(factory.HasControl());
}

} // namespace
