/*
 * Runs an interactive spelling check over the target text, with further tabs for options and the
 * user dictionary. A checking button acts on the present finding, SpellCheck then searches for the
 * next one, and UpdateControls fills the window from the result or resets it when there is none.
 * mProblem and the error word carry the state between clicks: the first decides what Replace does,
 * the second whether the first button starts or ignores. Two flags, mChecking and mReadingOptions,
 * keep changes made by the dialog itself from being taken for the writer's.
 */
#include "Desktop/Shell/MCSpellCheckDialog.h"

#include "Common/Editor/MQTextDisplay.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/Framework/MQLocale.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextInterface.h"
#include "Common/WritingTools/MQSpellCheckedTextPane.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Entries of the "Marrowquill" strings: the problem labels and a new
// dictionary row.
constexpr std::int32_t kNewWordEntry = 132;
constexpr std::int32_t kOtherProblemEntry = 137;
constexpr std::int32_t kMisspelledEntry = 390;
constexpr std::int32_t kRepeatedEntry = 391;
constexpr std::int32_t kCapitalizationEntry = 392;

QPointer<MCSpellCheckDialog> gDialog;

QString ProblemLabel(std::int32_t kind)
{
    switch (kind) {
    case MQSpellResult::kMisspelled:
        return StringWithStdString(MarrowquillString(kMisspelledEntry));
    case MQSpellResult::kRepeated:
        return StringWithStdString(MarrowquillString(kRepeatedEntry));
    case MQSpellResult::kCapitalization:
        return StringWithStdString(MarrowquillString(kCapitalizationEntry));
    default:
        return StringWithStdString(MarrowquillString(kOtherProblemEntry));
    }
}

QString LanguageName(const std::string& code)
{
    if (MQLocale* locale = MQLocale::GetInstance()) {
        const MQString name = locale->GetDisplayNameForCountryCode(MQString(code));
        if (!name.empty())
            return StringWithMQString(name);
    }
    return StringWithStdString(code);
}

} // namespace

MCSpellCheckDialog& MCSpellCheckDialog::GetInstance()
{
    if (!gDialog) {
        gDialog = new MCSpellCheckDialog();
        // Deletes the dialog while the application object still exists. The dialog is also the
        // connection's context, so an earlier deletion drops the connection and there is no second
        // delete.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, gDialog.data(), [] { delete gDialog.data(); });
    }
    return *gDialog;
}

// ResetControls has to come before StartSkip: it empties the error word, so StartSkip begins a new
// check instead of ignoring a finding left from last time. With no target display the window is
// shown but detached; with empty text it is reset and no search runs.
void MCSpellCheckDialog::ShowSpellCheckDialog(bool start)
{
    MCRunGuarded([start] {
        SendUsageEvent(MQString("Spelling"));
        MCSpellCheckDialog& dialog = GetInstance();
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        if (dialog.GetTargetDisplay() == nullptr) {
            dialog.Detach();
            return;
        }
        dialog.ResetControls();
        dialog.ReadUserDictionary();
        MQTextInterface* text = dialog.GetTarget();
        if (start && text != nullptr && text->GetTextLength() > 0)
            dialog.StartSkip();
    });
}

MCSpellCheckDialog::MCSpellCheckDialog() : QDialog(nullptr, Qt::Window)
{
    setObjectName("Spelling");
    setWindowTitle(tr("Spelling"));
    setModal(false);
    mTabs = new QTabWidget(this);

    auto* check = new QWidget(mTabs);
    auto* grid = new QGridLayout(check);
    mProblemLabel = new QLabel(ProblemLabel(MQSpellResult::kNoFinding), check);
    mErrorWord = new QLineEdit(check);
    mErrorWord->setReadOnly(true);
    mErrorWord->setObjectName("errorWord");
    mChangeTo = new QLineEdit(check);
    mChangeTo->setObjectName("changeTo");
    mGuesses = new QListWidget(check);
    mGuesses->setObjectName("guesses");
    grid->addWidget(mProblemLabel, 0, 0);
    grid->addWidget(mErrorWord, 0, 1);
    grid->addWidget(new QLabel(tr("Change to:"), check), 1, 0);
    grid->addWidget(mChangeTo, 1, 1);
    grid->addWidget(mGuesses, 2, 0, 1, 2);
    auto* buttons = new QVBoxLayout();
    mStartSkip = new QPushButton(tr("Start"), check);
    mReplace = new QPushButton(tr("Replace"), check);
    mReplaceAll = new QPushButton(tr("Replace All"), check);
    mSkipAll = new QPushButton(tr("Ignore All"), check);
    mLearn = new QPushButton(tr("Learn"), check);
    for (QPushButton* button : {mStartSkip, mReplace, mReplaceAll, mSkipAll, mLearn})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
    mTabs->addTab(check, tr("Spelling"));

    auto* options = new QWidget(mTabs);
    options->setObjectName("options");
    auto* optionsLayout = new QVBoxLayout(options);
    mCheckCap = new QCheckBox(tr("Check capitalization"), options);
    mCheckRepeat = new QCheckBox(tr("Check repeated words"), options);
    mAutoCheck = new QCheckBox(tr("Check spelling as you type"), options);
    mLanguages = new QComboBox(options);
    for (QWidget* widget : std::initializer_list<QWidget*>{mCheckCap, mCheckRepeat, mAutoCheck, mLanguages})
        optionsLayout->addWidget(widget);
    optionsLayout->addStretch();
    mTabs->addTab(options, tr("Options"));

    auto* dictionary = new QWidget(mTabs);
    dictionary->setObjectName("userDict");
    auto* dictionaryLayout = new QVBoxLayout(dictionary);
    mUserWords = new QListWidget(dictionary);
    mUserWords->setSortingEnabled(true);
    auto* newWord = new QPushButton(tr("New"), dictionary);
    auto* deleteWord = new QPushButton(tr("Delete"), dictionary);
    dictionaryLayout->addWidget(mUserWords);
    auto* row = new QHBoxLayout();
    row->addWidget(newWord);
    row->addWidget(deleteWord);
    dictionaryLayout->addLayout(row);
    mTabs->addTab(dictionary, tr("User Dictionary"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTabs);

    connect(mStartSkip, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { StartSkip(); }); });
    connect(mReplace, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { Replace(); }); });
    connect(mReplaceAll, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { ReplaceAllOccurrences(); }); });
    connect(mSkipAll, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { SkipAll(); }); });
    connect(mLearn, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { Learn(); }); });
    // Replace reads the field, not the list, so a picked guess and a typed correction take the
    // same path. A double click first makes the guess current, which fills the field, and then
    // calls Replace.
    connect(mGuesses, &QListWidget::currentTextChanged, this, [this](const QString& guess) { mChangeTo->setText(guess); });
    connect(mGuesses, &QListWidget::itemDoubleClicked, this, [this] { MCRunGuarded([this] { Replace(); }); });
    for (QCheckBox* box : {mCheckCap, mCheckRepeat, mAutoCheck})
        connect(box, &QCheckBox::toggled, this, [this] { MCRunGuarded([this] { SaveOptions(); }); });
    connect(mLanguages, &QComboBox::currentIndexChanged, this,
            [this](int index) { MCRunGuarded([this, index] { ChooseLanguage(index); }); });
    connect(newWord, &QPushButton::clicked, this, [this] {
        SendUsageEvent(MQString("Learn Word"));
        auto* item = new QListWidgetItem(StringWithStdString(MarrowquillString(kNewWordEntry)), mUserWords);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        mUserWords->editItem(item);
    });
    connect(deleteWord, &QPushButton::clicked, this, [this] {
        SendUsageEvent(MQString("Unlearn Word"));
        // Removing rows raises no itemChanged, so the list has to be saved explicitly afterwards.
        // Deleting a QListWidgetItem also takes it out of its list.
        qDeleteAll(mUserWords->selectedItems());
        MCRunGuarded([this] { SaveUserDictionary(); });
    });
    connect(mUserWords, &QListWidget::itemChanged, this, [this] { MCRunGuarded([this] { SaveUserDictionary(); }); });
    connect(mTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (mTabs->widget(index)->objectName() == "userDict")
            MCRunGuarded([this] { ReadUserDictionary(); });
    });

    // The signals are connected by now, so these calls rely on mReadingOptions and the signal
    // blocker to keep the initial fill from being written back as the writer's choice.
    ReadOptions();
    RebuildLanguageMenu();
    ReadUserDictionary();
    ResetControls();
}

MCSpellCheckDialog::~MCSpellCheckDialog() = default;

QString MCSpellCheckDialog::GetErrorWord() const
{
    return mErrorWord->text();
}

QString MCSpellCheckDialog::GetChangeTo() const
{
    return mChangeTo->text();
}

QStringList MCSpellCheckDialog::GetGuesses() const
{
    QStringList guesses;
    for (int i = 0; i < mGuesses->count(); ++i)
        guesses << mGuesses->item(i)->text();
    return guesses;
}

QString MCSpellCheckDialog::GetReplaceTitle() const
{
    return mReplace->text();
}

// Ignores selection changes made by the search itself, and those for which TargetChanged answers
// false; otherwise a finding on display would be cleared.
void MCSpellCheckDialog::SelectionChanged()
{
    if (!mChecking && TargetChanged(GetTarget()))
        ResetControls();
}

void MCSpellCheckDialog::ShowProblemKind(std::int32_t kind)
{
    mLearn->setEnabled(kind == MQSpellResult::kMisspelled);
    mProblem = kind;
    mProblemLabel->setText(ProblemLabel(kind));
    mReplace->setText(kind == MQSpellResult::kRepeated ? tr("Delete") : tr("Replace"));
    SetErrorWord(MQString());
    SetChangeTo(MQString());
}

void MCSpellCheckDialog::EnableStart(bool enabled)
{
    mStartSkip->setEnabled(enabled);
}

void MCSpellCheckDialog::EnableLearn(bool enabled)
{
    mLearn->setEnabled(enabled);
}

void MCSpellCheckDialog::EnableChangeTo(bool enabled)
{
    mChangeTo->setEnabled(enabled);
}

void MCSpellCheckDialog::EnableGuesses(bool enabled)
{
    mGuesses->setEnabled(enabled);
}

void MCSpellCheckDialog::ClearSuggestions()
{
    mGuesses->clear();
}

void MCSpellCheckDialog::SetErrorWord(const MQString& word)
{
    mErrorWord->setText(StringWithMQString(word));
    mStartSkip->setText(word.empty() ? tr("Start") : tr("Ignore"));
}

void MCSpellCheckDialog::SetChangeTo(const MQString& word)
{
    mChangeTo->setText(StringWithMQString(word));
}

// With an error word showing, the finding is ignored; otherwise Reset runs first. Either way the
// search goes on. close() hides the window, and the object stays for GetInstance to reuse.
void MCSpellCheckDialog::StartSkip()
{
    if (!mErrorWord->text().isEmpty())
        IgnoreSelection();
    else
        Reset();
    SpellCheck();
    if (IsFinished())
        close();
}

// A repeated word is deleted and the field's text is not used, which matches the Delete caption.
// mProblem must be read before SpellCheck, which overwrites it.
void MCSpellCheckDialog::Replace()
{
    if (mProblem == MQSpellResult::kRepeated)
        DeleteSelection(true);
    else
        ReplaceSelection(MQString(StdString(mChangeTo->text())));
    SpellCheck();
}

void MCSpellCheckDialog::ReplaceAllOccurrences()
{
    ReplaceAll(MQString(StdString(mChangeTo->text())));
    SpellCheck();
}

void MCSpellCheckDialog::SkipAll()
{
    IgnoreAllSelection();
    SpellCheck();
}

void MCSpellCheckDialog::Learn()
{
    LearnSelection();
    ReadUserDictionary();
    SpellCheck();
}

// Puts the window in its state without a finding. The caption must be restored too, since a
// repeated word leaves it at Delete, and the first button becomes the default again in place of
// Replace.
void MCSpellCheckDialog::ResetControls()
{
    mLearn->setEnabled(false);
    mStartSkip->setEnabled(true);
    SetErrorWord(MQString());
    SetChangeTo(MQString());
    ClearSuggestions();
    mProblem = MQSpellResult::kNoFinding;
    mProblemLabel->setText(ProblemLabel(mProblem));
    mReplace->setText(tr("Replace"));
    mReplace->setDefault(false);
    mStartSkip->setDefault(true);
    Reset();
}

// mChecking makes SelectionChanged ignore selection moves during the search. It is cleared on the
// failing path too, since a flag left set would keep SelectionChanged from resetting the controls;
// UpdateControls sets it again for itself.
void MCSpellCheckDialog::SpellCheck()
{
    mChangeTo->setFocus();
    mChecking = true;
    MQSpellResult finding;
    try {
        finding = FindNextProblem();
    } catch (...) {
        mChecking = false;
        throw;
    }
    mChecking = false;
    UpdateControls(finding);
}

void MCSpellCheckDialog::UpdateControls(const MQSpellResult& finding)
{
    if (!finding.IsFinding()) {
        ResetControls();
        return;
    }
    mProblem = finding.kind;
    mProblemLabel->setText(ProblemLabel(finding.kind));
    mReplace->setText(finding.kind == MQSpellResult::kRepeated ? tr("Delete") : tr("Replace"));
    mLearn->setEnabled(finding.kind == MQSpellResult::kMisspelled);
    MQTextInterface* text = GetTarget();
    if (text == nullptr)
        return;
    const MQString word = text->GetText(MQRangeSpec(finding.range.start, finding.range.end), false, true);
    SetErrorWord(word);
    SetChangeTo(word);
    // Showing the range can move the selection, and without the flag SelectionChanged could reset
    // the controls just filled in.
    mChecking = true;
    ShowRange(finding.range);
    mChecking = false;
    ClearSuggestions();
    // A misspelling gets the checker's guesses, a capitalization finding gets one built here, and
    // other kinds leave the list empty.
    if (finding.kind == MQSpellResult::kMisspelled) {
        for (const std::string& guess : GetSpellingGuesses(word.str(), 0))
            mGuesses->addItem(StringWithStdString(guess));
    } else if (finding.kind == MQSpellResult::kCapitalization && !word.empty()) {
        std::string capitalized = word.str();
        // One byte is one character in Mac Roman, so changing the first byte is enough: "monday"
        // becomes "Monday". The cast to unsigned char keeps bytes above 127 from turning negative
        // where char is signed; the test for an empty word keeps index 0 valid.
        capitalized[0] = static_cast<char>(MQMacRoman::ToUpper(static_cast<unsigned char>(capitalized[0])));
        mGuesses->addItem(StringWithStdString(capitalized));
    }
    mReplace->setDefault(true);
    mStartSkip->setDefault(false);
}

void MCSpellCheckDialog::ReadUserDictionary()
{
    if (!HasUserWordList())
        return;
    // Setting an item's flags raises itemChanged, which would call SaveUserDictionary while the
    // list is half filled: after the first of 50 words the dictionary would be overwritten with
    // that one.
    const QSignalBlocker quiet(mUserWords);
    mUserWords->clear();
    if (MQUserDictionary* dictionary = ::GetUserDictionary()) {
        for (const std::string& word : dictionary->GetWords()) {
            auto* item = new QListWidgetItem(StringWithStdString(word), mUserWords);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    }
}

// Replaces the whole dictionary with the rows, leaving out blank ones: "aloe", an empty row and
// "birch" save two words. Duplicates are passed on as they are.
void MCSpellCheckDialog::SaveUserDictionary()
{
    std::vector<std::string> words;
    for (int i = 0; i < mUserWords->count(); ++i) {
        const std::string word = StdString(mUserWords->item(i)->text());
        if (!word.empty())
            words.push_back(word);
    }
    if (MQUserDictionary* dictionary = ::GetUserDictionary())
        dictionary->SetWords(words);
}

// Each setChecked that changes a box raises toggled, and SaveOptions writes three options at once.
// Without the flag, a change to the first box would store the old states of the other two before
// their options were read.
void MCSpellCheckDialog::ReadOptions()
{
    mReadingOptions = true;
    mCheckCap->setChecked(GetSpellCheckOption(MQSpellCheckOption::kCheckCap));
    mCheckRepeat->setChecked(GetSpellCheckOption(MQSpellCheckOption::kCheckRepeat));
    mAutoCheck->setChecked(GetSpellCheckOption(MQSpellCheckOption::kAutoCheck));
    mReadingOptions = false;
}

void MCSpellCheckDialog::SaveOptions()
{
    if (mReadingOptions)
        return;
    SetSpellCheckOption(MQSpellCheckOption::kCheckCap, mCheckCap->isChecked());
    SetSpellCheckOption(MQSpellCheckOption::kCheckRepeat, mCheckRepeat->isChecked());
    SetSpellCheckOption(MQSpellCheckOption::kAutoCheck, mAutoCheck->isChecked());
}

// The first item added to an empty QComboBox becomes current and raises currentIndexChanged;
// without the flag ChooseLanguage would then switch the language to the first in the list. If the
// current language is not among the codes, that first row stays shown while the setting is
// untouched.
void MCSpellCheckDialog::RebuildLanguageMenu()
{
    mReadingOptions = true;
    mLanguages->clear();
    const std::vector<std::string> codes = GetSpellCheckLanguages();
    const std::string current = GetSpellingLanguage();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        mLanguages->addItem(LanguageName(codes[i]), StringWithStdString(codes[i]));
        if (codes[i] == current)
            mLanguages->setCurrentIndex(static_cast<int>(i));
    }
    mReadingOptions = false;
}

// A row number is a position in GetSpellCheckLanguages, the order the menu was built in. The codes
// are fetched anew, so the index is checked against their present count; -1 means no row is
// selected.
void MCSpellCheckDialog::ChooseLanguage(int index)
{
    if (mReadingOptions || index < 0)
        return;
    const std::vector<std::string> codes = GetSpellCheckLanguages();
    if (static_cast<std::size_t>(index) < codes.size() && !codes[static_cast<std::size_t>(index)].empty())
        SetSpellingLanguage(codes[static_cast<std::size_t>(index)]);
    ReadUserDictionary();
}
