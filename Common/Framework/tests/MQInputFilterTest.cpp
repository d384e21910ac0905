// Input filters, input results and the input and folder functions over the
// dialog factory.
#include "MQTestDialogFactory.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Framework/MQChooseDirectoryDialog.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/NumberRangeFilter.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class MQInputFilterTest : public ::testing::Test {
protected:
    // Each test gets a freshly installed dialog factory, and the destructor removes it, so
    // recorded alerts and queued entries do not leak into the next test.
    MQInputFilterTest() : factory(MQTestDialogFactory::Install()) {}
    ~MQInputFilterTest() override { MQDialogFactory::DeleteInstance(); }

    MQTestDialogFactory& factory;
};

TEST_F(MQInputFilterTest, TheRangeIsInclusiveAndOnlyConfirmedEntriesAreChecked)
{
    NumberRangeFilter filter({1, 10});
    EXPECT_EQ(filter.GetKind(), Filter::kNumber);
    EXPECT_EQ(filter.GetMaxLength(), -1);
    struct Case {
        const char* name;
        const char* entry;
        bool accepted;
    };
    // The entry is read as a number from its start, and reading stops at the first character that
    // does not fit. "5ab" is therefore 5 and passes, while "ab" and the empty entry read as 0 and
    // fail because 0 lies below the range.
    const Case cases[] = {
        {"lowest", "1", true},    {"highest", "10", true}, {"inside", "7", true},
        {"belowLowest", "0", false}, {"aboveHighest", "11", false}, {"twelve", "12", false},
        {"emptyReadsAsZero", "", false}, {"digitsThenLetters", "5ab", true}, {"lettersOnly", "ab", false},
        {"negative", "-3", false}, {"leadingBlanks", "  9", true}, {"huge", "99999999999999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, since a refused entry is expected to leave exactly one alert.
        factory.alerts.clear();
        EXPECT_EQ(filter.Validate("", {0, 0}, c.entry, true), c.accepted);
        // While typing nothing is refused and nobody is told.
        EXPECT_TRUE(filter.Validate("", {0, 0}, c.entry, false));
        if (c.accepted) {
            EXPECT_TRUE(factory.alerts.empty());
        } else {
            // One alert for two calls: the confirmed one raised it, and the call made as if typing
            // added none.
            ASSERT_EQ(factory.alerts.size(), 1u);
            EXPECT_EQ(factory.alerts[0].message, "Please enter a value between 1 and 10.");
            EXPECT_EQ(factory.alerts[0].informative, "");
            EXPECT_EQ(factory.alerts[0].buttonSet, kMQButtonsOK);
            EXPECT_EQ(factory.alerts[0].alertStyle, MQDialogType::kWarningStyle);
        }
    }
}

TEST_F(MQInputFilterTest, TheCandidateIsTheTextWithTheRangeReplaced)
{
    // The range is a start and an end, not a start and a length: {1, 3} takes out "23" and puts
    // "x" in its place.
    EXPECT_EQ(Filter::Apply("1234", {1, 3}, "x").str(), "1x4");
    // A range with equal ends removes nothing and inserts at that point, here at the end of the
    // text.
    EXPECT_EQ(Filter::Apply("12", {2, 2}, "3").str(), "123");
    // A range past the text is clamped, not thrown out of the dialog.
    EXPECT_EQ(Filter::Apply("12", {5, 9}, "3").str(), "123");
    // An end before the start counts as an empty range at the start, so the 3 goes in after the 1.
    EXPECT_EQ(Filter::Apply("12", {1, 0}, "3").str(), "132");
    NumberRangeFilter filter({-5, 5});
    EXPECT_TRUE(filter.Validate("15", {0, 1}, "", true));  // leaves "5"
    EXPECT_FALSE(filter.Validate("1", {1, 1}, "5", true)); // leaves "15"
    // The accepted entry above raised no alert, so the first one belongs to the refused "15".
    EXPECT_EQ(factory.alerts.at(0).message, "Please enter a value between -5 and 5.");
}

TEST_F(MQInputFilterTest, ThePlainFilterAcceptsAnything)
{
    Filter filter;
    EXPECT_EQ(filter.GetKind(), Filter::kText);
    EXPECT_TRUE(filter.Validate("", {0, 0}, "", true));
    EXPECT_TRUE(filter.Validate("abc", {0, 3}, "anything at all", true));
    EXPECT_TRUE(factory.alerts.empty());
}

TEST(MQInputResultTest, TheTextReadsAsAnIntegerByAtoiRules)
{
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the blank after the sign in "- 3", which gives 0. Numbers too large for an
    // int are held at its limits, a result that atoi itself does not promise.
    const Case cases[] = {{"42ab", 42}, {"ab", 0}, {"", 0}, {"  -7", -7}, {"+8x", 8}, {"- 3", 0},
                          {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MQInputResult(MQInputResult::kConfirmed, c.text).GetInt(), c.value);
    }
}

TEST_F(MQInputFilterTest, ShowInputDialogAnswersTheEntryTheFilterAccepted)
{
    NumberRangeFilter filter({1, 10});
    // The dialog is offered these in turn: 12 is refused with an alert, then 7 is accepted and
    // becomes the result.
    factory.entries = {"12", "7"};
    const MQInputResult result = ShowInputDialog("&Scene number:", "Go To", "3", "Go", filter);
    EXPECT_EQ(result.GetButton(), MQInputResult::kConfirmed);
    EXPECT_EQ(result.GetText().str(), "7");
    EXPECT_EQ(result.GetInt(), 7);
    ASSERT_EQ(factory.alerts.size(), 1u); // for the 12
    EXPECT_EQ(factory.inputPrompts, std::vector<std::string>{"&Scene number:"});

    // From here on the factory reference must not be used. The fixture's destructor calls
    // DeleteInstance again, so that call has to work with no instance present.
    MQDialogFactory::DeleteInstance();
    const MQInputResult none = ShowInputDialog("Name:", "", "Bob", "", filter);
    // With no factory there is no dialog to show. The answer is a cancel that carries the initial
    // text, so a caller still has something to read.
    EXPECT_EQ(none.GetButton(), MQInputResult::kCancelled);
    EXPECT_EQ(none.GetText().str(), "Bob");
}

TEST_F(MQInputFilterTest, AFolderDialogThePlatformCannotMakeAnswersCancelled)
{
    // Run has to give an ordinary answer even when there is no platform dialog behind it; callers
    // then need to handle no more than a cancel.
    MQChooseDirectoryDialog dialog{MQDirectory(MQDirectorySpec()), "Backups"};
    EXPECT_EQ(dialog.Run(), MQChooseDirectoryDialogImp::kCancelled);
}

} // namespace
