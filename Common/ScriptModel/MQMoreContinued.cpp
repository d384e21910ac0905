// MORE/CONT'D settings.
#include "Common/ScriptModel/MQMoreContinued.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQFontMappingMgr.h"

MQMoreContinued::MQMoreContinued() = default;

MQMoreContinued::~MQMoreContinued() = default;

void MQMoreContinued::Read(MQIStream& stream)
{
    // Into a copy first: a damaged record changes nothing.
    MQMoreContinued read(*this);
    stream.ReadObject(read.mFont);
    for (bool& flag : read.mFlags)
        stream >> flag;
    for (std::string& text : read.mTexts)
        stream.ReadString(text);
    stream >> read.mContinuedNumber;
    stream >> read.AutomaticCharacterContinueds;
    read.mFont.SetName(MQFontMappingMgr::Get().GetSubstitute(read.mFont.GetName()));
    *this = read;
}

void MQMoreContinued::Write(MQOStream& stream) const
{
    stream.WriteObject(mFont);
    for (bool flag : mFlags)
        stream << flag;
    for (const std::string& text : mTexts)
        stream.WriteString(text);
    stream << mContinuedNumber;
    stream << AutomaticCharacterContinueds;
}

void MQMoreContinued::SetNewScriptDefaults()
{
    mTexts = {"(MORE)", "(CONT'D)", "(CONTINUED)", "CONTINUED:"};
    mFlags = {true, true, false, false};
}

bool MQMoreContinued::GetBreakFlag(int index) const
{
    MQ_ASSERT(index >= 0 && index < kBreakCount);
    return mFlags[static_cast<std::size_t>(index)];
}

void MQMoreContinued::SetBreakFlag(int index, bool on)
{
    MQ_ASSERT(index >= 0 && index < kBreakCount);
    mFlags[static_cast<std::size_t>(index)] = on;
}

const std::string& MQMoreContinued::GetText(int index) const
{
    MQ_ASSERT(index >= 0 && index < kBreakCount);
    return mTexts[static_cast<std::size_t>(index)];
}

void MQMoreContinued::SetText(int index, const std::string& text)
{
    MQ_ASSERT(index >= 0 && index < kBreakCount);
    mTexts[static_cast<std::size_t>(index)] = text;
}
