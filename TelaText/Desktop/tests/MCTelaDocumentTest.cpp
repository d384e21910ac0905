// The text document on the desktop: a document typed, saved and opened
// again through its data stream, printed to PDF with each page's header
// and its body inside the margins, the page layout given back after
// printing; header field placeholders measured in the screenplay font; and
// today's date in the system's short style.
#include "TelaText/Common/MQEmbeddedMsgHandler.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQTelaPrintMgr.h"
#include "TelaText/Common/MQTelaPrinter.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/MCTelaGraphics.h"
#include "TelaText/Desktop/MCTelaPrinter.h"
#include "TelaText/Desktop/TeQtPlatform.h"
#include "TelaText/Common/tests/MQTelaTestText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Common/Framework/MQPrintFactory.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCPrintFactory.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSetup.h"
#include "Desktop/Framework/MCProgressDialog.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Edit/TeUndo.h"
#include "tests/support/MQTempFolder.h"

#include <QAbstractButton>
#include <QDate>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// One page's text as pdftotext lays it out.
std::string PageText(const std::filesystem::path& pdf, int page)
{
    QProcess tool;
    const QString number = QString::number(page);
    tool.start("pdftotext", {"-layout", "-f", number, "-l", number, QString::fromStdString(pdf.native()), "-"});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return "(pdftotext failed)";
    return tool.readAllStandardOutput().toStdString();
}

// Where a word starts on a page, in points from the left and top; -1, -1
// when it is not there.
std::pair<double, double> WordAt(const std::filesystem::path& pdf, int page, const std::string& word)
{
    QProcess tool;
    const QString number = QString::number(page);
    tool.start("pdftotext", {"-bbox", "-f", number, "-l", number, QString::fromStdString(pdf.native()), "-"});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return {-1, -1};
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpression pattern("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>" +
                                     QRegularExpression::escape(QString::fromStdString(word)) + "</word>");
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch())
        return {-1, -1};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

int PageCount(const std::filesystem::path& pdf)
{
    QProcess tool;
    tool.start("pdfinfo", {QString::fromStdString(pdf.native())});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return -1;
    const std::string info = tool.readAllStandardOutput().toStdString();
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// A document that prints on the print settings it is given.
class PrintingDocument : public MQTelaDocument {
public:
    std::unique_ptr<MQPrintMgr> GetPrintMgr() override { return std::make_unique<MQTelaPrintMgr>(*this, spec); }
    MQPrintSpec spec;
};

class MCTelaDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MCGraphicsFactory::Install();
        MCDialogFactory::Install();
        MCPrintFactory::Install();
        MCProgressDialog::SetFinishWait([](std::chrono::milliseconds) {});
        MQTextEngine::Start(&TeInstallQtPlatform());
        MCTelaFactory::Install();
        MCTelaPrinter::Install();
        MQPrintAreaInfo area;
        area.Invalidate();
        area.GetPaperRect();
    }
    static void TearDownTestSuite()
    {
        MQTextEngine::Stop();
        MQPrintAreaInfo().Invalidate();
        MCProgressDialog::SetFinishWait({});
        MQPrintFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
    }

    // Paragraphs "SCENE 1" .. "SCENE n", each followed by a blank line.
    static void Type(MQTelaDocument& document, int scenes)
    {
        std::string text;
        for (int i = 1; i <= scenes; ++i)
            text += "SCENE " + std::to_string(i) + "\r\r";
        document.GetMultiPageText()->TypeText(text);
    }

    MQTempFolder folder;
};

TEST_F(MCTelaDocumentTest, ATypedDocumentSavedAndOpenedAgainPrintsWithItsPageHeaders)
{
    PrintingDocument document;
    document.InitPageLayout();
    document.ObserveText();
    MQMultiPageText& text = *document.GetMultiPageText();
    ASSERT_EQ(document.GetTextInterface(), static_cast<MQTextInterface*>(&text));
    ASSERT_EQ(document.GetTextInterfacePtr().get(), static_cast<MQTextInterface*>(&text));
    Type(document, 40);
    text.GetMultiPageData().SetTopMargin(90);
    const std::int32_t pages = document.CountPages();
    ASSERT_GE(pages, 2) << "80 lines of 12 points need two pages";

    const MQFileSpec file(folder.Text() + "Pilot.mqt");
    document.WriteToFile(file);
    PrintingDocument reopened;
    reopened.ReadFromFile(file);
    MQMultiPageText& read = *reopened.GetMultiPageText();
    EXPECT_EQ(TextOf(read), TextOf(text));
    EXPECT_EQ(read.GetMultiPageData().GetTopMargin(), 90);
    EXPECT_EQ(TextOf(read.GetHeaderMgr().GetHeaderText()), "[].");
    EXPECT_EQ(reopened.CountPages(), pages);

    // Printed from a text shown without pages, which it is again after.
    read.HidePages();
    MCPrintSetup setup;
    const auto pdf = folder.Path() / "Pilot.pdf";
    setup.GetRecord().Validate();
    setup.GetRecord().GetPrinter()->setOutputFileName(QString::fromStdString(pdf.native()));
    reopened.spec = setup.GetPrintSpec();
    reopened.spec.CreatePrintContext().SetPaperSize({0, 0, 612, 792});
    ASSERT_TRUE(reopened.PrintDocument());
    EXPECT_FALSE(read.IsPageView());

    ASSERT_EQ(PageCount(pdf), pages);
    const std::string first = PageText(pdf, 1);
    EXPECT_NE(first.find("SCENE 1"), std::string::npos) << first;
    EXPECT_EQ(first.find("1."), std::string::npos) << "no header on the first page";
    for (int page = 2; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const std::string body = PageText(pdf, page);
        ASSERT_NE(body.find(std::to_string(page) + "."), std::string::npos) << body;
        // Right-aligned toward 522 points, 36 points down, above the text
        // that starts below the 90-point top margin.
        const auto [x, y] = WordAt(pdf, page, std::to_string(page) + ".");
        EXPECT_GT(x, 400.0);
        EXPECT_NEAR(y, 36.0, 4.0);
        const auto [bodyX, bodyY] = WordAt(pdf, page, "SCENE");
        EXPECT_GE(bodyY, 90.0);
        EXPECT_LT(bodyX, 100.0);
    }
}

// A text printed to a file that cannot be made, or whose job fails on a
// page, tells the writer once and leaves the old file as it was.
TEST_F(MCTelaDocumentTest, APrintToFileThatFailsIsReportedOnceAndTheOldFileStays)
{
    struct FailingPrinter : MQTelaPrinter {
        bool DrawPage(MQMultiPageText&, std::int32_t, MQGraphics&) override { throw MQException("out of ink"); }
    };
    struct Case {
        const char* name;
        const char* file;
        bool failingPage;
        const char* alert;
    };
    const Case cases[] = {
        {"a folder that is not there", "missing/Pilot.pdf", false, "Pilot.pdf"},
        {"a page that fails", "Old.pdf", true, "An unknown printing error has occurred."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder.Path() / "Old.pdf", std::ios::binary) << "old bytes";
        PrintingDocument document;
        document.InitPageLayout();
        Type(document, 3);
        MCPrintSetup setup;
        setup.GetRecord().Validate();
        setup.GetRecord().GetPrinter()->setOutputFileName(QString::fromStdString((folder.Path() / c.file).native()));
        document.spec = setup.GetPrintSpec();
        if (c.failingPage)
            SetTelaPrinterMaker([] { return std::make_unique<FailingPrinter>(); });
        std::vector<std::string> alerts;
        MCModalStack::SetAnswerHook([&alerts](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            alerts.push_back(box.text().toStdString() + "\n" + box.informativeText().toStdString());
            for (QAbstractButton* button : box.buttons())
                if (button->text() == QLatin1String("OK"))
                    button->click();
        });
        EXPECT_FALSE(document.PrintDocument());
        MCModalStack::SetAnswerHook({});
        MCTelaPrinter::Install();
        EXPECT_EQ(alerts.size(), 1u);
        if (!alerts.empty()) {
            EXPECT_NE(alerts[0].find(c.alert), std::string::npos) << alerts[0];
        }
        std::ifstream old(folder.Path() / "Old.pdf", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old bytes");
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
    }
}

TEST_F(MCTelaDocumentTest, PreviewPagesExistOnlyForTheText)
{
    MQTelaDocument document;
    Type(document, 3);
    QImage image(612, 792, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    MQGraphics graphics(new MCTelaGraphics(&painter, MQRect{0, 0, 612, 792}));
    EXPECT_FALSE(document.DrawPreviewPage(graphics, 1));
    EXPECT_TRUE(document.DrawPreviewPage(graphics, 0));
    EXPECT_EQ(document.ClampPreviewPage(7), 1);
    EXPECT_EQ(document.GetPreviewPageLabel(0), "1");
    EXPECT_EQ(document.ParsePreviewPageLabel("1"), 0);
}

// Whether the image has ink in the rows of a rectangle, right of x.
bool InkIn(const QImage& image, const MQRect& rows, int fromX)
{
    for (int y = std::max(rows.origin.y, 0); y < std::min(rows.origin.y + rows.size.height, image.height()); ++y) {
        for (int x = fromX; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

TEST_F(MCTelaDocumentTest, TheFirstPageShowsTheFooterAndTheHeaderOnlyWhenAsked)
{
    MQTelaDocument document;
    Type(document, 2);
    MQMultiPageText& text = *document.GetMultiPageText();
    MQHeaderMgr& headers = text.GetHeaderMgr();
    MQTelaText& footer = headers.GetFooterText();
    footer.InsertTextAt("END", MQRangeSpec(footer.GetTextLength()), true, 0);
    struct Case {
        const char* name;
        bool headerOnFirst;
        bool footerVisible;
    };
    for (const Case& c : {Case{"defaults", false, false}, Case{"header on the first page", true, false},
                          Case{"footer shown", false, true}}) {
        SCOPED_TRACE(c.name);
        headers.SetHeaderOnFirstPage(c.headerOnFirst);
        headers.SetFooterVisible(c.footerVisible);
        const MQRect page = text.GetPageRect();
        QImage image(page.size.width, page.size.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            MQGraphics graphics(new MCTelaGraphics(&painter, MQRect{0, 0, page.size.width, page.size.height}));
            ASSERT_TRUE(document.DrawPreviewPage(graphics, 0));
        }
        const MQRect header{0, 36, page.size.width, 12};
        const MQRect footerRows{0, page.size.height - 36 - 12, page.size.width, 12};
        EXPECT_EQ(InkIn(image, header, 300), c.headerOnFirst);
        EXPECT_EQ(InkIn(image, footerRows, 300), c.footerVisible);
        EXPECT_TRUE(InkIn(image, MQRect{0, 72, page.size.width, 12}, 0)) << "the text below the top margin";
    }
}

// One preview page as an image.
QImage PreviewPage(MQTelaDocument& document, int page)
{
    const MQRect sheet = document.GetMultiPageText()->GetPageRect();
    QImage image(sheet.size.width, sheet.size.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MQGraphics graphics(new MCTelaGraphics(&painter, MQRect{0, 0, sheet.size.width, sheet.size.height}));
    EXPECT_TRUE(document.DrawPreviewPage(graphics, page));
    return image;
}

TEST_F(MCTelaDocumentTest, EveryPageShowsItsOwnHeaderWhicheverPageWasDrawnBefore)
{
    // The header copy is kept from page to page: its number must follow,
    // also when it gains or loses a digit, and so must an edit of the
    // header and a footer that shows later.
    constexpr int kScenes = 300;
    MQTelaDocument kept;
    Type(kept, kScenes);
    ASSERT_GE(kept.CountPages(), 11);
    const auto edit = [](MQTelaDocument& document) {
        MQTelaText& header = document.GetMultiPageText()->GetHeaderMgr().GetHeaderText();
        header.InsertTextAt("DRAFT ", MQRangeSpec(0), true, 0);
        MQHeaderMgr& headers = document.GetMultiPageText()->GetHeaderMgr();
        headers.GetFooterText().InsertTextAt("END", MQRangeSpec(0), true, 0);
        headers.SetFooterVisible(true);
    };
    struct Step {
        int page;
        bool editFirst;
    };
    bool edited = false;
    for (const Step& step : {Step{8, false}, Step{9, false}, Step{1, false}, Step{10, false}, Step{9, false},
                             Step{10, true}, Step{2, false}}) {
        SCOPED_TRACE(step.page);
        if (step.editFirst) {
            edit(kept);
            edited = true;
        }
        MQTelaDocument fresh;
        Type(fresh, kScenes);
        if (edited)
            edit(fresh);
        EXPECT_TRUE(PreviewPage(kept, step.page) == PreviewPage(fresh, step.page));
    }
}

TEST_F(MCTelaDocumentTest, AHeaderRetypedAfterAnUndoShowsItsNewTextOnThePages)
{
    // Undo steps the change count back, so "Rev1" and the later "Rev2" share
    // both count and length: the kept copy must still be made again.
    constexpr int kScenes = 80;
    const auto typeAt = [](MQTelaText& header, const char* text, std::int32_t offset) {
        const std::int32_t values[2] = {offset, static_cast<std::int32_t>(std::string(text).size())};
        const TeMemRef undo = TePrepareUndo(header.GetEngineRef(), kTeUndoInsertAt, values);
        header.InsertTextAt(text, MQRangeSpec(offset), true, 0);
        return undo;
    };
    MQTelaDocument kept;
    Type(kept, kScenes);
    ASSERT_GE(kept.CountPages(), 3);
    MQTelaText& header = kept.GetMultiPageText()->GetHeaderMgr().GetHeaderText();
    // Typed after the field's full stop, in plain text format.
    const std::int32_t end = header.GetTextLength();
    header.InsertTextAt(" Rev", MQRangeSpec(end), true, 0);
    const TeMemRef undo = typeAt(header, "1", end + 4);
    const QImage withOne = PreviewPage(kept, 1);
    const TeUndoResult undone = TePerformUndo(header.GetEngineRef(), undo, false, kTeDrawNone);
    TeDisposeUndo(undo);
    ASSERT_EQ(undone.status, kTeOK);
    TeDisposeUndo(typeAt(header, "2", end + 4));

    MQTelaDocument fresh;
    Type(fresh, kScenes);
    MQTelaText& freshHeader = fresh.GetMultiPageText()->GetHeaderMgr().GetHeaderText();
    freshHeader.InsertTextAt(" Rev2", MQRangeSpec(end), true, 0);
    ASSERT_EQ(TextOf(freshHeader), TextOf(header));
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        const QImage shown = PreviewPage(kept, page);
        EXPECT_TRUE(shown == PreviewPage(fresh, page));
        if (page == 1) {
            EXPECT_FALSE(shown == withOne);
        }
    }
}

TEST_F(MCTelaDocumentTest, TextTypedAtAHeadersStartShowsOnEveryPageBeforeItsNumber)
{
    // The header starts with its page number field: what is typed before
    // it must print as typed, once, on every page, and the pages drawn
    // before the keys must show it as pages drawn only after them.
    struct Case {
        const char* name;
        std::function<void(MQTelaText&)> type;
    };
    const std::vector<Case> cases{
        {"typed key by key",
         [](MQTelaText& header) {
             header.SetSelection(MQRangeSpec(0), 0);
             for (const char c : std::string("DRAFT "))
                 header.TypeText(MQString(std::string(1, c)));
         }},
        {"typed at once", [](MQTelaText& header) {
             header.SetSelection(MQRangeSpec(0), 0);
             header.TypeText(MQString("DRAFT "));
         }},
        {"put in at the start", [](MQTelaText& header) { header.InsertTextAt("DRAFT ", MQRangeSpec(0), true, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintingDocument document;
        document.InitPageLayout();
        Type(document, 80);
        ASSERT_GE(document.CountPages(), 3);
        MQTelaText& header = document.GetMultiPageText()->GetHeaderMgr().GetHeaderText();
        ASSERT_EQ(TextOf(header), "[].");
        // Shown before the keys, as the window shows the pages.
        PreviewPage(document, 1);
        PreviewPage(document, 2);
        c.type(header);
        EXPECT_EQ(TextOf(header), "DRAFT [].");
        PrintingDocument fresh;
        fresh.InitPageLayout();
        Type(fresh, 80);
        c.type(fresh.GetMultiPageText()->GetHeaderMgr().GetHeaderText());
        for (const int page : {1, 2}) {
            SCOPED_TRACE(page);
            EXPECT_TRUE(PreviewPage(document, page) == PreviewPage(fresh, page));
        }
        MCPrintSetup setup;
        const auto pdf = folder.Path() / "Draft.pdf";
        setup.GetRecord().Validate();
        setup.GetRecord().GetPrinter()->setOutputFileName(QString::fromStdString(pdf.native()));
        document.spec = setup.GetPrintSpec();
        document.spec.CreatePrintContext().SetPaperSize({0, 0, 612, 792});
        ASSERT_TRUE(document.PrintDocument());
        for (int page = 2; page <= 3; ++page) {
            SCOPED_TRACE(page);
            const std::string text = PageText(pdf, page);
            EXPECT_NE(text.find("DRAFT " + std::to_string(page) + "."), std::string::npos) << text;
            EXPECT_EQ(text.find("11"), std::string::npos) << text;
        }
    }
}

TEST_F(MCTelaDocumentTest, TextPutInBeforeAHeadersPageNumberStaysOutOfTheField)
{
    // Wherever the field sits and however the text arrives, at the caret or
    // away from it, the text before the field is plain text: the field stays
    // one object of its own, after an undo and a redo too.
    struct Header {
        const char* name;
        const char* before; // put in before the field first
        bool dropFullStop;
    };
    struct Way {
        const char* name;
        std::function<void(MQTelaText&, std::int32_t)> put;
    };
    const Header headers[] = {{"the field at the start", "", false},
                              {"the field in the middle", "Page ", false},
                              {"the field at the end", "Page ", true}};
    const std::vector<Way> ways{
        {"typed at the caret",
         [](MQTelaText& header, std::int32_t at) {
             header.SetSelection(MQRangeSpec(at), 0);
             header.TypeText(MQString("DRAFT "));
         }},
        {"an edit, the caret at the end",
         [](MQTelaText& header, std::int32_t at) {
             header.SetSelection(MQRangeSpec(header.GetTextLength()), 0);
             header.ApplyEdits({MQTextEdit{at, 0, "DRAFT "}});
         }},
        {"the engine's insertion, the caret at the end",
         [](MQTelaText& header, std::int32_t at) {
             header.SetSelection(MQRangeSpec(header.GetTextLength()), 0);
             TeInsertText(header.GetEngineRef(), reinterpret_cast<const std::uint8_t*>("DRAFT "), 6, at,
                          kTeInsertBlock, 0, kTeDrawNone);
         }},
        {"put in at an offset", [](MQTelaText& header, std::int32_t at) {
             header.SetSelection(MQRangeSpec(header.GetTextLength()), 0);
             header.InsertTextAt("DRAFT ", MQRangeSpec(at), true, 0);
         }},
    };
    // Where the field starts, and that nothing but it is in an object.
    const auto fieldAt = [](MQTelaText& header) {
        const TeMemRef record = header.GetEngineRef();
        std::int32_t offset = 0;
        if (TeNextEmbed(record, offset, 0, 0) == kTeNoBlock)
            return -1;
        const TeSelectPair before{0, offset};
        const TeSelectPair whole{0, header.GetTextLength()};
        if ((offset > 0 && TeCountEmbeds(record, &before) != 0) || TeCountEmbeds(record, &whole) != 1)
            return -2;
        return offset;
    };
    for (const Header& h : headers) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(h.name) + ", " + w.name);
            MQTelaDocument document;
            Type(document, 10);
            MQTelaText& header = document.GetMultiPageText()->GetHeaderMgr().GetHeaderText();
            ASSERT_EQ(TextOf(header), "[].");
            if (*h.before != 0)
                header.InsertTextAt(h.before, MQRangeSpec(0), true, 0);
            if (h.dropFullStop)
                header.ApplyEdits({MQTextEdit{header.GetTextLength() - 1, 1, ""}});
            const std::string was = TextOf(header);
            const std::int32_t at = fieldAt(header);
            ASSERT_EQ(at, static_cast<std::int32_t>(std::string(h.before).size())) << was;
            const std::int32_t values[2] = {at, 6};
            const TeMemRef undo = TePrepareUndo(header.GetEngineRef(), kTeUndoInsertAt, values);
            w.put(header, at);
            const std::string now = was.substr(0, static_cast<std::size_t>(at)) + "DRAFT " +
                                    was.substr(static_cast<std::size_t>(at));
            EXPECT_EQ(TextOf(header), now);
            EXPECT_EQ(fieldAt(header), at + 6);
            ASSERT_NE(undo, kTeNoBlock);
            const TeUndoResult undone = TePerformUndo(header.GetEngineRef(), undo, true, kTeDrawNone);
            TeDisposeUndo(undo);
            ASSERT_EQ(undone.status, kTeOK);
            EXPECT_EQ(TextOf(header), was) << "undone";
            EXPECT_EQ(fieldAt(header), at) << "undone";
            ASSERT_NE(undone.inverse, kTeNoBlock);
            const TeUndoResult redone = TePerformUndo(header.GetEngineRef(), undone.inverse, false, kTeDrawNone);
            TeDisposeUndo(undone.inverse);
            ASSERT_EQ(redone.status, kTeOK);
            EXPECT_EQ(TextOf(header), now) << "redone";
            EXPECT_EQ(fieldAt(header), at + 6) << "redone";
        }
    }
}

TEST_F(MCTelaDocumentTest, AHeaderKeptFromTheScreenPrintsAsOneMadeForThePrint)
{
    // The same multi-page text draws pages on the screen and prints them:
    // the header copy kept from a screen drawing must print as a fresh one.
    const auto print = [&](bool shownFirst, const char* name) {
        PrintingDocument document;
        document.InitPageLayout();
        Type(document, 80);
        MQTelaText& header = document.GetMultiPageText()->GetHeaderMgr().GetHeaderText();
        header.InsertTextAt(" DRAFT", MQRangeSpec(header.GetTextLength()), true, 0);
        if (shownFirst)
            PreviewPage(document, 1);
        MCPrintSetup setup;
        const auto pdf = folder.Path() / name;
        setup.GetRecord().Validate();
        setup.GetRecord().GetPrinter()->setOutputFileName(QString::fromStdString(pdf.native()));
        document.spec = setup.GetPrintSpec();
        document.spec.CreatePrintContext().SetPaperSize({0, 0, 612, 792});
        EXPECT_TRUE(document.PrintDocument());
        return pdf;
    };
    const auto shown = print(true, "Shown.pdf");
    const auto fresh = print(false, "Fresh.pdf");
    ASSERT_GE(PageCount(fresh), 3);
    for (int page = 2; page <= 3; ++page) {
        SCOPED_TRACE(page);
        ASSERT_NE(PageText(fresh, page).find("DRAFT"), std::string::npos);
        EXPECT_EQ(PageText(shown, page), PageText(fresh, page));
        EXPECT_EQ(WordAt(shown, page, "DRAFT"), WordAt(fresh, page, "DRAFT"));
    }
}

TEST_F(MCTelaDocumentTest, APlaceholderMeasuresItsNameAndAnEighthOfAnInch)
{
    MQTelaText header(nullptr, nullptr);
    header.SetPageRect(MQRect{0, 0, 612, 100});
    header.SetEmbeddedMsgHandler(std::make_unique<MQEmbeddedHeaderMsgHandler>());
    header.InsertEmbeddedObject(MQEmbeddedHeaderObject("Page #", kMQHeaderFieldPage), MQTextPosition(0), false);
    std::int32_t offset = 0;
    const TeMemRef embed = header.FindEmbeddedRef(0, offset, kMQEmbedHeaderField).GetEngineEmbed();
    ASSERT_NE(embed, kTeNoBlock);
    const std::int32_t height = TeBlockPtr<TeEmbedRecord>(embed)->height;
    const std::unique_ptr<MQGraphics> measuring = MQGraphics::CreateMeasuringGraphics();
    const std::int32_t name = measuring->MeasureText("Page #", HeaderFieldFont()).width;
    EXPECT_EQ(name, 43) << "six screenplay characters at 12 points";
    MQEmbeddedHeaderMsgHandler handler;
    const MQDimension size = handler.Measure(kMQEmbedHeaderField, header, embed, 0);
    EXPECT_EQ(size.width, name + 9);
    EXPECT_EQ(size.height, height) << "the height the record holds";
    // Measuring through the engine stores the same.
    DispatchEmbedMessage(header.GetEngineRef(), embed, kTeEmbedClient, kTeEmbedMeasure, 0, 0, 0);
    EXPECT_EQ(TeBlockPtr<TeEmbedRecord>(embed)->width, name + 9);
}

TEST_F(MCTelaDocumentTest, TodaysDateIsTheSystemsShortDate)
{
    SetTodayDateTextProvider({});
    MCInstallTodayDateTextProvider();
    EXPECT_EQ(GetTodayDateText(), StdString(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
    EXPECT_FALSE(GetTodayDateText().empty());
    SetTodayDateTextProvider({});
}

} // namespace
