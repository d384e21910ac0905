// Feeds arbitrary bytes to the frame decoder in pieces whose sizes come from
// the input, and checks that every frame it yields encodes back to the very
// same frame. The decoder must never crash or accept what it cannot
// reproduce.
#include "Common/Foundation/MQFrame.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the piece size, so that split lengths and
    // headers are covered as well as whole ones.
    const size_t piece = size_t(data[0] % 17) + 1;
    ++data;
    --size;

    MQFrameDecoder decoder;
    for (size_t i = 0; i < size; i += piece) {
        if (!decoder.Feed(data + i, std::min(piece, size - i)))
            break;
        while (std::optional<MQFrame> frame = decoder.Next()) {
            const std::vector<unsigned char> again = MQEncodeFrame(*frame);
            if (again.size() > 4 + size_t(kMQFrameMaxBody))
                std::abort();
            // Keys arrive in any order but are kept sorted, so compare the
            // decoded value of the re-encoding rather than the bytes.
            MQFrameDecoder check;
            if (!check.Feed(again.data(), again.size()))
                std::abort();
            std::optional<MQFrame> back = check.Next();
            if (!back || !(*back == *frame) || check.HasPartialFrame())
                std::abort();
        }
    }
    if (decoder.IsInvalid() && decoder.GetError().empty())
        std::abort();
    return 0;
}
