// The print preview: its layout on the screen, two facing pages with the
// blank one past the end, the fitting of a page, page typing and keys, the
// script's print preparation kept for the preview's life and ended when it
// closes or prints, and a picture of it for the eye.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCPrintPreviewDialog.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "Desktop/Framework/tests/MCNoticeRecorder.h"

#include "Common/Dialogs/MQPrintPreview.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <filesystem>

namespace dialogstest {
namespace {

class PrintPreviewTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        notices = &MCNoticeRecorder::Install();
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(usage));
    }
    void TearDown() override
    {
        MQUsageEventSender::DeleteInstance();
        DialogsTest::TearDown();
    }
    // A script of about the pages asked: a scene a page.
    void LongScript(int pages)
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int page = 0; page < pages; ++page) {
            paragraphs.emplace_back("Scene Heading", "INT. HALL " + std::to_string(page + 1) + " - DAY");
            for (int line = 0; line < 10; ++line)
                paragraphs.emplace_back("Action", "Rain falls on the long hall while the clock ticks over the door "
                                                  "and nobody moves to stop it.");
        }
        Script(paragraphs);
    }
    std::unique_ptr<MCPrintPreviewDialogWindowController> Open(std::function<bool()> print = {})
    {
        auto preview = std::make_unique<MCPrintPreviewDialogWindowController>(*core, QStringLiteral("Preview"),
                                                                               std::move(print));
        preview->resize(1290, 900);
        preview->show();
        return preview;
    }
    const MQScriptNoteMgr& Notes() { return Text().GetScriptNoteMgr(); }

    MCNoticeRecorder* notices = nullptr;
    std::vector<std::string> usage;
};

TEST_F(PrintPreviewTest, PagesFitWithFivePointsOfGreyOrKeepTheirSizeCentred)
{
    struct Case {
        MQRect area;
        MQRect page;
    };
    const Case cases[] = {
        // Letter paper in a short area: the height is the tighter side.
        {MQRect(0, 0, 600, 400), MQRect((600 - 301) / 2, 5, 301, 390)},
        // In a narrow one the width is.
        {MQRect(100, 0, 300, 2000), MQRect(105, (2000 - 373) / 2, 290, 375)},
        // Room enough: natural size, centred.
        {MQRect(0, 0, 1000, 1000), MQRect(194, 104, 612, 792)},
    };
    for (const Case& c : cases) {
        const MQRect page = FitPreviewPage(612, 792, c.area);
        EXPECT_EQ(page.size.width, c.page.size.width) << c.area.size.width << "x" << c.area.size.height;
        EXPECT_EQ(page.size.height, c.page.size.height) << c.area.size.width << "x" << c.area.size.height;
        EXPECT_EQ(page.origin.x, c.area.origin.x + (c.area.size.width - page.size.width) / 2);
        EXPECT_EQ(page.origin.y, c.area.origin.y + (c.area.size.height - page.size.height) / 2);
    }
    // The holes: a quarter inch across and in from the left, an inch from
    // the top and the bottom, and one centred.
    const auto holes = PreviewPaperHoles(612, 792);
    EXPECT_EQ(holes[0].origin.x, 18);
    EXPECT_EQ(holes[0].origin.y, 72);
    EXPECT_EQ(holes[1].origin.y + 9, 396);
    EXPECT_EQ(holes[2].origin.y + holes[2].size.height, 792 - 72);
    EXPECT_EQ(holes[0].size.width, 18);
}

TEST_F(PrintPreviewTest, OnePageShowsItsPageAndABlankOneWithHolesBesideIt)
{
    Script({{"Scene Heading", "INT. HALL - DAY"}, {"Action", "Rain falls."}});
    auto preview = Open();
    EXPECT_EQ(preview->view()->width(), 1290 - 90);
    EXPECT_EQ(preview->view()->height(), 900);
    ASSERT_EQ(preview->model().GetPageCount(), 1);
    EXPECT_TRUE(preview->model().IsTwoPageMode());
    EXPECT_TRUE(preview->singlePageView()->isChecked());
    EXPECT_EQ(preview->slider()->maximum(), 0);

    const QImage printed = preview->view()->PagePicture(0);
    const QImage blank = preview->view()->PagePicture(1);
    // The paper of the machine's printer: US Letter or A4.
    const int width = blank.width();
    const int height = blank.height();
    ASSERT_TRUE(blank.size() == QSize(612, 792) || blank.size() == QSize(595, 842)) << width << "x" << height;
    ASSERT_EQ(printed.size(), blank.size());
    int inkPrinted = 0;
    int inkBlank = 0;
    for (int y = 0; y < height; y += 2)
        for (int x = 60; x < width; x += 2) {
            inkPrinted += printed.pixelColor(x, y).red() < 100;
            inkBlank += blank.pixelColor(x, y).red() < 250;
        }
    EXPECT_GT(inkPrinted, 20) << "the scene heading";
    EXPECT_EQ(inkBlank, 0) << "nothing but the holes on the page past the end";
    for (int y : {72 + 9, height / 2, height - 72 - 9}) {
        const QColor hole = blank.pixelColor(18 + 9, y);
        EXPECT_LT(hole.red(), 200) << "a hole at " << y;
        EXPECT_EQ(hole.red(), hole.blue()) << "grey";
    }
    EXPECT_EQ(blank.pixelColor(18 + 9, 72 - 4).red(), 255) << "above the top hole";
}

TEST_F(PrintPreviewTest, TheSelectionsPageComesFirstAndTheKeysMoveThroughThePages)
{
    LongScript(12);
    const std::int32_t pages = Text().CountPages(true);
    ASSERT_GT(pages, 4);
    const std::int32_t last = Text().GetTextLength() - 1;
    Text().SetSelection(MQRangeSpec(last, last), 0);
    auto preview = Open();
    EXPECT_EQ(preview->model().GetCurrentPage(), pages - 1);
    EXPECT_EQ(preview->slider()->maximum(), pages - 1);

    QTest::keyClick(preview->textField(), Qt::Key_Home);
    EXPECT_EQ(preview->model().GetCurrentPage(), 0);
    EXPECT_EQ(preview->textField()->text(), QStringLiteral("1"));
    QTest::keyClick(preview->textField(), Qt::Key_Down);
    QTest::keyClick(preview->textField(), Qt::Key_PageDown);
    EXPECT_EQ(preview->model().GetCurrentPage(), 2);
    QTest::keyClick(preview->textField(), Qt::Key_Up);
    EXPECT_EQ(preview->slider()->value(), 1);
    QTest::keyClick(preview->textField(), Qt::Key_End);
    EXPECT_EQ(preview->model().GetCurrentPage(), pages - 1);
    EXPECT_EQ(preview->textField()->text(), QString::number(pages)) << "the page count";

    // Typing: a page that exists goes there, one that does not beeps.
    preview->textField()->setText(QStringLiteral("3"));
    preview->textFieldTextChanged();
    EXPECT_EQ(preview->model().GetCurrentPage(), 2);
    EXPECT_EQ(preview->slider()->value(), 2);
    notices->Clear();
    for (const char* label : {"999", "3x", "none"}) {
        preview->textField()->setText(QString::fromLatin1(label));
        preview->textFieldTextChanged();
        EXPECT_EQ(preview->model().GetCurrentPage(), 2) << label;
    }
    EXPECT_EQ(notices->beeps, 3);
    preview->textField()->clear();
    preview->textFieldTextChanged();
    EXPECT_EQ(notices->beeps, 3) << "an empty field does nothing";

    preview->singlePageView()->setChecked(false);
    EXPECT_FALSE(preview->model().IsTwoPageMode());
}

TEST_F(PrintPreviewTest, ASlidersStepPaintsTwoPagesAndNoMore)
{
    LongScript(6);
    auto preview = Open();
    preview->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    preview->view()->repaint();
    const int before = preview->view()->GetPagesPainted();
    preview->slider()->setValue(3);
    preview->view()->repaint();
    EXPECT_EQ(preview->view()->GetPagesPainted() - before, 2);
    EXPECT_EQ(preview->textField()->text(), QStringLiteral("4"));
}

// The script hides its ScriptNotes and omitted scenes while the preview is
// up, and gets them back once it closes: through Close, through the
// window's own closing, and through Print.
TEST_F(PrintPreviewTest, ThePrintPreparationEndsWhenThePreviewClosesOrPrints)
{
    ASSERT_FALSE(Notes().GetScriptNotesHidden());
    ASSERT_FALSE(Notes().GetOmittedScenesHidden());
    Text().SetPageLayout(false);
    {
        auto preview = Open();
        EXPECT_TRUE(Notes().GetScriptNotesHidden());
        EXPECT_TRUE(Notes().GetOmittedScenesHidden());
        EXPECT_TRUE(core->IsPreparedForPrinting());
        EXPECT_TRUE(Text().IsPageView()) << "switched into page view";
        EXPECT_FALSE(preview->model().GetSource().WasInPageView());
        EXPECT_EQ(std::count(usage.begin(), usage.end(), "Print Preview"), 1);
        preview->close();
        EXPECT_FALSE(Notes().GetScriptNotesHidden());
        EXPECT_FALSE(Notes().GetOmittedScenesHidden());
        EXPECT_FALSE(core->IsPreparedForPrinting());
    }
    int printed = 0;
    bool hiddenWhilePrinting = true;
    {
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto* preview = dynamic_cast<MCPrintPreviewDialogWindowController*>(&dialog);
            ASSERT_NE(preview, nullptr);
            EXPECT_TRUE(Notes().GetScriptNotesHidden());
            preview->print();
        }});
        RunPrintPreviewDialog(*core, QStringLiteral("Preview"), [&] {
            ++printed;
            hiddenWhilePrinting = Notes().GetScriptNotesHidden();
            return true;
        });
        EXPECT_EQ(answers.GetSeen(), 1);
    }
    EXPECT_EQ(printed, 1) << "Print prints";
    EXPECT_FALSE(hiddenWhilePrinting) << "the job prints the user's settings";
    EXPECT_FALSE(Notes().GetScriptNotesHidden());
    EXPECT_FALSE(core->IsPreparedForPrinting());
    {
        // A preview that simply goes away (Escape, the window's close box).
        auto preview = Open();
        preview->reject();
        EXPECT_FALSE(Notes().GetOmittedScenesHidden());
    }
    // A writer who hid the notes keeps them hidden afterwards.
    core->SetScriptNotesHidden(true);
    {
        auto preview = Open();
        preview->close();
    }
    EXPECT_TRUE(Notes().GetScriptNotesHidden());
}

TEST_F(PrintPreviewTest, APictureOfThePreviewForTheEye)
{
    LongScript(3);
    auto preview = Open();
    preview->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    preview->slider()->setValue(0);
    const QImage picture = preview->grab().toImage();
    const std::filesystem::path folder = std::filesystem::path(MQ_BINARY_DIR) / "artifacts";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(picture.save(QString::fromStdString((folder / "print-preview.png").string())));
    // Grey backdrop at the view's corner, white paper in each half.
    EXPECT_NE(picture.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(300, 90), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(900, 90).red(), 255);
}

} // namespace
} // namespace dialogstest
