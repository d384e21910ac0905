// The statistics counter and the statistics report.
#include "Common/Reports/MQStatisticsGetter.h"
#include "Common/Reports/MQStatisticsReport.h"
#include "Common/Reports/tests/ReportKindsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace reportstest;

// Runs the counter over small scripts and checks its results, then runs the whole report and
// checks its text. Count drives the counter to its end, and Find and Names read the results it
// returns. The expected numbers come from the words, cues and headings of each script, so changing
// the shared fixture's text changes expectations here and in the goldens.
class StatisticsTest : public ReportKindsTest {
protected:
    static MQStatisticsResults Count(MQScript& script, int* steps = nullptr)
    {
        // The same step variable goes into each call, as it carries the text offset where the next
        // step resumes. The results are read once DoStep has answered false.
        MQStatisticsGetter counter(&script.GetText());
        int step = 0;
        // Starts at 1 because the last call, the one that answers false, never enters the loop
        // body.
        int taken = 1;
        while (counter.DoStep(step))
            ++taken;
        if (steps != nullptr)
            *steps = taken;
        return counter.GetResults();
    }
    // The pointer leads into r, so r must outlive it; callers keep the results in a local. A name
    // that is not there gives null.
    static const MQCharacterStatistics* Find(const MQStatisticsResults& r, const std::string& name)
    {
        for (const MQCharacterStatistics& c : r.characters)
            if (c.name == name)
                return &c;
        return nullptr;
    }
    // Keeps the order of the results, so a comparison with a list checks the order as well.
    static std::vector<std::string> Names(const MQStatisticsResults& r)
    {
        std::vector<std::string> names;
        for (const MQCharacterStatistics& c : r.characters)
            names.push_back(c.name);
        return names;
    }
};

TEST_F(StatisticsTest, AnEmptyTextEndsAtOnceWithEveryCountZero)
{
    auto script = std::make_unique<MQScript>();
    script->GetText().DeleteRange(MQDocumentRangeSpec());
    MQStatisticsGetter counter(&script->GetText());
    int step = 0;
    EXPECT_FALSE(counter.DoStep(step));
    const MQStatisticsResults r = counter.GetResults();
    EXPECT_EQ(r.totalWords, 0);
    EXPECT_EQ(r.totalParagraphs, 0);
    // Both vectors run parallel to the script's elements, with a zero for each even when there is
    // nothing to count.
    const std::size_t elements = script->GetText().GetElementVector().size();
    EXPECT_EQ(r.elementParagraphs, std::vector<std::int32_t>(elements, 0));
    EXPECT_EQ(r.elementWordShares, std::vector<std::int32_t>(elements, 0));
    EXPECT_TRUE(r.characters.empty());
    EXPECT_TRUE(r.scenes.empty());
    EXPECT_TRUE(r.profanities.empty());
}

TEST_F(StatisticsTest, AStepCountsAtMostAHundredParagraphsAndEndsAtATextOffset)
{
    Paragraphs many;
    for (int i = 0; i < 250; ++i)
        many.push_back({"Action", "Line " + std::to_string(i) + "."});
    auto script = PagedScript(many);
    MQStatisticsGetter counter(&script->GetText());
    int step = 0;
    ASSERT_TRUE(counter.DoStep(step));
    // Every paragraph "Line n." with its return: the 100th ends after 100 of them.
    EXPECT_EQ(step, OffsetOf(*script, "Line 100."));
    // The call asserted above is the first. Steps of 100, 100 and 50 paragraphs make three true
    // answers: the step that reaches the end of the text still answers true.
    int steps = 1;
    while (counter.DoStep(step))
        ++steps;
    EXPECT_EQ(step, script->GetText().GetTextLength());
    EXPECT_EQ(steps, 3) << "three counting steps, then the finishing one answers false";
    EXPECT_EQ(counter.GetResults().totalParagraphs, 250);
    // Two words in each of the 250 paragraphs.
    EXPECT_EQ(counter.GetResults().totalWords, 500);
}

TEST_F(StatisticsTest, CuesCountByTheirNameWithoutExtensionAndDialogueBeforeAnyCueIsNobodys)
{
    auto script = PagedScript({{"Dialogue", "Who speaks first?"},
                               {"Scene Heading", "INT. ROOM - DAY"},
                               {"Character", "bob (V.O.)"},
                               {"Dialogue", "One two."},
                               {"Character", "BOB"},
                               {"Dialogue", "Three."}});
    const MQStatisticsResults r = Count(*script);
    // "bob (V.O.)" and "BOB" fall together under the upper-case name. Dialogue before the first
    // cue goes to an entry with an empty name.
    EXPECT_EQ(Names(r), (std::vector<std::string>{"", "BOB"}));
    ASSERT_NE(Find(r, "BOB"), nullptr);
    EXPECT_EQ(Find(r, "BOB")->cues, 2);
    EXPECT_EQ(Find(r, "BOB")->dialogueWords, 3);
    EXPECT_EQ(Find(r, "")->dialogueWords, 3);
    EXPECT_EQ(Find(r, "BOB")->partner, "") << "the same speaker twice is no partner";
    // BOB has 3 of the 6 dialogue words. The nameless 3 are part of the total, or his share would
    // be 100. The nameless entry has no cue, so both cues are BOB's.
    EXPECT_EQ(Find(r, "BOB")->dialogueShare, 50);
    EXPECT_EQ(Find(r, "BOB")->cueShare, 100);
}

TEST_F(StatisticsTest, PartnersFollowConsecutiveCuesAcrossScenes)
{
    auto script = PagedScript({{"Scene Heading", "INT. ROOM - DAY"},
                               {"Character", "ANNA"},
                               {"Dialogue", "Hi."},
                               {"Scene Heading", "EXT. ROAD - DAY"},
                               {"Character", "BEN"},
                               {"Dialogue", "Bye."},
                               {"Character", "CARL"},
                               {"Dialogue", "Wait."},
                               {"Character", "BEN"},
                               {"Dialogue", "No."}});
    const MQStatisticsResults r = Count(*script);
    // Neighbouring cues count for both speakers, so ANNA gets a partner from the cue after hers,
    // and CARL then BEN adds to the pair just as BEN then CARL does.
    EXPECT_EQ(Find(r, "ANNA")->partner, "BEN") << "across the heading, no cue between";
    // BEN follows ANNA once and meets CARL twice.
    EXPECT_EQ(Find(r, "BEN")->partner, "CARL");
    EXPECT_EQ(Find(r, "CARL")->partner, "BEN");
}

TEST_F(StatisticsTest, LongSpeechesRecordThePageOfEachParagraphPastAHundredWords)
{
    for (const int paragraphs : {1, 2, 3}) {
        SCOPED_TRACE(paragraphs);
        Paragraphs speech{{"Scene Heading", "INT. ROOM - DAY"}, {"Character", "ANNA"}};
        for (int i = 0; i < paragraphs; ++i)
            speech.push_back({"Dialogue", Words(60)});
        auto script = PagedScript(speech);
        const MQStatisticsResults r = Count(*script);
        // Words add up over the paragraphs of a speech: 60, 120, 180. The first stays within 100
        // and each later one records a page, which gives 0, 1 and 2 entries.
        EXPECT_EQ(Find(r, "ANNA")->longSpeechPages.size(), static_cast<std::size_t>(paragraphs - 1));
    }
}

TEST_F(StatisticsTest, ProfanityMatchesTheTableIgnoringCaseAndEdgePunctuation)
{
    struct Case {
        const char* word;
        const char* counted; // empty: none
    };
    // Only whole words match, so "damned" and "damns" count nothing. Punctuation is dropped at the
    // ends alone: "?Shit;" matches, while the hyphen inside "ass-hole" stays and prevents a match.
    // The result carries the table's spelling, "Damn" for "DAMN".
    const Case cases[] = {
        {"DAMN", "Damn"}, {"damn!", "Damn"}, {"damn,", "Damn"}, {"Damn.", "Damn"}, {"damned", ""},
        {"damns", ""},    {"?Shit;", "Shit"}, {"motherfucker", "Motherfucker"}, {"cocksucker", "Cocksucker"},
        {"ass-hole", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        auto script = PagedScript({{"Scene Heading", "INT. ROOM - DAY"}, {"Character", "ANNA"},
                                   {"Dialogue", std::string("Oh ") + c.word}});
        const MQStatisticsResults r = Count(*script);
        if (std::string(c.counted).empty()) {
            EXPECT_TRUE(r.profanities.empty());
            continue;
        }
        ASSERT_EQ(r.profanities.size(), 1U);
        EXPECT_EQ(r.profanities[0].word, c.counted);
        EXPECT_EQ(r.profanities[0].speakers, (std::set<std::string>{"ANNA"}));
    }
    // Pins the size of the table; adding or removing a word means changing this number too.
    EXPECT_EQ(MQStatisticsGetter::ProfanityTable().size(), 28U);
}

TEST_F(StatisticsTest, TheFixtureCountsScenesCastAndLocations)
{
    auto script = Fixture();
    const MQStatisticsResults r = Count(*script);
    // The words before the first heading are in the totals only.
    std::int32_t sceneWords = 0;
    for (const MQSceneStatistics& scene : r.scenes)
        sceneWords += scene.words;
    // The five words of "Before the first heading, damn."
    EXPECT_EQ(r.totalWords - sceneWords, 5);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"ANNA", "BEN", "BOB", "CARL"}));
    const MQCharacterStatistics& carl = *Find(r, "CARL");
    // CARL has no cue. He is known through the cast of the third scene, where the fixture enters
    // him as a non-speaking character.
    EXPECT_EQ(carl.nonSpeakingScenes, 1);
    ASSERT_EQ(carl.scenes.size(), 1U);
    EXPECT_EQ(carl.scenes[0].heading, "INT. HOUSE - NIGHT");
    // Speaking in the dual dialogue of the garden is speaking there.
    const MQCharacterStatistics& anna = *Find(r, "ANNA");
    EXPECT_EQ(anna.nonSpeakingScenes, 0);
    for (const MQCharacterSceneEntry& scene : anna.scenes)
        EXPECT_EQ(scene.count, 1) << scene.heading;
    // Pages are kept from 0 here, so 1 stands for page 2. The second paragraph takes the speech
    // from 60 to 120 words.
    EXPECT_EQ(anna.longSpeechPages, (std::vector<std::int32_t>{1})) << "the speech's second paragraph, on page 2";
    // The Action's damn counts without a speaker; Damn! is ANNA's.
    ASSERT_EQ(r.profanities.size(), 2U);
    EXPECT_EQ(r.profanities[0].word, "Damn");
    EXPECT_EQ(r.profanities[0].uses, 2);
    EXPECT_EQ(r.profanities[0].speakers, (std::set<std::string>{"ANNA"}));
    // Same location: every HOUSE scene lists the three others, never itself.
    ASSERT_EQ(r.scenes.size(), 6U);
    // The location is compared without INT or EXT and without the time of day, so INT. HOUSE - DAY
    // finds the second, third and sixth scenes, listed in script order.
    EXPECT_EQ(r.scenes[0].sameLocation,
              (std::vector<std::string>{"EXT. HOUSE - NIGHT on page 1", "INT. HOUSE - NIGHT on page 3",
                                        "INT. HOUSE - DAY on page 4"}));
    // The garden scene, the only one at its location.
    EXPECT_TRUE(r.scenes[3].sameLocation.empty());
}

TEST_F(StatisticsTest, WithoutADialogueElementEveryDialogueShareIsZero)
{
    auto script = PagedScript({{"Scene Heading", "INT. ROOM - DAY"}, {"Character", "ANNA"}, {"Dialogue", "Hi."}});
    // The script's element named "Dialogue" renamed, its paragraphs kept.
    auto elements = script->GetText().GetElementVector();
    // This vector is a copy, so the new name reaches the script only through SetItems below.
    for (MQElement& element : elements)
        if (element.GetName() == "Dialogue")
            element.SetName("Speech");
    script->GetElements().SetItems(elements);
    const MQStatisticsResults r = Count(*script);
    ASSERT_NE(Find(r, "ANNA"), nullptr);
    // Dialogue is recognised by the element's name. With none of that name there are no dialogue
    // words to divide by, and the share has to come out as 0.
    EXPECT_EQ(Find(r, "ANNA")->dialogueShare, 0);
}

// ---- The report.

TEST_F(StatisticsTest, ReportGoldensByTheirFlags)
{
    struct Case {
        const char* golden;
        bool characters;
        bool scenes;
        bool profanity;
    };
    // Each case sets all three flags, so the golden named default does not follow a change of the
    // preferences' own defaults.
    const Case cases[] = {
        {"statistics-all", true, true, true},
        {"statistics-default", true, true, false},
        {"statistics-none", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        auto script = Fixture();
        MQStatisticsReportPrefs options;
        options.SetCharacterStatistics(c.characters);
        options.SetSceneStatistics(c.scenes);
        options.SetProfanityStatistics(c.profanity);
        MQRTDocument output;
        Run<MQStatisticsReport>(*script, options, output);
        // The golden holds the paragraph dump and the output of Runs, so a change in either fails
        // the comparison.
        ExpectGolden(c.golden, ParagraphDump(output.GetText()) + "\n" + Runs(output.GetText()) + "\n");
    }
}

TEST_F(StatisticsTest, ReportLeavesOutAnEmptyProfanitySectionButKeepsEmptyHeadings)
{
    auto script = PagedScript({{"Action", Words(1200)}, {"Action", "Clean."}});
    MQStatisticsReportPrefs options;
    // Switched on so that the missing section is due to the empty list and not to the flag.
    options.SetProfanityStatistics(true);
    MQRTDocument output;
    const std::string text = Run<MQStatisticsReport>(*script, options, output);
    EXPECT_EQ(text.find("Profanity"), std::string::npos);
    EXPECT_NE(text.find("\rCharacters\r\r\r"), std::string::npos) << "the heading stays, its list empty";
    EXPECT_NE(text.find("\rScenes\r"), std::string::npos);
    // 1200 words and "Clean." make 1,201; the comma comes from the separator that SetUp installs.
    EXPECT_NE(text.find("Words: 1,201\r"), std::string::npos) << "grouped by the installed separator";
    EXPECT_NE(text.find("Scene Heading\t0\t0%\r"), std::string::npos) << "an unused element";
}

TEST_F(StatisticsTest, ReportListsAPageOnceForEachLongSpeechOnIt)
{
    // NewScript leaves out the smaller page that PagedScript sets, and both long speeches are
    // expected on page 1. It takes 101 words, one over the limit, for a single paragraph to be
    // recorded.
    auto script = NewScript({{"Scene Heading", "INT. ROOM - DAY"},
                             {"Character", "ANNA"},
                             {"Dialogue", Words(101)},
                             {"Character", "BEN"},
                             {"Dialogue", "Yes."},
                             {"Character", "ANNA"},
                             {"Dialogue", Words(101)}});
    // PagedScript does this itself; a script from NewScript needs the call before the report runs.
    script->RebuildSceneList();
    MQStatisticsReportPrefs options;
    MQRTDocument output;
    const std::string text = Run<MQStatisticsReport>(*script, options, output);
    EXPECT_NE(text.find("\rANNA\r"), std::string::npos);
    // The page is printed once for each speech and not merged. BEN's cue between them makes ANNA's
    // words two speeches.
    EXPECT_NE(text.find("Speeches of more than 100 words on pages:\r1, 1\r"), std::string::npos) << Visible(text);
    EXPECT_NE(text.find("\rBEN\r"), std::string::npos);
}

TEST_F(StatisticsTest, ScenesWithoutWordsInAScriptWithoutWordsShareZero)
{
    auto script = PagedScript({{"Scene Heading", ""}, {"Scene Heading", ""}});
    MQStatisticsReportPrefs options;
    MQRTDocument output;
    const std::string text = Run<MQStatisticsReport>(*script, options, output);
    // Both the scene's words and the script's total are 0, and the share must still print as 0%.
    EXPECT_NE(text.find("   0 words (0%)\r"), std::string::npos) << Visible(text);
}

// Translated entries are data: a stray "%", a missing or mistyped value
// gives text, never undefined behaviour.
TEST_F(StatisticsTest, BadFormatEntriesGiveText)
{
    struct Case {
        std::string entry;
        std::string expected;
    };
    // A directive that does not fit the next value stays as written and uses nothing up: in "%d
    // cues %s" the text "1,234" is left for the "%s". In "%s %s %s" the second meets the number 12
    // and stays, and so does the third, still facing 12. "%%" gives one "%", an unknown directive
    // or a lone "%" is copied, and surplus values are ignored.
    const Case cases[] = {
        {"%s cues (%d%%), %s words (%d%%)", "1,234 cues (12%), 5 words (3%)"},
        {"%d cues %s", "%d cues 1,234"},
        {"100% sure: %s", "100% sure: 1,234"},
        {"%s %s %s", "1,234 %s %s"},
        {"%n%x%", "%n%x%"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // As the report gives entry 292 its values.
        EXPECT_EQ(FormatReportText(c.entry, {FormatReportNumber(1234), std::int64_t{12}, std::string("5"),
                                             std::int64_t{3}}),
                  c.expected);
    }
}

} // namespace
