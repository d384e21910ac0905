// The scene list of screenplays of 120 and 480 pages after one key: the
// character typed into the middle page through the script text, then the
// idle-time flush that rebuilds the scene list once.
//   SceneListAfterKey  the key and its rebuild, then the Backspace that
//                      takes it out and its rebuild (two rebuilds a round).
//   SceneListAndCastAfterKey  the same, each rebuild followed by the
//                      script's 0.5-second tick that rebuilds the cast of
//                      the changed scene.
// Counters: paragraphs, pages and scenes of the script; rebuild_us, the
// time of one rebuild (the flush, with the tick where there is one) alone;
// scenes_after must equal scenes; runs_read and scenes_built, the engine
// paragraph runs the last rebuild looked at and the scenes it found by
// looking (the rest were carried over); casts_per_rebuild, the scene casts
// each tick rebuilt.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/TeNullPlatform.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

struct Engine {
    Engine()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    ~Engine() { MQTextEngine::Stop(); }
};

double TimedIdle()
{
    const auto start = std::chrono::steady_clock::now();
    MQNotificationCenter::GetInstance().DoPeriodicAction();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<MQScript> MakeScript(const ScreenplayText& screenplay)
{
    auto script = MakeScreenplayScript(screenplay, nullptr);
    MQNotificationCenter::GetInstance().DoPeriodicAction();
    return script;
}

// The script's own periodic action, as its timer would run it.
double TimedTick(MQScript& script)
{
    auto* factory = dynamic_cast<MQManualPeriodicActionFactory*>(MQPeriodicActionFactory::GetInstance());
    MQManualPeriodicActionInvoker* invoker = factory ? factory->FindInvoker(&script) : nullptr;
    const auto start = std::chrono::steady_clock::now();
    if (invoker)
        invoker->Fire();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void RunAfterKey(benchmark::State& state, bool withCasts)
{
    static Engine engine;
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    std::unique_ptr<MQScript> script = MakeScript(screenplay);
    MQSPText& text = script->GetText();
    // The first tick builds every cast; the rounds measure the later ones.
    TimedTick(*script);
    const double scenes = script->GetSceneCount();
    const std::int32_t at = screenplay.MiddleOfPage(screenplay.pageStarts.size() / 2);
    double rebuild = 0;
    long rebuilds = 0;
    const std::int64_t castsBefore = script->GetCastRebuildCount();
    for (auto _ : state) {
        text.SetSelection(MQRangeSpec(at), 0);
        text.TypeText(MQString("x"));
        rebuild += TimedIdle();
        if (withCasts)
            rebuild += TimedTick(*script);
        text.DeleteRange(MQRangeSpec(at, at + 1));
        rebuild += TimedIdle();
        if (withCasts)
            rebuild += TimedTick(*script);
        rebuilds += 2;
    }
    const MQScript::SceneListStats& stats = script->GetSceneListStats();
    state.counters["paragraphs"] = static_cast<double>(screenplay.paragraphs.size());
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["scenes"] = scenes;
    state.counters["scenes_after"] = script->GetSceneCount();
    state.counters["rebuild_us"] = rebuilds ? rebuild / static_cast<double>(rebuilds) : 0;
    state.counters["runs_read"] = stats.runsRead;
    state.counters["scenes_built"] = stats.scenesBuilt;
    state.counters["casts_per_rebuild"] =
        rebuilds ? static_cast<double>(script->GetCastRebuildCount() - castsBefore) / static_cast<double>(rebuilds) : 0;
}

void BM_SceneListAfterKey(benchmark::State& state)
{
    RunAfterKey(state, false);
}

void BM_SceneListAndCastAfterKey(benchmark::State& state)
{
    RunAfterKey(state, true);
}

BENCHMARK(BM_SceneListAfterKey)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneListAndCastAfterKey)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
