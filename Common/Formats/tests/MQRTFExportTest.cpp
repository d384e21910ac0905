// RTF export: the header, the font table and style sheet, a group per run
// and the escaped text, with fixed fonts and metrics; then the files read by
// an outside word processor, for their characters and their line spacing.
#include "Common/Formats/MQRTFExportObject.h"
#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQRTText.h"

#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQFontTable.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>

namespace formatstest {
namespace {

constexpr std::int32_t kPageWidth = 468;

std::size_t Count(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

class RTFExportTest : public FormatsTest {
protected:
    void SetUp() override
    {
        FormatsTest::SetUp();
        measures.fonts = &fonts;
        // A font's line is its size: 12 points a line, 24 double.
        measures.lineHeight = [](const MQFontSpec& font) { return font.GetSize(); };
        measures.pageWidth = kPageWidth;
        // The text takes only fonts the program knows.
        MQFontTable::SetFamilySource([] { return std::vector<std::string>{kFonts.begin(), kFonts.end()}; });
    }
    void TearDown() override
    {
        FormatsTest::TearDown();
        MQFontTable::SetFamilySource(nullptr);
    }

    std::string Export(MQTextInterface* text)
    {
        MQMemObject memory(0, 256);
        MQRTFExportObject exporter(text, std::make_unique<MQOTextStream>(memory), "Pilot.rtf", measures, &memory);
        const char* bytes = nullptr;
        const std::int32_t count = exporter.ExportToMemory(bytes);
        return std::string(bytes, static_cast<std::size_t>(count));
    }
    std::string ExportScript() { return Export(&Text()); }

    // Changes one element of the script's table and brings it into the text.
    void ChangeElement(const std::string& name, const std::function<void(MQElement&)>& change)
    {
        MQElementList& table = document->GetScript().GetElements();
        for (std::int32_t i = 0; i < table.GetCount(); ++i) {
            if (table.GetElementAt(i)->GetName() == name) {
                change(*table.ModifyElementAt(i));
                document->GetScript().UpdateElement(*table.ModifyElementAt(i), false);
            }
        }
    }

    static constexpr std::array<const char*, 4> kFonts{"Arial", "Courier Marrowquill", "Helvetica", "Times"};
    MQFontTable fonts{{kFonts.begin(), kFonts.end()}};
    MQRTFExportObject::Measures measures;
};

const std::string kHeaderEnd = "\\widowctrl\\ftnbj\\ftnrestart\\fracwidth \\sectd \\linemod0\\linex0\\cols1\\endnhere \r"
                               "\\margl0\\margr0\\paperw9360";

TEST_F(RTFExportTest, AnEmptyTextIsTheHeaderAndTheEnd)
{
    MQRTDocument text;
    EXPECT_EQ(Export(&text.GetText()), "{\\rtf1\\ansi\\deff22 {\\fonttbl}" + kHeaderEnd + "}");

    // A script also has its style sheet, one style per element, and no group.
    const std::string script = ExportScript();
    EXPECT_EQ(script.rfind("{\\rtf1\\ansi\\deff22 {\\fonttbl{\\f2\\fcharset0 Courier Marrowquill;}}"
                           "{\\stylesheet{\\f22 \\sbasedon222\\snext0 Normal;}\r",
                           0),
              0u);
    EXPECT_EQ(script.substr(script.size() - kHeaderEnd.size() - 1), kHeaderEnd + "}");
    EXPECT_EQ(Count(script, "{\\pard"), 0u);
    const std::size_t styles = Text().GetElementVector().size();
    EXPECT_EQ(Count(script, ";}\r"), styles + 1);
    EXPECT_NE(script.find("{\\s1"), std::string::npos);
    EXPECT_NE(script.find("{\\s" + std::to_string(styles)), std::string::npos);
}

// The style sheet names the six main elements by their shipped style names
// and follows each element's next element.
TEST_F(RTFExportTest, TheStyleSheetNamesTheElements)
{
    const std::string rtf = ExportScript();
    for (const char* name : {"SCENE HEADING;}", "ACTION;}", "CHARACTER;}", "PARENTHETICAL;}", "DIALOGUE;}",
                             "TRANSITION;}"})
        EXPECT_EQ(Count(rtf, name), 1u) << name;
    const std::vector<MQElement>& elements = Text().GetElementVector();
    const std::int32_t character = document->GetScript().GetElements().FindTypeIndex(MQElement::kCharacterType);
    const std::int32_t dialogue = document->GetScript().GetElements().FindTypeIndex(MQElement::kDialogueType);
    ASSERT_GE(character, 0);
    ASSERT_EQ(elements[character].GetNextElement(), "Dialogue");
    // Character is followed by Dialogue.
    const std::string entry = rtf.substr(rtf.find("{\\s" + std::to_string(character + 1) + "\\"));
    EXPECT_NE(entry.find("\\snext" + std::to_string(dialogue + 1) + " CHARACTER;}"), std::string::npos);
    EXPECT_NE(entry.find("\\caps"), std::string::npos);
}

TEST_F(RTFExportTest, TheFontTableListsTheFontsInUseOnceInTableOrder)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Character", "JOHN"}, {"Dialogue", "Hello there."}});
    ChangeElement("Dialogue", [](MQElement& e) { e.GetFontSpec().SetName("Times"); });
    // A word of the action in a third font.
    Text().SetFontDesc(MQFontDesc::FromName("Arial"), MQRangeSpec(0, 3), false);
    const std::string rtf = ExportScript();
    EXPECT_NE(rtf.find("{\\fonttbl{\\f1\\fcharset0 Arial;}{\\f2\\fcharset0 Courier Marrowquill;}"
                       "{\\f4\\fcharset0 Times;}\r}"),
              std::string::npos);
    EXPECT_EQ(Count(rtf, "fcharset0"), 3u);
    EXPECT_EQ(Count(rtf, "Helvetica"), 0u);
    // The runs name their fonts by those numbers.
    EXPECT_NE(rtf.find("\\f1\\fs24"), std::string::npos);
    EXPECT_NE(rtf.find("\\f4\\fs24"), std::string::npos);
}

TEST_F(RTFExportTest, ATextEscapesItsCharactersAndSplitsItsRuns)
{
    MQRTDocument document;
    MQRTText& text = document.GetText();
    const std::string words = "Say {x} \\ caf\x8E bold \xA5 \xD1 \xD0 \xC9 \xAA \xAD end";
    text.InsertText(MQString(words), MQRangeSpec(0));
    const std::int32_t bold = static_cast<std::int32_t>(words.find("bold"));
    text.SetFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold), MQRangeSpec(bold, bold + 4), false);
    const std::string rtf = Export(&text);

    // No style sheet and no style numbers in a text.
    EXPECT_EQ(Count(rtf, "\\stylesheet"), 0u);
    EXPECT_EQ(Count(rtf, "\\s0"), 0u);
    EXPECT_EQ(Count(rtf, "\\s1"), 0u);
    // Before, bold, after: the paragraph mark only in the last.
    EXPECT_EQ(Count(rtf, "{\\pard\\plain "), 3u);
    EXPECT_EQ(Count(rtf, "\\par "), 1u);
    EXPECT_EQ(Count(rtf, "\\ql \\b\\sb0"), 1u);
    EXPECT_NE(rtf.find("Say \\{x\\} \\\\ caf\xE9 }\r"), std::string::npos);
    EXPECT_NE(rtf.find(" bold}\r"), std::string::npos);
    // Bullet, em dash, en dash, ellipsis and trade mark as Windows-1252,
    // the not-equal sign as Unicode.
    EXPECT_NE(rtf.find(" \\'95 \\'97 \\'96 \\'85 \\'99 \\u8800? end\\par }\r}"), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 8), "\\par }\r}");
}

TEST_F(RTFExportTest, EscapedTextTable)
{
    struct Case {
        const char* name;
        std::string text;
        bool atEnd;
        std::string rtf;
    };
    const Case cases[] = {
        {"braces and backslash", "{a}\\b", false, "\\{a\\}\\\\b"},
        {"paragraph, line and page breaks", "a\rb\nc\fd", false, "a\\par b\\line c\\pagebb d"},
        {"the end closes the paragraph", "end", true, "end\\par "},
        {"Latin-1 letters as bytes", "\x80\x8E\x9F\xBF\xD8", false, "\xC4\xE9\xFC\xF8\xFF"},
        {"no-break space and degree", "\xCA\xA1", false, "\xA0\xB0"},
        {"typographic quotes", "\xD2q\xD3 \xD4s\xD5", false, "\\'93q\\'94 \\'91s\\'92"},
        {"beyond Windows-1252", "\xB9\xF0", false, "\\u960?\\u-1793?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQRTFExportObject::EscapeText(c.text, c.atEnd), c.rtf);
    }
}

// Double spacing is a distance of at least two lines: 480 twips for a
// 12-point font, in the style sheet and in the paragraph's group.
TEST_F(RTFExportTest, DoubleSpacingIsTwoLinesAtLeast)
{
    EXPECT_EQ(MQRTFExportObject::LineSpacing(12, 0x20000), "\\sl480\\slmult0");
    EXPECT_EQ(MQRTFExportObject::LineSpacing(12, 0x18000), "\\sl360\\slmult0");
    Script({{"Character", "JOHN"}, {"Dialogue", "Hello there."}});
    ChangeElement("Dialogue", [](MQElement& e) { e.GetParagraphSpec().SetSpacing(0x20000); });
    const std::string rtf = ExportScript();
    EXPECT_NE(rtf.find("\\sl480\\slmult0\\s"), std::string::npos);
    EXPECT_EQ(Count(rtf, "\\sl480\\slmult0"), 2u);
    EXPECT_NE(rtf.find("Hello there.\\par }\r}"), std::string::npos);
}

// The steps: the header, one per run, the end; stopping half-way lets the
// text change again.
TEST_F(RTFExportTest, StepsAndStopping)
{
    Script({{"Action", "One."}, {"Action", "Two."}});
    MQMemObject memory(0, 256);
    MQRTFExportObject exporter(&Text(), std::make_unique<MQOTextStream>(memory), "Pilot.rtf", measures, &memory);
    EXPECT_EQ(exporter.GetTotalSteps(), Text().GetTextLength() + 2);
    int progress = 0;
    EXPECT_TRUE(exporter.TakeStep(&progress));
    EXPECT_EQ(progress, 1);
    EXPECT_TRUE(exporter.TakeStep(&progress));
    exporter.SetStopped(true);
    Text().InsertText(MQString("Three. "), MQRangeSpec(0));
    EXPECT_EQ(Text().GetText(MQRangeSpec(0, 7), false, false).str(), "Three. ");
}

// ---- The files as an outside word processor reads them.

TEST_F(RTFExportTest, AWordProcessorReadsTheCharactersAndTheSpacing)
{
    measures = MQRTFExportObject::ProgramMeasures();
    measures.fonts = &fonts;
    measures.pageWidth = kPageWidth;
    const std::filesystem::path folder = home.Path() / "rtf";
    std::filesystem::create_directories(folder);
    auto write = [&folder](const char* name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    };

    Script({{"Scene Heading", "INT. CAF\x83 - DAY"},
            {"Action", "A bullet \xA5, a dash \xD1 and more\xC9 {braces} \\ here."},
            {"Character", "JOHN"},
            {"Dialogue", "First line of a speech that is long enough to wrap onto a second line, and then a third "
                         "line, so that its lines can be measured."},
            {"Dialogue", "Another speech."}});
    ChangeElement("Dialogue", [](MQElement& e) { e.GetParagraphSpec().SetSpacing(0x20000); });
    write("script.rtf", ExportScript());
    MQRTDocument text;
    text.GetText().InsertText(MQString("Plain caf\x8E text\rwith \xD2quotes\xD3 kept"), MQRangeSpec(0));
    write("text.rtf", Export(&text.GetText()));

    const Reading reading = RunReader(ReaderCommand("rtf", folder));
    ASSERT_EQ(reading.status, 0) << reading.out;

    // The text conversions hold the characters, in UTF-8.
    const std::string scriptText = ReadFile(folder / "out" / "script.txt");
    for (const char* piece : {"INT. CAF\xC3\x89 - DAY", "A bullet \xE2\x80\xA2, a dash \xE2\x80\x94 and more\xE2\x80\xA6",
                              "{braces} \\ here.", "JOHN", "Another speech."})
        EXPECT_NE(scriptText.find(piece), std::string::npos) << piece;
    const std::string plainText = ReadFile(folder / "out" / "text.txt");
    EXPECT_NE(plainText.find("Plain caf\xC3\xA9 text"), std::string::npos);
    EXPECT_NE(plainText.find("with \"quotes\" kept"), std::string::npos);

    // Every paragraph's least line distance, in points, as the reader
    // prints it: "file<TAB>points<TAB>text".
    std::map<std::string, double> least;
    std::istringstream lines(reading.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos || line.substr(0, first) != "script.fodt")
            continue;
        least[line.substr(second + 1)] = std::stod(line.substr(first + 1, second - first - 1));
    }
    ASSERT_TRUE(least.count("Another speech.")) << reading.out;
    EXPECT_GE(least["Another speech."], 24.0);
    EXPECT_LT(least["JOHN"], 24.0);
}

} // namespace
} // namespace formatstest
