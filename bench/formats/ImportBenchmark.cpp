// Opening outside files, as File > Open reads them:
//   PlainAgainstBareRead  a 120-page screenplay printed as text with its
//                         layout, opened as a script (three passes, every
//                         line guessed, wrapped lines joined) against three
//                         bare line reads of the same bytes and one bulk
//                         insert of them; goal: ratio at most 3.5.
//   RTFAgainstUnrtf       1 MB of RTF opened as a script (its plain text)
//                         against `unrtf --text` of the same file, run as a
//                         whole process; goal: ratio at most 2. Opening it
//                         as a text with its format is reported beside.
//   RTFScaling            4 MB of RTF against 1 MB; goal: ratio at most 4.4.
// Each figure is the fastest of the runs: the machine is shared, and the
// fastest run is the one least disturbed.
// Counters prove the data: lines, paragraphs, elements and bytes read; each
// benchmark fails its own check when they drift from the input.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Formats/MQLayoutTextExportObject.h"
#include "Common/Formats/MQRTFImportObject.h"
#include "Common/Formats/MQTextImportObject.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOTextStream.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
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

void Run(MQImportObject& importer)
{
    int progress = 0;
    while (importer.TakeAction(&progress)) {
    }
}

void Fill(MQMemObject& block, const std::string& bytes)
{
    block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

const struct PrintedScreenplay& Printed();

// The text engine starts with the first screenplay script.
std::unique_ptr<MQScript> EmptyScript()
{
    (void)Printed();
    auto script = std::make_unique<MQScript>();
    script->GetText().SetPageRect(MQRect(0, 0, 432, 648));
    return script;
}

// The screenplay as text with layout prints it: indented cues and
// speeches, hard-wrapped, page numbers at the breaks. Made once.
struct PrintedScreenplay {
    std::string bytes;
    std::size_t paragraphs = 0;
};

const PrintedScreenplay& Printed()
{
    static const PrintedScreenplay printed = [] {
        const ScreenplayText screenplay = MakeScreenplayText(120);
        static std::unique_ptr<MQScript> script = MakeScreenplayScript(screenplay, nullptr);
        MQMemObject memory(0, 4096);
        auto stream = std::make_unique<MQOTextStream>(memory);
        MQLayoutTextExportObject exporter(&script->GetText(), std::move(stream), "Pilot.txt", false, &memory);
        const char* bytes = nullptr;
        const std::int32_t count = exporter.ExportToMemory(bytes);
        return PrintedScreenplay{std::string(bytes, static_cast<std::size_t>(count)), screenplay.paragraphs.size()};
    }();
    return printed;
}

std::int32_t CountElement(MQSPText& text, std::int32_t type)
{
    std::int32_t count = 0;
    for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s)) {
        const MQElement* element = text.FindElementAt(MQRangeSpec(s));
        count += element != nullptr && element->GetType() == type ? 1 : 0;
    }
    return count;
}

void PlainAgainstBareRead(benchmark::State& state)
{
    const PrintedScreenplay& printed = Printed();
    double bare = 1e300;
    double imported = 1e300;
    std::int32_t lines = 0;
    std::int32_t paragraphs = 0;
    std::int32_t headings = 0;
    std::int32_t cues = 0;
    for (auto _ : state) {
        {
            MQMemObject block;
            Fill(block, printed.bytes);
            auto script = EmptyScript();
            const auto start = Clock::now();
            MQITextStream in(block);
            std::string all;
            lines = 0;
            for (int pass = 0; pass < 3; ++pass) {
                in.Rewind();
                while (!in.AtEnd()) {
                    std::string line = in.ReadLine();
                    lines += pass == 0 ? 1 : 0;
                    if (pass == 2)
                        (all += line) += '\r';
                }
            }
            script->GetText().InsertText(MQString(all), MQRangeSpec(0));
            bare = std::min(bare, Since(start));
        }
        MQMemObject block;
        Fill(block, printed.bytes);
        auto script = EmptyScript();
        const auto start = Clock::now();
        MQITextStream in(block);
        MQTextImportObject importer(&script->GetText(), &in, MQString("Pilot.txt"));
        Run(importer);
        imported = std::min(imported, Since(start));
        MQSPText& text = script->GetText();
        paragraphs = text.CountParagraphs();
        headings = CountElement(text, MQElement::kSceneHeadingType);
        cues = CountElement(text, MQElement::kCharacterType);
        if (!in.AtEnd())
            state.SkipWithError("the import stopped short of the end");
    }
    state.counters["bytes"] = static_cast<double>(printed.bytes.size());
    state.counters["lines"] = lines;
    state.counters["paragraphs_in"] = static_cast<double>(printed.paragraphs);
    state.counters["paragraphs"] = paragraphs;
    state.counters["scene_headings"] = headings;
    state.counters["cues"] = cues;
    state.counters["bare_us"] = bare;
    state.counters["import_us"] = imported;
    state.counters["ratio"] = imported / bare;
    // Wrapped lines join again: about the screenplay's paragraphs, far
    // fewer than its lines.
    if (paragraphs < printed.paragraphs * 0.8 || paragraphs > printed.paragraphs * 1.2 || cues < 500)
        state.SkipWithError("the import did not give back the screenplay's paragraphs");
}
BENCHMARK(PlainAgainstBareRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// RTF of the screenplay as a word processor writes it: a font table, a
// style sheet naming the elements, a style per paragraph, runs in bold and
// italic, curly quotes as escapes; the 120 pages repeated, the closest
// count to a megabyte, that many times for each.
std::string MakeRTF(int megabytes)
{
    const ScreenplayText screenplay = MakeScreenplayText(120);
    std::string body;
    const char* const styles[] = {"\\s1", "\\s2", "\\s3", "\\s4", "\\s5", "\\s6"};
    for (const ScreenplayParagraph& p : screenplay.paragraphs) {
        const std::string text = screenplay.bytes.substr(static_cast<std::size_t>(p.start),
                                                         static_cast<std::size_t>(p.length - 1));
        body += "\\pard";
        body += styles[static_cast<int>(p.element)];
        body += "\\f0\\fs24 ";
        std::size_t word = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\'') {
                body += "\\'92";
            } else if (c == '\\' || c == '{' || c == '}') {
                (body += '\\') += c;
            } else if (c == ' ' && ++word % 9 == 0) {
                body += " {\\i ";
                while (i + 1 < text.size() && text[i + 1] != ' ')
                    body += text[++i];
                body += "}";
            } else {
                body += c;
            }
        }
        body += "\\par\n";
    }
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier;}{\\f1 Times New Roman;}}\n"
                      "{\\stylesheet{\\s0 Normal;}{\\s1 Scene Heading;}{\\s2 Action;}{\\s3 Character;}"
                      "{\\s4 Parenthetical;}{\\s5 Dialogue;}{\\s6 Transition;}}\n"
                      "{\\info{\\author Bench}}\n";
    const std::size_t copies =
        std::max<std::size_t>(1, ((std::size_t(1) << 20) + body.size() / 2) / body.size()) * megabytes;
    for (std::size_t i = 0; i < copies; ++i)
        rtf += body;
    rtf += "}";
    return rtf;
}

const std::string& RTFOf(int megabytes)
{
    static auto* files = new std::map<int, std::string>;
    std::string& rtf = (*files)[megabytes];
    if (rtf.empty())
        rtf = MakeRTF(megabytes);
    return rtf;
}

// As a script: the RTF's plain text, then the plain text import.
double ScriptFromRTF(const std::string& rtf, std::int32_t& paragraphs, std::int32_t& plainBytes)
{
    MQMemObject block;
    Fill(block, rtf);
    auto script = EmptyScript();
    const auto start = Clock::now();
    MQIStream in(block);
    MQMemObject plain;
    MQRTFImportObject converter(&script->GetText(), &in, plain, MQString("Pilot.rtf"));
    Run(converter);
    MQITextStream lines(plain);
    MQTextImportObject importer(&script->GetText(), &lines, MQString("Pilot.rtf"));
    Run(importer);
    const double us = Since(start);
    paragraphs = script->GetText().CountParagraphs();
    plainBytes = plain.GetLength();
    return us;
}

// As a text: characters with their fonts and styles.
double TextFromRTF(const std::string& rtf, std::int32_t& characters)
{
    MQMemObject block;
    Fill(block, rtf);
    MQTelaText text(nullptr, nullptr);
    text.SetPageRect(MQRect(0, 0, 432, 648));
    const auto start = Clock::now();
    MQIStream in(block);
    MQRTFImportObject importer(&text, &in, MQString("Pilot.rtf"));
    Run(importer);
    const double us = Since(start);
    characters = text.GetTextLength();
    return us;
}

// The RTF's plain text by the reference reader, as a whole process.
double Unrtf(const std::string& rtf, std::size_t& bytesOut)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path in = folder / ("import_bench_" + std::to_string(::getpid()) + ".rtf");
    const std::filesystem::path out = folder / ("import_bench_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(in, std::ios::binary) << rtf;
    const std::string command = "unrtf --text '" + in.string() + "' > '" + out.string() + "' 2>/dev/null";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double us = Since(start);
    bytesOut = status == 0 ? static_cast<std::size_t>(std::filesystem::file_size(out)) : 0;
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return status == 0 ? us : -1;
}

void RTFAgainstUnrtf(benchmark::State& state)
{
    const std::string& rtf = RTFOf(1);
    double unrtf = 1e300;
    double asScript = 1e300;
    double asText = 1e300;
    std::int32_t paragraphs = 0;
    std::int32_t plainBytes = 0;
    std::int32_t characters = 0;
    std::size_t unrtfBytes = 0;
    for (auto _ : state) {
        const double reference = Unrtf(rtf, unrtfBytes);
        if (reference < 0) {
            state.SkipWithError("unrtf did not run (tools/bootstrap installs it)");
            return;
        }
        unrtf = std::min(unrtf, reference);
        asScript = std::min(asScript, ScriptFromRTF(rtf, paragraphs, plainBytes));
        asText = std::min(asText, TextFromRTF(rtf, characters));
    }
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
    state.counters["plain_bytes"] = plainBytes;
    state.counters["unrtf_bytes"] = static_cast<double>(unrtfBytes);
    state.counters["paragraphs"] = paragraphs;
    state.counters["text_chars"] = characters;
    state.counters["unrtf_us"] = unrtf;
    state.counters["script_us"] = asScript;
    state.counters["text_us"] = asText;
    state.counters["ratio"] = asScript / unrtf;
    state.counters["text_ratio"] = asText / unrtf;
    if (plainBytes < static_cast<std::int32_t>(rtf.size() / 2) || characters < plainBytes * 9 / 10)
        state.SkipWithError("the RTF's text was not read whole");
}
BENCHMARK(RTFAgainstUnrtf)->Unit(benchmark::kMillisecond)->Iterations(3);

void RTFScaling(benchmark::State& state)
{
    const std::string& small = RTFOf(1);
    const std::string& large = RTFOf(4);
    double smallUs = 1e300;
    double largeUs = 1e300;
    std::int32_t smallParagraphs = 0;
    std::int32_t largeParagraphs = 0;
    std::int32_t plainBytes = 0;
    for (auto _ : state) {
        smallUs = std::min(smallUs, ScriptFromRTF(small, smallParagraphs, plainBytes));
        largeUs = std::min(largeUs, ScriptFromRTF(large, largeParagraphs, plainBytes));
    }
    state.counters["rtf_bytes_1"] = static_cast<double>(small.size());
    state.counters["rtf_bytes_4"] = static_cast<double>(large.size());
    state.counters["paragraphs_1"] = smallParagraphs;
    state.counters["paragraphs_4"] = largeParagraphs;
    state.counters["us_1"] = smallUs;
    state.counters["us_4"] = largeUs;
    state.counters["ratio"] = largeUs / smallUs;
    if (largeParagraphs < smallParagraphs * 3.6 || largeParagraphs > smallParagraphs * 4.4)
        state.SkipWithError("four times the RTF did not give about four times the paragraphs");
}
BENCHMARK(RTFScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
