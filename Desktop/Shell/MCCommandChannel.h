// The one-instance command channel: the first copy of the application
// listens on a Unix-domain socket in the user's private runtime folder;
// a later launch hands its files to it ("aevt"/"odoc", "rapp" without files)
// and exits. Frames are the shared length-prefixed dictionary frames; every
// request is answered with "errn" (0, or the error of the failed event).
// Only processes of the same user may talk to it: the folder is 0700 and
// ours, the socket 0600, and each peer's uid is checked.
//
// Other programs of the user drive the front script through the same
// channel: "app1" reads and writes the text of the caret's paragraph,
// "MQR2" adds a paragraph of an element, counts, goes to the start and
// steps to the next scene. Their answers carry the reply's "----" beside
// "errn"; texts travel as UTF-8.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class MQFrameDictionary;
class MQFrameDecoder;
class MQSPText;
class QLocalServer;
class QLocalSocket;

namespace MCCommandErrors {
inline constexpr std::int32_t kNoError = 0;
inline constexpr std::int32_t kFileNotFound = -43;     // fnfErr
inline constexpr std::int32_t kWrongType = -1700;      // errAECoercionFail
inline constexpr std::int32_t kMissingParameter = -1701; // errAEDescNotFound
inline constexpr std::int32_t kNotHandled = -1708;     // errAEEventNotHandled
} // namespace MCCommandErrors

class MCCommandChannel : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        // Each file of an "odoc" event, in order: absolute paths of files
        // that exist.
        std::function<void(const QStringList& paths)> openDocuments;
        // "rapp": the application was launched again without files.
        std::function<void()> reopen;
        // "quit".
        std::function<void()> quit;
        // The script text of the front script window; null when the front
        // document is no script (the script events then answer -1708).
        std::function<MQSPText*()> frontScript;
    };

    explicit MCCommandChannel(QObject* parent = nullptr);
    ~MCCommandChannel() override;

    // $XDG_RUNTIME_DIR/marrowquill; empty when the variable is unset or not
    // an absolute path.
    static QString RuntimeFolder();
    static QString SocketPath();
    // Makes the runtime folder at mode 0700, or accepts it when it is a
    // real folder (no link) that this user owns, putting its mode back to
    // 0700. Answers false when it cannot be used.
    static bool PrepareRuntimeFolder(QString* error = nullptr);

    // Listens at SocketPath, removing a stale socket that nobody answers
    // on. False (the application runs on its own) when there is no usable
    // runtime folder or another copy already listens.
    bool Listen();
    bool IsListening() const;
    void SetHandlers(Handlers handlers) { mHandlers = std::move(handlers); }

    // A later launch: sends the event to the copy listening at SocketPath
    // and waits for its answer. Null when no copy of this user answers.
    static std::optional<std::int32_t> Send(const std::string& eventId, const QStringList& paths = {},
                                            int timeoutMilliseconds = 5000);

    // The answer to one request body (the event's "errn"); what the event
    // answers besides goes into the reply.
    std::int32_t Dispatch(const MQFrameDictionary& request);
    std::int32_t Dispatch(const MQFrameDictionary& request, MQFrameDictionary& reply);

    // The script events on a script text, as the channel runs them for its
    // front script.
    static std::int32_t DispatchScriptEvent(MQSPText& text, const std::string& eventClass,
                                            const std::string& eventId, const MQFrameDictionary& request,
                                            MQFrameDictionary& reply);

    // Connections currently open, for tests.
    int ConnectionCount() const { return static_cast<int>(mConnections.size()); }

signals:
    // A connection was closed after a bad frame or a peer of another user.
    void connectionRefused(const QString& reason);

private:
    void AcceptConnections();
    void ReadFrom(QLocalSocket* socket);
    void Refuse(QLocalSocket* socket, const QString& reason);

    QPointer<QLocalServer> mServer;
    std::map<QLocalSocket*, std::unique_ptr<MQFrameDecoder>> mConnections;
    Handlers mHandlers;
};

// The uid of the process at the other end of a connected Unix-domain
// socket; null when it cannot be read.
std::optional<unsigned> MCPeerUid(long long socketDescriptor);
