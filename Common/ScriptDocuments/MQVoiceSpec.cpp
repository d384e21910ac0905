// Voice specifications.
#include "Common/ScriptDocuments/MQVoiceSpec.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

// The Mac voice comes first here, but the Windows voice comes first in the members and in the
// stream; both are strings, so a swap compiles unnoticed.
MQVoiceSpec::MQVoiceSpec(const std::string& macVoice, const std::string& winVoice, std::int32_t rate,
                         std::int32_t pitch, std::int32_t gender, std::int32_t age)
    : mWinVoice(winVoice), mMacVoice(macVoice), mRate(rate), mPitch(pitch), mGender(gender), mAge(age)
{
}

MQVoiceSpec::~MQVoiceSpec() = default;

void MQVoiceSpec::Read(MQIStream& stream)
{
    // The order must match Write field for field, since nothing in the record names its fields.
    stream.ReadString(mWinVoice);
    stream.ReadString(mMacVoice);
    stream >> mRate >> mPitch >> mGender >> mAge;
}

void MQVoiceSpec::Write(MQOStream& stream) const
{
    stream.WriteString(mWinVoice);
    stream.WriteString(mMacVoice);
    stream << mRate << mPitch << mGender << mAge;
}
