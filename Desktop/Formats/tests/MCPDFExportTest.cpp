// PDF export of scripts through the save-as format: the paper of the
// script's own pages, ScriptNotes and omitted scenes left out, the view and
// the modified state kept, the title page, page ranges and a failure that
// keeps the old file. Checked with pdfinfo and pdftotext.
#include "Desktop/Formats/tests/FormatsDesktopTestSupport.h"

#include "Common/Formats/MQPDFExportObject.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/ScriptDocuments/MQRTText.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaPrinter.h"
#include "TelaText/Desktop/MCTelaPrinter.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formatsdesktop {
namespace {

// Returns what the program printed. If it cannot start, runs longer than 30 seconds or exits with
// an error, the result is a text such as "(pdfinfo failed)", which then shows up in the failed
// comparison.
std::string Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return "(" + program.toStdString() + " failed)";
    return process.readAllStandardOutput().toStdString();
}

std::string PageSize(const std::filesystem::path& pdf)
{
    const QString info = QString::fromStdString(Run("pdfinfo", {QString::fromStdString(pdf.native())}));
    // Captures the size up to "pts", for example "595 x 842 pts", and leaves out a paper name
    // after it. Without a match the result is empty.
    return QRegularExpression("Page size:\\s+(\\S+ x \\S+ pts)").match(info).captured(1).toStdString();
}

int PageCount(const std::filesystem::path& pdf)
{
    const QString info = QString::fromStdString(Run("pdfinfo", {QString::fromStdString(pdf.native())}));
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    // -1 also covers a failed run of pdfinfo, so it cannot be mistaken for a real count.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

std::string TextOf(const std::filesystem::path& pdf, int first = 0, int last = 0)
{
    QStringList arguments;
    // With first at 0 the whole file is read and last is ignored. The final "-" makes pdftotext
    // write to standard output, where Run collects it.
    if (first > 0)
        arguments << "-f" << QString::number(first) << "-l" << QString::number(last);
    arguments << "-layout" << QString::fromStdString(pdf.native()) << "-";
    return Run("pdftotext", arguments);
}

class PDFExportTest : public FormatsDesktopTest {
protected:
    void Scenes(int count)
    {
        // Two short paragraphs a scene, so the few scenes the tests ask for stay on one page.
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int scene = 1; scene <= count; ++scene) {
            const std::string n = std::to_string(scene);
            paragraphs.push_back({"Scene Heading", "INT. ROOM " + n + " - DAY"});
            paragraphs.push_back({"Action", "Scene " + n + " begins."});
        }
        Script(paragraphs);
    }
    // Scenes long enough to fill about a page each.
    void LongScenes(int count)
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int scene = 1; scene <= count; ++scene) {
            const std::string n = std::to_string(scene);
            paragraphs.push_back({"Scene Heading", "INT. ROOM " + n + " - DAY"});
            for (int i = 0; i < 12; ++i)
                paragraphs.push_back({"Action", "Scene " + n + " goes on and on while nothing at all happens, "
                                                               "line after line after line."});
        }
        Script(paragraphs);
    }
    // What a print dialog's page range leaves in the document's settings;
    // 0 for every page.
    void PageRange(int first, int last)
    {
        MCPrintInfo& info = dynamic_cast<MCDocument&>(*document->mcDocument()).GetPrintInfo();
        info.Validate();
        // The range stays in the document's print settings until it is set again, so tests call
        // PageRange(0, 0) after the export to return to all pages.
        info.GetPrinter()->setPrintRange(first > 0 ? QPrinter::PageRange : QPrinter::AllPages);
        info.GetPrinter()->setFromTo(first, last);
    }
    void SavePDF(const std::filesystem::path& pdf)
    {
        const MQSaveAsFormat format = core->FindSaveAsFormat("PDF");
        // Looks the format up by name, as the program would, and makes sure that it is the script
        // exporter before anything is written.
        ASSERT_NE(dynamic_cast<MQSPToPDFExportObject*>(format.GetImp()), nullptr);
        format.SaveIfUsable(*core, MQFileSpec::FromNativePath(pdf.native()), false);
    }
};

TEST_F(PDFExportTest, AnA4ScriptGivesA4PagesWhateverThePrinter)
{
    Scenes(3);
    Text().SetPageSizeByName("A4");
    SavePDF(PathOf("A4.pdf"));
    EXPECT_EQ(PageSize(PathOf("A4.pdf")), "595 x 842 pts");
    // The same document is exported again with another page size, so the paper has to follow the
    // script and cannot be left over from the first export. US Letter is 8.5 by 11 inches, 612 by
    // 792 points.
    Text().SetPageSizeByName("US Letter");
    SavePDF(PathOf("Letter.pdf"));
    EXPECT_EQ(PageSize(PathOf("Letter.pdf")), "612 x 792 pts");
    EXPECT_TRUE(dialogs->alerts.empty());
}

TEST_F(PDFExportTest, NotesAndOmittedScenesAreLeftOutAndComeBack)
{
    Scenes(3);
    const std::string before = Text().GetText(MQDocumentRangeSpec(), false, false).str();
    // The text is plain ASCII, so the byte offset is also the position in the script. It falls
    // inside the second heading, and the selection there makes OmitScene take the second scene.
    const auto second = static_cast<std::int32_t>(before.find("ROOM 2"));
    Text().SetSelection(MQRangeSpec(second), 0);
    core->GetScript().RebuildSceneList();
    core->OmitScene();
    // Moves the selection into the first heading, so that the note belongs to a scene that is
    // still printed.
    Text().SetSelection(MQRangeSpec(2), 0);
    core->AddScriptNote(1);
    MQScriptNoteMgr& notes = Text().GetScriptNoteMgr();
    ASSERT_EQ(notes.GetNoteCount(), 1);
    ASSERT_FALSE(notes.GetOmittedScenesHidden());
    ASSERT_FALSE(notes.GetScriptNotesHidden());
    // Noted after the scene is omitted and the note added, so the comparisons at the end see only
    // what the export itself changes.
    const bool edited = document->isDocumentEdited();
    const bool pageView = Text().IsPageView();
    const std::string content = Text().GetText(MQDocumentRangeSpec(), false, false).str();

    SavePDF(PathOf("Notes.pdf"));
    const std::string text = TextOf(PathOf("Notes.pdf"));
    EXPECT_NE(text.find("INT. ROOM 1 - DAY"), std::string::npos) << text;
    EXPECT_NE(text.find("INT. ROOM 3 - DAY"), std::string::npos) << text;
    // The scene's content is gone; its place keeps the text "OMITTED", as
    // shooting scripts print it.
    EXPECT_EQ(text.find("ROOM 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("Scene 2 begins"), std::string::npos) << text;
    EXPECT_NE(text.find("OMITTED"), std::string::npos) << text;
    // Afterwards the window shows them as before, and nothing changed.
    EXPECT_FALSE(notes.GetOmittedScenesHidden());
    EXPECT_FALSE(notes.GetScriptNotesHidden());
    EXPECT_EQ(document->isDocumentEdited(), edited);
    EXPECT_EQ(Text().IsPageView(), pageView);
    EXPECT_EQ(Text().GetText(MQDocumentRangeSpec(), false, false).str(), content);
}

TEST_F(PDFExportTest, TheTitlePageComesFirstWhenAsked)
{
    Scenes(2);
    core->GetTitlePage().InsertText(MQString("THE LONG RAIN"), MQRangeSpec(0));
    for (const bool title : {false, true}) {
        SCOPED_TRACE(title);
        const std::filesystem::path pdf = PathOf(title ? "Title.pdf" : "NoTitle.pdf");
        // The exporter is made directly, since the title page is chosen by its constructor
        // argument.
        MQSPToPDFExportObject exporter(title);
        exporter.SaveIfUsable(*core, MQFileSpec::FromNativePath(pdf.native()), false);
        EXPECT_EQ(PageCount(pdf), title ? 2 : 1);
        // Reads the first page only. With the title page it must hold the title and no scene, and
        // without it the reverse, so a title page put at the end would fail.
        const std::string first = TextOf(pdf, 1, 1);
        EXPECT_EQ(first.find("THE LONG RAIN") != std::string::npos, title) << first;
        EXPECT_EQ(first.find("INT. ROOM 1") != std::string::npos, !title) << first;
    }
}

TEST_F(PDFExportTest, APageRangeGivesThosePagesOnly)
{
    LongScenes(8);
    const int pages = Text().CountPages(true);
    // The range below ends at page 5, so the script needs at least that many pages.
    ASSERT_GE(pages, 5);
    SavePDF(PathOf("All.pdf"));
    ASSERT_EQ(PageCount(PathOf("All.pdf")), pages);
    PageRange(3, 5);
    SavePDF(PathOf("Range.pdf"));
    PageRange(0, 0);
    EXPECT_EQ(PageCount(PathOf("Range.pdf")), 3);
    // Page 1 of the range must read the same as page 3 of the full export, headers included, so a
    // printed page number has to stay that of the whole script.
    EXPECT_EQ(TextOf(PathOf("Range.pdf"), 1, 1), TextOf(PathOf("All.pdf"), 3, 3));
    EXPECT_EQ(TextOf(PathOf("Range.pdf"), 3, 3), TextOf(PathOf("All.pdf"), 5, 5));
}

TEST_F(PDFExportTest, AFailureKeepsTheOldFileAndIsTold)
{
    Scenes(2);
    Home().Write("Old.pdf", "old bytes");
    // Two short scenes fill a single page, so pages 50 to 60 do not exist and the export has
    // nothing to print.
    PageRange(50, 60);
    SavePDF(PathOf("Old.pdf"));
    PageRange(0, 0);
    EXPECT_EQ(ReadFile(PathOf("Old.pdf")), "old bytes");
    // One alert, and it has to name the file that could not be written.
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_NE(dialogs->alerts[0].message.find("Old.pdf"), std::string::npos);
}

// A page that cannot be drawn is told once, by the print job; the old
// file stays.
TEST_F(PDFExportTest, APageThatCannotBeDrawnIsToldOnce)
{
    Scenes(2);
    Home().Write("Old.pdf", "old bytes");
    // With an empty maker no text printer can be made, so drawing the page fails after the export
    // has begun. Install then puts the desktop printer back for the tests that follow.
    SetTelaPrinterMaker({});
    SavePDF(PathOf("Old.pdf"));
    MCTelaPrinter::Install();
    EXPECT_EQ(ReadFile(PathOf("Old.pdf")), "old bytes");
    EXPECT_EQ(dialogs->alerts.size(), 1u);
}

// A text document prints through the text printer, its view unchanged.
TEST_F(PDFExportTest, ATextDocumentExportsItsPages)
{
    // This is a second document beside the fixture's own, so the test has to close it itself at
    // the end.
    auto text = MCMarrowquillDocument::documentWithBlankTextDoc(false);
    ASSERT_NE(text, nullptr);
    MQDocument* plain = text->mcDocument()->GetDocument();
    auto& rich = dynamic_cast<MQRTDocument&>(*plain);
    rich.GetText().InsertText(MQString("A letter to the producer."), MQRangeSpec(0));
    rich.GetText().SetPageSizeByName("A4");
    const bool pageView = rich.GetText().IsPageView();
    const MQSaveAsFormat format = plain->FindSaveAsFormat("PDF");
    // The same name "PDF" leads to a different exporter here, the one for text documents.
    ASSERT_NE(dynamic_cast<MQTextToPDFExportObject*>(format.GetImp()), nullptr);
    format.SaveIfUsable(*plain, MQFileSpec::FromNativePath(PathOf("Letter.pdf").native()), false);
    EXPECT_EQ(PageCount(PathOf("Letter.pdf")), 1);
    EXPECT_EQ(PageSize(PathOf("Letter.pdf")), "595 x 842 pts");
    EXPECT_NE(TextOf(PathOf("Letter.pdf")).find("A letter to the producer."), std::string::npos);
    EXPECT_EQ(rich.GetText().IsPageView(), pageView);
    EXPECT_TRUE(dialogs->alerts.empty());
    text->close();
}

} // namespace
} // namespace formatsdesktop
