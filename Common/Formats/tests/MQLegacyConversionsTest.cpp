// Older files' element and macro records in today's model: the old element
// names, function-key shortcuts by the file's platform word, paginate-as by
// index, the spacing codes, and the keys of a standard set of macros.
#include "Common/Formats/MQLegacyConversions.h"
#include "Common/Formats/MQLegacyRecords.h"
#include "Common/Formats/tests/LegacyItemWriter.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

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
    LegacyItemWriter font;
    font.Text("Courier Final Draft").Run("").Short(12).Long(0).Color(0, 0, 0).Short(0).Short(0);
    out.Nested(font).Text(name).Text(next);
    for (const std::int32_t value : {1, 2, 108, 36, 12, shortcut, 0, spacing, 0, paginateAs})
        out.Short(value);
}

} // namespace

class LegacyConversionsTest : public ScriptTextTest {};

TEST_F(LegacyConversionsTest, OldNamesAreMappedExactly)
{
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
    LegacyItemWriter bad;
    WriteElement(bad, "Insert", "Action", 0x0049, 0, 7);
    LegacyItemWriter::Array(item, 4, {&heading, &paren, &shot, &bad});
    M4PackObjectArray records;
    records.Unpack(item.Finish(), M4Element());
    const MQElementList table = MQConvertLegacyElements(records, 0x100);
    ASSERT_EQ(table.GetCount(), 4);
    const MQElement& first = *table.GetElementAt(0);
    EXPECT_EQ(first.GetName(), "Scene Heading");
    EXPECT_EQ(first.GetNextElement(), "Action");
    EXPECT_EQ(first.GetShortcut(), "F1");
    EXPECT_EQ(first.GetFontSpec().GetName(), "Courier Final Draft");
    EXPECT_EQ(first.GetParagraphSpec().GetLeftIndent(), 108);
    EXPECT_EQ(first.GetParagraphSpec().GetRightIndent(), 36);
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
    for (const std::size_t count : {19U, 20U, 21U}) {
        SCOPED_TRACE(count);
        std::vector<std::unique_ptr<LegacyItemWriter>> macros;
        std::vector<LegacyItemWriter*> records;
        for (std::size_t i = 0; i < count; ++i) {
            macros.push_back(std::make_unique<LegacyItemWriter>());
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
            EXPECT_EQ(list[0].GetShortcut(), "0111");
            EXPECT_EQ(list[9].GetShortcut(), "0110");
            EXPECT_EQ(list[10].GetShortcut(), "1111");
            EXPECT_EQ(list[19].GetShortcut(), "1110");
        } else {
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
        const std::vector<MQPageRun> runs = MQConvertLegacyLockedPages(array, 100);
        ASSERT_EQ(runs.size(), c.levelIndexes.size() + 1);
        for (std::size_t i = 0; i < c.levelIndexes.size(); ++i) {
            EXPECT_EQ(runs[i].LevelIndex, c.levelIndexes[i]);
            EXPECT_EQ(runs[i].PageNumber, "");
            EXPECT_EQ(runs[i].RevisionIDAtPageCreation, -1);
        }
        EXPECT_TRUE(runs.back().IsTerminator());
    }
    EXPECT_TRUE(MQConvertLegacyLockedPages(M4PackObjectArray(), 100).empty());
}
