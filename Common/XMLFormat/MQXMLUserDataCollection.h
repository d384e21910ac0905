// XML fragments that documents and paragraph runs carry without reading
// them, each kept as a document of its own and written back on saving.
#pragma once

#include "Common/Framework/MQAbstractUserDataCollection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MQDocument;
class MQXML;

class MQXMLUserDataCollection : public MQAbstractUserDataCollection {
public:
    using Item = std::shared_ptr<MQXML>;

    // Makes this class the one paragraph runs get (done on the XML
    // factory's first use, and by hand where runs are read before).
    static void Install();
    // The document's collection, made on first use.
    static MQXMLUserDataCollection& Of(MQDocument& document);

    // A count, then each fragment as one string. A fragment keeps the bytes
    // it was read as until it changes, so a stream written again is the
    // stream read; one that is no XML is kept as bytes only.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    bool IsEmpty() const override { return mItems.empty(); }
    void Append(std::string fragment) override;
    std::vector<std::string> GetFragments() const override;
    void AdjustOffsets(int delta, int position, int limit) override;

    void Append(Item item);
    // The parsed fragments; an item without a document stands for bytes
    // that are no XML.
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
    // True when anything changed.
    static bool AdjustOffsets(MQXML& item, int delta, int position, int limit);

private:
    std::vector<Item> mItems;
    // Index for index with the items: the stored bytes while unchanged.
    std::vector<std::optional<std::string>> mStored;
};
