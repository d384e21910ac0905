// Whether a modal dialog or a popup (menu, completion list) is up.
#pragma once

// Qt timers keep firing while a modal dialog runs or a menu is open, where
// the Mac's default-mode timers wait; timed work asks this and waits too.
bool MCIsModalOrPopupActive();
