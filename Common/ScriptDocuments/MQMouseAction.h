// Work a mouse gesture asks for, run once after the gesture ends (a
// double click on an embedded block, for instance), so that the gesture's
// own tracking never sees the text change under it.
#pragma once

class MQMouseAction {
public:
    virtual ~MQMouseAction() = default;
    virtual void Perform() = 0;
};
