/*
 * Runs speech for the whole process through one registered engine object on top of a platform
 * synthesizer. Speak resolves the voice, normalizes the text, converts the rate and pitch codes
 * and passes the request on, but does not call the callback itself. A periodic tick later asks
 * whether the utterance failed or ended and then calls SpeechDone. While it lives, the engine also
 * supplies the voice names used elsewhere.
 */
#include "Common/WritingTools/MQTextToSpeechEngine.h"

#include "Common/ScriptDocuments/MQVoiceSpec.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"

#include <algorithm>

namespace {

constexpr int kTickMilliseconds = 50;
constexpr std::int32_t kNormalPitch = 50;

MQTextToSpeechEngine* gEngine = nullptr;
bool gAvailable = false;

} // namespace

MQTextToSpeechException::MQTextToSpeechException(const std::string& message) : MQException(message) {}

MQTextToSpeechException::~MQTextToSpeechException() = default;

MQSpeechCallbackObject::~MQSpeechCallbackObject() = default;

MQAudioSink::~MQAudioSink() = default;

MQTextToSpeechEngineImp::~MQTextToSpeechEngineImp() = default;

namespace {

// Built on first use, so a maker can be installed even while other globals are still being
// initialized.
MQAudioSinkMaker& SinkMaker()
{
    static MQAudioSinkMaker maker;
    return maker;
}

} // namespace

void MQSetAudioSinkMaker(MQAudioSinkMaker maker)
{
    SinkMaker() = std::move(maker);
}

std::shared_ptr<MQAudioSink> MQMakeAudioSink()
{
    return SinkMaker() ? SinkMaker()() : nullptr;
}

MQTextToSpeechEngine::MQTextToSpeechEngine(std::unique_ptr<MQTextToSpeechEngineImp> imp) : mImp(std::move(imp))
{
    // Both checks come before the globals are set, because the destructor does not run after a
    // constructor that throws and could not undo them.
    if (gEngine != nullptr)
        throw MQTextToSpeechException("More than one text-to-speech object cannot be created.");
    if (!mImp)
        throw MQTextToSpeechException("Speech is not available.");
    gAvailable = true;
    gEngine = this;
    MQVoiceNames::SetInstance(&mVoiceNames);
    // Without a timer factory there is no tick, and SpeechDone then comes only if something else
    // calls DoPeriodicAction.
    if (MQPeriodicActionFactory* timers = MQPeriodicActionFactory::GetInstance())
        mTimer = timers->CreateEvery(this, kTickMilliseconds);
}

MQTextToSpeechEngine::~MQTextToSpeechEngine()
{
    // The timer goes first, so that no tick finds the synthesizer gone.
    mTimer.reset();
    mCallback.reset();
    if (&MQVoiceNames::Get() == &mVoiceNames)
        MQVoiceNames::SetInstance(nullptr);
    mImp.reset();
    if (gEngine == this)
        gEngine = nullptr;
}

MQTextToSpeechEngine& MQTextToSpeechEngine::Get()
{
    if (gEngine == nullptr)
        throw MQException("No text-to-speech engine.");
    return *gEngine;
}

MQTextToSpeechEngine* MQTextToSpeechEngine::GetInstance()
{
    return gEngine;
}

bool MQTextToSpeechEngine::IsAvailable()
{
    return gAvailable && gEngine != nullptr;
}

// Digits and blanks leave a pending capital waiting for the next letter, so "HI. 2 CATS" becomes
// "Hi. 2 Cats". The length does not change.
std::string MQTextToSpeechEngine::NormalizeText(const std::string& text)
{
    std::string out = text;
    bool capitalNext = true;
    for (char& c : out) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '!' || byte == '.' || byte == '?') {
            capitalNext = true;
            continue;
        }
        if (!MQMacRoman::IsLetter(byte))
            continue;
        c = static_cast<char>(capitalNext ? MQMacRoman::ToUpper(byte) : MQMacRoman::ToLower(byte));
        capitalNext = false;
    }
    return out;
}

// Codes outside 0 to 4 are clamped: 2 gives 190, 9 gives 330.
std::int32_t MQTextToSpeechEngine::WordsPerMinute(std::int32_t rate)
{
    return 50 + 70 * std::clamp(rate, 0, 4);
}

// Unlike the rate, a code out of range is not clamped but gives the normal pitch: 4 gives 60, 5
// gives 50.
std::int32_t MQTextToSpeechEngine::Pitch(std::int32_t pitchCode)
{
    static constexpr std::int32_t kOffsets[] = {-10, -5, 0, 5, 10};
    return kNormalPitch + (pitchCode >= 0 && pitchCode <= 4 ? kOffsets[pitchCode] : 0);
}

// The pointer refers into the synthesizer's own list, so do not keep it past a change of that
// list.
const MQTextToSpeechEngineImp::Voice* MQTextToSpeechEngine::FindInstalled(const std::string& key) const
{
    for (const MQTextToSpeechEngineImp::Voice& voice : mImp->GetVoices())
        if (voice.key == key)
            return &voice;
    return nullptr;
}

std::vector<std::string> MQTextToSpeechEngine::GetVoices(std::int32_t, std::int32_t) const
{
    std::vector<std::string> keys;
    for (const MQTextToSpeechEngineImp::Voice& voice : mImp->GetVoices())
        keys.push_back(voice.key);
    return keys;
}

std::string MQTextToSpeechEngine::FindVoice(const std::string& name) const
{
    for (const MQTextToSpeechEngineImp::Voice& voice : mImp->GetVoices())
        if (voice.name == name)
            return voice.key;
    return std::string();
}

std::string MQTextToSpeechEngine::FindVoiceOrName(const std::string& name) const
{
    const std::string key = FindVoice(name);
    return key.empty() ? name : key;
}

std::string MQTextToSpeechEngine::GetVoiceName(const std::string& key) const
{
    const MQTextToSpeechEngineImp::Voice* voice = FindInstalled(key);
    return voice ? voice->name : std::string();
}

std::string MQTextToSpeechEngine::GetVoiceNameOrDefault(const std::string& key) const
{
    const std::string name = GetVoiceName(key);
    return name.empty() ? key : name;
}

std::string MQTextToSpeechEngine::ChooseVoice(const MQVoiceSpec& spec) const
{
    if (FindInstalled(spec.GetMacVoice()) != nullptr)
        return spec.GetMacVoice();
    const std::vector<std::string> voices = GetVoices(spec.GetGender(), spec.GetAge());
    if (voices.empty())
        throw MQTextToSpeechException("error");
    return voices.front();
}

MQVoiceSpec MQTextToSpeechEngine::ResolveVoiceSpec(const MQVoiceSpec& spec) const
{
    MQVoiceSpec resolved = spec;
    MQVoiceSpec probe = spec;
    probe.SetRate(2);
    probe.SetPitch(2);
    probe.SetGender(0);
    probe.SetAge(2);
    const std::string voice = ChooseVoice(probe);
    // Rate and pitch are reset along with a replaced voice. A missing voice with rate 4 and pitch
    // 0 becomes the first installed one at 2 and 2, which is 190 words a minute at pitch 50; an
    // installed voice keeps its own codes.
    if (voice != spec.GetMacVoice()) {
        resolved.SetMacVoice(voice);
        resolved.SetRate(2);
        resolved.SetPitch(2);
    }
    return resolved;
}

bool MQTextToSpeechEngine::Speak(const std::string& text, const MQVoiceSpec& spec,
                                 std::shared_ptr<MQSpeechCallbackObject> callback)
{
    // The previous utterance is stopped before its callback is replaced; the old callback gets no
    // SpeechDone from here.
    mImp->Stop();
    mFailed = false;
    mCallback = std::move(callback);
    try {
        const MQVoiceSpec resolved = ResolveVoiceSpec(spec);
        MQTextToSpeechEngineImp::Request request;
        request.text = NormalizeText(text);
        request.voice = resolved.GetMacVoice();
        request.wordsPerMinute = WordsPerMinute(resolved.GetRate());
        request.pitch = Pitch(resolved.GetPitch());
        mImp->Speak(request);
        return true;
    } catch (const MQTextToSpeechException&) {
        // Nothing is spoken, but the caller still hears that it ended.
        mFailed = true;
        // The next tick reports the failure, so the callback never runs inside Speak.
        return false;
    }
}

void MQTextToSpeechEngine::Stop()
{
    mImp->Stop();
    // A failure not yet reported is dropped too, so no SpeechDone follows for it.
    mFailed = false;
}

void MQTextToSpeechEngine::Pause()
{
    mImp->Pause();
}

void MQTextToSpeechEngine::Continue()
{
    mImp->Continue();
}

bool MQTextToSpeechEngine::IsPaused() const
{
    return mImp->IsPaused();
}

void MQTextToSpeechEngine::DoPeriodicAction()
{
    if (!mCallback)
        return;
    const bool done = mFailed || mImp->TakeDone();
    if (!done)
        return;
    // Cleared before the call, because SpeechDone may call Speak, and a failure there sets the
    // flag again for the next tick.
    mFailed = false;
    // The callback may start the next utterance, or drop itself.
    const std::shared_ptr<MQSpeechCallbackObject> callback = mCallback;
    try {
        callback->SpeechDone();
    } catch (const std::exception&) {
        // A timer must let nothing out; the player reports its own failures.
    }
}
