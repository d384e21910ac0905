// Voice settings of a script.
#include "Common/ScriptDocuments/MQVoicePrefs.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQSet.h"

MQVoicePrefs::~MQVoicePrefs() = default;

void MQVoicePrefs::Read(MQIStream& stream)
{
    MQSet set;
    stream.ReadObject(set);
    for (const MQSetMember& member : set) {
        if (!member.IsIncluded())
            mSkipped.insert(member.GetName());
    }
    stream.ReadObject(mNarrator);
}

void MQVoicePrefs::Write(MQOStream& stream) const
{
    // The set keeps the names in upper case, each marked as not read.
    MQSet set;
    for (const std::string& name : mSkipped)
        set.Remove(name);
    stream.WriteObject(set);
    stream.WriteObject(mNarrator);
}
