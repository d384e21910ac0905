// A script over a generated screenplay, every paragraph with its element.
#pragma once

#include "bench/engine/ScreenplayText.h"

#include <memory>

class MQScript;
class MQUndoMgr;

// The text laid out on 432 x 648-point pages; undo may be null. The text
// engine and the manual timers start with the first script and run until
// the program ends.
std::unique_ptr<MQScript> MakeScreenplayScript(const ScreenplayText& screenplay, MQUndoMgr* undo);
// The screenplay's text and elements put into an empty script (a new
// document's), on its own pages.
void FillScreenplayScript(MQScript& script, const ScreenplayText& screenplay);
