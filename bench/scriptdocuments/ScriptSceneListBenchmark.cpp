// The scene list of screenplays of 120 and 480 pages after one key: the
// character typed into the middle page through the script text, then the
// idle-time flush that rebuilds the scene list once.
//   SceneListAfterKey  the key and its rebuild, then the Backspace that
//                      takes it out and its rebuild (two rebuilds a round).
// Counters: paragraphs, pages and scenes of the script; rebuild_us, the
// time of one rebuild (the flush) alone; scenes_after must equal scenes.
#include "bench/engine/ScreenplayText.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/TeNullPlatform.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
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

void BM_SceneListAfterKey(benchmark::State& state)
{
    static Engine engine;
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    auto script = std::make_unique<MQScript>();
    MQSPText& text = script->GetText();
    text.SetPageRect(MQRect(0, 0, 432, 648));
    text.InsertText(MQString(screenplay.bytes), MQRangeSpec(0));
    for (const ScreenplayParagraph& p : screenplay.paragraphs) {
        const MQElement* element = FindElementByName(script->GetElements().GetItems(), ScreenplayElementName(p.element));
        script->ApplyElement(*element, MQRangeSpec(p.start), true, false);
    }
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
