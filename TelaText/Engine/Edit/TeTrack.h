// Mouse tracking: a click, drag steps and a release turned into selection
// changes by characters, words, lines or columns, with auto-scroll outside
// the view; where a view point falls in the text, and what lies under it.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeLineRecord;
struct TePoint;
struct TeSelectPoint;
struct TeWalker;

// Tracking verbs.
enum TeTrackVerb : std::int16_t {
    kTeTrackClick = 0,
    kTeTrackDrag = 1,
    kTeTrackRelease = 2,
};

// Tracking modifiers beyond the selection ones: a column selection, and the
// point taken as the character under it.
constexpr std::int16_t kTeModColumn = 0x0010;
constexpr std::int16_t kTeModCharUnder = 0x0100;

// Point-to-offset hook flags.
constexpr std::int16_t kTePointCharUnder = 1;
constexpr std::int16_t kTePointAnyPosition = 2;

// Selection point flags of tracking.
constexpr std::uint16_t kTeSelectColumnBreak = 0x8;
constexpr std::uint16_t kTeSelectTakesClicks = 0x20;

// Style class bits tracking reads.
constexpr std::uint32_t kTeClassTakesClicks = 0x00000004;
constexpr std::uint32_t kTeClassSelectWhole = 0x00000008;
constexpr std::uint32_t kTeClassConfineDrags = 0x00000040;

// Second flag word: no scrolling (and no drag motion) horizontally or
// vertically.
constexpr std::uint32_t kTeScrollHorizontalOff = 0x00000001;
constexpr std::uint32_t kTeScrollVerticalOff = 0x00000002;

// Point classification bits of TePointInfo.
constexpr std::int16_t kTePointInView = 1;
constexpr std::int16_t kTePointInPage = 2;
constexpr std::int16_t kTePointInExclusion = 4;
constexpr std::int16_t kTePointOnText = 8;
constexpr std::int16_t kTePointInPageGap = 16;
constexpr std::int16_t kTePointLeftOfText = 32;
constexpr std::int16_t kTePointRightOfText = 64;
constexpr std::int16_t kTePointAboveText = 128;
constexpr std::int16_t kTePointBelowText = 256;
constexpr std::int16_t kTePointOnLink = 512;
constexpr std::int16_t kTePointOnSecondLink = 1024;

// Auto-scroll pacing, in microseconds (processor-clock units): the gap
// between steps for the first 8 steps, then up to step 24, then none.
constexpr std::int64_t kTeAutoScrollSlowGap = 50000;
constexpr std::int64_t kTeAutoScrollFastGap = 16666;

// Style slot 14: a click on a style that takes clicks; nonzero when the
// style consumed the step.
using TeStyleClickProc = std::int32_t(TeMemRef record, std::int16_t verb, TeSelectPoint* entry, const TePoint* point,
                                      TeWalker* walker, const std::uint8_t* text, const TeLineRecord* piece,
                                      std::int16_t modifiers, void* context);
// Hook slot 15: scrolls the view by directions (1 towards the start); the
// point moves with the text when the record keeps its device origin fixed.
using TeAutoScrollHook = void(TeMemRef record, std::int16_t horizontal, std::int16_t vertical, TePoint* point,
                              std::int16_t drawMode);
// Hook slot 27: after every tracking step.
using TeClickNotifyHook = void(TeMemRef record, std::int16_t verb, std::int16_t modifiers, std::int32_t result,
                               TeSelectPoint* anchor, TeSelectPoint* moving);
// A link's procedure: verb 0 click, 1 click with the word modifier, 2
// release.
using TeLinkProc = std::int32_t(TeMemRef record, void* link, std::int16_t verb, std::int32_t start, void* data);

// One tracking step at a view point: 0 when the engine changed the
// selection itself, else what a style's click procedure answered or, for a
// link, the complement of its start offset.
std::int32_t TeTrackClick(TeMemRef record, const TePoint& point, std::int16_t verb, std::int16_t modifiers,
                          void* context, bool autoScroll);

// The default point-to-offset hook (slot 12): the selection point nearest
// an engine point, located on its line.
void TeDefaultPointToOffset(TeMemRef record, const TePoint* point, std::int16_t flags, TeSelectPoint* out);
// The default auto-scroll hook (slot 15): one unit in each direction.
void TeDefaultAutoScroll(TeMemRef record, std::int16_t horizontal, std::int16_t vertical, TePoint* point,
                         std::int16_t drawMode);
// Moves an offset off positions the caret cannot hold (inside a character,
// in hidden text); true when it moved.
bool TeKeepCaretAllowed(TeMemRef record, std::int32_t& offset);
// The unit of the granularity modifiers around an offset.
void TeUnitAround(TeMemRef record, std::int32_t offset, std::int16_t modifiers, bool leading, std::int32_t& start,
                  std::int32_t& end);

// What lies under a view point (the kTePoint bits).
std::int16_t TePointInfo(TeMemRef record, const TePoint& view, const TePoint* extra);
// Resets the process-wide auto-scroll pacing (the step counter).
void TeResetAutoScroll();
