// The statistics and character reports on generated 120- and 480-page
// screenplays, as the user runs them: Statistics/<pages> counts the script
// and writes the statistics report with every section into a new text;
// Counter/<pages> times the counting alone;
// Character/<pages> counts it again and writes the report of the busiest
// character (most cues) with its scenes, arc beats and speeches. Each at
// 480 pages must take at most 4.5 times its 120-page time: a scene found
// afresh for every cue would make the character report grow with the
// square of the script. Counters: pages, paragraphs, cues, words, and the
// characters written (output_chars).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Reports/MQCharacterReport.h"
#include "Common/Reports/MQReportPrefs.h"
#include "Common/Reports/MQStatisticsGetter.h"
#include "Common/Reports/MQStatisticsReport.h"

#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace {

struct ReportsBenchScript {
    std::unique_ptr<MQScript> script;
    MQStatisticsResults counts;
    std::string busiest;
    std::int32_t cues = 0;
    std::int32_t pages = 0;
};

ReportsBenchScript& ScriptOf(int pages)
{
    // Kept to the end of the program: the text engine stops before the
    // statics would be destroyed.
    static std::map<int, ReportsBenchScript*> made;
    ReportsBenchScript*& slot = made[pages];
    if (slot != nullptr)
        return *slot;
    slot = new ReportsBenchScript;
    slot->script = MakeScreenplayScript(MakeScreenplayText(pages), nullptr);
    slot->script->RebuildSceneList();
    MQStatisticsGetter counter(&slot->script->GetText());
    int step = 0;
    while (counter.DoStep(step)) {
    }
    slot->counts = counter.GetResults();
    std::int32_t most = -1;
    for (const MQCharacterStatistics& c : slot->counts.characters) {
        slot->cues += c.cues;
        if (c.cues > most && !c.name.empty()) {
            most = c.cues;
            slot->busiest = c.name;
        }
    }
    slot->pages = slot->script->GetText().CountPages(true);
    return *slot;
}

// The thread's processor time: the machine may be shared, and waiting for
// a core is none of the report's cost.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds per run of each report at each size, to hold 480 against 120.
std::map<std::string, double>& Timings()
{
    static std::map<std::string, double> timings;
    return timings;
}

template <class Report, class Options>
void TimeReport(benchmark::State& state, const char* kind, int pages, Options& options)
{
    ReportsBenchScript& bench = ScriptOf(pages);
    std::size_t written = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto output = std::make_unique<MQRTDocument>();
        state.ResumeTiming();
        const double start = ThreadSeconds();
        {
            Report report(MQString("Bench.mqx"), &bench.script->GetText(), &output->GetText(), &options);
            report.Build();
        }
        seconds += ThreadSeconds() - start;
        written = static_cast<std::size_t>(output->GetText().GetTextLength());
        state.PauseTiming();
        output.reset();
        state.ResumeTiming();
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    Timings()[std::string(kind) + std::to_string(pages)] = perRun;
    state.counters["pages"] = bench.pages;
    state.counters["paragraphs"] = bench.counts.totalParagraphs;
    state.counters["cues"] = bench.cues;
    state.counters["words"] = bench.counts.totalWords;
    state.counters["output_chars"] = static_cast<double>(written);
    if (pages == 480) {
        const auto small = Timings().find(std::string(kind) + "120");
        if (small != Timings().end() && small->second > 0) {
            const double ratio = perRun / small->second;
            state.counters["ratio_to_120"] = ratio;
            if (ratio > 4.5)
                state.SkipWithError(("480 pages take " + std::to_string(ratio) + " times 120 pages").c_str());
        }
    }
}

// The counter alone, as the reports run it first.
void Counter(benchmark::State& state, int pages)
{
    ReportsBenchScript& bench = ScriptOf(pages);
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        MQStatisticsGetter counter(&bench.script->GetText());
        int step = 0;
        while (counter.DoStep(step)) {
        }
        benchmark::DoNotOptimize(counter.GetResults().totalWords);
        seconds += ThreadSeconds() - start;
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    Timings()["counter" + std::to_string(pages)] = perRun;
    state.counters["pages"] = bench.pages;
    state.counters["paragraphs"] = bench.counts.totalParagraphs;
    state.counters["words"] = bench.counts.totalWords;
    if (pages == 480 && Timings()["counter120"] > 0) {
        const double ratio = perRun / Timings()["counter120"];
        state.counters["ratio_to_120"] = ratio;
        if (ratio > 4.5)
            state.SkipWithError(("480 pages take " + std::to_string(ratio) + " times 120 pages").c_str());
    }
}

void Statistics(benchmark::State& state, int pages)
{
    MQStatisticsReportPrefs options;
    options.SetCharacterStatistics(true);
    options.SetSceneStatistics(true);
    options.SetProfanityStatistics(true);
    TimeReport<MQStatisticsReport>(state, "statistics", pages, options);
}

void Character(benchmark::State& state, int pages)
{
    MQCharacterReportPrefs options;
    options.SetCharacterName(ScriptOf(pages).busiest);
    options.SetSceneHeadings(true);
    options.SetDialogue(true);
    options.SetArcBeats(true);
    TimeReport<MQCharacterReport>(state, "character", pages, options);
}

BENCHMARK_CAPTURE(Counter, 120, 120)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Counter, 480, 480)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Statistics, 120, 120)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Statistics, 480, 480)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Character, 120, 120)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Character, 480, 480)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
