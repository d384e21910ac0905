// The preferences window: the defaults of a fresh home, the backup count
// check, the autosave switches, the backup folder, the recent list's
// length, and failures told with the window kept.
#include "Desktop/Dialogs/tests/MCDialogsTestSupport.h"

#include "Desktop/Dialogs/MCAppPreferencesDialogController.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/tests/MCDialogTestSupport.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/MCStartWindow.h"

#include "Common/Formats/MQAutoBackup.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Framework/MQAutoSaveMgr.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Common/Framework/tests/AppTestSupport.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQUsageReporting.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <fstream>

namespace dialogstest {
namespace {

QStringList PopUpTitles(const QComboBox& popUp)
{
    QStringList titles;
    for (int i = 0; i < popUp.count(); ++i)
        titles << popUp.itemText(i);
    return titles;
}

// Refuses to store the records under one key, as a full disk would.
class FailingPrefsStore : public MQPrefsDataStore {
public:
    explicit FailingPrefsStore(std::string key) : mKey(std::move(key)) {}
    void Save(const MQStreamObject& object, const MQString& key) override
    {
        if (key.str() == mKey)
            throw MQFileException("The disk is full.");
        MQPrefsDataStore::Save(object, key);
    }

private:
    std::string mKey;
};

class PreferencesTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        MCDocumentController::sharedDocumentController().clearRecentDocuments();
    }
    void TearDown() override
    {
        MCAppPreferencesDialogController::SetFolderChooser({});
        MQPrefsDataStore::SetInstance(std::make_unique<MQPrefsDataStore>());
        MCDocumentController::sharedDocumentController().clearRecentDocuments();
        DialogsTest::TearDown();
    }
    std::vector<std::string> AlertMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& alert : dialogs->alerts)
            messages.push_back(alert.message);
        return messages;
    }
};

TEST_F(PreferencesTest, AFreshHomeShowsTheDefaultsOnThreeTabs)
{
    MCAppPreferencesDialogController window;
    ASSERT_EQ(window.tabView()->count(), 3);
    for (QCheckBox* box : {window.mimicCheckbox(), window.capitalizeCheckbox(), window.checkForUpdates(),
                           window.automaticallySendAnalytics(), window.saveEveryCheckbox(),
                           window.askBeforeSaveCheckbox(), window.autoBackupEnabled(), window.scanCheckbox(),
                           window.askCheckbox()})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(PopUpTitles(*window.recentItemsPopUp()), (QStringList{"1", "5", "10", "15", "30", "60"}));
    EXPECT_EQ(window.recentItemsPopUp()->currentText(), "15");
    EXPECT_EQ(PopUpTitles(*window.minutesPopUp()), (QStringList{"3", "5", "10", "15", "30", "60"}));
    EXPECT_EQ(window.minutesPopUp()->currentText(), "15");
    EXPECT_EQ(window.fileCountField()->text(), "100");
    EXPECT_TRUE(window.filePathField()->text().endsWith('/'));
    EXPECT_EQ(window.filePathField()->text().toStdString(), GetBackupFolder().GetNativePath() + "/");
}

TEST_F(PreferencesTest, ABackupCountOutsideOneToAThousandIsToldAndNothingIsWritten)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0", false}, {"1001", false}, {"x", false}, {"", false}, {"1", true}, {"1000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs->alerts.clear();
        SetBackupCount(100);
        MQAppPrefs::SetNavigationKeysMimicWord(true);
        MCAppPreferencesDialogController window;
        window.show();
        window.mimicCheckbox()->setChecked(false);
        window.fileCountField()->setText(QString::fromLatin1(c.text));
        window.ok();
        if (c.accepted) {
            EXPECT_TRUE(AlertMessages().empty());
            EXPECT_EQ(window.result(), 1);
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(GetBackupCount(), std::stoi(c.text));
            EXPECT_FALSE(MQAppPrefs::GetNavigationKeysMimicWord());
        } else {
            EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Enter a number of backups between 1 and 1000."});
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(GetBackupCount(), 100);
            EXPECT_TRUE(MQAppPrefs::GetNavigationKeysMimicWord());
        }
    }
}

TEST_F(PreferencesTest, AutosaveOffGreysItsControlsAtOnceAndTheirValuesAreStillWritten)
{
    apptest::TestApp app;
    app.Start();
    MQAutoSaveMgr* manager = app.GetAutoSaveMgr();
    ASSERT_NE(manager, nullptr);
    {
        MCAppPreferencesDialogController window;
        EXPECT_TRUE(window.askBeforeSaveCheckbox()->isEnabled());
        window.askBeforeSaveCheckbox()->setChecked(false);
        window.minutesPopUp()->setCurrentText(QStringLiteral("30"));
        window.saveEveryCheckbox()->setChecked(false);
        EXPECT_FALSE(window.askBeforeSaveCheckbox()->isEnabled());
        EXPECT_FALSE(window.minutesPopUp()->isEnabled());
        window.ok();
        EXPECT_EQ(window.result(), 1);
    }
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_FALSE(manager->GetAskBeforeSaving());
    EXPECT_EQ(manager->GetInterval(), 30);

    // The record under "AutO" holds them too, as the next launch reads it.
    MQAutoSaveMgr reread;
    EXPECT_FALSE(reread.IsEnabled());
    EXPECT_FALSE(reread.GetAskBeforeSaving());
    EXPECT_EQ(reread.GetInterval(), 30);

    MCAppPreferencesDialogController again;
    EXPECT_FALSE(again.saveEveryCheckbox()->isChecked());
    EXPECT_FALSE(again.minutesPopUp()->isEnabled());
    EXPECT_EQ(again.minutesPopUp()->currentText(), "30");
    app.Stop();
}

TEST_F(PreferencesTest, ANewBackupFolderIsStoredOnOkOnly)
{
    const std::filesystem::path chosen = Home().Path() / "Elsewhere";
    std::filesystem::create_directories(chosen);
    MCAppPreferencesDialogController::SetFolderChooser(
        [&](QWidget*, const QString& title) {
            EXPECT_EQ(title, "Backup directory:");
            return QString::fromStdString(chosen.string());
        });
    const std::string before = GetBackupFolder().GetNativePath();
    {
        MCAppPreferencesDialogController window;
        window.selectNewFolderButton()->click();
        EXPECT_EQ(window.filePathField()->text().toStdString(), chosen.string() + "/");
        window.cancel();
        EXPECT_EQ(window.result(), 0);
    }
    EXPECT_EQ(GetBackupFolder().GetNativePath(), before);
    {
        MCAppPreferencesDialogController window;
        window.selectNewFolderButton()->click();
        window.ok();
    }
    EXPECT_EQ(std::filesystem::path(GetBackupFolder().GetNativePath()), chosen);

    // Backups off: the folder cannot be changed, the field stays readable.
    MCAppPreferencesDialogController window;
    window.autoBackupEnabled()->setChecked(false);
    EXPECT_FALSE(window.selectNewFolderButton()->isEnabled());
    EXPECT_FALSE(window.fileCountField()->isEnabled());
    EXPECT_TRUE(window.filePathField()->isEnabled());
}

TEST_F(PreferencesTest, AShorterRecentListDropsTheEntriesAfterItsLength)
{
    MCRecentOpenedMgr recent;
    for (int i = 0; i < 7; ++i) {
        const auto path = Home().Path() / ("script" + std::to_string(i) + ".mqx");
        std::ofstream(path) << "script";
        MCDocumentController::sharedDocumentController().noteNewRecentDocumentURL(
            QUrl::fromLocalFile(QString::fromStdString(path.string())));
    }
    recent.Sync();
    ASSERT_EQ(recent.URLs().size(), 7);
    MCAppPreferencesDialogController window;
    EXPECT_EQ(window.recentItemsPopUp()->currentText(), "15");
    window.recentItemsPopUp()->setCurrentText(QStringLiteral("5"));
    window.ok();
    EXPECT_EQ(recent.GetLimit(), 5);
    ASSERT_EQ(recent.URLs().size(), 5);
    EXPECT_TRUE(recent.URLs().front().toLocalFile().endsWith("script6.mqx"));
    EXPECT_TRUE(recent.URLs().back().toLocalFile().endsWith("script2.mqx"));
}

TEST_F(PreferencesTest, OkWritesEverySwitchAndCancelNone)
{
    {
        MCAppPreferencesDialogController window;
        for (QCheckBox* box : {window.mimicCheckbox(), window.capitalizeCheckbox(), window.checkForUpdates(),
                               window.scanCheckbox(), window.askCheckbox(), window.autoBackupEnabled()})
            box->setChecked(false);
        window.cancel();
    }
    EXPECT_TRUE(MQAppPrefs::GetNavigationKeysMimicWord());
    EXPECT_TRUE(MQPrintingPrefs::GetRunFormatAssistant());
    EXPECT_TRUE(IsBackupEnabled());
    {
        MCAppPreferencesDialogController window;
        for (QCheckBox* box : {window.mimicCheckbox(), window.capitalizeCheckbox(), window.checkForUpdates(),
                               window.scanCheckbox(), window.askCheckbox(), window.autoBackupEnabled()})
            box->setChecked(false);
        window.ok();
    }
    EXPECT_FALSE(MQAppPrefs::GetNavigationKeysMimicWord());
    EXPECT_FALSE(MQAppPrefs::Get().GetAutoCheckForUpdates());
    EXPECT_FALSE(MQPrintingPrefs::GetRunFormatAssistant());
    EXPECT_FALSE(MQPrintingPrefs::GetAskRunFormatAssistant());
    EXPECT_FALSE(IsBackupEnabled());
    // The capitalise switch lives in the record, saved at once: a fresh
    // load reads it.
    MQAppPrefs::Reset();
    EXPECT_FALSE(MQAppPrefs::Get().GetAutoCapitalize());
}

TEST_F(PreferencesTest, AFailedWriteIsToldAndTheWindowStays)
{
    for (const char* key : {"AutO", "AppP"}) {
        SCOPED_TRACE(key);
        dialogs->alerts.clear();
        apptest::TestApp app;
        app.Start();
        MQPrefsDataStore::SetInstance(std::make_unique<FailingPrefsStore>(key));
        MCAppPreferencesDialogController window;
        window.show();
        window.ok();
        EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Your preferences could not be saved."});
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.result(), 0);
        MQPrefsDataStore::SetInstance(std::make_unique<MQPrefsDataStore>());
        app.Stop();
    }
}

TEST_F(PreferencesTest, TheStartWindowsItemRunsTheWindowModally)
{
    MCStartWindow start;
    start.validateMenus();
    ASSERT_TRUE(start.preferencesAction()->isEnabled());
    ScopedDialogAnswers answers({[](QDialog& dialog) {
        auto* window = dynamic_cast<MCAppPreferencesDialogController*>(&dialog);
        ASSERT_NE(window, nullptr);
        window->scanCheckbox()->setChecked(false);
        window->ok();
    }});
    start.preferencesAction()->trigger();
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_FALSE(MQPrintingPrefs::GetRunFormatAssistant());
    EXPECT_TRUE(MQPrintingPrefs::GetAskRunFormatAssistant());
}

} // namespace
} // namespace dialogstest
