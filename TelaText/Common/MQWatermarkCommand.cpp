// The Watermark command.
#include "TelaText/Common/MQWatermarkCommand.h"

#include "TelaText/Common/MQWatermarkDialog.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"

MQWatermarkCommand::~MQWatermarkCommand() = default;

bool MQWatermarkCommand::Execute()
{
    SendUsageEvent(MQString("Watermark"));
    if (MQWatermarkDialogFactory* factory = MQWatermarkDialogFactory::GetInstance()) {
        if (std::unique_ptr<MQWatermarkDialog> dialog = factory->CreateDialog(mDocument))
            dialog->Run();
    }
    return true;
}

bool MQWatermarkCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(mDocument != nullptr);
    return true;
}
