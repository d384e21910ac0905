// The stored page settings of a multi-page text.
#include "TelaText/Common/MQMultiPageData.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

// Saves and restores the settings in one fixed order; changing it in only one method makes later
// values load from the wrong bytes.
void MQMultiPageData::Read(MQIStream& stream)
{
    stream >> mSheets;
    stream.ReadObject(mHeaderMgr);
    stream >> mTopMargin >> mBottomMargin >> mHeaderMargin >> mFooterMargin;
}

void MQMultiPageData::Write(MQOStream& stream) const
{
    stream << mSheets;
    stream.WriteObject(mHeaderMgr);
    // Margins go out as set; MQMultiPageText works in the header and footer heights at layout.
    stream << mTopMargin << mBottomMargin << mHeaderMargin << mFooterMargin;
}
