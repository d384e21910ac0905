#include "Common/Formats/MQFourFileReader.h"

#include "Common/Formats/MQLegacyConversions.h"
#include "Common/Formats/MQLegacyRecords.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "TelaText/Common/MQEngineStreamFile.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"

#include <optional>
#include <vector>

namespace {

// What one read gathers from the custom items, converted once the engine
// is done.
struct ReadContext {
    M4PackObjectArray elements;
    M4PackObjectArray macros;
    M4PackObjectArray lockedPages;
    std::optional<M4MarrowquillData> colors;
};

// The read in progress; the engine's item procedures have no other way to it.
ReadContext* gReading = nullptr;

std::int32_t ReadKeyedBlock(TeMemRef, std::int16_t key, TeMemRef data, std::int32_t*, void*, std::int32_t*)
{
    if (gReading == nullptr)
        return 1;
    if (key == MQFourFileReader::kElementsKey)
        gReading->elements.Unpack(data, M4Element());
    else if (key == MQFourFileReader::kMacrosKey)
        gReading->macros.Unpack(data, M4MacroName());
    else if (key == MQFourFileReader::kLockedPagesKey)
        gReading->lockedPages.Unpack(data, M4LockedDataObject());
    else if (key == MQFourFileReader::kColorsKey)
        M4UnpackRecord(data, gReading->colors.emplace());
    // Every other custom item is passed over.
    return 1;
}

std::vector<std::int16_t> CustomKeys()
{
    std::vector<std::int16_t> keys;
    for (std::int16_t key = MQFourFileReader::kFirstKey; key <= MQFourFileReader::kLastKey; ++key)
        keys.push_back(key);
    keys.push_back(MQFourFileReader::kDualDialogueKey);
    return keys;
}

// The custom items' procedure for the length of one read: removed, and the
// read forgotten, however the read ends.
class KeyHandlers {
public:
    explicit KeyHandlers(ReadContext& context)
    {
        for (const std::int16_t key : CustomKeys())
            TeSetItemHandler(MQTextEngine::Globals(), key, &ReadKeyedBlock, nullptr, nullptr, nullptr);
        gReading = &context;
    }
    ~KeyHandlers()
    {
        gReading = nullptr;
        for (const std::int16_t key : CustomKeys())
            TeRemoveItemHandler(MQTextEngine::Globals(), key);
    }
    KeyHandlers(const KeyHandlers&) = delete;
    KeyHandlers& operator=(const KeyHandlers&) = delete;
};

} // namespace

bool MQFourFileReader::ReadHeader(MQIStream& stream, bool verify)
{
    // A header cut short is no header: reads past the end would leave the
    // values as they were.
    if (stream.GetRecordRemaining() < kHeaderLength)
        return false;
    std::int32_t length = 0;
    stream >> length;
    if (length != kHeaderLength)
        return false;
    // The values after the length mean nothing to the reader.
    std::int32_t word = 0;
    std::int16_t half = 0;
    stream >> word >> half >> half >> word >> half >> half;
    if (!verify)
        return true;
    const MQEngineStreamRef ref(&stream);
    return TeCheckDocument(ref.Ref(), &MQEngineStreamRead, stream.GetPosition()) == 0;
}

bool MQFourFileReader::CanRead(MQIStream& stream)
{
    MQIStream second(stream.GetStreamIMP());
    second.Rewind();
    const bool answer = ReadHeader(second, true);
    stream.Rewind();
    return answer;
}

void MQFourFileReader::Read(MQIStream& stream, MQSPText& text)
{
    struct Rewind {
        MQIStream& stream;
        ~Rewind() { stream.Rewind(); }
    } rewind{stream};
    MQIStream second(stream.GetStreamIMP());
    second.Rewind();
    if (!ReadHeader(second, false))
        MQIStream::ThrowCorruptedFile();
    ReadContext context;
    {
        const KeyHandlers handlers(context);
        // An engine read that fails fails the open.
        text.Read(second);
    }
    const auto platform = static_cast<std::uint32_t>(TeRecordOf(text.GetEngineRef()).platform_code);
    if (!context.elements.empty())
        text.SetElements(MQConvertLegacyElements(context.elements, platform), true);
    if (!context.macros.empty())
        text.SetMacroList(MQConvertLegacyMacros(context.macros));
    if (!context.lockedPages.empty())
        text.GetLockedPageMgr().SetPageRuns(MQConvertLegacyLockedPages(context.lockedPages, text.GetTextLength()));
    if (context.colors) {
        text.SetBackgroundColor(context.colors->backgroundColor);
        text.SetForegroundColor(context.colors->textColor);
    }
}
