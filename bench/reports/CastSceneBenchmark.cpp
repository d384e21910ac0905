// The cast and scene reports as the user runs them, on the main thread, on
// a generated 120-page script of 150 scenes and about 2,000 paragraphs:
// Walk times a bare walk over the same paragraphs (each paragraph's range
// and element, nothing more), Cast/Scene the whole report into a new text
// document. Each report must take at most 20 times the walk of the same
// run: a report that looks a scene up afresh for each cue, or searches the
// records for each name, grows past it. Counters: paragraphs, scenes, cues,
// records (the report's lines) and output_chars (what it wrote).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Reports/MQCastReport.h"
#include "Common/Reports/MQReportPrefs.h"
#include "Common/Reports/MQSceneReport.h"

#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kScenes = 150;

// Scenes of a heading, an action block, speeches among a cast of 24 and a
// closing action: 13 to 14 paragraphs each.
ScreenplayText CastSceneText()
{
    static const char* const kNames[] = {"ANNA",  "BEN",   "CARL",  "DORA",  "EMIL",  "FAYE",  "GUS",  "HANNA",
                                         "IVAN",  "JUNE",  "KARL",  "LENA",  "MILO",  "NORA",  "OTTO", "PIA",
                                         "QUINN", "ROSA",  "SAUL",  "TESS",  "UMA",   "VIC",   "WADE", "XENA"};
    ScreenplayText out;
    auto add = [&out](const std::string& content, ScreenplayElement element) {
        const std::string line = content + '\r';
        out.paragraphs.push_back(
            {static_cast<std::int32_t>(out.bytes.size()), static_cast<std::int32_t>(line.size()), element});
        out.bytes += line;
    };
    const std::string action = "The room is quiet but for the clock; somebody has left the window open and the "
                               "curtains move in the draught.";
    const std::string dialogue = "I told you it would come to this, and you would not listen.";
    for (int scene = 0; scene < kScenes; ++scene) {
        add(std::string(scene % 2 == 0 ? "INT. " : "EXT. ") + "PLACE " + std::to_string(scene % 37)
                + (scene % 3 == 0 ? " - NIGHT" : " - DAY"),
            ScreenplayElement::kSceneHeading);
        add(action, ScreenplayElement::kAction);
        const int speeches = 5 + scene % 2;
        for (int s = 0; s < speeches; ++s) {
            const char* name = kNames[(scene * 3 + s * 5) % 24];
            add(s == 2 ? std::string(name) + " (V.O.)" : std::string(name), ScreenplayElement::kCharacter);
            add(dialogue, ScreenplayElement::kDialogue);
        }
        add("They wait.", ScreenplayElement::kAction);
    }
    return out;
}

struct CastSceneBench {
    std::unique_ptr<MQScript> script;
    std::int32_t paragraphs = 0;
    std::int32_t cues = 0;
};

CastSceneBench& Bench()
{
    // Kept to the end of the program: the text engine stops before the
    // statics would be destroyed.
    static CastSceneBench* bench = nullptr;
    if (bench != nullptr)
        return *bench;
    bench = new CastSceneBench;
    const ScreenplayText text = CastSceneText();
    bench->script = MakeScreenplayScript(text, nullptr);
    bench->script->RebuildSceneList();
    bench->paragraphs = static_cast<std::int32_t>(text.paragraphs.size());
    for (const ScreenplayParagraph& p : text.paragraphs)
        bench->cues += p.element == ScreenplayElement::kCharacter ? 1 : 0;
    return *bench;
}

// The thread's processor time: the machine may be shared.
double CastSceneThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double& WalkSeconds()
{
    static double seconds = 0;
    return seconds;
}

void Walk(benchmark::State& state)
{
    CastSceneBench& bench = Bench();
    MQSPText& text = bench.script->GetText();
    double seconds = 0;
    std::int32_t walked = 0;
    for (auto _ : state) {
        const double start = CastSceneThreadSeconds();
        walked = 0;
        std::int32_t cues = 0;
        for (std::int32_t at = 0; at < text.GetTextLength(); ++walked) {
            const MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(at)));
            cues += text.GetElementTypeAt(MQRangeSpec(paragraph.start)) == 5 ? 1 : 0;
            at = std::max(paragraph.end, at + 1);
        }
        benchmark::DoNotOptimize(cues);
        seconds += CastSceneThreadSeconds() - start;
    }
    WalkSeconds() = seconds / static_cast<double>(state.iterations());
    state.counters["paragraphs"] = walked;
    state.counters["scenes"] = bench.script->GetSceneCount();
    state.counters["cues"] = bench.cues;
    state.counters["pages"] = text.CountPages(true);
}

template <class Report, class Options>
void TimeReport(benchmark::State& state, Options& options)
{
    CastSceneBench& bench = Bench();
    std::size_t written = 0;
    std::size_t records = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto output = std::make_unique<MQRTDocument>();
        state.ResumeTiming();
        const double start = CastSceneThreadSeconds();
        {
            Report report(MQString("Bench.mqx"), &bench.script->GetText(), &output->GetText(), &options);
            report.Build();
            records = report.GetRecords().size();
        }
        seconds += CastSceneThreadSeconds() - start;
        written = static_cast<std::size_t>(output->GetText().GetTextLength());
        state.PauseTiming();
        output.reset();
        state.ResumeTiming();
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["paragraphs"] = bench.paragraphs;
    state.counters["scenes"] = bench.script->GetSceneCount();
    state.counters["cues"] = bench.cues;
    state.counters["records"] = static_cast<double>(records);
    state.counters["output_chars"] = static_cast<double>(written);
    if (WalkSeconds() > 0) {
        const double ratio = perRun / WalkSeconds();
        state.counters["ratio_to_walk"] = ratio;
        if (ratio > 20.0)
            state.SkipWithError(("the report takes " + std::to_string(ratio) + " times the walk").c_str());
    }
}

void Cast(benchmark::State& state)
{
    MQCastReportPrefs options;
    TimeReport<MQCastReport>(state, options);
}

void Scene(benchmark::State& state)
{
    MQSceneReportPrefs options;
    TimeReport<MQSceneReport>(state, options);
}

BENCHMARK(Walk)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Cast)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Scene)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
