// The one collaboration controller of the program: it runs the sessions,
// hosted or joined, one after another. It holds the session state, the
// client connection, the chat side, the room's users, the shared documents
// and the queue of received packets; it is the packet handler of its client
// and the document delegate of the shared script.
//
// Threads: the client's connection thread hands in received packets and
// connection statuses; every status the session does not settle itself is
// handled on a thread of its own; everything that touches documents,
// windows or the user runs on the main thread, posted to the main queue.
// The users and documents tables are guarded by one data lock.
#pragma once

#include "Common/Collaboration/MQCollabClient.h"
#include "Common/Collaboration/MQCollabValues.h"
#include "Common/Framework/MQDocumentDelegate.h"

#include <boost/thread/future.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

class MQCollabChatController;
class MQCollabController;
class MQDocument;
class MQFileSpec;
class MQProgressDialog;
class MQTextDisplay;
class MQXMLDocument;

enum class MQCollabSessionState : std::int32_t {
    Starting = 0,
    Running = 1,
    Ending = 2,
    Ended = 3,
    JoinCancelled = 4,
    Failed = -1,
    Denied = -2,
    VersionMismatch = -3,
};

// True while this copy hosts the session.
extern std::atomic<bool> gCollabHost;

// An entry of the shared-document table; id 0 is the shared script.
struct MQSharedDocument {
    std::weak_ptr<MQDocument> document;
    MQTextDisplay* textDisplay = nullptr; // not owned
    std::uint64_t owner = 0;              // the session that shares it
    std::uint64_t controlHolder = 0;      // the session that may edit it
};

// The edited document's side of a session, installed by the application.
// The base reports the session's usage events and answers no document.
class MQCollabControllerDelegate : public MQCollabPacketHandler {
public:
    // Mode 0 new host, 1 new guest, 2 rejoining host, 3 rejoining guest.
    virtual void SessionStarting(MQCollabController& controller, MQTextDisplay* display,
                                 const std::shared_ptr<MQDocument>& document, int mode);
    virtual void WillEndSession(MQCollabController& controller, bool notify, bool errorEnd);
    virtual void SessionEnded(MQCollabController& controller);
    virtual void Reconnecting(MQCollabController& controller);
    virtual void SessionConnected(MQCollabController& controller, bool connected);
    virtual void ConnectionLost(MQCollabController& controller);
    virtual void ConnectionTimedOut(MQCollabController& controller);
    virtual void TimeOutContinued(MQCollabController& controller);
    virtual bool IsCompatibleVersion(MQCollabController& controller, const std::string& version);
    virtual bool IsDocumentSupported(MQCollabController& controller, const MQDocument* document);
    // The incompatible-version alert's first button: only ever asks.
    virtual void OfferUpdate(MQCollabController& controller);
    // Installs a received script as the shared document of the id (a null
    // reader keeps the entry's document); true once installed.
    virtual bool LoadSharedDocument(MQCollabController& controller, std::uint32_t id, MQXMLDocument* reader);
    // The holder of the shared script changed, or left.
    virtual void ControlChanged(MQCollabController& controller);
    // This copy has just served its script to the others.
    virtual void DocumentShared(MQCollabController& controller);
    // A received edit of the control holder to replay.
    void ReceivedPacket(const MQCollabPacket& packet) override;
};

class MQCollabController : public MQCollabPacketHandler,
                           public MQDocumentDelegate,
                           public std::enable_shared_from_this<MQCollabController> {
public:
    using ClientMaker = std::function<std::shared_ptr<MQCollabClientBase>(MQCollabPacketHandler* handler)>;
    using ChatMaker =
        std::function<std::shared_ptr<MQCollabChatController>(MQCollabController& controller, const std::string& name)>;
    using PacketProcessor = std::function<bool(const MQCollabPacket& packet)>;
    // The room key and user name of a rejoin; an empty key: none.
    using ReconnectAnswer = std::tuple<std::string, std::string>;
    using ReconnectPromise = boost::promise<ReconnectAnswer>;

    // Without a maker the client is an MQCollabClient with these timings.
    explicit MQCollabController(MQCollabTimings timings = {}, ClientMaker makeClient = {});
    MQCollabController(const MQCollabController&) = delete;
    MQCollabController& operator=(const MQCollabController&) = delete;
    ~MQCollabController() override;

    // Locally built packets: sent, or handled here by kind.
    void ReceivedPacket(const MQCollabPacket& packet) override;
    // The client's received packets: the broadcasts at once, the rest queued
    // for the main thread.
    bool HandleIncomingPacket(const MQCollabPacket& packet) override;

    // The session sheet (a nested event loop). openFile is given the chosen
    // script when the user hosts. False when cancelled.
    virtual bool PromptForSession(const std::function<void(std::shared_ptr<MQFileSpec>)>& openFile);
    // Rejoining: asks a guest without a key or name; false when cancelled.
    virtual bool PrepareJoin(const std::string& roomID, const std::string& userName);
    // Main thread. Raises std::runtime_error "Session already in progress."
    // unless the state is Ended; true when running once told to connect.
    virtual bool StartSession(bool host, MQTextDisplay* display, std::shared_ptr<MQDocument> document, bool rejoin,
                              std::function<void()> completion);
    virtual bool IsImmediatePacket(const MQCollabPacket& packet);
    virtual void CreateChatController();

    // The document-delegate answers.
    void TitleChanged(MQDocument& document, const MQString& title) override;
    bool CanClose(MQDocument& document) override;
    bool SetWindowStateAllowed(MQDocument& document, bool allowed) override;
    bool IsWindowStateAllowed(MQDocument& document) override;
    bool HasControl(MQDocument& document) override;

    // Ends the session once, on the main thread (called elsewhere, it waits
    // for the main thread to run it).
    virtual void EndSession(bool notify, bool error);
    virtual bool IsSessionActive();
    // Asks the chat side while a session runs; true without one.
    virtual bool CanClose();
    virtual bool IsDocumentSupported(const MQDocument* document);
    // The display of the shared script's entry, once known.
    virtual void SetSharedDisplay(MQTextDisplay* display);

    MQCollabSessionState GetState() const { return MQCollabSessionState(mState.load()); }
    // Atomic exchange; answers the state before.
    MQCollabSessionState SetState(MQCollabSessionState state);
    bool IsHost() const { return mIsHost; }
    bool IsAdmitted() const { return mAdmitted; }
    bool IsDocumentReady() const { return mDocumentReady; }
    bool IsDocumentLoading() const { return mDocumentLoading; }
    std::uint64_t GetSessionID() const;
    std::string GetRoomID() const;
    void SetRoomID(const std::string& roomID);
    std::string GetUserName() const;
    void SetUserName(const std::string& name);
    const MQNetworkIPAddress& GetServerAddress() const { return mServerAddress; }
    std::shared_ptr<MQCollabClientBase> GetClient() const;
    std::shared_ptr<MQCollabChatController> GetChatController() const;
    MQCollabControllerDelegate* GetDelegate() const { return mDelegate.get(); }
    // Takes the given delegate and hands back the one it held.
    void SetDelegate(std::unique_ptr<MQCollabControllerDelegate>& delegate);
    void SetChatMaker(ChatMaker maker) { mMakeChat = std::move(maker); }
    // The packet state machine; without one a packet is taken and dropped.
    void SetPacketProcessor(PacketProcessor processor) { mProcessor = std::move(processor); }

    // The users and shared documents, each read or changed under the lock.
    std::map<std::uint64_t, MQCollabUser> GetUsers() const;
    void SetUser(const MQCollabUser& user);
    void MarkControlHolder(const std::string& name);
    void MakeUniqueUserName(std::string& name) const;
    void SetDocumentEntry(std::uint32_t id, const MQSharedDocument& entry);
    std::optional<MQSharedDocument> FindDocumentEntry(std::uint32_t id) const;
    std::shared_ptr<MQDocument> GetDocument(std::uint32_t id) const;
    MQTextDisplay* GetTextDisplay(std::uint32_t id) const;
    // Virtual, as the factory's questions reach the controller only so.
    virtual bool IsSharedDocument(const MQDocument* document) const;
    void SetControlHolder(std::uint32_t id, std::uint64_t session);
    virtual bool HasControl(std::uint32_t id = 0) const;
    bool IsDocumentOwner(std::uint32_t id) const;
    bool SetMayRequestControl(bool may) { return mCanRequestControl.exchange(may); }
    bool MayRequestControl() const { return mCanRequestControl.load(); }
    // The sessions this copy sends the script and its edits to: the known
    // users but this copy, and on the host the sessions it admitted.
    std::vector<std::uint64_t> GetAdmittedReceivers() const;
    bool IsAdmittedSession(std::uint64_t session) const;
    // Sends the shared script as "file" (and its title) to the session, or
    // to every admitted one for 0. False without control or a script.
    bool ServeScript(std::uint64_t session);
    // The shared script's display takes the user's edits, or refuses them.
    void SetDisplayEnabled(bool enabled);
    // A title another copy announced, fit to be a file's name.
    static std::string SanitizeTitle(const std::string& title);

    // The packet queue: drained on the main thread while a session is active.
    bool ProcessPacketNow(const MQCollabPacket& packet);
    // True when it ran until the queue was empty.
    bool ProcessQueuedPackets();
    std::size_t GetQueuedPacketCount() const;
    // The greatest nesting of drains seen; 1 when they never nest.
    int GetDrainDepth() const { return mDeepestDrain; }
    void ClearPacketQueue();
    void ResetConnection();

    // The host's answer to a waiting guest: "welcome" admits, every other
    // answer only ends the wait.
    void SetWelcomed();
    void CancelSessionTimer();
    bool IsVersionCompatible(const std::string& version);
    // Main thread (a nested event loop).
    void ReportIncompatibleVersion(const std::string& local, const std::string& other);

    // A connection status the session did not settle itself; the promise
    // (null for the join time-out) gets the rejoin answer exactly once.
    void ConnectionHandler(mq::io_service::MQPubSubStatus& status, ReconnectPromise* reconnect);
    // The idle warning for a closing time (local time), whole seconds.
    static std::string MakeIdleMessage(std::int64_t closing, int seconds);

    const MQCollabTimings& GetTimings() const { return mTimings; }
    bool IsMainThread() const { return std::this_thread::get_id() == mMainThread; }

private:
    // The packet state machine, by kind.
    bool ProcessReceivedPacket(const MQCollabPacket& packet);
    bool IsSenderAccepted(const std::string& kind, const MQCollabPacket& packet) const;
    void HandleJoinRequest(const MQCollabPacket& packet, bool rejoin);
    void HandleWelcome(const MQCollabPacket& packet);
    void HandleUserAnnounce(const MQCollabPacket& packet, bool added);
    void HandleUserLost(const MQCollabPacket& packet);
    bool HandleDisconnect(const MQCollabPacket& packet);
    void HandleCancelJoin(const MQCollabPacket& packet);
    void HandleFile(const MQCollabPacket& packet);
    void HandleDocumentTitle(const MQCollabPacket& packet);
    void HandleControlRequest(const MQCollabPacket& packet);
    void HandleControlRelease(const MQCollabPacket& packet);
    void HandleControlChange(const MQCollabPacket& packet);
    void HandleSessionStart(const MQCollabPacket& packet);
    bool RunPacketTail(const MQCollabPacket& packet);
    void RefreshChatUsers();
    void SendToAdmitted(MQCollabPacket packet, bool includeSelf);
    void SendToReceiver(const char* kind, const std::string& payload, std::uint64_t receiver);

    struct StartRecord {
        bool host = false;
        MQTextDisplay* display = nullptr;
        std::shared_ptr<MQDocument> document;
        bool rejoin = false;
        std::function<void()> completion;
    };

    std::shared_ptr<MQCollabClientBase> MakeClient();
    void Send(const MQCollabPacket& packet);
    void HandleStatus(const StartRecord& record, mq::io_service::MQPubSubStatus& status);
    void Dispatch(StartRecord record, mq::io_service::MQPubSubStatus status,
                  std::shared_ptr<std::promise<int>> outcome);
    void StartApprovalWait();
    void ApprovalEnded(bool expired);
    void EndSessionOnMainThread(bool notify, bool error);
    bool RunIdleCountdown();
    void AskToRejoin(ReconnectPromise* reconnect);
    void ReenterAsLost(mq::io_service::MQPubSubStatus* status, ReconnectPromise* reconnect);
    void DrainTask();
    void PostDrain();

    const MQCollabTimings mTimings;
    const ClientMaker mMakeClient;
    const std::thread::id mMainThread;
    mutable std::mutex mClientLock;
    std::shared_ptr<MQCollabClientBase> mClient;
    std::shared_ptr<MQCollabChatController> mChatController;
    MQNetworkIPAddress mServerAddress;
    bool mIsHost = false;
    mutable std::mutex mNameLock;
    std::string mUserName;
    std::atomic<std::int32_t> mState{std::int32_t(MQCollabSessionState::Ended)};
    std::string mPeerVersion;
    bool mDocumentReady = false;
    bool mDocumentLoading = false;
    std::unique_ptr<MQCollabControllerDelegate> mDelegate;
    mutable std::mutex mDataLock;
    std::map<std::uint64_t, MQCollabUser> mUsers;
    std::map<std::uint32_t, MQSharedDocument> mDocuments;
    mutable std::mutex mQueueLock;
    std::deque<MQCollabPacket> mPacketQueue;
    std::atomic<std::uint64_t> mQueueGeneration{0};
    std::atomic<bool> mDrainingQueue{false};
    std::atomic<bool> mDrainPosted{false};
    int mDrainDepth = 0;
    int mDeepestDrain = 0;
    std::atomic<bool> mAdmitted{false};
    std::atomic<bool> mWelcomed{false};
    std::mutex mTimerLock;
    std::shared_ptr<boost::asio::steady_timer> mSessionTimer;
    std::shared_ptr<MQProgressDialog> mWaitingDialog;
    std::atomic<bool> mCanRequestControl{false};
    bool mAllowWindowState = true;
    ChatMaker mMakeChat;
    PacketProcessor mProcessor;
    // The host's admitted guests; on a guest, the sessions the owner named.
    std::set<std::uint64_t> mAdmittedSessions;
    std::atomic<std::uint64_t> mWelcomePublisher{0};
    bool mFileSinceWelcome = false;
};
