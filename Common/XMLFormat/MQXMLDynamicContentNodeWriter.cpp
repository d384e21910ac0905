/*
 * Picks the writer for an object embedded in a paragraph: the base class's choice when it is no
 * header field, otherwise a field writer, with one of its own for collated revisions.
 */
#include "Common/XMLFormat/MQXMLDynamicContentNodeWriter.h"

#include "Common/XMLFormat/MQXMLEmbeddedHeaderObjectNodeWriter.h"
#include "TelaText/Common/MQEmbeddedRef.h"

std::unique_ptr<MQXMLNodeWriter> MQXMLDynamicContentNodeWriter::CreateEmbeddedObjectWriter(const MQXMLTextRun& run)
{
    const MQEmbeddedHeaderObject field(run.embed);
    if (field.GetKind() == kMQEmbedNone)
        return MQXMLTextParagraphNodeWriter::CreateEmbeddedObjectWriter(run);
    // Field numbers start at 1 and the name table at 0, hence the minus one.
    if (field.GetFieldText() == kHeaderFieldNames[kMQHeaderFieldCollatedRevisions - 1])
        return std::make_unique<MQXMLLastRevisedEmbeddedHeaderObjectNodeWriter>(mXML);
    return std::make_unique<MQXMLEmbeddedHeaderObjectNodeWriter>(mXML, field);
}
