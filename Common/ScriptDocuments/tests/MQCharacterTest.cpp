// Characters, cue names and the legacy text visitors.
#include "Common/ScriptDocuments/MQCharacter.h"

#include "Common/ScriptModel/MQConvertCodePage.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptModel/MQNameObjectVisitor.h"
#include "Common/ScriptDocuments/MQParagraphRunVisitor.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQSetMember.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

// The name ends at the first opening parenthesis and the extension starts at the last, both
// trimmed of blanks, tabs and returns. In JOHN (V.O.) (CONT'D) the (V.O.) therefore belongs to
// neither, and (O.S.) BOB has an empty name and is extension from end to end.
TEST(MQCharacter, CueNameAndExtension)
{
    struct Case {
        const char* cue;
        const char* name;
        const char* extension;
    } cases[] = {
        {" JOHN (V.O.) (CONT'D)", "JOHN", "(CONT'D)"},
        {"\t MARY \r", "MARY", ""},
        {"(O.S.) BOB", "", "(O.S.) BOB"},
        {"ANN(V.O.)", "ANN", "(V.O.)"},
        {"DR. NO (CONT'D) \t", "DR. NO", "(CONT'D)"},
        {"EVE (", "EVE", "("},
        {"", "", ""},
        {" \t\r", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        EXPECT_EQ(GetCueName(c.cue), c.name);
        EXPECT_EQ(GetCueExtension(c.cue), c.extension);
    }
}

TEST(MQCharacter, StreamsNameAndActorButNotTheId)
{
    MQCharacter john("JOHN");
    john.SetActorName("Alex");
    john.SetStreamID(12);
    MQMemObject block;
    {
        MQOStream out(block);
        john.Write(out);
    }
    // Each string is stored as a four-byte length, high byte first, followed by its bytes: 00 00
    // 00 04 and the letters of JOHN, then Alex likewise. The id 12 appears nowhere in the 16
    // bytes.
    EXPECT_EQ(streamtest::HexOf(block), "00 00 00 04 4A 4F 48 4E 00 00 00 04 41 6C 65 78");

    MQCharacter back("OLD");
    // Preset to another value, so that Read() is seen to replace the name and leave the id at 3.
    // The copies made below do take the id along.
    back.SetStreamID(3);
    MQIStream in(block);
    back.Read(in);
    EXPECT_EQ(back.GetName(), "JOHN");
    EXPECT_EQ(back.GetActorName(), "Alex");
    EXPECT_EQ(back.GetStreamID(), 3);

    MQNameObject plain("MARY");
    plain.SetStreamID(8);
    const MQCharacter fromName(plain);
    EXPECT_EQ(fromName.GetName(), "MARY");
    EXPECT_EQ(fromName.GetStreamID(), 8);
    EXPECT_EQ(fromName.GetActorName(), "");
    const MQCharacter copy(john);
    EXPECT_EQ(copy.GetActorName(), "Alex");
    EXPECT_EQ(copy.GetStreamID(), 12);
}

TEST(MQConvertCodePage, WindowsBytesBecomeMacRoman)
{
    struct Case {
        const char* label;
        std::string windows;
        std::string mac;
    } cases[] = {
        {"empty", "", ""},
        {"plain ASCII stays", "INT. HOUSE - DAY", "INT. HOUSE - DAY"},
        {"accents", "Caf\xe9 \xfc\xdf", "Caf\x8e \x9f\xa7"},
        {"curly quotes and dashes", "\x93Hi\x94 \x96 \x97 \x85", "\xd2Hi\xd3 \xd0 \xd1 \xc9"},
        {"euro and ligatures", "\x80 \x8c\x9c", "\xdb \xce\xcf"},
        {"no Mac Roman form gives the replacement", "\x8a\xd0\x81", "\xc9\xc9\xc9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string text = c.windows;
        ConvertCodePage(text);
        // A character with no Mac Roman form becomes C9, the same byte as the ellipsis, so the
        // conversion cannot be reversed. Comparing in hex makes a mismatch show the bytes.
        EXPECT_EQ(streamtest::Hex(text), streamtest::Hex(c.mac));
    }
}

TEST(MQNameObjectVisitor, ConvertsNamesOfNameObjectsOnly)
{
    MQNameObjectVisitor visitor;
    visitor.Visit(nullptr);

    MQCharacter character("JOS\xc9");
    character.SetActorName("Ren\xe9");
    visitor.Visit(&character);
    EXPECT_EQ(character.GetName(), "JOS\x83");
    EXPECT_EQ(character.GetActorName(), "Ren\xe9");

    MQElement element;
    element.SetName("Sc\xe8ne");
    visitor.Visit(&element);
    EXPECT_EQ(element.GetName(), "Sc\x8fne");

    // A paragraph run is no name object, so its number keeps the Windows byte. The actor name
    // above stays too, since a character has just its name converted.
    MQSPParagraphRun run;
    run.SetNumber("\xe9");
    visitor.Visit(&run);
    EXPECT_EQ(run.GetNumber(), "\xe9");
}

TEST(MQParagraphRunVisitor, ConvertsBookmarkNumberAndLabel)
{
    MQParagraphRunVisitor visitor;
    visitor.Visit(nullptr);

    MQSPParagraphRun run;
    run.SetBookmark("Caf\xe9");
    // The literal is split in two, since the 2 would otherwise be read as part of the hex escape.
    run.SetNumber("1\x96" "2");
    run.SetLabel("\x93L\x94");
    run.SetSummary("\xe9");
    run.SetTitle("\xe9");
    visitor.Visit(&run);
    EXPECT_EQ(run.GetBookmark(), "Caf\x8e");
    EXPECT_EQ(run.GetNumber(), "1\xd0" "2");
    EXPECT_EQ(run.GetLabel(), "\xd2L\xd3");
    EXPECT_EQ(run.GetSummary(), "\xe9");
    EXPECT_EQ(run.GetTitle(), "\xe9");

    MQCharacter character("\xe9");
    visitor.Visit(&character);
    EXPECT_EQ(character.GetName(), "\xe9");
}
