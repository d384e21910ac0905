// Notifications mirrored to the desktop as a Qt signal.
#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Desktop/Foundation/MCNotificationRelay.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace {

class MCNotificationRelayTest : public ::testing::Test {
protected:
    MCNotificationRelayTest()
    {
        // The manual factory goes in before the centre is made, because the centre's flush timer
        // comes from the installed factory.
        MQManualPeriodicActionFactory::Install();
        center = std::make_unique<MQNotificationCenter>();
        relay = std::make_unique<MCNotificationRelay>(*center);
        // Sender and receiver live on the same thread, so the signal is delivered directly: the
        // list is already filled when the posting call returns.
        QObject::connect(relay.get(), &MCNotificationRelay::notificationPosted, &context,
                         [this](const QString& name, MQSubject* subject) { received.emplace_back(name, subject); });
    }
    ~MCNotificationRelayTest() override
    {
        // The relay goes first, while the centre it takes itself out of still exists. The factory
        // goes last, after the centre that used it.
        relay.reset();
        center.reset();
        MQPeriodicActionFactory::DeleteInstance();
    }

    std::unique_ptr<MQNotificationCenter> center;
    std::unique_ptr<MCNotificationRelay> relay;
    QObject context;
    std::vector<std::pair<QString, MQSubject*>> received;
    MQSubject subject;
};

TEST_F(MCNotificationRelayTest, EveryDispatchIsSignalledBeforeTheObservers)
{
    // Notes, at the moment it is notified, whether the signal has already arrived. It holds the
    // list by reference, so it sees the entry added during the same posting.
    class Observer : public MQObserver {
    public:
        explicit Observer(const std::vector<std::pair<QString, MQSubject*>>& r) : received(r) {}
        void Notify(const MQNotification&) override { signalledFirst = received.size() == 1; }
        const std::vector<std::pair<QString, MQSubject*>>& received;
        bool signalledFirst = false;
    } observer(received);
    center->AddObserver(&observer, "Selection Changed");
    center->PostNotification("Selection Changed", &subject);
    // Fatal when nothing arrived, because the next lines read the first entry.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, QString("Selection Changed"));
    EXPECT_EQ(received[0].second, &subject);
    EXPECT_TRUE(observer.signalledFirst);
}

TEST_F(MCNotificationRelayTest, NamesAreConvertedFromMacRoman)
{
    // Byte 8E is the accented e in Mac Roman, which the expected text spells as the two UTF-8
    // bytes C3 A9.
    center->PostNotification("Caf\x8e Changed");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, QString::fromUtf8("Caf\xc3\xa9 Changed"));
    // Posted without a subject, which reaches receivers as a null pointer rather than being held
    // back.
    EXPECT_EQ(received[0].second, nullptr);
}

TEST_F(MCNotificationRelayTest, DisabledCentreSignalsOnlyDirectDispatches)
{
    // Disabling stops what is posted, but a notification given straight to Dispatch still reaches
    // the relay.
    center->SetDisabled(true);
    center->PostNotification("Text Changed");
    EXPECT_TRUE(received.empty());
    // The notification is given the message's address, so the message is a named local that lives
    // through the dispatch.
    const MQGenericMessage message("Text Changed");
    center->Dispatch(MQNotification(&message, &subject));
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(MCNotificationRelayTest, DestroyedRelayIsNoLongerTheMirror)
{
    EXPECT_EQ(center->GetMirror(), relay.get());
    relay.reset();
    EXPECT_EQ(center->GetMirror(), nullptr);
    // Posting with no mirror left must get through without touching the relay that is gone.
    center->PostNotification("Text Changed");
}

// The signal is built only while something receives it; a receiver
// connected later hears the next notification, one that went hears none.
TEST_F(MCNotificationRelayTest, OnlyReceiversConnectedWhenItIsPostedHearANotification)
{
    // A second relay without receivers, unlike the fixture's, which the constructor has already
    // connected.
    MCNotificationRelay alone(*center);
    center->PostNotification("Text Changed", &subject);
    std::vector<QString> heard;
    QObject later;
    // The handle is kept so that exactly this connection can be cut between the second and third
    // posting.
    const auto connection = QObject::connect(&alone, &MCNotificationRelay::notificationPosted, &later,
                                             [&](const QString& name, MQSubject*) { heard.push_back(name); });
    center->PostNotification("Selection Changed", &subject);
    QObject::disconnect(connection);
    center->PostNotification("Font Changed", &subject);
    // Of three postings only the middle one is heard: the first is not delivered afterwards to the
    // later receiver, and the third comes after the disconnect.
    EXPECT_EQ(heard, std::vector<QString>{QString("Selection Changed")});
}

} // namespace
