// Older files' element and macro records in today's model: the old element
// names, function-key shortcuts by the file's platform word, paginate-as by
// index, the spacing codes, and the keys of a standard set of macros.
#include "Common/Formats/MQLegacyConversions.h"
#include "Common/Formats/MQLegacyRecords.h"
#include "Common/Formats/tests/LegacyItemWriter.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQRTText.h"
#include "Common/ScriptDocuments/MQScriptNoteEmbeddedRef.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQParagraphSpec.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// An element record of that name, next element, shortcut, spacing and
// paginate-as index.
void WriteElement(LegacyItemWriter& out, const std::string& name, const std::string& next, std::int32_t shortcut,
                  std::int32_t spacing, std::int32_t paginateAs)
{
    // The font is a nested record of its own, written in full before the element's name and next
    // element follow it.
    LegacyItemWriter font;
    font.Text("Courier Final Draft").Run("").Short(12).Long(0).Color(0, 0, 0).Short(0).Short(0);
    out.Nested(font).Text(name).Text(next);
    // Ten shorts in file order, so position alone gives the meaning: the third (108) is read back
    // as the left indent, the fourth (36) as the right, then the shortcut sixth, the spacing
    // eighth and the paginate-as index tenth.
    for (const std::int32_t value : {1, 2, 108, 36, 12, shortcut, 0, spacing, 0, paginateAs})
        out.Short(value);
}

} // namespace

// Only the header test converts into the fixture's own Text(); the others build their records and
// texts locally.
class LegacyConversionsTest : public ScriptTextTest {};

TEST_F(LegacyConversionsTest, OldNamesAreMappedExactly)
{
    // The match is case-sensitive and covers the whole name: "Slug line" is mapped, "slug line"
    // isn't. A name with no mapping comes back unchanged.
    for (const auto& [old, now] : std::vector<std::pair<std::string, std::string>>{
             {"Slug line", "Scene Heading"}, {"Paren", "Parenthetical"}, {"slug line", "slug line"},
             {"PAREN", "PAREN"}, {"Action", "Action"}})
        EXPECT_EQ(MQLegacyElementName(old), now) << old;
}

TEST_F(LegacyConversionsTest, FunctionKeysFollowThePlatformWord)
{
    struct Case {
        std::uint16_t code;
        std::uint32_t platform;
        std::string shortcut;
    };
    // A high byte of 0x46 is the letter F and the low byte counts keys from zero, so under
    // platform 0x100 the code 0x4604 gives 4 + 1 = F5 and 0x460B gives 11 + 1 = F12. The upper
    // bits in 0xF0000100 make no difference. Under 0x200 the low byte is kept as a raw character
    // after the F, and a zero high byte, as in 0x0041, leaves just the one character.
    for (const Case& c : {Case{0x4604, 0x100, "F5"}, Case{0x4604, 0xF0000100, "F5"},
                          Case{0x4604, 0x200, std::string("F") + '\x04'}, Case{0x0041, 0x100, "A"},
                          Case{0x460B, 0x100, "F12"}})
        EXPECT_EQ(MQLegacyShortcut(c.code, c.platform), c.shortcut) << std::hex << c.code << " " << c.platform;
}

TEST_F(LegacyConversionsTest, AnElementTable)
{
    LegacyItemWriter heading, paren, shot, item;
    WriteElement(heading, "Slug line", "Action", 0x4600, 2, 0);
    WriteElement(paren, "Paren", "Dialogue", 0x0050, 1, 0);
    // Paginates as the record at index 0, named as it was read.
    WriteElement(shot, "Shot", "Action", 0x4601, 3, 0);
    // Its paginate-as index of 7 lies outside the four records, which tests the fallback at the
    // end.
    LegacyItemWriter bad;
    WriteElement(bad, "Insert", "Action", 0x0049, 0, 7);
    LegacyItemWriter::Array(item, 4, {&heading, &paren, &shot, &bad});
    M4PackObjectArray records;
    records.Unpack(item.Finish(), M4Element());
    // The platform word is passed in because the records hold only shortcut codes; with 0x100, the
    // heading's 0x4600 becomes F1.
    const MQElementList table = MQConvertLegacyElements(records, 0x100);
    ASSERT_EQ(table.GetCount(), 4);
    const MQElement& first = *table.GetElementAt(0);
    EXPECT_EQ(first.GetName(), "Scene Heading");
    EXPECT_EQ(first.GetNextElement(), "Action");
    EXPECT_EQ(first.GetShortcut(), "F1");
    EXPECT_EQ(first.GetFontSpec().GetName(), "Courier Final Draft");
    EXPECT_EQ(first.GetParagraphSpec().GetLeftIndent(), 108);
    EXPECT_EQ(first.GetParagraphSpec().GetRightIndent(), 36);
    // The spacing code lands in the upper sixteen bits: 2 becomes 0x20000 and, for the third
    // record, 3 becomes 0x30000. Code 1 is the exception and becomes 0.
    EXPECT_EQ(first.GetParagraphSpec().GetSpacing(), 0x20000);
    const MQElement& second = *table.GetElementAt(1);
    EXPECT_EQ(second.GetName(), "Parenthetical");
    EXPECT_EQ(second.GetShortcut(), "P");
    // Spacing code 1 is single spacing.
    EXPECT_EQ(second.GetParagraphSpec().GetSpacing(), 0);
    EXPECT_EQ(table.GetElementAt(2)->GetParagraphSpec().GetSpacing(), 0x30000);
    // An index past the array names nothing.
    EXPECT_EQ(table.GetElementAt(3)->GetPaginateAsType(), table.GetElementAt(3)->GetType());
}

TEST_F(LegacyConversionsTest, TwentyMacrosGetTheStandardKeys)
{
    // One count on either side of twenty shows that the standard keys depend on an exact match,
    // not on a minimum.
    for (const std::size_t count : {19U, 20U, 21U}) {
        SCOPED_TRACE(count);
        // The array writer takes plain pointers, so each record is held by unique_ptr and keeps
        // its address while the vector grows.
        std::vector<std::unique_ptr<LegacyItemWriter>> macros;
        std::vector<LegacyItemWriter*> records;
        for (std::size_t i = 0; i < count; ++i) {
            macros.push_back(std::make_unique<LegacyItemWriter>());
            // Fields are told apart by order: the third text is the element, the fourth the
            // transition, the sixth the stored shortcut, and the closing long the alias flags.
            // Both names are old ones, to show that macros go through the same name mapping as
            // elements.
            macros.back()->Text("M" + std::to_string(i)).Text("text").Text("Paren").Text("Slug line").Text("")
                .Text("9999").Text("").Text("").Long(2);
            records.push_back(macros.back().get());
        }
        LegacyItemWriter item;
        LegacyItemWriter::Array(item, static_cast<std::int32_t>(count), records);
        M4PackObjectArray array;
        array.Unpack(item.Finish(), M4MacroName());
        const MQMacroList list = MQConvertLegacyMacros(array);
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(list[0].GetElement(), "Parenthetical");
        EXPECT_EQ(list[0].GetTransition(), "Scene Heading");
        EXPECT_EQ(list[0].GetAliasFlags(), 2U);
        if (count == 20) {
            // The first digit is 0 for the first ten macros and 1 for the next ten; the last digit
            // runs from 1 and wraps to 0 on the tenth. Index 9 therefore gives 0110 and index 10
            // gives 1111. The stored "9999" is replaced.
            EXPECT_EQ(list[0].GetShortcut(), "0111");
            EXPECT_EQ(list[9].GetShortcut(), "0110");
            EXPECT_EQ(list[10].GetShortcut(), "1111");
            EXPECT_EQ(list[19].GetShortcut(), "1110");
        } else {
            // Any other count keeps the shortcut read from the record.
            EXPECT_EQ(list[0].GetShortcut(), "9999");
        }
    }
}

TEST_F(LegacyConversionsTest, LockedPagesEndWithTheTerminator)
{
    struct Case {
        const char* name;
        std::vector<std::array<std::int32_t, 3>> records; // position, level index, lock level
        std::vector<std::int32_t> levelIndexes;
    };
    // The text is 100 long. In the last case 5000 and -4 fall outside it, and the two pages left
    // are numbered 0 and 1, so numbering skips the dropped records. A single nonzero index, like
    // the 3 in the second case, turns numbering off and each page keeps its own.
    const std::vector<Case> cases{
        {"all at level index 0 are numbered", {{0, 0, 0}, {50, 0, 0}, {90, 0, 0}}, {0, 1, 2}},
        {"any other index keeps them all", {{0, 0, 0}, {50, 3, 1}}, {0, 3}},
        {"a page outside the text is dropped", {{0, 0, 0}, {5000, 0, 0}, {-4, 0, 0}, {60, 0, 0}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<LegacyItemWriter>> writers;
        std::vector<LegacyItemWriter*> records;
        for (const auto& [position, index, level] : c.records) {
            writers.push_back(std::make_unique<LegacyItemWriter>());
            writers.back()->Long(position).Short(index).Short(level);
            records.push_back(writers.back().get());
        }
        LegacyItemWriter item;
        LegacyItemWriter::Array(item, static_cast<std::int32_t>(records.size()), records);
        M4PackObjectArray array;
        array.Unpack(item.Finish(), M4LockedDataObject());
        std::int32_t dropped = 0;
        const std::vector<MQPageRun> runs = MQConvertLegacyLockedPages(array, 100, dropped);
        EXPECT_EQ(dropped, static_cast<std::int32_t>(c.records.size() - c.levelIndexes.size()));
        // One run more than the pages kept, for the terminator checked after the loop.
        ASSERT_EQ(runs.size(), c.levelIndexes.size() + 1);
        for (std::size_t i = 0; i < c.levelIndexes.size(); ++i) {
            EXPECT_EQ(runs[i].LevelIndex, c.levelIndexes[i]);
            EXPECT_EQ(runs[i].PageNumber, "");
            EXPECT_EQ(runs[i].RevisionIDAtPageCreation, -1);
        }
        EXPECT_TRUE(runs.back().IsTerminator());
    }
    // Without any records there is no terminator either: the result is empty, so a caller can't
    // count on a last run being present.
    std::int32_t dropped = 0;
    EXPECT_TRUE(MQConvertLegacyLockedPages(M4PackObjectArray(), 100, dropped).empty());
}

namespace {

// A note record whose text is the given engine items, its length as given.
std::string NoteBytes(MQTelaText& text, std::int32_t typeId, std::int32_t extraLength = 0)
{
    // The length field precedes the items and is the one value that extraLength falsifies; the
    // bytes written stay the same, so a positive extra claims more than the record holds.
    const std::string items = EngineItemBytes(text);
    LegacyItemWriter note;
    note.Short(1).Long(static_cast<std::int32_t>(items.size()) + extraLength).Run(items).Short(0).Long(typeId).Long(0);
    note.Rect(0, 0, 11, 13);
    return note.Bytes();
}

std::int32_t CountNotes(const MQTelaText& text)
{
    // An object takes two characters.
    std::int32_t count = 0;
    // The extra step inside passes the note's second character, so that one note can't be counted
    // at both of its offsets.
    for (std::int32_t at = 0; at < text.GetTextLength(); ++at)
        if (text.GetEmbeddedRefAt(at).GetKind() == kMQEmbedScriptNote) {
            ++count;
            ++at;
        }
    return count;
}

// Notes nested inside notes, as deep as asked: the outermost returned.
std::unique_ptr<MQTelaText> NestedNotes(int depth)
{
    // Built from the inside out: each round turns the text so far into bytes, puts them as a note
    // into a new outer text, and makes that the current one. The note's type id is its level, so
    // the outermost has the id equal to depth, and a depth of 0 gives plain text.
    auto text = std::make_unique<MQTelaText>(nullptr, nullptr);
    text->InsertTextAt(MQString("level"), MQRangeSpec(0), false, 0);
    for (int level = 1; level <= depth; ++level) {
        auto outer = std::make_unique<MQTelaText>(nullptr, nullptr);
        outer->InsertTextAt(MQString("note"), MQRangeSpec(0), false, 0);
        InsertLegacyObject(*outer, 2, NoteBytes(*text, level));
        text = std::move(outer);
    }
    return text;
}

// How deep the notes of the text go, following the first of each.
int NoteDepth(const MQTelaText& text)
{
    // Each call looks for the first note from offset 0 and recurses into its text; a text without
    // a converted note ends the count with 0.
    std::int32_t at = 0;
    const MQEmbeddedRef found = text.FindEmbeddedRef(0, at, kMQEmbedScriptNote);
    if (found.GetKind() != kMQEmbedScriptNote)
        return 0;
    const MQScriptNoteEmbeddedRef note(found.GetEngineEmbed(), nullptr);
    return 1 + NoteDepth(*note.GetText());
}

} // namespace

TEST_F(LegacyConversionsTest, NotesInNotesConvertEightDeep)
{
    struct Case {
        const char* name;
        int depth;
        int converted;
        std::int32_t dropped;
    };
    // Eight levels is the limit. With nine, the outer eight are converted and the innermost is
    // dropped, and that drop, deep inside, still reaches the caller's counter.
    for (const Case& c : {Case{"one note", 1, 1, 0}, Case{"a note in a note", 2, 2, 0}, Case{"eight deep", 8, 8, 0},
                          Case{"the ninth goes", 9, 8, 1}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MQTelaText> text = NestedNotes(c.depth);
        std::int32_t dropped = 0;
        MQConvertLegacyEmbeddedNotes(*text, nullptr, dropped);
        EXPECT_EQ(NoteDepth(*text), c.converted);
        EXPECT_EQ(dropped, c.dropped);
    }
}

TEST_F(LegacyConversionsTest, ANoteLongerThanItsItemIsLeftOut)
{
    MQTelaText noteText(nullptr, nullptr);
    noteText.InsertTextAt(MQString("a note"), MQRangeSpec(0), false, 0);
    MQTelaText text(nullptr, nullptr);
    text.InsertTextAt(MQString("Before after"), MQRangeSpec(0), false, 0);
    // The later place is filled first, so that offset 7 is still right when the second object goes
    // in at 2. This first note claims 4096 bytes more than it has.
    InsertLegacyObject(text, 7, NoteBytes(noteText, 1, 4096));
    InsertLegacyObject(text, 2, NoteBytes(noteText, 1));
    std::int32_t dropped = 0;
    MQConvertLegacyEmbeddedNotes(text, nullptr, dropped);
    EXPECT_EQ(CountNotes(text), 1);
    // The text was 12 characters and each object added two, making 16; losing the bad one leaves
    // the 14 expected below.
    EXPECT_EQ(dropped, 1);
    // The note kept its text; the other took its two characters with it.
    EXPECT_EQ(text.GetTextLength(), 14);
    std::int32_t at = 0;
    const MQScriptNoteEmbeddedRef kept(text.FindEmbeddedRef(0, at, kMQEmbedScriptNote).GetEngineEmbed(), nullptr);
    // The search writes the place it found into its second argument.
    EXPECT_EQ(at, 2);
    EXPECT_EQ(kept.GetText()->GetTextLength(), 6);
    EXPECT_EQ(kept.GetNoteTypeId(), 1);
}

TEST_F(LegacyConversionsTest, PlacesOutsideTheTextAreLeftOut)
{
    // Against a length of 100, a position must lie from 0 to 99: the end itself is refused here,
    // along with -1 and 4000.
    LegacyItemWriter inside, atEnd, before, past, dialogues;
    inside.Long(10);
    atEnd.Long(100);
    before.Long(-1);
    past.Long(4000);
    LegacyItemWriter::Array(dialogues, 4, {&inside, &atEnd, &before, &past});
    M4PackObjectArray positions;
    positions.Unpack(dialogues.Finish(), M4DualDialogObject());
    std::int32_t dropped = 0;
    const std::vector<MQDualDialogueObject> kept = MQConvertLegacyDualDialogues(positions, 100, dropped);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0].GetPosition(), 10);
    EXPECT_EQ(dropped, 3);

    // A run has a start and an end, and here an end equal to the length of 100 is allowed. A start
    // after the end (40 to 20) or an end past the text (90 to 120) drops the whole record; it
    // isn't trimmed to fit.
    LegacyItemWriter whole, reversed, beyond, runs;
    whole.Long(0).Long(100).Text("1").Text("").Long(0);
    reversed.Long(40).Long(20).Text("2").Text("").Long(0);
    beyond.Long(90).Long(120).Text("3").Text("").Long(0);
    LegacyItemWriter::Array(runs, 3, {&whole, &reversed, &beyond});
    M4PackObjectArray paragraphs;
    paragraphs.Unpack(runs.Finish(), M4ParDataObject());
    // Zeroed again so that the count below belongs to this conversion alone.
    dropped = 0;
    const std::vector<MQSPParagraphRun> data = MQConvertLegacyParagraphData(paragraphs, 100, dropped);
    ASSERT_EQ(data.size(), 1U);
    EXPECT_EQ(data[0].GetNumber(), "1");
    EXPECT_EQ(dropped, 2);
}

TEST_F(LegacyConversionsTest, ATitlePageWantsThreeBlocks)
{
    LegacyItemWriter font;
    font.Text("Courier").Run("").Short(12).Long(0).Color(0, 0, 0).Short(0).Short(0);
    LegacyItemWriter first, second, item;
    first.Nested(font).Text("Ann Writer").Rect(0, 0, 1, 1);
    second.Nested(font).Text("THE LONG NIGHT").Rect(0, 0, 1, 1);
    // Two well-formed blocks are one short of the three wanted, so the conversion must leave the
    // page's nine characters alone.
    LegacyItemWriter::Array(item, 2, {&first, &second});
    M4PackObjectArray blocks;
    blocks.Unpack(item.Finish(), M4TitlePageObject());
    MQRTText titlePage(nullptr, nullptr);
    titlePage.InsertTextAt(MQString("as it was"), MQRangeSpec(0), false, 0);
    MQConvertLegacyTitlePage(blocks, titlePage);
    EXPECT_EQ(titlePage.GetTextLength(), 9);
}

TEST_F(LegacyConversionsTest, TheHeaderTextKeepsItsFieldsIndentedFurther)
{
    MQTelaText old(nullptr, nullptr);
    old.InsertTextAt(MQString("Page \rDraft"), MQRangeSpec(0), false, 0);
    old.SetParagraphDesc(MQParagraphDesc::MakeIndents(0, 10, 400), MQRangeSpec(0, old.GetTextLength()));
    // Read back from the text before conversion, so the last checks compare against what the
    // engine holds and not against the arguments given above.
    const MQParagraphDesc before = old.GetParagraphDesc(MQRangeSpec(0));
    LegacyItemWriter page, other;
    page.Short(1).Text("Page #");
    // Kind 9 is no header field: it stays as it is.
    other.Short(9).Text("?");
    // Offset 5 is just after "Page " and before the return. The second object goes at the end,
    // whose offset is read again because the first has lengthened the text by then.
    InsertLegacyObject(old, 5, page.Bytes());
    InsertLegacyObject(old, old.GetTextLength(), other.Bytes());
    LegacyItemWriter item;
    item.Run(EngineItemBytes(old));
    M4HeaderText record;
    M4UnpackRecord(item.Finish(), record);
    // Both objects must survive packing and unpacking, or the later offsets would point at the
    // wrong characters.
    ASSERT_EQ(record.text->GetTextLength(), old.GetTextLength());

    MQConvertLegacyHeaderText(record, Text());
    MQTelaText& header = Text().GetHeaderMgr().GetHeaderText();
    EXPECT_EQ(header.GetTextLength(), old.GetTextLength());
    const MQEmbeddedRef field = header.GetEmbeddedRefAt(5);
    // Checked with an assertion that stops the test, since the placeholder below is built from
    // this object and makes sense only for a header field.
    ASSERT_EQ(field.GetKind(), kMQEmbedHeaderField);
    const MQEmbeddedHeaderObject placeholder(field.GetEngineEmbed());
    EXPECT_EQ(placeholder.GetFieldType(), kMQHeaderFieldPage);
    EXPECT_EQ(placeholder.GetFieldText(), "Page #");
    // The other object is still there, as it was.
    const TeSelectPair whole{0, header.GetTextLength()};
    // The count covers both kinds: the page field that was converted and the object of kind 9 that
    // was not.
    EXPECT_EQ(TeCountEmbeds(header.GetEngineRef(), &whole), 2);
    const MQParagraphDesc indents = header.GetParagraphDesc(MQRangeSpec(0));
    // The left indent grows by 36 and the right value shrinks by 36, each relative to the old
    // paragraph.
    EXPECT_EQ(indents.GetLeftIndent(), before.GetLeftIndent() + 36);
    EXPECT_EQ(indents.GetRightIndent(), before.GetRightIndent() - 36);
}
