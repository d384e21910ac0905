// Style sheet ids and their stream form.
#include "TelaText/Common/MQStyleSheetID.h"

#include "Common/Foundation/MQStreamHelpers.h"
#include "Common/Foundation/MQString.h"

#include <cstdlib>

MQStyleSheetID::MQStyleSheetID(int32_t styleID, int32_t paragraphStyleID, bool consistent)
    : mConsistent(consistent), mStyleID(styleID), mParagraphStyleID(paragraphStyleID)
{
}

bool MQStyleSheetID::Matches(const MQStyleSheetID& other) const
{
    // Widening to long long keeps the absolute value of the lowest 32-bit id from overflowing. Ids
    // 5 and -5 match; the style id and the consistent flag play no part.
    return std::llabs(mParagraphStyleID) == std::llabs(other.mParagraphStyleID);
}

void MQStyleSheetID::Read(MQIStream& stream)
{
    ReadNamedInt(stream, "StyleID", &mStyleID);
    ReadNamedInt(stream, "ParagraphStyleID", &mParagraphStyleID);
    ReadKeyedFlag(stream, "Consistent", &mConsistent);
}

void MQStyleSheetID::Write(MQOStream& stream) const
{
    // Names and order mirror Read, so a change here needs the same change there.
    WriteNamedInt(stream, "StyleID", &mStyleID);
    WriteNamedInt(stream, "ParagraphStyleID", &mParagraphStyleID);
    WriteKeyedFlag(stream, "Consistent", mConsistent);
}
