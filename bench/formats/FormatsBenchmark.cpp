// The exports of a generated screenplay, as File > Export writes them:
//   LayoutAgainstFullLayout  text with layout of 120 pages against one full
//                            layout of the same script (TeRebuildAllLines);
//                            goal: ratio at most 1.5.
//   Scaling                  plain text and text with layout, 480 pages
//                            against 120; goal: ratio at most 4.4.
//   MemoryAgainstFile        an export into memory (the desktop's write of
//                            a type) against one into a file put in place
//                            whole; goal: ratio at most 1.1.
// Each figure is the fastest of the runs: the machine is shared, and the
// fastest run is the one least disturbed.
// Counters prove the data: pages, characters, lines or bytes written; each
// benchmark fails its own check when they drift from the script's size.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Formats/MQLayoutTextExportObject.h"
#include "Common/Formats/MQTextExportObject.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Engine/Layout/TeLineBuild.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOTextStream.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

enum Kind { kPlain = 0, kLayout = 1 };

struct Script {
    ScreenplayText screenplay;
    std::unique_ptr<MQScript> script;
    std::int32_t pages = 0;
};

// Made once per size and kept: making a 480-page script costs more than
// all the exports measured on it. Never destroyed: the text engine stops at
// exit before the statics made after it.
Script& ScriptOf(int pages)
{
    static auto* scripts = new std::map<int, Script>;
    Script& s = (*scripts)[pages];
    if (!s.script) {
        s.screenplay = MakeScreenplayText(pages);
        s.script = MakeScreenplayScript(s.screenplay, nullptr);
        s.pages = s.script->GetText().CountPages(true);
    }
    return s;
}

std::unique_ptr<MQExportObject> Exporter(Kind kind, MQSPText& text, std::unique_ptr<MQOTextStream> stream,
                                         MQMemObject* memory)
{
    stream->SetOutputEncoding(MQOTextStream::Encoding::kUTF8);
    if (kind == kLayout)
        return std::make_unique<MQLayoutTextExportObject>(&text, std::move(stream), "Pilot.txt", false, memory);
    return std::make_unique<MQTextExportObject>(&text, std::move(stream), "Pilot.txt", memory);
}

// Into memory: the bytes written.
std::int32_t ExportToMemory(Kind kind, MQSPText& text)
{
    MQMemObject memory(0, 256);
    const std::unique_ptr<MQExportObject> exporter =
        Exporter(kind, text, std::make_unique<MQOTextStream>(memory), &memory);
    const char* bytes = nullptr;
    return exporter->ExportToMemory(bytes);
}

// Into a file beside the target, renamed over it when complete, as a save
// does: the bytes of the file.
std::uintmax_t ExportToFile(Kind kind, MQSPText& text, const std::filesystem::path& target)
{
    MQAtomicFileWriter writer(target.native());
    {
        MQFileStream file(writer.GetTemporaryPath(), 1);
        {
            const std::unique_ptr<MQExportObject> exporter =
                Exporter(kind, text, std::make_unique<MQOTextStream>(file), nullptr);
            exporter->Export();
        }
        file.Close();
    }
    writer.Commit();
    return std::filesystem::file_size(target);
}

// The layout of the fixed-advance measuring gives its own page count; the
// check is that the script was laid out whole and that four times the
// screenplay gives about four times the pages.
bool CheckPages(benchmark::State& state, const Script& s, int pages)
{
    const Script& base = ScriptOf(120);
    const double expected = base.pages * (pages / 120.0);
    if (base.pages < 120 || s.pages < expected * 0.9 || s.pages > expected * 1.1) {
        state.SkipWithError(("the script has " + std::to_string(s.pages) + " pages").c_str());
        return false;
    }
    return true;
}

void LayoutAgainstFullLayout(benchmark::State& state)
{
    Script& s = ScriptOf(120);
    if (!CheckPages(state, s, 120))
        return;
    MQSPText& text = s.script->GetText();
    double layout = 1e300;
    double exported = 1e300;
    std::int32_t bytes = 0;
    for (auto _ : state) {
        // Every block marked for a build from scratch, all built, and the
        // pages counted from them.
        auto start = Clock::now();
        text.RelayoutDocument();
        TeRebuildAllLines(text.GetEngineRef());
        const std::int32_t pages = text.CountPages(true);
        layout = std::min(layout, Since(start));
        if (pages != s.pages)
            state.SkipWithError("the full layout gave another page count");
        start = Clock::now();
        bytes = ExportToMemory(kLayout, text);
        exported = std::min(exported, Since(start));
    }
    state.counters["pages"] = s.pages;
    state.counters["bytes"] = bytes;
    state.counters["layout_us"] = layout;
    state.counters["export_us"] = exported;
    state.counters["ratio"] = exported / layout;
    if (bytes < static_cast<std::int32_t>(s.screenplay.bytes.size()))
        state.SkipWithError("the export wrote less than the script holds");
}
BENCHMARK(LayoutAgainstFullLayout)->Unit(benchmark::kMillisecond)->Iterations(7);

void Scaling(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    Script& small = ScriptOf(120);
    Script& large = ScriptOf(480);
    if (!CheckPages(state, small, 120) || !CheckPages(state, large, 480))
        return;
    double smallUs = 1e300;
    double largeUs = 1e300;
    std::int32_t smallBytes = 0;
    std::int32_t largeBytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        smallBytes = ExportToMemory(kind, small.script->GetText());
        smallUs = std::min(smallUs, Since(start));
        start = Clock::now();
        largeBytes = ExportToMemory(kind, large.script->GetText());
        largeUs = std::min(largeUs, Since(start));
    }
    state.SetLabel(kind == kLayout ? "layout" : "plain");
    state.counters["pages_120"] = small.pages;
    state.counters["pages_480"] = large.pages;
    state.counters["us_120"] = smallUs;
    state.counters["us_480"] = largeUs;
    state.counters["ratio"] = largeUs / smallUs;
    state.counters["bytes_ratio"] = static_cast<double>(largeBytes) / smallBytes;
    if (largeBytes < 3 * smallBytes)
        state.SkipWithError("the long script's export is not about four times the short one's");
}
BENCHMARK(Scaling)->Arg(kPlain)->Arg(kLayout)->Unit(benchmark::kMillisecond)->Iterations(7);

void MemoryAgainstFile(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    Script& s = ScriptOf(120);
    if (!CheckPages(state, s, 120))
        return;
    MQSPText& text = s.script->GetText();
    const std::filesystem::path target =
        std::filesystem::temp_directory_path() / ("mq-formats-bench-" + std::to_string(::getpid()) + ".txt");
    double memoryUs = 1e300;
    double fileUs = 1e300;
    std::int32_t memoryBytes = 0;
    std::uintmax_t fileBytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        memoryBytes = ExportToMemory(kind, text);
        memoryUs = std::min(memoryUs, Since(start));
        start = Clock::now();
        fileBytes = ExportToFile(kind, text, target);
        fileUs = std::min(fileUs, Since(start));
    }
    std::filesystem::remove(target);
    state.SetLabel(kind == kLayout ? "layout" : "plain");
    state.counters["pages"] = s.pages;
    state.counters["bytes"] = memoryBytes;
    state.counters["memory_us"] = memoryUs;
    state.counters["file_us"] = fileUs;
    state.counters["ratio"] = memoryUs / fileUs;
    if (static_cast<std::uintmax_t>(memoryBytes) != fileBytes)
        state.SkipWithError("memory and file hold different bytes");
}
BENCHMARK(MemoryAgainstFile)->Arg(kPlain)->Arg(kLayout)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

BENCHMARK_MAIN();
