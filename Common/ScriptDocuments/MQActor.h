// A named voice that reads a character's dialogue aloud.
#pragma once

#include "Common/ScriptDocuments/MQVoiceSpec.h"

#include "Common/Foundation/MQNameObject.h"

#include <string>

class MQActor : public MQNameObject {
public:
    explicit MQActor(const std::string& name = std::string()) : MQNameObject(name) {}
    MQActor(const std::string& name, const MQVoiceSpec& voice) : MQNameObject(name), mVoice(voice) {}
    MQActor(const MQActor&) = default;
    MQActor& operator=(const MQActor&) = default;
    ~MQActor() override;

    // The name, then the voice as a nested object.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    MQVoiceSpec GetVoiceSpec() const { return mVoice; }
    // The spec's id comes along with its voices and codes.
    void SetVoiceSpec(const MQVoiceSpec& voice) { mVoice = voice; }

private:
    MQVoiceSpec mVoice;
};
