// Drawing and clicking the margin buttons of a paragraph run.
#include "Common/ScriptDocuments/MQAltButtons.h"

#include "Common/ScriptDocuments/MQSmartTypeOffer.h"

#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQNavigationMessages.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQScriptNoteNavigatorLink.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaGraphics.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Edit/TeSelectList.h"

#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQGraphicsImp.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <array>
#include <map>
#include <memory>

namespace {

// Both hooks are empty until SetAltsShownPreference installs them. Until then GetAltsShown answers
// true and SetAltsShown has no effect.
std::function<bool()> gGetAltsShown;
std::function<void(bool)> gSetAltsShown;

// Images above this number are drawn as a background fill.
constexpr int kLastImage = 22;
// Stands for a kind without a picture, such as the position label. Being above kLastImage, it
// sends DrawButton to the background fill.
constexpr int kFillOnly = 23;

// Grows about the centre: a 16 by 16 rect at (10, 10) grown by 2 becomes 20 by 20 at (8, 8).
MQRect Grown(const MQRect& r, std::int32_t by)
{
    return MQRect(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

MQFontSpec LabelFont(std::int32_t size, const MQColor& color)
{
    return MQFontSpec(MQFontSpec::DefaultFontName(), size, 0, color, MQColor(65535, 65535, 65535), 0, 0);
}

// The run's first note decides the picture. The result is 0 when the run has no note, the manager
// does not know the id, or the note's colour matches none of the seven.
int NoteImage(const MQSPText& text, const MQSPParagraphRun& run, bool hovered)
{
    const std::vector<std::int32_t> ids = run.GetScriptNoteIds();
    const std::shared_ptr<MQScriptNote> note = ids.empty() ? nullptr : text.GetScriptNoteMgr().GetNote(ids.front());
    if (!note)
        return 0;
    // Colours 1, 5, 4, 2, 6, 3, 7 have images 1 to 7.
    constexpr std::array<std::int32_t, 7> order{1, 5, 4, 2, 6, 3, 7};
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Plain pictures run from 1 to 7 and hovered ones from 9 to 15: colour 4, at place 2 in
        // the order, gives 3 or 11.
        if (note->GetColor() == MQScriptNoteMgr::GetNoteColorForIndex(order[i]))
            return static_cast<int>(i) + (hovered ? 9 : 1);
    }
    return 0;
}

int ButtonImage(std::int32_t kind, bool hovered)
{
    switch (kind) {
    // The add button is the one kind here with a hover picture; the others show hovering through
    // the larger rectangle DrawButton gives them.
    case kAddAltButton: return hovered ? 17 : 16;
    case kAltMarkerButton: return 18;
    case kRemoveAltButton: return 20;
    case kNextAltButton: return 21;
    case kPrevAltButton: return 22;
    default: return kFillOnly;
    }
}

// The rectangle of the paragraph's first line in text coordinates.
MQRect FirstLineRect(MQSPText& text, const MQSPParagraphRun& run)
{
    return text.GetLineRect(false, false, MQTextPosition(run.GetRange().start));
}

// Measured on the drawing's graphics, else the text's own or a measuring one.
std::int32_t PositionLabelWidth(MQSPText& text, const MQSPParagraphRun& run, MQGraphics* graphics)
{
    // Measured at size 12, the hovered size, although the plain label is drawn at 10. The
    // rectangle thus keeps its width when the pointer enters it.
    const std::string label = FormatAltPosition(run);
    const MQFontSpec font = LabelFont(12, MQColor());
    if (graphics != nullptr)
        return graphics->MeasureText(label, font).width;
    std::unique_ptr<MQGraphics> measuring;
    if (MQTelaFactory* factory = MQTelaFactory::GetInstance())
        measuring = factory->MakeGraphics(text.GetEngineRef());
    if (!measuring && MQGraphicsFactory::GetInstance() != nullptr)
        measuring = MQGraphics::CreateMeasuringGraphics();
    // With nothing to measure on, the width is 0 and the label's rectangle collapses.
    return measuring ? measuring->MeasureText(label, font).width : 0;
}

// Places a button in text coordinates beside the paragraph's first line. With a button size of 10,
// a page at x 0, indents of 100 and 500 and a label 30 wide, add is at 504, remove at 518, next at
// 76, the label at 42 and previous at 28. An unknown kind gets a default rectangle.
MQRect ButtonRect(MQSPText& text, const MQSPParagraphRun& run, std::int32_t kind, MQGraphics* graphics)
{
    const std::int32_t s = kMarginButtonSize;
    const MQRect page = text.GetPageRect();
    const MQElement element = text.GetElementAt(MQRangeSpec(run.GetRange().start));
    const std::int32_t left = element.GetParagraphSpec().GetLeftIndent();
    const std::int32_t right = element.GetParagraphSpec().GetRightIndent();
    const MQRect line = FirstLineRect(text, run);
    // Buttons end one unit above the bottom of the line; the position label, computed apart below,
    // ends right at it.
    const std::int32_t lineTop = line.origin.y + line.size.height - 1 - s;
    const auto at = [&](std::int32_t x) { return MQRect(x, lineTop, s, s); };
    switch (kind) {
    case kNoteButton: return at(page.origin.x + page.size.width - 2 * s);
    case kAddAltButton: return at(page.origin.x + right + 4);
    case kRemoveAltButton: return at(page.origin.x + right + 4 + s + 4);
    // The marker and the next button share one place. DrawMarginButtons draws the marker just when
    // the editing buttons are not shown, so they do not meet.
    case kAltMarkerButton:
    case kNextAltButton: return at(page.origin.x + left - 2 * s - 4);
    case kAltPositionButton: {
        const std::int32_t width = PositionLabelWidth(text, run, graphics);
        return MQRect(page.origin.x + left - 2 * s - 4 - width - 4, line.origin.y + line.size.height - s, width, s);
    }
    case kPrevAltButton: {
        // Hangs off the label's left edge, so it moves left as the label widens, say from "1/3" to
        // "10/12". The same graphics must measure both.
        const MQRect position = ButtonRect(text, run, kAltPositionButton, graphics);
        return at(position.origin.x - s - 4);
    }
    default: return MQRect();
    }
}

MQRect Offset(const MQRect& r, const MQPoint& by)
{
    return MQRect(r.origin.x + by.x, r.origin.y + by.y, r.size.width, r.size.height);
}

void DrawButton(MQSPText& text, MQSPParagraphRun& run, MQGraphics& graphics, const MQPoint& origin,
                std::int32_t kind)
{
    const bool hovered = run.GetHoveredButton() == kind;
    // ButtonRect answers in text coordinates; the origin shifts that to where this graphics draws.
    MQRect rect = Offset(ButtonRect(text, run, kind, &graphics), origin);
    // DrawMarginButtons erases with this same margin of 2. Change one without the other and a
    // hovered button leaves a rim behind.
    if (hovered)
        rect = Grown(rect, 2);
    const int image = kind == kNoteButton ? NoteImage(text, run, hovered) : ButtonImage(kind, hovered);
    if (image > kLastImage)
        graphics.FillRect(rect, text.GetBackgroundColor());
    else
        graphics.DrawImage(image, rect);
    std::string label;
    std::int32_t size = 0;
    MQColor color;
    if (kind == kAltMarkerButton) {
        // The version standing in the text is not among the alternates, hence the 1: a run with
        // two alternates is marked "3".
        label = std::to_string(run.GetAlts().size() + 1);
        size = hovered ? 11 : 8;
        color = text.GetBackgroundColor();
    } else if (kind == kAltPositionButton) {
        label = FormatAltPosition(run);
        size = hovered ? 12 : 10;
    }
    if (!label.empty()) {
        MQRect labelRect(rect.origin.x, rect.origin.y + 2, rect.size.width, rect.size.height - 2);
        // The hovered label uses a larger font, so it gets 2 more units on either side, beyond
        // those the button itself grew by.
        if (hovered)
            labelRect = MQRect(labelRect.origin.x - 2, labelRect.origin.y, labelRect.size.width + 4,
                               labelRect.size.height);
        graphics.DrawTextInRect(label, labelRect, kAlignCenter, LabelFont(size, color), false);
    }
    // This flag is what later calls go by: GetShownButtons offers flagged kinds for clicking, and
    // RedrawAltButtonsForSelection compares the add button's flag with what should be shown.
    run.SetButtonShown(kind, true);
}

} // namespace

std::string GetButtonToolTip(std::int32_t kind)
{
    switch (kind) {
    case kNoteButton: return "Show ScriptNote Text";
    case kAddAltButton: return "Add New Alt";
    case kAltMarkerButton:
    case kAltPositionButton: return "Show Current Alts";
    case kRemoveAltButton: return "Delete Current Alt";
    case kNextAltButton: return "Show Next Alt";
    case kPrevAltButton: return "Show Previous Alt";
    default: return std::string();
    }
}

std::string FormatAltPosition(const MQSPParagraphRun& run)
{
    // The current index counts from 0 and the total includes the version in the text: index 0 with
    // two alternates reads "1/3".
    return std::to_string(run.GetCurrentAlt() + 1) + "/" + std::to_string(run.GetAlts().size() + 1);
}

void SetAltsShownPreference(std::function<bool()> get, std::function<void(bool)> set)
{
    gGetAltsShown = std::move(get);
    gSetAltsShown = std::move(set);
}

bool GetAltsShown()
{
    return gGetAltsShown ? gGetAltsShown() : true;
}

void SetAltsShown(bool shown)
{
    if (gSetAltsShown)
        gSetAltsShown(shown);
}

bool AreNotesShown(const MQSPText& text, const MQSPParagraphRun& run)
{
    return !run.GetScriptNoteIds().empty() && !text.GetScriptNoteMgr().GetScriptNotesHidden();
}

bool AreAltsEditable(MQSPText& text, const MQSPParagraphRun& run)
{
    if (text.GetLockedPageMgr().HasLockedPages())
        return false;
    // A selection of even one character hides the editing buttons; they belong to a caret.
    const MQRange selection = text.ResolveRange(MQSelectionRangeSpec());
    if (selection.start != selection.end)
        return false;
    const MQRange dialogue = GetAltDialogueRange(text, run.GetRange().start);
    // A range whose start is after its end means there is no dialogue to edit. The caret may stand
    // at either end of the dialogue and still count.
    return dialogue.start <= dialogue.end && selection.start >= dialogue.start && selection.start <= dialogue.end;
}

bool ShowAltButtons(MQSPText& text, const MQSPParagraphRun& run)
{
    // The preference first: whether the alternates are editable asks for
    // the selection and the speech's range.
    return GetAltsShown() && AreAltsEditable(text, run);
}

// Says whether the marker is allowed, not whether it is drawn: it can hold together with
// ShowAltButtons, which DrawMarginButtons asks first.
bool ShowAltMarker(MQSPText& text, const MQSPParagraphRun& run)
{
    return run.HasAlts() && text.GetElementTypeAt(MQRangeSpec(run.GetRange().start)) == MQElement::kDialogueType
           && GetAltsShown() && !text.GetLockedPageMgr().HasLockedPages();
}

MQRect GetMarginButtonRect(MQSPText& text, const MQSPParagraphRun& run, std::int32_t kind)
{
    // Without a drawing graphics the label is measured on the text's own, and the rectangle is in
    // text coordinates, with no drawing origin added.
    return ButtonRect(text, run, kind, nullptr);
}

void DrawMarginButtons(MQSPText& text, MQSPParagraphRun& run, MQGraphics& graphics, const MQPoint& origin)
{
    if (AreNotesShown(text, run))
        DrawButton(text, run, graphics, origin, kNoteButton);
    // Walks a copy of the flags, because SetButtonShown changes the run's own while the loop runs.
    // The note button, drawn just before, is passed over so that it is not painted out.
    for (const auto& [kind, shown] : std::map<std::int32_t, bool>(run.GetShownButtons())) {
        if (kind != kNoteButton && shown) {
            run.SetButtonShown(kind, false);
            // Grown by 2 whether or not the button was hovered, so the larger hovered form is
            // covered too. What still applies is drawn and flagged again below.
            graphics.FillRect(Offset(Grown(ButtonRect(text, run, kind, &graphics), 2), origin),
                              text.GetBackgroundColor());
        }
    }
    if (ShowAltButtons(text, run)) {
        DrawButton(text, run, graphics, origin, kAddAltButton);
        // Without alternates there is nothing to step through or remove, so the add button stands
        // alone.
        if (run.HasAlts()) {
            for (const std::int32_t kind : {kPrevAltButton, kAltPositionButton, kNextAltButton, kRemoveAltButton})
                DrawButton(text, run, graphics, origin, kind);
        }
    } else if (ShowAltMarker(text, run)) {
        DrawButton(text, run, graphics, origin, kAltMarkerButton);
    }
}

void RedrawAltButtonsForSelection(MQSPText& text)
{
    // With drawing held back the check waits for the next selection: the
    // runs keep what was last drawn.
    if (!GetAltsShown() || text.IsDrawingSuppressed() || text.GetDisplay() == nullptr)
        return;
    // Starts are gathered first and drawn later, since drawing a paragraph's buttons changes the
    // flags this check reads.
    std::vector<std::int32_t> stale;
    const auto runs = text.GetSPParagraphDataMgr().GetRunsInRange(text.ResolveRange(MQVisibleRangeSpec()));
    for (MQAbstractParagraphRun* each : *runs) {
        auto* run = dynamic_cast<MQSPParagraphRun*>(each);
        if (run == nullptr)
            continue;
        const auto& shown = run->GetShownButtons();
        const auto add = shown.find(kAddAltButton);
        // The add button speaks for the whole set, as it is drawn exactly when ShowAltButtons
        // holds. A kind with no entry counts as not shown.
        if ((add != shown.end() && add->second) != ShowAltButtons(text, *run))
            stale.push_back(run->GetRange().start);
    }
    // The usual caret move within one speech ends here, with neither the display nor the caret
    // touched.
    if (stale.empty())
        return;
    // The buttons are drawn with their paragraph's first line; the caret
    // there is taken off first and put back after.
    MQDrawPrepGuard guard(text.GetDisplay());
    const TeMemRef record = text.GetEngineRef();
    const bool caret = TeIsCaretShown(record);
    if (caret)
        TeDrawCursor(record, kTeCaretHide);
    for (const std::int32_t start : stale) {
        // One line per paragraph is enough, since the buttons hang on the first line; the rest of
        // the paragraph is not laid out again.
        const MQRange line = text.LineRangeAt(start);
        TeLayoutRange(record, nullptr, line.start, line.end, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
    }
    if (caret)
        TeDrawCursor(record, kTeCaretShow);
}

// The flags say which buttons were drawn, but the rectangles are computed afresh, so they follow
// the present layout and label.
std::vector<std::pair<MQRect, std::int32_t>> GetShownButtons(MQSPText& text, const MQSPParagraphRun& run)
{
    std::vector<std::pair<MQRect, std::int32_t>> out;
    for (const auto& [kind, shown] : run.GetShownButtons()) {
        if (shown)
            out.emplace_back(ButtonRect(text, run, kind, nullptr), kind);
    }
    return out;
}

void ShowNote(MQSPParagraphRun& run, int clickCount)
{
    // The tab comes forward even when the run turns out to have no note.
    if (MQScriptNoteNavigatorLink* navigator = MQScriptNoteNavigatorLink::GetInstance())
        navigator->ShowScriptNoteTab();
    run.SetHoveredButton(0);
    const std::vector<std::int32_t> ids = run.GetScriptNoteIds();
    if (ids.empty())
        return;
    // A single click selects the first note; any other count, a double click for one, navigates to
    // it.
    if (clickCount == 1) {
        MQSelectScriptNoteMessage::Deliver(ids.front());
    } else {
        const MQNavigateScriptNoteMessage message(ids.front());
        // The notification carries the address of a local message, which is valid only until this
        // block ends.
        MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
    }
}

void ClickMarginButton(MQSPText& text, MQSPParagraphRun& run, std::int32_t kind, int clickCount)
{
    // The commands find the paragraph by its start offset, not through the run.
    const std::int32_t start = run.GetRange().start;
    switch (kind) {
    case kNoteButton: ShowNote(run, clickCount); break;
    case kAddAltButton: AltsAddAlt(text, start); break;
    case kRemoveAltButton: AltsRemoveAlt(text, start); break;
    case kNextAltButton: AltsNextAlt(text, start); break;
    case kPrevAltButton: AltsPrevAlt(text, start); break;
    case kAltMarkerButton:
    case kAltPositionButton:
        // The versions as a list to pick from.
        if (MQSmartTypeOffer* offer = MQSmartTypeOffer::GetInstance())
            offer->ShowAlternates(text);
        break;
    default: break;
    }
}

bool HandleMarginButtonClick(MQSPText& text, MQSPParagraphRun& run, const MQPoint& point, int clickCount)
{
    for (const auto& [rect, kind] : GetShownButtons(text, run)) {
        // Right and bottom edges are outside: a button at x 10 and 16 wide takes 10 to 25, and 26
        // misses it.
        if (point.x < rect.origin.x || point.x >= rect.origin.x + rect.size.width || point.y < rect.origin.y
            || point.y >= rect.origin.y + rect.size.height)
            continue;
        ClickMarginButton(text, run, kind, clickCount);
        // The click is used up even when its kind had nothing to do. Leaving at once also means no
        // rectangle computed before the command is tested after it.
        return true;
    }
    return false;
}

// Offers the point, in text coordinates, to the visible script runs in turn. The first run to take
// it ends the search, so one click triggers one button; false leaves the click to the caller.
bool HandleMarginClick(MQSPText& text, const MQPoint& point, int clickCount)
{
    const auto runs = text.GetSPParagraphDataMgr().GetRunsInRange(text.ResolveRange(MQVisibleRangeSpec()));
    for (MQAbstractParagraphRun* run : *runs) {
        if (auto* script = dynamic_cast<MQSPParagraphRun*>(run);
            script && HandleMarginButtonClick(text, *script, point, clickCount))
            return true;
    }
    return false;
}

void ChooseAltAtSelection(MQSPText& text, std::int32_t index)
{
    // The start of the selection decides the paragraph, even if the selection reaches into the
    // next one. Where no run is found the choice is dropped.
    const std::int32_t at = text.ResolveRange(MQSelectionRangeSpec()).start;
    if (const MQSPParagraphRun* run = text.GetSPParagraphDataMgr().FindRun(MQTextPosition(at)))
        AltsChooseAlt(text, run->GetRange().start, index);
}
