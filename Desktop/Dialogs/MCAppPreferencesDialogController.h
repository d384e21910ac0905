// The preferences window: the application-wide settings that no document
// keeps, on three tabs (general, autosave, format). Every value is read
// from its owner when the window is made and written back only on OK.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class MCAppPreferencesDialogController : public QDialog {
public:
    // Asks for a folder, answers its native path (UTF-8), empty on cancel.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& title)>;

    explicit MCAppPreferencesDialogController(QWidget* parent = nullptr);
    ~MCAppPreferencesDialogController() override;

    // Runs the window application-modally.
    static void doPreferencesDialog();
    // A file dialog by default; tests answer it themselves. Empty restores it.
    static void SetFolderChooser(FolderChooser chooser);

    void onAutosaveCheckbox();
    void onBackupCheckbox();
    void onSelectNewFolderButton();
    void onOpenBackupFolder();
    // Checks the backup count, writes everything and closes; a count out of
    // range or a failed write is told and the window stays open.
    void ok();
    void cancel();

    QTabWidget* tabView() const { return mTabView; }
    QCheckBox* mimicCheckbox() const { return mMimic; }
    QCheckBox* capitalizeCheckbox() const { return mCapitalize; }
    QCheckBox* checkForUpdates() const { return mCheckForUpdates; }
    QCheckBox* automaticallySendAnalytics() const { return mSendAnalytics; }
    QComboBox* recentItemsPopUp() const { return mRecentItems; }
    QCheckBox* saveEveryCheckbox() const { return mSaveEvery; }
    QCheckBox* askBeforeSaveCheckbox() const { return mAskBeforeSave; }
    QComboBox* minutesPopUp() const { return mMinutes; }
    QCheckBox* autoBackupEnabled() const { return mBackupEnabled; }
    QLineEdit* fileCountField() const { return mFileCount; }
    QLineEdit* filePathField() const { return mFilePath; }
    QPushButton* selectNewFolderButton() const { return mSelectFolder; }
    QCheckBox* scanCheckbox() const { return mScan; }
    QCheckBox* askCheckbox() const { return mAsk; }

private:
    QWidget* makeGeneralTab();
    QWidget* makeAutosaveTab();
    QWidget* makeFormatTab();
    void doGeneralTab();
    void doAutosaveTab();
    void doFormatTab();
    void savePreferences();

    QTabWidget* mTabView = nullptr;
    QCheckBox* mMimic = nullptr;
    QCheckBox* mCapitalize = nullptr;
    QCheckBox* mCheckForUpdates = nullptr;
    QCheckBox* mSendAnalytics = nullptr;
    QLabel* mAnalyticsLabel = nullptr;
    QComboBox* mRecentItems = nullptr;
    QLabel* mRecentItemsLabel = nullptr;
    QCheckBox* mSaveEvery = nullptr;
    QCheckBox* mAskBeforeSave = nullptr;
    QComboBox* mMinutes = nullptr;
    QLabel* mMinutesLabel = nullptr;
    QCheckBox* mBackupEnabled = nullptr;
    QLineEdit* mFileCount = nullptr;
    QLabel* mBackupFileCountLabel = nullptr;
    QLineEdit* mFilePath = nullptr;
    QPushButton* mSelectFolder = nullptr;
    QPushButton* mOpenBackupFolder = nullptr;
    QCheckBox* mScan = nullptr;
    QCheckBox* mAsk = nullptr;
};
