// The Format Assistant's checker over a script text: each rule's finding,
// the wrap, the fixes, ignoring, switched-off rules, and the scan.
#include "Common/WritingTools/MQProofreader.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Entry = MQProofreader::Entry;

// Adds two shorthands to the script fixture: T gives the message text that a finding or a fix is
// compared with, and Caret sets an empty selection, from which the next search starts.
class ProofreaderTest : public ScriptTextTest {
protected:
    std::string T(std::int32_t entry) { return MQProofreader::EntryText(entry); }
    void Caret(std::int32_t at) { Text().SetSelectionRange(MQRangeSpec(at, at), 0); }
};

TEST_F(ProofreaderTest, TheTextsAreThereAndAllDifferent)
{
    std::set<std::string> texts;
    // Both ends count, so 506 to 519 are 14 entries. The set drops duplicates, so two entries with
    // the same text would leave it with fewer than 14.
    for (std::int32_t entry = 506; entry <= 519; ++entry) {
        EXPECT_FALSE(T(entry).empty()) << entry;
        texts.insert(T(entry));
    }
    EXPECT_EQ(texts.size(), 14u);
}

TEST_F(ProofreaderTest, EachRuleReportsItsParagraph)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> script;
        std::int32_t expected;
        // The paragraph reported, by its text.
        std::string paragraph;
    };
    // Each script opens with the faultless "Rain.", where the caret sits, so a finding has to come
    // from a later paragraph. The expected paragraph text includes its closing return, which the
    // last paragraph lacks: " Snow." stands at the end, "JOHN\r" does not. An empty paragraph text
    // means that no finding is expected.
    const Case cases[] = {
        {"one paragraph comes full circle", {{"Action", "Rain."}}, Entry::kWrapped, ""},
        {"a leading space",
         {{"Action", "Rain."}, {"Action", " Snow."}},
         Entry::kInitialSpace,
         " Snow."},
        {"a leading tab passes", {{"Action", "Rain."}, {"Action", "\tSnow."}}, Entry::kWrapped, ""},
        {"spaces only",
         {{"Action", "Rain."}, {"Action", "   "}, {"Action", "Snow."}},
         Entry::kEmptyElement,
         "   \r"},
        {"a cue without dialogue",
         {{"Action", "Rain."}, {"Character", "JOHN"}, {"Action", "Snow."}},
         Entry::kCueWithoutDialogue,
         "JOHN\r"},
        {"dialogue without a cue",
         {{"Action", "Rain."}, {"Dialogue", "Hello."}, {"Action", "Snow."}},
         Entry::kDialogueWithoutCue,
         "Hello.\r"},
        {"the same speaker twice, case and trailing spaces aside",
         {{"Action", "Rain."}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Character", "john "},
          {"Dialogue", "Again."}},
         Entry::kSameSpeakerTwice,
         "john \r"},
        {"an extension makes another cue",
         {{"Action", "Rain."}, {"Character", "JOHN"}, {"Dialogue", "Hi."}, {"Character", "JOHN (V.O.)"},
          {"Dialogue", "Again."}},
         Entry::kWrapped,
         ""},
        {"a parenthetical between",
         {{"Action", "Rain."}, {"Character", "JOHN"}, {"Parenthetical", "(softly)"}, {"Dialogue", "Hi."},
          {"Character", "JOHN"}, {"Dialogue", "Again."}},
         Entry::kSameSpeakerTwice,
         "JOHN\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one text, so what the case before left in it is deleted first.
        Text().DeleteRanges(MQRangeSpec(0, Text().GetTextLength()));
        Script(c.script);
        Caret(0);
        MQProofreader checker(&Text());
        EXPECT_EQ(checker.FindNext(), T(c.expected));
        // A case without a paragraph must end in a wrap: the message alone is not enough, the
        // checker must also say that it wrapped and that it has no error.
        if (!c.paragraph.empty()) {
            const MQRange range = checker.GetRange();
            EXPECT_EQ(Text().GetText(MQRangeSpec(range.start, range.end), false, false).str(), c.paragraph);
            EXPECT_TRUE(checker.HasError());
        } else {
            EXPECT_FALSE(checker.HasError());
            EXPECT_TRUE(checker.IsWrapped());
        }
    }
}

TEST_F(ProofreaderTest, SpacesOnlyAreALeadingSpaceWithTheEmptyRuleOffAndTheFixRemovesThem)
{
    Script({{"Action", "Rain."}, {"Action", "   "}, {"Action", "Snow."}});
    Caret(0);
    MQProofreader checker(&Text());
    // The three spaces break two rules. In the table above the empty-element rule reports them;
    // with that rule off, the leading-space rule does.
    checker.SetNoEmptyElement(false);
    EXPECT_EQ(checker.FindNext(), T(Entry::kInitialSpace));
    EXPECT_EQ(checker.GetCorrection(), T(Entry::kInitialSpaceFix));
    checker.Fix();
    // Only the spaces went. The paragraph's own return is still there, hence two returns in a row.
    EXPECT_EQ(Content(), "Rain.\r\rSnow.");
    // Now empty: with the rule on again, its fix deletes the paragraph.
    checker.SetNoEmptyElement(true);
    // Back to the top, so that the search meets the emptied paragraph again from the one before
    // it.
    Caret(0);
    EXPECT_EQ(checker.FindNext(), T(Entry::kEmptyElement));
    checker.Fix();
    EXPECT_EQ(Content(), "Rain.\rSnow.");
}

TEST_F(ProofreaderTest, IgnoringHidesOneRuleInOneParagraph)
{
    // The second and the fourth paragraph are empty.
    Script({{"Action", "Rain."}, {"Action", ""}, {"Action", "Snow."}, {"Action", ""}, {"Action", "Hail."}});
    Caret(0);
    MQProofreader checker(&Text());
    EXPECT_EQ(checker.FindNext(), T(Entry::kEmptyElement));
    // Both empty paragraphs give the same message, so only the range can tell one finding from the
    // other.
    const MQRange first = checker.GetRange();
    checker.Ignore();
    // The other empty paragraph is still found, the ignored one no more.
    EXPECT_EQ(checker.FindNext(), T(Entry::kEmptyElement));
    EXPECT_NE(checker.GetRange(), first);
    // Starting over from the top leads the search past the ignored paragraph once more. It must be
    // passed over again, which shows that the ignoring outlasts a move of the caret.
    Caret(0);
    EXPECT_EQ(checker.FindNext(), T(Entry::kEmptyElement));
    EXPECT_NE(checker.GetRange(), first);
}

TEST_F(ProofreaderTest, AFindingOfARuleSwitchedOffIsNoError)
{
    Script({{"Action", "Rain."}, {"Dialogue", "Hello."}});
    Caret(0);
    MQProofreader checker(&Text());
    EXPECT_EQ(checker.FindNext(), T(Entry::kDialogueWithoutCue));
    EXPECT_TRUE(checker.HasError());
    // A finding without a repair still has a correction text, the one of kNoFix, so HasFix is what
    // tells whether there is something to fix.
    EXPECT_EQ(checker.GetCorrection(), T(Entry::kNoFix));
    EXPECT_FALSE(checker.HasFix());
    // No new search is made after this: the finding already held has to stop counting as an error
    // as soon as its rule is off.
    checker.SetCharPrecedeDlg(false);
    EXPECT_TRUE(checker.IsCurrentRuleDisabled());
    EXPECT_FALSE(checker.HasError());
    // A dialogue first in the text is judged by the last paragraph: a cue.
    Text().DeleteRanges(MQRangeSpec(0, Text().GetTextLength()));
    // The text is treated as a ring here: the paragraph before the first one is the last, so JOHN
    // at the end serves as the cue for "Hello." at the top.
    Script({{"Dialogue", "Hello."}, {"Action", "Rain."}, {"Character", "JOHN"}});
    checker.SetCharPrecedeDlg(true);
    // Keeps JOHN from being reported for want of dialogue, so that the wrap says something about
    // the dialogue rule alone.
    checker.SetCharHaveDlg(false);
    // With the caret at the end, the search must go round to the top to reach the dialogue.
    Caret(Text().GetTextLength());
    EXPECT_EQ(checker.FindNext(), T(Entry::kWrapped));
}

TEST_F(ProofreaderTest, TheScanCountsEachFindingOnce)
{
    Script({{"Action", "Rain."}, {"Action", " Snow."}, {"Action", "Wind."}, {"Character", "JOHN"},
            {"Action", "Hail."}});
    Caret(0);
    MQProofreaderIncrementalActionTaker scan(&Text());
    // The total is measured in characters of text, although a step covers much more than one
    // character.
    EXPECT_EQ(scan.GetTotalSteps(), Text().GetTextLength());
    int progress = 0;
    int steps = 0;
    // The limit of 20 ends the loop even if the scan would go on finding for ever.
    while (scan.TakeStep(&progress) && steps < 20)
        ++steps;
    // The two are " Snow." with its leading space and JOHN, who is followed by action. TakeStep
    // returned true once for each and false on the third call.
    EXPECT_EQ(scan.GetFindingCount(), 2);
    EXPECT_EQ(steps, 2);

    Text().DeleteRanges(MQRangeSpec(0, Text().GetTextLength()));
    Script({{"Action", "Rain."}, {"Action", "Snow."}});
    Caret(0);
    MQProofreaderIncrementalActionTaker clean(&Text());
    progress = 0;
    // With nothing to find, the very first step already reports the end.
    EXPECT_FALSE(clean.TakeStep(&progress));
    EXPECT_EQ(clean.GetFindingCount(), 0);
}

} // namespace
