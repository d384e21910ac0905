// Answering modal dialogs in tests.
#include "MCDialogTestSupport.h"

#include "Desktop/Framework/MCModalStack.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>

ScopedDialogAnswers::ScopedDialogAnswers(std::deque<Answer> answers) : mAnswers(std::move(answers))
{
    // The hook holds a pointer to this object, which therefore has to stay where it is until the
    // destructor clears the hook.
    MCModalStack::SetAnswerHook([this](QDialog& dialog) {
        ++mSeen;
        if (mAnswers.empty()) {
            ADD_FAILURE() << "a dialog ran with no answer left";
            MCModalStack::Stop(dialog);
            return;
        }
        Answer answer = std::move(mAnswers.front());
        // Taken off the queue before it is called: an answer may itself run a dialog, and that one
        // must get the next answer.
        mAnswers.pop_front();
        answer(dialog);
    });
}

ScopedDialogAnswers::~ScopedDialogAnswers()
{
    MCModalStack::SetAnswerHook({});
    EXPECT_TRUE(mAnswers.empty()) << mAnswers.size() << " answers were not used";
}

void ClickButton(QDialog& dialog, const QString& text)
{
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Visibility is asked relative to the dialog, so a button counts even when the dialog
        // itself is not on screen.
        if (button->isVisibleTo(&dialog) && button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString() << " among " << VisibleButtonTexts(dialog).join(", ").toStdString();
    MCModalStack::Stop(dialog);
}

ScopedDialogAnswers::Answer Click(const QString& text)
{
    return [text](QDialog& dialog) { ClickButton(dialog, text); };
}

QStringList VisibleButtonTexts(const QDialog& dialog)
{
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&dialog))
            texts << button->text();
    }
    // Sorted so that tests do not depend on the button order a platform's style chooses.
    texts.sort();
    return texts;
}
