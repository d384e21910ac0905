/*
 * Turns the tab stop children of the current element into tab stops on the text's last paragraph.
 * The collector first gathers the usable entries in a local vector, and only then does the node
 * reader set them on the text one by one.
 */
#include "Common/XMLFormat/MQXMLTabStopsNodeReader.h"

#include "Common/XMLFormat/MQXML.h"
#include "Common/XMLFormat/MQXMLTabStopsNodeWriter.h"
#include "Common/XMLFormat/MQXMLValueSyntax.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

void MQXMLTabStopCollectionNodeReader::ReadOne()
{
    int position = -1;
    // An unusable position or kind drops this entry alone; the others are still collected.
    if (!ParseXMLLength(mXML.GetAttribute("Position").str(), position) || position < 0)
        return;
    const int kind = ParseTabStopKind(mXML.GetAttribute("Type").str());
    if (kind == 0)
        return;
    mStops.emplace_back(position, kind, true);
}

void MQXMLTabStopsNodeReader::ReadContent()
{
    std::vector<MQTabStop> stops;
    MQXMLTabStopCollectionNodeReader(stops, mXML).ReadAll();
    // The reader appends at the end, so the last paragraph is the one read.
    const MQRangeSpec paragraph(mText.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(mText.GetTextLength()))));
    for (const MQTabStop& stop : stops)
        mText.SetTabStop(stop, paragraph);
}
