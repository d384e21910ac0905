// The buttons a paragraph's run draws in the page margin: the ScriptNote
// button, and for a Dialogue paragraph those of its alternate lines (add,
// previous, position, next, delete, or the marker that it holds some).
// Their shown state and the hovered one are kept on the run.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class MQGraphics;
class MQSPParagraphRun;
class MQSPText;

enum MQMarginButton : std::int32_t {
    kNoteButton = 1,
    kAddAltButton = 2,
    kAltMarkerButton = 3,
    kRemoveAltButton = 4,
    kNextAltButton = 5,
    kPrevAltButton = 6,
    kAltPositionButton = 7,
};

// A button's side in points.
inline constexpr std::int32_t kMarginButtonSize = 12;

std::string GetButtonToolTip(std::int32_t kind);
// "current / versions", the shown version counting as one.
std::string FormatAltPosition(const MQSPParagraphRun& run);

// The application's "alternates shown" preference; on until a source is set.
void SetAltsShownPreference(std::function<bool()> get, std::function<void(bool)> set);
bool GetAltsShown();
void SetAltsShown(bool shown);

bool AreNotesShown(const MQSPText& text, const MQSPParagraphRun& run);
// Pages unlocked, a caret in the run's Dialogue paragraph.
bool AreAltsEditable(MQSPText& text, const MQSPParagraphRun& run);
bool ShowAltButtons(MQSPText& text, const MQSPParagraphRun& run);
bool ShowAltMarker(MQSPText& text, const MQSPParagraphRun& run);

// The button's rectangle in text coordinates; empty for other kinds.
MQRect GetMarginButtonRect(MQSPText& text, const MQSPParagraphRun& run, std::int32_t kind);

// Draws the run's buttons, offset by the drawing origin, and marks which
// are shown; alternates buttons drawn before are erased first.
void DrawMarginButtons(MQSPText& text, MQSPParagraphRun& run, MQGraphics& graphics, const MQPoint& origin);

// The alternates buttons follow the caret into and out of its speech: the
// lines in view whose drawn buttons the selection no longer gives are
// drawn again.
void RedrawAltButtonsForSelection(MQSPText& text);

// The shown buttons with their rectangles, in kind order.
std::vector<std::pair<MQRect, std::int32_t>> GetShownButtons(MQSPText& text, const MQSPParagraphRun& run);

// A click at the point (text coordinates): true when a shown button took it.
// The click count tells a double click (2) from a single one.
bool HandleMarginButtonClick(MQSPText& text, MQSPParagraphRun& run, const MQPoint& point, int clickCount = 1);

// A click at the point on any run of the visible paragraphs; true when a
// shown button took it.
bool HandleMarginClick(MQSPText& text, const MQPoint& point, int clickCount = 1);

// What a click on one of the run's buttons does.
void ClickMarginButton(MQSPText& text, MQSPParagraphRun& run, std::int32_t kind, int clickCount);

// The ScriptNote button: the navigator's ScriptNote tab shows the run's
// first note (one click) or moves the pane to it (more), and the button's
// hover ends.
void ShowNote(MQSPParagraphRun& run, int clickCount);

// Shows the version at the index of the "Current Alts" list for the
// paragraph holding the selection start; nothing without a run there.
void ChooseAltAtSelection(MQSPText& text, std::int32_t index);
