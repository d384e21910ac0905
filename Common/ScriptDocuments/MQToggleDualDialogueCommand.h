// The "Dual Dialogue" command: the dialogue at the selection becomes a dual
// dialogue block, or the block at the selection turns back into paragraphs.
#pragma once

#include "Common/Framework/MQCommandImp.h"
#include "Common/Framework/MQUndoObject.h"

#include <cstdint>

class MQEmbeddedRef;
class MQSPText;
class MQTextInterface;

// The undo group of the toggle.
inline constexpr std::int32_t kMQUndoDualDialogue = 1006;

class MQToggleDualDialogueCommand : public MQCommandImp {
public:
    // Nothing is done for a text that is no script text.
    explicit MQToggleDualDialogueCommand(MQTextInterface* text);

    // The offset where it worked; -1 when a delegate refused, -2 when the
    // user was told why not. The scene list is rebuilt.
    std::int32_t Toggle();
    // Undo replays the toggle at the offset where it worked.
    bool Execute() override;
    // Always available.
    bool Update(const MQCommandUIObject& item) override;

    bool IsDualDialogueAtSelection(MQEmbeddedRef* found = nullptr) const;
    // Where the menu offers the toggle: a block, or a Character paragraph
    // with a name to pair (an empty cue has no speech to make dual).
    bool IsOfferedAtSelection() const;

    // Toggles at the offset and leaves the inverse replaying the toggle
    // where that one worked.
    static MQUndoAction ReplayAt(MQSPText* text, std::int32_t offset);

private:
    // The selection's start, or the block's when it starts inside one.
    std::int32_t SelectionStart() const;

    MQSPText* mText;
};
