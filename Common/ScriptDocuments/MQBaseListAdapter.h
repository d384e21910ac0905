// The common interface through which the XML reader and writer, SmartType
// and spelling address one of a script's name lists, whatever records it
// holds.
#pragma once

#include <cstdint>

template <class Item>
class MQBaseListAdapter {
public:
    virtual ~MQBaseListAdapter() = default;

    // Inserts a copy before the index; later records move back.
    virtual void InsertAt(std::int32_t index, const Item& item) = 0;
    virtual void RemoveAt(std::int32_t index) = 0;
    // Null when the index is not inside the list.
    virtual Item* GetAt(std::int32_t index) = 0;
    virtual const Item* GetAt(std::int32_t index) const = 0;
    virtual std::int32_t GetCount() const = 0;
};
