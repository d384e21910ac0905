// A key handler performs one key press. The pane's key handler factory makes
// one for every key and the key dispatch deletes it after Handle.
#pragma once

#include "Common/Foundation/MQKeyEvent.h"

class MQTelaText;
class MQTextPane;

class MQKeyHandler {
public:
    MQKeyHandler() = default;
    MQKeyHandler(const MQKeyHandler&) = delete;
    MQKeyHandler& operator=(const MQKeyHandler&) = delete;
    virtual ~MQKeyHandler();

    // True when the key was used.
    virtual bool Handle() = 0;
};

// Swallows the key.
class MQNullKeyHandler : public MQKeyHandler {
public:
    bool Handle() override { return false; }
};

// Hands the key to the pane's own key handling, which gives it to the text.
class MQTextCharacterKeyHandler : public MQKeyHandler {
public:
    MQTextCharacterKeyHandler(const MQKeyEvent& event, MQTextPane& pane) : mEvent(event), mPane(pane) {}
    // The event's handled flag afterwards.
    bool Handle() override;

private:
    MQKeyEvent mEvent;
    MQTextPane& mPane;
};

// Lets the text engine itself move or extend the selection by a character
// or a line, as a typed arrow key.
class MQTelaKeyHandler : public MQKeyHandler {
public:
    // text may be null (no text plugged): the key then does nothing.
    MQTelaKeyHandler(MQTelaText* text, const MQKeyEvent& event) : mText(text), mEvent(event) {}
    bool Handle() override;

private:
    MQTelaText* mText;
    MQKeyEvent mEvent;
};
