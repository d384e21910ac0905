// Feeds arbitrary bytes to the stored-document reader of the text engine.
// Whatever it reads must leave a sound record: one that takes an edit, lays
// out, and writes a document that reads back without a failure.
#include "TelaText/Engine/TeDocItems.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeFormatDetect.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeInsert.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TeNullPlatform.h"
#include "TelaText/Engine/TeShape.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct Engine {
    TeMemGlobals memory{};
    TeGlobals globals{};
    Engine()
    {
        if (TeInitMemory(memory, 0, &TeNullPlatform::Instance()) != 0 || TeInitGlobals(globals, memory) != 0)
            std::abort();
    }
};

Engine* gEngine = nullptr;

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    Engine& engine = TheEngine();
    const TeMemRef file = TeNewBlockFromBytes(engine.memory, data, 1, static_cast<std::int32_t>(size));
    const TeMemRef record = NewRecord(engine);
    TeDetectFormat(record, &TeMemReadProc, file);
    std::int32_t position = 0;
    TeReadDocument(record, &position, nullptr, 0, &TeMemReadProc, file);
    if (position < 0 || position > static_cast<std::int32_t>(size) + 26)
        std::abort();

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
    TeDisposeRecord(record);
    TeDisposeBlock(copy);
    TeDisposeBlock(file);
    return 0;
}
