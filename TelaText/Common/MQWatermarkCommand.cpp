// The Watermark command.
#include "TelaText/Common/MQWatermarkCommand.h"

#include "TelaText/Common/MQWatermarkDialog.h"

#include "Common/Framework/MQUsageEventSender.h"

// Executing the command reports its use, lets the factory make a dialog for the document and runs
// it. The dialog is kept in mDialog until the next run.
MQWatermarkCommand::MQWatermarkCommand(MQTelaDocument* document) : MQDocumentCommand(document) {}

MQWatermarkCommand::~MQWatermarkCommand() = default;

bool MQWatermarkCommand::Execute()
{
    SendUsageEvent(MQString("Watermark"));
    if (!IsAvailable())
        return true;
    if (MQWatermarkDialogFactory* factory = MQWatermarkDialogFactory::GetInstance()) {
        // The one before goes first: its sheet is long closed.
        mDialog.reset();
        mDialog = factory->CreateDialog(GetDocument());
        // A factory may give no dialog; GetDialog then returns null.
        if (mDialog)
            mDialog->Run();
    }
    return true;
}
