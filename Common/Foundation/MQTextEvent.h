// A change of a text handed to the core as change flags.
#pragma once

#include "Common/Foundation/MQEvent.h"

#include <cstdint>

class MQTextEvent : public MQEvent {
public:
    // The text's content changed: its document marks itself modified.
    static constexpr std::uint32_t kContentChanged = 1u << 0;

    // No modifiers, the clock now.
    explicit MQTextEvent(std::uint32_t flags);
    ~MQTextEvent() override;

    std::uint32_t GetFlags() const { return mFlags; }

private:
    std::uint32_t mFlags = 0;
};
