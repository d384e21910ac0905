// The Save command.
#include "Common/Framework/MQSaveDocumentCommand.h"

#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDocument.h"

// Forwards Save to the document and returns its result to the caller.
MQSaveDocumentCommand::~MQSaveDocumentCommand() = default;

bool MQSaveDocumentCommand::Execute() { return !mDocument || mDocument->Save(); }

bool MQSaveDocumentCommand::Update(const MQCommandUIObject& item)
{
    // An unmodified document stays enabled as long as its file spec reports no existing file.
    item.SetEnabled(mDocument && !mDocument->IsSecure() &&
                    (mDocument->IsModified() || !mDocument->GetFileSpec().Exists()));
    return true;
}
