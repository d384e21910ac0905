// Find Next over a 30-, 120- and 480-page screenplay in a text object, the
// way the find panel runs it: forward to a word near the end (the skip
// table's case), backward to one near the start (every position compared),
// and a count of every occurrence of a common word. The counters show how
// many characters the search read per byte of text.
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaFindReplace.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "bench/engine/ScreenplayText.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Counts the characters the engine asks for.
class CountingFinder : public MQTelaFindReplace {
public:
    explicit CountingFinder(MQTelaText* text) : MQTelaFindReplace([text]() -> MQTextInterface* { return text; }) {}
    long reads = 0;

protected:
    unsigned char GetCharAt(std::int32_t offset) const override
    {
        ++const_cast<CountingFinder*>(this)->reads;
        return MQTelaFindReplace::GetCharAt(offset);
    }
};

// One text per page count: "ZEBRA" as the first and the last word.
MQTelaText& Text(int pages)
{
    static std::map<int, std::unique_ptr<MQTelaText>> texts;
    auto found = texts.find(pages);
    if (found == texts.end()) {
        static bool started = false;
        if (!started) {
            MQManualPeriodicActionFactory::Install();
            MQTextEngine::Start(&TeNullPlatform::Instance());
            started = true;
        }
        auto text = std::make_unique<MQTelaText>(nullptr, nullptr);
        text->SetPageRect(MQRect(0, 0, 432, 648));
        const std::string bytes = "ZEBRA " + MakeScreenplayText(pages).bytes + "ZEBRA";
        text->InsertText(MQString(bytes), MQRangeSpec(0));
        found = texts.emplace(pages, std::move(text)).first;
    }
    return *found->second;
}

void Counters(benchmark::State& state, const MQTelaText& text, long reads, long found)
{
    const double bytes = text.GetTextLength();
    state.counters["text_bytes"] = bytes;
    state.counters["chars_read_per_byte"] = static_cast<double>(reads) / static_cast<double>(state.iterations()) / bytes;
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void FindForwardToTheEnd(benchmark::State& state)
{
    MQTelaText& text = Text(static_cast<int>(state.range(0)));
    CountingFinder finder(&text);
    long found = 0;
    for (auto _ : state) {
        text.SetSelectionRange(MQRangeSpec(6), 0);
        finder.BeginSearch();
        found += finder.FindNext(MQString("zebra"), false, true, false, true) ? 1 : 0;
    }
    Counters(state, text, finder.reads, found);
}

void FindBackwardToTheStart(benchmark::State& state)
{
    MQTelaText& text = Text(static_cast<int>(state.range(0)));
    CountingFinder finder(&text);
    long found = 0;
    for (auto _ : state) {
        text.SetSelectionRange(MQRangeSpec(text.GetTextLength() - 6), 0);
        finder.BeginSearch();
        found += finder.FindNext(MQString("zebra"), false, true, true, true) ? 1 : 0;
    }
    Counters(state, text, finder.reads, found);
}

void FindEveryOccurrence(benchmark::State& state)
{
    MQTelaText& text = Text(static_cast<int>(state.range(0)));
    CountingFinder finder(&text);
    long found = 0;
    for (auto _ : state) {
        text.SetSelectionRange(MQRangeSpec(0), 0);
        finder.BeginSearch();
        while (finder.FindNext(MQString("the"), false, true, false, true))
            ++found;
    }
    Counters(state, text, finder.reads, found);
}

BENCHMARK(FindForwardToTheEnd)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(FindBackwardToTheStart)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(FindEveryOccurrence)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
