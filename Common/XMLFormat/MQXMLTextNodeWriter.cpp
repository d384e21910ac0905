/*
 * Writes a run in two overridable steps, attributes before content, with subclasses supplying the
 * font and characters for the same stored range.
 */
#include "Common/XMLFormat/MQXMLTextNodeWriter.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"

void MQXMLTextNodeWriter::Write()
{
    WriteAttributes();
    WriteContent();
}

void MQXMLTextNodeWriter::WriteAttributes() { WriteTextAttributes(mXML, GetFontDesc(mRange)); }

void MQXMLTextNodeWriter::WriteContent() { mNode->SetText(GetString(mRange)); }
