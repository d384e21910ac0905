// Reading a script aloud into a capture sink: the narrator and each
// character in their actor's voice, scene headings read out, a selection
// read alone, the question at the end, and stopping.
#include "Common/Editor/MQTextToSpeechPlayer.h"

#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/WritingTools/MQESpeakEngine.h"
#include "Common/WritingTools/MQWavCaptureSink.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptDocuments/MQSPTextData.h"

#include "Common/Framework/MQDialogFactory.h"

namespace {

// What the engine was asked to speak, utterance by utterance.
struct Spoken {
    // Copied out of the engine's last request, which tells only about the latest utterance.
    std::string text;
    std::string voice;
    std::int32_t wordsPerMinute;
};

class SpeechPlayerTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The engine and the fixture share the sink, so the tests can still read the captured
        // utterances after the engine has used it.
        sink = std::make_shared<MQWavCaptureSink>();
        auto imp = std::make_unique<MQESpeakEngine>(sink, "en");
        // Taken before the move below gives the ownership away; the pointer is usable only while
        // engine lives.
        espeak = imp.get();
        engine = std::make_unique<MQTextToSpeechEngine>(std::move(imp));
        finished = std::make_unique<NotificationLog>(std::initializer_list<const char*>{kFinishedSpeaking});
        MQSPTextData& data = Text().GetTextData();
        data.GetActors() = {MQActor("Narrator", MQVoiceSpec("en-us+f1", "", 2, 2, 1, 2)),
                            MQActor("Johnny", MQVoiceSpec("en-us+m3", "", 4, 2, 0, 2)),
                            MQActor("Maria", MQVoiceSpec("en-us+f3", "", 1, 2, 1, 2))};
        MQCharacter john("JOHN");
        john.SetActorName("Johnny");
        // Written in mixed case while the script's cue is "MARY (V.O.)", so finding her voice
        // needs a match that ignores case and the extension.
        MQCharacter mary("Mary");
        mary.SetActorName("Maria");
        data.GetSmartTypeCharacters() = {john, mary};
        // The preferences are copied, changed and assigned back as a whole.
        MQVoicePrefs prefs = data.GetVoicePrefs();
        MQCharacter narrator("Narrator");
        narrator.SetActorName("Narrator");
        prefs.SetNarrator(narrator);
        data.GetVoicePrefs() = prefs;
        // With one return between paragraphs they begin at 0, 17, 30, 35, 47 and 59; the selection
        // test counts on these offsets.
        Script({{"Scene Heading", "int. house - day"},
                {"Action", "John enters."},
                {"Character", "JOHN"},
                {"Dialogue", "HELLO MARY."},
                {"Character", "MARY (V.O.)"},
                {"Dialogue", "Hi... John."}});
        player = std::make_shared<MQTextToSpeechPlayer>([this] { return display.get(); });
    }
    void TearDown() override
    {
        // The player goes first, while the engine, the log and the display it reads through still
        // exist; the base class takes down its part last.
        player.reset();
        engine.reset();
        finished.reset();
        EditorTest::TearDown();
    }
    // Lets every utterance end, as the timer would, and notes what was asked.
    std::vector<Spoken> RunToTheEnd()
    {
        std::vector<Spoken> spoken;
        // The guard bounds the loop well above the six paragraphs of the script: a player that
        // never stops gives a wrong count in the test instead of a hang.
        for (int guard = 0; guard < 20 && player->GetState() != MQTextToSpeechPlayer::kStopped; ++guard) {
            // The order matters: synthesis has to be over before the periodic action can count the
            // utterance as ended, and the request has to be copied before that action lets the
            // player go on to the next paragraph.
            espeak->WaitUntilSynthesized();
            const auto& asked = espeak->GetLastRequest();
            spoken.push_back(Spoken{asked.text, asked.voice, asked.wordsPerMinute});
            engine->DoPeriodicAction();
        }
        return spoken;
    }
    int Finished() const { return finished->Count(kFinishedSpeaking, nullptr); }

    std::shared_ptr<MQWavCaptureSink> sink;
    MQESpeakEngine* espeak = nullptr;
    std::unique_ptr<MQTextToSpeechEngine> engine;
    std::unique_ptr<NotificationLog> finished;
    std::shared_ptr<MQTextToSpeechPlayer> player;
};

TEST_F(SpeechPlayerTest, EachParagraphIsReadInItsActorsVoice)
{
    // The question comes up inside RunToTheEnd, so its answer has to be waiting before reading
    // starts.
    dialogs->answers = {kMQAnswerNo};
    Select(0, 0);
    ASSERT_TRUE(player->Start(MQSelectionRangeSpec()));
    const std::vector<Spoken> spoken = RunToTheEnd();
    // An ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(spoken.size(), 6U);
    EXPECT_EQ(spoken[0].text, "Interior house - day");
    EXPECT_EQ(spoken[0].voice, "en-us+f1");
    EXPECT_EQ(spoken[2].voice, "en-us+f1") << "the cue is the narrator's";
    // Text in capitals is read in sentence case, so the name in "HELLO MARY." loses its capital as
    // well.
    EXPECT_EQ(spoken[3].text, "Hello mary.");
    EXPECT_EQ(spoken[3].voice, "en-us+m3");
    EXPECT_EQ(spoken[3].wordsPerMinute, 330);
    EXPECT_EQ(spoken[5].voice, "en-us+f3") << "the cue's extension is no part of the name";
    EXPECT_EQ(spoken[5].wordsPerMinute, 120);
    EXPECT_EQ(spoken[5].text, "Hi ...  John.") << "an ellipsis becomes a pause of its own";
    EXPECT_EQ(sink->GetUtterances().size(), 6U);
    EXPECT_EQ(Finished(), 6) << "one for each paragraph";
    ASSERT_EQ(dialogs->alerts.size(), 1U);
    EXPECT_EQ(dialogs->alerts[0].message, MarrowquillString(182));
    EXPECT_EQ(player->GetState(), MQTextToSpeechPlayer::kStopped);
}

TEST_F(SpeechPlayerTest, ASelectionStopsAfterItsLastParagraph)
{
    // The selection starts inside "John enters." (17 to 29) and ends at 35, exactly where the
    // dialogue begins. Touching a paragraph's start does not include it, so the action and the cue
    // are read.
    Select(20, 35);
    player->SetReadAlong(false);
    ASSERT_TRUE(player->Start(MQSelectionRangeSpec()));
    const std::vector<Spoken> spoken = RunToTheEnd();
    ASSERT_EQ(spoken.size(), 2U) << "the paragraph at the selection's end is not read";
    EXPECT_EQ(spoken[0].text, "John enters.");
    EXPECT_EQ(spoken[1].text, "John");
    EXPECT_TRUE(dialogs->alerts.empty());
    EXPECT_EQ(Selection(), (MQRange{20, 35})) << "read-along off leaves the selection";
}

TEST_F(SpeechPlayerTest, EditingVoicesStopsAtOnce)
{
    Select(0, 0);
    ASSERT_TRUE(player->Start(MQSelectionRangeSpec()));
    // The state is checked right after the post, with no timer run between, so the player has to
    // stop within the notification itself.
    MQNotificationCenter::GetInstance().PostNotification(kEditingVoices);
    EXPECT_EQ(player->GetState(), MQTextToSpeechPlayer::kStopped);
    // Lets synthesis already under way finish and gives the engine its chance to report it; only
    // then does a count of 0 mean something.
    espeak->WaitUntilSynthesized();
    engine->DoPeriodicAction();
    EXPECT_EQ(Finished(), 0) << "a stopped utterance is not reported";
    EXPECT_TRUE(player->Start(MQSelectionRangeSpec())) << "and reading again works";
}

TEST_F(SpeechPlayerTest, WhenEverythingLeftIsSkippedReadingStopsAndSaysSo)
{
    NewScript();
    Script({{"Action", "Only action."}, {"Transition", "CUT TO:"}});
    MQSPTextData& data = Text().GetTextData();
    MQVoicePrefs prefs = data.GetVoicePrefs();
    // The names are in capitals although the script's elements are "Action" and "Transition".
    prefs.SetSkippedElements({"ACTION", "TRANSITION"});
    data.GetVoicePrefs() = prefs;
    Select(0, 0);
    // Start fails as nothing is left to read, yet the finished notification is still posted once,
    // so a listener waiting for it is not left hanging.
    EXPECT_FALSE(player->Start(MQSelectionRangeSpec()));
    EXPECT_EQ(player->GetState(), MQTextToSpeechPlayer::kStopped);
    EXPECT_EQ(Finished(), 1);
}

TEST_F(SpeechPlayerTest, PauseAndResumeKeepThePlace)
{
    Select(0, 0);
    ASSERT_TRUE(player->Start(MQSelectionRangeSpec()));
    player->Pause();
    EXPECT_EQ(player->GetState(), MQTextToSpeechPlayer::kPaused);
    EXPECT_TRUE(player->IsPaused());
    player->Resume();
    EXPECT_EQ(player->GetState(), MQTextToSpeechPlayer::kPlaying);
    // Still in the first paragraph: pausing and resuming neither skips ahead nor moves on.
    EXPECT_EQ(player->GetCurrentPosition(), 0);
    player->Stop();
}

} // namespace
