// Message dispatchers and handlers, and the value-change channel.
#include "Common/Foundation/MQAttributeValueChangeNotificationHandlerBase.h"
#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQIdentityObject.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMessageDispatcher.h"
#include "Common/Foundation/MQMessageHandler.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQValueBase.h"
#include "Common/Foundation/MQValueBaseDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes label:name into a log shared by the handlers of a test, so that one list shows the order
// across handlers. The hook runs after the entry is made, which lets a test attach, detach or
// destroy things in the middle of a dispatch.
class RecordingHandler : public MQMessageHandler {
public:
    RecordingHandler(std::vector<MQString> names, Log& log) : mLog(log) { mMessageNames = std::move(names); }
    void HandleMessage(const MQMessage& message) override
    {
        mLog.push_back(label + ":" + message.GetName().str());
        if (onMessage)
            onMessage();
    }
    // Changes the handler's own list and tells no dispatcher, which
    // ReattachingLeavesTheOldDispatcher relies on.
    void AddName(const MQString& name) { mMessageNames.push_back(name); }

    std::string label;
    std::function<void()> onMessage;

private:
    Log& mLog;
};

// Owns the handlers and the log they refer to. A dispatcher declared in a test body dies before
// the handlers do, so each such test also depends on the dispatcher letting go of its handlers
// when it is destroyed.
class MQMessageDispatcherTest : public ::testing::Test {
protected:
    // Handlers in ascending address order, labelled A, B, C ...
    void MakeHandlers(std::size_t count, std::vector<MQString> names)
    {
        for (std::size_t i = 0; i < count; ++i)
            handlers.push_back(std::make_unique<RecordingHandler>(names, log));
        // Delivery follows addresses, and the heap hands these out in no fixed order. The handlers
        // are sorted by pointer first and labelled afterwards, so that A is the lowest address and
        // expected logs can be written down.
        std::sort(handlers.begin(), handlers.end());
        for (std::size_t i = 0; i < count; ++i)
            handlers[i]->label = std::string(1, static_cast<char>('A' + i));
    }
    RecordingHandler& H(std::size_t i) { return *handlers.at(i); }
    void Send(MQMessageDispatcher& d, const char* name) { d.DispatchMessage(MQGenericMessage(name)); }

    Log log;
    std::vector<std::unique_ptr<RecordingHandler>> handlers;
};

TEST_F(MQMessageDispatcherTest, RoutesByNameInAddressOrder)
{
    MQMessageDispatcher d;
    MakeHandlers(2, {"Tab Key Received", "navigate scene"});
    // Attached in reverse order, B before A, to show that the address decides the order and not
    // the time of attaching.
    H(1).SetDispatcher(&d);
    H(0).SetDispatcher(&d);
    Send(d, "navigate scene");
    Send(d, "end editing");
    EXPECT_EQ(log, (Log{"A:navigate scene", "B:navigate scene"}));
    // A null handler must be accepted and ignored by both calls.
    d.AddHandler(nullptr);
    d.RemoveHandler(nullptr);
}

TEST_F(MQMessageDispatcherTest, ReattachingLeavesTheOldDispatcher)
{
    MQMessageDispatcher d1, d2;
    MakeHandlers(1, {"Tab Key Received", "navigate scene"});
    H(0).SetDispatcher(&d1);
    H(0).SetDispatcher(&d2);
    // Attaching to d2 must remove the handler from d1 under both of its names, not just the first.
    EXPECT_FALSE(d1.HasHandler(&H(0), "Tab Key Received"));
    EXPECT_FALSE(d1.HasHandler(&H(0), "navigate scene"));
    EXPECT_EQ(H(0).GetDispatcher(), &d2);

    // Names are read when attaching, so a name added later counts only after
    // attaching again; attaching to the same dispatcher does nothing.
    H(0).AddName("end editing");
    // The dispatcher is already d2, so the call returns without reading the names again and "end
    // editing" stays unknown to it.
    H(0).SetDispatcher(&d2);
    EXPECT_FALSE(d2.HasHandler(&H(0), "end editing"));
    H(0).SetDispatcher(&d1);
    EXPECT_TRUE(d1.HasHandler(&H(0), "end editing"));
    H(0).SetDispatcher(nullptr);
    EXPECT_FALSE(d1.HasHandler(&H(0), "end editing"));
}

TEST_F(MQMessageDispatcherTest, DestroyingTheDispatcherLeavesHandlersUnattached)
{
    MakeHandlers(2, {"navigate scene"});
    {
        MQMessageDispatcher d;
        H(0).SetDispatcher(&d);
        H(1).SetDispatcher(&d);
    }
    EXPECT_EQ(H(0).GetDispatcher(), nullptr);
    EXPECT_EQ(H(1).GetDispatcher(), nullptr);
    // The handlers are destroyed after their dispatcher, so one that still held the old pointer
    // would reach into a dead object here.
    handlers.clear(); // touches no dispatcher
}

TEST_F(MQMessageDispatcherTest, HandlerAttachedDuringDispatchWaitsForTheNextMessage)
{
    MQMessageDispatcher d;
    MakeHandlers(3, {"navigate scene"});
    H(1).SetDispatcher(&d);
    // A lies before B in address order and C after it. C is the telling one: a walk over the live
    // list would still come to it, while a walk over a snapshot does not.
    H(1).onMessage = [&] {
        H(0).SetDispatcher(&d);
        H(2).SetDispatcher(&d);
    };
    Send(d, "navigate scene");
    EXPECT_EQ(log, Log{"B:navigate scene"});
    log.clear();
    H(1).onMessage = nullptr;
    Send(d, "navigate scene");
    EXPECT_EQ(log, (Log{"A:navigate scene", "B:navigate scene", "C:navigate scene"}));
}

TEST_F(MQMessageDispatcherTest, SnapshotKeepsDetachedHandlersButDropsDestroyedOnes)
{
    MQMessageDispatcher d;
    MakeHandlers(3, {"navigate scene"});
    for (std::size_t i = 0; i < 3; ++i)
        H(i).SetDispatcher(&d);
    bool done = false;
    // The outer dispatch logs A, then the nested one finds A as the last handler attached and logs
    // it again. Back in the outer snapshot B is called although it was detached, and the destroyed
    // C is passed over. The done flag keeps the nested call from starting another one.
    H(0).onMessage = [&] {
        if (std::exchange(done, true))
            return;
        H(1).SetDispatcher(nullptr); // detached: still receives this message
        handlers[2].reset();         // destroyed: never called
        Send(d, "navigate scene");   // a nested dispatch takes its own snapshot
    };
    Send(d, "navigate scene");
    EXPECT_EQ(log, (Log{"A:navigate scene", "A:navigate scene", "B:navigate scene"}));
}

TEST_F(MQMessageDispatcherTest, HandlerMayDestroyTheDispatcher)
{
    auto d = std::make_unique<MQMessageDispatcher>();
    MakeHandlers(2, {"close"});
    H(0).SetDispatcher(d.get());
    H(1).SetDispatcher(d.get());
    // The dispatcher is destroyed while its own DispatchMessage is still running. The walk has to
    // go on without touching the dispatcher's members, and B must still get the message.
    H(0).onMessage = [&] { d.reset(); };
    Send(*d, "close");
    EXPECT_EQ(log, (Log{"A:close", "B:close"}));
    EXPECT_EQ(H(1).GetDispatcher(), nullptr);
}

TEST(MQIdentityObjectTest, IdentityIsTheAddressOfThePart)
{
    struct Base {
        virtual ~Base() = default;
        int x = 0;
    };
    // Base comes first and has data of its own, so the identity part need not start at the address
    // of the whole object. The identity is therefore compared with the converted pointer.
    struct Object : Base, MQIdentityObject {};
    Object o;
    EXPECT_EQ(o.GetIdentity(), static_cast<const MQIdentityObject*>(&o));
}

class IntValue : public MQValueBase {
public:
    IntValue() { SetDelegate(MQValueBaseDelegate::GetDefault()); }
    MQString ToString() const override { return MQString(std::to_string(mValue)); }
    MQValueBase& FromString(const MQString& text) override
    {
        // std::stoi throws on text that does not begin with a number. The old value then stays and
        // nothing is announced.
        mValue = std::stoi(text.str());
        // Comes after the assignment, so that a handler asking for the value reads the new one.
        AnnounceChange();
        return *this;
    }
    int Get() const { return mValue; }

private:
    int mValue = 0;
};

class ValueHandler : public MQAttributeValueChangeNotificationHandlerBase {
public:
    void Notify(const MQNotification& n) override { subjects.push_back(n.GetSubject()); }
    std::vector<MQSubject*> subjects;
};

class MQValueChannelTest : public ::testing::Test {
protected:
    MQValueChannelTest()
    {
        // The notification centre cannot be built without a periodic action factory. One that is
        // already installed is left in place.
        if (!MQPeriodicActionFactory::GetInstance())
            MQManualPeriodicActionFactory::Install();
    }
};

TEST_F(MQValueChannelTest, ValueChangeReachesTheHandlerOfThatValue)
{
    IntValue watched, other;
    ValueHandler handler;
    handler.StartObserving(&watched);
    watched.FromString("42");
    // This value announces its change as well, but the handler watches the other one, so just one
    // subject is recorded.
    other.FromString("7");
    EXPECT_EQ(watched.Get(), 42);
    EXPECT_EQ(watched.ToString(), "42");
    EXPECT_EQ(handler.subjects, std::vector<MQSubject*>{&watched});
}

TEST_F(MQValueChannelTest, ValueWithoutADelegateAnnouncesNothing)
{
    IntValue value;
    ValueHandler handler;
    handler.StartObserving(&value);
    value.SetDelegate(std::weak_ptr<MQValueBaseDelegate>());
    value.FromString("1");
    {
        auto gone = std::make_shared<MQValueBaseDelegate>();
        // The value holds its delegate weakly and does not keep it alive. When the scope ends the
        // delegate is gone, and the next change must cope with an expired pointer just as with an
        // empty one.
        value.SetDelegate(gone);
    }
    value.FromString("2");
    EXPECT_EQ(handler.subjects, std::vector<MQSubject*>{});
    EXPECT_EQ(MQValueBaseDelegate::GetDefault().lock(), MQValueBaseDelegate::GetDefault().lock());
}

TEST_F(MQValueChannelTest, StopObservingRemovesEveryRegistration)
{
    IntValue value;
    ValueHandler handler;
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    handler.StartObserving(&value);
    // Registered directly with the centre, behind the handler's back; StopObserving has to remove
    // this one too.
    center.AddObserver(&handler, "Text Changed");
    handler.StopObserving();
    EXPECT_EQ(center.CountRegistrations(&handler), 0u);
    value.FromString("3");
    center.PostNotification("Text Changed");
    EXPECT_EQ(handler.subjects, std::vector<MQSubject*>{});
}

} // namespace
