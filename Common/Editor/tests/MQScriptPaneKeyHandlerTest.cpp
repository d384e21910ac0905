// The script pane's key rules against a real script text: which keys are
// swallowed, what Tab does, where Space and the alternates keys go.
#include "Common/Editor/MQScriptPaneKeyHandler.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"
#include "Common/Editor/tests/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

class ScriptPaneKeyTest : public EditorTest {
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        NewScriptPane();
    }
    // Has to run in this order: the factory is bound to Text(), so it must be made after
    // NewScript. Tables call it again for each row, which keeps one row's text and element changes
    // out of the next.
    void NewScriptPane()
    {
        NewScript();
        auto navigation = std::make_unique<MQNavigationKeyHandlerFactory>();
        display->SetKeyHandlerFactory(std::make_unique<MQScriptPaneKeyHandlerFactory>(Text(), std::move(navigation)));
    }
    // Makes a handler for inspection and hands it to the caller; the key is not carried out, so
    // the script stays as it was.
    std::unique_ptr<MQKeyHandler> HandlerFor(const MQKeyEvent& event)
    {
        return display->GetKeyHandlerFactory()->CreateHandler(*display, event);
    }
    // Takes the event by value so that entries of a const table and temporaries can be passed to a
    // dispatch that works on its own copy.
    bool Dispatch(MQKeyEvent event) { return display->DispatchKeyEvent(event); }
};

// One row of the key table. The event carries its own modifier flags, and held is what the event
// system reports as pressed at that moment; the two are set separately because the rules read
// both.
struct KeyCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> script;
    std::int32_t caret;
    MQKeyEvent event;
    std::uint32_t held; // modifier keys held now
    bool swallowed;
    // A leading '*' compares the texts alone through TextsOnly; anything else must equal the whole
    // dump, elements included.
    std::string after; // the script after the key, "" for unchanged
    std::int32_t caretAfter; // -1: not checked
};

// "Element:text | ..." as "*text | ...".
std::string TextsOnly(const std::string& dump)
{
    std::string out;
    std::size_t at = 0;
    while (true) {
        // The first colon after a paragraph's start ends the element name, so a text with a colon
        // of its own, such as CUT TO:, stays whole. For example, Action:He | Action: runs. becomes
        // *He | * runs.
        const std::size_t colon = dump.find(':', at);
        // Searching from the colon finds the end of this paragraph; a text that itself contained
        // the bar with its blanks would be split in two.
        const std::size_t bar = dump.find(" | ", colon);
        out += "*" + dump.substr(colon + 1, (bar == std::string::npos ? dump.size() : bar) - colon - 1);
        if (bar == std::string::npos)
            return out;
        out += " | ";
        // Steps over the three characters of the separator to the next element name.
        at = bar + 3;
    }
}

// Sets Shift in the event itself, which is enough for Shift-Tab: its row leaves the held modifiers
// at 0.
MQKeyEvent Shifted(std::uint32_t code)
{
    return MQKeyEvent(false, false, true, 0, MQKey(code));
}

TEST_F(ScriptPaneKeyTest, TheScreenplayKeyTable)
{
    const MQKeyEvent tab = Key(MQKey::kTab);
    const MQKeyEvent enter = Key(MQKey::kEnter);
    const std::uint32_t controlShift = MQEventSystem::kControlFlag | MQEventSystem::kShiftFlag;
    // Carets count from the start of the script. (quietly) has 9 characters, so 8 is just before
    // the bracket, and after its break the new dialogue starts at 10. After BOB and its break the
    // parenthetical starts at 4, and the caret goes between the brackets at 5. In the
    // Control-Shift row the modifiers come from held alone, and they still keep the character from
    // being typed.
    const std::vector<KeyCase> cases{
        {"Return inside a cue is swallowed", {{"Character", "BOB"}}, 2, enter, 0, true, "", 2},
        {"Return at the end of a cue is typed", {{"Character", "BOB"}}, 3, enter, 0, false, "*BOB | *", -1},
        {"Return inside a transition is swallowed", {{"Transition", "CUT TO:"}}, 3, enter, 0, true, "", 3},
        {"Return inside action is typed", {{"Action", "He runs."}}, 2, enter, 0, false, "*He | * runs.", -1},
        {"Return at a scene heading's start is not swallowed",
         {{"Scene Heading", "INT. HOUSE"}},
         0,
         enter,
         0,
         false,
         "* | *INT. HOUSE",
         -1},
        {"Shift-Tab inside action is swallowed", {{"Action", "He runs."}}, 2, Shifted(MQKey::kTab), 0, true, "", 2},
        {"Tab inside action is no paragraph end: nothing", {{"Action", "He runs."}}, 2, tab, 0, false, "", 2},
        {"Tab inside dialogue is swallowed", {{"Dialogue", "Hello there."}}, 3, tab, 0, true, "", 3},
        {"Tab before a parenthetical's ')' makes the next element's paragraph",
         {{"Parenthetical", "(quietly)"}},
         8,
         tab,
         0,
         false,
         "Parenthetical:(quietly) | Dialogue:",
         10},
        {"Tab in '()' changes the element only", {{"Parenthetical", "()"}}, 1, tab, 0, false, "Dialogue:", -1},
        {"Command-Tab changes nothing",
         {{"Character", "BOB"}},
         3,
         Key(MQKey::kTab, true),
         0,
         false,
         "",
         3},
        {"Tab at a cue's end makes a parenthetical with the caret inside",
         {{"Character", "BOB"}},
         3,
         tab,
         0,
         false,
         "Character:BOB | Parenthetical:()",
         5},
        {"Control-Shift-'>' without alternates is not used",
         {{"Dialogue", "Hi."}},
         1,
         Char('>'),
         controlShift,
         false,
         "",
         1},
        {"Shift-'>' alone is typed", {{"Dialogue", "Hi."}}, 1, Char('>', false, false, true), MQEventSystem::kShiftFlag,
         false, "Dialogue:H>i.", 2},
        {"Escape reaches the text", {{"Action", "Go."}}, 1, Key(MQKey::kEsc), 0, false, "", 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewScriptPane();
        Script(c.script);
        const std::string before = Dump();
        Select(c.caret, c.caret);
        // Set before the handler is made, because the choice of handler can depend on the
        // modifiers held.
        modifiers->flags = c.held;

        const auto handler = HandlerFor(c.event);
        // An unchanged script does not prove that a key was swallowed: Tab inside action and
        // Command-Tab change nothing either. The null handler is what tells them apart, and it is
        // asked for before Dispatch changes the text.
        EXPECT_EQ(dynamic_cast<MQNullKeyHandler*>(handler.get()) != nullptr, c.swallowed);
        Dispatch(c.event);

        std::string after = Dump();
        if (c.after.empty()) {
            EXPECT_EQ(after, before);
        } else if (c.after.front() == '*') {
            // Only the texts: which element a typed Return gives is the
            // script text's own rule.
            EXPECT_EQ(TextsOnly(after), c.after);
        } else {
            EXPECT_EQ(after, c.after);
        }
        if (c.caretAfter >= 0) {
            EXPECT_EQ(Selection().start, c.caretAfter);
            EXPECT_EQ(Selection().end, c.caretAfter);
        }
    }
}

TEST_F(ScriptPaneKeyTest, OneUndoRemovesTheParagraphATabMade)
{
    Script({{"Parenthetical", "(beat)"}});
    Select(5, 5);
    // Drops the steps left by building the script, so that what can be undone afterwards is the
    // Tab's work.
    undo.ClearUndo();

    Dispatch(Key(MQKey::kTab));
    ASSERT_EQ(Dump(), "Parenthetical:(beat) | Dialogue:");
    ASSERT_TRUE(undo.CanUndo());
    // Tab both inserts a paragraph and gives it the Dialogue element; a single undo must take back
    // the two together and leave nothing more to undo.
    undo.Undo();

    EXPECT_EQ(Dump(), "Parenthetical:(beat)");
    EXPECT_FALSE(undo.CanUndo());
}

// A Tab's undo step keeps only the formats of the paragraphs it changes:
// undone, the script is as before, every character's format included;
// redone, as after; undone again, as before.
TEST_F(ScriptPaneKeyTest, ATabUndoneAndRedoneGivesEveryFormatBack)
{
    struct Case {
        const char* name;
        std::int32_t caret; // -1: the end of the text
        const char* after;
    };
    // Paragraphs start at 0, 9, 15, 16, 21, 24, 27, 34.
    const Case cases[] = {
        {"at an action's end", 14, "Action:Rain. | Action: | Action:"},
        {"at a cue's end", 20, "Character:ANNA | Parenthetical:()"},
        {"an empty action", 15, "Character:"},
        {"in '()'", 25, "Dialogue:"},
        {"at a parenthetical's end", 23, "Parenthetical:(a) | Dialogue:"},
        {"at the end of the text", -1, "Action:Wind. | Action:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScriptPane();
        Script({{"Scene Heading", "INT. ONE"}, {"Action", "Rain."}, {"Action", ""}, {"Character", "ANNA"},
                {"Parenthetical", "(a)"}, {"Parenthetical", "()"}, {"Dialogue", "Hush."}, {"Action", "Wind."}});
        undo.ClearUndo();
        // Joins the dump with the format of every character, since an undo could bring the text
        // back and still lose formats. It reads the text anew at each call.
        const auto formats = [&] { return Dump() + "\n" + EveryFormat(Text()); };
        const std::string before = formats();
        // The end of the text is known only once the script is built, so -1 is resolved here.
        const std::int32_t caret = c.caret < 0 ? Text().GetTextLength() : c.caret;
        Select(caret, caret);
        Dispatch(Key(MQKey::kTab));
        const std::string after = formats();
        // The row names just the stretch of the script around the caret, so it is searched for
        // within the dump.
        ASSERT_NE(Dump().find(c.after), std::string::npos) << Dump();
        ASSERT_EQ(undo.GetUndoCount(), 1u);
        undo.Undo();
        EXPECT_EQ(formats(), before);
        undo.Redo();
        EXPECT_EQ(formats(), after);
        // The second undo checks that redoing did not spoil the formats the step keeps for going
        // back.
        undo.Undo();
        EXPECT_EQ(formats(), before);
    }
}

// At the end of this cue Tab would otherwise add a parenthetical, as the key table shows. When
// SmartType takes the key, it has seen Tab once and the script stays as it was.
TEST_F(ScriptPaneKeyTest, ATabThatSmartTypeTakesChangesNothing)
{
    Script({{"Character", "BOB"}});
    Select(3, 3);
    smartType->takesKeys = true;

    Dispatch(Key(MQKey::kTab));

    EXPECT_EQ(Dump(), "Character:BOB");
    EXPECT_EQ(smartType->keys, std::vector<std::string>{"Tab"});
}

// The empty cue starts at 4, after the three characters of Go. and their break. When SmartType
// gets the blank it is not typed as well; inside text it is typed and SmartType sees nothing.
TEST_F(ScriptPaneKeyTest, SpaceGoesToSmartTypeOnlyInAnEmptyParagraphOrParenthetical)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> script;
        std::int32_t caret;
        bool toSmartType;
        std::string after;
    };
    const std::vector<Case> cases{
        {"empty paragraph", {{"Action", "Go."}, {"Character", ""}}, 4, true, "Action:Go. | Character:"},
        {"empty parenthetical", {{"Parenthetical", "()"}}, 1, true, "Parenthetical:()"},
        {"inside text", {{"Action", "Go."}}, 2, false, "Action:Go ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScriptPane();
        Script(c.script);
        Select(c.caret, c.caret);
        // The same SmartType object serves all the rows, so keys recorded by an earlier one would
        // spoil the count.
        smartType->keys.clear();

        Dispatch(Char(' '));

        EXPECT_EQ(smartType->keys.size(), c.toSmartType ? 1u : 0u);
        EXPECT_EQ(Dump(), c.after);
    }
}

TEST_F(ScriptPaneKeyTest, ControlShiftAngleBracketsStepThroughAlternates)
{
    Script({{"Character", "BOB"}, {"Dialogue", "Hi."}});
    GiveAlts(4);
    std::vector<bool> steps;
    // The stepper is shared by all handlers and this one refers to the local list, so it must be
    // taken out again before the test returns.
    MQScriptPaneNavAltsHandler::SetAlternateStepper(
        [&](MQSPText&, MQSPParagraphRun& run, bool forward) {
            EXPECT_TRUE(run.HasAlts());
            steps.push_back(forward);
        });
    // BOB and its break take 0 to 4, so 5 lies inside the dialogue that was given alternates at 4,
    // while 1 below lies in the cue that has none.
    Select(5, 5);
    modifiers->flags = MQEventSystem::kControlFlag | MQEventSystem::kShiftFlag;

    EXPECT_TRUE(Dispatch(Char('>', false, false, true)));
    EXPECT_TRUE(Dispatch(Char('<', false, false, true)));
    // Without alternates at the caret the key is not used, and never typed.
    Select(1, 1);
    EXPECT_FALSE(Dispatch(Char('>', false, false, true)));

    EXPECT_EQ(steps, (std::vector<bool>{true, false}));
    EXPECT_EQ(Dump(), "Character:BOB | Dialogue:Hi.");
    MQScriptPaneNavAltsHandler::SetAlternateStepper(nullptr);
}

TEST_F(ScriptPaneKeyTest, ArrowsAndNavigationKeysGetTheirScriptHandlers)
{
    Script({{"Action", "Go."}});
    struct Case {
        const char* name;
        MQKeyEvent event;
        // A reference, because std::type_info cannot be copied; the objects typeid names last
        // until the program ends.
        const std::type_info& type;
    };
    const std::vector<Case> cases{
        {"Right Arrow", Key(MQKey::kRightArrow), typeid(MQScriptPaneRightArrowKeyHandler)},
        {"Left Arrow goes to the plain factory", Key(MQKey::kLeftArrow), typeid(MQTelaKeyHandler)},
        {"Up Arrow", Key(MQKey::kUpArrow), typeid(MQScriptPaneNavKeyHandler)},
        {"Page Down", Key(MQKey::kPageDown), typeid(MQScriptPaneNavKeyHandler)},
        {"Tab", Key(MQKey::kTab), typeid(MQScriptPaneTabKeyHandler)},
        {"Space", Char(' '), typeid(MQScriptPaneSpaceKeyHandler)},
        {"a letter", Char('a'), typeid(MQTextCharacterKeyHandler)},
        {"Escape", Key(MQKey::kEsc), typeid(MQTextCharacterKeyHandler)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto handler = HandlerFor(c.event);
        // Compares the exact dynamic type, so a handler derived from the expected class fails too,
        // which a dynamic_cast would let through.
        EXPECT_EQ(typeid(*handler), c.type);
    }
    // Right Arrow moves the caret when no SmartType session runs.
    Select(0, 0);
    EXPECT_TRUE(Dispatch(Key(MQKey::kRightArrow)));
    EXPECT_EQ(Selection().start, 1);
}

} // namespace
