// An audio sink that keeps each utterance's sound and writes it as a WAV
// file: the tests listen through it, with no device.
#pragma once

#include "Common/WritingTools/MQTextToSpeechEngine.h"

#include <mutex>
#include <string>
#include <vector>

class MQWavCaptureSink : public MQAudioSink {
public:
    void Begin(int sampleRate) override;
    void Write(const std::int16_t* samples, std::size_t count) override;
    void End() override;
    bool IsIdle() const override { return true; }
    void Suspend() override;
    void Resume() override;
    bool IsSuspended() const override;
    void Stop() override;

    // The finished utterances, oldest first.
    std::vector<std::vector<std::int16_t>> GetUtterances() const;
    int GetSampleRate() const;
    // 16-bit mono PCM at the sink's rate.
    static void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);

private:
    mutable std::mutex mMutex;
    int mSampleRate = 22050;
    std::vector<std::int16_t> mCurrent;
    std::vector<std::vector<std::int16_t>> mDone;
    bool mSuspended = false;
};
