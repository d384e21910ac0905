// The desktop deprecated-file warning.
#include "Desktop/Framework/MCDeprecatedFileWarningDialog.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDeprecatedFileWarningDialogController.h"
#include "Desktop/Framework/MCModalStack.h"

#include <QCheckBox>
#include <QLabel>

// Joins the core's warning to its window: the texts go from the base class into the controller's
// widgets, and the check box reports each toggle back. The controller must exist before the title
// and message are applied, as both write to it.
MCDeprecatedFileWarningDialog::MCDeprecatedFileWarningDialog(const MQString& message, const MQString& title)
    : MQDeprecatedFileWarningDlgImp(message, title),
      mController(std::make_unique<MCDeprecatedFileWarningDialogController>())
{
    QObject::connect(mController->GetDontAskAgainCheckBox(), &QCheckBox::toggled, mController.get(),
                     [this](bool on) { SetDontAskAgain(on); });
    ApplyTitle();
    ApplyMessage();
}

MCDeprecatedFileWarningDialog::~MCDeprecatedFileWarningDialog() = default;

// The OK button ends the run with 1; any other result, such as closing the window, gives kOther.
int MCDeprecatedFileWarningDialog::Run() { return MCModalStack::RunModal(*mController) == 1 ? kOK : kOther; }

void MCDeprecatedFileWarningDialog::ApplyTitle() { mController->setWindowTitle(StringWithMQString(GetTitle())); }

void MCDeprecatedFileWarningDialog::ApplyMessage()
{
    mController->GetMessageField()->setText(StringWithMQString(GetMessage()));
}
