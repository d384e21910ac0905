// The command channel: one copy per user, later launches handing over their
// files, stale sockets, private folders, peers of other users and bad frames.
#include "Common/Foundation/MQFrame.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCCommandChannel.h"
#include "Desktop/Shell/MCMarrowquillMain.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>
#include <variant>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

// The defaults make a request that wants an answer, with serial 7. ExchangeForReply expects that
// same serial in the reply, so a test that passes another serial cannot use that helper unchanged.
Bytes Encode(const MQFrameDictionary& body, MQFrameKind kind = MQFrameKind::WantsReply, uint64_t serial = 7)
{
    MQFrame frame;
    frame.kind = kind;
    frame.serial = serial;
    frame.body = body;
    return MQEncodeFrame(frame);
}

// Holds just the two names an event is dispatched by. The event's own argument goes under "----"
// and is left to the caller, which is how the tests send events with a missing or wrongly typed
// argument.
MQFrameDictionary Event(const std::string& eventClass, const std::string& eventId)
{
    MQFrameDictionary body;
    body.SetString("evcl", eventClass);
    body.SetString("evid", eventId);
    return body;
}

// "odoc" with its files under the keys in the given order.
MQFrameDictionary OpenEvent(const std::vector<std::pair<std::string, std::string>>& entries)
{
    MQFrameDictionary body = Event("aevt", "odoc");
    MQFrameDictionary files;
    for (const auto& [key, path] : entries)
        files.SetString(key, path);
    body.SetDictionary("----", files);
    return body;
}

// lstat looks at the path itself and does not follow a link. The mask drops the file type bits, so
// a socket with S_IFSOCK set still compares equal to plain 0600. The struct starts zeroed, so a
// failed call should show as mode 0, which matches none of the modes expected here.
mode_t ModeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Runs a channel inside the test process over a real local socket. The channel works from this
// thread's event loop, so helpers have to spin that loop while they wait; a blocking wait here
// would stall the channel too. SetUp only installs handlers. Tests call Listen themselves, because
// some first prepare the runtime folder or leave the socket to another process.
class ChannelTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        MCCommandChannel::Handlers handlers;
        handlers.openDocuments = [this](const QStringList& paths) {
            // Paths pile up over the whole test while calls goes up by one per request, so one
            // request with two files gives two paths and one call.
            opened << paths;
            ++calls;
        };
        handlers.reopen = [this] { ++reopens; };
        handlers.quit = [this] { ++quits; };
        channel.SetHandlers(std::move(handlers));
    }

    // The handlers just record paths, so a stub is enough for content. The file does have to
    // exist, since an open that names a missing path is answered with -43.
    std::string File(const std::string& name) { return Home().Write("docs/" + name, "<script/>").native(); }

    // Sends the bytes on a connection of its own; answers the reply's
    // "errn", or null when the channel closed the connection instead.
    std::optional<int64_t> Exchange(const Bytes& bytes, bool closeAfterWriting = false)
    {
        const std::optional<MQFrameDictionary> reply = ExchangeForReply(bytes, closeAfterWriting);
        return reply ? std::optional<int64_t>(reply->GetInt64("errn")) : std::nullopt;
    }

    // The same, answering the whole reply.
    std::optional<MQFrameDictionary> ExchangeForReply(const Bytes& bytes, bool closeAfterWriting = false)
    {
        QLocalSocket socket;
        socket.connectToServer(MCCommandChannel::SocketPath());
        // A connection that is not up within the limit also gives null, so a null answer alone
        // does not prove that the channel closed the connection. Tests that expect null check the
        // connection count or the call counter as well.
        if (!shelltest::SpinUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }, 2000))
            return std::nullopt;
        socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        socket.flush();
        // Hangs up without reading, so the caller gets null here whatever the channel did with the
        // bytes. What the channel did has to be checked through its counters.
        if (closeAfterWriting) {
            socket.disconnectFromServer();
            shelltest::Drain();
            return std::nullopt;
        }
        // The reply may arrive in several pieces. The decoder keeps what it was fed and yields a
        // frame once it is whole.
        MQFrameDecoder decoder;
        std::optional<MQFrameDictionary> answer;
        shelltest::SpinUntil([&] {
            // Reading comes before the state check below, so a reply that arrives together with
            // the close is still picked up rather than lost.
            const QByteArray in = socket.readAll();
            decoder.Feed(in.constData(), static_cast<size_t>(in.size()));
            if (std::optional<MQFrame> reply = decoder.Next()) {
                EXPECT_EQ(reply->kind, MQFrameKind::Reply);
                EXPECT_EQ(reply->serial, 7u);
                answer = reply->body;
                return true;
            }
            return socket.state() != QLocalSocket::ConnectedState;
        }, 3000);
        shelltest::Drain();
        return answer;
    }

    // Send blocks on its socket, so it runs on a thread of its own while the
    // channel answers from this thread's event loop.
    std::optional<int32_t> SendFromAnotherLaunch(const std::string& event, const QStringList& paths = {})
    {
        // A plain optional is enough although two threads touch it: the launch thread writes it
        // before setting done, and this thread reads it after join.
        std::optional<int32_t> result;
        std::atomic<bool> done = false;
        std::thread launch([&] {
            result = MCCommandChannel::Send(event, paths, 3000);
            done = true;
        });
        // The loop has to run until the sender is finished. Joining first would stop this thread,
        // the channel could not answer, and Send would sit out its time limit.
        shelltest::SpinUntil([&] { return done.load(); });
        launch.join();
        shelltest::Drain();
        return result;
    }

    MCCommandChannel channel;
    // Filled by the handlers from SetUp. They stay empty and zero in tests that install handlers
    // of their own without these callbacks, or that talk to a separate process.
    QStringList opened;
    int calls = 0;
    int reopens = 0;
    int quits = 0;
};

TEST_F(ChannelTest, ALaterLaunchHandsOverItsFilesAsAbsolutePaths)
{
    ASSERT_TRUE(channel.Listen());
    const std::string first = File("One.mqx");
    // A name with non-ASCII UTF-8 bytes and a space, to show that paths cross the socket
    // unchanged.
    const std::string second = File("\xE5\x8A\x87\xE6\x9C\xAC two.mqx");
    EXPECT_EQ(SendFromAnotherLaunch("odoc", {QString::fromStdString(first), QString::fromUtf8(second.c_str())}),
              std::optional<int32_t>(0));
    EXPECT_EQ(opened, (QStringList{QString::fromStdString(first), QString::fromUtf8(second.c_str())}));
    // The two events without files each reach a handler of their own. The status 0 is the
    // channel's answer as Send returns it, which differs from the null for nobody listening.
    EXPECT_EQ(SendFromAnotherLaunch("rapp"), std::optional<int32_t>(0));
    EXPECT_EQ(reopens, 1);
    EXPECT_EQ(SendFromAnotherLaunch("quit"), std::optional<int32_t>(0));
    EXPECT_EQ(quits, 1);
}

TEST_F(ChannelTest, TheProgramLaunchedAgainHandsOverAndExits)
{
    ASSERT_TRUE(channel.Listen());
    const std::string script = File("Launched.mqx");
    QProcess second;
    // The copy starts from this process's current environment, so it works out the same runtime
    // folder and finds the channel listening here. The offscreen platform lets it run without a
    // display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // In a build with the address sanitizer, a leak report at exit would change the exit code, and
    // the test relies on that code to tell that the handover succeeded.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    second.setProcessEnvironment(environment);
    // The argument below is a bare name, so it means something only in this working directory,
    // which the first copy does not share. The launched copy has to make it absolute before
    // sending.
    second.setWorkingDirectory(QString::fromStdString((Home().Path() / "docs").native()));
    second.start(QStringLiteral(MQ_BINARY_DIR "/bin/Marrowquill"), {QStringLiteral("Launched.mqx")});
    ASSERT_TRUE(second.waitForStarted(10000));
    // Spins instead of calling waitForFinished: the second copy waits for an answer from the
    // channel, and the channel needs this thread's event loop to give it.
    ASSERT_TRUE(shelltest::SpinUntil([&] { return second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    shelltest::Drain();
    // The relative name reached the first copy as a whole path.
    EXPECT_EQ(opened, QStringList{QString::fromStdString(script)});
}

// The program itself answers the script events for the script in front:
// what a client puts there, it reads back.
TEST_F(ChannelTest, TheRunningProgramDrivesItsFrontScript)
{
    // The fixture's own channel never listens in this test. The started program owns the socket,
    // and the requests below go to it.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MQ_BINARY_DIR "/bin/Marrowquill"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const auto request = [this](MQFrameDictionary body) { return ExchangeForReply(Encode(body)); };
    // Listening, with its untitled script in front.
    ASSERT_TRUE(shelltest::SpinUntil(
        [&] {
            // Used as the probe because CNTP changes neither text nor selection, so it can be
            // repeated. Until the program listens the reply is null, and without a script in front
            // the status is -1708; status 0 therefore means both are ready.
            const std::optional<MQFrameDictionary> reply = request(Event("MQR2", "CNTP"));
            return reply && reply->GetInt64("errn") == 0;
        },
        60000))
        << program.readAllStandardError().toStdString();
    MQFrameDictionary put = Event("app1", "ptex");
    put.SetString("----", "EXT. AIRFIELD - DAWN");
    std::optional<MQFrameDictionary> reply = request(put);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->GetInt64("errn"), 0);
    // gtex reads the paragraph of a range, not of a caret: NEXT 1 from the
    // start selects the heading's first character.
    EXPECT_EQ(request(Event("MQR2", "GOTO")).value().GetInt64("errn"), -1701);
    // Puts the caret at offset 0. With a caret there, NEXT 1 accepts the paragraph the caret is
    // in, so the heading itself is found rather than one after it.
    MQFrameDictionary go = Event("MQR2", "GOTO");
    go.SetInt64("----", 1);
    EXPECT_EQ(request(go).value().GetInt64("errn"), 0);
    MQFrameDictionary next = Event("MQR2", "NEXT");
    next.SetInt64("----", 1);
    reply = request(next);
    ASSERT_TRUE(reply.has_value());
    // 1 means a matching paragraph was found and -1 that none was. Finding one here also shows
    // that the text went into a scene heading.
    EXPECT_EQ(reply->GetInt64("----"), 1);
    reply = request(Event("app1", "gtex"));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->GetInt64("errn"), 0);
    // The text put in is 20 characters long. Comparing just that many leaves room for something
    // after it in the paragraph.
    EXPECT_EQ(reply->GetString("----").substr(0, 20), "EXT. AIRFIELD - DAWN");
    // Quit: the untitled script's prompt would hold it, so the process is
    // ended here.
    program.kill();
    // kill only sends the signal. Waiting keeps the process from outliving the test and its
    // folders. Blocking does no harm here, since nothing in this thread serves the program.
    program.waitForFinished(10000);
}

// A name with a leading dash that names a file is a file; options the
// program knows stay options; folders are kept apart, to be told of once.
TEST_F(ChannelTest, TheCommandLineTellsFilesFromOptionsAndFolders)
{
    File("-x.mqx");
    File("Plain.mqx");
    const QString docs = QString::fromStdString((Home().Path() / "docs").native());
    // Three folders that are easy to misjudge by name: a plain one, one that ends like a script,
    // and one spelled like an option.
    QDir(docs).mkpath("Scripts");
    QDir(docs).mkpath("Drafts.mqx");
    QDir(docs).mkpath("--quit");
    const QString before = QDir::currentPath();
    // The arguments are relative names and are resolved against the current directory. That
    // directory belongs to the whole process, so it is put back after the loop for the tests that
    // follow.
    QDir::setCurrent(docs);
    // "--quit" appears twice on purpose. On its own it is the option, even with a folder of that
    // name present. After "--" it is a name, so it lands in folders and quit stays false. "-x.mqx"
    // counts as a file without "--" because such a file exists, while "-y" matches neither a file
    // nor an option and is dropped.
    const struct {
        const char* name;
        QStringList arguments;
        QStringList files;
        QStringList folders;
        bool quit;
    } cases[] = {
        {"a plain name", {"Plain.mqx"}, {"Plain.mqx"}, {}, false},
        {"a dashed name of a file", {"-x.mqx", "Plain.mqx"}, {"-x.mqx", "Plain.mqx"}, {}, false},
        {"a dashed name after --", {"--", "-x.mqx", "--quit"}, {"-x.mqx"}, {"--quit"}, false},
        {"an option the program knows, though a folder has its name", {"--quit"}, {}, {}, true},
        {"an unknown option", {"-y", "Plain.mqx"}, {"Plain.mqx"}, {}, false},
        {"folders", {"Scripts", "Plain.mqx", "Drafts.mqx"}, {"Plain.mqx"}, {"Scripts", "Drafts.mqx"}, false},
    };
    // The parser is expected to answer absolute paths, so "Plain.mqx" in the table stands for docs
    // + "/Plain.mqx".
    const auto whole = [&docs](const QStringList& names) {
        QStringList paths;
        for (const QString& name : names)
            paths << docs + "/" + name;
        return paths;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is the program's own name, which must not turn up among the files.
        const MCLaunchRequest launch = MCParseLaunchArguments(QStringList{"Marrowquill"} + c.arguments);
        EXPECT_EQ(launch.files, whole(c.files));
        EXPECT_EQ(launch.folders, whole(c.folders));
        EXPECT_EQ(launch.quit, c.quit);
    }
    QDir::setCurrent(before);

    QStringList told;
    // The hook stands in for the user. It notes the message and rejects the dialog, so the modal
    // call returns instead of waiting for a click. A dialog that is not a message box would make
    // the cast throw.
    MCModalStack::SetAnswerHook([&told](QDialog& dialog) {
        told << dynamic_cast<QMessageBox&>(dialog).text();
        dialog.reject();
    });
    // An empty list must show no dialog. That is proven at the end, where told holds exactly one
    // message, the one from the next call.
    MCTellFoldersAreNotScripts({});
    MCTellFoldersAreNotScripts(whole({"Scripts", "Drafts.mqx"}));
    // The hook refers to the local list told, so it has to be gone before that list is.
    MCModalStack::SetAnswerHook({});
    EXPECT_EQ(told, QStringList{"\u201cScripts\u201d, \u201cDrafts.mqx\u201d are folders and could not be opened."});
}

TEST_F(ChannelTest, RequestsAreAnsweredWithTheirStatus)
{
    ASSERT_TRUE(channel.Listen());
    const std::string script = File("Real.mqx");
    // The id is present but is a number. That must be told apart from a missing one: a wrong type
    // answers -1700, as this does, and an absent key answers -1701, as noClass does.
    MQFrameDictionary wrongTypeId;
    wrongTypeId.SetString("evcl", "aevt");
    wrongTypeId.SetInt64("evid", 42);
    MQFrameDictionary stringFiles = Event("aevt", "odoc");
    stringFiles.SetString("----", script);
    // The outer value has the right type here, a dictionary, and the fault is one level down, so
    // the entries have to be checked as well as their container.
    MQFrameDictionary numberEntry = Event("aevt", "odoc");
    MQFrameDictionary numbers;
    numbers.SetInt64("000000", 3);
    numberEntry.SetDictionary("----", numbers);
    MQFrameDictionary noClass;
    noClass.SetString("evid", "odoc");

    // The statuses fall into groups: -1701 for something absent, -1700 for something of the wrong
    // type, -43 for a path that is not an absolute path to an existing file, and -1708 for an
    // event without a handler. GOTO gets -1708 here because this fixture supplies no front script.
    // The relative path is refused although docs holds a file of that name.
    const struct {
        const char* name;
        MQFrameDictionary body;
        int64_t status;
    } cases[] = {
        {"open a file", OpenEvent({{"000000", script}}), 0},
        {"no event class", noClass, -1701},
        {"event id of the wrong type", wrongTypeId, -1700},
        {"open without files", Event("aevt", "odoc"), -1701},
        {"files as one text", stringFiles, -1700},
        {"a file entry that is a number", numberEntry, -1700},
        {"a file that does not exist", OpenEvent({{"000000", script}, {"000001", script + ".gone"}}), -43},
        {"a relative path", OpenEvent({{"000000", "Real.mqx"}}), -43},
        {"a folder", OpenEvent({{"000000", Home().Path().native()}}), -43},
        {"an event nobody handles", Event("aevt", "pdoc"), -1708},
        {"another event class", Event("MQR2", "GOTO"), -1708},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = calls;
        EXPECT_EQ(Exchange(Encode(c.body)), std::optional<int64_t>(c.status));
        // A refused request opens nothing, not even its good files.
        EXPECT_EQ(calls - before, c.status == 0 ? 1 : 0);
    }
    // After the whole table just the first row has opened anything. The row that pairs the good
    // script with a missing one added nothing.
    EXPECT_EQ(opened, QStringList{QString::fromStdString(script)});
}

// The front script of the script-event cases: a heading, an action, a
// speech, an empty action and a second heading.
class ScriptEventTest : public ChannelTest {
protected:
    void SetUp() override
    {
        ChannelTest::SetUp();
        // The engine starts before the document is made, and TearDown undoes the two in the
        // opposite order.
        engine.Start();
        document = std::make_unique<MQSPDocument>();
        MCCommandChannel::Handlers handlers;
        // The flag is looked at on each call, so a test can take the front script away after SetUp
        // by clearing front. Null stands for no script in front.
        handlers.frontScript = [this]() -> MQSPText* { return front ? &Text() : nullptr; };
        channel.SetHandlers(std::move(handlers));
        ASSERT_TRUE(channel.Listen());
    }
    void TearDown() override
    {
        document.reset();
        engine.Stop();
        ChannelTest::TearDown();
    }

    MQSPText& Text() { return document->GetScript().GetText(); }
    // Replaces the whole text with the given paragraphs, joined by returns, and then gives each
    // its element. With kScene and kAction the text is 16 characters, a return at 16, and the
    // action from 17 on, so starts becomes {0, 17}.
    void Fill(const std::vector<std::pair<std::int32_t, std::string>>& paragraphs)
    {
        std::string all;
        std::vector<std::int32_t> starts;
        for (const auto& [type, content] : paragraphs) {
            // Asks whether a paragraph came before, not whether text did. An empty first paragraph
            // therefore still gets its return, and the offsets stay right.
            if (!starts.empty())
                all += "\r";
            starts.push_back(static_cast<std::int32_t>(all.size()));
            all += content;
        }
        Text().DeleteRange(MQDocumentRangeSpec());
        Text().InsertText(MQString(all), MQRangeSpec(0));
        // Elements are applied only after the text is complete, because the recorded starts are
        // offsets into the finished text.
        for (std::size_t i = 0; i < paragraphs.size(); ++i)
            document->GetScript().ApplyElementType(paragraphs[i].first, MQRangeSpec(starts[i]), true, false);
    }
    // Returns the bytes as the script holds them, which is Mac Roman and not UTF-8: an accented
    // letter is one byte here.
    std::string Content() { return Text().GetText(MQDocumentRangeSpec(), false, false).str(); }
    // Turns the symbolic selection into actual offsets, so it has to be asked again after an event
    // that may move it.
    MQRange Selection() { return Text().ResolveRange(MQSelectionRangeSpec()); }

    // The body is taken by value, so the caller's event stays as it was. The two overloads differ
    // in the type stored under "----", which is what the wrong-type cases depend on: With(event,
    // 1) stores a number and With(event, "1") a text.
    static MQFrameDictionary With(MQFrameDictionary body, std::int64_t number)
    {
        body.SetInt64("----", number);
        return body;
    }
    static MQFrameDictionary With(MQFrameDictionary body, const std::string& text)
    {
        body.SetString("----", text);
        return body;
    }

    // Declared before document, so it is also destroyed after it.
    MCTelaDependancyMgr engine;
    std::unique_ptr<MQSPDocument> document;
    bool front = true;
};

// The second number is the offset of the return that ends the paragraph, so the next one starts
// one further: 16 is a return and the action begins at 17. The second heading runs from 42 to 59,
// the end of the text. The selections in the table below are built on these offsets, so changing a
// text here shifts them.
constexpr const char* kScene = "INT. HOUSE - DAY";  // 0..16
constexpr const char* kAction = "Rain falls.";     // 17..28
constexpr const char* kName = "ANNA";              // 29..33
constexpr const char* kLine = "Hello.";            // 34..40
// an empty action at 41, then the second heading at 42
constexpr const char* kSecond = "EXT. YARD - NIGHT";

// NEXT treats a caret and a range differently. From a caret at 20, inside the action, the search
// includes that paragraph and selects 17 to 18. From the range 20 to 21 it starts after the
// paragraph and reaches the empty action at 41. NEXT 2 stops at actions and headings, but leaves a
// bare caret at a heading, as in 42 to 42; NEXT 1 passes actions and selects a heading's first
// character. With no match it answers -1 and keeps the selection.
TEST_F(ScriptEventTest, TheScriptEventsReadAndDriveTheFrontScript)
{
    // The two returns in a row are the one that ends the speech and the one that ends the empty
    // action.
    const std::string whole = std::string(kScene) + "\r" + kAction + "\r" + kName + "\r" + kLine + "\r\r" + kSecond;
    using Reply = std::variant<std::monostate, std::string, std::int64_t>;
    // gtex answers the whole paragraph of a range: 19 to 23 covers four characters, and the reply
    // is all of "Rain falls.". ptex leaves the caret after what it put in. "Cold " is five bytes,
    // so 17 becomes 22. The accented word is six bytes in UTF-8 but five in Mac Roman, so it ends
    // at 22 as well; a caret at 23 would mean the UTF-8 length had been used.
    const struct {
        const char* name;
        MQRange selection;
        MQFrameDictionary body;
        int64_t status;
        // An empty alternative means the reply must carry nothing under "----". It is the
        // expectation both for refused events and for accepted ones that have no value to give.
        Reply reply;
        std::string text;   // after the event
        MQRange after;      // the selection after it
    } cases[] = {
        {"gtex with a range in the action", {19, 23}, Event("app1", "gtex"), 0, std::string(kAction), whole, {19, 23}},
        {"gtex with a caret", {19, 19}, Event("app1", "gtex"), 0, {}, whole, {19, 19}},
        {"gtex in an empty paragraph", {41, 42}, Event("app1", "gtex"), 0, {}, whole, {41, 42}},
        {"ptex inserts at the selection", {17, 17}, With(Event("app1", "ptex"), "Cold "), 0, {},
         std::string(kScene) + "\rCold " + kAction + "\r" + kName + "\r" + kLine + "\r\r" + kSecond, {22, 22}},
        {"ptex of UTF-8 holds it as Mac Roman", {17, 17}, With(Event("app1", "ptex"), "Caf\xC3\xA9 "), 0, {},
         std::string(kScene) + "\rCaf\x8E " + kAction + "\r" + kName + "\r" + kLine + "\r\r" + kSecond, {22, 22}},
        {"ptex without text", {17, 17}, Event("app1", "ptex"), -1701, {}, whole, {17, 17}},
        {"ptex with a number", {17, 17}, With(Event("app1", "ptex"), 3), -1700, {}, whole, {17, 17}},
        {"CNTP", {5, 5}, Event("MQR2", "CNTP"), 0, std::int64_t(1), whole, {5, 5}},
        {"GOTO goes to the start whatever the number", {30, 33}, With(Event("MQR2", "GOTO"), 40), 0, {}, whole, {0, 0}},
        {"GOTO without a number", {30, 33}, Event("MQR2", "GOTO"), -1701, {}, whole, {30, 33}},
        {"GOTO with a text", {30, 33}, With(Event("MQR2", "GOTO"), "1"), -1700, {}, whole, {30, 33}},
        {"NEXT 2 from a caret in the action stops at its start", {20, 20}, With(Event("MQR2", "NEXT"), 2), 0,
         std::int64_t(1), whole, {17, 18}},
        {"NEXT 2 from a range in the action stops at the next action, an empty one", {20, 21},
         With(Event("MQR2", "NEXT"), 2), 0, std::int64_t(1), whole, {41, 42}},
        {"NEXT 2 puts the caret at a heading's start", {41, 42}, With(Event("MQR2", "NEXT"), 2), 0, std::int64_t(1),
         whole, {42, 42}},
        {"NEXT 1 passes the actions", {0, 0}, With(Event("MQR2", "NEXT"), 1), 0, std::int64_t(1), whole, {0, 1}},
        {"NEXT 1 from a range in the heading", {0, 3}, With(Event("MQR2", "NEXT"), 1), 0, std::int64_t(1), whole,
         {42, 43}},
        {"NEXT from a range in the last paragraph", {44, 46}, With(Event("MQR2", "NEXT"), 1), 0, std::int64_t(-1),
         whole, {44, 46}},
        {"NEXT at the end", {59, 59}, With(Event("MQR2", "NEXT"), 2), 0, std::int64_t(-1), whole, {59, 59}},
        {"NEXT beyond 16 bits", {0, 0}, With(Event("MQR2", "NEXT"), 70000), -1700, {}, whole, {0, 0}},
        {"an unknown script event", {0, 0}, Event("MQR2", "SAVE"), -1708, {}, whole, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled afresh for each row, since the ptex rows change the text and the offsets hold for
        // the original alone.
        Fill({{MQElement::kSceneHeadingType, kScene},
              {MQElement::kActionType, kAction},
              {MQElement::kCharacterType, kName},
              {MQElement::kDialogueType, kLine},
              {MQElement::kActionType, ""},
              {MQElement::kSceneHeadingType, kSecond}});
        ASSERT_EQ(Content(), whole);
        Text().SetSelection(MQRangeSpec(c.selection), 0);
        const std::optional<MQFrameDictionary> reply = ExchangeForReply(Encode(c.body));
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->GetInt64("errn"), c.status);
        if (const auto* text = std::get_if<std::string>(&c.reply))
            EXPECT_EQ(reply->GetString("----"), *text);
        else if (const auto* number = std::get_if<std::int64_t>(&c.reply))
            EXPECT_EQ(reply->GetInt64("----"), *number);
        else
            EXPECT_EQ(reply->GetType("----"), MQFrameDictionary::Type::None);
        // Checked after refused events too: their rows expect the original text and the selection
        // they started with.
        EXPECT_EQ(Content(), c.text);
        EXPECT_EQ(Selection().start, c.after.start);
        EXPECT_EQ(Selection().end, c.after.end);
    }
}

// ADDP: a return first unless the script is empty, then the number's
// element on the caret's paragraph.
TEST_F(ScriptEventTest, AddParagraphGivesTheNumbersElement)
{
    // The numbers 1 to 8 each name an element. 0, 9 and -3 lie outside that range and fall back to
    // General instead of being refused.
    const struct {
        std::int64_t number;
        std::int32_t type;
    } numbers[] = {
        {1, MQElement::kSceneHeadingType}, {2, MQElement::kActionType},     {3, MQElement::kCharacterType},
        {4, MQElement::kParentheticalType}, {5, MQElement::kDialogueType},  {6, MQElement::kTransitionType},
        {7, MQElement::kCastListType},      {8, MQElement::kActType},       {0, MQElement::kGeneralType},
        {9, MQElement::kGeneralType},       {-3, MQElement::kGeneralType},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.number);
        Fill({{MQElement::kSceneHeadingType, kScene}, {MQElement::kActionType, kAction}});
        // 28 is the end of the action, 17 plus its 11 characters. The return goes in there and the
        // caret moves to 29, the start of the new empty paragraph, which is where the element is
        // checked.
        Text().SetSelection(MQRangeSpec(28), 0);
        EXPECT_EQ(Exchange(Encode(With(Event("MQR2", "ADDP"), n.number))), std::optional<int64_t>(0));
        EXPECT_EQ(Content(), std::string(kScene) + "\r" + kAction + "\r");
        EXPECT_EQ(Selection().start, 29);
        // A type the script's table lacks (the screenplay table has no Act)
        // leaves the new paragraph the element it was split from.
        const bool inTable = FindElementByType(document->GetScript().GetElements().GetItems(), n.type) != nullptr;
        EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(29)), inTable ? n.type : MQElement::kActionType);
        // The paragraph before keeps its element.
        EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(17)), MQElement::kActionType);
    }
    // An empty script takes the element with no return before it.
    Text().DeleteRange(MQDocumentRangeSpec());
    ASSERT_EQ(Text().GetTextLength(), 0);
    EXPECT_EQ(Exchange(Encode(With(Event("MQR2", "ADDP"), 3))), std::optional<int64_t>(0));
    // The length is still 0, so no return was added, and the element was given to the one empty
    // paragraph an empty script has.
    EXPECT_EQ(Text().GetTextLength(), 0);
    EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(0)), MQElement::kCharacterType);
    // A missing or wrong number changes nothing.
    for (const MQFrameDictionary& body : {Event("MQR2", "ADDP"), With(Event("MQR2", "ADDP"), "1"),
                                          With(Event("MQR2", "ADDP"), 1 << 16)}) {
        // These are a missing number, a text in place of a number, and 65536, which does not fit
        // in 16 bits. The character element from the step before must survive, which shows that
        // nothing was applied before the argument was checked.
        EXPECT_NE(Exchange(Encode(body)), std::optional<int64_t>(0));
        EXPECT_EQ(Text().GetTextLength(), 0);
        EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(0)), MQElement::kCharacterType);
    }
}

TEST_F(ScriptEventTest, WithoutAFrontScriptNoScriptEventRuns)
{
    // The document is still there and is filled below; the handler just stops offering it. A
    // change made in spite of that would show in the text or the selection.
    front = false;
    Fill({{MQElement::kActionType, kAction}});
    // A range and not a caret, because gtex has nothing to answer for a caret and the check for an
    // absent reply value would then prove nothing.
    Text().SetSelection(MQRangeSpec(0, 4), 0);
    for (const MQFrameDictionary& body :
         {Event("app1", "gtex"), With(Event("app1", "ptex"), "x"), With(Event("MQR2", "ADDP"), 1),
          Event("MQR2", "CNTP"), With(Event("MQR2", "GOTO"), 1), With(Event("MQR2", "NEXT"), 2)}) {
        const std::optional<MQFrameDictionary> reply = ExchangeForReply(Encode(body));
        ASSERT_TRUE(reply.has_value());
        // The events are well formed, so this status comes from the lack of a front script and not
        // from their arguments.
        EXPECT_EQ(reply->GetInt64("errn"), -1708);
        EXPECT_EQ(reply->GetType("----"), MQFrameDictionary::Type::None);
    }
    EXPECT_EQ(Content(), kAction);
    EXPECT_EQ(Selection().end, 4);
}

TEST_F(ChannelTest, BadFramesCloseTheirConnectionAndChangeNothing)
{
    ASSERT_TRUE(channel.Listen());
    const std::string script = File("Real.mqx");
    const MQFrameDictionary good = OpenEvent({{"000000", script}});
    const Bytes valid = Encode(good);

    Bytes badVersion = valid;
    // A frame begins with a four-byte length, followed by the version at offset 4 and the kind at
    // 5. The edits below change one byte of a valid frame each, so the rest of the frame gives no
    // other reason to refuse it.
    badVersion[4] = 9;
    Bytes badKind = valid;
    badKind[5] = 77;
    Bytes lyingCount = valid;
    lyingCount[14] = 0x7F; // the dictionary claims far more entries than follow
    // Only 200 bytes follow the announced length, far fewer than it claims. The refusal has to
    // come from the length itself, since the whole frame never arrives.
    Bytes oversized = {0x00, 0x01, 0x00, 0x01};
    oversized.resize(4 + 200, 'x');
    // Half a frame is not an error while more may come. It is the hang-up that ends this
    // connection, which is why this row alone sets peerCloses.
    Bytes truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
    const struct {
        const char* name;
        Bytes bytes;
        bool peerCloses;
    } cases[] = {
        {"length past the limit", oversized, false},
        {"zero length", Bytes{0, 0, 0, 0, 1, 2}, false},
        {"unknown version", badVersion, false},
        {"unknown kind", badKind, false},
        {"dictionary longer than its frame", lyingCount, false},
        {"a reply where a request belongs", Encode(good, MQFrameKind::Reply), false},
        {"truncated, then the peer hangs up", truncated, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Exchange(c.bytes, c.peerCloses), std::nullopt);
        // The channel drops its side from the event loop, so the count may reach 0 a little after
        // the client has seen the close.
        EXPECT_TRUE(shelltest::SpinUntil([&] { return channel.ConnectionCount() == 0; }, 2000));
        EXPECT_EQ(calls, 0);
    }
    // The channel still serves a good request.
    EXPECT_EQ(Exchange(valid), std::optional<int64_t>(0));
    EXPECT_EQ(calls, 1);
}

TEST_F(ChannelTest, OneCopyListensAndAStaleSocketIsRemoved)
{
    // The folder has to exist before the raw socket below can be bound inside it.
    ASSERT_TRUE(MCCommandChannel::PrepareRuntimeFolder());
    // A socket left behind by a copy that died: bound, never listened on again.
    const QByteArray path = QFile::encodeName(MCCommandChannel::SocketPath());
    // Closing a bound Unix socket leaves its file in place. A later connect finds the file but no
    // listener, just as after a copy that crashed.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The struct starts zeroed and one byte less than the array is copied, so the path stays
    // null-terminated.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(path)));

    ASSERT_TRUE(channel.Listen());
    EXPECT_EQ(ModeOf(MCCommandChannel::SocketPath()), 0600u);
    EXPECT_EQ(ModeOf(MCCommandChannel::RuntimeFolder()), 0700u);
    MCCommandChannel second;
    // The same path is busy with a live listener this time. The second channel must give up, and
    // the check after it shows that the first was not swept away as stale.
    EXPECT_FALSE(second.Listen());
    EXPECT_TRUE(channel.IsListening());
}

TEST_F(ChannelTest, TheRuntimeFolderMustBeOursAndPrivate)
{
    // Taken once at the start, because the later steps change the variable this path is derived
    // from.
    const QString folder = MCCommandChannel::RuntimeFolder();
    // A folder of ours with a wider mode is narrowed.
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_TRUE(MCCommandChannel::PrepareRuntimeFolder());
    EXPECT_EQ(ModeOf(folder), 0700u);
    // A link is refused, wherever it points.
    QDir(folder).removeRecursively();
    // The link leads to a real folder in the test home, so its target gives no reason for a
    // refusal; being a link is what counts.
    const std::string elsewhere = Home().Write("elsewhere/.keep", "").parent_path().native();
    ASSERT_EQ(::symlink(elsewhere.c_str(), QFile::encodeName(folder).constData()), 0);
    QString error;
    EXPECT_FALSE(MCCommandChannel::PrepareRuntimeFolder(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(channel.Listen());
    // No runtime folder at all: the application runs on its own and a later
    // launch finds nobody to hand over to.
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(MCCommandChannel::SocketPath().isEmpty());
    EXPECT_FALSE(channel.Listen());
    // Null says that nobody was reached, as opposed to a status from a channel that answered.
    EXPECT_EQ(MCCommandChannel::Send("rapp"), std::nullopt);
    ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    // A relative folder would depend on the working directory of each launch, so two launches
    // could look for the socket in different places.
    EXPECT_FALSE(MCCommandChannel::PrepareRuntimeFolder());
}

TEST_F(ChannelTest, APeerOfAnotherUserIsRefused)
{
    // Changing to another user id needs root, and both halves of this test do so.
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
    // The system's Python: another user may not reach the root's own.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() || !QFile::exists(python))
        GTEST_SKIP() << "needs setpriv and /usr/bin/python3";
    // A front script the peer's script events would change.
    MCTelaDependancyMgr engine;
    engine.Start();
    // Stops the engine on every way out, including a failed ASSERT. It is declared before the
    // document, and locals are destroyed in reverse order, so the document goes first.
    struct Stop {
        MCTelaDependancyMgr& engine;
        ~Stop() { engine.Stop(); }
    } stop{engine};
    MQSPDocument document;
    MQSPText& text = document.GetScript().GetText();
    text.InsertText(MQString("INT. HOUSE - DAY"), MQRangeSpec(0));
    // A caret inside the heading: if ptex got through it would split this text at 4, and ADDP
    // would move the caret, so either one would show in the checks below.
    text.SetSelection(MQRangeSpec(4), 0);
    MCCommandChannel::Handlers handlers;
    handlers.openDocuments = [this](const QStringList& paths) {
        opened << paths;
        ++calls;
    };
    handlers.frontScript = [&text]() -> MQSPText* { return &text; };
    channel.SetHandlers(std::move(handlers));
    ASSERT_TRUE(channel.Listen());
    const std::string script = File("Real.mqx");
    // An open, a text put and a paragraph added, one after the other on the
    // one connection.
    Bytes frame = Encode(OpenEvent({{"000000", script}}));
    MQFrameDictionary put = Event("app1", "ptex");
    put.SetString("----", "Intruder ");
    MQFrameDictionary add = Event("MQR2", "ADDP");
    add.SetInt64("----", 1);
    for (const MQFrameDictionary& body : {put, add}) {
        const Bytes more = Encode(body);
        frame.insert(frame.end(), more.begin(), more.end());
    }
    // The frames are handed over as a file, so the Python clients send the exact bytes without
    // having to know the format.
    const std::string framePath = Home().Write("frame.bin", std::string(frame.begin(), frame.end())).native();
    // Open the way to the socket for the other user; the channel's own check
    // is all that stands between them.
    for (const std::filesystem::path& path : {Home().Path(), Home().Path() / "run"})
        std::filesystem::permissions(path, std::filesystem::perms::all);
    ::chmod(QFile::encodeName(MCCommandChannel::RuntimeFolder()).constData(), 0777);
    ::chmod(QFile::encodeName(MCCommandChannel::SocketPath()).constData(), 0666);
    ::chmod(framePath.c_str(), 0644);

    QProcess peer;
    // Runs the client under another user and group id with no extra groups. It prints how many
    // bytes it received. Errors while sending are ignored, since the channel may hang up before
    // the three frames are through.
    peer.start(QStringLiteral("setpriv"),
               {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                python, QStringLiteral("-c"),
                QStringLiteral("import socket,sys\n"
                               "s=socket.socket(socket.AF_UNIX)\n"
                               "s.settimeout(10)\n"
                               "s.connect(sys.argv[1])\n"
                               "try:\n"
                               "  s.sendall(open(sys.argv[2],'rb').read())\n"
                               "except OSError: pass\n"
                               "got=b''\n"
                               "try:\n"
                               "  while True:\n"
                               "    b=s.recv(100)\n"
                               "    if not b: break\n"
                               "    got+=b\n"
                               "except OSError: pass\n"
                               "print(len(got))\n"),
                MCCommandChannel::SocketPath(), QString::fromStdString(framePath)});
    ASSERT_TRUE(peer.waitForStarted(10000));
    // Attached before this thread next spins its event loop, from which the channel handles
    // connections, so the refusal is not missed.
    shelltest::SignalCount refused(&channel, &MCCommandChannel::connectionRefused);
    ASSERT_TRUE(shelltest::SpinUntil([&] { return peer.state() == QProcess::NotRunning; }, 30000));
    // The client's connect is not inside a try, so a failed connect would end it with an error.
    // Exit code 0 shows that it did reach the socket.
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    EXPECT_EQ(peer.readAllStandardOutput().trimmed().toStdString(), "0");
    // One refusal for three frames: it is the connection that is turned away, not each request on
    // it.
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(calls, 0);
    // Closed and unanswered, the script as it was.
    EXPECT_EQ(text.GetText(MQDocumentRangeSpec(), false, false).str(), "INT. HOUSE - DAY");
    EXPECT_EQ(text.ResolveRange(MQSelectionRangeSpec()).start, 4);
    EXPECT_EQ(text.GetElementTypeAt(MQRangeSpec(0)), MQElement::kSceneHeadingType);
    EXPECT_EQ(channel.ConnectionCount(), 0);

    // A root client gets past any permission bits; a channel of another
    // user refuses it all the same. That channel is this process's while it
    // runs as the other user (the saved id keeps the way back to root).
    MCCommandChannel theirs;
    int theirCalls = 0;
    MCCommandChannel::Handlers their;
    their.openDocuments = [&theirCalls](const QStringList&) { ++theirCalls; };
    their.frontScript = [&text]() -> MQSPText* { return &text; };
    theirs.SetHandlers(std::move(their));
    // The folder is private to the other user, as Listen demands of its runtime folder, so that
    // user must own it. It sits in the test home, which was opened to everyone above so that the
    // other user can get to it.
    const std::filesystem::path theirRun = Home().Path() / "their-run";
    std::filesystem::create_directories(theirRun);
    std::filesystem::permissions(theirRun, std::filesystem::perms::owner_all);
    ASSERT_EQ(::chown(theirRun.c_str(), 65534, 65534), 0);
    const QByteArray ourRuntime = qgetenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_RUNTIME_DIR", theirRun.c_str(), 1);
    const QString theirSocket = MCCommandChannel::SocketPath();
    // Started as root; it waits for the other user's socket to appear.
    QProcess root;
    // Has to start before the ids change below, or it would not run as root. It polls for the
    // socket 200 times at 0.05 seconds, about ten seconds in all. Connecting is inside the try
    // here, so the first number it prints tells whether that worked.
    root.start(python, {QStringLiteral("-c"),
                        QStringLiteral("import os,socket,sys,time\n"
                                       "for i in range(200):\n"
                                       "  if os.path.exists(sys.argv[1]): break\n"
                                       "  time.sleep(0.05)\n"
                                       "s=socket.socket(socket.AF_UNIX)\n"
                                       "s.settimeout(10)\n"
                                       "connected=0\n"
                                       "got=b''\n"
                                       "try:\n"
                                       "  s.connect(sys.argv[1])\n"
                                       "  connected=1\n"
                                       "  s.sendall(open(sys.argv[2],'rb').read())\n"
                                       "  while True:\n"
                                       "    b=s.recv(100)\n"
                                       "    if not b: break\n"
                                       "    got+=b\n"
                                       "except OSError: pass\n"
                                       "print(connected, len(got))\n"),
                        theirSocket, QString::fromStdString(framePath)});
    ASSERT_TRUE(root.waitForStarted(10000));
    bool listening = false;
    int theirRefusals = 0;
    {
        // Gives root back when the block ends, by whatever way. It is created only after the
        // switch has succeeded.
        struct BackToRoot {
            ~BackToRoot() { EXPECT_EQ(::setresuid(0, 0, 0), 0); }
        };
        // Sets the real and effective ids to the other user and keeps 0 as the saved id, without
        // which the process could not return to root.
        ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
        BackToRoot back;
        // Kept in a variable and checked after the block, when the process is root again and its
        // environment is restored.
        listening = theirs.Listen();
        shelltest::SignalCount refusedThere(&theirs, &MCCommandChannel::connectionRefused);
        // The connection is taken while this loop runs, so the spin belongs inside the block: the
        // channel has to meet the root client while the process still has the other user's id.
        shelltest::SpinUntil([&] { return root.state() == QProcess::NotRunning; }, 30000);
        shelltest::SpinUntil([&] { return theirs.ConnectionCount() == 0; }, 2000);
        theirRefusals = refusedThere.count();
    }
    ::setenv("XDG_RUNTIME_DIR", ourRuntime.constData(), 1);
    EXPECT_TRUE(listening);
    EXPECT_EQ(root.exitCode(), 0) << root.readAllStandardError().toStdString();
    // Connected, then closed without an answer.
    EXPECT_EQ(root.readAllStandardOutput().trimmed().toStdString(), "1 0");
    EXPECT_EQ(theirRefusals, 1);
    EXPECT_EQ(theirCalls, 0);
    EXPECT_EQ(text.GetText(MQDocumentRangeSpec(), false, false).str(), "INT. HOUSE - DAY");
    EXPECT_EQ(text.ResolveRange(MQSelectionRangeSpec()).start, 4);
    EXPECT_EQ(text.GetElementTypeAt(MQRangeSpec(0)), MQElement::kSceneHeadingType);
    EXPECT_EQ(theirs.ConnectionCount(), 0);
}

} // namespace
