// What the script text asks of SmartType, which lives above it: the writing
// tools install the answer here. Without one SmartType is off for every
// element and nothing is offered.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>

class MQSPText;

class MQSmartTypeOffer : public MQAbstractSingleton<MQSmartTypeOffer> {
public:
    ~MQSmartTypeOffer() override;

    // The SmartType setting of the element type ("SmartType Character" …).
    virtual bool IsEnabledFor(std::int32_t elementType) const = 0;
    // Starts the session for the element at the text's selection and shows its list.
    virtual void ShowListAtSelection(MQSPText& text) = 0;
};
