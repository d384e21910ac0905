/*
 * Decides for one run of script text whether it needs font attributes, by comparing its font with
 * the one of the element handed to the constructor.
 */
#include "Common/XMLFormat/MQXMLSPTextNodeWriter.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "TelaText/Common/MQRangeSpec.h"

MQXMLSPTextNodeWriter::MQXMLSPTextNodeWriter(MQXML& xml, const MQSPText& text, const MQRange& run,
                                             const MQElement* element)
    : MQXMLTelaTextNodeWriter(xml, text, run), mElement(element)
{
}

void MQXMLSPTextNodeWriter::WriteAttributes()
{
    const MQElement& element = mElement ? *mElement : MQElement::DefaultElement();
    // One run has one font: every part of it counts in the comparison.
    MQFontDesc font = GetFontDesc(GetRange());
    font.SetAllValid(true);
    // A single difference, such as size 14 against 12, writes the complete font.
    if (font != MQFontDesc(element.GetFontSpec()))
        WriteTextAttributes(mXML, font);
}
