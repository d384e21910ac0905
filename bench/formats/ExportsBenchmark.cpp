// The exports for other programs and the pre-print format scan of a
// generated screenplay, as File > Export and Print run them:
//   AgainstPlain      RTF, HTML and tab-delimited text of 120 pages against
//                     the plain text export of the same script; goal: each
//                     ratio at most 2.
//   ScanAgainstLayout the Format Assistant's scan of 120 pages against one
//                     full layout of the script; goal: ratio at most 2.
//   ScanScaling       the scan of 480 pages against 120; goal: at most 4.4.
// Each figure is the fastest of the runs: the machine is shared, and the
// fastest run is the one least disturbed.
// Counters prove the data: pages, bytes written, paragraphs the scan read;
// each benchmark fails its own check when they drift from the script's size.
// With MQ_BENCH_EXPORT_DIR set, every export of the 120-page script and of a
// 30-page one with mixed character formats, escapes and line breaks is first
// written there, so that a change to an exporter can be compared byte for
// byte with the exports before it.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Formats/MQHTMLTextExportObject.h"
#include "Common/Formats/MQRTFExportObject.h"
#include "Common/Formats/MQTabDelimitedExportObject.h"
#include "Common/Formats/MQTextExportObject.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/WritingTools/MQProofreader.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"

#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOTextStream.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQFontTable.h"
#include "Common/Framework/MQNullPlatformDocument.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

enum Kind { kPlain = 0, kRTF = 1, kHTML = 2, kTab = 3 };
const char* const kKindNames[] = {"plain", "rtf", "html", "tab"};

struct Script {
    ScreenplayText screenplay;
    std::unique_ptr<MQScript> script;
    std::int32_t pages = 0;
};

// Made once per size and kept; never destroyed: the text engine stops at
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

// The document the tab-delimited export names; its title and file date.
MQDocument& TabDocument()
{
    static auto* platform = new MQNullPlatformDocument;
    static auto* document = new MQSPDocument(platform);
    return *document;
}

std::int32_t Export(Kind kind, MQSPText& text, MQMemObject* kept = nullptr)
{
    MQMemObject local(0, 256);
    MQMemObject& memory = kept != nullptr ? *kept : local;
    auto stream = std::make_unique<MQOTextStream>(memory);
    std::unique_ptr<MQExportObject> exporter;
    if (kind == kRTF) {
        static const MQFontTable fonts({"Courier Marrowquill", "Helvetica", "Times"});
        MQRTFExportObject::Measures measures;
        measures.fonts = &fonts;
        measures.lineHeight = [](const MQFontSpec& font) { return font.GetSize(); };
        measures.pageWidth = 468;
        exporter = std::make_unique<MQRTFExportObject>(&text, std::move(stream), "Pilot.rtf", measures, &memory);
    } else {
        stream->SetOutputEncoding(MQOTextStream::Encoding::kUTF8);
        if (kind == kHTML)
            exporter = std::make_unique<MQHTMLTextExportObject>(&text, std::move(stream), "Pilot.html", true, &memory);
        else if (kind == kTab)
            exporter = std::make_unique<MQTabDelimitedExportObject>(TabDocument(), &text, std::move(stream),
                                                                    "Pilot.txt", &memory);
        else
            exporter = std::make_unique<MQTextExportObject>(&text, std::move(stream), "Pilot.txt", &memory);
    }
    const char* bytes = nullptr;
    return exporter->ExportToMemory(bytes);
}

void AgainstPlain(benchmark::State& state)
{
    const Kind kind = static_cast<Kind>(state.range(0));
    Script& s = ScriptOf(120);
    if (!CheckPages(state, s, 120))
        return;
    MQSPText& text = s.script->GetText();
    double plainUs = 1e300;
    double exportUs = 1e300;
    std::int32_t plainBytes = 0;
    std::int32_t bytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        plainBytes = Export(kPlain, text);
        plainUs = std::min(plainUs, Since(start));
        start = Clock::now();
        bytes = Export(kind, text);
        exportUs = std::min(exportUs, Since(start));
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["pages"] = s.pages;
    state.counters["plain_bytes"] = plainBytes;
    state.counters["bytes"] = bytes;
    state.counters["plain_us"] = plainUs;
    state.counters["export_us"] = exportUs;
    state.counters["ratio"] = exportUs / plainUs;
    // The speeches alone are a good part of a screenplay; every other
    // export holds all of its text.
    const double least = kind == kTab ? 0.2 : 1.0;
    if (bytes < least * static_cast<double>(plainBytes))
        state.SkipWithError("the export wrote less than the script holds");
}
// The 30-page script with bold, italic, a second font and a larger size over
// ranges that cross paragraphs, and characters every export escapes.
Script& MixedScript()
{
    static auto* mixed = new Script;
    if (!mixed->script) {
        mixed->screenplay = MakeScreenplayText(30);
        mixed->script = MakeScreenplayScript(mixed->screenplay, nullptr);
        MQSPText& text = mixed->script->GetText();
        const std::string marks = "{caf\x8E} \\ \xD2q\xD3 \xD4s\xD5 \xA5 \xD1 \xC9 \xAD <b>&\"\t";
        for (std::int32_t at = 500; at + 200 < text.GetTextLength(); at += 997) {
            text.InsertText(MQString(marks), MQRangeSpec(at));
            text.InsertText(MQString("\n"), MQRangeSpec(at + 300));
        }
        const MQFontDesc formats[] = {MQFontDesc::FromStyleMask(MQFontSpec::kBold),
                                      MQFontDesc::FromStyleMask(MQFontSpec::kItalic), MQFontDesc::FromName("Times"),
                                      MQFontDesc::FromSize(14)};
        int which = 0;
        for (std::int32_t at = 100; at + 100 < text.GetTextLength(); at += 613, ++which)
            text.SetFontDesc(formats[which % 4], MQRangeSpec(at, at + 90), false);
        mixed->pages = text.CountPages(true);
    }
    return *mixed;
}

void DumpExports()
{
    const char* dir = std::getenv("MQ_BENCH_EXPORT_DIR");
    if (dir == nullptr || *dir == 0)
        return;
    for (const auto& [name, script] : {std::pair{"s120", &ScriptOf(120)}, std::pair{"mixed", &MixedScript()}}) {
        for (const Kind kind : {kPlain, kRTF, kHTML, kTab}) {
            MQMemObject memory(0, 256);
            std::ofstream out(std::string(dir) + "/" + name + "." + kKindNames[kind], std::ios::binary);
            const std::int32_t bytes = Export(kind, script->script->GetText(), &memory);
            out.write(memory.GetDataConst(), bytes);
        }
    }
}

BENCHMARK(AgainstPlain)->Arg(kRTF)->Arg(kHTML)->Arg(kTab)->Unit(benchmark::kMillisecond)->Iterations(20);

struct ScanResult {
    double us = 0;
    int steps = 0;
    std::int32_t paragraphs = 0;
};

// The scan from the top, as printing starts it; the steps it took.
ScanResult Scan(MQSPText& text)
{
    text.SetSelectionRange(MQRangeSpec(0, 0), 0);
    const auto start = Clock::now();
    MQProofreaderIncrementalActionTaker scan(&text);
    int progress = 0;
    ScanResult result;
    text.BeginNoDraw();
    while (scan.TakeStep(&progress))
        ++result.steps;
    text.EndNoDraw(0);
    result.us = Since(start);
    result.paragraphs = text.CountParagraphs();
    return result;
}

void ScanAgainstLayout(benchmark::State& state)
{
    Script& s = ScriptOf(120);
    if (!CheckPages(state, s, 120))
        return;
    MQSPText& text = s.script->GetText();
    double layout = 1e300;
    double scan = 1e300;
    ScanResult last;
    for (auto _ : state) {
        auto start = Clock::now();
        text.RelayoutDocument();
        TeRebuildAllLines(text.GetEngineRef());
        const std::int32_t pages = text.CountPages(true);
        layout = std::min(layout, Since(start));
        if (pages != s.pages)
            state.SkipWithError("the full layout gave another page count");
        last = Scan(text);
        scan = std::min(scan, last.us);
    }
    state.counters["pages"] = s.pages;
    state.counters["paragraphs"] = last.paragraphs;
    state.counters["findings"] = last.steps;
    state.counters["layout_us"] = layout;
    state.counters["scan_us"] = scan;
    state.counters["ratio"] = scan / layout;
    if (last.paragraphs < s.pages * 10)
        state.SkipWithError("the script holds fewer paragraphs than its pages need");
}
BENCHMARK(ScanAgainstLayout)->Unit(benchmark::kMillisecond)->Iterations(5);

void ScanScaling(benchmark::State& state)
{
    Script& small = ScriptOf(120);
    Script& large = ScriptOf(480);
    if (!CheckPages(state, small, 120) || !CheckPages(state, large, 480))
        return;
    double smallUs = 1e300;
    double largeUs = 1e300;
    ScanResult smallScan;
    ScanResult largeScan;
    for (auto _ : state) {
        smallScan = Scan(small.script->GetText());
        smallUs = std::min(smallUs, smallScan.us);
        largeScan = Scan(large.script->GetText());
        largeUs = std::min(largeUs, largeScan.us);
    }
    state.counters["pages_120"] = small.pages;
    state.counters["pages_480"] = large.pages;
    state.counters["us_120"] = smallUs;
    state.counters["us_480"] = largeUs;
    state.counters["ratio"] = largeUs / smallUs;
    state.counters["paragraphs_ratio"] = static_cast<double>(largeScan.paragraphs) / smallScan.paragraphs;
    if (largeScan.paragraphs < 3 * smallScan.paragraphs)
        state.SkipWithError("the long script is not about four times the short one");
}
BENCHMARK(ScanScaling)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    DumpExports();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
