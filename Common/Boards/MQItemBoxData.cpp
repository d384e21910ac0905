// Writing and reading the dragged items' uuids.
#include "Common/Boards/MQItemBoxData.h"

#include "Common/Foundation/MQByteOrder.h"
#include "Common/Foundation/MQException.h"

#include <cstdint>

namespace {

constexpr const char* kItemBoxDamaged = "The dragged items' data is damaged.";

void ItemBoxPutBig32(std::string& out, std::int32_t value)
{
    unsigned char bytes[4];
    MQByteOrder::PutBig32(bytes, static_cast<std::uint32_t>(value));
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// The next 32 bits; throws when fewer than four bytes are left.
std::int32_t ItemBoxGetBig32(std::string_view data, std::size_t& at)
{
    if (data.size() - at < 4)
        throw MQException(kItemBoxDamaged);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data() + at);
    at += 4;
    return static_cast<std::int32_t>(MQByteOrder::GetBig32(bytes));
}

} // namespace

std::string MQWriteItemBoxData(const std::list<MQUUID>& items)
{
    std::string out;
    out.reserve(4 + items.size() * 40);
    ItemBoxPutBig32(out, static_cast<std::int32_t>(items.size()));
    for (const MQUUID& id : items) {
        const std::string text = UUIDToString(id);
        ItemBoxPutBig32(out, static_cast<std::int32_t>(text.size()));
        out += text;
    }
    return out;
}

std::list<MQUUID> MQReadItemBoxData(std::string_view data)
{
    std::size_t at = 0;
    const std::int32_t count = ItemBoxGetBig32(data, at);
    // Each entry takes at least its length: a larger count cannot be true,
    // and is never trusted for the work it would ask.
    if (count < 0 || static_cast<std::size_t>(count) > (data.size() - at) / 4)
        throw MQException(kItemBoxDamaged);
    std::list<MQUUID> items;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t length = ItemBoxGetBig32(data, at);
        if (length < 0 || static_cast<std::size_t>(length) > data.size() - at)
            throw MQException(kItemBoxDamaged);
        MQUUID id{};
        if (UUIDFromString(data.substr(at, static_cast<std::size_t>(length)), id))
            items.push_back(id);
        at += static_cast<std::size_t>(length);
    }
    if (at != data.size())
        throw MQException(kItemBoxDamaged);
    return items;
}
