/*
 * Converts board items between the vector the caller lends and "ListItem" elements. Write filters
 * by type and hands each kept item to WriteItem; Read walks the siblings and lets ReadItem append
 * what it recognises. Type and subordination travel as names looked up in two tables, and each
 * item's text is handled by MQXMLText as a "Content" child.
 */
#include "Common/XMLFormat/MQXMLListItemsNode.h"

#include "Common/ScriptModel/MQListMgr.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLText.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"

#include <array>
#include <cstdio>

namespace {

// Positions in both tables are the enum values of MQXMLListItem, so reordering an entry changes
// what is written and read: "Structure" is at 2, which is kStructure.
constexpr std::array<const char*, 3> kTypeNames{"Beat", "Scene", "Structure"};
constexpr std::array<const char*, 5> kSubordinationNames{"Navigator", "PageGoal", "Beat", "Scene", "StructurePoint"};

// The position of the name, or -1, which equals both kNoType and kNotSubordinate, so an unknown
// name reads as none.
template <std::size_t N>
int IndexOf(const std::array<const char*, N>& names, const std::string& text)
{
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i])
            return int(i);
    return -1;
}

} // namespace

void MQXMLListItemsNode::Write()
{
    MQXMLNewNode node(mXML, "ListItems");
    for (const MQXMLListItem& item : mItems)
        if (item.type == MQXMLListItem::kBeat || item.type == MQXMLListItem::kStructure)
            WriteItem(item);
}

void MQXMLListItemsNode::WriteItem(const MQXMLListItem& item)
{
    MQXMLNewNode node(mXML, "ListItem");
    node.SetAttribute("Id", MQString(item.id));
    node.SetAttribute("Title", item.title);
    const bool named = item.type >= 0 && item.type < int(kTypeNames.size());
    node.SetAttribute("Type", MQString(named ? kTypeNames[std::size_t(item.type)] : ""));
    if (item.color != MQColor(-1, -1, -1))
        node.SetAttribute("Color", MQString(FormatXMLColor(item.color)));
    if (item.subordinateKind != MQXMLListItem::kNotSubordinate) {
        MQXMLNewNode subordinate(mXML, "SubordinateTo");
        const bool known = item.subordinateKind >= 0 && item.subordinateKind < int(kSubordinationNames.size());
        subordinate.SetAttribute("Type",
                                 MQString(known ? kSubordinationNames[std::size_t(item.subordinateKind)] : ""));
        subordinate.SetAttribute("Number", MQString(FormatXMLDouble(item.subordinatePosition, 3)));
        subordinate.SetIntAttribute("Order", item.subordinateOrder);
    }
    if (item.content)
        MQXMLText(mXML, *item.content).WriteContent("Content");
}

void MQXMLListItemsNode::Read()
{
    MQXMLReadNode node(mXML, "ListItems");
    if (!node.Exists() || !mXML.GoToChild("ListItem"))
        return;
    do {
        ReadItem();
    } while (mXML.GoToNextSiblingNamed("ListItem"));
    // Steps from the last ListItem to the section; the guard then steps to the root.
    mXML.GoToParent();
}

void MQXMLListItemsNode::ReadItem()
{
    MQXMLListItem item;
    item.type = IndexOf(kTypeNames, mXML.GetAttribute("Type").str());
    if (item.type == MQXMLListItem::kNoType)
        return;
    const std::string id = mXML.GetAttribute("Id").str();
    MQUUID uuid{};
    UUIDFromString(id, uuid, false);
    // The id is stored as UUIDToString spells it, not as the file did.
    item.id = UUIDToString(uuid);
    item.title = mXML.GetAttribute("Title");
    const std::string color = mXML.GetAttribute("Color").str();
    if (IsXMLColorText(color))
        item.color = ParseXMLColor(color);
    {
        // The inner block steps out of SubordinateTo before "Content" is looked for among the
        // ListItem's children.
        MQXMLReadNode subordinate(mXML, "SubordinateTo");
        if (subordinate.Exists()) {
            item.subordinateKind = IndexOf(kSubordinationNames, mXML.GetAttribute("Type").str());
            item.subordinatePosition = StringToRoundedDouble(mXML.GetAttribute("Number").str(), 3);
            item.subordinateOrder = mXML.GetIntAttribute("Order");
        }
    }
    // The text is made even when the item has no "Content", so an item read here has one to write.
    item.content = std::make_shared<MQTelaText>(nullptr, nullptr);
    MQXMLText(mXML, *item.content).ReadContent("Content");
    mItems.push_back(std::move(item));
}
