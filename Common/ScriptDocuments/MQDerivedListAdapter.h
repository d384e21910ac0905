// A list adapter over a vector of records held by value (not owned): the
// record type may be the item type itself or derived from it.
#pragma once

#include "Common/ScriptDocuments/MQBaseListAdapter.h"

#include <cstdint>
#include <vector>

template <class Item, class Record>
class MQDerivedListAdapter : public MQBaseListAdapter<Item> {
public:
    explicit MQDerivedListAdapter(std::vector<Record>& records) : mRecords(&records) {}

    // An index past the end appends; a negative one inserts first. A
    // record is inserted as it is; any other item is made into a record.
    void InsertAt(std::int32_t index, const Item& item) override
    {
        const auto* record = dynamic_cast<const Record*>(&item);
        mRecords->insert(mRecords->begin() + Clamped(index), record ? Record(*record) : Record(item));
    }
    void RemoveAt(std::int32_t index) override
    {
        if (Inside(index))
            mRecords->erase(mRecords->begin() + index);
    }
    Item* GetAt(std::int32_t index) override { return Inside(index) ? &(*mRecords)[Unsigned(index)] : nullptr; }
    const Item* GetAt(std::int32_t index) const override
    {
        return Inside(index) ? &(*mRecords)[Unsigned(index)] : nullptr;
    }
    std::int32_t GetCount() const override { return static_cast<std::int32_t>(mRecords->size()); }

private:
    bool Inside(std::int32_t index) const { return index >= 0 && index < GetCount(); }
    std::int32_t Clamped(std::int32_t index) const { return index < 0 ? 0 : index > GetCount() ? GetCount() : index; }
    static std::size_t Unsigned(std::int32_t index) { return static_cast<std::size_t>(index); }

    std::vector<Record>* mRecords;
};
