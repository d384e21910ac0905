// Told of a text's changes as the change flags of an MQTextEvent.
#pragma once

class MQTextEvent;

class MQTextListener {
public:
    virtual ~MQTextListener() = default;
    virtual void HandleTextEvent(const MQTextEvent& event) = 0;
};
