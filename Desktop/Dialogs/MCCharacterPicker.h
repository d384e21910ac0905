// The character picker: the front script's whole cast in a pop-up, sorted
// by name, run modally; the cast list's commands that need a character ask
// it for one.
#pragma once

#include "Common/Dialogs/MQCharacterPickerDlgFactory.h"

#include <QDialog>

#include <string>

class MQScript;
class QComboBox;
class QPushButton;

class MCCharacterPicker : public QDialog {
public:
    explicit MCCharacterPicker(MQScript& script, QWidget* parent = nullptr);
    ~MCCharacterPicker() override;

    void setTitle(const std::string& title);
    // True when it ended with OK.
    bool run();
    void ok();
    void cancel();
    // Empty until OK.
    std::string stringValue() const { return mCharacterSelected; }

    QComboBox* castListPopUpButton() const { return mCastList; }
    QPushButton* okButton() const { return mOkButton; }

private:
    MQScript& mCurrentScript;
    std::string mCharacterSelected;
    QComboBox* mCastList = nullptr;
    QPushButton* mOkButton = nullptr;
};

class MCCharacterPickerDlgFactory : public MQCharacterPickerDlgFactory {
public:
    // No script in front: nothing is shown and the name is empty.
    std::string PickCharacter(const std::string& title) override;
};
