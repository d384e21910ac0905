/*
 * Writes each element's name, font, paragraph format and behaviour in table order, leaving the
 * table itself unchanged. The nodes nest by the lifetime of their MQXMLNewNode objects: the inner
 * scope ends "ParagraphSpec" so that "Behavior" becomes its sibling.
 */
#include "Common/XMLFormat/MQXMLElementNodeWriter.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLElementNodeReader.h"
#include "Common/XMLFormat/MQXMLNodeAccess.h"
#include "Common/XMLFormat/MQXMLParagraphAttributes.h"
#include "Common/XMLFormat/MQXMLTextAttributes.h"
#include "TelaText/Common/MQParagraphDesc.h"

void MQXMLElementNodeWriter::Write()
{
    for (const MQElement& element : mElements)
        WriteOne(element);
}

void MQXMLElementNodeWriter::WriteOne(const MQElement& element)
{
    MQXMLNewNode node(mXML, "ElementSettings");
    node.SetAttribute("Type", MQString(element.GetLocalizedName()));
    WriteFontSpecNode(mXML, MQFontDesc(element.GetFontSpec()));
    {
        // The file keeps points, cut to a whole number.
        MQParagraphSpec spec = element.GetParagraphSpec();
        // Changes only the local copy. Two lines at a line height of 12 go out as 24 points, which
        // the reader divides by the same height.
        spec.SetSpaceBefore(ElementLineHeight(element) * element.GetParagraphSpec().GetSpaceBefore());
        const MQXMLNewNode paragraph(mXML, "ParagraphSpec");
        MQXMLParagraphAttributes(mXML).Write(MQParagraphDesc(spec));
    }
    MQXMLNewNode behavior(mXML, "Behavior");
    // The element keeps a type but the file takes a name; a type that is not in the table is
    // written as an empty name.
    const MQElement* paginateAs = FindElementByType(mElements, element.GetPaginateAsType());
    behavior.SetAttribute("PaginateAs", MQString(paginateAs ? paginateAs->GetLocalizedName() : std::string()));
    behavior.SetAttribute("Shortcut", MQString(element.GetShortcut()));
    behavior.SetAttribute("ReturnKey", MQString(element.GetNextElement()));
}
