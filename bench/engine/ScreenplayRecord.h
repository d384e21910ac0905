// A screenplay text loaded into an engine record as a document is: one
// append batch, each paragraph in its element's format, the first with
// the font and style given.
#pragma once

#include "bench/engine/ScreenplayText.h"

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <string>

// A font record naming a family.
TeFontRecord ScreenplayFont(const std::string& family);
// The element's paragraph format from a base: a screenplay's indents from
// the text area's edges.
TeParInfo ScreenplayFormat(const TeParInfo& base, ScreenplayElement element);
// Appends every paragraph of the script; formats holds one format an
// element, in the order of ScreenplayElement. No lines are built yet.
void AppendScreenplay(TeMemRef record, const ScreenplayText& script, TeFontRecord font, TeStyleRecord style,
                      const std::vector<TeParInfo>& formats);
