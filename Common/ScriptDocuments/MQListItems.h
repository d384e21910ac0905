// The list items that boards, index cards and outline rows put on the
// clipboard ('List'): a count of items, each a row of tagged records (a
// tag, then one length-framed record) ended by a record of tag 8. A board
// item writes the tags 0 to 8 once each, in order: its uuid, type, title,
// page goal, an empty record, colour, content, and where it lies on each
// board. A text paste takes the texts of tag 2 (a string) and tag 6 (a
// text scrap); other tags are passed over by their length.
//
// The bytes may come from another program: every count and length is held
// to the bytes left, a record header that is not there is "Corrupted
// file", and everything is read aside before anything uses it.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MQTelaScrapText;

class MQListItems : public MQStreamObject {
public:
    static constexpr std::int32_t kUUIDTag = 0;
    static constexpr std::int32_t kTypeTag = 1;
    static constexpr std::int32_t kStringAttribute = 2;
    static constexpr std::int32_t kPageGoalTag = 3;
    static constexpr std::int32_t kEmptyTag = 4;
    static constexpr std::int32_t kColorTag = 5;
    static constexpr std::int32_t kScrapAttribute = 6;
    static constexpr std::int32_t kPlacementsTag = 7;
    static constexpr std::int32_t kEndOfItem = 8;

    // The largest side a placed item may have: a stored one beyond it is
    // taken as this.
    static constexpr std::int32_t kMaxItemSide = 32000;

    struct Placement {
        // The board's subscriber type (0 beat board, 2 story map).
        std::int32_t boardKind = 0;
        // Only its size is used: pasted items are placed anew.
        MQRect rect;
    };
    // What one item's records said; what was absent stays empty. A type
    // record starts an item: what comes before it in a row belongs to no
    // item (type -1), and a paste passes it over.
    struct Item {
        std::string uuid;
        std::int32_t type = -1;
        std::optional<std::string> title;
        std::optional<double> pageGoal;
        std::optional<MQColor> color;
        std::shared_ptr<MQTelaScrapText> content;
        // Written: an item copied from a board lists its places (maybe none).
        bool hasPlacements = false;
        std::vector<Placement> placements;
    };

    MQListItems();
    ~MQListItems() override;

    // One item with one string attribute.
    void AddString(const std::string& text);
    // One item with one text scrap attribute; the scrap must have content.
    void AddScrap(std::shared_ptr<MQTelaScrapText> scrap);
    // A board item: written with every tag once.
    void AddItem(Item item);

    const std::vector<Item>& GetItems() const { return mItems; }
    // Every text taken, each followed by "\n".
    const std::string& GetPlainText() const { return mPlainText; }
    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(mItems.size()); }

    // Reads everything aside first: a failure leaves the items as they were.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    std::vector<Item> mItems;
    std::string mPlainText;
};
