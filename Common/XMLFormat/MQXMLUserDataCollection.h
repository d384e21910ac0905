// XML fragments that documents and paragraph runs carry without reading
// them, each kept as a document of its own and written back on saving.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <memory>
#include <string>
#include <vector>

class MQDocument;
class MQXML;

class MQXMLUserDataCollection : public MQStreamObject {
public:
    using Item = std::shared_ptr<MQXML>;

    // The document's collection, made on first use.
    static MQXMLUserDataCollection& Of(MQDocument& document);

    // A count, then each fragment serialised as one string; a fragment that
    // does not parse is kept as an empty item.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    void Append(Item item) { mItems.push_back(std::move(item)); }
    bool IsEmpty() const { return mItems.empty(); }
    const std::vector<Item>& GetItems() const { return mItems; }

    // An item as the bytes it is stored as (empty for an item without a
    // document), and back; bytes that do not parse give an empty item.
    static std::string ToBytes(const Item& item);
    static Item FromBytes(const std::string& bytes);
    // An item holding a deep copy of the source's current node.
    static Item KeepCurrentNode(const MQXML& source);
    // Copies every child of the item's root under the target's cursor.
    static void WriteInto(MQXML& item, MQXML& target);
    // Moves the "Offset" attributes in the item after a change of delta
    // characters at position in a run of length limit (a deletion when delta
    // is negative); offsets inside deleted text or beyond limit are removed.
    static void AdjustOffsets(MQXML& item, int delta, int position, int limit);

private:
    std::vector<Item> mItems;
};
