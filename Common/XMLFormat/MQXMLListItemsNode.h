// The "ListItems" section: the beats and structure points of a script's
// boards, each with its title, colour, page-goal subordination and text.
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQTelaText;
class MQXML;

// One board item as the section carries it; the script makes and keeps the
// real items from these.
struct MQXMLListItem {
    enum Type : int { kNoType = -1, kBeat = 0, kScene = 1, kStructure = 2 };
    enum Subordination : int { kNotSubordinate = -1, kNavigator = 0, kPageGoal = 1, kToBeat = 2, kToScene = 3,
                               kToStructurePoint = 4 };

    // The standard text form of a uuid (8-4-4-4-12 hexadecimal digits).
    std::string id;
    MQString title;
    int type = kNoType;
    // (-1, -1, -1): no colour.
    MQColor color{-1, -1, -1};
    int subordinateKind = kNotSubordinate;
    double subordinatePosition = 0;
    std::int32_t subordinateOrder = 0;
    // Made by the reader; written when set.
    std::shared_ptr<MQTelaText> content;
};

class MQXMLListItemsNode {
public:
    MQXMLListItemsNode(MQXML& xml, std::vector<MQXMLListItem>& items) : mXML(xml), mItems(items) {}

    // Beats and structure points only, in order. Both start and end with
    // the cursor on the root element.
    void Write();
    // Appends the items read. An item of another type is passed over; an id
    // that is no uuid gets a new random one; a missing or unreadable colour
    // is none; a page-goal position keeps three decimals.
    void Read();

private:
    void WriteItem(const MQXMLListItem& item);
    void ReadItem();

    MQXML& mXML;
    std::vector<MQXMLListItem>& mItems;
};
