/*
 * Runs the plain-text importer over bytes in memory and checks the script it writes: the element
 * each line becomes, scene numbers, progress, stopping and the multi-camera verdict. Tests of
 * whole scripts go through Import, which steps TakeAction until it answers false and returns the
 * script as one string. Others hold an importer themselves, to analyse single lines or to stop
 * halfway. Import expects an empty script, so tests that compare several imports put a new
 * document in place between them. The collecting switch is static and outlives an importer, so the
 * fixture turns it on again after each test.
 */
#include "Common/Formats/MQTextImportObject.h"

#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/ScriptDocuments/MQParagraphAppendBatch.h"
#include "tests/support/MQTextRecordSnapshot.h"

#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQMemObject.h"

#include <string>

namespace {

class TextImportTest : public formatstest::FormatsTest {
protected:
    void TearDown() override
    {
        // One test switches collecting off. Resetting it here works even when that test fails
        // halfway, so later tests do not inherit the setting.
        MQTextImportObject::SetCollecting(true);
        formatstest::FormatsTest::TearDown();
    }

    // Imports the bytes into the empty script step by step; answers
    // "Element:text" per paragraph, joined by " | ".
    std::string Import(const std::string& bytes, bool* multiCamera = nullptr)
    {
        MQMemObject block;
        block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        MQITextStream in(block);
        MQTextImportObject importer(&Text(), &in, MQString("pilot.txt"));
        // The total is known before the first step and is twice the byte count: 10 bytes give 20,
        // an empty text 0.
        EXPECT_EQ(importer.GetTotalSteps(), 2 * static_cast<int>(bytes.size()));
        int progress = 0;
        int last = 0;
        int steps = 0;
        // The step limit keeps an importer that never finishes from hanging the test run; the
        // checks after the loop then judge the state it was left in. Progress may stand still
        // between steps but must not go back.
        while (importer.TakeAction(&progress) && ++steps < 100000) {
            EXPECT_GE(progress, last);
            last = progress;
        }
        // The call that answers false is not checked inside the loop, so the final progress is
        // compared here.
        EXPECT_EQ(progress, importer.GetTotalSteps());
        EXPECT_TRUE(in.AtEnd());
        // The verdict has to be fetched now, because the importer ends with this function. Callers
        // that do not need it pass nothing.
        if (multiCamera != nullptr)
            *multiCamera = importer.IsMultiCamera();
        return Dump();
    }
    // The offset is a position in the script's text, not in the imported bytes.
    std::string NumberAt(std::int32_t offset) { return Text().GetSceneNumberMgr().GetSceneNumberOfParagraph(offset); }
};

// A screenplay printed to text and hard-wrapped: cues and speeches by their
// indents, page numbers and continuations at a page break.
const char* const kHardWrapped = "FADE IN:\n"
                                 "\n"
                                 "12 INT. HOUSE - DAY 12\n"
                                 "\n"
                                 "John walks into the kitchen. He\n"
                                 "looks around.\n"
                                 "\n"
                                 "                    JOHN (V.O.)\n"
                                 "          I never liked this house,\n"
                                 "          not for a day.\n"
                                 "\n"
                                 "                    MARY\n"
                                 "               (quietly)\n"
                                 "          Neither did I.\n"
                                 "                    (MORE)\n"
                                 "                                                   47\n"
                                 "CONTINUED:\n"
                                 "Page 12a\n"
                                 "                    MARY (CONT'D)\n"
                                 "          We sell it.\n"
                                 "\n"
                                 "                                        CUT TO:\n"
                                 "\n"
                                 "13 EXT. GARDEN - NIGHT 13\n"
                                 "\n"
                                 "Page\n";

TEST_F(TextImportTest, HardWrappedScreenplay)
{
    // Wrapped lines are joined with one space. The lines of the page break, from (MORE) to "Page
    // 12a", leave no paragraph, yet the bare word "Page" at the end stays as action. The repeated
    // cue after the break is kept as a cue of its own.
    EXPECT_EQ(Import(kHardWrapped),
              "Transition:FADE IN: | Scene Heading:INT. HOUSE - DAY 12 | Action:John walks into the kitchen. He "
              "looks around. | Character:JOHN (V.O.) | Dialogue:I never liked this house, not for a day. | "
              "Character:MARY | Parenthetical:(quietly) | Dialogue:Neither did I. | Character:MARY (CONT'D) | "
              "Dialogue:We sell it. | Transition:CUT TO: | Scene Heading:EXT. GARDEN - NIGHT 13 | Action:Page");
    // The leading number is no longer in the text, so the heading begins at "INT." and the
    // position found is the start of its paragraph.
    EXPECT_EQ(NumberAt(Text().GetText(MQDocumentRangeSpec(), false, false).str().find("INT.")), "12");
    EXPECT_EQ(NumberAt(Text().GetText(MQDocumentRangeSpec(), false, false).str().find("EXT.")), "13");
}

TEST_F(TextImportTest, LineShapes)
{
    // Each line alone, after an Action line (the importer decides it from its
    // shape and the line after).
    struct Case {
        const char* name;
        std::string lines;
        std::string script;
    };
    // "He waits." and "3 men walk in." stay apart although no blank line parts them, because the
    // last two lines of a text each start a paragraph. Input without any text still leaves one
    // empty scene heading.
    const Case cases[] = {
        {"cue with extension then speech", "He waits.\nJOHN (V.O.)\nHello there.\n",
         "Action:He waits. | Character:JOHN (V.O.) | Dialogue:Hello there."},
        {"transition by its colon", "He waits.\nCUT TO:\n", "Action:He waits. | Transition:CUT TO:"},
        {"an ordinal keeps its number in the analysis", "He waits.\n21ST STREET - DAY\n",
         "Action:He waits. | Scene Heading:21ST STREET - DAY"},
        {"a number in action stays", "He waits.\n3 men walk in.\n", "Action:He waits. | Action:3 men walk in."},
        {"page artefacts go, Page stays", "He waits.\n(MORE)\nCONTINUED:\nPage 12\nPage 12a\n47\nPage\n",
         "Action:He waits. | Action:Page"},
        {"empty file", "", "Scene Heading:"},
        {"blank lines only", "\n\n   \n\n", "Scene Heading:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, since the expected string describes the whole script and
        // would otherwise include the case before.
        document = std::make_unique<MQSPDocument>(&platform);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        EXPECT_EQ(Import(c.lines), c.script);
    }
}

TEST_F(TextImportTest, AnalysisOfOneLine)
{
    // The importer needs a stream, but AnalyseLine gets its line as an argument, so an empty block
    // is enough.
    MQMemObject block;
    MQITextStream in(block);
    MQTextImportObject importer(&Text(), &in, MQString("a.txt"));
    // One record is reused for the calls below, so each analysis must overwrite what the last one
    // left. The scene number "12" has to be gone after the second line.
    MQTextImportObject::LineInfo line;

    // The number is taken off both ends along with the closing CR. The indent of 3 counts the
    // spaces before the first number, and the last argument comes back as the blank lines before.
    importer.AnalyseLine(line, "   12 INT. HOUSE - DAY 12\r", 2);
    EXPECT_EQ(line.text, "INT. HOUSE - DAY");
    EXPECT_EQ(line.sceneNumber, "12");
    EXPECT_EQ(line.indent, 3);
    EXPECT_TRUE(line.numberedAtBothEnds);
    EXPECT_TRUE(line.capitals);
    EXPECT_EQ(line.blankLinesBefore, 2);

    // Digits that run straight into letters are part of the text, not a scene number.
    importer.AnalyseLine(line, "21ST STREET", 0);
    EXPECT_EQ(line.text, "21ST STREET");
    EXPECT_EQ(line.sceneNumber, "");

    // A tab counts as one column of indent. The words inside the parentheses are counted, which
    // gives 4, though they are ignored when judging capitals.
    importer.AnalyseLine(line, "\tJOHN (on the phone)", 0);
    EXPECT_TRUE(line.capitals) << "a trailing parenthetical does not count";
    EXPECT_TRUE(line.endsWithParen);
    EXPECT_FALSE(line.nameShaped);
    EXPECT_EQ(line.indent, 1);
    EXPECT_EQ(line.words, 4);

    // A line that is nothing but a parenthetical does not count as capitals.
    importer.AnalyseLine(line, "(beat)", 0);
    EXPECT_TRUE(line.OpensParenthetical());
    EXPECT_FALSE(line.capitals);
}

TEST_F(TextImportTest, ShortLinesEndAt90)
{
    // The two widths sit on either side of the limit: 90 is still short, 91 is not. The two
    // leading spaces do not count, for the first line is 92 characters long with them and still
    // passes as short.
    for (const std::size_t width : {90U, 91U}) {
        SCOPED_TRACE(width);
        MQMemObject block;
        const std::string bytes = "  " + std::string(width, 'x') + "\nshort\n";
        block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        MQITextStream in(block);
        MQTextImportObject importer(&Text(), &in, MQString("a.txt"));
        int progress = 0;
        while (importer.TakeAction(&progress)) {
        }
        // Asked after the last step, when the whole text has been seen. What was written to the
        // script does not matter here, so both rounds share one document.
        EXPECT_EQ(importer.HasShortLines(), width == 90U);
    }
}

TEST_F(TextImportTest, ActionOneBlankLineApartJoinsInDoubleSpacedFiles)
{
    // Hard-wrapped action in paragraphs one blank line apart: separate when
    // few lines are blank, one paragraph when 40 % of the lines are blanks
    // (lines of spaces; empty lines are not lines).
    const std::string action = "He waits by the door.\n\nShe comes in.\n";
    // The last two lines always start paragraphs.
    const std::string end = "He leaves.\nShe stays.\nThe end.\nNobody moves.\n";
    // No line of spaces among seven lines, so the empty line parts the first two action
    // paragraphs. The lines after it are joined until the last two.
    EXPECT_EQ(Import("INT. HOUSE - DAY\n" + action + end),
              "Scene Heading:INT. HOUSE - DAY | Action:He waits by the door. | Action:She comes in. He leaves. She "
              "stays. | Action:The end. | Action:Nobody moves.");

    document = std::make_unique<MQSPDocument>(&platform);
    Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    // Five lines of spaces among twelve make about 42 %, just over the threshold; with four it
    // would be 4 of 11, about 36 %. Now the single empty line no longer parts the action, while
    // the run of four blanks still does.
    EXPECT_EQ(Import("INT. HOUSE - DAY\n \n" + action + " \n \n \n \n" + end),
              "Scene Heading:INT. HOUSE - DAY | Action:He waits by the door. She comes in. | "
              "Action:He leaves. She stays. | Action:The end. | Action:Nobody moves.");
}

TEST_F(TextImportTest, AStoppedImportLeavesTheStreamShortAndTheScriptAsItWas)
{
    // The caller keeps the script only when the stream was read whole.
    const std::string bytes = kHardWrapped;
    MQMemObject block;
    block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    MQITextStream in(block);
    const std::string before = Content();
    MQTextImportObject importer(&Text(), &in, MQString("pilot.txt"));
    int progress = 0;
    // The assertion makes sure that the import is still under way when it is stopped; a shorter
    // sample text could finish within 30 steps.
    for (int step = 0; step < 30; ++step)
        ASSERT_TRUE(importer.TakeAction(&progress));
    importer.SetStopped(true);
    EXPECT_FALSE(importer.TakeAction(&progress));
    // TakeAction answers false for a finished import as well as for a stopped one, so the stream's
    // position is what tells them apart.
    EXPECT_FALSE(in.AtEnd());
    EXPECT_EQ(Content(), before) << "only the end of the insertion pass writes the script";
}

TEST_F(TextImportTest, MultiCameraMakesActs)
{
    // Action in capitals, dialogue double-spaced: a multi-camera script.
    const std::string bytes = "ACT ONE\n"
                              "\n"
                              "INT. BAR - NIGHT\n"
                              "\n"
                              "(JOHN ENTERS AND SITS.)\n"
                              "\n"
                              "                    JOHN\n"
                              "\n"
                              "          Hello, everybody.\n"
                              "\n"
                              "(MARY LAUGHS AT HIM.)\n"
                              "\n"
                              "                    MARY\n"
                              "\n"
                              "          Hello yourself.\n"
                              "\n"
                              "(THEY DRINK IN SILENCE.)\n";
    // Starts as false, so that true can only have come from the importer.
    bool multiCamera = false;
    const std::string script = Import(bytes, &multiCamera);
    EXPECT_TRUE(multiCamera);
    // Only the beginning is compared; the whole script is printed if it differs.
    EXPECT_EQ(script.substr(0, std::string("Act:ACT ONE").size()), "Act:ACT ONE") << script;
}

// Paragraphs of a kind met before take the formats the first one got:
// the script must be the one applying every element alone gives.
TEST_F(TextImportTest, CollectedWritingEqualsApplyingEachElementAlone)
{
    const std::string multiCamera = "ACT ONE\n\nINT. BAR - NIGHT\n\n(JOHN ENTERS AND SITS.)\n\n"
                                    "                    JOHN\n\n          Hello, everybody.\n\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> before; // the script imported into
        std::string bytes;
    };
    // The texts are repeated so that each kind of paragraph comes back, as only a kind met before
    // can take over formats. The std::string in the sums is needed because two character pointers
    // cannot be added.
    const Case cases[] = {
        {"a hard-wrapped screenplay", {}, kHardWrapped + std::string(kHardWrapped) + kHardWrapped},
        {"a multi-camera script", {}, multiCamera + multiCamera + multiCamera},
        {"into a script with text", {{"Action", "Already here."}, {"Character", "ANNA"}},
         kHardWrapped + std::string(kHardWrapped)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Performs one complete import into a new document with the given setting. The snapshot
        // must stand on its own, because the next run replaces the document it was taken from.
        const auto import = [&](bool collecting) {
            MQTextImportObject::SetCollecting(collecting);
            document = std::make_unique<MQSPDocument>(&platform);
            Text().SetPageRect(MQRect(0, 0, 1000, 3000));
            if (!c.before.empty())
                Script(c.before);
            Import(c.bytes);
            return MQTextRecordSnapshot::Take(Text());
        };
        const MQTextRecordSnapshot alone = import(false);
        // The counter is a running total, so it is read after the first run and only the growth
        // during the second one counts.
        const long before = MQParagraphAppendBatch::GetCollectedTotal();
        const MQTextRecordSnapshot collected = import(true);
        // Without this check the comparison below would also pass if nothing had been collected
        // and both runs had taken the same path.
        EXPECT_GT(MQParagraphAppendBatch::GetCollectedTotal() - before, 5) << "hardly anything was collected";
        MQTextRecordSnapshot::ExpectSame(alone, collected);
    }
}

} // namespace
