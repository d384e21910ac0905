// The engine's small default procedures and the text and string helpers
// they use.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeFontRecord;
struct TeMemGlobals;
struct TeRect;
struct TeStyleRecord;

// Segment-limit hook default: answers its sixth argument.
std::int32_t TeReturnSixth(TeMemRef record, void* lineState, const std::uint8_t* text, void* lineRecord,
                           std::int32_t offset, std::int32_t count);
// Measuring filter default: the class bits as they were found.
std::uint32_t TeKeepClassBits(TeMemRef record, const std::uint8_t* text, std::int32_t length,
                              const TeStyleRecord* style, const TeFontRecord* font, std::uint32_t bits);
// Continue procedure: with hidden text in force a hidden style is continued
// visible (true: the caller installs the changed style).
std::int32_t TeDefaultContinueProc(TeMemRef record, TeStyleRecord* style, std::int32_t offset);
// Widens bytes to 16-bit units (text with a byte-order mark is copied as it
// is); answers the units, or 0 for byte text without a destination.
std::int32_t TeBytesToWide(const void* bytes, void* destination, const TeFontRecord* unused, std::int32_t length);
// Narrows units to bytes after an optional byte-order mark; answers bytes.
std::int32_t TeWideToBytes(const void* units, void* destination, const TeFontRecord* unused, std::int32_t count);
std::int32_t TeNormalizeWideText(std::uint16_t* units, std::int32_t count, bool swap);
// Length of the leading run of characters of one class (mask 0x100000),
// asked through the style's character-info procedure.
std::int32_t TeSameClassRun(TeMemRef record, TeStyleRecord* style, const std::uint8_t* text, std::int32_t count,
                            std::uint32_t* outClass);
// Turns zero-terminated names into length-prefixed ones.
void TeFontNamesToPascal(TeFontRecord& font);
std::int32_t TeStringLength(const char* text);
std::uint32_t TeLineDecorations(const TeStyleRecord& style);
std::int32_t TeCopyCharacter(const std::uint8_t* source, std::uint8_t* destination, std::int32_t length);
// Page hook default: draws one page (verb 2) through the platform.
std::int32_t TeDefaultPageHook(TeMemRef record, std::int32_t page, TeRect* rect, const void* scale,
                               const void* offset, std::int16_t verb, std::int32_t* state);
// Free-memory procedure: drops the unchanged, unlocked text of blocks out of
// view in records whose text can be read again from their file.
std::int32_t TeDiscardOffscreenText(TeMemGlobals* memory, TeMemRef spare, std::int32_t bytesNeeded);
std::uint32_t TeSwapDevicePort(TeMemRef record, std::uint32_t port);
void TeSetDevicePort(TeMemRef record, std::uint32_t port);
