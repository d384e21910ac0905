// A mouse event as the script text hands it to its consumers: the event,
// the element type code of the paragraph at the selection and the text.
#pragma once

#include "Common/Foundation/MQMouseEvent.h"

#include <cstdint>

class MQSPText;

class MQTextMouseEvent : public MQMouseEvent {
public:
    // The text is not owned.
    MQTextMouseEvent(const MQMouseEvent& event, std::int32_t elementType, MQSPText* text);
    ~MQTextMouseEvent() override;

    std::int32_t GetElementType() const { return mElementType; }
    MQSPText* GetText() const { return mText; }

private:
    std::int32_t mElementType;
    MQSPText* mText;
};
