// The document factory interface.
#include "Desktop/Framework/MCDocumentFactory.h"

#include "Desktop/Framework/MCDocument.h"

// Gives the overridable default for native data: the document's own bytes, or an empty string for
// null.
MCDocumentFactory::~MCDocumentFactory() = default;

std::string MCDocumentFactory::GetNativeData(MCDocument* document)
{
    return document ? document->GetNativeData() : std::string();
}
