// The platform's Format Assistant window, as the pre-print scan shows it.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

class MQTelaText;

class MQFormatAssistantFactory : public MQAbstractSingleton<MQFormatAssistantFactory> {
public:
    ~MQFormatAssistantFactory() override;
    // Brings the window to the front over the text and searches at once.
    virtual void ShowFormatAssistant(MQTelaText& text) = 0;

protected:
    MQFormatAssistantFactory() = default;
};
