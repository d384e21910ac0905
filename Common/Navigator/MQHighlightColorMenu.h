// The highlight colour menu: no highlight, the twelve highlight colours and
// a custom colour, with a tick on the current one.
#pragma once

#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQContextMenuItem.h"

#include "Common/Foundation/MQGenericPoint.h"

class MQColorMenuMgr;

// Exactly one item is ticked: the first of an equal colour (white ticks
// " None"), else " Custom...".
MQContextMenuItemList BuildColorMenuItems(MQColorMenuMgr& colorMenuMgr, const MQColor& current);
// Pops the menu up (a nested event loop) and answers the chosen colour:
// the colour panel's for " Custom...", current when nothing was chosen or
// the panel was cancelled.
MQColor ChooseHighlightColorFromMenu(MQColorMenuMgr& colorMenuMgr, const MQPoint& point, const MQColor& current);
