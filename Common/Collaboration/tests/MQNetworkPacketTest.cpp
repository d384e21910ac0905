/*
 * Fixes the byte format of collaboration packets and the rules for reading it back. A packet is
 * written to bytes or to a string and read again, while payloads have an encoding of their own
 * that is packed into and unpacked from a packet. Broken packet bytes give a packet named
 * "invalid", whereas a payload string with a length beyond the data throws. Two text helpers are
 * tested at the end.
 */
#include "Common/Collaboration/MQNetworkPacket.h"

#include "Common/Collaboration/MQCollabValues.h"
#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

namespace {

std::vector<char> Bytes(std::initializer_list<int> values)
{
    std::vector<char> bytes;
    for (int value : values)
        bytes.push_back(char(value));
    return bytes;
}

TEST(MQNetworkPacketTest, AChatPacketHasItsWireForm)
{
    const MQCollabPacket packet("chat", "hi", 1);
    // The layout is one byte for the name's length, the name, one byte for the destination, four
    // bytes for the payload's length with the highest first, the payload, and one closing byte.
    // Here that is 4, "chat", 1, 2, "hi", 0.
    const std::vector<char> expected =
        Bytes({0x04, 'c', 'h', 'a', 't', 0x01, 0x00, 0x00, 0x00, 0x02, 'h', 'i', 0x00});
    EXPECT_EQ(MQNetworkPacket::Write(packet), expected);

    const MQCollabPacket read = MQNetworkPacket::Read(expected);
    EXPECT_EQ(read.GetName(), "chat");
    EXPECT_EQ(read.GetDestination(), 1);
    EXPECT_EQ(read.GetPayload(), "hi");
    EXPECT_EQ(read.GetPublisher(), 0u);
    EXPECT_TRUE(read.GetReceivers().empty());
}

TEST(MQNetworkPacketTest, TheLastByteIsNoPartOfThePacket)
{
    // The explicit length of 3 keeps the leading zero byte, which would otherwise end the string
    // at once.
    const MQCollabPacket packet("command", std::string("\x00\x01\xff", 3), 2);
    std::vector<char> bytes = MQNetworkPacket::Write(packet);
    for (int last : {0x00, 0x7f, 0xff}) {
        bytes.back() = char(last);
        EXPECT_EQ(MQNetworkPacket::Read(bytes), packet) << last;
    }
    const std::string asString = MQNetworkPacket::GetPacketAsString(packet);
    EXPECT_EQ(asString, std::string(bytes.begin(), bytes.end() - 1));
    EXPECT_EQ(MQNetworkPacket::ReadFromString(asString), packet);
}

TEST(MQNetworkPacketTest, AnEmptyPayloadIsALengthOfZero)
{
    const MQCollabPacket packet("bcast", 4);
    const std::vector<char> bytes = MQNetworkPacket::Write(packet);
    // Beyond the five letters of the name there are seven bytes: 1 for its length, 1 for the
    // destination, 4 for the payload length and 1 at the end. The length field therefore starts at
    // index 7.
    ASSERT_EQ(bytes.size(), 5u + 7u);
    EXPECT_EQ(std::string(bytes.begin() + 7, bytes.begin() + 11), std::string(4, '\0'));
    EXPECT_EQ(MQNetworkPacket::Read(bytes), packet);
}

TEST(MQNetworkPacketTest, ShortOrBrokenBytesGiveAnInvalidPacket)
{
    const MQCollabPacket fresh;
    EXPECT_EQ(fresh.GetName(), "invalid");
    EXPECT_EQ(fresh.GetDestination(), 0);

    // Each vector is exactly as long as shown, so reading past it is caught.
    const std::vector<std::vector<char>> cases = {
        {},
        Bytes({0x00}),
        Bytes({0x04, 'c', 'h', 0x00}),
        Bytes({0x04, 'c', 'h', 'a', 't', 0x01, 0x00, 0x00, 0x00}),
        Bytes({0x04, 'c', 'h', 'a', 't', 0x01, 0x00, 0x00, 0x00, 0x03, 'h', 'i', 0x00}),
        Bytes({0x04, 'c', 'h', 'a', 't', 0x01, 0x7f, 0xff, 0xff, 0xff, 'h', 0x00}),
    };
    // Case 4 announces three payload bytes but has only "hi" before the closing byte, so it is
    // refused only if that byte is not counted. Case 5 announces 0x7fffffff bytes, where adding
    // the length to a 32-bit signed position would overflow.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const MQCollabPacket read = MQNetworkPacket::Read(cases[i]);
        EXPECT_EQ(read.GetName(), "invalid") << i;
        EXPECT_EQ(read.GetDestination(), 0) << i;
        EXPECT_TRUE(read.GetPayload().empty()) << i;
    }
    EXPECT_EQ(MQNetworkPacket::ReadFromString(std::string("\x05", 1)).GetName(), "invalid");
}

TEST(MQNetworkPacketTest, CopiesLeaveTheReceiversBehind)
{
    MQCollabPacket packet("welcome", "Anna", 3);
    packet.SetPublisher(42);
    packet.AddReceiver(7);
    packet.AddReceiver(9);

    const MQCollabPacket copy(packet);
    // Equality ignores receivers: the original has 7 and 9, the copy has none.
    EXPECT_EQ(copy, packet);
    EXPECT_EQ(copy.GetPublisher(), 42u);
    EXPECT_TRUE(copy.GetReceivers().empty());

    MQCollabPacket target("denied", 3);
    target.AddReceiver(5);
    target = packet;
    EXPECT_EQ(target.GetName(), "welcome");
    // Assignment takes over the other values but keeps the target's own receiver 5.
    EXPECT_EQ(target.GetReceivers(), std::vector<std::uint64_t>{5});

    MQCollabPacket moved(std::move(packet));
    EXPECT_TRUE(moved.GetReceivers().empty());
    EXPECT_EQ(moved.GetPayload(), "Anna");
}

TEST(MQNetworkPacketTest, PayloadsPackInTheStreamEncoding)
{
    struct Case {
        const char* name;
        std::function<void(MQCollabPacket&)> pack;
        std::string bytes;
    };
    // Strings carry a four-byte length, a bool takes two bytes and a session id eight, all with
    // the highest byte first. The literals are split before "abc" and the like because a hex
    // escape would swallow the letters a to f as further digits.
    const std::vector<Case> cases = {
        {"string", [](MQCollabPacket& p) { MQNetworkPacket::PackPayload(p, std::string("abc")); },
         std::string("\x00\x00\x00\x03" "abc", 7)},
        {"bool", [](MQCollabPacket& p) { MQNetworkPacket::PackPayload(p, true); }, std::string("\x00\x01", 2)},
        {"empty string and false",
         [](MQCollabPacket& p) { MQNetworkPacket::PackPayload(p, std::string(), false); }, std::string(6, '\0')},
        {"session id", [](MQCollabPacket& p) { MQNetworkPacket::PackPayload(p, std::uint64_t(1)); },
         std::string("\x00\x00\x00\x00\x00\x00\x00\x01", 8)},
        {"two strings",
         [](MQCollabPacket& p) { MQNetworkPacket::PackPayload(p, std::string("a"), std::string("bc")); },
         std::string("\x00\x00\x00\x01" "a" "\x00\x00\x00\x02" "bc", 11)},
    };
    for (const Case& c : cases) {
        // The old payload must vanish, since packing replaces it and does not append.
        MQCollabPacket packet("status", "old payload", 1);
        c.pack(packet);
        EXPECT_EQ(packet.GetPayload(), c.bytes) << c.name;
    }
}

TEST(MQNetworkPacketTest, UnpackingStopsAtThePayloadsEnd)
{
    MQCollabPacket packet("disconn", 2);
    MQNetworkPacket::PackPayload(packet, std::string("Anna"));
    std::string name;
    bool owner = true;
    // The payload is 4 + 4 = 8 bytes and the name uses them all, so the bool keeps its earlier
    // value.
    MQNetworkPacket::UnpackPayload(packet, name, owner);
    EXPECT_EQ(name, "Anna");
    EXPECT_TRUE(owner);

    const MQCollabPacket empty("disconn", 2);
    name = "kept";
    std::string second = "also kept";
    MQNetworkPacket::UnpackPayload(empty, name, second);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(second, "also kept");

    MQNetworkPacket::PackPayload(packet, std::string("Ben"), true);
    // Starting from false shows that the true below comes from the payload.
    owner = false;
    MQNetworkPacket::UnpackPayload(packet, name, owner);
    EXPECT_EQ(name, "Ben");
    EXPECT_TRUE(owner);

    // A session id is read only when all 8 bytes are there.
    std::uint64_t id = 99;
    MQNetworkPacket::UnpackPayload(MQCollabPacket("ctlChg", std::string("\x00\x00\x00\x01", 4), 2), id);
    EXPECT_EQ(id, 99u);
    MQNetworkPacket::UnpackPayload(MQCollabPacket("ctlChg", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), 2), id);
    EXPECT_EQ(id, 0x0102030405060708u);

    // A string longer than what is left is a broken payload.
    EXPECT_THROW(MQNetworkPacket::UnpackPayload(MQCollabPacket("chat", std::string("\x00\x00\x00\x09" "ab", 6), 1),
                                                name, second),
                 MQException);
}

TEST(MQCollabTextTest, RemoveExtensionCutsAtTheLastDot)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Pilot.mqx", "Pilot"}, {"a.b.c", "a.b"}, {".mqx", ""}, {"Pilot", "Pilot"}, {"", ""}};
    // In ".mqx" the last dot is at index 0, so nothing remains, while a name without a dot is
    // returned whole.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(RemoveExtension(name), expected) << name;
}

TEST(MQCollabTextTest, FormatStdStringHoldsExactlyTheText)
{
    std::string result = "something longer before";
    FormatStdString(result, "%s-%s-%s", "a", "b", "c");
    EXPECT_EQ(result, "a-b-c");
    // The size shows that neither the terminating null nor a rest of the longer old text is
    // counted.
    EXPECT_EQ(result.size(), 5u);
    FormatStdString(result, "%d of %s", 3, "four");
    EXPECT_EQ(result, "3 of four");
}

} // namespace
