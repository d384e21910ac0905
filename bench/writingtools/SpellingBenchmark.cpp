// Spelling over the generated 120-page screenplay (en_US):
// - one 600-character check-as-you-type step (the paragraphs it takes in
//   checked and marked) against Hunspell's spell() of the same words alone;
// - the whole background pass over the text against `hunspell -l -d en_US`
//   on the same text, run as a process.
// The counters give the words checked, the findings marked and the ratios
// the performance targets are stated in.
#include "Common/WritingTools/MQAutoSpellChecker.h"
#include "Common/WritingTools/MQHunspellEngine.h"
#include "Common/WritingTools/MQSpellWalker.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "bench/engine/ScreenplayText.h"

#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 120;
constexpr std::int32_t kStep = 600;

struct Setup {
    std::filesystem::path folder;
    ScreenplayText screenplay;
    std::unique_ptr<MQTelaText> text;
    std::shared_ptr<MQTelaTextSpellMgr> manager;
    MQRange step{0, 0};
};

Setup& Shared()
{
    static Setup setup = [] {
        Setup made;
        made.folder = std::filesystem::temp_directory_path() / "mq_spelling_bench";
        std::filesystem::create_directories(made.folder / "config");
        ::setenv("XDG_CONFIG_HOME", (made.folder / "config").c_str(), 1);
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
        MQSpellCheckEngineImp::SetInstance(std::make_unique<MQHunspellEngine>(
            std::vector<std::filesystem::path>{"/usr/share/hunspell"}, made.folder / "user"));
        StartSpellCheckEngine();
        made.screenplay = MakeScreenplayText(kPages);
        made.text = std::make_unique<MQTelaText>(nullptr, nullptr);
        made.text->SetPageRect(MQRect(0, 0, 432, 648));
        made.text->InsertText(MQString(made.screenplay.bytes), MQRangeSpec(0));
        made.text->SetSelectionRange(MQRangeSpec(0), 0);
        made.manager = std::make_shared<MQTelaTextSpellMgr>(made.text.get(), std::make_shared<MQIgnoreUncapPolicy>());
        const std::int32_t middle = made.screenplay.MiddleOfPage(kPages / 2);
        const MQRange paragraph = made.text->ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(middle)));
        made.step = MQRange{paragraph.start, paragraph.start + kStep};
        return made;
    }();
    return setup;
}

// The words of a text as the engine splits them: at blanks and returns,
// the punctuation around each taken off.
std::vector<std::string> Words(const std::string& bytes)
{
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        std::size_t from = 0;
        while (from < word.size() && (word[from] == '"' || word[from] == '('))
            ++from;
        std::string core = word.substr(from);
        while (core.size() >= 2 && MQMacRoman::IsPunct(static_cast<unsigned char>(core.back())))
            core.pop_back();
        if (!core.empty())
            words.push_back(MQMacRoman::ToUtf8(core));
        word.clear();
    };
    for (char c : bytes) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            flush();
        else
            word.push_back(c);
    }
    flush();
    return words;
}

// A checker that checks everything queued, not only what a view shows.
std::unique_ptr<MQAutoSpellChecker> NewChecker(Setup& setup)
{
    auto checker = std::make_unique<MQAutoSpellChecker>(setup.text.get(), setup.manager);
    checker->SetVisibleOnly(false);
    return checker;
}

void CheckAsYouTypeStep(benchmark::State& state)
{
    Setup& setup = Shared();
    auto checker = NewChecker(setup);
    // The background pass is not what this measures.
    while (checker->GetRegion().size() > 0)
        checker->ProcessStep(1 << 24);
    long words = 0;
    for (auto _ : state) {
        checker->AddRange(setup.step, true);
        checker->ProcessStep(kStep);
    }
    const std::string bytes = setup.text->GetText(MQRangeSpec(setup.step.start, setup.step.end), false, false).str();
    words = static_cast<long>(Words(bytes).size());
    state.counters["step_chars"] = kStep;
    state.counters["words_in_step"] = static_cast<double>(words);
}

// The walker's check of the same range alone (no marking, no widening),
// to tell the engine's share of a step from the marking's.
void WalkerCheckOfTheStep(benchmark::State& state)
{
    Setup& setup = Shared();
    std::size_t findings = 0;
    for (auto _ : state)
        findings = MQSpellWalker(*setup.manager).CheckRange(MQRangeSpec(setup.step.start, setup.step.end), 0).size();
    state.counters["findings"] = static_cast<double>(findings);
}

void HunspellSpellOfTheStepsWords(benchmark::State& state)
{
    Setup& setup = Shared();
    Hunspell hunspell("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
    const std::vector<std::string> words =
        Words(setup.text->GetText(MQRangeSpec(setup.step.start, setup.step.end), false, false).str());
    long wrong = 0;
    for (auto _ : state) {
        for (const std::string& word : words)
            wrong += hunspell.spell(word) ? 0 : 1;
    }
    state.counters["words_in_step"] = static_cast<double>(words.size());
    state.counters["misspelled"] = benchmark::Counter(static_cast<double>(wrong), benchmark::Counter::kAvgIterations);
}

void BackgroundPassOverTheScript(benchmark::State& state)
{
    Setup& setup = Shared();
    for (auto _ : state) {
        auto checker = NewChecker(setup);
        while (checker->GetRegion().size() > 0 || checker->GetPriorityRegion().size() > 0)
            checker->ProcessStep(1 << 24);
    }
    // What the pass found, counted once outside the timing.
    const auto findings = MQSpellWalker(*setup.manager).CheckRange(MQDocumentRangeSpec(), 0);
    state.counters["findings"] = static_cast<double>(findings.size());
    state.counters["text_bytes"] = static_cast<double>(setup.text->GetTextLength());
    state.SetBytesProcessed(static_cast<std::int64_t>(setup.text->GetTextLength()) * state.iterations());
}

// The hunspell program listing the misspelled words of the same text.
void HunspellProgramOnTheScript(benchmark::State& state)
{
    Setup& setup = Shared();
    const std::filesystem::path input = setup.folder / "script.txt";
    {
        std::string utf8 = MQMacRoman::ToUtf8(setup.screenplay.bytes);
        for (char& c : utf8)
            if (c == '\r')
                c = '\n';
        std::ofstream(input, std::ios::binary) << utf8;
    }
    const std::string command = "hunspell -l -d en_US < '" + input.string() + "' > /dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("hunspell failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["text_bytes"] = static_cast<double>(setup.screenplay.bytes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(setup.screenplay.bytes.size()) * state.iterations());
}

} // namespace

BENCHMARK(CheckAsYouTypeStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkerCheckOfTheStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(HunspellSpellOfTheStepsWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BackgroundPassOverTheScript)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HunspellProgramOnTheScript)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The text and the engines go before the statics they use.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Setup& setup = Shared();
    setup.manager.reset();
    setup.text.reset();
    MQSpellCheckEngineImp::DeleteInstance();
    MQTextEngine::Stop();
    std::error_code error;
    std::filesystem::remove_all(setup.folder, error);
    return 0;
}
