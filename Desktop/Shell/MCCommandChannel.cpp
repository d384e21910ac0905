// The one-instance command channel over a Unix-domain socket.
#include "Desktop/Shell/MCCommandChannel.h"

#include "Common/Foundation/MQFrame.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Hands events from one running copy to another and answers them. Listen claims the socket path,
// AcceptConnections checks each peer's uid and gives it a decoder of its own, and ReadFrom turns
// the bytes into frames that Dispatch answers. Dispatch passes the two script classes on to
// DispatchScriptEvent at once, while the core events are checked first and run later from the
// event loop. Send is the other side: it connects, writes one request and blocks until the reply
// with the same serial comes. mConnections holds the accepted sockets, so an entry's absence means
// that socket is already finished with.
constexpr const char* kFolderName = "marrowquill";
constexpr const char* kSocketName = "command";
constexpr const char* kEventClassKey = "evcl";
constexpr const char* kEventIdKey = "evid";
// Holds the event's argument in a request and its result in a reply.
constexpr const char* kDirectObjectKey = "----";
constexpr const char* kErrorKey = "errn";
constexpr const char* kCoreEventClass = "aevt";
constexpr const char* kTextEventClass = "app1";
constexpr const char* kScriptEventClass = "MQR2";

// Element types of ADDP's numbers 1 to 8; any other number is General.
std::int32_t ElementTypeOfNumber(std::int64_t number)
{
    // Number 1 is index 0, so 3 gives the Character type and 8 the Act type; 0 and 9 fall outside
    // and give General. The bound of 8 below must change together with this table.
    static constexpr std::int32_t kTypes[] = {
        MQElement::kSceneHeadingType, MQElement::kActionType,   MQElement::kCharacterType,
        MQElement::kParentheticalType, MQElement::kDialogueType, MQElement::kTransitionType,
        MQElement::kCastListType,      MQElement::kActType};
    return number >= 1 && number <= 8 ? kTypes[number - 1] : MQElement::kGeneralType;
}

// Gives the bytes the POSIX calls take. Callers keep the array in a variable, because its
// constData pointer dies with it.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The direct object of "odoc": the paths under keys "000000", "000001", ...
// so that the dictionary's key order is the files' order.
std::string PathKey(int index)
{
    char key[16];
    // Padding makes text order equal number order: "000002" sorts before "000010", while plain
    // "10" would sort before "2". This holds up to index 999999.
    std::snprintf(key, sizeof key, "%06d", index);
    return key;
}

// Reads a string parameter and returns the status for it. An absent key gives -1701, another type
// -1700, and in both cases *value stays untouched. Callers test the result as a condition, since 0
// alone means success.
std::int32_t ErrorOf(const MQFrameDictionary& dictionary, const char* key, std::string* value)
{
    switch (dictionary.GetType(key)) {
    case MQFrameDictionary::Type::None:
        return MCCommandErrors::kMissingParameter;
    case MQFrameDictionary::Type::String:
        *value = dictionary.GetString(key);
        return MCCommandErrors::kNoError;
    default:
        return MCCommandErrors::kWrongType;
    }
}

// The direct object as a 16-bit number, as the script events take it.
std::int32_t ShortOf(const MQFrameDictionary& dictionary, std::int64_t* value)
{
    switch (dictionary.GetType(kDirectObjectKey)) {
    case MQFrameDictionary::Type::None:
        return MCCommandErrors::kMissingParameter;
    case MQFrameDictionary::Type::Int64:
        *value = dictionary.GetInt64(kDirectObjectKey);
        // 32767 passes and 32768 answers -1700. *value is already written by then, so it counts
        // only when the status is 0.
        if (*value < INT16_MIN || *value > INT16_MAX)
            return MCCommandErrors::kWrongType;
        return MCCommandErrors::kNoError;
    default:
        return MCCommandErrors::kWrongType;
    }
}

// NEXT: from after the selection's paragraph (its own start for a caret),
// the first Scene Heading, or in mode 2 also the first Action.
bool StepToNextScene(MQSPText& text, std::int64_t mode)
{
    const std::int32_t length = text.GetTextLength();
    const MQRange selection = text.ResolveRange(MQSelectionRangeSpec());
    std::int32_t at = selection.start;
    // A selection starts the search behind its own paragraph, so repeated steps move on from the
    // character the last step selected. A caret starts where it stands, so its own paragraph can
    // be the match.
    if (selection.end != selection.start)
        at = text.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(selection.start))).end;
    while (at >= 0 && at < length) {
        const std::int32_t type = text.GetElementTypeAt(MQRangeSpec(at));
        const std::int32_t start = text.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(at))).start;
        if (type == MQElement::kSceneHeadingType) {
            // In mode 2 a heading gets a bare caret at its start; otherwise its first character is
            // selected. The caret matters for the next step, which then looks at this same
            // paragraph again.
            text.SetSelection(mode == 2 ? MQRangeSpec(start) : MQRangeSpec(start, start + 1), 1);
            return true;
        }
        if (mode == 2 && type == MQElement::kActionType) {
            text.SetSelection(MQRangeSpec(start, start + 1), 1);
            return true;
        }
        // The loop ends as soon as this position is negative or reaches the text length, and the
        // selection is then left as it was.
        at = text.NextParagraphStart(at);
    }
    return false;
}

} // namespace

// Asks the kernel who is at the other end, so the answer does not depend on anything the peer
// sends. A failed call or a result of another size gives null, which both callers treat as a
// foreign user.
std::optional<unsigned> MCPeerUid(long long socketDescriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return static_cast<unsigned>(credentials.uid);
}

MCCommandChannel::MCCommandChannel(QObject* parent) : QObject(parent) {}

MCCommandChannel::~MCCommandChannel()
{
    for (auto& [socket, decoder] : mConnections) {
        // Cut the signals first: the disconnected handler erases from mConnections, which would
        // upset this loop.
        socket->disconnect(this);
        socket->deleteLater();
    }
    mConnections.clear();
    if (mServer) {
        mServer->close();
        // The server is deleted here and not left to the parent's cleanup, which runs only after
        // this object's own members are gone.
        delete mServer.data();
    }
}

QString MCCommandChannel::RuntimeFolder()
{
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return QString();
    return QDir(base).filePath(QString::fromLatin1(kFolderName));
}

// Passes on the empty string of RuntimeFolder, so callers test for empty before they use the path.
QString MCCommandChannel::SocketPath()
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kSocketName));
}

bool MCCommandChannel::PrepareRuntimeFolder(QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return fail(QStringLiteral("XDG_RUNTIME_DIR is not set to an absolute path"));
    const QByteArray path = Native(folder);
    // A folder that exists already is no error here; the checks below decide whether it will do.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("cannot make %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link fails the folder test even when it
    // points to a good folder.
    if (::lstat(path.constData(), &info) != 0)
        return fail(QStringLiteral("cannot read %1").arg(folder));
    if (!S_ISDIR(info.st_mode))
        return fail(QStringLiteral("%1 is not a folder").arg(folder));
    if (info.st_uid != ::getuid())
        return fail(QStringLiteral("%1 belongs to another user").arg(folder));
    // The mask takes in the set-id and sticky bits too, so 0755 and 02700 are both put back to
    // 0700. Ownership is settled before this, so the mode of another user's folder is never
    // touched.
    if ((info.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return fail(QStringLiteral("cannot make %1 private").arg(folder));
    return true;
}

bool MCCommandChannel::Listen()
{
    // A second call while listening changes nothing. Without this the probe below would reach this
    // copy's own socket and report failure.
    if (IsListening())
        return true;
    QString error;
    if (!PrepareRuntimeFolder(&error)) {
        std::fprintf(stderr, "Marrowquill runs on its own: %s\n", qPrintable(error));
        return false;
    }
    const QString path = SocketPath();
    const QByteArray native = Native(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return false;
        if (S_ISSOCK(info.st_mode)) {
            // A socket file alone does not show that a copy is running, as it outlives a crash.
            // Only a connection made within 500 ms counts as a live copy; otherwise the file is
            // removed, since listening fails on a path that is taken.
            QLocalSocket probe;
            probe.connectToServer(path);
            if (probe.waitForConnected(500))
                return false; // another copy of this user listens
        }
        // Left by a copy that ended without tidying up.
        ::unlink(native.constData());
    }
    // The unique_ptr deletes the server on the failing return. After release the parent owns it
    // and mServer only watches it.
    auto server = std::make_unique<QLocalServer>(this);
    // The socket is made 0600 from the start, not loosened and then narrowed:
    // a socket takes 0777 less the mask, and Qt's own access options would
    // set 0700 after it appears.
    const mode_t previous = ::umask(0177);
    const bool listening = server->listen(path);
    ::umask(previous);
    if (!listening) {
        std::fprintf(stderr, "Marrowquill runs on its own: %s\n", qPrintable(server->errorString()));
        return false;
    }
    ::chmod(native.constData(), 0600);
    connect(server.get(), &QLocalServer::newConnection, this, &MCCommandChannel::AcceptConnections);
    mServer = server.release();
    return true;
}

bool MCCommandChannel::IsListening() const { return mServer && mServer->isListening(); }

void MCCommandChannel::AcceptConnections()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (mServer && mServer->hasPendingConnections()) {
        QLocalSocket* socket = mServer->nextPendingConnection();
        if (!socket)
            return;
        // The entry must exist before the uid check, because Refuse does nothing for a socket that
        // is not in the map.
        mConnections[socket] = std::make_unique<MQFrameDecoder>();
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            mConnections.erase(socket);
            socket->deleteLater();
        });
        const std::optional<unsigned> uid = MCPeerUid(socket->socketDescriptor());
        if (!uid || *uid != ::getuid()) {
            Refuse(socket, QStringLiteral("a process of another user"));
            continue;
        }
        // Connected only after the uid check, so no byte from another user reaches a decoder.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
        // Bytes that came before the connect above raise no further signal, so they are read here.
        if (socket->bytesAvailable() > 0)
            ReadFrom(socket);
    }
}

void MCCommandChannel::Refuse(QLocalSocket* socket, const QString& reason)
{
    auto found = mConnections.find(socket);
    if (found == mConnections.end())
        return;
    // Erasing destroys the socket's decoder, so a caller that holds a reference to it must not use
    // it afterwards.
    mConnections.erase(found);
    // Must come before abort, whose disconnected signal would otherwise run the handler from
    // AcceptConnections on a socket already dealt with here.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit connectionRefused(reason);
}

void MCCommandChannel::ReadFrom(QLocalSocket* socket)
{
    // The socket may have been refused or closed before this call; without an entry there is no
    // decoder to feed.
    auto found = mConnections.find(socket);
    if (found == mConnections.end())
        return;
    MQFrameDecoder& decoder = *found->second;
    const QByteArray bytes = socket->readAll();
    // Frames completed before a bad byte are still answered; the bad one
    // closes the connection.
    decoder.Feed(bytes.constData(), static_cast<size_t>(bytes.size()));
    // One read may hold several frames or only part of one. The decoder keeps the rest for the
    // next read, which is why it lives as long as the connection.
    while (std::optional<MQFrame> frame = decoder.Next()) {
        if (frame->kind == MQFrameKind::Reply) {
            Refuse(socket, QStringLiteral("a reply where a request belongs"));
            // Return at once, as Refuse has just destroyed the decoder this loop reads from.
            return;
        }
        // Stays -1708 unless Dispatch returns a status, so a guarded call that is cut short still
        // answers an error and not 0.
        std::int32_t status = MCCommandErrors::kNotHandled;
        MQFrameDictionary answer;
        MCRunGuarded([&] { status = Dispatch(frame->body, answer); });
        // A request that wants no reply is run all the same; only the answer is left out.
        if (frame->kind == MQFrameKind::WantsReply) {
            MQFrame reply;
            reply.kind = MQFrameKind::Reply;
            reply.serial = frame->serial;
            // A failed event answers its error alone.
            if (status == MCCommandErrors::kNoError)
                reply.body = std::move(answer);
            reply.body.SetInt64(kErrorKey, status);
            const std::vector<unsigned char> out = MQEncodeFrame(reply);
            socket->write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
            socket->flush();
        }
    }
    if (decoder.IsInvalid())
        Refuse(socket, QString::fromStdString(decoder.GetError()));
}

// For callers that need the status alone; what the event answers besides is dropped.
std::int32_t MCCommandChannel::Dispatch(const MQFrameDictionary& request)
{
    MQFrameDictionary reply;
    return Dispatch(request, reply);
}

std::int32_t MCCommandChannel::DispatchScriptEvent(MQSPText& text, const std::string& eventClass,
                                                   const std::string& eventId, const MQFrameDictionary& request,
                                                   MQFrameDictionary& reply)
{
    std::int64_t number = 0;
    if (eventClass == kTextEventClass && eventId == "gtex") {
        const MQRange selection = text.ResolveRange(MQSelectionRangeSpec());
        // A caret answers 0 with no "----" in the reply, so a client must allow for that key being
        // absent.
        if (selection.start == selection.end)
            return MCCommandErrors::kNoError;
        const MQString paragraph = text.GetText(MQParagraphRangeSpec(1, MQRangeSpec(selection.start)), false, false);
        if (!paragraph.empty())
            reply.SetString(kDirectObjectKey, MQMacRoman::ToUtf8(paragraph.str()));
        return MCCommandErrors::kNoError;
    }
    if (eventClass == kTextEventClass && eventId == "ptex") {
        std::string utf8;
        if (std::int32_t status = ErrorOf(request, kDirectObjectKey, &utf8))
            return status;
        // The script holds Mac Roman and the channel carries UTF-8, so this converts the opposite
        // way to "gtex" above.
        const std::string macRoman = MQMacRoman::ToScriptText(utf8, '?').text;
        text.InsertTextAt(MQString(macRoman), MQSelectionRangeSpec(), false, 1);
        return MCCommandErrors::kNoError;
    }
    if (eventClass != kScriptEventClass)
        return MCCommandErrors::kNotHandled;
    // Answered before the number is read, so this event needs no direct object.
    if (eventId == "CNTP") {
        reply.SetInt64(kDirectObjectKey, 1);
        return MCCommandErrors::kNoError;
    }
    if (eventId != "ADDP" && eventId != "GOTO" && eventId != "NEXT")
        return MCCommandErrors::kNotHandled;
    if (std::int32_t status = ShortOf(request, &number))
        return status;
    if (eventId == "ADDP") {
        // The return opens a new paragraph. An empty text already has one to use, so it gets only
        // the element type.
        if (text.GetTextLength() > 0)
            text.InsertTextAt(MQString("\r"), MQSelectionRangeSpec(), false, 1);
        if (MQScript* script = text.GetScript())
            script->ApplyElementType(ElementTypeOfNumber(number), MQSelectionRangeSpec(), true, true);
        return MCCommandErrors::kNoError;
    }
    if (eventId == "GOTO") {
        // The number is read, but every GOTO goes to the start.
        text.SetSelection(MQRangeSpec(0), 1);
        return MCCommandErrors::kNoError;
    }
    // Finding no scene is a result and not an error: "----" is -1 while "errn" stays 0.
    reply.SetInt64(kDirectObjectKey, StepToNextScene(text, number) ? 1 : -1);
    return MCCommandErrors::kNoError;
}

std::int32_t MCCommandChannel::Dispatch(const MQFrameDictionary& request, MQFrameDictionary& reply)
{
    std::string eventClass;
    std::string eventId;
    if (std::int32_t status = ErrorOf(request, kEventClassKey, &eventClass))
        return status;
    if (std::int32_t status = ErrorOf(request, kEventIdKey, &eventId))
        return status;
    if (eventClass == kTextEventClass || eventClass == kScriptEventClass) {
        // Asked anew for each event, since the front document may change between two requests.
        MQSPText* text = mHandlers.frontScript ? mHandlers.frontScript() : nullptr;
        if (text == nullptr)
            return MCCommandErrors::kNotHandled;
        return DispatchScriptEvent(*text, eventClass, eventId, request, reply);
    }
    if (eventClass != kCoreEventClass)
        return MCCommandErrors::kNotHandled;

    // The work runs from the event loop once the answer is on its way, so a
    // handler may run dialogs or end the application.
    auto later = [this](std::function<void()> work) {
        // With this object as context, work still waiting when the channel is destroyed is
        // dropped.
        QTimer::singleShot(0, this, [work = std::move(work)] { MCRunGuarded(work); });
    };
    if (eventId == "odoc") {
        if (!mHandlers.openDocuments)
            return MCCommandErrors::kNotHandled;
        const MQFrameDictionary::Type type = request.GetType(kDirectObjectKey);
        if (type == MQFrameDictionary::Type::None)
            return MCCommandErrors::kMissingParameter;
        const MQFrameDictionary* files = request.FindDictionary(kDirectObjectKey);
        // An empty dictionary counts as a missing parameter (-1701), a direct object that is no
        // dictionary as a wrong type (-1700).
        if (files == nullptr || files->IsEmpty())
            return files ? MCCommandErrors::kMissingParameter : MCCommandErrors::kWrongType;
        QStringList paths;
        // Every path is checked before anything is opened, so one bad entry refuses the whole list
        // and no file of it opens.
        for (const std::string& key : files->Keys()) {
            if (files->GetType(key) != MQFrameDictionary::Type::String)
                return MCCommandErrors::kWrongType;
            const QString path = MCPathFromNative(files->GetString(key));
            const QFileInfo info(path);
            // Only whole paths of files that exist: nothing is resolved
            // against this copy's working folder.
            if (!QDir::isAbsolutePath(path) || !info.exists() || info.isDir())
                return MCCommandErrors::kFileNotFound;
            paths << info.absoluteFilePath();
        }
        // The handler and the paths are copied, because the request is gone by the time the work
        // runs.
        later([open = mHandlers.openDocuments, paths] { open(paths); });
        return MCCommandErrors::kNoError;
    }
    if (eventId == "rapp" && mHandlers.reopen) {
        later(mHandlers.reopen);
        return MCCommandErrors::kNoError;
    }
    if (eventId == "quit" && mHandlers.quit) {
        later(mHandlers.quit);
        return MCCommandErrors::kNoError;
    }
    // Also reached by "rapp" and "quit" when no handler is set for them.
    return MCCommandErrors::kNotHandled;
}

// Null means no usable answer came; any number, even an error such as -43, means a copy did
// answer. The timeout applies to connecting, writing and waiting separately, so the default of
// 5000 can add up to about 15 seconds.
std::optional<std::int32_t> MCCommandChannel::Send(const std::string& eventId, const QStringList& paths,
                                                   int timeoutMilliseconds)
{
    const QString path = SocketPath();
    if (path.isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMilliseconds))
        return std::nullopt;
    // Files go only to a copy of this user.
    const std::optional<unsigned> uid = MCPeerUid(socket.socketDescriptor());
    if (!uid || *uid != ::getuid())
        return std::nullopt;

    MQFrame request;
    request.kind = MQFrameKind::WantsReply;
    request.serial = 1;
    request.body.SetString(kEventClassKey, kCoreEventClass);
    request.body.SetString(kEventIdKey, eventId);
    if (!paths.isEmpty()) {
        MQFrameDictionary files;
        // Paths are made absolute here, against the sender's working folder, since the listening
        // copy refuses relative ones.
        for (int i = 0; i < paths.size(); ++i)
            files.SetString(PathKey(i), MCNativePath(QFileInfo(paths[i]).absoluteFilePath()));
        request.body.SetDictionary(kDirectObjectKey, std::move(files));
    }
    const std::vector<unsigned char> out = MQEncodeFrame(request);
    socket.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
    // From here on null does not prove that the event was not run, as the request may have arrived
    // and only its answer be missing.
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return std::nullopt;

    MQFrameDecoder decoder;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMilliseconds) {
        // Waits only when nothing is buffered, and only for what is left of the time, so a reply
        // that comes in pieces cannot stretch the limit by much.
        if (socket.bytesAvailable() == 0 &&
            !socket.waitForReadyRead(static_cast<int>(timeoutMilliseconds - clock.elapsed())))
            break;
        const QByteArray bytes = socket.readAll();
        if (!decoder.Feed(bytes.constData(), static_cast<size_t>(bytes.size())))
            return std::nullopt;
        while (std::optional<MQFrame> reply = decoder.Next()) {
            // Frames that do not match are passed over and the wait goes on.
            if (reply->kind == MQFrameKind::Reply && reply->serial == request.serial &&
                reply->body.GetType(kErrorKey) == MQFrameDictionary::Type::Int64)
                return static_cast<std::int32_t>(reply->body.GetInt64(kErrorKey));
        }
    }
    return std::nullopt;
}
