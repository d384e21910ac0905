// Feeds arbitrary bytes as a text file opened as a plain text: the stream
// is read to its end, and the text holds no line feed and no control
// character but tab, vertical tab, form feed and paragraph marks.
#include "fuzz/FuzzTextEngine.h"

#include "Common/Formats/MQTextCleaner.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartFuzzTextEngine();
    MQMemObject block;
    block.Write(data, static_cast<std::int32_t>(size));
    MQIStream in(block);
    MQTelaText text(nullptr, nullptr);
    MQTextCleaner cleaner(&text, &in, MQString("fuzz.txt"));
    int progress = 0;
    while (cleaner.TakeAction(&progress)) {
    }
    if (in.GetPosition() != in.GetLength() || progress != static_cast<int>(size))
        std::abort();
    const std::string result = text.GetText(MQDocumentRangeSpec(), false, false).str();
    for (const char c : result) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n' || byte == 0x7F || (byte < 0x20 && byte != '\t' && byte != '\v' && byte != '\f' && byte != '\r'))
            std::abort();
    }
    return 0;
}
