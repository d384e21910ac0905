// Script compare on two drafts of one generated screenplay, the second a
// revision of the first:
//   edited      120 pages, every 50th paragraph edited (a word changed or
//               added, a line cut or added: 2 % of the paragraphs);
//   blanks      120 pages, a blank added at the end of every paragraph, so
//               that no paragraph is common and one word pass covers both
//               whole texts;
//   edited480   480 pages edited as the first;
//   unrelated   two different 120-page screenplays: no paragraph in common,
//               so one word pass covers both whole texts (the case that
//               would take gigabytes as rows of dominant matches).
// Diff/<case> times the common subsequence of the element sequences the
// comparison diffs (paragraphs; words for blanks) and, once, GNU
// diff --minimal on the same sequences written one element a line
// (gnu_diff_ms, ratio = ours / GNU's). Compare/<case> times the whole
// comparison into an empty script (runs: what the passes appended; copies:
// the copies made, neighbouring common runs as one). Counters: paragraphs and words of both
// drafts, L (common elements), matches (equal pairs looked at), nodes
// (threshold drops kept), extra_bytes_per_element (the diff's heap high
// water over what was allocated before it, per element of both
// sequences), peak_rss_mb (the process's).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Reports/MQCommonSubsequence.h"
#include "Common/Reports/MQCompareDocument.h"
#include "Common/Reports/MQSequenceElement.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

// Heap bytes in use and their high water, for the diff's own memory.
namespace {
std::atomic<std::size_t> gInUse{0};
std::atomic<std::size_t> gHighWater{0};
} // namespace

void* operator new(std::size_t size)
{
    void* p = std::malloc(size + 16);
    if (p == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    const std::size_t now = gInUse.fetch_add(size) + size;
    std::size_t high = gHighWater.load();
    while (now > high && !gHighWater.compare_exchange_weak(high, now)) {
    }
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    char* block = static_cast<char*>(p) - 16;
    gInUse.fetch_sub(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

enum Case { kEdited, kBlanks, kEdited480, kUnrelated };

// The revision: paragraph by paragraph from the first draft.
ScreenplayText Revise(const ScreenplayText& draft, Case kind)
{
    ScreenplayText out;
    std::size_t index = 0;
    auto add = [&](std::string content, ScreenplayElement element) {
        content += '\r';
        out.paragraphs.push_back(
            {static_cast<std::int32_t>(out.bytes.size()), static_cast<std::int32_t>(content.size()), element});
        out.bytes += content;
    };
    for (const ScreenplayParagraph& p : draft.paragraphs) {
        std::string content = draft.bytes.substr(static_cast<std::size_t>(p.start),
                                                 static_cast<std::size_t>(p.length) - 1);
        const std::size_t i = index++;
        if (kind == kBlanks) {
            add(content + " ", p.element);
            continue;
        }
        if (i % 50 != 25) {
            add(content, p.element);
            continue;
        }
        switch ((i / 50) % 4) {
        case 0: // a word changed
            if (const std::size_t blank = content.find(' '); blank != std::string::npos)
                content.replace(0, blank, "Suddenly");
            add(content, p.element);
            break;
        case 1: // a word added
            add(content + " again", p.element);
            break;
        case 2: // a paragraph cut
            break;
        default: // a paragraph added
            add(content, p.element);
            add("A new line of action written in the revision.", ScreenplayElement::kAction);
            break;
        }
    }
    return out;
}

struct Drafts {
    std::unique_ptr<MQScript> first;
    std::unique_ptr<MQScript> second;
    MQParagraphSequence firstParagraphs;
    MQParagraphSequence secondParagraphs;
    MQWordSequence firstWords;
    MQWordSequence secondWords;
    double gnuMilliseconds = 0;
};

void WriteLines(const std::string& path, const auto& sequence)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& e : sequence) {
        for (const char c : e.GetText())
            out << (c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c));
        out << '\n';
    }
}

// GNU diff on the same sequences, as a whole process, the best of three.
double TimeGnuDiff(const auto& a, const auto& b)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
                                         / ("mqcompare" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    WriteLines((folder / "a").string(), a);
    WriteLines((folder / "b").string(), b);
    const std::string command =
        "diff --minimal '" + (folder / "a").string() + "' '" + (folder / "b").string() + "' > /dev/null";
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) == -1)
            return -1;
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                                  .count());
    }
    std::filesystem::remove_all(folder);
    return best;
}

// The drafts live as long as the program: their scripts must not outlive
// the text engine, which stops when the program ends.
Drafts& DraftsOf(Case kind)
{
    static std::array<Drafts*, 4> made{};
    Drafts*& drafts = made[static_cast<std::size_t>(kind)];
    if (drafts != nullptr)
        return *drafts;
    drafts = new Drafts();
    const ScreenplayText text = MakeScreenplayText(kind == kEdited480 ? 480 : 120);
    drafts->first = MakeScreenplayScript(text, nullptr);
    drafts->second = MakeScreenplayScript(kind == kUnrelated ? MakeScreenplayText(120, 0xD1FFE2E7ull) : Revise(text, kind),
                                          nullptr);
    MQScript& a = *drafts->first;
    MQScript& b = *drafts->second;
    BuildParagraphSequence(a, drafts->firstParagraphs, 0, a.GetText().GetTextLength(), MQSequenceElement::kFirst);
    BuildParagraphSequence(b, drafts->secondParagraphs, 0, b.GetText().GetTextLength(),
                           MQSequenceElement::kSecond);
    if (kind == kBlanks || kind == kUnrelated) {
        BuildWordSequence(a, drafts->firstWords, 0, a.GetText().GetTextLength(), MQSequenceElement::kFirst);
        BuildWordSequence(b, drafts->secondWords, 0, b.GetText().GetTextLength(), MQSequenceElement::kSecond);
        drafts->gnuMilliseconds = TimeGnuDiff(drafts->firstWords, drafts->secondWords);
    } else {
        drafts->gnuMilliseconds = TimeGnuDiff(drafts->firstParagraphs, drafts->secondParagraphs);
    }
    return *drafts;
}

double PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <class Sequence>
void TimeDiff(benchmark::State& state, Drafts& drafts, const Sequence& a, const Sequence& b, Case kind)
{
    MQCommonSubsequence found;
    double seconds = 0;
    std::size_t extra = 0;
    for (auto _ : state) {
        const std::size_t before = gInUse.load();
        gHighWater.store(before);
        const auto start = std::chrono::steady_clock::now();
        found = FindCommonSubsequence(a, b);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        extra = std::max(extra, gHighWater.load() - before);
        benchmark::DoNotOptimize(found.first.data());
    }
    const double ours = seconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["paragraphs"] = static_cast<double>(drafts.firstParagraphs.size() + drafts.secondParagraphs.size());
    state.counters["words"] = static_cast<double>(drafts.firstWords.size() + drafts.secondWords.size());
    state.counters["L"] = static_cast<double>(found.first.size());
    state.counters["matches"] = static_cast<double>(found.matches);
    state.counters["nodes"] = static_cast<double>(found.nodes);
    state.counters["extra_bytes_per_element"] = static_cast<double>(extra) / static_cast<double>(a.size() + b.size());
    state.counters["gnu_diff_ms"] = drafts.gnuMilliseconds;
    state.counters["ratio"] = ours / drafts.gnuMilliseconds;
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
    // The drafts must be what the case says, or the figures mean nothing.
    const std::size_t shorter = std::min(a.size(), b.size());
    const bool words = &a == static_cast<const void*>(&drafts.firstWords);
    if (words ? found.first.size() < shorter / 5 : found.first.size() < shorter * 97 / 100)
        state.SkipWithError("the revision is not the draft it should be");
    // What the diff promises: within twice GNU diff --minimal's time on the
    // same sequences, and for drafts of one script at most 64 bytes an
    // element beyond them (unrelated texts keep a node per dominant match).
    else if (ours > 2.0 * drafts.gnuMilliseconds)
        state.SkipWithError("the diff is more than twice as slow as GNU diff --minimal");
    else if (kind != kUnrelated && static_cast<double>(extra) > 64.0 * static_cast<double>(a.size() + b.size()))
        state.SkipWithError("the diff takes more than 64 bytes an element");
}

void Diff(benchmark::State& state, Case kind)
{
    Drafts& drafts = DraftsOf(kind);
    if (kind == kBlanks || kind == kUnrelated)
        TimeDiff(state, drafts, drafts.firstWords, drafts.secondWords, kind);
    else
        TimeDiff(state, drafts, drafts.firstParagraphs, drafts.secondParagraphs, kind);
}

void Compare(benchmark::State& state, Case kind)
{
    Drafts& drafts = DraftsOf(kind);
    MQCompareDocument::Counts counts;
    for (auto _ : state) {
        state.PauseTiming();
        auto output = std::make_unique<MQScript>(nullptr);
        state.ResumeTiming();
        MQCompareDocument compare(drafts.first.get(), drafts.second.get(), &output->GetText());
        if (!compare.Compare())
            state.SkipWithError("the comparison was cancelled");
        counts = compare.GetCounts();
        state.PauseTiming();
        output.reset();
        state.ResumeTiming();
    }
    state.counters["paragraphs"] = static_cast<double>(counts.paragraphs);
    state.counters["words"] = static_cast<double>(counts.words);
    state.counters["word_passes"] = static_cast<double>(counts.wordPasses);
    state.counters["L"] = static_cast<double>(counts.common);
    state.counters["matches"] = static_cast<double>(counts.matches);
    state.counters["runs"] = static_cast<double>(counts.runs);
    state.counters["copies"] = static_cast<double>(counts.copies);
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
}

BENCHMARK_CAPTURE(Diff, edited, kEdited)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Diff, blanks, kBlanks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Diff, edited480, kEdited480)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Diff, unrelated, kUnrelated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, edited, kEdited)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Compare, blanks, kBlanks)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Compare, edited480, kEdited480)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Compare, unrelated, kUnrelated)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
