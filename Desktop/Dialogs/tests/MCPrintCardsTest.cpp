// The print cards sheet: printing at once, the layouts' controls, the
// adjustment window and its answer, which belongs to its own sheet only,
// and the cards as they come out of the printer in a PDF.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCPrintCardsDialog.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCPrintFactory.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSpec.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQPrintFactory.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Common/ScriptDocuments/MQIndexCardPrinter.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

namespace dialogstest {
namespace {

// Opens the print cards sheet over a plain window on a script of seven scenes, and drives it
// through its controls or through scripted dialog answers. SetUp installs the print and common
// dialog factories and a maker that builds print specifications from the fixture's own record;
// TearDown takes these down again, as they are global state. A sheet stays open after Open
// returns, so tests work on the returned pointer, close the sheet by a button and call Settle to
// let the closing finish.
class PrintCardsTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        MCPrintFactory::Install();
        MCMarrowquillCommonDialogFactory::Install();
        std::vector<std::pair<std::string, std::string>> paragraphs;
        // Seven scenes make seven cards, which is the page count the PDF test expects with one
        // card a page.
        for (int i = 1; i <= 7; ++i) {
            paragraphs.emplace_back("Scene Heading", "INT. ROOM " + std::to_string(i) + " - DAY");
            paragraphs.emplace_back("Action", "Something happens.");
        }
        Script(paragraphs);
        // Brings the scene list in line with the text just written, before a test opens a sheet on
        // the script.
        core->GetScript().UpdateSceneListNow();
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        // The specification keeps the record: it lives as long as the test.
        cards = std::make_unique<MCPrintInfo>();
        cards->Validate();
        // The maker captures this fixture, so it must not be called after the test; TearDown
        // replaces it with an empty one first of all.
        MCPrintCardsDialog::SetPrintSpecMaker([this] { return MQPrintSpec(std::make_shared<MCPrintSpec>(*cards)); });
    }
    void TearDown() override
    {
        MCPrintCardsDialog::SetPrintSpecMaker({});
        // Pending work of closing sheets runs while their parent window and the factories still
        // exist; both go only after this.
        Settle();
        window.reset();
        MQCommonDialogFactory::DeleteInstance();
        MQPrintFactory::DeleteInstance();
        DialogsTest::TearDown();
    }
    MCPrintCardsDialog* Open() { return MCPrintCardsDialog::Open(window.get(), core->GetScript(), {}, 0); }
    // The print panel's answer: into the PDF.
    static ScopedDialogAnswers::Answer ToPdf(const std::filesystem::path& pdf)
    {
        // The path is captured by value, because the answer is called long after the parameter has
        // gone.
        return [pdf](QDialog& dialog) {
            auto* panel = qobject_cast<QPrintDialog*>(&dialog);
            ASSERT_NE(panel, nullptr);
            panel->printer()->setOutputFormat(QPrinter::PdfFormat);
            panel->printer()->setOutputFileName(QString::fromStdString(pdf.native()));
            panel->printer()->setPrintRange(QPrinter::AllPages);
            panel->done(QDialog::Accepted);
        };
    }
    // Reads the page count and paper size with the pdfinfo tool. A tool that cannot start, takes
    // over 20 seconds or exits with an error gives an empty string, so the searches in the caller
    // then fail.
    static std::string PdfInfoOf(const std::filesystem::path& pdf)
    {
        QProcess tool;
        tool.start("pdfinfo", {QString::fromStdString(pdf.native())});
        if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
            return std::string();
        return tool.readAllStandardOutput().toStdString();
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<MCPrintInfo> cards;
};

TEST_F(PrintCardsTest, PrintingAtOncePrintsOneThreeByFiveCardAPageUnadjusted)
{
    const std::filesystem::path folder = std::filesystem::path(MQ_BINARY_DIR) / "artifacts";
    std::filesystem::create_directories(folder);
    const std::filesystem::path pdf = folder / "print-cards.pdf";
    // A PDF left by an earlier run could otherwise satisfy the checks below even if nothing was
    // printed.
    std::filesystem::remove(pdf);
    // Declared outside the block so that it can be checked after the sheet has closed.
    MQCardLayout printed;
    {
        // Two answers, used in order: the first presses OK on the sheet, the second sends the
        // print panel that follows into the PDF.
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
                                         auto* sheet = dynamic_cast<MCPrintCardsDialogController*>(&dialog);
                                         ASSERT_NE(sheet, nullptr);
                                         EXPECT_EQ(sheet->cardSize()->currentIndex(), 0);
                                         sheet->okButton()->click();
                                     },
                                     ToPdf(pdf)});
        MCPrintCardsDialog* dialog = Open();
        // The layout is copied before Settle, since the sheet is answered and closed there and the
        // pointer should not be used afterwards.
        printed = dialog->GetCardLayout();
        Settle();
        EXPECT_EQ(answers.GetSeen(), 2);
    }
    EXPECT_EQ(printed.kind, 0);
    EXPECT_EQ(printed.horizontalAdjustment, 0.0);
    EXPECT_EQ(printed.verticalAdjustment, 0.0);
    const std::string info = PdfInfoOf(pdf);
    EXPECT_NE(info.find("Pages:           7"), std::string::npos) << info;
    // At 72 points an inch, 5 inches are 360 points and 3 inches are 216.
    EXPECT_NE(info.find("360 x 216 pts"), std::string::npos) << "a 3 by 5 card, landscape: " << info;
    EXPECT_EQ(MCModalStack::GetDepth(), 0) << "the sheet closed";
}

TEST_F(PrintCardsTest, EachLayoutEnablesItsControls)
{
    MCPrintCardsDialog* dialog = Open();
    MCPrintCardsDialogController& sheet = *dialog->controller();
    EXPECT_TRUE(sheet.layoutButton(0)->isChecked());
    EXPECT_EQ(sheet.cardsAcrossPopUp()->currentText(), QStringLiteral("3"));
    EXPECT_EQ(sheet.cardsDownPopUp()->currentText(), QStringLiteral("5"));
    struct Case {
        int tag;
        bool cardSize;
        bool grid;
    };
    // Layout 2 comes first because 0 is already chosen when the sheet opens, and it comes again at
    // the end to show that the grid controls are enabled anew after being disabled. Layout 0
    // enables the card size only, and layout 1 neither group.
    for (const Case& c : {Case{2, false, true}, Case{0, true, false}, Case{1, false, false}, Case{2, false, true}}) {
        sheet.layoutButton(c.tag)->click();
        EXPECT_EQ(dialog->GetLayoutChoice(), c.tag);
        EXPECT_EQ(sheet.cardSize()->isEnabled(), c.cardSize) << c.tag;
        for (QWidget* control : std::initializer_list<QWidget*>{sheet.cardsAcrossPopUp(), sheet.cardsDownPopUp(),
                                                               sheet.frameCardCheck(), sheet.paintGreyBackGround()})
            EXPECT_EQ(control->isEnabled(), c.grid) << c.tag << " " << control->objectName().toStdString();
    }
    // The loop ended on layout 2; the numbers across and down are still those the sheet opened
    // with, in spite of the switching.
    EXPECT_EQ(dialog->GetCardsAcross(), 3);
    EXPECT_EQ(dialog->GetCardsDown(), 5);
    EXPECT_FALSE(dialog->IsRegularPaperLayout());
    sheet.layoutButton(1)->click();
    EXPECT_TRUE(dialog->IsRegularPaperLayout());
    sheet.cancelButton()->click();
    Settle();
    EXPECT_EQ(MCModalStack::GetDepth(), 0);
}

TEST_F(PrintCardsTest, TheAdjustmentWindowShowsTwoDecimalsAndCancelKeepsTheOldValues)
{
    MCPrintCardsDialog* dialog = Open();
    {
        ScopedDialogAnswers answers({[](QDialog& d) {
            // A cast to a reference throws when some other dialog turns up, so a wrong window
            // cannot go unnoticed.
            auto& adjust = dynamic_cast<MCPrintCardsAdjustmentDialog&>(d);
            EXPECT_EQ(adjust.horizonatlText()->text(), QStringLiteral("0.00"));
            adjust.horizontalAdjustment()->setValue(0.25);
            adjust.verticalAdjustment()->setValue(-0.1);
            EXPECT_EQ(adjust.horizonatlText()->text(), QStringLiteral("0.25"));
            EXPECT_EQ(adjust.verticalText()->text(), QStringLiteral("-0.10"));
            adjust.ok();
        }});
        dialog->controller()->printerAdjustment()->click();
        EXPECT_EQ(answers.GetSeen(), 1);
    }
    EXPECT_DOUBLE_EQ(dialog->GetHorizontalAdjustment(), 0.25);
    EXPECT_DOUBLE_EQ(dialog->GetVerticalAdjustment(), -0.1);
    {
        ScopedDialogAnswers answers({[](QDialog& d) {
            auto& adjust = dynamic_cast<MCPrintCardsAdjustmentDialog&>(d);
            EXPECT_EQ(adjust.verticalText()->text(), QStringLiteral("-0.10")) << "opens on the values kept";
            // This value is given up by cancel(), so the sheet must still report the 0.25 stored
            // by the first round.
            adjust.horizontalAdjustment()->setValue(1.5);
            adjust.cancel();
        }});
        dialog->controller()->printerAdjustment()->click();
    }
    EXPECT_DOUBLE_EQ(dialog->GetHorizontalAdjustment(), 0.25);
    // The printer shifts every card by the inches times 72, rounded: 18 and -7.
    const MQCardLayout layout = dialog->GetCardLayout();
    // Comparing an adjusted area with a plain one on the same page leaves just the shift: 0.25
    // times 72 is 18, and -0.1 times 72 is -7.2, which rounds to -7.
    const MQRect page(36, 36, 540, 720);
    const MQRect plain = MQIndexCardPrinter::ThreePerPageArea(page, 0.0, 0.0);
    const MQRect moved =
        MQIndexCardPrinter::ThreePerPageArea(page, layout.horizontalAdjustment, layout.verticalAdjustment);
    EXPECT_EQ(moved.origin.x - plain.origin.x, 18);
    EXPECT_EQ(moved.origin.y - plain.origin.y, -7);
    // A card's rectangle is worked out from the area, so it must move by the same amount as the
    // area does.
    EXPECT_EQ(MQIndexCardPrinter::CardRect(moved, 1, 3, 2).origin.y - MQIndexCardPrinter::CardRect(plain, 1, 3, 2).origin.y,
              -7);
    dialog->controller()->cancelButton()->click();
}

// Two sheets open at once: the adjustment window of one changes that one's
// adjustments only.
TEST_F(PrintCardsTest, AnAdjustmentReachesOnlyItsOwnSheet)
{
    // A second parent window, so that both sheets can be up together over the same script.
    QWidget second;
    MCPrintCardsDialog* first = Open();
    MCPrintCardsDialog* other = MCPrintCardsDialog::Open(&second, core->GetScript(), {}, 0);
    {
        ScopedDialogAnswers answers({[](QDialog& d) {
            auto& adjust = dynamic_cast<MCPrintCardsAdjustmentDialog&>(d);
            adjust.horizontalAdjustment()->setValue(0.5);
            adjust.verticalAdjustment()->setValue(0.2);
            adjust.ok();
        }});
        first->controller()->printerAdjustment()->click();
    }
    // Both directions were changed in the first sheet, while the other must keep its zeros, which
    // would fail if the adjustment were shared between sheets.
    EXPECT_DOUBLE_EQ(first->GetHorizontalAdjustment(), 0.5);
    EXPECT_DOUBLE_EQ(other->GetHorizontalAdjustment(), 0.0);
    EXPECT_DOUBLE_EQ(other->GetVerticalAdjustment(), 0.0);
    first->controller()->cancelButton()->click();
    other->controller()->cancelButton()->click();
    // Needed here and not just in TearDown: the second window is a local that is destroyed when
    // the test body ends, so its sheet has to finish closing before that.
    Settle();
}

} // namespace
} // namespace dialogstest
