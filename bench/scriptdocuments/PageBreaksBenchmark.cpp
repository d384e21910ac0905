// Pagination of generated screenplays with the script's page-break rules
// against the engine breaking the same pages alone, and one key typed
// into the middle page.
//   PlainBreaking       every block laid out again, the rules off.
//   RulesAndLockedPages every block laid out again with the rules on and
//                       every tenth page locked where it fell.
//   KeyMidScript        a character typed into the middle page and its
//                       Backspace, each followed by the layout it needs.
//   KeyMidScriptPlain   the same with the rules off: the engine's share.
// Counters: pages (the text's, after the layout), blocks, passes_per_layout
// (blocks the rules looked at in one layout; for a key, in the layout
// after it), breaks_moved (page starts the rules chose), locked (locked
// pages).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQScriptPageBreaks.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct PagedScript {
    ScreenplayText screenplay;
    std::unique_ptr<MQScript> script;
};

// Every block is broken into lines again from its start.
void MarkAllChanged(MQSPText& text)
{
    const TeDocRecord& r = TeRecordOf(text.GetEngineRef());
    for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b)
        TeBlockPtr<TeTextBlock>(r.text_blocks, b)->flags |= kTeBlockFromScratch | kTeBlockRebuild;
}

PagedScript MakePaged(int pages, bool rules, bool locked)
{
    PagedScript out{MakeScreenplayText(pages), nullptr};
    out.script = MakeScreenplayScript(out.screenplay, nullptr);
    MQSPText& text = out.script->GetText();
    TeDocInfo info{};
    TeGetDocInfo(text.GetEngineRef(), info);
    info.flags |= kTeInfoRepeatVertical;
    TeSetDocInfo(text.GetEngineRef(), info, true, 0);
    text.GetPageBreaks().SetEnabled(rules);
    text.RelayoutAll(1 << 30);
    if (locked) {
        // Every tenth page locked where it falls.
        MQLockedPageMgr& locks = text.GetLockedPageMgr();
        locks.AddLockedPage(0);
        for (std::int32_t page = 10; page < text.CountPages(false); page += 10)
            locks.AddLockedPage(text.PageRange(page).start);
        MarkAllChanged(text);
        text.RelayoutAll(1 << 30);
    }
    return out;
}

void Counters(benchmark::State& state, MQSPText& text, double passes)
{
    state.counters["pages"] = text.CountPages(false);
    state.counters["blocks"] = TeBlockCount(TeRecordOf(text.GetEngineRef()).text_blocks);
    state.counters["passes_per_layout"] = passes;
    state.counters["breaks_moved"] = static_cast<double>(text.GetPageBreaks().GetRuleBreaks().size()
                                                         + text.GetPageBreaks().GetSentenceSplits().size());
    state.counters["locked"] = text.GetLockedPageMgr().GetRunCount();
}

void RunFullLayout(benchmark::State& state, bool rules)
{
    PagedScript paged = MakePaged(static_cast<int>(state.range(0)), rules, rules);
    MQSPText& text = paged.script->GetText();
    std::int64_t passes = 0;
    std::int64_t layouts = 0;
    for (auto _ : state) {
        MarkAllChanged(text);
        const std::int64_t before = text.GetPageBreaks().GetPassCount();
        text.RelayoutAll(1 << 30);
        passes += text.GetPageBreaks().GetPassCount() - before;
        ++layouts;
    }
    Counters(state, text, layouts ? static_cast<double>(passes) / layouts : 0);
}

void PlainBreaking(benchmark::State& state)
{
    RunFullLayout(state, false);
}

void RulesAndLockedPages(benchmark::State& state)
{
    RunFullLayout(state, true);
}

void RunKey(benchmark::State& state, bool rules)
{
    PagedScript paged = MakePaged(static_cast<int>(state.range(0)), rules, rules);
    MQSPText& text = paged.script->GetText();
    const std::int32_t at = paged.screenplay.MiddleOfPage(paged.screenplay.pageStarts.size() / 2);
    std::int64_t passes = 0;
    std::int64_t layouts = 0;
    for (auto _ : state) {
        std::int64_t before = text.GetPageBreaks().GetPassCount();
        text.InsertText(MQString("x"), MQRangeSpec(at));
        text.RelayoutAll(1 << 30);
        passes += text.GetPageBreaks().GetPassCount() - before;
        before = text.GetPageBreaks().GetPassCount();
        text.DeleteRange(MQRangeSpec(at, at + 1));
        text.RelayoutAll(1 << 30);
        passes += text.GetPageBreaks().GetPassCount() - before;
        layouts += 2;
    }
    Counters(state, text, layouts ? static_cast<double>(passes) / layouts : 0);
}

void KeyMidScript(benchmark::State& state)
{
    RunKey(state, true);
}

void KeyMidScriptPlain(benchmark::State& state)
{
    RunKey(state, false);
}

BENCHMARK(PlainBreaking)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(RulesAndLockedPages)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyMidScript)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyMidScriptPlain)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
