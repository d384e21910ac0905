// The page-break pass of a script text, over the text's elements, locked
// pages and page-layout settings.
#pragma once

#include "Common/ScriptModel/MQScriptPageBreaks.h"

#include <memory>

class MQSPText;

// Made and installed by the script text it lays out, which outlives it.
std::unique_ptr<MQScriptPageBreaks> MakeScriptPageBreaks(MQSPText& text);
