// What a script text reserves on each page beside its body: the header and
// footer, and the lines that carry "(CONT'D)", "CONTINUED:", "(MORE)" and
// "(CONTINUED)"; and the one-shot handler that redraws them after edits.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQTimeHandler.h"

#include <cstdint>

class MQSPText;

// Heights in points.
struct MQPageDecorationExtents {
    std::int32_t header = 0;
    std::int32_t footer = 0;
    // Non-zero only under the rule that puts the line there.
    std::int32_t dialogueTop = 0;
    std::int32_t sceneTop = 0;
    std::int32_t bottom = 0;
    std::int32_t topReserve = 0;
    std::int32_t bottomReserve = 0;
};

struct MQPageDecorationRects {
    MQRect body;
    MQRect header;
    MQRect footer;
    MQRect dialogueTop;
    MQRect sceneTop;
    MQRect bottom;
};

// Runs once at the next scheduler pass after the text asked for it.
class MQHeaderFooterTimeHandler : public MQTimeHandler {
public:
    explicit MQHeaderFooterTimeHandler(MQSPText& text) : mText(text) {}
    void HandleTime() override;
    bool IsPending() const { return mScheduled; }
    // Marks it scheduled and schedules it for now; nothing when it is.
    void Request();

private:
    MQSPText& mText;
    bool mScheduled = false;
};
