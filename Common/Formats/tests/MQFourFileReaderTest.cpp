// Which streams hold an older Marrowquill file: a 20-byte header and a
// stored engine document after it.
#include "Common/Formats/MQFourFileReader.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/Formats/tests/LegacyItemWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Files/TeDocItems.h"

#include <gtest/gtest.h>

class FourFileReaderTest : public ScriptTextTest {};

TEST_F(FourFileReaderTest, CanReadWantsTheHeaderAndADocument)
{
    MQTelaText text(nullptr, nullptr);
    text.InsertTextAt(MQString("INT. HOUSE - DAY"), MQRangeSpec(0), false, 0);
    const std::string document = LegacyFileBytes(20, &text);
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
    };
    const std::vector<Case> cases{
        {"a header and a document", document, true},
        {"the header alone", LegacyFileBytes(20, nullptr), false},
        {"a header length of 24", LegacyFileBytes(24, &text), false},
        {"a header cut short", document.substr(0, 12), false},
        {"nothing", "", false},
        {"a header and no document", LegacyFileBytes(20, nullptr) + std::string(64, 'x'), false},
        {"a document cut short", document.substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block(0, 256);
        block.Write(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()));
        block.SetPosition(0);
        MQIStream stream(block);
        if (c.bytes.size() > 8)
            stream.Seek(8);
        EXPECT_EQ(MQFourFileReader::CanRead(stream), c.readable);
        EXPECT_EQ(stream.GetPosition(), 0);
    }
}

TEST_F(FourFileReaderTest, AFileOpensWithItsTextElementsAndMacros)
{
    MQTelaText source(nullptr, nullptr);
    source.InsertTextAt(MQString("INT. HOUSE - DAY\rJohn waits."), MQRangeSpec(0), false, 0);
    LegacyItemWriter font, heading, action, elements, macro, macros, ignored;
    font.Text("Courier").Run("").Short(12).Long(0).Color(0, 0, 0).Short(0).Short(0);
    heading.Nested(font).Text("Slug line").Text("Action");
    action.Nested(font).Text("Action").Text("Action");
    for (LegacyItemWriter* element : {&heading, &action})
        for (const std::int32_t value : {1, 1, 0, 0, 24, 0x0041, 0, 1, 0, 0})
            element->Short(value);
    LegacyItemWriter::Array(elements, 2, {&heading, &action});
    macro.Text("Fade").Text("FADE OUT.").Text("Paren").Text("").Text("").Text("9").Text("").Text("").Long(0);
    LegacyItemWriter::Array(macros, 1, {&macro});
    ignored.Short(1).Long(2);
    LegacyItemWriter colors;
    colors.Color(0, 0, 65535).Color(65535, 65535, 0).Short(0).Short(0).Short(10).Short(10).Short(0).Long(0);
    LegacyItemWriter firstPage, secondPage, pages;
    firstPage.Long(0).Short(0).Short(0);
    secondPage.Long(17).Short(0).Short(0);
    LegacyItemWriter::Array(pages, 2, {&firstPage, &secondPage});
    const std::string bytes = LegacyFileWithItems(source, {{1798, elements.Bytes()},
                                                           {1810, ignored.Bytes()},
                                                           {1800, macros.Bytes()},
                                                           {1807, pages.Bytes()},
                                                           {1809, colors.Bytes()}});

    MQMemObject block(0, 256);
    block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    block.SetPosition(0);
    MQIStream stream(block);
    ASSERT_TRUE(MQFourFileReader::CanRead(stream));
    MQFourFileReader::Read(stream, Text());
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(Content(), "INT. HOUSE - DAY\rJohn waits.");
    ASSERT_EQ(Text().GetElementVector().size(), 2U);
    EXPECT_EQ(Text().GetElementVector()[0].GetName(), "Scene Heading");
    ASSERT_EQ(Text().GetMacroList().size(), 1U);
    EXPECT_EQ(Text().GetMacroList()[0].GetElement(), "Parenthetical");
    EXPECT_EQ(Text().GetBackgroundColor(), MQColor(65535, 65535, 0));
    // Two locked pages and the run that ends them.
    ASSERT_EQ(Text().GetLockedPageMgr().GetRunCount(), 3);
    EXPECT_EQ(Text().GetLockedPageMgr().GetPageRuns()[1].Position, 17);
    EXPECT_EQ(Text().GetLockedPageMgr().GetPageRuns()[1].LevelIndex, 1);
}

TEST_F(FourFileReaderTest, DamageFailsTheOpenAndLeavesNoHandlers)
{
    MQTelaText source(nullptr, nullptr);
    source.InsertTextAt(MQString("EXT. YARD"), MQRangeSpec(0), false, 0);
    LegacyItemWriter name, names;
    name.Text("JOHN");
    LegacyItemWriter::Array(names, 1, {&name});
    std::string damaged = names.Bytes();
    damaged.resize(damaged.size() - 3);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const std::vector<Case> cases{
        {"a damaged element item", LegacyFileWithItems(source, {{1798, damaged}}), "Corrupted file"},
        {"a header of 24", LegacyFileBytes(24, &source), "Corrupted file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block(0, 256);
        block.Write(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()));
        block.SetPosition(0);
        MQIStream stream(block);
        try {
            MQFourFileReader::Read(stream, Text());
            ADD_FAILURE() << "read";
        } catch (const MQException& e) {
            EXPECT_EQ(e.GetMessage(), c.message);
        }
        EXPECT_EQ(stream.GetPosition(), 0);
    }
    // The custom items' procedures went with the reads.
    for (std::int16_t key = MQFourFileReader::kFirstKey; key <= MQFourFileReader::kLastKey; ++key)
        EXPECT_EQ(TeFindItemHandler(MQTextEngine::Globals().item_registry, key, nullptr), nullptr) << key;
    // A file with no custom items opens with its text.
    const std::string bare = LegacyFileWithItems(source, {});
    MQMemObject bareBlock(0, 256);
    bareBlock.Write(bare.data(), static_cast<std::int32_t>(bare.size()));
    bareBlock.SetPosition(0);
    MQIStream bareStream(bareBlock);
    MQFourFileReader::Read(bareStream, Text());
    EXPECT_EQ(Content(), "EXT. YARD");
}
