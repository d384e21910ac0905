// Answering modal dialogs in tests: each dialog run through the modal
// stack is handed to the test's answer in turn.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QDialog;

// Installs the answers for its life; a dialog with no answer left is stopped
// so that no test waits for a person.
class ScopedDialogAnswers {
public:
    using Answer = std::function<void(QDialog& dialog)>;

    explicit ScopedDialogAnswers(std::deque<Answer> answers = {});
    ~ScopedDialogAnswers();

    void Add(Answer answer) { mAnswers.push_back(std::move(answer)); }
    int GetSeen() const { return mSeen; }

private:
    std::deque<Answer> mAnswers;
    int mSeen = 0;
};

// Clicks the visible button with that text; fails the test when there is none.
void ClickButton(QDialog& dialog, const QString& text);
ScopedDialogAnswers::Answer Click(const QString& text);
// The texts of the dialog's visible buttons, sorted.
QStringList VisibleButtonTexts(const QDialog& dialog);
