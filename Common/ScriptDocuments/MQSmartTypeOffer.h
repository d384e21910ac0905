// What the script text asks of SmartType, which lives above it: the writing
// tools install the answer here. Without one SmartType is off for every
// element and nothing is offered.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>

class MQSPText;
class MQTextKeyEvent;

class MQSmartTypeOffer : public MQAbstractSingleton<MQSmartTypeOffer> {
public:
    ~MQSmartTypeOffer() override;

    // The SmartType setting of the element type ("SmartType Character" …).
    virtual bool IsEnabledFor(std::int32_t elementType) const = 0;
    // Starts the session for the element at the text's selection and shows its list.
    virtual void ShowListAtSelection(MQSPText& text) = 0;

    // The steps of a key in the text: before it (true when SmartType used
    // it) and after it went in.
    virtual bool HandleKey(MQTextKeyEvent&) { return false; }
    virtual void KeyTyped(MQTextKeyEvent&) {}
    // 0 idle, 1 completing, 2 element list, 3 alternates.
    virtual std::int32_t GetMode() const { return 0; }
    virtual bool IsWindowVisible() const { return false; }
    // A mouse-down in the text.
    virtual void MouseDown(MQSPText&) {}
    // The list of the dialogue paragraph's versions at the selection; false
    // when nothing shows.
    virtual bool ShowAlternates(MQSPText&) { return false; }
};
