// Entry points whose full behaviour belongs to line building, selection,
// measuring caches and drawing. Until those exist they do the least their
// callers here rely on; each says what it stands in for.
#pragma once

#include "TelaText/Engine/TeEngine.h"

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


// The page of a repeating page pattern that holds an engine point (mouse
// tracking's lookup, complete already): its index, the page offset and the
// steps between pages. With relative the page area is taken at the scroll
// position.
std::int16_t TePageOfPoint(TeMemRef record, const TePoint& point, TePoint* pageOffset, std::int32_t* horizontalStep,
                           std::int32_t* verticalStep, std::int32_t* limit, bool relative);

// View to engine coordinates: the display scale undone, the scroll position
// and the extra offset added, the device origin taken away.
void TeViewToEnginePoint(TeMemRef record, const TePoint& view, const TePoint* extra, TePoint& out);
// True when a view point lies in a rectangle of the page area, moved to the
// point's page.
bool TePointInPage(TeMemRef record, const TePoint& view, const TePoint* extra);
