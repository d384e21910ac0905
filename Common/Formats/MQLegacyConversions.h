// What the records of older Marrowquill files become in today's document
// model: the element table, the macros and the locked pages.
#pragma once

#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQMacroObject.h"
#include "Common/ScriptModel/MQPageRun.h"

#include <cstdint>
#include <string>

class M4PackObjectArray;

// "Slug line" and "Paren" were the old names of Scene Heading and
// Parenthetical; any other name (other letter case included) is kept.
std::string MQLegacyElementName(const std::string& name);
// A key code's shortcut: high byte 0x46 marks a function key, numbered
// from 1 in files whose engine platform word (masked with 0x0FFFFF00) is
// 0x100 and given by its character in the others; else the character.
std::string MQLegacyShortcut(std::uint16_t code, std::uint32_t platformWord);
// From the element records (M4Element): a paginate-as index that names no
// other record of the array means none.
MQElementList MQConvertLegacyElements(const M4PackObjectArray& records, std::uint32_t platformWord);
// From the macro records (M4MacroName): exactly twenty get the keys of
// Ctrl+Alt (then Shift+Ctrl+Alt) with 1 to 9 and 0.
MQMacroList MQConvertLegacyMacros(const M4PackObjectArray& records);
// From the locked page records (M4LockedDataObject), ended by the
// terminator run; level indexes all 0 are numbered 0, 1, 2 ... A page
// starting outside the text (of that length) is dropped. None for no
// records: nothing was locked.
std::vector<MQPageRun> MQConvertLegacyLockedPages(const M4PackObjectArray& records, std::int32_t textLength);
