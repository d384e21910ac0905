// The spelling window: a modeless dialog over the search of the core
// dialog, with the finding and its guesses, the options and the language,
// and the user's dictionary. One window for the program.
#pragma once

#include "Common/Editor/MQSpellCheckDialog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class MCSpellCheckDialog : public QDialog, public MQSpellCheckDialog {
    Q_OBJECT

public:
    // Made on first use; gone when the application quits.
    static MCSpellCheckDialog& GetInstance();
    // Brings the window to the front; with start, the search begins at once.
    static void ShowSpellCheckDialog(bool start);

    MCSpellCheckDialog();
    ~MCSpellCheckDialog() override;

    void SelectionChanged() override;
    void ShowProblemKind(std::int32_t kind) override;
    void EnableStart(bool enabled) override;
    void EnableLearn(bool enabled) override;
    void EnableChangeTo(bool enabled) override;
    void EnableGuesses(bool enabled) override;
    void ClearSuggestions() override;
    void SetErrorWord(const MQString& word) override;
    void SetChangeTo(const MQString& word) override;

    // The controls' actions, as the buttons run them.
    void StartSkip();
    void Replace();
    void ReplaceAllOccurrences();
    void SkipAll();
    void Learn();
    void ResetControls();
    void ReadUserDictionary();
    void SaveUserDictionary();
    void ReadOptions();
    void SaveOptions();
    void ChooseLanguage(int index);

    QString GetErrorWord() const;
    QString GetChangeTo() const;
    QStringList GetGuesses() const;
    QString GetReplaceTitle() const;
    std::int32_t GetProblem() const { return mProblem; }

private:
    void SpellCheck();
    void UpdateControls(const MQSpellResult& finding);
    void RebuildLanguageMenu();

    QTabWidget* mTabs = nullptr;
    QLabel* mProblemLabel = nullptr;
    QLineEdit* mErrorWord = nullptr;
    QLineEdit* mChangeTo = nullptr;
    QListWidget* mGuesses = nullptr;
    QPushButton* mStartSkip = nullptr;
    QPushButton* mReplace = nullptr;
    QPushButton* mReplaceAll = nullptr;
    QPushButton* mSkipAll = nullptr;
    QPushButton* mLearn = nullptr;
    QCheckBox* mCheckCap = nullptr;
    QCheckBox* mCheckRepeat = nullptr;
    QCheckBox* mAutoCheck = nullptr;
    QComboBox* mLanguages = nullptr;
    QListWidget* mUserWords = nullptr;
    std::int32_t mProblem = MQSpellResult::kNoFinding;
    bool mChecking = false;
    bool mReadingOptions = false;
};
