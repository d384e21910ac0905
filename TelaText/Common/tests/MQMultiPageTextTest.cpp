// Headers, footers and multi-page text over the engine: the default header
// and footer, their stored forms, measured heights and when they are
// measured again, papers (named and custom), page labels, margins, the
// header and footer rectangles, field texts and the watermark settings.
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderDisplayObject.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQMultiPageData.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Common/MQTextProcessor.h"
#include "TelaText/Common/MQWatermarkInfo.h"
#include "TelaText/Common/tests/MQTelaTestText.h"
#include "TelaText/Common/tests/MQTestViewSurface.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQRectUtils.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFontQueries.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Edit/TeUndo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The object is written with its frame, whose four bytes come first; tests that look into the
// result step over them.
std::vector<std::uint8_t> Written(const MQStreamObject& object)
{
    MQMemObject memory(0, 256);
    MQOStream out(memory);
    out.WriteObject(object);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(memory.GetDataConst());
    return std::vector<std::uint8_t>(bytes, bytes + memory.GetLength());
}

void ReadInto(const std::vector<std::uint8_t>& bytes, MQStreamObject& object)
{
    MQMemObject memory(0, 256);
    MQOStream out(memory);
    // The bytes go in as they are, since they already carry their frame, and ReadObject then takes
    // them apart.
    out.WriteBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    MQIStream in(memory);
    in.Rewind();
    in.ReadObject(object);
}

std::int32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // The bytes are widened to unsigned before the shift, so that a high first byte does not shift
    // into the sign of an int. The caller sees to it that four bytes are left from the place
    // given.
    return static_cast<std::int32_t>((std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16)
                                     | (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3]);
}

class MQMultiPageTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }
    // The provider is set for the whole program, not for one text. Clearing it here keeps it from
    // the next test even when a test stops early.
    void TearDown() override { SetTodayDateTextProvider({}); }

    static TeParInfo ParagraphAt(const MQTelaText& text, std::int32_t offset)
    {
        TeParInfo par{};
        TeParInfo mask{};
        // Start and end are the same: a place is enough to name its paragraph.
        const TeSelectPair at{offset, offset};
        TeGetParInfo(text.GetEngineRef(), &at, 0, par, mask);
        return par;
    }

    // Right indents are a position from the left edge of the page.
    static std::int32_t RightIndentPosition(const MQTelaText& text)
    {
        const TeRect page = TeGetShapeBounds(TeGetPageArea(text.GetEngineRef()));
        // The engine keeps the right indent as a distance from the page's right edge. In a page
        // 612 wide, an indent of 90 stands at 522.
        return (page.right - page.left) - ParagraphAt(text, 0).right_indent;
    }

    static std::string FontNameAt(const MQTelaText& text, std::int32_t offset)
    {
        TeFontRecord font{};
        TeFontRecord mask{};
        // A font belongs to characters, so one character is asked for, not an empty place. The
        // offset must be below the text's length.
        const TeSelectPair at{offset, offset + 1};
        TeGetFontInfo(text.GetEngineRef(), &at, 0, font, mask);
        // The name's first byte is its length and the letters follow it.
        return std::string(reinterpret_cast<const char*>(font.name + 1), font.name[0]);
    }
};

TEST_F(MQMultiPageTextTest, TheDefaultHeaderIsThePageFieldAndAFullStopRightAligned)
{
    MQHeaderMgr headers;
    const MQTelaText& header = headers.GetHeaderText();
    // The brackets are the page field's two characters, so the full stop is at 2.
    EXPECT_EQ(TextOf(header), "[].");
    std::int32_t offset = 0;
    const MQEmbeddedRef field = header.FindEmbeddedRef(0, offset, kMQEmbedHeaderField);
    ASSERT_FALSE(field.IsEmpty());
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(MQEmbeddedHeaderObject(field.GetEngineEmbed()).GetFieldText(), "Page #");
    EXPECT_EQ(field.GetValue(), kMQHeaderFieldPage);
    EXPECT_EQ(header.SelectionRange(), (MQRange{0, 0}));

    const MQTelaText& footer = headers.GetFooterText();
    EXPECT_EQ(TextOf(footer), " ");
    for (const MQTelaText* text : {&header, &footer}) {
        SCOPED_TRACE(text == &header ? "header" : "footer");
        const TeParInfo par = ParagraphAt(*text, 0);
        EXPECT_EQ(par.alignment, 2);
        EXPECT_EQ(par.left_indent, 90);
        EXPECT_EQ(par.first_indent, 0);
        EXPECT_EQ(RightIndentPosition(*text), 522);
        // Asks for the last character, which is the full stop in the header and the single space
        // in the footer.
        EXPECT_EQ(FontNameAt(*text, text->GetTextLength() - 1), "Courier Marrowquill");
    }
    EXPECT_TRUE(headers.IsHeaderVisible());
    EXPECT_FALSE(headers.IsFooterVisible());
    EXPECT_FALSE(headers.IsHeaderOnFirstPage());
    // The flag for the first page is kept apart from visibility: it is set although the footer is
    // hidden.
    EXPECT_TRUE(headers.IsFooterOnFirstPage());
    EXPECT_EQ(headers.GetPageNumberOffset(), 0);
}

TEST_F(MQMultiPageTextTest, AManagerRoundTripsItsTextsFlagsAndOffsetWithSixteenBitFlags)
{
    MQHeaderMgr written;
    MQTelaText& header = written.GetHeaderText();
    header.InsertTextAt(" PILOT", MQRangeSpec(header.GetTextLength()), true, 0);
    // Each of the four flags is turned from its default, and the offset too, so a value that was
    // not stored would come back as the default and show.
    written.SetHeaderVisible(false);
    written.SetFooterVisible(true);
    written.SetHeaderOnFirstPage(true);
    written.SetFooterOnFirstPage(false);
    written.SetPageNumberOffset(4);
    const std::vector<std::uint8_t> bytes = Written(written);

    // Behind the two nested texts: four 16-bit flags, then the offset.
    std::size_t at = 4;
    at += 4 + static_cast<std::size_t>(BigEndian32(bytes, at));
    at += 4 + static_cast<std::size_t>(BigEndian32(bytes, at));
    // Twelve bytes must be left, four flags of two bytes and an offset of four; the comparison
    // below starts from here.
    ASSERT_EQ(bytes.size(), at + 4 * 2 + 4);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(at), bytes.end()),
              (std::vector<std::uint8_t>{0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4}));

    MQHeaderMgr read;
    ReadInto(bytes, read);
    EXPECT_EQ(TextOf(read.GetHeaderText()), "[]. PILOT");
    EXPECT_EQ(TextOf(read.GetFooterText()), " ");
    EXPECT_FALSE(read.IsHeaderVisible());
    EXPECT_TRUE(read.IsFooterVisible());
    EXPECT_TRUE(read.IsHeaderOnFirstPage());
    EXPECT_FALSE(read.IsFooterOnFirstPage());
    EXPECT_EQ(read.GetPageNumberOffset(), 4);
    std::int32_t offset = 0;
    EXPECT_FALSE(read.GetHeaderText().FindEmbeddedRef(0, offset, kMQEmbedHeaderField).IsEmpty());
    EXPECT_EQ(offset, 0);
    // Behind the field's two characters there is just plain text, so a forward search finds
    // nothing.
    offset = 2;
    EXPECT_TRUE(read.GetHeaderText().FindEmbeddedRef(0, offset, kMQEmbedHeaderField).IsEmpty());
}

TEST_F(MQMultiPageTextTest, HeightsCountFieldsAsTwoCharactersAndFollowEveryChange)
{
    MQHeaderMgr headers;
    const MQRect page{0, 0, 612, 792};
    const std::int32_t oneLine = headers.GetHeaderHeight(page);
    EXPECT_GT(oneLine, 0);
    // Asked again with nothing changed, the height is the same.
    EXPECT_EQ(headers.GetHeaderHeight(page), oneLine);

    // The field measures as "XX", whatever its name.
    MQTelaText& text = headers.GetHeaderText();
    // A plain text with two letters in the field's place serves as the measure. Were the field
    // measured by its name, "Page #", the two could differ once a line wraps.
    MQTelaText plain(nullptr, nullptr);
    plain.SetPageRect(page);
    plain.InsertTextAt("XX.", MQRangeSpec(0), true, 0);
    EXPECT_EQ(TeGetTextHeight(plain.GetEngineRef(), true), oneLine);

    // Edited in place, with the same rectangle: measured again.
    text.InsertTextAt("\rSECOND LINE", MQRangeSpec(text.GetTextLength()), true, 0);
    const std::int32_t twoLines = headers.GetHeaderHeight(page);
    EXPECT_GT(twoLines, oneLine);

    // Every part of the rectangle counts.
    for (const MQRect& other : {MQRect{1, 0, 612, 792}, MQRect{0, 1, 612, 792}, MQRect{0, 0, 611, 792},
                                MQRect{0, 0, 612, 791}}) {
        EXPECT_EQ(headers.GetHeaderHeight(other), twoLines);
    }

    // Undo steps the change count back: a line break typed after the undo
    // leaves count and length as they were with the undone letter.
    const std::int32_t end = text.GetTextLength();
    // The place and the number of characters of the insertion to come; the undo is prepared before
    // it, while the text is still as it should become again.
    const std::int32_t values[2] = {end, 1};
    const TeMemRef undo = TePrepareUndo(text.GetEngineRef(), kTeUndoInsertAt, values);
    text.InsertTextAt("X", MQRangeSpec(end), true, 0);
    // The letter fits on the second line. This call also makes the manager remember a height for
    // the text with the "X", which the line break below must not be given.
    EXPECT_EQ(headers.GetHeaderHeight(page), twoLines);
    const TeUndoResult undone = TePerformUndo(text.GetEngineRef(), undo, false, kTeDrawNone);
    TeDisposeUndo(undo);
    ASSERT_EQ(undone.status, kTeOK);
    text.InsertTextAt("\r", MQRangeSpec(end), true, 0);
    EXPECT_GT(headers.GetHeaderHeight(page), twoLines);
    // Replacing one character with nothing takes the line break out again.
    text.InsertTextAt("", MQRangeSpec(end, end + 1), true, 0);

    // Reading another header forgets what was measured.
    MQHeaderMgr fresh;
    // The header read has one line, so an answer of two lines would be the height remembered from
    // before.
    ReadInto(Written(fresh), headers);
    EXPECT_EQ(headers.GetHeaderHeight(page), oneLine);
}

// A header is built in the printer's printable area but drawn and measured
// in the sheet: its right indents stay where they stand from the left edge,
// so the page number ends at 7.25 in, not near the paper's edge.
TEST_F(MQMultiPageTextTest, HeaderCopiesInAWiderPageKeepTheirRightIndentsFromTheLeftEdge)
{
    const MQRect printable{36, 36, 540, 720};
    const MQRect sheet{0, 0, 612, 792};
    // Two paragraphs, the second long enough to wrap.
    const auto build = [](MQTelaText& text, const MQRect& page) {
        text.SetPageRect(page);
        std::string words;
        for (int i = 0; i < 100; ++i)
            words += "WORD ";
        text.InsertTextAt("1.\r" + words, MQRangeSpec(0), true, 0);
        // The first paragraph is "1." with its return, offsets 0 to 2, and the second starts at 3.
        // They get different right indents, 522 and 500, so that a copy giving both the same one
        // would show.
        text.SetParagraphDesc(MQParagraphDesc::MakeIndents(0, 90, 522), MQRangeSpec(0, 2));
        text.SetParagraphDesc(MQParagraphDesc::MakeIndents(0, 90, 500), MQRangeSpec(3, text.GetTextLength()));
        text.SetParagraphDesc(MQParagraphDesc::MakeAlignment(2), MQRangeSpec(0, text.GetTextLength()));
    };
    // Built in the sheet from the start, this text is the measure for the copy's height.
    MQTelaText inSheet(nullptr, nullptr);
    build(inSheet, sheet);
    MQTelaText inPrintable(nullptr, nullptr);
    build(inPrintable, printable);
    MQHeaderMgr headers;
    headers.GetHeaderText().Assign(inPrintable);
    // The header's content has been replaced as a whole, so the heights are to be measured anew.
    headers.InvalidateHeights();
    // The test rests on the source having its indent at 522; otherwise the copy's indents would
    // prove nothing.
    ASSERT_EQ(headers.GetHeaderText().GetParagraphDesc(MQRangeSpec(0, 2)).GetRightIndent(), 522);

    const std::unique_ptr<MQTelaText> copy = headers.CreateHeaderText(sheet);
    EXPECT_EQ(copy->GetPageRect(), sheet);
    // In the printable area, 540 wide, the engine's distance from the right edge is 18. Kept as it
    // is in a sheet 612 wide, it would put the indent at 594; the copy must have 90 instead.
    EXPECT_EQ(RightIndentPosition(*copy), 522);
    EXPECT_EQ(copy->GetParagraphDesc(MQRangeSpec(0, 2)).GetRightIndent(), 522);
    EXPECT_EQ(copy->GetParagraphDesc(MQRangeSpec(3, copy->GetTextLength())).GetRightIndent(), 500);
    EXPECT_EQ(copy->GetParagraphDesc(MQRangeSpec(0, 2)).GetLeftIndent(), 90);
    // The source is left as it was.
    EXPECT_EQ(headers.GetHeaderText().GetPageRect(), printable);
    EXPECT_EQ(headers.GetHeaderText().GetParagraphDesc(MQRangeSpec(0, 2)).GetRightIndent(), 522);
    // Measured in the sheet, the long paragraph wraps as it is drawn there.
    const std::int32_t height = TeGetTextHeight(inSheet.GetEngineRef(), true);
    EXPECT_EQ(TeGetTextHeight(copy->GetEngineRef(), true), height);
    EXPECT_EQ(headers.GetHeaderHeight(sheet), height);
}

TEST_F(MQMultiPageTextTest, MultiPageDataRoundTripsSheetsHeadersAndMargins)
{
    MQMultiPageData written;
    // Each value differs from the others, so two margins stored or read in the wrong order would
    // show.
    written.SetPagesShownAsSheets(false);
    written.SetTopMargin(80);
    written.SetBottomMargin(60);
    written.SetHeaderMargin(30);
    written.SetFooterMargin(20);
    written.GetHeaderMgr().SetPageNumberOffset(2);
    const std::vector<std::uint8_t> bytes = Written(written);
    // Behind the frame's four bytes comes the sheets flag, 16 bits wide.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 6), (std::vector<std::uint8_t>{0, 0}));
    // The margins are the last 16 bytes, four values of 32 bits: the top margin begins them and
    // the footer margin ends them.
    EXPECT_EQ(BigEndian32(bytes, bytes.size() - 16), 80);
    EXPECT_EQ(BigEndian32(bytes, bytes.size() - 4), 20);

    MQMultiPageData read;
    ReadInto(bytes, read);
    EXPECT_FALSE(read.ArePagesShownAsSheets());
    EXPECT_EQ(read.GetTopMargin(), 80);
    EXPECT_EQ(read.GetBottomMargin(), 60);
    EXPECT_EQ(read.GetHeaderMargin(), 30);
    EXPECT_EQ(read.GetFooterMargin(), 20);
    EXPECT_EQ(read.GetHeaderMgr().GetPageNumberOffset(), 2);
}

TEST_F(MQMultiPageTextTest, PapersByNameAndSizeAndUnknownSizesStayCustom)
{
    MQMultiPageText text(nullptr, nullptr);
    EXPECT_EQ(text.GetPageSizeName(), "US Letter") << "no printer: the default paper";
    EXPECT_TRUE(text.IsPageView());
    struct Case {
        const char* name;
        std::function<void()> set;
        std::string paper;
        double width, height;
    };
    // The cases run in this order on one text. The unknown name therefore comes while the paper is
    // still 8.5 by 14, and must really bring back the default paper rather than leave the size
    // alone.
    const Case cases[] = {
        {"A4 by name", [&] { text.SetPageSizeByName("A4"); }, "A4", 8.26, 11.69},
        {"letter by size", [&] { text.SetPageSize(8.5, 11.0); }, "US Letter", 8.5, 11.0},
        {"A4 by size", [&] { text.SetPageSize(8.26, 11.69); }, "A4", 8.26, 11.69},
        {"legal stays legal", [&] { text.SetPageSize(8.5, 14.0); }, kMQCustomPaperName, 8.5, 14.0},
        {"an unknown name", [&] { text.SetPageSizeByName("Tabloid"); }, "US Letter", 8.5, 11.0},
        {"no page", [&] { text.SetPageSize(0.0, 11.0); }, "US Letter", 8.5, 11.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(text.GetPageSizeName(), c.paper);
        EXPECT_EQ(text.GetPageWidth(), c.width);
        EXPECT_EQ(text.GetPageHeight(), c.height);
        const MQRect page = text.GetPageRect();
        // The page follows the paper in points, 72 to the inch: 8.5 by 11 inches make 612 by 792.
        EXPECT_EQ(page.size.width, InchesToPoints(c.width));
        EXPECT_EQ(page.size.height, InchesToPoints(c.height));
    }
}

TEST_F(MQMultiPageTextTest, PageLabelsFollowTheOffset)
{
    MQMultiPageText text(nullptr, nullptr);
    // Pages are counted from 0 and labelled from 1. With an offset of 4, page 0 is labelled 5.
    EXPECT_EQ(text.FormatPageNumber(0), "1");
    text.GetHeaderMgr().SetPageNumberOffset(4);
    EXPECT_EQ(text.FormatPageNumber(0), "5");
    EXPECT_EQ(text.ParsePageNumber("5"), 0);
    // A label that cannot be read counts as -1, from which the offset and the one are taken as
    // from any other number: -6. Callers get a negative page, not a fixed error value.
    EXPECT_EQ(text.ParsePageNumber("none"), -1 - 4 - 1);
    EXPECT_EQ(text.GetPageNumberText(MQTextPosition(0), true), "5");
    // The formatter is handed the number with the offset already in it, 2 + 4 + 1 = 7, and the
    // parser gives that 7 back; the offset is not their concern.
    text.SetPageLabelFormatter([](int n) { return "p" + std::to_string(n); }, [](const std::string& s) {
        return std::stoi(s.substr(1));
    });
    EXPECT_EQ(text.FormatPageNumber(2), "p7");
    EXPECT_EQ(text.ParsePageNumber("p7"), 2);
}

TEST_F(MQMultiPageTextTest, MarginsMakeRoomForTheHeaderAndFooterWhenShown)
{
    MQMultiPageText text(nullptr, nullptr);
    MQHeaderMgr& headers = text.GetHeaderMgr();
    const std::int32_t headerHeight = headers.GetHeaderHeight(text.GetPageRect());
    EXPECT_EQ(text.GetHeaderRect(), (MQRect{0, 36, 612, headerHeight}));
    // With its margin of 36 the header ends within the 72 set for the top margin, so the 72
    // stands.
    EXPECT_EQ(text.GetTopMargin(), 72);
    text.GetMultiPageData().SetHeaderMargin(60);
    // Now the header would reach past 72, and the top margin grows to where the header ends.
    EXPECT_EQ(text.GetTopMargin(), 60 + headerHeight);
    EXPECT_EQ(text.GetTopAndBottomMargins(), std::make_pair(60 + headerHeight, text.GetBottomMargin()));
    // A hidden header has no height and makes no claim on the margin, although its own margin is
    // still 60.
    headers.SetHeaderVisible(false);
    EXPECT_EQ(text.GetHeaderRect().size.height, 0);
    EXPECT_EQ(text.GetTopMargin(), 72);
    // The footer is placed from the page's bottom upwards: its lower edge is at 792 - 36 = 756,
    // and its height, here 0, is taken off from there.
    EXPECT_EQ(text.GetFooterRect(), (MQRect{0, 792 - 36, 612, 0})) << "the footer is hidden by default";
    headers.SetFooterVisible(true);
    const std::int32_t footerHeight = text.GetHeaderFooterHeights().second;
    EXPECT_GT(footerHeight, 0);
    EXPECT_EQ(text.GetFooterRect(), (MQRect{0, 792 - 36 - footerHeight, 612, footerHeight}));
    text.GetMultiPageData().SetFooterMargin(70);
    // The bottom margin gives way to the footer as the top one did to the header. The top stays at
    // 72, since the header is still hidden.
    EXPECT_EQ(text.GetTopAndBottomMargins(), std::make_pair(std::int32_t{72}, 70 + footerHeight));
    EXPECT_EQ(text.GetBottomMargin(), 70 + footerHeight);
}

TEST_F(MQMultiPageTextTest, TheThreePageDisplaysAndTheStoredText)
{
    MQMultiPageText text(nullptr, nullptr);
    // Page view and sheets are two settings: page breaks are a page view without sheets, and
    // ShowPages turns both on.
    text.ShowPageBreaks();
    EXPECT_TRUE(text.IsPageView());
    EXPECT_FALSE(text.ArePagesShownAsSheets());
    text.HidePages();
    EXPECT_FALSE(text.IsPageView());
    text.ShowPages();
    EXPECT_TRUE(text.IsPageView());
    EXPECT_TRUE(text.ArePagesShownAsSheets());

    text.InsertTextAt("FADE IN:", MQRangeSpec(0), false, 0);
    text.GetMultiPageData().SetTopMargin(100);
    text.GetHeaderMgr().SetPageNumberOffset(3);
    MQMultiPageText read(nullptr, nullptr);
    // One reading must bring back the text, the margins, the offset and the header, which are
    // stored together.
    ReadInto(Written(text), read);
    EXPECT_EQ(TextOf(read), "FADE IN:");
    EXPECT_EQ(read.GetMultiPageData().GetTopMargin(), 100);
    EXPECT_EQ(read.FormatPageNumber(0), "4");
    EXPECT_EQ(TextOf(read.GetHeaderMgr().GetHeaderText()), "[].");
}

TEST_F(MQMultiPageTextTest, FieldsBecomeTheirPagesTexts)
{
    MQMultiPageText text(nullptr, nullptr);
    text.GetHeaderMgr().SetPageNumberOffset(1);
    // Works on a copy, as the fields are replaced for good by the text of one page while the
    // stored header serves them all.
    std::unique_ptr<MQTelaText> copy = text.GetHeaderMgr().CreateHeaderText(MQRect{0, 36, 612, 20});
    // Each field takes two characters: the date goes in behind "[]." at 3 and the file name behind
    // the date at 5.
    copy->InsertEmbeddedObject(MQEmbeddedHeaderObject("Date", kMQHeaderFieldDate), MQTextPosition(3), false);
    copy->InsertEmbeddedObject(MQEmbeddedHeaderObject("File Name", kMQHeaderFieldFileName), MQTextPosition(5), false);
    EXPECT_EQ(TextOf(*copy), "[].[][]");
    // A fixed text in place of today's date makes the result the same on any day.
    SetTodayDateTextProvider([] { return std::string("3/5/24"); });
    // The page given counts from 0, so page 1 with an offset of 1 is labelled 3. The file name's
    // field becomes empty text and its two characters go.
    text.FillHeaderFields(*copy, 1);
    EXPECT_EQ(TextOf(*copy), "3.3/5/24") << "no open document names the text";
    EXPECT_EQ(TextOf(text.GetHeaderMgr().GetHeaderText()), "[].") << "the stored header is untouched";

    SetTodayDateTextProvider({});
    EXPECT_EQ(GetTodayDateText(), "");
    MQHeaderDisplayObject date(kMQHeaderFieldDate, text);
    EXPECT_EQ(date.GetText(0), "");
    MQHeaderDisplayObject scene(kMQHeaderFieldScene, text);
    // The scene field has nothing to tell in a plain multi-page text.
    EXPECT_EQ(scene.GetText(0), "");
}

class WatermarkWatcher : public MQObserver {
public:
    // The notification carries the new text as its parameter, so the watcher keeps what was told
    // and not just that something was.
    void Notify(const MQNotification& notification) override { texts.push_back(notification.GetParameter().str()); }
    std::vector<std::string> texts;
};

TEST_F(MQMultiPageTextTest, WatermarkSettingsStartAtTheirDefaultsAndKeepTheirText)
{
    MQMultiPageText text(nullptr, nullptr);
    MQWatermarkInfo& info = text.GetWatermarkInfo();
    EXPECT_EQ(info.GetOpacity(), 70);
    EXPECT_EQ(info.GetPosition().str(), "Diagonal Descending");
    EXPECT_EQ(info.GetImage().str(), "");
    EXPECT_EQ(info.GetImageHeight(), 144);
    EXPECT_EQ(info.GetText().GetTextLength(), 0);
    EXPECT_TRUE(info.GetDistribution().empty());
    // Compares addresses: the same text object must be given each time, since the settings and the
    // multi-page text both work on it.
    EXPECT_EQ(&info.GetText(), &text.GetWatermarkInfo().GetText());

    WatermarkWatcher watcher;
    MQNotificationCenter::GetInstance().AddObserver(&watcher, kMQWatermarkChanged);
    // Told to nobody, because of the false; the change after it is. The watcher must therefore
    // hold one text and not two.
    text.SetWatermarkText("DRAFT", false);
    text.SetWatermarkText("CONFIDENTIAL", true);
    // The watcher lives on the stack, so the centre must let go of it before the test ends.
    MQNotificationCenter::GetInstance().RemoveObserverForName(&watcher, kMQWatermarkChanged);
    EXPECT_EQ(text.GetWatermarkText(), "CONFIDENTIAL");
    EXPECT_EQ(TextOf(info.GetText()), "CONFIDENTIAL");
    EXPECT_EQ(watcher.texts, std::vector<std::string>{"CONFIDENTIAL"});
    info.SetDistribution({"Mara", "Ode"});
    EXPECT_EQ(info.GetDistribution().size(), 2u);
}

} // namespace

// Records where the scroller left the view before the text went on.
class ScrollWatchingText : public MQMultiPageText {
public:
    ScrollWatchingText() : MQMultiPageText(nullptr, nullptr) {}
    // Called when the caret has been brought into view. The place reached is noted before the base
    // goes on, so the difference to the final place is the base's further move alone.
    void ScrolledFrom(const MQPoint& earlier) override
    {
        handed = earlier;
        reached = GetViewOrigin();
        ++calls;
        MQMultiPageText::ScrolledFrom(earlier);
    }
    bool Redraw() override
    {
        // Counts redraws of the whole view; the test uses it to tell them from a scroll that draws
        // the uncovered part.
        ++redraws;
        return MQMultiPageText::Redraw();
    }
    MQPoint handed{-1, -1};
    MQPoint reached{-1, -1};
    int calls = 0;
    int redraws = 0;
};

TEST_F(MQMultiPageTextTest, KeepingTheCaretInViewGoesOnByHalfAViewTheSameWay)
{
    ScrollWatchingText text;
    std::string lines;
    // Enough text for many views. Each line has 20 characters with its return, so a caret of 40 *
    // 20 stands at the beginning of the line with index 40.
    for (int i = 0; i < 300; ++i)
        lines += "A line of the scene\r";
    text.InsertTextAt(lines, MQRangeSpec(0), false, 0);
    text.SetPaintSurface(MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 600, 200), MQPoint(0, 0))), false);
    text.CountPages(true);

    // The move is drawn as the pixels it uncovers, not as a whole view
    // drawn again, unless drawing is held back.
    struct Case {
        const char* name;
        std::int32_t scale;
        std::int32_t caret;
        std::int32_t step; // the further move, down positive
        bool heldBack = false;
    };
    // The view is 200 high, so half of it is 100; at twice the size it shows half as much text and
    // the step is 50. Each case starts from where the one before left the view, which is why the
    // third has to scroll up.
    const Case cases[] = {
        {"down past the view's bottom", 1000, 40 * 20, 100},
        {"further down at twice the size", 2000, 120 * 20, 50},
        {"back up past the view's top", 1000, 20 * 20, -100},
        {"down again with drawing held back", 1000, 60 * 20, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.SetScale(c.scale);
        // Taken after the scale is set, so that a move caused by the new scale is not counted as
        // part of the scroll.
        const MQPoint before = text.GetViewOrigin();
        const int calls = text.calls;
        const int redraws = text.redraws;
        text.SetSelection(MQRangeSpec(c.caret), 0);
        if (c.heldBack)
            text.BeginNoDraw();
        ASSERT_TRUE(text.ScrollSelectionIntoView());
        // Drawing is let go again before the counts are compared, as the one whole redraw expected
        // in this case comes with it.
        if (c.heldBack)
            text.EndNoDraw(0);
        ASSERT_EQ(text.calls, calls + 1);
        EXPECT_EQ(text.redraws, redraws + (c.heldBack ? 1 : 0)) << "whole redraws";
        EXPECT_EQ(text.handed, before) << "the scroll position before the caret was brought into view";
        EXPECT_EQ(text.GetViewOrigin().y - text.reached.y, c.step);
    }

    // The view held still: nothing more.
    const MQPoint now = text.GetViewOrigin();
    text.SetScale(1000);
    // Names the base class, so the counting override is passed by. The earlier place is the
    // present one, so there is no direction to go on in.
    text.MQMultiPageText::ScrolledFrom(now);
    EXPECT_EQ(text.GetViewOrigin(), now);
    // Only vertical moves count.
    text.MQMultiPageText::ScrolledFrom(MQPoint(now.x + 50, now.y));
    EXPECT_EQ(text.GetViewOrigin(), now);
}

// A text whose paper ring takes the colour a test gives it.
class PaperColouredText : public MQMultiPageText {
public:
    PaperColouredText() : MQMultiPageText(nullptr, nullptr) {}
    // The same colour for each page, so a test can change the colour and nothing else between two
    // keys.
    MQColor GetPageColor(std::int32_t) const override { return paper; }
    MQColor paper{65535, 0, 0};
};

// A page's drawing key told for a few rows (a typed line's) follows the
// frame's colour where the rows meet the frame, across the page's right
// edge to the view's, and not where they lie within the page; told for
// the whole view, it follows it too.
TEST_F(MQMultiPageTextTest, AKeyForAFewRowsFollowsThePageFrameWhereTheyMeetIt)
{
    PaperColouredText text;
    text.InsertTextAt("A line of the scene\r", MQRangeSpec(0), false, 0);
    text.SetPaintSurface(MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 1000, 1000), MQPoint(0, 0))), false);
    text.ShowPages();
    text.CountPages(true);
    // Placed at 100, the page ends at 712 in a view 1000 wide, so rows from 400 to 1000 cross the
    // frame and rows from 400 to 600 stay inside.
    const MQRect page{100, 20, 612, 792};
    struct Case {
        const char* name;
        MQRect rows;
        bool follows;
        bool wholeView = false;
    };
    const Case cases[] = {
        {"rows across the page's right edge", MQRect{400, 300, 600, 12}, true},
        {"rows within the page", MQRect{400, 300, 200, 12}, false},
        {"the whole view", MQRect{}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string keys[2];
        MQRect inked;
        // No clip stands for the whole view.
        const MQRect* clip = c.wholeView ? nullptr : &c.rows;
        text.paper = MQColor(65535, 0, 0);
        ASSERT_TRUE(text.GetPageDrawingKey(1, page, false, keys[0], inked, clip));
        text.paper = MQColor(0, 0, 65535);
        ASSERT_TRUE(text.GetPageDrawingKey(1, page, false, keys[1], inked, clip));
        // Just the colour has changed between the two keys, so they differ exactly when the key
        // takes in the frame.
        EXPECT_EQ(keys[0] != keys[1], c.follows);
        // The same drawing tells the same key.
        std::string again;
        ASSERT_TRUE(text.GetPageDrawingKey(1, page, false, again, inked, clip));
        EXPECT_EQ(again, keys[1]);
    }
}

// A text whose pages bear a mark of its own over a few rows.
class MarkedPagesText : public PaperColouredText {
public:
    // The mark takes the rows from 500 to 512 across the page; nothing is really drawn for it.
    MQRect mark{100, 500, 612, 12};
    bool coloursTell = false;
    bool PageColorsTellOfText() const override { return coloursTell; }

protected:
    bool DrawPageExtras(MQGraphics& graphics, std::int32_t, const MQRect&) override
    {
        return RectsOverlap(mark, graphics.GetClipRect());
    }
    // Answers by the same test as DrawPageExtras, so that asking whether a mark is met and drawing
    // it agree for any clip.
    bool PageExtrasMeet(MQGraphics& graphics, std::int32_t, const MQRect&) override
    {
        return RectsOverlap(mark, graphics.GetClipRect());
    }
};

// A text that notes the clip its pages' marks are asked within.
class ClipNotingText : public PaperColouredText {
public:
    MQRect seen;

protected:
    bool DrawPageExtras(MQGraphics& graphics, std::int32_t, const MQRect&) override
    {
        // Notes the clip and says that nothing was drawn, so the clip asked for is all that this
        // text adds.
        seen = graphics.GetClipRect();
        return false;
    }
};

// A key told a few rows of the view (in pixels) asks the page's marks
// within those rows in the text's units at the zoom, as a painter's
// graphics give their clip back: what the screen draws there is what the
// key notes, a mark lower in the text than the rows are in the view met
// at 50 %.
TEST_F(MQMultiPageTextTest, AKeysMarksAreAskedWithinItsRowsInTheTextsUnits)
{
    ClipNotingText text;
    text.InsertTextAt("A line of the scene\r", MQRangeSpec(0), false, 0);
    text.SetPaintSurface(MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 1000, 2000), MQPoint(0, 0))), false);
    text.ShowPages();
    text.CountPages(true);
    const MQRect page{100, 20, 612, 792};
    struct Case {
        int zoom;
        MQRect rows;  // in the view's pixels
        MQRect units; // the rows at the zoom
    };
    // The zoom is in thousandths. At 500, the rows at 351 lie at 702 in the text and their 4
    // pixels are 8 units; at 2000, 1404 and 8 pixels come to 702 and 4. In the last case the start
    // is rounded down, 301 / 0.75 = 401.3 to 401, while the end, 306 / 0.75, is 408, which gives a
    // height of 7.
    const Case cases[] = {
        {1000, MQRect{400, 702, 200, 4}, MQRect{400, 702, 200, 4}},
        {500, MQRect{400, 351, 200, 4}, MQRect{800, 702, 400, 8}},
        {2000, MQRect{400, 1404, 200, 8}, MQRect{200, 702, 100, 4}},
        // Rows that part a unit take it whole.
        {750, MQRect{400, 301, 200, 5}, MQRect{533, 401, 267, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom));
        text.SetScale(c.zoom);
        std::string key;
        MQRect inked;
        ASSERT_TRUE(text.GetPageDrawingKey(1, page, false, key, inked, &c.rows));
        EXPECT_EQ(text.seen, c.units);
    }
    text.SetScale(1000);
}

// A page's drawing in a few rows that meet no header, footer or mark of
// the text is placed, unless the paper's colour tells of the text: the
// page's place and the settings decide it. Told with the key or alone, the
// same. Told alone, it is blank (draws nothing) where the rows meet neither
// the frame nor the top and bottom margins either.
TEST_F(MQMultiPageTextTest, AFewRowsAmidAPageAreDrawnByItsPlaceAlone)
{
    MarkedPagesText text;
    text.InsertTextAt("A line of the scene\r", MQRangeSpec(0), false, 0);
    text.SetPaintSurface(MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 1000, 1000), MQPoint(0, 0))), false);
    text.ShowPages();
    text.CountPages(true);
    const MQRect page{100, 20, 612, 792};
    const MQRect header = text.GetHeaderRect();
    ASSERT_GT(header.size.height, 0);
    struct Case {
        const char* name;
        MQRect rows;
        bool coloursTell;
        bool placed;
        bool blank;
    };
    // The header's rectangle is told in the text's own page; this moves its top to the page drawn
    // in the view, which begins at 20.
    const std::int32_t headerTop = page.origin.y + header.origin.y - text.GetPageRect().origin.y;
    // The third case has rows from 4 to 8 below the page's top. They must end above the header for
    // it to be about the margin alone.
    ASSERT_GT(headerTop, page.origin.y + 8);
    // A placed drawing need not be blank: rows across the right edge meet the frame, and rows in
    // the top margin meet the margin. The last case's rows, 504 to 516, overlap the mark's 500 to
    // 512.
    const Case cases[] = {
        {"rows amid the page, across its right edge", MQRect{400, 300, 700, 12}, false, true, false},
        {"rows amid the page, within it", MQRect{400, 300, 200, 12}, false, true, true},
        {"rows in the top margin, above the header", MQRect{400, page.origin.y + 4, 200, 4}, false, true, false},
        {"rows amid the page, its colour telling of the text", MQRect{400, 300, 700, 12}, true, false, false},
        {"rows over the header", MQRect{400, headerTop + 2, 200, 4}, false, false, false},
        {"rows over the text's mark", MQRect{400, 504, 200, 12}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.coloursTell = c.coloursTell;
        std::string key;
        MQRect inked;
        // Starts as the opposite of the answer expected, so a call that leaves it unset fails the
        // test. The two flags below are set up in the same way.
        bool withKey = !c.placed;
        ASSERT_TRUE(text.GetPageDrawingKey(1, page, false, key, inked, &c.rows, &withKey));
        EXPECT_EQ(withKey, c.placed);
        bool alone = !c.placed;
        bool blank = !c.blank;
        // Asked without making a key; the answer must be the one that came with the key.
        ASSERT_TRUE(text.IsPageDrawingPlaced(1, page, &c.rows, alone, false, &blank));
        EXPECT_EQ(alone, c.placed);
        EXPECT_EQ(blank, c.blank);
    }
}

TEST_F(MQMultiPageTextTest, APaperCentredInTheViewWhenTheTextAsks)
{
    MQMultiPageText text(nullptr, nullptr);
    text.GetData().SetCenterPage(true);
    text.SetPaintSurface(MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 1000, 400), MQPoint(0, 0))), false);
    // The text starts with US Letter, so both passes change the paper and the page must be centred
    // anew each time. US Letter, 612 wide, begins at (1000 - 612) / 2 = 194.
    for (const char* paper : {"A4", "US Letter"}) {
        SCOPED_TRACE(paper);
        text.SetPageSizeByName(paper);
        const MQRect page = text.GetPageRect();
        EXPECT_EQ(page.origin.x, (1000 - page.size.width) / 2);
    }
}

class RangeTakingProcessor : public MQTextProcessor {
public:
    explicit RangeTakingProcessor(MQTextInterface* text) : MQTextProcessor(text, true) {}

protected:
    // Does nothing with the ranges, since the test looks at the region waiting to be processed and
    // not at any work done on it.
    void ProcessRange(MQRange&, std::vector<MQRange>&) override {}
};

TEST_F(MQMultiPageTextTest, AReadMultiPageTextIsNewThroughoutToItsProcessors)
{
    MQMultiPageText text(nullptr, nullptr);
    text.InsertTextAt("FADE IN:\rINT. HALL - NIGHT", MQRangeSpec(0), false, 0);
    const std::vector<std::uint8_t> stored = Written(text);
    MQMultiPageText read(nullptr, nullptr);
    // Attached before the text is read, as it is the reading itself that must reach the processor.
    RangeTakingProcessor processor(&read);
    processor.SetEnabled(true);
    // The region is to hold the whole text, not just the part in view; this text has no view.
    processor.SetVisibleOnly(false);
    ReadInto(stored, read);
    // One range and not several: the 26 characters read count as new from the first to the last,
    // however the reading put them in.
    ASSERT_EQ(processor.GetRegion().size(), 1u);
    EXPECT_EQ(processor.GetRegion()[0], (MQRange{0, read.GetTextLength()}));
}
