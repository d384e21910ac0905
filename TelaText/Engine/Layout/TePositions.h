// Character positions and classes of text blocks: the three-slot cache in
// the globals, the patches that keep it after edits, positions of a line
// segment for drawing, the default word-wrap hook and the character and
// point queries built on them.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <cstdint>

struct TeLineRecord;
struct TeMeasureCache;
struct TePoint;
struct TeRect;
struct TeSelectPair;
struct TeSelectPoint;
struct TeStyleRecord;
struct TeTextBlock;
struct TeWalker;

// Class bits used by positions and wrapping.
constexpr std::uint32_t kTeClassBlank = 0x0001;
constexpr std::uint32_t kTeClassBreakAfter = 0x0002;
constexpr std::uint32_t kTeClassOptionalBreak = 0x0008;
constexpr std::uint32_t kTeClassBreakAfterToo = 0x0010;
constexpr std::uint32_t kTeClassParagraph = 0x0100;
constexpr std::uint32_t kTeClassTab = 0x0400;
constexpr std::uint32_t kTeClassInsideChar = 0x3000;
constexpr std::uint32_t kTeClassNoBreakBefore = 0x20000;
constexpr std::uint32_t kTeClassKeepBreak = 0x30000;

// The cache lookup: a slot of this record holding the block (with
// exclusive, one nobody holds). On a miss without mustExist a slot is taken
// for the caller to fill. The slot's use count rises; none when missed.
TeMemRef TeFindPositions(TeMemRef record, const TeTextBlock& block, TeMeasureCache** slot, TeMemRef* classes,
                         bool mustExist, bool exclusive);
// The block's positions (length + 1 values, entry 0 is 0), computed when not
// cached, locked for the caller until TeReleasePositions.
std::int32_t* TeGetBlockPositions(TeMemRef record, const TeTextBlock& block, TeMemRef& positions,
                                  TeMemRef* classes);
void TeReleasePositions(TeMemRef record, TeMemRef positions);
// Whether a slot holds the block's measurements as it stands.
bool TeBlockPositionsCached(TeMemRef record, const TeTextBlock& block);
// Measures the block's characters from..to-1 into arrays indexed by block
// offset, going on from positions[from] (classes may be null). Widths do not
// depend on the text before from, so a range measured alone gives the
// differences a whole block's measuring gives. In reading order, the
// positions inside a right-to-left piece rise from its start as they do in
// any other (the cached arrays keep them as drawn, from the piece's right).
void TeMeasureBlockRange(TeMemRef record, const TeTextBlock& block, std::int32_t from, std::int32_t to,
                         std::int32_t* positions, std::uint16_t* classes, bool readingOrder = false);
// Patches a cached block after count characters were inserted (deleted) at
// the block offset index. Insertion answers as TeMeasureParagraphRest does.
std::int32_t TeInsertPositions(TeMemRef record, const TeTextBlock& block, std::int32_t index, std::int32_t count);
void TeDeletePositions(TeMemRef record, const TeTextBlock& block, std::int32_t index, std::int32_t count);
// Measures a cached block again from the block offset index to its
// paragraph's end, after an edit before it in the paragraph: fixed-pitch text
// rounds from where its paragraph starts. Answers the block offset up to
// which characters moved within their lines, -1 when none did.
std::int32_t TeMeasureParagraphRest(TeMemRef record, const TeTextBlock& block, std::int32_t index);
// Where the paragraph of the block offset index ends in the block (past its
// mark; -1 when it goes on past the block), and whether fixed-pitch text
// lies from index to there, measured or not.
std::int32_t TeParagraphRestEnd(TeMemRef record, const TeTextBlock& block, std::int32_t index, bool& fixedPitch);
// count + 1 positions of the segment of a line from its first character,
// measured for drawing; the caller disposes of the block.
TeMemRef TePositionsForRange(TeMemRef record, const TeTextBlock& block, const TeLineRecord* line,
                             std::int32_t count, std::int32_t extra, std::int16_t scaleMode);
// Characters a run of the walker's style is measured in at most.
std::int32_t TeEstimatePieceLength(TeMemRef record, TeWalker& walker);
// The default word-wrap hook: break is in/out (block offsets), positions and
// classes are the block's arrays. True when the line ends at an optional
// hyphen; extra then gets the hyphen's width.
std::int32_t TeWordWrap(TeMemRef record, TeTextBlock* block, TeWalker* walker, const std::uint8_t* text,
                        std::int32_t lineStart, std::int32_t* breakOffset, const std::int32_t* positions,
                        const std::uint16_t* classes, std::int32_t* extra, std::int16_t exclusion);

// Line records and character queries.
std::int32_t TeLineRecordsOf(TeMemRef record, const TeTextBlock& block, std::int32_t& index, std::int32_t* lineStart,
                             std::int32_t* nextStart);
// The same over a block's line records already at hand.
std::int32_t TeLineRecordsOf(const TeLineRecord* lines, std::int32_t count, std::int32_t& index,
                             std::int32_t* lineStart, std::int32_t* nextStart);
std::int32_t TeLineExtent(TeMemRef record, const TeTextBlock& block, const TeSelectPoint& point, TeRect* rect,
                          std::int32_t* descent);
std::int32_t TeCharRect(TeMemRef record, std::int32_t offset, bool viewRelative, bool scaled, TeRect& out);
std::int32_t TeLineDescent(std::int32_t offsetBase, const TeLineRecord* line, TeWalker& walker);
std::int32_t TeOffsetAtPoint(TeMemRef record, const TePoint& point, const TePoint* offset);
std::int32_t TeStyleAtPoint(TeMemRef record, const TePoint& point, std::int16_t modifiers, TeStyleRecord* style,
                            TeSelectPair* range);
std::uint32_t TeCharClassAt(TeMemRef record, std::int32_t offset, std::uint32_t mask);
std::int32_t TeCharAt(TeMemRef record, std::int32_t offset, std::uint8_t* bytes);
std::uint32_t TeFindClass(TeMemRef record, std::uint32_t mask, std::int32_t& offset, std::uint8_t* byte);
