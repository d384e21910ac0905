// Printing and PDF output on Qt: papers, page set-up records, specifications,
// print areas, jobs into PDF files counted with pdfinfo, the failure alert,
// and PDF contexts that gather several jobs into one file and replace the
// target only with a complete file.
#include "DocumentTestApp.h"
#include "MCDialogTestSupport.h"

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPDFExport.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Common/Framework/MQPrintMgr.h"
#include "Common/Framework/MQPrintObject.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCGraphicsImp.h"
#include "Desktop/Framework/MCPDFFactory.h"
#include "Desktop/Framework/MCPaper.h"
#include "Desktop/Framework/MCPrintArea.h"
#include "Desktop/Framework/MCPrintContext.h"
#include "Desktop/Framework/MCPrintFactory.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSetup.h"
#include "Desktop/Framework/MCPrintSpec.h"
#include "Desktop/Framework/MCPrintToPDFContext.h"
#include "Desktop/Framework/MCProgressDialog.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

// A page count of -1 means that no count could be read, which a test can tell from a file with 0
// pages.
struct PdfInfo {
    int pages = -1;
    QString size; // "612 x 792"
};

// What pdfinfo says of the file; the file's own page objects and first
// media box where pdfinfo is missing.
PdfInfo Inspect(const std::filesystem::path& path)
{
    const QString file = QString::fromStdString(path.native());
    PdfInfo info;
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {file});
    // A missing program makes waitForFinished return false; a crash, a non-zero exit or more than
    // 20 seconds also leads to the raw scan below.
    if (pdfinfo.waitForFinished(20000) && pdfinfo.exitStatus() == QProcess::NormalExit &&
        pdfinfo.exitCode() == 0) {
        const QString text = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(text);
        // Keeps just the numbers: "Page size: 612 x 792 pts (letter)" gives "612 x 792". Without a
        // match the size is an empty string.
        const auto size = QRegularExpression("Page size:\\s+([\\d.]+ x [\\d.]+)").match(text);
        info.pages = pages.hasMatch() ? pages.captured(1).toInt() : -1;
        info.size = size.captured(1);
        return info;
    }
    QFile raw(file);
    // A file that does not exist ends here with the defaults, -1 pages and no size.
    if (!raw.open(QIODevice::ReadOnly))
        return info;
    // Latin-1 turns each byte into one character, so binary streams in the file cannot upset the
    // decoding before the search.
    const QString bytes = QString::fromLatin1(raw.readAll());
    // The [^s] keeps the page tree node out of the count: "/Type /Pages" does not match, "/Type
    // /Page" followed by a space or line end does.
    info.pages = int(bytes.count(QRegularExpression("/Type\\s*/Page[^s]")));
    // Takes the first box in the file, and just one that starts at 0 0.
    const auto box = QRegularExpression("/MediaBox\\s*\\[\\s*0 0 ([\\d.]+) ([\\d.]+)").match(bytes);
    info.size = box.captured(1) + " x " + box.captured(2);
    return info;
}

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, so a lost file also fails a comparison with its old content.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Draws a line of text on each page; may throw on one of them.
class TestPrintObject : public MQPrintObject {
public:
    // Page indexes start at 0, so the default throwOn of -1 matches no page.
    TestPrintObject(const MQPrintContext& context, int pages, int throwOn = -1)
        : MQPrintObject(context, "Pilot.second.txt"), mPages(pages), mThrowOn(throwOn)
    {
    }

    std::vector<std::string> log;
    MQRect bounds;
    // Starts at a value the tests do not expect, so an origin that PrintPage did not set shows up.
    MQPoint origin{-1, -1};

protected:
    void WillPrint() override { log.push_back("will print"); }
    void DidPrint() override { log.push_back("did print"); }
    bool PrintPage(int index) override
    {
        // Thrown before the log entry is written, so the failing page leaves no trace in the log.
        if (index == mThrowOn)
            throw std::runtime_error("the page could not be laid out");
        MQGraphics graphics = GetGraphics();
        // Bounds come from the Qt implementation alone; with another one, or none, they keep their
        // empty start value.
        if (auto* imp = dynamic_cast<MCGraphicsImp*>(graphics.GetImp()))
            bounds = imp->GetBounds();
        origin = graphics.GetOrigin();
        graphics.FillRect({0, 0, 100, 20}, MQColor());
        log.push_back("page " + std::to_string(index));
        // True ends the job: with 3 pages, index 2 gives 3 >= 3. A count of 0 would still print
        // one page, since the test comes after the drawing.
        return index + 1 >= mPages;
    }
    MQString GetDocumentName() override { return "Pilot"; }
    int GetPageCount() override { return mPages; }

private:
    int mPages;
    int mThrowOn;
};

// A platform document of ours whose modified state is a flag.
class PrintedDocument : public MCDocument {
public:
    // The core document gets a pointer back to this platform document, which is how code that is
    // handed the core document can reach the modified flag and the print record.
    PrintedDocument() { SetDocument(std::make_shared<doctest::CoreDocument>(this)); }

    void SetModified(bool value) override { modified = value; }
    bool IsModified() override { return modified; }
    void WriteToFile(MQFile&) override {}
    std::string GetNativeData() override { return {}; }
    int GetFileType() override { return 5; }

    bool modified = false;
};

// The factories and the print-area cache are shared by the whole process, so the constructor sets
// them up for each test and the destructor takes them down again.
class MCPrintTest : public ::testing::Test {
protected:
    MCPrintTest()
    {
        MQManualPeriodicActionFactory::Install();
        MCDialogFactory::Install();
        MCPrintFactory::Install();
        MCPDFFactory::Install();
        // A progress dialog waits a moment when it is deleted so that its finished state can be
        // seen. An empty wait keeps the exports here from being slowed by it.
        MCProgressDialog::SetFinishWait([](std::chrono::milliseconds) {});
        // Computed from the default page set-up, so that the papers jobs set
        // stay in it.
        MQPrintAreaInfo area;
        area.Invalidate();
        // The result is dropped on purpose; the call is made to fill the cache that Invalidate has
        // just emptied.
        area.GetPaperRect();
    }
    ~MCPrintTest() override
    {
        // Empties the cache, so that a paper set by one test's job does not reach the next test.
        // It is done while the factories are still installed.
        MQPrintAreaInfo().Invalidate();
        MCProgressDialog::SetFinishWait({});
        MQPDFFactory::DeleteInstance();
        MQPrintFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
    }

    // Plain joining of strings: it names the same file as PathOf because the folder's text ends
    // with a separator.
    MQFileSpec SpecOf(const std::string& name) const { return MQFileSpec(folder.Text() + name); }
    std::filesystem::path PathOf(const std::string& name) const { return folder.Path() / name; }

    // A print set-up whose printer writes that PDF file.
    static void PrintToFile(MCPrintSetup& setup, const std::filesystem::path& path)
    {
        // Validate has to come first, because the printer is dereferenced right after it. A file
        // name ending in .pdf makes QPrinter write PDF instead of using a device.
        setup.GetRecord().Validate();
        setup.GetRecord().GetPrinter()->setOutputFileName(QString::fromStdString(path.native()));
    }

    MQTempFolder folder;
};

TEST_F(MCPrintTest, TheDocumentPaperKeepsTheSidesAndSetsTopAndBottomTo29Points)
{
    const MCPaper printerPaper("na-letter", "Letter", QSizeF(612, 792), QMarginsF(18, 18, 18, 18));
    const MCPaper paper = MCPaper::DocumentPaper(printerPaper);
    EXPECT_EQ(paper.GetId(), "com.marrowquill.documentpaper");
    EXPECT_EQ(paper.GetName(), "Marrowquill Document Paper");
    EXPECT_EQ(paper.GetSize(), QSizeF(612, 792));
    // QMarginsF takes left, top, right, bottom: the sides keep the printer's 18 while top and
    // bottom go from 18 to 29.
    EXPECT_EQ(paper.GetMargins(), QMarginsF(18, 29, 18, 29));

    const MCPaper card = MCPaper::OfSize(288, 432);
    // A paper made from a bare size carries this fixed id and name, and no margins.
    EXPECT_EQ(card.GetId(), "id!!");
    EXPECT_EQ(card.GetName(), "!!name");
    EXPECT_EQ(card.GetMargins(), QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(card.GetPageSize().size(QPageSize::Point), QSizeF(288, 432));

    // Whatever the machine's printer or locale, the same rule holds.
    const MCPaper made = MCPrintFactory::CreateDocumentPaper();
    EXPECT_EQ(made.GetMargins().top(), 29);
    EXPECT_EQ(made.GetMargins().bottom(), 29);
    // The side margins depend on the machine's default paper, so they are compared with that paper
    // and not with a number.
    EXPECT_EQ(made.GetMargins().left(), MCPaper::DefaultPaper().GetMargins().left());
    EXPECT_GE(made.GetSize().width(), 288);
}

TEST_F(MCPrintTest, JobNamesAreCutBeforeTheirLastDot)
{
    // The last dot decides: ".profile" has it in front and leaves nothing, "Script" has none and
    // stays whole, "Draft." loses just the dot.
    const std::pair<const char*, const char*> cases[] = {
        {"Pilot.second.txt", "Pilot.second"}, {".profile", ""}, {"Script", "Script"}, {"Draft.", "Draft"}};
    for (const auto& [name, job] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MCPrintContext::JobName(name), job);
    }
}

TEST_F(MCPrintTest, ThePageRangeTextComesFromThePrintSettings)
{
    MCPrintSetup setup;
    auto* spec = dynamic_cast<MCPrintSpec*>(setup.GetPrintSpec().GetImp());
    ASSERT_NE(spec, nullptr);
    // The record has not been validated at this point. The specification must answer with empty
    // text and page 0 instead of failing.
    EXPECT_EQ(spec->GetPageRangeText().str(), ""); // no print settings yet
    EXPECT_EQ(spec->GetFirstPage(), 0u);

    MCPrintInfo& record = setup.GetRecord();
    record.Validate();
    record.SetAllowedPageRange(1, 120);
    QPrinter& printer = *record.GetPrinter();
    struct Case {
        const char* name;
        bool range;
        int from;
        int to;
        const char* text;
    };
    // A range equal to the allowed 1 to 120 reads as all pages and gives no text. A range running
    // past the end is reported as it was set, 100-130, and not cut to 120.
    const Case cases[] = {{"someOfThem", true, 3, 7, "3-7"},
                          {"allOfThemByNumber", true, 1, 120, ""},
                          {"allPages", false, 0, 0, ""},
                          {"pastTheEnd", true, 100, 130, "100-130"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.setPrintRange(c.range ? QPrinter::PageRange : QPrinter::AllPages);
        printer.setFromTo(c.from, c.to);
        EXPECT_EQ(spec->GetPageRangeText().str(), c.text);
    }
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(3, 7);
    // The printer still says 3 to 7 here, so this shows that a text set directly takes the place
    // of the printer's range.
    spec->SetPageRangeText("2-4");
    EXPECT_EQ(spec->GetPageRangeText().str(), "2-4");
}

TEST_F(MCPrintTest, ASetSizePaperKeepsTheOrientationAndLandscapeSwapsTheBounds)
{
    MCPrintSetup setup;
    MQPrintSpec spec = setup.GetPrintSpec();
    // Landscape is set before the size so that the test can see whether SetPaperSize puts the
    // orientation back.
    spec.SetLandscape();
    spec.SetPaperSize(4, 6);
    const QPageLayout& format = *setup.GetRecord().GetPageFormat();
    // The size is given in inches and kept in points: 4 * 72 = 288 and 6 * 72 = 432. The page size
    // itself stays upright; the orientation swaps the sides later, in the paper rectangle of 432
    // by 288.
    EXPECT_EQ(format.pageSize().size(QPageSize::Point), QSizeF(288, 432));
    EXPECT_EQ(format.margins(QPageLayout::Point), QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(format.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(setup.GetRecord().GetPaperRect(), QRectF(0, 0, 432, 288));

    PrintToFile(setup, PathOf("cards.pdf"));
    MQPrintContext context = spec.CreatePrintContext();
    TestPrintObject job(context, 2);
    EXPECT_TRUE(job.PrintDocument());
    EXPECT_EQ(job.bounds, MQRect(0, 0, 432, 288));
    // The output has to be finished before the file is inspected, as it is not in its place until
    // then.
    EXPECT_TRUE(context.FinishOutput());
    const PdfInfo info = Inspect(PathOf("cards.pdf"));
    EXPECT_EQ(info.pages, 2);
    EXPECT_EQ(info.size, "432 x 288");
}

TEST_F(MCPrintTest, APrintObjectPrintsItsPagesIntoThePrintersFile)
{
    for (int pages : {1, 3}) {
        SCOPED_TRACE(pages);
        MCPrintSetup setup;
        const auto path = PathOf("job" + std::to_string(pages) + ".pdf");
        PrintToFile(setup, path);
        MQPrintContext context = setup.GetPrintSpec().CreatePrintContext();
        // Sets the paper for this job explicitly, so the expected bounds do not depend on the
        // machine's default paper.
        context.SetPaperSize({0, 0, 612, 792});
        EXPECT_TRUE(context.IsFileOrPreview());
        TestPrintObject job(context, pages);
        EXPECT_TRUE(job.PrintDocument());
        // Comes from the title "Pilot.second.txt" given to the print object, cut before its last
        // dot, and not from GetDocumentName, which returns "Pilot".
        EXPECT_EQ(setup.GetRecord().GetPrinter()->docName(), "Pilot.second");
        EXPECT_EQ(job.bounds, MQRect(0, 0, 612, 792));
        // One entry for each page plus "will print" and "did print": 3 pages give 5.
        EXPECT_EQ(job.log.size(), std::size_t(pages) + 2);
        // The file is put in place when the output is finished.
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(context.FinishOutput());
        const PdfInfo info = Inspect(path);
        EXPECT_EQ(info.pages, pages);
        EXPECT_EQ(info.size, "612 x 792");
        // The paper of the job is the paper of the print-area cache now.
        EXPECT_EQ(MQPrintAreaInfo().GetPaperRect(), MQRect(0, 0, 612, 792));
        // The inset rectangle is 36 points in from each edge: 612 - 72 = 540 and 792 - 72 = 720.
        EXPECT_EQ(MQPrintAreaInfo().GetInsetRect(), MQRect(36, 36, 540, 720));
    }
}

TEST_F(MCPrintTest, AJobThatCannotOpenItsOutputAnswersFalseAndDrawsNothing)
{
    MCPrintSetup setup;
    // The folder "missing" is not created, so the printer has no place to open its file.
    PrintToFile(setup, PathOf("missing/job.pdf"));
    MQPrintContext context = setup.GetPrintSpec().CreatePrintContext();
    TestPrintObject job(context, 2);
    EXPECT_FALSE(job.PrintDocument());
    // An empty log shows that the job gave up before WillPrint, not just before the first page.
    EXPECT_TRUE(job.log.empty());
    EXPECT_FALSE(context.FinishOutput());
    // The message names the file without its folder.
    EXPECT_EQ(context.GetFailure().str(), "The PDF file \"job.pdf\" cannot be written in that place.");
}

TEST_F(MCPrintTest, AFailingPageShowsOneAlertAndTheDocumentIsStillEnded)
{
    MCPrintSetup setup;
    PrintToFile(setup, PathOf("failed.pdf"));
    MQPrintContext context = setup.GetPrintSpec().CreatePrintContext();
    QString alert;
    // The answer has to be in place before the job starts: the alert runs inside PrintDocument,
    // which does not return until the alert is closed.
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        alert = static_cast<QMessageBox&>(dialog).text();
        ClickButton(dialog, "OK");
    }});
    // Five pages with a throw at index 2, so two pages are drawn before the failure.
    TestPrintObject job(context, 5, 2);
    EXPECT_FALSE(job.PrintDocument());
    // The alert shows a general text; the message of the thrown exception does not appear in it.
    EXPECT_EQ(alert, "An unknown printing error has occurred.");
    EXPECT_EQ(answers.GetSeen(), 1);
    // DidPrint is called even after the throw, so clean-up placed there can rely on it. Pages 3
    // and 4 are not tried.
    EXPECT_EQ(job.log, (std::vector<std::string>{"will print", "page 0", "page 1", "did print"}));
    // The third page was begun and the document ended; the failed job's
    // file is not put in place.
    EXPECT_TRUE(context.FinishOutput(false));
    EXPECT_FALSE(std::filesystem::exists(PathOf("failed.pdf")));
}

TEST_F(MCPrintTest, TwoJobsOnOnePDFContextGiveOneFileAndTheModifiedStateIsKept)
{
    PrintedDocument document;
    // The second round exports to the same name, so it also covers replacing a file that already
    // exists.
    for (bool modified : {true, false}) {
        SCOPED_TRACE(modified);
        document.modified = modified;
        MQPDFExport exporter;
        const bool written = exporter.Run(*document.GetDocument(), SpecOf("Pilot.pdf"), [&](MQPrintContext& context) {
            EXPECT_TRUE(context.IsFileOrPreview());
            context.SetPaperSize({0, 0, 612, 792});
            TestPrintObject first(context, 2);
            TestPrintObject second(context, 3);
            // Flips the flag in the middle of the export. If it is true at the start it is false
            // here, and Run must put true back; without the flip the check below would prove
            // nothing.
            document.modified = !modified;
            // The second job starts just if the first one succeeded; both draw into the same
            // context, giving 2 + 3 = 5 pages.
            return first.PrintDocument() && second.PrintDocument();
        });
        EXPECT_TRUE(written) << exporter.GetFailure().str();
        EXPECT_EQ(document.modified, modified);
        const PdfInfo info = Inspect(PathOf("Pilot.pdf"));
        EXPECT_EQ(info.pages, 5);
        EXPECT_EQ(info.size, "612 x 792");
    }
    // Only the target is left in the folder.
    std::vector<std::string> names;
    // Lists the whole folder, so a working file left behind by either export would show up as an
    // extra name.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().native());
    EXPECT_EQ(names, std::vector<std::string>{"Pilot.pdf"});
}

// Names Mac Roman cannot hold (Cyrillic) reach the file system as they are:
// two such exports do not collide on one substituted name.
TEST_F(MCPrintTest, PDFsNamedOutsideMacRomanAreWrittenUnderTheirNames)
{
    PrintedDocument document;
    // Names as UTF-8 bytes. They must stay in byte order (D0 9F before D0 A1), because the sorted
    // directory listing is compared with this list as a whole.
    const std::vector<std::string> names = {"\xD0\x9F\xD0\xBB\xD0\xB0\xD0\xBD.pdf",                  // Plan
                                            "\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0.pdf"}; // Scene
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        MQPDFExport exporter;
        // The specification is built from the native path, so that the bytes of the name are taken
        // as they are.
        const bool written = exporter.Run(*document.GetDocument(), MQFileSpec::FromNativePath(PathOf(name).native()),
                                          [&](MQPrintContext& context) {
                                              context.SetPaperSize({0, 0, 612, 792});
                                              TestPrintObject job(context, 1);
                                              return job.PrintDocument();
                                          });
        EXPECT_TRUE(written) << exporter.GetFailure().str();
        EXPECT_EQ(Inspect(PathOf(name)).pages, 1);
    }
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        found.push_back(entry.path().filename().native());
    // A directory iterator gives its entries in no particular order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, names);
}

TEST_F(MCPrintTest, APDFThatCannotBeWrittenIsReportedAndTheOldFileStays)
{
    PrintedDocument document;
    // The content need not be a PDF; it is there to be compared byte for byte after each failed
    // export.
    folder.Write("Old.pdf", "old bytes");
    auto printTwoPages = [](MQPrintContext& context) { return TestPrintObject(context, 2).PrintDocument(); };
    struct Case {
        const char* name;
        std::string target;
        MQPDFExport::Content content;
    };
    // Three ways to fail: the target's folder does not exist; the content reports success but drew
    // no page; a job throws on its second page after the first was drawn. In the last two the
    // target is an existing file.
    const Case cases[] = {
        {"missingFolder", folder.Text() + "missing/Pilot.pdf", printTwoPages},
        {"noPages", folder.Text() + "Old.pdf", [](MQPrintContext&) { return true; }},
        {"failedJob", folder.Text() + "Old.pdf",
         [](MQPrintContext& context) {
             // Lives inside the callback, so that an alert is answered in this case alone.
             ScopedDialogAnswers answers({Click("OK")});
             return TestPrintObject(context, 4, 1).PrintDocument();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQPDFExport exporter;
        EXPECT_FALSE(exporter.Run(*document.GetDocument(), MQFileSpec(c.target), c.content));
        EXPECT_FALSE(exporter.GetFailure().empty());
        EXPECT_EQ(ReadAll(PathOf("Old.pdf")), "old bytes");
        // A failed export must not create the target's folder either.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
    }

    if (::geteuid() != 0) { // permissions do not stop the superuser
        std::filesystem::create_directory(PathOf("locked"));
        // Read and execute without write: the folder can be entered and looked into, but no file
        // can be created in it. The existence check below relies on that.
        std::filesystem::permissions(PathOf("locked"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
        MQPDFExport exporter;
        EXPECT_FALSE(exporter.Run(*document.GetDocument(), SpecOf("locked/Pilot.pdf"), printTwoPages));
        EXPECT_FALSE(exporter.GetFailure().empty());
        EXPECT_FALSE(std::filesystem::exists(PathOf("locked/Pilot.pdf")));
    }
}

TEST_F(MCPrintTest, APDFContextBeginsTheDocumentOnceAndWritesWhenItGoes)
{
    PrintedDocument document;
    {
        // The inner block matters: the context writes its file when it is destroyed, so the page
        // count can be read just after the closing brace.
        auto imp = MQPDFFactory::GetInstance()->CreatePDFContext(*document.GetDocument(), SpecOf("Once.pdf"));
        ASSERT_NE(imp, nullptr);
        // Creating the PDF context is enough to bind a session to the document's print record.
        EXPECT_TRUE(document.GetPrintInfo().HasSession());
        MQPrintContext context(std::move(imp));
        EXPECT_TRUE(context.BeginDocument("Once"));
        EXPECT_TRUE(context.EndDocument());
        // A second begin on the same context carries on with the same document. The first begin
        // and end added no page, so the one page below is the whole file.
        EXPECT_TRUE(context.BeginDocument("Twice"));
        context.BeginPage();
        context.EndPage();
        EXPECT_TRUE(context.EndDocument());
        EXPECT_FALSE(std::filesystem::exists(PathOf("Once.pdf")));
    }
    EXPECT_EQ(Inspect(PathOf("Once.pdf")).pages, 1);

    // A document that is not one of ours gets no PDF context.
    doctest::CoreDocument bare(nullptr);
    EXPECT_EQ(MQPDFFactory::GetInstance()->CreatePDFContext(bare, SpecOf("None.pdf")), nullptr);
}

TEST_F(MCPrintTest, DocumentsStartWithTheDocumentPaperAndAreaRectanglesFollowIt)
{
    PrintedDocument document;
    MCPrintInfo& record = document.GetPrintInfo();
    ASSERT_TRUE(record.GetPaper().has_value());
    EXPECT_EQ(record.GetPaper()->GetId(), "com.marrowquill.documentpaper");
    const MQPrintSpec held = document.GetPrintSpec();
    auto* spec = dynamic_cast<MCPrintSpec*>(held.GetImp());
    ASSERT_NE(spec, nullptr);
    // The same object, not an equal one: changes made through the record below therefore show in
    // the document's specification.
    EXPECT_EQ(&spec->GetRecord(), &record);

    // The right margin of 20 differs from the left one of 18 so that a mix-up would show. The page
    // rectangle is 612 - 18 - 20 = 574 wide and 792 - 29 - 29 = 734 high.
    record.SetPaper(MCPaper("letter", "Letter", QSizeF(612, 792), QMarginsF(18, 29, 20, 29)));
    EXPECT_FALSE(record.HasSession());
    EXPECT_EQ(MQPrintAreaInfo().GetDocumentPageRect(document), MQRect(18, 29, 574, 734));
    EXPECT_FALSE(record.HasSession()); // bound only for the read

    MQPrintContext context = document.GetPrintSpec().CreatePrintContext();
    MQPrintAreaInfo area;
    EXPECT_EQ(area.GetTopMargin(context), 29);
    EXPECT_EQ(area.GetBottomMargin(context), 29);
    EXPECT_EQ(area.GetPaperRectFor(context), MQRect(0, 0, 612, 792));
    EXPECT_EQ(area.GetPageRectFor(context), MQRect(18, 29, 574, 734));
    // Always 36 points in from the sheet's edges here, whatever margins the paper has; the page
    // rectangle above does follow them.
    EXPECT_EQ(area.GetInsetRectFor(context), MQRect(36, 36, 540, 720));
    EXPECT_EQ(context.GetPageOrigin(), MQPoint(18, 29));

    // A page of the document paper is drawn from its page origin on the
    // whole sheet.
    MQPDFExport exporter;
    // Kept outside the callback because the job, which records them, is gone by the time Run
    // returns.
    MQPoint origin;
    MQRect bounds;
    EXPECT_TRUE(exporter.Run(*document.GetDocument(), SpecOf("Paper.pdf"), [&](MQPrintContext& pdf) {
        TestPrintObject job(pdf, 1);
        const bool printed = job.PrintDocument();
        origin = job.origin;
        bounds = job.bounds;
        return printed;
    }));
    EXPECT_EQ(origin, MQPoint(18, 29));
    EXPECT_EQ(bounds, MQRect(0, 0, 612, 792));
    EXPECT_EQ(Inspect(PathOf("Paper.pdf")).size, "612 x 792");

    // A print manager binds a session for its life.
    class Manager : public MQPrintMgr {
    public:
        using MQPrintMgr::MQPrintMgr;
        bool Setup() override { return false; }
        bool DoPrint() override { return true; }
    };
    {
        Manager manager(document.GetPrintSpec(), document.GetDocument());
        EXPECT_TRUE(record.HasSession());
        EXPECT_FALSE(manager.Print());
    }
    // The manager went out of scope at the brace above, and its session went with it.
    EXPECT_FALSE(record.HasSession());
}

TEST_F(MCPrintTest, TheDefaultPaperFillsTheCacheAndANarrowOneGivesLetter)
{
    MCPrintInfo& defaults = MCPrintInfo::GetDefault();
    // The default record is shared by the process, so its paper is copied here and put back at the
    // end of the test.
    const std::optional<MCPaper> kept = defaults.GetPaper();
    struct Case {
        const char* name;
        MCPaper paper;
        // In the order paper, inset, page, as the loop below reads them.
        MQRect rects[3];
    };
    // A4 keeps its size: the inset is 595 - 72 = 523 by 842 - 72 = 770, the page 595 - 36 = 559 by
    // 842 - 58 = 784. The 200 by 300 paper is replaced by Letter, with 36 points on each side for
    // both inset and page.
    const Case cases[] = {
        {"a4", MCPaper("a4", "A4", QSizeF(595, 842), QMarginsF(18, 29, 18, 29)),
         {{0, 0, 595, 842}, {36, 36, 523, 770}, {18, 29, 559, 784}}},
        {"narrow", MCPaper::OfSize(200, 300), {{0, 0, 612, 792}, {36, 36, 540, 720}, {36, 36, 540, 720}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQPrintFactory::GetInstance()->NewDefaultPrintSpec(); // the default record has a paper
        defaults.SetPaper(c.paper);
        // The record holds the paper and the page format separately, so both are set to keep them
        // in step.
        defaults.SetPageFormat(c.paper.MakePageLayout(QPageLayout::Portrait));
        MQPrintAreaInfo area;
        // Without this the second case would read the rectangles cached for the first.
        area.Invalidate();
        EXPECT_EQ(area.GetPaperRect(), c.rects[0]);
        EXPECT_EQ(area.GetInsetRect(), c.rects[1]);
        EXPECT_EQ(area.GetPageRect(), c.rects[2]);
        EXPECT_EQ(area.AskPaperRect(), c.rects[0]);
    }
    // The checks in the loop do not stop the test when they fail, so this is reached in that case
    // too.
    if (kept) {
        defaults.SetPaper(*kept);
        defaults.SetPageFormat(kept->MakePageLayout(QPageLayout::Portrait));
    }
}

} // namespace
