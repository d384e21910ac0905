// The list manager: uuid text, one subscriber per board kind, removal and
// subordination and what they post. The item model is the boards' tests'.
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kFirstText = "00112233-4455-6677-8899-aabbccddeeff";

// The bytes are 0x00, 0x11, 0x22 and so on up to 0xFF, since 0x11 * 15 is 255 and still fits. No
// two are alike, so any change of byte order shows in the text.
MQUUID First()
{
    MQUUID id{};
    for (std::size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<std::uint8_t>(0x11 * i);
    return id;
}

// Ids that differ only in their last byte; n must not be 0 where a real id is meant, as that gives
// the nil uuid.
MQUUID Numbered(std::uint8_t n)
{
    MQUUID id{};
    id[15] = n;
    return id;
}

// Listens to two messages of one subject and keeps each post as the message name, a space and the
// parameter, in order of arrival. The parameter of both is the uuid text of the item.
class Recorder : public MQObserver {
public:
    explicit Recorder(MQSubject* subject)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQBeatRemovedMessage), subject);
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQBeatSubToMessage), subject);
    }
    void Notify(const MQNotification& n) override { posts.push_back(n.GetName().str() + " " + n.GetParameter().str()); }
    std::vector<std::string> posts;
};

} // namespace

TEST(MQListMgrTest, UUIDTextIsByteOrderWithHyphens)
{
    EXPECT_EQ(UUIDToString(First()), kFirstText);
    MQUUID read{};
    // Upper-case digits are read as well, though the text form is written in lower case.
    ASSERT_TRUE(UUIDFromString("00112233-4455-6677-8899-AABBCCDDEEFF", read));
    EXPECT_EQ(read, First());
    EXPECT_EQ(UUIDToString(MQUUID{}), "00000000-0000-0000-0000-000000000000");
}

// The refused texts are empty, without hyphens, one digit short, one digit long, with the first
// hyphen one place early, with a "g" for a digit, and with braces in place of the outer digits.
// The last three still have 36 characters, so a check of the length alone would let them in.
TEST(MQListMgrTest, UUIDTextRefusedLeavesTheValue)
{
    for (const char* text : {"", "00112233445566778899aabbccddeeff", "00112233-4455-6677-8899-aabbccddeef",
                             "00112233-4455-6677-8899-aabbccddeeffa", "0011223-34455-6677-8899-aabbccddeeff",
                             "00112233-4455-6677-8899-aabbccddeefg", "{0112233-4455-6677-8899-aabbccddeef}"}) {
        // The value is not nil beforehand, so a failed read that cleared it or wrote part of it
        // would be caught.
        MQUUID kept = Numbered(7);
        EXPECT_FALSE(UUIDFromString(text, kept)) << text;
        EXPECT_EQ(kept, Numbered(7)) << text;
    }
}

TEST(MQListMgrTest, NewUUIDsAreVersionFourAndDiffer)
{
    const MQUUID a = NewUUID();
    const MQUUID b = NewUUID();
    EXPECT_NE(a, b);
    // The version is the high half of byte 6. The variant is the top two bits of byte 8, which
    // must be 10, so that byte lies between 0x80 and 0xBF.
    EXPECT_EQ(a[6] >> 4, 4);
    EXPECT_EQ(a[8] & 0xC0, 0x80);
    MQUUID back{};
    ASSERT_TRUE(UUIDFromString(UUIDToString(a), back));
    EXPECT_EQ(back, a);
}

// Asking again for a kind that has a subscriber returns the existing id instead of making a second
// one. Lookups that fail answer by their type: -1 for a kind, the nil uuid for an id, null for a
// list.
TEST(MQListMgrTest, OneSubscriberPerKind)
{
    MQListMgr mgr;
    const MQUUID beat = mgr.CreateSubscriber(0);
    EXPECT_EQ(mgr.CreateSubscriber(0), beat);
    const MQUUID map = mgr.CreateSubscriber(2);
    EXPECT_NE(map, beat);
    EXPECT_EQ(mgr.GetSubscriberType(beat), 0);
    EXPECT_EQ(mgr.GetSubscriberType(map), 2);
    EXPECT_EQ(mgr.GetSubscriberType(First()), -1);
    EXPECT_EQ(mgr.GetSubscriberIdOfType(2), map);
    EXPECT_EQ(mgr.GetSubscriberIdOfType(1), MQUUID{});
    EXPECT_EQ(mgr.GetSubscriberLists().size(), 2u);
    EXPECT_EQ(mgr.GetSubscriberList(First()), nullptr);
}

// Removal takes the item out of the subscriber's list as well as out of the manager. An unknown id
// is told apart only by the return value; the message is posted for it all the same, so observers
// must cope with ids they do not know.
TEST(MQListMgrTest, RemovalPostsAlsoForAnUnknownItem)
{
    MQSubject script;
    MQListMgr mgr(&script);
    Recorder recorder(&script);
    const MQUUID beat = mgr.CreateSubscriber(0);
    mgr.AddListItem(beat, std::make_shared<MQListItem>(MQListItem::kBeat, First()));
    EXPECT_EQ(mgr.RemoveListItem(First()), kMQListRemoved);
    EXPECT_EQ(mgr.FindListItem(First()), nullptr);
    EXPECT_TRUE(mgr.GetSubscriberList(beat)->GetItems().empty());
    EXPECT_EQ(mgr.RemoveListItem(Numbered(3)), kMQListNotFound);
    ASSERT_EQ(recorder.posts.size(), 2u);
    EXPECT_EQ(recorder.posts[0], std::string(kMQBeatRemovedMessage) + " " + kFirstText);
    EXPECT_EQ(recorder.posts[1], std::string(kMQBeatRemovedMessage) + " " + UUIDToString(Numbered(3)));
}

TEST(MQListMgrTest, SubordinationOfBeatsAndStructurePointsOnly)
{
    MQSubject script;
    MQListMgr mgr(&script);
    Recorder recorder(&script);
    mgr.AddToItemList(std::make_shared<MQListItem>(MQListItem::kBeat, Numbered(1)));
    mgr.AddToItemList(std::make_shared<MQListItem>(MQListItem::kStructurePoint, Numbered(2)));
    mgr.AddToItemList(std::make_shared<MQListItem>(MQListItem::kScene, Numbered(3)));

    // The second value, 2.5, is the position, which SubordinateItem returns when it accepts the
    // item.
    const MQ_SubordinateTo toScene{3, 2.5, 1};
    // A scene and an unknown id are both refused with 0 and without a post, so the result does not
    // tell the two apart.
    EXPECT_EQ(mgr.SubordinateItem(Numbered(3), toScene, false), 0);
    EXPECT_EQ(mgr.SubordinateItem(Numbered(9), toScene, false), 0);
    EXPECT_TRUE(recorder.posts.empty());

    // With true as the last argument the change is made but not posted; the call with false below
    // posts once.
    EXPECT_EQ(mgr.SubordinateItem(Numbered(1), toScene, true), 2.5);
    EXPECT_TRUE(recorder.posts.empty());
    EXPECT_EQ(mgr.GetItemSubordinatePosition(Numbered(1)), 2.5);

    EXPECT_EQ(mgr.SubordinateItem(Numbered(2), MQ_SubordinateTo{2, 4, 0}, false), 4);
    ASSERT_EQ(recorder.posts.size(), 1u);
    EXPECT_EQ(recorder.posts[0], std::string(kMQBeatSubToMessage) + " " + UUIDToString(Numbered(2)));
    // The position reads 0 here although the call answered 4, so the return value does not stand
    // in for GetItemSubordinatePosition.
    EXPECT_EQ(mgr.GetItemSubordinatePosition(Numbered(2)), 0);
}
