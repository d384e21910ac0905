/*
 * Turns a "DynamicLabel" into an embedded header field: ReadAttributes keeps the type name, and
 * Apply, which must come after it, finds the name in the field table.
 */
#include "Common/XMLFormat/MQXMLDynamicLabelNodeReader.h"

#include "Common/XMLFormat/MQXML.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

void MQXMLDynamicLabelNodeReader::ReadAttributes()
{
    mType = mXML.GetAttribute("Type").str();
    // Without this translation Apply would find no match and insert nothing.
    if (mType == "Last Revised")
        mType = kHeaderFieldNames[kMQHeaderFieldCollatedRevisions - 1];
}

void MQXMLDynamicLabelNodeReader::Apply()
{
    for (std::size_t i = 0; i < kHeaderFieldNames.size(); ++i) {
        if (mType != kHeaderFieldNames[i])
            continue;
        const std::int32_t end = mText.GetTextLength();
        // Inserting replaces a selection: the field goes in at a caret.
        const MQRange selection = mText.ResolveRange(MQSelectionRangeSpec());
        if (selection.start != selection.end)
            mText.SetSelectionRange(MQRangeSpec(end), 0);
        // Field numbers are the table index plus one, so entry 0 is field 1.
        mText.InsertEmbeddedObject(MQEmbeddedHeaderObject(mType, std::int32_t(i) + 1), MQTextPosition(end), true);
        return;
    }
}
