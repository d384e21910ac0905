// The story map after a buffered script change, the user's path after each
// pause in typing: both scene syncs, the refresh, the three comparisons,
// the page table with the pagination the edit asks for, and two page-length
// measures a scene. Generated scripts of 200 scenes (about 120 pages) and
// 1000 scenes, each with 100 beats that have page goals; the comparisons
// inline and on three threads. Before each run one character is typed or
// taken away in the middle of the script (not timed).
// The third argument adds and removes a whole scene heading in turn instead.
// Counters: scenes, pages, page-length measures per run, and the segments
// added, removed and kept per run.
// The program's own check, best of 25 runs each: 1000 scenes at most 5.5x 200,
// the inline form at most 1.0x the threaded one (it exits 1 above either);
// the time at 200 scenes is reported beside its 5 ms target.
#include "Common/Boards/MQBoardItemKinds.h"
#include "Common/Boards/MQBoardMessages.h"
#include "Common/Boards/MQBoardNotices.h"
#include "Common/Boards/MQDisplayBoards.h"
#include "Common/Boards/MQStoryMapDisplayBoard.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const MQElement& ElementNamed(const MQScript& script, const std::string& name)
{
    for (const MQElement& element : script.GetElements().GetItems())
        if (element.GetName() == name)
            return element;
    return script.GetElements().GetItems().front();
}

// A heading and nine or ten Actions of two lines a scene: 200 scenes fill
// about 120 letter pages with one-inch margins.
struct StoryMapScript {
    explicit StoryMapScript(int scenes)
    {
        MQSPText& text = script.GetText();
        text.SetPageRect(MQRect(0, 0, 612, 792));
        text.GetMultiPageData().SetTopMargin(72);
        text.GetMultiPageData().SetBottomMargin(72);
        std::string all;
        std::vector<std::pair<const char*, std::int32_t>> starts;
        const std::string action =
            "He crosses the room and waits by the window, listening to the rain on the roof above.";
        for (int s = 0; s < scenes; ++s) {
            starts.emplace_back("Scene Heading", static_cast<std::int32_t>(all.size()));
            all += "INT. ROOM " + std::to_string(s) + " - DAY\r";
            // Nine or ten Actions: 9.6 a scene.
            for (int a = 0; a < 9 + (s % 5 < 3 ? 1 : 0); ++a) {
                starts.emplace_back("Action", static_cast<std::int32_t>(all.size()));
                all += action + "\r";
            }
        }
        all.pop_back();
        text.InsertText(MQString(all), MQRangeSpec(0));
        for (const auto& [name, start] : starts)
            script.ApplyElement(ElementNamed(script, name), MQRangeSpec(start), true, false);
        script.RebuildSceneList();
        map = std::dynamic_pointer_cast<MQStoryMapDisplayBoard>(script.GetBoard(MQDisplayBoard::kStoryMap, 0));
        Change();
        pages = text.CountPages(true);
        for (int b = 0; b < 100; ++b) {
            std::int32_t status = 0;
            auto beat = script.GetListMgr().CreateListItem(MQListItem::kBeat, status);
            script.GetListMgr().AddToItemList(beat);
            beat->SetPageGoal(static_cast<double>(b) * pages / 100);
            PostBeatStatus(&script, MQBeatAddedMessage(beat->GetUUID()));
        }
        heading = script.GetSceneHeading(scenes / 2).GetOffset();
        middle = heading + 3;
    }
    void Change()
    {
        MQNotificationCenter::GetInstance().PostNotification(MQString("Buffered Script Changed Message"), &script);
    }
    // Types or takes away one character in the middle; with scenes, a
    // whole scene heading before the middle scene's.
    void Edit(bool scenes = false)
    {
        MQSPText& text = script.GetText();
        const std::string added = scenes ? std::string("INT. NEW - NIGHT\r") : std::string("x");
        const std::int32_t at = scenes ? heading : middle;
        if (typed)
            text.DeleteRange(MQRangeSpec(at, at + static_cast<std::int32_t>(added.size())));
        else
            text.InsertText(MQString(added), MQRangeSpec(at));
        typed = !typed;
        script.RebuildSceneList();
    }

    MQScript script;
    std::shared_ptr<MQStoryMapDisplayBoard> map;
    std::int32_t pages = 0;
    std::int32_t heading = 0;
    std::int32_t middle = 0;
    bool typed = false;
};

void BufferedChange(benchmark::State& state)
{
    StoryMapScript story(static_cast<int>(state.range(0)));
    story.map->SetThreadedComparison(state.range(1) != 0);
    const bool scenes = state.range(2) != 0;
    const std::int64_t before = story.map->GetSyncStats().rangeLengths;
    std::int64_t runs = 0;
    double added = 0;
    double removed = 0;
    double kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        story.Edit(scenes);
        state.ResumeTiming();
        story.Change();
        ++runs;
        const auto& last = story.map->GetSyncStats();
        added += static_cast<double>(last.added);
        removed += static_cast<double>(last.removed);
        kept += static_cast<double>(last.kept);
    }
    const auto& stats = story.map->GetSyncStats();
    state.counters["scenes"] = story.script.GetSceneCount();
    state.counters["pages"] = story.script.GetText().CountPages(true);
    state.counters["range_lengths_per_run"] =
        runs ? static_cast<double>(stats.rangeLengths - before) / static_cast<double>(runs) : 0.0;
    // Per run.
    const double n = runs ? static_cast<double>(runs) : 1.0;
    state.counters["added"] = added / n;
    state.counters["removed"] = removed / n;
    state.counters["kept"] = kept / n;
}

// Scenes, threaded comparisons, a scene added and removed in turn.
BENCHMARK(BufferedChange)
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({200, 0, 1})
    ->Args({1000, 0, 1})
    ->Unit(benchmark::kMillisecond);

// Best of 25 single runs, in milliseconds: the machine is shared.
double Best(StoryMapScript& story, bool threaded)
{
    story.map->SetThreadedComparison(threaded);
    double best = 1e300;
    for (int i = 0; i < 25; ++i) {
        story.Edit();
        const auto start = std::chrono::steady_clock::now();
        story.Change();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    MQInstallBoardItemKinds();
    MQInstallDisplayBoards();
    MQManualPeriodicActionFactory::Install();
    MQTextEngine::Start(&TeNullPlatform::Instance());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    int failed = 0;
    {
        StoryMapScript small(200);
        StoryMapScript large(1000);
        const double inline200 = Best(small, false);
        const double threaded200 = Best(small, true);
        const double inline1000 = Best(large, false);
        const double ratio = inline1000 / inline200;
        const double threads = inline200 / threaded200;
        std::printf("check: 200 scenes (%d pages) %.3f ms inline, %.3f ms threaded (%.2fx); 1000 scenes (%d pages) "
                    "%.3f ms, %.2fx of 200\n",
                    small.pages, inline200, threaded200, threads, large.pages, inline1000, ratio);
        if (ratio > 5.5) {
            std::printf("FAIL: 1000 scenes take %.2fx of 200 (limit 5.5)\n", ratio);
            failed = 1;
        }
        if (threads > 1.0) {
            std::printf("FAIL: inline comparisons take %.2fx of the threaded ones (limit 1.0)\n", threads);
            failed = 1;
        }
        // The reading target is reported, not enforced.
        std::printf("target: %.3f ms at 200 scenes, %s 5 ms\n", inline200, inline200 <= 5.0 ? "under" : "over");
    }
    MQTextEngine::Stop();
    return failed;
}
