// One collaborating copy of the program as a process of its own, for the
// end-to-end tests and the benchmarks: a script, a session through the
// router at the address given, the chat window, and alerts answered by the
// modal stack's hook. Driven by one command a line on stdin; every command
// is answered by one line on stdout.
//
//   collab_peer PORT CA-FILE NAME
//   host [TEXT]          share a new script holding TEXT ("\r" between paragraphs)
//   generate PAGES       share a new script of about PAGES pages
//   open FILE            share the .mqx file
//   join ROOM            ask to join the room
//   answer Allow|Deny    how later alerts are answered (first: Allow)
//   type TEXT            keys typed at the end of the script
//   burst N              N keys typed at once, "a" to "z" in turn
//   enter | undo | redo | dual [OFFSET]
//   keys N RATE | arrivals N | timing | localopen   (the benchmarks' clocks)
//   request | chat TEXT | wait MS
//   text | xml | users | state | transcript | alerts | quit
#include "Common/Collaboration/MQCollabChatController.h"
#include "Common/Collaboration/MQCollabController.h"
#include "Common/Collaboration/MQSPTextCollabCommandDelegate.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Collaboration/MCCollabChatDialog.h"
#include "Desktop/Collaboration/MCCollabFactory.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCModalStack.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Holds the document title in memory, so SetTitle followed by GetTitle gives back the same name;
// until then it is Pilot.mqx.
class PeerPlatform : public MQNullPlatformDocument {
public:
    MQString GetTitle() override { return title; }
    void SetTitle(const MQString& value) override { title = value; }
    MQString title{"Pilot.mqx"};
};

// The desktop factory with the sheets answered from the command line: the
// router's address and authority, this copy's name, the room to join.
class PeerFactory : public MCCollabFactory {
public:
    PeerFactory(int port, std::string authority, std::string name)
        : mPort(port), mAuthority(std::move(authority)), mName(std::move(name))
    {
    }
    // The room decides the role: an empty one asks to host, a filled one asks to join it. Peer
    // therefore sets or clears room before it prompts for a session.
    void AskSession(MQCollabSessionRequest& request) override
    {
        Fill(request.address);
        request.action = room.empty() ? MQCollabSessionRequest::kHost : MQCollabSessionRequest::kJoin;
        request.userName = mName;
        request.roomID = room;
    }
    // Returning true stands for a sheet that was confirmed, so no dialog has to be shown or
    // answered here.
    bool AskStartHost(MQNetworkIPAddress& address, std::string& userName) override
    {
        Fill(address);
        userName = mName;
        return true;
    }
    using MCCollabFactory::AskStartClient;
    bool AskStartClient(MQNetworkIPAddress& address, std::string& userName, std::string& roomID) override
    {
        Fill(address);
        userName = mName;
        roomID = room;
        return true;
    }
    // A fixed string, so two copies of this program state the same version to each other.
    std::string GetAppVersion() override { return "10.0.0"; }

    // Written by Peer through its mAnswers reference: cleared by host, open and generate, set by
    // join.
    std::string room;

private:
    // The record is built from the address and length of mAuthority, a member, so those bytes stay
    // in place as long as the factory does. The host is fixed to the local machine; only the port
    // comes from the command line.
    void Fill(MQNetworkIPAddress& address) const
    {
        auto record = std::make_unique<MQCollabCertificate>(
            MQCollabCertificate{mAuthority.data(), std::uint32_t(mAuthority.size())});
        address = MQNetworkIPAddress(record, "127.0.0.1", mPort);
    }
    int mPort;
    std::string mAuthority;
    std::string mName;
};

// Keeps a reply on one line, since a raw break inside it would be read as the end of the answer.
// The backslash is doubled so that a backslash followed by the letter r in the text stays distinct
// from an escaped paragraph break.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// Reverses Escaped. The test's "DAY\rBOB enters." with its two-character escape becomes two
// paragraphs, and a doubled backslash before r gives one backslash and the letter r. A backslash
// before another letter is dropped, and one at the very end of the text is kept.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'r' ? '\r' : text[i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// Folds the bytes into 64 bits, one exclusive-or and one multiplication a byte; the unsigned
// product wraps, which is well defined. Order matters, so swapped bytes normally give another
// value. Empty input returns the starting value.
std::uint64_t Fingerprint(const std::string& bytes)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes) {
        hash ^= std::uint8_t(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The steady clock does not jump when the system time is set, so differences between readings are
// true durations. Its epoch is unspecified: a single reading says nothing about the time of day.
std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The replaying delegate with a clock on it: when each received keystroke
// was replayed and how long the replay took, when a script came and was
// installed, when this copy served one.
class TimedDelegate : public MQSPTextCollabCommandDelegate {
public:
    // The clock runs around the base class's handling, so replayNs adds up the replay itself and
    // an arrival is stamped when the replay has finished.
    void ReceivedPacket(const MQCollabPacket& packet) override
    {
        const std::int64_t start = NowNs();
        MQSPTextCollabCommandDelegate::ReceivedPacket(packet);
        const std::int64_t end = NowNs();
        const std::string& bytes = packet.GetPayload();
        // Only typed characters are counted, not undo, paragraph breaks or other packets. The name
        // is looked for in the 9 bytes from offset 16, which end at 25; the size test comes first
        // because compare throws when its offset lies beyond the end.
        if (packet.GetName() == MQCollabKind::kCommand && bytes.size() > 25 && bytes.compare(16, 9, "CharTyped") == 0) {
            arrivals.push_back(end);
            replayNs += end - start;
        }
    }
    bool LoadSharedDocument(MQCollabController& controller, std::uint32_t id, MQXMLDocument* reader) override
    {
        // The two stamps enclose the base class's work, so installedNs minus loadStartNs is the
        // time taken to load. installedNs is set even when the load reports false.
        loadStartNs = NowNs();
        const bool installed = MQSPTextCollabCommandDelegate::LoadSharedDocument(controller, id, reader);
        installedNs = NowNs();
        return installed;
    }
    void DocumentShared(MQCollabController& controller) override
    {
        // Stamped before the base class acts, so the time it spends is not part of the stamp.
        sharedNs = NowNs();
        MQSPTextCollabCommandDelegate::DocumentShared(controller);
    }

    // One stamp for each typed character replayed, in order of arrival. The arrivals command
    // empties this list and zeroes replayNs together, so that the two describe the same
    // keystrokes.
    std::vector<std::int64_t> arrivals;
    std::int64_t replayNs = 0;
    std::int64_t loadStartNs = 0;
    std::int64_t installedNs = 0;
    std::int64_t sharedNs = 0;
};

// A script of about the pages asked: scenes of a heading, action and six
// speeches, each paragraph in its element.
std::string ScriptOfPages(MQSPDocument& document, int pages)
{
    MQScript& script = document.GetScript();
    std::vector<std::pair<const char*, std::string>> paragraphs;
    // About seven scenes of this kind fill five pages.
    const int scenes = pages * 10 / 7;
    for (int page = 0; page < scenes; ++page) {
        paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(page + 1) + " - DAY"});
        paragraphs.push_back({"Action", "Rain beats on the window. ANNA crosses to the desk, lifts the phone, listens, "
                                        "and sets it down again without a word."});
        for (int speech = 0; speech < 6; ++speech) {
            paragraphs.push_back({"Character", speech % 2 == 0 ? "ANNA" : "BEN"});
            paragraphs.push_back({"Dialogue", "We said nine o'clock. It is past ten, and nobody has called to say "
                                              "why the trucks are late."});
        }
    }
    std::string all;
    // The break goes between paragraphs only; one after the last would add an empty paragraph at
    // the end.
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        all += paragraphs[i].second + (i + 1 < paragraphs.size() ? "\r" : "");
    script.GetText().InsertText(MQString(all), MQRangeSpec(0));
    // Walks the inserted text by offset: "INT. ROOM 1 - DAY" is 17 characters, so with its break
    // the action after it starts at 18. The contents are plain ASCII, so byte counts equal text
    // positions; other characters in the paragraphs above could shift every later element.
    std::int32_t start = 0;
    for (const auto& [element, content] : paragraphs) {
        // A name missing from the element list leaves its paragraph as inserted, while start still
        // moves on for the next one.
        if (const MQElement* found = FindElementByName(script.GetElements().GetItems(), element))
            script.ApplyElement(*found, MQRangeSpec(start), true, false);
        start += std::int32_t(content.size()) + 1;
    }
    return MQXMLDocumentFactory::Get().CreateForDocument(document)->WriteToMemory();
}

// Runs the commands against one controller. All of it works on the main thread: while a command
// waits, it processes events itself, and packets, alerts and the opener's callback come in during
// that time. main passes the same factory object for both constructor arguments.
class Peer {
public:
    Peer(MCCollabFactory& factory, PeerFactory& answers) : mFactory(factory), mAnswers(answers)
    {
        mController = factory.GetController();
        auto timed = std::make_unique<TimedDelegate>();
        // The plain pointer is taken before ownership moves on, because the arrivals and timing
        // commands read the clocks through it later. The delegate given to the controller must not
        // be replaced while Peer is in use.
        mTimed = timed.get();
        std::unique_ptr<MQCollabControllerDelegate> delegate = std::move(timed);
        mController->SetDelegate(delegate);
        // Supplies the document for a shared script. Without a reader there is nothing to load and
        // the existing document is handed back. Otherwise a new script is filled from the reader
        // and also kept in mReceived, so that it lives as long as this Peer.
        SetSharedDocumentOpener([this](MQXMLDocument* reader, std::shared_ptr<MQDocument> existing,
                                       MQTextDisplay*&) -> std::shared_ptr<MQDocument> {
            if (reader == nullptr)
                return existing;
            auto document = NewScript();
            reader->ReadInto(*document);
            // Laid out as a window opening it would.
            document->GetScript().GetText().CountPages(true);
            mReceived.push_back(document);
            return document;
        });
        MCModalStack::SetAnswerHook([this](QDialog& dialog) { Answer(dialog); });
    }
    // Both callbacks capture this Peer, so they are replaced by empty ones before it goes; a later
    // alert or shared script would otherwise call into a destroyed object.
    ~Peer()
    {
        MCModalStack::SetAnswerHook({});
        SetSharedDocumentOpener({});
    }

    // One command; false ends the run.
    bool Run(const std::string& line)
    {
        // The trace goes to stderr, because the driving process reads each line on stdout as an
        // answer.
        if (std::getenv("MQ_PEER_TRACE") != nullptr)
            std::cerr << "[peer " << mController->GetUserName() << "] " << line << std::endl;
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string rest;
        std::getline(words, rest);
        // Only the one separating space is removed, so spaces meant as text survive: "type  -
        // NIGHT" with two spaces types " - NIGHT" with one, and "EXT. HOUSE" becomes "EXT. HOUSE -
        // NIGHT".
        if (!rest.empty() && rest.front() == ' ')
            rest.erase(0, 1);
        // A failed command still answers with one line and the run goes on. This covers the
        // timeouts of Wait, a missing script from Own and a number that std::stoi cannot read.
        try {
            return Dispatch(command, rest);
        } catch (const std::exception& error) {
            Reply("error " + std::string(error.what()));
            return true;
        }
    }

private:
    bool Dispatch(const std::string& command, const std::string& rest)
    {
        // The answer comes after the half second of event processing, so whoever reads "ok" knows
        // that this time has passed. Returning false makes the reader thread stop and end the
        // event loop.
        if (command == "quit") {
            mController->EndSession(true, false);
            // The leaving is sent before the process goes.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (std::chrono::steady_clock::now() < until)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Reply("ok");
            return false;
        }
        // Three sources, one path: each yields the bytes of a script file, which Open reads into a
        // fresh document. What is shared has thus been through writing and reading, and mHosted
        // holds exactly those bytes for localopen.
        if (command == "host" || command == "open" || command == "generate") {
            std::string bytes;
            if (command == "generate") {
                bytes = ScriptOfPages(*NewScript(), std::stoi(rest));
            } else if (command == "open") {
                std::ifstream in(rest, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            } else {
                // Made, saved and opened again, as a script file is.
                const auto made = NewScript();
                if (!rest.empty())
                    made->GetScript().GetText().InsertText(MQString(Unescaped(rest)), MQRangeSpec(0));
                bytes = MQXMLDocumentFactory::Get().CreateForDocument(*made)->WriteToMemory();
            }
            mScript = Open(bytes);
            mHosted = bytes;
            // Must come before the prompt: a room left from an earlier join would make AskSession
            // ask to join instead of host.
            mAnswers.room.clear();
            if (!mController->PromptForSession({}))
                throw std::runtime_error("no session");
            mController->StartSession(true, nullptr, mScript, false, {});
            // The room ID arrives through events, so StartSession returning is not enough; the
            // answer below needs the ID.
            Wait([&] { return !mController->GetRoomID().empty() && mController->IsAdmitted(); }, "no room");
            // The end-to-end test cuts the ID out by position, from the sixth character to the
            // next space, so "room " must stay directly in front of it and a space behind.
            Reply("room " + mController->GetRoomID() + " pages " +
                  std::to_string(mScript->GetScript().GetText().CountPages(true)) + " bytes " +
                  std::to_string(bytes.size()));
            return true;
        }
        if (command == "join") {
            mAnswers.room = rest;
            if (!mController->PromptForSession({}))
                throw std::runtime_error("no session");
            mController->StartSession(false, nullptr, nullptr, false, {});
            // Being ready is not enough: the later commands reach the script through Own, which
            // throws while Text is null. A guest who is turned away ends here too, with "error no
            // script" once the minute is over.
            Wait([&] { return mController->IsDocumentReady() && Text() != nullptr; }, "no script");
            Reply("joined " + mController->GetUserName());
            return true;
        }
        if (command == "keys") {
            // N keys at RATE a second (0: at once); answers the mean time of
            // a local keystroke and when each key was pressed.
            std::istringstream values(rest);
            int count = 0;
            double rate = 0;
            values >> count >> rate;
            std::vector<std::int64_t> pressed;
            std::int64_t local = 0;
            const std::int64_t begin = NowNs();
            for (int i = 0; i < count; ++i) {
                if (rate > 0) {
                    // Each due time is counted from the beginning, not from the key before, so one
                    // late key does not delay the rest. At 50 keys a second, key 3 is due
                    // 60,000,000 ns after begin.
                    const std::int64_t due = begin + std::int64_t(double(i) * 1e9 / rate);
                    while (NowNs() < due)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                }
                // Fetched anew for each key, since the events processed while waiting may have
                // changed which document the controller holds.
                MQSPText& text = Own();
                text.SetSelection(MQRangeSpec(text.GetTextLength()), 0);
                MQKeyEvent key(false, false, false, 0, MQKey(static_cast<unsigned char>('a' + i % 26), 0));
                const std::int64_t start = NowNs();
                text.KeyDown(key);
                pressed.push_back(start);
                local += NowNs() - start;
            }
            // With no keys the mean is given as 0 rather than dividing by zero. The press times
            // follow in the order typed, to be set against the arrival times of another copy.
            std::string line = "sent " + std::to_string(count > 0 ? local / count : 0);
            for (const std::int64_t at : pressed)
                line += " " + std::to_string(at);
            Reply(line);
            return true;
        }
        if (command == "arrivals") {
            const std::size_t count = std::stoul(rest);
            // Waits for at least the count, as one pass through the events may replay several
            // keys; the answer lists every stamp held, with their number before them. After a
            // timeout nothing is cleared, and the next call counts from the keystrokes already
            // there.
            Wait([&] { return mTimed->arrivals.size() >= count; }, "missing keystrokes", 600);
            std::string line = "arrived " + std::to_string(mTimed->replayNs / std::int64_t(count)) + " " +
                               std::to_string(mTimed->arrivals.size());
            for (const std::int64_t at : mTimed->arrivals)
                line += " " + std::to_string(at);
            mTimed->arrivals.clear();
            mTimed->replayNs = 0;
            Reply(line);
            return true;
        }
        if (command == "timing") {
            // These are clock readings, not durations; the reader subtracts them. A value of 0
            // means that the event has not happened, and a repeated event overwrites its earlier
            // reading.
            Reply("timing allowed " + std::to_string(mAllowedNs) + " shared " + std::to_string(mTimed->sharedNs) +
                  " loaded " + std::to_string(mTimed->loadStartNs) + " installed " +
                  std::to_string(mTimed->installedNs));
            return true;
        }
        // Follows the same steps as the opener for a received script, reading and then CountPages,
        // so that the two times can be compared. It needs a script hosted by this copy, as mHosted
        // is empty otherwise.
        if (command == "localopen") {
            // The hosted script's bytes opened here and laid out, as a copy
            // opening the file would; the best of three.
            std::int64_t best = 0;
            std::int64_t parse = 0;
            for (int round = 0; round < 3; ++round) {
                const std::int64_t start = NowNs();
                const std::shared_ptr<MQXML> parsed =
                    MQXMLDocumentFactory::LoadAndCheck(mHosted.data(), mHosted.size());
                const std::int64_t parsedAt = NowNs();
                const auto reader = MQXMLDocumentFactory::Get().CreateFromXML(parsed);
                auto script = NewScript();
                reader->ReadInto(*script);
                script->GetScript().GetText().CountPages(true);
                const std::int64_t took = NowNs() - start;
                // The parse time is taken from the fastest round, not as a minimum of its own.
                // Rounds of 9, 7 and 8 ms report 7 ms and the parse time of the second. The first
                // round is accepted outright because best starts at 0.
                if (round == 0 || took < best) {
                    best = took;
                    parse = parsedAt - start;
                }
            }
            Reply("local " + std::to_string(best) + " parse " + std::to_string(parse));
            return true;
        }
        // Holds for all later alerts until changed. The text must equal a button's title without
        // its ampersand, including upper and lower case.
        if (command == "answer") {
            mAnswer = rest;
            Reply("ok");
            return true;
        }
        if (command == "type" || command == "burst") {
            std::string keys = Unescaped(rest);
            if (command == "burst") {
                // For burst, rest is the number and not text to type, so it is dropped here. A
                // burst of 28 types "a" to "z" and then "ab".
                keys.clear();
                for (int i = 0; i < std::stoi(rest); ++i)
                    keys += char('a' + i % 26);
            }
            for (const char c : keys) {
                MQSPText& text = Own();
                // The caret is put at the end before each key, so the keys append wherever the
                // selection stood. No events are processed between keys, so received edits cannot
                // fall in the middle of a run.
                text.SetSelection(MQRangeSpec(text.GetTextLength()), 0);
                MQKeyEvent key(false, false, false, 0, MQKey(static_cast<unsigned char>(c), 0));
                text.KeyDown(key);
            }
            // The length is that after typing. Keys that had no effect, as on a copy without
            // control, show as an unchanged length and not as an error.
            Reply("typed " + std::to_string(Own().GetTextLength()));
            return true;
        }
        if (command == "enter") {
            MQSPText& text = Own();
            text.SetSelection(MQRangeSpec(text.GetTextLength()), 0);
            MQKeyEvent enter(false, false, false, 0, MQKey(MQKey::kEnter));
            text.KeyDown(enter);
            Reply("typed " + std::to_string(text.GetTextLength()));
            return true;
        }
        if (command == "undo" || command == "redo") {
            MQUndoMgr* manager = Own().GetUndoMgr();
            if (manager != nullptr)
                command == "undo" ? manager->Undo() : manager->Redo();
            Reply("typed " + std::to_string(Own().GetTextLength()));
            return true;
        }
        if (command == "dual") {
            // At the offset given, else at the first Character paragraph.
            MQSPText& text = Own();
            // A negative value means search. The loop below stops as soon as it finds a Character
            // paragraph; an offset given of 0 or more skips the search and is used as it is.
            int from = rest.empty() ? -1 : std::stoi(rest);
            for (std::int32_t at = 0; from < 0 && at < text.GetTextLength();) {
                if (text.GetElementTypeAt(MQRangeSpec(at)) == MQElement::kCharacterType)
                    from = at;
                const MQRange paragraph = text.ParagraphRangeAt(at);
                // Moves by at least one position, so the loop ends even where a paragraph's range
                // does not reach past its own start.
                at = std::max(paragraph.end, at + 1);
            }
            // Stays -1 when the search finds no Character paragraph, so nothing is toggled and the
            // answer is "dual -1", which the end-to-end test counts as a failure.
            int at = -1;
            if (from >= 0) {
                // As the menu command does it: one undo step.
                text.SetSelection(MQRangeSpec(from), 0);
                MQToggleDualDialogueCommand toggle(&text);
                at = toggle.Toggle();
            }
            Reply("dual " + std::to_string(at));
            return true;
        }
        if (command == "request" || command == "chat") {
            const auto chat = mController->GetChatController();
            if (!chat)
                throw std::runtime_error("no chat");
            if (command == "request")
                chat->RequestControl();
            else
                chat->PostChat(rest);
            // Tells that the request or line was handed over, not that it was granted or has
            // arrived. The end-to-end test therefore polls state and transcript afterwards.
            Reply("ok");
            return true;
        }
        if (command == "text") {
            Reply("text " + Escaped(TextOf(Own())));
            return true;
        }
        // Answers with size and fingerprint instead of the bytes, which lets two copies be
        // compared by one short line. Without a document the bytes are empty, so two copies
        // holding no script also answer alike.
        if (command == "xml") {
            const auto document = mController->GetDocument(0);
            const auto writer = document ? MQXMLDocumentFactory::Get().CreateForDocument(*document) : nullptr;
            const std::string bytes = writer ? writer->WriteToMemory() : std::string();
            // A trace value beginning with a slash is also a path prefix, with no separator added:
            // "/tmp/run-" and the user Anna write "/tmp/run-Anna.xml". Other values only switch
            // the trace on stderr on.
            if (const char* trace = std::getenv("MQ_PEER_TRACE"); trace != nullptr && *trace == '/')
                std::ofstream(std::string(trace) + mController->GetUserName() + ".xml", std::ios::binary) << bytes;
            Reply("xml " + std::to_string(bytes.size()) + " " + std::to_string(Fingerprint(bytes)));
            return true;
        }
        if (command == "users") {
            std::vector<std::string> names;
            for (const auto& entry : mController->GetUsers())
                names.push_back(entry.second.name);
            // Sorted so that the answer does not depend on the order of the user list; the
            // end-to-end test expects the exact string "users Anna,Quinn" from both copies.
            std::sort(names.begin(), names.end());
            std::string joined;
            for (const std::string& name : names)
                joined += (joined.empty() ? "" : ",") + name;
            Reply("users " + joined);
            return true;
        }
        if (command == "state") {
            Reply(std::string("state control=") + (mController->HasControl(0) ? "1" : "0") +
                  " ready=" + (mController->IsDocumentReady() ? "1" : "0"));
            return true;
        }
        if (command == "transcript") {
            const auto chat = mController->GetChatController();
            // Without a chat, or with a dialog of another type, the answer is an empty transcript
            // and not an error, so a caller can poll before the chat is there.
            auto* dialog = chat ? dynamic_cast<MCCollabChatDialog*>(chat->GetDialog()) : nullptr;
            Reply("transcript " + Escaped(dialog ? dialog->GetTranscript().GetText() : std::string()));
            return true;
        }
        // The list is not emptied by asking, so each answer holds every alert since the start,
        // oldest first.
        if (command == "alerts") {
            std::string joined;
            for (const std::string& alert : mAlerts)
                joined += (joined.empty() ? "" : " | ") + alert;
            Reply("alerts " + Escaped(joined));
            return true;
        }
        if (command == "wait") {
            // Lets the event loop run: received packets are processed.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stoi(rest));
            while (std::chrono::steady_clock::now() < until)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Reply("ok");
            return true;
        }
        Reply("error unknown command");
        return true;
    }

    // Throws when the bytes cannot be parsed or no reader exists for them, which Run turns into
    // "error not a script". The new document is made after that check, so a bad file leaves no
    // platform behind in mPlatforms.
    std::shared_ptr<MQSPDocument> Open(const std::string& bytes)
    {
        const std::shared_ptr<MQXML> parsed = MQXMLDocumentFactory::LoadAndCheck(bytes.data(), bytes.size());
        const auto reader = parsed ? MQXMLDocumentFactory::Get().CreateFromXML(parsed) : nullptr;
        if (!reader)
            throw std::runtime_error("not a script");
        auto script = NewScript();
        reader->ReadInto(*script);
        return script;
    }
    // The document gets a plain pointer to its platform, so the platform is kept in mPlatforms.
    // Each is allocated by itself, so its address holds when the vector grows.
    std::shared_ptr<MQSPDocument> NewScript()
    {
        mPlatforms.push_back(std::make_unique<PeerPlatform>());
        return std::make_shared<MQSPDocument>(mPlatforms.back().get());
    }
    // Null while the controller has no document, or one that is not a script. The pointer owns
    // nothing and the shared pointer it came from ends here, so fetch it again rather than keep it
    // across event processing.
    MQSPText* Text() const
    {
        const auto document = mController->GetDocument(0);
        auto* script = dynamic_cast<MQSPDocument*>(document.get());
        return script != nullptr ? script->GetSPText().get() : nullptr;
    }
    // For commands that cannot work without a script: the exception becomes their one-line answer.
    MQSPText& Own() const
    {
        MQSPText* text = Text();
        if (text == nullptr)
            throw std::runtime_error("no script");
        return *text;
    }
    static std::string TextOf(const MQSPText& text)
    {
        std::string out;
        for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
            out.push_back(static_cast<char>(text.CharAt(i)));
        return out;
    }
    // Keeps processing events while it waits, as the condition comes true through packets handled
    // on this same thread; a plain sleep would never see it. The condition is tested before the
    // deadline, so one that already holds returns at once.
    template <class Done>
    void Wait(Done&& done, const char* failure, int seconds = 60)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                throw std::runtime_error(failure);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    // Called for a modal dialog in place of a user. It records the alert first and then presses a
    // button, so the text is in mAlerts whatever the press sets off.
    void Answer(QDialog& dialog)
    {
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        QStringList buttons;
        // The ampersand marks a button's shortcut key and is not part of its visible title:
        // "&Allow" is listed as "Allow". An alert is kept as its label texts and then its buttons,
        // as in "text / [Allow, Deny]".
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            buttons << button->text().remove('&');
        texts << "[" + buttons.join(", ") + "]";
        mAlerts.push_back(texts.join(" / ").toStdString());
        if (std::getenv("MQ_PEER_TRACE") != nullptr)
            std::cerr << "[peer] alert: " << mAlerts.back() << std::endl;
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            QString title = button->text();
            title.remove('&');
            // The answer set by the command wins, even over a "Keep Open" found earlier. "Keep
            // Open" is taken only while nothing is chosen, so with the answer "Allow" a dialog
            // offering "Save and Close" and "Keep Open" gets the latter.
            if (title == QString::fromStdString(mAnswer) || (chosen == nullptr && title == "Keep Open"))
                chosen = button;
        }
        // Stamped before the click, because the click itself starts the work that the stamp is
        // measured against.
        if (chosen != nullptr && chosen->text().remove('&') == "Allow")
            mAllowedNs = NowNs();
        // With no matching button the dialog is rejected, so that it does not stay open and hold
        // up the run.
        if (chosen != nullptr)
            chosen->click();
        else
            dialog.reject();
    }
    static void Reply(const std::string& line)
    {
        // std::endl also flushes; a line left in the buffer would keep the driving process waiting
        // for its answer.
        std::cout << line << std::endl;
    }

    MCCollabFactory& mFactory;
    PeerFactory& mAnswers;
    MQCollabController* mController = nullptr;
    // Declared before mScript and mReceived, so it is destroyed after them: members go in reverse
    // order, and the documents hold plain pointers to these platforms.
    std::vector<std::unique_ptr<PeerPlatform>> mPlatforms;
    std::shared_ptr<MQSPDocument> mScript;
    std::vector<std::shared_ptr<MQSPDocument>> mReceived;
    std::vector<std::string> mAlerts;
    std::string mAnswer = "Allow";
    TimedDelegate* mTimed = nullptr;
    std::string mHosted;
    std::int64_t mAllowedNs = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: collab_peer PORT CA-FILE NAME\n";
        return 2;
    }
    // Must be set before QApplication is made, as Qt picks its platform plugin there. The dialogs
    // then work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No script window is shown: an answered alert must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    MCInstallFoundationServices();
    MCDialogFactory::Install();
    MQTextEngine::Start(&TeNullPlatform::Instance());
    // A file that cannot be read gives an empty authority and no message here.
    std::ifstream ca(argv[2], std::ios::binary);
    const std::string authority{std::istreambuf_iterator<char>(ca), std::istreambuf_iterator<char>()};
    auto made = std::make_unique<PeerFactory>(std::atoi(argv[1]), authority, argv[3]);
    // The reference is taken before ownership passes to SetInstance, because Peer still needs this
    // object under its own type to set the room.
    PeerFactory& factory = *made;
    MQCollabFactory::SetInstance(std::move(made));
    int code = 0;
    {
        Peer peer(factory, factory);
        // Commands are read on a thread of their own and run on the main
        // thread, between the packets the session processes there.
        std::thread reader([&app, &peer] {
            std::string line;
            bool more = true;
            while (more && std::getline(std::cin, line)) {
                // One promise a line: the thread blocks until the answer is in, so line and done,
                // captured by reference, are still alive when the command runs. It also means that
                // no second command is queued while one is processing events.
                std::promise<bool> done;
                auto answered = done.get_future();
                QMetaObject::invokeMethod(
                    &app, [&peer, &line, &done] { done.set_value(peer.Run(line)); }, Qt::QueuedConnection);
                more = answered.get();
            }
            // Reached after quit and also when stdin ends, so a closed pipe stops the process too.
            QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        });
        code = app.exec();
        // Joined inside the block, since the thread holds references to peer, which is destroyed
        // at the closing brace.
        reader.join();
    }
    // The controller's status threads are detached and may still run:
    // the process ends without taking the controller down under them.
    std::cout.flush();
    // _Exit runs no destructors and flushes no streams, which is why std::cout is flushed just
    // before.
    std::_Exit(code);
}
