#include "Common/XMLFormat/MQXMLSPTextNodeWriter.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "TelaText/Common/MQRangeSpec.h"

MQXMLSPTextNodeWriter::MQXMLSPTextNodeWriter(MQXML& xml, const MQSPText& text, const MQRange& run)
    : MQXMLTelaTextNodeWriter(xml, text, run), mScriptText(text)
{
}

void MQXMLSPTextNodeWriter::WriteAttributes()
{
    const MQElement element = mScriptText.GetElementAt(MQRangeSpec(GetRange().start));
    // One run has one font: every part of it counts in the comparison.
    MQFontDesc font = GetFontDesc(GetRange());
    font.SetAllValid(true);
    if (font != MQFontDesc(element.GetFontSpec()))
        WriteTextAttributes(mXML, font);
}
