// What takes the keys a pane hands on: a text, or any object that edits by
// key. A pane asks its content for its listener and passes each key to it.
#pragma once

class MQKeyEvent;

class MQKeyListener {
public:
    MQKeyListener() = default;
    MQKeyListener(const MQKeyListener&) = default;
    MQKeyListener& operator=(const MQKeyListener&) = default;
    virtual ~MQKeyListener();

    virtual void KeyDown(MQKeyEvent& event) = 0;
};
