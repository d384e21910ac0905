// Feeds arbitrary bytes as a text file opened as a script: decoded, then
// guessed line by line. The stream must be read to its end, progress must
// reach the whole, and the script must hold the decoded text's characters
// only (no line feed, every paragraph an element).
#include "fuzz/FuzzDocuments.h"

#include "Common/Formats/MQTextDecoding.h"
#include "Common/Formats/MQTextImportObject.h"

#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQMemObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kFuzzMostDocumentBytes / 8)
        return 0;
    StartFuzzDocuments();
    const MQDecodedText decoded =
        MQTextDecoding::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    MQMemObject block;
    block.Write(decoded.text.data(), static_cast<std::int32_t>(decoded.text.size()));
    MQITextStream lines(block);
    MQSPDocument document;
    MQSPText& text = document.GetScript().GetText();
    MQTextImportObject importer(&text, &lines, MQString("fuzz.txt"));
    int progress = 0;
    while (importer.TakeAction(&progress)) {
    }
    if (!lines.AtEnd() || progress != importer.GetTotalSteps())
        std::abort();
    const std::string result = text.GetText(MQDocumentRangeSpec(), false, false).str();
    if (result.find('\n') != std::string::npos)
        std::abort();
    for (std::int32_t start = 0; start >= 0; start = text.NextParagraphStart(start)) {
        if (text.FindElementAt(MQRangeSpec(start)) == nullptr)
            std::abort();
    }
    return 0;
}
