// Where a record's paragraphs may run: paragraph widths, the page count, the
// areas' change marks, the full-layout word and the device units.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeRect;
struct TeSelectPair;

// The widest line of the paragraph at the offset: the page width less the
// indents, widened by a negative first-line indent.
std::int32_t TeParWidthAt(TeMemRef record, std::int32_t offset);
// The number of pages the text takes; with out, the page area's bounds on
// the last of them.
std::int32_t TePageCount(TeMemRef record, TeRect* out);
// After the page or another area changed: everything is laid out again.
void TeMarkAreasChanged(TeMemRef record, bool pageChanged, bool otherChanged);
// A value in points in the record's device units, and back.
std::int16_t TeToDeviceUnits(TeMemRef record, std::int16_t value);
std::int16_t TeToPointUnits(TeMemRef record, std::int16_t value);
// A new identity for an embedded object, counted by the outermost record.
std::int32_t TeNextEmbedId(TeMemRef record);
// The full-layout word of the record's device: a change invalidates the
// whole text and answers true.
bool TeSetFullLayoutWord(TeMemRef record, std::int32_t value);
std::int32_t TeGetFullLayoutWord(TeMemRef record);
