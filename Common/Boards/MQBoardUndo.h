// Undo records of the edits the boards make on the script's list items:
// a new or deleted beat, a page goal set or cleared, a colour change. The
// record keeps, per item handed to it, everything such an edit can change
// (whether the script holds it, the boards it is on with their rectangles,
// what it is subordinate to, its colour); undoing takes the present state
// into the inverse and puts the kept one back, telling the boards through
// the beat status messages.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQUndoObject.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class MQScript;

inline constexpr std::int32_t kMQUndoNewBeat = 1039;
inline constexpr std::int32_t kMQUndoDeleteBeat = 1040;
inline constexpr std::int32_t kMQUndoCutBeat = 1041;
inline constexpr std::int32_t kMQUndoSetPageGoal = 1042;
inline constexpr std::int32_t kMQUndoBeatColor = 1045;
// Inside a colour change: the board's subscriber (data: const MQUUID*),
// then its selection (data: const std::deque<MQUUID>*), whose items are
// kept.
inline constexpr std::int32_t kMQUndoColorSubscriber = 1046;
inline constexpr std::int32_t kMQUndoColorSelection = 1047;

// The data form of RecordChange with the record's own kind (or 1042 inside
// another board kind): const MQBoardUndoItems*, the items about to change.
using MQBoardUndoItems = std::vector<std::shared_ptr<MQListItem>>;

class MQBoardItemsUndoObject : public MQUndoObject {
public:
    MQBoardItemsUndoObject(std::int32_t type, MQScript* script);
    ~MQBoardItemsUndoObject() override;

    void RecordChange(std::int32_t changeType, const void* data) override;
    using MQUndoObject::RecordChange;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return mItems.empty(); }
    bool CanMerge(std::int32_t, MQUndoable*) override { return false; }
    // "New Beat", "Delete Beat", "Cut Beat", "Set Page Goal", "Color Change".
    MQString GetTitle() const override;
    std::size_t GetItemCount() const { return mItems.size(); }

private:
    struct Kept {
        std::shared_ptr<MQListItem> item;
        bool held = false;
        MQ_SubordinateTo subordinateTo;
        MQColor color;
        double pageGoal = -1;
        // The subscribers showing it, with its rectangle there.
        std::vector<std::pair<MQUUID, MQRect>> boards;
    };
    void Keep(const std::shared_ptr<MQListItem>& item);
    void Restore(const Kept& kept) const;

    std::int32_t mType;
    MQScript* mScript;
    MQUUID mSubscriber{};
    std::vector<Kept> mItems;
};

// Makes the records above for the script; null for any other kind.
std::unique_ptr<MQUndoObject> MQMakeBoardUndoObject(std::int32_t type, MQScript* script);
