// The header and footer sheet: the starting page, the first-page boxes,
// fields and their undo, the title page's buttons, Cancel, the commands
// while the sheet is up, and the margin check of the printable area.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCHeaderSheet.h"
#include "Desktop/Dialogs/MCPageLayoutWindowController.h"
#include "Desktop/Dialogs/MCMarginsStepperController.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQCommandUIObjectImp.h"
#include "Common/Framework/MQPrintAreaImp.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Common/Framework/MQPrintFactory.h"
#include "Common/Framework/MQPrintSessionImp.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Common/ScriptDocuments/MQRTText.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQPageLayoutCommand.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace dialogstest {
namespace {

// The sheet does not block: opening it returns while it is still up, so these tests work on the
// current controller directly instead of queuing an answer. Edits go to the sheet's own texts and
// boxes and reach the document's header manager only through doOk.
class HeaderSheetTest : public DialogsTest {
protected:
    // Some tests leave the sheet up, and a failed ASSERT can do so too. It is cancelled and
    // settled before the base fixture takes down what the sheet was opened on.
    void TearDown() override
    {
        if (MCHeaderSheetDialogController* sheet = MCHeaderSheetDialogController::current())
            sheet->cancel();
        Settle();
        DialogsTest::TearDown();
    }
    MQHeaderMgr& Headers() { return Text().GetHeaderMgr(); }
    // Goes through the document's command rather than the controller, so the command's wiring is
    // tested as well. The returned reference is to the current sheet and is of use only until that
    // sheet is answered.
    MCHeaderSheetDialogController& Open()
    {
        const MQCommand command = core->CreateCommand(MQCommandIDs::kHeaderAndFooter);
        EXPECT_FALSE(command.IsEmpty());
        command.Execute();
        MCHeaderSheetDialogController* sheet = MCHeaderSheetDialogController::current();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    // Finds the tab by its shown title. A name that matches no tab leaves the current one in
    // place.
    static void SelectTab(MCHeaderSheetDialogController& sheet, const char* name)
    {
        QTabWidget* tabs = sheet.multiPanelView();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QString::fromLatin1(name))
                tabs->setCurrentIndex(i);
        }
    }
    // Counts the places where a field begins. For the offsets text, field, field, text the flag
    // goes false, true, true, false, and only the first change to true adds one. Fields that touch
    // therefore count as one.
    static std::int32_t Fields(const MQTelaText& text)
    {
        // An object spans more than one offset: a run of them is one field.
        std::int32_t count = 0;
        bool inField = false;
        for (std::int32_t at = 0; at < text.GetTextLength(); ++at) {
            const bool field = text.GetEmbeddedRefAt(at).GetKind() == kMQEmbedHeaderField;
            count += field && !inField ? 1 : 0;
            inField = field;
        }
        return count;
    }
};

TEST_F(HeaderSheetTest, TheStartingPageIsShownOneUpAndStoredOneDown)
{
    Headers().SetPageNumberOffset(0);
    MCHeaderSheetDialogController& sheet = Open();
    EXPECT_EQ(sheet.startPage()->text().toStdString(), "1");
    sheet.startPage()->setText(QStringLiteral("5"));
    sheet.doOk();
    // The sheet shows the offset plus one: offset 0 appeared as "1", and a typed "5" is stored as
    // 4.
    EXPECT_EQ(Headers().GetPageNumberOffset(), 4);
    const std::string xml = MQXMLDocumentFactory::Get().CreateForDocument(*core)->WriteToMemory();
    // The XML carries the number as the user sees it, so the stored 4 is written as 5.
    EXPECT_NE(xml.find("StartingPage=\"5\""), std::string::npos);
}

TEST_F(HeaderSheetTest, TheStartingPageTakesWholeNumbersOnly)
{
    OnlyIntegerValueFormatter formatter;
    int at = 0;
    // The answer is Invalid and not Intermediate, so a line edit using this validator refuses the
    // keystroke at once. A leading space is refused too.
    for (const char* refused : {"a", "1a", "2.5", " 3"}) {
        QString text = QString::fromLatin1(refused);
        EXPECT_EQ(formatter.validate(text, at), QValidator::Invalid) << refused;
    }
    // Empty text must be accepted, or the user could not clear the box before typing another
    // number. Negative numbers are allowed.
    for (const char* accepted : {"", "7", "-2", "120"}) {
        QString text = QString::fromLatin1(accepted);
        EXPECT_EQ(formatter.validate(text, at), QValidator::Acceptable) << accepted;
    }
}

TEST_F(HeaderSheetTest, HidingTheHeaderDisablesItsFirstPageBoxAndKeepsItsValue)
{
    // Both values are set before opening, because the sheet takes its boxes from the header
    // manager when it comes up.
    Headers().SetHeaderVisible(true);
    Headers().SetHeaderOnFirstPage(true);
    MCHeaderSheetDialogController& sheet = Open();
    EXPECT_TRUE(sheet.showHeaderFirstPage()->isEnabled());
    sheet.showHeader()->setChecked(false);
    EXPECT_FALSE(sheet.showHeaderFirstPage()->isEnabled());
    // Disabling the box must not untick it. OK stores the value of a disabled box as well, so the
    // first-page choice is still there when the header is shown again.
    EXPECT_TRUE(sheet.showHeaderFirstPage()->isChecked());
    sheet.doOk();
    EXPECT_FALSE(Headers().IsHeaderVisible());
    EXPECT_TRUE(Headers().IsHeaderOnFirstPage());
}

TEST_F(HeaderSheetTest, AFieldGoesInAtTheCaretAsOneStepAndATabChangeForgetsTheSteps)
{
    MCHeaderSheetDialogController& sheet = Open();
    SelectTab(sheet, "Footer");
    // This is the sheet's working text, not the document's footer, which is read through Headers()
    // after OK.
    MQTelaText& footer = *sheet.dialog().GetFooterText();
    const std::int32_t before = Fields(footer);
    // An empty selection at offset 0 is the caret, so the new field is expected at offset 0.
    footer.SetSelectionRange(MQRangeSpec(0), 0);
    sheet.footerView()->fieldButton(kMQHeaderFieldPage)->click();
    ASSERT_EQ(Fields(footer), before + 1);
    std::int32_t at = 0;
    const MQEmbeddedRef field = footer.FindEmbeddedRef(0, at, kMQEmbedHeaderField);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(MQEmbeddedHeaderObject(field.GetEngineEmbed()).GetFieldText(), "Page #");
    EXPECT_EQ(MQEmbeddedHeaderObject(field.GetEngineEmbed()).GetFieldType(), kMQHeaderFieldPage);
    ASSERT_TRUE(sheet.dialog().CanUndo());
    // A single Undo has to bring back the old count, which shows that the insertion was recorded
    // as one step.
    sheet.dialog().MQUndoMgr::Undo();
    EXPECT_EQ(Fields(footer), before);
    // A second field gives the undo manager a step to forget; after the Undo above there would be
    // only a redo step.
    sheet.footerView()->fieldButton(kMQHeaderFieldDate)->click();
    EXPECT_TRUE(sheet.dialog().CanUndo());
    SelectTab(sheet, "Header");
    // Both directions are cleared by the tab change, but the date field itself stays in the
    // footer, as the count after OK shows.
    EXPECT_FALSE(sheet.dialog().CanUndo());
    EXPECT_FALSE(sheet.dialog().CanRedo());
    // OK takes the footer with its field.
    sheet.doOk();
    EXPECT_EQ(Fields(Headers().GetFooterText()), before + 1);
}

TEST_F(HeaderSheetTest, TheTitlePageOffersPageDateAndFileNameOnly)
{
    // As the title page window asks for it.
    MQDocumentDialogFactory::GetInstance()->RunHeaderDialog(*core, core->GetTitlePage(), true);
    MCHeaderSheetDialogController* sheet = MCHeaderSheetDialogController::current();
    ASSERT_NE(sheet, nullptr);
    // The field kinds run from 1 to 7, and each has a button even where it is not offered; the
    // unwanted ones are hidden.
    for (std::int32_t kind = 1; kind <= 7; ++kind) {
        const bool offered = kind == kMQHeaderFieldPage || kind == kMQHeaderFieldDate || kind == kMQHeaderFieldFileName;
        // In Qt isHidden tells whether the button itself was hidden, while isVisible would also be
        // false because of a parent that is not showing.
        EXPECT_EQ(!sheet->headerView()->fieldButton(kind)->isHidden(), offered) << kind;
    }
    EXPECT_TRUE(sheet->startPage()->isHidden());
    EXPECT_TRUE(sheet->startPageLabel()->isHidden());
    // The dialog refuses the scene field itself, so the limit does not rest on the hidden button
    // alone.
    EXPECT_FALSE(sheet->dialog().InsertField(kMQHeaderFieldScene));
}

TEST_F(HeaderSheetTest, CancelKeepsTheHeaderAndTheModifiedState)
{
    const std::string header = Headers().GetHeaderText().GetText(MQDocumentRangeSpec(), false, false).str();
    // Cleared before opening, so that only the sheet could set it again.
    core->SetModified(false);
    MCHeaderSheetDialogController& sheet = Open();
    sheet.dialog().GetHeaderText()->InsertTextAt("DRAFT ", MQRangeSpec(0), true, 0);
    sheet.headerView()->fieldButton(kMQHeaderFieldDate)->click();
    // The box is set to the opposite of the document's value, so it is a real change whichever way
    // the footer started.
    sheet.showFooter()->setChecked(!Headers().IsFooterVisible());
    const bool footer = Headers().IsFooterVisible();
    sheet.cancel();
    EXPECT_EQ(Headers().GetHeaderText().GetText(MQDocumentRangeSpec(), false, false).str(), header);
    EXPECT_EQ(Headers().IsFooterVisible(), footer);
    EXPECT_FALSE(core->IsModified());

    // OK with the same edit takes it and marks the document.
    MCHeaderSheetDialogController& again = Open();
    again.dialog().GetHeaderText()->InsertTextAt("DRAFT ", MQRangeSpec(0), true, 0);
    again.doOk();
    // Exactly one "DRAFT " in front of the old header: the text and the date field from the
    // cancelled sheet did not come back in the second one.
    EXPECT_EQ(Headers().GetHeaderText().GetText(MQDocumentRangeSpec(), false, false).str(), "DRAFT " + header);
    EXPECT_TRUE(core->IsModified());
}

// A command item that records only whether it was enabled. The state is written through a
// reference to the caller's variable, which must outlive the item and can be read after the call
// is over.
class AnyItem : public MQCommandUIObjectImp {
public:
    AnyItem(MQCommandID tag, bool& enabled) : mTag(tag), mEnabled(enabled) {}
    void SetTitle(const MQString&) override {}
    MQString GetTitle() const override { return {}; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    void SetChecked(bool) override {}
    void SetSelected(bool) override {}
    MQCommandID GetTag() const override { return mTag; }
    bool IsToolbarItem() const override { return false; }

private:
    MQCommandID mTag;
    bool& mEnabled;
};

TEST_F(HeaderSheetTest, TheDocumentsCommandsAreOffWhileTheSheetIsUp)
{
    MCHeaderSheetDialogController& sheet = Open();
    for (MQCommandID tag : {MQCommandIDs::kSave, MQCommandIDs::kPrint, MQCommandIDs::kRevert, 1205}) {
        // Starts as true, so the check below passes only if the sheet turned the item off. The
        // true result of UpdateCommand is needed too: the sheet has answered for the command.
        bool enabled = true;
        EXPECT_TRUE(sheet.UpdateCommand(MQCommandUIObject(new AnyItem(tag, enabled))));
        EXPECT_FALSE(enabled) << tag;
    }
}

// A printer that cannot print the top 18 points of a page.
class ShortTopArea : public MQPrintAreaImp {
public:
    MQRect GetPaperRect() override { return {0, 0, 612, 792}; }
    // The numbers are edges, not sizes: 18 points in on each side of 612 by 792 paper gives 18,
    // 18, 594, 774.
    MQRect GetInsetPaperRect() override { return {18, 18, 594, 774}; }
    MQRect GetDocumentPageRect(MQPlatformDocument&) override { return {0, 0, 612, 792}; }
    // Only the top has a strip that cannot be printed. A header margin of 10 lies inside these 18
    // points, while a footer margin of 36 is clear of the bottom's 0.
    int GetTopMargin(const MQPrintContext&) override { return 18; }
    int GetBottomMargin(const MQPrintContext&) override { return 0; }
    MQRect GetPaperRectFor(const MQPrintContext&) override { return {0, 0, 612, 792}; }
    MQRect GetInsetPaperRectFor(const MQPrintContext&) override { return {18, 18, 594, 774}; }
    MQRect GetPageRectFor(const MQPrintContext&) override { return {0, 18, 612, 792}; }
    void Refresh() override {}
};

class ShortTopPrinter : public MQPrintFactory {
public:
    std::unique_ptr<MQPrintAreaImp> NewPrintArea() override { return std::make_unique<ShortTopArea>(); }
    MQPrintSpec NewDefaultPrintSpec() override { return MQPrintSpec(); }
    // Nothing is printed in this test, so there is no session to hand out.
    std::unique_ptr<MQPrintSessionImp> NewPrintSession(const MQPrintSpec&) override { return nullptr; }
};

TEST_F(HeaderSheetTest, AHeaderMarginInTheUnprintableStripIsToldOnceOnOk)
{
    // The factory is one shared instance, so the one in place is taken out, held here and put back
    // at the end for the tests that follow.
    std::unique_ptr<MQPrintFactory> printer = MQPrintFactory::TakeInstance();
    MQPrintFactory::SetInstance(std::make_unique<ShortTopPrinter>());
    struct Case {
        const char* name;
        int answer;
        std::int32_t kept;
    };
    // "Fix" raises the margin from 10 to the printer's 18, and "Ignore" keeps the 10.
    for (const Case& c : {Case{"Fix", kMQAnswerOK, 18}, Case{"Ignore", kMQAnswerCancel, 10}}) {
        SCOPED_TRACE(c.name);
        // Set anew in each round: the first leaves the margin at 18, which is no longer in the
        // strip and would raise no question.
        Text().GetMultiPageData().SetHeaderMargin(10);
        Text().GetMultiPageData().SetFooterMargin(36);
        dialogs->alerts.clear();
        dialogs->answers = {c.answer};
        MCPageLayoutWindowController::doPageLayoutSheet(*core);
        MCPageLayoutWindowController* layout = MCPageLayoutWindowController::current();
        ASSERT_NE(layout, nullptr);
        // Opening the sheet with a bad margin says nothing; the question comes from ok(), and just
        // once.
        EXPECT_TRUE(dialogs->alerts.empty());
        layout->ok();
        ASSERT_EQ(dialogs->alerts.size(), 1u);
        EXPECT_EQ(dialogs->alerts[0].first, "Fix");
        EXPECT_EQ(dialogs->alerts[0].second, "Ignore");
        EXPECT_EQ(Text().GetMultiPageData().GetHeaderMargin(), c.kept);
        Settle();
    }
    MQPrintFactory::SetInstance(std::move(printer));
}

} // namespace
} // namespace dialogstest
