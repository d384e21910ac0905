// Tab stops over the paragraphs of a range: merging stops in, collecting the
// distinct stops, and the flag bits above a stop's kind.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeSelectPair;
struct TeTabStop;

constexpr std::int32_t kTeTabKindMask = 0x0FFF;

// Merges the stops into every paragraph of the range: a stop of kind 0
// removes the stop at its position, others replace it or are appended while
// fewer than 32 are in use. flags (one word per stop, or none) skips stops
// whose word is 0.
void TeSetTabs(TeMemRef record, const TeSelectPair* range, TeMemRef stops, TeMemRef flags, std::int16_t drawMode);
void TeSetTab(TeMemRef record, const TeSelectPair* range, const TeTabStop& stop, std::int16_t drawMode);
// The distinct stops of the range's paragraphs into stops; with flags, -1
// for a stop every paragraph with stops has identically, else 0; with left,
// the left edge of the first line's area measured from the tab base.
void TeGetTabs(TeMemRef record, const TeSelectPair* range, TeMemRef stops, TeMemRef flags, std::int32_t* left);
// In place on the paragraph formats: all paragraphs sharing one see it.
void TeOrTabFlags(TeMemRef record, const TeSelectPair* range, TeMemRef flags, bool invalidate, std::int16_t drawMode);
void TeClearTabFlags(TeMemRef record, const TeSelectPair* range, bool invalidate, std::int16_t drawMode);
