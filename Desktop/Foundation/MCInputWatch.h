// The writer's input anywhere in the application, for the core's last-input
// record and the key-up flag.
#pragma once

// Installs once, on the application object, a filter that stamps the last
// input at every key press and release (also of a shortcut, or of a key to
// a panel or menu) and every mouse press, release or wheel turn, and keeps
// the key-up flag false from a key's press to its release. Work that waits for a pause (the
// autosave question) then sees the writer's Ctrl+S or a click in a menu,
// not only typing and clicks in a script. Nothing without an application.
void MCWatchApplicationInput();
