// The input dialog's window: a prompt, a text field or a number field as the
// filter's kind asks, OK and Cancel. OK closes it only when the filter
// accepts the entry.
#pragma once

#include "Desktop/Framework/MCWindowController.h"

class Filter;
class MCFilteredTextField;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;

class MCInputDialog : public MCWindowController {
    Q_OBJECT
public:
    // The filter is not owned and must outlive the dialog.
    explicit MCInputDialog(Filter& filter, QWidget* parent = nullptr);
    ~MCInputDialog() override;

    void SetPrompt(const QString& prompt);
    void SetTitle(const QString& title);
    void SetStringValue(const QString& value);
    void SetDefaultButtonTitle(const QString& title);
    // Runs a modal loop; true when the user confirmed an accepted entry.
    bool RunModal();
    // The entry of the field shown.
    QString StringValue() const;

    // The actions of the two buttons.
    void Ok();
    void Cancel();

    QLineEdit* GetTextField() const { return mTextField; }
    MCFilteredTextField* GetNumberField() const { return mNumberField; }
    QLabel* GetPromptField() const { return mPromptField; }
    QPushButton* GetDefaultButton() const { return mDefaultButton; }
    // The field the filter's kind shows.
    QLineEdit* GetEntryField() const;

private:
    Filter& mFilter;
    QLabel* mPromptField;
    QLineEdit* mTextField;
    MCFilteredTextField* mNumberField;
    QPushButton* mDefaultButton;
    QPushButton* mCancelButton;
};
