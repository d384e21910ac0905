/*
 * Both writers set just the "Type" of their node, from the field's text or as a fixed name.
 */
#include "Common/XMLFormat/MQXMLEmbeddedHeaderObjectNodeWriter.h"

#include "Common/XMLFormat/MQXMLNodeAccess.h"

void MQXMLEmbeddedHeaderObjectNodeWriter::Write() { mNode->SetAttribute("Type", MQString(mField.GetFieldText())); }

void MQXMLLastRevisedEmbeddedHeaderObjectNodeWriter::Write() { mNode->SetAttribute("Type", MQString("Last Revised")); }
