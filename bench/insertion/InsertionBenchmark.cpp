// One keystroke in the middle of screenplay-shaped texts of 30, 120 and 480
// pages: a character, a Return, each taken back by a Backspace, so that the
// text stays the same from one iteration to the next. A keystroke must cost
// the same whatever the length of the text.
#include "TelaText/Engine/TeAppendBatch.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeInsert.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TeNullPlatform.h"
#include "TelaText/Engine/TeSelectList.h"
#include "TelaText/Engine/TeShape.h"
#include "TelaText/Engine/TeStyleRecord.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The elements of a page: heading, action, character, dialogue, each with
// its own style and paragraph format: 42 paragraphs and 1.6 KB a page.
struct Element {
    const char* text;
    std::int16_t bold;
    std::int32_t indent;
};
const Element kPage[] = {
    {"INT. KITCHEN - NIGHT\r", 1, 0},
    {"Rain against the window. A kettle starts to sing on the stove, louder and louder.\r", 0, 0},
    {"MARGARET\r", 1, 160},
    {"You said you would be home by nine. It is nearly midnight.\r", 0, 70},
    {"ALAN\r", 1, 160},
    {"I said I would try.\r", 0, 70},
    {"He sets down the bag by the door and does not take off his coat or his hat.\r", 0, 0},
};

class Script {
public:
    explicit Script(std::int32_t pages)
    {
        TeInitMemory(mMemory, 0, &TeNullPlatform::Instance());
        TeInitGlobals(mGlobals, mMemory);
        const TeRect page{0, 0, 792, 612};
        const TeMemRef shape = TeNewShape(mMemory, &page);
        mRecord = TeNewRecord(mGlobals, 0xFFFFFFFFu, shape, shape, kTeNoBlock, 0);
        TeDisposeShape(shape);
        TeBeginAppend(mRecord, 0);
        for (std::int32_t p = 0; p < pages * 6; ++p) {
            for (const Element& e : kPage) {
                TeStyleRecord style = mGlobals.default_style;
                style.attributes[kTeAttrBold] = e.bold;
                TeParInfo par = mGlobals.default_par;
                par.left_indent = e.indent;
                const std::string text = e.text;
                TeAppendText(mRecord, reinterpret_cast<const std::uint8_t*>(text.data()),
                             static_cast<std::int32_t>(text.size()), nullptr, &style, &par, kTeDrawNone);
            }
        }
        TeEndAppend(mRecord, true, kTeDrawNone);
        // Into an action line near the middle of the text.
        const std::int32_t at = TeGetTextSize(mRecord) / 2 + 40;
        TeSetSelectRange(mRecord, at, at, 0, false);
    }
    ~Script()
    {
        TeDisposeRecord(mRecord);
        TeShutdownGlobals(mGlobals);
        TeShutdownMemory(mMemory);
    }

    void Key(std::uint8_t key)
    {
        TeInsertText(mRecord, &key, 1, kTeSelectionStart, kTeInsertTypedFiltered, 0, kTeDrawPreferred);
    }

    TeMemRef record() const { return mRecord; }

private:
    TeMemGlobals mMemory{};
    TeGlobals mGlobals{};
    TeMemRef mRecord = kTeNoBlock;
};

void BM_CharacterAndBackspace(benchmark::State& state)
{
    Script script(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        script.Key('x');
        script.Key(8);
    }
    state.counters["bytes"] = TeGetTextSize(script.record());
}
BENCHMARK(BM_CharacterAndBackspace)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

void BM_ReturnAndBackspace(benchmark::State& state)
{
    Script script(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        script.Key(13);
        script.Key(8);
    }
    state.counters["bytes"] = TeGetTextSize(script.record());
}
BENCHMARK(BM_ReturnAndBackspace)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
