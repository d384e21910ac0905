// The board's cut, copy and paste of its list items through the clipboard
// ('ListItems'), with their attributes and their places on every board.
#include "Common/Boards/MQAttributeValue.h"
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Boards/MQItem.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQListItems.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQTelaText.h"

#include <algorithm>
#include <climits>

namespace {

// Each placement of a paste lies this much right of and below the last.
constexpr std::int64_t kCascade = 32;

template <typename T>
std::shared_ptr<MQAttributeValue<T>> Attribute(const MQListItem& item, const MQAttributeKey<T>& key)
{
    // Looked up by name: an item of another kind may lack the attribute.
    return std::dynamic_pointer_cast<MQAttributeValue<T>>(item.FindAttributeByName(key.GetName()).lock());
}

MQListItems::Item Describe(const MQListItem& item, const MQScript* script)
{
    MQListItems::Item entry;
    entry.uuid = UUIDToString(item.GetUUID());
    entry.type = item.GetItemType();
    if (const auto title = Attribute(item, TitleKey()))
        entry.title = title->GetValue();
    if (const auto goal = Attribute(item, PageGoalKey()))
        entry.pageGoal = goal->GetValue();
    if (const auto color = Attribute(item, ColorKey()))
        entry.color = color->GetValue();
    if (const auto content = Attribute(item, ContentKey()); content && content->GetValue())
        entry.content = std::shared_ptr<MQTelaScrapText>(content->GetValue()->CopyToScrap(MQDocumentRangeSpec()));
    if (script) {
        entry.hasPlacements = true;
        for (const MQUUID& subscriber : item.GetSubscriberIds())
            if (const std::shared_ptr<MQItem> display = item.GetItemForSubscriber(subscriber))
                entry.placements.push_back({script->GetListMgr().GetSubscriberType(subscriber), display->GetRect()});
    }
    return entry;
}

void Apply(const MQListItems::Item& entry, MQListItem& item)
{
    if (entry.title)
        if (const auto title = Attribute(item, TitleKey()))
            title->SetString(*entry.title);
    if (entry.pageGoal && Attribute(item, PageGoalKey()))
        item.SetPageGoal(*entry.pageGoal);
    if (entry.color)
        if (const auto color = Attribute(item, ColorKey()))
            color->SetColor(*entry.color);
    if (entry.content)
        if (const auto content = Attribute(item, ContentKey()); content && content->GetValue())
            content->GetValue()->ScrapPaste(*entry.content, MQDocumentRangeSpec());
}

int Clamped(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

bool IsBoardItemType(std::int32_t type)
{
    // Only beats and structure points live on the boards; the type comes
    // from whatever program put the data.
    return type == MQListItem::kBeat || type == MQListItem::kStructurePoint;
}

} // namespace

void MQDisplayBoard::Copy()
{
    MQListItems items;
    for (const MQUUID& id : mSelection)
        if (const std::shared_ptr<MQListItem> item = GetListItem(id))
            items.AddItem(Describe(*item, mScript));
    MQClipboard::Clear(MQClipboardImp::kGeneralPasteboard);
    MQClipboard::PutObject(MQClipboard::ListItemsDataType(), items, MQClipboardImp::kGeneralPasteboard);
}

void MQDisplayBoard::Cut()
{
    const MQUndoGroup group(mScript, kMQUndoCutBoardItems, false);
    // The items as they stand, for the undo: DeleteSelected records nothing
    // of its own on every board (the beat board records on its delete key).
    MQBoardListItems record;
    for (const MQUUID& id : mSelection)
        if (std::shared_ptr<MQListItem> item = GetListItem(id))
            record.push_back(std::move(item));
    if (mScript)
        mScript->RecordInUndoGroup(kMQUndoCutBoardItems, &record);
    Copy();
    DeleteSelected();
}

void MQDisplayBoard::Paste()
{
    // Read whole, and refused when damaged, before anything changes.
    MQListItems items;
    if (MQClipboard::GetObject(MQClipboard::ListItemsDataType(), items, MQClipboardImp::kGeneralPasteboard))
        PasteListItems(items);
}

void MQDisplayBoard::PasteListItems(const MQListItems& items)
{
    if (!mScript)
        return;
    MQScript& script = *mScript;
    UnSelectAll();
    const MQUndoGroup group(&script, kMQUndoAddBoardItems, false);
    std::vector<MQUUID> created;
    std::int64_t ox = 0;
    std::int64_t oy = 0;
    std::int64_t cascade = 0;
    bool centred = false;
    for (const MQListItems::Item& entry : items.GetItems()) {
        std::shared_ptr<MQListItem> item;
        if (IsBoardItemType(entry.type)) {
            std::int32_t status = 0;
            item = script.CreateListItem(entry.type, status);
            if (status != kMQListCreated)
                item = nullptr;
        }
        if (item) {
            created.push_back(item->GetUUID());
            Apply(entry, *item);
        }
        for (const MQListItems::Placement& placement : entry.placements) {
            const std::shared_ptr<MQDisplayBoard> board =
                item ? script.GetBoardBySubscriberId(script.GetListMgr().GetSubscriberIdOfType(placement.boardKind))
                     : nullptr;
            if (const std::shared_ptr<MQItem> display = board ? board->CreateItemForListItem(item) : nullptr) {
                const MQRect& r = placement.rect;
                if (!centred && placement.boardKind == 0) {
                    // Pasted items land in the middle of what the beat board
                    // shows, not where they were copied from.
                    const MQRect v = board->GetActiveVisibleArea();
                    ox = std::int64_t{v.origin.x} + v.size.width / 2 - r.size.width / 2;
                    oy = std::int64_t{v.origin.y} + v.size.height / 2 - r.size.height / 2;
                    centred = true;
                }
                board->SetItemRect(*display, MQRect(Clamped(ox + cascade), Clamped(oy + cascade), r.size.width,
                                                    r.size.height));
                board->PushListItemToFront(item->GetUUID());
            }
            cascade += kCascade;
        }
    }
    for (const MQUUID& id : created) {
        const std::shared_ptr<MQItem> display = GetItem(id);
        if (!display)
            continue;
        display->ClearEditControlId();
        SelectItemById(id);
    }
}
