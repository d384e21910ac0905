// The notification centre: matching, delivery order, changes during a
// delivery, later posts, the disabled centre and observers that go away.
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationMirror.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes label:name, with the parameter in brackets if there is one, into the shared log and then
// runs the hook. As the entry comes first, whatever the hook posts shows up after the observer's
// own line, and the log reads as the true order of nested deliveries.
class RecordingObserver : public MQObserver {
public:
    RecordingObserver(std::string label, Log& log) : mLabel(std::move(label)), mLog(log) {}
    ~RecordingObserver() override = default;

    void Notify(const MQNotification& n) override
    {
        mLog.push_back(mLabel + ":" + n.GetName().str() + (n.GetParameter().empty() ? "" : "(" + n.GetParameter().str() + ")"));
        if (onNotify)
            onNotify(n);
    }

    void SetLabel(std::string label) { mLabel = std::move(label); }

    std::function<void(const MQNotification&)> onNotify;

private:
    std::string mLabel;
    Log& mLog;
};

class RecordingMirror : public MQNotificationMirror {
public:
    void MirrorNotification(const MQNotification& n) override { names.push_back(n.GetName().str()); }
    std::vector<std::string> names;
};

// Gives each test a centre of its own, driven by a manual factory, so that time passes only when a
// test fires the action or calls it directly.
class MQNotificationCenterTest : public ::testing::Test {
protected:
    MQNotificationCenterTest() : factory(MQManualPeriodicActionFactory::Install())
    {
        // The tick rule must not see a key typed by an earlier test.
        SetLastInputKind(MQInputKind::Plain);
    }
    ~MQNotificationCenterTest() override
    {
        // The observers go while the centre still exists, so their destructors can withdraw their
        // registrations from it.
        observers.clear();
        MQPeriodicActionFactory::DeleteInstance();
    }

    // Observers in ascending address order, so that the expected delivery
    // order is the order of their labels.
    void MakeObservers(std::initializer_list<const char*> labels)
    {
        // Observers left from an earlier row of a table go first, and their registrations with
        // them.
        observers.clear();
        for (std::size_t i = 0; i < labels.size(); ++i)
            observers.push_back(std::make_unique<RecordingObserver>("", log));
        // Labels are given after sorting by address, since delivery follows addresses and the heap
        // promises no order.
        std::sort(observers.begin(), observers.end());
        auto label = labels.begin();
        for (auto& o : observers)
            o->SetLabel(*label++);
    }
    RecordingObserver& O(std::size_t i) { return *observers.at(i); }

    // Declared before the centre because members are built in this order and the centre's
    // constructor throws when no factory is installed.
    MQManualPeriodicActionFactory& factory;
    MQNotificationCenter center;
    Log log;
    MQSubject s, t;
    std::vector<std::unique_ptr<RecordingObserver>> observers;
};

TEST_F(MQNotificationCenterTest, SubjectMatching)
{
    struct Case {
        const char* name;
        bool registerWithSubject;
        MQSubject* postSubject;
        bool delivered;
    };
    const Case cases[] = {
        {"same subject", true, &s, true},
        {"other subject", true, &t, false},
        {"no subject posted", true, nullptr, false},
        {"any subject, posted with one", false, &t, true},
        {"any subject, posted with none", false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Made anew for each row, so its destruction clears the registration of the row before.
        RecordingObserver o("O", log);
        center.AddObserver(&o, "Text Changed", c.registerWithSubject ? &s : nullptr);
        center.PostNotification("Text Changed", c.postSubject);
        // The name has to match too: this post has no listener, so it must add nothing to the log,
        // whatever its subject.
        center.PostNotification("Selection Changed", c.postSubject);
        EXPECT_EQ(log, c.delivered ? Log{"O:Text Changed"} : Log{});
    }
}

TEST_F(MQNotificationCenterTest, AnySubjectRegistrationReplacesSubjectOnes)
{
    RecordingObserver o("O", log);
    center.AddObserver(&o, "Text Changed", &s);
    center.AddObserver(&o, "Text Changed", &t);
    // Repeats the first registration and must not be counted, hence two subjects and not three.
    center.AddObserver(&o, "Text Changed", &s);
    EXPECT_EQ(center.GetRegisteredSubjects(&o, "Text Changed").size(), 2u);

    // An observer for any subject would hear s and t anyway. The two narrower registrations are
    // replaced by this one, and a narrower one added afterwards is swallowed by it. Were both
    // kept, the post below would arrive twice.
    center.AddObserver(&o, "Text Changed");
    EXPECT_EQ(center.GetRegisteredSubjects(&o, "Text Changed"), std::vector<MQSubject*>{nullptr});
    center.AddObserver(&o, "Text Changed", &s);
    EXPECT_EQ(center.GetRegisteredSubjects(&o, "Text Changed"), std::vector<MQSubject*>{nullptr});

    center.PostNotification("Text Changed", &s);
    EXPECT_EQ(log, Log{"O:Text Changed"});
}

TEST_F(MQNotificationCenterTest, DeliversInObserverAddressOrderThenName)
{
    MakeObservers({"A", "B", "C"});
    // Registered as C, A, B, and A with a subject while the others take any. Neither fact may
    // influence the order of delivery.
    center.AddObserver(&O(2), "Text Changed");
    center.AddObserver(&O(0), "Text Changed", &s);
    center.AddObserver(&O(1), "Text Changed");
    center.PostNotificationWithParameter("Text Changed", "p", &s);
    EXPECT_EQ(log, (Log{"A:Text Changed(p)", "B:Text Changed(p)", "C:Text Changed(p)"}));
}

TEST_F(MQNotificationCenterTest, NestedPostCompletesBeforeTheOuterWalkGoesOn)
{
    MakeObservers({"A", "B", "C"});
    for (std::size_t i = 0; i < 3; ++i)
        center.AddObserver(&O(i), "Text Changed");
    center.AddObserver(&O(1), "Selection Changed");
    center.AddObserver(&O(2), "Selection Changed");
    // A posts while B and C still wait for the first notice. The inner post runs to its end inside
    // A's call, so both hear "Selection Changed" before "Text Changed".
    O(0).onNotify = [&](const MQNotification& n) {
        if (n.GetName() == "Text Changed")
            center.PostNotification("Selection Changed");
    };
    center.PostNotification("Text Changed");
    EXPECT_EQ(log, (Log{"A:Text Changed", "B:Selection Changed", "C:Selection Changed", "B:Text Changed",
                        "C:Text Changed"}));
}

// What observers read is the notice's own name and parameter, not the
// poster's strings: when the first observer rewrites those strings in place
// (and posts them again), the later observers still read what was posted.
TEST_F(MQNotificationCenterTest, ANoticeReadsAsPostedAfterThePostersStringsChange)
{
    // Longer than a string holds in place: the texts are on the heap.
    const std::string posted = "Document was Paginated";
    const std::string other = "Scroll Position Changed";
    MQString name;
    MQString parameter;
    struct Case {
        const char* name;
        std::function<void()> post;
        bool postAgain;
        Log expected;
    };
    const Case cases[] = {
        {"a post", [&] { center.PostNotification(name); }, false, {"A:" + posted, "B:" + posted}},
        {"a post with a parameter",
         [&] { center.PostNotificationWithParameter(name, parameter); },
         false,
         {"A:" + posted + "(a parameter of some length)", "B:" + posted + "(a parameter of some length)"}},
        {"a post, and the rewritten name posted inside it",
         [&] { center.PostNotification(name); },
         true,
         {"A:" + posted, "B:" + other, "B:" + posted}},
        {"a later post",
         [&] {
             // The name is rewritten before the flush, so the buffered entry must hold a copy of
             // the text and not refer to the caller's string.
             center.PostNotificationLater(name);
             name.str().assign(other);
             factory.FireAll();
         },
         false,
         {"A:" + posted, "B:" + posted}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        MakeObservers({"A", "B"});
        center.AddObserver(&O(0), posted);
        center.AddObserver(&O(1), posted);
        // B alone listens to the second name. In the row that posts again, B therefore hears the
        // nested notice first and the outer one after it, and A's hook is not called a second
        // time.
        center.AddObserver(&O(1), other);
        O(0).onNotify = [&](const MQNotification&) {
            name.str().assign(other);
            parameter.str().assign("another parameter of some length");
            if (c.postAgain)
                center.PostNotification(name);
        };
        // Set again for each row because the hook of the row before has overwritten both strings;
        // the post functions refer to these variables and read them when called.
        name = MQString(posted);
        parameter = MQString("a parameter of some length");
        c.post();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(MQNotificationCenterTest, ObserverAddedDuringDeliveryWaitsForTheOutermostEnd)
{
    MakeObservers({"A", "B"});
    center.AddObserver(&O(0), "Text Changed");
    bool nested = false;
    // The nested post comes back to this same hook, and the flag ends the recursion there.
    O(0).onNotify = [&](const MQNotification&) {
        if (nested)
            return;
        nested = true;
        center.AddObserver(&O(1), "Text Changed");
        // The registration is held back and not even counted yet. It takes effect when the
        // outermost delivery ends, so the nested post below still reaches A alone.
        EXPECT_EQ(center.CountRegistrations(&O(1)), 0u);
        center.PostNotification("Text Changed"); // nested: B still not registered
    };
    center.PostNotification("Text Changed");
    EXPECT_EQ(log, (Log{"A:Text Changed", "A:Text Changed"}));
    EXPECT_FALSE(center.IsDelivering());

    log.clear();
    center.PostNotification("Text Changed");
    EXPECT_EQ(log, (Log{"A:Text Changed", "B:Text Changed"}));
}

TEST_F(MQNotificationCenterTest, ObserverRemovedDuringDeliveryIsSkippedForEveryName)
{
    MakeObservers({"A", "B"});
    center.AddObserver(&O(0), "Text Changed");
    center.AddObserver(&O(1), "Text Changed");
    center.AddObserver(&O(1), "Undo Occurred");
    bool done = false;
    O(0).onNotify = [&](const MQNotification&) {
        if (std::exchange(done, true))
            return;
        // B loses one name in the middle of a delivery of another. It is then skipped for the rest
        // of the delivery under every name, "Text Changed" included, although that registration
        // survives and works again with the next post.
        center.RemoveObserverForName(&O(1), "Undo Occurred");
        center.PostNotification("Undo Occurred");
    };
    center.PostNotification("Text Changed");
    EXPECT_EQ(log, Log{"A:Text Changed"});

    // Only the named registration went.
    log.clear();
    center.PostNotification("Text Changed");
    center.PostNotification("Undo Occurred");
    EXPECT_EQ(log, (Log{"A:Text Changed", "B:Text Changed"}));
}

TEST_F(MQNotificationCenterTest, SubjectRemovalDuringDeliveryKeepsOtherSubjects)
{
    MakeObservers({"A", "B"});
    center.AddObserver(&O(0), "Text Changed");
    center.AddObserver(&O(1), "Text Changed", &s);
    center.AddObserver(&O(1), "Text Changed", &t);
    // Removes the pair of name and subject s. The registration for t must still be there once the
    // postponed change has been applied.
    O(0).onNotify = [&](const MQNotification&) { center.RemoveObserver(&O(1), "Text Changed", &s); };
    center.PostNotification("Text Changed", &s);
    EXPECT_EQ(center.GetRegisteredSubjects(&O(1), "Text Changed"), std::vector<MQSubject*>{&t});
}

TEST_F(MQNotificationCenterTest, ObserverDestroyedDuringDeliveryIsNeverCalled)
{
    MakeObservers({"A", "B", "C"});
    for (std::size_t i = 0; i < 3; ++i)
        center.AddObserver(&O(i), "Text Changed");
    bool done = false;
    O(0).onNotify = [&](const MQNotification&) {
        if (std::exchange(done, true))
            return;
        // C is destroyed between two calls of the same walk. The log runs A from the outer post,
        // then A and B from the nested one, then B from the outer one again; neither walk may
        // touch C.
        observers[2].reset();
        center.PostNotification("Text Changed");
    };
    center.PostNotification("Text Changed");
    EXPECT_EQ(log, (Log{"A:Text Changed", "A:Text Changed", "B:Text Changed", "B:Text Changed"}));

    log.clear();
    center.PostNotification("Text Changed");
    EXPECT_EQ(log, (Log{"A:Text Changed", "B:Text Changed"}));
}

TEST_F(MQNotificationCenterTest, ObserverDestroyedWhileRegisteredLeavesNothing)
{
    auto o = std::make_unique<RecordingObserver>("O", log);
    // Kept as a plain key for the count below. After the reset nothing may be read through it.
    const MQObserver* address = o.get();
    center.AddObserver(o.get(), "Text Changed");
    center.AddObserver(o.get(), "Undo Occurred", &s);
    o.reset();
    EXPECT_EQ(center.CountRegistrations(address), 0u);
    center.PostNotification("Text Changed");
    center.PostNotification("Undo Occurred", &s);
    EXPECT_EQ(log, Log{});
}

TEST_F(MQNotificationCenterTest, RemovalWithEmptyNameRemovesEverything)
{
    RecordingObserver o("O", log);
    center.AddObserver(&o, "Text Changed");
    center.AddObserver(&o, "Undo Occurred", &s);
    center.RemoveObserverForName(&o, "");
    EXPECT_EQ(center.CountRegistrations(&o), 0u);
    center.PostNotification("Text Changed");
    center.PostNotification("Undo Occurred", &s);
    EXPECT_EQ(log, Log{});
    // Removing what is not there does nothing.
    center.RemoveObserver(&o, "Text Changed", &t);
}

TEST_F(MQNotificationCenterTest, ThrowingObserverLeavesTheCentreWorking)
{
    MakeObservers({"A", "B"});
    center.AddObserver(&O(0), "Text Changed");
    O(0).onNotify = [&](const MQNotification&) {
        center.AddObserver(&O(1), "Text Changed");
        // The exception leaves through PostNotification. On the way out the centre has to end the
        // delivery and still carry out the postponed registration of B; otherwise it would count
        // itself as delivering from then on and hold back later changes.
        throw MQException("observer failed");
    };
    EXPECT_THROW(center.PostNotification("Text Changed"), MQException);
    EXPECT_FALSE(center.IsDelivering());
    EXPECT_EQ(center.CountRegistrations(&O(1)), 1u);
}

TEST_F(MQNotificationCenterTest, CallerBuiltNotificationCarriesItsMessageAndPayload)
{
    class ScrollMessage : public MQGenericMessage {
    public:
        ScrollMessage() : MQGenericMessage("Scroll Position Changed", "12") {}
    };
    RecordingObserver o("O", log);
    const MQNotification* seen = nullptr;
    o.onNotify = [&](const MQNotification& n) { seen = &n; };
    center.AddObserver(&o, "Scroll Position Changed", &s);
    const ScrollMessage message;
    const MQNotification notification(&message, &s);
    center.Dispatch(notification);
    // Compares addresses: the observer is handed the very object given to Dispatch, not a copy.
    // The notification lives in the test body, so the pointer is still good here.
    EXPECT_EQ(seen, &notification);
    EXPECT_EQ(seen->GetMessage(), &message);
    EXPECT_EQ(seen->GetPayload(), nullptr);
    EXPECT_EQ(log, Log{"O:Scroll Position Changed(12)"});

    // A notification without a message must answer with an empty name and parameter instead of
    // following the null pointer.
    const MQNotification empty(nullptr, nullptr);
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_EQ(empty.GetParameter(), "");
}

TEST_F(MQNotificationCenterTest, PayloadReachesTheObserver)
{
    MQMemObject block;
    { MQODataStream header(block); }
    auto payload = std::make_shared<MQIDataStream>(block);
    RecordingObserver o("O", log);
    // The result is carried out in a flag and checked after the dispatch, because checks inside
    // the hook would pass unnoticed if the hook were never called.
    bool nativePayload = false;
    o.onNotify = [&](const MQNotification& n) {
        // Equality of shared pointers means the same stream object, so the payload was passed on
        // and not rebuilt.
        EXPECT_EQ(n.GetPayload(), payload);
        nativePayload = n.GetPayload() && n.GetPayload()->IsNativeFile();
    };
    center.AddObserver(&o, "Text Changed");
    const MQGenericMessage message("Text Changed");
    center.Dispatch(MQNotification(&message, &s, payload));
    EXPECT_TRUE(nativePayload);
}

TEST_F(MQNotificationCenterTest, FlushTimerIsARepeatingOneSecondAction)
{
    // The centre registers itself as a periodic action when it is built, and its own address is
    // the key for finding the invoker.
    MQManualPeriodicActionInvoker* invoker = factory.FindInvoker(&center);
    ASSERT_NE(invoker, nullptr);
    EXPECT_EQ(invoker->GetIntervalSeconds(), 1.0);
    EXPECT_TRUE(invoker->IsRepeating());
    // A flush is not urgent, so it may be put off; FlushWaitsWhileAKeyIsHeld shows the effect.
    EXPECT_FALSE(center.MustRunNow());
}

TEST_F(MQNotificationCenterTest, LaterPostsAreCoalescedAndFlushedBySubjectThenName)
{
    RecordingObserver o("O", log);
    // The flush goes by subject address, so the test has to find out which of the two lies lower.
    // std::less gives a total order even for pointers to unrelated objects, which the plain
    // operator does not promise.
    MQSubject* lower = std::less<MQSubject*>()(&s, &t) ? &s : &t;
    MQSubject* higher = lower == &s ? &t : &s;
    std::vector<MQSubject*> subjects;
    o.onNotify = [&](const MQNotification& n) { subjects.push_back(n.GetSubject()); };
    center.AddObserver(&o, "Text Changed");
    center.AddObserver(&o, "Script Changed");
    EXPECT_FALSE(center.HasPendingWork());
    // Three equal posts must melt into one delivery. Name and subject together make a post
    // distinct, so the two posts below are kept apart from these.
    for (int i = 0; i < 3; ++i)
        center.PostNotificationLater("Text Changed", higher);
    center.PostNotificationLater("Text Changed", lower);
    center.PostNotificationLater("Script Changed", higher);
    EXPECT_TRUE(center.HasPendingWork());
    EXPECT_EQ(log, Log{});

    factory.FireAll();
    // The lower subject comes first with its single name. Then follows the higher one with its
    // names in alphabetical order, Script before Text, although Text was posted first.
    EXPECT_EQ(log, (Log{"O:Text Changed", "O:Script Changed", "O:Text Changed"}));
    EXPECT_EQ(subjects, (std::vector<MQSubject*>{lower, higher, higher}));
    EXPECT_FALSE(center.HasPendingWork());

    log.clear();
    // The buffer was emptied by the first flush, and the action repeats, so a second tick must
    // find nothing to do.
    factory.FireAll();
    EXPECT_EQ(log, Log{});
}

TEST_F(MQNotificationCenterTest, CancelledLaterPostIsNotDelivered)
{
    RecordingObserver o("O", log);
    std::vector<MQSubject*> subjects;
    o.onNotify = [&](const MQNotification& n) { subjects.push_back(n.GetSubject()); };
    center.AddObserver(&o, "Text Changed");
    center.PostNotificationLater("Text Changed", &s);
    center.PostNotificationLater("Text Changed", &t);
    // Cancelling needs both name and subject to match, so the post about t stays buffered.
    center.CancelNotificationLater("Text Changed", &s);
    center.CancelNotificationLater("Selection Changed", &t); // not buffered: nothing
    center.DoPeriodicAction();
    EXPECT_EQ(subjects, std::vector<MQSubject*>{&t});
}

TEST_F(MQNotificationCenterTest, LaterPostsMadeDuringAFlushWaitForTheNext)
{
    RecordingObserver o("O", log);
    int calls = 0;
    // The first flush calls this once. The post made here goes into the buffer for the next flush,
    // and the direct call of DoPeriodicAction returns at once because a flush is running. So calls
    // is 1 after the first flush and 2 after the second, which posts nothing new.
    o.onNotify = [&](const MQNotification&) {
        if (++calls == 1)
            center.PostNotificationLater("Text Changed", &s);
        center.DoPeriodicAction(); // no re-entry
    };
    center.AddObserver(&o, "Text Changed");
    center.PostNotificationLater("Text Changed", &s);
    center.DoPeriodicAction();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(center.HasPendingWork());
    center.DoPeriodicAction();
    EXPECT_EQ(calls, 2);
}

TEST_F(MQNotificationCenterTest, LaterPostAboutADestroyedSubjectIsDropped)
{
    RecordingObserver o("O", log);
    center.AddObserver(&o, "Text Changed");
    auto gone = std::make_unique<MQSubject>();
    center.PostNotificationLater("Text Changed", gone.get());
    center.PostNotificationLater("Text Changed", &s);
    // The buffer still refers to this subject. Its entry has to be dropped when the subject dies,
    // or the flush would hand observers a pointer to a dead object.
    gone.reset();
    std::vector<MQSubject*> subjects;
    o.onNotify = [&](const MQNotification& n) { subjects.push_back(n.GetSubject()); };
    center.DoPeriodicAction();
    EXPECT_EQ(subjects, std::vector<MQSubject*>{&s});
}

TEST_F(MQNotificationCenterTest, FlushWaitsWhileAKeyIsHeld)
{
    RecordingObserver o("O", log);
    center.AddObserver(&o, "Text Changed");
    center.PostNotificationLater("Text Changed");
    // With a key down the tick passes without a flush. The post is not lost but stays buffered
    // until a tick that finds the key up.
    factory.FindInvoker(&center)->Fire(/*keyUp=*/false);
    EXPECT_EQ(log, Log{});
    factory.FindInvoker(&center)->Fire(/*keyUp=*/true);
    EXPECT_EQ(log, Log{"O:Text Changed"});
}

TEST_F(MQNotificationCenterTest, DisabledCentreDeliversNothingButStillMirrorsDispatch)
{
    RecordingObserver o("O", log);
    RecordingMirror mirror;
    center.SetMirror(&mirror);
    center.AddObserver(&o, "Text Changed");

    center.SetDisabled(true);
    // Disabled twice on purpose: the single call with false further down must be enough to enable
    // the centre again.
    center.SetDisabled(true);
    center.PostNotification("Text Changed");
    center.PostNotificationWithParameter("Text Changed", "x");
    // The two posting calls stop before the mirror while the centre is disabled. Dispatch, used
    // next, still informs the mirror and leaves out just the observers.
    EXPECT_EQ(mirror.names, std::vector<std::string>{});

    const MQGenericMessage message("Text Changed");
    center.Dispatch(MQNotification(&message, nullptr));
    EXPECT_EQ(mirror.names, std::vector<std::string>{"Text Changed"});

    center.PostNotificationLater("Text Changed");
    center.DoPeriodicAction();
    // What was posted for later while disabled is neither delivered nor kept, so it cannot turn up
    // once the centre is enabled.
    EXPECT_FALSE(center.HasPendingWork());
    EXPECT_EQ(log, Log{});

    center.SetDisabled(false); // a flag, not a count
    center.PostNotification("Text Changed");
    EXPECT_EQ(log, Log{"O:Text Changed"});
    // One entry stems from Dispatch while disabled, the other from the post after enabling.
    EXPECT_EQ(mirror.names, (std::vector<std::string>{"Text Changed", "Text Changed"}));
    // The mirror is a local of this test and dies before the centre, which must not keep the
    // pointer.
    center.SetMirror(nullptr);
}

TEST_F(MQNotificationCenterTest, MirrorSeesANotificationBeforeTheObservers)
{
    RecordingObserver o("O", log);
    // Writes into the same log as the observer, so that one list shows who was told first.
    class LoggingMirror : public MQNotificationMirror {
    public:
        explicit LoggingMirror(Log& l) : log(l) {}
        void MirrorNotification(const MQNotification& n) override { log.push_back("mirror:" + n.GetName().str()); }
        Log& log;
    } mirror(log);
    center.SetMirror(&mirror);
    center.AddObserver(&o, "Text Changed");
    center.PostNotification("Text Changed", &s);
    EXPECT_EQ(log, (Log{"mirror:Text Changed", "O:Text Changed"}));
    center.SetMirror(nullptr);
}

// A notice posted under a constant name reaches a mirror that copies
// notices even when no observer has the name, and skips one that does not;
// its observers read the name after their registrations for it went (the
// centre's copy of the name outlives the delivery's changes).
TEST_F(MQNotificationCenterTest, ANameNobodyHearsSkipsAQuietMirrorAndAHeardOneOutlivesItsRemoval)
{
    class SwitchedMirror : public RecordingMirror {
    public:
        bool IsMirroring() const override { return mirroring; }
        bool mirroring = true;
    } mirror;
    center.SetMirror(&mirror);
    center.PostNotification("Unheard Notice With A Long Name", &s);
    // The mirror stays installed but says it is not copying, so the second post of the unheard
    // name must leave no trace in it.
    mirror.mirroring = false;
    center.PostNotification("Unheard Notice With A Long Name", &s);
    EXPECT_EQ(mirror.names, std::vector<std::string>{"Unheard Notice With A Long Name"});

    MakeObservers({"A", "B"});
    const std::string name = "Heard Notice With A Long Name";
    for (std::size_t i = 0; i < 2; ++i)
        center.AddObserver(&O(i), name);
    for (std::size_t i = 0; i < 2; ++i)
        O(i).onNotify = [&, i](const MQNotification& n) {
            // Every registration for the name gone: the index's entry goes
            // when the delivery ends, not under the observers reading it.
            center.RemoveObserverForName(&O(0), name);
            center.RemoveObserverForName(&O(1), name);
            // Reads the name after both registrations for it are gone. The text must still be
            // whole here, so it cannot live in an entry that the removals free at once.
            log.push_back(std::to_string(i) + " reads " + n.GetName().str());
        };
    center.PostNotification(name.c_str(), &s);
    // B was removed by A's hook before its turn came, so it is skipped and its own hook does not
    // run.
    EXPECT_EQ(log, (Log{"A:" + name, "0 reads " + name}));
    log.clear();
    center.PostNotification(name.c_str(), &s);
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(mirror.names.size(), 1u) << "a quiet mirror hears no notice";
    center.SetMirror(nullptr);
}

// A name posted from one buffer again and again is found by its address;
// the same buffer holding another name, or a name whose registrations all
// went and came back, still reaches exactly its observers.
TEST_F(MQNotificationCenterTest, APostFromAReusedBufferReachesTheNameItHoldsNow)
{
    MakeObservers({"A", "B"});
    center.AddObserver(&O(0), "Text Changed");
    center.AddObserver(&O(1), "Selection Changed");
    char buffer[32] = "Text Changed";
    // The cast passes the buffer as a plain pointer instead of as an array of 32 characters.
    center.PostNotification(static_cast<const char*>(buffer), &s);
    // Same address, other text. A centre that trusted the remembered address alone would tell A
    // again; it has to compare the content as well.
    std::snprintf(buffer, sizeof buffer, "%s", "Selection Changed");
    center.PostNotification(static_cast<const char*>(buffer), &s);
    std::snprintf(buffer, sizeof buffer, "%s", "Undo Occurred");
    center.PostNotification(static_cast<const char*>(buffer), &s);
    EXPECT_EQ(log, (Log{"A:Text Changed", "B:Selection Changed"}));
    log.clear();

    std::snprintf(buffer, sizeof buffer, "%s", "Text Changed");
    // The buffer again holds the name it held at the first post, but the registration behind it is
    // gone. An old lookup result must not bring A back, and once B registers for the name, the
    // same buffer must lead to B.
    center.RemoveObserverForName(&O(0), "Text Changed");
    center.PostNotification(static_cast<const char*>(buffer), &s);
    EXPECT_EQ(log, Log{});
    center.AddObserver(&O(1), "Text Changed");
    center.PostNotification(static_cast<const char*>(buffer), &s);
    // Names registered since are found too, the remembered ones with them.
    center.AddObserver(&O(0), "Undo Occurred");
    center.PostNotification("Undo Occurred", &s);
    center.PostNotification(static_cast<const char*>(buffer), &s);
    EXPECT_EQ(log, (Log{"B:Text Changed", "A:Undo Occurred", "B:Text Changed"}));
}

// Random registrations and removals, checked after each against a plain
// list of what is registered: every post reaches exactly its observers, in
// address order, however the registrations were made and unmade.
TEST_F(MQNotificationCenterTest, EveryPostReachesExactlyItsRegistrationsAfterRandomChanges)
{
    MakeObservers({"A", "B", "C", "D"});
    const char* const names[] = {"Text Changed", "Selection Changed", "Undo Occurred"};
    MQSubject* const subjects[] = {nullptr, &s, &t};
    // The model keeps indices into the tables above instead of pointers, so an entry can be
    // compared with the random draws directly.
    struct Entry {
        std::size_t observer;
        std::size_t name;
        std::size_t subject; // 0: any
    };
    std::vector<Entry> model;
    const auto registered = [&](std::size_t o, std::size_t n) {
        std::vector<std::size_t> found;
        for (const Entry& e : model) {
            if (e.observer == o && e.name == n)
                found.push_back(e.subject);
        }
        return found;
    };
    // A fixed seed gives the same sequence on each run, so a failing step can be reached again.
    // The upper bits are taken because the low bits of such a generator repeat quickly.
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::size_t o = next(4);
        const std::size_t n = next(3);
        const std::size_t subject = next(3);
        const std::uint32_t kind = next(4);
        // Half of the steps add, a quarter remove one name, and a quarter of the rest, one step in
        // sixteen, wipe an observer completely. The other steps change nothing and just repeat the
        // checks.
        if (kind < 2) {
            center.AddObserver(&O(o), names[n], subjects[subject]);
            const std::vector<std::size_t> had = registered(o, n);
            const bool coveredByAny = std::find(had.begin(), had.end(), 0u) != had.end();
            // The model follows the rule of the centre: a registration for any subject pushes out
            // the narrower ones, and while it stands a new one adds nothing. An observer thus has
            // either a lone 0 or distinct subjects for a name.
            if (subject == 0 && !coveredByAny) {
                std::erase_if(model, [&](const Entry& e) { return e.observer == o && e.name == n; });
                model.push_back(Entry{o, n, 0});
            } else if (subject != 0 && !coveredByAny
                       && std::find(had.begin(), had.end(), subject) == had.end()) {
                model.push_back(Entry{o, n, subject});
            }
        } else if (kind == 2) {
            center.RemoveObserver(&O(o), names[n], subjects[subject]);
            std::erase_if(model, [&](const Entry& e) {
                // Subject 0 removes all registrations for the name. A particular subject removes
                // just its own entry, so taking s away from an observer registered for any subject
                // changes nothing.
                return e.observer == o && e.name == n && (subject == 0 || e.subject == subject);
            });
        } else if (next(4) == 0) {
            center.RemoveObserverForName(&O(o), "");
            std::erase_if(model, [&](const Entry& e) { return e.observer == o; });
        }
        for (std::size_t pn = 0; pn < 3; ++pn) {
            for (std::size_t ps = 0; ps < 3; ++ps) {
                log.clear();
                center.PostNotification(names[pn], subjects[ps]);
                Log expected;
                // Going through the observers in index order yields address order, because
                // MakeObservers sorted them. At most one entry of an observer can match a post, so
                // no line is expected twice.
                for (std::size_t eo = 0; eo < 4; ++eo) {
                    for (const std::size_t rs : registered(eo, pn)) {
                        if (rs == 0 || rs == ps)
                            expected.push_back(std::string(1, static_cast<char>('A' + eo)) + ":" + names[pn]);
                    }
                }
                // Ends the test at the first difference, as from then on the centre and the model
                // would disagree in later steps too.
                ASSERT_EQ(log, expected) << names[pn] << " subject " << ps;
            }
        }
        for (std::size_t eo = 0; eo < 4; ++eo) {
            std::size_t count = 0;
            for (const Entry& e : model)
                count += e.observer == eo ? 1 : 0;
            ASSERT_EQ(center.CountRegistrations(&O(eo)), count);
        }
    }
}

// An observer that registers for the notice it is being told of, and
// one removed and added again within one delivery, end as the plain
// changes in order would leave them, and the delivery under way is not
// changed by either.
TEST_F(MQNotificationCenterTest, ChangesDuringADeliveryApplyInOrderAtItsEnd)
{
    MakeObservers({"A", "B", "C"});
    center.AddObserver(&O(0), "Text Changed");
    center.AddObserver(&O(2), "Text Changed", &s);
    bool done = false;
    O(0).onNotify = [&](const MQNotification&) {
        if (std::exchange(done, true))
            return;
        // Four changes are held back until the delivery ends and then applied in this order. C
        // loses s and gains t, so it must end with t alone; applying the removal last could give
        // another result.
        center.AddObserver(&O(1), "Text Changed", &s);
        center.RemoveObserver(&O(2), "Text Changed", &s);
        center.AddObserver(&O(2), "Text Changed", &t);
        center.AddObserver(&O(0), "Selection Changed", &s);
    };
    center.PostNotification("Text Changed", &s);
    // C was removed during the delivery, so it is skipped in it.
    EXPECT_EQ(log, Log{"A:Text Changed"});

    // Posts that read the final registrations back, with each name tried with and without a match.
    // The hook's done flag is already set, so these posts change nothing themselves.
    const struct {
        const char* name;
        MQSubject* subject;
        Log expected;
    } cases[] = {
        {"Text Changed", &s, {"A:Text Changed", "B:Text Changed"}},
        {"Text Changed", &t, {"A:Text Changed", "C:Text Changed"}},
        {"Text Changed", nullptr, {"A:Text Changed"}},
        {"Selection Changed", &s, {"A:Selection Changed"}},
        {"Selection Changed", &t, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.subject == &s ? " s" : c.subject == &t ? " t" : " none"));
        log.clear();
        center.PostNotification(c.name, c.subject);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(MQNotificationCenterFactoryTest, CentreNeedsAPeriodicActionFactory)
{
    // Plain TEST, because the fixture would install a factory. One left over from an earlier test
    // is deleted first, and the constructor must then throw.
    MQPeriodicActionFactory::DeleteInstance();
    EXPECT_THROW(MQNotificationCenter center, MQException);
}

} // namespace
