// Drawing a record's text: one line redrawn after a keystroke in the middle
// of a long script, and a whole view redrawn there. Both should cost the
// same whatever the length of the text. Lines are laid out uniformly here
// (one 12-unit line a paragraph), so that drawing is measured by itself.
#include "TelaText/Engine/TeDeferred.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeInsert.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TeNullPlatform.h"
#include "TelaText/Engine/TeShape.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr std::int32_t kLineHeight = 12;
constexpr std::int32_t kLinesPerPage = 55;
constexpr std::int32_t kParagraph = 60; // bytes, the paragraph character included

class Script {
public:
    explicit Script(std::int32_t pages) : mCanvas(612, 792), mPort(mCanvas)
    {
        TeInitMemory(mMemory, 0, &TeNullPlatform::Instance());
        TeInitGlobals(mGlobals, mMemory);
        const TeRect view{0, 0, 792, 612};
        const TeRect page{0, 0, 792, 612};
        const TeMemRef viewShape = TeNewShape(mMemory, &view);
        const TeMemRef pageShape = TeNewShape(mMemory, &page);
        record = TeNewRecord(mGlobals, mPort.Port(), viewShape, pageShape, kTeNoBlock, 0);
        TeDisposeShape(viewShape);
        TeDisposeShape(pageShape);
        std::string text;
        for (std::int32_t i = 0; i < pages * kLinesPerPage; ++i)
            text += std::string(kParagraph - 1, 'x') + "\r";
        TeInsertText(record, reinterpret_cast<const std::uint8_t*>(text.data()),
                     static_cast<std::int32_t>(text.size()), 0, 2, 0, kTeDrawNone);
        LayOut();
        middle = pages * kLinesPerPage / 2 * kParagraph;
        TeRecordOf(record).scroll_position.v = middle / kParagraph * kLineHeight - 396;
    }
    ~Script()
    {
        TeDisposeRecord(record);
        TeShutdownGlobals(mGlobals);
        TeShutdownMemory(mMemory);
    }

    TeMemRef record = kTeNoBlock;
    std::int32_t middle = 0;

private:
    // Every paragraph one line, as line building would leave them.
    void LayOut()
    {
        TeDocRecord& r = TeRecordOf(record);
        for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b) {
            TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
            const std::int32_t lines = (block.end - block.start + kParagraph - 1) / kParagraph;
            TeSetBlockCount(block.lines, lines + 1);
            auto* line = TeBlockPtr<TeLineRecord>(block.lines);
            for (std::int32_t l = 0; l < lines; ++l) {
                const std::int32_t at = block.start + l * kParagraph;
                const std::int32_t top = at / kParagraph * kLineHeight;
                line[l] = TeLineRecord{static_cast<std::uint16_t>(at - block.start), 0, 3, 0xCE00 | 0x4000, 0,
                                       TeRect{top, 72, top + kLineHeight, 72 + (kParagraph - 1) * 6}};
            }
            const TeRect& last = line[lines - 1].bounds;
            line[lines] = TeLineRecord{static_cast<std::uint16_t>(block.end - block.start), 0, 0, kTeLineTerminator,
                                       0, TeRect{last.bottom, last.right, last.bottom, last.right}};
            block.bounds = TeRect{line[0].bounds.top, 72, last.bottom, last.right};
            block.flags = kTeBlockLinesValid | 0x8000;
        }
    }

    TeMemGlobals mMemory{};
    TeGlobals mGlobals{};
    TeNullCanvas mCanvas;
    TeCanvasPort mPort;
};

Script& ScriptOf(std::int32_t pages)
{
    // Kept to the end of the process: the platform and the port registry
    // they use may be gone before static destructors would reach them.
    static auto* scripts = new std::map<std::int32_t, std::unique_ptr<Script>>;
    std::unique_ptr<Script>& script = (*scripts)[pages];
    if (script == nullptr)
        script = std::make_unique<Script>(pages);
    return *script;
}

void BM_DrawTypedLine(benchmark::State& state)
{
    Script& script = ScriptOf(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TeLayoutRange(script.record, nullptr, script.middle, script.middle + 1, kTeNoBlock,
                                               nullptr, kTeDrawEraseLines, 0));
}
BENCHMARK(BM_DrawTypedLine)->Arg(30)->Arg(120)->Arg(480);

void BM_DrawView(benchmark::State& state)
{
    Script& script = ScriptOf(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TeLayoutRange(script.record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0));
}
BENCHMARK(BM_DrawView)->Arg(30)->Arg(120)->Arg(480);

} // namespace

BENCHMARK_MAIN();
