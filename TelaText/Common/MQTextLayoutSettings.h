// Formats and scale set on a whole text straight through its engine record:
// what the header and footer texts and their page copies need.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>

class MQTelaText;

// The font family and size (points) over the range, plain.
void ApplyFontToRange(MQTelaText& text, const MQRange& range, const std::string& family, std::int32_t points);
// Indents of the paragraphs of the range (the right one a position from the
// left edge, as the text objects give it) and their alignment (0 left,
// 1 centre, 2 right, 3 full).
void ApplyIndentsAndAlignment(MQTelaText& text, const MQRange& range, std::int32_t first, std::int32_t left,
                              std::int32_t right, std::int16_t alignment);
// The text drawn at permille / 1000; 1000 clears the scale.
void SetTextScalePermille(MQTelaText& text, std::int32_t permille);
std::int32_t GetTextScalePermille(const MQTelaText& text);
// The text colour of every character, and the colour behind the text.
void ApplyForegroundColor(MQTelaText& text, const MQColor& color);
void ApplyBackgroundColor(MQTelaText& text, const MQColor& color);
MQColor GetBackgroundColor(const MQTelaText& text);
// The colour of the first character's text.
MQColor GetForegroundColor(const MQTelaText& text);
