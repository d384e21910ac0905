// The thesaurus over MyThes and th_en_US_v2: entries, the pane's synonyms'
// source, alternatives for a word it lacks, and the window's history.
#include "Common/WritingTools/MQThesaurusHistory.h"

#include "Common/WritingTools/tests/WritingToolsTestSupport.h"

namespace {

using MQThesaurusTest = MQSpellingFixture;

TEST_F(MQThesaurusTest, EntriesCarryThePartOfSpeechTheGlossAndTheTaggedSets)
{
    ASSERT_TRUE(IsThesaurusAvailable());
    EXPECT_EQ(GetThesaurusLanguages().count("en_US"), 1U);
    EXPECT_EQ(GetThesaurusLanguage(), "en_US") << "the stored default names no thesaurus: the first one";
    const MQThesaurusEntries happy = GetThesaurusEntries("Happy");
    ASSERT_EQ(happy.size(), 4U);
    EXPECT_EQ(happy[0].label, "adj");
    EXPECT_EQ(happy[0].gloss, "blessed");
    EXPECT_TRUE(happy[0].wordSet1.empty());
    EXPECT_EQ(happy[0].wordSet2, (std::set<std::string>{"unhappy"}));
    EXPECT_EQ(happy[0].wordSet4.count("blissful"), 1U);
    EXPECT_EQ(happy[0].wordSet5.count("glad"), 1U);
    EXPECT_EQ(happy[1].gloss, "felicitous");
    EXPECT_EQ(happy[1].wordSet1, (std::set<std::string>{"felicitous"}));
}

TEST_F(MQThesaurusTest, AWordItLacksGetsAlternatives)
{
    EXPECT_TRUE(GetThesaurusEntries("happyness").empty());
    const std::set<std::string> alternatives = GetThesaurusAlternatives("happyness");
    EXPECT_EQ(alternatives.count("happiness"), 1U);
    EXPECT_TRUE(GetThesaurusAlternatives("").empty());
}

TEST(MQThesaurusHistoryTest, EachWordOnceNewestFirstAndThePlaceholderGoes)
{
    MQThesaurusHistory history("None");
    EXPECT_TRUE(history.HoldsOnlyThePlaceholder());
    history.Add("happy");
    history.Add("good");
    history.Add("happy");
    history.Add("\r");
    EXPECT_EQ(history.GetItems(), (std::vector<std::string>{"happy", "good"}));
    history.Clear();
    EXPECT_EQ(history.GetItems(), (std::vector<std::string>{"None"}));
}

TEST(MQThesaurusClickTest, AClickPicksThePhraseBetweenCommasColonsAndLineEnds)
{
    const std::string line = "1) ADJ: felicitous\rSynonyms: glad, well-chosen, in high spirits";
    const struct {
        std::size_t caret;
        const char* phrase;
    } cases[] = {
        {line.find("glad") + 2, "glad"},             // leading blank skipped
        {line.find("glad"), "glad"},                 // caret at the word's start
        {line.find("high"), "in high spirits"},      // a phrase keeps its blanks
        {line.find("well") + 5, "well-chosen"},      // inner hyphen kept
        {line.size(), "in high spirits"},            // at the end: the last character's phrase
        {line.find("felicitous") + 3, "felicitous"}, // up to the line end
        {1, "1) ADJ"},                               // from the start of the text
        {line.find(", in"), "well-chosen"},          // a caret before a comma reads back
        {line.find(": glad"), "Synonyms"},           // a caret before a colon reads back
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectWordOnMouseDown(line, c.caret), c.phrase) << c.caret;
    EXPECT_EQ(SelectWordOnMouseDown("", 0), "");
    EXPECT_EQ(SelectWordOnMouseDown(", :", 1), "");
}

} // namespace
