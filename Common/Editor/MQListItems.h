// The list items that index cards and outline rows put on the clipboard
// ('List'): a count of items, each a row of attribute records (kind, then
// one length-framed record) ended by a record of kind 8. Texts of kind 2
// (a string) and kind 6 (a text scrap) are what a text paste takes; other
// kinds are passed over by their length. The bytes may come from another
// program: every count and length is held to the bytes left.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQTelaScrapText;

class MQListItems : public MQStreamObject {
public:
    static constexpr std::int32_t kStringAttribute = 2;
    static constexpr std::int32_t kScrapAttribute = 6;
    static constexpr std::int32_t kEndOfItem = 8;

    MQListItems();
    ~MQListItems() override;

    // One item with one string attribute.
    void AddString(const std::string& text);
    // One item with one text scrap attribute; the scrap must have content.
    void AddScrap(std::shared_ptr<MQTelaScrapText> scrap);

    // Every text taken, each followed by "\n".
    const std::string& GetPlainText() const { return mPlainText; }
    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(mItems.size()); }

    // Reads everything aside first: a failure leaves the items as they were.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

private:
    struct Item {
        std::int32_t kind = kStringAttribute;
        std::string text;
        std::shared_ptr<MQTelaScrapText> scrap;
    };

    std::vector<Item> mItems;
    std::string mPlainText;
};
