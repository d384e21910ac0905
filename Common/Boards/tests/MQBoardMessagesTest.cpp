// The board and view messages: the family and kind names, their payloads,
// and a board update reaching an observer of the family.
#include "Common/Boards/MQBoardMessages.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/ScriptModel/MQNavigationMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks the names and payloads that board, beat, watermark and note messages carry, and that an
// observer registered for a family gets its different kinds. Most tests build a message and read
// it back; one sends two board updates through the shared notification center to a logging
// observer. Ids are made from small numbers, so lists can be compared by content and order.
MQUUID Numbered(std::uint8_t n)
{
    // The braces zero all the bytes, so two ids differ only in the last one and equal numbers give
    // equal ids.
    MQUUID id{};
    id[15] = n;
    return id;
}

class UpdateLog : public MQObserver {
public:
    // Registers under the family name, not a kind, so one registration is enough for both adds and
    // removes.
    UpdateLog() { MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQUpdateBoardMessage::kName)); }
    void Notify(const MQNotification& notification) override
    {
        // The cast gives null for any other message type, which is then ignored. Name and count
        // are copied out here, so the log does not depend on the message living on.
        const auto* update = dynamic_cast<const MQUpdateBoardMessage*>(notification.GetMessage());
        if (!update)
            return;
        kinds.push_back(update->GetUpdateName());
        counts.push_back(update->GetItemIds().size());
    }
    std::vector<std::string> kinds;
    std::vector<std::size_t> counts;
};

} // namespace

TEST(MQBoardMessagesTest, BoardUpdatesNameTheirFamilyAndKind)
{
    MQSubject board;
    // Deliberately not in ascending order, so a message that sorted its ids would fail the
    // comparison below.
    const MQUUIDList two{Numbered(2), Numbered(1)};
    const std::unique_ptr<MQUpdateBoardMessage> messages[] = {
        std::make_unique<MQUpdateBoardAddItemMessage>(two, &board),
        std::make_unique<MQUpdateBoardRemoveItemMessage>(two, &board),
        std::make_unique<MQUpdateBoardDisplayChangeItemMessage>(two, &board),
        std::make_unique<MQUpdateBoardInvalidateDisplayMessage>(MQUUIDList{}, &board),
        std::make_unique<MQUpdateBoardShowBoardItem>(two, &board),
    };
    // Matched to the messages by index, so both arrays must keep the same order. The strings are
    // compared exactly, and the last one has no space in its prefix.
    const char* const kinds[] = {"Update Boards: Add", "Update Boards: Remove", "Update Boards: Display Changed",
                                 "Update Boards: Invalidate Display", "UpdateBoards: ShowBoardItem"};
    for (std::size_t i = 0; i < std::size(messages); ++i) {
        SCOPED_TRACE(kinds[i]);
        EXPECT_EQ(messages[i]->GetName().str(), "Update Boards");
        EXPECT_EQ(messages[i]->GetUpdateName(), kinds[i]);
        EXPECT_EQ(messages[i]->GetParameter().str(), "");
        EXPECT_EQ(messages[i]->GetSender(), &board);
    }
    // The sender's order, and an empty list is a valid one.
    EXPECT_EQ(messages[1]->GetItemIds(), two);
    EXPECT_TRUE(messages[3]->GetItemIds().empty());
}

TEST(MQBoardMessagesTest, AnObserverOfTheFamilyBranchesOnTheKind)
{
    UpdateLog log;
    MQSubject board;
    const MQUpdateBoardRemoveItemMessage removed(MQUUIDList{Numbered(3)}, &board);
    // The message is a local passed by address, and the log is read right after the two calls, so
    // the test relies on delivery before Dispatch returns.
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&removed, &board));
    const MQUpdateBoardInvalidateDisplayMessage redraw(MQUUIDList{}, &board);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&redraw, &board));
    EXPECT_EQ(log.kinds, (std::vector<std::string>{"Update Boards: Remove", "Update Boards: Invalidate Display"}));
    // The remove carries one id and the redraw none; an update with an empty list must still be
    // delivered.
    EXPECT_EQ(log.counts, (std::vector<std::size_t>{1, 0}));
}

TEST(MQBoardMessagesTest, BeatStatusChanges)
{
    const MQBeatAddedMessage added(Numbered(1));
    EXPECT_EQ(added.GetName().str(), "Beat Status Changed");
    EXPECT_EQ(added.GetStatusName(), "Beat Status Changed: Added");
    EXPECT_EQ(added.GetItemIds(), MQUUIDList{Numbered(1)});
    EXPECT_EQ(added.GetParameter().str(), "");
    const MQBeatRemovedMessage removed(Numbered(2));
    EXPECT_EQ(removed.GetStatusName(), "Beat Status Changed: Removed");
    EXPECT_EQ(removed.GetItemIds().size(), 1u);
    // This message can be built from one id or from a list. Both forms have the same status name,
    // so a receiver should go by the list and not assume a single id.
    const MQBeatSubToMessage one(Numbered(3));
    const MQBeatSubToMessage many(MQUUIDList{Numbered(4), Numbered(5)});
    EXPECT_EQ(one.GetStatusName(), "Beat Status Changed: SubTo changed");
    EXPECT_EQ(many.GetStatusName(), one.GetStatusName());
    EXPECT_EQ(many.GetItemIds(), (MQUUIDList{Numbered(4), Numbered(5)}));
}

TEST(MQBoardMessagesTest, OneValueMessages)
{
    const MQWatermarkChangedMessage watermark("DRAFT");
    EXPECT_EQ(watermark.GetName().str(), "Watermark Changed");
    EXPECT_EQ(watermark.GetWatermark(), "DRAFT");
    EXPECT_EQ(watermark.GetParameter().str(), "");
    const MQNavigateScriptNoteNoScrollMessage note(17);
    EXPECT_EQ(note.GetName().str(), "Navigate ScriptNote, no scroll");
    EXPECT_EQ(note.GetNoteId(), 17);
    // The note id is also given as text in the parameter, unlike the watermark, whose parameter
    // stays empty and whose text is read through its getter.
    EXPECT_EQ(note.GetParameter().str(), "17");
}
