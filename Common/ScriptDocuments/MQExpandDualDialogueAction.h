// After a double click on a dual dialogue block: the block turns back into
// paragraphs.
#pragma once

#include "Common/ScriptDocuments/MQMouseAction.h"

#include <cstdint>

class MQSPText;

class MQExpandDualDialogueAction : public MQMouseAction {
public:
    MQExpandDualDialogueAction(MQSPText* text, std::int32_t offset) : mText(text), mOffset(offset) {}
    // A caret at the block, then the dual dialogue command.
    void Perform() override;

private:
    MQSPText* mText;
    std::int32_t mOffset;
};
