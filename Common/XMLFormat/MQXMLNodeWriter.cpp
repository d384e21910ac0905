/*
 * Opens the element through a shared MQXMLNewNode, which steps out when its last holder goes.
 */
#include "Common/XMLFormat/MQXMLNodeWriter.h"

#include "Common/XMLFormat/MQXMLNodeAccess.h"

MQXMLNodeWriter::MQXMLNodeWriter(MQXML& xml, const std::string& elementName)
    : mNode(std::make_shared<MQXMLNewNode>(xml, elementName)), mXML(xml)
{
}

MQXMLNodeWriter::~MQXMLNodeWriter() = default;
