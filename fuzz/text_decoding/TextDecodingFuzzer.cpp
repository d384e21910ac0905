// Feeds arbitrary bytes to the decoding of outside text: UTF-8 is chosen
// exactly when the bytes are well-formed UTF-8, the single-byte readings
// keep one character per byte, and every character Mac Roman lacks is
// counted.
#include "Common/Formats/MQTextDecoding.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const MQDecodedText decoded = MQTextDecoding::Decode(bytes);
    const bool utf8 = MQTextDecoding::IsValidUtf8(bytes);
    if (utf8 != (decoded.encoding == MQTextEncoding::kUtf8))
        std::abort();
    if (!utf8 && decoded.text.size() != size)
        std::abort();
    if (utf8 && decoded.text.size() > size)
        std::abort();
    if (decoded.unheld < 0 || (decoded.encoding == MQTextEncoding::kMacRoman && decoded.unheld != 0))
        std::abort();
    return 0;
}
