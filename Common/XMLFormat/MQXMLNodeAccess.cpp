/*
 * Moves the XML cursor into a child on construction and back out in the base destructor, with
 * mDescended recording whether there is a step to undo.
 */
#include "Common/XMLFormat/MQXMLNodeAccess.h"

#include "Common/XMLFormat/MQXML.h"
#include "Common/Foundation/MQStringUtils.h"

bool GetGivenAttribute(const MQXML& xml, const std::string& name, std::string& value)
{
    if (!xml.HasAttribute(name))
        return false;
    value = xml.GetAttribute(name).str();
    return !value.empty();
}

MQXMLNodeAccess::~MQXMLNodeAccess()
{
    if (mDescended)
        mXML.GoToParent();
}

MQXMLNewNode::MQXMLNewNode(MQXML& xml, const std::string& name) : MQXMLNodeAccess(xml, false)
{
    mXML.AddChildElement(name);
    // Set after the call: if adding the element throws, the base destructor must not step out of
    // the parent.
    mDescended = true;
}

void MQXMLNewNode::SetText(const MQString& text) { mXML.AddText(text); }

void MQXMLNewNode::SetAttribute(const std::string& name, const MQString& value) { mXML.SetAttribute(name, value); }

void MQXMLNewNode::SetIntAttribute(const std::string& name, int value) { mXML.SetIntAttribute(name, value); }

// Without such a child the cursor stays put, so the getters would then answer for the parent;
// check Exists first.
MQXMLReadNode::MQXMLReadNode(MQXML& xml, const std::string& name) : MQXMLNodeAccess(xml, xml.GoToChild(name)) {}

MQString MQXMLReadNode::GetText() const { return mXML.GetText(); }

int MQXMLReadNode::GetIntText() const { return StringToInt(mXML.GetText().str()); }

MQString MQXMLReadNode::GetAttribute(const std::string& name) const { return mXML.GetAttribute(name); }
