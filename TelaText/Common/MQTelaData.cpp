// The text's own data and its stream form.
#include "TelaText/Common/MQTelaData.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

MQTelaData::MQTelaData() : mForeground(MQColor::Black()), mInvisibles(MQColor::Gray53()) {}

// Takes the fields in exactly the order Write puts them out; a change to one must be matched in
// the other, or every later field is misread.
void MQTelaData::Read(MQIStream& stream)
{
    mForeground.Read(stream);
    mInvisibles.Read(stream);
    // The setting passes through an int here, as Write casts it to int.
    int value = mLineAdjustment;
    stream >> mFitWidth >> mCenter >> value;
    mLineAdjustment = value;
    stream.ReadObject(mSpellCheck);
    stream >> mExtraFlag;
}

void MQTelaData::Write(MQOStream& stream) const
{
    mForeground.Write(stream);
    mInvisibles.Write(stream);
    stream << mFitWidth << mCenter << static_cast<int>(mLineAdjustment);
    stream.WriteObject(mSpellCheck);
    stream << mExtraFlag;
}
