// The cast, scene and script reports on one script built through the API:
// an opening action block with a cue of its own, a cue that is only an
// extension, bob and BOB, a speaker with two cues in one scene, a stored
// non-speaking character, a speaker also stored as non-speaking, and a
// dual dialogue. Goldens under tests/goldens; MQ_UPDATE_GOLDENS=1 rewrites.
#include "Common/Reports/MQCastReport.h"
#include "Common/Reports/MQReportFactory.h"
#include "Common/Reports/MQReports.h"
#include "Common/Reports/MQSceneReport.h"
#include "Common/Reports/MQScriptReport.h"
#include "Common/Reports/tests/ReportKindsTestSupport.h"

#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "TelaText/Common/MQHeaderMgr.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQNullPlatformDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace reportstest;

// Fixture for the three reports. Script() builds the common script, Number() gives it scene
// numbers where a test wants them, and Dump() turns an output into the text that is compared with
// a golden.
class CastSceneScriptTest : public ReportKindsTest {
protected:
    // Five headings with a block before the first one. Scene indexes passed to SceneAt count the
    // headings from 0, so the opening block has no index there, while the scene report's records
    // put it at 0 and the first heading at 1.
    std::unique_ptr<MQScript> Script()
    {
        auto script = PagedScript({
            {"Action", "Before the first heading."},
            {"Character", "(V.O.)"},
            {"Dialogue", "A voice from nowhere."},
            {"Character", "zoe"},
            {"Dialogue", "Hello?"},
            {"Scene Heading", "INT. HOUSE - DAY"},
            {"Character", "ANNA"},
            {"Dialogue", "Where is everyone?"},
            {"Character", "BEN"},
            {"Dialogue", "I forgot."},
            {"Character", "ANNA (CONT'D)"},
            {"Dialogue", "Again."},
            {"Scene Heading", "EXT. HOUSE - NIGHT"},
            {"Character", "bob (V.O.)"},
            {"Dialogue", "Nobody home."},
            {"Scene Heading", "INT. HOUSE - NIGHT"},
            {"Action", "Carl watches."},
            {"Character", "BOB"},
            {"Dialogue", "Quiet now."},
            {"Scene Heading", "INT. GARDEN - DAY"},
            {"Character", "BEN"},
            {"Dialogue", "Together!"},
            {"Character", "ANNA"},
            {"Dialogue", "Together!"},
            {"Scene Heading", "EXT. STREET - DAY"},
            {"Action", "Empty."},
        });
        // Collapsing replaces the four paragraphs with one embedded object and so moves what
        // follows; the scene list is rebuilt after it. The check is an EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        MQSPText& text = script->GetText();
        EXPECT_GE(text.CollapseDualDialogueAt(MQRangeSpec(OffsetOf(*script, "BEN\rTogether"))), 0);
        script->RebuildSceneList();
        // Index 2 is "INT. HOUSE - NIGHT", where Carl is named in the action but has no cue. The
        // stored entry is what makes him count.
        MQScriptCast(script.get()).AddNonSpeakingCharacter("CARL", SceneAt(*script, 2));
        // ANNA speaks in the first scene and is kept there as non-speaking too.
        SceneAt(*script, 0).AddCastMember("ANNA", "", false);
        // An arbitrary, recognizable selection, set last so that no earlier step disturbs it. The
        // test on giving the source back expects to find 3 to 7 again.
        text.SetSelection(MQRangeSpec(3, 7), 0);
        return script;
    }

    static void Number(MQScript& script)
    {
        // The numbers start at "1", so the five headings get 1 to 5. The check below makes sure
        // that a numbered case does not run on an unnumbered script.
        script.GetText().GetSceneNumberMgr().NumberParagraphs(3, false, "1", 0);
        ASSERT_TRUE(script.GetText().GetSceneNumberMgr().HasNumbers(0));
    }

    // The text, then each paragraph's format, then the style runs, then the
    // page header's paragraphs.
    static std::string Dump(MQTelaText& output)
    {
        // The header text hangs on the multi-page text, and the cast is to a reference: an output
        // of another kind throws std::bad_cast here instead of giving a dump without its header.
        MQTelaText& header = dynamic_cast<MQMultiPageText&>(output).GetHeaderMgr().GetHeaderText();
        return Visible(Content(output)) + "\n-- paragraphs\n" + ParagraphDump(output) + "-- runs\n" + Runs(output)
               + "\n-- header\n" + ParagraphDump(header);
    }

    // Expected titles and sort names are read from the same string table as the reports use, so
    // the tests name entries and do not repeat their wording.
    static std::string Tag(std::int32_t entry) { return MarrowquillString(entry); }
};

// ---- Cast report.

TEST_F(CastSceneScriptTest, CastRecordsCountEachCharacterOnce)
{
    auto script = Script();
    MQCastReportPrefs options;
    // The sort order is stored as the pop-up's text, not as an index. Entry 115 is first
    // appearance, the order of the expected table below.
    options.SetSortOrder(MQString(Tag(115)));
    MQRTDocument output;
    MQCastReport report(MQString("Draft.mqs"), &script->GetText(), &output.GetText(), &options);
    report.Build();
    struct Expected {
        const char* name;
        std::int32_t speeches, speaking, nonSpeaking, appearances;
    };
    // First appearance order; ZOE speaks before the first heading, "(V.O.)"
    // alone is nobody, bob and BOB are one, ANNA's CONT'D is her second
    // speech of the scene and her non-speaking entry there adds nothing,
    // the dual dialogue's cues count.
    const Expected expected[] = {
        {"ZOE", 1, 1, 0, 1}, {"ANNA", 3, 2, 0, 2}, {"BEN", 2, 2, 0, 2}, {"BOB", 2, 2, 0, 2}, {"CARL", 0, 0, 1, 1},
    };
    const auto& records = report.GetRecords();
    // An ASSERT, because the loop indexes the expected table with the record's index and would
    // read past its end if there were more records.
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(records[i].name, expected[i].name);
        EXPECT_EQ(records[i].speeches, expected[i].speeches);
        EXPECT_EQ(records[i].GetSpeakingScenes(), expected[i].speaking);
        EXPECT_EQ(records[i].GetNonSpeakingScenes(), expected[i].nonSpeaking);
        // Appearances are speaking plus non-speaking scenes. ANNA has two cues in the first scene
        // and one in the garden: 3 speeches, 2 speaking scenes and 2 appearances, her stored entry
        // adding no third.
        EXPECT_EQ(records[i].GetSceneAppearances(), expected[i].appearances);
    }
    EXPECT_EQ(*records[0].scenes.begin(), 0) << "before the first heading: the scene at 0";
}

TEST_F(CastSceneScriptTest, CastReportInEachSortOrder)
{
    // The pop-up's order: first appearance, name, most and fewest scenes,
    // most and fewest speaking scenes.
    const std::pair<std::int32_t, const char*> sorts[] = {
        {115, "ZOE ANNA BEN BOB CARL"}, {116, "ANNA BEN BOB CARL ZOE"}, {117, "ANNA BEN BOB ZOE CARL"},
        {118, "ZOE CARL ANNA BEN BOB"}, {119, "ANNA BEN BOB ZOE CARL"}, {120, "CARL ZOE ANNA BEN BOB"},
    };
    for (const auto& [entry, order] : sorts) {
        SCOPED_TRACE(entry);
        // A new script for each order, so that no run depends on what the one before it left in
        // the source.
        auto script = Script();
        MQCastReportPrefs options;
        options.SetSortOrder(MQString(Tag(entry)));
        MQRTDocument output;
        Run<MQCastReport>(*script, options, output);
        const std::string text = Content(output.GetText());
        std::vector<std::pair<std::size_t, std::string>> found;
        // A name counts where it starts a line and is followed by a tab, which is the shape of a
        // table row. Sorting the offsets then gives the names in the order in which they are
        // printed.
        for (const char* name : {"ANNA", "BEN", "BOB", "CARL", "ZOE"})
            found.emplace_back(text.find(std::string("\r") + name + "\t"), name);
        std::sort(found.begin(), found.end());
        std::string seen;
        for (const auto& [at, name] : found)
            seen += (seen.empty() ? "" : " ") + name;
        EXPECT_EQ(seen, order);
        ExpectGolden("cast-sort-" + std::to_string(entry), Dump(output.GetText()));
    }
}

TEST_F(CastSceneScriptTest, CastReportColumns)
{
    // The four flags match the four count columns. A case sets all of them, so that none relies on
    // a default or on a value left by another test.
    struct Case {
        const char* name;
        bool speaking, nonSpeaking, appearances, speeches;
    };
    const Case cases[] = {
        {"all", true, true, true, true},
        {"none", false, false, false, false},
        {"speeches", false, false, false, true},
        {"scenes", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = Script();
        MQCastReportPrefs options;
        options.SetSortOrder(MQString(Tag(115)));
        options.SetSpeakingScenes(c.speaking);
        options.SetNonSpeakingScenes(c.nonSpeaking);
        options.SetTotalSceneAppearances(c.appearances);
        options.SetTotalDialogues(c.speeches);
        MQRTDocument output;
        const std::string text = Run<MQCastReport>(*script, options, output);
        // Compared as std::string, since comparing two char pointers would compare addresses.
        if (std::string(c.name) == "none") {
            EXPECT_NE(text.find("\r\r\rZOE\t\rANNA\t\rBEN\t\rBOB\t\rCARL\t\r"), std::string::npos)
                << "the names only, each with one tab: " << Visible(text);
        }
        ExpectGolden(std::string("cast-columns-") + c.name, Dump(output.GetText()));
    }
}

// Without characters the table keeps its title and column headings and has no rows. The options
// are left alone, so this also shows that the four count columns are there by default.
TEST_F(CastSceneScriptTest, CastReportOfAnEmptyScript)
{
    auto script = PagedScript({});
    MQCastReportPrefs options;
    MQRTDocument output;
    const std::string text = Run<MQCastReport>(*script, options, output);
    // The column titles take two lines. Entries 123 to 126 are the upper halves over the four
    // counts; 127 heads the name column on the lower line, followed by 128 to 131 for the rest of
    // the count titles.
    const std::string rowOne = "\t\t" + Tag(123) + "\t" + Tag(124) + "\t" + Tag(125) + "\t" + Tag(126) + "\r";
    const std::string rowTwo =
        Tag(127) + "\t\t" + Tag(128) + "\t" + Tag(129) + "\t" + Tag(130) + "\t" + Tag(131) + "\r";
    EXPECT_EQ(text, "Draft -- " + Tag(121) + "\r\r" + rowOne + rowTwo + "\r\r");
}

TEST_F(CastSceneScriptTest, TheCastReportGivesTheSourceBackItsDualDialogue)
{
    auto script = Script();
    MQSPText& text = script->GetText();
    // Taken with the dual dialogue collapsed. Were it left expanded, the text would have another
    // length, so comparing lengths shows a source that was not put back.
    const std::int32_t length = text.GetTextLength();
    MQCastReportPrefs options;
    MQRTDocument output;
    Run<MQCastReport>(*script, options, output);
    EXPECT_EQ(text.GetTextLength(), length);
    // The search starts at 0 and writes the place it found into this variable; an empty result
    // would mean that the text holds no dual dialogue object.
    std::int32_t at = 0;
    EXPECT_FALSE(text.FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty()) << "collapsed again";
    EXPECT_EQ(text.SelectionRange(), (MQRange{3, 7}));
}

// ---- Scene report.

TEST_F(CastSceneScriptTest, SceneReportGoldens)
{
    // The number column depends on the script and not on an option: the same sort orders run with
    // and without scene numbers, and the column has to appear in the numbered cases alone.
    struct Case {
        const char* name;
        std::int32_t sort;
        bool numbered;
    };
    const Case cases[] = {
        {"script-order", 102, false}, {"heading", 103, false}, {"shortest", 104, false},
        {"longest", 105, false},      {"numbered", 102, true}, {"numbered-heading", 103, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = Script();
        if (c.numbered)
            Number(*script);
        MQSceneReportPrefs options;
        options.SetSortOrder(Tag(c.sort));
        MQRTDocument output;
        const std::string text = Run<MQSceneReport>(*script, options, output);
        // The opening block has an empty heading and so sorts before "EXT. HOUSE". Its row starts
        // with the number 0 in a numbered script and otherwise directly with the tab that follows
        // the empty heading.
        if (c.sort == 103) {
            const std::size_t opening = text.find("\r0\t");
            const std::size_t first = text.find("EXT. HOUSE");
            EXPECT_LT(c.numbered ? opening : text.find("\r\t"), first) << "the opening block first";
        }
        const std::string dump = Dump(output.GetText());
        // Comparing the search result with the flag tests both directions: the tab stop must be
        // there when the script is numbered and must be missing when it is not. The title below is
        // checked the same way.
        EXPECT_EQ(dump.find("tab1@") != std::string::npos, c.numbered) << "the number column's stop";
        EXPECT_EQ(text.find(Tag(108) + "\t") != std::string::npos, c.numbered) << "the number column's title";
        ExpectGolden(std::string("scene-") + c.name, dump);
    }
}

TEST_F(CastSceneScriptTest, SceneRecords)
{
    auto script = Script();
    MQSceneReportPrefs options;
    MQRTDocument output;
    MQSceneReport report(MQString("Draft.mqs"), &script->GetText(), &output.GetText(), &options);
    report.Build();
    const auto& records = report.GetRecords();
    ASSERT_EQ(records.size(), 6U) << "the opening block and five scenes";
    // Writes a record's characters as "NAME (speeches)", with an asterisk when highlighted, so
    // that one string comparison covers names, counts, order and highlighting.
    const auto characters = [&](std::size_t i) {
        std::string out;
        for (const MQSceneReportCharacter& c : records[i].characters)
            out += (out.empty() ? "" : ", ") + c.name + " (" + std::to_string(c.speeches) + ")"
                   + (c.highlighted ? "*" : "");
        return out;
    };
    EXPECT_EQ(records[0].number, "0");
    EXPECT_EQ(records[0].heading, "");
    EXPECT_EQ(characters(0), "zoe (1)*") << "as written; the bare extension is nobody";
    EXPECT_EQ(characters(1), "ANNA (2)*, BEN (1)*");
    EXPECT_EQ(characters(2), "BOB (1)*") << "bob counts for BOB";
    EXPECT_EQ(characters(3), "BOB (1)*, CARL (0)*") << "a stored non-speaker shows (0)";
    EXPECT_EQ(characters(4), "ANNA (1)*, BEN (1)*") << "both columns of the dual dialogue";
    EXPECT_EQ(characters(5), "");
    // Page and length depend on the layout and are taken from the record. What is tested is what
    // follows the row: an empty line and then entry 112, with no line for characters in between.
    const std::string street = "EXT. STREET - DAY\t" + records[5].page + "\t" + records[5].length + "\r";
    EXPECT_NE(Content(output.GetText()).find(street + "\r" + Tag(112)), std::string::npos)
        << "no character line after a scene without characters";
}

// With no heading at all, the whole text is the opening block. It is the one record, so it has to
// serve as both the longest and the shortest scene, although its printed length is "0".
TEST_F(CastSceneScriptTest, SceneReportWithoutHeadings)
{
    auto script = PagedScript({{"Action", "Only action."}, {"Character", "ANNA"}, {"Dialogue", "Hi."}});
    MQSceneReportPrefs options;
    MQRTDocument output;
    MQSceneReport report(MQString("Draft.mqs"), &script->GetText(), &output.GetText(), &options);
    report.Build();
    ASSERT_EQ(report.GetRecords().size(), 1U);
    const MQSceneReportRecord& only = report.GetRecords()[0];
    EXPECT_EQ(only.number, "0");
    EXPECT_EQ(only.heading, "");
    EXPECT_EQ(only.length, "0");
    EXPECT_GT(only.pages, 0.0) << "its pages are counted";
    EXPECT_EQ(report.GetLongest().number, "0");
    EXPECT_EQ(report.GetShortest().number, "0");
    ExpectGolden("scene-no-headings", Dump(output.GetText()));
}

// A and B have the same short text, C and D the same long one, and E and the opening block lie
// between them. The result for longest and shortest then depends on how a tie is decided.
TEST_F(CastSceneScriptTest, OfTwoEqualScenesTheEarlierIsLongestAndShortest)
{
    // Every heading after a paragraph, so that each has its space before;
    // one tall page.
    auto script = NewScript({
        {"Action", Words(100)},
        {"Scene Heading", "INT. A - DAY"},
        {"Action", "Same."},
        {"Scene Heading", "INT. B - DAY"},
        {"Action", "Same."},
        {"Scene Heading", "INT. C - DAY"},
        {"Action", Words(200)},
        {"Scene Heading", "INT. D - DAY"},
        {"Action", Words(200)},
        {"Scene Heading", "INT. E - DAY"},
        {"Action", Words(20)},
    });
    script->RebuildSceneList();
    MQSceneReportPrefs options;
    MQRTDocument output;
    MQSceneReport report(MQString("Draft.mqs"), &script->GetText(), &output.GetText(), &options);
    report.Build();
    const auto& records = report.GetRecords();
    // Index 0 is the opening block, so A to E are the records 1 to 5.
    ASSERT_EQ(records.size(), 6U);
    // These ASSERTs check the layout the test relies on. If A and B did not measure the same, or
    // another record were shorter or longer, the two expectations at the end would say nothing
    // about ties.
    ASSERT_EQ(records[1].pages, records[2].pages);
    ASSERT_EQ(records[3].pages, records[4].pages);
    for (const MQSceneReportRecord& r : records) {
        ASSERT_LE(records[1].pages, r.pages) << r.heading;
        ASSERT_GE(records[3].pages, r.pages) << r.heading;
    }
    EXPECT_EQ(report.GetLongest().heading, "INT. C - DAY");
    EXPECT_EQ(report.GetShortest().heading, "INT. A - DAY");
}

// The counterpart to the scripts that open with action: with a heading as first paragraph, record
// 0 is that scene and no empty block is put before it.
TEST_F(CastSceneScriptTest, NoOpeningBlockWhenTheTextStartsWithAHeading)
{
    auto script = PagedScript({{"Scene Heading", "INT. A - DAY"}, {"Action", "Same."}});
    MQSceneReportPrefs options;
    MQRTDocument output;
    MQSceneReport report(MQString("Draft.mqs"), &script->GetText(), &output.GetText(), &options);
    report.Build();
    ASSERT_EQ(report.GetRecords().size(), 1U);
    EXPECT_EQ(report.GetRecords()[0].heading, "INT. A - DAY");
}

// ---- Script report.

TEST_F(CastSceneScriptTest, ScriptReportAsText)
{
    auto script = Script();
    MQSPText& source = script->GetText();
    // One and a half lines before a speech, which has none of its own:
    // one empty paragraph.
    const std::int32_t cue = OffsetOf(*script, "Hello?");
    ASSERT_EQ(source.GetSpaceBeforeLines(MQRangeSpec(cue)), 0);
    source.SetSelection(MQRangeSpec(cue), 0);
    // One line of space is set first just to read back how large a line is in the units of the
    // paragraph format. Then one and a half times that is set: a line of 12 would give 18.
    source.SetSpaceBeforeLines(1, MQRangeSpec(cue));
    const std::int32_t line = source.GetParagraphDesc(MQRangeSpec(cue)).GetSpaceBefore();
    ASSERT_GT(line, 0);
    // This call works on the selection, which is why the selection was placed in the speech above.
    source.SetParagraphDesc(MQParagraphDesc::MakeSpaceBefore(line * 3 / 2), MQSelectionRangeSpec());
    // The line count drops the half, so the text report is expected to write one empty paragraph
    // and not two.
    ASSERT_EQ(source.GetSpaceBeforeLines(MQRangeSpec(cue)), 1);
    MQScriptReportPrefs options;
    options.SetReportFormat(MQScriptReportPrefs::kTextFormat);
    MQRTDocument output;
    const std::string text = Run<MQScriptReport>(*script, options, output);
    EXPECT_NE(text.find("Hello?"), std::string::npos);
    // The first return ends the cue and the second is the empty paragraph that stands for the
    // space before the speech.
    EXPECT_NE(text.find("ZOE\r\rHello?\r"), std::string::npos) << Visible(text);
    EXPECT_NE(text.find("BEN\rTogether!\r\rANNA\rTogether!\r"), std::string::npos) << "dual dialogue as paragraphs";
    ExpectGolden("script-text", Dump(output.GetText()));
}

TEST_F(CastSceneScriptTest, ScriptReportWithoutSomeElements)
{
    auto script = Script();
    MQScriptReportPrefs options;
    options.SetReportFormat(MQScriptReportPrefs::kTextFormat);
    const auto& all = script->GetElements().GetItems();
    // The element list names what the report leaves out, not what it prints. Dialogue and action
    // are in it here, so cues and headings remain.
    options.SetElementList(MQElementList({*FindElementByName(all, "Dialogue"), *FindElementByName(all, "Action")}));
    MQRTDocument output;
    Run<MQScriptReport>(*script, options, output);
    ExpectGolden("script-text-no-dialogue-action", Dump(output.GetText()));
}

// With the script's own element list as the exclusions no paragraph is left, and both formats have
// to come down to the title line followed by an empty one.
TEST_F(CastSceneScriptTest, ScriptReportWithEveryElementExcluded)
{
    for (const std::int32_t format : {MQScriptReportPrefs::kTextFormat, MQScriptReportPrefs::kScriptFormat}) {
        SCOPED_TRACE(format);
        auto script = Script();
        MQScriptReportPrefs options;
        options.SetReportFormat(format);
        options.SetElementList(script->GetElements());
        MQSPDocument scriptOutput;
        MQRTDocument textOutput;
        // The two texts are of different classes, so both branches are cast to the common base to
        // give the conditional one type. The document of the other format stays unused.
        MQTelaText& output = format == MQScriptReportPrefs::kTextFormat
                                 ? static_cast<MQTelaText&>(textOutput.GetText())
                                 : static_cast<MQTelaText&>(scriptOutput.GetScript().GetText());
        {
            // The report lives in its own block, so that its destructor has run before the output
            // and the script's elements are examined.
            MQScriptReport report(MQString("Draft.mqs"), &script->GetText(), &output, &options);
            report.Build();
        }
        EXPECT_EQ(Content(output), "Draft" + Tag(152) + "\r\r");
        if (format == MQScriptReportPrefs::kScriptFormat) {
            std::vector<std::string> theirs;
            std::vector<std::string> ours;
            for (const MQElement& e : script->GetElements().GetItems())
                theirs.push_back(e.GetName());
            for (const MQElement& e : scriptOutput.GetScript().GetText().GetElementVector())
                ours.push_back(e.GetName());
            // Compares the names in order. The definitions have to be carried over even though no
            // paragraph that uses them was copied.
            EXPECT_EQ(ours, theirs) << "the element definitions are copied";
        }
    }
}

TEST_F(CastSceneScriptTest, ScriptReportAsScriptKeepsElementsAndNumbers)
{
    for (const bool numbered : {false, true}) {
        SCOPED_TRACE(numbered);
        auto script = Script();
        if (numbered)
            Number(*script);
        MQScriptReportPrefs options;
        options.SetReportFormat(MQScriptReportPrefs::kScriptFormat);
        MQSPDocument output;
        MQSPText& copy = output.GetScript().GetText();
        {
            MQScriptReport report(MQString("Draft.mqs"), &script->GetText(), &copy, &options);
            report.Build();
        }
        // The scenes are read through the output script's own list, so that list is rebuilt from
        // the copied text before scenes are counted and fetched.
        output.GetScript().RebuildSceneList();
        ASSERT_EQ(output.GetScript().GetSceneCount(), 5);
        EXPECT_EQ(copy.GetSceneNumberMgr().HasNumbers(0), numbered);
        for (std::int32_t i = 0; i < 5; ++i) {
            const MQSceneRef scene = output.GetScript().GetSceneHeading(i);
            EXPECT_EQ(scene.GetHeadingText(), SceneAt(*script, i).GetHeadingText());
            // Scene i must carry the number i + 1, so "1" for the first and "5" for the last.
            // Without numbering the text must be empty.
            EXPECT_EQ(copy.GetSceneNumberMgr().GetSceneNumberText(0, scene.position),
                      numbered ? std::to_string(i + 1) : std::string());
        }
        const std::int32_t cue = OffsetOf(output.GetScript(), "bob (V.O.)");
        // OffsetOf answers with a negative value when the text is not found, so the test stops
        // before that value is used as a position.
        ASSERT_GE(cue, 0);
        EXPECT_EQ(copy.GetElementTypeAt(MQRangeSpec(cue)), 5) << "a cue stays a cue";
        std::int32_t at = 0;
        EXPECT_TRUE(copy.FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty()) << "dual dialogue as paragraphs";
        EXPECT_NE(Content(copy).find("BEN\rTogether!\rANNA\rTogether!"), std::string::npos);
        std::string elements;
        // The dump shows text and formatting but not which element a paragraph belongs to. This
        // walk adds the element names to the golden, one line per paragraph.
        for (std::int32_t at = 0; at < copy.GetTextLength();) {
            const MQRange p = copy.ResolveRange(MQParagraphRangeSpec(0, MQRangeSpec(at)));
            elements += copy.GetElementAt(MQRangeSpec(p.start)).GetName() + "\n";
            // Moves on by at least one character, so that an empty paragraph range cannot keep the
            // loop in place.
            at = std::max(p.end, at + 1);
        }
        ExpectGolden(std::string("script-script") + (numbered ? "-numbered" : ""),
                     Dump(copy) + "-- elements\n" + elements);
    }
}

// ---- Steps: the cast report reads 100 paragraphs a step and the script
// report 101 (counted in text offsets), the scene report 10 scenes (counted
// in scenes); the cast and scene reports write only at their last step.

TEST_F(CastSceneScriptTest, EachReportTakesItsStepsInItsOwnUnit)
{
    // A scene is a heading, four cues with their speeches and an action, so 10 paragraphs, and 25
    // scenes make 250. That is enough for two full steps and a shorter last one in each report.
    Paragraphs paragraphs;
    for (int scene = 0; scene < 25; ++scene) {
        paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(scene) + " - DAY"});
        for (int i = 0; i < 4; ++i) {
            paragraphs.push_back({"Character", i % 2 == 0 ? "ANNA" : "BEN"});
            paragraphs.push_back({"Dialogue", "Line."});
        }
        paragraphs.push_back({"Action", "Pause."});
    }
    ASSERT_EQ(paragraphs.size(), 250U);
    auto script = NewScript(paragraphs);
    script->RebuildSceneList();
    // A paragraph takes its text plus one for the return. "INT. ROOM 0 - DAY" has 17 characters,
    // so paragraph 1 starts at 18 and, after "ANNA", paragraph 2 at 23. The texts are plain ASCII,
    // so bytes and characters agree.
    const auto paragraphStart = [&](std::size_t index) {
        std::int32_t at = 0;
        for (std::size_t i = 0; i < index; ++i)
            at += static_cast<std::int32_t>(paragraphs[i].second.size()) + 1;
        return at;
    };
    const std::int32_t length = script->GetText().GetTextLength();
    struct Case {
        const char* name;
        std::function<std::unique_ptr<MQReportImp>(MQTelaText&)> make;
        std::vector<int> counters; // after each step
        bool writesAtTheEnd;
    };
    // The makers below capture these options by reference, so they are declared outside the loop
    // and outlive the reports that are made from them.
    MQCastReportPrefs cast;
    MQSceneReportPrefs scene;
    MQScriptReportPrefs text;
    text.SetReportFormat(MQScriptReportPrefs::kTextFormat);
    MQSPText* source = &script->GetText();
    // The last counter is the end of the text, or the number of scenes, and not a full step
    // further: 250 paragraphs leave 50 for the third step, and 25 scenes leave 5.
    const Case cases[] = {
        {"cast",
         [&](MQTelaText& out) { return std::make_unique<MQCastReport>(MQString("D"), source, &out, &cast); },
         {paragraphStart(100), paragraphStart(200), length},
         true},
        {"scene",
         [&](MQTelaText& out) { return std::make_unique<MQSceneReport>(MQString("D"), source, &out, &scene); },
         {10, 20, 25},
         true},
        {"script",
         [&](MQTelaText& out) { return std::make_unique<MQScriptReport>(MQString("D"), source, &out, &text); },
         {paragraphStart(101), paragraphStart(202), length},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQRTDocument output;
        // Made inside the loop, so that a report is destroyed and has released the shared source
        // before the next one prepares it.
        const std::unique_ptr<MQReportImp> report = c.make(output.GetText());
        int step = 0;
        std::vector<int> counters;
        bool more = true;
        // The limit of 10 keeps a report that does not finish from hanging the test; the
        // comparison of the counters then shows the failure.
        while (more && counters.size() < 10) {
            more = report->DoStep(step);
            counters.push_back(step);
            // Checked only while the report asks for more, because the step that answers false is
            // the one in which the cast and scene reports write.
            if (more && c.writesAtTheEnd) {
                EXPECT_EQ(output.GetText().GetTextLength(), 0) << "nothing written before the last step";
            }
        }
        EXPECT_EQ(counters, c.counters);
        EXPECT_GT(output.GetText().GetTextLength(), 0);
    }
}

// ---- The run: a failing report lets nothing out.

// Keeps the title the run reads.
class CastScenePlatform : public MQNullPlatformDocument {
public:
    MQString GetTitle() override { return title; }
    void SetTitle(const MQString& t) override { title = t; }
    MQString title{"Draft.mqx"};
};

// Prepares the source in the constructor and releases it in the destructor, as the statistics
// report does, so a failure halfway has something to put back.
class FailingReport : public MQReportImp {
public:
    FailingReport(MQSPText* source, MQTelaText* output, MQReportPrefs* options, const MQString& title, bool standard)
        : MQReportImp(source, output, options, title), mStandard(standard)
    {
        PrepareSource();
    }
    ~FailingReport() override { ReleaseSource(); }
    // The header is written before the throw, so the failure comes when the output already has
    // text. The two kinds of exception are separate cases because the run has to turn either one
    // into an alert.
    bool DoStep(int& step) override
    {
        WriteHeader();
        ++step;
        if (mStandard)
            throw std::runtime_error("out of paper");
        throw MQException("the report failed");
    }
    int GetStepCount() override { return 3; }

private:
    bool mStandard;
};

// Owns the documents and hands out plain pointers to them, so the test can read the output after
// the run. The factory has to outlive whatever uses those pointers.
class PlainFactory : public MQReportFactory {
public:
    NewDocument NewTextDocument() override
    {
        if (failToMake)
            throw MQException("no document");
        text = std::make_unique<MQRTDocument>(&platform);
        return {text.get(), &text->GetText()};
    }
    NewDocument NewScriptDocument() override
    {
        if (failToMake)
            throw MQException("no document");
        script = std::make_unique<MQSPDocument>(&platform);
        return {script.get(), &script->GetScript().GetText()};
    }
    // Falls back to the script document without a check, so a document must have been made before
    // this is called.
    MQTelaText& Output() const
    {
        return text ? static_cast<MQTelaText&>(text->GetText())
                    : static_cast<MQTelaText&>(script->GetScript().GetText());
    }
    bool failToMake = false;
    // Declared before the two documents, which hold its address: members are destroyed in reverse
    // order, so the platform is still there when the documents go.
    CastScenePlatform platform;
    std::unique_ptr<MQRTDocument> text;
    std::unique_ptr<MQSPDocument> script;
};

TEST_F(CastSceneScriptTest, AFailedReportShowsOneAlertAndLeavesTheSourceAsItWas)
{
    struct Case {
        const char* name;
        bool standard;
        bool failToMake;
        const char* reason;
    };
    const Case cases[] = {
        {"a report error", false, false, "the report failed"},
        {"a standard exception", true, false, "out of paper"},
        {"no document made", false, true, "no document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the maker behind the scene report command for the run. The change outlasts the
        // loop, which is why the makers are registered again at the end.
        SetReportMaker(MQReportCommands::kSceneReport,
                       [&c](const MQString& title, MQSPText* source, MQTelaText* output, MQReportPrefs* options) {
                           return std::make_shared<FailingReport>(source, output, options, title, c.standard);
                       });
        CastScenePlatform platform;
        MQSPDocument source(&platform);
        MQScript& script = source.GetScript();
        Fill(script, {{"Scene Heading", "INT. GARDEN - DAY"},
                      {"Character", "BEN"},
                      {"Dialogue", "Together!"},
                      {"Character", "ANNA"},
                      {"Dialogue", "Together!"}});
        MQSPText& text = script.GetText();
        ASSERT_GE(text.CollapseDualDialogueAt(MQRangeSpec(OffsetOf(script, "BEN"))), 0);
        // Taken after the collapse, so the comparison at the end covers the embedded dual dialogue
        // as well as the text. Selection and scroll position are recorded separately because they
        // are not part of these bytes.
        const std::string before = text.GetStoredBytes(0, text.GetTextLength());
        text.SetSelection(MQRangeSpec(2, 5), 0);
        const MQPoint scroll = text.GetScrollValues();
        PlainFactory factory;
        factory.failToMake = c.failToMake;
        MQSceneReportPrefs options;
        const std::size_t alerts = dialogs->alerts.size();
        // Starts as true, so that the false expected below can only come from RunReport.
        bool made = true;
        EXPECT_NO_THROW(made = RunReport(factory, source, MQReportCommands::kSceneReport, &options));
        EXPECT_FALSE(made);
        // The alerts add up over the cases, so the test compares with the number before the run.
        // The message is the same in the three cases; the reason is the exception's own text.
        ASSERT_EQ(dialogs->alerts.size(), alerts + 1) << "one alert";
        EXPECT_EQ(dialogs->alerts.back().message, Tag(100));
        EXPECT_EQ(dialogs->alerts.back().informative, c.reason);
        EXPECT_EQ(text.SelectionRange(), (MQRange{2, 5}));
        EXPECT_EQ(text.GetScrollValues(), scroll);
        EXPECT_EQ(text.GetStoredBytes(0, text.GetTextLength()), before) << "its dual dialogue collapsed again";
        EXPECT_FALSE(text.IsDrawingSuppressed());
    }
    RegisterReportMakers();
}

TEST_F(CastSceneScriptTest, StoredOptionsRunTheReportsWithoutADialog)
{
    // Puts the real makers in place, so that the test does not depend on which one ran before it.
    RegisterReportMakers();
    {
        // The change is made through an object that is gone before the report runs. The run can
        // know of it only from the stored preferences, which is what the cast case checks.
        MQCastReportPrefs stored;
        stored.SetTotalDialogues(false);
    }
    CastScenePlatform platform;
    MQSPDocument source(&platform);
    Fill(source.GetScript(), {{"Scene Heading", "INT. HALL - DAY"}, {"Character", "JOHN"}, {"Dialogue", "Now."}});
    source.GetScript().RebuildSceneList();
    struct Case {
        std::int32_t command;
        std::int32_t name;
        const char* body;
    };
    const Case cases[] = {
        {MQReportCommands::kCastReport, 121, "JOHN\t\t1\t0\t1\r"},
        {MQReportCommands::kSceneReport, 106, "INT. HALL - DAY\t"},
        {MQReportCommands::kScriptReport, 150, "INT. HALL - DAY\rJOHN\rNow."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        PlainFactory factory;
        const std::size_t alerts = dialogs->alerts.size();
        EXPECT_TRUE(RunReportWithStoredOptions(factory, source, c.command));
        EXPECT_EQ(dialogs->alerts.size(), alerts);
        // Needed before Output(), which reads one of the two documents. Which one it is depends on
        // the format stored for the script report.
        ASSERT_TRUE(factory.text != nullptr || factory.script != nullptr);
        const std::string text = Content(factory.Output());
        EXPECT_NE(text.find(c.body), std::string::npos) << Visible(text);
        // The source is titled "Draft.mqx"; the new document's title drops the extension and adds
        // the report's name.
        EXPECT_EQ(factory.platform.title.str(), "Draft - " + Tag(c.name)) << "the source's title and the report's name";
    }
}

} // namespace
