#include "Common/XMLFormat/MQXMLTextNodeReader.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "TelaText/Common/MQRangeSpec.h"

void MQXMLTextNodeReader::ReadAttributes() { ReadTextAttributes(mXML, mFont); }

void MQXMLTextNodeReader::ReadContent() { mContent = mXML.GetText(); }

void MQXMLTextNodeReader::Apply()
{
    const std::int32_t start = mText.GetTextLength();
    if (mContent.empty())
        return;
    mText.InsertText(mContent, MQRangeSpec(start));
    const MQRangeSpec added(start, mText.GetTextLength());
    if (const auto* script = dynamic_cast<const MQSPText*>(&mText)) {
        if (const MQElement* element = script->FindElementAt(MQRangeSpec(start)))
            mText.SetFontDesc(MQFontDesc(element->GetFontSpec()), added, false);
    }
    if (mFont.IsAnyValid())
        mText.SetFontDesc(mFont, added, false);
}
