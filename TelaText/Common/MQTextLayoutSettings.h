// The text colour of a whole text set straight through its engine record:
// what the header and footer texts take from their multi-page text.
#pragma once

#include "Common/Framework/MQColor.h"

class MQTelaText;

// The text colour of every character.
void ApplyForegroundColor(MQTelaText& text, const MQColor& color);
