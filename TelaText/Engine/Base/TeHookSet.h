// The 34 replaceable hook procedures of an engine record, by slot.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

// Gives each hook procedure a fixed index into one flat array of TeProcId, so code names a hook by
// its slot constant, and two sets are equal when the arrays match slot by slot. kTeHookCount sizes
// the array and bounds the comparison, so it has to stay one above the highest slot.
enum TeHookSlot : int {
    kTeHookLineNotify = 0,
    kTeHookLineBuilder = 1,
    kTeHookLineAdjust = 2,
    kTeHookLineFit = 3,
    kTeHookSegmentLimit = 4,
    kTeHookWordWrap = 5,
    kTeHookHighlightShape = 6,
    kTeHookHighlightDraw = 7,
    kTeHookLoadText = 8,
    kTeHookSplitPoint = 9,
    kTeHookCursor = 10,
    kTeHookBlink = 11,
    kTeHookPointToOffset = 12,
    kTeHookFontInit = 13,
    kTeHookSpecialMarks = 14,
    kTeHookAutoScroll = 15,
    kTeHookScrollNotify = 16,
    kTeHookScrollBracket = 17,
    kTeHookPageDecoration = 18,
    kTeHookDrawBracket = 19,
    kTeHookProgress = 20,
    kTeHookUndoNotify = 21,
    kTeHookBoundary = 22,
    kTeHookPage = 23,
    kTeHookInsertion = 24,
    kTeHookPageBreak = 25,
    kTeHookTextChanged = 26,
    kTeHookClickNotify = 27,
    kTeHookDrawing = 28,
    kTeHookNewPage = 29,
    kTeHookMeasureFilter = 30,
    kTeHookReserved = 31,
    kTeHookKeyFilter = 32,
    // The paragraph format a walk uses at each paragraph run (TeParFormatHook);
    // kTeNoOp: the run's own.
    kTeHookParFormat = 33,
    kTeHookCount = 34,
};

struct TeHookSet {
    TeProcId procs[kTeHookCount];
};
// Thirty-four slots of four bytes make 136, so an added slot or a wider TeProcId stops the build
// here.
static_assert(sizeof(TeHookSet) == 136);

inline bool operator==(const TeHookSet& a, const TeHookSet& b)
{
    for (int i = 0; i < kTeHookCount; ++i) {
        if (a.procs[i] != b.procs[i])
            return false;
    }
    return true;
}
