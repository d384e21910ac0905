// Reading aloud: the one speech engine of the process. It names voices,
// replaces a voice that is not installed, prepares the text and hands it
// with the rate and pitch to the platform engine; when an utterance ends,
// the speech callback hears of it on the main thread from a 0.05-second
// timer, once per utterance.
#pragma once

#include "Common/ScriptModel/MQVoiceNames.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQPeriodicAction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MQPeriodicActionInvoker;
class MQVoiceSpec;

// Speech is not available on this machine, or no voice is installed.
class MQTextToSpeechException : public MQException {
public:
    explicit MQTextToSpeechException(const std::string& message);
    ~MQTextToSpeechException() override;
};

// Told on the main thread that the utterance it started has ended.
class MQSpeechCallbackObject {
public:
    virtual ~MQSpeechCallbackObject();
    virtual void SpeechDone() = 0;
};

// Where the synthesized sound goes: 16-bit mono PCM. Called from the
// synthesis worker, so implementations guard their own state.
class MQAudioSink {
public:
    virtual ~MQAudioSink();
    virtual void Begin(int sampleRate) = 0;
    virtual void Write(const std::int16_t* samples, std::size_t count) = 0;
    // The utterance's sound is all written.
    virtual void End() = 0;
    // Whatever was written has been heard (a device sink), or at once.
    virtual bool IsIdle() const = 0;
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual bool IsSuspended() const = 0;
    // Drops what is not yet heard.
    virtual void Stop() = 0;
};

// The sink the program speaks into: the platform installs its maker (the
// audio device); without one there is no speech.
using MQAudioSinkMaker = std::function<std::shared_ptr<MQAudioSink>()>;
void MQSetAudioSinkMaker(MQAudioSinkMaker maker);
std::shared_ptr<MQAudioSink> MQMakeAudioSink();

// The platform's synthesizer.
class MQTextToSpeechEngineImp {
public:
    struct Voice {
        std::string key;
        std::string name;
        std::int32_t gender = 0; // 1 male, 2 female
        std::int32_t age = 0;    // years
    };
    // What the last utterance asked of the synthesizer.
    struct Request {
        std::string text;
        std::string voice;
        std::int32_t wordsPerMinute = 0;
        std::int32_t pitch = 0;
    };

    virtual ~MQTextToSpeechEngineImp();
    // In display-name order.
    virtual const std::vector<Voice>& GetVoices() const = 0;
    // Stops what is spoken; raises MQTextToSpeechException when the voice
    // cannot be had.
    virtual void Speak(const Request& request) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Continue() = 0;
    virtual bool IsPaused() const = 0;
    // True once for each utterance that ended by itself.
    virtual bool TakeDone() = 0;
};

class MQTextToSpeechEngine : public MQPeriodicAction {
public:
    // Raises MQTextToSpeechException when an engine exists already.
    explicit MQTextToSpeechEngine(std::unique_ptr<MQTextToSpeechEngineImp> imp);
    ~MQTextToSpeechEngine() override;

    // Raises MQException without an engine.
    static MQTextToSpeechEngine& Get();
    static MQTextToSpeechEngine* GetInstance();
    static bool IsAvailable();

    // Speaks one text; the callback hears once that it ended, also when it
    // could not be spoken (then the answer is false).
    bool Speak(const std::string& text, const MQVoiceSpec& spec, std::shared_ptr<MQSpeechCallbackObject> callback);
    void Stop();
    void Pause();
    void Continue();
    bool IsPaused() const;

    // Every installed voice (the filters choose only in ChooseVoice).
    std::vector<std::string> GetVoices(std::int32_t gender, std::int32_t age) const;
    std::string FindVoice(const std::string& name) const;
    std::string FindVoiceOrName(const std::string& name) const;
    std::string GetVoiceName(const std::string& key) const;
    std::string GetVoiceNameOrDefault(const std::string& key) const;
    const MQTextToSpeechEngineImp::Voice* FindInstalled(const std::string& key) const;

    // An unknown voice becomes the first installed one at rate and pitch 2.
    MQVoiceSpec ResolveVoiceSpec(const MQVoiceSpec& spec) const;
    // The spec's voice when installed, else the first voice by name;
    // MQTextToSpeechException when none is installed.
    std::string ChooseVoice(const MQVoiceSpec& spec) const;

    // Lower case, each sentence's first letter a capital.
    static std::string NormalizeText(const std::string& text);
    // 50 + 70 a rate code: 50 to 330 words a minute.
    static std::int32_t WordsPerMinute(std::int32_t rate);
    // The normal pitch (50) moved by the pitch code.
    static std::int32_t Pitch(std::int32_t pitchCode);

    MQTextToSpeechEngineImp& GetImp() const { return *mImp; }

    // The timer: delivers the end of an utterance.
    void DoPeriodicAction() override;
    bool MustRunNow() const override { return false; }

private:
    // Files name voices by their display names while the engine lives.
    class VoiceNames : public MQVoiceNames {
    public:
        explicit VoiceNames(const MQTextToSpeechEngine& engine) : mEngine(engine) {}
        std::string GetVoiceNameOrDefault(const std::string& voice) const override
        {
            return mEngine.GetVoiceNameOrDefault(voice);
        }
        std::string FindVoiceOrName(const std::string& name) const override { return mEngine.FindVoiceOrName(name); }

    private:
        const MQTextToSpeechEngine& mEngine;
    };

    std::unique_ptr<MQTextToSpeechEngineImp> mImp;
    VoiceNames mVoiceNames{*this};
    std::shared_ptr<MQSpeechCallbackObject> mCallback;
    std::unique_ptr<MQPeriodicActionInvoker> mTimer;
    // An utterance that could not be spoken still ends once.
    bool mFailed = false;
};
