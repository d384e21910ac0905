#include "Common/Collaboration/MQSPTextCollabCommandDelegate.h"

#include "Common/ScriptDocuments/MQSPDocument.h"

bool MQSPTextCollabCommandDelegate::IsDocumentSupported(MQCollabController&, const MQDocument* document)
{
    return dynamic_cast<const MQSPDocument*>(document) != nullptr;
}
