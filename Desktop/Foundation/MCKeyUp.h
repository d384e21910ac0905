// The process-wide key-up flag: true while no key is held down in a window
// of the application. Periodic actions wait while it is false.
#pragma once

class QKeyEvent;

bool MCIsKeyUp();
void MCSetKeyUp(bool keyUp);

// A key press clears the flag and a key release sets it again; the releases
// Qt sends while a held key auto-repeats do not count.
void MCTrackKeyUp(const QKeyEvent& event);
