// Finding in a script with an element filter, and the paragraph data finder.
#include "Common/ScriptDocuments/MQDocFindReplace.h"
#include "Common/ScriptDocuments/MQParDataFinder.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Foundation/MQSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A pane over the script text that records what the finder asks of it.
class FakeDisplay : public MQFinderDisplay {
public:
    explicit FakeDisplay(MQSPText& text) : mText(text) {}
    MQTextInterface* GetTextInterface() const override { return &mText; }
    void PrepareForSelectionChange() override { log.push_back("prepare"); }
    // The selection really moves in the text, so a test can check where it went through
    // Selection() and, through the log, when it was asked for and whether with a redraw.
    void SetSelection(const MQRangeSpec& range, bool redraw) override
    {
        mText.SetSelectionRange(range, 0);
        log.push_back(redraw ? "select drawn" : "select");
    }
    void ScrollToRange(int mode, const MQRangeSpec&) override { log.push_back("scroll " + std::to_string(mode)); }

    std::vector<std::string> log;

private:
    // A reference only: the text has to outlive the display.
    MQSPText& mText;
};

class MQScriptFindTest : public ScriptTextTest {
protected:
    MQRange Selection() { return Text().SelectionRange(); }
    void Caret(std::int32_t at) { Text().SetSelection(MQRangeSpec(at), 0); }
};

TEST_F(MQScriptFindTest, AFilterPassesOverMatchesInOtherElements)
{
    // Action "John waves." 0-11, Character "JOHN" 12-16, Dialogue "Don't wave." 17-28.
    Script({{"Action", "John waves."}, {"Character", "JOHN"}, {"Dialogue", "Don't wave."}});
    struct Case {
        const char* name;
        std::vector<std::string> filter; // empty: no filter of its own
        std::int32_t found;
    };
    // The first "wave" starts at 5 in the Action, the second at 17 + 6 = 23 in the Dialogue, after
    // "Don't ". The offset found therefore tells which element the finder stopped in.
    const std::vector<Case> cases = {
        {"no filter finds the first", {}, 5},
        {"Dialogue only", {"Dialogue"}, 23},
        {"the filter ignores case", {"DIALOGUE"}, 23},
        {"Action only", {"action"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQSet filter;
        for (const std::string& name : c.filter)
            filter.Add(name);
        // The finder is given a function that yields the text and the address of the filter, or
        // null for no filter of its own. The filter is declared first and so outlives the finder.
        MQDocFindReplace find([this] { return static_cast<MQTextInterface*>(&Text()); },
                              c.filter.empty() ? nullptr : &filter);
        Caret(0);
        find.BeginSearch();
        find.RebuildExcludedElements();
        // Without a filter of its own the finder goes by the text's filter. At first that leaves
        // every element excluded, so nothing could be found. Adding two names changes the outcome
        // only after the excluded elements are rebuilt, hence the second call.
        if (c.filter.empty()) {
            // The script text's own filter holds every element it was asked about.
            EXPECT_TRUE(find.GetExcludedElements().size() == Text().GetElementVector().size());
            Text().GetTextData().GetElementFilter().Add("Action");
            Text().GetTextData().GetElementFilter().Add("Dialogue");
            find.RebuildExcludedElements();
        }
        ASSERT_TRUE(find.FindNext(MQString("wave"), false, false, false, true));
        EXPECT_EQ(Selection().start, c.found);
    }
}

TEST_F(MQScriptFindTest, TheEndOfTheScriptAsksWhetherToGoOnFromItsStart)
{
    Script({{"Action", "John waves."}, {"Character", "JOHN"}, {"Dialogue", "Don't wave."}});
    MQSet filter;
    filter.Add("Dialogue");
    MQDocFindReplace find([this] { return static_cast<MQTextInterface*>(&Text()); }, &filter);
    // Offset 25 lies inside the last "wave" (23 to 26), so no further match starts before the end
    // of the script and the question must come up.
    Caret(25);
    find.BeginSearch();
    find.RebuildExcludedElements();
    dialogs->answers = {kMQAnswerYes};
    // After the yes the search goes on from the top. It passes over the "wave" at 5, which stands
    // in an Action, and comes to the Dialogue's at 23, a match that lies before the caret it
    // started from.
    ASSERT_TRUE(find.FindNext(MQString("wave"), false, false, false, false));
    EXPECT_EQ(Selection().start, 23);
    ASSERT_EQ(dialogs->alerts.size(), 1U);
    EXPECT_EQ(dialogs->alerts[0].buttonSet, kMQButtonsYesNo);

    // The find above moved the selection to 23, so the caret goes back to 25 to reach the end of
    // the script again. The alerts add up over both searches, which is why two are expected below.
    Caret(25);
    find.BeginSearch();
    dialogs->answers = {kMQAnswerNo};
    EXPECT_FALSE(find.FindNext(MQString("wave"), false, false, false, false));
    EXPECT_EQ(dialogs->alerts.size(), 2U);
}

// Bookmarks on the third and the seventh paragraph.
class MQParDataFinderTest : public MQScriptFindTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because Script() and Text() below need its script.
        MQScriptFindTest::SetUp();
        std::vector<std::pair<std::string, std::string>> paragraphs;
        // Each paragraph is 12 characters and a return, so they start at 0, 13, 26 and so on up to
        // 91.
        for (int i = 0; i < 8; ++i)
            paragraphs.emplace_back("Action", "Paragraph " + std::to_string(i) + ".");
        Script(paragraphs);
        // A negative result from NextParagraphStart ends the loop, so starts holds one offset for
        // each paragraph, the last included.
        for (std::int32_t s = 0, i = 0; s >= 0; s = Text().NextParagraphStart(s), ++i)
            starts.push_back(s);
        // This bookmark is set three characters into its paragraph, at 29. The finder is expected
        // to list the paragraph's start, 26, and not the offset given here.
        Numbers().SetSceneNumber(MQSceneNumberMgr::kBookmark, "Midpoint", starts[2] + 3);
        Numbers().SetSceneNumber(MQSceneNumberMgr::kBookmark, "Twist", starts[6]);
    }
    MQSceneNumberMgr& Numbers() { return Text().GetSceneNumberMgr(); }
    // Gives the list as one string in the finder's own order, such as "Midpoint@26 Twist@78", so
    // one comparison covers count, names, offsets and order.
    std::string Items(const MQParDataFinder& finder)
    {
        std::string out;
        for (std::int32_t i = 0; i < finder.GetCount(); ++i)
            out += (out.empty() ? "" : " ") + finder.GetItem(i).GetName() + "@" +
                   std::to_string(finder.GetItem(i).GetOffset());
        return out;
    }
    std::vector<std::int32_t> starts;
};

TEST_F(MQParDataFinderTest, BookmarksAreListedInTextOrder)
{
    FakeDisplay display(Text());
    MQParDataFinder finder;
    finder.Find(MQSceneNumberMgr::kBookmark, &display);
    EXPECT_EQ(Items(finder), "Midpoint@" + std::to_string(starts[2]) + " Twist@" + std::to_string(starts[6]));
    // The same finder is used again: a search for another kind replaces the bookmarks it held, and
    // a null display is accepted and gives an empty list.
    finder.Find(MQSceneNumberMgr::kLabel, &display);
    EXPECT_EQ(finder.GetCount(), 0);
    finder.Find(MQSceneNumberMgr::kBookmark, nullptr);
    EXPECT_EQ(finder.GetCount(), 0);
}

TEST_F(MQParDataFinderTest, NeighbouringParagraphsAndTheLastAreEachListedOnce)
{
    // The third and seventh paragraphs already have bookmarks from the set-up. Setting B2 and B6
    // there replaces them, so eight items are expected and not ten.
    for (std::size_t i = 0; i < starts.size(); ++i)
        Numbers().SetSceneNumber(MQSceneNumberMgr::kBookmark, "B" + std::to_string(i), starts[i]);
    MQParDataFinder finder;
    finder.Find(MQSceneNumberMgr::kBookmark, Text());
    std::string expected;
    for (std::size_t i = 0; i < starts.size(); ++i)
        expected += (expected.empty() ? "" : " ") + ("B" + std::to_string(i)) + "@" + std::to_string(starts[i]);
    EXPECT_EQ(Items(finder), expected);
}

TEST_F(MQParDataFinderTest, GoingToABookmarkSelectsItsParagraph)
{
    FakeDisplay display(Text());
    MQParDataFinder finder;
    finder.Find(MQSceneNumberMgr::kBookmark, &display);
    struct Case {
        const char* name;
        std::int32_t caret;
        bool previous;
        int paragraph;
    };
    // The caret column is a paragraph index, with -1 for the end of the text. From paragraph 4 the
    // neighbours are 2 before and 6 after; past the last bookmark, going forward wraps round to 2.
    const std::vector<Case> cases = {
        {"next from the start", 0, false, 2},
        {"next from the first", 0, false, 2},
        {"next after the last wraps", -1, false, 2},
        {"previous between the two", 4, true, 2},
        {"previous after the last", -1, true, 6},
        {"next between the two", 4, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Caret(c.caret < 0 ? Text().GetTextLength() : starts[static_cast<std::size_t>(c.caret)]);
        finder.GoToNextItem(c.previous, &display);
        const std::size_t p = static_cast<std::size_t>(c.paragraph);
        // Without the paragraph's return.
        EXPECT_EQ(Selection().start, starts[p]);
        // For paragraph 6 this is 91 - 1 = 90, just before its return. Reading starts[p + 1] works
        // because no case leads to the last paragraph.
        EXPECT_EQ(Selection().end, starts[p + 1] - 1);
    }
    // The moves above were logged as well, so the log is emptied to show the steps of one jump.
    // The display is told to prepare before the selection changes and scrolls after it.
    display.log.clear();
    // The bookmark is called "Twist": names match without regard to case. A name that is not in
    // the list leaves the selection where it was.
    finder.FindByName("twist", &display);
    EXPECT_EQ(Selection().start, starts[6]);
    EXPECT_EQ(display.log, (std::vector<std::string>{"prepare", "select drawn", "scroll 1"}));
    finder.FindByName("nothing", &display);
    EXPECT_EQ(Selection().start, starts[6]);
}

TEST_F(MQParDataFinderTest, RestoreWritesTheEditedList)
{
    MQParDataFinder finder;
    finder.Find(MQSceneNumberMgr::kBookmark, Text());
    // One bookmark is taken out and one added in the finder's list alone. Restore has to carry
    // both to the text, and the second Find reads the text afresh, so the check does not rest on
    // the edited list.
    finder.GetItems().erase(finder.GetItems().begin());
    finder.GetItems().emplace_back("Ending", starts[7]);
    finder.Restore(Text());
    finder.Find(MQSceneNumberMgr::kBookmark, Text());
    EXPECT_EQ(Items(finder), "Twist@" + std::to_string(starts[6]) + " Ending@" + std::to_string(starts[7]));
}

} // namespace
