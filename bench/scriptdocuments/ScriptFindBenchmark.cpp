// Finding through a whole screenplay of 120 pages, with and without an
// element filter, and listing every scene number with the paragraph data
// finder at 120 and 480 pages.
//   FindWholeScript/120/0  every "back" from the start to the end, one
//                          FindNext per match (no wrap question).
//   FindWholeScript/120/1  the same with a Dialogue-only filter: matches in
//                          other elements are passed over. The goal: at most
//                          1.5 times the unfiltered search.
//   ListSceneNumbers/N     MQParDataFinder::Find of the scene numbers after
//                          every heading was numbered. The goal: 480 pages
//                          at most 4.5 times 120.
// Counters: paragraphs, pages; found, the matches the search stopped at (or
// the items listed); scenes, the numbered headings.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/ScriptDocuments/MQDocFindReplace.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQParDataFinder.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQSet.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_FindWholeScript(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    std::unique_ptr<MQScript> script = MakeScreenplayScript(screenplay, nullptr);
    MQSPText& text = script->GetText();
    MQSet filter;
    for (const MQElement& element : text.GetElementVector())
        filter.SetIncluded(element.GetName(), state.range(1) == 0 || element.GetName() == MQElement::kDialogueName);
    MQDocFindReplace find([&text] { return static_cast<MQTextInterface*>(&text); }, &filter);
    const MQString word("back");
    std::int64_t found = 0;
    for (auto _ : state) {
        text.SetSelection(MQRangeSpec(0), 0);
        find.BeginSearch();
        find.RebuildExcludedElements();
        found = 0;
        while (find.FindNext(word, false, true, false, true))
            ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["paragraphs"] = static_cast<double>(screenplay.paragraphs.size());
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["found"] = static_cast<double>(found);
    state.counters["excluded"] = static_cast<double>(find.GetExcludedElements().size());
}

void BM_ListSceneNumbers(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    std::unique_ptr<MQScript> script = MakeScreenplayScript(screenplay, nullptr);
    MQSPText& text = script->GetText();
    text.GetSceneNumberMgr().NumberParagraphs(MQElement::kSceneHeadingType, false, "1", 0);
    MQParDataFinder finder;
    for (auto _ : state) {
        finder.Find(MQSceneNumberMgr::kNumber, text);
        benchmark::DoNotOptimize(finder.GetCount());
    }
    state.counters["paragraphs"] = static_cast<double>(screenplay.paragraphs.size());
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["found"] = finder.GetCount();
    state.counters["scenes"] = script->GetSceneCount();
}

BENCHMARK(BM_FindWholeScript)->Args({120, 0})->Args({120, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSceneNumbers)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
