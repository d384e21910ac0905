// Index card settings.
#include "Common/ScriptDocuments/MQIndexCardPrefs.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

MQIndexCardPrefs::MQIndexCardPrefs()
{
    mFont.SetName("Verdana");
    mFont.SetSize(9);
}

MQIndexCardPrefs::~MQIndexCardPrefs() = default;

void MQIndexCardPrefs::Read(MQIStream& stream)
{
    stream.ReadObject(mFont);
    stream >> mCardsAcross >> mSecondValue;
    // This slot has to be consumed, or the window state would be read from the wrong place.
    bool unused = false;
    stream >> unused;
    stream.ReadObject(mWindowState);
    stream >> mFlag;
}

void MQIndexCardPrefs::Write(MQOStream& stream) const
{
    stream.WriteObject(mFont);
    // The literal false fills the slot that Read discards; the order here must match Read.
    stream << mCardsAcross << mSecondValue << false;
    stream.WriteObject(mWindowState);
    stream << mFlag;
}
