// The automatic "(CONT'D)": when a cue gains it and loses it, scene
// boundaries, voice-over cues, the cue being typed, lower-case texts, and
// the removal when the settings change.
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQMoreContinued.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Framework/MQFontDesc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MQAutoContinuedsTest : public ScriptTextTest {
public:
    MQAutoContinuedsProcessor& Processor() { return script->GetAutoContinuedsProcessor(); }
    // One tick of the processor's timer, the user not typing.
    void Tick()
    {
        auto& timers = static_cast<MQManualPeriodicActionFactory&>(*MQPeriodicActionFactory::GetInstance());
        MQManualPeriodicActionInvoker* invoker = timers.FindInvoker(&Processor());
        ASSERT_NE(invoker, nullptr);
        ASSERT_TRUE(invoker->Fire()) << "the tick was held back as typing";
    }
    void CaretAt(std::int32_t offset) { Text().SetSelection(MQRangeSpec(offset), 0); }
    void CaretAtEnd() { CaretAt(Text().GetTextLength()); }
};

using Paragraphs = std::vector<std::pair<std::string, std::string>>;

TEST_F(MQAutoContinuedsTest, ASpeakerWhoSpeaksAgainInTheSceneIsContinued)
{
    const struct {
        const char* name;
        Paragraphs paragraphs;
        std::string after;
    } cases[] = {
        {"action between",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
          {"Character", "JOHN"}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Action:He sits. | Character:JOHN (CONT'D) | "
         "Dialogue:Again."},
        {"another speaker between",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Character", "MARY"},
          {"Dialogue", "Yes."}, {"Character", "JOHN"}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Character:MARY | Dialogue:Yes. | "
         "Character:JOHN | Dialogue:Again."},
        {"a scene heading between",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Scene Heading", "EXT. ROAD"},
          {"Character", "JOHN"}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Scene Heading:EXT. ROAD | Character:JOHN | "
         "Dialogue:Again."},
        {"a voice-over cue between",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Character", "JOHN (V.O.)"},
          {"Dialogue", "Far."}, {"Character", "JOHN"}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Character:JOHN (V.O.) | Dialogue:Far. | "
         "Character:JOHN | Dialogue:Again."},
        {"letter case and a cue ending in a blank",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "John"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
          {"Character", "JOHN "}, {"Dialogue", "Again."}},
         "Scene Heading:INT. HOUSE | Character:John | Dialogue:Hi. | Action:He sits. | Character:JOHN (CONT'D) | "
         "Dialogue:Again."},
        {"a continued that is not one",
         {{"Scene Heading", "INT. HOUSE"}, {"Character", "MARY (CONT'D) (O.S.)"}, {"Dialogue", "Hi."}},
         "Scene Heading:INT. HOUSE | Character:MARY (O.S.) | Dialogue:Hi."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script(c.paragraphs);
        CaretAt(0);
        Tick();
        EXPECT_EQ(Dump(), c.after);
        // A second tick changes nothing more.
        Tick();
        EXPECT_EQ(Dump(), c.after);
    }
}

TEST_F(MQAutoContinuedsTest, TheContinuedGoesWhenTheChainBreaksAndTheTypedCueWaits)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
            {"Character", "JOHN"}, {"Dialogue", "Again."}});
    // The caret in the second cue: it is being typed.
    CaretAt(Text().GetTextLength() - 8);
    Tick();
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Action:He sits. | Character:JOHN | "
                      "Dialogue:Again.");
    CaretAt(0);
    Tick();
    EXPECT_NE(Dump().find("JOHN (CONT'D)"), std::string::npos);

    // MARY speaks between: the chain breaks.
    const auto at = static_cast<std::int32_t>(Content().find("JOHN (CONT'D)"));
    Text().InsertText(MQString("MARY\rYes.\r"), MQRangeSpec(at));
    script->ApplyElement(*Element("Character"), MQRangeSpec(at), true, false);
    script->ApplyElement(*Element("Dialogue"), MQRangeSpec(at + 5), true, false);
    CaretAt(0);
    Tick();
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Character:JOHN | Dialogue:Hi. | Action:He sits. | Character:MARY | "
                      "Dialogue:Yes. | Character:JOHN | Dialogue:Again.");
}

TEST_F(MQAutoContinuedsTest, ALowerCaseContinuedKeepsItsLetters)
{
    MQMoreContinued settings = script->GetMoreContinued();
    settings.SetDialogueTop("(cont'd)");
    script->SetMoreContinued(settings);
    Script({{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
            {"Character", "JOHN"}, {"Dialogue", "Again."}});
    CaretAt(0);
    Tick();
    const std::string dump = Dump();
    const std::size_t at = Content().find("JOHN (cont'd)");
    ASSERT_NE(at, std::string::npos) << dump;
    const auto start = static_cast<std::int32_t>(at + 5);
    // The opening parenthesis and letters lose the capitals style.
    EXPECT_FALSE(Text().GetFontDesc(MQRangeSpec(start + 1, start + 2)).HasStyle(0x8000));
}

TEST_F(MQAutoContinuedsTest, SwitchingOffOrChangingTheTextRemovesTheOldContinueds)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Action", "He sits."},
            {"Character", "JOHN"}, {"Dialogue", "Again."}, {"Action", "He stands."}, {"Character", "JOHN (O.S.)"},
            {"Dialogue", "Bye."}});
    CaretAt(0);
    Tick();
    EXPECT_NE(Content().find("JOHN (O.S.) (CONT'D)"), std::string::npos);

    MQMoreContinued settings = script->GetMoreContinued();
    settings.SetDialogueTop("(MORE TO SAY)");
    script->SetMoreContinued(settings);
    EXPECT_EQ(Content().find("CONT'D"), std::string::npos);
    Tick();
    EXPECT_NE(Content().find("JOHN (MORE TO SAY)"), std::string::npos);

    settings.AutomaticCharacterContinueds = false;
    script->SetMoreContinued(settings);
    EXPECT_EQ(Content().find("MORE TO SAY"), std::string::npos);
    Tick();
    EXPECT_EQ(Content().find("MORE TO SAY"), std::string::npos);
}

TEST_F(MQAutoContinuedsTest, PrintingPassesOverTheWholeScript)
{
    Paragraphs paragraphs;
    for (int scene = 0; scene < 40; ++scene) {
        paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(scene)});
        paragraphs.push_back({"Character", "JOHN"});
        paragraphs.push_back({"Dialogue", "Hi."});
        paragraphs.push_back({"Action", "He sits."});
        paragraphs.push_back({"Character", "JOHN"});
        paragraphs.push_back({"Dialogue", "Again."});
    }
    Script(paragraphs);
    CaretAt(0);
    Processor().ProcessDocument();
    std::size_t count = 0;
    const std::string content = Content();
    for (std::size_t at = content.find("(CONT'D)"); at != std::string::npos; at = content.find("(CONT'D)", at + 1))
        ++count;
    EXPECT_EQ(count, 40u);
}

TEST_F(MQAutoContinuedsTest, CueHelpers)
{
    EXPECT_TRUE(MQAutoContinuedsProcessor::IsVoiceOver("JOHN (v.o.)"));
    EXPECT_FALSE(MQAutoContinuedsProcessor::IsVoiceOver("JOHN (O.S.)"));
    EXPECT_TRUE(MQAutoContinuedsProcessor::HasContinued("JOHN (CONT\xD5" "D)", "(CONT'D)"));
    EXPECT_FALSE(MQAutoContinuedsProcessor::HasContinued("JOHN (cont'd)", "(CONT'D)"));
    EXPECT_TRUE(MQAutoContinuedsProcessor::HasContinued("JOHN", ""));
}

} // namespace
