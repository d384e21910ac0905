// How an actor speaks: the voice on this and on the other platform, and the
// rate, pitch, gender and age codes (0 to 4; gender 0 to 3).
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <string>

class MQVoiceSpec : public MQStreamObject {
public:
    MQVoiceSpec() = default;
    MQVoiceSpec(const std::string& macVoice, const std::string& winVoice, std::int32_t rate, std::int32_t pitch,
                std::int32_t gender, std::int32_t age);
    MQVoiceSpec(const MQVoiceSpec&) = default;
    MQVoiceSpec& operator=(const MQVoiceSpec&) = default;
    ~MQVoiceSpec() override;

    // Both voices, then the four codes; the id is not stored.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    const std::string& GetMacVoice() const { return mMacVoice; }
    void SetMacVoice(const std::string& voice) { mMacVoice = voice; }
    const std::string& GetWinVoice() const { return mWinVoice; }
    void SetWinVoice(const std::string& voice) { mWinVoice = voice; }
    std::int32_t GetRate() const { return mRate; }
    void SetRate(std::int32_t rate) { mRate = rate; }
    std::int32_t GetPitch() const { return mPitch; }
    void SetPitch(std::int32_t pitch) { mPitch = pitch; }
    std::int32_t GetGender() const { return mGender; }
    void SetGender(std::int32_t gender) { mGender = gender; }
    std::int32_t GetAge() const { return mAge; }
    void SetAge(std::int32_t age) { mAge = age; }

    friend bool operator==(const MQVoiceSpec& a, const MQVoiceSpec& b)
    {
        return a.mWinVoice == b.mWinVoice && a.mMacVoice == b.mMacVoice && a.mRate == b.mRate &&
               a.mPitch == b.mPitch && a.mGender == b.mGender && a.mAge == b.mAge;
    }

private:
    // The other platform's voice token, kept for its files.
    std::string mWinVoice;
    std::string mMacVoice;
    std::int32_t mRate = 2;
    std::int32_t mPitch = 2;
    std::int32_t mGender = 0;
    std::int32_t mAge = 2;
};
