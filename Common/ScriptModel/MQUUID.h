// Identities of board items, boards and their subscriber lists: 16-byte
// uuids ordered by their bytes, with a 36-character lower-case text form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using MQUUID = std::array<std::uint8_t, 16>;

// The bytes' unsigned lexicographic order, as std::less gives it, compared
// eight bytes at a time: the item and subscriber maps compare on every call.
struct MQUUIDLess {
    static constexpr std::uint64_t Half(const MQUUID& id, std::size_t from)
    {
        std::uint64_t value = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            value = (value << 8) | id[i];
        return value;
    }
    constexpr bool operator()(const MQUUID& a, const MQUUID& b) const
    {
        const std::uint64_t highA = Half(a, 0);
        const std::uint64_t highB = Half(b, 0);
        return highA != highB ? highA < highB : Half(a, 8) < Half(b, 8);
    }
};

// A new random (version 4, variant 10) uuid.
MQUUID NewUUID();
// 32 lower-case hexadecimal digits in byte order, hyphens after the 4th,
// 6th, 8th and 10th byte.
std::string UUIDToString(const MQUUID& uuid);
// That form, digits of either case; false, the uuid unchanged, for anything else.
bool UUIDFromString(std::string_view text, MQUUID& uuid);
// For a file's reader: text that is no uuid gives a new random one, so that
// a damaged id becomes a fresh, unique id rather than an error. The flag
// would log the ids made; no log is kept.
void UUIDFromString(std::string_view text, MQUUID& uuid, bool record);

// The uuid helpers as one stateless object, for the classes that keep one.
class MQUUIDTools {
public:
    MQUUID New() const { return NewUUID(); }
    static constexpr MQUUID Nil() { return MQUUID{}; }
    static constexpr bool IsNil(const MQUUID& uuid) { return uuid == MQUUID{}; }
    // Drawn once per run.
    static const MQUUID& RunUUID();
    std::string ToString(const MQUUID& uuid) const { return UUIDToString(uuid); }
    bool FromString(std::string_view text, MQUUID& uuid) const { return UUIDFromString(text, uuid); }
};
