// Macro records: key codes and their text form, key matching, the stream form.
#include "Common/ScriptDocuments/MQMacroObject.h"

#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each text field gets its own value, so a comparison after reading back would show two fields
// swapped as well as one lost.
MQMacroObject FullMacro()
{
    MQMacroObject macro;
    macro.SetName("Interior");
    macro.SetText("INT. ");
    macro.SetElement("Scene Heading");
    macro.SetTransition("Action");
    macro.SetShortcut("0111");
    macro.SetAliasText("ii");
    // The literal is split after the first \xFF because a hex escape takes in all hex digits that
    // follow; joined up, the D of Dialogue would become part of it.
    macro.SetActivateIn(std::string("Action\xFF" "Dialogue\xFF"));
    macro.SetAliasFlags(MQMacroObject::kConfirm | MQMacroObject::kMatchCase);
    return macro;
}

} // namespace

TEST(MQMacroObject, ANewMacroHasNoKeyNoAliasAndSmartReplace)
{
    const MQMacroObject macro;
    EXPECT_EQ(macro.GetAliasFlags(), MQMacroObject::kSmartReplace);
    EXPECT_EQ(macro.GetName(), "");
    EXPECT_EQ(macro.GetText(), "");
    EXPECT_EQ(macro.GetAliasText(), "");
    EXPECT_FALSE(macro.HasShortcut());
    EXPECT_EQ(macro.GetShortcutKey(), "");
    EXPECT_EQ(macro.GetShortcutString(), "");
    EXPECT_FALSE(macro.MatchesModifiers(false, false, false));
    // With no code there is no key to compare, so even the null character must not match.
    EXPECT_FALSE(macro.MatchesKey('\0', false, false, false));
    EXPECT_EQ(macro.GetStreamID(), -1);
}

TEST(MQMacroObject, ShortcutTextForms)
{
    // A code is four characters: 0 or 1 for shift, then ctrl, then alt, then the key. Shift+Alt+Q
    // parses to 101Q, and 111k is shown as Ctrl+Shift+Alt+K. The key keeps its typed case in the
    // code and is upper-cased for display, where Mac Roman 8A turns into 80.
    struct Case {
        const char* name;
        const char* before;
        const char* text;
        const char* code;
        const char* shown;
    } cases[] = {
        {"ctrl alt digit", "", "Ctrl+Alt+1", "0111", "Ctrl+Alt+1"},
        {"shift alt letter", "", "Shift+Alt+Q", "101Q", "Shift+Alt+Q"},
        {"modifier words are case-sensitive", "", "shift+q", "000q", "Q"},
        {"all three flags", "", "Ctrl+Shift+Alt+k", "111k", "Ctrl+Shift+Alt+K"},
        {"a bare key", "", "a", "000a", "A"},
        {"an empty text keeps the code", "0110", "", "0110", "Ctrl+Alt+0"},
        {"a short code shows nothing", "1a", "", "1a", ""},
        {"a long code shows nothing", "01110", "", "01110", ""},
        {"a Mac Roman key upper-cases by the table", "", "Ctrl+\x8a", "010\x8a", "Ctrl+\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMacroObject macro;
        macro.SetShortcut(c.before);
        // Empty text leaves the code from SetShortcut alone, which is how the codes 1a and 01110
        // get as far as GetShortcutString; being shorter or longer than four characters, they show
        // as empty there.
        macro.ParseShortcut(c.text);
        EXPECT_EQ(macro.GetShortcut(), c.code);
        EXPECT_EQ(macro.GetShortcutString(), c.shown);
    }
}

TEST(MQMacroObject, KeyMatching)
{
    // The third digit decides how command is treated. With 0111 option must be down and command
    // may be up or down; with 010k, which has no alt, command itself must be down. Shift has to
    // agree with the first digit, and the key is compared with its case.
    struct Case {
        const char* name;
        const char* code;
        char key;
        bool shift, command, option;
        bool matches;
    } cases[] = {
        {"option alone runs a ctrl+alt macro", "0111", '1', false, false, true, true},
        {"command and option", "0111", '1', false, true, true, true},
        {"command without option does not", "0111", '1', false, true, false, false},
        {"shift is compared", "0111", '1', true, false, true, false},
        {"another key", "0111", '2', false, true, true, false},
        {"shifted macro", "1111", '1', true, true, true, true},
        {"command-only macro", "010k", 'k', false, true, false, true},
        {"command-only macro without command", "010k", 'k', false, false, false, false},
        {"key case is kept", "010k", 'K', false, true, false, false},
        {"no modifiers", "000x", 'x', false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMacroObject macro;
        macro.SetShortcut(c.code);
        EXPECT_EQ(macro.MatchesKey(c.key, c.shift, c.command, c.option), c.matches);
        EXPECT_EQ(macro.GetShortcutKey(), std::string(1, c.code[3]));
    }
}

TEST(MQMacroObject, StreamFormOrderAndRoundTrip)
{
    MQMacroObject macro;
    macro.SetName("N");
    macro.SetText("T");
    macro.SetElement("E");
    macro.SetTransition("R");
    macro.SetActivateIn("A");
    macro.SetShortcut("0111");
    macro.SetAliasText("al");
    macro.SetAliasFlags(0x8000000Fu);
    macro.SetStreamID(7);
    MQMemObject block;
    {
        MQOStream out(block);
        macro.Write(out);
    }
    // Activate-in comes before the key code and the alias; no id.
    EXPECT_EQ(streamtest::HexOf(block), streamtest::Hex(streamtest::Bytes(
                                            "00000001 4E 00000001 54 00000001 45 00000001 52 00000001 41 "
                                            "00000004 30313131 00000002 616C 8000000F")));
    block.SetPosition(0);
    MQMacroObject back;
    MQIStream in(block);
    back.Read(in);
    // The two compare equal although macro has stream ID 7 and back still has -1: the ID takes no
    // part in equality.
    EXPECT_EQ(back, macro);
    EXPECT_EQ(back.GetAliasFlags(), 0x8000000Fu);
    EXPECT_EQ(back.GetStreamID(), -1);
}

TEST(MQMacroObject, ListRoundTripsOnTheDataStreams)
{
    MQMacroList macros{FullMacro(), MQMacroObject()};
    macros[1].SetName("Empty");
    MQMemObject block;
    {
        MQODataStream out(block);
        const MQStreamObjectVector<MQMacroObject> view(&macros);
        out.WriteObject(view);
    }
    MQMacroList back;
    {
        MQIDataStream in(block);
        MQStreamObjectVector<MQMacroObject> view(&back);
        in.ReadObject(view);
    }
    EXPECT_EQ(back, macros);
}

TEST(MQMacroObject, AStreamThatEndsEarlyLeavesTheRestAsItWas)
{
    const MQMacroObject full = FullMacro();
    MQMemObject block;
    {
        MQOStream out(block);
        full.Write(out);
    }
    // Cut inside the key code's length: name to activate-in arrive.
    const std::string bytes = streamtest::Content(block);
    // find gives the offset of the code's first character; the four bytes before it are its
    // length. Going back two leaves half of that length in the stream.
    const std::size_t cut = bytes.find("0111") - 2;
    streamtest::Load(block, bytes.substr(0, cut));
    MQMacroObject back;
    // A value unlike both the default and the written 0111 shows that the field was left alone,
    // not cleared or read.
    back.SetShortcut("1000");
    MQIStream in(block);
    back.Read(in);
    EXPECT_EQ(back.GetName(), full.GetName());
    EXPECT_EQ(back.GetActivateIn(), full.GetActivateIn());
    EXPECT_EQ(back.GetShortcut(), "1000");
    EXPECT_EQ(back.GetAliasFlags(), MQMacroObject::kSmartReplace);
}
