// The packet state machine of a session: every received packet, one at a
// time on the main thread (the keep-alive kinds on the connection's
// thread). Identity is the router's publisher, never a payload field: each
// kind that changes the session is taken only from the copy entitled to
// send it, and a packet that cannot be read is dropped, not retried.
#include "Common/Collaboration/MQCollabController.h"

#include "Common/Collaboration/MQCollabChatController.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "TelaText/Common/MQTelaText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"

#include <iostream>

namespace {

// Entries of the application's texts: the alerts' formats, each taking the
// peer's name.
constexpr std::int32_t kJoinMessageFormat = 214;
constexpr std::int32_t kControlInformativeFormat = 221;
constexpr std::int32_t kJoinInformativeFormat = 222;
constexpr std::int32_t kRejoinMessageFormat = 223;
constexpr std::int32_t kControlMessageFormat = 224;

// Gives an empty string while no factory exists, so a version reply can be built at any time.
std::string CollabProcessingAppVersion()
{
    MQCollabFactory* factory = MQCollabFactory::GetInstance();
    return factory != nullptr ? factory->GetAppVersion() : std::string();
}

// A peer's name as an alert shows it: no control bytes, no markup.
std::string ShownPeerName(const std::string& name)
{
    std::string shown;
    for (const char c : name) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
        // there, compare below 0x20 and vanish from accented names.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            continue;
        // Brackets are replaced, not dropped: "<b>Ann" is shown as "(b)Ann".
        shown += c == '<' ? '(' : c == '>' ? ')' : c;
    }
    return shown;
}

// The application's text is the format and the name only its argument, so a percent sign in a name
// prints as it is. The text may ask for no more than that one string.
std::string Formatted(std::int32_t format, const std::string& name)
{
    std::string text;
    FormatStdString(text, MarrowquillString(format).c_str(), name.c_str());
    return text;
}


// Reads a plain unsigned decimal; a sign, a space or any other character fails, and session is
// written only on success. Twenty digits are enough for the largest 64-bit value,
// 18446744073709551615.
bool ParseSessionID(const std::string& text, std::uint64_t& session)
{
    if (text.empty() || text.size() > 20)
        return false;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        const std::uint64_t next = value * 10 + std::uint64_t(c - '0');
        // Unsigned arithmetic wraps on overflow, and dividing back then no longer gives value.
        // With value 1844674407370955161 and the digit 6, next wraps to 0, and 0 / 10 differs from
        // value.
        if (next / 10 != value)
            return false;
        value = next;
    }
    session = value;
    return true;
}

} // namespace

// Strips what a peer's title must not bring into a document name: control bytes, path separators
// and leading dots. The result can be empty, which callers have to handle.
std::string MQCollabController::SanitizeTitle(const std::string& title)
{
    std::string clean;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == ':')
            continue;
        // Tests what has been kept so far, not the position, so dots behind dropped characters go
        // too: "/..a:b.tl" becomes "ab.tl".
        if (clean.empty() && c == '.')
            continue;
        clean += c;
    }
    return clean;
}

// Joins the listed users with the admitted sessions, since a session can be admitted before it is
// listed. The set removes duplicates, and the own session and 0 are never among the result.
std::vector<std::uint64_t> MQCollabController::GetAdmittedReceivers() const
{
    const std::uint64_t self = GetSessionID();
    std::set<std::uint64_t> sessions;
    {
        std::lock_guard lock(mDataLock);
        for (const auto& entry : mUsers)
            sessions.insert(entry.first);
        sessions.insert(mAdmittedSessions.begin(), mAdmittedSessions.end());
    }
    sessions.erase(self);
    sessions.erase(0);
    return std::vector<std::uint64_t>(sessions.begin(), sessions.end());
}

// The own session counts as admitted without an entry, so a packet that comes back to its sender
// passes the gate. The test against 0 keeps a packet without a publisher from matching while this
// copy has no session yet.
bool MQCollabController::IsAdmittedSession(std::uint64_t session) const
{
    if (session != 0 && session == GetSessionID())
        return true;
    std::lock_guard lock(mDataLock);
    return mAdmittedSessions.count(session) != 0;
}

void MQCollabController::SendToReceiver(const char* kind, const std::string& payload, std::uint64_t receiver)
{
    // Built in place: a copied packet starts without receivers.
    MQCollabPacket packet(kind, payload, MQCollabDestination::kReceivers);
    packet.SetReceivers({receiver});
    Send(packet);
}

// Takes the packet by value because it rewrites the destination and the receivers.
// GetAdmittedReceivers leaves out the own session, so adding it here cannot make a duplicate. With
// nobody to reach, nothing is sent.
void MQCollabController::SendToAdmitted(MQCollabPacket packet, bool includeSelf)
{
    std::vector<std::uint64_t> receivers = GetAdmittedReceivers();
    if (includeSelf && GetSessionID() != 0)
        receivers.push_back(GetSessionID());
    if (receivers.empty())
        return;
    packet.SetDestination(MQCollabDestination::kReceivers);
    packet.SetReceivers(std::move(receivers));
    Send(packet);
}

// Does nothing without a display or its text, so packet handlers may call it in any state.
void MQCollabController::SetDisplayEnabled(bool enabled)
{
    MQTextDisplay* display = GetTextDisplay(0);
    if (display == nullptr)
        return;
    if (MQTelaText* text = display->GetTelaText())
        text->SetReadOnly(!enabled);
}

// Sends the script and its title to one session, or to all admitted ones when session is 0. Only
// the copy in control may serve, because receivers that know a holder take both kinds from that
// holder alone. False means that nothing was sent.
bool MQCollabController::ServeScript(std::uint64_t session)
{
    const auto document = GetDocument(0);
    if (!document || !HasControl(0))
        return false;
    const std::unique_ptr<MQXMLDocument> writer = MQXMLDocumentFactory::Get().CreateForDocument(*document);
    if (!writer)
        return false;
    std::vector<std::uint64_t> receivers;
    if (session != 0)
        receivers.push_back(session);
    else
        receivers = GetAdmittedReceivers();
    if (receivers.empty())
        return false;
    MQCollabPacket file(MQCollabKind::kFile, writer->WriteToMemory(), MQCollabDestination::kReceivers);
    file.SetReceivers(receivers);
    Send(file);
    // The title goes second: a receiver handles it only while it has a document, which the file
    // before it may have to install. The user name travels along so that the receiver can mark who
    // holds control.
    MQCollabPacket title(MQCollabKind::kDocumentTitle, MQCollabDestination::kReceivers);
    MQNetworkPacket::PackPayload(title, RemoveExtension(document->GetTitle().str()), GetUserName());
    title.SetReceivers(receivers);
    Send(title);
    if (mDelegate)
        mDelegate->DocumentShared(*this);
    return true;
}

// A processor that is set replaces the whole state machine and also bypasses the catch below, so
// what it throws reaches the caller.
bool MQCollabController::ProcessPacketNow(const MQCollabPacket& packet)
{
    if (mProcessor)
        return mProcessor(packet);
    try {
        return ProcessReceivedPacket(packet);
    } catch (const std::exception& error) {
        // Left at the head of the queue it would stop every packet behind it.
        std::cerr << "Dropped an unreadable \"" << ShownPeerName(packet.GetName()) << "\" packet: " << error.what()
                  << '\n';
        return true;
    }
}

// Judges the publisher by the pinned welcome and by the recorded holder and owner of document 0.
// Without a document entry both count as 0, which no publisher matches, since publisher 0 is
// refused first.
bool MQCollabController::IsSenderAccepted(const std::string& kind, const MQCollabPacket& packet) const
{
    const std::uint64_t publisher = packet.GetPublisher();
    if (publisher == 0)
        return false;
    if (kind == MQCollabKind::kWelcome || kind == MQCollabKind::kDenied || kind == MQCollabKind::kConnectionAck) {
        // Once HandleWelcome has pinned a publisher, only that one may welcome, deny or report a
        // version. With nothing pinned these kinds pass only while this copy is not admitted.
        const std::uint64_t pinned = mWelcomePublisher.load();
        if (pinned != 0)
            return publisher == pinned;
        return !mAdmitted.load();
    }
    const auto entry = FindDocumentEntry(0);
    const std::uint64_t holder = entry ? entry->controlHolder : 0;
    const std::uint64_t owner = entry ? entry->owner : 0;
    if (kind == MQCollabKind::kCommand)
        return holder != 0 && publisher == holder;
    if (kind == MQCollabKind::kDocumentTitle) {
        // The title follows the script it names, before any hand-over.
        if (holder != 0)
            return publisher == holder;
        return owner != 0 && publisher == owner;
    }
    if (kind == MQCollabKind::kFile) {
        if (holder != 0)
            return publisher == holder;
        // With no holder recorded, the first script after a welcome may come from a session not
        // yet known as owner. HandleFile sets mFileSinceWelcome once a script is installed, and
        // from then on the owner must match.
        return (owner != 0 && publisher == owner) || !mFileSinceWelcome;
    }
    if (kind == MQCollabKind::kControlChange || kind == MQCollabKind::kControlRelease) {
        if ((holder != 0 && publisher == holder) || (owner != 0 && publisher == owner))
            return true;
        // While nobody holds control, a session may claim it for itself only: a change from
        // session 7 naming 7 passes, but one naming 9 passes only if 7 is the owner.
        if (kind == MQCollabKind::kControlChange && holder == 0) {
            std::uint64_t named = 0;
            MQNetworkPacket::UnpackPayload(packet, named);
            return named == publisher;
        }
        return false;
    }
    if (kind == MQCollabKind::kUserLost || kind == MQCollabKind::kSessionStart)
        return owner != 0 && publisher == owner;
    if ((kind == MQCollabKind::kUserAdd || kind == MQCollabKind::kUserUpdate) && !gCollabHost) {
        // A guest cannot tell an admitted peer from a stranger on the room's
        // topic: it lists only itself and the copy that welcomed it.
        const std::uint64_t pinned = mWelcomePublisher.load();
        return publisher == GetSessionID() || (pinned != 0 && publisher == pinned);
    }
    // Kinds that reach this line, such as join requests, control requests and disconnects, act on
    // the publisher's own session, so no holder or owner has to match.
    return true;
}

// The order of the checks is part of the protocol: chat, status and broadcast marks come before
// the admission gate, then the refusals, the gate, the sender check and one handler. False is
// returned when the session ends here, by a denial, a version mismatch or the owner's leaving;
// ignored packets return true.
bool MQCollabController::ProcessReceivedPacket(const MQCollabPacket& packet)
{
    const std::string kind = packet.GetName();
    const std::uint64_t publisher = packet.GetPublisher();
    const std::uint64_t self = GetSessionID();
    if (kind == MQCollabKind::kChat) {
        std::string sender;
        std::string text;
        MQNetworkPacket::UnpackPayload(packet, sender, text);
        std::string name;
        if (publisher != 0 && publisher == self) {
            name = GetUserName();
        } else {
            const auto users = GetUsers();
            const auto found = users.find(publisher);
            if (found != users.end())
                name = found->second.name;
            else if (!mAdmitted.load())
                name = sender; // nobody is known before the welcome
        }
        // Once this copy is admitted, a publisher that is not listed has no name, and its line is
        // dropped.
        if (name.empty())
            return true;
        // Packed anew so that the chat controller gets the name resolved above in place of the one
        // in the payload. The publisher has to be carried over by hand.
        MQCollabPacket shown(MQCollabKind::kChat, MQCollabDestination::kEveryone);
        MQNetworkPacket::PackPayload(shown, name, text);
        shown.SetPublisher(publisher);
        if (mChatController)
            mChatController->ReceivedPacket(shown);
        return true;
    }
    if (kind == MQCollabKind::kBroadcastMessage || kind == MQCollabKind::kStatus) {
        if (mChatController)
            mChatController->ReceivedPacket(packet);
        return true;
    }
    if (kind == MQCollabKind::kInvalid)
        return true;
    if (kind == MQCollabKind::kBroadcastHost || kind == MQCollabKind::kBroadcastControl) {
        // The cast gives null for no client or one of another type, and the mark is then ignored.
        if (auto* client = dynamic_cast<MQCollabClient*>(GetClient().get())) {
            if (kind == MQCollabKind::kBroadcastHost)
                client->MarkHostBroadcast();
            else
                client->MarkControlBroadcast();
        }
        return true;
    }
    // Has to stand before the gate: a copy being denied is not admitted, so the gate would drop
    // the answer and leave it waiting.
    if (kind == MQCollabKind::kDenied) {
        if (!IsSenderAccepted(kind, packet))
            return true;
        SetState(MQCollabSessionState::Denied);
        CancelSessionTimer();
        return false;
    }
    // HandleJoinRequest sends this kind with the host's version when the guest's does not fit.
    // Like a denial it must be read before the gate. An acknowledgement with a compatible version
    // goes on below, where no handler takes it.
    if (kind == MQCollabKind::kConnectionAck && !IsVersionCompatible(packet.GetPayload())) {
        if (!IsSenderAccepted(kind, packet))
            return true;
        SetState(MQCollabSessionState::VersionMismatch);
        mPeerVersion = packet.GetPayload();
        CancelSessionTimer();
        return false;
    }
    // The admission gate.
    if (!mAdmitted.load() && kind != MQCollabKind::kWelcome)
        return true;
    // Join kinds come from sessions that are not admitted yet, so the host exempts them; any other
    // kind needs an admitted publisher. A guest skips this test and relies on IsSenderAccepted.
    const bool joinKind = kind == MQCollabKind::kJoinRequest || kind == MQCollabKind::kRejoinRequest ||
                          kind == MQCollabKind::kCancelJoin;
    if (gCollabHost && !joinKind && !IsAdmittedSession(publisher))
        return true;
    if (!IsSenderAccepted(kind, packet)) {
        std::cerr << "Refused a \"" << ShownPeerName(kind) << "\" packet from session " << publisher << '\n';
        return true;
    }
    // The branches that test document are passed over while none is open, and such a packet then
    // reaches only the tail.
    const std::shared_ptr<MQDocument> document = GetDocument(0);
    if (kind == MQCollabKind::kJoinRequest || kind == MQCollabKind::kRejoinRequest) {
        if (gCollabHost)
            HandleJoinRequest(packet, kind == MQCollabKind::kRejoinRequest);
    } else if (kind == MQCollabKind::kWelcome) {
        HandleWelcome(packet);
    } else if (kind == MQCollabKind::kUserAdd || kind == MQCollabKind::kUserUpdate) {
        HandleUserAnnounce(packet, kind == MQCollabKind::kUserAdd);
    } else if (kind == MQCollabKind::kUserLost) {
        HandleUserLost(packet);
    } else if (kind == MQCollabKind::kDisconnect) {
        if (!HandleDisconnect(packet))
            return false;
    } else if (kind == MQCollabKind::kCancelJoin) {
        HandleCancelJoin(packet);
        return true;
    } else if (kind == MQCollabKind::kFile) {
        HandleFile(packet);
    } else if (document && kind == MQCollabKind::kDocumentTitle) {
        HandleDocumentTitle(packet);
    } else if (document && kind == MQCollabKind::kControlRequest) {
        HandleControlRequest(packet);
    } else if (document && kind == MQCollabKind::kControlRelease) {
        HandleControlRelease(packet);
    } else if (document && kind == MQCollabKind::kControlChange) {
        HandleControlChange(packet);
    } else if (document && kind == MQCollabKind::kCommand) {
        if (mDelegate)
            mDelegate->ReceivedPacket(packet);
    } else if (document && kind == MQCollabKind::kSessionStart) {
        HandleSessionStart(packet);
    } else if (kind == MQCollabKind::kBroadcast) {
        return true;
    }
    return RunPacketTail(packet);
}

// Runs after a dispatched packet to bring the chat's user list up to date. After a change of
// control the new holder is marked first, before the list is refreshed.
bool MQCollabController::RunPacketTail(const MQCollabPacket& packet)
{
    if (!mChatController)
        return true;
    if (packet.GetName() == MQCollabKind::kControlChange) {
        std::uint64_t holder = 0;
        MQNetworkPacket::UnpackPayload(packet, holder);
        const auto users = GetUsers();
        const auto found = users.find(holder);
        // A holder who is not listed or has no name leaves the earlier mark in place.
        if (found != users.end() && !found->second.name.empty())
            MarkControlHolder(found->second.name);
    }
    mChatController->RefreshUserList();
    return true;
}

void MQCollabController::RefreshChatUsers()
{
    if (mChatController)
        mChatController->RefreshUserList();
}

// Admission.

void MQCollabController::HandleJoinRequest(const MQCollabPacket& packet, bool rejoin)
{
    std::string version;
    std::string name;
    MQNetworkPacket::UnpackPayload(packet, version, name);
    const std::uint64_t guest = packet.GetPublisher();
    // Checked before the alert, so the user is never asked about a guest that could not take part.
    // The reply carries this copy's version, which the guest checks in ProcessReceivedPacket to
    // reach its VersionMismatch state.
    if (!IsVersionCompatible(version)) {
        SendToReceiver(MQCollabKind::kConnectionAck, CollabProcessingAppVersion(), guest);
        ReportIncompatibleVersion(CollabProcessingAppVersion(), version);
        return;
    }
    // Only the alert shows the filtered form; the matching and the replies below use the name as
    // it was received.
    const std::string shown = ShownPeerName(name);
    const MQString message(Formatted(rejoin ? kRejoinMessageFormat : kJoinMessageFormat, shown));
    const MQString informative(rejoin ? std::string() : Formatted(kJoinInformativeFormat, shown));
    const int answer = ShowAlert(message, informative, kMQButtonsOKCancel, MQDialogType::GetConstant(0), nullptr,
                                 MQString(rejoin ? "Approve" : "Allow"), MQString("Deny"));
    // Every answer other than OK is a denial, and nothing about the guest has been recorded up to
    // here.
    if (answer != kMQAnswerOK) {
        SendToReceiver(MQCollabKind::kDenied, name, guest);
        return;
    }
    // Only an allowed request replaces the entry that bears its name: a
    // refused one leaves the live user alone.
    if (name != GetUserName()) {
        std::lock_guard lock(mDataLock);
        // Erasing returns the next entry, so only the other branch advances. The old session loses
        // its admission together with its entry; otherwise its packets would still pass the host's
        // gate.
        for (auto entry = mUsers.begin(); entry != mUsers.end();) {
            if (entry->second.name == name) {
                std::cout << "Rejoining..." << std::flush;
                mAdmittedSessions.erase(entry->first);
                entry = mUsers.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    std::string admitted = name;
    MakeUniqueUserName(admitted);
    // The own name is tested separately. If the host is "Ann" and the guest's name is still "Ann",
    // it becomes "Ann1", which goes through MakeUniqueUserName again because another user may
    // already bear it.
    if (admitted == GetUserName()) {
        admitted += "1";
        MakeUniqueUserName(admitted);
    }
    {
        // Admitted before anything is sent: the guest answers the welcome with a kUserAdd, which
        // the gate would drop if the session were not in the set by then.
        std::lock_guard lock(mDataLock);
        mAdmittedSessions.insert(guest);
    }
    // The welcome must go first. Until it is handled, the guest's gate drops the user update and
    // the script, and it also pins the publisher from which the guest accepts that update.
    SendToReceiver(MQCollabKind::kWelcome, admitted, guest);
    SendToReceiver(MQCollabKind::kUserUpdate, GetUserName(), guest);
    if (const auto entry = FindDocumentEntry(0)) {
        if (HasControl(0)) {
            ServeScript(guest);
        } else {
            // This copy cannot serve without control, so it asks the holder to do it. The guest's
            // session goes as decimal text, which HandleSessionStart parses, and the holder takes
            // the request only from the document's owner.
            SendToReceiver(MQCollabKind::kSessionStart, std::to_string(guest), entry->controlHolder);
        }
    }
}

void MQCollabController::HandleWelcome(const MQCollabPacket& packet)
{
    std::uint64_t expected = 0;
    // Pins only when nothing is pinned, so a repeated welcome never moves the pin.
    // IsSenderAccepted compares later welcomes and denials, and on a guest user announcements,
    // with this value.
    mWelcomePublisher.compare_exchange_strong(expected, packet.GetPublisher());
    SetWelcomed();
    // Admitted now: what the host sends next (the script, the users) must
    // pass the gate even before the wait's timer has run its end.
    mAdmitted.exchange(true);
    // Lets IsSenderAccepted take a first script again even if its publisher is not recorded as
    // owner.
    mFileSinceWelcome = false;
    // The host may have altered the requested name to make it unique, so the name in the welcome
    // is the one to adopt and announce.
    const std::string name = packet.GetPayload();
    SetUserName(name);
    {
        std::lock_guard lock(mDataLock);
        const auto found = mDocuments.find(0);
        // An owner that is already recorded is kept; the welcoming session only fills an empty
        // place.
        if (found != mDocuments.end() && found->second.owner == 0)
            found->second.owner = packet.GetPublisher();
    }
    // Copies that accept this announcement answer with their own names through HandleUserAnnounce.
    Send(MQCollabPacket(MQCollabKind::kUserAdd, name, MQCollabDestination::kEveryone));
}

// Users.

void MQCollabController::HandleUserAnnounce(const MQCollabPacket& packet, bool added)
{
    SetUser(MQCollabUser(packet.GetPublisher(), packet.GetPayload(), false));
    // An arrival is answered with an update and not with another add. Updates bring no update in
    // return; otherwise two copies would answer each other without end.
    if (added) {
        Send(MQCollabPacket(MQCollabKind::kUserUpdate, GetUserName(), MQCollabDestination::kOthers));
        MQCollabPacket status(MQCollabKind::kStatus, MQCollabDestination::kEveryone);
        MQNetworkPacket::PackPayload(status, GetUserName(), std::string(MQCollabKind::kUserAdd));
        Send(status);
        return;
    }
    // The copy in control repeats that it holds it, so that a copy which has just joined learns
    // the holder. HandleControlChange then sets the display according to control.
    if (FindDocumentEntry(0) && HasControl(0)) {
        MQCollabPacket change(MQCollabKind::kControlChange, MQCollabDestination::kEveryone);
        MQNetworkPacket::PackPayload(change, GetSessionID());
        Send(change);
    }
    SetDisplayEnabled(false);
}

void MQCollabController::HandleUserLost(const MQCollabPacket& packet)
{
    // The lost session is in the payload, because the publisher of this kind is the owner
    // reporting the loss.
    std::uint64_t lost = 0;
    MQNetworkPacket::UnpackPayload(packet, lost);
    std::string name;
    {
        std::lock_guard lock(mDataLock);
        const auto found = mUsers.find(lost);
        if (found != mUsers.end()) {
            name = found->second.name;
            mUsers.erase(found);
        }
        mAdmittedSessions.erase(lost);
    }
    // The chat controller hears of the loss in the form of a disconnect, with an empty name if the
    // session was not listed. The name had to be copied before the entry was erased.
    if (mChatController) {
        MQCollabPacket leaving(MQCollabKind::kDisconnect, MQCollabDestination::kEveryone);
        MQNetworkPacket::PackPayload(leaving, name);
        mChatController->ReceivedPacket(leaving);
    }
    const auto entry = FindDocumentEntry(0);
    // Each copy tells its delegate that the holder is gone, but only the owner sends the release,
    // so there is one. Its true flag makes HandleControlRelease take control back and serve the
    // script again.
    if (entry && entry->controlHolder == lost) {
        if (mDelegate)
            mDelegate->ControlChanged(*this);
        if (IsDocumentOwner(0)) {
            MQCollabPacket release(MQCollabKind::kControlRelease, MQCollabDestination::kEveryone);
            MQNetworkPacket::PackPayload(release, true);
            Send(release);
        }
    }
}

// Removes the publisher before the payload is unpacked, so the session goes even if the rest
// cannot be read. False tells ProcessReceivedPacket to stop without the tail. The payload's owner
// flag is not enough for that: the document entry must name the same session.
bool MQCollabController::HandleDisconnect(const MQCollabPacket& packet)
{
    const std::uint64_t publisher = packet.GetPublisher();
    {
        std::lock_guard lock(mDataLock);
        mUsers.erase(publisher);
        mAdmittedSessions.erase(publisher);
    }
    std::string name;
    bool owner = false;
    MQNetworkPacket::UnpackPayload(packet, name, owner);
    const auto entry = FindDocumentEntry(0);
    if (entry && entry->controlHolder == publisher && mDelegate)
        mDelegate->ControlChanged(*this);
    // Only the owner's leaving ends the session here.
    if (owner && entry && entry->owner == publisher) {
        ReceivedPacket(packet);
        return false;
    }
    return true;
}

void MQCollabController::HandleCancelJoin(const MQCollabPacket& packet)
{
    std::string name;
    {
        std::lock_guard lock(mDataLock);
        const auto found = mUsers.find(packet.GetPublisher());
        if (found != mUsers.end()) {
            name = found->second.name;
            mUsers.erase(found);
        }
    }
    if (!mChatController)
        return;
    MQCollabPacket shown(packet);
    // A listed user is shown under its recorded name, packed into a payload emptied first. An
    // unlisted one keeps the payload it sent.
    if (!name.empty()) {
        shown.SetPayload(std::string());
        MQNetworkPacket::PackPayload(shown, name);
    }
    mChatController->ReceivedPacket(shown);
}

// Control and the shared script.

void MQCollabController::HandleFile(const MQCollabPacket& packet)
{
    // The hardened reader: any document type declaration is refused, and so
    // are documents too large or too deep.
    const std::string& bytes = packet.GetPayload();
    MQXMLDocumentFactory::Refusal why = MQXMLDocumentFactory::Refusal::kNone;
    const std::shared_ptr<MQXML> parsed = MQXMLDocumentFactory::LoadAndCheck(bytes.data(), bytes.size(), &why);
    std::unique_ptr<MQXMLDocument> reader = parsed ? MQXMLDocumentFactory::Get().CreateFromXML(parsed) : nullptr;
    // A failed read does not end the handler: installed stays false, yet the flags, the owner and
    // the chat are still brought up to date below.
    if (!reader)
        std::cerr << "A received script could not be read; the copy here stays as it is.\n";
    mDocumentReady = true;
    mDocumentLoading = true;
    // The owner is taken before the load and written back after it, so whatever the load does to
    // the entry, ownership survives.
    const auto before = FindDocumentEntry(0);
    const std::uint64_t owner = before ? before->owner : 0;
    bool installed = false;
    try {
        installed = reader && mDelegate && mDelegate->LoadSharedDocument(*this, 0, reader.get());
    } catch (...) {
        // Both flags have to be reset on this way out as well, or the copy would look as if it
        // were loading for good. The exception then goes on to ProcessPacketNow, which drops the
        // packet.
        mDocumentReady = false;
        mDocumentLoading = false;
        throw;
    }
    mDocumentReady = installed;
    mDocumentLoading = false;
    if (installed)
        mFileSinceWelcome = true;
    {
        // With owner 5 recorded, a script from holder 8 leaves the owner at 5; with owner 0 it
        // makes 8 the owner.
        std::lock_guard lock(mDataLock);
        const auto found = mDocuments.find(0);
        if (found != mDocuments.end())
            found->second.owner = owner != 0 ? owner : packet.GetPublisher();
    }
    if (mChatController)
        mChatController->DocumentReceived();
    SetMayRequestControl(true);
}

void MQCollabController::HandleDocumentTitle(const MQCollabPacket& packet)
{
    std::string title;
    std::string holder;
    MQNetworkPacket::UnpackPayload(packet, title, holder);
    const std::string clean = SanitizeTitle(title);
    // The copy in control is the source of the title, so it keeps its own and shows that in the
    // chat; the others take the received one. An empty cleaned title never replaces the
    // document's.
    const bool control = HasControl(0);
    if (!control && !clean.empty())
        if (const auto document = GetDocument(0))
            document->SetTitle(MQString(clean));
    if (mChatController)
        mChatController->SetScriptName(control ? RemoveExtension(GetDocument(0)->GetTitle().str()) : clean);
    SetDisplayEnabled(control);
    // The condition groups as (control or no holder name): either one marks the own user, and
    // otherwise the name from the packet is marked.
    MarkControlHolder(control || holder.empty() ? GetUserName() : holder);
    RefreshChatUsers();
}

void MQCollabController::HandleControlRequest(const MQCollabPacket& packet)
{
    // Only the copy in control answers, and only with a script ready; other copies stay silent, so
    // the requester does not get several answers.
    if (!HasControl(0) || !mDocumentReady)
        return;
    const std::uint64_t requester = packet.GetPublisher();
    std::string name = packet.GetPayload();
    {
        // The requester is known by its session, whatever name it sent.
        const auto users = GetUsers();
        const auto found = users.find(requester);
        if (found != users.end())
            name = found->second.name;
    }
    const std::string shown = ShownPeerName(name);
    const int answer = ShowAlert(MQString(Formatted(kControlMessageFormat, shown)),
                                 MQString(Formatted(kControlInformativeFormat, shown)), kMQButtonsOKCancel,
                                 MQDialogType::GetConstant(0), nullptr, MQString("Allow"), MQString("Deny"));
    // The script is served before control changes hands, because ServeScript refuses without
    // control and receivers take a script from the holder they have recorded.
    if (answer == kMQAnswerOK) {
        MQCollabPacket status(MQCollabKind::kStatus, MQCollabDestination::kEveryone);
        MQNetworkPacket::PackPayload(status, name, std::string(MQCollabKind::kControlChange));
        Send(status);
        SetDisplayEnabled(false);
        if (mChatController)
            mChatController->ControlGranted();
        else
            ServeScript(0);
        MQCollabPacket change(MQCollabKind::kControlChange, MQCollabDestination::kOthers);
        MQNetworkPacket::PackPayload(change, requester);
        // The change goes to the others, and this copy handles its own at once instead of waiting
        // for an echo. It needs the own session as publisher, since IsSenderAccepted refuses
        // publisher 0 and here expects the present holder.
        MQCollabPacket own(change);
        own.SetPublisher(GetSessionID());
        HandleIncomingPacket(own);
        Send(change);
        if (mChatController)
            mChatController->SetActiveUserName(name);
        MarkControlHolder(name);
    } else {
        // A denial is sent as a change that names the present holder. On the requester's side
        // HandleControlChange then allows it to ask again.
        SetDisplayEnabled(true);
        MQCollabPacket change(MQCollabKind::kControlChange, MQCollabDestination::kEveryone);
        MQNetworkPacket::PackPayload(change, GetSessionID());
        Send(change);
        if (mChatController)
            mChatController->SetActiveUserName(GetUserName());
        MarkControlHolder(GetUserName());
    }
    RefreshChatUsers();
}

void MQCollabController::HandleControlRelease(const MQCollabPacket& packet)
{
    // Control falls back to the owner; other copies ignore the release.
    if (!IsDocumentOwner(0))
        return;
    SetDisplayEnabled(true);
    MQCollabPacket change(MQCollabKind::kControlChange, MQCollabDestination::kEveryone);
    MQNetworkPacket::PackPayload(change, GetSessionID());
    Send(change);
    bool resend = false;
    MQNetworkPacket::UnpackPayload(packet, resend);
    if (resend) {
        // Set directly, without waiting for the change sent above to be handled, because
        // ServeScript would find no control here and send nothing.
        SetControlHolder(0, GetSessionID());
        ServeScript(0);
    }
}

void MQCollabController::HandleControlChange(const MQCollabPacket& packet)
{
    std::uint64_t holder = 0;
    MQNetworkPacket::UnpackPayload(packet, holder);
    // A holder of 0 leaves the recorded one in place, while the delegate, the display and the user
    // list are still updated.
    if (holder != 0)
        SetControlHolder(0, holder);
    SetMayRequestControl(true);
    if (mDelegate)
        mDelegate->ControlChanged(*this);
    SetDisplayEnabled(HasControl(0));
    RefreshChatUsers();
}

void MQCollabController::HandleSessionStart(const MQCollabPacket& packet)
{
    if (!HasControl(0))
        return;
    std::uint64_t target = 0;
    // An empty payload leaves target at 0, which ServeScript takes as all admitted sessions. Text
    // that is not a session number drops the request, so a bad number never turns into a send to
    // all.
    if (!packet.GetPayload().empty() && !ParseSessionID(packet.GetPayload(), target))
        return;
    if (target != 0) {
        // The owner vouches for the session it names.
        std::lock_guard lock(mDataLock);
        mAdmittedSessions.insert(target);
    }
    ServeScript(target);
}
