// The automatic "(CONT'D)": a character who speaks again in a scene with
// only non-cue paragraphs since their last speech gets the continued text
// after the cue; a cue that no longer follows its own speaker loses it.
// Twice a second, for the scenes in view, while the user is not typing and
// no undone step waits to be redone.
#pragma once

#include "TelaText/Common/MQTextProcessor.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class MQScript;
class MQTelaText;
struct MQTextEdit;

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
    // How a pass edits its cues: all at once as one change of the text
    // (the passes over the whole text), or cue by cue, each in an undo
    // group of its own (the ticks, which seldom change more than one).
    enum class Editing { Batched, CueByCue };

    // The whole text at once (printing does, before the pages are laid
    // out); batched, it is one undo step.
    void ProcessDocument(Editing editing = Editing::Batched);

    // Every cue of every scene that holds the continued text loses it;
    // no undo step. The text is the settings' unless given (the old one,
    // when the settings are being replaced).
    void RemoveAllContinueds();
    void RemoveAllContinueds(const std::string& continued, Editing editing = Editing::Batched);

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
    void Pass(MQRange range, Editing editing);
    // One scene from its heading to its end; the speaker history starts
    // empty. Batched, the edits are gathered into batch and the text is
    // left as it is.
    void ProcessScene(MQRange scene, std::vector<MQTextEdit>* batch);
    const std::string& Continued() const;
    // A dual dialogue block at the offset: each column's cue against the
    // speaker before it; then the right-hand speaker is the last one.
    void ProcessDualDialogue(std::int32_t at, std::deque<std::string>& history);
    // Characters added or removed at the column's first paragraph.
    std::int32_t ProcessColumnCue(MQTelaText& column, const std::string& lastSpeaker);
    // What adding or removing the continued text at the paragraph would
    // change; nothing when there is nothing to do.
    // A cue paragraph without its return, and its text: read once per cue.
    struct Cue {
        MQRange line;
        std::string text;
    };
    static Cue CueAt(const MQTelaText& text, std::int32_t paragraphStart);
    std::optional<MQTextEdit> Addition(const MQTelaText& text, const Cue& cue) const;
    static std::optional<MQTextEdit> Removal(const Cue& cue, const std::string& continued);
    // After an addition of length characters at the offset: the letters'
    // case and the pending span.
    void Added(MQTelaText& text, std::int32_t at, std::int32_t length);
    // The gathered edits as one change; with an undo kind, in a group of it.
    void ApplyBatch(MQTelaText& text, const std::vector<MQTextEdit>& edits, std::optional<std::int32_t> undoKind);

    // What a pass reads besides the text of the scenes in view.
    struct PassInputs {
        std::int64_t textStamp = -1;
        MQRange visible;
        std::int32_t selection = -1;
        bool automatic = false;
        std::int32_t cueSheet = -1;
        std::string continued;
        friend bool operator==(const PassInputs&, const PassInputs&) = default;
    };
    PassInputs CurrentInputs(const MQRange& visible) const;

    MQScript& mScript;
    bool mAutomatic;
    // The inputs of the last tick's pass when it changed nothing and saw no
    // dual dialogue (whose columns' edits leave the script's stamp alone):
    // a tick with the same inputs would find the same.
    std::optional<PassInputs> mSettled;
    bool mSawDualDialogue = false;
};
