// The dialogs' shared parts: the print dialog made for a document, the
// string table, the colour conversions and the sheets of the modal stack.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Framework/MCGenericPrintDialog.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"

#include "Common/Framework/MQPrintDialog.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <QDialog>
#include <QListView>

namespace dialogstest {
namespace {

// A document of the base class gets the same generic dialog as no document at all. The
// dynamic_cast tells which class the factory made.
TEST_F(DialogsTest, APlainPrintDialogServesNoDocumentAndPlainTexts)
{
    MCMarrowquillCommonDialogFactory factory;
    MQTelaDocument plain;
    EXPECT_NE(dynamic_cast<MCGenericPrintDialog*>(factory.MakePrintDialog(nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<MCGenericPrintDialog*>(factory.MakePrintDialog(&plain).get()), nullptr);
}

TEST(MCStringVectorTableTest, FindsSelectsAndAnswersEmptyOutsideTheList)
{
    MCStringVectorTableViewController table;
    QListView view;
    table.setTableView(&view);
    table.setData({"Scene Heading", "", "Action"});
    EXPECT_EQ(table.rowCount(), 3);
    // A null pointer looks for the empty string, which is row 1 here. Once the list has no empty
    // entry, the same call answers -1.
    EXPECT_EQ(table.findRowWithString(nullptr), 1);
    const std::string action = "Action";
    EXPECT_EQ(table.findRowWithString(&action), 2);
    const std::string nearly = "action";
    // The comparison respects case, so "action" does not find "Action".
    EXPECT_EQ(table.findRowWithString(&nearly), -1);
    EXPECT_EQ(table.selectedRow(), -1);
    EXPECT_EQ(table.selectedItem(), "");
    table.selectRow(2);
    EXPECT_EQ(table.selectedRow(), 2);
    EXPECT_EQ(table.selectedItem(), "Action");
    // A row outside the list answers an empty string, the same as no selection does.
    EXPECT_EQ(table.stringAtRow(7), "");
    EXPECT_EQ(table.data(table.index(0, 0)).toString().toStdString(), "Scene Heading");

    table.setData({"Dialogue"});
    EXPECT_EQ(table.findRowWithString(nullptr), -1);
    // The table is filled from its own strings, so setData must not lose them while it replaces
    // the old list.
    table.setData(table.strings());
    EXPECT_EQ(table.strings(), std::vector<std::string>{"Dialogue"});
    table.clearData();
    EXPECT_EQ(table.rowCount(), 0);
}

TEST(MCNSColorTest, ComponentsAreTruncatedBackToTheCoresUnits)
{
    EXPECT_EQ(mqColor(QColor(Qt::white)), MQColor(65535, 65535, 65535));
    // 0.5 * 65535 is 32767.5 and is cut to 32767. Rounding would give 32768.
    EXPECT_EQ(MQColorFromComponents(0.5f, 0.0f, 1.0f), MQColor(32767, 0, 65535));
    // A colour kept in 16 bits: 0.5 was stored as 32768 / 65535.
    EXPECT_EQ(mqColor(QColor::fromRgbF(0.5f, 0.0f, 1.0f)), MQColor(32768, 0, 65535));
    EXPECT_EQ(mqColor(colorWithMQColor(MQColor(65535, 0, 0))), MQColor(65535, 0, 0));
    // QColor's equality also compares the colour model, so toRgb brings both sides to the same
    // one.
    EXPECT_EQ(colorWithMQColor(MQColor(0, 65535, 0)).toRgb(), QColor(0, 255, 0));
}

TEST_F(DialogsTest, ASheetCountsAsARunUntilItEnds)
{
    QWidget window;
    auto* sheet = new QDialog(&window);
    // A value that neither ending below produces, so an end handler that never ran would show.
    int ended = -5;
    // Compared relative to the start, so the test does not depend on runs that are already open.
    const int depth = MCModalStack::GetDepth();
    MCModalStack::BeginSheet(*sheet, &window, [&](int code) { ended = code; });
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(MCModalStack::IsRunning(*sheet));
    EXPECT_EQ(MCModalStack::GetDepth(), depth + 1);
    // Stop runs the end handler before it returns, hence no Settle before the next check.
    EXPECT_TRUE(MCModalStack::Stop(*sheet, 7));
    EXPECT_EQ(ended, 7);
    EXPECT_FALSE(MCModalStack::IsRunning(*sheet));
    EXPECT_EQ(MCModalStack::GetDepth(), depth);

    ScopedDialogAnswers answers({[](QDialog& dialog) { dialog.accept(); }});
    // The same dialog can be begun again after it ended. This time the answer accepts it from the
    // event loop, so Settle must run before the handler's code can be read.
    MCModalStack::BeginSheet(*sheet, &window, [&](int code) { ended = code; });
    Settle();
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_EQ(ended, QDialog::Accepted);
}

} // namespace
} // namespace dialogstest
