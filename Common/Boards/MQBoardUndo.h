// Undo records of the board edits a script files: items added to or taken
// off the boards, page goals changed, items moved. The editing code opens
// a group of the kind on the script and hands the record the items before
// it changes them (RecordInUndoGroup with a const MQBoardListItems*, a
// move with a const MQBoardMovedItems*). As the script's other records,
// undoing exchanges: the inverse takes the present state first.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"
#include "Common/ScriptModel/MQListMgr.h"

#include "Common/Framework/MQColor.h"
#include "Common/Foundation/MQValueBase.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <map>
#include <memory>
#include <vector>

class MQItem;

inline constexpr std::int32_t kMQUndoAddBoardItems = 1039;
inline constexpr std::int32_t kMQUndoDeleteBoardItems = 1040;
inline constexpr std::int32_t kMQUndoCutBoardItems = 1041;
inline constexpr std::int32_t kMQUndoBoardPageGoals = 1042;
inline constexpr std::int32_t kMQUndoMoveBoardItems = 1043;
inline constexpr std::int32_t kMQUndoBoardItemColors = 1045;
// An item's text attribute typed into one of its box's fields.
inline constexpr std::int32_t kMQUndoBoardItemTyping = 1044;
// Inside a colour change: the board's subscriber (data: const MQSubscriberId*),
// then its selection (data: const std::deque<MQUUID>*), whose colours are kept.
inline constexpr std::int32_t kMQUndoColorBoard = 1046;
inline constexpr std::int32_t kMQUndoColorSelection = 1047;

using MQBoardListItems = std::vector<std::shared_ptr<MQListItem>>;

class MQBeatUndoObject : public MQScriptUndo {
public:
    using MQScriptUndo::MQScriptUndo;
};

// Items that came onto the boards (1039) or left them (1040, 1041). Takes
// the data of 1039 to 1041 whatever its own kind: a cut removes through
// the delete path. Each item is kept once, with what its display item was
// on every board it was on and those boards' stacking order.
class MQAddRemoveBeatUndoObject : public MQBeatUndoObject {
public:
    MQAddRemoveBeatUndoObject(std::int32_t type, MQScript* script, bool added);
    ~MQAddRemoveBeatUndoObject() override;
    void RecordChange(std::int32_t changeType, const void* data) override;
    using MQUndoObject::RecordChange;
    // Through the board's preparer when one is set, else ApplyUndo.
    std::unique_ptr<MQUndoObject> Undo() override;
    void ApplyUndo(MQUndoObject& inverse) override;
    bool IsEmpty() const override { return mEntries.empty(); }
    MQString GetTitle() const override;
    bool IsAddition() const { return mAdded; }
    std::size_t GetItemCount() const { return mEntries.size(); }

private:
    // What the display item on one board was: a copy, so that no display
    // item outlives its place on a board.
    struct Placement {
        MQSubscriberId board;
        std::int32_t registryIndex = -1;
        MQRect rect;
        bool hidden = false;
        std::int32_t index = -1;
    };
    struct Entry {
        std::shared_ptr<MQListItem> item;
        std::vector<Placement> placements;
    };
    MQBoardListItems Items() const;
    void Remove() const;
    void Restore() const;

    bool mAdded;
    std::vector<Entry> mEntries;
    std::map<MQSubscriberId, std::vector<MQUUID>, MQUUIDLess> mZOrders;
};

// The whole subordinate-to value of each item (its page goal).
class MQBeatPageGoalUndo : public MQBeatUndoObject {
public:
    using MQBeatUndoObject::MQBeatUndoObject;
    void RecordChange(std::int32_t changeType, const void* data) override;
    using MQUndoObject::RecordChange;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return mEntries.empty(); }
    MQString GetTitle() const override { return MQString("Set Page Goal"); }

private:
    // The goal's attribute goes back with it: the boxes show it and the
    // story map places its markers by it.
    struct Entry {
        std::shared_ptr<MQListItem> item;
        MQ_SubordinateTo value;
        double pageGoal = -1;
    };
    std::vector<Entry> mEntries;
};

// The rectangles of the items' display items on one board. The steps of
// one drag join the first one, which keeps the rectangles before it.
class MQBeatRectangleUndo : public MQBeatUndoObject {
public:
    using MQBeatUndoObject::MQBeatUndoObject;
    bool CanMerge(std::int32_t changeType, MQUndoable* undoable) override;
    void RecordChange(std::int32_t changeType, const void* data) override;
    using MQUndoObject::RecordChange;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return mEntries.empty(); }
    MQString GetTitle() const override { return MQString("Move"); }

private:
    struct Entry {
        std::shared_ptr<MQListItem> item;
        MQRect rect;
    };
    MQSubscriberId mBoard{};
    std::uint64_t mPress = 0;
    std::vector<Entry> mEntries;
};

// The "Color" attribute of the items selected on one board. Undoing
// selects those items again; a board no longer registered is skipped.
class MQBeatColorUndo : public MQBeatUndoObject {
public:
    using MQBeatUndoObject::MQBeatUndoObject;
    void RecordChange(std::int32_t changeType, const void* data) override;
    using MQUndoObject::RecordChange;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return mColors.empty(); }
    MQString GetTitle() const override { return MQString("Color Change"); }

private:
    MQSubscriberId mBoard{};
    std::map<MQUUID, MQColor, MQUUIDLess> mColors;
};

// What a field of an item box hands its typing record: the board it was
// typed on, the item and the attribute, before the value changes.
struct MQBoardAttributeEdit {
    MQSubscriberId board;
    MQUUID item;
    std::string key;
    std::weak_ptr<MQValueBase> value;
    // Brings back the place the edit was made in (a pane of a split
    // window) before the text goes back; the redo runs it as well. May
    // be empty.
    std::function<void(MQDisplayBoard&)> bringBack = {};
};

// The text of one attribute of one item (1044, "Typing"). Undoing tells the
// board, which puts the focus back on the field that edits the attribute.
// A board or an item that is gone raises (std::runtime_error) before
// anything changes.
class MQBoardAttributeUndo : public MQBeatUndoObject {
public:
    using MQBeatUndoObject::MQBeatUndoObject;
    void RecordChange(std::int32_t changeType, const void* data) override;
    using MQUndoObject::RecordChange;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return mValue.expired(); }
    MQString GetTitle() const override { return MQString("Typing"); }

private:
    MQBoardAttributeEdit mEdit;
    std::weak_ptr<MQValueBase> mValue;
    MQString mText;
};

// The record of a board kind (1039 to 1045); null for any other. Built
// with the boards, whose display items it restores.
std::unique_ptr<MQUndoObject> MQCreateBoardUndoObject(std::int32_t type, MQScript* script);
