// The style runs of a paragraph as the writers and readers of the format
// need them: ranges and embedded objects, gathered before any element is
// written so that no run walk stays open across the writing.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <vector>

class MQAbstractParagraphRun;
class MQTelaText;
class MQXML;

struct MQXMLTextRun {
    MQRange range;
    // kTeNoBlock for plain text.
    TeMemRef embed = kTeNoBlock;
};

// Every style run inside the range, cut to it; none for an empty range.
std::vector<MQXMLTextRun> CollectTextRuns(const MQTelaText& text, const MQRange& range);

// User data offsets leave out the characters of embedded objects: removes
// (sign -1) or restores (sign +1) their lengths in the fragment, relative to
// the paragraph run's start and within its length.
void ShiftUserDataOffsets(MQXML& fragment, const std::vector<MQXMLTextRun>& runs, int sign,
                          const MQAbstractParagraphRun& paragraphRun);
