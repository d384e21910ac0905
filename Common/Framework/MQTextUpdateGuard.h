// Scope guard around a batch of changes to one text: guards on a text nest,
// and only the one that closes the outermost batch may redraw it.
#pragma once

class MQTextInterface;

class MQTextUpdateGuard {
public:
    // The text must not be null.
    MQTextUpdateGuard(MQTextInterface* text, bool redraw);
    MQTextUpdateGuard(const MQTextUpdateGuard&) = delete;
    MQTextUpdateGuard& operator=(const MQTextUpdateGuard&) = delete;
    // Closes the batch with the redraw flag, also when the change threw;
    // lets nothing out.
    ~MQTextUpdateGuard();

private:
    MQTextInterface* mText;
    bool mRedraw;
};
