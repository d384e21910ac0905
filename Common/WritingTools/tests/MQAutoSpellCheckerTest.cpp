// Check-as-you-type over a text object, one step at a time as the timer
// would run them.
#include "Common/WritingTools/MQAutoSpellChecker.h"

#include "Common/WritingTools/MQSpellWalker.h"
#include "Common/WritingTools/tests/WritingToolsTestSupport.h"

#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQTextAttributeAccess.h"

namespace {

// Builds the spelling manager over the fixture's text but leaves the checker to Start, so a test
// can fill the text first. Nothing runs on a timer here: marks are read after a Step.
class MQAutoSpellCheckerTest : public MQSpellingFixture {
protected:
    void SetUp() override
    {
        MQSpellingFixture::SetUp();
        manager = std::make_shared<MQTelaTextSpellMgr>(text.get(), std::make_shared<MQIgnoreUncapPolicy>());
    }
    void TearDown() override
    {
        // The checker and the manager were built on a plain pointer to the text, so both let go
        // before the base fixture cleans up.
        checker.reset();
        manager.reset();
        MQSpellingFixture::TearDown();
    }
    void Start() { checker = std::make_unique<MQAutoSpellChecker>(text.get(), manager); }
    void Step() { checker->ProcessStep(checker->GetStepSize()); }
    // The adornment over the range when it is the same over all of it, else 1.
    std::int32_t Mark(int start, int end)
    {
        // An expected 0 therefore also demands that the whole range reads alike: one marked word
        // within it gives a mixed reading, which comes back as 1.
        const auto reading = MQTextAttributeAccess(*text).GetAdornmentStyle(MQRangeSpec(start, end));
        return reading.consistent ? reading.value : 1;
    }
    void Type(const std::string& bytes)
    {
        // The caret is moved behind the inserted bytes so that the next call goes on from there:
        // "A teh" typed at 0 leaves it at 5, and the space that follows lands at 5.
        const std::int32_t at = Selection().start;
        text->InsertText(MQString(bytes), MQRangeSpec(at));
        text->SetSelectionRange(MQRangeSpec(at + static_cast<std::int32_t>(bytes.size())), 0);
    }

    std::shared_ptr<MQTelaTextSpellMgr> manager;
    std::unique_ptr<MQAutoSpellChecker> checker;
};

TEST_F(MQAutoSpellCheckerTest, TheWordBeingTypedIsMarkedOnceTheCaretLeavesIt)
{
    Start();
    Type("A teh");
    Step();
    EXPECT_EQ(Mark(2, 5), 0) << "the caret is at its end";
    EXPECT_FALSE(checker->HasWork()) << "the word being typed alone is no work";
    Type(" ");
    Step();
    EXPECT_EQ(Mark(2, 5), kMisspellingAdornment);
    EXPECT_EQ(Mark(0, 2), 0);
}

TEST_F(MQAutoSpellCheckerTest, SwitchingAutoCheckOffClearsEveryMark)
{
    Fill("teh cat saw teh dog.");
    Start();
    Step();
    EXPECT_EQ(Mark(0, 3), kMisspellingAdornment);
    EXPECT_EQ(Mark(12, 15), kMisspellingAdornment);
    SetSpellCheckOption(MQSpellCheckOption::kAutoCheck, false);
    Step();
    // The range 0 to 20 is the whole text, so both words must have lost their marks.
    EXPECT_EQ(Mark(0, 20), 0);
    SetSpellCheckOption(MQSpellCheckOption::kAutoCheck, true);
    Step();
    EXPECT_EQ(Mark(12, 15), kMisspellingAdornment);
}

TEST_F(MQAutoSpellCheckerTest, IgnoringOneOccurrenceLeavesTheOther)
{
    Fill("One teh cat saw teh dog.");
    Start();
    Step();
    // Offsets 16 to 19 are the second "teh"; the first, at 4 to 7, must keep its mark.
    checker->IgnoreRange(MQRange{16, 19});
    Step();
    EXPECT_EQ(Mark(16, 19), 0);
    EXPECT_EQ(Mark(4, 7), kMisspellingAdornment);
    // Given the first occurrence only, yet no mark may be left in all 24 characters.
    checker->IgnoreAllInRange(MQRange{4, 7});
    Step();
    EXPECT_EQ(Mark(0, 24), 0);
}

TEST_F(MQAutoSpellCheckerTest, ALanguageChangeChecksTheWholeTextAgain)
{
    Fill("One teh cat.");
    Start();
    Step();
    EXPECT_FALSE(checker->HasWork());
    SetSpellingLanguage("en_GB");
    // No text was edited and no step was run in between: the change of language alone brings the
    // work back.
    EXPECT_TRUE(checker->HasWork());
    Step();
    EXPECT_EQ(Mark(4, 7), 0) << "no en_GB dictionary here: nothing is marked";
    SetSpellingLanguage("en");
    Step();
    EXPECT_EQ(Mark(4, 7), kMisspellingAdornment);
}

TEST_F(MQAutoSpellCheckerTest, AnotherCheckersWalkerReachesOnlyItsOwnChecker)
{
    Fill("A cat.");
    Start();
    Step();
    EXPECT_EQ(manager->GetAdopted(), 0);
    EXPECT_FALSE(checker->HasWork());
    // The dialog's walker belongs to no checker: every checker hears it.
    MQTelaTextSpellMgr dialogs(text.get(), std::make_shared<MQIgnoreUncapPolicy>());
    dialogs.InvalidateRange(MQDocumentRangeSpec(), true);
    EXPECT_TRUE(checker->HasWork());
    // Uses up the work just heard of, so that the later check for no work can only fail through
    // the other walker.
    Step();
    // A walker adopted by another checker is not heard.
    auto other = std::make_shared<MQTelaTextSpellMgr>(text.get(), std::make_shared<MQIgnoreUncapPolicy>());
    MQAutoSpellChecker second(text.get(), other);
    // The second checker runs first, so that the work it reports at the end comes from the
    // invalidation.
    second.ProcessStep(600);
    other->InvalidateRange(MQDocumentRangeSpec(), true);
    EXPECT_FALSE(checker->HasWork());
    EXPECT_TRUE(second.HasWork());
}

} // namespace
