/*
 * Runs both ends of a connection inside one process, over a Unix socket pair, to check the XPC
 * wrappers. Plain tests cover dictionary values and reference counts; those built on the
 * ConnectionPair fixture cover sending, replies, peer loss and overload. Messages leave through a
 * borrowed wrapper on one end and reach an event handler on the other, which stores them in a
 * shared holder the test body waits on. Handlers may outlast the body, so they capture that holder
 * by shared_ptr, and they are set before the sends whose results they collect.
 */
#include "helper/XPCConnection.h"
#include "helper/XPCDictionary.h"
#include "helper/XPCObject.h"

#include "helper/tests/HelperTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/socket.h>
#include <type_traits>
#include <unistd.h>

namespace {

static_assert(!std::is_copy_constructible_v<XPCConnection>, "connections are moved, never copied");
// Together with the assertion above, this makes handing a connection on a step that cannot fail
// halfway.
static_assert(std::is_nothrow_move_constructible_v<XPCConnection>);

TEST(XPCDictionary, EveryValueTypeRoundTripsThroughTheWire)
{
    XPCObject inner = XPCObject::XPCDictionary();
    XPCDictionary::SetStringValue(inner, "who", "INT. HOUSE");
    // The lambdas capture nothing, which is what lets them convert to plain function pointers; the
    // nested dictionary therefore comes in as a parameter.
    struct Case {
        const char* name;
        void (*set)(const XPCObject& d, const XPCObject& inner);
        void (*check)(const XPCObject& d);
    } cases[] = {
        {"string", [](const XPCObject& d, const XPCObject&) { XPCDictionary::SetStringValue(d, "k", "Save As PDF"); },
         [](const XPCObject& d) { EXPECT_EQ(XPCDictionary::GetStringValue(d, "k"), "Save As PDF"); }},
        {"string cut at zero byte",
         [](const XPCObject& d, const XPCObject&) { XPCDictionary::SetStringValue(d, "k", std::string("ab\0c", 4)); },
         [](const XPCObject& d) { EXPECT_EQ(XPCDictionary::GetStringValue(d, "k"), "ab"); }},
        {"int64", [](const XPCObject& d, const XPCObject&) { XPCDictionary::SetInt64(d, "k", INT64_MIN); },
         [](const XPCObject& d) { EXPECT_EQ(XPCDictionary::GetInt64(d, "k"), INT64_MIN); }},
        {"nested dictionary",
         [](const XPCObject& d, const XPCObject& in) { XPCDictionary::SetObjectValue(d, "k", in); },
         [](const XPCObject& d) {
             EXPECT_EQ(XPCDictionary::GetStringValue(XPCDictionary::GetObjectValue(d, "k"), "who"), "INT. HOUSE");
         }},
        {"empty object removes",
         [](const XPCObject& d, const XPCObject&) {
             XPCDictionary::SetInt64(d, "k", 1);
             XPCDictionary::SetObjectValue(d, "k", XPCObject());
         },
         [](const XPCObject& d) { EXPECT_EQ(XPCDictionary::GetObjectValue(d, "k").Get(), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pair[2];
        // A fresh pair for each case, so no event of an earlier case can be taken for this one's
        // message.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        XPCObject sender(MQXPCConnectionCreate(MQXPCChannel::CreateOverDescriptor(pair[0], false)));
        XPCObject receiver(MQXPCConnectionCreate(MQXPCChannel::CreateOverDescriptor(pair[1], false)));
        // Shared with the handler, which may outlive this iteration.
        struct Received {
            // Guards object, which the handler writes and the test body reads.
            std::mutex mutex;
            std::condition_variable arrived;
            XPCObject object;
        };
        auto got = std::make_shared<Received>();
        XPCConnection::XPCRetainedConnection(receiver.Get())->SetEventHandler([got](MQXPCRawObject event) {
            // Loss of the peer also arrives here as an event; storing it would put an error object
            // where the message belongs.
            if (MQXPCIsError(event))
                return;
            std::lock_guard<std::mutex> lock(got->mutex);
            // Takes a reference of its own, so the message stays alive after the handler has
            // returned.
            got->object = XPCObject::XPCRetained(event);
            got->arrived.notify_all();
        });
        XPCObject message = XPCObject::XPCDictionary();
        c.set(message, inner);
        // The same check runs before sending and after arrival: a failure here lies in the setter
        // or getter, one that shows only below lies in the transport.
        c.check(message);
        XPCConnection::XPCRetainedConnection(sender.Get())->SendMessage(message);
        std::unique_lock<std::mutex> lock(got->mutex);
        // The predicate covers a message that came before the wait began as well as spurious
        // wakeups. The lock is held again on return, so the check below reads object undisturbed.
        ASSERT_TRUE(got->arrived.wait_for(lock, std::chrono::seconds(10), [&] { return got->object.Get() != nullptr; }));
        c.check(got->object);
    }
}

TEST(XPCDictionary, AbsentEntriesAndObjectsThatAreNoDictionary)
{
    const XPCObject dictionary = XPCObject::XPCDictionary();
    XPCDictionary::SetInt64(dictionary, "number", 4);
    const XPCObject empty;
    const XPCObject error = XPCObject::XPCRetained(kMQXPCErrorConnectionInvalid);
    // Holds the object by reference, so the three wrappers above must outlive the table. The
    // expected numbers tell two failures apart: a dictionary without the key gives 0, while
    // something that is no dictionary gives -1. The key "number" holds an integer, so it reads as
    // 4 but as an empty string.
    struct Case {
        const char* name;
        const XPCObject& object;
        const char* key;
        std::string string;
        int64_t number;
    } cases[] = {
        {"absent key", dictionary, "missing", "", 0},
        {"key of another type", dictionary, "number", "", 4},
        {"empty wrapper", empty, "k", "", -1},
        {"error object", error, "k", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XPCDictionary::GetStringValue(c.object, c.key), c.string);
        EXPECT_EQ(XPCDictionary::GetInt64(c.object, c.key), c.number);
        EXPECT_EQ(XPCDictionary::GetObjectValue(c.object, c.key).Get(), nullptr);
        // Setters on a non-dictionary do nothing (and do not crash).
        XPCDictionary::SetStringValue(c.object, c.key, "x");
        // In the first two rows the object is a real dictionary and these calls do write. The rows
        // use different keys, so the second still finds its 4.
        XPCDictionary::SetInt64(c.object, c.key, 1);
    }
    EXPECT_EQ(error.Get()->description, "Connection invalid");
}

// Follows one count through its owners: 1 with owner, 2 with borrowed, 3 with copy, still 3 after
// the move, and 1 again when the inner scope ends.
TEST(XPCObject, CopiesShareMovesTakeOverRetainedLeavesTheOwnerAlive)
{
    MQXPCRawObject raw = MQXPCDictionaryCreate();
    {
        XPCObject owner(raw);
        EXPECT_EQ(raw->refs.load(), 1);
        {
            XPCObject borrowed = XPCObject::XPCRetained(raw);
            XPCObject copy = borrowed;
            EXPECT_EQ(raw->refs.load(), 3);
            XPCObject moved = std::move(copy);
            // Reading a moved-from wrapper is intended here: being empty afterwards is part of its
            // contract, and keeps its destructor from releasing the reference a second time.
            EXPECT_EQ(copy.Get(), nullptr);
            EXPECT_EQ(raw->refs.load(), 3);
        }
        EXPECT_EQ(raw->refs.load(), 1);
        EXPECT_EQ(static_cast<void*>(owner), raw);
        XPCObject copyOfEmpty = XPCObject();
        EXPECT_EQ(copyOfEmpty.Get(), nullptr);
    }
}

// Gives each test two connected ends, left and right. A failed assertion in SetUp keeps the test
// body from running, so bodies may rely on both ends being there.
class ConnectionPair : public ::testing::Test {
protected:
    void SetUp() override
    {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        mLeft = XPCObject(MQXPCConnectionCreate(MQXPCChannel::CreateOverDescriptor(pair[0], false)));
        mRight = XPCObject(MQXPCConnectionCreate(MQXPCChannel::CreateOverDescriptor(pair[1], false)));
    }
    // Both accessors go through the wrapper's raw pointer, so they must not be called once that
    // wrapper has been emptied.
    MQXPCChannel& Left() { return *mLeft.Get()->channel; }
    MQXPCChannel& Right() { return *mRight.Get()->channel; }

    XPCObject mLeft, mRight;
};

TEST_F(ConnectionPair, BorrowedWrapperLeavesTheConnectionOpen)
{
    auto inbox = std::make_shared<Inbox>();
    Right().SetEventHandler([inbox](MQXPCRawObject e) { inbox->Take(e); });
    // The wrapper is a temporary and is destroyed at the end of this statement, before the second
    // send.
    XPCConnection::XPCRetainedConnection(mLeft.Get())->SendMessage(NamedMessage("one"));
    // The borrowed wrapper above is gone; the connection still works.
    XPCConnection::XPCRetainedConnection(mLeft.Get())->SendMessage(NamedMessage("two"));
    EXPECT_EQ(inbox->WaitFor(2), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(Left().IsInvalid());
}

TEST_F(ConnectionPair, MovedConnectionLeavesItsSourceEmpty)
{
    auto inbox = std::make_shared<Inbox>();
    Right().SetEventHandler([inbox](MQXPCRawObject e) { inbox->Take(e); });
    auto borrowed = XPCConnection::XPCRetainedConnection(mLeft.Get());
    // Moves the connection out of the object that borrowed points to, not borrowed itself, so
    // asking that object whether it is valid remains allowed.
    XPCConnection moved(std::move(*borrowed));
    EXPECT_FALSE(borrowed->IsValid());
    borrowed.reset(); // cancels nothing
    moved.SendMessage(NamedMessage("still open"));
    EXPECT_EQ(inbox->WaitFor(1), std::vector<std::string>{"still open"});
}

TEST_F(ConnectionPair, ReplyCarriesTheSerialAndPeerLossFailsPendingReplies)
{
    // Both ends record into events, so its count below spans the two handlers.
    auto events = std::make_shared<Inbox>(), replies = std::make_shared<Inbox>();
    Right().SetEventHandler([events](MQXPCRawObject e) {
        events->Take(e);
        if (MQXPCIsError(e) || XPCDictionary::GetStringValue(XPCObject::XPCRetained(e), "UAEventNameKey") != "ask")
            return;
        XPCObject reply(MQXPCDictionaryCreateReply(e));
        ASSERT_NE(reply.Get(), nullptr);
        // The serial is what ties a reply to the request waiting for it.
        EXPECT_EQ(reply.Get()->serial, e->serial);
        XPCDictionary::SetStringValue(reply, "UAEventNameKey", "answer");
        // The reply knows the connection its message came on.
        if (std::shared_ptr<MQXPCChannel> origin = reply.Get()->origin.lock())
            origin->Send(reply.Get());
    });
    Left().SetEventHandler([events](MQXPCRawObject e) { events->Take(e); });
    auto left = XPCConnection::XPCRetainedConnection(mLeft.Get());
    left->SendMessage(NamedMessage("plain"));
    // A message without a reply handler cannot be answered.
    EXPECT_EQ(MQXPCDictionaryCreateReply(NamedMessage("plain").Get()), nullptr);
    left->SendMessage(NamedMessage("ask"), [replies](MQXPCRawObject r) { replies->Take(r); });
    EXPECT_EQ(replies->WaitFor(1), std::vector<std::string>{"answer"});
    // Too large for one frame: refused through the handler, never thrown,
    // and the connection stays.
    left->SendMessage(NamedMessage(std::string(kMQFrameMaxBody, 'x')), [replies](MQXPCRawObject r) { replies->Take(r); });
    // The name alone fills the largest body, so with its key the message cannot fit.
    EXPECT_EQ(replies->WaitFor(2), (std::vector<std::string>{"answer", "[Connection invalid]"}));
    EXPECT_FALSE(Left().IsInvalid());

    // The other side goes: a pending reply and the event handler each hear
    // "connection invalid" once.
    Right().SetEventHandler(nullptr);
    // The right end has no handler now, so this request is still pending when that end is
    // cancelled.
    left->SendMessage(NamedMessage("never answered"), [replies](MQXPCRawObject r) { replies->Take(r); });
    Right().Cancel();
    EXPECT_EQ(replies->WaitFor(3), (std::vector<std::string>{"answer", "[Connection invalid]", "[Connection invalid]"}));
    // The three events are "plain" and "ask" on the right, then the error on the left; the right
    // handler was removed before the cancel and adds none.
    std::vector<std::string> seen = events->WaitFor(3);
    EXPECT_EQ(seen.back(), "[Connection invalid]");
    // After that, a reply handler is answered at once.
    left->SendMessage(NamedMessage("late"), [replies](MQXPCRawObject r) { replies->Take(r); });
    EXPECT_EQ(replies->WaitFor(4).back(), "[Connection invalid]");
}

TEST_F(ConnectionPair, SendingToAClosedPeerRaisesNoSignal)
{
    // The default action of SIGPIPE would end this test program.
    struct sigaction previous {}, byDefault {};
    // Set explicitly, because an ignored SIGPIPE inherited from the environment would let the test
    // pass without proving anything.
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &byDefault, &previous);
    auto inbox = std::make_shared<Inbox>();
    Left().SetEventHandler([inbox](MQXPCRawObject e) { inbox->Take(e); });
    mRight = XPCObject(); // last reference: the right end is cancelled and closed
    auto left = XPCConnection::XPCRetainedConnection(mLeft.Get());
    // Repeated so that sends are also tried after the peer's end has closed, whatever the timing
    // of the first.
    for (int i = 0; i < 100; ++i)
        left->SendMessage(NamedMessage("into the void"));
    EXPECT_EQ(inbox->WaitFor(1), std::vector<std::string>{"[Connection invalid]"});
    ::sigaction(SIGPIPE, &previous, nullptr);
}

TEST_F(ConnectionPair, SendsNeverBlockOnAPeerThatDoesNotRead)
{
    // The right end reads nothing: its reader is parked behind a handler
    // that waits until the test is done.
    auto gate = std::make_shared<std::mutex>();
    // Locked before the handler is installed, so the first message to arrive already finds the
    // gate shut.
    std::unique_lock<std::mutex> closed(*gate);
    Right().SetEventHandler([gate](MQXPCRawObject) { std::lock_guard<std::mutex> wait(*gate); });
    auto left = XPCConnection::XPCRetainedConnection(mLeft.Get());
    const auto start = std::chrono::steady_clock::now();
    // Far more than the socket buffers and the queue hold together.
    for (size_t i = 0; i < 4 * MQXPCChannel::kMaxQueuedFrames; ++i)
        left->SendMessage(NamedMessage(std::string(200, 'x')));
    auto replies = std::make_shared<Inbox>();
    // By now the flood has overrun the queue and the connection counts as lost, so the reply
    // handler gets the error instead of waiting for the stalled peer.
    left->SendMessage(NamedMessage("dropped"), [replies](MQXPCRawObject r) { replies->Take(r); });
    // A blocked send would never return; the bound only catches that.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(replies->WaitFor(1), std::vector<std::string>{"[Connection invalid]"});
    // Opened before the handler is replaced, since a handler parked on the gate can return only
    // once the mutex is free.
    closed.unlock();
    Right().SetEventHandler(nullptr);
}

} // namespace
