// The automatic "(CONT'D)": a character who speaks again in a scene with
// only non-cue paragraphs since their last speech gets the continued text
// after the cue; a cue that no longer follows its own speaker loses it.
// Twice a second, for the scenes in view, while the user is not typing.
#pragma once

#include "TelaText/Common/MQTextProcessor.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class MQScript;
class MQTelaText;

// Posted with the script text as subject after a cue gained or lost it.
inline constexpr const char* kMQCharacterContinuedChanged = "character continued changed";

class MQAutoContinuedsProcessor : public MQTextProcessor {
public:
    // Not owned; the script owns the processor and outlives it.
    explicit MQAutoContinuedsProcessor(MQScript& script);
    ~MQAutoContinuedsProcessor() override;

    // A changed automatic setting queues the whole text; every tick passes
    // over what is visible.
    void ProcessStep(std::int32_t budget) override;
    // The whole text at once (printing does, before the pages are laid out).
    void ProcessDocument();

    // Every cue of every scene that holds the continued text loses it;
    // no undo step. The text is the settings' unless given (the old one,
    // when the settings are being replaced).
    void RemoveAllContinueds();
    void RemoveAllContinueds(const std::string& continued);

    static bool IsVoiceOver(const std::string& cue);
    // Quotes straightened on both sides; an empty continued text is in every cue.
    static bool HasContinued(const std::string& cue, const std::string& continued);
    // Characters inserted after the cue at the paragraph start, 0 when it has it.
    std::int32_t AddContinued(MQTelaText& text, std::int32_t paragraphStart);
    // Only the continued text and the blank before it go: whatever follows
    // on the line stays. Characters removed.
    std::int32_t RemoveContinued(MQTelaText& text, std::int32_t paragraphStart);
    std::int32_t RemoveContinued(MQTelaText& text, std::int32_t paragraphStart, const std::string& continued);

protected:
    void ProcessRange(MQRange& range, std::vector<MQRange>& redo) override;

private:
    // One scene from its heading to its end; the speaker history starts empty.
    void ProcessScene(MQRange scene);
    const std::string& Continued() const;

    MQScript& mScript;
    bool mAutomatic;
};
