/*
 * Feeds RTF held in memory to the importer and checks the resulting text, fonts, alignment and
 * elements. There are two routes: straight into the title page, which keeps the formatting, or
 * into plain text first, which the plain text importer then turns into script elements. Both drive
 * their importers through Run, and input that is not RTF must fail on either route.
 */
#include "Common/Formats/MQRTFImportObject.h"
#include "Common/Formats/MQTextImportObject.h"

#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/ScriptDocuments/MQElement.h"

#include "Common/Framework/MQFontDesc.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQMemObject.h"

#include <string>

namespace {

class RTFImportTest : public formatstest::FormatsTest {
protected:
    // Steps the importer until it reports that it is done. The limit of 100000 steps makes an
    // importer that never finishes fail its checks instead of hanging the test.
    static void Run(MQImportObject& importer)
    {
        int progress = 0;
        int steps = 0;
        while (importer.TakeAction(&progress) && ++steps < 100000) {
        }
    }
    // Into the emptied title page, a plain text; whether the stream was
    // read to its end and nothing failed.
    bool ImportText(const std::string& rtf)
    {
        MQMemObject block;
        block.Write(rtf.data(), static_cast<std::int32_t>(rtf.size()));
        MQIStream in(block);
        MQRTText& page = document->GetTitlePage();
        page.DeleteRange(MQDocumentRangeSpec());
        MQRTFImportObject importer(&page, &in, MQString("letter.rtf"));
        Run(importer);
        return in.GetPosition() == in.GetLength() && !importer.HasFailed();
    }
    std::string PageText() { return document->GetTitlePage().GetText(MQDocumentRangeSpec(), false, false).str(); }
    // As a script: the plain text first, then the plain text import.
    bool ImportScript(const std::string& rtf)
    {
        MQMemObject block;
        block.Write(rtf.data(), static_cast<std::int32_t>(rtf.size()));
        MQIStream in(block);
        // The link between the two imports: the converter writes its plain text here and the text
        // importer reads it back.
        MQMemObject plain;
        MQRTFImportObject converter(&Text(), &in, plain, MQString("pilot.rtf"));
        Run(converter);
        if (converter.HasFailed() || in.GetPosition() != in.GetLength())
            return false;
        MQITextStream lines(plain);
        MQTextImportObject importer(&Text(), &lines, MQString("pilot.rtf"));
        Run(importer);
        return lines.AtEnd();
    }
};

// Size 24 is in half-points, so 12 is expected. Bold ends with its group, so the word after
// "World" is plain again. The byte E9, an e with an acute accent in Windows-1252, is stored as 8E,
// its Mac Roman code.
TEST_F(RTFImportTest, TextTakesFontsAndStyles)
{
    ASSERT_TRUE(ImportText("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}\\f0\\fs24 Hello\\par {\\b World} caf\\'e9}"));
    EXPECT_EQ(PageText(), "Hello\rWorld caf\x8E");
    const MQRTText& page = document->GetTitlePage();
    const MQFontDesc hello = page.GetFontDesc(MQRangeSpec(0, 5));
    EXPECT_EQ(hello.GetName(), "Courier Marrowquill");
    EXPECT_EQ(hello.GetSize(), 12);
    EXPECT_EQ(hello.GetStyle() & 0x1U, 0U);
    EXPECT_EQ(page.GetFontDesc(MQRangeSpec(6, 11)).GetStyle() & 0x1U, 0x1U);
    EXPECT_EQ(page.GetFontDesc(MQRangeSpec(12, 16)).GetStyle() & 0x1U, 0U);
}

TEST_F(RTFImportTest, ParagraphsTakeTheirAlignment)
{
    ASSERT_TRUE(ImportText("{\\rtf1 \\qc Centred\\par\\pard\\ql Left\\par Still\\par\\qr Right\\par\\qc Again}"));
    EXPECT_EQ(PageText(), "Centred\rLeft\rStill\rRight\rAgain");
    const MQRTText& page = document->GetTitlePage();
    const std::vector<std::int32_t> expected = {1, 0, 0, 2, 1};
    std::vector<std::int32_t> alignments;
    // Each offset is a paragraph's start: "Centred" and its mark take 8, "Left" 5 more, and so on.
    // "Still" names no alignment and keeps the left one before it; "Again" has no closing mark and
    // is still centred.
    for (const std::int32_t at : {0, 8, 13, 19, 25})
        alignments.push_back(page.GetParagraphDesc(MQRangeSpec(at)).GetAlignment());
    EXPECT_EQ(alignments, expected);
}

TEST_F(RTFImportTest, NotRTFIsToldAndNotRead)
{
    for (const std::string& bytes : {std::string("Hello"), std::string(), std::string(1001, '{')}) {
        SCOPED_TRACE(bytes.size());
        // Counted anew for each input, so that only the alert of this import is measured.
        const std::size_t alerts = dialogs->alerts.size();
        EXPECT_FALSE(ImportText(bytes));
        EXPECT_EQ(dialogs->alerts.size(), alerts + 1);
        EXPECT_EQ(PageText(), "");
        EXPECT_FALSE(ImportScript(bytes));
    }
}

TEST_F(RTFImportTest, ScriptReadsThePlainText)
{
    // The capitals of "john" exist only as formatting, so the conversion must write real ones for
    // the line to be taken as a character name. Empty paragraphs and the style sheet's text leave
    // nothing in the script.
    ASSERT_TRUE(ImportScript("{\\rtf1\\ansi{\\stylesheet{\\s1 Scene;}}INT. HOUSE - DAY\\par\\par He waits.\\par "
                             "{\\caps john}\\par Hello there.\\par\\par THE END.}"));
    std::string dump;
    // The loop ends when NextParagraphStart returns a negative number after the last paragraph.
    for (std::int32_t s = 0; s >= 0; s = Text().NextParagraphStart(s)) {
        const MQElement* e = Text().FindElementAt(MQRangeSpec(s));
        dump += (dump.empty() ? "" : " | ") + (e ? e->GetName() : std::string("-"));
    }
    EXPECT_EQ(Content(), "INT. HOUSE - DAY\rHe waits.\rJOHN\rHello there.\rTHE END.");
    EXPECT_EQ(dump, "Scene Heading | Action | Character | Dialogue | Scene Heading");
}

} // namespace
