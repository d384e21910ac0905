// The messages boards, board views and the story map exchange about list
// items. Two families carry a finer name: every board update is named
// "Update Boards" and tells its kind through GetUpdateName, every beat
// status change is named "Beat Status Changed" and tells its kind through
// GetStatusName; observers register for the family and branch on the kind.
// Their parameter is empty. Uuid lists keep the sender's order and may be empty.
#pragma once

#include "Common/Foundation/MQMessage.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "Common/ScriptModel/MQUUID.h"
#include "TelaText/Common/MQMultiPageText.h"

#include <list>
#include <string>

class MQSubject;

using MQUUIDList = std::list<MQUUID>;

class MQUpdateBoardMessage : public MQMessage {
public:
    static constexpr const char* kName = "Update Boards";

    // The sender, the posting board, is not owned.
    MQUpdateBoardMessage(std::string updateName, const MQUUIDList& items, MQSubject* sender)
        : mUpdateName(std::move(updateName)), mItems(items), mSender(sender) {}
    ~MQUpdateBoardMessage() override;

    const MQString& GetName() const override;
    MQString GetParameter() const override { return MQString(); }
    virtual const std::string& GetUpdateName() const { return mUpdateName; }
    virtual MQSubject* GetSender() const { return mSender; }
    virtual const MQUUIDList& GetItemIds() const { return mItems; }

private:
    std::string mUpdateName;
    MQUUIDList mItems;
    MQSubject* mSender;
};

#define MQ_UPDATE_BOARD_MESSAGE(Class, update)                                                           \
    class Class : public MQUpdateBoardMessage {                                                         \
    public:                                                                                            \
        static constexpr const char* kUpdateName = update;                                             \
        Class(const MQUUIDList& items, MQSubject* sender) : MQUpdateBoardMessage(kUpdateName, items, sender) {} \
        ~Class() override;                                                                             \
    };

// Item boxes to add for the uuids.
MQ_UPDATE_BOARD_MESSAGE(MQUpdateBoardAddItemMessage, "Update Boards: Add")
// Item boxes to remove.
MQ_UPDATE_BOARD_MESSAGE(MQUpdateBoardRemoveItemMessage, "Update Boards: Remove")
// Item boxes to bring up to date.
MQ_UPDATE_BOARD_MESSAGE(MQUpdateBoardDisplayChangeItemMessage, "Update Boards: Display Changed")
// The whole view to redraw.
MQ_UPDATE_BOARD_MESSAGE(MQUpdateBoardInvalidateDisplayMessage, "Update Boards: Invalidate Display")
// Items to show; the name has no blank after "UpdateBoards".
MQ_UPDATE_BOARD_MESSAGE(MQUpdateBoardShowBoardItem, "UpdateBoards: ShowBoardItem")

#undef MQ_UPDATE_BOARD_MESSAGE

// Posted with the script as subject.
class MQBeatStatusChangedMessage : public MQMessage {
public:
    static constexpr const char* kName = "Beat Status Changed";

    MQBeatStatusChangedMessage(std::string statusName, const MQUUIDList& items)
        : mStatusName(std::move(statusName)), mItems(items) {}
    ~MQBeatStatusChangedMessage() override;

    const MQString& GetName() const override;
    MQString GetParameter() const override { return MQString(); }
    virtual std::string GetStatusName() const { return mStatusName; }
    MQUUIDList GetItemIds() const { return mItems; }

private:
    std::string mStatusName;
    MQUUIDList mItems;
};

// A beat or structure point was made.
class MQBeatAddedMessage : public MQBeatStatusChangedMessage {
public:
    static constexpr const char* kStatusName = "Beat Status Changed: Added";
    explicit MQBeatAddedMessage(const MQUUID& item) : MQBeatStatusChangedMessage(kStatusName, MQUUIDList{item}) {}
    ~MQBeatAddedMessage() override;
};

// The script took a list item away.
class MQBeatRemovedMessage : public MQBeatStatusChangedMessage {
public:
    static constexpr const char* kStatusName = kMQBeatRemovedMessage;
    explicit MQBeatRemovedMessage(const MQUUID& item)
        : MQBeatStatusChangedMessage(kStatusName, MQUUIDList{item}) {}
    ~MQBeatRemovedMessage() override;
};

// What the items are subordinate to changed (a page goal).
class MQBeatSubToMessage : public MQBeatStatusChangedMessage {
public:
    static constexpr const char* kStatusName = kMQBeatSubToMessage;
    explicit MQBeatSubToMessage(const MQUUID& item) : MQBeatStatusChangedMessage(kStatusName, MQUUIDList{item}) {}
    explicit MQBeatSubToMessage(const MQUUIDList& items) : MQBeatStatusChangedMessage(kStatusName, items) {}
    ~MQBeatSubToMessage() override;
};

// "Watermark Changed": the script text's watermark became the text.
class MQWatermarkChangedMessage : public MQMessage {
public:
    static constexpr const char* kName = kMQWatermarkChanged;

    explicit MQWatermarkChangedMessage(std::string watermark) : mWatermark(std::move(watermark)) {}
    ~MQWatermarkChangedMessage() override;

    const MQString& GetName() const override;
    MQString GetParameter() const override { return MQString(); }
    std::string GetWatermark() const { return mWatermark; }

private:
    std::string mWatermark;
};
