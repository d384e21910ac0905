// The settings sections work on plain structs; these copy them from a
// document's multi-page text before writing and back into it after reading.
#pragma once

#include "Common/XMLFormat/MQXMLPageLayoutNode.h"
#include "Common/XMLFormat/MQXMLSpellCheckIgnoreListsNode.h"
#include "Common/XMLFormat/MQXMLWatermarkingNode.h"

class MQMultiPageText;

MQXMLPageLayoutSettings GetPageLayoutSettings(MQMultiPageText& text);
void ApplyPageLayoutSettings(MQMultiPageText& text, const MQXMLPageLayoutSettings& settings);

MQXMLWatermarkSettings GetWatermarkSettings(const MQMultiPageText& text);
void ApplyWatermarkSettings(MQMultiPageText& text, const MQXMLWatermarkSettings& settings);

MQXMLSpellCheckIgnoreLists GetSpellCheckIgnoreLists(MQMultiPageText& text);
// Replaces the text's ignored ranges and words.
void ApplySpellCheckIgnoreLists(MQMultiPageText& text, const MQXMLSpellCheckIgnoreLists& lists);
