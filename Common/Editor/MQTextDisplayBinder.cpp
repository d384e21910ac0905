// A text shown by another display pane for a scope.
#include "Common/Editor/MQTextDisplayBinder.h"

#include "Common/Editor/MQTextDisplay.h"

#include "TelaText/Common/MQTelaText.h"

MQTextDisplayBinder::MQTextDisplayBinder(MQTelaText& text, MQTextDisplay& display)
    : mText(text), mDisplay(text.GetDisplay()), mSurface(text.GetPaintSurface())
{
    text.SetDisplay(&display);
    try {
        text.SetPaintSurface(display.GetPaintSurface(), false);
    } catch (...) {
        text.SetDisplay(mDisplay);
        throw;
    }
}

MQTextDisplayBinder::~MQTextDisplayBinder()
{
    mText.SetDisplay(mDisplay);
    // A destructor lets nothing out: the display is back in any case.
    try {
        mText.SetPaintSurface(mSurface, false);
    } catch (...) {
    }
}
