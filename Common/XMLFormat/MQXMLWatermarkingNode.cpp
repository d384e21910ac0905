#include "Common/XMLFormat/MQXMLWatermarkingNode.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLText.h"

void MQXMLWatermarkingNode::Write()
{
    MQXMLNewNode node(mXML, "Watermarking");
    node.SetIntAttribute("Opacity", mSettings.opacity);
    node.SetAttribute("Position", mSettings.position);
    if (mText)
        mText->WriteContent("DynamicContent");
    {
        MQXMLNewNode distribution(mXML, "Distribution");
        for (const MQString& name : mSettings.distribution) {
            MQXMLNewNode entry(mXML, "Name");
            entry.SetText(name);
        }
    }
    MQXMLNewNode image(mXML, "WatermarkImage");
    image.SetIntAttribute("Height", mSettings.imageHeight);
    image.SetText(mSettings.imageData);
}

void MQXMLWatermarkingNode::Read()
{
    MQXMLReadNode node(mXML, "Watermarking");
    if (!node.Exists())
        return;
    if (mXML.HasAttribute("Opacity"))
        mSettings.opacity = StringToInt(mXML.GetAttribute("Opacity").str());
    if (mXML.HasAttribute("Position"))
        mSettings.position = mXML.GetAttribute("Position");
    if (mText)
        mText->ReadContent("DynamicContent");
    if (mXML.GoToChild("Distribution")) {
        std::vector<MQString> names;
        if (mXML.GoToChild("Name")) {
            do {
                names.push_back(mXML.GetText());
            } while (mXML.GoToNextSiblingNamed("Name"));
            mXML.GoToParent();
        }
        mSettings.distribution = std::move(names);
        mXML.GoToParent();
    }
    MQXMLReadNode image(mXML, "WatermarkImage");
    if (image.Exists()) {
        mSettings.imageHeight = StringToInt(mXML.GetAttribute("Height").str());
        mSettings.imageData = image.GetText();
    }
}
