// The check of a text through its spelling manager: the next misspelling,
// the findings of a range and those the user does not want to see.
#include "Common/WritingTools/MQSpellWalker.h"

#include "Common/WritingTools/tests/WritingToolsTestSupport.h"

#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQSpellCheckDocData.h"

namespace {

// Checks a real text through the walker, which adds to the engine's findings what the engine
// cannot know: the place in the whole text, the text before a word, the options, and the
// occurrences and words the user has ignored. Each test fills the text and compares the findings
// with offsets into it. A new walker is made for every call, so whatever must last between calls
// lives outside the walker.
class MQSpellWalkerTest : public MQSpellingFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the manager is built over the text that it makes.
        MQSpellingFixture::SetUp();
        manager = std::make_unique<MQTelaTextSpellMgr>(text.get(), std::make_shared<MQIgnoreUncapPolicy>());
    }
    void TearDown() override
    {
        // The manager was given a plain pointer to the text, so it goes before the base takes its
        // things down.
        manager.reset();
        MQSpellingFixture::TearDown();
    }
    MQSpellWalker Walker() { return MQSpellWalker(*manager); }
    std::vector<MQSpellResult> All() { return Walker().CheckRange(MQDocumentRangeSpec(), 0); }
    static MQSpellResult Finding(std::int32_t kind, int start, int end) { return MQSpellResult{kind, {start, end}}; }

    std::unique_ptr<MQTelaTextSpellMgr> manager;
};

TEST_F(MQSpellWalkerTest, FindNextReportsTheWordWithoutItsMarks)
{
    Fill("Teh, cat");
    EXPECT_EQ(Walker().FindNext(MQDocumentRangeSpec(), 0), Finding(0, 0, 3));
    Fill("A cat saw teh dog.");
    EXPECT_EQ(Walker().FindNext(MQDocumentRangeSpec(), 0), Finding(0, 10, 13));
    // The range starts right behind teh, at 13, and runs to the end of the text; the fault before
    // it must not be found again.
    EXPECT_EQ(Walker().FindNext(MQRangeSpec(13, 18), 0), MQSpellResult::None());
}

TEST_F(MQSpellWalkerTest, CheckRangeGivesEachFindingItsPlaceInTheText)
{
    Fill("A dog.\rteh cat saw teh dog");
    // The second paragraph starts at 7. Within it the two words stand at 0 and 12, so the walker
    // has to add 7 to each.
    EXPECT_EQ(All(), (std::vector<MQSpellResult>{Finding(0, 7, 10), Finding(0, 19, 22)}));
}

TEST_F(MQSpellWalkerTest, LookBehindsDropWhatIsNoFault)
{
    struct Case {
        const char* text;
        std::vector<MQSpellResult> findings;
    };
    // The rows come in pairs: one finding that the look-behind drops, then one of the same kind
    // that it must keep.
    const Case cases[] = {
        // A repeat at a paragraph's start, after the return.
        {"A dog.\rThe the cat.", {}},
        {"A dog saw the the cat.", {Finding(1, 10, 13)}},
        // After an ellipsis a sentence goes on in lower case.
        {"So... then he left.", {}},
        {"He left. then he came.", {Finding(2, 9, 13)}},
    };
    for (const Case& c : cases) {
        Fill(c.text);
        EXPECT_EQ(All(), c.findings) << c.text;
    }
}

TEST_F(MQSpellWalkerTest, SwitchedOffFindingsNeverReachTheCaller)
{
    // Holds one fault of each kind: the repeat at 7, the lower-case then at 20 and the misspelling
    // at 25. With two kinds switched off only the last is left.
    Fill("He saw the the cat. then teh end.");
    SetSpellCheckOption(MQSpellCheckOption::kCheckRepeat, false);
    SetSpellCheckOption(MQSpellCheckOption::kCheckCap, false);
    EXPECT_EQ(All(), (std::vector<MQSpellResult>{Finding(0, 25, 28)}));
}

TEST_F(MQSpellWalkerTest, IgnoredOccurrencesMoveWithTypingAndDieWhenTypedInto)
{
    Fill("teh cat saw teh dog");
    // Ignores only the second teh; the first, spelled alike, is still found.
    Walker().AddIgnoredRange({12, 15});
    EXPECT_EQ(All(), (std::vector<MQSpellResult>{Finding(0, 0, 3)}));
    // Two characters go in before the ignored word, so its range moves from 12 to 15 up to 14 to
    // 17.
    text->InsertText(MQString("A "), MQRangeSpec(4));
    EXPECT_EQ(All(), (std::vector<MQSpellResult>{Finding(0, 0, 3)})) << "moved with the typing before it";
    // Typing right at the end of the range, at 17, counts as typing into it. The word is now tehh,
    // 14 to 18, and is reported again.
    text->InsertText(MQString("h"), MQRangeSpec(17));
    EXPECT_EQ(All(), (std::vector<MQSpellResult>{Finding(0, 0, 3), Finding(0, 14, 18)}));
}

TEST_F(MQSpellWalkerTest, IgnoreAllIsForThisDocumentAndLearnForEveryone)
{
    Fill("Blorft said zindle.");
    Walker().IgnoreAll(MQString("blorft"));
    // The text has Blorft with a capital; the stored form is the lower-case one, and it still
    // covers the capital.
    EXPECT_EQ(text->GetSpellCheckDocData().GetIgnoredWords(), (std::set<std::string>{"blorft"}));
    Walker().Learn(MQString("zindle"));
    EXPECT_TRUE(All().empty());
    // Another document still sees the ignored word, but not the learned one.
    EXPECT_EQ(CheckWordSpelling("Blorft", 0, 7), MQSpellResult::kMisspelled);
    EXPECT_EQ(CheckWordSpelling("zindle", 0, 7), MQSpellResult::kNoFinding);
    // A curly apostrophe is stored straight.
    Walker().IgnoreAll(MQString("o\xD5zorb"));
    EXPECT_EQ(text->GetSpellCheckDocData().GetIgnoredWords().count("o'zorb"), 1U);
}

TEST_F(MQSpellWalkerTest, WithoutAnEngineNothingIsFound)
{
    Fill("teh cat");
    // With no engine the walker must answer with no findings instead of failing, and the
    // misspelling in the text shows that it did not check.
    MQSpellCheckEngineImp::DeleteInstance();
    EXPECT_EQ(Walker().FindNext(MQDocumentRangeSpec(), 0), MQSpellResult::None());
    EXPECT_TRUE(All().empty());
    // Puts an engine back before the fixture is taken down.
    InstallEngine();
}

} // namespace
