// Feeds arbitrary bytes, as a received event would carry them, to the
// packet decoder and to every payload reader. A decoded packet must encode
// back to the bytes it came from; a payload reader may raise MQException
// ("Corrupted file"); anything else is a fault.
#include "Common/Collaboration/MQNetworkPacket.h"
#include "Common/Foundation/MQException.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ReadPayloads(const MQCollabPacket& packet)
{
    std::string first;
    std::string second;
    bool flag = false;
    std::uint64_t id = 0;
    try {
        MQNetworkPacket::UnpackPayload(packet, first, flag);
    } catch (const MQException&) {
    }
    try {
        MQNetworkPacket::UnpackPayload(packet, first, second);
    } catch (const MQException&) {
    }
    MQNetworkPacket::UnpackPayload(packet, id);
    MQNetworkPacket::UnpackPayload(packet, flag);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly as long as the input, so that reading past it is caught.
    const std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    const MQCollabPacket packet = MQNetworkPacket::Read(bytes);
    if (packet.GetName() != "invalid" || packet.GetDestination() != 0 || !packet.GetPayload().empty()) {
        const std::vector<char> again = MQNetworkPacket::Write(packet);
        Check(again.size() <= bytes.size() + 1);
        Check(std::equal(again.begin(), again.end() - 1, bytes.begin()));
    }
    ReadPayloads(packet);

    const std::string text(bytes.begin(), bytes.end());
    const MQCollabPacket fromString = MQNetworkPacket::ReadFromString(text);
    if (fromString.GetName() != "invalid" || fromString.GetDestination() != 0)
        Check(MQNetworkPacket::GetPacketAsString(fromString) == text.substr(0, MQNetworkPacket::GetPacketAsString(fromString).size()));
    ReadPayloads(fromString);
    return 0;
}
