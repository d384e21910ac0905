// The router the collaboration tests run against, checked at its wire.
#include "tests/support/MQTestWampRouter.h"

#include <msgpack.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using mqtest::MQTestRawSocketClient;
using mqtest::MQTestWampRouter;

// Puts the four-byte RawSocket header before a packed message: type byte 0 for an ordinary
// message, then the length in 24 bits, high byte first. A message of 300 bytes (0x12C) gets the
// header 00 00 01 2C. The length must stay below 2^24, as higher bits would be cut off.
std::string Frame(const msgpack::sbuffer& message)
{
    std::string frame(4, '\0');
    frame[1] = char((message.size() >> 16) & 0xFF);
    frame[2] = char((message.size() >> 8) & 0xFF);
    frame[3] = char(message.size() & 0xFF);
    return frame + std::string(message.data(), message.size());
}

// Packs [1, realm, {}], the HELLO that opens a session. The details map is empty, so the client
// announces no roles.
std::string Hello(const std::string& realm)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pack(buffer);
    pack.pack_array(3);
    pack.pack(1);
    pack.pack(realm);
    pack.pack_map(0);
    return Frame(buffer);
}

// Reads one frame and returns its message.
std::optional<msgpack::object_handle> ReadMessage(MQTestRawSocketClient& client)
{
    const auto header = client.Receive(4);
    if (!header)
        return std::nullopt;
    // Each byte goes through uint8_t first, because a plain char may be signed and 0xC8 would then
    // widen to a negative number. The bytes 00 00 01 2C give 0 + 256 + 44 = 300. The type byte is
    // not looked at.
    const std::size_t length = (std::size_t(std::uint8_t((*header)[1])) << 16) |
                               (std::size_t(std::uint8_t((*header)[2])) << 8) | std::uint8_t((*header)[3]);
    const auto body = client.Receive(length);
    if (!body)
        return std::nullopt;
    // The handle owns the memory behind the unpacked object, so callers keep it in a local for as
    // long as they read fields from it.
    return msgpack::unpack(body->data(), body->size());
}

// The length 4 is given because the literal holds zero bytes, at which a plain conversion would
// stop after two characters. In the second byte, the high half F offers frames up to 2^(9+15) =
// 2^24 bytes and the low half 2 selects MessagePack.
const std::string kHandshake("\x7F\xF2\x00\x00", 4);

TEST(MQTestWampRouterTest, TheRawSocketHandshakeTakesMessagePackOnly)
{
    MQTestWampRouter router;
    {
        MQTestRawSocketClient client(router.Port());
        client.Send(kHandshake);
        // Acceptance has the same four bytes as the request, so the constant serves for both
        // directions.
        EXPECT_EQ(client.Receive(4), kHandshake);
    }
    {
        // JSON: refused as an unsupported serialiser, then the end.
        MQTestRawSocketClient client(router.Port());
        client.Send(std::string("\x7F\xF1\x00\x00", 4));
        EXPECT_EQ(client.Receive(4), std::string("\x7F\x10\x00\x00", 4));
        // One more byte is asked for and none comes, which tells a closed connection from a mere
        // refusal.
        EXPECT_EQ(client.Receive(1), std::nullopt);
    }
}

TEST(MQTestWampRouterTest, APingIsAnsweredAndAnOversizedFrameEndsTheConnection)
{
    MQTestWampRouter router;
    MQTestRawSocketClient client(router.Port());
    client.Send(kHandshake);
    ASSERT_EQ(client.Receive(4), kHandshake);
    // Type 1 is a ping and type 2 the pong, which must carry the same payload back. The literal is
    // split before "abc" because a, b and c are hex digits and would otherwise be read as part of
    // the \x03 escape.
    client.Send(std::string("\x01\x00\x00\x03" "abc", 7));
    EXPECT_EQ(client.Receive(7), std::string("\x02\x00\x00\x03" "abc", 7));
    // A length over 2^24 written as 32 bits spills into the type byte.
    client.Send(std::string("\x10\x00\x00\x05", 4));
    // Only a header was sent, with none of its 5 bytes of body, so the router has to end the
    // connection on the header alone.
    EXPECT_EQ(client.Receive(1), std::nullopt);
}

TEST(MQTestWampRouterTest, HelloJoinsRealmOneOnlyWithAFreshID)
{
    MQTestWampRouter router;
    std::set<std::uint64_t> ids;
    // Each pass opens a new connection and so a new session, which gives three IDs to compare.
    for (int i = 0; i < 3; ++i) {
        MQTestRawSocketClient client(router.Port());
        client.Send(kHandshake);
        ASSERT_EQ(client.Receive(4), kHandshake);
        client.Send(Hello("realm1"));
        const auto welcome = ReadMessage(client);
        ASSERT_TRUE(welcome);
        const msgpack::object& message = welcome->get();
        // WELCOME is [2, session ID, details], so the ID is at index 1 and the details at index 2.
        ASSERT_EQ(message.via.array.ptr[0].as<int>(), 2);
        const auto id = message.via.array.ptr[1].as<std::uint64_t>();
        EXPECT_GE(id, 1u);
        // WAMP IDs lie between 1 and 2^53, the range in which a double still holds every whole
        // number exactly.
        EXPECT_LE(id, std::uint64_t(1) << 53);
        ids.insert(id);
        // The nested values still point into the memory that welcome owns. A missing key makes
        // at() throw, which fails the test as a false flag would.
        const auto details = message.via.array.ptr[2].as<std::map<std::string, msgpack::object>>();
        const auto roles = details.at("roles").as<std::map<std::string, msgpack::object>>();
        const auto broker = roles.at("broker").as<std::map<std::string, msgpack::object>>();
        const auto features = broker.at("features").as<std::map<std::string, bool>>();
        EXPECT_TRUE(features.at("publisher_identification"));
        EXPECT_TRUE(features.at("publisher_exclusion"));
        EXPECT_TRUE(features.at("subscriber_blackwhite_listing"));
    }
    // A set drops duplicates, so a size of 3 means no ID came twice.
    EXPECT_EQ(ids.size(), 3u);

    MQTestRawSocketClient stranger(router.Port());
    stranger.Send(kHandshake);
    ASSERT_EQ(stranger.Receive(4), kHandshake);
    stranger.Send(Hello("realm2"));
    const auto abort = ReadMessage(stranger);
    ASSERT_TRUE(abort);
    // ABORT is [3, details, reason]: the refusal comes as a message in place of WELCOME, with the
    // reason at index 2.
    EXPECT_EQ(abort->get().via.array.ptr[0].as<int>(), 3);
    EXPECT_EQ(abort->get().via.array.ptr[2].as<std::string>(), "wamp.error.no_such_realm");
}

// One raw session through the whole protocol: exact subscriptions, the
// acknowledgement only when asked, the procedures and the goodbye.
TEST(MQTestWampRouterTest, ARawSessionSeesTheBrokerAndDealerRules)
{
    MQTestWampRouter router;
    MQTestRawSocketClient client(router.Port());
    client.Send(kHandshake);
    ASSERT_EQ(client.Receive(4), kHandshake);
    client.Send(Hello("realm1"));
    ASSERT_TRUE(ReadMessage(client));

    // Packs one message through the given function and sends it as a single frame. The function
    // must pack exactly as many items as its array header announces.
    const auto send = [&](const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& pack) {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> packer(buffer);
        pack(packer);
        client.Send(Frame(buffer));
    };
    const auto code = [](const msgpack::object_handle& handle) { return handle.get().via.array.ptr[0].as<int>(); };

    // SUBSCRIBE is [32, request, options, topic]. Empty options leave the matching at exact, which
    // the two neighbouring topics below rely on.
    send([](auto& p) {
        p.pack_array(4);
        p.pack(32);
        p.pack(1);
        p.pack_map(0);
        p.pack(std::string("room.a"));
    });
    const auto subscribed = ReadMessage(client);
    ASSERT_TRUE(subscribed);
    EXPECT_EQ(code(*subscribed), 33);

    // Sends [16, request, options, topic, arguments]. exclude_me is false so that this one client,
    // being the publisher, also gets its own event. The map header must equal the number of pairs
    // that follow: 2 with acknowledge, 1 without.
    const auto publish = [&](const std::string& topic, bool acknowledge) {
        send([&](auto& p) {
            p.pack_array(5);
            p.pack(16);
            p.pack(2);
            p.pack_map(acknowledge ? 2 : 1);
            p.pack(std::string("exclude_me"));
            p.pack(false);
            if (acknowledge) {
                p.pack(std::string("acknowledge"));
                p.pack(true);
            }
            p.pack(topic);
            p.pack_array(1);
            p.pack(std::string("x"));
        });
    };
    // Not subscribed, not acknowledged: nothing comes back before the
    // answer to the call that follows.
    publish("room.a.b", false);
    // One topic is longer than the subscribed "room.a" and one is shorter, so prefix matching in
    // either direction would show up as an event.
    publish("room", false);
    send([](auto& p) {
        p.pack_array(4);
        p.pack(48);
        p.pack(3);
        p.pack_map(0);
        p.pack(std::string("com.marrowquill.collab.nothing"));
    });
    // This must be the very next message. A stray event or acknowledgement from the two
    // publications would arrive first and fail the code check.
    const auto error = ReadMessage(client);
    ASSERT_TRUE(error);
    // ERROR is [8, request type, request, details, error], which puts the error name at index 4.
    EXPECT_EQ(code(*error), 8);
    EXPECT_EQ(error->get().via.array.ptr[4].as<std::string>(), "wamp.error.no_such_procedure");

    publish("room.a", true);
    // The reads fix the order: the event comes before the acknowledgement of the same publication.
    const auto event = ReadMessage(client);
    ASSERT_TRUE(event);
    // EVENT is [36, subscription, publication, details, arguments], and a disclosed publisher
    // would stand in the details at index 3.
    EXPECT_EQ(code(*event), 36);
    EXPECT_EQ(event->get().via.array.ptr[3].via.map.size, 0u) << "no publisher without disclose_me";
    const auto published = ReadMessage(client);
    ASSERT_TRUE(published);
    EXPECT_EQ(code(*published), 17);

    send([](auto& p) {
        p.pack_array(4);
        p.pack(48);
        p.pack(4);
        p.pack_map(0);
        p.pack(std::string("com.marrowquill.collab.still_there"));
    });
    const auto result = ReadMessage(client);
    ASSERT_TRUE(result);
    EXPECT_EQ(code(*result), 50);
    // RESULT is [50, request, details, arguments], so this reads the first argument.
    EXPECT_TRUE(result->get().via.array.ptr[3].via.array.ptr[0].as<bool>());

    send([](auto& p) {
        p.pack_array(3);
        p.pack(6);
        p.pack_map(0);
        p.pack(std::string("wamp.error.close_realm"));
    });
    const auto goodbye = ReadMessage(client);
    ASSERT_TRUE(goodbye);
    EXPECT_EQ(code(*goodbye), 6);
    EXPECT_EQ(goodbye->get().via.array.ptr[2].as<std::string>(), "wamp.close.goodbye_and_out");
    EXPECT_EQ(router.GoodbyeReasons(), std::vector<std::string>{"wamp.error.close_realm"});
    // The router records all three publications, including the two that no subscriber received.
    ASSERT_EQ(router.Publications().size(), 3u);
    EXPECT_EQ(router.Publications()[0].excludeMe, false);
    EXPECT_FALSE(router.Publications()[0].discloseMe);
}

// The leaf the router serves chains to the run's authority, names its
// host and address, and reaches a client as PEM files.
TEST(MQTestCertificateTest, ALeafChainsToTheRunsAuthorityForItsNames)
{
    const mqtest::TestCertificate& authority = MQTestWampRouter::Authority();
    // Addresses are compared, not contents: both calls must give the one shared object.
    EXPECT_EQ(&authority, &mqtest::TestCertificate::RunAuthority());
    const mqtest::TestCertificate leaf = authority.Issue({"localhost"}, {"127.0.0.1"});
    const auto files = mqtest::TestCertificate::WriteFiles(authority, leaf);
    // The mask keeps only the group and other bits, so the key file may have any owner permissions
    // but nothing for anyone else.
    EXPECT_EQ(std::filesystem::status(files->key).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    // Checks the written certificate against a store that holds just the given authority. No
    // intermediates are passed, so the leaf must chain to it directly. A null host or address
    // leaves out that check, which lets each name be tested by itself.
    const auto verify = [&](const std::string& caFile, const char* host, const char* address) {
        X509_STORE* store = X509_STORE_new();
        X509_STORE_load_file(store, caFile.c_str());
        BIO* in = BIO_new_file(files->certificate.c_str(), "r");
        X509* certificate = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
        BIO_free(in);
        X509_STORE_CTX* context = X509_STORE_CTX_new();
        X509_STORE_CTX_init(context, store, certificate, nullptr);
        X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context);
        if (host)
            X509_VERIFY_PARAM_set1_host(param, host, 0);
        if (address)
            X509_VERIFY_PARAM_set1_ip_asc(param, address);
        // The call can also return a negative value on an error, so only 1 counts as verified.
        const bool ok = X509_verify_cert(context) == 1;
        // The context goes first because it still refers to the certificate and the store.
        X509_STORE_CTX_free(context);
        X509_free(certificate);
        X509_STORE_free(store);
        return ok;
    };
    EXPECT_TRUE(verify(files->authority, "localhost", nullptr));
    EXPECT_TRUE(verify(files->authority, nullptr, "127.0.0.1"));
    EXPECT_FALSE(verify(files->authority, "other.invalid", nullptr));
    EXPECT_FALSE(verify(files->authority, nullptr, "10.0.0.1"));

    const mqtest::TestCertificate stranger = mqtest::TestCertificate::MakeAuthority();
    const auto strangerFiles = mqtest::TestCertificate::WriteFiles(stranger, leaf);
    // The leaf and the host are the ones that passed above, so only the different authority can
    // make this fail.
    EXPECT_FALSE(verify(strangerFiles->authority, "localhost", nullptr));
}

} // namespace
