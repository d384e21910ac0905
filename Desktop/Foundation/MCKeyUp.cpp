// The key-up flag from Qt key events.
#include "Desktop/Foundation/MCKeyUp.h"

#include <QKeyEvent>

namespace {

bool gKeyUp = true;

} // namespace

bool MCIsKeyUp()
{
    return gKeyUp;
}

void MCSetKeyUp(bool keyUp)
{
    gKeyUp = keyUp;
}

void MCTrackKeyUp(const QKeyEvent& event)
{
    if (event.type() == QEvent::KeyPress)
        gKeyUp = false;
    else if (event.type() == QEvent::KeyRelease && !event.isAutoRepeat())
        gKeyUp = true;
}
