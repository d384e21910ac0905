// The MORE/CONT'D sheet: the four texts and their rules, the automatic
// character continueds, the scene continued numbers and the texts' font.
#pragma once

#include "Common/ScriptDocuments/MQScriptPaneDialogs.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class MCMoreContinuedOptions : public QDialog {
public:
    MCMoreContinuedOptions(MQMoreContinuedDialog& dialog, QWidget* parent);
    ~MCMoreContinuedOptions() override;

    // Rules and texts 0 to 3: dialogue bottom, dialogue top, scene bottom,
    // scene top.
    QCheckBox* ruleCheck(int index) const { return mRules[static_cast<std::size_t>(index)]; }
    QLineEdit* textField(int index) const { return mTexts[static_cast<std::size_t>(index)]; }
    QCheckBox* automaticCharacterContinuedsCheck() const { return mAutomatic; }
    QCheckBox* continuedNumbCheck() const { return mNumber; }
    QLabel* fontLabel() const { return mFontLabel; }
    QPushButton* fontButton() const { return mFontButton; }

    // Reads the controls into the copy; the dialog's OK applies it.
    void ok();
    void setFont();

private:
    void updateFontLabel();

    MQMoreContinuedDialog& mDialog;
    std::array<QCheckBox*, 4> mRules{};
    std::array<QLineEdit*, 4> mTexts{};
    QCheckBox* mAutomatic;
    QCheckBox* mNumber;
    QLabel* mFontLabel;
    QPushButton* mFontButton;
};

class MCMoreContinuedDialog : public MQMoreContinuedDialog {
public:
    using MQMoreContinuedDialog::MQMoreContinuedDialog;
    ~MCMoreContinuedDialog() override;

    // Modal for the script's window; true on OK, the copy then read from
    // the controls.
    bool Run() override;
};

class MCMoreContinuedDialogFactory : public MQMoreContinuedDialogFactory {
public:
    std::unique_ptr<MQMoreContinuedDialog> NewDialog(MQScript& script) override;
};
