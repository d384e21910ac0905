// The engine hooks that give a script its production look: text typed in
// revision mode carries the active revision (and text typed outside it
// none), revised runs are drawn in their set's colour and style, the lines
// of a highlighted speaker on the speaker's colour, revised lines get
// their set's mark in the right margin and scene headings their numbers in
// both margins. Installed once in
// the engine's default style record when the engine starts; every style
// made after takes them, and they do script work only for script texts.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQGraphicsImp.h"

#include <cstdint>
#include <string>

class MQGraphics;
class MQSPText;
struct TeGlobals;

// The hook installer the application's engine start-up is given.
void InstallScriptTextHooks(TeGlobals& globals);

// How a run of revision id runId is drawn: its colour (when colourise is
// set), the style flags the set adds, and the pending revision id the
// line's margin mark reads (-1 when the run leaves it alone).
struct MQRevisionRunLook {
    bool colourise = false;
    MQColor color;
    std::uint32_t addedStyles = 0;
    std::int32_t pendingId = -1;
};
MQRevisionRunLook GetRevisionRunLook(MQSPText& text, std::int32_t runId, std::int32_t runPage);

// The pending id a comparison's changed run leaves for its line's change bar.
inline constexpr std::int32_t kChangeBarSignal = 5;
// Whether a run on this background is a changed run of a comparison.
bool IsComparisonChange(const MQSPText& text, const MQColor& background);

// The cue name of the speech holding the offset; empty outside a speech.
std::string GetDialogueSpeaker(const MQSPText& text, std::int32_t offset);

// The revision a line's margin mark is for: the one its runs left pending
// (reset here), else the set of a deletion inside [start, end), at end too
// when end is the text's end; -1 when none.
std::int32_t GetLineRevision(MQSPText& text, std::int32_t start, std::int32_t end);

// Whether a line of revision lineId is marked against the reference set.
bool ShouldMarkRevision(std::int32_t reference, std::int32_t lineId, MQSPText& text, const MQRange& line);

// The mark drawn in the right margin of the line [start, end) on the page:
// its revision set's, or "|" on a comparison's changed line; empty when the
// line has none.
std::string GetLineRevisionMark(MQSPText& text, std::int32_t start, std::int32_t end, std::int32_t page);

// Draws the mark right-aligned so that it ends 5 units before the mark
// location past pageLeft, standing on the line's baseline (lineBottom
// less the style's descent), at the line's point size. The active set
// keeps the measured size until its cache goes stale.
void DrawMarginMark(MQSPText& text, MQGraphics& graphics, const std::string& mark, std::int32_t pageLeft,
                    std::int32_t lineBottom, std::int32_t styleDescent, std::int32_t pointSize);

// The scene number of the paragraph at paragraphStart in the margins the
// scene-number settings show, standing on the line's baseline; black while
// printing without colour.
void DrawMarginSceneNumbers(MQSPText& text, MQGraphics& graphics, std::int32_t paragraphStart, std::int32_t pageLeft,
                            std::int32_t lineBottom, std::int32_t styleDescent);

// The red wavy line under a run whose style asks for one (its adornment
// word), from the run's start to its end point, in the graphics' unzoomed
// units: steps of 2 across, from 1 above the start's height, 2 up and
// down in turn, ending at the end point.
SegmentList WavyUnderlineSegments(const MQPoint& from, const MQPoint& to, std::int32_t zoomPermille);

// A scale pair (den, num) and a value of a paragraph format. When c's value
// is 0, b's value becomes num times q: a's value over den when b's value is
// no multiple of den, else b's value over den, rounded. No engine event
// asks for it yet.
struct MQParagraphScale {
    std::int32_t value = 0;
    std::int32_t den = 1;
    std::int32_t num = 1;
};
void ParagraphScaleHook(const MQParagraphScale& a, MQParagraphScale& b, const MQParagraphScale& c);
