// The Revert command.
#include "Common/Framework/MQRevertCommand.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQWindow.h"

// Asks before discarding unsaved changes and reverts the document only on the OK answer; a
// declined question still counts as executed.
MQRevertCommand::~MQRevertCommand() = default;

bool MQRevertCommand::Execute()
{
    if (!mDocument)
        return false;
    const MQString message = MQString("Do you want to revert to the most recently saved revision of the document \"") +
                             mDocument->GetTitle() + "\"?";
    MQWindow* window = mDocument->GetWindow();
    // A document without a window gives the alert a null parent.
    const int answer = ShowAlert(message, "Your current changes will be lost.", kMQButtonsOKCancel,
                                 MQDialogType::GetConstant(1), window ? window->GetPlatformWindow() : nullptr,
                                 "Revert", "");
    if (answer == kMQAnswerOK)
        mDocument->Revert();
    return true;
}

bool MQRevertCommand::Update(const MQCommandUIObject& item)
{
    // The null test comes first, so a command without a document is disabled and nothing is
    // dereferenced. Execute repeats only that test, not the other two.
    item.SetEnabled(mDocument && mDocument->HasFile() && mDocument->IsModified());
    return true;
}
