// Collected reading of a script body against reading paragraph by
// paragraph: the text, every character's format, every paragraph's format,
// the paragraph data, the selection and what writing gives back must agree.
#include "Common/XMLFormat/tests/MQXMLTextTestSupport.h"
#include "tests/support/MQTextRecordSnapshot.h"

#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/XMLFormat/MQSPXMLText.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Common/XMLFormat/MQXMLNodeReader.h"
#include "Common/XMLFormat/MQXMLParagraphBatch.h"
#include "Common/XMLFormat/MQXMLScriptSections.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Everything of a read script that the two readings must share: the text's
// record, what writing gives back and the progress ticked.
struct Snapshot {
    MQTextRecordSnapshot record;
    std::string written;
    // Nodes counted while the content was read; a test that does not compare progress passes 0.
    long ticks = 0;

    bool operator==(const Snapshot&) const = default;
};

class ParagraphBatchTest : public XMLTextTest {
protected:
    // The switch is static and each reading sets it, so it is put back to true here for the tests
    // that follow, also when an ASSERT ended the test early.
    void TearDown() override { MQXMLParagraphBatch::SetEnabled(true); }

    static Snapshot Take(MQScript& script, long ticks)
    {
        Snapshot s;
        MQSPText& text = script.GetText();
        // The record is taken before WriteContent runs, so it shows the text as the reading left
        // it.
        s.record = MQTextRecordSnapshot::Take(text);
        auto xml = NewDocument();
        MQSPXMLText(*xml, text).WriteContent("Content");
        s.written = Body(*xml);
        s.ticks = ticks;
        return s;
    }

    // The body's "Content" read into a new script, collecting or not.
    static Snapshot ReadBody(const std::string& body, bool collecting, long* collected = nullptr)
    {
        // Has to be set before ReadContent below, since both kinds of reading go through that same
        // call and differ only in this switch.
        MQXMLParagraphBatch::SetEnabled(collecting);
        auto xml = Parse(body);
        auto script = NewScript();
        // Both counters run on through the whole process, so only the difference across this one
        // reading means anything.
        const long ticksBefore = MQXMLNodeReader::GetNodeCount();
        const long collectedBefore = MQXMLParagraphBatch::GetCollectedTotal();
        MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
        // Measured before Take is called, so nothing done for the snapshot can add to the ticks.
        const long ticks = MQXMLNodeReader::GetNodeCount() - ticksBefore;
        if (collected)
            *collected = MQXMLParagraphBatch::GetCollectedTotal() - collectedBefore;
        return Take(*script, ticks);
    }

    // The paragraph by paragraph reading is the reference. The parts are compared one at a time,
    // so a failure shows whether the record, the written text or the progress differs.
    static void ExpectSame(const Snapshot& alone, const Snapshot& collected)
    {
        MQTextRecordSnapshot::ExpectSame(alone.record, collected.record);
        EXPECT_EQ(collected.written, alone.written);
        EXPECT_EQ(collected.ticks, alone.ticks);
    }

    static std::string Paragraph(const std::string& type, const std::string& inner, const std::string& more = "")
    {
        // The extra attributes are put straight after the closing quote of Type, so they must
        // begin with a space, as in " Number='7'". Neither they nor the inner text are escaped, so
        // both must already be valid XML.
        return "<Paragraph Type='" + type + "'" + more + ">" + inner + "</Paragraph>";
    }
    static std::string Text(const std::string& content, const std::string& attributes = "")
    {
        // As with Paragraph, the attributes need their own leading space and the content is
        // inserted as it stands.
        return "<Text" + attributes + ">" + content + "</Text>";
    }
    static std::string Repeat(const std::string& part, int count)
    {
        std::string all;
        for (int i = 0; i < count; ++i)
            all += part;
        return all;
    }
    // Scenes of every element, three times over, so that later paragraphs
    // meet kinds already read.
    static std::string Scenes(int count, const std::string& extra = "")
    {
        std::string body;
        // Each scene has six paragraphs, with extra placed before the closing transition. The
        // scene number goes into the heading's text, its Number attribute and the dialogue, so
        // scenes differ in content but not in the kinds of paragraph they hold.
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            body += Paragraph("Scene Heading", Text("INT. ROOM " + n + " - DAY"), " Number='" + n + "'");
            // Three runs with the bold one in the middle, so the format changes twice within a
            // single paragraph.
            body += Paragraph("Action", Text("Rain ") + Text("hard", " Style='Bold'") + Text(" on glass."));
            body += Paragraph("Character", Text("ANNA"));
            body += Paragraph("Parenthetical", Text("(softly)"));
            body += Paragraph("Dialogue", Text("It stopped " + n + "."));
            body += extra;
            body += Paragraph("Transition", Text("CUT TO:"));
        }
        return body;
    }
};

TEST_F(ParagraphBatchTest, CollectedReadingEqualsReadingParagraphByParagraph)
{
    // The name appears in the trace of a failure; the content is added after a plain scene and may
    // be empty, which leaves the scene alone to be tested.
    struct Case {
        const char* name;
        std::string content;
    };
    // Each case's paragraphs come four times after the same scene, so that
    // the later times meet paragraphs of kinds already read.
    const std::vector<Case> cases = {
        {"scenes of every element", ""},
        {"styled runs", Paragraph("Action", Text("Red", " Color='#ffff00000000'") + Text(" big", " Size='18'")
                                                + Text(" plain"))
                            + Paragraph("Action", Text("Courier", " Font='Courier Marrowquill' Style='Italic'"))
                            + Paragraph("Action", Text("again"))},
        {"empty paragraphs and runs", "<Paragraph Type='Action'/>" + Paragraph("Action", Text(""))
                                          + "<Paragraph Type='Action'/>" + Paragraph("Dialogue", Text("After."))},
        {"ending in an empty paragraph", "<Paragraph Type='Action'/>"},
        {"paragraph attributes",
         Paragraph("Action", Text("Indented"), " LeftIndent='2.54 cm' SpaceBefore='12pt'")
             + Paragraph("Action", Text("Plain again")) + Paragraph("Action", Text("Centred"), " Alignment='Center'")},
        {"scene properties",
         Paragraph("Scene Heading",
                   "<SceneProperties Title='Hall' Color='#ffff00000000'><Summary><Paragraph><Text>They meet."
                   "</Text></Paragraph></Summary><SceneArcBeats><CharacterArcBeat Name='ANNA'>doubt"
                   "</CharacterArcBeat></SceneArcBeats><SubordinateTo Type='PageGoal' Number='2.5' Order='1'/>"
                   "</SceneProperties>"
                       + Text("INT. HALL - DAY"),
                   " Number='7'")
             + Paragraph("Action", Text("Quiet."))
             + Paragraph("Scene Heading", "<SceneProperties Title='Yard'/>" + Text("EXT. YARD - DAY"))
             + Paragraph("Action", Text("Quiet."))},
        {"bookmarks and labels", Paragraph("Action", Text("Marked"), " Bookmark='here' Label='L1'")
                                     + Paragraph("Action", Text("Marked"), " Bookmark='there'")},
        {"unknown types and elements",
         Paragraph("No Such Element", Text("Odd"))
             + Paragraph("Action", "<Unknown>" + Text("nested") + "</Unknown>" + Text(" then")) + "<Unknown>"
             + Paragraph("Action", Text("inside")) + "</Unknown>" + "<Comment>no paragraph</Comment>"},
        // Text outside any paragraph, appended between collected ones.
        {"text outside paragraphs",
         Repeat(Paragraph("Dialogue", Text("Hi.")) + Paragraph("Transition", Text("CUT TO:"))
                    + Paragraph("Action", Text("After.")),
                3)
             + Paragraph("Dialogue", Text("Hi.")) + Paragraph("Transition", Text("CUT TO:"))
             + Text("loose", " Style='Bold' Size='18'") + Paragraph("Action", Text("After."))},
        {"user data between plain paragraphs",
         Paragraph("Action", Text("Some words.")
                                 + "<UserParagraphData Owner='other'><Note Offset='5'>kept</Note></UserParagraphData>")},
        {"white space and comments",
         "\n  <!-- a note -->\n  " + Paragraph("Action", "\n    " + Text("spaced") + "\n  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene stands in front of the case's content in every round, so even a case made of
        // unusual paragraphs also has ordinary ones to collect.
        const std::string once = Scenes(1) + c.content;
        // With empty content this makes 4 x 6 = 24 paragraphs, of which the last 18 repeat kinds
        // met in the first round.
        const std::string body = "<Content>" + once + once + once + once + "</Content>";
        long collected = 0;
        const Snapshot alone = ReadBody(body, false);
        // Passing the pointer asks ReadBody for the number of paragraphs collected in this reading
        // only.
        const Snapshot together = ReadBody(body, true, &collected);
        ExpectSame(alone, together);
        // If nothing were collected, both readings would take the same path and the comparison
        // above would pass without testing anything.
        EXPECT_GT(collected, 0) << "nothing was collected";
    }
}

// Collected paragraphs go in after a paragraph of another element; an empty
// one last must not take that paragraph's format from the text it went into.
TEST_F(ParagraphBatchTest, AnEmptyParagraphEndingCollectedOnesKeepsItsElement)
{
    // The expected text is what Dump gives after the last dialogue: type, colon and text of each
    // paragraph, joined by " | ". An empty paragraph shows as its type and colon alone, as in
    // "Action:".
    struct Case {
        const char* name;
        std::string last; // paragraphs read a second time, after the dialogue
        const char* expected;
    };
    const std::string action = Paragraph("Action", Text("They wait."));
    const std::vector<Case> cases = {
        {"after one of its element", action + Paragraph("Action", Text("")), "Action:They wait. | Action:"},
        {"after one of another element", action + Paragraph("Character", Text("")), "Action:They wait. | Character:"},
        {"two of them", action + Paragraph("Action", Text("")) + "<Paragraph Type='Action'/>",
         "Action:They wait. | Action: | Action:"},
        // Read alone, the empty transition has a run of its own at the end.
        {"after an empty paragraph read alone",
         Paragraph("Transition", "<Unknown/>") + action + Paragraph("Action", Text("")),
         "Transition: | Action:They wait. | Action:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dialogue = Paragraph("Dialogue", Text("Hi."));
        // The case's paragraphs come twice, each time after the same dialogue. The first round
        // lets their kinds be met; the second is the one whose dump is checked, with a dialogue as
        // the paragraph before the collected ones.
        const std::string body = "<Content>" + Paragraph("Character", Text("JOHN")) + action + dialogue + c.last
                                 + dialogue + c.last + "</Content>";
        long collected = 0;
        const Snapshot alone = ReadBody(body, false);
        const Snapshot together = ReadBody(body, true, &collected);
        ExpectSame(alone, together);
        EXPECT_GT(collected, 0) << "nothing was collected";
        // Read once more, because ReadBody keeps a snapshot but not the script that Dump needs.
        // The switch is set again so that this reading collects whatever ran before it.
        MQXMLParagraphBatch::SetEnabled(true);
        auto xml = Parse(body);
        auto script = NewScript();
        MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
        const std::string dump = Dump(*script);
        // The search from the end finds the second dialogue, and 15 is the length of "Dialogue:Hi.
        // | ", so what remains are just the paragraphs after it. Comparing the dump with a fixed
        // text also catches a mistake that both readings would share.
        EXPECT_EQ(dump.substr(dump.rfind("Dialogue:Hi. | ") + 15), c.expected);
    }
}

TEST_F(ParagraphBatchTest, EmbeddedObjectsReadTheSameBetweenCollectedParagraphs)
{
    // The embedded objects are made in a script and written out, so the body under test has the
    // form that the writer itself gives them.
    auto script = NewScript();
    std::vector<std::pair<std::string, std::string>> paragraphs = {
        {"Scene Heading", "INT. HALL - DAY"}, {"Action", "Rain."},       {"Character", "JOHN"},
        {"Dialogue", "Hi."},                  {"Character", "MARY"},     {"Dialogue", "Hello."},
        {"Action", "They wait."},             {"Scene Heading", "EXT. ROAD - NIGHT"}};
    // Twelve more paragraphs of three kinds in the second scene, which give the reader ordinary
    // text to collect between the embedded objects.
    for (int i = 0; i < 3; ++i) {
        for (const auto& p : std::vector<std::pair<std::string, std::string>>{
                 {"Action", "Cars."}, {"Character", "BOB"}, {"Dialogue", "Drive."}, {"Action", "They drive."}})
            paragraphs.push_back(p);
    }
    paragraphs.push_back({"Scene Heading", "INT. CAR - NIGHT"});
    paragraphs.push_back({"Action", "Parked."});
    Fill(*script, paragraphs);
    MQSPText& text = script->GetText();
    // Two steps from the start of the text: over the heading, then over "Rain.", to the character
    // paragraph "JOHN".
    const std::int32_t john = text.NextParagraphStart(text.NextParagraphStart(0));
    MQEmbeddedDualDialogue block(&text);
    // The block must come to stand where JOHN began; any other result means it was not made from
    // the intended paragraphs, and the test stops.
    ASSERT_EQ(block.CreateFromParagraphs(MQRangeSpec(john)), john);
    // The text has changed since it was filled in, and the heading below is looked up by its
    // index, so the list is rebuilt first. Index 2 counts from zero: HALL is 0, ROAD is 1 and CAR
    // is 2.
    script->RebuildSceneList();
    // The last scene, so that the repeated paragraphs stay in the body.
    script->GetSceneHeading(2).Omit();
    script->RebuildSceneList();
    auto xml = NewDocument();
    MQSPXMLText(*xml, text).WriteContent("Content");
    const std::string body = Body(*xml);
    // Makes sure that the body really holds both kinds of object; without them the two readings
    // would agree about plain paragraphs only. On failure the whole body is printed.
    ASSERT_NE(body.find("<DualDialogue"), std::string::npos) << body;
    ASSERT_NE(body.find("<OmittedScene"), std::string::npos) << body;

    long collected = 0;
    const Snapshot alone = ReadBody(body, false);
    const Snapshot together = ReadBody(body, true, &collected);
    ExpectSame(alone, together);
    EXPECT_GT(collected, 0);
}

// A paragraph longer than a line record can address inside one text
// block, read from a file: laid out, every caret stays inside the page
// area and lower as the text goes on, and the paragraph takes as many lines
// as the same text read paragraph by paragraph does, give or take one where
// a block ends. Paragraphs of a kind are collected, into one append batch,
// once one of the kind was read alone after another paragraph.
TEST_F(ParagraphBatchTest, AParagraphOfTwoHundredThousandLettersLaysOutInsideItsArea)
{
    const std::string letters(200000, 'x');
    struct Case {
        const char* name;
        std::string before;
        long collects; // paragraphs collected
    };
    const Case cases[] = {
        {"the first paragraph", "", 0},
        // The first is read alone, the second teaches how its kind reads:
        // the long one and the one after it are collected.
        {"after two of its kind", Paragraph("Action", Text("Before.")) + Paragraph("Action", Text("Before.")), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = "<Content>" + c.before + Paragraph("Action", Text(letters))
                                 + Paragraph("Action", Text("After.")) + "</Content>";
        // "Before." has 7 letters and a paragraph end, so two of them add 16. The long paragraph
        // has 200000 letters and its end, and "After." adds 6 with no end of its own. That makes
        // 200007 for the first case and 200023 for the second.
        const auto expectedSize = static_cast<std::int32_t>(c.before.empty() ? 0 : 2 * (7 + 1)) + 200000 + 1 + 6;
        struct Laid {
            std::int32_t lines = 0;
            std::int32_t blocks = 0;
        };
        // Reads the body one way, checks the carets and returns the counts of lines and blocks, so
        // that the same checks run for both ways of reading.
        const auto read = [&](bool collecting) {
            MQXMLParagraphBatch::SetEnabled(collecting);
            auto xml = Parse(body);
            auto script = NewScript();
            MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
            const TeMemRef record = script->GetText().GetEngineRef();
            TeGetTextHeight(record, true);
            const TeRect area = TeGetShapeBounds(TeRecordOf(record).page_area);
            const std::int32_t size = TeGetTextSize(record);
            EXPECT_EQ(size, expectedSize);
            // The lowest possible value, so the first caret passes whatever its top is.
            std::int32_t lastTop = INT32_MIN;
            // Sampling every 997th position gives 201 carets in either case, instead of one for
            // each of some 200000 letters.
            for (std::int32_t at = 0; at <= size; at += 997) {
                SCOPED_TRACE(at);
                TeRect caret{};
                TeCharRect(record, at, false, false, caret);
                EXPECT_GE(caret.left, area.left);
                EXPECT_LE(caret.left, area.right);
                // Equal tops are allowed, as two positions may share a line; a caret higher than
                // the one before it would mean that the lines had run back up the page.
                EXPECT_GE(caret.top, lastTop);
                lastTop = caret.top;
            }
            Laid laid;
            const TeDocRecord& r = TeRecordOf(record);
            laid.blocks = TeBlockCount(r.text_blocks);
            for (std::int32_t b = 0; b < laid.blocks; ++b) {
                const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
                const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
                // The line records carry no count here: the array is walked until the record whose
                // flags equal the terminator.
                for (std::int32_t i = 0; lines[i].flags != kTeLineTerminator; ++i) {
                    // Offsets in a line record count from the start of its block, so they are held
                    // against the block's length and not against the whole text.
                    EXPECT_LE(lines[i].offset, block.end - block.start);
                    // A record without the first flag adds nothing, so a line made up of several
                    // records counts once.
                    laid.lines += (lines[i].flags & kTeLineFirst) != 0 ? 1 : 0;
                }
            }
            return laid;
        };
        const long before = MQXMLParagraphBatch::GetCollectedTotal();
        const Laid collected = read(true);
        // In the first case the long paragraph is read alone and "After." is the second of its
        // kind, which leaves nothing to collect. In the second case the two "Before." paragraphs
        // take those places, so the long one and "After." are collected.
        EXPECT_EQ(MQXMLParagraphBatch::GetCollectedTotal() - before, c.collects);
        const Laid alone = read(false);
        // The division gives 3, so at least four blocks are needed: the text must really be split
        // for this test to reach the limit it is about.
        EXPECT_GT(collected.blocks, 200000 / 65536);
        // Each block end may shift the count by one line, in either reading. With four blocks in
        // each, a difference of up to eight lines would pass.
        EXPECT_LE(std::abs(collected.lines - alone.lines), collected.blocks + alone.blocks);
    }
}

TEST_F(ParagraphBatchTest, AWholeScriptDocumentOpensTheSameCollected)
{
    const std::string document = Golden("script_document.mqx");
    // Stops here if the golden document came back empty, before its bytes are given to the loader.
    ASSERT_FALSE(document.empty());
    // Opens the document the way given, then writes it out again, so that one snapshot covers both
    // reading and writing.
    const auto open = [&](bool collecting) {
        MQXMLParagraphBatch::SetEnabled(collecting);
        std::shared_ptr<MQXML> xml = MQXMLDocumentFactory::LoadAndCheck(document.data(), document.size());
        auto script = NewScript();
        MQXMLScriptSections sections(*xml, *script);
        // The structure is checked before anything is read; then come the sections before the
        // content, the content itself and the sections after it.
        sections.CheckStructure();
        sections.ReadBeforeContent();
        MQSPXMLText(*xml, script->GetText()).ReadContent("Content");
        sections.ReadAfterContent();
        // Progress is not measured for whole documents. Both snapshots get 0, so the tick
        // comparison in ExpectSame has no say here.
        Snapshot s = Take(*script, 0);
        auto out = NewDocument();
        MQXMLScriptSections written(*out, *script);
        // Writing keeps an order of its own: prepare, then the content, then the other sections.
        written.PrepareForWriting();
        MQSPXMLText(*out, script->GetText()).WriteContent("Content");
        written.Write();
        // Take has already stored the written content; adding the serialised document extends the
        // comparison to the sections around it.
        s.written += Serialise(*out);
        return s;
    };
    // C++ does not fix which of the two calls runs first. That does not matter, as each call sets
    // the switch itself and works on its own script.
    ExpectSame(open(false), open(true));
}

} // namespace

