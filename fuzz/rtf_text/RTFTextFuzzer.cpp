// Feeds arbitrary bytes as an RTF file read for its characters: damage may
// raise MQException, and then only for bytes that do not start with "{" or
// nest too deep; what is read holds no two paragraph marks in a row, and
// its format runs cover it in order.
#include "Common/Formats/MQRTFText.h"

#include "Common/Foundation/MQException.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const MQRTFTextResult result = MQRTFText::Read(bytes);
        if (result.unheld < 0 || result.text.find("\r\r") != std::string::npos)
            std::abort();
        // Runs start in order inside the text, the first at 0.
        std::int32_t last = -1;
        for (const MQRTFRun& run : result.runs) {
            if (run.start <= last || run.start >= static_cast<std::int32_t>(result.text.size()) ||
                (last < 0 && run.start != 0) || run.element < 2 || run.element > 8)
                std::abort();
            last = run.start;
        }
        if (result.runs.empty() != result.text.empty())
            std::abort();
    } catch (const MQException&) {
        // Too few bytes to nest too deep: only a missing "{" is damage.
        if (MQRTFText::LooksLikeRTF(bytes) && size <= static_cast<std::size_t>(MQRTFText::kMaxDepth))
            std::abort();
    }
    return 0;
}
