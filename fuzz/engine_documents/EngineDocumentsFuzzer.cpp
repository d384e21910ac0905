// Feeds arbitrary bytes to the stored-document reader of the text engine,
// with line records, embedded objects and sub-records read, and once more
// as a record whose text stays in the file. Whatever it reads must leave
// sound records: ones that take an edit, lay out, and write a document
// that reads back without a failure.
#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Files/TeFormatDetect.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Setup/TeDefaultHooks.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Engine {
    TeMemGlobals memory{};
    TeGlobals globals{};
    Engine()
    {
        if (TeInitMemory(memory, 0, &TeNullPlatform::Instance()) != 0 || TeInitGlobals(globals, memory) != 0)
            std::abort();
        TeSetItemHandler(globals, kTeKeyLines, nullptr, nullptr, nullptr, nullptr);
        TeSetEmbedHandler(globals, nullptr, nullptr);
    }
};

Engine* gEngine = nullptr;
// The records one input's sub-records go into.
std::vector<TeMemRef> gSubRecords;
std::size_t gSubsGiven = 0;

Engine& TheEngine()
{
    if (gEngine == nullptr) {
        gEngine = new Engine;
        // The globals go before the platform's statics do.
        std::atexit([] {
            TeShutdownGlobals(gEngine->globals);
            TeShutdownMemory(gEngine->memory);
            delete gEngine;
        });
    }
    return *gEngine;
}

TeMemRef NewRecord(Engine& engine)
{
    const TeRect page{0, 0, 1000, 400};
    const TeMemRef shape = TeNewShape(engine.memory, &page);
    const TeMemRef record = TeNewRecord(engine.globals, 0xFFFFFFFFu, shape, shape, kTeNoBlock, 0);
    TeDisposeShape(shape);
    if (record == kTeNoBlock)
        std::abort();
    return record;
}

std::int32_t SupplySubRecord(TeMemRef, std::int16_t, TeMemRef, std::int32_t* value, void* extra, std::int32_t*)
{
    // Odd values get the records made before the read, one each.
    if ((*value & 1) != 0 && gSubsGiven < gSubRecords.size())
        *static_cast<TeMemRef*>(extra) = gSubRecords[gSubsGiven++];
    return 1;
}

// A record read from bytes takes an edit and writes a document that reads
// back whole.
void CheckSound(Engine& engine, TeMemRef record)
{
    static const std::uint8_t kTyped[] = {'x', '\r', 'y'};
    TeInsertText(record, kTyped, sizeof kTyped, 0, 2, 0, 0);

    const TeMemRef copy = TeNewBlock(engine.memory, 1, 0, 256, false);
    std::int32_t written = 0;
    if (TeWriteWholeDocument(record, &written, &TeMemWriteProc, copy) != 0)
        std::abort();
    const TeMemRef again = NewRecord(engine);
    std::int32_t at = 0;
    if (TeReadDocument(again, &at, nullptr, 0, &TeMemReadProc, copy) != 0 || at != written
        || TeGetTextSize(again) != TeGetTextSize(record))
        std::abort();
    TeDisposeRecord(again);
    TeDisposeBlock(copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    Engine& engine = TheEngine();
    const TeMemRef file = TeNewBlockFromBytes(engine.memory, data, 1, static_cast<std::int32_t>(size));
    const TeMemRef record = NewRecord(engine);
    TeDetectFormat(record, &TeMemReadProc, file);
    for (int i = 0; i < 3; ++i)
        gSubRecords.push_back(NewRecord(engine));
    gSubsGiven = 0;
    TeSetItemHandler(engine.globals, kTeKeySubRecord, &SupplySubRecord, nullptr, nullptr, nullptr);
    std::int32_t position = 0;
    TeReadDocument(record, &position, nullptr, 0, &TeMemReadProc, file);
    if (position < 0 || position > static_cast<std::int32_t>(size) + 26)
        std::abort();

    CheckSound(engine, record);
    TeDisposeRecord(record);
    TeRemoveItemHandler(engine.globals, kTeKeySubRecord);
    TeSetItemHandler(engine.globals, kTeKeySubRecord, nullptr, nullptr, nullptr, nullptr);
    for (TeMemRef sub : gSubRecords) {
        CheckSound(engine, sub);
        TeDisposeRecord(sub);
    }
    gSubRecords.clear();

    // The same bytes as the record's own file: its text stays there.
    const TeMemRef backed = NewRecord(engine);
    position = 0;
    TeReadFileBacked(backed, &position, nullptr, 0, &TeMemReadProc, file);
    CheckSound(engine, backed);
    TeDisposeRecord(backed);
    TeDisposeBlock(file);
    return 0;
}
