// "Change Element To": the paragraphs at the selection take an element of
// the script's table.
#pragma once

#include "Common/Framework/MQCommandImp.h"

#include <cstdint>
#include <string>

class MQScript;

// The undo group of an element change by key or command.
inline constexpr std::int32_t kMQUndoElementChange = 1008;

class MQChangeCurrentElementCommand : public MQCommandImp {
public:
    MQChangeCurrentElementCommand(MQScript* script, std::int32_t elementIndex);
    // -1, which changes nothing, when the table has no element of the name.
    MQChangeCurrentElementCommand(MQScript* script, const std::string& elementName);

    // An index outside the table changes nothing and answers false.
    bool Execute() override;
    bool Update(const MQCommandUIObject&) override { return false; }

    std::int32_t GetElementIndex() const { return mElementIndex; }

private:
    MQScript* mScript;
    std::int32_t mElementIndex;
};
