// The desktop autosave question.
#include "Desktop/Framework/MCAskBeforeAutosaveDialog.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCAskBeforeAutosaveDialogController.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

MCAskBeforeAutosaveDialog::MCAskBeforeAutosaveDialog(const MQString& message, const MQString& title,
                                                     const MQString& saveTitle)
    : MQAskBeforeAutosaveDlgImp(message, title, saveTitle),
      mController(std::make_unique<MCAskBeforeAutosaveDialogController>())
{
    // The controller is the context object of both connections, so they end with it. The dialog
    // owns the controller, which keeps the captured this valid for as long as the boxes can send.
    MCAskBeforeAutosaveDialogController* controller = mController.get();
    // Turning autosave off disables the other box but does not untick it: an earlier "Don't ask me
    // again" stays recorded, and the box can be used again when this one is cleared.
    QObject::connect(controller->GetTurnOffCheckBox(), &QCheckBox::toggled, controller, [this](bool on) {
        SetTurnAutosaveOff(on);
        // Once autosave is off there is nothing left to ask about.
        mController->GetDoNotAskCheckBox()->setEnabled(!on);
    });
    QObject::connect(controller->GetDoNotAskCheckBox(), &QCheckBox::toggled, controller,
                     [this](bool on) { SetDontAskAgain(on); });
    // Comes last because the setters below write to the controller's widgets. During the base
    // constructor mController does not exist yet, and virtual calls would not reach this class.
    SetUp();
}

MCAskBeforeAutosaveDialog::~MCAskBeforeAutosaveDialog() = default;

int MCAskBeforeAutosaveDialog::Run()
{
    // Only a result of 1 means save; every other way of ending the run counts as not saving.
    return MCModalStack::RunModal(*mController) == 1 ? kSave : kDoNotSave;
}

void MCAskBeforeAutosaveDialog::SetWindowTitle(const MQString& title)
{
    mController->setWindowTitle(StringWithMQString(title));
}

void MCAskBeforeAutosaveDialog::SetMessage(const MQString& message)
{
    mController->GetMessageField()->setText(StringWithMQString(message));
}

void MCAskBeforeAutosaveDialog::SetSaveButtonTitle(const MQString& title)
{
    mController->GetSaveButton()->setText(StringWithMQString(title));
}
