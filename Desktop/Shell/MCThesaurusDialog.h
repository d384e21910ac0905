// The thesaurus window: a word, its meanings with their word lists (or
// alternatives when the thesaurus lacks it), a history of the words looked
// up, the thesaurus language, and Replace for the word at the caret of the
// front text.
#pragma once

#include "Common/WritingTools/MQThesaurusHistory.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextBrowser;

class MCThesaurusDialog : public QDialog {
    Q_OBJECT

public:
    // The one window; a hidden one is made afresh, with an empty history.
    static MCThesaurusDialog& SharedInstance();
    static void ShowThesaurus();

    MCThesaurusDialog();
    ~MCThesaurusDialog() override;

    void LookUp();
    void SetSuggestWord(const std::string& word);
    std::string GetSuggestWord() const;
    void SetReplaceWord(const std::string& word) { mReplaceWord = word; }
    void DoReplace();
    const std::string& GetReplaceWord() const { return mReplaceWord; }
    // A click in the results leaving a caret: its phrase becomes the word.
    void PickPhraseAtResultsCaret();
    // A double click selecting words: they become the word, the replacement,
    // and the next look-up.
    void PickResultsSelection();
    const MQThesaurusHistory& GetHistory() const { return mHistory; }
    // The results as shown (rich text).
    QString GetResults() const;
    // The look-up of the word at the front text's caret, or "".
    static std::string GetSelectedWordFromCurrentText();

private:
    void RebuildLanguageMenu();
    void RebuildHistoryMenu();

    QLineEdit* mWord = nullptr;
    QComboBox* mHistoryMenu = nullptr;
    QComboBox* mLanguages = nullptr;
    QTextBrowser* mResults = nullptr;
    QPushButton* mReplace = nullptr;
    MQThesaurusHistory mHistory;
    std::string mReplaceWord;
};
