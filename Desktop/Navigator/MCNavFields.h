// The text fields of the navigator's panes: they tell the navigator while
// they are edited ("Control Gained Focus", "Control Lost Focus"), and the
// multi-line one reports the end of an edit when it gives up the focus.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

class MQDisplayPane;

class MCNavigatorTextField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class MCNavigatorTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    // The whole text again, scrolled back to its start.
    void ReplaceText(const QString& text);

signals:
    void editingFinished();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The pane's window to the front and its view the keyboard focus.
void MCFocusDisplayPane(MQDisplayPane* pane);
