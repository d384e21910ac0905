// The records of older Marrowquill files, read from items packed as the old
// program packed them: arrays and their counts, texts held to their slots
// and runs, records from shorter items, the margins rule.
#include "Common/Formats/MQLegacyRecords.h"
#include "Common/Formats/tests/LegacyItemWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

class LegacyRecordsTest : public ScriptTextTest {};

// The count written and the records present are set apart on purpose: two records are always
// packed, and only the count changes. 0xFFFF is -1 in sixteen bits and gives an empty array, while
// 7 gives the two records that exist.
TEST_F(LegacyRecordsTest, ArraysTakeTheirCountAsSixteenBits)
{
    LegacyItemWriter first, second;
    first.Text("JOHN");
    second.Text("MARY");
    struct Case {
        std::int32_t count;
        std::size_t records;
    };
    // 0x8000 and above are negative; a count past the runs there are stops
    // at the last one.
    for (const Case& c : {Case{0, 0}, Case{0x8000, 0}, Case{0xFFFF, 0}, Case{2, 2}, Case{1, 1}, Case{7, 2}}) {
        SCOPED_TRACE(c.count);
        LegacyItemWriter item;
        LegacyItemWriter::Array(item, c.count, {&first, &second});
        M4PackObjectArray names;
        names.Unpack(item.Finish(), M4NameObject());
        ASSERT_EQ(names.size(), c.records);
        // The second name shows that reading moved on to the next record and did not repeat the
        // first.
        if (c.records == 2) {
            EXPECT_EQ(names.At<M4NameObject>(1).GetName(), "MARY");
        }
    }
}

TEST_F(LegacyRecordsTest, ParagraphDataTextsAreCutToThirtyTwo)
{
    LegacyItemWriter two;
    // The first text is eight characters too long. It is cut to 32, yet all 40 must be passed
    // over, or the label "A" and the value 5 would be read from the wrong place.
    two.Long(10).Long(20).Text(std::string(40, '7')).Text("A").Long(5);
    M4ParDataObject run;
    M4UnpackRecord(two.Finish(), run);
    EXPECT_EQ(run.start, 10);
    EXPECT_EQ(run.end, 20);
    EXPECT_EQ(run.number, std::string(32, '7'));
    EXPECT_EQ(run.label, "A");
    // With no third text the bookmark is empty and the value still read.
    EXPECT_EQ(run.bookmark, "");
    EXPECT_EQ(run.value, 5);

    LegacyItemWriter three;
    // The empty second text still takes its place, so "Midpoint" is the third text and becomes the
    // bookmark, not the label.
    three.Long(0).Long(4).Text("12").Text("").Text("Midpoint").Long(9);
    M4ParDataObject marked;
    M4UnpackRecord(three.Finish(), marked);
    EXPECT_EQ(marked.bookmark, "Midpoint");
    EXPECT_EQ(marked.value, 9);
}

TEST_F(LegacyRecordsTest, TextsAreHeldToTheirRunAndSlot)
{
    // The expected length is the smallest of three: the length byte, the run's own length and the
    // slot less one. A 40-character text in a slot of 32 gives 31, and a length byte of 200 over a
    // run of 3 gives 3. A lengthByte of -1 leaves the byte to the writer.
    struct Case {
        const char* name;
        std::string text;
        int lengthByte;
        std::int32_t slot;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"as stored", "Slug line", -1, 256, "Slug line"},
        {"a length byte past its run", "abc", 200, 256, "abc"},
        {"a length byte short of its run", "abcdef", 2, 256, "ab"},
        {"a MORE/CONT'D text past its slot", std::string(40, 'M'), -1, 32, std::string(31, 'M')},
        {"a run past the ordinary slot", std::string(300, 'x'), 255, 256, std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyItemWriter item;
        // The number after the text is a marker. It reads as 3 only if the cursor skips the whole
        // run, for example all six characters of "abcdef" when the length byte lets just two
        // through.
        item.Text(c.text, c.lengthByte).Short(3);
        M4Cursor cursor(item.Finish());
        EXPECT_EQ(cursor.Text(c.slot), c.expected);
        // What follows is read as it stood.
        EXPECT_EQ(cursor.Short(), 3);
    }
}

TEST_F(LegacyRecordsTest, ShorterItemsLeaveTheRestEmpty)
{
    // The item ends after its third text. The fields that would follow must come out as empty
    // texts and zero, and running out of data between fields is no error here, unlike a cut inside
    // a run.
    LegacyItemWriter macro;
    macro.Text("Fade").Text("FADE OUT.").Text("Transition");
    M4MacroName read;
    M4UnpackRecord(macro.Finish(), read);
    EXPECT_EQ(read.GetName(), "Fade");
    EXPECT_EQ(read.text, "FADE OUT.");
    EXPECT_EQ(read.element, "Transition");
    EXPECT_EQ(read.transition, "");
    EXPECT_EQ(read.keyCode, "");
    EXPECT_EQ(read.aliasFlags, 0);
}

// The default of 36 applies only when header and footer are both zero. If either one is set, a
// zero in the other is a real margin and stays, so 0 and 20 remain 0 and 20.
TEST_F(LegacyRecordsTest, MarginsOfNoneAreThirtySix)
{
    struct Case {
        std::int16_t header, footer, expectedHeader, expectedFooter;
    };
    for (const Case& c : {Case{0, 0, 36, 36}, Case{0, 20, 0, 20}, Case{18, 0, 18, 0}}) {
        LegacyItemWriter font;
        font.Text("Courier").Run("").Short(12).Long(0).Color(0, 0, 0).Short(0).Short(0);
        LegacyItemWriter layout;
        layout.Nested(font);
        // Each number equals its place in the row, so a field read one place off shows at once:
        // the starting page is the third and the leading the twelfth. The two margins come
        // straight after.
        for (int value = 1; value <= 12; ++value)
            layout.Short(value);
        layout.Short(c.header).Short(c.footer);
        M4PageLayout read;
        M4UnpackRecord(layout.Finish(), read);
        EXPECT_EQ(read.sceneNumberFont.family, "Courier");
        EXPECT_EQ(read.sceneNumberFont.size, 12);
        EXPECT_EQ(read.startingPage, 3);
        EXPECT_EQ(read.leading, 12);
        EXPECT_EQ(read.headerMargin, c.expectedHeader);
        EXPECT_EQ(read.footerMargin, c.expectedFooter);
    }
}

TEST_F(LegacyRecordsTest, AnElementWithItsFont)
{
    LegacyItemWriter font;
    // In order: family, a run, size 12, style 1, colour, alignment 2 and a last number. The run
    // "x" is not empty, so the fields behind it are right only if its content is skipped.
    font.Text("Courier Marrowquill").Run("x").Short(12).Long(1).Color(65535, 0, 0).Short(2).Short(0);
    LegacyItemWriter element;
    element.Nested(font).Text("Slug line").Text("Action");
    // The record is read by position, so the order matters: style ID first, left and right indent
    // third and fourth, shortcut sixth, spacing eighth and paginateAs tenth. The -36 checks that
    // sixteen-bit values keep their sign.
    for (const std::int32_t value : {3, 4, 108, -36, 24, 0x4604, 1, 2, 0, 5})
        element.Short(value);
    M4Element read;
    M4UnpackRecord(element.Finish(), read);
    EXPECT_EQ(read.GetName(), "Slug line");
    EXPECT_EQ(read.nextElement, "Action");
    EXPECT_EQ(read.font.family, "Courier Marrowquill");
    EXPECT_EQ(read.font.style, 1);
    EXPECT_EQ(read.font.color, MQColor(65535, 0, 0));
    EXPECT_EQ(read.font.alignment, 2);
    EXPECT_EQ(read.styleID, 3);
    EXPECT_EQ(read.leftIndent, 108);
    EXPECT_EQ(read.rightIndent, -36);
    EXPECT_EQ(read.shortcut, 0x4604);
    EXPECT_EQ(read.spacing, 2);
    EXPECT_EQ(read.paginateAs, 5);
}

// A run that claims more bytes than the item has must raise the exception, and the array must be
// left empty, with no half-read record in it.
TEST_F(LegacyRecordsTest, ADamagedItemIsACorruptedFile)
{
    LegacyItemWriter john, names;
    john.Text("JOHN");
    LegacyItemWriter::Array(names, 1, {&john});
    const std::string bytes = names.Bytes();
    // Cut inside the run that holds the record.
    const std::string cut = bytes.substr(0, bytes.size() - 4);
    const TeMemRef item = TeNewBlockFromBytes(MQTextEngine::Memory(), cut.data(), 1, std::int32_t(cut.size()));
    M4PackObjectArray array;
    try {
        array.Unpack(item, M4NameObject());
        // Reached only if Unpack returns normally, which would otherwise let the test pass without
        // any exception.
        ADD_FAILURE() << "read";
    } catch (const MQException& e) {
        EXPECT_EQ(e.GetMessage(), "Corrupted file");
    }
    EXPECT_TRUE(array.empty());
    // The test made this block itself, so it also disposes of it, after the failed read is over.
    TeDisposeBlock(item);
}

// Writes the legacy fuzz target's seeds into $MQ_LEGACY_SEEDS: run with
// --gtest_also_run_disabled_tests when the records change.
TEST_F(LegacyRecordsTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("MQ_LEGACY_SEEDS");
    ASSERT_NE(folder, nullptr);
    // Puts one byte in front of the item to pick the reading, such as 0 for names, 1 for paragraph
    // data and 2 for elements. These numbers must agree with the ones the fuzz target uses.
    const auto save = [&](const std::string& name, char kind, const std::string& bytes) {
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << kind << bytes;
    };
    LegacyItemWriter john, mary, names;
    john.Text("JOHN");
    mary.Text("MARY");
    LegacyItemWriter::Array(names, 2, {&john, &mary});
    save("names", 0, names.Bytes());
    LegacyItemWriter run, runs;
    run.Long(0).Long(12).Text("12").Text("A").Text("Midpoint").Long(3);
    LegacyItemWriter::Array(runs, 1, {&run});
    save("paragraph_data", 1, runs.Bytes());
    LegacyItemWriter font, element, elements;
    font.Text("Courier").Run("").Short(12).Long(0).Color(0, 0, 0).Short(0).Short(0);
    element.Nested(font).Text("Slug line").Text("Action");
    for (const std::int32_t value : {1, 1, 0, 0, 24, 0x4604, 0, 1, 0, 0})
        element.Short(value);
    LegacyItemWriter::Array(elements, 1, {&element});
    save("elements", 2, elements.Bytes());
    LegacyItemWriter macro, macros;
    macro.Text("Fade").Text("FADE OUT.").Text("Transition").Text("").Text("").Text("0111").Text("fo").Text("")
        .Long(1);
    LegacyItemWriter::Array(macros, 1, {&macro});
    save("macros", 3, macros.Bytes());
    LegacyItemWriter more, moreFont;
    moreFont.Text("Courier").Run("").Short(12).Long(0).Color(0, 0, 0).Short(0).Short(0);
    more.Nested(moreFont).Short(1).Short(1).Short(0).Short(0).Text("(MORE)").Text("(CONT'D)").Text("(CONTINUED)")
        .Text("CONTINUED:").Short(1);
    save("more_continued", 6, more.Bytes());
    LegacyItemWriter count;
    // An item with a count and nothing behind it; 0x8000 is negative in sixteen bits.
    count.Short(0x8000);
    save("negative_count", 0, count.Bytes());
    MQTelaText text(nullptr, nullptr);
    text.InsertTextAt(MQString("INT. HOUSE - DAY"), MQRangeSpec(0), false, 0);
    // Whole files: their first byte, 0, picks the names reading for the rest.
    std::ofstream(std::string(folder) + "/legacy_file", std::ios::binary) << LegacyFileBytes(20, &text);
    LegacyItemWriter colors;
    colors.Color(0, 0, 0).Color(65535, 65535, 65535).Short(0).Short(0).Short(10).Short(10).Short(0).Long(0);
    LegacyItemWriter names2;
    LegacyItemWriter john2;
    john2.Text("JOHN");
    LegacyItemWriter::Array(names2, 1, {&john2});
    std::ofstream(std::string(folder) + "/legacy_file_items", std::ios::binary)
        << LegacyFileWithItems(text, {{1798, elements.Bytes()}, {1799, names2.Bytes()}, {1800, macros.Bytes()},
                                      {1809, colors.Bytes()}, {1810, count.Bytes()}});
    // A text holding a note with a note in it, and a header text with a page field.
    MQTelaText inner(nullptr, nullptr);
    inner.InsertTextAt(MQString("Which door?"), MQRangeSpec(0), false, 0);
    // Packs a text as a note record. The byte length stands before the run that holds the items,
    // so both are taken from the same string.
    const auto note = [](MQTelaText& noteText) {
        const std::string items = EngineItemBytes(noteText);
        LegacyItemWriter record;
        record.Short(1).Long(static_cast<std::int32_t>(items.size())).Run(items).Short(1).Long(2).Long(0);
        record.Rect(0, 0, 11, 13);
        return record.Bytes();
    };
    MQTelaText outer(nullptr, nullptr);
    outer.InsertTextAt(MQString("Check the door"), MQRangeSpec(0), false, 0);
    // Nesting is built from the inside out: the inner note goes into outer after "Check", and only
    // then is outer packed, since note copies the text as it is at that moment.
    InsertLegacyObject(outer, 5, note(inner));
    const std::string noted = note(outer);
    save("note", 7, noted);
    MQTelaText header(nullptr, nullptr);
    header.InsertTextAt(MQString("Page "), MQRangeSpec(0), false, 0);
    LegacyItemWriter field;
    field.Short(1).Text("Page #");
    InsertLegacyObject(header, 5, field.Bytes());
    LegacyItemWriter headerItem;
    headerItem.Run(EngineItemBytes(header));
    const std::string headerBytes = headerItem.Bytes();
    save("header_text", 7, headerBytes);
    MQTelaText script(nullptr, nullptr);
    script.InsertTextAt(MQString("INT. HOUSE - DAY\rJohn waits."), MQRangeSpec(0), false, 0);
    // Position 21 lies right after "John": sixteen characters of heading, one paragraph mark and
    // four letters.
    InsertLegacyObject(script, 21, noted);
    LegacyItemWriter pair, pairs;
    pair.Long(17);
    LegacyItemWriter::Array(pairs, 1, {&pair});
    std::ofstream(std::string(folder) + "/legacy_file_notes", std::ios::binary)
        << LegacyFileWithItems(script, {{1808, headerBytes}, {10000, pairs.Bytes()}});
}
