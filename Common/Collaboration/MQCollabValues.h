// The small values the collaboration code passes around: the server to
// connect to, what the session sheet fills in, one user of a room, and the
// interface through which packets reach their handler.
#pragma once

#include "Common/Collaboration/MQNetworkPacket.h"

#include <cstdint>
#include <memory>
#include <string>

class MQFileSpec;

// The CA certificate bytes (PEM) a connection trusts; the bytes are the
// caller's. Length 0: none given.
struct MQCollabCertificate {
    const char* data = nullptr;
    std::uint32_t length = 0;
};

class MQNetworkIPAddress {
public:
    MQNetworkIPAddress() = default;
    MQNetworkIPAddress(std::string host, std::int32_t port);
    // Takes the record over; the caller's pointer is cleared.
    MQNetworkIPAddress(std::unique_ptr<MQCollabCertificate>& certificate, std::string host, std::int32_t port);
    // Four numbers joined by "." as the host.
    MQNetworkIPAddress(int a, int b, int c, int d, std::int32_t port);
    MQNetworkIPAddress(const MQNetworkIPAddress&) = delete;
    MQNetworkIPAddress& operator=(const MQNetworkIPAddress&) = delete;
    // Exchanges host and certificate with the source and takes its port,
    // leaving 0 there.
    MQNetworkIPAddress& operator=(MQNetworkIPAddress&& other) noexcept;

    const std::string& GetHost() const { return mHost; }
    std::int32_t GetPort() const { return mPort; }
    const MQCollabCertificate* GetCertificate() const { return mCertificate.get(); }

private:
    std::string mHost;
    std::int32_t mPort = 0;
    std::unique_ptr<MQCollabCertificate> mCertificate;
};

struct MQCollabSessionRequest {
    enum Action : std::int32_t { kNothing = 0, kHost = 1, kJoin = 2 };

    MQNetworkIPAddress address;
    std::string userName;
    std::string roomID;
    std::shared_ptr<MQFileSpec> fileSpec;
    std::int32_t action = kNothing;
};

struct MQCollabUser {
    MQCollabUser(std::uint64_t id, std::string userName, bool control)
        : sessionId(id), name(std::move(userName)), hasControl(control)
    {
    }
    MQCollabUser(const MQCollabUser&) = default;
    MQCollabUser& operator=(const MQCollabUser&) = default;
    MQCollabUser& operator=(MQCollabUser&& other) noexcept
    {
        sessionId = other.sessionId;
        hasControl = other.hasControl;
        name = std::move(other.name);
        other.name.clear();
        return *this;
    }

    std::uint64_t sessionId = 0;
    std::string name;
    bool hasControl = false;
};

// The receiver of packets. ReceivedPacket takes the packets this program's
// own parts build (the client's "roomName" and "bcast"); HandleIncomingPacket
// takes packets from the network and answers whether one counts as
// activity. A handler that takes no network packets answers false.
class MQCollabPacketHandler {
public:
    MQCollabPacketHandler() = default;
    MQCollabPacketHandler(const MQCollabPacketHandler&) = delete;
    MQCollabPacketHandler& operator=(const MQCollabPacketHandler&) = delete;
    virtual ~MQCollabPacketHandler();

    virtual void ReceivedPacket(const MQCollabPacket& packet) = 0;
    virtual bool HandleIncomingPacket(const MQCollabPacket& packet);
};

// The printf form of one to three values, exactly as long as the text.
void FormatStdString(std::string& result, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The name without its last "." and what follows it.
std::string RemoveExtension(const std::string& name);
