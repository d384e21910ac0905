// The project window, the version history window and the save-with-comment
// sheet, offscreen, against the test service; sheets are answered through
// the modal stack's hook.
#include "Common/Cloud/MQCorvelCommands.h"
#include "Common/Cloud/MQCorvelDialog.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelVersionHistoryDialog.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/tests/AppTestSupport.h"
#include "Common/Cloud/MQCorvelAddCommand.h"
#include "Common/Cloud/MQCorvelLocalCopy.h"
#include "Common/Framework/CorvelProjectPrefs.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Cloud/MCCloudServices.h"
#include "Desktop/Cloud/MCCorvelAddDialog.h"
#include "Desktop/Cloud/MCCorvelSignInDialog.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentFactory.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Cloud/MCCorvelDialog.h"
#include "Desktop/Cloud/MCCorvelTables.h"
#include "Desktop/Cloud/MCCorvelVersionHistoryDialog.h"
#include "Desktop/Cloud/MCSaveWithCommentDlg.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"
#include "tests/support/MQTestCorvelService.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace {

using mqtest::TestCorvelService;

// Keeps what would open as a document.
class XMLApp : public apptest::ProductApp {
public:
    // Keeps the text and returns null, so no document comes into being; a test sees from the list
    // whether anything would have opened.
    MQPlatformDocument* OpenDocumentFromXML(const std::string& text) override
    {
        opened.push_back(text);
        return nullptr;
    }
    std::vector<std::string> opened;
};

// Base for the window tests: a service per test, one user and no sign-in yet, so that each test
// decides when to call SignIn. Besides the project window's factory it clears those of the history
// window and of the general dialogs, which would otherwise stay for the next test.
class CorvelWindows : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        MCInstallCloudServices();
        // Needed by the tests that answer questions and alerts; TearDown deletes this factory
        // through MQDialogFactory.
        MCDialogFactory::Install();
        MQCorvelMgr::GetInstance().Reset();
        const MQPreference preferences;
        preferences.SetString(MQString(kPrefCorvelHost), MQString("127.0.0.1"));
        preferences.SetString(MQString(kPrefCorvelPort), MQString(mService.Port()));
        preferences.SetString(MQString(kPrefCorvelCAFile), MQString(mService.AuthorityFile()));
        // Takes over the host, port and authority file written just above, so it has to come after
        // them.
        MQCorvelMgr::GetInstance().LoadSettings();
        mService.AddUser("anna", "pw");
    }
    void TearDown() override
    {
        // Comes first, so that no reply arrives once the manager and the windows are gone.
        Settle();
        MQCorvelMgr::GetInstance().Reset();
        MQCorvelDialogFactory::DeleteInstance();
        MQCorvelVersionHistoryDialogFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        DesktopUser::TearDown();
    }
    // Waits until no request is pending, then lets the events queued by the last reply run, such
    // as the deletion of a closed sheet. A timeout is recorded as a failure but does not stop the
    // test.
    static void Settle()
    {
        EXPECT_TRUE(shelltest::SpinUntil([] { return !MQCorvelSendCommand::HasPendingRequests(); }));
        shelltest::Drain();
    }
    // Projects a test wants to see listed are added to the service before this call. A failed
    // ASSERT in here leaves only this helper, not the test that called it.
    void SignIn()
    {
        MQCorvelSignInCommand::Start("anna", "pw");
        Settle();
        ASSERT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    }
    // Creates the window before asking for it. The reference is good until TearDown deletes the
    // factory, and the cast relies on the desktop's factory being installed.
    MCCorvelDialog& ProjectWindow()
    {
        MQCorvelDialogFactory::GetInstance()->CreateDialog();
        return static_cast<MCCorvelDialog&>(*MQCorvelDialogFactory::GetInstance()->GetDialog());
    }
    // Tests call this again whenever they look at the history window, so it is expected to give
    // the same window each time.
    MCCorvelVersionHistoryDialog& HistoryWindow()
    {
        return static_cast<MCCorvelVersionHistoryDialog&>(*MQCorvelVersionHistoryDialogFactory::GetInstance()->GetDialog());
    }
    // Clears first, so the rows given are the whole selection afterwards and an empty list selects
    // nothing. Going through the selection model sends the same signals as a user's click, which
    // is what the buttons follow.
    static void Select(QTableView* table, std::initializer_list<int> rows)
    {
        table->clearSelection();
        for (const int row : rows)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The cell's text as the model gives it. A row that does not exist also reads as an empty
    // string, so tests assert the row count before they rely on an empty cell.
    static QString Cell(QTableView* table, int row, int column)
    {
        return table->model()->data(table->model()->index(row, column)).toString();
    }

    TestCorvelService mService;
};

TEST_F(CorvelWindows, TheProjectWindowFollowsTheSelectionTheSignInAndPendingRequests)
{
    // One project without a draft name and one with, to tell an empty cell from a filled one.
    mService.AddProject("Pilot.mqx", "x", "");
    mService.AddProject("Second.mqx", "x", "Draft B");
    SignIn();
    MCCorvelDialog& window = ProjectWindow();
    window.Show();
    MCCorvelDialogController& controller = window.GetController();
    QTableView* table = controller.tableView();
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(Cell(table, 0, 0), "Pilot.mqx");
    // An empty draft is an empty cell.
    EXPECT_EQ(Cell(table, 0, 2), "");
    EXPECT_EQ(Cell(table, 1, 2), "Draft B");
    // The second row and not the first, so that the history window's title below shows that the
    // selection was followed.
    Select(table, {1});
    EXPECT_TRUE(controller.openButton()->isEnabled());
    EXPECT_TRUE(controller.deleteButton()->isEnabled());
    EXPECT_TRUE(controller.viewHistoryButton()->isEnabled());

    // View History shows that project's versions.
    controller.viewHistoryButton()->click();
    Settle();
    EXPECT_TRUE(HistoryWindow().GetController().isVisible());
    EXPECT_EQ(HistoryWindow().GetController().windowTitle(), "Second.mqx Version History");
    // A project just added to the service has a single version.
    EXPECT_EQ(HistoryWindow().GetController().tableView()->model()->rowCount(), 1);

    // Busy: every button and the table.
    MQCorvelSignInCommand::Start("anna", "pw");
    // Read before the event loop turns, while the request is still out: the label tells of it, the
    // rows are gone and everything is disabled.
    EXPECT_EQ(controller.infoLabel()->text(), "Signing in");
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_FALSE(controller.openButton()->isEnabled() || controller.deleteButton()->isEnabled() ||
                 controller.viewHistoryButton()->isEnabled() || table->isEnabled());
    Settle();
    EXPECT_EQ(controller.windowTitle(), "Marrowquill Connect (Signed In)");
    // The rows are back once the reply is in; this is asserted because the next lines read and
    // change row 1.
    ASSERT_EQ(table->model()->rowCount(), 2);

    // A save's success updates that row before the table is rebuilt.
    MQCorvelSavingDocumentSuccessMessage saved("Second.mqx", "2027-03-05 14:07:09", "");
    // Sent by hand, so no request is involved and the list is not fetched again. Dispatch must be
    // done with the message before it returns, as saved lives on the stack. The row is found by
    // the project's name, and its draft goes from "Draft B" to empty.
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&saved, nullptr));
    EXPECT_EQ(Cell(table, 1, 2), "");
    EXPECT_FALSE(Cell(table, 1, 1).isEmpty());
    EXPECT_EQ(controller.infoLabel()->text(), "Project saved successfully");

    // Signed out with a row: only Open.
    MQCorvelMgr::GetInstance().SignOut();
    // Signing out takes effect at once; no Settle is needed before the title is read.
    EXPECT_EQ(controller.windowTitle(), "Marrowquill Connect (Signed Out)");
    if (table->model()->rowCount() > 0) {
        Select(table, {0});
        EXPECT_TRUE(controller.openButton()->isEnabled());
        EXPECT_FALSE(controller.deleteButton()->isEnabled());
        EXPECT_FALSE(controller.viewHistoryButton()->isEnabled());
    }
}

TEST_F(CorvelWindows, AColumnWithoutItsIdentifierShowsEmptyCells)
{
    MCMultiColumnStringTableViewController model({"Projects", "Owner"});
    // The row holds a text for "Projects" only; the model looks texts up by column identifier, and
    // "Owner" has none.
    model.setData({{{"Projects", "Pilot.mqx"}}});
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Pilot.mqx");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "");
}

TEST_F(CorvelWindows, DeletingAsksFirstAndNoSendsNothing)
{
    const std::string id = mService.AddProject("Pilot.mqx", "x");
    SignIn();
    MCCorvelDialog& window = ProjectWindow();
    Select(window.GetController().tableView(), {0});
    // The number of connections shows whether anything was sent. It is read after the sign-in has
    // settled, so those connections are already counted.
    const int before = mService.Connections();
    {
        ScopedDialogAnswers answers({Click("No")});
        // The question runs inside the click, so the count can be checked right after it without
        // waiting.
        window.GetController().deleteButton()->click();
        EXPECT_EQ(answers.GetSeen(), 1);
    }
    // Waits before comparing, so that a request sent late would still be counted.
    Settle();
    EXPECT_EQ(mService.Connections(), before);
    {
        ScopedDialogAnswers answers({Click("Yes")});
        window.GetController().deleteButton()->click();
    }
    Settle();
    EXPECT_TRUE(mService.IsDeleted(id));
}

TEST_F(CorvelWindows, TheHistoryWindowEnablesByTheCountOfSelectedRows)
{
    const std::string id = mService.AddProject("Pilot.mqx", "x", "One");
    SignIn();
    // Set after the sign-in, which thus got the service's ordinary replies; from here on each
    // request is answered with the six versions.
    mService.SetHandler([](const MQCorvelData& request) {
        MQCorvelData reply;
        reply.AddHeader(MQCorvel::kAction, MQCorvel::ResponseFor(request.GetRawHeader(MQCorvel::kAction)));
        std::string lines;
        // Counts down, as the list is newest first: row 0 is version 6, and row r is version 6 -
        // r. The doubled tab leaves one field empty; the first line is version 6, "Draft 6",
        // nothing, then the date.
        for (int v = 6; v >= 1; --v)
            lines += std::to_string(v) + "\tDraft " + std::to_string(v) + "\t\t2027-01-0" + std::to_string(v) +
                     " 10:00:00\r\n";
        reply.SetBody(lines);
        return reply;
    });
    MCCorvelVersionHistoryDialog& window = HistoryWindow();
    MCCorvelVersionHistoryDialogController& controller = window.GetController();
    // Nothing is listed or selected before Show, so the buttons must start disabled.
    EXPECT_FALSE(controller.viewReadOnlyButton()->isEnabled());
    EXPECT_FALSE(controller.makeCurrentButton()->isEnabled());
    window.Show("Pilot.mqx");
    // Read before Settle: the title does not wait for the reply.
    EXPECT_EQ(controller.windowTitle(), "Pilot.mqx Version History");
    Settle();
    QTableView* table = controller.tableView();
    ASSERT_EQ(table->model()->rowCount(), 6);
    EXPECT_EQ(Cell(table, 0, 0), "6");
    const struct {
        std::initializer_list<int> rows;
        // Whether the buttons for a single version, and the one for comparing two, should be
        // enabled. None and three rows enable neither kind.
        bool one, two;
    } cases[] = {{{}, false, false}, {{1}, true, false}, {{2, 5}, false, true}, {{0, 1, 2}, false, false}};
    for (const auto& c : cases) {
        Select(table, c.rows);
        EXPECT_EQ(controller.viewReadOnlyButton()->isEnabled(), c.one);
        EXPECT_EQ(controller.makeCurrentButton()->isEnabled(), c.one);
        EXPECT_EQ(controller.editCommentButton()->isEnabled(), c.one);
        EXPECT_EQ(controller.compareVersionsButton()->isEnabled(), c.two);
    }

    // Rows 2 and 5: row 5 (version 1) is the first version.
    XMLApp app;
    // Filled by the service's handler, which takes the mutex because it may run on another thread.
    // The list is read below only after Settle, when both requests have been answered.
    std::vector<std::string> asked;
    std::mutex mutex;
    mService.SetHandler([&](const MQCorvelData& request) {
        {
            // The inner block lets the lock go before the reply is built.
            std::lock_guard<std::mutex> lock(mutex);
            asked.push_back(request.GetRawHeader(MQCorvel::kFileVersion));
        }
        MQCorvelData reply;
        reply.AddHeader(MQCorvel::kAction, "download file at version response");
        // The body is not a document, so nothing may be opened from either reply.
        reply.SetBody("no");
        return reply;
    });
    // Selected oldest first, against the order of the rows. By the rule above, row 5 is version 1
    // and row 2 is version 4.
    Select(table, {5, 2});
    controller.compareVersionsButton()->click();
    // One download for each of the two versions, counted before the event loop turns and can bring
    // a reply.
    EXPECT_EQ(MQCorvelSendCommand::PendingRequests(), 2);
    // Two rows are still selected, so it is the pending requests that disable the button.
    EXPECT_FALSE(controller.compareVersionsButton()->isEnabled());
    Settle();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(app.opened.empty());
    (void)id;
}

TEST_F(CorvelWindows, MakeCurrentShowsThePreparedCommentAndSendsTheEditedTexts)
{
    const std::string id = mService.AddProject("Pilot.mqx", "<Marrowquill/>", "First");
    SignIn();
    MCCorvelVersionHistoryDialog& window = HistoryWindow();
    window.Show("Pilot.mqx");
    Settle();
    QTableView* table = window.GetController().tableView();
    ASSERT_EQ(table->model()->rowCount(), 1);
    Select(table, {0});

    // Cancel first: nothing is sent, the list stays.
    QPointer<QDialog> sheet;
    {
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            // Kept in a QPointer, which becomes null when the dialog is deleted; that is how the
            // test sees that the sheet is gone.
            sheet = &dialog;
            auto& controller = static_cast<MCSaveWithCommentDlgController&>(dialog);
            EXPECT_EQ(controller.windowTitle(), "Set as Current Draft with Comment");
            EXPECT_EQ(controller.defaultButton()->text(), "OK");
            // Made up from the number of the selected version, here 1, while the draft name below
            // is that version's own.
            EXPECT_EQ(controller.commentField()->toPlainText(), "Set as current draft from version #1.");
            EXPECT_EQ(controller.commentField()->contextMenuPolicy(), Qt::NoContextMenu);
            EXPECT_EQ(controller.draftNameField()->text(), "First");
            controller.cancelButton()->click();
        }});
        const int before = mService.Connections();
        window.GetController().makeCurrentButton()->click();
        // A window-modal sheet does not hold up the click that opens it, so the event loop has to
        // turn until the hook has answered it.
        ASSERT_TRUE(shelltest::SpinUntil([&] { return answers.GetSeen() == 1; }));
        // Also gives the closed sheet its turn of the event loop, in which it is deleted; the null
        // check below depends on that.
        Settle();
        EXPECT_EQ(mService.Connections(), before);
        EXPECT_EQ(table->model()->rowCount(), 1);
        EXPECT_TRUE(sheet.isNull());
    }
    {
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            sheet = &dialog;
            auto& controller = static_cast<MCSaveWithCommentDlgController&>(dialog);
            // Both texts are replaced, so the version found on the service at the end shows that
            // the edited ones were sent and not the prepared ones.
            controller.commentField()->setPlainText("Back to the start.");
            controller.draftNameField()->setText("Again");
            controller.defaultButton()->click();
        }});
        // Row 0 is still selected from before, since the cancelled sheet left the table alone; the
        // button works only with exactly one row.
        window.GetController().makeCurrentButton()->click();
        ASSERT_TRUE(shelltest::SpinUntil([&] { return answers.GetSeen() == 1; }));
        Settle();
    }
    // The sheet and its delegates are gone.
    EXPECT_TRUE(sheet.isNull());
    // The edit sheet shows the version's own texts; Cancel sends nothing.
    ASSERT_EQ(table->model()->rowCount(), 2);
    // The list now begins with the new version, so the original, with draft "First" and no
    // comment, has moved to row 1.
    Select(table, {1});
    {
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            auto& controller = static_cast<MCSaveWithCommentDlgController&>(dialog);
            EXPECT_EQ(controller.windowTitle(), "Edit Draft and Comment");
            EXPECT_EQ(controller.defaultButton()->text(), "Save");
            EXPECT_EQ(controller.draftNameField()->text(), "First");
            EXPECT_EQ(controller.commentField()->toPlainText(), "");
            controller.cancelButton()->click();
        }});
        // Taken afresh, because making the version current added connections of its own.
        const int before = mService.Connections();
        window.GetController().editCommentButton()->click();
        ASSERT_TRUE(shelltest::SpinUntil([&] { return answers.GetSeen() == 1; }));
        Settle();
        EXPECT_EQ(mService.Connections(), before);
    }
    const auto versions = mService.Versions(id);
    // The service keeps its versions oldest first, the reverse of the window, so index 1 is the
    // one made by the sheet.
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].comment, "Back to the start.");
    EXPECT_EQ(versions[1].draftName, "Again");
}

// A script window of its own, from a file outside the project folder.
class CorvelDocumentWindows : public CorvelWindows {
protected:
    // The engine and the document factory come after the base, and before any call to Open.
    void SetUp() override
    {
        CorvelWindows::SetUp();
        mEngine.Start();
        MCMarrowquillDocumentFactory::Install();
    }
    // Documents are closed and let go while the engine, the factory and the cloud manager are
    // still there. The base then settles and clears the cloud state, and the factory and the
    // engine go last.
    void TearDown() override
    {
        for (const auto& document : mDocuments)
            document->close();
        mDocuments.clear();
        CorvelWindows::TearDown();
        MCDocumentFactory::DeleteInstance();
        mEngine.Stop();
    }
    // Writes a blank script to the home folder, loads it and makes its windows, which the sheets
    // attach to. mDocuments keeps the document alive, so the returned pointer is good until
    // TearDown.
    MQTelaDocument* Open(const std::string& name)
    {
        MQSPDocument blank;
        const std::filesystem::path path = Home().Path() / "scripts" / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is read.
        std::ofstream(path, std::ios::binary) << MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
        auto document = std::make_shared<MCMarrowquillDocument>();
        QString error;
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without a value and this
        // function has one to return.
        EXPECT_TRUE(document->initWithContentsOfURL(QUrl::fromLocalFile(QString::fromStdString(path.native())),
                                                    MQDocumentTypes::kMQX, &error))
            << error.toStdString();
        document->makeWindowControllers();
        mDocuments.push_back(document);
        // Null if the document is of another kind; callers check before using it.
        return dynamic_cast<MQTelaDocument*>(document->mcDocument()->GetDocument());
    }

    MCTelaDependancyMgr mEngine;
    std::vector<std::shared_ptr<MCMarrowquillDocument>> mDocuments;
};

TEST_F(CorvelDocumentWindows, TheAddSheetOnTheWindowAddsTheScriptAndSaveAsAsksForAComment)
{
    SignIn();
    MQTelaDocument* document = Open("Pilot.mqx");
    ASSERT_NE(document, nullptr);
    // Kept because adding the script moves it into the project folder, and the spec then names the
    // new place.
    const std::string old = document->GetFileSpec().GetNativePath();

    // Cancel sends nothing and leaves the document.
    const int before = mService.Connections();
    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            auto& sheet = static_cast<MCCorvelAddDialogController&>(dialog);
            // The suggested title is the file name without its extension: "Pilot.mqx" gives
            // "Pilot".
            EXPECT_EQ(sheet.projectTitleField()->text(), "Pilot");
            EXPECT_EQ(sheet.commentField()->contextMenuPolicy(), Qt::NoContextMenu);
            sheet.cancelButton()->click();
        }});
        document->CreateCommand(MQCorvelCommandIDs::kAddProject).Execute();
        // Execute returns with the sheet still open, so the answer is waited for.
        ASSERT_TRUE(shelltest::SpinUntil([&] { return answers.GetSeen() == 1; }));
    }
    Settle();
    EXPECT_EQ(mService.Connections(), before);
    EXPECT_EQ(document->GetFileSpec().GetNativePath(), old);

    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            auto& sheet = static_cast<MCCorvelAddDialogController&>(dialog);
            sheet.draftNameField()->setText("First");
            sheet.addButton()->click();
        }});
        document->CreateCommand(MQCorvelCommandIDs::kAddProject).Execute();
        ASSERT_TRUE(shelltest::SpinUntil([&] { return answers.GetSeen() == 1; }));
        // The alert that tells of the success.
        answers.Add(Click("OK"));
        // The alert opens while this wait handles the service's reply. Its answer must be queued
        // before, or nothing would close the alert.
        Settle();
    }
    EXPECT_EQ(document->GetFileSpec().GetName(), "Pilot.mqx");
    // The document now stands for the project copy, and the file at its old place is gone.
    EXPECT_EQ(document->GetFileSpec(), MQCorvel::CorvelCopySpec("Pilot.mqx"));
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(document->IsCorvelProjectCopy());
    // The service chose the ID when the project was added; the local record is where the test
    // learns it.
    const std::string id = CorvelProjectPrefs(MQString("Pilot.mqx")).GetFileID().str();
    ASSERT_EQ(mService.Versions(id).size(), 1u);
    EXPECT_EQ(mService.Versions(id)[0].draftName, "First");

    // Save As of the project: the comment sheet, then a new version.
    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            auto& sheet = static_cast<MCSaveWithCommentDlgController&>(dialog);
            EXPECT_EQ(sheet.windowTitle(), "Save with Comment");
            EXPECT_EQ(sheet.defaultButton()->text(), "Save");
            // Unlike the sheet for an older version, this one starts without a prepared comment.
            EXPECT_TRUE(sheet.commentField()->toPlainText().isEmpty());
            sheet.commentField()->setPlainText("Second pass.");
            sheet.draftNameField()->setText("Second");
            sheet.defaultButton()->click();
        }});
        document->CreateCommand(MQCommandIDs::kSaveAs).Execute();
        ASSERT_TRUE(shelltest::SpinUntil([&] { return answers.GetSeen() == 1; }));
        Settle();
    }
    ASSERT_EQ(mService.Versions(id).size(), 2u);
    EXPECT_EQ(mService.Versions(id)[1].comment, "Second pass.");
    EXPECT_EQ(mService.Versions(id)[1].draftName, "Second");
    // The record follows the upload: version 1 when the project was added, 2 after this save.
    EXPECT_EQ(CorvelProjectPrefs(MQString("Pilot.mqx")).GetVersion(), 2u);
}

TEST_F(CorvelDocumentWindows, AnOpenProjectIsNotDeletedAndADoubleClickOpensARow)
{
    const std::string id = mService.AddProject("Pilot.mqx", "x");
    {
        MQSPDocument blank;
        std::ofstream(MQCorvel::CorvelCopySpec("Pilot.mqx").GetNativePath(), std::ios::binary)
            << MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
    }
    // Ties the local file to the service's project as its version 1.
    CorvelProjectPrefs(MQString("Pilot.mqx")).SetInStep(MQString(id), 1, MQString());
    XMLApp app;
    // Signed out: the local copies, and a double click opens one.
    MCCorvelDialog& window = ProjectWindow();
    QTableView* table = window.GetController().tableView();
    ASSERT_EQ(table->model()->rowCount(), 1);
    // An invalid index stands for a double click beside the rows; nothing may open, so the log
    // stays empty.
    emit table->doubleClicked(QModelIndex());
    EXPECT_EQ(app.log, "");
    Select(table, {0});
    emit table->doubleClicked(table->model()->index(0, 0));
    EXPECT_EQ(app.log, "open Pilot.mqx;");

    // Open in a window: the refusal, and nothing is sent.
    SignIn();
    // Loaded without window controllers; a document that is open counts for the refusal by itself.
    auto document = std::make_shared<MCMarrowquillDocument>();
    QString error;
    ASSERT_TRUE(document->initWithContentsOfURL(
        QUrl::fromLocalFile(QString::fromStdString(MQCorvel::CorvelCopySpec("Pilot.mqx").GetNativePath())),
        MQDocumentTypes::kMQX, &error));
    // Handed to the fixture so that TearDown closes it.
    mDocuments.push_back(document);
    // Signing in filled the table again, so the row has to be selected anew.
    Select(table, {0});
    QString message;
    const int before = mService.Connections();
    {
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            // The message and its advice may be in separate labels, so all texts are joined. The
            // bar between them keeps a match from running over from one label into the next.
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                message += label->text() + "|";
            ClickButton(dialog, "OK");
        }});
        window.GetController().deleteButton()->click();
        // The refusal is modal and answered inside the click, so no wait is needed.
        EXPECT_EQ(answers.GetSeen(), 1);
    }
    EXPECT_TRUE(message.contains("The project \"Pilot.mqx\" could not be deleted because the project is open."))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Close the project and try to delete again.")) << message.toStdString();
    Settle();
    EXPECT_EQ(mService.Connections(), before);
    EXPECT_FALSE(mService.IsDeleted(id));
}

TEST_F(CorvelDocumentWindows, SignedOutTheAddItemSignsInFirstAndShowsTheSheetOnlyThen)
{
    MQTelaDocument* document = Open("Pilot.mqx");
    ASSERT_NE(document, nullptr);
    // Working offline: no sheet.
    {
        ScopedDialogAnswers answers({Click("Work Offline")});
        document->CreateCommand(MQCorvelCommandIDs::kAddProject).Execute();
        // The sign-in dialog blocks Execute, so it has been counted by now.
        EXPECT_EQ(answers.GetSeen(), 1);
        // Gives a sheet opened late the chance to appear; the count must stay at 1.
        shelltest::Drain();
        EXPECT_EQ(answers.GetSeen(), 1);
    }
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    // Signing in: then the sheet, here cancelled.
    bool sheetSeen = false;
    {
        // Two answers, used in the order the dialogs open: the sign-in first, then the add sheet.
        ScopedDialogAnswers answers({[](QDialog& dialog) {
                                         auto& window = static_cast<MCCorvelSignInDialogController&>(dialog);
                                         window.userField()->setText("anna");
                                         window.passField()->setText("pw");
                                         window.signInButton()->click();
                                     },
                                     [&](QDialog& dialog) {
                                         // Checked at run time, unlike the casts in the other
                                         // tests, because which dialog comes second is the
                                         // question here. Another kind leaves sheetSeen false and
                                         // is not clicked.
                                         auto* sheet = dynamic_cast<MCCorvelAddDialogController*>(&dialog);
                                         sheetSeen = sheet != nullptr;
                                         if (sheet)
                                             sheet->cancelButton()->click();
                                     }});
        document->CreateCommand(MQCorvelCommandIDs::kAddProject).Execute();
        // The sign-in and the sheet make two.
        ASSERT_TRUE(shelltest::SpinUntil([&] { return answers.GetSeen() == 2; }));
    }
    EXPECT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_TRUE(sheetSeen);
    Settle();
    // Signing in alone must not add the script; the sheet was cancelled.
    EXPECT_FALSE(document->IsCorvelProjectCopy());
}

TEST_F(CorvelDocumentWindows, TheConnectMenuAddsTheFrontScriptAndShowsItsHistory)
{
    SignIn();
    MQTelaDocument* document = Open("Pilot.mqx");
    QWidget* front = MCCorvelWindowFor(document);
    ASSERT_NE(front, nullptr);
    // The menu items act on the script in front, so its window is shown and activated, and the
    // events are let through before the items are validated.
    front->show();
    front->activateWindow();
    shelltest::Drain();
    MCMarrowquillApplication application;
    QAction* add = MCMainMenu::Instance().Action(MQCorvelCommandIDs::kAddProject);
    QAction* history = MCMainMenu::Instance().Action(MQCorvelCommandIDs::kVersionHistory);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(history, nullptr);
    // Items take their state from validation, so both are validated before each check.
    application.validateUserInterfaceItem(add);
    application.validateUserInterfaceItem(history);
    EXPECT_TRUE(add->isEnabled());
    // No project yet: no history.
    EXPECT_FALSE(history->isEnabled());
    {
        ScopedDialogAnswers answers({[](QDialog& dialog) {
            auto& sheet = static_cast<MCCorvelAddDialogController&>(dialog);
            sheet.addButton()->click();
        }});
        // Through the menu item itself and not by CreateCommand, so finding the front document is
        // tested too.
        add->trigger();
        ASSERT_TRUE(shelltest::SpinUntil([&] { return answers.GetSeen() == 1; }));
        // For the alert of success, which opens during the Settle that follows.
        answers.Add(Click("OK"));
        Settle();
    }
    ASSERT_TRUE(document->IsCorvelProjectCopy());
    // The sheet and the alert have been in front since, so the script's window is activated again.
    front->activateWindow();
    shelltest::Drain();
    application.validateUserInterfaceItem(add);
    application.validateUserInterfaceItem(history);
    // The two items have changed places: a script that is already a project cannot be added again,
    // but now has a history.
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(history->isEnabled());
    history->trigger();
    Settle();
    // The title carries the project's name, which shows that the history belongs to the front
    // script.
    EXPECT_EQ(HistoryWindow().GetController().windowTitle(), "Pilot.mqx Version History");
}

} // namespace
