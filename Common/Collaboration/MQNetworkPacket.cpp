/*
 * Turns collaboration packets into bytes and back, and values into payloads. WriteTo and ReadFrom
 * hold the one layout; Write and Read add and drop a last byte around it, while GetPacketAsString
 * and ReadFromString work without one. Both readers run over a buffer fixed to the caller's bytes,
 * so input that is cut short ends in a packet of kind kInvalid. The PackPayload and UnpackPayload
 * overloads go through Pack and Unpack, and the two sides must name their values in the same
 * order.
 */
#include "Common/Collaboration/MQNetworkPacket.h"

#include "Common/Foundation/MQByteOrder.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

#include <cassert>
#include <istream>
#include <ostream>
#include <sstream>

namespace _internal {

// The get area is the caller's own memory, not a copy, so the bytes must outlive the buffer. The
// base class has no way to refill it, so a read at the end gives end of file.
MQCollabPacketIBuffer::MQCollabPacketIBuffer(const char* begin, const char* end)
{
    char* first = const_cast<char*>(begin);
    setg(first, first, const_cast<char*>(end));
}

bool MQCollabPacketIBuffer::Take(std::size_t count, std::string& bytes)
{
    // Checked before anything changes: on false both the read position and the string are as they
    // were.
    if (std::size_t(egptr() - gptr()) < count)
        return false;
    bytes.assign(gptr(), count);
    gbump(int(count));
    return true;
}

// With no overflow handler, a write past the end is refused and sets the stream's error state.
MQCollabPacketOBuffer::MQCollabPacketOBuffer(char* begin, char* end) { setp(begin, end); }

} // namespace _internal

// The name doubles as the failure result: ReadFrom returns a packet left in this state when it
// gives up.
MQNetworkPacket::MQNetworkPacket() : mName(MQCollabKind::kInvalid) {}

MQNetworkPacket::MQNetworkPacket(std::string name, std::uint8_t destination)
    : mName(std::move(name)), mDestination(destination)
{
}

MQNetworkPacket::MQNetworkPacket(std::string name, std::string payload, std::uint8_t destination)
    : mName(std::move(name)), mDestination(destination), mPayload(std::move(payload))
{
}

// A block without data has a null pointer, from which a string must not be built, so it becomes an
// empty payload.
MQNetworkPacket::MQNetworkPacket(std::string name, const MQMemObject& payload, std::uint8_t destination)
    : mName(std::move(name)), mDestination(destination),
      mPayload(payload.GetDataConst() ? std::string(payload.GetDataConst(), std::size_t(payload.GetLength()))
                                      : std::string())
{
}

// Written out because the default would copy mReceivers as well. A new field has to be added by
// hand here, in the move constructor and in both assignments.
MQNetworkPacket::MQNetworkPacket(const MQNetworkPacket& other)
    : mName(other.mName), mDestination(other.mDestination), mPayload(other.mPayload), mPublisher(other.mPublisher)
{
}

MQNetworkPacket::MQNetworkPacket(MQNetworkPacket&& other) noexcept
    : mName(std::move(other.mName)), mDestination(other.mDestination), mPayload(std::move(other.mPayload)),
      mPublisher(other.mPublisher)
{
}

MQNetworkPacket& MQNetworkPacket::operator=(const MQNetworkPacket& other)
{
    mName = other.mName;
    mDestination = other.mDestination;
    mPayload = other.mPayload;
    mPublisher = other.mPublisher;
    return *this;
}

MQNetworkPacket& MQNetworkPacket::operator=(MQNetworkPacket&& other) noexcept
{
    mName = std::move(other.mName);
    mDestination = other.mDestination;
    mPayload = std::move(other.mPayload);
    mPublisher = other.mPublisher;
    return *this;
}

bool MQNetworkPacket::operator==(const MQNetworkPacket& other) const
{
    return mName == other.mName && mDestination == other.mDestination && mPayload == other.mPayload;
}

// For the name "chat" and a payload of 3 bytes this writes 4, the name, the destination, 0 0 0 3
// and the payload: 13 bytes, to which Write adds its last one for 14.
void MQNetworkPacket::WriteTo(std::ostream& out, const MQNetworkPacket& packet)
{
    // A name is at most 255 bytes: the kinds are all short.
    assert(packet.mName.size() <= 255);
    out.put(char(static_cast<unsigned char>(packet.mName.size())));
    out.write(packet.mName.data(), std::streamsize(packet.mName.size()));
    out.put(char(packet.mDestination));
    unsigned char length[4];
    MQByteOrder::PutBig32(length, std::uint32_t(packet.mPayload.size()));
    out.write(reinterpret_cast<const char*>(length), 4);
    out.write(packet.mPayload.data(), std::streamsize(packet.mPayload.size()));
}

// The buffer must be the one the stream reads from, because the payload is taken from it directly
// at the stream's position. The fields are set at the very end, so a failed read does not give a
// half-filled packet.
MQNetworkPacket MQNetworkPacket::ReadFrom(std::istream& in, _internal::MQCollabPacketIBuffer& buffer)
{
    MQNetworkPacket packet;
    // in_avail may answer a negative number, which would turn into a huge unsigned count, so it
    // becomes 0.
    const auto available = [&in]() { return std::uint64_t(in.rdbuf()->in_avail() < 0 ? 0 : in.rdbuf()->in_avail()); };
    const int nameLength = in.get();
    // After the name come 5 fixed bytes, the destination and the payload length. A name of 4 thus
    // needs 9 more bytes here.
    if (nameLength == std::istream::traits_type::eof() || available() < std::uint64_t(nameLength) + 5)
        return packet;
    std::string name(std::size_t(nameLength), '\0');
    in.read(name.data(), nameLength);
    const int destination = in.get();
    unsigned char length[4];
    in.read(reinterpret_cast<char*>(length), 4);
    if (!in)
        return packet;
    const std::uint32_t payloadLength = MQByteOrder::GetBig32(length);
    // A declared length beyond the bytes given is a broken packet, not a
    // reason to read (or allocate) past them.
    if (available() < payloadLength)
        return packet;
    // The payload is taken from the buffer as it stands: a script is copied
    // once, not cleared and then read.
    std::string payload;
    if (!buffer.Take(payloadLength, payload))
        return packet;
    packet.mName = std::move(name);
    packet.mDestination = std::uint8_t(destination);
    packet.mPayload = std::move(payload);
    return packet;
}

std::vector<char> MQNetworkPacket::Write(const MQNetworkPacket& packet)
{
    // Besides name and payload there are 7 bytes: name length 1, destination 1, payload length 4,
    // and the last byte. The buffer below ends one short, so that last byte stays 0.
    std::vector<char> bytes(packet.mName.size() + packet.mPayload.size() + 7, '\0');
    _internal::MQCollabPacketOBuffer buffer(bytes.data(), bytes.data() + bytes.size() - 1);
    std::ostream out(&buffer);
    WriteTo(out, packet);
    out.flush();
    return bytes;
}

MQNetworkPacket MQNetworkPacket::Read(const std::vector<char>& bytes)
{
    // Without this the end pointer below would lie before the start. A single byte passes, gives
    // an empty range and so an invalid packet.
    if (bytes.empty())
        return MQNetworkPacket();
    _internal::MQCollabPacketIBuffer buffer(bytes.data(), bytes.data() + bytes.size() - 1);
    std::istream in(&buffer);
    return ReadFrom(in, buffer);
}

std::string MQNetworkPacket::GetPacketAsString(const MQNetworkPacket& packet)
{
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    WriteTo(stream, packet);
#ifndef NDEBUG
    // The same fields packed by hand: the two packings must agree.
    std::string packed(1, char(static_cast<unsigned char>(packet.mName.size())));
    packed += packet.mName;
    packed += char(packet.mDestination);
    unsigned char length[4];
    MQByteOrder::PutBig32(length, std::uint32_t(packet.mPayload.size()));
    packed.append(reinterpret_cast<const char*>(length), 4);
    packed += packet.mPayload;
    assert(packed == stream.str());
#endif
    return stream.str();
}

// Nothing is cut off here, so Write's output belongs in Read instead. An empty string gives an
// invalid packet.
MQNetworkPacket MQNetworkPacket::ReadFromString(const std::string& bytes)
{
    _internal::MQCollabPacketIBuffer buffer(bytes.data(), bytes.data() + bytes.size());
    std::istream in(&buffer);
    return ReadFrom(in, buffer);
}

void WriteSessionID(MQOStream& stream, std::uint64_t value)
{
    unsigned char bytes[8];
    // Shifts of 56, 48 and so on down to 0 make the result independent of the machine's byte
    // order: 0x0102 becomes six zero bytes, then 1 and 2.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (56 - 8 * i));
    stream.WriteBytes(bytes, 8);
}

void ReadSessionID(MQIStream& stream, std::uint64_t& value)
{
    // Only a whole id: a shorter rest would run past the payload.
    if (stream.GetLength() - stream.GetPosition() < 8)
        return;
    unsigned char bytes[8];
    if (stream.ReadBytes(bytes, 8) != 8)
        return;
    std::uint64_t result = 0;
    for (unsigned char byte : bytes)
        result = (result << 8) | byte;
    // Set after all 8 bytes are in, so a failed read leaves the caller's value alone.
    value = result;
}

namespace {

// Replaces the whole payload: packing twice keeps the second value, it does not append. The inner
// scope ends the stream before the block's bytes are taken.
template <class Writer> void Pack(MQNetworkPacket& packet, Writer write)
{
    MQMemObject block(0, 256);
    {
        MQOStream stream(block);
        write(stream);
    }
    packet.SetPayload(block.GetDataConst() ? std::string(block.GetDataConst(), std::size_t(block.GetLength()))
                                           : std::string());
}

template <class Reader> void Unpack(const MQNetworkPacket& packet, Reader read)
{
    MQMemObject block(0, 256);
    const std::string& payload = packet.GetPayload();
    block.Write(payload.data(), std::int32_t(payload.size()));
    MQIStream stream(block);
    // Writing the payload and reading it use the same block, so reading has to begin from the
    // start again.
    stream.Rewind();
    read(stream);
}

} // namespace

// Pass a std::string, not a literal: a char pointer converts to bool first and would pick the
// overload below.
void MQNetworkPacket::PackPayload(MQNetworkPacket& packet, const std::string& value)
{
    Pack(packet, [&](MQOStream& out) { out.WriteString(value); });
}

void MQNetworkPacket::PackPayload(MQNetworkPacket& packet, const bool& value)
{
    Pack(packet, [&](MQOStream& out) { out << value; });
}

// The argument's type picks the encoding, so a plain int is ambiguous between this and the bool
// overload.
void MQNetworkPacket::PackPayload(MQNetworkPacket& packet, const std::uint64_t& value)
{
    Pack(packet, [&](MQOStream& out) { WriteSessionID(out, value); });
}

void MQNetworkPacket::PackPayload(MQNetworkPacket& packet, const std::string& first, const bool& second)
{
    Pack(packet, [&](MQOStream& out) {
        out.WriteString(first);
        out << second;
    });
}

void MQNetworkPacket::PackPayload(MQNetworkPacket& packet, const std::string& first, const std::string& second)
{
    Pack(packet, [&](MQOStream& out) {
        out.WriteString(first);
        out.WriteString(second);
    });
}

void MQNetworkPacket::UnpackPayload(const MQNetworkPacket& packet, std::string& first, bool& second)
{
    Unpack(packet, [&](MQIStream& in) {
        in.ReadString(first);
        in >> second;
    });
}

void MQNetworkPacket::UnpackPayload(const MQNetworkPacket& packet, std::string& first, std::string& second)
{
    Unpack(packet, [&](MQIStream& in) {
        in.ReadString(first);
        in.ReadString(second);
    });
}

// A short payload is not reported, so the caller should give the value a meaningful start.
void MQNetworkPacket::UnpackPayload(const MQNetworkPacket& packet, std::uint64_t& value)
{
    Unpack(packet, [&](MQIStream& in) { ReadSessionID(in, value); });
}

void MQNetworkPacket::UnpackPayload(const MQNetworkPacket& packet, bool& value)
{
    Unpack(packet, [&](MQIStream& in) { in >> value; });
}
