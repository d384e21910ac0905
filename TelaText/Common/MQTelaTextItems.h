// The stored-document item procedures of text objects: text written on
// another platform is translated to Mac Roman as its blocks are read, and
// a font that is not installed here is given a substitute to draw in.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeFontRecord;
struct TeGlobals;

// Registers the key-2 (block text) and key-24 (after-read) procedures;
// once, when the engine starts.
void RegisterTextItemHandlers(TeGlobals& globals);

// Key 2: the engine's reader, then the item's bytes 0x80-0xFF through the
// Windows Latin-1 table when the document came from another platform.
std::int32_t TextItemReadBlockText(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value,
                                   void* extra, std::int32_t* length);
// Key 24: each font record of a text object's record is checked for a
// missing family. Always 1.
std::int32_t TextItemAfterRead(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value, void* extra,
                               std::int32_t* length);
// A family the font table does not hold gets the font mapping's substitute
// as its alternate name (the font's own name stays, so the document keeps
// it), with flag 0x20 and this platform's id; the text is laid out again.
// Nothing for a font substituted already, nameless, or installed, nor
// while the font table knows no families at all.
void SubstituteMissingFont(TeMemRef record, TeFontRecord& font);

// True while a block's characters are being translated.
bool IsTranslatingText();
// Windows-1252 bytes 0x80-0xFF in Mac Roman, 128 entries; 0 has no
// equivalent and becomes the engine's replacement character.
const std::uint8_t* WindowsToMacRomanTable();
