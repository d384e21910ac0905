// The visitors that convert the texts of revision sets, MORE/CONT'D settings
// and ScriptNote types read from a file written on Windows.
#include "Common/ScriptModel/MQMoreContinuedVisitor.h"
#include "Common/ScriptModel/MQNoteMarkerVisitor.h"
#include "Common/ScriptModel/MQRevisionObjectVisitor.h"

#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQNoteMarker.h"
#include "Common/ScriptModel/MQRevisionObject.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include "Common/Foundation/MQNameObject.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Windows-1252 texts as older files hold them and their Mac Roman form.
struct LegacyText {
    // Shown by SCOPED_TRACE, so that a failure names its row.
    const char* label;
    std::string windows;
    std::string mac;
};

// The replacement byte 0xC9 is also what the Windows ellipsis 0x85 becomes, as the curly quotes
// row shows. After conversion the two can no longer be told apart, so a second look at the text
// cannot find what was lost.
const LegacyText kLegacyTexts[] = {
    {"empty", "", ""},
    {"plain ASCII stays", "(CONT'D) *", "(CONT'D) *"},
    {"accents", "Caf\xe9 \xfc\xdf", "Caf\x8e \x9f\xa7"},
    {"curly quotes, dashes and ellipsis", "\x93M\x94 \x96 \x97 \x85", "\xd2M\xd3 \xd0 \xd1 \xc9"},
    {"euro and ligatures", "\x80\x8c\x9c", "\xdb\xce\xcf"},
    {"no Mac Roman form gives the replacement", "\x8a\xd0\x81", "\xc9\xc9\xc9"},
};

using streambytes::Hex;

} // namespace

// Every field besides the two texts is given a value first, so that a visitor touching more than
// name and mark would show. The name carries the prefix "Blue " to keep it different from the
// mark.
TEST(MQRevisionObjectVisitorTest, ConvertsNameAndMarkButNotColoursOrId)
{
    for (const LegacyText& c : kLegacyTexts) {
        SCOPED_TRACE(c.label);
        MQRevisionObject set;
        set.SetName("Blue " + c.windows);
        set.SetMark(c.windows);
        set.SetID(7);
        set.SetStyle(3);
        set.SetColor(MQColor::kRevisionBlue);
        set.SetPageColor(MQColor::kRevisionPink);
        set.SetFullRevision(true);
        // Size and font metrics together make the cached measure of the mark valid. The assertion
        // below confirms that, since otherwise the staleness expected after the visit would prove
        // nothing. It is expected for every row, even where conversion leaves the bytes as they
        // were.
        set.SetMarkSize(4, 9);
        set.SetMarkFontMetrics({10, 3, 1});
        ASSERT_FALSE(set.IsMarkCacheStale());

        MQRevisionObjectVisitor().Visit(&set);
        EXPECT_EQ(Hex(set.GetName()), Hex("Blue " + c.mac));
        EXPECT_EQ(Hex(set.GetMark()), Hex(c.mac));
        EXPECT_EQ(set.GetID(), 7);
        EXPECT_EQ(set.GetStyle(), 3);
        EXPECT_EQ(set.GetColor(), MQColor::kRevisionBlue);
        EXPECT_EQ(set.GetPageColor(), MQColor::kRevisionPink);
        EXPECT_TRUE(set.IsFullRevision());
        // The mark has to be measured again.
        EXPECT_TRUE(set.IsMarkCacheStale());
    }
}

// The whole path of an older set: its bytes are read first, with the texts still in Windows-1252,
// and only then does the visitor convert them. The three colour values 65535, 0, 0 are red, green
// and blue.
TEST(MQRevisionObjectVisitorTest, ASetReadFromAnOlderFile)
{
    // Name, text colour, id, style, mark: a bullet as the mark.
    const std::string bytes = streambytes::Str("R\xe9vision") + streambytes::I32(65535) + streambytes::I32(0) +
                              streambytes::I32(0) + streambytes::I32(2) + streambytes::I32(5) +
                              streambytes::Str("\x95");
    MQRevisionObject set;
    streambytes::ReadBytes(set, bytes);
    // The id follows the name and colour in the stream, so a wrong id means the reading went
    // astray and the later checks would mislead.
    ASSERT_EQ(set.GetID(), 2);
    MQRevisionObjectVisitor().Visit(&set);
    EXPECT_EQ(Hex(set.GetName()), Hex("R\x8evision"));
    // The bullet is 0x95 in Windows-1252 and 0xA5 in Mac Roman.
    EXPECT_EQ(Hex(set.GetMark()), Hex("\xa5"));
    EXPECT_EQ(set.GetColor(), MQColor(65535, 0, 0));
    EXPECT_EQ(set.GetStyle(), 5);
}


// Each text starts with its own index as a digit, so a text converted into the wrong slot would be
// noticed. The digits are ASCII and come through unchanged.
TEST(MQMoreContinuedVisitorTest, ConvertsTheFourTextsOnly)
{
    for (const LegacyText& c : kLegacyTexts) {
        SCOPED_TRACE(c.label);
        MQMoreContinued settings;
        // The defaults switch both dialogue breaks on and both scene breaks off, giving the
        // visitor flags of either value to leave alone.
        settings.SetNewScriptDefaults();
        for (int index = 0; index < MQMoreContinued::kBreakCount; ++index)
            settings.SetText(index, std::string(1, static_cast<char>('0' + index)) + c.windows);
        // The font name holds a byte that conversion would change to 0x8E. It has to come back as
        // 0xE9, because the visitor converts the break texts and not the font.
        settings.GetFontSpec().SetName("Courier \xe9");
        settings.SetContinuedNumber(false);
        settings.AutomaticCharacterContinueds = false;

        MQMoreContinuedVisitor().Visit(&settings);
        for (int index = 0; index < MQMoreContinued::kBreakCount; ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(Hex(settings.GetText(index)), Hex(std::string(1, static_cast<char>('0' + index)) + c.mac));
        }
        EXPECT_TRUE(settings.GetDialogueBottomOfPage());
        EXPECT_TRUE(settings.GetDialogueTopOfNext());
        EXPECT_FALSE(settings.GetSceneBottomOfPage());
        EXPECT_FALSE(settings.GetSceneTopOfNext());
        EXPECT_EQ(settings.GetFontSpec().GetName(), "Courier \xe9");
        EXPECT_FALSE(settings.GetContinuedNumber());
        EXPECT_FALSE(settings.AutomaticCharacterContinueds);
    }
}


// The marker is one character kept as a number, so it is converted by value and apart from the
// name. The first loop holds it at an ASCII sign while the name varies; the second holds the name
// and varies the marker.
TEST(MQNoteMarkerVisitorTest, ConvertsNameAndMarker)
{
    for (const LegacyText& c : kLegacyTexts) {
        SCOPED_TRACE(c.label);
        MQNoteMarker type(3, '!', c.windows, MQColor(1, 2, 3));
        MQNoteMarkerVisitor().Visit(&type);
        EXPECT_EQ(Hex(type.GetName()), Hex(c.mac));
        EXPECT_EQ(type.GetMarker(), '!');
        EXPECT_EQ(type.GetID(), 3);
        EXPECT_EQ(type.GetColor(), MQColor(1, 2, 3));
    }

    struct MarkerCase {
        const char* label;
        std::int32_t windows;
        std::int32_t mac;
    } markers[] = {
        {"no marker", 0, 0},
        {"ASCII", '?', '?'},
        {"bullet", 0x95, 0xA5},
        {"section sign", 0xA7, 0xA4},
        {"dagger", 0x86, 0xA0},
        {"no Mac Roman form", 0x8A, 0xC9},
        // Not a byte: a hostile file's value is kept, not cut to a byte.
        {"above a byte", 0x1E9, 0x1E9},
        {"negative", -23, -23},
    };
    // Both values outside a byte end in the byte 0xE9: 0x1E9 plainly, and -23 as 0xFFFFFFE9. Cut
    // to a byte they would be taken for an accented letter and become 0x8E, so keeping them whole
    // depends on a range check before the conversion.
    for (const MarkerCase& m : markers) {
        SCOPED_TRACE(m.label);
        MQNoteMarker type(1, '\0', "Note");
        // Set through SetMarker, which takes the full number; the values outside a byte would not
        // fit the constructor's character.
        type.SetMarker(m.windows);
        MQNoteMarkerVisitor().Visit(&type);
        EXPECT_EQ(type.GetMarker(), m.mac);
        EXPECT_EQ(type.GetName(), "Note");
    }
}

TEST(MQNoteMarkerVisitorTest, ATypeReadFromAnOlderFile)
{
    // Name, marker, id, colour.
    const std::string bytes = streambytes::Str("Id\xe9" "e") + streambytes::I32(0x95) + streambytes::I32(4) +
                              streambytes::I32(0) + streambytes::I32(0) + streambytes::I32(65535);
    MQNoteMarker type;
    streambytes::ReadBytes(type, bytes);
    MQNoteMarkerVisitor().Visit(&type);
    // The label puts the marker in brackets before the name, so one comparison covers both
    // conversions. The literal is split because a hexadecimal escape takes in every hexadecimal
    // digit after it, and the final "e" would become part of the number.
    EXPECT_EQ(type.GetLabel(), "[\xa5] - Id\x8e" "e");
    EXPECT_EQ(type.GetID(), 4);
    EXPECT_EQ(type.GetColor(), MQColor(0, 0, 65535));
}

// The three visitors may be handed objects of other classes, so each has to check the class before
// it converts. Every object here holds a byte that conversion would change, so a visitor that
// reached too far would show in the expectations.
TEST(MQLegacyTextVisitorsTest, EachVisitorConvertsOnlyObjectsOfItsOwnClass)
{
    MQRevisionObjectVisitor revisions;
    MQMoreContinuedVisitor moreContinued;
    MQNoteMarkerVisitor noteTypes;
    struct Case {
        const char* label;
        MQStreamObjectVisitor* visitor;
        bool convertsSet;
        bool convertsSettings;
        bool convertsType;
    } cases[] = {
        {"revision sets", &revisions, true, false, false},
        {"MORE/CONT'D", &moreContinued, false, true, false},
        {"note types", &noteTypes, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A null object is accepted and ignored.
        c.visitor->Visit(nullptr);
        MQNameObject plain("Caf\xe9");
        MQRevisionObject set;
        set.SetName("Caf\xe9");
        set.SetMark("\x95");
        MQMoreContinued settings;
        settings.SetText(MQMoreContinued::kSceneTop, "\x85");
        // As a signed char this marker is negative, yet it reads back as 0x95: the constructor
        // takes it as an unsigned byte. Otherwise it would fall outside the range the visitor
        // converts.
        MQNoteMarker type(1, '\x95', "Caf\xe9");
        for (MQStreamObject* object : std::initializer_list<MQStreamObject*>{&plain, &set, &settings, &type})
            c.visitor->Visit(object);
        // A plain name object is the name visitor's work.
        EXPECT_EQ(plain.GetName(), "Caf\xe9");
        EXPECT_EQ(set.GetName(), c.convertsSet ? "Caf\x8e" : "Caf\xe9");
        EXPECT_EQ(set.GetMark(), c.convertsSet ? "\xa5" : "\x95");
        EXPECT_EQ(settings.GetSceneTop(), c.convertsSettings ? "\xc9" : "\x85");
        EXPECT_EQ(type.GetName(), c.convertsType ? "Caf\x8e" : "Caf\xe9");
        EXPECT_EQ(type.GetMarker(), c.convertsType ? 0xA5 : 0x95);
    }
}
