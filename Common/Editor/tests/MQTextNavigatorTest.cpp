// The caret navigators and selection extenders over a real text: word,
// paragraph, line, page and text-end movements, the character classes they
// use, and that extenders keep the anchor.
#include "Common/Editor/MQTextNavigatorImp.h"
#include "Common/Editor/tests/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Make = std::function<std::unique_ptr<MQKeyHandler>(MQTextPane*)>;

// Returns a factory and not a handler, so that a table row can name a navigator before there is a
// pane for it. The lambda captures nothing; the pane comes in at each press.
template <class Navigator>
Make Nav()
{
    return [](MQTextPane* pane) { return std::make_unique<Navigator>(pane); };
}

class TextNavigatorTest : public EditorTest {
public:
    // The paragraphs as Action, joined by carriage returns.
    void Fill(const std::vector<std::string>& paragraphs)
    {
        NewScript();
        std::vector<std::pair<std::string, std::string>> all;
        for (const std::string& p : paragraphs)
            all.emplace_back("Action", p);
        Script(all);
    }
};

// One row of the movement table. Offsets lie between characters, and one return separates two
// paragraphs: {"ab", "cd"} has its return at 2, the second paragraph at 3 and the text end at 5.
struct Move {
    const char* name;
    std::vector<std::string> text;
    std::int32_t anchor;
    std::int32_t moving;
    std::vector<Make> presses;
    // Sorting hides which side moved: the previous paragraph extender goes from 4 back to 3 and is
    // expected as {3, 4}, with the anchor as the end.
    MQRange expected; // (anchor side, moving side) as (start, end) sorted
    // Handled does not mean moved: next word start at the end of the text stays at 5 and still
    // returns true, while previous paragraph at 0 returns false.
    bool handled;     // of the last press
};

TEST_F(TextNavigatorTest, MovementsByWordParagraphAndTextEnd)
{
    // Each escape is one Mac Roman byte, so the opening quote is at 4 and the h at 5. A hex escape
    // takes in all hex digits that follow it; h and the space are none, so both escapes end after
    // two digits.
    const std::string quoted = std::string("say \xD2hi\xD3 now");
    // In "one, two" the comma is at 3 and the t at 5: the first press stops at 3, the second
    // passes comma and space together. In "abc", "de", "f" the returns are at 3 and 6: the first
    // paragraph end press goes from 1 to 3, the second steps over that return to 6. In the row
    // that changes direction the moving side goes from 3 to 5 and then to 0, past the anchor,
    // which leaves {0, 3}.
    const std::vector<Move> cases{
        // Words.
        {"word start after the space", {"hello world"}, 2, 2, {Nav<MQNextWordStartNavigator>()}, {6, 6}, true},
        {"word end of this word", {"hello world"}, 2, 2, {Nav<MQNextWordEndNavigator>()}, {5, 5}, true},
        {"word start stops before a comma", {"one, two"}, 1, 1, {Nav<MQNextWordStartNavigator>()}, {3, 3}, true},
        {"then passes comma and space",
         {"one, two"},
         1,
         1,
         {Nav<MQNextWordStartNavigator>(), Nav<MQNextWordStartNavigator>()},
         {5, 5},
         true},
        {"an apostrophe stays inside the word", {"don't go"}, 0, 0, {Nav<MQNextWordEndNavigator>()}, {5, 5}, true},
        {"curly single quotes stay inside the word",
         {std::string("a \xD4tis\xD5 b")},
         2,
         2,
         {Nav<MQNextWordStartNavigator>()},
         {8, 8},
         true},
        {"curly double quotes are a punctuation run", {quoted}, 4, 4, {Nav<MQNextWordStartNavigator>()}, {5, 5}, true},
        {"a paragraph's carriage return steps to the next paragraph",
         {"ab", "cd"},
         2,
         2,
         {Nav<MQNextWordStartNavigator>()},
         {3, 3},
         true},
        {"at the end of the text it stays", {"ab", "cd"}, 5, 5, {Nav<MQNextWordStartNavigator>()}, {5, 5}, true},
        {"backward from a paragraph start goes one character",
         {"ab", "cd"},
         3,
         3,
         {Nav<MQPreviousWordNavigator>()},
         {2, 2},
         true},
        {"backward never crosses a paragraph start over spaces",
         {"ab", "   cd"},
         6,
         6,
         {Nav<MQPreviousWordNavigator>()},
         {3, 3},
         true},
        {"backward to the word start", {"hello world"}, 9, 9, {Nav<MQPreviousWordNavigator>()}, {6, 6}, true},
        {"backward over a punctuation run", {"hi!!! there"}, 5, 5, {Nav<MQPreviousWordNavigator>()}, {2, 2}, true},
        // Paragraphs.
        {"previous paragraph at the text start does nothing",
         {"ab", "cd"},
         0,
         0,
         {Nav<MQPreviousParagraphNavigator>()},
         {0, 0},
         false},
        {"previous paragraph from inside one", {"ab", "cd"}, 4, 4, {Nav<MQPreviousParagraphNavigator>()}, {3, 3}, true},
        {"previous paragraph from a start", {"ab", "cd"}, 3, 3, {Nav<MQPreviousParagraphNavigator>()}, {0, 0}, true},
        {"next paragraph", {"ab", "cd"}, 1, 1, {Nav<MQNextParagraphNavigator>()}, {3, 3}, true},
        {"next paragraph in the last goes to the text end",
         {"ab", "cd"},
         4,
         4,
         {Nav<MQNextParagraphNavigator>()},
         {5, 5},
         true},
        {"next paragraph end at the text end does nothing",
         {"ab", "cd"},
         5,
         5,
         {Nav<MQNextParagraphEndNavigator>()},
         {5, 5},
         false},
        {"next paragraph end twice extends over one return",
         {"abc", "de", "f"},
         1,
         1,
         {Nav<MQNextParagraphEndSelectionExtender>(), Nav<MQNextParagraphEndSelectionExtender>()},
         {1, 6},
         true},
        {"next paragraph extender takes in the return", {"ab", "cd"}, 1, 1, {Nav<MQNextParagraphSelectionExtender>()},
         {1, 3}, true},
        {"previous paragraph extender",
         {"ab", "cd"},
         4,
         4,
         {Nav<MQPreviousParagraphSelectionExtender>()},
         {3, 4},
         true},
        // Lines and text ends.
        {"line start", {"hello world"}, 7, 7, {Nav<MQLineStartNavigator>()}, {0, 0}, true},
        {"line end", {"hello", "world"}, 1, 1, {Nav<MQLineEndNavigator>()}, {5, 5}, true},
        {"text start", {"ab", "cd"}, 4, 4, {Nav<MQDocStartNavigator>()}, {0, 0}, true},
        {"text end", {"ab", "cd"}, 1, 1, {Nav<MQDocEndNavigator>()}, {5, 5}, true},
        {"extend to the text start keeps the anchor", {"ab", "cd"}, 4, 4, {Nav<MQDocStartSelectionExtender>()},
         {0, 4}, true},
        {"extend to the text end keeps the anchor", {"ab", "cd"}, 1, 1, {Nav<MQDocEndSelectionExtender>()}, {1, 5},
         true},
        // Extenders keep the anchor across directions.
        {"word end then previous word keeps the anchor",
         {"hello world"},
         3,
         3,
         {Nav<MQNextWordEndSelectionExtender>(), Nav<MQPreviousWordSelectionExtender>()},
         {0, 3},
         true},
        {"word start extender", {"hello world"}, 2, 2, {Nav<MQNextWordStartSelectionExtender>()}, {2, 6}, true},
        {"a null navigator changes nothing", {"ab"}, 1, 1, {Nav<MQNullNavigator>()}, {1, 1}, false},
    };
    for (const Move& c : cases) {
        // Puts the row's name into a failure message, since all rows share the same assertions and
        // a failed EXPECT lets the loop go on.
        SCOPED_TRACE(c.name);
        Fill(c.text);
        SelectFrom(c.anchor, c.moving);
        bool handled = false;
        // Each handler is destroyed at the end of its statement, so the anchor has to survive
        // between presses outside the handler. Only the last press's result is kept.
        for (const Make& make : c.presses)
            handled = make(display.get())->Handle();
        EXPECT_EQ(Selection().start, c.expected.start);
        EXPECT_EQ(Selection().end, c.expected.end);
        EXPECT_EQ(handled, c.handled);
    }
}

TEST_F(TextNavigatorTest, ExtendersWithoutAPaneChangeNothing)
{
    Fill({"hello world"});
    // The fixture's display holds a caret at 2, from where the word start extender with a pane
    // would extend to 6. The checks below show that a handler made without a pane leaves this one
    // alone.
    Select(2, 2);
    EXPECT_FALSE(MQNextWordStartSelectionExtender(nullptr).Handle());
    EXPECT_FALSE(MQEndOfLineSelectionExtender(nullptr, Key(MQKey::kEnd)).Handle());
    EXPECT_FALSE(MQPreviousPageNavigator(nullptr).Handle());
    EXPECT_EQ(Selection().start, 2);
    EXPECT_EQ(Selection().end, 2);
}

// A long script in a view shorter than it, so that it scrolls.
class PageNavigatorTest : public TextNavigatorTest {
public:
    void SetUp() override
    {
        TextNavigatorTest::SetUp();
        std::vector<std::string> paragraphs(200, "A line of action that stays on one line.");
        Fill(paragraphs);
        // The surface has to be in place and bound before the drawn selection below, because that
        // drawing lays the text out in this view and so gives it a range to scroll.
        display->surface = MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 1000, 300), MQPoint(0, 0)));
        display->BindPaintSurface();
        // A drawn selection lays the text out in the view, as showing it would.
        display->SetSelection(MQRangeSpec(0), true);
    }
};

TEST_F(PageNavigatorTest, PageKeysAtTheEndsOfTheScrollGoToTheEndsOfTheText)
{
    // A paragraph has 40 characters and a return, so the third begins at 82 and holds offset 100.
    // A caret at 0 afterwards has therefore gone to the text start, not just to the start of its
    // line or paragraph.
    Select(100, 100);
    // Page Up at scroll position 0.
    ASSERT_EQ(Text().GetScrollValues().y, 0);
    EXPECT_TRUE(MQPreviousPageNavigator(display.get()).Handle());
    EXPECT_EQ(Selection().start, 0);

    // Page Down at the maximum.
    Text().ScrollByUnits(0, 6);
    ASSERT_EQ(Text().GetScrollValues().y, Text().GetScrollMaxima().y);
    // Without this check a text that fits the view would pass the line above with 0 on both sides.
    ASSERT_GT(Text().GetScrollMaxima().y, 0);
    EXPECT_TRUE(MQNextPageNavigator(display.get()).Handle());
    EXPECT_EQ(Selection().start, Text().GetTextLength());
    EXPECT_EQ(Selection().end, Text().GetTextLength());
}

TEST_F(PageNavigatorTest, APageStepKeepsTheCaretInViewAndExtendersKeepTheAnchor)
{
    Select(0, 0);
    EXPECT_TRUE(MQNextPageNavigator(display.get()).Handle());
    // Where the first page step lands becomes the anchor for the extenders below; its exact value
    // depends on the layout and is not fixed here.
    const std::int32_t caret = Selection().start;
    EXPECT_GT(Text().GetScrollValues().y, 0);
    EXPECT_GT(caret, 0);
    const MQRange shown = Text().ResolveRange(MQVisibleRangeSpec());
    EXPECT_GE(caret, shown.start);
    EXPECT_LE(caret, shown.end);

    EXPECT_TRUE(MQNextPageSelectionExtender(display.get()).Handle());
    EXPECT_EQ(Selection().start, caret);
    EXPECT_GT(Selection().end, caret);
    // The first Page Up takes back the extension and the second carries the moving side on towards
    // the start, so the anchor, until now the start of the range, becomes its end.
    EXPECT_TRUE(MQPreviousPageSelectionExtender(display.get()).Handle());
    EXPECT_TRUE(MQPreviousPageSelectionExtender(display.get()).Handle());
    EXPECT_EQ(Selection().end, caret);
}

} // namespace
