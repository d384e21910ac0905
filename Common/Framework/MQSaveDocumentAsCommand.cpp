// The Save As command.
#include "Common/Framework/MQSaveDocumentAsCommand.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQPlatformDocument.h"

// Hands Save As to the platform document; when the document or its platform document is missing,
// the command does nothing.
MQSaveDocumentAsCommand::~MQSaveDocumentAsCommand() = default;

bool MQSaveDocumentAsCommand::Execute()
{
    if (mDocument && mDocument->GetPlatformDocument())
        mDocument->GetPlatformDocument()->SaveAs();
    return true;
}

bool MQSaveDocumentAsCommand::Update(const MQCommandUIObject& item)
{
    // The null test comes first, so a command without a document is disabled.
    item.SetEnabled(mDocument && !mDocument->IsSecure());
    return true;
}
