// The input dialog with its filters, the numeric field and the folder
// chooser, answered through the modal stack's test hook.
#include "DocumentTestApp.h"
#include "MCDialogTestSupport.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Framework/MQChooseDirectoryDialog.h"
#include "Common/Framework/MQChooseDirectoryDialogImp.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQInputResult.h"
#include "Common/Framework/NumberRangeFilter.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCFilteredTextField.h"
#include "Desktop/Framework/MCInputDialog.h"
#include "Desktop/Framework/MCModalStack.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Drives real modal dialogs from tests. ShowInputDialog and the chooser's Run return only when
// their dialog has closed, so each test first hands its answers, one function per expected dialog,
// to a ScopedDialogAnswers. The answers copy what the dialog shows into locals and press its
// buttons, and the checks follow once the call has returned. The fixture installs the dialog
// factory before each test and deletes it afterwards.
class MCInputDialogTest : public ::testing::Test {
protected:
    MCInputDialogTest() { MCDialogFactory::Install(); }
    ~MCInputDialogTest() override { MQDialogFactory::DeleteInstance(); }

    // The cast to a reference throws std::bad_cast when another kind of dialog is up, so an answer
    // can't go on with the wrong one.
    static MCInputDialog& Input(QDialog& dialog) { return dynamic_cast<MCInputDialog&>(dialog); }
    // Enters the text into the field shown and presses the default button.
    static void Confirm(QDialog& dialog, const QString& text)
    {
        MCInputDialog& input = Input(dialog);
        input.GetEntryField()->setText(text);
        // click() emits its signal before it returns, so a refusal, with the alert it raises, is
        // over when Confirm comes back. The range test relies on this to look at the dialog
        // between two entries.
        input.GetDefaultButton()->click();
    }
};

TEST_F(MCInputDialogTest, ARangeRefusesTwelveWithItsMessageAndAcceptsSeven)
{
    NumberRangeFilter filter({1, 10});
    QString alert;
    bool openAfterRefusal = false;
    bool numberFieldShown = false;
    // The first answer makes both entries. The alert opens inside its first Confirm, so the second
    // answer runs nested in it, before "7" is entered.
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
                                     // isVisibleTo(&dialog) tells whether a field would show along
                                     // with its dialog, whether or not the dialog itself is on
                                     // screen yet.
                                     numberFieldShown = Input(dialog).GetNumberField()->isVisibleTo(&dialog) &&
                                                        !Input(dialog).GetTextField()->isVisibleTo(&dialog);
                                     Confirm(dialog, "12");
                                     openAfterRefusal = MCModalStack::IsRunning(dialog) && dialog.isVisible();
                                     Confirm(dialog, "7");
                                 },
                                 [&](QDialog& dialog) {
                                     alert = static_cast<QMessageBox&>(dialog).text();
                                     ClickButton(dialog, "OK");
                                 }});
    const MQInputResult result = ShowInputDialog("Scene number:", "Go To", "", "Go", filter);
    EXPECT_EQ(result.GetButton(), MQInputResult::kConfirmed);
    EXPECT_EQ(result.GetText().str(), "7");
    EXPECT_EQ(result.GetInt(), 7);
    EXPECT_EQ(alert, "Please enter a value between 1 and 10.");
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(numberFieldShown);
    // One input dialog and one alert. The entry of "7" goes to the dialog that stayed open, so it
    // adds nothing to the count.
    EXPECT_EQ(answers.GetSeen(), 2);
}

TEST_F(MCInputDialogTest, TheDialogShowsWhatItIsGivenWithoutAccelerators)
{
    Filter filter;
    QString prompt, title, button, value;
    bool textFieldShown = false;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        MCInputDialog& input = Input(dialog);
        prompt = input.GetPromptField()->text();
        title = input.windowTitle();
        button = input.GetDefaultButton()->text();
        // Has to be read before Confirm empties the field, or the initial "Bob" would be lost.
        value = input.StringValue();
        textFieldShown = input.GetTextField()->isVisibleTo(&dialog) && !input.GetNumberField()->isVisibleTo(&dialog);
        // The plain filter accepts an empty entry.
        Confirm(dialog, "");
    }});
    const MQInputResult result = ShowInputDialog("&Name of the &type:", "New Type", "Bob", "&Add", filter);
    // Both ampersands of "&Name of the &type:" are gone and the letters after them stay; the
    // button's "&Add" likewise becomes "Add".
    EXPECT_EQ(prompt, "Name of the type:");
    EXPECT_EQ(title, "New Type");
    EXPECT_EQ(button, "Add");
    EXPECT_EQ(value, "Bob");
    EXPECT_TRUE(textFieldShown);
    EXPECT_EQ(result.GetButton(), MQInputResult::kConfirmed);
    EXPECT_EQ(result.GetText().str(), "");
}

TEST_F(MCInputDialogTest, CancellingAnswersOneWithTheTextTypedSoFar)
{
    struct Case {
        const char* name;
        bool number;
        const char* typed;
        const char* answered;
    };
    // In the number case the letters of "42ab" are dropped as the text is set. The 42 left over
    // lies outside 1 to 10, so the case also shows that a cancel skips the range check.
    const Case cases[] = {{"text", false, "Half a na", "Half a na"}, {"number", true, "42ab", "42"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filter plain;
        NumberRangeFilter range({1, 10});
        // A reference keeps the range filter whole; a Filter held by value would be sliced down to
        // the plain one.
        Filter& filter = c.number ? static_cast<Filter&>(range) : plain;
        // Made anew for each case, so GetSeen counts the dialogs of this case alone.
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            Input(dialog).GetEntryField()->setText(c.typed);
            ClickButton(dialog, "Cancel");
        }});
        const MQInputResult result = ShowInputDialog("Prompt", "", "", "", filter);
        EXPECT_EQ(result.GetButton(), MQInputResult::kCancelled);
        EXPECT_EQ(result.GetText().str(), c.answered);
        EXPECT_EQ(answers.GetSeen(), 1); // no range alert on a cancel
    }
}

TEST_F(MCInputDialogTest, TheNumericFieldKeepsOnlyDigitsHoweverTheyArrive)
{
    MCFilteredTextField field;
    field.SetCharacterSet(MCFilteredTextField::DecimalDigits());
    // Typed: every key goes through the field's own key handling.
    for (const char* key : {"4", "x", "2", " ", "-"}) {
        // The key code is 0 and only the event's text carries the character, so the field has to
        // judge by the text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
        // sendEvent delivers at once, without the event loop, so the field's text can be checked
        // right after the loop.
        QApplication::sendEvent(&field, &press);
    }
    EXPECT_EQ(field.text(), "42");
    // Pasted: the digit one, a letter and the digit two.
    field.clear();
    field.insert("1a2");
    EXPECT_EQ(field.text(), "12");
    // The cursor stands behind the two digits kept, not at 3, where the unfiltered "1a2" would
    // have left it.
    EXPECT_EQ(field.cursorPosition(), 2);
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the 7 would become part of \xB2.
    field.setText("\xC2\xB2" "7"); // a superscript two is no decimal digit
    EXPECT_EQ(field.text(), "7");
    // Without a set everything stays.
    MCFilteredTextField open;
    open.setText("a1");
    EXPECT_EQ(open.text(), "a1");
}

TEST_F(MCInputDialogTest, TheFolderChooserAnswersTheChosenFolderOrACancel)
{
    MQTempFolder folder;
    // Writing a file below Backups gives the chooser a subfolder to pick.
    folder.Write("Backups/x.txt", "x");
    const MQDirectory start(MQDirectoryFactory::GetInstance()->GetSpecForPath(folder.Text()));
    // Path() has no slash at its end, so one is added here, while Text() ends in one, as the path
    // expected further down shows.
    const QString backups = QString::fromStdString(folder.Path().native() + "/Backups");

    QString title;
    QString startFolder;
    bool foldersOnly = false;
    // One answer for each of the two Run calls, in that order; the object has to outlive both.
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
                                     auto& panel = dynamic_cast<QFileDialog&>(dialog);
                                     title = panel.windowTitle();
                                     startFolder = panel.directory().absolutePath();
                                     // Directory mode makes a folder the answer, and ShowDirsOnly
                                     // keeps files out of the list; Qt heeds that option only in
                                     // this mode.
                                     foldersOnly = panel.fileMode() == QFileDialog::Directory &&
                                                   panel.testOption(QFileDialog::ShowDirsOnly);
                                     doctest::ChooseFile(backups)(dialog);
                                 },
                                 doctest::CancelPanel()});
    MQChooseDirectoryDialog chooser(start, "Backup Folder");
    EXPECT_EQ(chooser.Run(), MQChooseDirectoryDialogImp::kChosen);
    EXPECT_EQ(chooser.GetDirectory().GetPath(), folder.Text() + "Backups/");
    EXPECT_EQ(title, "Backup Folder");
    EXPECT_EQ(startFolder, QString::fromStdString(folder.Path().native()));
    EXPECT_TRUE(foldersOnly);

    MQChooseDirectoryDialog cancelled(start, "Backup Folder");
    EXPECT_EQ(cancelled.Run(), MQChooseDirectoryDialogImp::kCancelled);
    // A cancelled chooser answers an empty path, not the folder it started in.
    EXPECT_EQ(cancelled.GetDirectory().GetPath(), "");
}

} // namespace
