// The reformat window: Back, Next, Delete, Close and up to twelve element
// buttons (their shortcut keys apply them), walking the front script one
// paragraph at a time.
#pragma once

#include "Common/Dialogs/MQReformatDialog.h"

#include <QDialog>

#include <array>

class QPushButton;

class MCReformatDialogController : public QDialog {
public:
    MCReformatDialogController(MQReformatDialog& dialog, QWidget* parent = nullptr);

    QPushButton* nextButton() const { return mNext; }
    QPushButton* backButton() const { return mBack; }
    QPushButton* deleteButton() const { return mDelete; }
    QPushButton* closeButton() const { return mClose; }
    // Buttons 1 to 12.
    QPushButton* elementButton(int number) const { return mElements[static_cast<std::size_t>(number - 1)]; }

    void nextAction();
    void previousAction();
    void deleteAction();
    void elementButtonAction(int tag);
    void closeAction();

protected:
    // An element's shortcut key applies it, wherever the focus is.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupElementsButtons();

    MQReformatDialog& mDialog;
    QPushButton* mNext = nullptr;
    QPushButton* mBack = nullptr;
    QPushButton* mDelete = nullptr;
    QPushButton* mClose = nullptr;
    std::array<QPushButton*, MQReformatDialog::kElementButtons> mElements{};
};

// Runs the window modally over the script text (none: every button off),
// starting at the paragraph of the selection's start.
void RunReformatDialog(MQSPText* text);
