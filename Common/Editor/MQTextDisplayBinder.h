// Points a text at another display pane for a scope: the text prepares its
// drawing through that pane and draws into its view; at the end, however
// the scope ends, the text gets back the display and surface it had.
#pragma once

#include "Common/Framework/MQPaintSurface.h"

class MQDrawPrepMgr;
class MQTelaText;
class MQTextDisplay;

class MQTextDisplayBinder {
public:
    MQTextDisplayBinder(MQTelaText& text, MQTextDisplay& display);
    ~MQTextDisplayBinder();
    MQTextDisplayBinder(const MQTextDisplayBinder&) = delete;
    MQTextDisplayBinder& operator=(const MQTextDisplayBinder&) = delete;

private:
    MQTelaText& mText;
    MQDrawPrepMgr* mDisplay;
    MQPaintSurface mSurface;
};
