// Text with layout and text for script-based editing of scripts laid out
// with the screenplay font: golden files of a generated three-page script,
// indents at ten columns to the inch, blank lines for spacing, the page
// header and the scene numbers.
#include "Desktop/Formats/tests/FormatsDesktopTestSupport.h"

#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQCoreExportObject.h"
#include "Common/Framework/MQCoreExportObjectFactory.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace formatsdesktop {
namespace {

class LayoutTextTest : public FormatsDesktopTest {
protected:
    // Runs the exporter registered for the type and returns its output. The bytes are copied while
    // the exporter and its memory object are both alive, and the length comes from the returned
    // count, not from a terminating zero.
    std::string Export(const char* type)
    {
        MQMemObject memory(0, 256);
        const std::unique_ptr<MQCoreExportObject> exporter =
            MQCoreExportObjectFactory::GetInstance()->CreateForMemory(type, *core, "Pilot.txt", memory);
        const char* bytes = nullptr;
        const std::int32_t count = exporter->ExportToMemory(bytes);
        return std::string(bytes, static_cast<std::size_t>(count));
    }
    // The lines of the output, each without its CR LF.
    static std::vector<std::string> Lines(const std::string& out)
    {
        // Only CR LF separates lines. Output ending in CR LF adds no empty last line: "a\r\n\r\n"
        // gives "a" and "".
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < out.size()) {
            const std::size_t end = out.find("\r\n", at);
            // A last line without CR LF is still kept, so missing line ends do not lose text.
            if (end == std::string::npos) {
                lines.push_back(out.substr(at));
                break;
            }
            lines.push_back(out.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    void Indent(std::int32_t paragraphStart, std::int32_t points)
    {
        // MakeIndents takes all the indents together, so the present right indent is read first
        // and passed back unchanged.
        const std::int32_t right = Text().GetParagraphDesc(MQRangeSpec(paragraphStart)).GetRightIndent();
        Text().SetParagraphDesc(MQParagraphDesc::MakeIndents(0, points, right), MQRangeSpec(paragraphStart));
    }
    void SpaceBefore(std::int32_t paragraphStart, std::int32_t lines)
    {
        Text().SetSelection(MQRangeSpec(paragraphStart), 0);
        Text().SetSpaceBeforeLines(lines, MQRangeSpec(paragraphStart));
    }
    void NoSpaceBefore()
    {
        // Clears the space that the styles bring along, so blank lines in the output come only
        // from what a test sets afterwards. NextParagraphStart turns negative after the last
        // paragraph, which ends the loop.
        for (std::int32_t at = 0; at >= 0; at = Text().NextParagraphStart(at))
            SpaceBefore(at, 0);
    }
    // Scenes of a heading, action, two speeches and a transition, until the
    // script runs onto a third page.
    void ThreePages()
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int scene = 1; scene <= 9; ++scene) {
            const std::string n = std::to_string(scene);
            paragraphs.push_back({"Scene Heading", "INT. HOUSE " + n + " - DAY"});
            paragraphs.push_back({"Action", "Rain falls on the roof of house " + n +
                                                " while the family waits in the kitchen, saying nothing at all."});
            paragraphs.push_back({"Character", "MARY"});
            paragraphs.push_back({"Dialogue", "It will stop by morning, it always does."});
            paragraphs.push_back({"Character", "JOHN"});
            paragraphs.push_back({"Parenthetical", "(quietly)"});
            // The byte 8E is an accented e in Mac Roman. The exports must turn it into the two
            // UTF-8 bytes C3 A9, which the golden file test looks for.
            paragraphs.push_back({"Dialogue", "Not this time. Caf\x8E is closed."});
            paragraphs.push_back({"Transition", "CUT TO:"});
        }
        Script(paragraphs);
        // Every scene numbered.
        int scene = 0;
        for (std::int32_t at = 0; at >= 0; at = Text().NextParagraphStart(at)) {
            // Headings are found by their first four characters, which no other paragraph of this
            // script shares. The counter is raised before use, so the scenes get the numbers 1 to
            // 9.
            if (Text().GetText(MQRangeSpec(at, at + 4), false, false).str() == "INT.")
                Text().GetSceneNumberMgr().SetSceneNumberOfParagraph(std::to_string(++scene), at);
        }
        // The golden files and the check for two form feeds depend on this page count, so a change
        // in layout shows here first.
        ASSERT_EQ(Text().CountPages(true), 3);
    }
    // Compares with the golden file; MQ_UPDATE_GOLDEN=1 writes it instead.
    static void ExpectGolden(const std::string& out, const std::string& name)
    {
        const std::filesystem::path golden =
            std::filesystem::path(MQ_SOURCE_DIR) / "Desktop/Formats/tests/golden" / name;
        // Any value of the variable, even an empty one, switches to writing, and then nothing is
        // compared in that run.
        if (std::getenv("MQ_UPDATE_GOLDEN") != nullptr) {
            std::ofstream(golden, std::ios::binary) << out;
            return;
        }
        EXPECT_EQ(out, ReadFile(golden)) << name;
    }
};

TEST_F(LayoutTextTest, AThreePageScriptMatchesItsGoldenFiles)
{
    ThreePages();
    const std::string layout = Export(MQDocumentTypes::kLayoutText);
    const std::string editing = Export(MQDocumentTypes::kScriptBasedEditingText);
    ExpectGolden(layout, "three-pages-layout.txt");
    ExpectGolden(editing, "three-pages-editing.txt");

    // Text with layout: no form feed, no header, no numbers.
    EXPECT_EQ(layout.find('\f'), std::string::npos);
    // Script-based editing: nothing before page 1; before pages 2 and 3 a
    // form feed, the header ending in column 70 and an empty line.
    // The heading's space before, then its numbers: no header on page 1.
    EXPECT_EQ(editing.substr(0, 37),
              "\r\n\r\n" + std::string(9, ' ') + "1" + std::string(5, ' ') + "INT. HOUSE 1 - DAY");
    // Three pages give two feeds, because the first page starts without one.
    std::vector<std::size_t> feeds;
    for (std::size_t at = editing.find('\f'); at != std::string::npos; at = editing.find('\f', at + 1))
        feeds.push_back(at);
    ASSERT_EQ(feeds.size(), 2u);
    for (std::size_t i = 0; i < feeds.size(); ++i) {
        SCOPED_TRACE(i);
        // The header runs from just after the feed to the first empty line; the extra 1 taken off
        // the length is the feed itself.
        const std::size_t end = editing.find("\r\n\r\n", feeds[i]);
        ASSERT_NE(end, std::string::npos);
        const std::string header = editing.substr(feeds[i] + 1, end - feeds[i] - 1);
        // The padding counts too: for page 2 the header is 68 spaces and "2.", together 70.
        EXPECT_EQ(header.size(), 70u) << header;
        EXPECT_EQ(header.substr(header.find_first_not_of(' ')), std::to_string(i + 2) + ".");
    }
    // Both are UTF-8 that iconv accepts.
    for (const std::string& out : {layout, editing}) {
        EXPECT_NE(out.find("Caf\xC3\xA9"), std::string::npos);
        QProcess iconv;
        iconv.start("iconv", {"-f", "UTF-8", "-t", "UTF-8"});
        iconv.write(out.data(), static_cast<qint64>(out.size()));
        // iconv reads until its input ends, so without closing the channel it would wait and the
        // test would run into the ten-second limit. A bad byte sequence makes it exit with a code
        // other than 0.
        iconv.closeWriteChannel();
        ASSERT_TRUE(iconv.waitForFinished(10000));
        EXPECT_EQ(iconv.exitCode(), 0);
    }
}

// A header of 70 characters or more starts in the first column.
TEST_F(LayoutTextTest, ALongHeaderIsWrittenWithoutPadding)
{
    ThreePages();
    MQTelaText& header = Text().GetHeaderMgr().GetHeaderText();
    // The template's own header text is removed first, so the header is exactly the 72 letters
    // inserted next, two more than the 70 columns it is normally padded to.
    header.DeleteRanges(MQDocumentRangeSpec());
    header.InsertText(MQString(std::string(72, 'H')), MQRangeSpec(0));
    const std::string editing = Export(MQDocumentTypes::kScriptBasedEditingText);
    const std::size_t feed = editing.find('\f');
    ASSERT_NE(feed, std::string::npos);
    // The 77 bytes are the feed, 72 letters and two CR LF pairs: 1 + 72 + 4.
    EXPECT_EQ(editing.substr(feed, 77), "\f" + std::string(72, 'H') + "\r\n\r\n");
}

TEST_F(LayoutTextTest, IndentsCountTenColumnsToTheInchAndEmptyParagraphsGiveNoLine)
{
    Script({{"Action", "One and a half."}, {"Action", ""}, {"Action", "Flush."}, {"Action", "Half."}});
    NoSpaceBefore();
    // 108 points are 1.5 inches and so 15 columns; 36 points are half an inch and so 5. The
    // paragraphs start at 0, 16, 17 and 24, the empty one at 16 taking a single position, so 18
    // and 25 lie inside "Flush." and "Half.".
    Indent(0, 108);
    Indent(18, 0);
    Indent(25, 36);
    EXPECT_EQ(Lines(Export(MQDocumentTypes::kLayoutText)),
              (std::vector<std::string>{std::string(15, ' ') + "One and a half.", "Flush.", "     Half."}));
}

TEST_F(LayoutTextTest, SpacingAndSpaceBeforeGiveBlankLines)
{
    Script({{"Action", "Single."}, {"Action", "Double."}, {"Action", "Triple."}, {"Action", "Two before."}});
    // Each text has seven characters and a paragraph end, so the paragraphs start eight apart.
    for (std::int32_t at : {0, 8, 16, 24})
        Indent(at, 0);
    // The value counts 0x10000 for a line: 0x20000 puts one blank line before the paragraph and
    // 0x30000 puts two.
    Text().SetParagraphDesc(MQParagraphDesc::MakeSpacing(0x20000), MQRangeSpec(8));
    Text().SetParagraphDesc(MQParagraphDesc::MakeSpacing(0x30000), MQRangeSpec(16));
    NoSpaceBefore();
    // Has to follow NoSpaceBefore, which would set these two lines back to none.
    SpaceBefore(24, 2);
    EXPECT_EQ(Lines(Export(MQDocumentTypes::kLayoutText)),
              (std::vector<std::string>{"Single.", "", "Double.", "", "", "Triple.", "", "", "Two before."}));
}

TEST_F(LayoutTextTest, SceneNumbersStandFiveColumnsOffTheHeadingWhenThereIsRoom)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain."}, {"Scene Heading", "EXT. ROAD - NIGHT"}});
    MQSceneNumberMgr& numbers = Text().GetSceneNumberMgr();
    // The first heading has 16 characters and its end, so the action starts at 17 and the second
    // heading at 23.
    numbers.SetSceneNumberOfParagraph("12", 0);
    numbers.SetSceneNumberOfParagraph("13", 23);
    NoSpaceBefore();
    Indent(0, 108);
    Indent(17, 0);
    // 44 points are 6.1 columns, cut to 6. Two digits and a gap of five need 7, so this number
    // starts in the first column and its gap shrinks to four. The first heading has 15 columns,
    // enough for 8 spaces, "12" and the full gap.
    Indent(23, 44);
    numbers.ShowNumbersOnLeft = true;
    numbers.ShowNumbersOnRight = false;
    std::vector<std::string> lines = Lines(Export(MQDocumentTypes::kScriptBasedEditingText));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(8, ' ') + "12" + std::string(5, ' ') + "INT. HOUSE - DAY");
    EXPECT_EQ(lines[2], "13" + std::string(4, ' ') + "EXT. ROAD - NIGHT");

    numbers.ShowNumbersOnLeft = false;
    numbers.ShowNumbersOnRight = true;
    lines = Lines(Export(MQDocumentTypes::kScriptBasedEditingText));
    // The right location is in points, turned into columns at ten to the inch and cut to a whole
    // number. A number on the right ends in that column, so the line is exactly this long.
    const std::size_t right = static_cast<std::size_t>(numbers.RightLocation / 72.0 * 10.0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), right);
    // 31 is the 15 columns of indent and the 16 characters of the heading.
    EXPECT_EQ(lines[0].substr(0, 31), std::string(15, ' ') + "INT. HOUSE - DAY");
    EXPECT_EQ(lines[0].substr(right - 2), "12");
    EXPECT_EQ(lines[2].substr(right - 2), "13");
    // Columns count characters: an accented heading's number ends in the
    // same column, though its UTF-8 takes more bytes.
    Text().InsertText(MQString("CAF\x83 "), MQRangeSpec(28));
    // The word went in at 28, just after "EXT. " of the heading that starts at 23. Its byte 83 is
    // an accented E in Mac Roman, C3 89 in UTF-8.
    lines = Lines(Export(MQDocumentTypes::kScriptBasedEditingText));
    ASSERT_EQ(lines.size(), 3u);
    // Only the six spaces of the indent come before the text, so the byte position equals the
    // column here.
    EXPECT_EQ(lines[2].find("EXT. CAF\xC3\x89 ROAD - NIGHT"), 6u);
    // QString counts the accented letter once, while the UTF-8 string is one byte longer than its
    // columns. That is why the next check counts back from the string's own size and not from the
    // column.
    EXPECT_EQ(QString::fromStdString(lines[2]).size(), static_cast<qsizetype>(right));
    EXPECT_EQ(lines[2].substr(lines[2].size() - 2), "13");
    // Text with layout has no numbers.
    EXPECT_EQ(Lines(Export(MQDocumentTypes::kLayoutText))[0], std::string(15, ' ') + "INT. HOUSE - DAY");
}

} // namespace
} // namespace formatsdesktop
