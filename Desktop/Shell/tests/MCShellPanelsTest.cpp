// The shell's panels offscreen: the script's print panel (its job name, its
// Script tab, what OK and Cancel leave behind, the panel the process holds
// while it runs), and the find window as the ScriptNote window avoids it.
#include "Desktop/Shell/MCSPPrintDialog.h"

#include "Desktop/Editor/MCFindDialog.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptNoteWindow.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSpec.h"

#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Framework/MQPrintSpec.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptDocuments/MQIndexCardPrinter.h"
#include "Common/Formats/MQFormatsSetup.h"
#include "Common/Formats/MQOutlinePrinter.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQSaveAsPDFDialog.h"
#include "Desktop/Framework/MCPDFFactory.h"
#include "Desktop/Framework/MCSavePanel.h"
#include "Desktop/Shell/MCSaveAsPDFDialog.h"
#include "Common/XMLFormat/MQSceneItemFonts.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"
#include "Desktop/Framework/MCPrintFactory.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QProcess>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What pdfinfo tells of the file: "Pages" and "Page size".
std::string PdfInfo(const std::filesystem::path& pdf)
{
    // The arguments go to the tool as a list and not through a shell, so the spaces in names such
    // as "one 4.pdf" need no quoting. The calls need the pdfinfo program on the path.
    QProcess tool;
    tool.start("pdfinfo", {QString::fromStdString(pdf.native())});
    // A tool that does not start, runs past 20 seconds or exits with an error yields an empty
    // string. PdfPages turns that into -1, so the trouble shows up as a wrong page count in the
    // calling test.
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return std::string();
    return tool.readAllStandardOutput().toStdString();
}

// The text of one page of the file.
std::string PdfPageText(const std::filesystem::path& pdf, int page)
{
    QProcess tool;
    // The same number for -f and -l limits the output to one page, -layout keeps the words of a
    // printed line together so that whole headings can be searched for, and the final "-" sends
    // the text to standard output instead of a file.
    tool.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout",
                             QString::fromStdString(pdf.native()), "-"});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return std::string();
    return tool.readAllStandardOutput().toStdString();
}

// Takes the page count out of what PdfInfo returned, or -1 when the label is not there, as with
// the empty string of a failed run.
int PdfPages(const std::string& info)
{
    const std::size_t at = info.find("Pages:");
    // The 6 skips the label itself; stoi then passes over the padding and stops at the end of the
    // number, so "Pages:     5" gives 5. A label with no number after it would make stoi throw.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Gives each test a fresh script document, a validated print set-up and a specification built on
// it. The tests act as the user through the answer hook of MCModalStack: the hook is called with
// the dialog while RunDialog or Print is under way, works the controls and ends the dialog itself.
class ShellPanelsTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        // The base class comes first, then the engine and the factories, and the document after
        // them; TearDown takes them down with the document first and the base class last.
        DesktopUser::SetUp();
        mEngine.Start();
        MQTestDialogFactory::Install();
        MCMarrowquillDocumentFactory::Install();
        document = std::make_unique<MQSPDocument>();
        document->SetTemplateOut(true);
        MQSPText& text = document->GetScript().GetText();
        // The names are given in mixed case on purpose: the popup is expected to show them in
        // capitals, "old Tom" as "OLD TOM".
        text.GetTextData().GetSmartTypeCharacters() = {MQCharacter("Mara"), MQCharacter("old Tom")};
        MQRevisionObject blue;
        blue.SetName("Blue");
        blue.SetID(3);
        MQRevisionObject pink;
        pink.SetName("Pink");
        pink.SetID(4);
        text.GetRevisionMgr().SetRevisions({blue, pink});
        // The index counts from 0, so 1 makes Pink the active revision, which the revision popup
        // must then show as its current item.
        text.GetRevisionMgr().SetActiveIndex(1);
        // The set-up is validated before the specification is made from it. Tests run a dialog
        // with spec and then look at the printer of info, so both have to lead to the same
        // printer.
        info.Validate();
        spec = MQPrintSpec(std::make_shared<MCPrintSpec>(info));
    }
    void TearDown() override
    {
        // The hooks capture locals of the test body by reference, and those are gone by now.
        // Clearing the hook first keeps a dialog opened during the rest of the clean-up from
        // calling into them.
        MCModalStack::SetAnswerHook({});
        // The document goes while the factories and the engine it was made under still exist.
        document.reset();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        mEngine.Stop();
        DesktopUser::TearDown();
    }

    std::unique_ptr<MQSPDocument> document;
    MCPrintInfo info;
    MQPrintSpec spec;

private:
    MCTelaDependancyMgr mEngine;
};

TEST_F(ShellPanelsTest, JobNamesDropTheLastExtension)
{
    // Just the last dot counts: "Act One.rev.mqx" loses ".mqx" and keeps ".rev", and a name
    // without a dot stays whole.
    EXPECT_EQ(MCSPPrintDialog::JobNameOf("Act One.rev.mqx"), "Act One.rev");
    EXPECT_EQ(MCSPPrintDialog::JobNameOf("Pilot"), "Pilot");
    EXPECT_EQ(MCGenericPrintDialog().GetPrintDocumentType(), "com.marrowquill.print.documenttype.text");
}

// The hook records what the panel shows into one list, in a fixed order: job name, characters,
// revisions, current revision. The list is compared after RunDialog returns, which also catches a
// hook that never ran, since the list would then be empty.
TEST_F(ShellPanelsTest, TheScriptTabOffersTheScriptsNamesAndSavesOnOK)
{
    ASSERT_NE(info.GetPrinter(), nullptr);
    std::vector<std::string> seen;
    MCModalStack::SetAnswerHook([&](QDialog& dialog) {
        auto* panel = qobject_cast<QPrintDialog*>(&dialog);
        // A failed ASSERT in the hook returns from the lambda alone, so the test body goes on and
        // its later checks still run.
        ASSERT_NE(panel, nullptr);
        // The running panel is known to the process just while it is up: here it is this very
        // panel, and after RunDialog it must be null again.
        EXPECT_EQ(MCGenericPrintDialog::GetRunningPanel(), panel);
        EXPECT_EQ(MCModalStack::GetDepth(), 1);
        seen.push_back(panel->printer()->docName().toStdString());
        auto* characters = dialog.findChild<QComboBox*>("characterPopup");
        auto* revisions = dialog.findChild<QComboBox*>("revisionPopup");
        ASSERT_NE(characters, nullptr);
        ASSERT_NE(revisions, nullptr);
        // Item 0 stands for no character.
        for (int i = 1; i < characters->count(); ++i)
            seen.push_back(characters->itemText(i).toStdString());
        // Starts at 0, unlike the loop over the characters, because the revision popup has no
        // leading item that stands for none.
        for (int i = 0; i < revisions->count(); ++i)
            seen.push_back(revisions->itemText(i).toStdString());
        seen.push_back("current " + revisions->currentText().toStdString());
        // Output to a PDF file in the test's home folder keeps the accepted panel from needing a
        // real printer. The file name is also the mark that is looked for on the printer of info
        // at the end.
        panel->printer()->setOutputFormat(QPrinter::PdfFormat);
        panel->printer()->setOutputFileName(QString::fromStdString((Home().Path() / "act.pdf").native()));
        panel->done(QDialog::Accepted);
    });
    MCSPPrintDialog dialog(*document);
    // The name of the script's file.
    dialog.SetDocumentName("Act One.rev.mqx");
    EXPECT_EQ(dialog.GetPrintDocumentType(), "com.marrowquill.print.documenttype.screenplay");
    EXPECT_TRUE(dialog.RunDialog(spec));
    EXPECT_EQ(seen, (std::vector<std::string>{"Act One.rev", "MARA", "OLD TOM", "Blue", "Pink", "current Pink"}));
    ASSERT_NE(dialog.GetAccessory(), nullptr);
    // One accepted panel means one save by the accessory; the test of Cancel expects 0 from the
    // same counter.
    EXPECT_EQ(dialog.GetAccessory()->GetSaveCount(), 1);
    EXPECT_EQ(MCGenericPrintDialog::GetRunningPanel(), nullptr);
    // The name was set on the panel's printer and is read from the fixture's print info, which
    // shows that OK carries the panel's settings back to the caller's set-up.
    EXPECT_EQ(info.GetPrinter()->outputFileName().toStdString(), (Home().Path() / "act.pdf").native());
}

// The "Marrowquill" tab: options loaded from and stored into the printing
// options only on OK, a scene range turned into its pages, one range text
// kept, top of page only for a chosen character.
TEST_F(ShellPanelsTest, TheMarrowquillTabStoresItsOptionsOnOK)
{
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 1; i <= 3; ++i) {
        paragraphs.emplace_back("Scene Heading", "INT. ROOM " + std::to_string(i) + " - DAY");
        paragraphs.emplace_back("Action", "Something happens.");
    }
    FillScript(document->GetScript(), paragraphs);
    // The scene list is brought up to date at once, because the scene range typed later is turned
    // into pages by way of the script's scenes.
    document->GetScript().UpdateSceneListNow();
    MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    // The printing options are one object shared by the process, so the test starts from a reset
    // state and resets it again at the end; otherwise values would leak from one test into
    // another.
    prefs.Reset();
    prefs.mPrintTitlePage = true;
    // The value 2 is matched by the checked id 2 of the revision radio group in the hook. The test
    // never touches that group, so 2 must also come back unchanged after OK.
    prefs.mRevisionSet = 2;
    MQPrintingPrefs::SetRunFormatAssistant(true);
    // A marker value: Cancel has to leave "7" in place, and OK has to replace it with the page
    // worked out from the scene range.
    spec.SetPageRangeText(MQString("7"));

    // Most of the defaults are the opposite of what is expected, such as "?" where an empty field
    // must be seen and true where a control must be disabled, so a hook that returns early cannot
    // pass by chance.
    struct Seen {
        std::string tabTitle;
        bool titlePage = false;
        bool formatScan = false;
        bool allCell = false;
        bool topEnabledAtFirst = true;
        bool topEnabledForMara = false;
        bool revisionPopupEnabled = true;
        std::string pageFieldAfterSceneTyping = "?";
        std::string sceneFieldAfterPageTyping = "?";
        std::vector<std::string> items;
    } seen;
    // Captured by reference, so one hook serves two runs of the same dialog: the first ends in
    // Cancel, the second in OK after the flag is turned.
    bool accept = false;
    MCSPPrintDialog dialog(*document);
    dialog.SetDocumentName("Pilot");
    MCModalStack::SetAnswerHook([&](QDialog& shown) {
        auto* panel = qobject_cast<QPrintDialog*>(&shown);
        ASSERT_NE(panel, nullptr);
        QWidget* tab = shown.findChild<QWidget*>("Marrowquill");
        ASSERT_NE(tab, nullptr);
        seen.tabTitle = tab->windowTitle().toStdString();
        auto* titlePage = tab->findChild<QCheckBox*>("titlePage");
        auto* formatScan = tab->findChild<QCheckBox*>("formatScan");
        auto* topOfPage = tab->findChild<QCheckBox*>("topOfPage");
        auto* backToFront = tab->findChild<QCheckBox*>("backToFront");
        auto* characters = tab->findChild<QComboBox*>("characterPopup");
        auto* pages = tab->findChild<QLineEdit*>("customPageRange");
        auto* scenes = tab->findChild<QLineEdit*>("customSceneRange");
        auto* revisionCells = tab->findChild<QButtonGroup*>("revisionRadio");
        auto* revisionPopup = tab->findChild<QComboBox*>("revisionPopup");
        ASSERT_TRUE(titlePage && formatScan && topOfPage && backToFront && characters && pages && scenes
                    && revisionCells && revisionPopup);
        // The loaded state is read before any control is changed, since picking a character below
        // alters whether the top of page box is enabled.
        seen.titlePage = titlePage->isChecked();
        seen.formatScan = formatScan->isChecked();
        seen.allCell = revisionCells->checkedId() == 2;
        seen.topEnabledAtFirst = topOfPage->isEnabled();
        seen.revisionPopupEnabled = revisionPopup->isEnabled();
        // Item 0 is no character, so index 1 is Mara, and choosing her is what enables the top of
        // page box.
        characters->setCurrentIndex(1);
        seen.topEnabledForMara = topOfPage->isEnabled();
        topOfPage->setChecked(true);
        backToFront->setChecked(true);
        formatScan->setChecked(false);
        // Typing a page range, then a scene range: the page field empties.
        QTest::keyClicks(pages, "1-2");
        // The backward range "3-2" is typed just to make the other field empty. It is replaced by
        // "2-3" before the panel closes, so it is never what gets stored.
        QTest::keyClicks(scenes, "3-2");
        seen.pageFieldAfterSceneTyping = pages->text().toStdString();
        QTest::keyClicks(pages, "4");
        seen.sceneFieldAfterPageTyping = scenes->text().toStdString();
        scenes->clear();
        QTest::keyClicks(scenes, "2-3");
        const MCScreenplayPrintAccessory& tabObject = *dialog.GetAccessory();
        // Index 1 is Mara in the one list and Pink in the other, which counts its revisions from
        // 0. Indexes 9 and -1 lie outside the lists and must give an empty string.
        seen.items = {tabObject.GetCharacterAtIndex(1).toStdString(), tabObject.GetCharacterAtIndex(9).toStdString(),
                      tabObject.GetRevisionAtIndex(1).toStdString(), tabObject.GetRevisionAtIndex(-1).toStdString()};
        panel->printer()->setOutputFormat(QPrinter::PdfFormat);
        panel->printer()->setOutputFileName(QString::fromStdString((Home().Path() / "tab.pdf").native()));
        panel->done(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    // Cancelled: nothing is stored.
    EXPECT_FALSE(dialog.RunDialog(spec));
    EXPECT_EQ(seen.tabTitle, "Marrowquill");
    EXPECT_TRUE(seen.titlePage);
    EXPECT_TRUE(seen.formatScan);
    EXPECT_TRUE(seen.allCell);
    EXPECT_FALSE(seen.topEnabledAtFirst);
    EXPECT_TRUE(seen.topEnabledForMara);
    EXPECT_FALSE(seen.revisionPopupEnabled);
    EXPECT_EQ(seen.pageFieldAfterSceneTyping, "");
    EXPECT_EQ(seen.sceneFieldAfterPageTyping, "");
    // The hook did tick this box and clear the format scan box before cancelling, so the old
    // values here show that the controls write nothing until OK.
    EXPECT_FALSE(prefs.mPrintBackwards);
    EXPECT_TRUE(MQPrintingPrefs::GetRunFormatAssistant());
    EXPECT_EQ(spec.GetPageRangeText(), MQString("7"));

    accept = true;
    EXPECT_TRUE(dialog.RunDialog(spec));
    EXPECT_TRUE(prefs.mPrintBackwards);
    EXPECT_TRUE(prefs.mPrintTitlePage);
    EXPECT_FALSE(MQPrintingPrefs::GetRunFormatAssistant());
    EXPECT_EQ(prefs.GetCharacterSides(), "MARA");
    EXPECT_TRUE(prefs.mTopOfPage);
    EXPECT_TRUE(prefs.IsRangeScenes());
    EXPECT_EQ(prefs.mRevisionSet, 2);
    // Scenes 2 and 3 lie on the first page.
    EXPECT_EQ(spec.GetPageRangeText(), MQString("1"));
    EXPECT_EQ(seen.items, (std::vector<std::string>{"MARA", "", "Pink", ""}));
    // This option is set through a static function, so it is put back on its own beside the reset
    // of the other options.
    MQPrintingPrefs::SetRunFormatAssistant(true);
    prefs.Reset();
}

// The panel's file name field completes from the home folder, but the
// folder is listed only once the field takes the focus: a print that never
// types a name does not wait for the listing.
TEST_F(ShellPanelsTest, ThePanelListsFilesOnlyOnceItsNameFieldIsFocused)
{
    // Set near the end of the hook, after its ASSERT lines. Without it a hook that stopped early
    // or never ran would go unnoticed, since nothing else is recorded for the test body.
    bool checked = false;
    MCModalStack::SetAnswerHook([&checked](QDialog& dialog) {
        auto* panel = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->findChildren<QFileSystemModel*>().isEmpty());
        QCompleter* completer = nullptr;
        // The panel can hold other completers, for instance those of its combo boxes, so the one
        // wanted is recognised by the line edit it is attached to.
        for (QCompleter* c : panel->findChildren<QCompleter*>()) {
            if (qobject_cast<QLineEdit*>(c->widget()) != nullptr)
                completer = c;
        }
        ASSERT_NE(completer, nullptr);
        EXPECT_EQ(completer->model(), nullptr);
        // The event is sent straight to the field, so the test does not depend on the offscreen
        // window becoming active and getting real focus.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(completer->widget(), &focus);
        auto* files = qobject_cast<QFileSystemModel*>(completer->model());
        ASSERT_NE(files, nullptr);
        // Comparing QDir objects instead of strings lets two spellings of the same folder count as
        // equal.
        EXPECT_EQ(QDir(files->rootPath()), QDir(QDir::homePath()));
        // Only the first focus lists it.
        QCoreApplication::sendEvent(completer->widget(), &focus);
        // The same model pointer and a single model under the panel together show that the second
        // focus neither replaced the model nor made another beside it.
        EXPECT_EQ(completer->model(), files);
        EXPECT_EQ(panel->findChildren<QFileSystemModel*>().size(), 1);
        checked = true;
        panel->done(QDialog::Rejected);
    });
    MCSPPrintDialog dialog(*document);
    dialog.SetDocumentName("Pilot");
    EXPECT_FALSE(dialog.RunDialog(spec));
    EXPECT_TRUE(checked);
}

TEST_F(ShellPanelsTest, CancelKeepsThePrintSettingsAndSavesNothing)
{
    QPrinter* printer = info.GetPrinter();
    ASSERT_NE(printer, nullptr);
    // Two copies differ both from the usual 1 and from the 5 the hook sets, so the check
    // afterwards can tell "restored" from "reset" and from "changed".
    printer->setCopyCount(2);
    // This is a copy by value taken before the panel runs, so the hook's change to landscape
    // cannot reach it.
    const QPageLayout layout = printer->pageLayout();
    MCModalStack::SetAnswerHook([](QDialog& dialog) {
        auto* panel = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(panel, nullptr);
        panel->printer()->setCopyCount(5);
        panel->printer()->setPageOrientation(QPageLayout::Landscape);
        panel->done(QDialog::Rejected);
    });
    MCSPPrintDialog dialog(*document);
    dialog.SetDocumentName("Pilot");
    EXPECT_FALSE(dialog.RunDialog(spec));
    EXPECT_EQ(printer->copyCount(), 2);
    EXPECT_TRUE(printer->pageLayout().isEquivalentTo(layout));
    EXPECT_EQ(printer->pageLayout().orientation(), layout.orientation());
    ASSERT_NE(dialog.GetAccessory(), nullptr);
    EXPECT_EQ(dialog.GetAccessory()->GetSaveCount(), 0);
    // A specification of no desktop page set-up shows no panel.
    int panels = 0;
    // The hook rejects whatever comes up, so an unexpected panel would be counted and closed
    // instead of leaving the test waiting.
    MCModalStack::SetAnswerHook([&](QDialog& d) {
        ++panels;
        d.done(QDialog::Rejected);
    });
    // A default-made specification has no MCPrintSpec behind it. RunDialog must return false for
    // it before any panel is shown, the same result as for Cancel.
    MQPrintSpec none;
    EXPECT_FALSE(dialog.RunDialog(none));
    EXPECT_EQ(panels, 0);
}

TEST_F(ShellPanelsTest, IndexCardsPrintToAPdfPageByPage)
{
    // The fixture does not install these two factories, so this test does it and deletes them
    // again at its end.
    MCPrintFactory::Install();
    MCMarrowquillCommonDialogFactory::Install();
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 1; i <= 25; ++i) {
        paragraphs.emplace_back("Scene Heading", "INT. ROOM " + std::to_string(i) + " - DAY");
        paragraphs.emplace_back("Action", "Something happens.");
    }
    FillScript(document->GetScript(), paragraphs);
    document->GetScript().UpdateSceneListNow();
    ASSERT_EQ(document->GetScript().GetSceneCount(), 25);
    struct Case {
        const char* name;
        MQCardLayout layout;
        int pages;
        const char* pageSize;
    };
    // The indexes count from 0: 1 across and 2 down make the grid of 2 by 3, six cards a page. The
    // 25 scenes then fill four pages and put one card on a fifth.
    MQCardLayout grid;
    grid.kind = 2;
    grid.acrossIndex = 1;
    grid.downIndex = 2;
    // With one card a page, 25 scenes give 25 pages. A card of 6 by 4 inches at 72 points an inch
    // is the "432 x 288 pts" that pdfinfo must report.
    MQCardLayout oneLarge;
    oneLarge.kind = 0;
    oneLarge.cardSizeIndex = 1;
    const std::vector<Case> cases = {
        {"a grid of 2 by 3", grid, 5, nullptr},
        {"one 4 by 6 card a page, landscape", oneLarge, 25, "432 x 288 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first five characters of the case's name are enough to tell the files apart: "a
        // gri.pdf" and "one 4.pdf".
        const std::filesystem::path pdf = Home().Path() / (std::string(c.name).substr(0, 5) + ".pdf");
        int panels = 0;
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            auto* panel = qobject_cast<QPrintDialog*>(&dialog);
            ASSERT_NE(panel, nullptr);
            ++panels;
            panel->printer()->setOutputFormat(QPrinter::PdfFormat);
            panel->printer()->setOutputFileName(QString::fromStdString(pdf.native()));
            panel->printer()->setPrintRange(QPrinter::AllPages);
            panel->done(QDialog::Accepted);
        });
        // Each case gets its own print info, so the paper and output file of one case do not carry
        // over into the next.
        MCPrintInfo cards;
        cards.Validate();
        MQIndexCardPrinter printer(MQPrintSpec(std::make_shared<MCPrintSpec>(cards)), document->GetScript(), {}, 0);
        printer.ApplyLayout(c.layout);
        EXPECT_TRUE(printer.Print());
        EXPECT_EQ(panels, 1);
        const std::string info = PdfInfo(pdf);
        EXPECT_EQ(PdfPages(info), c.pages) << info;
        if (c.pageSize != nullptr) {
            EXPECT_NE(info.find(c.pageSize), std::string::npos) << info;
            continue;
        }
        // Six cards a page under the job's header, the scenes in order.
        const std::string first = PdfPageText(pdf, 1);
        EXPECT_NE(first.find("Marrowquill Index Cards"), std::string::npos) << first;
        // The page break falls between scenes 6 and 7. The " - DAY" after the number makes the
        // match exact: "ROOM 1" alone would also be found in "ROOM 10".
        EXPECT_NE(first.find("INT. ROOM 6 - DAY"), std::string::npos) << first;
        EXPECT_EQ(first.find("INT. ROOM 7 - DAY"), std::string::npos) << first;
        const std::string last = PdfPageText(pdf, 5);
        EXPECT_NE(last.find("Page 5"), std::string::npos) << last;
        EXPECT_NE(last.find("INT. ROOM 25 - DAY"), std::string::npos) << last;
    }
    MCModalStack::SetAnswerHook({});
    MQCommonDialogFactory::DeleteInstance();
    MQPrintFactory::DeleteInstance();
}

// The outline: whole rows to a page under the header, every scene or only
// the selected ones in script order. A row is as high as its shown lines
// (each font's ascent + descent + leading + 2), its margins of 3 and 6
// more; the paper is sized so that ten and a half rows with title and
// action fit, and other fields give the pages their own row height gives.
TEST_F(ShellPanelsTest, TheOutlinePrintsWholeRowsAPage)
{
    MCPrintFactory::Install();
    MCMarrowquillCommonDialogFactory::Install();
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 1; i <= 25; ++i) {
        paragraphs.emplace_back("Scene Heading", "INT. ROOM " + std::to_string(i) + " - DAY");
        paragraphs.emplace_back("Action", "Something happens.");
    }
    FillScript(document->GetScript(), paragraphs);
    document->GetScript().UpdateSceneListNow();
    const int sceneCount = document->GetScript().GetSceneCount();
    ASSERT_EQ(sceneCount, 25);

    // The expected heights are computed from the fonts' own metrics and not written as numbers, so
    // the test does not depend on which fonts the machine has.
    const std::unique_ptr<MQGraphics> measuring = MQGraphics::CreateMeasuringGraphics();
    ASSERT_NE(measuring, nullptr);
    const MQFontSpec font = document->GetScript().GetElements().GetActionElement()->GetFontSpec();
    const auto line = [&](const MQFontSpec& of) {
        const MQFontMetrics metrics = measuring->GetFontMetrics(of);
        return metrics.GetAscent() + metrics.GetDescent() + metrics.GetLeading() + 2;
    };
    // The heading line is part of each row; title, summary and action add their line when shown.
    // The result is what the printer must report as its row height.
    const auto rowHeight = [&](bool title, bool summary, bool action) {
        return line(GetSceneHeadingFont(font, false)) + (title ? line(GetSceneTitleFont(font, false)) : 0) +
               (summary ? line(GetSceneSummaryFont(font, false)) : 0) +
               (action ? line(GetSceneActionFont(font)) : 0) + 3 + 3 + 6;
    };
    const std::int32_t titleAndAction = rowHeight(true, false, true);
    const std::int32_t header = measuring->GetFontMetrics(MQScenePrinter::HeaderFont()).GetHeight();
    // The spare half row keeps the count steady: ten rows fit and an eleventh does not, even if
    // converting the paper height to inches and back shifts it by a point or so.
    const std::int32_t content = header + titleAndAction * 10 + titleAndAction / 2;
    // Adds 72 points, one inch, for the margins and converts to the inches SetPaperSize takes. A
    // content height of 648 points would give a sheet of 10 inches.
    const double paperHeight = (72 + content) / 72.0;

    struct Case {
        const char* name;
        // The order here is title, summary, action, as in rowHeight, while MQOutlinePrinter takes
        // the action before the summary. All are plain bools, so a mix-up would compile without a
        // word.
        bool title, summary, action;
        std::vector<std::int32_t> selection;
        bool selectionOnly;
        // The pane's row height, which only starts the count; 0 for the
        // row's own.
        std::int32_t paneRowHeight;
        // The rows of each page; empty for every scene in order.
        std::vector<std::vector<int>> rowsOfPages;
    };
    // Selections count from 0 and the rows of a page from 1: {3, 8, 1} means scenes 4, 9 and 2,
    // printed as 2, 4, 9. The last case hands over a height that does not match its fields, and
    // the pages must still follow the row's own height.
    const Case cases[] = {
        {"title and action", true, false, true, {}, false, 0, {}},
        {"the selection, in script order", true, false, true, {3, 8, 1}, true, 0, {{2, 4, 9}}},
        {"every field", true, true, true, {}, false, 0, {}},
        {"the heading alone", false, false, false, {}, false, 0, {}},
        {"a stale pane height", false, true, false, {}, false, titleAndAction * 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t row = rowHeight(c.title, c.summary, c.action);
        std::vector<std::vector<int>> rowsOfPages = c.rowsOfPages;
        if (rowsOfPages.empty()) {
            // Integer division keeps whole rows only. With title and action ten and a half rows
            // become 10, so 25 scenes make pages of 10, 10 and 5. The loop steps by this number
            // and relies on at least one row fitting.
            const int perPage = (content - header) / row;
            for (int first = 1; first <= sceneCount; first += perPage) {
                rowsOfPages.emplace_back();
                for (int scene = first; scene < first + perPage && scene <= sceneCount; ++scene)
                    rowsOfPages.back().push_back(scene);
            }
        }
        const int pages = static_cast<int>(rowsOfPages.size());
        const std::filesystem::path pdf = Home().Path() / (std::string(c.name) + ".pdf");
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            auto* panel = qobject_cast<QPrintDialog*>(&dialog);
            ASSERT_NE(panel, nullptr);
            panel->printer()->setOutputFormat(QPrinter::PdfFormat);
            panel->printer()->setOutputFileName(QString::fromStdString(pdf.native()));
            panel->printer()->setPrintRange(QPrinter::AllPages);
            panel->done(QDialog::Accepted);
        });
        MCPrintInfo rows;
        rows.Validate();
        MQPrintSpec outline(std::make_shared<MCPrintSpec>(rows));
        // The height worked out above is set before the printer is built from this specification,
        // since the expected page breaks hold for that sheet alone.
        outline.SetPaperSize(8.5, paperHeight);
        // The pane's order: title, action, summary.
        MQOutlinePrinter printer(outline, MQString("Pilot"), document->GetScript(), c.selection, c.title, c.action,
                                 c.summary, c.paneRowHeight != 0 ? c.paneRowHeight : row);
        printer.SetPrintingSelectionOnly(c.selectionOnly);
        EXPECT_TRUE(printer.Print());
        // Checked after printing: also where the pane's height was three times a title and action
        // row, the printer must have settled on the height of the fields shown.
        EXPECT_EQ(printer.GetRowHeight(), row);
        const std::string info = PdfInfo(pdf);
        // Stops the test on a wrong count, because the loop below reads the text of each expected
        // page.
        ASSERT_EQ(PdfPages(info), pages) << info;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const std::string text = PdfPageText(pdf, page);
            EXPECT_NE(text.find("Pilot"), std::string::npos) << text;
            EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << text;
            // The scenes of the page in order, and no other.
            std::size_t at = 0;
            const std::vector<int>& expected = rowsOfPages[static_cast<std::size_t>(page - 1)];
            for (const int scene : expected) {
                // Each search starts behind the previous match, so a scene that is present but out
                // of order is not found. If scene 4 stood before scene 2, the search for 4 would
                // fail.
                const std::size_t found = text.find("INT. ROOM " + std::to_string(scene) + " - DAY", at);
                ASSERT_NE(found, std::string::npos) << scene << "\n" << text;
                at = found + 1;
            }
            int shown = 0;
            // Counts the headings on the page whatever their number. The search above proves that
            // the expected scenes are there, and this count that no further one is.
            for (std::size_t f = text.find("INT. ROOM "); f != std::string::npos; f = text.find("INT. ROOM ", f + 1))
                ++shown;
            EXPECT_EQ(shown, static_cast<int>(expected.size())) << text;
        }
    }
    MCModalStack::SetAnswerHook({});
    MQCommonDialogFactory::DeleteInstance();
    MQPrintFactory::DeleteInstance();
}

// A document's platform half with a title and the test's print settings.
class TitledPlatform : public MQNullPlatformDocument {
public:
    // The specification is a public member, so a test can set a page range on it and see later
    // whether a dialog put it back.
    explicit TitledPlatform(MQPrintSpec settings) : spec(std::move(settings)) {}
    // The title carries an extension, which lets the tests tell the full title "Pilot.mqx" from
    // the one without extension, "Pilot", that the export names start with.
    MQString GetTitle() override { return MQString("Pilot.mqx"); }
    MQPrintSpec GetPrintSpec() override { return spec; }
    MQPrintSpec spec;
};

// The save-as dialog of the common dialog factory: a filter per format of
// the document, the name following the chosen filter, the title when no
// name is given, and a name with a colon refused while the panel stays.
TEST_F(ShellPanelsTest, TheSaveAsDialogOffersTheDocumentsFormats)
{
    // Installed again to get hold of the factory object, whose list of alerts records the messages
    // shown.
    MQTestDialogFactory& alerts = MQTestDialogFactory::Install();
    MCMarrowquillCommonDialogFactory::Install();
    InstallFormats();
    // Declared before the two documents, so it is destroyed after them; both keep a pointer to it.
    TitledPlatform platform(spec);
    MQSPDocument script(&platform);
    MQRTDocument text(&platform);
    struct Case {
        const char* name;
        MQDocument* document;
        int filters;
    };
    const Case cases[] = {{"a script", &script, 9}, {"a text", &text, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Seen {
            int filters = 0;
            std::string first;
            std::string afterSecondFilter;
            std::string secondExtension;
            std::string firstExtension;
            bool stayedOpen = false;
        } seen;
        // Emptied for each case, so the single alert expected below belongs to this case's panel.
        alerts.alerts.clear();
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            auto* panel = dynamic_cast<MCSavePanel*>(&dialog);
            ASSERT_NE(panel, nullptr);
            auto* field = panel->findChild<QLineEdit*>("fileNameEdit");
            auto* types = panel->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_TRUE(field && types);
            seen.filters = static_cast<int>(panel->nameFilters().size());
            seen.first = field->text().toStdString();
            types->setCurrentIndex(1);
            // Changing the index from code does not make QComboBox emit activated, which it keeps
            // for a user's choice, so the signal is emitted by hand.
            Q_EMIT types->activated(1);
            seen.afterSecondFilter = field->text().toStdString();
            // "<name> (*.<ext>)"
            const QString second = panel->nameFilters().value(1);
            // Cuts the extension out of the filter: from "PDF (*.pdf)" the part after the last dot
            // is "pdf)", and dropping the last character leaves "pdf".
            seen.secondExtension = second.mid(second.lastIndexOf('.') + 1).chopped(1).toStdString();
            seen.firstExtension = panel->defaultSuffix().isEmpty() ? "" : "set";
            field->setText("bad:name");
            // QFileDialog declares accept as protected, while it is public in QDialog. Calling it
            // through the base pointer is allowed and, being virtual, still reaches the panel's
            // own version.
            static_cast<QDialog*>(panel)->accept();
            seen.stayedOpen = panel->result() != QDialog::Accepted && panel->isVisible();
            // The refused name has left the panel open, so it has to be closed here; that is why
            // RunExportDialog is expected to return false.
            panel->reject();
        });
        EXPECT_FALSE(c.document->RunExportDialog());
        EXPECT_EQ(seen.filters, c.filters);
        const std::string title = c.document->GetTitle(MQDocument::kTitleWithoutExtension).str();
        // Searching backwards from position 0 can match at the start alone, so this tests that the
        // name begins with the title and a dot.
        EXPECT_EQ(seen.first.rfind(title + ".", 0), 0u) << seen.first;
        EXPECT_EQ(seen.afterSecondFilter, title + "." + seen.secondExtension);
        EXPECT_TRUE(seen.stayedOpen);
        ASSERT_EQ(alerts.alerts.size(), 1u);
        EXPECT_EQ(alerts.alerts[0].message, MCSavePanel::kColonMessage);
    }
    // Save As gives no name: the field shows the title. While the panel
    // runs the printing options are neutral, afterwards as they were.
    MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    // The values are set away from neutral so that both steps can be seen: cleared while the panel
    // runs, and back again after it was cancelled.
    prefs.mPrintBackwards = true;
    prefs.SetCharacterSides("MARA");
    platform.spec.SetPageRangeText(MQString("3"));
    std::string first;
    bool neutral = false;
    MCModalStack::SetAnswerHook([&](QDialog& dialog) {
        first = dynamic_cast<QFileDialog&>(dialog).findChild<QLineEdit*>("fileNameEdit")->text().toStdString();
        neutral = !prefs.mPrintBackwards && prefs.GetCharacterSides().empty()
                  && platform.spec.GetPageRangeText().empty();
        dialog.reject();
    });
    EXPECT_FALSE(script.RunSaveAs());
    EXPECT_EQ(first, "Pilot.mqx");
    EXPECT_TRUE(neutral);
    EXPECT_TRUE(prefs.mPrintBackwards);
    EXPECT_EQ(prefs.GetCharacterSides(), "MARA");
    EXPECT_EQ(platform.spec.GetPageRangeText(), MQString("3"));
    prefs.Reset();
    platform.spec.SetPageRangeText(MQString());
    MCModalStack::SetAnswerHook({});
    MQCommonDialogFactory::DeleteInstance();
}

// Save as PDF: only PDF offered, the title page box as last left, the
// options neutral while it runs and as they were afterwards.
TEST_F(ShellPanelsTest, SaveAsPDFKeepsTheTitlePageChoiceAndIgnoresThePrintOptions)
{
    MCPrintFactory::Install();
    MCMarrowquillCommonDialogFactory::Install();
    MCSaveAsPDFDialogImpFactory::Install();
    MCPDFFactory::Install();
    InstallFormats();
    TitledPlatform platform(spec);
    MQSPDocument script(&platform);
    std::vector<std::pair<std::string, std::string>> paragraphs;
    // Four scenes of 30 action lines each make a script longer than one page, which the check for
    // at least 2 pages needs. With a single page, a leftover page range could go unnoticed.
    for (int i = 1; i <= 4; ++i) {
        paragraphs.emplace_back("Scene Heading", "INT. ROOM " + std::to_string(i) + " - DAY");
        for (int line = 0; line < 30; ++line)
            paragraphs.emplace_back("Action", "Line " + std::to_string(line) + " of scene " + std::to_string(i) + ".");
    }
    FillScript(script.GetScript(), paragraphs);
    script.GetScript().UpdateSceneListNow();
    MQPrintingPrefs& prefs = MQPrintingPrefs::Instance();
    SetIncludeTitlePageInPDF(true);

    struct Case {
        const char* name;
        bool tick;
        bool setOptions;
    };
    const Case cases[] = {{"with the title page", true, false},
                          {"without it", false, false},
                          {"after printing backwards, one character's sides, page 2", false, true}};
    // Page counts and first pages are gathered over the cases, because the final checks compare
    // the three files with each other.
    std::vector<int> pages;
    std::vector<std::string> firstPages;
    // Holds how the box was left last. It starts as true to match the setting made above, so the
    // box must be found ticked, ticked and then clear in the three cases.
    bool lastTick = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setOptions) {
            prefs.mPrintBackwards = true;
            prefs.SetCharacterSides("BOB");
            prefs.mTopOfPage = true;
            // The range is set through one call of GetPrintSpec and read back through another at
            // the end of the case, so both calls must reach the same settings.
            script.GetPrintSpec().SetPageRangeText(MQString("2"));
        }
        // The number of results so far names the file: pdf-0, pdf-1, pdf-2.
        const std::filesystem::path pdf = Home().Path() / ("pdf-" + std::to_string(pages.size()) + ".pdf");
        std::vector<std::string> filters;
        bool boxWas = false;
        MCModalStack::SetAnswerHook([&](QDialog& dialog) {
            // Here the save panel is a child of the dialog that is shown, next to the title page
            // box; in the save-as test the dialog is the panel itself.
            auto* panel = dialog.findChild<MCSavePanel*>();
            auto* box = dialog.findChild<QCheckBox*>("includeTitlePage");
            ASSERT_TRUE(panel && box);
            for (const QString& f : panel->nameFilters())
                filters.push_back(f.toStdString());
            // Read before the box is set for this case, since it must show the choice of the case
            // before.
            boxWas = box->isChecked();
            box->setChecked(c.tick);
            // While the panel runs the options are neutral.
            EXPECT_FALSE(prefs.mPrintBackwards);
            EXPECT_EQ(prefs.GetCharacterSides(), "");
            panel->selectFile(QString::fromStdString(pdf.native()));
            static_cast<QDialog*>(panel)->accept();
        });
        EXPECT_TRUE(script.SaveAsPDF());
        EXPECT_EQ(filters, std::vector<std::string>{"PDF (*.pdf)"});
        EXPECT_EQ(boxWas, lastTick) << "the box as it was left";
        lastTick = c.tick;
        EXPECT_EQ(GetIncludeTitlePageInPDF(), c.tick);
        pages.push_back(PdfPages(PdfInfo(pdf)));
        firstPages.push_back(PdfPageText(pdf, 1));
        if (c.setOptions) {
            EXPECT_TRUE(prefs.mPrintBackwards);
            EXPECT_EQ(prefs.GetCharacterSides(), "BOB");
            EXPECT_TRUE(prefs.mTopOfPage);
            EXPECT_EQ(script.GetPrintSpec().GetPageRangeText(), MQString("2"));
        }
    }
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_GE(pages[1], 2);
    EXPECT_EQ(pages[0], pages[1] + 1) << "the title page comes first";
    EXPECT_EQ(pages[2], pages[1]) << "every page, whatever was printed last";
    // Without the title page the first page is the script's first.
    EXPECT_NE(firstPages[1].find("INT. ROOM 1 - DAY"), std::string::npos) << firstPages[1];
    // With the title page in front, the first scene's heading must not be on page 1.
    EXPECT_EQ(firstPages[0].find("INT. ROOM 1 - DAY"), std::string::npos) << firstPages[0];
    // The third file was made with backward printing, one character's sides and page 2 set. The
    // same first page as the plain file shows that none of these reached it.
    EXPECT_EQ(firstPages[2], firstPages[1]);
    prefs.Reset();
    script.GetPrintSpec().SetPageRangeText(MQString());
    MCModalStack::SetAnswerHook({});
    MQSaveAsPDFDialogImpFactory::DeleteInstance();
    MQPDFFactory::DeleteInstance();
    MQCommonDialogFactory::DeleteInstance();
    MQPrintFactory::DeleteInstance();
}

TEST_F(ShellPanelsTest, TheScriptNoteWindowAvoidsTheVisibleFindWindow)
{
    std::unique_ptr<MCScriptNoteWindow> note = MCScriptNoteWindowFactory().NewMacScriptNoteWindow();
    ASSERT_NE(note, nullptr);
    MCFindDialog find;
    // The shared pointer refers to a local object, so it is set back to null before the test ends
    // and the find window is destroyed.
    MQFindDialog::SetShared(&find);
    find.Show(MQFindDialog::kShowFind);
    const QRect frame = find.GetFrame();
    // One rectangle starts 5 units inside the find window's corner and overlaps it; the other
    // starts 50 beyond its right and bottom edges and cannot touch it.
    const MQRect over(frame.x() + 5, frame.y() + 5, 40, 40);
    const MQRect away(frame.right() + 50, frame.bottom() + 50, 40, 40);
    EXPECT_TRUE(note->IsFrameObscured(over));
    EXPECT_FALSE(note->IsFrameObscured(away));
    find.Hide();
    // The same rectangle as before, now with the window hidden: what counts is whether the find
    // window is visible, not just where its frame lies.
    EXPECT_FALSE(note->IsFrameObscured(over));
    MQFindDialog::SetShared(nullptr);
}

} // namespace
