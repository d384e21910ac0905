// The scene list of screenplays of 120 and 480 pages after one key: the
// character typed into the middle page through the script text, then the
// idle-time flush that rebuilds the scene list once.
//   SceneListAfterKey  the key and its rebuild, then the Backspace that
//                      takes it out and its rebuild (two rebuilds a round).
// Counters: paragraphs, pages and scenes of the script; rebuild_us, the
// time of one rebuild (the flush) alone; scenes_after must equal scenes.
#include "bench/scriptdocuments/ScriptBenchSupport.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

double TimedIdle()
{
    const auto start = std::chrono::steady_clock::now();
    MQNotificationCenter::GetInstance().DoPeriodicAction();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_SceneListAfterKey(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    const std::unique_ptr<MQScript> script = LoadScreenplay(screenplay);
    MQSPText& text = script->GetText();
    MQNotificationCenter::GetInstance().DoPeriodicAction();
    const double scenes = script->GetSceneCount();
    const std::int32_t at = screenplay.MiddleOfPage(screenplay.pageStarts.size() / 2);
    double rebuild = 0;
    long rebuilds = 0;
    for (auto _ : state) {
        text.SetSelection(MQRangeSpec(at), 0);
        text.TypeText(MQString("x"));
        rebuild += TimedIdle();
        text.DeleteRange(MQRangeSpec(at, at + 1));
        rebuild += TimedIdle();
        rebuilds += 2;
    }
    state.counters["paragraphs"] = static_cast<double>(screenplay.paragraphs.size());
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["scenes"] = scenes;
    state.counters["scenes_after"] = script->GetSceneCount();
    state.counters["rebuild_us"] = rebuilds ? rebuild / static_cast<double>(rebuilds) : 0;
}

BENCHMARK(BM_SceneListAfterKey)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
