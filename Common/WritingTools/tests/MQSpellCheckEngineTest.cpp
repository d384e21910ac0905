// The spelling engine over Hunspell: options and their stored form,
// languages, words and guesses, ignored and learned words, and the findings
// of one paragraph's text.
#include "Common/WritingTools/tests/WritingToolsTestSupport.h"

#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPreference.h"

#include <sys/stat.h>

namespace {

using MQSpellCheckEngineTest = MQSpellingFixture;

// Drives the spelling engine through the free functions that the program calls, and reaches for
// the engine object itself only to load a stored block or to ask about ignored words. The fixture
// supplies an engine with its own folders, and InstallEngine replaces it with a fresh one, so that
// what outlives the change must have been stored. Findings are compared as a kind with a start and
// an end offset into the checked text, the end lying one past the last letter.
std::vector<MQSpellResult> Check(const std::string& text)
{
    return CheckTextSpelling(text, 0, 0);
}

// The kinds are written as bare numbers in the tests below: 0 is a misspelling, 1 a repeated word
// and 2 a sentence that starts in lower case.
MQSpellResult Finding(std::int32_t kind, int start, int end)
{
    return MQSpellResult{kind, {start, end}};
}

TEST_F(MQSpellCheckEngineTest, OptionsStartTrueAndAreStoredOnEveryChange)
{
    for (MQSpellCheckOption option :
         {MQSpellCheckOption::kAutoCheck, MQSpellCheckOption::kCheckRepeat, MQSpellCheckOption::kCheckCap})
        EXPECT_TRUE(GetSpellCheckOption(option));

    // Counts from here on, so the expected numbers cover only the two changes below.
    MQNotificationCount changed(kSpellingOptionsChanged);
    SetSpellCheckOption(MQSpellCheckOption::kCheckCap, true);
    EXPECT_EQ(changed.count, 1) << "the same value still tells the checkers";
    SetSpellCheckOption(MQSpellCheckOption::kCheckRepeat, false);
    EXPECT_EQ(changed.count, 2);

    // Stored at once: the stored block is the empty string, then checkCap,
    // checkRepeat and autoCheck, a byte each.
    std::string stored;
    MQPreference().GetData(MQString(kSpellingOptionsKey), stored);
    // The three bytes read checkCap on, checkRepeat off, autoCheck on. The length is given because
    // the middle byte is zero, where a plain C string would end. Only the tail is compared, so the
    // bytes that the leading string takes up do not matter.
    EXPECT_EQ(stored.substr(stored.size() - 3), std::string("\x01\x00\x01", 3));

    // A new engine (the next launch) reads them back.
    InstallEngine();
    EXPECT_FALSE(GetSpellCheckOption(MQSpellCheckOption::kCheckRepeat));
    EXPECT_TRUE(GetSpellCheckOption(MQSpellCheckOption::kCheckCap));
}

TEST_F(MQSpellCheckEngineTest, AStoredBlockWithANameStillLoads)
{
    MQMemObject memory;
    {
        // The inner block ends the output stream before the input stream opens on the same memory.
        MQOStream out(memory);
        out.WriteString("legacy");
        // In stored order: checkCap 0, checkRepeat 1, autoCheck 7. A non-empty string before them
        // must be read past, or the three bytes would be taken from the wrong place.
        out << static_cast<char>(0) << static_cast<char>(1) << static_cast<char>(7);
    }
    MQSpellCheckEngineImp& engine = Engine();
    MQIStream in(memory);
    engine.Read(in);
    EXPECT_FALSE(engine.GetOption(MQSpellCheckOption::kCheckCap));
    EXPECT_TRUE(engine.GetOption(MQSpellCheckOption::kCheckRepeat));
    EXPECT_TRUE(engine.GetOption(MQSpellCheckOption::kAutoCheck)) << "any byte but 0 is true";
}

TEST_F(MQSpellCheckEngineTest, TheSameLanguageRestartsNothing)
{
    MQNotificationCount changed(kSpellingOptionsChanged);
    // Unlike an option, a language set to its present value sends no notification.
    SetSpellingLanguage(GetSpellingLanguage());
    EXPECT_EQ(changed.count, 0);
    // The language is taken over and announced even though no dictionary for it is found; only the
    // engine's availability tells the difference. Going back to en makes it available again.
    SetSpellingLanguage("en_GB");
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(GetSpellingLanguage(), "en_GB");
    EXPECT_FALSE(IsSpellCheckEngineAvailable()) << "no en_GB dictionary is installed here";
    SetSpellingLanguage("en");
    EXPECT_TRUE(IsSpellCheckEngineAvailable());
}

TEST_F(MQSpellCheckEngineTest, OnlyInstalledLanguagesAreOffered)
{
    EXPECT_EQ(GetSpellCheckLanguages(), (std::vector<std::string>{"en"}));
    std::filesystem::create_directories(DictionaryFolder());
    // The copies hold English words, which does not matter here: a language is offered by the
    // names of its files, fr_FR giving fr. No new engine is installed, so the folders are looked
    // at again on the second call.
    std::filesystem::copy_file("/usr/share/hunspell/en_US.aff", DictionaryFolder() / "fr_FR.aff");
    std::filesystem::copy_file("/usr/share/hunspell/en_US.dic", DictionaryFolder() / "fr_FR.dic");
    EXPECT_EQ(GetSpellCheckLanguages(), (std::vector<std::string>{"en", "fr"}));
}

TEST_F(MQSpellCheckEngineTest, WordsAndGuessesFollowTheDictionary)
{
    struct Case {
        const char* word;
        std::int32_t kind;
    };
    // Case counts where the dictionary has a capital, so monday is wrong and Monday right. A
    // period or comma at the end of a word is no fault, nor is a time in digits.
    const Case cases[] = {
        {"the", MQSpellResult::kNoFinding},  {"teh", MQSpellResult::kMisspelled},
        {"monday", MQSpellResult::kMisspelled}, {"Monday", MQSpellResult::kNoFinding},
        {"etc.", MQSpellResult::kNoFinding}, {"don't", MQSpellResult::kNoFinding},
        // A curly apostrophe is checked as a straight one.
        {"don\xD5t", MQSpellResult::kNoFinding}, {"cat,", MQSpellResult::kNoFinding},
        {"1:30", MQSpellResult::kNoFinding},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckWordSpelling(c.word, 0, 0), c.kind) << c.word;

    const std::vector<std::string> guesses = GetSpellingGuesses("teh", 0);
    // The exact number depends on the installed dictionary and the Hunspell library, so it may
    // change with either of them.
    ASSERT_EQ(guesses.size(), 13U);
    EXPECT_EQ(guesses.front(), "the");
    EXPECT_EQ(GetSpellingGuesses("monday", 0).front(), "Monday");
}

TEST_F(MQSpellCheckEngineTest, IgnoringStripsMarksAndKeepsToItsDocument)
{
    // The words are stored without the marks at their ends: dont. becomes dont and 'tisk becomes
    // tisk. A lone apostrophe leaves nothing to store, yet the call still returns true.
    EXPECT_TRUE(IgnoreWordInSpellDocument("dont.", 1));
    EXPECT_TRUE(IgnoreWordInSpellDocument("'tisk", 1));
    EXPECT_TRUE(IgnoreWordInSpellDocument("'", 1));
    EXPECT_TRUE(Engine().IsWordIgnored("dont", 1));
    EXPECT_TRUE(Engine().IsWordIgnored("DONT", 1)) << "case does not matter";
    EXPECT_TRUE(Engine().IsWordIgnored("tisk", 1));
    EXPECT_FALSE(Engine().IsWordIgnored("'", 1));
    EXPECT_FALSE(Engine().IsWordIgnored("dont", 2)) << "another document";
    EXPECT_EQ(CheckWordSpelling("dont", 0, 1), MQSpellResult::kNoFinding);
    EXPECT_EQ(CheckWordSpelling("dont", 0, 2), MQSpellResult::kMisspelled);
    // Clearing takes the tag of one document, here the one the words were ignored for.
    ClearIgnoredWords(1);
    EXPECT_FALSE(Engine().IsWordIgnored("dont", 1));
}

TEST_F(MQSpellCheckEngineTest, LearnedWordsSurviveARestartAndIgnoredOnesDoNot)
{
    ASSERT_TRUE(HasUserWordList());
    // Ignored for document 0, the same one that is asked about after the restart, so only the
    // restart can explain that the word is a fault again.
    IgnoreWordInSpellDocument("zorbleck", 0);
    GetUserDictionary()->AddWord("quillfeather");
    GetUserDictionary()->AddWord("Aardquill");
    // Added twice on purpose: the file must hold it once, and Aardquill, added later, must stand
    // first.
    GetUserDictionary()->AddWord("quillfeather");
    const std::filesystem::path file = UserFolder() / "en" / "User Dictionary.mqdct";
    // The file is read with no call to save in between, so adding a word must write it at once.
    EXPECT_EQ(ReadFile(file), "Aardquill\nquillfeather\n");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the bits for the kind of file. What is left lets only the owner read and
    // write the word list.
    EXPECT_EQ(info.st_mode & 0777, 0600U);

    // Stands for the next launch: the learned words must now come from the file.
    InstallEngine();
    EXPECT_EQ(CheckWordSpelling("quillfeather", 0, 0), MQSpellResult::kNoFinding);
    EXPECT_EQ(CheckWordSpelling("Quillfeather", 0, 0), MQSpellResult::kNoFinding) << "at a sentence start";
    EXPECT_EQ(CheckWordSpelling("zorbleck", 0, 0), MQSpellResult::kMisspelled);
    EXPECT_EQ(GetUserDictionary()->GetWords(), (std::vector<std::string>{"Aardquill", "quillfeather"}));
    EXPECT_TRUE(GetUserDictionary()->RemoveWord("Aardquill"));
    EXPECT_EQ(ReadFile(file), "quillfeather\n");
}

TEST_F(MQSpellCheckEngineTest, EveryMisspellingKeepsItsOwnPlace)
{
    // The second teh starts at 12, after three words and their spaces. Looking each word up from
    // the start of the text would give 0 twice.
    EXPECT_EQ(Check("teh cat saw teh dog"),
              (std::vector<MQSpellResult>{Finding(0, 0, 3), Finding(0, 12, 15)}));
    // "ot" is no misspelling found inside "not".
    EXPECT_EQ(Check("He is not ot."), (std::vector<MQSpellResult>{Finding(0, 10, 12)}));
    EXPECT_TRUE(Check(" \t \t").empty());
}

TEST_F(MQSpellCheckEngineTest, RepeatedWordsAndLowerCaseSentenceStarts)
{
    struct Case {
        const char* text;
        std::vector<MQSpellResult> findings;
    };
    // A repeat is reported at the first word of the pair, whatever the case and the white space
    // between: in the second row that is 8 to 11. A period between the two words ends the pair.
    // Lower case counts at the start of the text and after a period or question mark.
    const Case cases[] = {
        {"The the cat sat.", {Finding(1, 0, 3)}},
        {"She saw the  \tthe cat.", {Finding(1, 8, 11)}},
        {"She said no. No one came.", {}},
        {"she turns. he waits.", {Finding(2, 0, 3), Finding(2, 11, 13)}},
        // The bracket and the ellipsis are for the walker's look-behind.
        {"He waits. (then goes)", {Finding(2, 11, 15)}},
        {"so... then", {Finding(2, 0, 2), Finding(2, 6, 10)}},
        {"Is it? yes.", {Finding(2, 7, 10)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.text), c.findings) << c.text;
}

} // namespace
