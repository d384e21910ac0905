// Reading and changing the formatting of ranges through a record and a mask
// of the same layout: styles over style runs, paragraph formats over whole
// paragraphs, class bits, the insertion style, style and paragraph
// procedures, and the tab base. A range of none means the selection.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>
#include <vector>

struct TeParInfo;
struct TeSelectPair;
struct TeStyleRecord;

// Left, right and first-line indents, in that order.
struct TeIndents {
    std::int32_t left;
    std::int32_t right;
    std::int32_t first;
};

// The style a caret's queries read: the insertion style, else the run at
// the caret.
std::uint16_t TeCaretStyleIndex(TeMemRef record);
// Mode 0: the common style of the range and a mask of the fields that are
// the same throughout. Any other mode: the mask of the fields in which some
// run equals the given style. Answers the first offset of the range (the
// caret for none).
std::int32_t TeGetStyleRecord(TeMemRef record, const TeSelectPair* range, std::int16_t mode, TeStyleRecord& style,
                              TeStyleRecord& mask);
// The public form: the font of a style is changed through the font calls,
// so the mask's font-index word is ignored here.
void TeSetStyleRecord(TeMemRef record, const TeSelectPair* range, const TeStyleRecord& style,
                      const TeStyleRecord& mask, std::int16_t drawMode);
// The worker, mask as given: each run of the range gets the masked fields,
// or the insertion style does when the range is a caret.
void TeApplyStyleRecord(TeMemRef record, const TeSelectPair* range, const TeStyleRecord& style,
                        const TeStyleRecord& mask, std::int16_t drawMode);
void TeSetClassBits(TeMemRef record, const TeSelectPair* range, std::uint32_t keep, std::uint32_t set,
                    std::int16_t drawMode);

std::int32_t TeGetParInfo(TeMemRef record, const TeSelectPair* range, std::int16_t mode, TeParInfo& par,
                          TeParInfo& mask);
void TeSetParInfo(TeMemRef record, const TeSelectPair* range, const TeParInfo& par, const TeParInfo& mask,
                  std::int16_t drawMode);

// With a span (from, to) only the runs there are merged, as after an edit
// that changed no others; records left without users go either way.
void TeCompactRecords(TeMemRef record, bool styles, bool paragraphs, std::int32_t from = -1, std::int32_t to = -1);
// From offset, the first style run whose style matches the pattern under the
// masks; offset becomes its start and end the end of the matching runs.
bool TeFindStyleMatch(TeMemRef record, std::int32_t& offset, std::int32_t& end, const TeStyleRecord& pattern,
                      const TeStyleRecord* mask, const TeStyleRecord* andMask);
std::uint32_t TeGetRunClassBits(TeMemRef record, std::int32_t offset, TeSelectPair* range);
// Every style (paragraph format) matching the pattern gets the procedures
// and the two words.
void TeSetStyleProcs(TeMemRef record, const TeProcId* procedures, const TeStyleRecord& pattern,
                     const TeStyleRecord* mask, const TeStyleRecord* andMask, std::int32_t wordA, std::int32_t wordB,
                     bool invalidate, std::int16_t drawMode);
void TeSetParProcs(TeMemRef record, const TeProcId* procedures, const TeParInfo& pattern, const TeParInfo* mask,
                   const TeParInfo* andMask, std::int32_t wordA, std::int32_t wordB, bool invalidate,
                   std::int16_t drawMode);
void TeSetTabBase(TeMemRef record, std::int32_t value);
std::int32_t TeGetTabBase(TeMemRef record);

// Helpers shared by the format operations.
// The whole paragraphs a range touches.
TeSelectPair TeWholeParagraphs(TeMemRef record, const TeSelectPair& range);

// Applies the indents whose mask words are set.
void TeSetIndents(TeMemRef record, const TeSelectPair* range, const TeIndents& indents, const TeIndents& mask,
                  std::int16_t drawMode);
