// A scene of a script text: where its heading paragraph starts. Valid until
// the text changes before it.
#pragma once

#include <cstdint>

class MQSPText;

struct MQSceneRef {
    std::int32_t position = -1;
    MQSPText* text = nullptr;

    bool IsEmpty() const { return text == nullptr; }
    friend bool operator==(const MQSceneRef&, const MQSceneRef&) = default;
};
