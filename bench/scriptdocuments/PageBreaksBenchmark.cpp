// Pagination of generated screenplays with the script's page-break rules
// against the engine breaking the same pages alone, and one key typed
// into the middle page.
//   PlainBreaking       every block laid out again, the rules off.
//   RulesAndLockedPages every block laid out again with the rules on and
//                       every tenth page locked where it fell.
//   RulesNoSentences    every block laid out again with the rules on,
//                       dialogue and action never split at a sentence.
//   RulesAndSentences   the same with sentence splitting on (the default).
//   LongSpeeches...     the three above over the same screenplay with its
//                       speeches run together into speeches of one to
//                       eight, many of which a page break splits.
//   KeyMidScript        a character typed into the middle page and its
//                       Backspace, each followed by the layout it needs.
//   KeyMidScriptPlain   the same with the rules off: the engine's share.
// Counters: pages (the text's, after the layout), blocks, passes_per_layout
// (blocks the rules looked at in one layout; for a key, in the layout
// after it), breaks_moved (page starts the rules chose), locked (locked
// pages), sentence_splits (the splits in force).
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
#include <string>
#include <vector>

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

// The screenplay with each dialogue paragraph taking on the text of the
// next zero to seven ones: a script of long speeches.
ScreenplayText WithLongSpeeches(const ScreenplayText& in)
{
    ScreenplayText out;
    std::vector<std::string> dialogue;
    for (const ScreenplayParagraph& p : in.paragraphs) {
        if (p.element == ScreenplayElement::kDialogue)
            dialogue.push_back(in.bytes.substr(static_cast<std::size_t>(p.start), static_cast<std::size_t>(p.length - 1)));
    }
    std::size_t speech = 0;
    for (const ScreenplayParagraph& p : in.paragraphs) {
        std::string text = in.bytes.substr(static_cast<std::size_t>(p.start), static_cast<std::size_t>(p.length - 1));
        if (p.element == ScreenplayElement::kDialogue) {
            for (std::size_t k = 1; k <= speech % 8; ++k)
                text += "  " + dialogue[(speech + k) % dialogue.size()];
            ++speech;
        }
        const auto start = static_cast<std::int32_t>(out.bytes.size());
        out.bytes += text + "\r";
        out.paragraphs.push_back({start, static_cast<std::int32_t>(text.size() + 1), p.element});
    }
    out.pageStarts.push_back(0);
    return out;
}

PagedScript MakePaged(int pages, bool rules, bool locked, bool sentences = true, bool longSpeeches = false)
{
    PagedScript out{longSpeeches ? WithLongSpeeches(MakeScreenplayText(pages)) : MakeScreenplayText(pages), nullptr};
    out.script = MakeScreenplayScript(out.screenplay, nullptr);
    MQSPText& text = out.script->GetText();
    text.GetTextData().SetBreakDialogueAndActionAtSentences(sentences);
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
    state.counters["sentence_splits"] = static_cast<double>(text.GetPageBreaks().GetSentenceSplits().size());
}

void RunFullLayout(benchmark::State& state, bool rules, bool locked, bool sentences = true, bool longSpeeches = false)
{
    PagedScript paged = MakePaged(static_cast<int>(state.range(0)), rules, locked, sentences, longSpeeches);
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
    // The long speeches are there to be split.
    if (rules && sentences && longSpeeches && text.GetPageBreaks().GetSentenceSplits().empty())
        state.SkipWithError("no speech was split at a sentence");
}

void PlainBreaking(benchmark::State& state)
{
    RunFullLayout(state, false, false);
}

void RulesAndLockedPages(benchmark::State& state)
{
    RunFullLayout(state, true, true);
}

void RulesNoSentences(benchmark::State& state)
{
    RunFullLayout(state, true, false, false);
}

void RulesAndSentences(benchmark::State& state)
{
    RunFullLayout(state, true, false, true);
}

void LongSpeechesPlainBreaking(benchmark::State& state)
{
    RunFullLayout(state, false, false, true, true);
}

void LongSpeechesRulesNoSentences(benchmark::State& state)
{
    RunFullLayout(state, true, false, false, true);
}

void LongSpeechesRulesAndSentences(benchmark::State& state)
{
    RunFullLayout(state, true, false, true, true);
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
BENCHMARK(RulesNoSentences)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(RulesAndSentences)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(LongSpeechesPlainBreaking)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(LongSpeechesRulesNoSentences)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(LongSpeechesRulesAndSentences)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyMidScript)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyMidScriptPlain)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
