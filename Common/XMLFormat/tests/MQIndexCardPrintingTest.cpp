// Index-card printing: the layouts' arithmetic, the items of each page and
// the print cards dialog's run of the printer.
#include "Common/ScriptDocuments/MQIndexCardPrinter.h"
#include "Common/XMLFormat/MQPrintCardsDialog.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQNullPrintSpecImp.h"
#include "Common/Framework/MQPrintDialog.h"
#include "Common/Framework/MQSaveAsDialog.h"

#include "TelaText/Engine/Records/TeGlobals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records what a layout asks of the paper.
class PaperRecorder : public MQNullPrintSpecImp {
public:
    void SetLandscape() override { log += "landscape;"; }
    void SetPaperSize(double width, double height) override
    {
        // to_string prints six decimals, so a 3 by 5 card is logged as 3.000000x5.000000, the form
        // the layout cases compare with.
        log += std::to_string(width) + "x" + std::to_string(height) + ";";
    }
    std::string log;
};

// A dialog without controls: the setters do nothing and most getters hand back public fields, so a
// test makes its choices by assignment.
class CardsDialog : public MQPrintCardsDialog {
public:
    void EnableCardSize(bool) override {}
    void EnableCardsAcross(bool) override {}
    void EnableCardsDown(bool) override {}
    void EnableFrameCards(bool) override {}
    void EnablePaintGreyBackground(bool) override {}
    void SetLayout(std::int32_t) override {}
    void LayoutHook(std::int32_t) override {}
    void SetCardsAcrossTitle(const std::string&) override {}
    void SetCardsDownTitle(const std::string&) override {}
    std::int32_t GetCardSizeIndex() override { return cardSize; }
    std::int32_t GetCardsAcrossIndex() override { return across; }
    std::int32_t GetCardsDownIndex() override { return down; }
    bool IsSelectedCardsOnly() override { return selectedOnly; }
    double GetHorizontalAdjustment() override { return 0.5; }
    void CloseSheet() override
    {
        ++closed;
        flagWhenClosed = MQTextEngine::Globals().page_drawing_mode;
    }
    std::int32_t cardSize = 0, across = 0, down = 0;
    bool selectedOnly = false;
    int closed = 0;
    // No test expects -1, so a sheet that never closed cannot pass for one that closed with the
    // flag at 0.
    int flagWhenClosed = -1;
};

// A print dialog that notes the engine's printing flag while it runs and
// is cancelled.
class FlagNotingDialog : public MQPrintDialog {
public:
    explicit FlagNotingDialog(std::vector<int>* seen) : mSeen(seen) {}
    bool RunDialog(MQPrintSpec&) override
    {
        mSeen->push_back(MQTextEngine::Globals().page_drawing_mode);
        // False stands for a cancelled dialog, so PrintCards returns false as well.
        return false;
    }
    int GetValue() const override { return 0; }
    void SetValue(int) override {}

private:
    std::vector<int>* mSeen;
};

// Keeps the noted flags itself and lends them to each dialog, since a dialog belongs to its caller
// and may be gone when the test looks.
class FlagNotingFactory : public MQCommonDialogFactory {
public:
    std::unique_ptr<MQSaveAsDialog> MakeSaveAsDialog(MQDocument&, const std::vector<MQString>&,
                                                     const std::vector<MQString>&, const MQString&,
                                                     const MQString&) override
    {
        return nullptr;
    }
    std::unique_ptr<MQPrintDialog> MakePrintDialog(MQDocument*) override
    {
        return std::make_unique<FlagNotingDialog>(&seen);
    }
    std::vector<int> seen;
};

// Gives each test a script of 25 scenes, a heading and one action paragraph apiece, and a fresh
// recorder shared between the test and the print specs made from it.
class IndexCardPrintingTest : public ScriptTextTest {
protected:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (int i = 1; i <= 25; ++i) {
            paragraphs.emplace_back("Scene Heading", "INT. ROOM " + std::to_string(i) + " - DAY");
            paragraphs.emplace_back("Action", "Something happens.");
        }
        Script(paragraphs);
        script->UpdateSceneListNow();
        paper = std::make_shared<PaperRecorder>();
    }
    std::shared_ptr<PaperRecorder> paper;
};

// Cards count from 0 along the rows. A cell is 500 / 2 = 250 wide and 700 / 3 = 233 high, the
// fraction dropped, so card 3 starts at 40 + 250 = 290 and 30 + 233 = 263. In the three-a-page
// area 0.5 inch is 36 points, -0.25 inch is -18 and 1.75 inches are 126, which gives (198, 90,
// 288, 576).
TEST_F(IndexCardPrintingTest, CardsShareTheAreaInWholePoints)
{
    // 2 across, 3 down on 500 by 700: card 3 is the second of the second row.
    EXPECT_EQ(MQIndexCardPrinter::CardRect(MQRect(40, 30, 500, 700), 2, 3, 3), MQRect(290, 263, 250, 233));
    EXPECT_EQ(MQIndexCardPrinter::CardRect(MQRect(40, 30, 500, 700), 2, 3, 0), MQRect(40, 30, 250, 233));
    // Three a page: moved by the adjustments, then 1.75 inches in a side
    // and 1 inch at the top and bottom.
    EXPECT_EQ(MQIndexCardPrinter::ThreePerPageArea(MQRect(36, 36, 540, 720), 0.5, -0.25),
              MQRect(36 + 36 + 126, 36 - 18 + 72, 540 - 252, 720 - 144));
}

TEST_F(IndexCardPrintingTest, ThePageAreaStaysInsideThePrintableArea)
{
    const MQRect letter(0, 0, 612, 792);
    // Half an inch in on every side when the printer prints that far out.
    EXPECT_EQ(MQScenePrinter::PageAreaOf(letter, MQRect(18, 18, 576, 756)), MQRect(36, 36, 540, 720));
    // A printable area smaller than that: moved in and shortened at the top
    // and left, cut at the bottom and right.
    EXPECT_EQ(MQScenePrinter::PageAreaOf(letter, MQRect(50, 60, 500, 650)), MQRect(50, 60, 500, 650));
    // The left edge moves to 40 while the right one stays at 612 - 36 = 576, so the width is 536.
    // The top keeps its 36 and the bottom is cut at 20 + 700 = 720, so the height is 684.
    EXPECT_EQ(MQScenePrinter::PageAreaOf(letter, MQRect(40, 20, 600, 700)), MQRect(40, 36, 536, 684));
    // No printable area known: the paper less half an inch.
    EXPECT_EQ(MQScenePrinter::PageAreaOf(letter, MQRect()), MQRect(36, 36, 540, 720));
    EXPECT_EQ(MQScenePrinter::HeaderFont().GetSize(), 10);
}

TEST_F(IndexCardPrintingTest, TheLayoutsSetTheGridAndThePaper)
{
    struct Case {
        const char* name;
        std::int32_t kind, cardSize, across, down;
        std::int32_t wantAcross, wantDown;
        std::string paper;
    };
    // Across and down are zero-based list indexes: 1 and 2 mean 2 by 3. Kinds 0 and 1 ignore them
    // and fix the grid themselves, and only kind 0 turns the card size into landscape paper of
    // that size.
    const std::vector<Case> cases = {
        {"one 3 by 5 card a page", 0, 0, 3, 3, 1, 1, "landscape;3.000000x5.000000;"},
        {"one 4 by 6 card a page", 0, 1, 0, 0, 1, 1, "landscape;4.000000x6.000000;"},
        {"three a page", 1, 1, 3, 3, 1, 3, ""},
        {"a grid of 2 by 3", 2, 0, 1, 2, 2, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one recorder, so its log must start empty for each.
        paper->log.clear();
        MQIndexCardPrinter printer(MQPrintSpec(paper), *script, {}, 0);
        MQCardLayout layout;
        layout.kind = c.kind;
        layout.cardSizeIndex = c.cardSize;
        layout.acrossIndex = c.across;
        layout.downIndex = c.down;
        printer.ApplyLayout(layout);
        EXPECT_EQ(printer.GetCardsAcross(), c.wantAcross);
        EXPECT_EQ(printer.GetCardsDown(), c.wantDown);
        EXPECT_EQ(paper->log, c.paper);
    }
}

// Pages and scenes count from 0. Ten a page puts scenes 20 to 24 on page 2, and page 3, past the
// end, is empty rather than an error. The selection passed as 8, 3, 1 comes back in ascending
// order.
TEST_F(IndexCardPrintingTest, PagesHoldTheirScenesInOrder)
{
    ASSERT_EQ(script->GetSceneCount(), 25);
    MQIndexCardPrinter printer(MQPrintSpec(paper), *script, {8, 3, 1}, 0);
    MQCardLayout grid;
    grid.kind = 2;
    grid.acrossIndex = 1;
    grid.downIndex = 4; // 2 by 5: ten a page
    printer.ApplyLayout(grid);
    EXPECT_EQ(printer.GetItemsOfPage(0).size(), 10U);
    EXPECT_EQ(printer.GetItemsOfPage(2), (std::vector<std::int32_t>{20, 21, 22, 23, 24}));
    EXPECT_TRUE(printer.GetItemsOfPage(3).empty());
    // The selection given to the constructor counts only once a layout asks for it; applying the
    // layout again switches the same printer over.
    grid.selectedCardsOnly = true;
    printer.ApplyLayout(grid);
    EXPECT_EQ(printer.GetItemCount(), 3);
    EXPECT_EQ(printer.GetItemsOfPage(0), (std::vector<std::int32_t>{1, 3, 8}));
}

// Without a print dialog PrintCards still hands the layout to the printer and closes the sheet,
// with the flag at 0 at that moment. With a dialog that is cancelled, the flag is 1 during the
// dialog and 0 again afterwards.
TEST_F(IndexCardPrintingTest, PrintingCardsHoldsTheEnginesPrintingFlag)
{
    CardsDialog dialog;
    dialog.ApplyLayoutChoice(2);
    dialog.across = 1;
    dialog.down = 2;
    dialog.selectedOnly = true;
    const MQCardLayout layout = dialog.GetCardLayout();
    EXPECT_EQ(layout.kind, 2);
    EXPECT_TRUE(layout.selectedCardsOnly);
    EXPECT_DOUBLE_EQ(layout.horizontalAdjustment, 0.5);

    TeGlobals& globals = MQTextEngine::Globals();
    // The flag is engine-wide state, so its old value is put back at the end for the tests that
    // follow.
    const std::int16_t before = globals.page_drawing_mode;
    globals.page_drawing_mode = 0;
    MQIndexCardPrinter printer(MQPrintSpec(paper), *script, {2}, 0);
    // No print dialog on this platform: nothing prints, the flag comes back.
    EXPECT_FALSE(dialog.PrintCards(printer));
    EXPECT_EQ(globals.page_drawing_mode, 0);
    EXPECT_EQ(dialog.closed, 1);
    EXPECT_EQ(dialog.flagWhenClosed, 0);
    EXPECT_EQ(printer.GetCardsAcross(), 2);
    EXPECT_EQ(printer.GetCardsDown(), 3);
    // The print dialog runs with the flag at 1.
    auto factory = std::make_unique<FlagNotingFactory>();
    // The move below gives the factory away. This plain pointer is for looking at it afterwards,
    // so DeleteInstance has to wait until the last look.
    FlagNotingFactory* noting = factory.get();
    MQCommonDialogFactory::SetInstance(std::move(factory));
    EXPECT_FALSE(dialog.PrintCards(printer));
    EXPECT_EQ(noting->seen, (std::vector<int>{1}));
    EXPECT_EQ(globals.page_drawing_mode, 0);
    MQCommonDialogFactory::DeleteInstance();
    globals.page_drawing_mode = before;
}

} // namespace
