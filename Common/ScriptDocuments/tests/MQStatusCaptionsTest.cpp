// The status line's captions and the Tab and Return hint, on real scripts.
#include "Common/ScriptDocuments/MQStatusCaptions.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Compares the caption builders' output with literal strings, spaces included. The key hint tests
// are tables: each row gives text, a selection and a SmartType state, and the loop builds a fresh
// script from it, sets the selection and asks for the hint. The expected hint turns on the
// paragraph's element, the caret's place in it and the SmartType list or setting in force. The
// base fixture starts the text engine once for the suite.
constexpr const char* kNeutral = "Tab and Return at the end of a paragraph choose the next element";

// Fills just the two fields that pick a list; a row that also needs a setting or a text gets it
// after the table. In the rows below, kinds 0 to 4 go with names, extensions, scene intros,
// locations and times of day.
MQSmartTypeHintState Session(int state, int kind)
{
    MQSmartTypeHintState s;
    s.sessionState = state;
    s.listKind = kind;
    return s;
}

} // namespace

class MQStatusCaptionsTest : public ScriptTextTest {};

TEST_F(MQStatusCaptionsTest, ElementAndMacroCaptions)
{
    EXPECT_EQ(BuildStatusAreaCaption(*script),
              "[0] General [1] Scene Heading [2] Action [3] Character [4] Parenthetical [5] Dialogue "
              "[6] Transition [7] Shot [8] Cast List ");
    MQMacroList macros(3);
    macros[0].SetName("Night");
    // The first three digits line up with the three flags passed below, and the last is the number
    // shown in brackets: "0111" answers to false, true, true as [1].
    macros[0].SetShortcut("0111");
    macros[1].SetName("Day");
    macros[1].SetShortcut("1112");
    macros[2].SetName("Dusk");
    macros[2].SetShortcut("0113");
    Text().SetMacroList(macros);
    EXPECT_EQ(BuildMacroCaption(Text(), false, true, true), "[1] Night [3] Dusk ");
    // With Option the Control state is not compared.
    EXPECT_EQ(BuildMacroCaption(Text(), false, false, true), "[1] Night [3] Dusk ");
    EXPECT_EQ(BuildMacroCaption(Text(), true, true, true), "[2] Day ");
    EXPECT_EQ(BuildMacroCaption(Text(), false, true, false), "");
}

TEST_F(MQStatusCaptionsTest, KeyHints)
{
    using Paragraphs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        Paragraphs script;
        // Offsets into the whole text, counting the return between paragraphs: "He runs." takes 0
        // to 7 and its return 8, so a cue after it starts at 9 and "ANNA" ends at 13. Equal values
        // make a caret.
        std::int32_t start, end;
        MQSmartTypeHintState smartType;
        std::string expected;
    } cases[] = {
        {"end of an Action paragraph", {{"Action", "He runs."}}, 8, 8, {}, " Tab: Action, Return: Action"},
        {"middle of a paragraph", {{"Action", "He runs."}}, 3, 3, {}, kNeutral},
        {"a selection", {{"Action", "He runs."}}, 0, 8, {}, kNeutral},
        {"inside ()", {{"Parenthetical", "()"}}, 1, 1, {}, " Tab: Dialogue, Return: nothing in an empty paragraph"},
        {"an empty Character without SmartType settings", {{"Character", ""}}, 0, 0, {},
         " Tab: Transition, Return: nothing in an empty paragraph"},
        {"a General paragraph", {{"General", "x"}}, 1, 1, {}, " Tab: General, Return: General"},
        {"end of a Scene Heading", {{"Scene Heading", "INT. HALL"}}, 9, 9, {}, " Tab: Action, Return: Action"},
        {"scene intro list", {{"Scene Heading", ""}}, 0, 0, Session(1, 2),
         " Tab: Select Scene Intro, Return: Select Scene Intro, Action"},
        {"location list", {{"Scene Heading", "INT. "}}, 5, 5, Session(1, 3),
         " Tab: Select Location, Return: Select Location, Action"},
        {"time of day list", {{"Scene Heading", "INT. HALL - "}}, 12, 12, Session(1, 4),
         " Tab: Select Time of Day, Return: Select Time of Day, Action"},
        {"a typed location without its list", {{"Scene Heading", "INT. HALL"}}, 9, 9, Session(0, 3),
         " Tab: Time of Day List, Return: Action"},
        {"character names offered", {{"Character", "AN"}}, 2, 2, Session(1, 0), ""},
        {"extensions offered", {{"Character", "ANNA "}}, 5, 5, Session(1, 1), ""},
        {"a cue without settings", {{"Character", "ANNA"}}, 4, 4, {}, " Tab: Parenthetical, Return: Dialogue"},
        {"a session's own hint", {{"Dialogue", "Hi"}}, 2, 2, Session(1, -1), ""},
        {"end of a cue after an Action paragraph", {{"Action", "He runs."}, {"Character", "ANNA"}}, 13, 13, {},
         " Tab: Parenthetical, Return: Dialogue"},
        {"end of an Action paragraph before a cue", {{"Action", "He runs."}, {"Character", "ANNA"}}, 8, 8, {},
         " Tab: Action, Return: Action"},
        {"start of a cue after an Action paragraph", {{"Action", "He runs."}, {"Character", "ANNA"}}, 9, 9, {},
         kNeutral},
    };
    // Rows whose hint depends on settings or the session's own text.
    cases[11].smartType.guessCharacters = true;
    // Rows are patched by index, so a row inserted above these must shift the numbers 11, 12 and
    // 14 too.
    cases[11].expected = " Tab: Select Character, Return: Select Character, Dialogue";
    cases[12].smartType.tabToCharacterExtension = true;
    cases[12].expected = " Tab: Select Extension, Return: Select Extension, Dialogue";
    cases[14].smartType.elementHint = "Pick";
    // The session's own text serves both keys, and no element name follows it for Return.
    cases[14].expected = " Tab: Pick, Return: Pick";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the script of the row before; FillScript inserts at offset 0 and expects an
        // empty text.
        SetUp();
        Script(c.script);
        Text().SetSelection(MQRangeSpec(c.start, c.end), 0);
        EXPECT_EQ(BuildKeyHint(Text(), c.smartType), c.expected);
    }
}

TEST_F(MQStatusCaptionsTest, CharacterHintsWithSettings)
{
    struct Case {
        const char* name;
        const char* cue;
        MQSmartTypeHintState smartType;
        const char* expected;
    } cases[] = {
        {"an empty cue with a session text", "", {}, " Tab: Select Character, Return: Select Character, Dialogue"},
        {"an empty cue without one", "", {}, " Tab: Transition, Return: Select Element"},
        {"a cue with the extensions list", "ANNA", {}, " Tab: Extensions List, Return: Dialogue"},
        {"a cue guessing only", "ANNA", {}, " Tab: Parenthetical, Return: Dialogue"},
    };
    // Rows 0 and 1 differ only in the session text: with "AN" both keys select a character,
    // without it Tab falls back to Transition and Return offers the elements.
    cases[0].smartType.guessCharacters = true;
    cases[0].smartType.characterSessionText = "AN";
    cases[1].smartType.guessCharacters = true;
    // This setting alone turns Tab after "ANNA" from Parenthetical into the extensions list;
    // guessing characters, in row 3, does not.
    cases[2].smartType.tabToCharacterExtension = true;
    cases[3].smartType.guessCharacters = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script({{"Character", c.cue}});
        // Caret at the cue's end: 4 for "ANNA", 0 for the empty cue.
        Text().SetSelection(MQRangeSpec(static_cast<std::int32_t>(std::string(c.cue).size())), 0);
        EXPECT_EQ(BuildKeyHint(Text(), c.smartType), c.expected);
    }
}
