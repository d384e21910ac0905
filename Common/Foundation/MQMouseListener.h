// Receives a pane's mouse presses, releases and drags.
#pragma once

class MQMouseEvent;

class MQMouseListener {
public:
    virtual ~MQMouseListener();

    // Whether the listener took the press.
    virtual bool MouseDown(const MQMouseEvent&) { return false; }
    virtual void MouseUp(const MQMouseEvent&) {}
    // First drag, each further drag, release.
    virtual void BeginDrag(const MQMouseEvent&) {}
    virtual void MouseDragged(const MQMouseEvent&) {}
    virtual void EndDrag(const MQMouseEvent&) {}
};
