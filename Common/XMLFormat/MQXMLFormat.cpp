/*
 * Picks a writer that fits the document and sends its XML to disk, either as a detached copy or as
 * the document's own file. The display name comes from a string resource, with a built-in name
 * when that is empty.
 */
#include "Common/XMLFormat/MQXMLFormat.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQPlatformDocument.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"

#include <memory>
#include <string_view>

MQString MQXMLFormat::GetDisplayName() const
{
    const std::string name = MQStringResource(kNameResource).GetString();
    return name.empty() ? MQString("Marrowquill Document") : MQString(name);
}

void MQXMLFormat::Save(MQDocument& document, const MQFileSpec& file, bool saveCopy)
{
    const std::unique_ptr<MQXMLDocument> writer = MQXMLDocumentFactory::Get().CreateForDocument(document);
    if (!writer)
        throw MQException("This document cannot be saved as a Marrowquill document.");
    if (saveCopy) {
        const std::string text = writer->WriteToMemory();
        MQAtomicFileWriter::WriteFile(file.GetNativePath(), std::string_view(text));
        return;
    }
    // The file spec and title change only after the write, so if it throws the document keeps its
    // old ones.
    writer->WriteFile(file);
    if (MQPlatformDocument* platform = document.GetPlatformDocument())
        platform->SetFileSpec(file);
    if (document.GetPlatformDocument())
        document.SetTitle(file.GetName());
}
