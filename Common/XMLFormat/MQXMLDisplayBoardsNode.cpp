/*
 * Saves and restores a script's boards: their size, scroll origin and zoom, and for beat boards
 * and story maps the items they show. Items are stored by id alone, with a rectangle on beat
 * boards, so Read needs the items themselves to be in the script's list manager already. Boards
 * are matched by type name and not by subscriber id: Read creates a subscriber for each
 * DisplayBoard element and fills the board that belongs to it.
 */
#include "Common/XMLFormat/MQXMLDisplayBoardsNode.h"

#include "Common/Boards/MQItem.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLCollectionReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <map>
#include <string>

namespace {

// Subscriber types of the boards.
constexpr std::int32_t kBeatBoard = 0;
constexpr std::int32_t kNavigatorBoard = 1;
constexpr std::int32_t kStoryMap = 2;

const char* TypeName(std::int32_t kind)
{
    return kind == kBeatBoard ? "Beat" : kind == kNavigatorBoard ? "Navigator" : kind == kStoryMap ? "StoryMap" : "";
}

// The inverse of TypeName. Any other text, also the empty name TypeName gives an unknown kind,
// becomes -1.
std::int32_t KindOfName(const std::string& name)
{
    return name == "Beat" ? kBeatBoard : name == "StoryMap" ? kStoryMap : name == "Navigator" ? kNavigatorBoard : -1;
}

} // namespace

// Story maps are searched before beat boards and the first match is returned, so an item in the
// lists of both comes from the story map's. The status is only there because the call wants it.
std::shared_ptr<MQListItem> MQXMLDisplayBoardsNode::FindBoardListItem(const MQUUID& item) const
{
    const MQListMgr& lists = mScript.GetListMgr();
    for (const std::int32_t kind : {MQDisplayBoard::kStoryMap, MQDisplayBoard::kBeatBoard}) {
        for (std::int32_t i = 0; i < mScript.GetBoardCount(kind); ++i) {
            const std::shared_ptr<MQDisplayBoard>& board = mScript.GetBoard(kind, i);
            if (!board)
                continue;
            std::int32_t status = 0;
            if (std::shared_ptr<MQListItem> found = lists.GetSubscriberListItem(board->GetSubscriberId(), item, status))
                return found;
        }
    }
    return nullptr;
}

void MQXMLDisplayBoardsNode::Write()
{
    // By kind, not by uuid: subscriber uuids are made anew for every opened
    // script, so their order would make two saves of one script differ.
    MQXMLNewNode section(mXML, "DisplayBoards");
    // A multimap, because several subscribers can have the same kind and a plain map would keep
    // just one of them. Beat boards (0) are written first, then navigators (1), then story maps
    // (2).
    std::multimap<std::int32_t, MQUUID> byKind;
    const MQListMgr& lists = mScript.GetListMgr();
    for (const auto& [subscriber, list] : lists.GetSubscriberLists())
        byKind.emplace(lists.GetSubscriberType(subscriber), subscriber);
    for (const auto& [kind, subscriber] : byKind)
        WriteBoard(subscriber);
}

void MQXMLDisplayBoardsNode::WriteBoard(const MQUUID& subscriber)
{
    const std::shared_ptr<MQDisplayBoard> board = mScript.GetBoardBySubscriberId(subscriber);
    if (!board)
        return;
    const std::int32_t kind = mScript.GetListMgr().GetSubscriberType(subscriber);
    MQXMLNewNode node(mXML, "DisplayBoard");
    node.SetAttribute("Type", MQString(TypeName(kind)));
    // The origin written below is read from the script, so a story map's current scroll position
    // has to be stored there first. For the other kinds the origin the script already holds is
    // written.
    if (kind == kStoryMap)
        mScript.SetBoardScrollOrigin(board->GetSubscriberId(), board->GetActiveScrollPosition());
    const MQRect area = board->GetDisplayArea();
    node.SetIntAttribute("Height", area.size.height);
    node.SetIntAttribute("Width", area.size.width);
    const MQPoint origin = mScript.GetBoardScrollOrigin(subscriber);
    node.SetAttribute("ScrollOrigin", MQString(FormatXMLIntPair(origin.x, origin.y)));
    node.SetAttribute("ZoomLevel", MQString(FormatXMLDouble(board->GetZoomLevel(), 3)));
    // A navigator board ends here with its attributes alone; the items below are for beat boards
    // and story maps.
    if (kind != kBeatBoard && kind != kStoryMap)
        return;
    const std::vector<MQUUID> order = board->GetZOrder();
    // The elements follow the board's stacking order, and ReadBoardItems adds the items in the
    // order of the elements.
    for (const MQUUID& uuid : order) {
        const std::shared_ptr<MQListItem> item = FindBoardListItem(uuid);
        if (!item)
            continue;
        // On a story map only beats and structure points are written; other items in its stacking
        // order are passed over.
        if (kind == kStoryMap && item->GetItemType() != MQListItem::kBeat
            && item->GetItemType() != MQListItem::kStructurePoint)
            continue;
        MQXMLNewNode itemNode(mXML, "Item");
        itemNode.SetAttribute("Id", MQString(UUIDToString(item->GetUUID())));
        // Story map items carry no rectangle. When read, the missing attributes come back as -1,
        // which keeps ReadBoardItems from setting one.
        if (kind != kBeatBoard)
            continue;
        if (const std::shared_ptr<MQItem> shown = item->GetItemForSubscriber(subscriber)) {
            const MQRect rect = shown->GetRect();
            itemNode.SetIntAttribute("Left", rect.origin.x);
            itemNode.SetIntAttribute("Top", rect.origin.y);
            itemNode.SetIntAttribute("Width", rect.size.width);
            itemNode.SetIntAttribute("Height", rect.size.height);
        }
    }
}

void MQXMLDisplayBoardsNode::Read()
{
    const MQXMLReadNode section(mXML, "DisplayBoards");
    if (!section.Exists())
        return;
    MQXMLCollectionReader::ForEach(mXML, "DisplayBoard", [this] {
        const std::int32_t kind = KindOfName(mXML.GetAttribute("Type").str());
        const MQUUID subscriber = mScript.GetListMgr().CreateSubscriber(kind);
        const std::shared_ptr<MQDisplayBoard> board = mScript.GetBoardBySubscriberId(subscriber);
        // Without a subscriber list there is nothing to add items to, so the element is skipped.
        if (!mScript.GetListMgr().GetSubscriberList(subscriber))
            return;
        if (board && (kind == kBeatBoard || kind == kStoryMap)) {
            // Only a beat board takes its size from the file, although Width and Height are
            // written for every kind.
            if (kind == kBeatBoard)
                board->SetDisplayArea(
                    MQRect(0, 0, mXML.GetIntAttribute("Width"), mXML.GetIntAttribute("Height")));
            const MQGenericPoint<int> origin = ParseXMLIntPair(mXML.GetAttribute("ScrollOrigin").str());
            const double zoom = ParseXMLThousandths(mXML.GetAttribute("ZoomLevel").str());
            // A zoom of zero or less leaves the board at the level it has.
            if (zoom > 0)
                board->SetZoomLevel(zoom);
            board->SetActiveScrollPosition(MQPoint(origin.x, origin.y));
        }
        ReadBoardItems(subscriber);
    });
}

void MQXMLDisplayBoardsNode::ReadBoardItems(const MQUUID& subscriber)
{
    const std::shared_ptr<MQDisplayBoard> board = mScript.GetBoardBySubscriberId(subscriber);
    MQXMLCollectionReader::ForEach(mXML, "Item", [&] {
        MQUUID uuid{};
        if (!UUIDFromString(mXML.GetAttribute("Id").str(), uuid))
            return;
        const int left = mXML.GetIntAttribute("Left");
        const int top = mXML.GetIntAttribute("Top");
        const int height = mXML.GetIntAttribute("Height");
        const int width = mXML.GetIntAttribute("Width");
        // An id the list manager doesn't know is skipped; reading a board never creates an item.
        const std::shared_ptr<MQListItem> item = mScript.GetListMgr().FindListItem(uuid);
        if (!item || !board)
            return;
        // The board places an item it does not show yet by its own rules.
        mScript.GetListMgr().AddListItem(subscriber, item);
        // AddListItem has to come before this, since the rectangle can only go to an item the
        // board already displays. Left 40, Top 0, Width 200 and Height 120 replace the board's own
        // placement; a Width of 0 or a missing Left, read as -1, leaves that placement alone.
        if (board->GetDisplayItem(*item) && height > 0 && width > 0 && left >= 0 && top >= 0)
            board->SetItemRect(*item, MQRect(left, top, width, height));
    });
}
