// Copying ranges of a record into a scrap record with their styles,
// paragraph formats and links, pasting a scrap into a record, cutting into
// a record, and the plain text of ranges through a style filter.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeSelectPair;

// Paste modes: the scrap's formats come along, or the text alone takes the
// target's insertion style.
constexpr std::int16_t kTePasteWithFormats = 0;
constexpr std::int16_t kTePasteTextOnly = 1;

// Second flag word: paragraph formats apply to partly copied paragraphs.
constexpr std::uint32_t kTeScrollWholeFormats = 0x00200000;

// A new scrap with the pair (none: every range of the selection), or none
// when there is nothing to copy or memory ran out.
TeMemRef TeCopySelection(TeMemRef record, const TeSelectPair* pair);
// The same into a given target (none: a new record). The scrap's range list
// holds the copied ranges moved so that the first starts at 0.
TeMemRef TeCopyRange(TeMemRef record, TeMemRef target, const TeSelectPair* pair);
// Pastes the scrap at offset (-1: the selection start), replacing the
// target's selected ranges. A draw mode takes the highlight off first and
// redraws afterwards.
void TePasteRecord(TeMemRef target, TeMemRef scrap, std::int32_t offset, std::int16_t mode, std::int16_t drawMode);
void TePasteRecordEx(TeMemRef scrap, TeMemRef target, std::int32_t offset, std::int16_t mode, std::int16_t drawMode,
                     bool partialParagraphs);
// A copy of the ranges (none: the selection) in a new record, the ranges
// then deleted; none, and nothing changed, when memory ran out.
TeMemRef TeCutToRecord(TeMemRef record, const TeSelectPair* range, std::int16_t drawMode);
// The bytes of the ranges whose style runs pass the filter (0 all, 1
// single-byte, 2 without two-byte classes, 3 not hidden, 4 and 5 not hidden
// and 1 or 2), as a new byte block; none when there is nothing.
TeMemRef TeCopyText(TeMemRef record, const TeSelectPair* pair, std::int16_t filter);
