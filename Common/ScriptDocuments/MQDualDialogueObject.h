// Where one dual dialogue stood while the script text has its dual
// dialogues expanded into paragraphs: a text position, nothing else.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQDualDialogueObject : public MQStreamObject {
public:
    explicit MQDualDialogueObject(std::int32_t position = 0) : mPosition(position) {}
    ~MQDualDialogueObject() override;

    // The position as one 32-bit value; a body too short for it raises
    // "Corrupted file".
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    std::int32_t GetPosition() const { return mPosition; }
    void SetPosition(std::int32_t position) { mPosition = position; }

private:
    std::int32_t mPosition;
};
