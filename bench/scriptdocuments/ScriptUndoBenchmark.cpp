// The undo step of a script text on a 120-page (and a 30- and 480-page)
// screenplay whose production state is full: a run with a number and
// summary on every scene heading, a run with a ScriptNote on every tenth
// action paragraph, every page locked, and a deleted-text run every ten
// paragraphs.
//   Snapshot   the step made when an undo group opens (a Return, an element
//              shortcut, a paste): the copy of the state it puts back;
//   ReturnStep a Return typed as its own undo group and undone, as the user
//              does it: engine edit, two steps (the undo's redo step too);
//   History    a hundred steps kept, as the undo history keeps them.
//   TypedHistory a hundred groups, each at its own place, as a writer makes
//              a history: Returns (/0), element shortcuts (/1) or pastes of
//              a paragraph (/2); the time per group and what the hundred
//              steps hold.
// Counters: runs, page_runs, deletion_runs, notes and paragraphs of the
// script; step_bytes, the heap a step holds (counted by the allocator), and
// history_bytes, what a history of a hundred steps holds; owned_runs, the
// runs the hundred steps copied rather than shared with the step before.
#include "bench/engine/ScreenplayText.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQMarrowquillTelaUndo.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaScrapText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long long> gLiveBytes{0};

} // namespace

// Every allocation of the program is counted, so that a step's memory is
// what it really holds.
void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    gLiveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept
{
    if (!p)
        return;
    gLiveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

struct Engine {
    Engine()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    ~Engine() { MQTextEngine::Stop(); }
};

struct LoadedScript {
    explicit LoadedScript(int pages) : screenplay(MakeScreenplayText(pages))
    {
        static Engine engine;
        script = std::make_unique<MQScript>(&undo);
        MQSPText& text = script->GetText();
        text.InsertText(MQString(screenplay.bytes), MQRangeSpec(0));
        MQSPParagraphDataMgr& runs = text.GetSPParagraphDataMgr();
        MQScriptNoteMgr::NoteMap map;
        int actions = 0;
        int index = 0;
        for (const ScreenplayParagraph& p : screenplay.paragraphs) {
            if (++index % 10 == 0)
                text.GetDeletionMgr().AddDeletion(1, p.start);
            const bool heading = p.element == ScreenplayElement::kSceneHeading;
            if (!heading && !(p.element == ScreenplayElement::kAction && ++actions % 10 == 0))
                continue;
            MQSPParagraphRun* run = runs.AddRunAt(MQTextPosition(p.start));
            run->SetRange(MQRange(p.start, p.start + p.length));
            if (heading) {
                run->SetNumber(std::to_string(runs.GetRuns().size()));
                run->SetSummary("What happens in the scene.");
            } else {
                const std::int32_t id = MQScriptNoteMgr::TakeNoteId();
                map[id] = std::make_shared<MQScriptNote>(id);
                run->AddScriptNoteId(id);
            }
        }
        text.GetScriptNoteMgr().RestoreNoteMap(map);
        std::vector<MQPageRun> pageRuns;
        for (std::size_t page = 0; page < screenplay.pageStarts.size(); ++page)
            pageRuns.emplace_back(screenplay.pageStarts[page], 0, 1, std::to_string(page + 1));
        text.GetLockedPageMgr().SetPageRuns(pageRuns);
    }
    ~LoadedScript()
    {
        undo.Clear();
        script.reset();
    }

    void Report(benchmark::State& state) const
    {
        MQSPText& text = script->GetText();
        state.counters["runs"] = static_cast<double>(text.GetSPParagraphDataMgr().GetRuns().size());
        state.counters["page_runs"] = static_cast<double>(text.GetLockedPageMgr().GetPageRuns().size());
        state.counters["deletion_runs"] = static_cast<double>(text.GetDeletionMgr().GetDeletionRuns().size());
        state.counters["notes"] = static_cast<double>(text.GetScriptNoteMgr().GetNoteCount());
        state.counters["paragraphs"] = static_cast<double>(screenplay.paragraphs.size());
        state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    }

    ScreenplayText screenplay;
    MQUndoMgr undo;
    std::unique_ptr<MQScript> script;
};

void BM_Snapshot(benchmark::State& state)
{
    LoadedScript loaded(static_cast<int>(state.range(0)));
    MQSPText& text = loaded.script->GetText();
    long long bytes = 0;
    for (auto _ : state) {
        const long long before = gLiveBytes.load();
        auto step = text.NewUndoObject(kMQUndoTyping);
        bytes = gLiveBytes.load() - before;
        benchmark::DoNotOptimize(step.get());
    }
    loaded.Report(state);
    state.counters["step_bytes"] = static_cast<double>(bytes);
}

void BM_ReturnStep(benchmark::State& state)
{
    LoadedScript loaded(static_cast<int>(state.range(0)));
    MQSPText& text = loaded.script->GetText();
    const std::int32_t at = loaded.screenplay.MiddleOfPage(loaded.screenplay.pageStarts.size() / 2);
    for (auto _ : state) {
        text.SetSelection(MQRangeSpec(at), 0);
        {
            MQUndoGroup group(&text, kMQUndoTyping, false);
            text.TypeText(MQString("\r"));
        }
        loaded.undo.Undo();
    }
    loaded.Report(state);
    state.counters["length"] = static_cast<double>(text.GetTextLength());
}

void BM_History(benchmark::State& state)
{
    LoadedScript loaded(static_cast<int>(state.range(0)));
    MQSPText& text = loaded.script->GetText();
    long long bytes = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<MQUndoObject>> history;
        const long long before = gLiveBytes.load();
        for (int i = 0; i < 100; ++i)
            history.push_back(text.NewUndoObject(kMQUndoTyping));
        bytes = gLiveBytes.load() - before;
    }
    loaded.Report(state);
    state.counters["history_bytes"] = static_cast<double>(bytes);
}

void BM_TypedHistory(benchmark::State& state)
{
    LoadedScript loaded(static_cast<int>(state.range(0)));
    MQSPText& text = loaded.script->GetText();
    constexpr int kSteps = 100;
    std::vector<std::int32_t> places;
    const std::size_t pages = loaded.screenplay.pageStarts.size();
    for (int i = 0; i < kSteps; ++i)
        places.push_back(loaded.screenplay.MiddleOfPage((pages * static_cast<std::size_t>(i)) / kSteps));
    enum Kind { kReturn, kElementShortcut, kPaste };
    const auto kind = static_cast<Kind>(state.range(1));
    const MQElement* dialogue = FindElementByName(loaded.script->GetElements().GetItems(), "Dialogue");
    const ScreenplayParagraph& copied = loaded.screenplay.paragraphs[loaded.screenplay.paragraphs.size() / 2];
    const std::unique_ptr<MQTelaScrapText> scrap =
        text.CopyToScrap(MQRangeSpec(copied.start, copied.start + copied.length));
    long long bytes = 0;
    double owned = 0;
    for (auto _ : state) {
        const long long before = gLiveBytes.load();
        owned = 0;
        for (const std::int32_t at : places) {
            text.SetSelection(MQRangeSpec(at), 0);
            switch (kind) {
            case kReturn: {
                MQUndoGroup group(&text, kMQUndoTyping, false);
                text.TypeText(MQString("\r"));
                break;
            }
            case kElementShortcut: {
                MQUndoGroup group(&text, kMQUndoStyleSheet, false);
                loaded.script->ApplyElement(*dialogue, MQRangeSpec(at), true, true);
                break;
            }
            case kPaste: {
                MQUndoGroup group(&text, kMQUndoPaste, false);
                text.ScrapPaste(*scrap, MQRangeSpec(at));
                break;
            }
            }
            if (const auto* step = dynamic_cast<const MQMarrowquillTelaUndo*>(loaded.undo.GetLastUndo())) {
                const MQScriptStateSnapshot& kept = step->GetSnapshot();
                owned += static_cast<double>(kept.paragraphs.OwnedRuns() + kept.pages.OwnedRuns()
                                             + kept.deletions.OwnedRuns());
            }
        }
        state.PauseTiming();
        bytes = gLiveBytes.load() - before;
        for (int i = 0; i < kSteps; ++i)
            loaded.undo.Undo();
        loaded.undo.Clear();
        state.ResumeTiming();
    }
    loaded.Report(state);
    state.counters["history_bytes"] = static_cast<double>(bytes);
    state.counters["owned_runs"] = owned;
    state.counters["groups"] =
        benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Snapshot)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReturnStep)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_History)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedHistory)
    ->Args({120, 0})
    ->Args({480, 0})
    ->Args({120, 1})
    ->Args({120, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
