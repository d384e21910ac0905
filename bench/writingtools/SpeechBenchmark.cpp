// Synthesizing a 60-word dialogue paragraph with eSpeak NG into memory, the
// way the player asks for each paragraph, against the length of the sound
// it makes: the counter audio_over_synthesis says how many times faster
// than real time the worker is.
#include "Common/WritingTools/MQESpeakEngine.h"
#include "Common/WritingTools/MQWavCaptureSink.h"

#include "Common/ScriptDocuments/MQVoiceSpec.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

const char* const kParagraph =
    "I never said I would stay, Mary. I said I would think about it, and I have been thinking about it every "
    "night since the fire. The house is gone, the money is gone, and the only thing left in this town is the "
    "two of us and a promise neither of us meant to keep. So tell me now, before the train leaves.";

void SynthesizeAParagraph(benchmark::State& state)
{
    MQManualPeriodicActionFactory::Install();
    auto sink = std::make_shared<MQWavCaptureSink>();
    auto imp = std::make_unique<MQESpeakEngine>(sink, "en");
    MQESpeakEngine* espeak = imp.get();
    MQTextToSpeechEngine engine(std::move(imp));
    const MQVoiceSpec voice("en-us+m3", "", 2, 2, 0, 2);
    std::size_t samples = 0;
    for (auto _ : state) {
        engine.Speak(kParagraph, voice, nullptr);
        espeak->WaitUntilSynthesized();
        state.PauseTiming();
        samples = sink->GetUtterances().back().size();
        state.ResumeTiming();
    }
    std::istringstream words(kParagraph);
    int count = 0;
    for (std::string word; words >> word;)
        ++count;
    const double audioSeconds = static_cast<double>(samples) / espeak->GetSampleRate();
    state.counters["words"] = count;
    state.counters["audio_seconds"] = audioSeconds;
    // Real time over synthesis time: at least 10 is the target.
    state.counters["audio_over_synthesis"] =
        benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(SynthesizeAParagraph)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

BENCHMARK_MAIN();
