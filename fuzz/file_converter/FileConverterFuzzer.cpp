// Feeds arbitrary bytes as a file converter file. Damage must be found
// without reading past the end; a file read whole, written again and read
// back must give the same script.
#include "fuzz/FuzzDocuments.h"

#include "Common/Formats/MQFileConverterExportObject.h"
#include "Common/Formats/MQFileConverterImportObject.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

namespace {

// False for damage, which must stop short of the end.
bool Read(const std::string& bytes, MQSPDocument& document)
{
    MQMemObject block;
    block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    MQIStream in(block);
    MQFileConverterImportObject importer(&document.GetScript().GetText(), &in, MQString("fuzz.mqf"));
    int progress = 0;
    while (importer.TakeAction(&progress)) {
    }
    if (!importer.IsDamaged() && in.GetPosition() != in.GetLength())
        std::abort();
    return !importer.IsDamaged();
}

std::string Write(MQSPDocument& document)
{
    MQMemObject memory(0, 256);
    MQFileConverterExportObject exporter(&document.GetScript().GetText(), std::make_unique<MQOStream>(memory),
                                         MQString("fuzz.mqf"), &memory);
    const char* bytes = nullptr;
    const std::int32_t count = exporter.ExportToMemory(bytes);
    return std::string(bytes, static_cast<std::size_t>(count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kFuzzMostDocumentBytes / 8)
        return 0;
    StartFuzzDocuments();
    MQSPDocument first;
    if (!Read(std::string(reinterpret_cast<const char*>(data), size), first))
        return 0;
    // A NUL ends a record's text, and the writer straightens quotes.
    MQString read(FuzzReadScript(first.GetScript()));
    if (read.str().find('\0') != std::string::npos)
        return 0;
    read.StraightenQuotes();
    const std::string written = Write(first);
    MQSPDocument second;
    if (!Read(written, second))
        std::abort();
    if (FuzzReadScript(second.GetScript()) != read.str())
        std::abort();
    return 0;
}
