/*
 * Pins the MQF format from both sides: an exported script is compared byte for byte with records
 * built by hand, and hand-built bytes are imported and compared with a dump of the script. Word,
 * kHeader and Record build those bytes without the exporter, so a mistake shared by writer and
 * reader would still show. Import puts a fresh document into the fixture, so a later Dump or
 * Export works on what was just read. Input without the header takes another path, where indent
 * and capitals choose a line's element.
 */
#include "Common/Formats/MQFileConverterImportObject.h"

#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/ScriptDocuments/MQElement.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQCoreExportObjectFactory.h"
#include "Common/Framework/MQDocumentTypes.h"

#include <string>

namespace {

// Puts the highest byte first: 400 becomes 00 00 01 90. The braces list four characters, so zero
// bytes are kept.
std::string Word(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The header is 20 bytes: the tag and four words, the first of them 1.
const std::string kHeader = std::string("MQF2") + Word(1) + Word(0) + Word(0) + Word(0);

// The stored length covers the element number and the text, but not the tag or itself: "ANGLE"
// gives 5 + 4 = 9 in a record of 17 bytes.
std::string Record(const std::string& tag, std::uint32_t element, const std::string& text)
{
    return tag + Word(static_cast<std::uint32_t>(text.size()) + 4) + Word(element) + text;
}

class FileConverterTest : public formatstest::FormatsTest {
protected:
    std::string Export()
    {
        MQMemObject memory(0, 256);
        const std::unique_ptr<MQCoreExportObject> exporter = MQCoreExportObjectFactory::GetInstance()->CreateForMemory(
            MQDocumentTypes::kMQF, *document, "Pilot.mqf", memory);
        const char* bytes = nullptr;
        const std::int32_t count = exporter->ExportToMemory(bytes);
        return std::string(bytes, static_cast<std::size_t>(count));
    }
    // Into a new script; whether the bytes were read to their end.
    bool Import(const std::string& bytes, bool* header = nullptr)
    {
        document = std::make_unique<MQSPDocument>(&platform);
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        MQMemObject block;
        block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        MQIStream in(block);
        MQFileConverterImportObject importer(&Text(), &in, MQString("Pilot.mqf"));
        // Progress is measured in bytes of the input, not in records or paragraphs.
        EXPECT_EQ(importer.GetTotalSteps(), static_cast<int>(bytes.size()));
        int progress = 0;
        int steps = 0;
        // The cap keeps an importer that goes on returning true from hanging the test.
        while (importer.TakeAction(&progress) && ++steps < 100000) {
        }
        if (header != nullptr)
            *header = importer.HasHeader();
        return in.GetPosition() == in.GetLength() && !importer.IsDamaged();
    }
};

TEST_F(FileConverterTest, WritesHeaderAndARecordAParagraph)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "He says \xD2no\xD3 and it\xD5s over."}, {"Shot", "ANGLE"}});
    const std::string bytes = Export();
    // Shot is written as element 0, which reads back as General. The last record has no paragraph
    // end, so no empty paragraph follows on import.
    EXPECT_EQ(bytes, kHeader + Record("FTXT", 1, "INT. HOUSE - DAY\r")
                         + Record("FTXT", 2, "He says \"no\" and it's over.\r") + Record("FTXT", 0, "ANGLE"));

    // Read back, the Shot is General; the rest is as it was.
    bool header = false;
    ASSERT_TRUE(Import(bytes, &header));
    EXPECT_TRUE(header);
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE - DAY | Action:He says \"no\" and it's over. | General:ANGLE");
}

TEST_F(FileConverterTest, ScriptRoundTrips)
{
    const std::vector<std::pair<std::string, std::string>> script = {
        {"Scene Heading", "EXT. GARDEN - NIGHT"}, {"Action", "Rain."},     {"Character", "MARY"},
        {"Parenthetical", "(softly)"},           {"Dialogue", "Come in."}, {"Transition", "CUT TO:"}};
    Script(script);
    ASSERT_TRUE(Import(Export()));
    std::string expected;
    for (const auto& [element, text] : script)
        expected += (expected.empty() ? "" : " | ") + element + ":" + text;
    EXPECT_EQ(Dump(), expected);
}

TEST_F(FileConverterTest, RecordsOfTheReader)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
        std::string script;
    };
    // A length of 2 cannot hold the four-byte element number, and 400 claims more than the 9 bytes
    // that follow it. In the control character case "\r\n" is one paragraph end, so one empty
    // paragraph follows "Sun." and not two. The NUL case passes its length, 10, or the literal
    // would stop at the zero byte.
    const Case cases[] = {
        {"other tags skipped whole", kHeader + Record("ABCD", 1, "NOT TEXT") + Record("FTXT", 7, "JOHN, a man"), true,
         "Cast List:JOHN, a man"},
        {"unknown numbers, and elements the script lacks, are General", kHeader + Record("FTXT", 99, "Note\r") + Record("FTXT", 8, "ACT ONE"), true,
         "General:Note | General:ACT ONE"},
        {"control characters go, line feeds end paragraphs", kHeader + Record("FTXT", 2, "Ra\x05in.\x1B\nSun.\r\n"),
         true, "Action:Rain. | Action:Sun. | Scene Heading:"},
        {"text ends at a NUL", kHeader + Record("FTXT", 2, std::string("Rain.\0junk", 10)), true, "Action:Rain."},
        {"a record past the end", kHeader + Record("FTXT", 2, "Rain.\r") + "FTXT" + Word(400) + Word(2) + "Short",
         false, ""},
        {"a text record without its element", kHeader + "FTXT" + Word(2) + "ab", false, ""},
        {"a cut record head", kHeader + "FTX", false, ""},
        {"a cut header", "MQF2" + Word(1), false, ""},
        {"header alone", kHeader, true, "Scene Heading:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Import(c.bytes), c.complete);
        // After a failed read the script's content is left open; the result alone is compared.
        if (c.complete) {
            EXPECT_EQ(Dump(), c.script);
        }
    }
}

TEST_F(FileConverterTest, LinesWithoutHeaderByTheirIndent)
{
    // Three tabs give a Character, two a Parenthetical, one a Dialogue, and the long run of spaces
    // a Transition. Without an indent, capitals give a Scene Heading and other text an Action. The
    // line of blanks leaves no paragraph.
    ASSERT_TRUE(Import("INT. HOUSE\rInt. House\r\t\t\tJOHN\r\t\t(beat)\r\tHello.\r            CUT TO:\r   \r"
                       "caf\x8E au lait"));
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Action:Int. House | Character:JOHN | Parenthetical:(beat) | "
                      "Dialogue:Hello. | Transition:CUT TO: | Action:caf\x8E au lait");
    // Decoded as other outside text.
    ASSERT_TRUE(Import("don\xE2\x80\x99t\r"));
    // The three UTF-8 bytes of the curly apostrophe become the single Mac Roman byte \xD5, while
    // the lone \x8E above was kept as it stood.
    EXPECT_EQ(Dump(), "Action:don\xD5t | Scene Heading:");
}

} // namespace

TEST_F(FileConverterTest, AnEmptyLastParagraphOfAnotherElementRoundTrips)
{
    // A General paragraph, empty, after a Scene Heading.
    const std::string bytes = kHeader + Record("FTXT", 1, "INT. HOUSE - DAY\r") + Record("FTXT", 0, "");
    ASSERT_TRUE(Import(bytes));
    const std::string read = Dump();
    // Written before the second Import, which replaces the document. The first dump serves as the
    // expected value, so the rule held here is that writing and reading again changes nothing.
    const std::string written = Export();
    EXPECT_TRUE(Import(written));
    EXPECT_EQ(Dump(), read);
}
