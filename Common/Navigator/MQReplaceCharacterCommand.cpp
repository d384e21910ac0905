/*
 * Hands the script to the installed dialog factory; Update enables the item under the same two
 * conditions that Execute checks.
 */
#include "Common/Navigator/MQReplaceCharacterCommand.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"

#include "Common/Foundation/MQString.h"

MQReplaceCharacterDlgFactory::~MQReplaceCharacterDlgFactory() = default;

bool MQReplaceCharacterCommand::Execute()
{
    // Sent before the checks, so a run that fails for want of a script or dialog is reported too.
    SendUsageEvent(MQString("Replace Character"));
    MQReplaceCharacterDlgFactory* factory = MQReplaceCharacterDlgFactory::GetInstance();
    if (!mScript || !factory)
        return false;
    factory->RunReplaceCharacterDialog(*mScript);
    return true;
}

bool MQReplaceCharacterCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(mScript != nullptr && MQReplaceCharacterDlgFactory::GetInstance() != nullptr);
    return true;
}
