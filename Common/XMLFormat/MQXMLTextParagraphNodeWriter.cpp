/*
 * Extends the base paragraph writer with the tab stops found over the paragraph's range, which go
 * to a writer of their own after the base's children. The paragraph run is looked up by the
 * range's start alone.
 */
#include "Common/XMLFormat/MQXMLTextParagraphNodeWriter.h"

#include "Common/XMLFormat/MQXMLTabStopsNodeWriter.h"
#include "TelaText/Common/MQAbstractParagraphDataMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTabStop.h"
#include "TelaText/Common/MQTelaText.h"

#include <vector>

void MQXMLTextParagraphNodeWriter::WriteChildren()
{
    MQXMLParagraphNodeWriter::WriteChildren();
    const std::vector<MQTabStop> stops = mText.GetTabStops(MQRangeSpec(mRange));
    if (stops.empty())
        return;
    MQXMLTabStopsNodeWriter writer(mXML, stops);
    writer.Write();
}

MQAbstractParagraphRun* MQXMLTextParagraphNodeWriter::GetParagraphRun()
{
    return mText.GetParagraphDataMgr().FindRun(MQTextPosition(mRange.start));
}
