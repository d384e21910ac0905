// Bookmarks of a script pane: going to them, their suggested names and
// adding one; selecting the current scene.
#include "ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQScriptPaneCommandHandler.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Framework/MQUserLiason.h"

namespace {

class BeepCounter : public MQUserLiason {
public:
    void Beep(int) override { ++beeps; }
    void ShowPrompt(const MQString&, const MQGenericPoint<int>&) override {}
    void RemovePrompt() override {}
    int beeps = 0;
};

class BookmarksTest : public ScriptTextTest {
protected:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        auto owned = std::make_unique<BeepCounter>();
        liaison = owned.get();
        MQUserLiason::SetInstance(std::move(owned));
        // Paragraph starts 0, 17, 33, 38, 56 and 74; the text ends at 79.
        Script({{"Scene Heading", "INT. HOUSE - DAY"},
                {"Action", "The door opens."},
                {"Character", "MARA"},
                {"Dialogue", "Who left it open?"},
                {"Scene Heading", "EXT. YARD - NIGHT"},
                {"Action", "Rain."}});
        Mark(17, "door");
        Mark(38, "question");
        Mark(74, "rain");
    }
    void TearDown() override
    {
        ScriptTextTest::TearDown();
        MQUserLiason::DeleteInstance();
    }
    void Mark(std::int32_t paragraph, const std::string& name)
    {
        Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kBookmark, name, paragraph);
    }
    MQRange Selection() { return Text().ResolveRange(SelectionSpec); }
    void Select(std::int32_t start, std::int32_t end) { Text().SetSelection(MQRangeSpec(start, end), 0); }

    BeepCounter* liaison = nullptr;
};

TEST_F(BookmarksTest, GoingToBookmarksMovesOnFromTheOneJustReached)
{
    MQScriptPaneCommandHandler handler(Text());
    Select(0, 0);
    struct Step {
        const char* name;
        std::int32_t command; // or -1 - n: GoToBookmark(n)
        MQRange selection;
        int beeps;
    };
    const Step steps[] = {
        {"nextFromTheStart", MQScriptPaneCommandHandler::kNextBookmark, {17, 32}, 0},
        {"nextAfterAGoTo", MQScriptPaneCommandHandler::kNextBookmark, {38, 55}, 0},
        {"nextAgain", MQScriptPaneCommandHandler::kNextBookmark, {74, 79}, 0},
        {"noneAfterTheLast", MQScriptPaneCommandHandler::kNextBookmark, {74, 79}, 1},
        {"previous", MQScriptPaneCommandHandler::kPreviousBookmark, {38, 55}, 1},
        {"goToTheFirst", -1, {17, 32}, 1},
        {"goToTheThird", -3, {74, 79}, 1},
        {"goToAFourthThatIsNot", -4, {74, 79}, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.command >= 0)
            EXPECT_TRUE(handler.DoCommand(s.command));
        else
            handler.GoToBookmark(-1 - s.command);
        EXPECT_EQ(Selection(), s.selection);
        EXPECT_EQ(liaison->beeps, s.beeps);
    }
    // Inside a bookmarked paragraph the next command selects it.
    Select(45, 45);
    handler.NextBookmark();
    EXPECT_EQ(Selection(), MQRange(38, 55));
    // Nothing before the first paragraph.
    Select(3, 3);
    handler.PreviousBookmark();
    EXPECT_EQ(liaison->beeps, 3);
    EXPECT_FALSE(handler.DoCommand(9999));
}

TEST_F(BookmarksTest, SuggestedNamesCutAfterASentenceOrAtABlank)
{
    struct Case {
        const char* name;
        const char* paragraph;
        const char* suggested;
    };
    const Case cases[] = {
        {"firstSentence", "  Mara stops here. Then she runs.", "Mara stops here."},
        {"earlySentenceEndKept", "Oh. The door opens slowly.", "Oh. The door opens slowly."},
        {"longCutAtABlank", "The rain comes down on the tin roof of the shed", "The rain comes down on the..."},
        {"longWithoutBlanks", "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "Aaaaaaaaaaaaaaaaaaaaaaaaaaaa..."},
        {"blankTooEarly", "Tiny wordsxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "Tiny wordsxxxxxxxxxxxxxxxxxx..."},
    };
    MQScriptPaneCommandHandler handler(Text());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = std::make_unique<MQScript>();
        Script({{"Action", c.paragraph}});
        Select(2, 2);
        MQScriptPaneCommandHandler own(Text());
        EXPECT_EQ(own.SuggestBookmarkName(), c.suggested);
    }
    // A selection inside the paragraph is taken as it is.
    Select(0, 4);
    EXPECT_EQ(MQScriptPaneCommandHandler(Text()).SuggestBookmarkName(), "Tiny");
}

TEST_F(BookmarksTest, AddingABookmarkKeepsTheNameOnTheParagraphAndSelectingASceneTakesItWhole)
{
    MQScriptPaneCommandHandler handler(Text());
    Select(62, 62);
    dialogs->entries.push_back("yard");
    EXPECT_TRUE(handler.DoCommand(MQScriptPaneCommandHandler::kAddBookmark));
    EXPECT_EQ(Text().GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kBookmark, 56), "yard");
    handler.GoToBookmark(2);
    EXPECT_EQ(Selection(), MQRange(56, 73));

    Select(45, 45);
    // The scene list has not been brought up to date since the text was made.
    EXPECT_TRUE(handler.DoCommand(MQScriptPaneCommandHandler::kSelectScene));
    EXPECT_EQ(Selection().start, 0);
    EXPECT_EQ(Selection().end, 56);
}

} // namespace
