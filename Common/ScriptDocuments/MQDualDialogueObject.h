// Where one dual dialogue stood while the script text has them expanded
// into paragraphs: its body is the position, one 32-bit integer.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQDualDialogueObject : public MQStreamObject {
public:
    MQDualDialogueObject() = default;
    explicit MQDualDialogueObject(std::int32_t position) : mPosition(position) {}

    // A body too short for the position raises "Corrupted file".
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    std::int32_t GetPosition() const { return mPosition; }
    void SetPosition(std::int32_t position) { mPosition = position; }

private:
    std::int32_t mPosition = 0;
};
