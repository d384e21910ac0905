// After a double click on an omitted scene's marker: the user is asked
// whether to restore the scene or see its text.
#pragma once

#include "Common/ScriptDocuments/MQMouseAction.h"

#include <cstdint>

class MQSPText;

class MQEditOmittedSceneAction : public MQMouseAction {
public:
    MQEditOmittedSceneAction(MQSPText* text, std::int32_t offset) : mText(text), mOffset(offset) {}
    // Runs the modal Unomit alert when the object there is an omitted scene.
    void Perform() override;

private:
    MQSPText* mText;
    std::int32_t mOffset;
};
