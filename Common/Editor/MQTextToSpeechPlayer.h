// Reads a script aloud a paragraph at a time: dialogue in the voice of the
// actor cast for its character, everything else in the narrator's, the
// elements the voice preferences skip left out. When the engine reports a
// paragraph spoken, the next one is spoken; read-along selects each.
#pragma once

#include "Common/WritingTools/MQTextToSpeechEngine.h"

#include "Common/Foundation/MQObserver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

class MQRangeSpec;
class MQSPText;
class MQTextDisplay;

inline constexpr const char* kFinishedSpeaking = "Finished Speaking";
inline constexpr const char* kEditingVoices = "Editing Voices";

class MQTextToSpeechPlayer : public MQSpeechCallbackObject,
                             public MQObserver,
                             public std::enable_shared_from_this<MQTextToSpeechPlayer> {
public:
    enum State : std::int32_t { kStopped = 0, kPlaying = 1, kPaused = 2 };
    using DisplayFinder = std::function<MQTextDisplay*()>;

    // The front window's text display unless told.
    explicit MQTextToSpeechPlayer(DisplayFinder finder = {});
    ~MQTextToSpeechPlayer() override;

    void SpeechDone() override;
    // Whether a paragraph is being spoken.
    virtual bool Start(const MQRangeSpec& range);
    virtual void Stop();
    State GetState() const { return mState; }
    std::int32_t GetCurrentPosition() const { return mCurrentPosition; }
    virtual void Pause();
    virtual void Resume();
    bool IsPaused() const;
    virtual void SkipParagraph();
    virtual void PreviousParagraph();
    virtual void ReadAll();
    void SetRangeToEnd();
    void Notify(const MQNotification& notification) override;

    bool GetReadAlong() const { return mReadAlong; }
    void SetReadAlong(bool readAlong) { mReadAlong = readAlong; }
    MQTextDisplay* GetDisplay() const { return mDisplay; }

private:
    bool SpeakNext();
    bool ShouldSpeak(const std::string& elementName) const;
    MQSPText* Script() const;
    // The name of the character whose speech holds the paragraph.
    std::string SpeakerOf(std::int32_t paragraphStart) const;
    // Nothing could be spoken: the state says so and the listeners hear it.
    void Finished();

    DisplayFinder mFinder;
    MQTextDisplay* mDisplay = nullptr;
    std::int32_t mReadPosition = 0;
    std::int32_t mRangeEnd = 0;
    std::int32_t mCurrentPosition = 0;
    std::int32_t mCurrentEnd = 0;
    std::pair<std::int32_t, std::int32_t> mFollowed{0, 0};
    State mState = kStopped;
    bool mReadAlong = true;
    bool mReadingSelection = false;
    std::set<std::string> mSkipped;
};
