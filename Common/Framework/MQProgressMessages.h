// The progress notifications: their names and the messages that carry
// their values ("Stop Progress" is a plain message).
#pragma once

#include "Common/Foundation/MQMessage.h"
#include "Common/Framework/MQProgressRange.h"

#include <cstdint>

namespace MQProgressMessages {

inline constexpr const char* kStartProgress = "Start Progress";
inline constexpr const char* kIncrementProgress = "Increment Progress";
inline constexpr const char* kStopProgress = "Stop Progress";

class MQStartProgressMessage : public MQMessage {
public:
    MQStartProgressMessage(MQString text, const MQProgressRange& range) : mText(std::move(text)), mRange(range) {}
    ~MQStartProgressMessage() override;

    const MQString& GetName() const override
    {
        static const MQString name(kStartProgress);
        return name;
    }
    MQString GetParameter() const override { return {}; }

    // The caption to show.
    const MQString& GetText() const { return mText; }
    const MQProgressRange& GetRange() const { return mRange; }

private:
    MQString mText;
    MQProgressRange mRange;
};

class MQIncrementProgressMessage : public MQMessage {
public:
    MQIncrementProgressMessage(std::int32_t steps, MQString text) : mText(std::move(text)), mSteps(steps) {}
    ~MQIncrementProgressMessage() override;

    const MQString& GetName() const override
    {
        static const MQString name(kIncrementProgress);
        return name;
    }
    MQString GetParameter() const override { return {}; }

    // Empty when the caption is to stay.
    const MQString& GetText() const { return mText; }
    std::int32_t GetSteps() const { return mSteps; }

private:
    MQString mText;
    std::int32_t mSteps;
};

} // namespace MQProgressMessages
