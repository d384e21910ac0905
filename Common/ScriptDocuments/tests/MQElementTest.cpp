// Elements: types by name, Tab successors, display names, the stream form,
// copying and comparison.
#include "Common/ScriptDocuments/MQElement.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Setting the name also settles the type; the other fields keep their defaults.
MQElement Named(const std::string& name)
{
    MQElement element;
    element.SetName(name);
    return element;
}

// Write fills an empty tab name in the element itself, although the reference is const. A test
// that wants to see the unfilled name must look before calling this.
std::string Written(const MQElement& element)
{
    MQMemObject block;
    {
        // The stream lives in its own scope so that it is finished before the block's bytes are
        // taken.
        MQOStream out(block);
        element.Write(out);
    }
    return streamtest::Content(block);
}

// The element is taken by value and read over, so a caller can pass one with fields already set
// and see which of them the stream replaces and which it leaves.
MQElement ReadBack(const std::string& bytes, MQElement element = MQElement())
{
    MQMemObject block;
    streamtest::Load(block, bytes);
    MQIStream in(block);
    element.Read(in);
    return element;
}

} // namespace

// A name that is not exactly a standard one gives 1, the user-defined type: other case, a trailing
// blank, a mere beginning such as "Scene", or no name. The codes have a gap at 11, between Act and
// Cast List.
TEST(MQElement, TypeCodesComeFromTheNameByteForByte)
{
    struct Case {
        const char* name;
        std::int32_t type;
    } cases[] = {
        {"General", 2},      {"Scene Heading", 3}, {"Action", 4},     {"Character", 5},
        {"Parenthetical", 6}, {"Dialogue", 7},     {"Transition", 8}, {"Shot", 9},
        {"Act", 10},         {"Cast List", 12},    {"scene heading", 1}, {"Scene", 1},
        {"Dialogue ", 1},    {"", 1},              {"ACTION", 1},     {"Montage", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Named(c.name).GetType(), c.type);
    }
    EXPECT_EQ(MQElement().GetType(), MQElement::kUserDefinedType);
}

TEST(MQElement, RenamingResolvesTheTypeAgain)
{
    MQElement element = Named("Action");
    EXPECT_EQ(element.GetType(), MQElement::kActionType);
    element.SetName("Dialogue");
    EXPECT_EQ(element.GetType(), MQElement::kDialogueType);
}

// The paginate-as name counts when it is a standard one: Lyrics paginated as Dialogue gives 7.
// With "Song" or an empty name the element's own type is the answer, so Shot gives 9.
TEST(MQElement, PaginateAsTypeFollowsAStandardNameElseTheElementsOwn)
{
    struct Case {
        const char* label;
        const char* name;
        const char* paginateAs;
        std::int32_t type;
        std::int32_t paginateAsType;
    } cases[] = {
        {"own name, paginated as dialogue", "Lyrics", "Dialogue", 1, 7},
        {"paginate-as no standard name", "Lyrics", "Song", 1, 1},
        {"no paginate-as", "Shot", "", 9, 9},
        {"standard element paginated as another", "Cast List", "Action", 12, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MQElement element = Named(c.name);
        element.SetPaginateAs(c.paginateAs);
        EXPECT_EQ(element.GetType(), c.type);
        EXPECT_EQ(element.GetPaginateAsType(), c.paginateAsType);
    }

    // Renaming keeps the paginate-as type found; a new paginate-as name does not.
    MQElement element = Named("Lyrics");
    // This first question settles the answer at 1. The rename to Dialogue would make it 7 if it
    // were worked out again, yet 1 stays until SetPaginateAs is called.
    EXPECT_EQ(element.GetPaginateAsType(), 1);
    element.SetName("Dialogue");
    EXPECT_EQ(element.GetPaginateAsType(), 1);
    element.SetPaginateAs("Action");
    EXPECT_EQ(element.GetPaginateAsType(), 4);
}

TEST(MQElement, TabLeadsByTheTypeTable)
{
    struct Case {
        const char* name;
        // Codes of the following element for Tab and Shift+Tab, first in a paragraph with text,
        // then in an empty one. For Action, Tab with text stays at 4, but in an empty paragraph it
        // leads to 5 (Character) and with Shift to 3 (Scene Heading). General, Shot, Act, Cast
        // List and user elements lead to themselves.
        std::int32_t plain, shift, empty, shiftEmpty;
    } cases[] = {
        {"Scene Heading", 4, 8, 4, 8}, {"Action", 4, 4, 5, 3},     {"Character", 6, 6, 8, 4},
        {"Parenthetical", 7, 7, 7, 7}, {"Dialogue", 6, 6, 6, 6},   {"Transition", 3, 5, 3, 5},
        {"General", 2, 2, 2, 2},       {"Shot", 9, 9, 9, 9},       {"Act", 10, 10, 10, 10},
        {"Cast List", 12, 12, 12, 12}, {"Lyrics", 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQElement element = Named(c.name);
        // The first argument is Shift, the second says whether the paragraph is empty; swapping
        // them would go unnoticed for types such as Dialogue, whose four answers are equal.
        EXPECT_EQ(element.GetFollowingType(false, false), c.plain);
        EXPECT_EQ(element.GetFollowingType(true, false), c.shift);
        EXPECT_EQ(element.GetFollowingType(false, true), c.empty);
        EXPECT_EQ(element.GetFollowingType(true, true), c.shiftEmpty);
    }
    // Codes without a type are allowed: the invalid type leads to 0, and the unused code 11
    // resolves to the invalid type.
    EXPECT_EQ(MQElement::TypeForCode(MQElement::kInvalidType).NextType(true, true), 0);
    EXPECT_EQ(MQElement::TypeForCode(11).GetCode(), MQElement::kInvalidType);
}

// The RTF name is the name in capitals, also beyond ASCII: in Mac Roman 8E is a small e with acute
// and 83 its capital. The display name keeps the spelling, so "scene heading" is shown as it was
// typed.
TEST(MQElement, DisplayAndRTFNames)
{
    struct Case {
        const char* name;
        const char* localized;
        const char* rtf;
    } cases[] = {
        {"General", "General", "GENERAL"},
        {"Scene Heading", "Scene Heading", "SCENE HEADING"},
        {"Action", "Action", "ACTION"},
        {"Character", "Character", "CHARACTER"},
        {"Parenthetical", "Parenthetical", "PARENTHETICAL"},
        {"Dialogue", "Dialogue", "DIALOGUE"},
        {"Transition", "Transition", "TRANSITION"},
        {"Shot", "Shot", "SHOT"},
        {"Cast List", "Cast List", "CAST LIST"},
        {"scene heading", "scene heading", "SCENE HEADING"},
        {"Scene", "Scene", "SCENE"},
        {"Caf\x8e", "Caf\x8e", "CAF\x83"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQElement element = Named(c.name);
        EXPECT_EQ(element.GetLocalizedName(), c.localized);
        EXPECT_EQ(element.GetRTFStyleName(), c.rtf);
    }
}

// The order is name, font, paragraph format, next element, paginate-as, shortcut, tab name. A
// string is a four-byte big-endian length and then its bytes, so an empty one is four zero bytes
// and "Character" starts with 00 00 00 09.
TEST(MQElement, StreamFormIsTheSevenFieldsInOrder)
{
    MQElement element = Named("Action");
    element.GetFontSpec() = MQFontSpec("Courier", 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    element.GetParagraphSpec() = MQParagraphSpec(MQStyleSheetID(3, 4), 0, 108, 540, 1, 0, 0, false, 0);
    element.SetNextElement("Action");
    element.SetPaginateAs("");
    element.SetShortcut("2");

    // Font and format are written on their own and pasted into the expected bytes, so this test
    // fixes their place in the element and not their own layout.
    MQMemObject fontBlock;
    MQMemObject formatBlock;
    {
        MQOStream font(fontBlock);
        font.WriteObject(element.GetFontSpec());
        MQOStream format(formatBlock);
        format.WriteObject(element.GetParagraphSpec());
    }
    const std::string expected = streamtest::Bytes("00 00 00 06") + "Action" + streamtest::Content(fontBlock)
                                 + streamtest::Content(formatBlock) + streamtest::Bytes("00 00 00 06") + "Action"
                                 + streamtest::Bytes("00 00 00 00") + streamtest::Bytes("00 00 00 01") + "2"
                                 + streamtest::Bytes("00 00 00 09") + "Character";
    const std::string bytes = Written(element);
    EXPECT_EQ(streamtest::Hex(bytes), streamtest::Hex(expected));
    // The empty tab name was refreshed from the type.
    EXPECT_EQ(element.GetTabName(), "Character");

    // The stream ID is not among the stored fields, so the 42 set beforehand must survive the
    // read.
    MQElement old;
    old.SetStreamID(42);
    const MQElement back = ReadBack(bytes, old);
    EXPECT_EQ(back.GetStreamID(), 42);
    EXPECT_TRUE(back.Equals(element));
    EXPECT_EQ(back.GetTabName(), "Character");
    // Writing the element read back gives the same bytes, since its tab name is now filled and is
    // kept as it is.
    EXPECT_EQ(streamtest::Hex(Written(back)), streamtest::Hex(bytes));
}

// The refreshed names agree with the empty-paragraph Tab column of TabLeadsByTheTypeTable: Action
// becomes Character there, not Action. User elements are the exception: they get "Action" although
// their type leads to itself.
TEST(MQElement, TabNameIsRefreshedOnlyWhenEmptyOrDummy)
{
    struct Case {
        const char* label;
        const char* element;
        const char* stored;
        const char* written;
    } cases[] = {
        {"empty", "Transition", "", "Scene Heading"},
        {"dummy", "Dialogue", "dummy", "Parenthetical"},
        {"a name of its own", "Dialogue", "Lyrics", "Lyrics"},
        {"user element", "Lyrics", "", "Action"},
        {"general", "General", "", "General"},
        {"scene heading", "Scene Heading", "", "Action"},
        {"parenthetical", "Parenthetical", "", "Dialogue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MQElement element = Named(c.element);
        element.SetTabName(c.stored);
        const MQElement back = ReadBack(Written(element));
        EXPECT_EQ(back.GetTabName(), c.written);
        // A second round trip must not change the name again, because the first one stored a real
        // name.
        EXPECT_EQ(ReadBack(Written(back)).GetTabName(), c.written);
    }
}

// Copying takes name, type, shortcut and stream ID but not the tab name: a new copy starts with an
// empty one, and an assigned element keeps its own.
TEST(MQElement, CopiesLeaveTheTabNameBehind)
{
    MQElement source = Named("Dialogue");
    source.SetTabName("Lyrics");
    source.SetShortcut("5");
    source.SetStreamID(9);
    const MQElement copy(source);
    EXPECT_EQ(copy.GetTabName(), "");
    EXPECT_EQ(copy.GetStreamID(), 9);
    EXPECT_EQ(copy.GetShortcut(), "5");
    // The copy's empty tab name is filled from its type when written, so "Parenthetical" comes out
    // and not the source's "Lyrics".
    EXPECT_EQ(ReadBack(Written(copy)).GetTabName(), "Parenthetical");

    MQElement assigned = Named("Action");
    assigned.SetTabName("Kept");
    assigned = source;
    EXPECT_EQ(assigned.GetTabName(), "Kept");
    EXPECT_EQ(assigned.GetType(), MQElement::kDialogueType);
    // Assigning an element to itself must leave its fields intact.
    assigned.Assign(assigned);
    EXPECT_EQ(assigned.GetName(), "Dialogue");
}

// The element's own name is compared without regard to case, but the next-element name is not:
// "action" differs from "Action". "DIALOGUE" still equals "Dialogue" although its type is the
// user-defined one, so the type is not compared. Of the style sheet ID the second value counts,
// the first does not.
TEST(MQElement, EqualityIgnoresIdTabNameAndTheNamesCase)
{
    MQElement base = Named("Dialogue");
    base.SetShortcut("5");
    base.SetNextElement("Action");

    struct Case {
        const char* label;
        void (*change)(MQElement&);
        bool equal;
    } cases[] = {
        {"id", [](MQElement& e) { e.SetStreamID(7); }, true},
        {"tab name", [](MQElement& e) { e.SetTabName("Other"); }, true},
        {"case of the name", [](MQElement& e) { e.SetName("DIALOGUE"); }, true},
        {"style id of the same sheet", [](MQElement& e) { e.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID(9, 0)); }, true},
        {"name", [](MQElement& e) { e.SetName("Dialog"); }, false},
        {"font size", [](MQElement& e) { e.GetFontSpec().SetSize(10); }, false},
        {"left indent", [](MQElement& e) { e.GetParagraphSpec().SetLeftIndent(1); }, false},
        {"new page", [](MQElement& e) { e.GetParagraphSpec().SetNewPage(true); }, false},
        {"style sheet", [](MQElement& e) { e.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID(0, 3)); }, false},
        {"shortcut", [](MQElement& e) { e.SetShortcut("6"); }, false},
        {"next element", [](MQElement& e) { e.SetNextElement("action"); }, false},
        {"paginate as", [](MQElement& e) { e.SetPaginateAs("Action"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh copy for each case keeps the changes from adding up.
        MQElement changed = base;
        c.change(changed);
        EXPECT_EQ(changed.Equals(base), c.equal);
        EXPECT_EQ(changed.NotEquals(base), !c.equal);
    }
}

TEST(MQElement, TruncatedStreamKeepsWhatWasRead)
{
    const std::string bytes = Written(Named("Shot"));
    // Cut inside the nested font: the name is read, a later length is damage.
    MQMemObject block;
    // The name takes 4 length bytes and 4 letters, so 14 bytes leave 6 for the font.
    streamtest::Load(block, bytes.substr(0, 14));
    MQIStream in(block);
    MQElement element;
    // Whether Read throws is left open; the test fixes that the name, and the type resolved from
    // it, are in place afterwards.
    try {
        element.Read(in);
    } catch (const std::exception&) {
    }
    EXPECT_EQ(element.GetName(), "Shot");
    EXPECT_EQ(element.GetType(), MQElement::kShotType);
}
