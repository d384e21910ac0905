/*
 * Makes random 16-byte ids, writes them as lowercase hex with hyphens and reads them back. Writer
 * and parser share one table of hyphen places, so written text parses to the same bytes. One id is
 * made on first request and kept for the process.
 */
#include "Common/ScriptModel/MQUUID.h"

#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace {

// Byte indexes, not text positions; they give digit groups of 8-4-4-4-12.
constexpr std::array<std::size_t, 4> kHyphensAfter{4, 6, 8, 10};
constexpr const char* kHexDigits = "0123456789abcdef";

bool HyphenBefore(std::size_t byte)
{
    return std::find(kHyphensAfter.begin(), kHyphensAfter.end(), byte) != kHyphensAfter.end();
}

} // namespace

MQUUID NewUUID()
{
    static std::mutex guard;
    static std::mt19937 generator{std::random_device{}()};
    MQUUID id{};
    {
        // The generator's state is shared, so draws from several threads must take turns.
        const std::lock_guard<std::mutex> lock(guard);
        // Four bytes a draw, lowest byte first.
        for (std::size_t i = 0; i < id.size(); i += 4) {
            const std::uint32_t bits = generator();
            for (std::size_t k = 0; k < 4; ++k)
                id[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
        }
    }
    // Sets version 4 and the variant bits: 0xFF becomes 0x4F here and 0xBF in byte 8.
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
    return id;
}

std::string UUIDToString(const MQUUID& uuid)
{
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        if (HyphenBefore(i))
            text.push_back('-');
        text.push_back(kHexDigits[uuid[i] >> 4]);
        text.push_back(kHexDigits[uuid[i] & 0x0F]);
    }
    return text;
}

bool UUIDFromString(std::string_view text, MQUUID& uuid)
{
    if (text.size() != 36)
        return false;
    MQUUID read{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (HyphenBefore(i) && text[at++] != '-')
            return false;
        const int high = HexDigitValue(text[at++]);
        const int low = HexDigitValue(text[at++]);
        if (high < 0 || low < 0)
            return false;
        read[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    // Assigned only after a full parse, so failure leaves the caller's id untouched.
    uuid = read;
    return true;
}

// The unnamed flag only selects this overload, which replaces malformed text with a new random id.
void UUIDFromString(std::string_view text, MQUUID& uuid, bool)
{
    if (!UUIDFromString(text, uuid))
        uuid = NewUUID();
}

const MQUUID& MQUUIDTools::RunUUID()
{
    static const MQUUID run = NewUUID();
    return run;
}
