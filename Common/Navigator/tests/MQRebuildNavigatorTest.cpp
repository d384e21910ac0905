// The rebuild queue, ticked by hand: which buffered notification stands for
// a burst of raw ones, and when it is delivered.
#include "Common/Navigator/MQRebuildNavigator.h"
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/Editor/MQKeyHandlerFactory.h"

#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include <gtest/gtest.h>

namespace {

namespace names = MQNotificationNames;

class RebuildQueueTest : public NavigatorTest {
public:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        Scenes({"INT. A", "EXT. B"});
        // The queue is created after the scenes are filled in, so the notices of that setup are
        // not in it.
        queue = std::make_unique<MQRebuildNavigator>();
        buffered = std::make_unique<NoticeLog>(std::initializer_list<const char*>{
            names::kBufferedRefreshNavigator, names::kBufferedDocumentWasPaginated, names::kBufferedSelectionChange,
            names::kBufferedSelectedSceneChanged, names::kBufferedScriptChanged, names::kBufferedTextChanged});
    }
    void TearDown() override
    {
        // The listener and the queue go before the base fixture, in the reverse order of their
        // creation.
        buffered.reset();
        queue.reset();
        NavigatorTest::TearDown();
    }
    // One firing of the queue's quarter-second timer.
    void Tick()
    {
        // Works only with the manual factory installed. A failed assertion here leaves Tick, not
        // the test that called it, so further failures may follow.
        auto* factory = dynamic_cast<MQManualPeriodicActionFactory*>(&MQPeriodicActionFactory::Get());
        ASSERT_NE(factory, nullptr);
        MQManualPeriodicActionInvoker* invoker = factory->FindInvoker(queue.get());
        ASSERT_NE(invoker, nullptr);
        EXPECT_DOUBLE_EQ(invoker->GetIntervalSeconds(), 0.25);
        invoker->Fire();
    }
    // The script done with its own rebuild and refresh, unheard: what it
    // posts meanwhile is not under test here.
    void Settle()
    {
        MQNotificationCenter& center = MQNotificationCenter::GetInstance();
        // While the center is disabled, nothing the script posts reaches the queue. It has to be
        // enabled again below, or every later Post would be lost.
        center.SetDisabled(true);
        Front().UpdateSceneListNow();
        // One periodic action need not finish the refresh, so the script is driven until none is
        // pending.
        while (Front().IsNavigatorRefreshPending())
            Front().DoPeriodicAction();
        center.SetDisabled(false);
    }
    void SettledTick()
    {
        // The queue holds everything back while the scene list is dirty or a refresh is pending.
        // Settling first makes the tick free to deliver.
        Settle();
        Tick();
    }
    // Keys typed into the pane at offset 3.
    void Type(const std::string& keys)
    {
        // The pane gets a key handler factory first, so that EnterKey goes through real key
        // handling and the script changes as in typing.
        pane->SetKeyHandlerFactory(
            std::make_unique<MQKeyHandlerFactory>(std::make_unique<MQNavigationKeyHandlerFactory>()));
        pane->SetSelection(MQRangeSpec(3), false);
        for (char c : keys) {
            MQKeyEvent key = Char(c);
            pane->EnterKey(key);
        }
    }
    // The script itself is also a subject. This one stands for its text, which is what text
    // changes are posted about.
    MQSubject* FrontText() { return static_cast<MQTextInterface*>(&Front().GetText()); }
    void Post(const char* name, MQSubject* subject)
    {
        MQNotificationCenter::GetInstance().PostNotification(MQString(name), subject);
    }
    std::string Heard() const
    {
        std::string out;
        for (const std::string& name : buffered->heard)
            out += (out.empty() ? "" : ", ") + name;
        return out;
    }

    std::unique_ptr<MQRebuildNavigator> queue;
    std::unique_ptr<NoticeLog> buffered;
};

TEST_F(RebuildQueueTest, TenKeystrokesBecomeOneContentNoticeOnceTheScenesAreBuilt)
{
    Type("abcdefghij");
    ASSERT_TRUE(Front().IsSceneListDirty());
    // Six ticks are one and a half seconds, and nothing may come out because the scene list is
    // still dirty.
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_EQ(Heard(), "");

    // The rebuild's own "Script Changed" is the newest content notice; the
    // script's own refresh notice after it is absorbed.
    Front().UpdateSceneListNow();
    // The list is clean now but the script's own refresh is still pending, which holds the queue
    // just as well.
    Tick();
    EXPECT_EQ(Heard(), "");
    Front().DoPeriodicAction();
    ASSERT_FALSE(Front().IsNavigatorRefreshPending());
    Tick();
    // The queue delivers one entry a tick, so a second tick would reveal an entry left behind.
    Tick();
    EXPECT_EQ(Heard(), names::kBufferedScriptChanged);
    ASSERT_EQ(buffered->subjects.size(), 1u);
    EXPECT_EQ(buffered->subjects.front(), &Front());
}

TEST_F(RebuildQueueTest, TheSelectionAndScrollNoticesOfTypingAreAbsorbed)
{
    for (int i = 0; i < 10; ++i) {
        Post(names::kTextChanged, FrontText());
        Post(names::kSelectionDidChange, pane.get());
        // The three kinds are interleaved ten times, so the text change is neither always first
        // nor always last. Of thirty notices one remains.
        Post(names::kCheckMaxScrollChanged, FrontText());
    }
    SettledTick();
    SettledTick();
    EXPECT_EQ(Heard(), names::kBufferedTextChanged);
    EXPECT_EQ(buffered->subjects.front(), FrontText());
}

TEST_F(RebuildQueueTest, AContentNoticeWinsOverASelectionEitherWay)
{
    const struct {
        const char* name;
        const char* first;
        const char* second;
    } cases[] = {
        {"selection then text", names::kSelectionDidChange, names::kTextChanged},
        {"text then selection", names::kTextChanged, names::kSelectionDidChange},
        {"scene then text", names::kSelectedSceneChanged, names::kTextChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buffered->heard.clear();
        // Text changes are posted about the text, selection and scene notices about the pane, as
        // the queue checks the subject.
        Post(c.first, std::string(c.first) == names::kTextChanged ? FrontText() : pane.get());
        Post(c.second, std::string(c.second) == names::kTextChanged ? FrontText() : pane.get());
        // The merging happens when a notice arrives and not at the tick: one entry is queued,
        // already under its buffered name.
        EXPECT_EQ(queue->GetQueuedNames(), std::list<std::string>{names::kBufferedTextChanged});
        SettledTick();
        EXPECT_EQ(Heard(), names::kBufferedTextChanged);
    }
}

TEST_F(RebuildQueueTest, TheNotesOwnChangeIsSwallowed)
{
    MQSelectScriptNoteMessage::Deliver(4);
    EXPECT_TRUE(queue->IsSuppressing());
    // Pagination waits until the note's change has come.
    Post(names::kDocumentWasPaginated, FrontText());
    Post(names::kTextChanged, FrontText());
    // The pagination did not end the suppression, or the text change after it would have been
    // queued. The text change ended it and was dropped itself, so the next one is queued as usual.
    EXPECT_FALSE(queue->HasQueuedNotifications());
    EXPECT_FALSE(queue->IsSuppressing());
    Post(names::kTextChanged, FrontText());
    EXPECT_EQ(queue->GetQueuedNames(), std::list<std::string>{names::kBufferedTextChanged});
}

TEST_F(RebuildQueueTest, ChangesOfABackgroundScriptAreDropped)
{
    MQSPDocument other;
    // Neither the text nor the script of another document may enter the queue, whichever of the
    // two is the subject.
    Post(names::kTextChanged, static_cast<MQTextInterface*>(&other.GetScript().GetText()));
    Post(names::kScriptChanged, &other.GetScript());
    EXPECT_FALSE(queue->HasQueuedNotifications());
    // Without a front script nothing is about it.
    displays->document = nullptr;
    Post(names::kTextChanged, FrontText());
    EXPECT_FALSE(queue->HasQueuedNotifications());
}

TEST_F(RebuildQueueTest, ClearingNamesEmptyTheQueue)
{
    for (const char* clearing : {names::kUndoOccurred, names::kPaneActivated, names::kDocumentClosed,
                                 names::kActiveDocumentChanged, names::kDocumentIsBeingSaved}) {
        SCOPED_TRACE(clearing);
        Post(names::kTextChanged, FrontText());
        ASSERT_TRUE(queue->HasQueuedNotifications());
        // Posted without a subject: for these names it does not matter whom they are about.
        Post(clearing, nullptr);
        EXPECT_FALSE(queue->HasQueuedNotifications());
    }
    SettledTick();
    EXPECT_EQ(Heard(), "");
}

TEST_F(RebuildQueueTest, ADirtySceneListOrAPendingRefreshHoldsTheQueue)
{
    Settle();
    Post(names::kSelectionDidChange, pane.get());
    // Typing replaces the queued selection with a content notice and makes the scene list dirty,
    // so the queue has something to deliver and a reason to wait.
    Type("x");
    ASSERT_TRUE(Front().IsSceneListDirty());
    // Twenty ticks are five seconds. Waiting that long does not make the queue give up and
    // deliver.
    for (int i = 0; i < 20; ++i)
        Tick();
    EXPECT_EQ(Heard(), "");

    // The list rebuilt, the script's own refresh still to come.
    MQNotificationCenter::GetInstance().SetDisabled(true);
    Front().UpdateSceneListNow();
    MQNotificationCenter::GetInstance().SetDisabled(false);
    ASSERT_FALSE(Front().IsSceneListDirty());
    ASSERT_TRUE(Front().IsNavigatorRefreshPending());
    for (int i = 0; i < 20; ++i)
        Tick();
    EXPECT_EQ(Heard(), "");

    SettledTick();
    SettledTick();
    EXPECT_EQ(Heard(), names::kBufferedTextChanged);
}

TEST_F(RebuildQueueTest, OneDeliveryATickAndAClearingNameDuringItLeavesItIntact)
{
    // An observer of the first delivery asks for more and clears the queue.
    class Reposter : public MQObserver {
    public:
        explicit Reposter(RebuildQueueTest& test) : mTest(test)
        {
            // A null subject listens to the name whatever it is about.
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(names::kBufferedTextChanged), nullptr);
        }
        ~Reposter() override { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString()); }
        void Notify(const MQNotification& n) override
        {
            // The entry being delivered is still in the queue at this point, as the test checks
            // below.
            queued = mTest.queue->GetQueuedNames();
            mTest.Post(names::kSelectionDidChange, mTest.pane.get());
            // This clears the queue in the middle of a delivery. The selection posted before it is
            // lost, the scene change posted after it stays.
            mTest.Post(names::kUndoOccurred, nullptr);
            mTest.Post(names::kSelectedSceneChanged, mTest.pane.get());
            // Read last on purpose: the notification must still be whole after its queue entry was
            // cleared.
            name = n.GetName().str();
        }
        std::list<std::string> queued;
        std::string name;

    private:
        RebuildQueueTest& mTest;
    } reposter(*this);

    Post(names::kTextChanged, FrontText());
    SettledTick();
    EXPECT_EQ(reposter.name, names::kBufferedTextChanged);
    EXPECT_EQ(reposter.queued, std::list<std::string>{names::kBufferedTextChanged});
    // Neither the delivered entry nor the cleared selection is left. The scene change waits for
    // the next tick and is not delivered within this one.
    EXPECT_EQ(queue->GetQueuedNames(), std::list<std::string>{names::kBufferedSelectedSceneChanged});
    EXPECT_EQ(Heard(), names::kBufferedTextChanged);
    SettledTick();
    EXPECT_EQ(Heard(), std::string(names::kBufferedTextChanged) + ", " + names::kBufferedSelectedSceneChanged);
}

TEST_F(RebuildQueueTest, ASwitchedPaneIsAPaginationOfItsScript)
{
    Post(names::kSwitchPanelType, pane.get());
    SettledTick();
    EXPECT_EQ(Heard(), names::kBufferedDocumentWasPaginated);
    // The notice was posted about the pane, but the delivered one names the pane's script.
    EXPECT_EQ(buffered->subjects.front(), &Front());
    // A waiting refresh gives way to a selection, not the reverse.
    Post(kMQGeneralRefreshNavigatorNotification, &Front());
    Post(names::kSelectionDidChange, pane.get());
    Post(kMQGeneralRefreshNavigatorNotification, &Front());
    // The first refresh was replaced by the selection, and the second was absorbed by it.
    EXPECT_EQ(queue->GetQueuedNames(), std::list<std::string>{names::kBufferedSelectionChange});
}

TEST_F(RebuildQueueTest, AnEntryGoesWithItsPane)
{
    {
        FakeScriptPane gone(&Front());
        Post(names::kSelectionDidChange, &gone);
        // The pane is still alive when this is posted. The queue has to drop the entry now, since
        // its subject is gone at the end of the block.
        Post(names::kTextPaneDestroyed, &gone);
    }
    EXPECT_FALSE(queue->HasQueuedNotifications());
}

} // namespace
