// The preferences window.
#include "Desktop/Dialogs/MCAppPreferencesDialogController.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Formats/MQAutoBackup.h"
#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQAutoSaveMgr.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Common/Shell/MQUsageReporting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>

namespace {

// The titles are also the stored data: savePreferences reads the selected title back through
// PreferencesIntegerValue, so each must stay a plain whole number. FillPreferencesPopUp takes a
// reference to an array of exactly six, so a list of another length does not compile without
// changing its parameter.
const char* const kPreferencesRecentLengths[] = {"1", "5", "10", "15", "30", "60"};
const char* const kPreferencesMinutes[] = {"3", "5", "10", "15", "30", "60"};

// Holds one chooser for all preferences windows, made on first use. It is returned by reference
// because SetFolderChooser assigns to it, while onSelectNewFolderButton only reads it.
MCAppPreferencesDialogController::FolderChooser& PreferencesFolderChooser()
{
    static MCAppPreferencesDialogController::FolderChooser chooser;
    return chooser;
}

// The items in order; the one titled with the value is selected (none when
// no item has that title).
void FillPreferencesPopUp(QComboBox& popUp, const char* const (&titles)[6], int value)
{
    // The minutes pop-up is filled twice when there is an autosave manager, first with the default
    // and then with the manager's interval, so old items must go first.
    popUp.clear();
    for (const char* title : titles)
        popUp.addItem(QString::fromLatin1(title));
    // The match is on the whole title, so 5 selects "5" and not "15". A value of 20 has no title:
    // findText gives -1, and index -1 leaves the pop-up without a selection.
    popUp.setCurrentIndex(popUp.findText(QString::number(value)));
}

// Text that is not a number counts as 0, as does an empty pop-up.
int PreferencesIntegerValue(const QString& text)
{
    bool ok = false;
    // The whole text must be a number that fits an int: " 12 " gives 12 after trimming, while
    // "12a" fails and becomes 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The label keeps its place but reads as the control it names: greyed
// while that control is off.
void SetPreferencesTextColor(QWidget& widget, bool on)
{
    QPalette palette = widget.palette();
    const QPalette::ColorGroup group = on ? QPalette::Active : QPalette::Disabled;
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Active, role, palette.color(group, role));
    // The inactive group is set as well, so that the text keeps the same look when another window
    // has the focus.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Inactive, role, palette.color(group, role));
    widget.setPalette(palette);
}

// The parent owns the new box. The name becomes the Qt object name, by which the box can be found
// with findChild, so it is an identifier and not text for the user.
QCheckBox* NewPreferencesCheck(QWidget* parent, const char* name, const char* title)
{
    auto* box = new QCheckBox(QString::fromUtf8(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The native path of a folder as a person reads it: ending with a separator.
QString PreferencesFolderText(const MQDirectorySpec& folder)
{
    // "/Users/a" becomes "/Users/a/", while "/" stays as it is. An empty path stays empty, since
    // adding a separator would turn it into the root folder.
    std::string path = folder.GetNativePath();
    if (!path.empty() && path.back() != '/')
        path += '/';
    return QString::fromStdString(path);
}

} // namespace

// The order matters: the make methods create the controls, the connections then use those
// pointers, and the do methods load the stored values last. The whole window is therefore complete
// before a toggled signal from loading can reach a handler.
MCAppPreferencesDialogController::MCAppPreferencesDialogController(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Preference"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto* layout = new QVBoxLayout(this);
    mTabView = new QTabWidget(this);
    mTabView->setObjectName(QStringLiteral("tabView"));
    // The make methods return widgets without a parent; addTab takes them over, so they are
    // deleted with the tab view.
    mTabView->addTab(makeGeneralTab(), QStringLiteral("General"));
    mTabView->addTab(makeAutosaveTab(), QStringLiteral("Autosave"));
    mTabView->addTab(makeFormatTab(), QStringLiteral("Format"));
    layout->addWidget(mTabView);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
    // toggled is also sent when code changes the box, not just on a click, so the dependent
    // controls follow a value loaded later by doAutosaveTab.
    connect(mSaveEvery, &QCheckBox::toggled, this, [this] { onAutosaveCheckbox(); });
    connect(mBackupEnabled, &QCheckBox::toggled, this, [this] { onBackupCheckbox(); });
    connect(mSelectFolder, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { onSelectNewFolderButton(); }); });
    connect(mOpenBackupFolder, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { onOpenBackupFolder(); }); });
    doGeneralTab();
    doAutosaveTab();
    doFormatTab();
}

MCAppPreferencesDialogController::~MCAppPreferencesDialogController() = default;

QWidget* MCAppPreferencesDialogController::makeGeneralTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("general"));
    auto* layout = new QVBoxLayout(tab);
    mMimic = NewPreferencesCheck(tab, "mimicCheckbox", "Navigation keys work as in other word processors");
    mCapitalize = NewPreferencesCheck(tab, "capitalizeCheckbox", "Capitalize the first word of sentences");
    mCheckForUpdates = NewPreferencesCheck(tab, "checkForUpdates", "Check for updates at start-up");
    mSendAnalytics = NewPreferencesCheck(tab, "automaticallySendAnalyitcs", "Send anonymous usage information");
    mAnalyticsLabel = new QLabel(QStringLiteral("Tells which features are used, never what you write."), tab);
    mAnalyticsLabel->setObjectName(QStringLiteral("analyticsLabel"));
    // The element type is spelled out because the list mixes check boxes and a label, from which
    // the compiler cannot deduce a common type.
    for (QWidget* widget : std::initializer_list<QWidget*>{mMimic, mCapitalize, mCheckForUpdates, mSendAnalytics,
                                                           mAnalyticsLabel})
        layout->addWidget(widget);
    auto* recent = new QHBoxLayout;
    mRecentItemsLabel = new QLabel(QStringLiteral("Recent documents:"), tab);
    mRecentItemsLabel->setObjectName(QStringLiteral("recentItemsLabel"));
    mRecentItems = new QComboBox(tab);
    mRecentItems->setObjectName(QStringLiteral("recentItemsPopUp"));
    recent->addWidget(mRecentItemsLabel);
    recent->addWidget(mRecentItems);
    recent->addStretch(1);
    layout->addLayout(recent);
    layout->addStretch(1);
    return tab;
}

QWidget* MCAppPreferencesDialogController::makeAutosaveTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("autosave"));
    auto* layout = new QVBoxLayout(tab);
    mSaveEvery = NewPreferencesCheck(tab, "saveEveryCheckbox", "Save open documents automatically");
    mAskBeforeSave = NewPreferencesCheck(tab, "askBeforeSaveCheckbox", "Ask before saving");
    layout->addWidget(mSaveEvery);
    layout->addWidget(mAskBeforeSave);
    auto* minutes = new QHBoxLayout;
    mMinutes = new QComboBox(tab);
    mMinutes->setObjectName(QStringLiteral("minutesPopUp"));
    // The nib's values, kept when there is no autosave manager.
    FillPreferencesPopUp(*mMinutes, kPreferencesMinutes, MQAutoSaveMgr::kDefaultInterval);
    mMinutesLabel = new QLabel(QStringLiteral("minutes"), tab);
    mMinutesLabel->setObjectName(QStringLiteral("minutesLabel"));
    minutes->addWidget(new QLabel(QStringLiteral("Every"), tab));
    minutes->addWidget(mMinutes);
    minutes->addWidget(mMinutesLabel);
    minutes->addStretch(1);
    layout->addLayout(minutes);
    // These two values remain when doAutosaveTab finds no autosave manager. They are set before
    // the constructor connects the signals, so no handler runs yet.
    mSaveEvery->setChecked(true);
    mAskBeforeSave->setChecked(true);

    mBackupEnabled = NewPreferencesCheck(tab, "autoBackupEnabled", "Keep a backup copy at every save");
    layout->addWidget(mBackupEnabled);
    auto* count = new QHBoxLayout;
    // The field has no validator and takes any text. ok() turns it into a number and checks the
    // range before anything is stored.
    mFileCount = new QLineEdit(tab);
    mFileCount->setObjectName(QStringLiteral("fileCountField"));
    mBackupFileCountLabel = new QLabel(QStringLiteral("backup copies at most"), tab);
    mBackupFileCountLabel->setObjectName(QStringLiteral("backupFileCountLabel"));
    count->addWidget(mFileCount);
    count->addWidget(mBackupFileCountLabel);
    count->addStretch(1);
    layout->addLayout(count);
    auto* folder = new QHBoxLayout;
    // The path can be typed as well as chosen with the button; savePreferences uses whatever text
    // stands here.
    mFilePath = new QLineEdit(tab);
    mFilePath->setObjectName(QStringLiteral("filePathField"));
    mSelectFolder = new QPushButton(QStringLiteral("Choose\u2026"), tab);
    mSelectFolder->setObjectName(QStringLiteral("selectNewFolderButton"));
    mOpenBackupFolder = new QPushButton(QStringLiteral("Show"), tab);
    mOpenBackupFolder->setObjectName(QStringLiteral("openBackupFolderButton"));
    folder->addWidget(mFilePath, 1);
    folder->addWidget(mSelectFolder);
    folder->addWidget(mOpenBackupFolder);
    layout->addLayout(folder);
    layout->addStretch(1);
    return tab;
}

QWidget* MCAppPreferencesDialogController::makeFormatTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("format"));
    auto* layout = new QVBoxLayout(tab);
    mScan = NewPreferencesCheck(tab, "scanCheckbox", "Run the Format Assistant before printing");
    mAsk = NewPreferencesCheck(tab, "askCheckbox", "Ask before running the Format Assistant");
    layout->addWidget(mScan);
    layout->addWidget(mAsk);
    layout->addStretch(1);
    return tab;
}

void MCAppPreferencesDialogController::doGeneralTab()
{
    const MQAppPrefs& prefs = MQAppPrefs::Get();
    mMimic->setChecked(MQAppPrefs::GetNavigationKeysMimicWord());
    mCapitalize->setChecked(prefs.GetAutoCapitalize());
    mCheckForUpdates->setChecked(prefs.GetAutoCheckForUpdates());
    mSendAnalytics->setChecked(IsUsageTrackingEnabled());
    const MCRecentOpenedMgr* recent = MCRecentOpenedMgr::Instance();
    // Without a manager for recent documents the default limit is shown, and savePreferences
    // likewise skips storing the choice if there is none.
    FillPreferencesPopUp(*mRecentItems, kPreferencesRecentLengths,
                         recent != nullptr ? recent->GetLimit() : MCRecentOpenedMgr::kDefaultLimit);
}

void MCAppPreferencesDialogController::doAutosaveTab()
{
    MQApp* app = MQApp::Instance();
    // With no application object or no autosave manager, the controls keep what makeAutosaveTab
    // put in them.
    if (MQAutoSaveMgr* autoSave = app != nullptr ? app->GetAutoSaveMgr() : nullptr) {
        mSaveEvery->setChecked(autoSave->IsEnabled());
        mAskBeforeSave->setChecked(autoSave->GetAskBeforeSaving());
        FillPreferencesPopUp(*mMinutes, kPreferencesMinutes, autoSave->GetInterval());
    }
    mBackupEnabled->setChecked(IsBackupEnabled());
    mFileCount->setText(QString::number(GetBackupCount()));
    mFilePath->setText(PreferencesFolderText(GetBackupFolder()));
    // Both handlers are called directly because setChecked sends toggled only on a change. The
    // backup box starts unchecked, so loading "off" sends nothing, and without this call the count
    // field and the folder button would stay enabled.
    onAutosaveCheckbox();
    onBackupCheckbox();
}

// The two boxes are independent here: neither enables or disables the other.
void MCAppPreferencesDialogController::doFormatTab()
{
    mScan->setChecked(MQPrintingPrefs::GetRunFormatAssistant());
    mAsk->setChecked(MQPrintingPrefs::GetAskRunFormatAssistant());
}

void MCAppPreferencesDialogController::onAutosaveCheckbox()
{
    const bool on = mSaveEvery->isChecked();
    // Disabling a control leaves its value alone, so switching autosave off and on again brings
    // back the same choices, and savePreferences still stores them while they are disabled.
    mAskBeforeSave->setEnabled(on);
    mMinutes->setEnabled(on);
    SetPreferencesTextColor(*mMinutesLabel, on);
}

void MCAppPreferencesDialogController::onBackupCheckbox()
{
    const bool on = mBackupEnabled->isChecked();
    // Only the count field and the choose button are disabled. The path field is merely recoloured
    // and stays editable, and the button that shows the folder stays usable.
    mFileCount->setEnabled(on);
    mSelectFolder->setEnabled(on);
    SetPreferencesTextColor(*mBackupFileCountLabel, on);
    SetPreferencesTextColor(*mFilePath, on);
}

void MCAppPreferencesDialogController::SetFolderChooser(FolderChooser chooser)
{
    PreferencesFolderChooser() = std::move(chooser);
}

void MCAppPreferencesDialogController::onSelectNewFolderButton()
{
    const QString title = QStringLiteral("Backup directory:");
    // This refers to the shared chooser itself and not to a copy, so a chooser must not call
    // SetFolderChooser while it runs: that would replace the function being executed.
    const FolderChooser& chooser = PreferencesFolderChooser();
    const QString chosen = chooser ? chooser(this, title)
                                   : QFileDialog::getExistingDirectory(this, title, QString(), QFileDialog::ShowDirsOnly);
    // An empty answer means the choice was cancelled and leaves the field as it was. Otherwise the
    // path gets the same ending as in PreferencesFolderText, "/tmp" becoming "/tmp/". Only the
    // field changes here; the folder is stored on OK.
    if (!chosen.isEmpty())
        mFilePath->setText(chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/'));
}

void MCAppPreferencesDialogController::onOpenBackupFolder()
{
    MQApplicationLauncher::GetInstance()->OpenFile("file://" + GetBackupFolder().GetNativePath());
}

void MCAppPreferencesDialogController::ok()
{
    // Out of range: the check tells the writer, the window stays.
    if (!CheckBackupCount(PreferencesIntegerValue(mFileCount->text()), kMinimumBackupCount, kMaximumBackupCount))
        return;
    // What cannot be stored is told here: nothing may leave the event loop's
    // handler, and the window stays for another try.
    try {
        // Runs only after the count has passed the range check, because savePreferences itself
        // stores the number unchecked.
        savePreferences();
    } catch (const MQException& failure) {
        // The two handlers differ only in the source of the detail text: DescribeFailure for the
        // program's own exceptions, what() for the standard ones.
        ShowAlert(MQString("Your preferences could not be saved."), MQString(DescribeFailure(failure)), kMQButtonsOK,
                  MQDialogType::GetConstant(MQDialogType::kWarningStyle), nullptr, MQString(), MQString());
        return;
    } catch (const std::exception& failure) {
        ShowAlert(MQString("Your preferences could not be saved."), MQString(failure.what()), kMQButtonsOK,
                  MQDialogType::GetConstant(MQDialogType::kWarningStyle), nullptr, MQString(), MQString());
        return;
    }
    // By now the new values have reached their owners; this second step can still fail, and then
    // the window stays open without a message from here.
    if (!MQMarrowquillApp::SavePreferences())
        return;
    hide();
    // The result 1 is QDialog::Accepted; cancel() ends with 0, which is QDialog::Rejected.
    done(1);
}

// Hands each control's value to its owner, one after another. There is no rollback: if a later
// step throws, the setters already called keep their effect, and the next OK runs the whole
// sequence again.
void MCAppPreferencesDialogController::savePreferences()
{
    MQAppPrefs& prefs = MQAppPrefs::Get();
    MQAppPrefs::SetNavigationKeysMimicWord(mMimic->isChecked());
    prefs.SetAutoCapitalize(mCapitalize->isChecked());
    MQAppPrefs::SetAutoCheckForUpdates(mCheckForUpdates->isChecked());
    SetUsageTrackingEnabled(mSendAnalytics->isChecked());
    // The title is turned back into its number, so a selected "10" sets a limit of 10.
    if (MCRecentOpenedMgr* recent = MCRecentOpenedMgr::Instance())
        recent->SetLimit(PreferencesIntegerValue(mRecentItems->currentText()));
    MQApp* app = MQApp::Instance();
    // The same test as in doAutosaveTab: without a manager the autosave controls have no owner to
    // write to, and the remaining settings are still stored.
    if (MQAutoSaveMgr* autoSave = app != nullptr ? app->GetAutoSaveMgr() : nullptr) {
        autoSave->SetEnabled(mSaveEvery->isChecked());
        autoSave->SetAskBeforeSaving(mAskBeforeSave->isChecked());
        autoSave->SetInterval(PreferencesIntegerValue(mMinutes->currentText()));
        // Stored now, not only at quitting: a crash must not lose them.
        if (MQPrefsDataStore* store = MQPrefsDataStore::GetInstance())
            store->Save(*autoSave, MQString(MQAutoSaveMgr::kPreferenceKey));
    }
    SetBackupEnabled(mBackupEnabled->isChecked());
    // Parses the text just as ok() did for its check, so the number stored is the number that was
    // checked. Both places must keep using the same conversion.
    SetBackupCount(PreferencesIntegerValue(mFileCount->text()));
    // The text is passed on as UTF-8, so a path with accented letters keeps them.
    SetBackupFolder(MQDirectorySpec::FromNativePath(mFilePath->text().toStdString()));
    MQPrintingPrefs::SetRunFormatAssistant(mScan->isChecked());
    MQPrintingPrefs::SetAskRunFormatAssistant(mAsk->isChecked());
}

// Calls no setter: the controls keep changes to themselves until OK, so closing the window is
// enough to drop them.
void MCAppPreferencesDialogController::cancel()
{
    hide();
    done(0);
}

void MCAppPreferencesDialogController::doPreferencesDialog()
{
    // The window lives on the stack and has no parent that could delete it too. It is made anew on
    // each call and so loads the current settings; RunModal has to return before it goes out of
    // scope.
    MCAppPreferencesDialogController controller;
    MCModalStack::RunModal(controller);
}
