// Feeds arbitrary bytes as an RTF file both ways: as a text with its format
// (the text must then hold what the reader read), and as a script through
// its plain text. A refused file leaves the stream unread and the text
// empty; an accepted one is read to its end.
#include "fuzz/FuzzDocuments.h"

#include "Common/Formats/MQRTFImportObject.h"
#include "Common/Formats/MQTextImportObject.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQMemObject.h"

namespace {

void Run(MQImportObject& importer)
{
    int progress = 0;
    while (importer.TakeAction(&progress)) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kFuzzMostDocumentBytes / 8)
        return 0;
    StartFuzzDocuments();
    MQMemObject block;
    block.Write(data, static_cast<std::int32_t>(size));

    {
        MQIStream in(block);
        MQTelaText text(nullptr, nullptr);
        MQRTFImportObject importer(&text, &in, MQString("fuzz.rtf"));
        Run(importer);
        const bool read = in.GetPosition() == in.GetLength() && !importer.HasFailed();
        if (importer.HasFailed() && text.GetTextLength() != 0)
            std::abort();
        if (!read && !importer.HasFailed())
            std::abort();
    }

    MQIStream in(block);
    MQSPDocument document;
    MQSPText& script = document.GetScript().GetText();
    MQMemObject plain;
    MQRTFImportObject converter(&script, &in, plain, MQString("fuzz.rtf"));
    Run(converter);
    if (converter.HasFailed()) {
        if (plain.GetLength() != 0 || script.GetTextLength() != 0)
            std::abort();
        return 0;
    }
    MQITextStream lines(plain);
    MQTextImportObject importer(&script, &lines, MQString("fuzz.rtf"));
    Run(importer);
    if (!lines.AtEnd())
        std::abort();
    return 0;
}
