// The character report.
#include "Common/Reports/MQCharacterReport.h"
#include "Common/Reports/tests/ReportKindsTestSupport.h"

#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include <gtest/gtest.h>

namespace {

using namespace reportstest;

// Checks the character report from script to finished text: a test builds a script, runs the
// report for one name and searches the resulting string. Report turns the name and three switches
// into preferences and passes them to Run; a caller that supplies keep also gets the filled
// document, which the golden tests dump paragraph by paragraph. The test of the body's step size
// drives DoStep itself instead, because it has to see the step value between calls.
class CharacterReportTest : public ReportKindsTest {
protected:
    std::string Report(MQScript& script, const std::string& name, bool headings = true, bool dialogue = true,
                       bool arcBeats = true, MQRTDocument* keep = nullptr)
    {
        MQCharacterReportPrefs options;
        options.SetCharacterName(name);
        options.SetSceneHeadings(headings);
        options.SetDialogue(dialogue);
        options.SetArcBeats(arcBeats);
        MQRTDocument output;
        // Without keep the report fills the local document, which dies on return, so the string is
        // all that survives; a caller that needs the paragraphs passes a document of its own.
        MQRTDocument& into = keep != nullptr ? *keep : output;
        return Run<MQCharacterReport>(script, options, into);
    }
};

TEST_F(CharacterReportTest, GoldensOfTheFixtureCharacters)
{
    auto script = Fixture();
    // The spelling goes unchanged into both the preferences and the golden's name, so altering the
    // case of "bob" asks for a different golden.
    for (const char* name : {"ANNA", "bob", "CARL"}) {
        SCOPED_TRACE(name);
        MQRTDocument output;
        Report(*script, name, true, true, true, &output);
        ExpectGolden(std::string("character-") + name, ParagraphDump(output.GetText()));
    }
}

// A speech whose cue carries an extension is the character's: "bob (V.O.)"
// is BOB's, as the summary counts it.
TEST_F(CharacterReportTest, ACueWithAnExtensionIsTheCharactersSpeech)
{
    auto script = Fixture();
    const std::string text = Report(*script, "BOB");
    // Both speeches and the summary's count are checked, so a cue that one part matches and the
    // other misses fails here.
    EXPECT_NE(text.find("BOB: Nobody home.\r"), std::string::npos);
    EXPECT_NE(text.find("BOB: Quiet now.\r"), std::string::npos);
    EXPECT_NE(text.find("BOB speaks 2 times"), std::string::npos);
}

TEST_F(CharacterReportTest, TheEightCombinationsOfTheOptions)
{
    auto script = Fixture();
    // Bit 4 is headings, 2 dialogue and 1 arc beats: 5 gives headings and arc beats without
    // dialogue, and the golden "character-options-HdA".
    for (int bits = 0; bits < 8; ++bits) {
        const bool headings = (bits & 4) != 0;
        const bool dialogue = (bits & 2) != 0;
        const bool arcBeats = (bits & 1) != 0;
        const std::string name = std::string("character-options-") + (headings ? "H" : "h") + (dialogue ? "D" : "d")
                                 + (arcBeats ? "A" : "a");
        SCOPED_TRACE(name);
        MQRTDocument output;
        Report(*script, "ANNA", headings, dialogue, arcBeats, &output);
        ExpectGolden(name, ParagraphDump(output.GetText()));
        const std::string text = Content(output.GetText());
        // Searching from the Scenes heading keeps the title and summary from matching. If that
        // heading were absent, substr would throw on npos and the test would fail.
        const std::string body = text.substr(text.find("\rScenes\r"));
        EXPECT_EQ(body.find("Scene: ") != std::string::npos, headings);
        EXPECT_EQ(body.find("ANNA: ") != std::string::npos, dialogue);
        EXPECT_EQ(body.find("Anna pleads.") != std::string::npos, arcBeats);
        // With all three off the body is its heading alone; the exact comparison also catches a
        // stray empty paragraph.
        if (!headings && !dialogue && !arcBeats) {
            EXPECT_EQ(body, "\rScenes\r");
        }
    }
    // Without dialogue no note of a scene without speaking.
    EXPECT_EQ(Report(*script, "CARL", true, false, true).find("(In this scene"), std::string::npos);
}

TEST_F(CharacterReportTest, ANameWithoutARecordStillListsTheScenesOfItsCues)
{
    auto script = PagedScript({{"Character", "ZED"},
                               {"Dialogue", "Before any scene."},
                               {"Scene Heading", "INT. ROOM - DAY"},
                               {"Character", "ZED"},
                               {"Dialogue", "One."},
                               {"Character", "ZED"},
                               {"Dialogue", "Two."}});
    // The counter's record is ZED; the report asks in another case.
    const std::string text = Report(*script, "zed");
    // The count of three includes the cue before the first heading, and the summary shows the
    // record's ZED while the speeches below carry "zed" as asked.
    EXPECT_NE(text.find("\rSummary\r\rZED speaks 3 times"), std::string::npos) << Visible(text);
    // The cue before any heading gets its speech but no scene line; two cues
    // in one scene give one scene line.
    const std::string body = text.substr(text.find("\rScenes\r"));
    // Equal first and last positions mean the text doesn't occur twice.
    EXPECT_EQ(body.find("Scene:"), body.rfind("Scene:"));
    EXPECT_LT(body.find("zed: Before any scene."), body.find("Scene: INT. ROOM - DAY"));

    const std::string none = Report(*script, "NOBODY");
    // For a name with no cues the sentence is left out, but both headings still appear.
    EXPECT_NE(none.find("\rSummary\r\r\rScenes\r"), std::string::npos) << Visible(none);
}

TEST_F(CharacterReportTest, ALaterDialogueIsCopiedAndTheActionBetweenIsNot)
{
    auto script = PagedScript({{"Scene Heading", "INT. ROOM - DAY"},
                               {"Character", "ANNA"},
                               {"Dialogue", "First."},
                               {"Action", "She turns."},
                               {"Dialogue", "Second."},
                               {"Character", "BEN"},
                               {"Dialogue", "Not hers."}});
    const std::string text = Report(*script, "ANNA", false, true, false);
    // The second speech follows as its own paragraph without repeating the name, and the empty
    // paragraph comes only after the last one.
    EXPECT_NE(text.find("ANNA: First.\rSecond.\r\r"), std::string::npos) << Visible(text);
    EXPECT_EQ(text.find("She turns."), std::string::npos);
    EXPECT_EQ(text.find("Not hers."), std::string::npos);
}

TEST_F(CharacterReportTest, SceneLinesNumberCutAndPage)
{
    struct Case {
        const char* number;
        const char* prefix;
    };
    const Case cases[] = {{"12", "Scene 12: "}, {"", "Scene: "}, {"A1", "SceneA1: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The heading has 5 + 120 + 6 = 131 characters, too long for the line in all three cases.
        const std::string heading = "INT. " + std::string(120, 'X') + " - DAY";
        auto script = PagedScript({{"Scene Heading", heading}, {"Character", "ANNA"}, {"Dialogue", "Hi."}});
        // An empty number is never set, which leaves the scene unnumbered; the 0 refers to the
        // heading, the first paragraph.
        if (*c.number != 0)
            script->GetText().GetSceneNumberMgr().SetSceneNumberOfParagraph(c.number, 0);
        const std::string text = Report(*script, "ANNA", true, false, false);
        const std::size_t at = text.find(c.prefix);
        ASSERT_NE(at, std::string::npos) << Visible(text);
        // The measured piece starts at the prefix, so "Scene 12: " uses 10 of the 69 characters
        // and leaves 59.
        const std::string line = text.substr(at, text.find('\t', at) - at);
        // The room: 540 right indent, minus "P.1" (18), minus the 90 left
        // indent and a quarter inch: 414 points, 69 characters of 6.
        EXPECT_EQ(line.size(), 69U) << line;
        EXPECT_EQ(text.substr(text.find('\t', at), 5), "\tP.1\r");
    }
}

TEST_F(CharacterReportTest, TheBodyStepsOverAtMostAHundredParagraphs)
{
    Paragraphs many{{"Scene Heading", "INT. ROOM - DAY"}};
    for (int i = 0; i < 120; ++i) {
        many.push_back({"Character", "ANNA"});
        many.push_back({"Dialogue", "Line " + std::to_string(i) + "."});
    }
    auto script = NewScript(many);
    script->RebuildSceneList();
    MQCharacterReportPrefs options;
    options.SetCharacterName("ANNA");
    MQRTDocument output;
    MQCharacterReport report(MQString("Draft"), &script->GetText(), &output.GetText(), &options);
    // DoStep updates this value: once the body begins it is an offset into the source text, from
    // which the next call continues.
    int step = 0;
    // Title, header and footer, summary: the step value stays 0.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(report.DoStep(step));
        EXPECT_EQ(step, 0);
    }
    ASSERT_TRUE(report.DoStep(step));
    // A hundred passes: the heading and 99 cues, each with the speech it
    // copies; the next step starts at the next cue.
    EXPECT_EQ(step, OffsetOf(*script, "ANNA\rLine 99."));
    int steps = 0;
    while (report.DoStep(step))
        ++steps;
    EXPECT_EQ(step, script->GetText().GetTextLength());
    EXPECT_EQ(steps, 0) << "the second body step ends the text";
    const std::string text = Content(output.GetText());
    EXPECT_NE(text.find("ANNA: Line 98.\r\rANNA: Line 99.\r"), std::string::npos) << "nothing lost between steps";
    EXPECT_NE(text.find("ANNA: Line 119.\r"), std::string::npos);
}

TEST_F(CharacterReportTest, AnEmptySourceEndsAfterTheTitle)
{
    auto script = std::make_unique<MQScript>();
    script->GetText().DeleteRange(MQDocumentRangeSpec());
    // The whole output is compared: neither the Summary nor the Scenes heading appears, unlike the
    // report for an unknown name in a script that has text.
    EXPECT_EQ(Report(*script, "ANNA"), "Draft -- Character Report for \"ANNA\"\r\r");
}

} // namespace
