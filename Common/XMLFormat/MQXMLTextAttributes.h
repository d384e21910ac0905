// A font description as the attributes of a "Text" or "FontSpec" element:
// only the valid parts are written, and only what parses is read.
#pragma once

class MQFontDesc;
class MQFontSpec;
class MQXML;

// The largest "Size" read; a larger one is passed over as one of 0 is.
inline constexpr int kMostTextSize = 32767;

// On the current element.
void ReadTextAttributes(MQXML& xml, MQFontDesc& font);
void WriteTextAttributes(MQXML& xml, const MQFontDesc& font);
// On the current element's "FontSpec" child: nothing when there is none.
void ReadFontSpecNode(MQXML& xml, MQFontDesc& font);
// Adds a "FontSpec" child and writes there.
void WriteFontSpecNode(MQXML& xml, const MQFontDesc& font);
// The valid parts onto the spec; the style keeps only the valid bits that
// are set, so the bits a read style did not name become clear.
void ApplyFontDescToFontSpec(MQFontSpec& spec, const MQFontDesc& font);
