/*
 * Runs a collaboration session from start to end for a host or a guest, and keeps what the two
 * roles share: the client, the users, the documents and the packet queue. StartSession connects
 * the client with HandleStatus as its callback; HandleStatus does the immediate work and hands
 * most statuses to Dispatch on a separate thread, which can wait there for the user's answers.
 * Arriving packets go through HandleIncomingPacket and are drained on the main queue, while
 * packets made on this side go through ReceivedPacket, which routes them by kind. EndSession tears
 * the session down on the main thread and puts a new client in place, so that StartSession can run
 * again once the state is Ended.
 */
#include "Common/Collaboration/MQCollabController.h"

#include "Common/Collaboration/MQCollabChatController.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Collaboration/MQCollabSettings.h"
#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMainQueue.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPreferencesFactory.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQProgressDialog.h"
#include "Common/Framework/MQUsageEventSender.h"

#include <boost/asio/post.hpp>

#include <cassert>
#include <climits>
#include <ctime>
#include <iostream>
#include <stdexcept>

using mq::io_service::MQPubSubStatus;

// Atomic because HandleStatus reads it from the client's callback while main-thread code writes
// it. It is kept apart from mIsHost: a rejoin sets it again before PrepareJoin, which reads it to
// decide whether to ask for a missing room or name.
std::atomic<bool> gCollabHost{false};

namespace {

constexpr const char* kWaitingMessage = "Waiting for approval to join room from Host.";
constexpr const char* kDeniedMessage =
    "The Host denied you entry to this room. Please double-check the room key with your session Host.";
constexpr const char* kWrongKeyMessage = "Could not connect with the room key provided. Please double-check the "
                                         "room key with your session Host and try again.";
// The %d takes the seconds and the %s the closing time, in the order MakeIdleMessage passes them.
constexpr const char* kIdleFormat = "Are you still working? If not your connection will close in %d seconds \n(%s).";
constexpr const char* kSessionStartedNotice = "collab session started";
constexpr const char* kButtonDefaultNotice = "Collaboration Button Default";
constexpr int kRejoinQuestion = 207;
constexpr int kConnectionFailed = 210;
constexpr int kIncompatibleVersion = 218;
constexpr int kUpdateButton = 219;
constexpr int kNotNowButton = 220;

MQString Resource(int id) { return MQString(MQStringResource(id).GetString()); }

const MQDialogType& Warning() { return MQDialogType::GetConstant(0); }
const MQDialogType& Informational() { return MQDialogType::GetConstant(1); }

// The statuses for which ConnectionHandler leaves the rejoin answer to a later main-queue task.
// Answering these at once as well would set the promise twice, which throws.
bool IsLost(int status) { return status == 11 || status == 12 || status == 14 || status == 16; }

// Empty without a factory. The same text goes into the join request and is compared with a peer's
// version, so an empty one matches only an empty one.
std::string AppVersion()
{
    MQCollabFactory* factory = MQCollabFactory::GetInstance();
    return factory != nullptr ? factory->GetAppVersion() : std::string();
}

} // namespace

// The usage events leave from the main thread, where the sender lives.
void MQCollabControllerDelegate::SessionStarting(MQCollabController&, MQTextDisplay*,
                                                 const std::shared_ptr<MQDocument>&, int mode)
{
    // Even modes are hosts, so a host that rejoins (mode 2) still counts as "CHost". The task
    // captures a pointer to a string literal, which outlives this call.
    const char* event = mode == 0 || mode == 2 ? "CHost" : "CJoin";
    RunOnMainQueueAsync([event] { SendUsageEvent(MQString(event)); });
}
void MQCollabControllerDelegate::WillEndSession(MQCollabController&, bool, bool) {}
void MQCollabControllerDelegate::SessionEnded(MQCollabController&) {}
void MQCollabControllerDelegate::Reconnecting(MQCollabController&)
{
    RunOnMainQueueAsync([] { SendUsageEvent(MQString("CReconnect")); });
}
void MQCollabControllerDelegate::SessionConnected(MQCollabController&, bool) {}
void MQCollabControllerDelegate::ConnectionLost(MQCollabController&)
{
    RunOnMainQueueAsync([] { SendUsageEvent(MQString("CLost")); });
}
void MQCollabControllerDelegate::ConnectionTimedOut(MQCollabController&)
{
    RunOnMainQueueAsync([] { SendUsageEvent(MQString("CTimeOut")); });
}
void MQCollabControllerDelegate::TimeOutContinued(MQCollabController&)
{
    RunOnMainQueueAsync([] { SendUsageEvent(MQString("CTimeOutCont")); });
}
// Versions must be equal as text: "1.2" does not match "1.2.0", and no order between versions is
// considered.
bool MQCollabControllerDelegate::IsCompatibleVersion(MQCollabController&, const std::string& version)
{
    return version == AppVersion();
}
bool MQCollabControllerDelegate::IsDocumentSupported(MQCollabController&, const MQDocument*) { return false; }
void MQCollabControllerDelegate::OfferUpdate(MQCollabController&) {}
bool MQCollabControllerDelegate::LoadSharedDocument(MQCollabController&, std::uint32_t, MQXMLDocument*) { return false; }
void MQCollabControllerDelegate::ControlChanged(MQCollabController&) {}
void MQCollabControllerDelegate::DocumentShared(MQCollabController&) {}
void MQCollabControllerDelegate::ReceivedPacket(const MQCollabPacket&) {}

// Build it on the main thread: the constructing thread's id is recorded in mMainThread.
MQCollabController::MQCollabController(MQCollabTimings timings, ClientMaker makeClient)
    : mTimings(timings), mMakeClient(std::move(makeClient)), mMainThread(std::this_thread::get_id())
{
    // The client gets a raw pointer to this controller, as weak_from_this is still empty during
    // construction. Nothing is connected until StartSession.
    mClient = MakeClient();
    // The host setting, when the preferences can be read yet.
    const std::string host =
        MQPreferencesFactory::GetInstance() != nullptr ? MQCollabServerSettings::Load({}).GetHost() : std::string();
    // An empty host is accepted here; a session chosen in PromptForSession replaces the whole
    // address.
    mServerAddress = MQNetworkIPAddress(host, kCollabDefaultPort);
}

MQCollabController::~MQCollabController()
{
    {
        std::lock_guard lock(mTimerLock);
        mSessionTimer.reset();
    }
    mWaitingDialog.reset();
    mChatController.reset();
    // The client is taken out under the lock but disconnected after it. Disconnect waits for the
    // session to leave, and a status arriving meanwhile calls GetClient, which needs the same
    // lock.
    std::shared_ptr<MQCollabClientBase> client;
    {
        std::lock_guard lock(mClientLock);
        client.swap(mClient);
    }
    if (client)
        client->Disconnect();
}

// Called at construction and again at the end of each session, so a custom maker must be able to
// run repeatedly. It may return null; the callers check for that.
std::shared_ptr<MQCollabClientBase> MQCollabController::MakeClient()
{
    if (mMakeClient)
        return mMakeClient(this);
    return std::make_shared<MQCollabClient>(this, mTimings);
}

// Returns a shared reference, so the client stays alive through the caller's use of it even when
// EndSession swaps in a new one meanwhile.
std::shared_ptr<MQCollabClientBase> MQCollabController::GetClient() const
{
    std::lock_guard lock(mClientLock);
    return mClient;
}

std::shared_ptr<MQCollabChatController> MQCollabController::GetChatController() const { return mChatController; }

// Returns the state that was replaced. No transition is checked here, so the rules about which
// state may follow which lie with the callers.
MQCollabSessionState MQCollabController::SetState(MQCollabSessionState state)
{
    return MQCollabSessionState(mState.exchange(std::int32_t(state)));
}

// Without a client the packet is dropped silently. With one, SendPacket can throw for a bad
// destination or an oversized packet, so callers that must go on need a catch.
void MQCollabController::Send(const MQCollabPacket& packet)
{
    if (const auto client = GetClient())
        client->SendPacket(packet);
}

std::uint64_t MQCollabController::GetSessionID() const
{
    const auto client = GetClient();
    return client ? client->GetSessionID() : 0;
}

std::string MQCollabController::GetRoomID() const
{
    const auto client = GetClient();
    return client ? client->GetRoomID() : std::string();
}

void MQCollabController::SetRoomID(const std::string& roomID)
{
    if (const auto client = GetClient())
        client->SetRoomID(roomID);
}

std::string MQCollabController::GetUserName() const
{
    std::lock_guard lock(mNameLock);
    return mUserName;
}

void MQCollabController::SetUserName(const std::string& name)
{
    {
        std::lock_guard lock(mNameLock);
        mUserName = name;
    }
    // The name lock is released by now, so the chat controller can call GetUserName from here
    // without blocking.
    if (mChatController)
        mChatController->SetUserName(name);
}

// A swap: the caller gets the previous delegate back in its argument and owns it from then on.
// Passing an empty pointer removes the delegate.
void MQCollabController::SetDelegate(std::unique_ptr<MQCollabControllerDelegate>& delegate) { mDelegate.swap(delegate); }

// Replaces an earlier chat controller. The new one starts with the current user name and hears of
// later changes through SetUserName, so create it before setting a name it must learn.
void MQCollabController::CreateChatController()
{
    std::shared_ptr<MQCollabChatController> chat =
        mMakeChat ? mMakeChat(*this, GetUserName()) : std::make_shared<MQCollabChatController>(*this, GetUserName());
    // Stored before CreateDialog runs, so that a call back into the controller already finds the
    // new chat.
    mChatController = chat;
    if (chat)
        chat->CreateDialog();
}

// Only prepares the session; connecting is left to StartSession. The question starts from the
// current name and room. A false return means that neither hosting nor joining was chosen: the
// chat made at the start is dropped and the server address stays as it was.
bool MQCollabController::PromptForSession(const std::function<void(std::shared_ptr<MQFileSpec>)>& openFile)
{
    CreateChatController();
    MQCollabSessionRequest request;
    request.userName = GetUserName();
    request.roomID = GetRoomID();
    if (MQCollabFactory* factory = MQCollabFactory::GetInstance())
        factory->AskSession(request);
    bool chosen = true;
    if (request.action == MQCollabSessionRequest::kHost) {
        SetUserName(request.userName);
        if (openFile)
            openFile(request.fileSpec);
        gCollabHost = true;
        mIsHost = true;
    } else if (request.action == MQCollabSessionRequest::kJoin) {
        SetUserName(request.userName);
        // An empty room leaves the client's present room id in place.
        if (!request.roomID.empty())
            SetRoomID(request.roomID);
        gCollabHost = false;
        mIsHost = false;
    } else {
        gCollabHost = false;
        chosen = false;
    }
    if (chosen) {
        mServerAddress = std::move(request.address);
        if (mChatController)
            mChatController->OpenSession(!mIsHost, request.roomID);
    } else {
        mChatController.reset();
    }
    return chosen;
}

// Sets room and name ahead of StartSession. Dispatch also uses it when a host rejoins; gCollabHost
// is then set already and missing values are not asked for. On a false return the new chat and the
// values passed in stay set.
bool MQCollabController::PrepareJoin(const std::string& roomID, const std::string& userName)
{
    CreateChatController();
    SetRoomID(roomID);
    SetUserName(userName);
    if (!gCollabHost && (roomID.empty() || userName.empty())) {
        std::string name = userName;
        std::string room = roomID;
        MQCollabFactory* factory = MQCollabFactory::GetInstance();
        if (factory == nullptr || !factory->AskStartClient(mServerAddress, name, room))
            return false;
        SetRoomID(room);
        SetUserName(name);
    }
    if (mChatController)
        mChatController->OpenSession(!mIsHost, roomID);
    return true;
}

// These kinds skip the queue. They are processed on the arriving thread, so a main queue held up
// by an alert does not delay them, and they can overtake packets queued earlier.
bool MQCollabController::IsImmediatePacket(const MQCollabPacket& packet)
{
    const std::string& kind = packet.GetName();
    return kind == MQCollabKind::kBroadcast || kind == MQCollabKind::kBroadcastHost ||
           kind == MQCollabKind::kBroadcastControl;
}

// Returns true when the packet was queued and false when it was processed on the spot, whatever
// that processing returned.
bool MQCollabController::HandleIncomingPacket(const MQCollabPacket& packet)
{
    if (IsImmediatePacket(packet)) {
        ProcessPacketNow(packet);
        return false;
    }
    {
        std::lock_guard lock(mQueueLock);
        mPacketQueue.push_back(packet);
    }
    // One drain task at a time, waiting or running: it takes every packet
    // queued until it ends.
    if (!mDrainPosted.exchange(true))
        PostDrain();
    return true;
}

// The weak reference lets the task do nothing when the controller is gone by the time it runs. It
// also means that the controller must be owned by a shared_ptr, or no drain would happen.
void MQCollabController::PostDrain()
{
    std::weak_ptr<MQCollabController> self = weak_from_this();
    RunOnMainQueueAsync([self] {
        if (const auto controller = self.lock())
            controller->DrainTask();
    });
}

// Runs on the main queue. While the session is not active the packets stay queued, and emptied
// stays false so that the task does not keep posting itself; a later arrival posts the next one.
void MQCollabController::DrainTask()
{
    bool emptied = false;
    if (IsSessionActive() && !mDrainingQueue.exchange(true)) {
        emptied = ProcessQueuedPackets();
        mDrainingQueue.exchange(false);
    }
    // Cleared before the queue is counted again. In the opposite order, a packet arriving between
    // the count and this line would post no task and be missed by the count. If an arrival posts
    // its own task now, the exchange below prevents a second one.
    mDrainPosted.exchange(false);
    // A packet that came after the drain's last look posted no task. After a
    // refused packet the next arrival posts one.
    if (emptied && GetQueuedPacketCount() > 0 && !mDrainPosted.exchange(true))
        PostDrain();
}

// Returns true when it ran until the queue was empty, and false when a packet was refused or
// threw, or when there was no client.
bool MQCollabController::ProcessQueuedPackets()
{
    // A depth above 1 means that processing a packet has led back into this method; mDeepestDrain
    // keeps the highest depth reached.
    ++mDrainDepth;
    mDeepestDrain = std::max(mDeepestDrain, mDrainDepth);
    // The queue is taken a batch at a time, one lock a batch; what a refused
    // packet leaves goes back in front of later arrivals, unless the queue
    // was emptied meanwhile (the session ended).
    std::deque<MQCollabPacket> batch;
    std::uint64_t generation = 0;
    const auto putBack = [&] {
        // Walking the batch backwards keeps the order. With A, B, C taken, B refused and D arrived
        // since, the batch holds B, C: C goes in front of D, then B in front of C, giving B, C, D.
        std::lock_guard lock(mQueueLock);
        if (generation == mQueueGeneration)
            for (auto packet = batch.rbegin(); packet != batch.rend(); ++packet)
                mPacketQueue.push_front(std::move(*packet));
        batch.clear();
    };
    bool stopped = false;
    try {
        while (!stopped) {
            {
                std::lock_guard lock(mQueueLock);
                if (mPacketQueue.empty())
                    break;
                // The batch is empty each time this is reached, so the swap also empties the
                // shared queue. The generation is read under the same lock, so it belongs to
                // exactly these packets.
                batch.swap(mPacketQueue);
                generation = mQueueGeneration;
            }
            while (!batch.empty()) {
                // The packet stays at the front of the batch until it has been accepted, so a
                // refused one goes back with the rest and is tried again by a later drain.
                if (!GetClient() || !ProcessPacketNow(batch.front())) {
                    putBack();
                    stopped = true;
                    break;
                }
                batch.pop_front();
                // Processing the packet may itself have ended the session. ClearPacketQueue then
                // raised the generation, and the rest of the batch belongs to a session that is
                // over.
                if (generation != mQueueGeneration.load())
                    batch.clear();
            }
        }
    } catch (const std::exception& error) {
        // The packet that threw has not been popped, so it returns to the front of the queue just
        // like a refused one.
        std::cerr << error.what();
        putBack();
        stopped = true;
    }
    --mDrainDepth;
    return !stopped;
}

std::size_t MQCollabController::GetQueuedPacketCount() const
{
    std::lock_guard lock(mQueueLock);
    return mPacketQueue.size();
}

// Also disconnects the client, so use it only where the connection is to go too. The new
// generation tells a drain in progress to drop the packets it holds outside the queue.
void MQCollabController::ClearPacketQueue()
{
    {
        // Declared before the lock, so the old packets are destroyed after the lock has been
        // released.
        std::deque<MQCollabPacket> empty;
        std::lock_guard lock(mQueueLock);
        mPacketQueue.swap(empty);
        ++mQueueGeneration;
    }
    if (const auto client = GetClient())
        client->Disconnect();
}

void MQCollabController::ResetConnection() { ClearPacketQueue(); }

// Takes packets made on this side and decides by kind whether they are sent, to whom, or handled
// locally. Kinds without a branch of their own go out unchanged.
void MQCollabController::ReceivedPacket(const MQCollabPacket& packet)
{
    try {
        const std::string& kind = packet.GetName();
        if (kind == MQCollabKind::kRoomName) {
            if (mChatController)
                mChatController->ReceivedPacket(packet);
        } else if (kind == MQCollabKind::kDisconnect) {
            // The payload is a name and then the owner flag, the same order in which
            // EndSessionOnMainThread packs its leaving packet. The flag is passed on as the notify
            // argument.
            std::string name;
            bool owner = false;
            MQNetworkPacket::UnpackPayload(packet, name, owner);
            EndSession(owner, false);
        } else if (kind == MQCollabKind::kControlRequest) {
            if (HasControl())
                return;
            if (SetMayRequestControl(false))
                Send(packet);
            else
                std::cout << ">>> Disable UI\n";
        } else if (kind == MQCollabKind::kBroadcast) {
            // A host that also holds control answers with both packets. Both are needed: admitted
            // guests listen for the host's broadcast, while the host listens for that of the
            // control holder.
            if (gCollabHost)
                Send(MQCollabPacket(MQCollabKind::kBroadcastHost, packet.GetDestination()));
            if (HasControl())
                Send(MQCollabPacket(MQCollabKind::kBroadcastControl, packet.GetDestination()));
        } else if (kind == MQCollabKind::kSessionStart) {
            // With control the script is served from here; without, the
            // request goes on to the holder.
            std::uint64_t target = 0;
            // The payload may name a session id in decimal. At most 19 digits are read, and
            // 9999999999999999999 still fits in 64 bits, so stoull cannot overflow. An empty,
            // longer or non-numeric payload leaves the target at 0.
            const std::string& named = packet.GetPayload();
            if (!named.empty() && named.find_first_not_of("0123456789") == std::string::npos && named.size() < 20)
                target = std::stoull(named);
            // The entry is checked first because HasControl also returns true when there is no
            // entry, and then there would be no script to serve.
            if (FindDocumentEntry(0) && HasControl(0))
                ServeScript(target);
            else
                Send(packet);
        } else if (kind == MQCollabKind::kChat) {
            // Only the room's admitted users read the session's text.
            SendToAdmitted(packet, true);
        } else if (kind == MQCollabKind::kFile || kind == MQCollabKind::kCommand ||
                   kind == MQCollabKind::kDocumentTitle) {
            SendToAdmitted(packet, false);
        } else {
            Send(packet);
        }
    } catch (const std::exception&) {
        // A refused send or an unreadable payload loses that packet only.
    }
}

// The users and documents.

std::map<std::uint64_t, MQCollabUser> MQCollabController::GetUsers() const
{
    // The map is copied under the lock, so callers can walk it while other threads change the
    // users.
    std::lock_guard lock(mDataLock);
    return mUsers;
}

void MQCollabController::SetUser(const MQCollabUser& user)
{
    std::lock_guard lock(mDataLock);
    mUsers.insert_or_assign(user.sessionId, user);
}

void MQCollabController::MarkControlHolder(const std::string& name)
{
    // Names compare as text, up to a first zero byte.
    const std::string wanted(name.c_str());
    std::lock_guard lock(mDataLock);
    // Each user is rebuilt, so the previous holder loses the mark in the same pass. A name that
    // nobody has leaves no user marked.
    for (auto& [id, user] : mUsers)
        user = MQCollabUser(id, user.name, std::string(user.name.c_str()) == wanted);
}

// Counts up the number at the end of the name until nobody has it: "Ann" becomes "Ann1", "Ann9"
// becomes "Ann10", and "Ann007" becomes "Ann8", as leading zeros are lost. Digits before the last
// nine stay part of the stem.
void MQCollabController::MakeUniqueUserName(std::string& name) const
{
    // At most nine digits are read, so the number never overflows; a name
    // taken this many times in one room gives up and stays as it is.
    constexpr int kMaxTries = 100000;
    std::lock_guard lock(mDataLock);
    const auto taken = [this](const std::string& candidate) {
        for (const auto& entry : mUsers)
            if (entry.second.name == candidate)
                return true;
        return false;
    };
    for (int tries = 0; tries < kMaxTries && taken(name); ++tries) {
        std::size_t stem = name.size();
        while (stem > 0 && name.size() - stem < 9 && name[stem - 1] >= '0' && name[stem - 1] <= '9')
            --stem;
        const std::uint32_t number = stem < name.size() ? std::uint32_t(std::stoul(name.substr(stem))) : 0;
        name = name.substr(0, stem) + std::to_string(std::uint64_t(number) + 1);
    }
}

// Stores the entry and makes this controller the document's delegate. When the id already had a
// different live document, that one is closed; setting the same document again just updates the
// entry.
void MQCollabController::SetDocumentEntry(std::uint32_t id, const MQSharedDocument& entry)
{
    std::shared_ptr<MQDocument> closing;
    // Entries hold weak references. These two strong ones keep both documents alive until the call
    // ends.
    std::shared_ptr<MQDocument> fresh = entry.document.lock();
    {
        std::lock_guard lock(mDataLock);
        if (fresh)
            fresh->SetDelegate(this);
        const auto found = mDocuments.find(id);
        if (found != mDocuments.end()) {
            std::shared_ptr<MQDocument> old = found->second.document.lock();
            if (old && old != fresh) {
                // The new document takes over the old title if this session owned the entry being
                // replaced. GetSessionID takes mClientLock while mDataLock is held, so the two
                // must not be locked in the opposite order elsewhere.
                if (found->second.owner == GetSessionID() && fresh)
                    fresh->SetTitle(old->GetTitle());
                closing = old;
            }
            found->second = entry;
        } else {
            mDocuments.emplace(id, entry);
        }
    }
    // Closed outside the lock: closing asks the delegate.
    if (closing) {
        // With the delegate cleared first, Close no longer asks this controller, whose CanClose
        // could answer no.
        closing->SetDelegate(nullptr);
        closing->Close();
    }
}

// Returns a copy, so the caller can use it without the lock but does not see later changes to the
// entry.
std::optional<MQSharedDocument> MQCollabController::FindDocumentEntry(std::uint32_t id) const
{
    std::lock_guard lock(mDataLock);
    const auto found = mDocuments.find(id);
    if (found == mDocuments.end())
        return std::nullopt;
    return found->second;
}

// Null both when there is no entry and when the document has already been destroyed.
std::shared_ptr<MQDocument> MQCollabController::GetDocument(std::uint32_t id) const
{
    const auto entry = FindDocumentEntry(id);
    return entry ? entry->document.lock() : nullptr;
}

// The entry stores a plain pointer and does not keep the display alive; whoever destroys the
// display must replace it, for the shared script through SetSharedDisplay.
MQTextDisplay* MQCollabController::GetTextDisplay(std::uint32_t id) const
{
    const auto entry = FindDocumentEntry(id);
    return entry ? entry->textDisplay : nullptr;
}

// Id 0 is the shared script. Without an entry for it the call does nothing, so the entry has to be
// set first.
void MQCollabController::SetSharedDisplay(MQTextDisplay* display)
{
    std::lock_guard lock(mDataLock);
    const auto found = mDocuments.find(0);
    if (found != mDocuments.end())
        found->second.textDisplay = display;
}

// A null document never matches, since the shared one must be alive for a true answer.
bool MQCollabController::IsSharedDocument(const MQDocument* document) const
{
    const auto shared = GetDocument(0);
    return shared != nullptr && shared.get() == document;
}

void MQCollabController::SetControlHolder(std::uint32_t id, std::uint64_t session)
{
    std::lock_guard lock(mDataLock);
    const auto found = mDocuments.find(id);
    if (found != mDocuments.end())
        found->second.controlHolder = session;
}

// Without a client or an entry nothing is shared, and the answer is true. A guest's entry starts
// with holder 0, so a guest with a nonzero session id has no control until SetControlHolder names
// it.
bool MQCollabController::HasControl(std::uint32_t id) const
{
    if (!GetClient())
        return true;
    const auto entry = FindDocumentEntry(id);
    return !entry || entry->controlHolder == GetSessionID();
}

// Unlike HasControl, this answers false when there is no entry.
bool MQCollabController::IsDocumentOwner(std::uint32_t id) const
{
    const auto entry = FindDocumentEntry(id);
    return entry && entry->owner == GetSessionID();
}

// The document-delegate answers.

void MQCollabController::TitleChanged(MQDocument&, const MQString& title)
{
    // Without control neither the others nor this side's chat are told of the new title.
    if (!HasControl())
        return;
    const std::string cut = RemoveExtension(title.str());
    MQCollabPacket packet(MQCollabKind::kDocumentTitle, MQCollabDestination::kOthers);
    MQNetworkPacket::PackPayload(packet, cut, GetUserName());
    try {
        SendToAdmitted(packet, false);
    } catch (const std::exception&) {
        // The title goes with the next share of the script.
    }
    if (mChatController)
        mChatController->SetScriptName(cut);
}

// Closing is free without a shared script or a delegate; otherwise the chat controller decides,
// when there is one.
bool MQCollabController::CanClose(MQDocument&) { return !FindDocumentEntry(0) || !mDelegate || CanClose(); }

bool MQCollabController::SetWindowStateAllowed(MQDocument&, bool allowed)
{
    mAllowWindowState = allowed;
    return true;
}

bool MQCollabController::IsWindowStateAllowed(MQDocument&) { return mAllowWindowState; }

// Answers for the shared script, id 0, whichever document asks.
bool MQCollabController::HasControl(MQDocument&) { return HasControl(std::uint32_t(0)); }

// Ending still counts, so a drain can run during the farewells. Starting does not: packets that
// arrive before Running stay in the queue.
bool MQCollabController::IsSessionActive()
{
    const auto state = GetState();
    return state == MQCollabSessionState::Running || state == MQCollabSessionState::Ending;
}

bool MQCollabController::CanClose()
{
    if (mDelegate && mChatController)
        return mChatController->CanClose();
    return true;
}

bool MQCollabController::IsDocumentSupported(const MQDocument* document)
{
    return mDelegate && mDelegate->IsDocumentSupported(*this, document);
}

bool MQCollabController::IsVersionCompatible(const std::string& version)
{
    if (mDelegate)
        return mDelegate->IsCompatibleVersion(*this, version);
    return version == AppVersion();
}

void MQCollabController::ReportIncompatibleVersion(const std::string& local, const std::string& other)
{
    const std::string update = Resource(kUpdateButton).str();
    std::string message;
    // The text takes three strings in this order: the local version, the peer's version and the
    // label of the update button.
    FormatStdString(message, Resource(kIncompatibleVersion).str().c_str(), local.c_str(), other.c_str(),
                    update.c_str());
    const int answer = ShowAlert(MQString(message), MQString(), kMQButtonsOKCancel, Warning(), nullptr,
                                 MQString(update), Resource(kNotNowButton));
    // The offer only asks; nothing is fetched from here.
    if (answer == kMQAnswerOK && mDelegate)
        mDelegate->OfferUpdate(*this);
}

// Ending a session.

void MQCollabController::EndSession(bool notify, bool error)
{
    // On the main thread the work runs directly, as a synchronous post would wait for the very
    // thread it blocks. Other threads wait until the end is complete, so they must not hold a lock
    // that the teardown needs.
    if (IsMainThread()) {
        EndSessionOnMainThread(notify, error);
        return;
    }
    RunOnMainQueueSync([this, notify, error] { EndSessionOnMainThread(notify, error); });
}

// The order is what matters here: farewells first, then the disconnect, then a new client, then
// the shared data, and the delegate last.
void MQCollabController::EndSessionOnMainThread(bool notify, bool error)
{
    MQ_ASSERT(IsMainThread());
    // Set before the state is read, so that an end caused by an error is recognised below by its
    // negative state and sends no farewells.
    if (error)
        SetState(MQCollabSessionState::Failed);
    const MQCollabSessionState previous = GetState();
    // A plain call made during or after the end stops here, so the farewells and the delegate
    // calls are not repeated.
    if (previous == MQCollabSessionState::Ending || previous == MQCollabSessionState::Ended)
        return;
    const bool errorEnd = std::int32_t(previous) < 0;
    SetState(MQCollabSessionState::Ending);
    if (mDelegate)
        mDelegate->WillEndSession(*this, notify, errorEnd);
    // Must come before the reset, because it finds the timer through mSessionTimer. The cancelled
    // wait ends in ApprovalEnded, which admits nobody in the state set above.
    CancelSessionTimer();
    {
        std::lock_guard lock(mTimerLock);
        mSessionTimer.reset();
    }
    mWaitingDialog.reset();
    const std::string name = GetUserName();
    if (!errorEnd) {
        try {
            // A guest who gave up waiting was never let in, so the others get the withdrawal
            // instead of the usual farewells.
            if (previous == MQCollabSessionState::JoinCancelled) {
                MQCollabPacket cancel(MQCollabKind::kCancelJoin, MQCollabDestination::kOthers);
                MQNetworkPacket::PackPayload(cancel, name);
                Send(cancel);
            } else {
                const std::uint64_t self = GetSessionID();
                // Copied so that the chat calls and sends below run without mDataLock.
                std::map<std::uint32_t, MQSharedDocument> documents;
                {
                    std::lock_guard lock(mDataLock);
                    documents = mDocuments;
                }
                for (const auto& [id, entry] : documents) {
                    // Only control over a document that someone else owns has to be handed back.
                    if (entry.owner == self || entry.controlHolder != self)
                        continue;
                    if (mChatController)
                        mChatController->ControlGranted();
                    MQCollabPacket release(MQCollabKind::kControlRelease, MQCollabDestination::kOthers);
                    MQNetworkPacket::PackPayload(release, false);
                    Send(release);
                }
                MQCollabPacket leaving(MQCollabKind::kDisconnect, MQCollabDestination::kOthers);
                // The owner flag tells the others whether the shared script's owner is leaving. It
                // must be read before mDocuments is emptied below.
                MQNetworkPacket::PackPayload(leaving, name, IsDocumentOwner(0));
                Send(leaving);
                MQCollabPacket status(MQCollabKind::kStatus, MQCollabDestination::kOthers);
                MQNetworkPacket::PackPayload(status, name, std::string(MQCollabKind::kDisconnect));
                Send(status);
            }
        } catch (const std::exception& failure) {
            // Farewells are best effort; the session ends all the same.
            std::cerr << failure.what() << '\n';
        }
    }
    // The farewells have been handed to the client by now. ClearPacketQueue disconnects it, so it
    // cannot move ahead of them.
    SetState(MQCollabSessionState::Ended);
    ClearPacketQueue();
    mIsHost = false;
    mChatController.reset();
    {
        // The room stays known, for the sheet and a rejoin.
        const std::string room = GetRoomID();
        // Each session gets a client of its own; the new one is not connected and carries just the
        // room id over.
        std::shared_ptr<MQCollabClientBase> fresh = MakeClient();
        if (fresh)
            fresh->SetRoomID(room);
        {
            std::lock_guard lock(mClientLock);
            mClient.swap(fresh);
        }
        // Let go outside the lock: the old connection's last status asks
        // for the client while its thread is waited for.
        fresh.reset();
    }
    std::map<std::uint32_t, MQSharedDocument> documents;
    {
        std::lock_guard lock(mDataLock);
        documents.swap(mDocuments);
        mUsers.clear();
        mAdmittedSessions.clear();
    }
    mWelcomePublisher.exchange(0);
    mFileSinceWelcome = false;
    mDocumentReady = false;
    // A document that has been given another delegate in the meantime keeps it.
    for (const auto& entry : documents)
        if (const auto document = entry.second.document.lock(); document && document->GetDelegate() == this)
            document->SetDelegate(nullptr);
    mAdmitted.exchange(false);
    mWelcomed.exchange(false);
    gCollabHost = false;
    mPeerVersion.clear();
    // The task captures nothing, so it can still run after the controller is gone.
    RunOnMainQueueAsync([] {
        MQNotificationCenter& center = MQNotificationCenter::GetInstance();
        center.PostNotification(kSessionStartedNotice);
        center.PostNotification(kButtonDefaultNotice);
    });
    // Comes last, when the state is Ended and the new client is in place, so the delegate can
    // start another session from here.
    if (mDelegate)
        mDelegate->SessionEnded(*this);
}

// Starting a session.

bool MQCollabController::StartSession(bool host, MQTextDisplay* display, std::shared_ptr<MQDocument> document,
                                      bool rejoin, std::function<void()> completion)
{
    MQ_ASSERT(IsMainThread());
    // A Failed state is refused as well: a failed session must be taken through EndSession before
    // the next one starts.
    if (GetState() != MQCollabSessionState::Ended)
        throw std::runtime_error("Session already in progress.");
    SetState(MQCollabSessionState::Starting);
    mDocumentReady = false;
    mDocumentLoading = false;
    mIsHost = host;
    std::string name = GetUserName();
    if (name.empty()) {
        MQCollabFactory* factory = MQCollabFactory::GetInstance();
        // Stays true for a guest who has a room but no name; such a guest is not asked and goes on
        // with the empty name.
        bool asked = true;
        if (host)
            asked = factory != nullptr && factory->AskStartHost(mServerAddress, name);
        else if (GetRoomID().empty())
            asked = factory != nullptr && factory->AskStartClient(mServerAddress, name);
        if (!asked) {
            // Back to Ended, or the next attempt would throw.
            SetState(MQCollabSessionState::Ended);
            return false;
        }
        SetUserName(name);
    }
    // 0 is a host and 1 a guest, with 2 added for a rejoin; a rejoining guest is 1 + 2 = 3.
    const int mode = (host ? 0 : 1) + (rejoin ? 2 : 0);
    if (mDelegate)
        mDelegate->SessionStarting(*this, display, document, mode);
    // Copied into the status handler and on to Dispatch, so that a rejoin can start with the same
    // display, document and completion. Its strong reference keeps the document alive for as long
    // as the handler is held.
    StartRecord record{host, display, std::move(document), rejoin, std::move(completion)};
    // The handler holds a plain pointer to this controller, which is why the destructor
    // disconnects the client.
    if (const auto client = GetClient())
        client->Connect(mServerAddress, [this, record](MQPubSubStatus& status) { HandleStatus(record, status); });
    // Tells the state at this moment. Running is set by HandleStatus once the subscription is
    // reported, so false can also mean that the session is still starting.
    return GetState() == MQCollabSessionState::Running;
}

// The status is both input and answer: the client reads back what is left in it. Some keep-alive
// failures are settled here by changing it or returning early, and these do not reach Dispatch.
void MQCollabController::HandleStatus(const StartRecord& record, MQPubSubStatus& status)
{
    const auto client = GetClient();
    if (status == mq::io_service::kPubSubPingFailed) {
        const bool hostExpired = client && client->IsHostExpired();
        const bool controlExpired = client && client->IsControlExpired();
        // For a guest the host's silence ends the session through status 15, while silence from
        // the control holder alone is ignored. For a host, a silent control holder alone is
        // reported as a lost user and the session goes on. The other combinations fall through as
        // a lost connection.
        if (!gCollabHost) {
            if (hostExpired)
                status = MQPubSubStatus(15);
            else if (controlExpired)
                return;
            // Neither: the server's own ping failed, the connection is lost.
        } else if (controlExpired && !hostExpired) {
            RunOnMainQueueAsync([this] {
                if (!GetDocument(0))
                    return;
                // Looked up when the task runs, so the packet names the control holder of that
                // moment and not that of the expiry.
                const auto entry = FindDocumentEntry(0);
                if (!entry)
                    return;
                MQCollabPacket lost(MQCollabKind::kUserLost, MQCollabDestination::kEveryone);
                MQNetworkPacket::PackPayload(lost, entry->controlHolder);
                try {
                    Send(lost);
                } catch (const std::exception&) {
                    // The next expiry asks again.
                }
            });
            status = MQPubSubStatus(5);
            return;
        }
    } else if (status == mq::io_service::kPubSubSubscribed) {
        std::weak_ptr<MQDocument> weak = record.document;
        // Read now and captured, since the client may have been replaced by the time the task
        // runs.
        const std::uint64_t self = GetSessionID();
        if (record.host) {
            RunOnMainQueueAsync([this, weak, display = record.display, self] {
                // The host starts as both owner and control holder of the script.
                SetDocumentEntry(0, MQSharedDocument{weak, display, self, self});
                if (const auto document = weak.lock(); document && mChatController)
                    mChatController->SetScriptName(document->GetDocumentName().str());
            });
            // The host's own script is ready to hand on from the start.
            mDocumentReady = true;
            MQCollabPacket added(MQCollabKind::kUserAdd, GetUserName(), MQCollabDestination::kEveryone);
            if (client)
                client->SendPacket(added);
            // The host needs nobody's approval and counts as admitted at once.
            mAdmitted.exchange(true);
            // From here on the keep-alive depends on the control holder's broadcasts, which is
            // what makes the control-expired case above possible.
            if (client)
                client->ListenForControlBroadcast();
            // The chat is held weakly, so a chat closed before the task runs is not brought back.
            RunOnMainQueueAsync([this, chat = std::weak_ptr<MQCollabChatController>(mChatController)] {
                mWaitingDialog.reset();
                if (const auto shown = chat.lock())
                    shown->ShowWindow();
            });
        } else {
            RunOnMainQueueAsync([this, weak, display = record.display] {
                // Owner and holder stay 0 until the real ones are set, so the guest starts without
                // control.
                SetDocumentEntry(0, MQSharedDocument{weak, display, 0, 0});
            });
            MQCollabPacket request(record.rejoin ? MQCollabKind::kRejoinRequest : MQCollabKind::kJoinRequest,
                                   MQCollabDestination::kEveryone);
            // The version goes first and the user name second; the reader must unpack them in this
            // order.
            MQNetworkPacket::PackPayload(request, AppVersion(), GetUserName());
            if (client)
                client->SendPacket(request);
            StartApprovalWait();
        }
        SetState(MQCollabSessionState::Running);
    }
    // Runs for each status that gets this far, not just the first, and on the thread that reported
    // it. A completion must cope with repeated calls.
    if (record.completion)
        record.completion();
    if (status == mq::io_service::kPubSubIdle) {
        // The client reads the answer to the idle warning from the status:
        // it waits for the warning's outcome, not for a copy of it.
        auto answer = std::make_shared<std::promise<int>>();
        // The promise is shared with the thread because the wait below can give up first; a late
        // answer then still has somewhere to go.
        std::future<int> outcome = answer->get_future();
        std::thread([this, record, status, answer] { Dispatch(record, status, answer); }).detach();
        // With a countdown of 60 seconds the client waits up to 90, leaving room for the alert to
        // open and close. After that the status stays as it was.
        const auto limit = mTimings.countdown + std::chrono::seconds(30);
        if (outcome.wait_for(limit) == std::future_status::ready)
            status = MQPubSubStatus(outcome.get());
        return;
    }
    // A separate thread, because Dispatch blocks until the user has answered and the client's
    // thread has to go on meanwhile.
    std::thread([this, record, status] { Dispatch(record, status, nullptr); }).detach();
}

void MQCollabController::Dispatch(StartRecord record, MQPubSubStatus status,
                                  std::shared_ptr<std::promise<int>> outcome)
{
    try {
        ReconnectPromise reconnect;
        boost::future<ReconnectAnswer> answer = reconnect.get_future();
        ConnectionHandler(status, &reconnect);
        // Given before the wait for the rejoin answer, since HandleStatus holds the client's
        // thread until this arrives.
        if (outcome)
            outcome->set_value(int(status));
        // Main-queue tasks point to the promise and the status in this frame. Waiting here keeps
        // both alive until one of those tasks has answered.
        const ReconnectAnswer rejoin = answer.get();
        const std::string roomID = std::get<0>(rejoin);
        const std::string userName = std::get<1>(rejoin);
        // An empty room means no rejoin. Statuses that ask the user nothing are answered this way
        // too.
        if (roomID.empty())
            return;
        if (mDelegate)
            mDelegate->Reconnecting(*this);
        RunOnMainQueueAsync([this, record, roomID, userName] {
            // EndSession cleared the flag. It must be set again before PrepareJoin, which would
            // otherwise treat a returning host as a guest.
            gCollabHost = record.host;
            PrepareJoin(roomID, userName);
            StartSession(record.host, record.display, record.document, true, record.completion);
        });
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        // Without an answer the client's thread would stay in HandleStatus until the time limit.
        if (outcome) {
            try {
                outcome->set_value(int(status));
            } catch (const std::future_error&) {
                // Answered before the failure.
            }
        }
    }
}

// The guest's wait for the host's answer.

void MQCollabController::StartApprovalWait()
{
    // Both are cleared first, so that a welcome from an earlier session cannot admit this one.
    mAdmitted.exchange(false);
    mWelcomed.exchange(false);
    const auto client = GetClient();
    std::shared_ptr<boost::asio::steady_timer> timer(client ? client->CreateTimer() : nullptr);
    {
        std::lock_guard lock(mTimerLock);
        mSessionTimer = timer;
    }
    RunOnMainQueueAsync([this] {
        // Starting is accepted as well, because HandleStatus sets Running only after this task has
        // been posted.
        if (GetState() != MQCollabSessionState::Running && GetState() != MQCollabSessionState::Starting)
            return;
        MQDialogFactory* dialogs = MQDialogFactory::GetInstance();
        if (dialogs == nullptr)
            return;
        // The dialog is released by what its cancel starts: that runs later.
        mWaitingDialog = std::shared_ptr<MQProgressDialog>(
            dialogs->NewProgressDialogWithMessage(MQString(kWaitingMessage), false, [this] {
                RunOnMainQueueAsync([this] {
                    // The host's answer or another end may have come first; the withdrawal then
                    // has nothing left to cancel.
                    if (GetState() != MQCollabSessionState::Running)
                        return;
                    // Set before EndSession, which picks the withdrawal packet by this state.
                    SetState(MQCollabSessionState::JoinCancelled);
                    EndSession(false, false);
                });
            }));
    });
    // Without a timer the wait has no limit and no handler that would call ApprovalEnded.
    if (!timer)
        return;
    // The handler holds the timer, so releasing the session's reference
    // while it is armed frees nothing under it.
    timer->expires_after(mTimings.approval);
    // A cancelled wait is the normal way for an answer to arrive: ApprovalEnded then gets false
    // and reads from mWelcomed and the state what the answer was. Expiry gives true.
    timer->async_wait([this, timer](const boost::system::error_code& error) {
        ApprovalEnded(error != boost::asio::error::operation_aborted);
    });
}

// The flag is set before the cancel, because the cancelled wait leads to ApprovalEnded, which
// reads it.
void MQCollabController::SetWelcomed()
{
    mWelcomed.exchange(true);
    CancelSessionTimer();
}

void MQCollabController::CancelSessionTimer()
{
    std::shared_ptr<boost::asio::steady_timer> timer;
    {
        std::lock_guard lock(mTimerLock);
        timer = mSessionTimer;
    }
    // On the timer's own thread, which is the only one that touches it.
    if (timer)
        boost::asio::post(timer->get_executor(), [timer] { timer->cancel(); });
}

void MQCollabController::ApprovalEnded(bool expired)
{
    RunOnMainQueueAsync([this] { mWaitingDialog.reset(); });
    const MQCollabSessionState state = GetState();
    // Checked before expired, so a welcome that arrives just as the time runs out still admits the
    // guest.
    if (mWelcomed && state == MQCollabSessionState::Running) {
        mAdmitted.exchange(true);
        if (const auto client = GetClient())
            client->ListenForHostBroadcast();
        RunOnMainQueueAsync([chat = std::weak_ptr<MQCollabChatController>(mChatController)] {
            if (const auto shown = chat.lock())
                shown->ShowWindow();
        });
        return;
    }
    if (expired) {
        // In another state the session is already ending or was refused, and the time-out must not
        // add a message of its own.
        if (state != MQCollabSessionState::Running)
            return;
        mAdmitted.exchange(false);
        MQPubSubStatus status = MQPubSubStatus(13);
        // A null promise is fine for status 13: it asks no rejoin question, and its task keeps no
        // pointer to the local status.
        ConnectionHandler(status, nullptr);
        return;
    }
    if (state == MQCollabSessionState::Denied) {
        RunOnMainQueueAsync([this] {
            // The session ends before the alert opens, so it does not stay up while the user
            // reads.
            EndSession(false, false);
            ShowAlert(MQString(kDeniedMessage), MQString(), kMQButtonsOK, Informational(), nullptr, MQString(),
                      MQString());
            mAdmitted.exchange(false);
        });
    } else if (state == MQCollabSessionState::VersionMismatch) {
        // The peer's version is captured as a copy, because EndSession clears mPeerVersion before
        // the report uses it.
        RunOnMainQueueAsync([this, peer = mPeerVersion] {
            EndSession(false, false);
            ReportIncompatibleVersion(AppVersion(), peer);
            mAdmitted.exchange(false);
        });
    }
    // Any other cancellation (the guest withdrew, the session ended) admits
    // nobody.
}

// Connection statuses.

std::string MQCollabController::MakeIdleMessage(std::int64_t closing, int seconds)
{
    const std::time_t when = std::time_t(closing);
    std::tm local{};
    localtime_r(&when, &local);
    // asctime_r needs at least 26 bytes.
    char text[64] = {};
    asctime_r(&local, text);
    std::string shown(text);
    // asctime_r ends its text with a line break, which would push the closing bracket of the
    // message onto a line of its own.
    if (!shown.empty() && shown.back() == '\n')
        shown.pop_back();
    std::string message;
    FormatStdString(message, kIdleFormat, seconds, shown.c_str());
    return message;
}

// Returns true when the user did not press the button in time. It shows an alert and must run on
// the main thread; on expiry, the timer's thread posts the StopModal that closes the alert.
bool MQCollabController::RunIdleCountdown()
{
    boost::asio::io_context service;
    boost::asio::steady_timer timer(service, mTimings.countdown);
    // Registered before the thread starts, since run returns at once when there is no work.
    timer.async_wait([](const boost::system::error_code& error) {
        if (error != boost::asio::error::operation_aborted)
            RunOnMainQueueAsync([] { StopModal(); });
    });
    std::thread countdown([&service] { service.run(); });
    const int seconds = int(std::chrono::duration_cast<std::chrono::seconds>(mTimings.countdown).count());
    const std::string message = MakeIdleMessage(MQClock::CurrentSeconds() + seconds, seconds);
    int answer = kMQAnswerNone;
    try {
        answer = ShowAlert(MQString(message), MQString(), kMQButtonsOK, Informational(), nullptr,
                           MQString("Keep Working"), MQString());
    } catch (...) {
        // The thread uses the local service and must be joined before either goes out of scope;
        // destroying a joinable std::thread terminates the program.
        service.stop();
        countdown.join();
        throw;
    }
    // When the user answers before expiry, stopping drops the pending wait without running its
    // handler, so no StopModal follows for an alert already closed.
    service.stop();
    countdown.join();
    return answer != kMQAnswerOK;
}

// Runs on the main queue and must answer the promise in the end, as Dispatch is blocked on it. The
// Failed state makes the coming end skip the farewells, for which there is no connection.
void MQCollabController::AskToRejoin(ReconnectPromise* reconnect)
{
    SetState(MQCollabSessionState::Failed);
    // Taken before the alert and the end of the session, so the answer carries the lost session's
    // room and name.
    const std::string roomID = GetRoomID();
    const std::string userName = GetUserName();
    // A script this copy cannot save stays open while the user decides.
    std::shared_ptr<MQDocument> kept = GetDocument(0);
    if (kept && HasControl())
        kept.reset();
    // The connection is cut and the queue emptied before the question, so packets of the lost
    // session do not pile up while it is open.
    ResetConnection();
    const int answer = ShowAlert(Resource(kRejoinQuestion), MQString(), kMQButtonsOKCancel, Informational(), nullptr,
                                 MQString("Yes"), MQString("No"));
    if (mChatController)
        mChatController->AnnounceLeaving();
    else
        EndSession(false, false);
    // Answered after the session has been left: the answer wakes Dispatch, which posts a
    // StartSession that throws unless the state is Ended.
    if (answer == kMQAnswerOK)
        reconnect->set_value(ReconnectAnswer(roomID, userName));
    else
        reconnect->set_value(ReconnectAnswer());
}

// Feeds the status back in as a failed ping. It runs as a main-queue task and writes through a
// pointer into Dispatch's frame, which stays until the promise is answered.
void MQCollabController::ReenterAsLost(MQPubSubStatus* status, ReconnectPromise* reconnect)
{
    try {
        *status = mq::io_service::kPubSubPingFailed;
        ConnectionHandler(*status, reconnect);
    } catch (const std::exception&) {
        // Dispatch would otherwise go on waiting for an answer, so a failure counts as a no to the
        // rejoin.
        try {
            reconnect->set_value(ReconnectAnswer());
        } catch (const boost::exception&) {
            // Already answered.
        }
    }
}

// Turns a status into alerts, delegate calls and state changes, and settles the rejoin promise: at
// the bottom for most statuses, in a later task for those in IsLost. The status may be rewritten
// for the caller.
void MQCollabController::ConnectionHandler(MQPubSubStatus& status, ReconnectPromise* reconnect)
{
    // Tells the alert, then leaves the session (through the chat when there
    // is one, so that the others hear of it).
    const auto alertAndLeave = [this](const MQString& text) {
        ShowAlert(text, MQString(), kMQButtonsOK, Warning(), nullptr, MQString(), MQString());
        if (mChatController)
            mChatController->AnnounceLeaving();
        else
            EndSession(false, false);
    };
    switch (int(status)) {
    case 1:
    case 2:
        // Nothing to show, but the promise is still answered below.
        break;
    case 3:
        RunOnMainQueueAsync([this] {
            if (mDelegate)
                mDelegate->SessionConnected(*this, true);
            MQNotificationCenter::GetInstance().PostNotification(kSessionStartedNotice);
        });
        break;
    case 6:
        // The lambda is captured by value, as the local one is gone when the task runs.
        RunOnMainQueueAsync([this, alertAndLeave] {
            if (mDelegate)
                mDelegate->SessionConnected(*this, false);
            alertAndLeave(Resource(kConnectionFailed));
        });
        break;
    case 11:
        // Called on the current thread, not the main one; the default delegate posts its usage
        // event to the main queue itself.
        if (mDelegate)
            mDelegate->ConnectionLost(*this);
        MQ_ASSERT(reconnect != nullptr); // reconnectRoomID != nullptr
        RunOnMainQueueAsync([this, reconnect] { AskToRejoin(reconnect); });
        break;
    case 12: {
        if (mDelegate)
            mDelegate->ConnectionTimedOut(*this);
        bool ranOut = false;
        // Synchronous, because the task writes to a local variable and the result decides what
        // follows.
        RunOnMainQueueSync([this, &ranOut] { ranOut = RunIdleCountdown(); });
        if (ranOut) {
            MQ_ASSERT(reconnect != nullptr);
            RunOnMainQueueAsync([this, statusPtr = &status, reconnect] { ReenterAsLost(statusPtr, reconnect); });
        } else {
            if (mDelegate)
                mDelegate->TimeOutContinued(*this);
            // The user is still there: the others get an acknowledgement with this version, and
            // the rewritten status travels back to the waiting client through Dispatch.
            ReceivedPacket(MQCollabPacket(MQCollabKind::kConnectionAck, AppVersion(), MQCollabDestination::kOthers));
            status = mq::io_service::kPubSubKeepSession;
        }
        break;
    }
    case 13:
        RunOnMainQueueAsync([alertAndLeave] { alertAndLeave(MQString(kWrongKeyMessage)); });
        break;
    case 14:
    case 16:
        // The session is torn down before the rejoin question. The room survives this, because
        // EndSession hands it to the new client, where AskToRejoin reads it.
        SetState(MQCollabSessionState::Failed);
        EndSession(false, false);
        MQ_ASSERT(reconnect != nullptr);
        RunOnMainQueueAsync([this, statusPtr = &status, reconnect] { ReenterAsLost(statusPtr, reconnect); });
        break;
    case 15:
        // Failed makes this an end without farewells; the notify argument still reaches the
        // delegate.
        SetState(MQCollabSessionState::Failed);
        RunOnMainQueueAsync([this] { EndSession(true, false); });
        break;
    default:
        // An unknown status is just logged, and the session stays as it is.
        std::cerr << "Unhandled status: " << int(status) << '\n';
        break;
    }
    // Looks at the status as the switch left it, so a user who chose to keep working is judged by
    // the new status and not by 12.
    if (!IsLost(int(status)) && reconnect != nullptr)
        reconnect->set_value(ReconnectAnswer());
}
