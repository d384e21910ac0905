// One collaborating copy of the program as a process of its own, for the
// end-to-end tests and the benchmarks: a script, a session through the
// router at the address given, the chat window, and alerts answered by the
// modal stack's hook. Driven by one command a line on stdin; every command
// is answered by one line on stdout.
//
//   collab_peer PORT CA-FILE NAME
//   host [TEXT]          share a new script holding TEXT ("\r" between paragraphs)
//   open FILE            share the .mqx file
//   join ROOM            ask to join the room
//   answer Allow|Deny    how later alerts are answered (first: Allow)
//   type TEXT            keys typed at the end of the script
//   burst N              N keys typed at once, "a" to "z" in turn
//   enter | undo | redo | dual OFFSET
//   request | chat TEXT | wait MS
//   text | xml | users | state | transcript | alerts | quit
#include "Common/Collaboration/MQCollabChatController.h"
#include "Common/Collaboration/MQCollabController.h"
#include "Common/Collaboration/MQSPTextCollabCommandDelegate.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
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
    void AskSession(MQCollabSessionRequest& request) override
    {
        Fill(request.address);
        request.action = room.empty() ? MQCollabSessionRequest::kHost : MQCollabSessionRequest::kJoin;
        request.userName = mName;
        request.roomID = room;
    }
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
    std::string GetAppVersion() override { return "10.0.0"; }

    std::string room;

private:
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

std::uint64_t Fingerprint(const std::string& bytes)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes) {
        hash ^= std::uint8_t(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

class Peer {
public:
    Peer(MCCollabFactory& factory, PeerFactory& answers) : mFactory(factory), mAnswers(answers)
    {
        mController = factory.GetController();
        std::unique_ptr<MQCollabControllerDelegate> delegate = std::make_unique<MQSPTextCollabCommandDelegate>();
        mController->SetDelegate(delegate);
        SetSharedDocumentOpener([this](MQXMLDocument* reader, std::shared_ptr<MQDocument> existing,
                                       MQTextDisplay*&) -> std::shared_ptr<MQDocument> {
            if (reader == nullptr)
                return existing;
            auto document = NewScript();
            reader->ReadInto(*document);
            mReceived.push_back(document);
            return document;
        });
        MCModalStack::SetAnswerHook([this](QDialog& dialog) { Answer(dialog); });
    }
    ~Peer()
    {
        MCModalStack::SetAnswerHook({});
        SetSharedDocumentOpener({});
    }

    // One command; false ends the run.
    bool Run(const std::string& line)
    {
        if (std::getenv("MQ_PEER_TRACE") != nullptr)
            std::cerr << "[peer " << mController->GetUserName() << "] " << line << std::endl;
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string rest;
        std::getline(words, rest);
        if (!rest.empty() && rest.front() == ' ')
            rest.erase(0, 1);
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
        if (command == "quit") {
            mController->EndSession(true, false);
            // The leaving is sent before the process goes.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (std::chrono::steady_clock::now() < until)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Reply("ok");
            return false;
        }
        if (command == "host" || command == "open") {
            std::string bytes;
            if (command == "open") {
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
            mAnswers.room.clear();
            if (!mController->PromptForSession({}))
                throw std::runtime_error("no session");
            mController->StartSession(true, nullptr, mScript, false, {});
            Wait([&] { return !mController->GetRoomID().empty() && mController->IsAdmitted(); }, "no room");
            Reply("room " + mController->GetRoomID());
            return true;
        }
        if (command == "join") {
            mAnswers.room = rest;
            if (!mController->PromptForSession({}))
                throw std::runtime_error("no session");
            mController->StartSession(false, nullptr, nullptr, false, {});
            Wait([&] { return mController->IsDocumentReady() && Text() != nullptr; }, "no script");
            Reply("joined " + mController->GetUserName());
            return true;
        }
        if (command == "answer") {
            mAnswer = rest;
            Reply("ok");
            return true;
        }
        if (command == "type" || command == "burst") {
            std::string keys = Unescaped(rest);
            if (command == "burst") {
                keys.clear();
                for (int i = 0; i < std::stoi(rest); ++i)
                    keys += char('a' + i % 26);
            }
            for (const char c : keys) {
                MQSPText& text = Own();
                text.SetSelection(MQRangeSpec(text.GetTextLength()), 0);
                MQKeyEvent key(false, false, false, 0, MQKey(static_cast<unsigned char>(c), 0));
                text.KeyDown(key);
            }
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
            const int at = Own().CollapseDualDialogueAt(MQRangeSpec(std::stoi(rest)));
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
            Reply("ok");
            return true;
        }
        if (command == "text") {
            Reply("text " + Escaped(TextOf(Own())));
            return true;
        }
        if (command == "xml") {
            const auto document = mController->GetDocument(0);
            const auto writer = document ? MQXMLDocumentFactory::Get().CreateForDocument(*document) : nullptr;
            const std::string bytes = writer ? writer->WriteToMemory() : std::string();
            if (const char* trace = std::getenv("MQ_PEER_TRACE"); trace != nullptr && *trace == '/')
                std::ofstream(std::string(trace) + mController->GetUserName() + ".xml", std::ios::binary) << bytes;
            Reply("xml " + std::to_string(bytes.size()) + " " + std::to_string(Fingerprint(bytes)));
            return true;
        }
        if (command == "users") {
            std::vector<std::string> names;
            for (const auto& entry : mController->GetUsers())
                names.push_back(entry.second.name);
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
            auto* dialog = chat ? dynamic_cast<MCCollabChatDialog*>(chat->GetDialog()) : nullptr;
            Reply("transcript " + Escaped(dialog ? dialog->GetTranscript().GetText() : std::string()));
            return true;
        }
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
    std::shared_ptr<MQSPDocument> NewScript()
    {
        mPlatforms.push_back(std::make_unique<PeerPlatform>());
        return std::make_shared<MQSPDocument>(mPlatforms.back().get());
    }
    MQSPText* Text() const
    {
        const auto document = mController->GetDocument(0);
        auto* script = dynamic_cast<MQSPDocument*>(document.get());
        return script != nullptr ? script->GetSPText().get() : nullptr;
    }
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
    template <class Done>
    void Wait(Done&& done, const char* failure)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                throw std::runtime_error(failure);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    void Answer(QDialog& dialog)
    {
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        QStringList buttons;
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
            if (title == QString::fromStdString(mAnswer) || (chosen == nullptr && title == "Keep Open"))
                chosen = button;
        }
        if (chosen != nullptr)
            chosen->click();
        else
            dialog.reject();
    }
    static void Reply(const std::string& line)
    {
        std::cout << line << std::endl;
    }

    MCCollabFactory& mFactory;
    PeerFactory& mAnswers;
    MQCollabController* mController = nullptr;
    std::vector<std::unique_ptr<PeerPlatform>> mPlatforms;
    std::shared_ptr<MQSPDocument> mScript;
    std::vector<std::shared_ptr<MQSPDocument>> mReceived;
    std::vector<std::string> mAlerts;
    std::string mAnswer = "Allow";
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: collab_peer PORT CA-FILE NAME\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No script window is shown: an answered alert must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);
    MCInstallFoundationServices();
    MCDialogFactory::Install();
    MQTextEngine::Start(&TeNullPlatform::Instance());
    std::ifstream ca(argv[2], std::ios::binary);
    const std::string authority{std::istreambuf_iterator<char>(ca), std::istreambuf_iterator<char>()};
    auto made = std::make_unique<PeerFactory>(std::atoi(argv[1]), authority, argv[3]);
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
                std::promise<bool> done;
                auto answered = done.get_future();
                QMetaObject::invokeMethod(
                    &app, [&peer, &line, &done] { done.set_value(peer.Run(line)); }, Qt::QueuedConnection);
                more = answered.get();
            }
            QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        });
        code = app.exec();
        reader.join();
    }
    MQCollabFactory::DeleteInstance();
    MQTextEngine::Stop();
    return code;
}
