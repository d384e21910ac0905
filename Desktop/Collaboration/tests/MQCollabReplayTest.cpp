// The shared script's edits between a holder and a guest: what the holder
// sends for each edit, what the guest replays, undo groups, and received
// edits that must be refused. The holder is a hosted session over a
// recording client; the guest is a second controller fed the holder's
// packets as the router would deliver them.
#include "Desktop/Collaboration/tests/CollabTestSupport.h"

#include "Common/Collaboration/MQSPTextCollabCommandDelegate.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPTextDelegateToken.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <gtest/gtest.h>

namespace {

using namespace collabtest;

// The two session numbers must differ: a packet's publisher is how a controller tells the other
// side's packets from its own, and these tests stamp that number by hand.
constexpr std::uint64_t kHolder = 7;
constexpr std::uint64_t kGuest = 20;

// Keeps the title in memory, so a title set through SetTitle() is what GetTitle() returns
// afterwards. A script takes a plain pointer to its platform, so the platform has to outlive the
// script.
class ReplayPlatform : public MQNullPlatformDocument {
public:
    MQString GetTitle() override { return title; }
    void SetTitle(const MQString& value) override { title = value; }
    MQString title{"Pilot.mqx"};
};

// Narrows each character to one byte, which is enough for the plain letters, paragraph breaks and
// one-byte curly quotes compared here. Elements, fonts and notes do not show in the result, so
// equal strings prove equal characters and nothing more.
std::string ReplayTextOf(const MQSPText& text)
{
    std::string out;
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        out.push_back(static_cast<char>(text.CharAt(i)));
    return out;
}

MQCollabPacket ReplayFrom(std::uint64_t publisher, const char* kind, std::string payload = {})
{
    MQCollabPacket packet(kind, std::move(payload), MQCollabDestination::kReceivers);
    packet.SetPublisher(publisher);
    return packet;
}

// A received edit built by hand: the selection, then the token's bytes.
template <class Write>
MQCollabPacket ReplayCommand(int start, int end, const std::string& name, Write&& arguments)
{
    // The token is written first because its length has to go in front of it in the payload. Each
    // stream lives in its own block, so it is finished before the buffer it wrote to is measured
    // or sent.
    MQMemObject token(0, 256);
    {
        MQOStream out(token);
        out.WriteString(name);
        arguments(out);
    }
    MQMemObject payload(0, 256);
    {
        MQOStream out(payload);
        // The header is three 4-byte numbers: selection start, selection end and token length. For
        // "DeleteText" with two numbers the token is 4 + 10 bytes of name and 8 bytes of
        // arguments, so the length written is 22.
        out << start << end << int(token.GetLength());
        out.WriteBytes(token.GetDataConst(), token.GetLength());
    }
    MQCollabPacket packet(MQCollabKind::kCommand, payload, MQCollabDestination::kReceivers);
    packet.SetPublisher(kHolder);
    return packet;
}

// Holds both ends of a session in one process. Tests call StartHolder(), usually then Join(), edit
// through HolderText(), look at SentCommands(), and call Deliver() to carry the recorded packets
// over to the guest. The holder's controller, log and timers come from the base fixture; the guest
// has a controller and a log of its own.
class CollabReplayTest : public ControllerFixture {
protected:
    // The text engine is shared by the whole process, so it is started once for the suite, before
    // any script is made, and stopped after the last test.
    static void SetUpTestSuite() { MQTextEngine::Start(&TeNullPlatform::Instance()); }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    CollabReplayTest()
    {
        // Stands in for the application's way of opening a shared script. With a reader, the
        // script is filled from the served XML; without one it stays empty. The script is also
        // kept in guestScripts, so a test can reach the document itself and not only its text.
        SetSharedDocumentOpener([this](MQXMLDocument* reader, std::shared_ptr<MQDocument>, MQTextDisplay*&) {
            auto document = NewScript();
            if (reader != nullptr)
                reader->ReadInto(*document);
            guestScripts.push_back(document);
            return document;
        });
    }
    ~CollabReplayTest() override
    {
        // The opener captures this fixture, so it is removed before anything else is torn down.
        // The guest then ends its session with the host flag off, and the short pump lets work
        // posted by that ending run while the members still exist.
        SetSharedDocumentOpener({});
        gCollabHost = false;
        if (guest) {
            guest->EndSession(false, true);
            Pump(20ms);
        }
    }

    // Stores the platform in the fixture before the script is built on it, since the script gets
    // only a plain pointer. Initial text goes in directly at offset 0, before any session or
    // delegate is attached, so it is not an edit that could be sent.
    std::shared_ptr<MQSPDocument> NewScript(const std::string& text = {})
    {
        platforms.push_back(std::make_unique<ReplayPlatform>());
        auto script = std::make_shared<MQSPDocument>(platforms.back().get());
        if (!text.empty())
            script->GetScript().GetText().InsertText(MQString(text), MQRangeSpec(0));
        return script;
    }

    // The holder hosts its script with the replaying delegate.
    void StartHolder(const std::string& text)
    {
        sessionID = kHolder;
        MQCollabController& made = Make();
        auto replaying = std::make_unique<MQSPTextCollabCommandDelegate>();
        // Ownership moves to the controller below, so a plain pointer is kept for the tests to
        // query. It is valid only while the controller keeps this delegate.
        holderDelegate = replaying.get();
        // SetDelegate() is handed a named pointer to the base type. A unique_ptr to the derived
        // type converts to that only by moving, hence the extra variable.
        std::unique_ptr<MQCollabControllerDelegate> given = std::move(replaying);
        made.SetDelegate(given);
        made.SetUserName("Host");
        holderScript = NewScript(text);
        // The flag is one global for the process, so it must say "host" before the session starts
        // and for as long as the holder's side runs.
        gCollabHost = true;
        made.StartSession(true, nullptr, holderScript, false, {});
        Report(3);
        // The session is ready for edits only once document entry 0 exists. Packets sent up to
        // then are dropped, so later checks see just what the test itself caused.
        PumpUntil([&] { return made.FindDocumentEntry(0).has_value(); });
        Clear();
    }
    // A guest copy that has not been served yet.
    void StartGuest()
    {
        // A log separate from the holder's, so a test can show that the guest sent no command
        // whatever the holder sent.
        guestLog = std::make_shared<ClientLog>();
        guest = std::make_shared<MQCollabController>(MQCollabTimings{}, [this](MQCollabPacketHandler* handler) {
            auto client = std::make_shared<RecordingClient>(handler, guestLog, timers);
            client->sessionID = kGuest;
            return client;
        });
        auto replaying = std::make_unique<MQSPTextCollabCommandDelegate>();
        guestDelegate = replaying.get();
        // A guest's session start tells the delegate its controller.
        guestDelegate->SetController(guest.get());
        std::unique_ptr<MQCollabControllerDelegate> given = std::move(replaying);
        guest->SetDelegate(given);
        guest->SetUserName("Anna");
        // Sets the running state directly instead of going through a session start, so the steps a
        // start would have done are repeated by hand here: the delegate's controller above and the
        // welcome packet below.
        guest->SetState(MQCollabSessionState::Running);
        AsGuest([&] { guest->ProcessPacketNow(ReplayFrom(kHolder, MQCollabKind::kWelcome, "Anna")); });
    }
    // The holder admits the guest and serves it; the guest installs it.
    void Join()
    {
        StartGuest();
        {
            // Admitting a guest raises a dialog on the holder. The answer is scoped to this one
            // request, and must be in place before the packet is processed, because the dialog
            // comes up during that call.
            ScopedDialogAnswers answers({Click("Allow")});
            controller->ProcessPacketNow([] {
                MQCollabPacket request(MQCollabKind::kJoinRequest, MQCollabDestination::kEveryone);
                MQNetworkPacket::PackPayload(request, std::string("10.0.0"), std::string("Anna"));
                request.SetPublisher(kGuest);
                return request;
            }());
        }
        // The holder's reply to the request, the served script included, is in its log by now. It
        // has to reach the guest before the control change below, which names the holder as the
        // one whose edits count.
        Deliver();
        AsGuest([&] {
            MQCollabPacket change(MQCollabKind::kControlChange, MQCollabDestination::kEveryone);
            MQNetworkPacket::PackPayload(change, kHolder);
            change.SetPublisher(kHolder);
            guest->ProcessPacketNow(change);
        });
        // A failed ASSERT returns from Join() alone, not from the test that called it.
        ASSERT_TRUE(GuestText() != nullptr);
    }
    // The holder's sent packets, as the guest receives them.
    std::vector<std::string> Deliver()
    {
        // The packets are taken out under the lock and processed after it is released, so the
        // guest's work never runs with the log locked. The log is empty afterwards: call
        // SentCommands() before Deliver(), not after.
        std::vector<MQCollabPacket> sent;
        {
            std::lock_guard guard(log->lock);
            sent.swap(log->sent);
        }
        std::vector<std::string> kinds;
        AsGuest([&] {
            for (MQCollabPacket& packet : sent) {
                kinds.push_back(packet.GetName());
                // The recorded packets never passed through a router, so they do not yet carry the
                // sender that the guest would see.
                packet.SetPublisher(kHolder);
                guest->ProcessPacketNow(packet);
            }
        });
        return kinds;
    }
    // Command names the holder sent since the last delivery.
    std::vector<std::string> SentCommands()
    {
        // Only reads the log, so the same packets can still be delivered afterwards. Packets of
        // other kinds are skipped, and the names come out in the order they were sent.
        std::vector<std::string> names;
        std::lock_guard guard(log->lock);
        for (const MQCollabPacket& packet : log->sent) {
            if (packet.GetName() != MQCollabKind::kCommand)
                continue;
            // Bytes 0 to 11 are the selection and the token length, so the token starts at 12 with
            // the length of its name, highest byte first. For "Undo" bytes 12 to 15 are 0, 0, 0, 4
            // and the name is the 4 bytes from 16. Going through uint8_t keeps a byte of 128 or
            // more from turning negative.
            const std::string& bytes = packet.GetPayload();
            const auto length = (std::uint32_t(std::uint8_t(bytes[12])) << 24) |
                                (std::uint32_t(std::uint8_t(bytes[13])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[14])) << 8) | std::uint32_t(std::uint8_t(bytes[15]));
            names.push_back(bytes.substr(16, length));
        }
        return names;
    }
    // Both sides share the global host flag, so anything the guest does must run inside this call
    // or it would act as the host. The flag is set back to true, not to its earlier value: do not
    // nest these calls, as the inner one would make the rest of the outer one run as host.
    template <class Work>
    void AsGuest(Work&& work)
    {
        gCollabHost = false;
        work();
        gCollabHost = true;
    }
    // Throws away packets the guest has not received. Use it only when the two copies already
    // agree, or when what is dropped carries no edit, since a lost edit would leave the texts
    // different.
    void Clear()
    {
        std::lock_guard guard(log->lock);
        log->sent.clear();
    }
    MQSPText& HolderText() { return *holderScript->GetSPText(); }
    // Two speeches, each paragraph in its element.
    void FillHolderWithSpeeches()
    {
        // Inserts all the text first and then gives each paragraph its element by offset. The
        // script must be empty beforehand, because the offsets count from 0.
        MQScript& script = holderScript->GetScript();
        const std::vector<std::pair<const char*, const char*>> speeches = {
            {"Character", "JOHN"}, {"Dialogue", "Now."}, {"Character", "MARY"}, {"Dialogue", "Later."}};
        std::string all;
        for (const auto& [element, content] : speeches)
            all += std::string(content) + "\r";
        script.GetText().InsertText(MQString(all), MQRangeSpec(0));
        std::int32_t start = 0;
        for (const auto& [element, content] : speeches) {
            script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), element), MQRangeSpec(start),
                                true, false);
            // The extra 1 steps over the paragraph break. The starts are 0 for "JOHN", 5 for
            // "Now.", 10 for "MARY" and 15 for "Later.".
            start += std::int32_t(std::string(content).size()) + 1;
        }
    }
    MQSPText* GuestText()
    {
        // Gives null when there is no guest, when no document has been served yet, or when entry 0
        // is not a script. The pointer stays good after the local reference goes, since
        // guestScripts also holds each script the opener made.
        const auto document = guest ? guest->GetDocument(0) : nullptr;
        auto* script = dynamic_cast<MQSPDocument*>(document.get());
        return script != nullptr ? script->GetSPText().get() : nullptr;
    }
    // Goes through unsigned char so that a character above 127 does not become a negative key
    // code.
    static MQKeyEvent Char(char c) { return MQKeyEvent(false, false, false, 0, MQKey(static_cast<unsigned char>(c), 0)); }

    // Declared first, so destroyed last of these members: the scripts and the guest below go
    // before the platforms they point to.
    std::vector<std::unique_ptr<ReplayPlatform>> platforms;
    std::vector<std::shared_ptr<MQSPDocument>> guestScripts;
    std::shared_ptr<MQSPDocument> holderScript;
    MQSPTextCollabCommandDelegate* holderDelegate = nullptr;
    MQSPTextCollabCommandDelegate* guestDelegate = nullptr;
    std::shared_ptr<ClientLog> guestLog;
    std::shared_ptr<MQCollabController> guest;
};

// Command names travel in the packets as text, so their spelling matters between copies. The test
// fixes the list's size, its ends and the entry at index 24 exactly as spelled.
TEST(CollabTokenTest, TheCommandNamesAndTheStreamFormOfAnEmptyToken)
{
    const auto& names = MQSPTextCollabCommandDelegate::GetCommandNames();
    ASSERT_EQ(names.size(), 32u);
    EXPECT_EQ(names[24], "UndoStoptRecording");
    EXPECT_EQ(names.front(), "CharTyped");
    EXPECT_EQ(names.back(), "NavigateToScriptNote");
    MQSPTextCollabCommandDelegate delegate;
    const auto replayed = delegate.GetReplayedNames();
    // Each name that can be replayed must be a known one, but not the other way round: the two
    // names below have no replay, and a received one is to be refused.
    for (const std::string& name : replayed)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(std::count(replayed.begin(), replayed.end(), "SetStyleSheetID"), 0);
    EXPECT_EQ(std::count(replayed.begin(), replayed.end(), "SmartTypeEnabled"), 0);
}

TEST_F(CollabReplayTest, TheHostsEditsBeforeAnyGuestSendNothing)
{
    StartHolder("INT. HOUSE");
    // Offset 10 is the end of "INT. HOUSE". The edit itself must still work; only the sending is
    // left out while there is nobody to receive it.
    HolderText().SetSelection(MQRangeSpec(10), 0);
    HolderText().TypeText(MQString(" - DAY"));
    EXPECT_EQ(ReplayTextOf(HolderText()), "INT. HOUSE - DAY");
    EXPECT_TRUE(SentCommands().empty());
}

TEST_F(CollabReplayTest, AGuestTypingBeforeTheScriptArrivesChangesNothing)
{
    StartHolder("INT. HOUSE");
    StartGuest();
    auto early = NewScript("EXT. ROAD");
    // Puts a script into entry 0 by hand, without the holder having served it. The delegate is
    // then installed on its text, so typing has to pass through the delegate, which is what turns
    // it down.
    guest->SetDocumentEntry(0, MQSharedDocument{early, nullptr, kHolder, kHolder});
    guestDelegate->Install(*early->GetSPText());
    early->GetSPText()->SetSelection(MQRangeSpec(9), 0);
    AsGuest([&] { early->GetSPText()->TypeText(MQString("X")); });
    EXPECT_EQ(ReplayTextOf(*early->GetSPText()), "EXT. ROAD");
    const auto guestSent = guestLog->Kinds();
    EXPECT_EQ(std::count(guestSent.begin(), guestSent.end(), "command"), 0);
}

TEST_F(CollabReplayTest, TheHoldersKeystrokeIsOneCommandAndTheGuestShowsIt)
{
    StartHolder("INT. HOUSE");
    Join();
    EXPECT_EQ(ReplayTextOf(*GuestText()), "INT. HOUSE");
    HolderText().SetSelection(MQRangeSpec(10), 0);
    MQKeyEvent key = Char('x');
    HolderText().KeyDown(key);
    // Compares the whole list, so the test also fails if the insertion made by the key is sent as
    // a second command. The guest would then apply the letter twice.
    EXPECT_EQ(SentCommands(), std::vector<std::string>{"CharTyped"});
    Deliver();
    EXPECT_EQ(ReplayTextOf(*GuestText()), ReplayTextOf(HolderText()));
    // The guest's own edit is refused and sends nothing.
    AsGuest([&] { GuestText()->TypeText(MQString("NOPE")); });
    EXPECT_EQ(ReplayTextOf(*GuestText()), ReplayTextOf(HolderText()));
    const auto guestSent = guestLog->Kinds();
    EXPECT_EQ(std::count(guestSent.begin(), guestSent.end(), "command"), 0);
}

TEST_F(CollabReplayTest, EnterAtAParagraphsEndSendsTheEditsItCauses)
{
    StartHolder("INT. HOUSE");
    Join();
    HolderText().SetSelection(MQRangeSpec(10), 0);
    MQKeyEvent enter(false, false, false, 0, MQKey(MQKey::kEnter));
    HolderText().KeyDown(enter);
    const auto names = SentCommands();
    // Unlike a letter, Enter is not sent as a key. What it causes is sent instead, so the guest
    // gets the results and need not decide for itself what Enter means at that place.
    EXPECT_EQ(std::count(names.begin(), names.end(), "CharTyped"), 0);
    EXPECT_FALSE(names.empty());
    Deliver();
    EXPECT_EQ(ReplayTextOf(*GuestText()), ReplayTextOf(HolderText()));
}

TEST_F(CollabReplayTest, AGroupedEditUndoesOnEveryCopyAndOnlyTheHolderMayUndo)
{
    StartHolder("INT. HOUSE");
    Join();
    const std::string before = ReplayTextOf(HolderText());
    {
        // The group closes at the end of this block, so its closing is part of what Deliver()
        // carries. " - DAY" is 6 characters, which puts the second insertion at 10 + 6 = 16.
        MQUndoGroup group(&HolderText(), kMQUndoTyping, false);
        HolderText().InsertTextAt(MQString(" - DAY"), MQRangeSpec(10), true, 1);
        HolderText().InsertTextAt(MQString(" AGAIN"), MQRangeSpec(16), true, 1);
    }
    Deliver();
    ASSERT_EQ(ReplayTextOf(*GuestText()), "INT. HOUSE - DAY AGAIN");
    // A group left open on the guest would take in later edits, and one undo would then remove
    // more there than on the holder.
    EXPECT_FALSE(guestDelegate->HasOpenUndoGroup());
    // The guest may not undo.
    AsGuest([&] { static_cast<MQUndoMgr&>(*guestScripts.back()).Undo(); });
    EXPECT_EQ(ReplayTextOf(*GuestText()), "INT. HOUSE - DAY AGAIN");
    Clear();
    // The document is its own undo manager. One undo takes back both insertions, and only the word
    // "Undo" is sent: the guest reaches the same text from its own undo history, which therefore
    // has to be grouped alike.
    static_cast<MQUndoMgr&>(*holderScript).Undo();
    EXPECT_EQ(SentCommands(), std::vector<std::string>{"Undo"});
    EXPECT_EQ(ReplayTextOf(HolderText()), before);
    Deliver();
    EXPECT_EQ(ReplayTextOf(*GuestText()), before);
}

TEST_F(CollabReplayTest, StraightQuotesArriveCurlyOnACopyWithSmartQuotes)
{
    StartHolder("SAM");
    Join();
    AsGuest([&] {
        // The setting is changed on the guest by a received command, just as an edit would be, and
        // it must be on before the text arrives.
        MQCollabPacket on = ReplayCommand(0, 0, "SmartQuotes", [](MQOStream& out) { out << true; });
        guest->ProcessPacketNow(on);
    });
    ASSERT_TRUE(GuestText()->IsSmartQuotes());
    AsGuest([&] {
        guest->ProcessPacketNow(ReplayCommand(3, 3, "SetText", [](MQOStream& out) {
            out.WriteString(" \"Hi\"");
            out << 3 << 3 << false;
        }));
    });
    // The quotes are sent straight and turned by the guest as it replays. D2 and D3 are the
    // opening and closing curly quotes in Mac Roman. The escape ends at "H" because that is no hex
    // digit; a word starting with a letter from A to F would be read as part of it.
    EXPECT_EQ(ReplayTextOf(*GuestText()), "SAM \xD2Hi\xD3");
}

TEST_F(CollabReplayTest, AFontAtTheCaretWaitsForTheNextKeyAndAnElementDropsIt)
{
    StartHolder("INT. HOUSE");
    Join();
    MQFontDesc font;
    AsGuest([&] {
        // The range 10 to 10 is empty, so there is no text to carry the font. The guest has to
        // remember it until something is typed.
        guest->ProcessPacketNow(ReplayCommand(10, 10, "FontDesc", [&](MQOStream& out) {
            out.WriteObject(font);
            out << 10 << 10 << true;
        }));
    });
    EXPECT_TRUE(guestDelegate->HasPendingFontDesc());
    // A copy of the element the paragraph already has, so applying it again changes no text. The
    // check is only that the remembered font is gone.
    const MQElement element = GuestText()->GetElementAt(MQRangeSpec(0));
    AsGuest([&] {
        guest->ProcessPacketNow(ReplayCommand(0, 0, "ApplyElement", [&](MQOStream& out) {
            out.WriteObject(element);
            out << 0 << 10 << false;
        }));
    });
    EXPECT_FALSE(guestDelegate->HasPendingFontDesc());
}

TEST_F(CollabReplayTest, PastesArriveWithTheirContentAndReplayOnTheGuest)
{
    StartHolder("INT. HOUSE\rBOB");
    Join();
    // Characters 4 up to 10 are " HOUSE", space included. The scrap is made once and used by the
    // first two cases.
    const std::unique_ptr<MQTelaScrapText> scrap = HolderText().CopyToScrap(MQRangeSpec(4, 10));
    ASSERT_TRUE(scrap && scrap->GetContent());
    struct Case {
        const char* name;
        std::function<void()> paste;
    };
    // The cases run in order on the same script, each starting from what the one before left. The
    // name is both the label in a failure and the command expected to be sent.
    const std::vector<Case> cases = {
        {"ScrapPaste", [&] { HolderText().ScrapPaste(*scrap, MQRangeSpec(0)); }},
        {"ScrapMemoryPaste",
         [&] {
             const std::unique_ptr<MQMemObject> data = MQClipboard::ObjectData(*scrap);
             HolderText().ScrapMemoryPaste(*data, MQRangeSpec(HolderText().GetTextLength()));
         }},
        {"PasteText",
         [&] {
             const std::unique_ptr<MQTelaText> copy = HolderText().CopyRange(MQRangeSpec(0, 3));
             HolderText().PasteText(*copy, MQRangeSpec(4, 6));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = ReplayTextOf(HolderText());
        Clear();
        c.paste();
        // Without this check a paste that did nothing would pass the comparison of the two texts
        // below.
        ASSERT_NE(ReplayTextOf(HolderText()), before);
        // The paste is one command; what it does inside is not sent.
        EXPECT_EQ(SentCommands(), std::vector<std::string>{c.name});
        Deliver();
        EXPECT_EQ(ReplayTextOf(*GuestText()), ReplayTextOf(HolderText()));
    }
}

TEST_F(CollabReplayTest, ADualDialogueExpandsAndNotesArriveOnTheGuest)
{
    StartHolder("");
    // Filled in before anyone joins: the script carries them.
    FillHolderWithSpeeches();
    Join();
    ASSERT_EQ(ReplayTextOf(*GuestText()), ReplayTextOf(HolderText()));
    // Counts blocks by asking for the next one until an empty answer comes back. Comparing texts
    // would not say what kind of object stands in them, so the guest's blocks are counted as well.
    const auto blocks = [](const MQSPText& text) {
        int count = 0;
        for (std::int32_t at = 0; !text.FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty(); at += 2)
            ++count;
        return count;
    };
    ASSERT_GE(HolderText().CollapseDualDialogueAt(MQRangeSpec(0)), 0);
    EXPECT_EQ(SentCommands(), std::vector<std::string>{"InsertDualDialogue"});
    Deliver();
    EXPECT_EQ(blocks(*GuestText()), 1);
    // After collapsing, the two speeches are held by one block at offset 0. Expanding it needs the
    // engine's own object, which is taken from this reference.
    const MQEmbeddedRef found = HolderText().GetEmbeddedRefAt(0);
    ASSERT_EQ(found.GetKind(), kMQEmbedDualDialogue);
    MQEmbeddedDualDialogue block(&HolderText(), found.GetEngineEmbed());
    ASSERT_GE(HolderText().ExpandDualDialogue(block, MQRangeSpec(0)), 0);
    EXPECT_EQ(SentCommands(), std::vector<std::string>{"ExpandDualDialogue"});
    // Copied before Deliver() empties the log, so that the same packet can be sent a second time
    // below.
    MQCollabPacket expansion = log->Sent().back();
    Deliver();
    EXPECT_EQ(blocks(*GuestText()), 0);
    EXPECT_EQ(ReplayTextOf(*GuestText()), ReplayTextOf(HolderText()));
    // The same expansion again finds no block at its offset: refused.
    expansion.SetPublisher(kHolder);
    testing::internal::CaptureStderr();
    AsGuest([&] { guest->ProcessPacketNow(expansion); });
    // A refusal raises no error to the caller; it shows as a line on stderr, which is why the
    // output is captured around the call.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Refused"), std::string::npos);
    EXPECT_EQ(ReplayTextOf(*GuestText()), ReplayTextOf(HolderText()));

    // A note put in the script keeps the holder's number on the guest, and
    // a move to it selects its paragraph there.
    HolderText().SetSelection(MQRangeSpec(5), 0);
    const std::int32_t id = HolderText().GetScriptNoteMgr().InsertNote(true, -1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(SentCommands(), std::vector<std::string>{"InsertScriptNote"});
    Deliver();
    ASSERT_NE(GuestText()->GetScriptNoteMgr().GetNote(id), nullptr);
    EXPECT_EQ(GuestText()->GetScriptNoteMgr().FindNoteParagraph(id),
              HolderText().GetScriptNoteMgr().FindNoteParagraph(id));
    // Moves the guest's selection away first, so that finding it at the note's paragraph later can
    // only come from the received move.
    AsGuest([&] { GuestText()->SetSelection(MQRangeSpec(GuestText()->GetTextLength()), 0); });
    {
        MQSPTextDelegateToken<int> move(HolderText(), "NavigateToScriptNote", 1, id);
        // No edit follows here. Building the token and asking whether it may run is enough to get
        // the command sent, so the answer itself is not used.
        move.CanExecute();
    }
    Deliver();
    EXPECT_EQ(GuestText()->SelectionRange().start, GuestText()->GetScriptNoteMgr().FindNoteParagraph(id));
}

// Rounds of keys, breaks, undo and redo around a dual dialogue made by the
// menu's toggle: every step leaves the two texts equal.
TEST_F(CollabReplayTest, UndoAndRedoAroundADualDialogueReplayAlike)
{
    StartHolder("");
    FillHolderWithSpeeches();
    Join();
    int round = 0;
    // Delivers and compares after every single edit, so a failure names the first step and round
    // where the copies part. EXPECT lets the later steps run on.
    const auto step = [&](const char* what, auto&& edit) {
        edit();
        Deliver();
        EXPECT_EQ(ReplayTextOf(*GuestText()), ReplayTextOf(HolderText())) << what << " in round " << round;
    };
    const auto typeAtEnd = [&](const std::string& keys) {
        for (const char c : keys) {
            // The caret is put back at the end before each key, as the dual dialogue step leaves
            // it at the start of the script.
            HolderText().SetSelection(MQRangeSpec(HolderText().GetTextLength()), 0);
            MQKeyEvent key = Char(c);
            HolderText().KeyDown(key);
        }
    };
    const auto enter = [&] {
        HolderText().SetSelection(MQRangeSpec(HolderText().GetTextLength()), 0);
        MQKeyEvent key(false, false, false, 0, MQKey(MQKey::kEnter));
        HolderText().KeyDown(key);
    };
    // Undo and redo come right after the second Enter in each round. Rounds 0 to 4 do this without
    // a block in the script; rounds 5 and 6 repeat it with the block made at the end of round 4.
    for (round = 0; round < 7; ++round) {
        step("type", [&] { typeAtEnd("JOHN"); });
        step("enter", enter);
        step("type2", [&] { typeAtEnd("Go on"); });
        step("enter2", enter);
        step("undo", [&] { static_cast<MQUndoMgr&>(*holderScript).Undo(); });
        step("redo", [&] { static_cast<MQUndoMgr&>(*holderScript).Redo(); });
        if (round == 4)
            step("dual", [&] {
                HolderText().SetSelection(MQRangeSpec(0), 0);
                MQToggleDualDialogueCommand toggle(&HolderText());
                toggle.Toggle();
            });
    }
}

// Known to fail, without any session: after a dual dialogue is made in the
// middle of a scene, the next undo and redo of the breaks typed at the
// script's end raise the engine's undo check (TeUndo). On a holder the undo
// or redo was already sent, so the copies part.
TEST_F(CollabReplayTest, DISABLED_UndoAtTheEndAfterADualDialogueInTheMiddle)
{
    // Makes the script without StartHolder(), so no delegate or session takes part. HolderText()
    // needs only holderScript. The DISABLED_ prefix keeps the test compiled but out of a normal
    // run.
    holderScript = NewScript();
    MQScript& script = holderScript->GetScript();
    const std::vector<std::pair<const char*, const char*>> scene = {
        {"Scene Heading", "INT. ROOM 1 - DAY"}, {"Action", "Rain beats."},
        {"Character", "ANNA"}, {"Dialogue", "Now."}, {"Character", "BEN"}, {"Dialogue", "Later."},
        {"Character", "ANNA"}, {"Dialogue", "Now."}, {"Character", "BEN"}, {"Dialogue", "Later."}};
    std::string all;
    // The last paragraph gets no break, so the first typing at the end of the script continues
    // "Later." instead of starting on an empty line.
    for (std::size_t i = 0; i < scene.size(); ++i)
        all += std::string(scene[i].second) + (i + 1 < scene.size() ? "\r" : "");
    script.GetText().InsertText(MQString(all), MQRangeSpec(0));
    std::int32_t start = 0;
    for (const auto& [element, content] : scene) {
        script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), element), MQRangeSpec(start), true,
                            false);
        start += std::int32_t(std::string(content).size()) + 1;
    }
    // Takes the key by value because KeyDown() wants one it can change, while the Enter key below
    // is const and used many times.
    const auto atEnd = [&](MQKeyEvent key) {
        HolderText().SetSelection(MQRangeSpec(HolderText().GetTextLength()), 0);
        HolderText().KeyDown(key);
    };
    const auto typeAtEnd = [&](const std::string& keys) {
        for (const char c : keys)
            atEnd(Char(c));
    };
    const MQKeyEvent enter(false, false, false, 0, MQKey(MQKey::kEnter));
    MQUndoMgr& undo = *holderScript;
    for (int round = 0; round < 7; ++round) {
        SCOPED_TRACE(round);
        typeAtEnd("JOHN");
        atEnd(enter);
        typeAtEnd("Go on");
        atEnd(enter);
        ASSERT_NO_THROW(undo.Undo());
        ASSERT_NO_THROW(undo.Redo());
        if (round == 4) {
            // The heading is 17 characters and the action 11, each with a break, so the first
            // "ANNA" starts at 18 + 12 = 30 and offset 31 lies inside it. The typing goes on at
            // the end, so this offset holds in every round.
            HolderText().SetSelection(MQRangeSpec(31), 0);
            MQToggleDualDialogueCommand toggle(&HolderText());
            ASSERT_GE(toggle.Toggle(), 0);
        }
    }
}

TEST_F(CollabReplayTest, ReceivedEditsThatDoNotFitTheTextOrTheProtocolAreRefused)
{
    StartHolder("INT. HOUSE");
    Join();
    struct Case {
        const char* name;
        MQCollabPacket packet;
    };
    // Each packet has one thing wrong and is otherwise well formed, so the refusal can be put down
    // to the case named. The guest's text has 10 characters, which is what the ranges are measured
    // against.
    const std::vector<Case> cases = {
        {"a range past the end", ReplayCommand(0, 0, "DeleteText", [](MQOStream& out) { out << 2 << 400; })},
        {"a backwards range", ReplayCommand(0, 0, "DeleteText", [](MQOStream& out) { out << 6 << 2; })},
        {"a selection past the end", ReplayCommand(0, 90, "TypeText", [](MQOStream& out) { out.WriteString("A"); })},
        {"a name without a replay", ReplayCommand(0, 0, "SetStyleSheetID", [](MQOStream&) {})},
        {"an unknown name", ReplayCommand(0, 0, "FormatDisk", [](MQOStream&) {})},
        {"a key with Command", ReplayCommand(0, 0, "CharTyped", [](MQOStream& out) {
             out << true << false << false;
             out.WriteString("q");
         })},
        {"an unknown key", ReplayCommand(0, 0, "CharTyped", [](MQOStream& out) {
             out << false << false << false;
             out.WriteString("Launch");
         })},
        {"a string longer than the bytes", ReplayCommand(0, 0, "TypeText", [](MQOStream& out) { out << 5000 << 'A'; })},
        {"a cut range", ReplayCommand(0, 0, "DeleteText", [](MQOStream& out) { out << 2; })},
        {"a paste longer than its bytes", ReplayCommand(0, 0, "ScrapMemoryPaste", [](MQOStream& out) {
             // Announces 900 bytes and brings one. The length has to be checked against what is
             // left in the packet before anything is read or set aside for it.
             out << 900 << 'A';
         })},
        {"a paste that is not a scrap", ReplayCommand(0, 0, "ScrapPaste", [](MQOStream& out) {
             // The length of 4 is right here, so the bytes are read in full; it is their content
             // that has to be recognized as no scrap.
             out << 4 << 'J' << 'U' << 'N' << 'K';
             out << 0 << 0;
         })},
        {"a pasted text that is not a text", ReplayCommand(0, 0, "PasteText", [](MQOStream& out) {
             out << 2 << 'N' << 'O';
             out << 0 << 0;
         })},
        {"a paste past the end", ReplayCommand(0, 0, "ScrapMemoryPaste", [this](MQOStream& out) {
             // A real scrap with a correct length, so the refusal can only come from the range 0
             // to 500.
             const std::unique_ptr<MQTelaScrapText> scrap = HolderText().CopyToScrap(MQRangeSpec(0, 3));
             const std::unique_ptr<MQMemObject> data = MQClipboard::ObjectData(*scrap);
             out << int(data->GetLength());
             out.WriteBytes(data->GetDataConst(), data->GetLength());
             out << 0 << 500;
         })},
        {"a dual dialogue record that is not one", ReplayCommand(0, 0, "ExpandDualDialogue", [](MQOStream& out) {
             // The two zeros make up the 8 bytes announced, so the record is complete in size but
             // describes no block.
             out << 8 << 0 << 0;
             out << 0;
         })},
        {"a note numbered 0", ReplayCommand(0, 0, "InsertScriptNote", [](MQOStream& out) { out << true << 0; })},
        {"a move to a note this copy has not", ReplayCommand(0, 0, "NavigateToScriptNote", [](MQOStream& out) {
             out << 41;
         })},
    };
    // Taken once, before the first case, and compared after each one, so even a small change left
    // by a refused edit is noticed.
    const std::string before = ReplayTextOf(*GuestText());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        AsGuest([&] { guest->ProcessPacketNow(c.packet); });
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Refused"), std::string::npos);
        EXPECT_EQ(ReplayTextOf(*GuestText()), before);
        // A refusal has to end the replay as well. If the delegate still believed it was
        // replaying, the state would carry over into the next edit.
        EXPECT_FALSE(guestDelegate->IsReplaying());
    }
    // Only one group is open at a time, and a holder's leaving closes it.
    const auto start = [](MQOStream& out) { out << 1 << false; };
    // The second start arrives while the first group is still open. It must not stack, since the
    // one control change below has to leave no group open.
    AsGuest([&] {
        guest->ProcessPacketNow(ReplayCommand(0, 0, "UndoStartRecording", start));
        guest->ProcessPacketNow(ReplayCommand(0, 0, "UndoStartRecording", start));
    });
    EXPECT_TRUE(guestDelegate->HasOpenUndoGroup());
    AsGuest([&] {
        // Names the same holder as before, and still closes the group. Whatever edits come after
        // it start outside any group.
        MQCollabPacket change(MQCollabKind::kControlChange, MQCollabDestination::kEveryone);
        MQNetworkPacket::PackPayload(change, kHolder);
        change.SetPublisher(kHolder);
        guest->ProcessPacketNow(change);
    });
    EXPECT_FALSE(guestDelegate->HasOpenUndoGroup());
}

} // namespace
