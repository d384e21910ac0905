// The synthesizer over eSpeak NG: the variants of the spelling language's
// voice ("en-us+f3", named "female3"), synthesis into memory on one worker
// thread (eSpeak's synchronous retrieval), and the sound handed to an audio
// sink (the device in the
// program, a capture in tests).
#pragma once

#include "Common/WritingTools/MQTextToSpeechEngine.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class MQESpeakEngine : public MQTextToSpeechEngineImp {
public:
    // The eSpeak voice of a spelling language: "en" is en-us, en_GB en-gb.
    static std::string VoiceOfLanguage(const std::string& code);

    // Raises MQTextToSpeechException when eSpeak cannot start or has no
    // voice for the language.
    MQESpeakEngine(std::shared_ptr<MQAudioSink> sink, const std::string& language);
    ~MQESpeakEngine() override;

    const std::vector<Voice>& GetVoices() const override { return mVoices; }
    void Speak(const Request& request) override;
    void Stop() override;
    void Pause() override;
    void Continue() override;
    bool IsPaused() const override;
    bool TakeDone() override;

    int GetSampleRate() const { return mSampleRate; }
    const Request& GetLastRequest() const { return mLast; }
    // Until the worker has finished what it was given (tests, benchmarks).
    void WaitUntilSynthesized();

private:
    static int Synthesized(short* samples, int count, void* events);
    void Run();

    std::shared_ptr<MQAudioSink> mSink;
    std::string mLanguageVoice;
    std::vector<Voice> mVoices;
    int mSampleRate = 22050;
    Request mLast;

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::optional<Request> mPending;
    bool mBusy = false;
    bool mQuit = false;
    // Bumped by every Speak and Stop: the sound of an older utterance is
    // dropped and its end is not told.
    std::atomic<unsigned> mGeneration{0};
    std::atomic<bool> mSynthDone{false};
    std::thread mWorker;
};
