// Reading aloud over eSpeak NG into a capture sink: the voices, the text
// and the rate and pitch asked of the synthesizer, the replacement of a
// voice that is not installed, and one end report per utterance.
#include "Common/WritingTools/MQDefaultActors.h"
#include "Common/WritingTools/MQESpeakEngine.h"
#include "Common/WritingTools/MQWavCaptureSink.h"

#include "Common/ScriptDocuments/MQVoiceSpec.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Drives the speech engine over a real synthesizer whose sound goes into a capture sink, so that
// no loudspeaker is needed. A call to Speak hands the text, voice, rate and pitch to the
// synthesizer, and the end of the sound reaches the callback only from the engine's periodic
// action, which the tests call by hand. Only one engine may exist at a time, so each test gives
// its own up at the end. The last test swaps in an implementation without voices to reach the path
// where nothing can be spoken.
class CountingCallback : public MQSpeechCallbackObject {
public:
    void SpeechDone() override { ++done; }
    int done = 0;
};

// A synthesizer with no voice at all.
class VoicelessImp : public MQTextToSpeechEngineImp {
public:
    const std::vector<Voice>& GetVoices() const override { return mVoices; }
    // Counts instead of speaking, so that a test can prove the engine never got this far.
    void Speak(const Request&) override { ++spoken; }
    void Stop() override {}
    void Pause() override {}
    void Continue() override {}
    bool IsPaused() const override { return false; }
    // Never reports an end, so a report that still reaches a callback must come from the engine
    // itself.
    bool TakeDone() override { return false; }
    int spoken = 0;

private:
    std::vector<Voice> mVoices;
};

class TextToSpeechTest : public ::testing::Test {
protected:
    // Installed before any engine is made, and once for the whole suite.
    static void SetUpTestSuite() { MQManualPeriodicActionFactory::Install(); }
    void SetUp() override
    {
        sink = std::make_shared<MQWavCaptureSink>();
        auto made = std::make_unique<MQESpeakEngine>(sink, "en");
        // The pointer is taken before ownership moves to the engine; it is good only as long as
        // the engine lives.
        espeak = made.get();
        engine = std::make_unique<MQTextToSpeechEngine>(std::move(made));
    }
    // Also destroys the synthesizer that espeak points to.
    void TearDown() override { engine.reset(); }

    // Speaks and waits for the sound and the end report.
    void SpeakAndWait(const std::string& text, const MQVoiceSpec& spec, const std::shared_ptr<CountingCallback>& cb)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(engine->Speak(text, spec, cb));
        // The sound is made apart from this call. Without the wait, the periodic action could run
        // before the end is there to be reported.
        espeak->WaitUntilSynthesized();
        engine->DoPeriodicAction();
    }
    static double Seconds(const std::vector<std::int16_t>& samples, int rate)
    {
        // One sample per moment, as for a single channel: 22050 samples at a rate of 22050 are one
        // second.
        return static_cast<double>(samples.size()) / rate;
    }
    // What sox makes of a WAV file: its length in seconds.
    static double SoxSeconds(const std::string& path)
    {
        // The quotes keep a path with spaces in one piece for the shell. The sox program has to be
        // installed.
        const std::string command = "sox --i -D '" + path + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return -1;
        char buffer[64] = {};
        const bool read = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
        ::pclose(pipe);
        // Without any output, as when the program is not there, the length is -1, which fails the
        // comparisons with the real length.
        return read ? std::stod(buffer) : -1;
    }

    // Shared with the synthesizer, so the test can read the captured sound itself.
    std::shared_ptr<MQWavCaptureSink> sink;
    MQESpeakEngine* espeak = nullptr;
    std::unique_ptr<MQTextToSpeechEngine> engine;
};

TEST_F(TextToSpeechTest, TheVoicesAreTheVariantsOfTheLanguagesVoiceByName)
{
    const std::vector<std::string> voices = engine->GetVoices(3, 4);
    // The exact number belongs to the installed eSpeak NG data and changes with it.
    EXPECT_EQ(voices.size(), 101U);
    // A voice has a key, such as en-us+f3, and a name, such as female3. The lookups go both ways,
    // and the two that have a fallback give back what they were asked when nothing is found.
    EXPECT_EQ(engine->GetVoiceName("en-us+f3"), "female3");
    EXPECT_EQ(engine->FindVoice("female3"), "en-us+f3");
    EXPECT_EQ(engine->FindVoiceOrName("Nobody"), "Nobody");
    EXPECT_EQ(engine->GetVoiceNameOrDefault("en-us+nothing"), "en-us+nothing");
    const auto& installed = espeak->GetVoices();
    for (std::size_t i = 1; i < installed.size(); ++i)
        EXPECT_LE(installed[i - 1].name, installed[i].name) << "sorted bytewise";
    const MQTextToSpeechEngineImp::Voice* female = engine->FindInstalled("en-us+f3");
    ASSERT_NE(female, nullptr);
    // Gender 2 is a woman's voice and 1 a man's, as the next check shows.
    EXPECT_EQ(female->gender, 2);
    EXPECT_EQ(engine->FindInstalled("en-us+m3")->gender, 1);
    for (const auto& voice : installed)
        EXPECT_GT(voice.age, 0) << voice.name << ": no age counts as a grown-up's";
    // Files name the voices through the engine while it lives.
    EXPECT_EQ(MQVoiceNames::Get().GetVoiceNameOrDefault("en-us+f3"), "female3");
    EXPECT_EQ(MQVoiceNames::Get().FindVoiceOrName("female3"), "en-us+f3");
    EXPECT_EQ(MQVoiceNames::Get().FindVoiceOrName("Victoria"), "Victoria") << "a voice this machine lacks keeps its name";
    // Once the engine is gone the shared names know no voice any more, and the key comes back
    // unchanged.
    engine.reset();
    EXPECT_EQ(MQVoiceNames::Get().GetVoiceNameOrDefault("en-us+f3"), "en-us+f3");
}

TEST_F(TextToSpeechTest, TheTextIsReadInSentenceCaseAtTheAskedRateAndPitch)
{
    auto callback = std::make_shared<CountingCallback>();
    // The first number is the rate and the second the pitch: rate 4 becomes 330 words a minute and
    // pitch 3 becomes 55.
    SpeakAndWait("HELLO THERE. HOW ARE YOU?", MQVoiceSpec("en-us+f3", "", 4, 3, 1, 2), callback);
    EXPECT_EQ(espeak->GetLastRequest().text, "Hello there. How are you?");
    EXPECT_EQ(espeak->GetLastRequest().voice, "en-us+f3");
    EXPECT_EQ(espeak->GetLastRequest().wordsPerMinute, 330);
    EXPECT_EQ(espeak->GetLastRequest().pitch, 55);
    EXPECT_EQ(callback->done, 1);
    // The end was taken by the first periodic action, so a second one must find nothing to report.
    engine->DoPeriodicAction();
    EXPECT_EQ(callback->done, 1) << "one report an utterance";

    // The same pitch again: from the normal pitch, not from the last one.
    SpeakAndWait("Again.", MQVoiceSpec("en-us+f3", "", 0, 3, 1, 2), callback);
    EXPECT_EQ(espeak->GetLastRequest().pitch, 55);
    EXPECT_EQ(espeak->GetLastRequest().wordsPerMinute, 50) << "eSpeak itself holds it at 80";
    EXPECT_EQ(callback->done, 2);
    // The capital goes to the first letter, not the first character, so the digit before MEN does
    // not use it up.
    EXPECT_EQ(MQTextToSpeechEngine::NormalizeText("3 MEN. THEY RUN"), "3 Men. They run");
}

TEST_F(TextToSpeechTest, AnUnknownVoiceIsTheFirstByNameAtTheNormalRate)
{
    auto callback = std::make_shared<CountingCallback>();
    // Rate and pitch are both 4 here, but they belong to a voice that is not there. The
    // replacement is read at 190 and 50 instead of the 330 that rate 4 gives otherwise.
    SpeakAndWait("Hello.", MQVoiceSpec("Nobody", "", 4, 4, 0, 2), callback);
    EXPECT_EQ(espeak->GetLastRequest().voice, engine->GetVoices(3, 4).front());
    EXPECT_EQ(espeak->GetLastRequest().wordsPerMinute, 190);
    EXPECT_EQ(espeak->GetLastRequest().pitch, 50);
}

TEST_F(TextToSpeechTest, TheSoundIsCapturedAndAFasterRateIsShorter)
{
    const std::string line = "The quick brown fox jumps over the lazy dog, and runs into the woods.";
    auto callback = std::make_shared<CountingCallback>();
    // The two calls differ only in the rate, 2 and then 4, so only that can make the second sound
    // shorter.
    SpeakAndWait(line, MQVoiceSpec("en-us+m3", "", 2, 2, 0, 2), callback);
    SpeakAndWait(line, MQVoiceSpec("en-us+m3", "", 4, 2, 0, 2), callback);
    const auto utterances = sink->GetUtterances();
    // Each call to Speak must give an utterance of its own; the lines below take the two by index.
    ASSERT_EQ(utterances.size(), 2U);
    EXPECT_EQ(sink->GetSampleRate(), 22050);
    const std::filesystem::path folder = ::testing::TempDir();
    const std::string medium = (folder / "mq_tts_190.wav").string();
    const std::string fast = (folder / "mq_tts_330.wav").string();
    MQWavCaptureSink::WriteWav(medium, utterances[0], sink->GetSampleRate());
    MQWavCaptureSink::WriteWav(fast, utterances[1], sink->GetSampleRate());
    const double mediumSeconds = SoxSeconds(medium);
    const double fastSeconds = SoxSeconds(fast);
    // The length read from the file by another program must agree with the number of samples,
    // which tests the header that WriteWav puts in front of them.
    EXPECT_NEAR(mediumSeconds, Seconds(utterances[0], 22050), 0.01);
    EXPECT_GT(mediumSeconds, 1.0);
    // By the rates alone the fast one would take about 0.58 of the time, 190 divided by 330. The
    // limit of 0.8 leaves room for pauses that do not shrink as much.
    EXPECT_LT(fastSeconds, mediumSeconds * 0.8) << "330 words a minute against 190";
    std::filesystem::remove(medium);
    std::filesystem::remove(fast);
}

TEST_F(TextToSpeechTest, ASpeakRightAfterASpeakEndsTheFirstWithoutAReport)
{
    auto first = std::make_shared<CountingCallback>();
    auto second = std::make_shared<CountingCallback>();
    // Not waited for: the second call has to come while this line may still be in the works.
    ASSERT_TRUE(engine->Speak("A long first line that is cut short.", MQVoiceSpec(), first));
    SpeakAndWait("Second.", MQVoiceSpec(), second);
    // One more round after the one in SpeakAndWait, so that a late report for the first line or a
    // double one for the second would show.
    engine->DoPeriodicAction();
    EXPECT_EQ(first->done, 0);
    EXPECT_EQ(second->done, 1);
    engine->Stop();
    engine->DoPeriodicAction();
    EXPECT_EQ(second->done, 1) << "a stop while nothing is spoken reports nothing";
}

TEST_F(TextToSpeechTest, DefaultActorsTakeTheirNamedVoicesOrTheNearestInGenderAndAge)
{
    std::vector<MQActor> actors;
    MakeDefaultActors(actors);
    ASSERT_EQ(actors.size(), 10U);
    EXPECT_EQ(actors[0].GetName(), "Frank");
    EXPECT_EQ(actors[0].GetVoiceSpec().GetMacVoice(), "en-us+m1") << "named male1";
    EXPECT_EQ(actors[0].GetVoiceSpec().GetPitch(), 3);
    EXPECT_EQ(actors[9].GetVoiceSpec().GetRate(), 1);
    EXPECT_EQ(actors[9].GetVoiceSpec().GetAge(), 2);
    // No voice of that name: a woman's voice, the nearest in age.
    const std::string key = FindVoiceKeyFor("Nobody", 2, 30);
    const MQTextToSpeechEngineImp::Voice* voice = engine->FindInstalled(key);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->gender, 2);
    for (const auto& other : espeak->GetVoices()) {
        if (other.gender == 2) {
            // No other woman's voice may be nearer in age. Equal distance is allowed, so the test
            // does not fix which of two equally near voices wins.
            EXPECT_LE(std::abs(voice->age - 30), std::abs(other.age - 30)) << other.name;
        }
    }

    engine.reset();
    // The list still holds the ten actors from above, so it must be emptied and not just left
    // alone.
    MakeDefaultActors(actors);
    EXPECT_TRUE(actors.empty()) << "no speech, no actors";
}

TEST(TextToSpeechEngineTest, WithoutAnyVoiceNothingIsSpokenButTheEndIsReported)
{
    // This test stands outside the fixture, whose suite set-up does not run for it, so it installs
    // the factory itself.
    MQManualPeriodicActionFactory::Install();
    auto imp = std::make_unique<VoicelessImp>();
    VoicelessImp* voiceless = imp.get();
    MQTextToSpeechEngine engine(std::move(imp));
    // Asked for a voice directly, the engine throws; Speak below meets the same lack but answers
    // false.
    EXPECT_THROW(engine.ChooseVoice(MQVoiceSpec()), MQTextToSpeechException);
    auto callback = std::make_shared<CountingCallback>();
    EXPECT_FALSE(engine.Speak("Hello.", MQVoiceSpec(), callback));
    EXPECT_EQ(voiceless->spoken, 0);
    // The report waits for the periodic action here too, so a caller that goes on when the speech
    // is done is not left waiting.
    engine.DoPeriodicAction();
    EXPECT_EQ(callback->done, 1);
    // The first engine was made from the same kind of implementation without trouble, so it is the
    // engine still living that makes this one throw.
    EXPECT_THROW(MQTextToSpeechEngine second(std::make_unique<VoicelessImp>()), MQTextToSpeechException);
}

} // namespace
