// Bookmarks of a script pane: going to them, their suggested names and
// adding one; selecting the current scene.
#include "ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQScriptPaneCommandHandler.h"
#include "Common/ScriptDocuments/MQScriptPaneDialogs.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/MQUserLiason.h"

#include <functional>
#include <vector>

namespace {

// Stands in for the user liaison so a test can tell that a command had nowhere to go: the commands
// here signal that by beeping, not through their return value. Prompts are ignored.
class BeepCounter : public MQUserLiason {
public:
    void Beep(int) override { ++beeps; }
    void ShowPrompt(const MQString&, const MQGenericPoint<int>&) override {}
    void RemovePrompt() override {}
    int beeps = 0;
};

// Every test starts with three bookmarks on a six-paragraph, two-scene text. Each paragraph takes
// its length plus one position for the break, so the 16 characters of the first heading put the
// next start at 17.
class BookmarksTest : public ScriptTextTest {
protected:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        auto owned = std::make_unique<BeepCounter>();
        // Ownership passes to MQUserLiason on the next line, so this plain pointer is only for
        // reading the count and is valid until DeleteInstance.
        liaison = owned.get();
        MQUserLiason::SetInstance(std::move(owned));
        // Paragraph starts 0, 17, 33, 38, 56 and 74; the text ends at 79.
        Script({{"Scene Heading", "INT. HOUSE - DAY"},
                {"Action", "The door opens."},
                {"Character", "MARA"},
                {"Dialogue", "Who left it open?"},
                {"Scene Heading", "EXT. YARD - NIGHT"},
                {"Action", "Rain."}});
        // The third, fifth and first paragraphs stay unmarked, so moving between bookmarks has to
        // skip paragraphs.
        Mark(17, "door");
        Mark(38, "question");
        Mark(74, "rain");
    }
    void TearDown() override
    {
        // The base fixture goes first, so the liaison still exists while it tears down.
        ScriptTextTest::TearDown();
        MQUserLiason::DeleteInstance();
    }
    // A bookmark is an entry of kind kBookmark in the scene number manager, keyed by the start
    // position of its paragraph.
    void Mark(std::int32_t paragraph, const std::string& name)
    {
        Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kBookmark, name, paragraph);
    }
    MQRange Selection() { return Text().ResolveRange(SelectionSpec); }
    void Select(std::int32_t start, std::int32_t end) { Text().SetSelection(MQRangeSpec(start, end), 0); }

    BeepCounter* liaison = nullptr;
};

// The steps form one chain: each starts from the selection the one before left, so they can't be
// reordered or run singly.
TEST_F(BookmarksTest, GoingToBookmarksMovesOnFromTheOneJustReached)
{
    MQScriptPaneCommandHandler handler(Text());
    Select(0, 0);
    struct Step {
        const char* name;
        std::int32_t command; // or -1 - n: GoToBookmark(n)
        MQRange selection;
        // Running total since SetUp, not the beeps of this step alone.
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
        // Negative values carry a zero-based bookmark index: -3 gives -1 + 3 = 2, the third
        // bookmark, and -4 gives 3, one past the last, which beeps and leaves the selection alone.
        // DoCommand returns true even when no bookmark follows, because the command itself was
        // recognised.
        if (s.command >= 0)
            EXPECT_TRUE(handler.DoCommand(s.command));
        else
            handler.GoToBookmark(-1 - s.command);
        EXPECT_EQ(Selection(), s.selection);
        EXPECT_EQ(liaison->beeps, s.beeps);
    }
    // Inside a bookmarked paragraph the next command selects it.
    Select(45, 45);
    // A caret at 45 lies within 38 to 55, so that paragraph is the target. When the whole
    // paragraph is already selected, as after a go-to in the table, the same command moves on to
    // the next bookmark instead.
    handler.NextBookmark();
    EXPECT_EQ(Selection(), MQRange(38, 55));
    // Nothing before the first paragraph.
    Select(3, 3);
    handler.PreviousBookmark();
    // Two beeps came from the table and one from this call, so NextBookmark above must have been
    // silent.
    EXPECT_EQ(liaison->beeps, 3);
    EXPECT_FALSE(handler.DoCommand(9999));
}

// The cases fix the order of the rules: leading blanks are dropped, a sentence end cuts the name
// unless it comes too early, and a longer text is cut at a blank with dots added. "Oh." is too
// short to stand alone. The blank after "Tiny" is also too early, so that name is cut inside the
// word.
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
        // An empty selection makes the name come from the whole paragraph; a range would be used
        // as the name itself.
        Select(2, 2);
        // Built only after the script has been replaced and filled, since a handler is tied to the
        // text it is given.
        MQScriptPaneCommandHandler own(Text());
        EXPECT_EQ(own.SuggestBookmarkName(), c.suggested);
    }
    // A selection inside the paragraph is taken as it is.
    Select(0, 4);
    // Works on the text the last case left behind, so that case has to stay last or this name
    // changes with it.
    EXPECT_EQ(MQScriptPaneCommandHandler(Text()).SuggestBookmarkName(), "Tiny");
}

TEST_F(BookmarksTest, AddingABookmarkKeepsTheNameOnTheParagraphAndSelectingASceneTakesItWhole)
{
    MQScriptPaneCommandHandler handler(Text());
    // The caret is in the middle of the paragraph from 56 to 73; the bookmark must still be stored
    // under the start, 56.
    Select(62, 62);
    dialogs->entries.push_back("yard");
    EXPECT_TRUE(handler.DoCommand(MQScriptPaneCommandHandler::kAddBookmark));
    EXPECT_EQ(Text().GetSceneNumberMgr().GetSceneNumberText(MQSceneNumberMgr::kBookmark, 56), "yard");
    // Bookmarks count in text order, not in the order they were added: 17, 38, 56, 74 makes the
    // new one index 2.
    handler.GoToBookmark(2);
    EXPECT_EQ(Selection(), MQRange(56, 73));

    Select(45, 45);
    // The scene list has not been brought up to date since the text was made.
    EXPECT_TRUE(handler.DoCommand(MQScriptPaneCommandHandler::kSelectScene));
    EXPECT_EQ(Selection().start, 0);
    // A scene runs up to the start of the next heading, so the break at 55 is included, whereas a
    // bookmark's selection stops before it.
    EXPECT_EQ(Selection().end, 56);
}

// A platform dialog that runs a step the test chooses instead of showing
// anything, and its factory.
template <class Dialog, class Owner, class Result>
class Scripted : public Dialog {
public:
    using Step = std::function<Result(Dialog&)>;
    Scripted(Owner& owner, Step step) : Dialog(owner), mStep(std::move(step)) {}
    // The step receives the dialog itself and so drives its real methods. Returning the call also
    // compiles when Result is void.
    Result Run() override { return mStep(*this); }

private:
    Step mStep;
};

template <class Factory, class Dialog, class Owner, class Result>
class ScriptedFactory : public Factory {
public:
    using Made = Scripted<Dialog, Owner, Result>;
    explicit ScriptedFactory(typename Made::Step step) : mStep(std::move(step)) {}
    // Each dialog gets its own copy of the step. Whatever the step captured by reference must
    // outlive the factory.
    std::unique_ptr<Dialog> NewDialog(Owner& owner) override { return std::make_unique<Made>(owner, mStep); }

private:
    typename Made::Step mStep;
};

using ScriptedBookmarks = Scripted<MQEditBookmarksDialog, MQSPText, void>;
using BookmarkDialogs = ScriptedFactory<MQEditBookmarksDialogFactory, MQEditBookmarksDialog, MQSPText, void>;
using MoreContinuedDialogs = ScriptedFactory<MQMoreContinuedDialogFactory, MQMoreContinuedDialog, MQScript, bool>;

// Clearing the list before each command ties the events to that command, and comparing the whole
// list also catches one reported twice.
TEST_F(BookmarksTest, CommandsReportTheirUsageEvents)
{
    std::vector<std::string> events;
    MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
    MQScriptPaneCommandHandler handler(Text());
    struct Case {
        std::int32_t command;
        const char* event;
    };
    const Case cases[] = {
        {MQScriptPaneCommandHandler::kAddBookmark, "New Bookmark"},
        {MQScriptPaneCommandHandler::kNextBookmark, ""},
        {MQScriptPaneCommandHandler::kPreviousBookmark, ""},
        {MQScriptPaneCommandHandler::kEditBookmarks, "Bookmarks"},
        {MQScriptPaneCommandHandler::kSelectScene, "Select Scene"},
        {MQScriptPaneCommandHandler::kMoreContinueds, "Mores and Continueds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        events.clear();
        // Without dialog factories the dialog commands show nothing.
        EXPECT_TRUE(handler.DoCommand(c.command));
        EXPECT_EQ(events, *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    }
    EXPECT_FALSE(handler.DoCommand(1207));
    // The recorder fills the local vector, so it is removed before that vector goes out of scope.
    MQUsageEventSender::DeleteInstance();
}

TEST_F(BookmarksTest, TheBookmarksDialogListsRenamesRemovesAndGoesTo)
{
    using Bookmark = MQEditBookmarksDialog::Bookmark;
    std::vector<Bookmark> listed;
    MQEditBookmarksDialogFactory::SetInstance(std::make_unique<BookmarkDialogs>([&](MQEditBookmarksDialog& dialog) {
        // Copied before the edits, so it holds the three original bookmarks.
        listed = dialog.GetBookmarks();
        dialog.Rename(1, "asked");
        dialog.Remove(0);
        dialog.Rename(7, "nothing");
        // Indexes follow the current list. Removing index 0 shifted "asked" to 0 and "rain" to 1,
        // so this selects 74 to 79. The rename of index 7 just before matches no bookmark and
        // changes nothing.
        dialog.GoTo(1);
    }));
    MQScriptPaneCommandHandler handler(Text());
    EXPECT_TRUE(handler.DoCommand(MQScriptPaneCommandHandler::kEditBookmarks));
    EXPECT_EQ(listed, (std::vector<Bookmark>{{17, "door"}, {38, "question"}, {74, "rain"}}));
    // This dialog is never run; it only reads the bookmarks back from the text.
    ScriptedBookmarks after(Text(), [](MQEditBookmarksDialog&) {});
    EXPECT_EQ(after.GetBookmarks(), (std::vector<Bookmark>{{38, "asked"}, {74, "rain"}}));
    EXPECT_EQ(Selection(), MQRange(74, 79));
    MQEditBookmarksDialogFactory::DeleteInstance();
}

TEST_F(BookmarksTest, TheMoreContinuedDialogChangesTheScriptOnlyWhenConfirmedWithChanges)
{
    struct Case {
        const char* name;
        bool confirm;
        bool change;
        bool changed;
    };
    const Case cases[] = {
        {"confirmed with a change", true, true, true},
        {"cancelled", false, true, false},
        {"confirmed unchanged", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A family the machine has: the dialog would store the last resort
        // for one it lacks.
        MQMoreContinued installed = script->GetMoreContinued();
        installed.GetFontSpec().SetName(MQFontMappingMgr::kLastResort);
        script->SetMoreContinued(installed);
        // Taken after the font is set, so that change isn't counted as the dialog's.
        const MQMoreContinued before = script->GetMoreContinued();
        MQMoreContinuedDialogFactory::SetInstance(std::make_unique<MoreContinuedDialogs>([&](MQMoreContinuedDialog& d) {
            if (c.change)
                d.GetSettings().SetText(0, "(MORE TO COME)");
            // The result stands for the user's answer. In the cancelled case the settings have
            // been edited by now, yet the script must keep its old ones.
            return c.confirm;
        }));
        MQScriptPaneCommandHandler handler(Text());
        EXPECT_TRUE(handler.DoCommand(MQScriptPaneCommandHandler::kMoreContinueds));
        EXPECT_EQ(!(script->GetMoreContinued() == before), c.changed);
        if (c.changed) {
            EXPECT_EQ(script->GetMoreContinued().GetText(0), "(MORE TO COME)");
        }
        // The step refers to this case's variables, so the factory is dropped before the next
        // round.
        MQMoreContinuedDialogFactory::DeleteInstance();
        TearDown();
    }
}

} // namespace
