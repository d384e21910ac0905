// Fills a menu with the installed font families.
#pragma once

#include <functional>

class QAction;
class QMenu;
class QObject;

// Removes every item, then adds one per family in the font database's order,
// titled with the family name, without shortcut, carrying the tag as its
// data; triggering it calls the action (while the context lives).
void FillFontMenu(QMenu& menu, const std::function<void(QAction*)>& action, QObject* context, int tag);
