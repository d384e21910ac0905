// The screenplay typing rules, keys typed into real script texts.
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQPageRun.h"

#include "TelaText/Common/MQParagraphDesc.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUserLiason.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts beeps and keeps the prompt shown last.
class RecordingLiaison : public MQUserLiason {
public:
    // Ignores the argument and only counts, so a test can tell a key that was refused with a beep
    // from one that was swallowed silently.
    void Beep(int) override { ++beeps; }
    void ShowPrompt(const MQString& text, const MQGenericPoint<int>&) override { prompt = text.str(); }
    // An empty prompt therefore stands for "nothing shown", which is what the alias tests compare
    // with after a confirmation is taken or abandoned.
    void RemovePrompt() override { prompt.clear(); }

    int beeps = 0;
    std::string prompt;
};

// Field order matters: the constants below and the cases initialise it by position, as command,
// option, shift. {true, false, true} is thus Shift-Command and {false, true, false} is Option
// alone.
struct Modifiers {
    bool command = false;
    bool option = false;
    bool shift = false;
};

constexpr Modifiers kNone{};
constexpr Modifiers kCommand{true, false, false};
constexpr Modifiers kShift{false, false, true};

// Whole names are compared first, and anything else is reduced to its first character. A misspelt
// name such as "Entr" would therefore type an "E" instead of failing, so new named keys need their
// own branch above the last line.
MQKey KeyNamed(const std::string& key)
{
    if (key == "Enter")
        return MQKey(MQKey::kEnter);
    if (key == "Delete")
        return MQKey(MQKey::kDelete);
    if (key == "FwdDelete")
        return MQKey(MQKey::kFwdDelete);
    if (key == "LeftArrow")
        return MQKey(MQKey::kLeftArrow);
    // The cast to unsigned char keeps a character above 127 from turning negative where char is
    // signed.
    return MQKey(static_cast<unsigned char>(key[0]), 0);
}

} // namespace

// Fixture that sends key events into the script's text and watches the beeps and prompts that come
// back. Positions count characters with one for each paragraph break: for a cue ANNA followed by a
// speech, ANNA is 0 to 3, the break is 4 and the speech starts at 5.
class MQSPTextTypingTest : public ScriptTextTest {
public:
    // Many tests call this again for each case, often with no TearDown in between, to get a new
    // script and a beep count of zero. It must therefore work on a fixture that is already set up.
    // Anything taken from the old text or liaison is stale afterwards.
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        auto owned = std::make_unique<RecordingLiaison>();
        // The raw pointer is taken before the move, since owned is null afterwards. MQUserLiason
        // holds the object from then on, and the fixture only looks at it.
        liaison = owned.get();
        MQUserLiason::SetInstance(std::move(owned));
    }
    // Loops that call this at the end of each case make it run twice in a row after the last one,
    // because the test framework calls it once more. It must bear a fixture that is already torn
    // down, and also a script that a test has reset to null.
    void TearDown() override
    {
        // The base goes first, while a liaison is still installed. After DeleteInstance the
        // liaison member must not be used until the next SetUp sets it again.
        ScriptTextTest::TearDown();
        MQUserLiason::DeleteInstance();
    }

    // Goes through KeyDown, the text's entry point for keys, so shortcuts, aliases and the element
    // rules all get their turn, which a direct InsertText would not give them.
    void Press(const std::string& key, Modifiers modifiers = kNone)
    {
        MQKeyEvent event(modifiers.command, modifiers.option, modifiers.shift, 0, KeyNamed(key));
        Text().KeyDown(event);
    }
    // Sends one key event per character. A rule that fires on a certain character, such as the "."
    // after "ext" or the space after an alias, thus sees the text as it stood just before that
    // key.
    void Type(const std::string& characters)
    {
        for (char c : characters)
            Press(std::string(1, c));
    }
    void Caret(std::int32_t offset) { Text().SetSelection(MQRangeSpec(offset), 0); }
    // A new script of the paragraphs whose edits are filed with the undo
    // manager returned; the manager goes before the script, as its records
    // refer to the text.
    std::unique_ptr<MQUndoMgr> ScriptWithUndo(const std::vector<std::pair<std::string, std::string>>& paragraphs)
    {
        // The script is built on this manager's raw pointer, so the caller has to keep the
        // returned manager while it edits, then reset it and the script in that order. The manager
        // is made before the script because the script's constructor takes it.
        auto undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        // Filling the script is expected to leave no undo step behind: a caller goes on to check
        // for a count of exactly 1 after a single key without clearing the manager first.
        Script(paragraphs);
        return undo;
    }
    // Gives the start of the selection, which is the caret only while the selection is empty.
    std::int32_t CaretAt() { return Text().SelectionRange().start; }

    RecordingLiaison* liaison = nullptr;
};

// A table of single situations: a script, a caret and keys go in; the paragraphs, the caret and
// the number of beeps come out. Checking all three separates a key that did nothing and beeped
// from one that changed the text, and catches a right text with the caret left in the wrong
// paragraph.
TEST_F(MQSPTextTypingTest, KeysAgainstScreenplayRules)
{
    using Paragraphs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        Paragraphs script;
        // Worked example: with ANNA and "(softly)", the break is 4, "(" is 5 and ")" is 12, so
        // caret 12 stands just before the closing parenthesis. Return there doesn't split. The
        // parenthetical ends at 13, its break, and the new Dialogue starts at 14, the caretAfter
        // of that case.
        std::int32_t caret;
        std::vector<std::string> keys;
        Modifiers modifiers;
        // In the form that Dump gives: element, colon, text, with " | " between paragraphs. Blanks
        // at a paragraph's end show up as extra blanks before the bar, as in "ANNA   | Dialogue:",
        // where two of the three belong to the cue.
        const char* expected;
        // For the Action shortcut in a speech: "ANNA (V.O.)" has 11 characters, so the speech
        // starts at 12 and caret 18 stands after "Hello ". The break goes in at 18 and the empty
        // Action starts at 19. The caret stays there, ahead of the repeated cue and the rest of
        // the speech.
        std::int32_t caretAfter;
        int beeps;
    } cases[] = {
        {"Return at the end of a Scene Heading starts Action",
         {{"Scene Heading", "INT. HOUSE - DAY"}}, 16, {"Enter"}, kNone,
         "Scene Heading:INT. HOUSE - DAY | Action:", 17, 0},
        {"Return after a cue starts Dialogue", {{"Character", "ANNA"}}, 4, {"Enter"}, kNone,
         "Character:ANNA | Dialogue:", 5, 0},
        {"Return with only blanks after the caret still starts the next element",
         {{"Character", "ANNA  "}}, 4, {"Enter"}, kNone, "Character:ANNA   | Dialogue:", 7, 0},
        {"Return inside text splits the paragraph", {{"Action", "He runs."}}, 2, {"Enter"}, kNone,
         "Action:He | Action: runs.", 3, 0},
        {"Return before the closing parenthesis starts Dialogue",
         {{"Character", "ANNA"}, {"Parenthetical", "(softly)"}}, 12, {"Enter"}, kNone,
         "Character:ANNA | Parenthetical:(softly) | Dialogue:", 14, 0},
        {"Return in an empty paragraph beeps", {{"Action", "Go."}, {"Action", ""}}, 4, {"Enter"}, kNone,
         "Action:Go. | Action:", 4, 1},
        {"Shift-Return is a line break inside the paragraph", {{"Action", "Go."}}, 3, {"Enter"}, kShift,
         "Action:Go.\n", 4, 0},
        {"int and . in Action becomes a Scene Heading", {{"Action", "int"}}, 3, {"."}, kNone,
         "Scene Heading:int.", 4, 0},
        {"ext and . too", {{"Action", "Ext"}}, 3, {"."}, kNone, "Scene Heading:Ext.", 4, 0},
        {"i/e and . too", {{"Action", "i/e"}}, 3, {"."}, kNone, "Scene Heading:i/e.", 4, 0},
        {"four letters stay Action", {{"Action", "into"}}, 4, {"."}, kNone, "Action:into.", 5, 0},
        {"int and . in Dialogue stays Dialogue", {{"Character", "A"}, {"Dialogue", "int"}}, 5, {"."}, kNone,
         "Character:A | Dialogue:int.", 6, 0},
        {"CUT TO and : becomes a Transition and a new paragraph", {{"Action", "CUT TO"}}, 6, {":"}, kNone,
         "Transition:CUT TO: | Scene Heading:", 8, 0},
        {"lower-case cut to too", {{"Action", "smash cut to"}}, 12, {":"}, kNone,
         "Transition:smash cut to: | Scene Heading:", 14, 0},
        {"FADE IN and : gives Action then the Transition's follower", {{"Action", "FADE IN"}}, 7, {":"}, kNone,
         "Action:FADE IN: | Scene Heading:", 9, 0},
        {": inside an Action line ending in IN is typed", {{"Action", "ANNA LOOKS IN"}}, 4, {":"}, kNone,
         "Action:ANNA: LOOKS IN", 5, 0},
        {": before the last word of CUT TO is typed", {{"Action", "CUT TO"}}, 4, {":"}, kNone, "Action:CUT :TO", 5, 0},
        {"a 17-character line ending in TO stays", {{"Action", "HE WALKS RIGHT TO"}}, 17, {":"}, kNone,
         "Action:HE WALKS RIGHT TO:", 18, 0},
        {"int and : in Action is promoted and the : typed", {{"Action", "int"}}, 3, {":"}, kNone,
         "Scene Heading:int:", 4, 0},
        {"Delete at a Character/Dialogue boundary beeps", {{"Character", "ANNA"}, {"Dialogue", "Hi."}}, 5,
         {"Delete"}, kNone, "Character:ANNA | Dialogue:Hi.", 5, 1},
        {"FwdDelete at the same boundary beeps", {{"Character", "ANNA"}, {"Dialogue", "Hi."}}, 4,
         {"FwdDelete"}, kNone, "Character:ANNA | Dialogue:Hi.", 4, 1},
        {"Delete after an empty paragraph deletes", {{"Action", ""}, {"Dialogue", "Hi."}}, 1, {"Delete"}, kNone,
         "Dialogue:Hi.", 0, 0},
        {"Delete of an empty Dialogue joins it to the cue", {{"Character", "ANNA"}, {"Dialogue", ""}}, 5,
         {"Delete"}, kNone, "Character:ANNA", 4, 0},
        {"Delete between two paragraphs of one element joins them", {{"Action", "One."}, {"Action", "Two."}}, 5,
         {"Delete"}, kNone, "Action:One.Two.", 4, 0},
        {"Delete inside () removes it with the break", {{"Character", "ANNA"}, {"Parenthetical", "()"}}, 6,
         {"Delete"}, kNone, "Character:ANNA", 4, 0},
        {"Shift-Command-Delete clears the paragraph", {{"Action", "Gone soon."}}, 4, {"Delete"},
         {true, false, true}, "Action:", 0, 0},
        {"Delete of the last paragraph's only character keeps its element",
         {{"Scene Heading", "INT."}, {"Transition", "X"}}, 6, {"Delete"}, kNone, "Scene Heading:INT. | Transition:", 5,
         0},
        {"Shift-Command-Delete clears the last paragraph, its element kept", {{"Action", "Go."}, {"Character", "ANNA"}},
         6, {"Delete"}, {true, false, true}, "Action:Go. | Character:", 4, 0},
        {"Command-digit makes the element of the shortcut", {{"Action", "HALL"}}, 2, {"1"}, kCommand,
         "Action:HA | Scene Heading: | Action:LL", 3, 0},
        {"Command-digit in an empty paragraph changes it", {{"Action", ""}}, 0, {"3"}, kCommand, "Character:", 0,
         0},
        {"Action shortcut inside Dialogue repeats the cue",
         {{"Character", "ANNA (V.O.)"}, {"Dialogue", "Hello there"}}, 18, {"2"}, kCommand,
         "Character:ANNA (V.O.) | Dialogue:Hello  | Action: | Character:ANNA (CONT'D) | Dialogue:there", 19, 0},
        {"Action shortcut inside Dialogue under an empty cue repeats no cue",
         {{"Character", ""}, {"Dialogue", "Hello there"}}, 7, {"2"}, kCommand,
         "Character: | Dialogue:Hello  | Action: | Dialogue:there", 8, 0},
        {"Action shortcut inside Dialogue under a blank cue repeats no cue",
         {{"Character", "  "}, {"Dialogue", "Hello there"}}, 9, {"2"}, kCommand,
         "Character:   | Dialogue:Hello  | Action: | Dialogue:there", 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own script and a liaison that has counted no beeps, or the count
        // checked below would include those of earlier cases.
        SetUp();
        Script(c.script);
        Caret(c.caret);
        for (const std::string& key : c.keys)
            Press(key, c.modifiers);
        EXPECT_EQ(Dump(), c.expected);
        EXPECT_EQ(CaretAt(), c.caretAfter);
        EXPECT_EQ(liaison->beeps, c.beeps);
        TearDown();
    }
}

// Splitting a speech repeats the cue with or without the continued text, depending on the script's
// settings. The second half calls InsertContinuedCue directly to show how far back a cue is looked
// for and what happens when there is none.
TEST_F(MQSPTextTypingTest, ContinuedCueFollowsTheSettings)
{
    // Only the added text is switched off. The cue itself is still repeated, as plain BOB. The
    // setting belongs to this script, so the SetUp further down brings the default back and EVE
    // gets her (CONT'D).
    script->GetMoreContinued().AutomaticCharacterContinueds = false;
    Script({{"Character", "BOB"}, {"Dialogue", "One two"}});
    // BOB is 0 to 2, its break 3, and the speech starts at 4, so 8 is after "One ". The blank
    // stays with the first half.
    Caret(8);
    Press("2", kCommand);
    EXPECT_EQ(Dump(), "Character:BOB | Dialogue:One  | Action: | Character:BOB | Dialogue:two");

    // A cue is found back over other elements, scene headings included.
    SetUp();
    // The offsets are EVE 0 to 2, the heading 4 to 11, x at 13 and Then from 15 to 18. Position 19
    // is the end of the text, where the next call puts the break that the cue will follow.
    Script({{"Character", "EVE"}, {"Scene Heading", "INT. BAR"}, {"Action", "x"}, {"Dialogue", "Then"}});
    // The cue goes after the break at the position.
    Text().InsertText(MQString("\r"), MQRangeSpec(19));
    EXPECT_TRUE(Text().InsertContinuedCue(19));
    EXPECT_EQ(Dump(), "Character:EVE | Scene Heading:INT. BAR | Action:x | Dialogue:Then | Character:EVE (CONT'D)");
    SetUp();
    Script({{"Action", "x"}, {"Dialogue", "Then"}});
    // With no cue anywhere before the position the call returns false and must leave the text as
    // it was, so a caller can tell that no paragraph was added.
    EXPECT_FALSE(Text().InsertContinuedCue(2));
    EXPECT_EQ(Dump(), "Action:x | Dialogue:Then");
}

// Read-only has to be checked ahead of the typing rules. The caret stands after "int" in an
// Action, where "." would otherwise make a Scene Heading, and Command-1 would change the
// paragraphs without typing a character. Refusal here is silent, unlike the beep at a paragraph
// boundary.
TEST_F(MQSPTextTypingTest, ALockedScriptSwallowsEveryKey)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Action", "int"}});
    // Set after the script is filled, so that the lock covers just the keys.
    Text().SetReadOnly(true);
    const std::string before = Dump();
    Caret(14);
    for (const char* key : {"Enter", "Delete", "FwdDelete", ".", "x"})
        Press(key);
    Press("1", kCommand);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(liaison->beeps, 0);
}

// The break before a locked page (any run but the first) stays: Delete at
// its start and FwdDelete just before it are refused with the alert.
TEST_F(MQSPTextTypingTest, TheBreakBeforeALockedPageIsNotDeleted)
{
    struct Case {
        const char* name;
        std::int32_t caret;
        const char* key;
        bool refused;
    } cases[] = {
        {"Delete at the locked page's start", 12, "Delete", true},
        {"FwdDelete just before it", 11, "FwdDelete", true},
        {"Delete elsewhere", 5, "Delete", false},
        {"Delete at the first run's start", 0, "Delete", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({{"Action", "First page."}, {"Action", "Second page."}});
        // "First page." has 11 characters and its break is at 11, so the second run begins at 12,
        // the first character of the second paragraph. Caret 12 with Delete and caret 11 with
        // FwdDelete both aim at that one break.
        Text().GetLockedPageMgr().SetPageRuns({MQPageRun(0, 0, 1, "1"), MQPageRun(12, 0, 1, "2")});
        const std::string before = Content();
        Caret(c.caret);
        Press(c.key);
        // An assertion that ends the test, because alerts[0] is read below and must exist. The
        // cases that are not refused check just that no alert came up, which also needs the list
        // to start empty after each SetUp.
        ASSERT_EQ(dialogs->alerts.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(Content(), before);
            EXPECT_EQ(dialogs->alerts[0].message, "Text on a locked page cannot be deleted. Unlock the page first.");
        }
        TearDown();
    }
}

// One key press may change elements, insert breaks and repeat a cue, yet the user should get it
// back with the stated number of Undos. The count is checked as well as the text, since a rule
// whose edits were filed separately would still come back right after enough Undos.
TEST_F(MQSPTextTypingTest, EachRuleIsOneUndoStep)
{
    struct Step {
        const char* name;
        // In the script below ANNA is 0 to 3, "()" is 5 and 6, the speech runs from 8 to 18 and
        // "cut to" from 20 to 25. So 4 is the cue's end, 6 is between the parentheses, 14 is after
        // "Hello " and 26 is the end of "cut to".
        std::int32_t caret;
        const char* key;
        Modifiers modifiers;
        std::uint32_t undoSteps;
    } steps[] = {
        {"element shortcut inside a speech", 14, "2", kCommand, 1},
        {"Return at a paragraph end", 4, "Enter", kNone, 1},
        {"Delete inside ()", 6, "Delete", kNone, 1},
        {"a transition with its typed colon", 26, ":", kNone, 1},
        // The element change, then the typed "." on its own.
        {"a scene heading", 31, ".", kNone, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The records go before the text they refer to.
        auto undo = std::make_unique<MQUndoMgr>();
        // Replaces the script from SetUp with one that files its edits with this manager. Text()
        // refers to the new one from here on.
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Script({{"Character", "ANNA"}, {"Parenthetical", "()"}, {"Dialogue", "Hello there"}, {"Action", "cut to"},
                {"Action", "ext"}});
        const std::string before = Dump();
        Caret(s.caret);
        Press(s.key, s.modifiers);
        // Guards the undo check: a key that did nothing would otherwise pass the comparison with
        // the text before it.
        EXPECT_NE(Dump(), before);
        EXPECT_EQ(undo->GetUndoCount(), s.undoSteps);
        for (std::uint32_t i = 0; i < s.undoSteps; ++i)
            undo->Undo();
        EXPECT_EQ(Dump(), before);
        undo.reset();
        // The script is a member and would outlive the local manager it points to, so it is
        // dropped within the same round. Text() must not be called again until the next round has
        // made a new script.
        script.reset();
    }
}

// The answer is about the paragraph at the caret. An empty paragraph counts whatever its element,
// and so does a lone "(", while "()" counts only in a Parenthetical: in Action those are ordinary
// characters.
TEST_F(MQSPTextTypingTest, IsEmptyParenthetical)
{
    struct Case {
        const char* name;
        const char* element;
        const char* text;
        bool expected;
    } cases[] = {
        {"empty paragraph", "Action", "", true},
        {"() parenthetical", "Parenthetical", "()", true},
        {"( parenthetical", "Parenthetical", "(", true},
        {"a parenthetical with words", "Parenthetical", "(beat)", false},
        {"() in Action", "Action", "()", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({{c.element, c.text}});
        Caret(0);
        EXPECT_EQ(Text().IsEmptyParenthetical(), c.expected);
    }
}

namespace {

// An empty element or transition leaves the paragraphs alone. SmartReplace is on unless flags are
// passed, so a test of the macro's own letters has to pass 0. The fixed name plays no part in the
// checks.
MQMacroObject Macro(const std::string& text, const std::string& element = "", const std::string& transition = "",
                    std::uint32_t flags = MQMacroObject::kSmartReplace)
{
    MQMacroObject macro;
    macro.SetName("m");
    macro.SetText(text);
    macro.SetElement(element);
    macro.SetTransition(transition);
    macro.SetAliasFlags(flags);
    return macro;
}

} // namespace

// RunMacro is called directly, without keys. The word typed is given only as a model for the case
// of the macro's text. It is not in the script, and nothing is removed for it.
TEST_F(MQSPTextTypingTest, MacrosFollowTheTypedCaseAndTheCaret)
{
    using Paragraphs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        Paragraphs script;
        std::int32_t caret;
        // A macro with another element does not split the paragraph as a Command-digit shortcut
        // does. With the caret at 4 in "He waits." the line stays whole and the Transition is
        // opened after it. In an empty paragraph the element is changed in place, so no blank line
        // is left over.
        MQMacroObject macro;
        // The case follows the word as a whole: "Lag" raises the first letter, "LAG" raises all of
        // them and "lag" raises none. "Tb" leaves "the BBC" alone, because a text that has
        // capitals of its own keeps them.
        const char* typedWord;
        const char* expected;
    } cases[] = {
        {"a capital first letter capitalises a lower-case text", {{"Action", "x "}}, 2, Macro("ladies and gents"),
         "Lag", "Action:x Ladies and gents"},
        {"an all-capitals word upper-cases it", {{"Action", "x "}}, 2, Macro("ladies and gents"), "LAG",
         "Action:x LADIES AND GENTS"},
        {"a lower-case word leaves it", {{"Action", "x "}}, 2, Macro("ladies and gents"), "lag",
         "Action:x ladies and gents"},
        {"a text with capitals is not capitalised", {{"Action", ""}}, 0, Macro("the BBC"), "Tb",
         "Action:the BBC"},
        {"without SmartReplace the word changes nothing", {{"Action", ""}}, 0, Macro("abc", "", "", 0), "ABC",
         "Action:abc"},
        {"a leading blank after a blank is dropped", {{"Action", "and "}}, 4, Macro(" so on"), "",
         "Action:and so on"},
        {"a leading blank after a letter stays", {{"Action", "and"}}, 3, Macro(" so on"), "", "Action:and so on"},
        {"another element in a non-empty paragraph opens one", {{"Action", "He waits."}}, 4,
         Macro("CUT TO:", "Transition"), "", "Action:He waits. | Transition:CUT TO:"},
        {"another element in an empty paragraph changes it", {{"Action", "x"}, {"Action", ""}}, 2,
         Macro("CUT TO:", "Transition"), "", "Action:x | Transition:CUT TO:"},
        {"the follow-up element opens a paragraph after", {{"Action", ""}}, 0,
         Macro("INT. ", "Scene Heading", "Action"), "", "Scene Heading:INT.  | Action:"},
        {"unknown element names change nothing", {{"Action", "a"}}, 1, Macro("b", "Nope", "Nope"), "",
         "Action:ab"},
        {"an empty macro does nothing", {{"Action", "a"}}, 1, Macro(""), "", "Action:a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script(c.script);
        Caret(c.caret);
        Text().RunMacro(c.macro, c.typedWord);
        EXPECT_EQ(Dump(), c.expected);
    }
}

TEST_F(MQSPTextTypingTest, MacroTextInAnAllCapsParagraph)
{
    // SmartReplace writes capitals under the all-caps style; without it the
    // macro's own case is kept under a cleared style, and typing after it
    // is in capitals again.
    const auto allCapsScript = [this] {
        // The lambda reaches the script through the fixture, so the second call, after SetUp,
        // works on the new script and not on the one it first saw.
        Script({{"Scene Heading", "INT"}});
        // The style is set explicitly over the three letters before the caret is put after them,
        // so the macro runs at the end of text that is in all capitals.
        Text().SetFontDesc(MQFontDesc::FromStyle(MQFontSpec::kAllCaps), MQRangeSpec(0, 3), false);
        Caret(3);
    };
    allCapsScript();
    Text().RunMacro(Macro("night"), "");
    // Content gives the stored characters. The capitals are therefore in the text itself and not
    // merely an effect of the style.
    EXPECT_EQ(Content(), "INTNIGHT");

    SetUp();
    allCapsScript();
    Text().RunMacro(Macro("night", "", "", 0), "");
    EXPECT_EQ(Content(), "INTnight");
    // "night" takes up 3 to 8 after INT. Its all-caps style has to be off, or the stored lower
    // case would still be displayed in capitals.
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(3, 8)).GetStyle() & MQFontSpec::kAllCaps, 0u);
    // The cleared style must not leak into what follows. The x lands at 8, straight after the
    // macro's text, and has to carry the all-caps style again.
    Type("x");
    EXPECT_NE(Text().GetFontDesc(MQRangeSpec(8, 9)).GetStyle() & MQFontSpec::kAllCaps, 0u);
}

// A macro run by its shortcut counts as one undo step, and a digit with Command goes to the
// element shortcuts although macros are reached with the same digit.
TEST_F(MQSPTextTypingTest, MacroKeysAndOneUndoStepPerRun)
{
    auto undo = std::make_unique<MQUndoMgr>();
    script = std::make_unique<MQScript>(undo.get());
    Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    Script({{"Action", "Go"}});
    MQMacroObject night = Macro(" at night");
    night.SetShortcut("0111");
    MQMacroObject day = Macro(" by day");
    day.SetShortcut("0011");
    // The order is part of the test: where more than one macro could match a key, the earlier one
    // is run.
    Text().SetMacroList({night, day});
    Caret(2);
    // Option alone reaches the Ctrl+Alt macro, the first that matches.
    Press("1", {false, true, false});
    EXPECT_EQ(Content(), "Go at night");
    EXPECT_EQ(undo->GetUndoCount(), 1u);
    undo->Undo();
    EXPECT_EQ(Content(), "Go");
    // Command alone is the element shortcut, not a macro.
    Caret(2);
    // The caret is set again beforehand, since Undo may have moved it. At the end of "Go" the
    // shortcut splits nothing off and simply opens an empty Scene Heading.
    Press("1", kCommand);
    EXPECT_EQ(Dump(), "Action:Go | Scene Heading:");
    undo.reset();
    script.reset();
}

// Sets the pending alias by hand, without the typing that normally leads to it, to test the two
// ways it ends: Return takes it, another key drops it.
TEST_F(MQSPTextTypingTest, ReturnConfirmsAPendingAlias)
{
    Script({{"Action", "see ya "}});
    MQMacroObject macro = Macro("see you later");
    macro.SetAliasText("ya");
    Text().SetMacroList({macro});
    Caret(7);
    // The typed alias, the space after it typed too.
    Text().SetPendingAlias(&Text().GetMacroList().front(), MQRange(4, 6));
    // Marking an alias as pending and showing its prompt are separate calls, made in this order.
    Text().ShowAliasConfirmation();
    EXPECT_EQ(liaison->prompt, "see you later");
    // This Return is used up by the confirmation, so no paragraph is opened.
    Press("Enter");
    EXPECT_EQ(Dump(), "Action:see see you later ");
    EXPECT_FALSE(Text().IsAliasConfirmationPending());
    EXPECT_EQ(liaison->prompt, "");

    // Any other key abandons it.
    Text().SetPendingAlias(&Text().GetMacroList().front(), MQRange(0, 3));
    Text().ShowAliasConfirmation();
    // The replacement has left the caret after "later" and before the old space, which is why the
    // x comes out as "laterx ". It is typed as usual while the confirmation goes away.
    Type("x");
    EXPECT_FALSE(Text().IsAliasConfirmationPending());
    EXPECT_EQ(liaison->prompt, "");
    // With nothing pending any more Return does its ordinary work. Only a blank follows the caret,
    // so it stays with the first paragraph and an empty Action is opened.
    Press("Enter");
    EXPECT_EQ(Dump(), "Action:see see you laterx  | Action:");
}

TEST_F(MQSPTextTypingTest, TheContinuedTextIsTheSettings)
{
    // This replaces the text put after a repeated cue, so "(cont.)" appears in place of the
    // (CONT'D) seen in the other tests.
    script->GetMoreContinued().SetText(MQMoreContinued::kDialogueTop, "(cont.)");
    Script({{"Character", "ANNA"}, {"Dialogue", "Hi"}, {"Action", ""}});
    // ANNA is 0 to 3 and Hi is 5 and 6, with its break at 7. A second break there makes an empty
    // paragraph between Hi and the Action, and the cue fills it. Without this step the cue would
    // have no paragraph of its own to go into.
    Text().InsertText(MQString("\r"), MQRangeSpec(7));
    ASSERT_TRUE(Text().InsertContinuedCue(7));
    EXPECT_EQ(Dump(), "Character:ANNA | Dialogue:Hi | Character:ANNA (cont.) | Action:");
}

// The text is sent key by key, so an alias is looked for when the character after it arrives. That
// character ends the word and is kept after the expansion: "ty." becomes "thank you.". The whole
// word has to match, so "pty " is left alone, and a colon does not end a word.
TEST_F(MQSPTextTypingTest, TypedAliasesExpandAtAWordBreak)
{
    const auto alias = [](const std::string& word, const std::string& text, std::uint32_t flags) {
        MQMacroObject macro = Macro(text, "", "", flags);
        macro.SetAliasText(word);
        return macro;
    };
    struct Case {
        const char* name;
        // The order of the list decides between equal aliases: with two for "ty" the first is
        // used. It is installed after SetUp, since each case has a new text with its own list.
        MQMacroList macros;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"a space expands and stays", {alias("ty", "thank you", 8)}, "ty ", "Action:thank you "},
        {"a colon is no word break", {alias("ty", "thank you", 8)}, "ty:", "Action:ty:"},
        {"a full stop follows the text", {alias("ty", "thank you", 8)}, "ty.", "Action:thank you."},
        {"a comma too", {alias("ty", "thank you", 8)}, "ty,", "Action:thank you,"},
        {"a semicolon", {alias("ty", "thank you", 8)}, "ty;", "Action:thank you;"},
        {"a question mark", {alias("ty", "thank you", 8)}, "ty?", "Action:thank you?"},
        {"an exclamation mark", {alias("ty", "thank you", 8)}, "ty!", "Action:thank you!"},
        {"capitals without MatchCase, SmartReplace follows them", {alias("ty", "thank you", 8)}, "TY ",
         "Action:THANK YOU "},
        {"a capital first letter", {alias("ty", "thank you", 8)}, "Ty ", "Action:Thank you "},
        {"MatchCase wants the same bytes", {alias("ty", "thank you", 4)}, "TY ", "Action:TY "},
        {"the earlier macro wins", {alias("ty", "first", 0), alias("ty", "second", 0)}, "ty ", "Action:first "},
        {"a word ending with the alias stays", {alias("ty", "thank you", 8)}, "pty ", "Action:pty "},
        {"the alias inside a sentence", {alias("ty", "thank you", 0)}, "I ty ", "Action:I thank you "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({{"Action", ""}});
        Text().SetMacroList(c.macros);
        Caret(0);
        Type(c.typed);
        EXPECT_EQ(Dump(), c.expected);
    }
}

// Keys the text handles before the alias step leave the confirmation
// pending; Return then takes the alias only where it still stands, with its
// word break, just before the caret. Otherwise the prompt goes and Return
// does its own work.
TEST_F(MQSPTextTypingTest, ReturnConfirmsAnAliasOnlyWhereItStillStands)
{
    // The confirm flag stands alone here, without SmartReplace, so the macro's text goes in with
    // its own letters.
    MQMacroObject macro = Macro("see you later", "", "", MQMacroObject::kConfirm);
    macro.SetAliasText("cu");
    const struct {
        const char* name;
        // Works on the text passed in, or through Press on the same text. It must leave the caret
        // where Return is to be tried, since the position of the caret decides whether the alias
        // is taken.
        std::function<void(MQSPText&)> meanwhile;
        std::string after;
    } cases[] = {
        {"nothing between", [](MQSPText&) {}, "Action:ok see you later "},
        {"Backspace took the space",
         [this](MQSPText&) { Press("Delete"); }, "Action:ok cu | Action:"},
        {"Delete took the alias's last letter",
         [this](MQSPText&) {
             Press("LeftArrow");
             Press("LeftArrow");
             // After "ok cu " the caret is at 6 and the two arrows bring it to 4, between c and u.
             // FwdDelete takes the u, leaving "ok c " with only a blank after the caret, so Return
             // opens a new paragraph and the blank stays behind.
             Press("FwdDelete");
         },
         "Action:ok c  | Action:"},
        {"a paste after it",
         [](MQSPText& text) {
             const std::int32_t at = text.SelectionRange().start;
             // Inserts without a key event, so nothing on the key path gets the chance to drop the
             // pending alias. The caret is then moved past the x, and the alias with its space no
             // longer ends at the caret.
             text.InsertTextAt(MQString("x"), MQRangeSpec(at), true, 1);
             text.SetSelection(MQRangeSpec(at + 1), 0);
         },
         "Action:ok cu x | Action:"},
        {"a click elsewhere", [](MQSPText& text) { text.SetSelection(MQRangeSpec(2), 0); },
         "Action:ok | Action: cu "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({{"Action", "ok "}});
        Text().SetMacroList({macro});
        Caret(3);
        Type("cu ");
        // Each case depends on this. Without a pending alias, Return would open a paragraph
        // anyway, and most cases would pass without testing anything.
        ASSERT_TRUE(Text().IsAliasConfirmationPending());
        c.meanwhile(Text());
        Press("Enter");
        EXPECT_EQ(Dump(), c.after);
        EXPECT_FALSE(Text().IsAliasConfirmationPending());
        EXPECT_EQ(liaison->prompt, "");
    }
}

// An alias with the confirm flag is not expanded by its word break. The space only makes it
// pending and shows the macro's text as the prompt, with "cu " still in the script until Return.
TEST_F(MQSPTextTypingTest, AConfirmedAliasWaitsForReturn)
{
    MQMacroObject macro = Macro("see you later", "", "", MQMacroObject::kConfirm);
    macro.SetAliasText("cu");
    Script({{"Action", ""}});
    Text().SetMacroList({macro});
    Caret(0);
    Type("cu ");
    EXPECT_TRUE(Text().IsAliasConfirmationPending());
    EXPECT_EQ(liaison->prompt, "see you later");
    Press("Enter");
    // The alias goes, the space stays, and Return adds no paragraph.
    EXPECT_EQ(Dump(), "Action:see you later ");
    EXPECT_EQ(liaison->prompt, "");

    SetUp();
    Script({{"Action", ""}});
    Text().SetMacroList({macro});
    Caret(0);
    // The space makes the alias pending and the x drops it again, so both the alias and the space
    // stay as typed.
    Type("cu x");
    EXPECT_FALSE(Text().IsAliasConfirmationPending());
    EXPECT_EQ(liaison->prompt, "");
    EXPECT_EQ(Dump(), "Action:cu x");
}

// The same Delete without alternates joins the empty Dialogue to the cue, as the table of keys
// shows. Joining here would lose the paragraph that the alternates hang on, so the key is refused
// with a beep.
TEST_F(MQSPTextTypingTest, AnEmptyParagraphWithAlternatesIsNotJoinedAway)
{
    Script({{"Character", "ANNA"}, {"Dialogue", ""}});
    // Position 5 is the empty Dialogue: ANNA takes 0 to 3 and the break is 4.
    GiveAlts(5);
    Caret(5);
    Press("Delete");
    EXPECT_EQ(Dump(), "Character:ANNA | Dialogue:");
    EXPECT_EQ(liaison->beeps, 1);
}

TEST_F(MQSPTextTypingTest, SentenceStartsFollowTheAutoCapitalsSetting)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        SetUp();
        // The setting is a static callback shared by all texts, not part of the script, so SetUp
        // does not reset it. The lambda copies the flag, so it doesn't refer to the loop variable
        // later on.
        MQSPText::SetAutoCapitalsSetting([on] { return on; });
        Script({{"Action", ""}});
        Caret(0);
        Type("he runs");
        EXPECT_EQ(Content(), on ? "He runs" : "he runs");
    }
    // Takes the callback out again, or later tests would type with the last setting used here.
    // With no callback the feature counts as off.
    MQSPText::SetAutoCapitalsSetting(nullptr);
    EXPECT_FALSE(Text().IsAutoCapitalizeOn());
}

// Function keys reach the element shortcuts without Command, while a digit still needs it.
// Otherwise digits could not be typed into a script.
TEST_F(MQSPTextTypingTest, FunctionKeyShortcutsNeedNoModifier)
{
    // This is the script's own table, so the new shortcuts count for this script. The entry at
    // index i gets F(i+1): F4 belongs to index 3, which the test expects to be Character.
    MQElementList& table = script->GetElements();
    for (std::int32_t i = 0; i < table.GetCount(); ++i)
        table.ModifyElementAt(i)->SetShortcut("F" + std::to_string(i + 1));
    Script({{"Action", ""}});
    Caret(0);
    // Relies on the codes of the function keys following one another, so F1 plus 3 is F4.
    MQKeyEvent f4(false, false, false, 0, MQKey(MQKey::kF1 + 3));
    Text().KeyDown(f4);
    EXPECT_EQ(Dump(), "Character:");
    // A digit without Command is typed.
    Press("3");
    EXPECT_EQ(Dump(), "Character:3");
}

// When the selection takes in a paragraph break, the two paragraphs become one and the first one's
// element wins. ANNA is 0 to 3, the break 4 and Hello 5 to 9, so 2 to 8 takes "NA", the break and
// "Hel" and leaves "ANxlo" as a Character.
TEST_F(MQSPTextTypingTest, TypingOverASelectionKeepsTheFirstParagraphsElement)
{
    struct Case {
        const char* name;
        std::int32_t start, end;
        const char* expected;
    } cases[] = {
        {"across two paragraphs", 2, 8, "Character:ANxlo"},
        {"to the end of a paragraph", 2, 4, "Character:ANx | Dialogue:Hello"},
        {"inside a paragraph", 1, 3, "Character:AxA | Dialogue:Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({{"Character", "ANNA"}, {"Dialogue", "Hello"}});
        Text().SetSelection(MQRangeSpec(c.start, c.end), 0);
        Type("x");
        EXPECT_EQ(Dump(), c.expected);
    }
}

// A selection deleted with Delete or FwdDelete keeps a parenthetical's
// parentheses and a cue's own paragraph; the whole delete is one step.
TEST_F(MQSPTextTypingTest, DeletingASelectionKeepsParenthesesAndTheCue)
{
    using Paragraphs = std::vector<std::pair<std::string, std::string>>;
    // Offsets: MAE 0 to 2, "(" 4, quietly 5 to 11, ")" 12, the speech 14 to 25 and Rain. from 27.
    // In plain the speech starts at 4.
    const Paragraphs speech = {{"Character", "MAE"}, {"Parenthetical", "(quietly)"}, {"Dialogue", "Not tonight."},
                               {"Action", "Rain."}};
    const Paragraphs plain = {{"Character", "MAE"}, {"Dialogue", "Not tonight."}};
    struct Case {
        const char* name;
        // A reference, so the two scripts above have to outlive the table, as they do here.
        const Paragraphs& script;
        // The end is exclusive. Selection 4 to 8 covers "(qui", but the parenthesis is spared and
        // "(etly)" is left. Only 4 to 13, with both parentheses inside, empties the paragraph.
        // From 0 to 8 in plain the cue is kept whole and just "Not " goes, while from 1 the cue is
        // cut to M. Its break stays either way.
        MQRange selection;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"inside the parentheses", speech, {5, 12}, "Delete",
         "Character:MAE | Parenthetical:() | Dialogue:Not tonight. | Action:Rain."},
        {"inside the parentheses, forward", speech, {5, 12}, "FwdDelete",
         "Character:MAE | Parenthetical:() | Dialogue:Not tonight. | Action:Rain."},
        {"from the opening parenthesis", speech, {4, 8}, "Delete",
         "Character:MAE | Parenthetical:(etly) | Dialogue:Not tonight. | Action:Rain."},
        {"to the closing parenthesis", speech, {9, 13}, "Delete",
         "Character:MAE | Parenthetical:(quie) | Dialogue:Not tonight. | Action:Rain."},
        {"the whole parenthetical", speech, {4, 13}, "Delete",
         "Character:MAE | Parenthetical: | Dialogue:Not tonight. | Action:Rain."},
        {"from inside the cue into the speech", plain, {1, 8}, "Delete", "Character:M | Dialogue:tonight."},
        {"from the cue's start into the speech", plain, {0, 8}, "Delete", "Character:MAE | Dialogue:tonight."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MQUndoMgr> undo = ScriptWithUndo(c.script);
        const std::string before = Dump();
        Text().SetSelection(MQRangeSpec(c.selection.start, c.selection.end), 0);
        Press(c.key);
        EXPECT_EQ(Dump(), c.expected);
        // The adjusted selection and the delete itself must be filed together, or one Undo would
        // bring back half of the change.
        EXPECT_EQ(undo->GetUndoCount(), 1u);
        undo->Undo();
        EXPECT_EQ(Dump(), before);
        undo.reset();
        script.reset();
    }
}

// What needs no adjustment is left to the text's own delete: a selection
// ending with a return, one that takes the break after the cue, or one
// outside speech.
TEST_F(MQSPTextTypingTest, SelectionsThatNeedNoAdjustment)
{
    struct Case {
        const char* name;
        MQRange selection;
    };
    const Case cases[] = {
        {"ending with a return", {5, 14}},
        {"starting with the cue's return", {3, 8}},
        {"inside an action", {28, 30}},
        {"a whole parenthetical", {4, 13}},
        {"empty", {6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({{"Character", "MAE"}, {"Parenthetical", "(quietly)"}, {"Dialogue", "Not tonight."},
                {"Action", "Rain."}});
        Text().SetSelection(MQRangeSpec(c.selection.start, c.selection.end), 0);
        EXPECT_FALSE(Text().PrepareSmartDelete());
        EXPECT_EQ(Text().SelectionRange().start, c.selection.start);
        EXPECT_EQ(Text().SelectionRange().end, c.selection.end);
        EXPECT_EQ(Dump(), "Character:MAE | Parenthetical:(quietly) | Dialogue:Not tonight. | Action:Rain.");
    }
}

// A paragraph's element changed under the caret gave its characters the
// new font, but the caret kept the style it took from them before: after
// "ext." became a Scene Heading the rest of the heading was typed in lower
// case, and so was a cue typed on after Action became Character.
TEST_F(MQSPTextTypingTest, TypingAfterAnElementChangeTakesTheNewElementsCaps)
{
    struct Case {
        const char* name;
        std::pair<std::string, std::string> paragraph;
        std::int32_t caret;
        std::function<void()> change;
        const char* typed;
        const char* expected;
        bool caps;
    };
    const auto changeTo = [this](const char* element) {
        // Both captures are copies, because the inner lambda runs after the outer one has
        // returned. The element name is a string literal, so the pointer stays valid.
        return [this, element] { EXPECT_TRUE(Text().ChangeElement(*Element(element), SelectionSpec, false, true)); };
    };
    const Case cases[] = {
        {"ext. promoted to a heading", {"Action", "ext"}, 3, [this] { Type("."); }, " street", "Scene Heading:ext. street",
         true},
        {"Action made a cue at its end", {"Action", "mar"}, 3, changeTo("Character"), "ta", "Character:marta", true},
        {"Action made a cue at its start", {"Action", "rta"}, 0, changeTo("Character"), "ma", "Character:marta", true},
        {"a heading made Action", {"Scene Heading", "He"}, 2, changeTo("Action"), " runs", "Action:He runs", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({c.paragraph});
        Caret(c.caret);
        c.change();
        // Read after the change, since the change may itself type a character: for "ext" the "."
        // moves the caret to 4, and the typed " street" is then 4 to 11.
        const std::int32_t from = CaretAt();
        Type(c.typed);
        EXPECT_EQ(Dump(), c.expected);
        const std::int32_t to = CaretAt();
        EXPECT_EQ((Text().GetFontDesc(MQRangeSpec(from, to)).GetStyle() & MQFontSpec::kAllCaps) != 0, c.caps);
        // GetValidStyles tells which styles are the same over the whole range. GetStyle alone
        // would not show that the old letters and the typed ones differ.
        EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(0, Text().GetTextLength())).GetValidStyles() & MQFontSpec::kAllCaps,
                  MQFontSpec::kAllCaps)
            << "the paragraph is in one case throughout";
        TearDown();
    }
}

// A Return or Tab at a line's end leaves a paragraph that the new element
// formats throughout, whatever the new paragraph took from the line it
// ends (a format left as the element has it is not applied again): its
// paragraph format, its return's style and the caret's typing style are a
// fresh paragraph's of the element, and Undo and Redo give back each text.
TEST_F(MQSPTextTypingTest, ANewParagraphTakesItsElementWhateverTheLineItEnds)
{
    using Paragraphs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        // The line, then a fresh paragraph of the element the key leads to.
        Paragraphs script;
        std::function<void(MQSPText&)> before;
        bool tab;
        const char* expected;
    };
    const auto none = [](MQSPText&) {};
    const auto lastWord = [](const MQFontDesc& desc) {
        // Characters 3 to 7 are "now.", the end of "Go now.". The change thus reaches the
        // character next to the caret, from which the new paragraph could take its format.
        return [desc](MQSPText& text) { text.SetFontDesc(desc, MQRangeSpec(3, 7), false); };
    };
    const auto indented = [](MQSPText& text) {
        MQParagraphDesc desc;
        desc.SetLeftIndent(200);
        // The qualified name calls the base class's version directly, so an override in MQSPText
        // is not run and the indent is set as plain paragraph formatting.
        text.MQTelaText::SetParagraphDesc(desc, MQRangeSpec(0));
    };
    // The paragraph after the line serves as the model for comparison. It has to have three
    // letters, as the offsets below count on that.
    const Paragraphs actions{{"Action", "Go now."}, {"Action", "Ref"}, {"Action", "End"}};
    const Paragraphs cues{{"Action", "Go now."}, {"Character", "REF"}, {"Character", "END"}};
    const Case cases[] = {
        {"a plain line", actions, none, false, "Action:Go now. | Action:x | Action:Ref | Action:End"},
        {"a line ending in a bigger word", actions, lastWord(MQFontDesc::FromSize(18)), false,
         "Action:Go now. | Action:x | Action:Ref | Action:End"},
        {"a line ending in capitals", actions, lastWord(MQFontDesc::FromStyleMask(MQFontSpec::kAllCaps)), false,
         "Action:Go now. | Action:x | Action:Ref | Action:End"},
        {"a line indented by hand", actions, indented, false, "Action:Go now. | Action:x | Action:Ref | Action:End"},
        {"a cue's Return", {{"Character", "ANNA"}, {"Dialogue", "Ref"}, {"Dialogue", "End"}}, none, false,
         "Character:ANNA | Dialogue:x | Dialogue:Ref | Dialogue:End"},
        {"a Tab after Action", cues, none, true, "Action:Go now. | Character:x | Character:REF | Character:END"},
        {"a Tab after a line ending in a bigger word", cues, lastWord(MQFontDesc::FromSize(18)), true,
         "Action:Go now. | Character:x | Character:REF | Character:END"},
    };
    // The style and paragraph records at an offset (their contents: the
    // numbering may change with the tables).
    const auto formatAt = [](const std::string& every, std::int32_t at) {
        const std::size_t size = kTeStyleKind + kTeParKind;
        return every.substr(static_cast<std::size_t>(at) * size, size);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MQUndoMgr> undo = ScriptWithUndo(c.script);
        c.before(Text());
        const std::int32_t end = static_cast<std::int32_t>(c.script[0].second.size());
        Caret(end);
        // Drops the step left by preparing the line. The Undos below then stop at the prepared
        // line and not at the one before it.
        undo->Clear();
        const std::string before = EveryFormat(Text());
        if (c.tab) {
            // The Tab cases call the script directly and set up the undo group themselves. ranged
            // is declared second and so is destroyed first, which puts anything it does at its end
            // still inside the group.
            MQUndoGroup group(&Text(), kMQUndoTyping, false);
            const MQScript::RangedFormatStep ranged(*script);
            script->InsertParagraphWithElement(*Element(c.script[1].first), true);
        } else {
            Press("Enter");
        }
        // The offsets below are counted from here, so the test stops if the caret is not at the
        // start of the new paragraph.
        ASSERT_EQ(CaretAt(), end + 1);
        Type("x");
        EXPECT_EQ(Dump(), c.expected);
        const std::string after = EveryFormat(Text());
        // For "Go now." end is 7: its break is 7, the x is 8, the new return is 9 and the model
        // paragraph starts at 10. Its own return, after three letters, is fresh + 3, or 13.
        const std::int32_t fresh = end + 3;
        EXPECT_TRUE(formatAt(after, end + 1) == formatAt(after, fresh)) << "the typed letter";
        EXPECT_TRUE(formatAt(after, end + 2) == formatAt(after, fresh + 3)) << "the new paragraph's return";
        // The number of steps is not fixed here. All are undone and then redone, so the typed x is
        // included and both states can be compared format by format.
        const std::uint32_t steps = undo->GetUndoCount();
        for (std::uint32_t i = 0; i < steps; ++i)
            undo->Undo();
        EXPECT_EQ(EveryFormat(Text()), before) << "Undo";
        for (std::uint32_t i = 0; i < steps; ++i)
            undo->Redo();
        EXPECT_EQ(EveryFormat(Text()), after) << "Redo";
        undo.reset();
        script.reset();
    }
}
