// What reading a stored document does after the items: the fix-ups that
// bring a read record up to this platform, the consistency check of what
// was read, the reset of a damaged record, and the rescaling of a record
// stored at another resolution.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeStyleRecord;

// TeFinishRead without the raise: false when the record read was not
// consistent and has been reset to an empty text.
bool TeFinishReadChecked(TeMemRef record, TeMemRef handlers);
// Makes a record empty but sound: one empty text block, the run and link
// terminators, a caret at 0, no anchors or ranges, style, paragraph and
// font tables of at least one record each, use counts recounted.
void TeResetDamagedRecord(TeMemRef record);
// Counts the uses of the style and paragraph records: every run but the
// terminators, one for the document default, one for a sheet of its own,
// and a small-caps companion the uses of its style.
void TeRecountUses(TeMemRef record);

// Rescales a record from one device resolution to another: the page area
// (with page) and the exclusion area, every style and paragraph format;
// every block is marked for new lines. Nothing when the two are equal or
// either is 0.
void TeChangeResolution(TeMemRef record, std::int16_t resolution, std::int16_t oldResolution, bool page);
void TeRescaleStyle(TeMemRef record, TeStyleRecord& style, std::int16_t numerator, std::int16_t denominator);
