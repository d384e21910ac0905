// Controls and narrow strings.
#include "Desktop/Framework/MCControlExtensions.h"

#include "Desktop/Foundation/MCStringConversions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

// Moves check states and text between Qt controls and the core's narrow strings. The text
// functions try one widget class after another and use the first that fits, converting at this
// boundary so that callers need not know the control's class.
bool CheckBoxState(const QAbstractButton& button) { return button.isChecked(); }

void SetCheckBoxState(QAbstractButton& button, bool on)
{
    // Qt ignores setChecked on a button that is not checkable, so this must come first.
    button.setCheckable(true);
    button.setChecked(on);
}

void SetStdStringTitle(QAbstractButton& button, const std::string& title) { button.setText(StringWithStdString(title)); }

std::string StdStringValue(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return StdString(label->text());
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return StdString(edit->text());
    // Only the plain text is taken; formatting is lost. QPlainTextEdit does not derive from
    // QTextEdit and needs its own test.
    if (const auto* text = qobject_cast<const QTextEdit*>(&control))
        return StdString(text->toPlainText());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&control))
        return StdString(plain->toPlainText());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return StdString(button->text());
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return StdString(combo->currentText());
    return {};
}

void SetStdStringValue(QWidget& control, const std::string& value)
{
    const QString text = StringWithStdString(value);
    // A widget of another class is left unchanged. A combo box that is not editable selects the
    // entry with this text and keeps its selection when there is none.
    if (auto* label = qobject_cast<QLabel*>(&control))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(&control))
        edit->setText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(&control))
        rich->setPlainText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(&control))
        plain->setPlainText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&control))
        button->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(&control))
        combo->setCurrentText(text);
}
