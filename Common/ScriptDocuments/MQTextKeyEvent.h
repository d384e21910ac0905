// A key as the script text hands it to its key consumers (SmartType, the
// key handlers): the key event, the element of the paragraph at the
// selection and the text.
#pragma once

#include "Common/Foundation/MQKeyEvent.h"

class MQElement;
class MQSPText;

class MQTextKeyEvent : public MQKeyEvent {
public:
    // element is null when the paragraph has none; neither is owned.
    MQTextKeyEvent(const MQKeyEvent& event, const MQElement* element, MQSPText* text);
    ~MQTextKeyEvent() override;

    const MQElement* GetElement() const { return mElement; }
    MQSPText* GetText() const { return mText; }

private:
    const MQElement* mElement;
    MQSPText* mText;
};
