// Telling the format of a file before it is read into a record, and the
// helpers importers build text with.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <cstdint>

struct TeGlobals;

enum TeFileFormat : std::int32_t {
    kTeFormatUnknown = 0,
    kTeFormatRtf = 2,
    kTeFormatStoredDocument = 3,
    kTeFormatSecond = 4,
};

// What an importer fills while it builds text.
struct TeImportContext {
    TeMemRef buffer;   // 4096 zeroed bytes
    TeMemRef entries;  // 8-byte entries, empty
    std::int32_t gap[3];
    TeStyleRecord style;
    TeParInfo par;
    TeFontRecord font;
};

// Null file procedures mean the engine's stdio procedure.
std::int32_t TeDetectFormat(TeMemRef record, TeFileProc* fileRead, std::uint32_t fileRef);
// 0 when the first five bytes are "{\rtf", else 769.
std::int32_t TeIsRtf(TeMemRef record, TeFileProc* fileRead, std::uint32_t fileRef);
// 0 when the first five bytes are 01 08 00 (75, 76 or 77) 11, else 769.
std::int32_t TeIsSecondFormat(TeMemRef record, TeFileProc* fileRead, std::uint32_t fileRef);
void TeNewImportContext(TeGlobals& globals, TeImportContext& out);
void TeDisposeImportContext(TeImportContext& context);
// The file the record keeps its text in, or 0.
std::uint32_t TeGetFileRef(TeMemRef record);
// 0 unless the first characters are equal and the text matches the pattern
// up to a "[" where the text ends, or up to a "*"; else a count that grows
// with the pattern's length up to its "[".
std::int32_t TeMatchKeyword(const char* text, const char* pattern);
