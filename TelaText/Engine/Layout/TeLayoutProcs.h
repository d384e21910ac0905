// The default layout procedures: tab positions, the adjustment of a built
// line (paragraph spacing, line spacing, alignment, justification) and the
// page-break control that keeps paragraphs together and avoids widows and
// orphans, with the page overflow count.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeLayoutChange;
struct TeLineRecord;
struct TeLineState;
struct TeParInfo;
struct TeRect;
struct TeSelectPair;
struct TeTextBlock;
struct TeWalker;

// The origin tab positions are measured from.
std::int32_t TeTabBase(TeMemRef record, std::int32_t lineLeft);
// The position where the text after a tab at position starts; tabWord gets
// 0 for a default stop or the stop's index | 0x8000.
std::int32_t TeDefaultTabPosition(TeMemRef record, TeWalker* walker, std::int32_t position, std::int32_t textOffset,
                                  std::int32_t lineLeft, const std::uint8_t* text, std::int32_t count,
                                  const std::int32_t* positions, std::int32_t* tabWord);
void TeDefaultLineAdjust(TeMemRef record, TeLineState* state, TeLineRecord* first, std::int32_t count, TeRect* box,
                         const TeParInfo* par);
void TeDefaultPageBreak(TeMemRef record, TeTextBlock* block, TeLayoutChange* change, std::int32_t first,
                        std::int32_t end, std::int16_t result);
// Starts a new page before the offset, a line start inside the block (or
// the end of a line that a line-length limit ends there), and lays the
// block out again from that line: the lines above keep their places, the
// ones below are re-placed. The record's page-break offset is the offset
// meanwhile; nothing happens while another forced break runs.
void TeForcePageBreak(TeMemRef record, std::int32_t blockIndex, std::int32_t offset, TeLayoutChange* change);
// Whether any paragraph format of the record keeps its lines together.
bool TeAnyFormatKeepsTogether(TeMemRef record);
// Narrows the range to the next run of keep-together paragraphs.
bool TeNextKeepRange(TeMemRef record, TeSelectPair& range);
// The offset of the range's first segment when its lines lie in more than
// one area rectangle, else -1.
std::int32_t TeAreaCrossing(TeMemRef record, std::int32_t blockIndex, const TeSelectPair& range);
// The signed amount of a segment's extra word.
std::int32_t TeDecodeExtra(const TeLineRecord& segment);
std::uint16_t TeEncodeExtra(std::int32_t amount);
void TeScaleParInfo(TeMemRef record, TeParInfo& par, std::int16_t numerator, std::int16_t denominator);
// The process-wide layout flag (0 at start): with it, a line whose first
// segment is hidden gets no line spacing and no justification. Nothing in
// the application sets it; clearing it is for those who set it.
void TeSetLayoutFlag(bool on = true);
std::uint8_t TeGetLayoutFlag();
