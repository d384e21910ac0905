// The paragraph data of screenplays of 30, 120 and 480 pages while keys are
// typed into them. Every scene heading's paragraph has a run (its number and
// summary), and so has every tenth action paragraph (a label), as a script
// with scene numbers, summaries and ScriptNotes has.
//   DataCharacter   one character typed into a word in the middle of the
//                   middle page and the Backspace that takes it out again,
//                   through the text object: the engine's edit, then the
//                   paragraph data manager re-fitting the runs;
//   DataReturn      the same with a Return, which splits the paragraph and
//                   joins it again;
//   PlainCharacter  DataCharacter on the same text without paragraph data.
// Counters: runs, paragraphs and pages of the script; manager_ns, the time
// spent in the manager per edit (two edits a key), and runs_after, which
// must equal runs (no run is lost or doubled by the key and its undoing).
#include "bench/engine/ScreenplayText.h"

#include "Common/ScriptDocuments/MQSPParagraphDataMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Times the re-fitting of the runs.
class TimedManager : public MQSPParagraphDataMgr {
public:
    void AdjustRunsForEdit(std::int32_t lengthChange, const MQTextPosition& position) override
    {
        const auto start = std::chrono::steady_clock::now();
        MQSPParagraphDataMgr::AdjustRunsForEdit(lengthChange, position);
        nanoseconds += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        ++edits;
    }
    double nanoseconds = 0;
    long edits = 0;
};

class ScriptText : public MQTelaText {
public:
    explicit ScriptText(bool withData) : MQTelaText(nullptr, nullptr), mWithData(withData)
    {
        manager.SetText(this);
        SetPageRect(MQRect(0, 0, 432, 648));
    }
    MQAbstractParagraphDataMgr& GetParagraphDataMgr() override
    {
        return mWithData ? manager : MQTelaText::GetParagraphDataMgr();
    }
    TimedManager manager;

private:
    bool mWithData;
};

struct Engine {
    Engine()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    ~Engine() { MQTextEngine::Stop(); }
};

std::unique_ptr<ScriptText> Load(const ScreenplayText& script, bool withData)
{
    static Engine engine;
    auto text = std::make_unique<ScriptText>(withData);
    text->InsertText(MQString(script.bytes), MQRangeSpec(0));
    if (!withData)
        return text;
    int actions = 0;
    for (const ScreenplayParagraph& p : script.paragraphs) {
        const bool heading = p.element == ScreenplayElement::kSceneHeading;
        if (!heading && !(p.element == ScreenplayElement::kAction && ++actions % 10 == 0))
            continue;
        MQSPParagraphRun* run = text->manager.AddRunAt(MQTextPosition(p.start));
        run->SetRange(MQRange(p.start, p.start + p.length));
        if (heading) {
            run->SetNumber(std::to_string(text->manager.GetRuns().size()));
            run->SetSummary("What happens in the scene.");
        } else {
            run->SetLabel("Note");
        }
    }
    return text;
}

void Report(benchmark::State& state, const ScreenplayText& script, ScriptText& text, std::size_t runs)
{
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["runs_after"] = static_cast<double>(text.manager.GetRuns().size());
    state.counters["paragraphs"] = static_cast<double>(script.paragraphs.size());
    state.counters["pages"] = static_cast<double>(script.pageStarts.size());
    state.counters["manager_ns"] = text.manager.edits ? text.manager.nanoseconds / text.manager.edits : 0;
}

void TypeAndTakeBack(benchmark::State& state, const std::string& key, bool withData)
{
    const ScreenplayText script = MakeScreenplayText(static_cast<int>(state.range(0)));
    const std::unique_ptr<ScriptText> text = Load(script, withData);
    const std::size_t runs = text->manager.GetRuns().size();
    const std::int32_t at = script.MiddleOfPage(script.pageStarts.size() / 2);
    for (auto _ : state) {
        text->InsertText(MQString(key), MQRangeSpec(at));
        text->DeleteRanges(MQRangeSpec(at, at + static_cast<std::int32_t>(key.size())));
    }
    Report(state, script, *text, runs);
}

void BM_DataCharacter(benchmark::State& state) { TypeAndTakeBack(state, "x", true); }
void BM_DataReturn(benchmark::State& state) { TypeAndTakeBack(state, "\r", true); }
void BM_PlainCharacter(benchmark::State& state) { TypeAndTakeBack(state, "x", false); }

BENCHMARK(BM_DataCharacter)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DataReturn)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCharacter)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
