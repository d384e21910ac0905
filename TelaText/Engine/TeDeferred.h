// Entry points whose full behaviour belongs to line building, selection,
// measuring caches and drawing. Until those exist they do the least their
// callers here rely on; each says what it stands in for.
#pragma once

#include "TelaText/Engine/TeEngine.h"
#include "TelaText/Engine/TeLineBuild.h"

#include <cstdint>

struct TeDevice;
struct TeLayoutChange;
struct TePoint;

// Marks the text blocks from the one holding start up to the one that
// reaches end for new lines, flags the selection entries after the first of
// them for locating, marks the record's text changed and drops the record's
// cached positions of blocks in the range.
void TeInvalidateText(TeMemRef record, std::int32_t start, std::int32_t end);
void TeInvalidateAllText(TeMemRef record);


// When hidden text comes into force: moves selection points off hidden
// text and updates the insertion style; selections are not kept yet.
void TeKeepSelectionOffHiddenText(TeMemRef record);

// The page of a repeating page pattern that holds an engine point (mouse
// tracking's lookup, complete already): its index, the page offset and the
// steps between pages. With relative the page area is taken at the scroll
// position.
std::int16_t TePageOfPoint(TeMemRef record, const TePoint& point, TePoint* pageOffset, std::int32_t* horizontalStep,
                           std::int32_t* verticalStep, std::int32_t* limit, bool relative);

struct TeSelectPair;

// The ranges to act on as a block of TeSelectPairs (the caller disposes of
// it), or none when there is nothing to list: a given pair as the single
// range, else the selection's ordinary ranges, sorted and made disjoint;
// with expand a caret lists as an empty pair. Column selections, trimming
// and widening to boundaries come with selection.
TeMemRef TeMakeSelectList(TeMemRef record, const TeSelectPair* pair, bool expand, bool trim);

struct TeSelectPoint;

// Fills the line index, line start and horizontal position of a selection
// point from its offset (no side flag or mixed-direction correction yet).
void TeLocateSelectPoint(TeMemRef record, TeSelectPoint& point);
// View to engine coordinates: the display scale undone, the scroll position
// and the extra offset added, the device origin taken away.
void TeViewToEnginePoint(TeMemRef record, const TePoint& view, const TePoint* extra, TePoint& out);
// True when a view point lies in a rectangle of the page area, moved to the
// point's page.
bool TePointInPage(TeMemRef record, const TePoint& view, const TePoint* extra);

// Inserts a block of text at the offset (-1: at the caret) in pieces of the
// split size through append batches, balancing the blocks as it goes; key
// buffering, smart quotes and the editing keys come with insertion. Answers
// 1 when it drew.
std::int16_t TeInsertText(TeMemRef record, const std::uint8_t* text, std::int32_t length, std::int32_t offset,
                          std::int16_t kind, std::int16_t modifiers, std::int16_t drawMode);
// Deletes the range (none: the selected ranges) and keeps blocks, runs,
// links and the selection in step; undo and paragraph re-anchoring come
// with deletion.
void TeDeleteText(TeMemRef record, const TeSelectPair* range, std::int16_t drawMode);
