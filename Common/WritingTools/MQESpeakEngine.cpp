/*
 * Turns text into sound with eSpeak NG on one worker thread and writes the samples to the sink.
 * Speak leaves a request in a one-place slot and wakes the worker, which synthesizes it while the
 * static callback passes the samples on. A generation number ties it together: Speak, Stop and the
 * destructor raise it, and work begun under an older number is cut short and not reported as done.
 * The mutex guards the slot and the busy and quit flags.
 */
#include "Common/WritingTools/MQESpeakEngine.h"

#include "Common/Foundation/MQMacRoman.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>

namespace {

// eSpeak calls back one function for the process.
MQESpeakEngine* gSpeaker = nullptr;
// The generation the worker is synthesizing. The callback compares it with mGeneration to find out
// whether its sound is still wanted.
std::atomic<unsigned> gSynthesizing{0};

// Turns en_GB into en-gb. The unsigned char parameter keeps bytes above 127 in the range
// std::tolower accepts.
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c == '_' ? '-' : std::tolower(c));
    });
    return text;
}

// The part after the last slash: !v/f3 gives f3. A null identifier gives an empty string.
std::string FileName(const char* identifier)
{
    const std::string path = identifier ? identifier : "";
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string MQESpeakEngine::VoiceOfLanguage(const std::string& code)
{
    if (code.empty() || code == "en")
        return "en-us";
    return Lowered(code);
}

MQESpeakEngine::MQESpeakEngine(std::shared_ptr<MQAudioSink> sink, const std::string& language)
    : mSink(std::move(sink)), mLanguageVoice(VoiceOfLanguage(language))
{
    if (gSpeaker != nullptr)
        throw MQTextToSpeechException("More than one text-to-speech object cannot be created.");
    // Synthesis into memory, run on the calling thread (the worker): the
    // retrieval mode's own queue thread would deliver the sound on a
    // thread of its own and hangs eSpeak's shutdown. Started once for the
    // process; eSpeak keeps its tables until exit.
    static const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    // The rate is a static, so a failed start is remembered and later attempts to make an engine
    // end here too.
    if (rate <= 0)
        throw MQTextToSpeechException("eSpeak NG could not start.");
    mSampleRate = rate;
    if (espeak_SetVoiceByName(mLanguageVoice.c_str()) != EE_OK)
        throw MQTextToSpeechException("eSpeak NG has no voice for " + mLanguageVoice + ".");
    espeak_VOICE variants{};
    variants.languages = "variant";
    for (const espeak_VOICE** v = espeak_ListVoices(&variants); v != nullptr && *v != nullptr; ++v) {
        const espeak_VOICE& voice = **v;
        if (voice.identifier == nullptr || std::strncmp(voice.identifier, "mb/", 3) == 0)
            continue;
        if (std::strstr(voice.identifier, "!v/") == nullptr)
            continue;
        Voice made;
        made.key = mLanguageVoice + "+" + FileName(voice.identifier);
        made.name = MQMacRoman::FromUtf8Lossy(voice.name ? voice.name : "");
        made.gender = voice.gender;
        // A variant without an age reads as a grown-up's.
        made.age = voice.age == 0 ? 30 : voice.age;
        mVoices.push_back(std::move(made));
    }
    // Sorted by name, so the order of the list does not follow eSpeak's own listing.
    std::sort(mVoices.begin(), mVoices.end(), [](const Voice& a, const Voice& b) { return a.name < b.name; });
    espeak_SetSynthCallback(reinterpret_cast<t_espeak_callback*>(&MQESpeakEngine::Synthesized));
    gSpeaker = this;
    // Started last, because the worker reads the members set above and its callback reads
    // gSpeaker.
    mWorker = std::thread([this] { Run(); });
}

// Raising the generation makes the callback break off a running synthesis, so the join need not
// wait for the whole utterance. gSpeaker is cleared only after the join, since the callback uses
// it until then.
MQESpeakEngine::~MQESpeakEngine()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQuit = true;
        ++mGeneration;
    }
    mWake.notify_all();
    mWorker.join();
    gSpeaker = nullptr;
}

// Runs on the worker inside espeak_Synth. Returning 1 tells eSpeak to stop and 0 to go on. eSpeak
// also calls with null samples at the end, and nothing is written then.
int MQESpeakEngine::Synthesized(short* samples, int count, void*)
{
    MQESpeakEngine* self = gSpeaker;
    if (self == nullptr || gSynthesizing.load() != self->mGeneration.load())
        return 1;
    if (samples != nullptr && count > 0)
        self->mSink->Write(reinterpret_cast<const std::int16_t*>(samples), static_cast<std::size_t>(count));
    return 0;
}

void MQESpeakEngine::Run()
{
    for (;;) {
        Request request;
        unsigned generation = 0;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mQuit || mPending.has_value(); });
            if (mQuit)
                return;
            // Emptying the slot, reading the generation and setting mBusy happen under one lock,
            // so WaitUntilSynthesized cannot see an empty slot and an idle worker while a request
            // is in between.
            request = std::move(*mPending);
            mPending.reset();
            generation = mGeneration.load();
            mBusy = true;
        }
        gSynthesizing.store(generation);
        if (espeak_SetVoiceByName(request.voice.c_str()) == EE_OK) {
            espeak_SetParameter(espeakRATE, request.wordsPerMinute, 0);
            espeak_SetParameter(espeakPITCH, request.pitch, 0);
            const std::string utf8 = MQMacRoman::ToUtf8(request.text);
            mSink->Begin(mSampleRate);
            espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
            espeak_Synchronize();
            mSink->End();
        }
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mBusy = false;
            // An utterance overtaken by Stop or Speak is not reported. One whose voice could not
            // be set makes no sound but still counts as done, so a caller waiting for its end is
            // not left hanging.
            if (generation == mGeneration.load())
                mSynthDone = true;
        }
        mIdle.notify_all();
    }
}

void MQESpeakEngine::Speak(const Request& request)
{
    Stop();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLast = request;
        mPending = request;
    }
    mWake.notify_all();
}

// Does not wait for the worker, which breaks off at its next callback. Clearing mSynthDone also
// withdraws an end that was reached but not yet taken.
void MQESpeakEngine::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mGeneration;
        mPending.reset();
        mSynthDone = false;
    }
    mSink->Stop();
}

// Only the sink is suspended; the worker is not told.
void MQESpeakEngine::Pause()
{
    mSink->Suspend();
}

void MQESpeakEngine::Continue()
{
    mSink->Resume();
}

bool MQESpeakEngine::IsPaused() const
{
    return mSink->IsSuspended();
}

// True once per utterance, after the synthesis has ended and the sink has run dry. The flag is
// read again under the lock because Stop may have cleared it since the first look.
bool MQESpeakEngine::TakeDone()
{
    if (!mSynthDone.load() || !mSink->IsIdle())
        return false;
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mSynthDone)
        return false;
    mSynthDone = false;
    return true;
}

void MQESpeakEngine::WaitUntilSynthesized()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mIdle.wait(lock, [this] { return !mBusy && !mPending.has_value(); });
}
