// One collaboration packet: a short kind name, a destination code, opaque
// payload bytes, and on receipt the publisher's session id. The wire form
// is the name (length byte first), the destination byte, the payload's
// 32-bit big-endian length and the payload, then one byte that belongs to
// no field.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

class MQIStream;
class MQMemObject;
class MQOStream;

// The packet kinds. Senders and handlers compare names by equality.
namespace MQCollabKind {
inline constexpr const char* kJoinRequest = "joinReq";
inline constexpr const char* kRejoinRequest = "rjoinReq";
inline constexpr const char* kCancelJoin = "cnclJoin";
inline constexpr const char* kWelcome = "welcome";
inline constexpr const char* kDenied = "denied";
inline constexpr const char* kConnectionAck = "connAck";
inline constexpr const char* kTimeout = "timeout";
inline constexpr const char* kInvalid = "invalid";
inline constexpr const char* kUserAdd = "userAdd";
inline constexpr const char* kUserUpdate = "userUpd";
inline constexpr const char* kUserLost = "userLost";
inline constexpr const char* kChat = "chat";
inline constexpr const char* kDisconnect = "disconn";
inline constexpr const char* kControlChange = "ctlChg";
inline constexpr const char* kControlRequest = "ctlReq";
inline constexpr const char* kControlRelease = "ctlRel";
inline constexpr const char* kSessionEnd = "sessEnd";
inline constexpr const char* kSessionStart = "sessStrt";
inline constexpr const char* kFile = "file";
inline constexpr const char* kCommand = "command";
inline constexpr const char* kDocumentTitle = "docTitle";
inline constexpr const char* kRoomName = "roomName";
inline constexpr const char* kTestPlay = "testPlay";
inline constexpr const char* kStatus = "status";
inline constexpr const char* kBroadcast = "bcast";
inline constexpr const char* kBroadcastHost = "bcastHst";
inline constexpr const char* kBroadcastControl = "bcastCtl";
inline constexpr const char* kBroadcastMessage = "bcastMsg";
} // namespace MQCollabKind

// Destination codes: 1 everyone, 2 everyone else, 3 the listed receivers;
// 4 to 6 the same without counting as activity for the idle check.
namespace MQCollabDestination {
inline constexpr std::uint8_t kEveryone = 1;
inline constexpr std::uint8_t kOthers = 2;
inline constexpr std::uint8_t kReceivers = 3;
inline constexpr std::uint8_t kEveryoneQuietly = 4;
inline constexpr std::uint8_t kOthersQuietly = 5;
inline constexpr std::uint8_t kReceiversQuietly = 6;
} // namespace MQCollabDestination

namespace _internal {

// Stream buffers over a caller's byte range that never grow it: reading or
// writing past the range fails the stream.
class MQCollabPacketIBuffer : public std::streambuf {
public:
    MQCollabPacketIBuffer(const char* begin, const char* end);
    // Takes the next count bytes as they stand; false when fewer are left.
    bool Take(std::size_t count, std::string& bytes);
};

class MQCollabPacketOBuffer : public std::streambuf {
public:
    MQCollabPacketOBuffer(char* begin, char* end);
};

} // namespace _internal

class MQNetworkPacket {
public:
    MQNetworkPacket();
    MQNetworkPacket(std::string name, std::uint8_t destination);
    MQNetworkPacket(std::string name, std::string payload, std::uint8_t destination);
    MQNetworkPacket(std::string name, const MQMemObject& payload, std::uint8_t destination);

    // Copies and moves carry everything but the receiver list: a new packet
    // starts with none, an assigned one keeps its own.
    MQNetworkPacket(const MQNetworkPacket& other);
    MQNetworkPacket(MQNetworkPacket&& other) noexcept;
    MQNetworkPacket& operator=(const MQNetworkPacket& other);
    MQNetworkPacket& operator=(MQNetworkPacket&& other) noexcept;

    // Name, destination and payload; publisher and receivers take no part.
    bool operator==(const MQNetworkPacket& other) const;

    const std::string& GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    std::uint8_t GetDestination() const { return mDestination; }
    void SetDestination(std::uint8_t destination) { mDestination = destination; }
    const std::string& GetPayload() const { return mPayload; }
    void SetPayload(std::string payload) { mPayload = std::move(payload); }
    std::uint64_t GetPublisher() const { return mPublisher; }
    void SetPublisher(std::uint64_t publisher) { mPublisher = publisher; }
    const std::vector<std::uint64_t>& GetReceivers() const { return mReceivers; }
    std::vector<std::uint64_t>& GetReceivers() { return mReceivers; }
    void AddReceiver(std::uint64_t sessionId) { mReceivers.push_back(sessionId); }
    void SetReceivers(std::vector<std::uint64_t> receivers) { mReceivers = std::move(receivers); }

    // The wire form, n + p + 7 bytes for a name of n and a payload of p.
    static std::vector<char> Write(const MQNetworkPacket& packet);
    // Decodes the bytes but the last. Bytes that end before a declared
    // length give a packet named "invalid"; nothing past them is read.
    static MQNetworkPacket Read(const std::vector<char>& bytes);
    // Write's bytes without the last one.
    static std::string GetPacketAsString(const MQNetworkPacket& packet);
    // All of the string's bytes are packet bytes.
    static MQNetworkPacket ReadFromString(const std::string& bytes);

    // A payload of values in the data-stream encoding, in order and with no
    // framing: a string as its 32-bit length and bytes, a bool as 16 bits,
    // a session id as 8 bytes, most significant first.
    static void PackPayload(MQNetworkPacket& packet, const std::string& value);
    static void PackPayload(MQNetworkPacket& packet, const bool& value);
    static void PackPayload(MQNetworkPacket& packet, const std::uint64_t& value);
    static void PackPayload(MQNetworkPacket& packet, const std::string& first, const bool& second);
    static void PackPayload(MQNetworkPacket& packet, const std::string& first, const std::string& second);
    // Values past the payload's end keep what they held; a string longer
    // than what is left throws MQException.
    static void UnpackPayload(const MQNetworkPacket& packet, std::string& first, bool& second);
    static void UnpackPayload(const MQNetworkPacket& packet, std::string& first, std::string& second);
    static void UnpackPayload(const MQNetworkPacket& packet, std::uint64_t& value);
    static void UnpackPayload(const MQNetworkPacket& packet, bool& value);

private:
    static MQNetworkPacket ReadFrom(std::istream& in, _internal::MQCollabPacketIBuffer& buffer);
    static void WriteTo(std::ostream& out, const MQNetworkPacket& packet);

    std::string mName;
    std::uint8_t mDestination = 0;
    std::string mPayload;
    std::uint64_t mPublisher = 0;
    std::vector<std::uint64_t> mReceivers;
};

using MQCollabPacket = MQNetworkPacket;

// Session ids in payloads: 8 bytes, most significant first. Reading with
// fewer than 8 bytes left leaves the value as it was. (Named functions: the
// streams' own unsigned long operators write 32 bits.)
void WriteSessionID(MQOStream& stream, std::uint64_t value);
void ReadSessionID(MQIStream& stream, std::uint64_t& value);
