// A mouse press, release or drag handed to the core.
#pragma once

#include "Common/Foundation/MQEvent.h"
#include "Common/Foundation/MQGenericPoint.h"

#include <cstdint>

class MQMouseEvent : public MQEvent {
public:
    // The clock now, no modifiers, point (0, 0), click count 0, primary button.
    MQMouseEvent();
    MQMouseEvent(bool commandDown, bool optionDown, bool shiftDown, MQTicks ticks, std::int32_t clickCount,
                 const MQGenericPoint<int>& point, bool secondaryButton);
    MQMouseEvent(const MQMouseEvent& other);
    MQMouseEvent& operator=(const MQMouseEvent&) = default;
    ~MQMouseEvent() override;

    std::int32_t GetClickCount() const { return mClickCount; }
    void SetClickCount(std::int32_t clickCount) { mClickCount = clickCount; }
    const MQGenericPoint<int>& GetPoint() const { return mPoint; }
    void SetPoint(const MQGenericPoint<int>& point) { mPoint = point; }
    bool IsSecondaryButton() const { return mSecondaryButton; }

private:
    std::int32_t mClickCount = 0;
    MQGenericPoint<int> mPoint;
    bool mSecondaryButton = false;
};
