/*
 * Supplies the base text writer with the font and the characters of a range, fetched from the text
 * object on each call.
 */
#include "Common/XMLFormat/MQXMLTelaTextNodeWriter.h"

#include "Common/Framework/MQFontDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

MQFontDesc MQXMLTelaTextNodeWriter::GetFontDesc(const MQRange& range) const
{
    return mText.GetFontDesc(MQRangeSpec(range));
}

MQString MQXMLTelaTextNodeWriter::GetString(const MQRange& range) const
{
    // An empty or reversed range ends here without asking the text.
    if (range.start >= range.end)
        return MQString();
    return mText.GetText(MQRangeSpec(range), false, true);
}
