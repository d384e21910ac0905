// The packet state machine over a recording client: the admission gate,
// the host's answers to join requests, the user list, control hand-over,
// the shared script, and the packets a forged or broken sender may send.
#include "Desktop/Collaboration/tests/CollabTestSupport.h"

#include "Common/Collaboration/MQSPTextCollabCommandDelegate.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace collabtest;

// Hands packets straight to ProcessPacketNow, past the queue, and compares what the client logged
// as sent, the lines shown in the chat window and the calls made on the delegate. Host(), Guest()
// and AdmittedGuest() bring a controller into a running session and then clear these records, so a
// test sees just what it caused itself. A return of true means the packet is done with, false that
// it must stay at the head of the queue. Some packets raise an alert while they are processed, so
// the ScopedDialogAnswers that closes it has to exist beforehand.
constexpr std::uint64_t kHostSession = 7;
constexpr std::uint64_t kAnna = 20;
constexpr std::uint64_t kBen = 21;
// A session that is never welcomed in these tests. Rights hang on the publisher's number and not
// on the name in the payload, which a sender can choose.
constexpr std::uint64_t kStranger = 99;

// A window half that writes down what it is shown.
class RecordingChatDialog : public MQCollabChatDialog {
public:
    explicit RecordingChatDialog(std::vector<std::string>& lines) : mLines(lines) {}
    void OpenSession(bool, const std::string&) override {}
    void ShowWindow() override {}
    void SetScriptName(const std::string& name) override { mLines.push_back("script " + name); }
    void SetUserName(const std::string&) override {}
    void ShowPacket(const MQCollabPacket& packet) override { mLines.push_back("packet " + packet.GetName()); }
    bool CanClose() override { return true; }
    void ShowChatMessage(const MQCollabPacket& packet) override
    {
        std::string name;
        std::string text;
        // Chat and status payloads hold two packed values, the name first. A notice, further down,
        // is the bare payload.
        MQNetworkPacket::UnpackPayload(packet, name, text);
        mLines.push_back("chat " + name + ": " + text);
    }
    void ShowStatus(const MQCollabPacket& packet) override
    {
        std::string name;
        std::string word;
        MQNetworkPacket::UnpackPayload(packet, name, word);
        mLines.push_back("status " + name + " " + word);
    }
    void ShowBroadcastMessage(const MQCollabPacket& packet) override { mLines.push_back("notice " + packet.GetPayload()); }
    void UpdateUserList(const std::map<std::uint64_t, MQCollabUser>& users) override
    {
        mLines.push_back("users " + std::to_string(users.size()));
    }
    void SetActiveUserName(const std::string& name) override { mLines.push_back("active " + name); }

private:
    // Refers to the test's own list, so that lines from different window calls fall into one
    // common order.
    std::vector<std::string>& mLines;
};

// Counts the replays handed to the document side.
class CountingDelegate : public MQCollabControllerDelegate {
public:
    void ReceivedPacket(const MQCollabPacket& packet) override { replayed.push_back(packet.GetName()); }
    void ControlChanged(MQCollabController&) override { ++controlChanges; }
    bool LoadSharedDocument(MQCollabController&, std::uint32_t, MQXMLDocument* reader) override
    {
        // Counts attempts: a call without a reader is counted too, though it is reported as
        // failed.
        ++loads;
        return reader != nullptr && installs;
    }
    std::vector<std::string> replayed;
    int controlChanges = 0;
    int loads = 0;
    bool installs = true;
};

// The publisher decides whose packet this appears to be. Zero means that it has none, as with a
// notice to the whole room or a packet that must be dropped.
MQCollabPacket From(std::uint64_t publisher, const char* kind, std::string payload = {},
                    std::uint8_t destination = MQCollabDestination::kEveryone)
{
    MQCollabPacket packet(kind, std::move(payload), destination);
    packet.SetPublisher(publisher);
    return packet;
}

// Packs typed values, which the receiver must unpack with the same types in the same order. That
// is why callers write std::string(...) and std::uint64_t(0): a bare literal would be deduced as a
// character array or an int.
template <class... Values>
MQCollabPacket Encoded(std::uint64_t publisher, const char* kind, const Values&... values)
{
    MQCollabPacket packet = From(publisher, kind);
    MQNetworkPacket::PackPayload(packet, values...);
    return packet;
}

// A platform side that keeps the title it is given.
class TitledPlatform : public MQNullPlatformDocument {
public:
    MQString GetTitle() override { return title; }
    void SetTitle(const MQString& value) override { title = value; }
    MQString title;
};

std::string ScriptXML(const std::string& text)
{
    // Declared before the document, which is given its address, so that it is destroyed after it.
    TitledPlatform platform;
    MQSPDocument document(&platform);
    document.GetScript().GetText().InsertText(MQString(text), MQRangeSpec(0));
    return MQXMLDocumentFactory::Get().CreateForDocument(document)->WriteToMemory();
}

class CollabProcessingTest : public ControllerFixture {
protected:
    // The text engine is started once for the whole suite, before a test builds a script, and
    // stopped after the last one.
    static void SetUpTestSuite() { MQTextEngine::Start(&TeNullPlatform::Instance()); }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    // A host running with its own script; the chat writes into lines.
    MQCollabController& Host(std::shared_ptr<MQDocument> script = std::make_shared<PlainDocument>())
    {
        sessionID = kHostSession;
        MQCollabController& made = Make();
        Install(made);
        made.SetUserName("Host");
        made.CreateChatController();
        chats.back()->SetDialog(std::make_unique<RecordingChatDialog>(lines));
        gCollabHost = true;
        made.StartSession(true, nullptr, script, false, {});
        Report(3);
        // The start is completed on the event loop. The entry for document 0 is the sign that it
        // is done, and without the wait Clear would run too early.
        PumpUntil([&] { return made.FindDocumentEntry(0).has_value(); });
        Clear();
        return made;
    }
    // A guest that asked to join and waits.
    MQCollabController& Guest(std::uint64_t session = kAnna)
    {
        sessionID = session;
        MQCollabController& made = Make();
        Install(made);
        made.SetUserName("Anna");
        made.SetRoomID("ROOM");
        made.CreateChatController();
        chats.back()->SetDialog(std::make_unique<RecordingChatDialog>(lines));
        gCollabHost = false;
        made.StartSession(false, nullptr, nullptr, false, {});
        Report(3);
        PumpUntil([&] { return made.FindDocumentEntry(0).has_value(); });
        Clear();
        return made;
    }
    // The guest admitted by the host's session.
    MQCollabController& AdmittedGuest()
    {
        MQCollabController& made = Guest();
        // The payload is the name the host grants, and the publisher becomes the host this guest
        // knows: its script entry then names kHostSession as owner.
        EXPECT_TRUE(made.ProcessPacketNow(From(kHostSession, MQCollabKind::kWelcome, "Anna",
                                               MQCollabDestination::kReceivers)));
        Clear();
        return made;
    }
    void Install(MQCollabController& made)
    {
        auto counting = std::make_unique<CountingDelegate>();
        // Kept as a plain pointer before ownership passes to the controller, so that tests can
        // read the counters. It must not be used once the controller has let the delegate go.
        delegate = counting.get();
        // SetDelegate needs a unique_ptr of exactly the base type; one of the derived type would
        // not bind to its parameter.
        std::unique_ptr<MQCollabControllerDelegate> given = std::move(counting);
        made.SetDelegate(given);
    }
    void Clear()
    {
        // The lock guards the list of sent packets; the chat lines are emptied along with it so
        // that both records start at the same point.
        std::lock_guard guard(log->lock);
        log->sent.clear();
        lines.clear();
    }
    // Plays both halves of an admission: the request, answered with Allow, and then the guest's
    // own announcement. The announcement uses the name from the welcome, because the host may have
    // changed the one asked for.
    void Admit(MQCollabController& made, std::uint64_t guest, const std::string& name)
    {
        ScopedDialogAnswers answers({Click("Allow")});
        made.ProcessPacketNow(Encoded(guest, MQCollabKind::kJoinRequest, std::string("10.0.0"), name));
        made.ProcessPacketNow(From(guest, MQCollabKind::kUserAdd, PayloadOf("welcome")));
        Clear();
    }
    // Read in place: a copied packet starts without receivers.
    std::vector<std::uint64_t> ReceiversOf(const std::string& kind)
    {
        std::lock_guard guard(log->lock);
        for (const MQCollabPacket& packet : log->sent)
            if (packet.GetName() == kind)
                return packet.GetReceivers();
        return {};
    }
    std::string PayloadOf(const std::string& kind)
    {
        for (const MQCollabPacket& packet : log->Sent())
            if (packet.GetName() == kind)
                return packet.GetPayload();
        // A marker that differs from the empty payload of a packet that was sent.
        return "(none)";
    }

    std::shared_ptr<MQSPDocument> NewScript(const std::string& text = {})
    {
        platforms.push_back(std::make_unique<TitledPlatform>());
        // The document gets a bare pointer to its platform, so the fixture keeps the platform in
        // its list for the length of the test.
        auto script = std::make_shared<MQSPDocument>(platforms.back().get());
        if (!text.empty())
            script->GetScript().GetText().InsertText(MQString(text), MQRangeSpec(0));
        return script;
    }

    // Declared first: the documents made on them go before them.
    std::vector<std::unique_ptr<TitledPlatform>> platforms;
    std::vector<std::string> lines;
    CountingDelegate* delegate = nullptr;
    // Held here, so the document lives through the whole test whatever becomes of the table entry
    // that names it.
    std::shared_ptr<PlainDocument> plain = std::make_shared<PlainDocument>();
};

// Admission gate.

TEST_F(CollabProcessingTest, AGuestNotYetAdmittedDropsSessionPacketsButShowsChatAndNotices)
{
    MQCollabController& guest = Guest();
    for (const char* kind : {MQCollabKind::kUserAdd, MQCollabKind::kControlChange, MQCollabKind::kFile,
                             MQCollabKind::kCommand}) {
        SCOPED_TRACE(kind);
        // The packets are dropped, yet the answer is true: false would leave them at the head,
        // where they would block those behind them.
        EXPECT_TRUE(guest.ProcessPacketNow(From(kHostSession, kind, "x")));
    }
    EXPECT_TRUE(guest.GetUsers().empty());
    EXPECT_TRUE(delegate->replayed.empty());
    EXPECT_EQ(delegate->loads, 0);
    EXPECT_TRUE(guest.ProcessPacketNow(Encoded(kHostSession, MQCollabKind::kChat, std::string("Host"),
                                               std::string("hello"))));
    EXPECT_TRUE(guest.ProcessPacketNow(Encoded(kHostSession, MQCollabKind::kStatus, std::string("Host"),
                                               std::string("userAdd"))));
    // A notice has no publisher and is shown all the same, to a guest who is still waiting as
    // well.
    EXPECT_TRUE(guest.ProcessPacketNow(From(0, MQCollabKind::kBroadcastMessage, "Maintenance at noon")));
    EXPECT_EQ(lines, (std::vector<std::string>{"chat Host: hello", "status Host userAdd", "notice Maintenance at noon"}));
    EXPECT_TRUE(log->Sent().empty());
}

TEST_F(CollabProcessingTest, DeniedStaysAtTheHeadAndAMatchingVersionIsDroppedAtTheGate)
{
    // The wait's end tells the refusal once.
    ScopedDialogAnswers answers({Click("OK")});
    MQCollabController& guest = Guest();
    // The same version as this copy's own gives no reason to stop, so the state stays Running. The
    // 9.0.0 further down leads to VersionMismatch.
    const MQCollabPacket same = From(kHostSession, MQCollabKind::kConnectionAck, "10.0.0");
    EXPECT_TRUE(guest.ProcessPacketNow(same));
    EXPECT_EQ(guest.GetState(), MQCollabSessionState::Running);
    const MQCollabPacket denied = From(kHostSession, MQCollabKind::kDenied, "Anna", MQCollabDestination::kReceivers);
    // The packet is offered twice, as a queue would do with a packet that stays at its head. The
    // outcome must be the same both times and must not raise a second alert.
    for (int offer = 0; offer < 2; ++offer) {
        EXPECT_FALSE(guest.ProcessPacketNow(denied));
        EXPECT_EQ(guest.GetState(), MQCollabSessionState::Denied);
    }
    EXPECT_FALSE(guest.ProcessPacketNow(From(kHostSession, MQCollabKind::kConnectionAck, "9.0.0")));
    EXPECT_EQ(guest.GetState(), MQCollabSessionState::VersionMismatch);
    // The alert comes from the event loop and not from ProcessPacketNow, so the test has to pump
    // until it has been answered.
    EXPECT_TRUE(PumpUntil([&] { return answers.GetSeen() == 1; }));
}

TEST_F(CollabProcessingTest, WithTheScriptClosedControlAndEditsOnlyReachTheTail)
{
    MQCollabController& guest = AdmittedGuest();
    // The entry stays, its document is gone.
    guest.SetDocumentEntry(0, MQSharedDocument{{}, nullptr, kHostSession, kHostSession});
    guest.SetMayRequestControl(false);
    // With the document gone the change is taken off the queue but not applied: the holder stays
    // the host, and the request stays barred. With a document in the entry the same kind of packet
    // rearms the request.
    EXPECT_TRUE(guest.ProcessPacketNow(Encoded(kHostSession, MQCollabKind::kControlChange, kAnna)));
    EXPECT_TRUE(guest.ProcessPacketNow(From(kHostSession, MQCollabKind::kCommand, "edit")));
    EXPECT_TRUE(guest.ProcessPacketNow(Encoded(kHostSession, MQCollabKind::kDocumentTitle, std::string("T"),
                                               std::string("Host"))));
    EXPECT_EQ(guest.FindDocumentEntry(0)->controlHolder, kHostSession);
    EXPECT_FALSE(guest.MayRequestControl());
    EXPECT_TRUE(delegate->replayed.empty());
    // A kind that differs only in case is no kind of the protocol.
    EXPECT_TRUE(guest.ProcessPacketNow(From(kHostSession, "CHAT", "hi")));
    // The comparison of kinds is exact, so "CHAT" is accepted as done and shows no line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "chat Host: hi"), 0);
}

// The host's answers.

TEST_F(CollabProcessingTest, AGuestNamedLikeTheHostGetsAUniqueName)
{
    MQCollabController& host = Host();
    Admit(host, kAnna, "Host");
    const auto users = host.GetUsers();
    ASSERT_EQ(users.count(kAnna), 1u);
    // Two users with the host's name could not be told apart in the list, and control marks go by
    // name. What the new name is does not matter here, only that it differs.
    EXPECT_NE(users.at(kAnna).name, "Host");
    EXPECT_EQ(users.count(kHostSession), 0u) << "the host lists itself only when its own userAdd comes back";
}

TEST_F(CollabProcessingTest, AGuestNamedLikeAnotherReplacesItOnlyOnceAllowed)
{
    MQCollabController& host = Host();
    Admit(host, kAnna, "Anna");
    {
        ScopedDialogAnswers answers({Click("Deny")});
        // Standard output is captured because the host prints a notice when a newcomer takes over
        // a name. After a refusal there must be none.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(host.ProcessPacketNow(Encoded(kBen, MQCollabKind::kJoinRequest, std::string("10.0.0"),
                                                  std::string("Anna"))));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    EXPECT_EQ(host.GetUsers().count(kAnna), 1u) << "a refused request evicts nobody";
    EXPECT_EQ(log->Kinds(), std::vector<std::string>{"denied"});
    EXPECT_EQ(ReceiversOf("denied"), std::vector<std::uint64_t>{kBen});
    Clear();
    {
        // The same request again, now allowed. Session 20 leaves the list, and session 21 is
        // welcomed as plain "Anna", with no number added: a clash with another guest counts as
        // that guest coming back, while a clash with the host leads to a new name.
        ScopedDialogAnswers answers({Click("Allow")});
        testing::internal::CaptureStdout();
        host.ProcessPacketNow(Encoded(kBen, MQCollabKind::kJoinRequest, std::string("10.0.0"), std::string("Anna")));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Rejoining...");
    }
    EXPECT_EQ(host.GetUsers().count(kAnna), 0u);
    EXPECT_EQ(PayloadOf("welcome"), "Anna");
    EXPECT_EQ(ReceiversOf("welcome"), std::vector<std::uint64_t>{kBen});
}

TEST_F(CollabProcessingTest, AnOlderVersionIsAnsweredWithTheHostsVersionAndNoAdmissionAlert)
{
    MQCollabController& host = Host();
    std::vector<QString> seen;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            seen.push_back(label->text());
        // Closes the alert so that ProcessPacketNow can return.
        dialog.reject();
    }});
    host.ProcessPacketNow(Encoded(kAnna, MQCollabKind::kJoinRequest, std::string("9.0.0"), std::string("Anna")));
    EXPECT_EQ(answers.GetSeen(), 1);
    for (const QString& text : seen)
        EXPECT_FALSE(text.contains("into the session")) << text.toStdString();
    // The answer to version 9.0.0 is a "connAck" with the host's own 10.0.0, sent to the asker
    // alone. That lets the guest find the mismatch itself, and no "welcome" follows.
    EXPECT_EQ(log->Kinds(), std::vector<std::string>{"connAck"});
    EXPECT_EQ(PayloadOf("connAck"), "10.0.0");
    EXPECT_EQ(ReceiversOf("connAck"), std::vector<std::uint64_t>{kAnna});
}

TEST_F(CollabProcessingTest, TheAlertsNameThePeerInTheApplicationsTexts)
{
    struct Case {
        const char* name;
        const char* kind;
        std::vector<std::string> texts;
    };
    // The texts are written with the plain name; the loop below adapts them to the form in which a
    // requested name is displayed.
    const std::vector<Case> cases = {
        {"a join", MQCollabKind::kJoinRequest,
         {"Anna would like to join your collaboration session.", "Allow Anna into the session?"}},
        {"a rejoin", MQCollabKind::kRejoinRequest, {"Anna would like to rejoin your room."}},
        {"a request for control", MQCollabKind::kControlRequest,
         {"Anna has asked for the editing role.", "Allow Anna to edit the script?"}},
    };
    // The host needs an open script, since with none a request for control would raise no alert.
    MQCollabController& host = Host(NewScript("INT. HOUSE"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind is a character pointer, so it is turned into a string to compare the text and
        // not the address. Just the request for control needs a guest who is already in the
        // session.
        if (c.kind == std::string(MQCollabKind::kControlRequest))
            Admit(host, kAnna, "Anna");
        QStringList seen;
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                seen << label->text();
            // Denying keeps the guest out, so that the next case starts without Anna in the list.
            ClickButton(dialog, "Deny");
        }});
        // A request for control has the bare name as its payload, while join and rejoin pack a
        // version and a name.
        if (c.kind == std::string(MQCollabKind::kControlRequest))
            host.ProcessPacketNow(From(kAnna, c.kind, "Anna"));
        else
            host.ProcessPacketNow(Encoded(kAnna, c.kind, std::string("10.0.0"), std::string("<Anna>")));
        ASSERT_EQ(answers.GetSeen(), 1);
        const std::string shown = seen.join(" / ").toStdString();
        for (const std::string& text : c.texts) {
            std::string expected = text;
            if (c.kind != std::string(MQCollabKind::kControlRequest))
                for (std::size_t at = 0; (at = expected.find("Anna", at)) != std::string::npos; at += 6)
                    expected.replace(at, 4, "(Anna)");
            EXPECT_NE(shown.find(expected), std::string::npos) << shown;
        }
    }
}

TEST_F(CollabProcessingTest, WhatAnAdmittedGuestIsSentDependsOnTheScript)
{
    // Without a script there is nothing to start or to serve, so "sessStrt" must not appear. Just
    // the first two packets are compared in order.
    MQCollabController& host = Host(nullptr);
    {
        ScopedDialogAnswers answers({Click("Allow")});
        host.ProcessPacketNow(Encoded(kAnna, MQCollabKind::kJoinRequest, std::string("10.0.0"), std::string("Anna")));
    }
    const auto kinds = log->Kinds();
    EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 2),
              (std::vector<std::string>{"welcome", "userUpd"}));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "sessStrt"), 0);
}

TEST_F(CollabProcessingTest, AHostInControlServesTheScriptItselfAndAnApprovedRejoinIsAnswered)
{
    auto script = NewScript("INT. HOUSE - DAY");
    MQCollabController& host = Host(script);
    {
        // The rejoin alert has a button called Approve where the join alert has Allow.
        ScopedDialogAnswers answers({Click("Approve")});
        host.ProcessPacketNow(Encoded(kAnna, MQCollabKind::kRejoinRequest, std::string("10.0.0"),
                                      std::string("Anna")));
    }
    // The host holds control and so sends the script itself, with no "sessStrt" to ask for it. The
    // welcome goes first, since a guest drops a file that reaches it before it is admitted.
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"welcome", "userUpd", "file", "docTitle"}));
    EXPECT_EQ(ReceiversOf("file"), std::vector<std::uint64_t>{kAnna});
    EXPECT_NE(PayloadOf("file").find("INT. HOUSE - DAY"), std::string::npos);
    // Index 2 is the file. It is addressed to its receiver and not to the whole room.
    EXPECT_EQ(log->Sent()[2].GetDestination(), MQCollabDestination::kReceivers);
}

TEST_F(CollabProcessingTest, TheSessionsTextGoesOnlyToAdmittedUsers)
{
    MQCollabController& host = Host(NewScript("INT. HOUSE"));
    // A stranger in the room that was never admitted hears nothing.
    host.ProcessPacketNow(From(kStranger, MQCollabKind::kUserAdd, "Mallory"));
    Admit(host, kAnna, "Anna");
    chats.back()->PostChat("Scene two next");
    // The edit is marked for all others in the room but leaves with a list of admitted sessions in
    // place of that destination, which is what keeps it from the stranger.
    host.ReceivedPacket(MQCollabPacket(MQCollabKind::kCommand, "edit", MQCollabDestination::kOthers));
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"chat", "command"}));
    // The host is among the receivers of its own chat but not of its own edit. Its number, 7,
    // comes after 20, so it is added at the end and not sorted in.
    EXPECT_EQ(ReceiversOf("chat"), (std::vector<std::uint64_t>{kAnna, kHostSession}));
    EXPECT_EQ(ReceiversOf("command"), std::vector<std::uint64_t>{kAnna});
    for (const MQCollabPacket& packet : log->Sent())
        EXPECT_EQ(packet.GetDestination(), MQCollabDestination::kReceivers) << packet.GetName();
}

// The user list.

TEST_F(CollabProcessingTest, AnnouncementsFillTheUserListAndAnswerTheNewcomer)
{
    MQCollabController& host = Host();
    EXPECT_TRUE(host.ProcessPacketNow(From(kHostSession, MQCollabKind::kUserAdd, "Host")));
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"userUpd", "status"}));
    EXPECT_EQ(host.GetUsers().at(kHostSession).name, "Host") << "the sender lists itself";
    Admit(host, kAnna, "Anna");
    // Sets the mark in the user list and nothing else: the script's entry still names the host as
    // holder, which is why the "ctlChg" at the end carries session 7.
    host.MarkControlHolder("Anna");
    Clear();
    // A second announcement replaces the entry of its session, so the new name comes in and the
    // control mark is gone.
    host.ProcessPacketNow(From(kAnna, MQCollabKind::kUserAdd, "Annabel"));
    EXPECT_EQ(host.GetUsers().at(kAnna).name, "Annabel");
    EXPECT_FALSE(host.GetUsers().at(kAnna).hasControl);
    // Only an admitted session's announcement counts.
    Clear();
    host.ProcessPacketNow(From(kStranger, MQCollabKind::kUserAdd, "Mallory"));
    EXPECT_EQ(host.GetUsers().count(kStranger), 0u);
    EXPECT_TRUE(log->Sent().empty());
    // The holder answers a userUpd with who holds control.
    host.ProcessPacketNow(From(kAnna, MQCollabKind::kUserUpdate, "Annabel"));
    EXPECT_EQ(log->Kinds(), std::vector<std::string>{"ctlChg"});
    // Starts at zero, which is no session, so a payload that was not read would fail the check.
    std::uint64_t holder = 0;
    MQNetworkPacket::UnpackPayload(log->Sent().front(), holder);
    EXPECT_EQ(holder, kHostSession);
}

TEST_F(CollabProcessingTest, TheOwnersLeavingStaysAtTheHeadUntilTheSessionEnds)
{
    MQCollabController& guest = AdmittedGuest();
    guest.SetDocumentEntry(0, MQSharedDocument{plain, nullptr, kHostSession,
                                               kHostSession});
    // A guest claiming to own the script ends nothing.
    EXPECT_TRUE(guest.ProcessPacketNow(Encoded(kBen, MQCollabKind::kDisconnect, std::string("Ben"), true)));
    EXPECT_TRUE(guest.IsSessionActive());
    const MQCollabPacket leaving = Encoded(kHostSession, MQCollabKind::kDisconnect, std::string("Host"), true);
    // False although the packet has done its work: it stays at the head, so nothing behind it runs
    // before the session has ended.
    EXPECT_FALSE(guest.ProcessPacketNow(leaving));
    EXPECT_EQ(guest.GetState(), MQCollabSessionState::Ended);
}

// Control and the script.

TEST_F(CollabProcessingTest, AControlChangeToNobodyKeepsTheHolderButRearmsTheRequest)
{
    MQCollabController& guest = AdmittedGuest();
    guest.SetDocumentEntry(0, MQSharedDocument{plain, nullptr, kHostSession,
                                               kHostSession});
    guest.SetMayRequestControl(false);
    // Zero names no new holder, so the table keeps the old one. The packet still counts as an
    // answer: the guest may ask again, and the delegate is told once.
    EXPECT_TRUE(guest.ProcessPacketNow(Encoded(kHostSession, MQCollabKind::kControlChange, std::uint64_t(0))));
    EXPECT_EQ(guest.FindDocumentEntry(0)->controlHolder, kHostSession);
    EXPECT_TRUE(guest.MayRequestControl());
    EXPECT_EQ(delegate->controlChanges, 1);
}

TEST_F(CollabProcessingTest, AllowingARequestServesTheScriptThenHandsControlOver)
{
    auto script = NewScript();
    MQCollabController& host = Host(script);
    Admit(host, kAnna, "Anna");
    // Setting up the session may leave packets in the queue, so the test counts from here and not
    // from zero.
    const std::size_t waiting = host.GetQueuedPacketCount();
    {
        ScopedDialogAnswers answers({Click("Allow")});
        EXPECT_TRUE(host.ProcessPacketNow(From(kAnna, MQCollabKind::kControlRequest, "Anna",
                                               MQCollabDestination::kOthers)));
        EXPECT_EQ(answers.GetSeen(), 1);
    }
    // The script and its title go out before control does, so the new holder has the current text
    // before it may edit.
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"status", "file", "docTitle", "ctlChg"}));
    std::uint64_t holder = 0;
    MQNetworkPacket::UnpackPayload(log->Sent().back(), holder);
    EXPECT_EQ(holder, kAnna);
    // Sent to the others only, so the host does not get it back from the network and queues a copy
    // for itself. The user list shows Anna as holder at once, before that copy has run.
    EXPECT_EQ(log->Sent().back().GetDestination(), MQCollabDestination::kOthers);
    // Its own copy waits in the queue behind what was there.
    EXPECT_EQ(host.GetQueuedPacketCount(), waiting + 1);
    EXPECT_TRUE(host.GetUsers().at(kAnna).hasControl);
    // Keeps the queued hand-over from being processed after the checks.
    host.ClearPacketQueue();
}

TEST_F(CollabProcessingTest, ARequestIsAnsweredOnlyByTheHolder)
{
    MQCollabController& guest = AdmittedGuest();
    guest.SetDocumentEntry(0, MQSharedDocument{plain, nullptr, kHostSession,
                                               kHostSession});
    // No answer is queued. A guest who does not hold control must raise no alert and send nothing,
    // though it still takes the packet off the queue.
    ScopedDialogAnswers answers;
    EXPECT_TRUE(guest.ProcessPacketNow(From(kBen, MQCollabKind::kControlRequest, "Ben")));
    EXPECT_EQ(answers.GetSeen(), 0);
    EXPECT_TRUE(log->Sent().empty());
}

TEST_F(CollabProcessingTest, AReleaseWithoutResendOnlyAnnouncesTheOwner)
{
    MQCollabController& host = Host(NewScript());
    Admit(host, kAnna, "Anna");
    // Makes the guest the holder of a script the host owns, the one case in which a release means
    // anything.
    host.SetControlHolder(0, kAnna);
    EXPECT_TRUE(host.ProcessPacketNow(Encoded(kAnna, MQCollabKind::kControlRelease, false)));
    EXPECT_EQ(log->Kinds(), std::vector<std::string>{"ctlChg"});
    EXPECT_EQ(host.FindDocumentEntry(0)->controlHolder, kAnna);
    Clear();
    // With the flag set the host takes control back in its table at once and sends the script
    // again after the announcement. Without it, above, the table still names Anna.
    EXPECT_TRUE(host.ProcessPacketNow(Encoded(kAnna, MQCollabKind::kControlRelease, true)));
    EXPECT_EQ(host.FindDocumentEntry(0)->controlHolder, kHostSession);
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"ctlChg", "file", "docTitle"}));
}

TEST_F(CollabProcessingTest, TheHoldersOwnTitleKeepsTheDocumentsTitleAndAPeersIsMadeSafe)
{
    auto script = NewScript();
    script->SetTitle(MQString("Pilot"));
    MQCollabController& host = Host(script);
    Admit(host, kAnna, "Anna");
    // The publisher is the holder itself, so this is its own title coming back. Applying it would
    // rename the document the title was taken from.
    host.ProcessPacketNow(Encoded(kHostSession, MQCollabKind::kDocumentTitle, std::string("Other"),
                                  std::string("Host")));
    EXPECT_EQ(script->GetTitle().str(), "Pilot");
    EXPECT_TRUE(host.GetUsers().empty() || !host.GetUsers().at(kAnna).hasControl);
    // Slashes, control characters and leading dots go: "../../etc/passwd" loses its slashes and
    // the dots then at the front, leaving "etcpasswd", while inner spaces and digits stay. The
    // length 5 keeps the zero byte inside the string, and the literal is split because "\x07c"
    // would be read as a single hex escape.
    for (const auto& [given, safe] : std::vector<std::pair<std::string, std::string>>{
             {"../../etc/passwd", "etcpasswd"}, {std::string("a\0b\x07" "c", 5), "abc"}, {"...Pilot", "Pilot"},
             {"Pilot 2", "Pilot 2"}})
        EXPECT_EQ(MQCollabController::SanitizeTitle(given), safe) << given;
}

TEST_F(CollabProcessingTest, AfterAScriptArrivesTheOwnerIsTheOneKnownOrItsSender)
{
    SetSharedDocumentOpener({});
    MQCollabController& guest = AdmittedGuest();
    EXPECT_EQ(guest.FindDocumentEntry(0)->owner, kHostSession) << "the host that welcomed it";
    guest.ProcessPacketNow(From(kHostSession, MQCollabKind::kFile, ScriptXML("INT. HOUSE")));
    EXPECT_EQ(delegate->loads, 1);
    EXPECT_TRUE(guest.IsDocumentReady());
    EXPECT_EQ(guest.FindDocumentEntry(0)->owner, kHostSession);
    // A document type declaration is refused before anything is loaded.
    guest.ProcessPacketNow(From(kHostSession, MQCollabKind::kFile,
                                "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><Marrowquill/>"));
    // The count still stands at one from the good script, so the refused one never reached the
    // delegate. It does take back the ready mark that the good one had set.
    EXPECT_EQ(delegate->loads, 1);
    EXPECT_FALSE(guest.IsDocumentReady());
}

// Forged and broken packets.

TEST_F(CollabProcessingTest, PacketsFromCopiesNotEntitledToSendThemChangeNothing)
{
    MQCollabController& guest = AdmittedGuest();
    guest.SetDocumentEntry(0, MQSharedDocument{plain, nullptr, kHostSession,
                                               kHostSession});
    // The copy that welcomed this one, and this one itself, are listed.
    guest.ProcessPacketNow(From(kHostSession, MQCollabKind::kUserUpdate, "Host"));
    guest.ProcessPacketNow(From(kAnna, MQCollabKind::kUserAdd, "Anna"));
    ASSERT_EQ(guest.GetUsers().size(), 2u);
    Clear();
    struct Case {
        const char* name;
        MQCollabPacket packet;
    };
    // Apart from the packet without a publisher, each comes from session 21 or 99, neither of
    // which is owner, holder or listed user. Several use kinds that would be obeyed if the host
    // had sent them.
    const std::vector<Case> cases = {
        {"an edit from a copy without control", From(kBen, MQCollabKind::kCommand, "edit")},
        {"a hand-over from neither holder nor owner", Encoded(kBen, MQCollabKind::kControlChange, kBen)},
        {"a release from a guest", Encoded(kBen, MQCollabKind::kControlRelease, true)},
        {"a lost user declared by a guest", Encoded(kBen, MQCollabKind::kUserLost, kHostSession)},
        {"a second welcome from elsewhere", From(kBen, MQCollabKind::kWelcome, "Eve")},
        {"a script from a copy without control", From(kBen, MQCollabKind::kFile, ScriptXML("EVIL"))},
        {"a title from a copy without control", Encoded(kBen, MQCollabKind::kDocumentTitle, std::string("Evil"),
                                                        std::string("Ben"))},
        {"a session start from a guest", From(kBen, MQCollabKind::kSessionStart, std::to_string(kBen))},
        {"an announcement from a copy the host did not welcome here", From(kBen, MQCollabKind::kUserAdd, "Ben")},
        {"an answer from such a copy", From(kStranger, MQCollabKind::kUserUpdate, "Mallory")},
        {"a rename of the host by another copy", From(kBen, MQCollabKind::kUserUpdate, "Host")},
        {"a packet with no publisher", From(0, MQCollabKind::kCommand, "edit")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A packet without the right to act is dropped with true. If it stayed at the head, one
        // such packet would hold up the whole queue.
        EXPECT_TRUE(guest.ProcessPacketNow(c.packet));
    }
    EXPECT_TRUE(delegate->replayed.empty());
    EXPECT_EQ(delegate->loads, 0);
    EXPECT_EQ(guest.FindDocumentEntry(0)->controlHolder, kHostSession);
    EXPECT_EQ(guest.GetUserName(), "Anna");
    EXPECT_EQ(guest.GetUsers().size(), 2u);
    EXPECT_EQ(guest.GetUsers().at(kHostSession).name, "Host");
    EXPECT_TRUE(log->Sent().empty()) << "nothing was answered";
    EXPECT_TRUE(guest.GetAdmittedReceivers() == std::vector<std::uint64_t>{kHostSession})
        << "a holder here would send the script to the host alone";
    // The holder's own edit is replayed.
    guest.ProcessPacketNow(From(kHostSession, MQCollabKind::kCommand, "edit"));
    EXPECT_EQ(delegate->replayed, std::vector<std::string>{"command"});
    // Chat names come from the user list, not the packet; an unlisted
    // copy's chat is not shown.
    lines.clear();
    // The payload says "Ben" but the publisher is session 7, so the line is shown under the listed
    // name, "Host". The next packet tries the reverse from a session that is not listed and shows
    // nothing.
    guest.ProcessPacketNow(Encoded(kHostSession, MQCollabKind::kChat, std::string("Ben"), std::string("trust me")));
    guest.ProcessPacketNow(Encoded(kBen, MQCollabKind::kChat, std::string("Host"), std::string("me too")));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "chat Host: trust me");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "chat Host: me too"), 0);
}

TEST_F(CollabProcessingTest, AnUnreadablePayloadIsDroppedAndThePacketsBehindItRun)
{
    MQCollabController& host = Host();
    // The length 6 is given because the payload begins with zero bytes, at which a plain C string
    // would end. The literal is split so that the digits of "10" are not read as part of the hex
    // escape before them.
    MQCollabPacket broken(MQCollabKind::kJoinRequest, std::string("\0\0\x03\xE8" "10", 6), MQCollabDestination::kEveryone);
    broken.SetPublisher(kAnna);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(host.ProcessPacketNow(broken));
    // The message on standard error must name the kind of the dropped packet, or there would be no
    // trace of what was lost.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("joinReq"), std::string::npos);
    // Created only now, because the broken request must be dropped before it can raise an alert.
    // The good one from the same session is then handled as usual, so the failure leaves nothing
    // behind.
    ScopedDialogAnswers answers({Click("Allow")});
    host.ProcessPacketNow(Encoded(kAnna, MQCollabKind::kJoinRequest, std::string("10.0.0"), std::string("Anna")));
    EXPECT_EQ(PayloadOf("welcome"), "Anna");
}

} // namespace
