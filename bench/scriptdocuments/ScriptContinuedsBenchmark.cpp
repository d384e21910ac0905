// The background processors of a script against a full layout of it, at
// 30, 120 and 480 pages with three pages in view around the middle page:
//   ContinuedsTick   one tick of the automatic CONT'D processor (the scenes
//                    in view, the script already in its settled state).
//   CastListStep     a key typed in the middle page's Cast List scene, then
//                    the cast list processor's step that rewrites it; only
//                    the step is timed (the key and its Backspace are not).
//   WholePass        the CONT'D pass over the whole script, as printing runs
//                    it, after RemoveAllContinueds took every one out; both
//                    timed, each reported (remove_us, pass_us), and the
//                    layout of what the pass changed (relayout_us, then
//                    pass_relayout_ratio for the two together).
// Counters: pages and paragraphs of the script, layout_us (a full layout
// of the same script, measured once per size), continueds (the cues that
// carry it), ratio (the timed work over layout_us). The goals: a tick or a
// step at most 1/10 of a layout and flat in length; the pass and the
// removal at most one layout each.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double LayoutMicroseconds(MQSPText& text)
{
    const auto start = Clock::now();
    text.RelayoutDocument();
    text.CountPages(true);
    return Since(start);
}

std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct Setup {
    ScreenplayText screenplay;
    std::unique_ptr<MQScript> script;
    double layout = 0;
};

// Three pages in view around the middle page.
Setup Make(int pages)
{
    Setup s{MakeScreenplayText(pages), nullptr, 0};
    s.script = MakeScreenplayScript(s.screenplay, nullptr);
    MQSPText& text = s.script->GetText();
    s.layout = LayoutMicroseconds(text);
    const MQRect page = text.GetPageRect();
    const std::int32_t middle = text.CountPages(false) / 2;
    text.SetVisibleRect(MQRect(page.origin.x, page.origin.y, page.size.width, 3 * page.size.height));
    text.SetScrollValues(MQPoint(0, (middle - 1) * (page.size.height + text.GetPageGap())));
    text.SetActive(true);
    s.script->UpdateSceneList();
    return s;
}

void Report(benchmark::State& state, const Setup& s, double timed, long rounds)
{
    MQSPText& text = s.script->GetText();
    const std::string all = text.GetText(MQRangeSpec(text.DocumentRange()), false, false).str();
    state.counters["pages"] = text.CountPages(true);
    state.counters["paragraphs"] = static_cast<double>(s.screenplay.paragraphs.size());
    state.counters["layout_us"] = s.layout;
    state.counters["continueds"] = static_cast<double>(CountOf(all, "(CONT'D)"));
    state.counters["ratio"] = rounds > 0 && s.layout > 0 ? timed / static_cast<double>(rounds) / s.layout : 0;
}

void BM_ContinuedsTick(benchmark::State& state)
{
    Setup s = Make(static_cast<int>(state.range(0)));
    MQAutoContinuedsProcessor& processor = s.script->GetAutoContinuedsProcessor();
    processor.ProcessDocument();
    double timed = 0;
    long rounds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        processor.ProcessStep(processor.GetStepSize());
        timed += Since(start);
        ++rounds;
    }
    Report(state, s, timed, rounds);
    state.counters["visible_chars"] = processor.GetVisibleRange().end - processor.GetVisibleRange().start;
}

void BM_CastListStep(benchmark::State& state)
{
    Setup s = Make(static_cast<int>(state.range(0)));
    MQScript& script = *s.script;
    MQSPText& text = script.GetText();
    // A Cast List paragraph after the heading of the scene in the middle.
    const std::int32_t at = s.screenplay.MiddleOfPage(s.screenplay.pageStarts.size() / 2);
    const MQSceneRef scene = script.GetSceneHeading(script.GetSceneIndexAt(at));
    const std::int32_t castAt = text.NextParagraphStart(scene.GetOffset());
    text.InsertText(MQString("\r"), MQRangeSpec(castAt));
    script.ApplyElement(*FindElementByName(script.GetElements().GetItems(), MQElement::kCastListName),
                        MQRangeSpec(castAt), true, false);
    script.UpdateSceneList();
    MQAutoCastListProcessor& processor = script.GetAutoCastListProcessor();
    processor.ProcessStep(processor.GetStepSize());
    std::int32_t key = castAt;
    while (key >= 0 && text.GetElementTypeAt(MQRangeSpec(key)) != MQElement::kCharacterType)
        key = text.NextParagraphStart(key);
    if (key < 0) {
        state.SkipWithError("the middle scene has no cue");
        return;
    }
    double timed = 0;
    long rounds = 0;
    for (auto _ : state) {
        // A cue renamed: the scene's cast list must take the new name.
        state.PauseTiming();
        text.SetSelection(MQRangeSpec(key), 0);
        text.TypeText(MQString("Z"));
        script.UpdateSceneList();
        state.ResumeTiming();
        const auto start = Clock::now();
        processor.ProcessStep(processor.GetStepSize());
        timed += Since(start);
        ++rounds;
        state.PauseTiming();
        text.DeleteRange(MQRangeSpec(key, key + 1));
        script.UpdateSceneList();
        processor.ProcessStep(processor.GetStepSize());
        state.ResumeTiming();
    }
    Report(state, s, timed, rounds);
    const MQRange cast = text.ParagraphRangeAt(castAt);
    state.counters["cast_chars"] = cast.end - cast.start;
}

void BM_WholePass(benchmark::State& state)
{
    Setup s = Make(static_cast<int>(state.range(0)));
    MQAutoContinuedsProcessor& processor = s.script->GetAutoContinuedsProcessor();
    processor.ProcessDocument();
    MQSPText& text = s.script->GetText();
    double removal = 0;
    double pass = 0;
    double relayout = 0;
    long rounds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        processor.RemoveAllContinueds();
        removal += Since(start);
        state.PauseTiming();
        text.CountPages(true);
        state.ResumeTiming();
        start = Clock::now();
        processor.ProcessDocument();
        pass += Since(start);
        // The lines the pass changed, laid out once, as printing then does.
        start = Clock::now();
        text.CountPages(true);
        relayout += Since(start);
        ++rounds;
    }
    Report(state, s, pass, rounds);
    const double n = rounds ? static_cast<double>(rounds) : 1;
    state.counters["remove_us"] = removal / n;
    state.counters["pass_us"] = pass / n;
    state.counters["relayout_us"] = relayout / n;
    state.counters["remove_ratio"] = s.layout > 0 ? removal / n / s.layout : 0;
    state.counters["pass_relayout_ratio"] = s.layout > 0 ? (pass + relayout) / n / s.layout : 0;
}

BENCHMARK(BM_ContinuedsTick)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CastListStep)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholePass)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
