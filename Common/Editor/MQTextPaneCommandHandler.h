// The text formatting commands of one action of a text pane: the text
// command handler over the pane's text that also knows the pane's display.
// Each action and each validation builds one for its own duration.
#pragma once

#include "TelaText/Common/MQTelaCmdHandler.h"

class MQTextDisplay;
class MQTextInterface;

class MQTextPaneCommandHandler : public MQTelaCmdHandler {
public:
    // Neither is owned; both must outlive the handler. Either may be null.
    MQTextPaneCommandHandler(MQTextDisplay* display, MQTextInterface* text)
        : MQTelaCmdHandler(text), mDisplay(display)
    {
    }
    ~MQTextPaneCommandHandler() override;

    MQTextDisplay* GetDisplay() const { return mDisplay; }

private:
    MQTextDisplay* mDisplay;
};
