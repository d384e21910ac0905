// A text's scrolling over its engine record.
#include "TelaText/Common/MQTelaTextScroller.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Edit/TeScroll.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"

namespace {

// Moves the view over a text's engine record and tells observers about it. Most moves reduce to a
// distance, which MoveView checks against the two scrolling switches and hands to the engine; the
// unit, scroll-bar and scroll-to-offset calls go to the engine directly. Where moving the view's
// pixels would not match a fresh drawing, the move is made with drawing off and the whole view is
// redrawn after it. The position itself lives in the engine record, so methods read it before and
// after a move to learn whether anything changed.
constexpr std::uint32_t kNoHorizontalScroll = 0x80000;
// Both bits forbid when set: the CanScroll methods test for zero, and allowing a direction clears
// its bit.
constexpr std::uint32_t kNoVerticalScroll = 0x100000;

// Edges that touch count as inside, so a caret flush with the view's border needs no scroll.
bool Inside(const TeRect& inner, const TeRect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top
        && inner.bottom <= outer.bottom;
}

// Turns a caller's code of 0 to 6 into the engine's verb: 3 gives -2, 4 gives 2, 5 gives 3. A code
// outside the table gives 0, which ScrollByUnits takes as no move in that direction.
std::int32_t EngineUnitsVerb(int code)
{
    static constexpr std::int32_t kVerbs[] = {0, -1, 1, -2, 2, 3, 4};
    return code >= 0 && code <= 6 ? kVerbs[code] : 0;
}

} // namespace

MQTelaTextScroller::MQTelaTextScroller(MQTelaText* text) : mText(text)
{
    // The subject is the MQTextInterface part of the text, whose address may differ from that of
    // the whole object. Posters must cast the same way, as MQTelaUndo::ApplyUndo does, or Notify
    // is not reached.
    MQNotificationCenter::GetInstance().AddObserver(this, MQNotificationNames::kCheckMaxScrollChanged,
                                                    static_cast<MQTextInterface*>(text));
}

MQTelaTextScroller::~MQTelaTextScroller() = default;

void MQTelaTextScroller::PostScrolled()
{
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kScrollPositionChanged,
                                                         static_cast<MQTextInterface*>(mText));
}

MQPoint MQTelaTextScroller::GetScrollPosition() const
{
    TePoint position{};
    TeGetScrollPosition(mText->GetEngineRef(), position);
    return MQPoint(position.h, position.v);
}

// Positive distances carry the view right and down over the document; the engine counts the other
// way, hence the minus signs. A forbidden direction is dropped while the other still moves. It
// posts nothing, so announcing the move is up to the caller.
void MQTelaTextScroller::MoveView(std::int32_t horizontal, std::int32_t vertical, std::int16_t drawMode)
{
    if (!CanScrollHorizontally())
        horizontal = 0;
    if (!CanScrollVertically())
        vertical = 0;
    if (horizontal == 0 && vertical == 0)
        return;
    const TeMemRef record = mText->GetEngineRef();
    if (drawMode == kTeDrawNone || ZoomedMovesKeepPixels()) {
        TeScrollBy(record, -horizontal, -vertical, drawMode);
        return;
    }
    TePoint from{};
    TeGetScrollPosition(record, from);
    {
        // The inner block ends the batch before Redraw is called. Comparing the positions
        // afterwards spares a full redraw when the engine could not move, for instance at the end
        // of the document.
        MQTextUpdateGuard batch(mText, false);
        TeScrollBy(record, -horizontal, -vertical, kTeDrawNone);
    }
    TePoint to{};
    TeGetScrollPosition(record, to);
    if (to != from)
        mText->Redraw();
}

bool MQTelaTextScroller::ZoomedMovesKeepPixels() const
{
    // The scale is in thousandths, so 1000 is 100 %; zero or less is treated as not zoomed.
    const std::int32_t scale = mText->GetScale();
    return scale <= 0 || scale == 1000 || mText->ZoomedScrollMovesPixels();
}

void MQTelaTextScroller::ScrollToSelectionStart()
{
    mPending = 0;
    if (!CanScrollVertically())
        return;
    const std::int32_t start = mText->ResolveRange(MQSelectionRangeSpec()).start;
    TeScrollToOffset(mText->GetEngineRef(), start, 0, 0, false, mText->GetDrawMode(1));
}

// Follows the end of the selection that the user is moving, not always its start. The result is
// true only when the view moved, and only then is the scroll announced.
bool MQTelaTextScroller::ScrollSelectionIntoView()
{
    if (!CanScrollVertically())
        return false;
    const TeMemRef record = mText->GetEngineRef();
    const MQRange selection = mText->ResolveRange(MQSelectionRangeSpec());
    const std::int32_t anchor = mText->SelectionAnchor();
    // With a selection of 10 to 25 and the anchor at 10, the moving end is 25; with the anchor at
    // 25 it is 10. For a caret both ends equal the anchor, so the step below is skipped.
    std::int32_t a = anchor == selection.start ? selection.end : selection.start;
    // A range's moving end at a line end scrolls with the character it
    // belongs to (a caret's place is looked up once, by the scroll).
    if (a != anchor) {
        TeRect view{};
        TeGetAreaBounds(record, nullptr, &view);
        TeRect caret{};
        TeGetCaretRect(record, a, caret);
        // The end shifts by one character only if both offsets are on the same line, so the scroll
        // cannot aim at a neighbouring line. The tests against 0 and the text length come first to
        // keep LineRangeAt within the text.
        if (anchor < a && a > 0 && mText->LineRangeAt(a - 1).start == mText->LineRangeAt(a).start && caret.right < 0)
            --a;
        else if (a < anchor && a + 1 <= mText->GetTextLength()
                 && mText->LineRangeAt(a + 1).start == mText->LineRangeAt(a).start && caret.left > view.right)
            ++a;
    }
    // The scroll and the text's own move after it are worked out with
    // drawing off, then shown as one move of the view's pixels: only what
    // it uncovers is drawn.
    TePoint from{};
    // Read before the scroll, because TeScrollDisplay later needs the old position as the start of
    // the pixel move.
    TeGetScrollPosition(record, from);
    bool scrolled = false;
    {
        MQTextUpdateGuard batch(mText, false);
        const MQPoint earlier = mText->GetViewOrigin();
        scrolled = TeScrollToOffset(record, a, 0, 1, false, kTeDrawNone);
        if (scrolled)
            mText->ScrolledFrom(earlier);
    }
    if (!scrolled)
        return false;
    if (const std::int16_t drawMode = mText->GetDrawMode(1); drawMode != kTeDrawNone && ZoomedMovesKeepPixels()) {
        MQDrawPrepGuard guard(mText->GetDisplay());
        TeScrollDisplay(record, from, TeResolveDrawMode(drawMode, kTeDrawBracketed9));
    } else {
        // Drawing is held back: the whole view is drawn once it is on.
        mText->Redraw();
    }
    PostScrolled();
    return true;
}

bool MQTelaTextScroller::CanScrollHorizontally() const
{
    // Horizontal scrolling needs the text's own option as well as a clear bit, so
    // SetScrollHorizontally(true) alone may not be enough to enable it.
    return mText->GetScrollerOption() && (TeGetScrollFlags(mText->GetEngineRef()) & kNoHorizontalScroll) == 0;
}

bool MQTelaTextScroller::CanScrollVertically() const
{
    return (TeGetScrollFlags(mText->GetEngineRef()) & kNoVerticalScroll) == 0;
}

namespace {

// Changes one bit and keeps the others. The result tells whether the setting changed: forbidding a
// direction twice gives true, then false, and the second call writes nothing.
bool SetFlag(TeMemRef record, std::uint32_t bit, bool allow)
{
    const std::uint32_t flags = TeGetScrollFlags(record);
    const std::uint32_t changed = allow ? flags & ~bit : flags | bit;
    if (changed == flags)
        return false;
    TeSetScrollFlags(record, changed);
    return true;
}

} // namespace

bool MQTelaTextScroller::SetScrollHorizontally(bool allow)
{
    return SetFlag(mText->GetEngineRef(), kNoHorizontalScroll, allow);
}

bool MQTelaTextScroller::SetScrollVertically(bool allow)
{
    return SetFlag(mText->GetEngineRef(), kNoVerticalScroll, allow);
}

// Only the start of the range counts. Mode 0 puts it at the top of the view, mode 3 an eighth of
// the height below the top, and mode 1 gives the engine a third of the width and height as its
// place. Any other mode moves as little as needed, and not at all if the caret is already in view.
void MQTelaTextScroller::ScrollToRange(int mode, const MQRangeSpec& range)
{
    MQDrawPrepGuard guard(mText->GetDisplay(), !mText->IsDrawingSuppressed());
    const TeMemRef record = mText->GetEngineRef();
    const std::int32_t s = mText->ResolveRange(range).start;
    TeRect v{};
    TeGetAreaBounds(record, nullptr, &v);
    const std::int32_t width = v.right - v.left;
    const std::int32_t height = v.bottom - v.top;
    if (mode == 1) {
        TeScrollToOffset(record, s, width / 3, height / 3, false, mText->GetDrawMode(5));
        PostScrolled();
        return;
    }
    TeRect r{};
    TeGetCaretRect(record, s, r);
    if (mode != 0 && mode != 3 && Inside(r, v))
        return;
    std::int32_t h = 0;
    std::int32_t dv = 0;
    // For a view from 0 to 800 and a caret top at 1000, mode 3 moves by 900 and leaves the caret
    // at 100; mode 0 moves by the full 1000.
    if (mode == 3) {
        dv = r.top - (v.top + height / 8);
    } else if (mode == 0) {
        dv = r.top - v.top;
    } else {
        // The caret is brought just inside a margin of an eighth of the height. In a view from 0
        // to 800 the band is 100 to 700, so a caret from 1000 to 1020 gives 320 and ends with its
        // bottom at 700.
        TeRect inner = v;
        inner.top += height / 8;
        inner.bottom -= height / 8;
        // The side margins apply only when the caret is out of view sideways. Otherwise a purely
        // vertical scroll would also shift a caret standing near the left or right edge.
        if (!(r.left >= v.left && r.right <= v.right)) {
            inner.left += width / 4;
            inner.right -= width / 4;
        }
        if (r.top < inner.top)
            dv = r.top - inner.top;
        else if (r.bottom > inner.bottom)
            dv = r.bottom - inner.bottom;
        if (r.left < inner.left)
            h = r.left - inner.left;
        else if (r.right > inner.right)
            h = r.right - inner.right;
    }
    MoveView(h, dv, mText->GetDrawMode(5));
    PostScrolled();
}

void MQTelaTextScroller::ScrollByUnits(int horizontal, int vertical)
{
    MQDrawPrepGuard guard(mText->GetDisplay(), false);
    std::int32_t h = EngineUnitsVerb(horizontal);
    std::int32_t v = EngineUnitsVerb(vertical);
    // Each direction is dropped by itself, so a text that may only scroll vertically still obeys
    // the vertical part of a combined request.
    if (!CanScrollHorizontally())
        h = 0;
    if (!CanScrollVertically())
        v = 0;
    if (h == 0 && v == 0)
        return;
    const TeMemRef record = mText->GetEngineRef();
    const std::int16_t drawMode = mText->GetDrawMode(1);
    if (drawMode == kTeDrawNone || ZoomedMovesKeepPixels()) {
        TeScrollByUnits(record, h, v, drawMode);
        return;
    }
    // The move is made with drawing off and the whole view drawn after.
    TePoint from{};
    TeGetScrollPosition(record, from);
    {
        MQTextUpdateGuard batch(mText, false);
        TeScrollByUnits(record, h, v, kTeDrawNone);
    }
    TePoint to{};
    TeGetScrollPosition(record, to);
    if (to != from)
        mText->Redraw();
    mText->NotifyTextChanged(kMQTextScrolled, 0);
}

// Both values are distances from the present position, not a target: (0, 40) moves the view 40
// further down.
void MQTelaTextScroller::ScrollTo(std::int32_t horizontal, std::int32_t vertical)
{
    // As the scroll keys do: the move is made with drawing off, then shown
    // as one move of the view's pixels with only what it uncovers drawn. A
    // view that does not move draws nothing; with drawing held back, the
    // one who holds it draws the view.
    const TeMemRef record = mText->GetEngineRef();
    const std::int16_t drawMode = mText->GetDrawMode(1);
    MQDrawPrepGuard guard(mText->GetDisplay(), drawMode != kTeDrawNone);
    TePoint from{};
    TeGetScrollPosition(record, from);
    {
        MQTextUpdateGuard batch(mText, false);
        // Passing kTeDrawNone makes MoveView take its direct path, so it does not redraw by itself
        // and the showing is left to the code below.
        MoveView(horizontal, vertical, kTeDrawNone);
    }
    TePoint to{};
    TeGetScrollPosition(record, to);
    if (drawMode != kTeDrawNone && to != from) {
        // Zoomed, a move of parts of pixels leaves no pixel where a drawing
        // puts it: the whole view is drawn, selection and all.
        const std::int32_t scale = mText->GetScale();
        // At a scale of 1500 a move of 2 is 3 whole pixels and can be shifted, while a move of 3
        // is 4.5 pixels and needs a full drawing. Both directions must come out whole.
        const bool wholePixels = scale <= 0 || scale == 1000
                                 || ((to.v - from.v) * scale % 1000 == 0 && (to.h - from.h) * scale % 1000 == 0
                                     && ZoomedMovesKeepPixels());
        if (wholePixels)
            TeScrollDisplay(record, from, TeResolveDrawMode(drawMode, kTeDrawBracketed9));
        else
            mText->Redraw();
    }
    mText->NotifyTextChanged(kMQTextScrolled, 0);
}

void MQTelaTextScroller::KeepRangeClearOf(const MQRect& cover, const MQRangeSpec& range)
{
    MQDrawPrepGuard guard(mText->GetDisplay(), !mText->IsDrawingSuppressed());
    const TeMemRef record = mText->GetEngineRef();
    TeRect v{};
    TeGetAreaBounds(record, nullptr, &v);
    const TeRect k = ToEngineRect(cover);
    // The free heights above and below the cover, held at 0 when it reaches past the view's edge.
    // The larger one picks the branch below; a tie goes to the lower side.
    const std::int32_t above = std::max(0, k.top - v.top);
    const std::int32_t below = std::max(0, v.bottom - k.bottom);
    TeRect c{};
    TeGetCaretRect(record, mText->ResolveRange(range).start, c);
    // The comparisons are strict, so a caret that merely touches the cover's edge does not meet
    // it.
    const bool meetsCover = c.top < k.bottom && k.top < c.bottom && c.left < k.right && k.left < c.right;
    if (Inside(c, v) && !meetsCover)
        return;
    std::int32_t amount = 0;
    if (below < above) {
        // For a view from 0 to 600 and a cover from 200 to 500, above is 200 and below 100. A
        // caret top at 300 gives 0 - 300 + 33 = -267, which would bring it to 33, a sixth of the
        // way into the free strip.
        if (c.top <= v.top || c.top >= k.top - above / 6)
            amount = (v.top - c.top) + above / 6;
    } else if (c.top >= k.bottom || c.top >= v.bottom - below / 6) {
        amount = (k.bottom - c.top) + below / 6;
    }
    // The amount is how far the caret should travel down the view, while MoveView takes the travel
    // of the view itself, hence the minus.
    if (amount != 0)
        MoveView(0, -EngineScaleValue(record, amount), mText->GetDrawMode(1));
    mText->NotifyTextChanged(kMQTextScrolled, 0);
}

MQPoint MQTelaTextScroller::GetScrollValues() const
{
    std::int16_t h = 0, v = 0, hMax = 0, vMax = 0;
    TeGetScrollBarValues(mText->GetEngineRef(), &h, &v, &hMax, &vMax);
    return MQPoint(h, v);
}

MQPoint MQTelaTextScroller::GetScrollMaxima() const
{
    std::int16_t h = 0, v = 0, hMax = 0, vMax = 0;
    TeGetScrollBarValues(mText->GetEngineRef(), &h, &v, &hMax, &vMax);
    return MQPoint(hMax, vMax);
}

void MQTelaTextScroller::SetScrollValues(const MQPoint& values)
{
    // The casts narrow both values to 16 bits, so callers must stay within that range. Nothing is
    // announced here; SetScrollValuesAndNotify does that.
    TeSetScrollBarValues(mText->GetEngineRef(), static_cast<std::int16_t>(values.x), static_cast<std::int16_t>(values.y),
                         false, mText->GetDrawMode(1));
}

void MQTelaTextScroller::SetScrollValuesAndNotify(const MQPoint& values)
{
    {
        // The batch ends before either notice goes out, so observers are called after the update
        // is finished.
        MQTextUpdateGuard batch(mText, true);
        SetScrollValues(values);
    }
    mText->NotifyTextChanged(kMQTextScrolled, 0);
    PostScrolled();
}

std::int32_t MQTelaTextScroller::GetHorizontalUnit() const
{
    std::int16_t h = 0, v = 0, hx = 0, vx = 0;
    TeGetScrollValues(mText->GetEngineRef(), &h, &v, &hx, &vx);
    return h;
}

std::int32_t MQTelaTextScroller::GetVerticalUnit() const
{
    std::int16_t h = 0, v = 0, hx = 0, vx = 0;
    TeGetScrollValues(mText->GetEngineRef(), &h, &v, &hx, &vx);
    return v;
}

void MQTelaTextScroller::Notify(const MQNotification& notification)
{
    if (notification.GetName() != MQNotificationNames::kCheckMaxScrollChanged)
        return;
    // Posted from anywhere, delivered on the event loop: nothing may leave.
    MQTelaText::RunGuarded([this] {
        MQDrawPrepGuard guard(mText->GetDisplay());
        const TeMemRef record = mText->GetEngineRef();
        // Most edits leave the view inside its limits: the caret is only
        // taken down and put back (two draws a key) when the view moves.
        TePoint position{};
        TeGetScrollPosition(record, position);
        std::int32_t maxH = 0;
        std::int32_t maxV = 0;
        TeGetScrollLimits(record, &maxH, &maxV);
        // Only a position beyond the maximum counts, as happens when text is removed while the
        // view stands near the end.
        const bool moves = position.v > maxV || position.h > maxH;
        const bool shown = moves && TeIsCaretShown(record);
        // The caret is hidden before the pixels move so that its image is not carried along, and
        // put back only if it was showing.
        if (shown)
            TeDrawCursor(record, kTeCaretHide);
        // The position is pinned on every notice, even when no move was foreseen; its result alone
        // decides whether a scroll is announced.
        const bool changed = TePinScrollPosition(record, mText->GetDrawMode(1));
        if (shown)
            TeDrawCursor(record, kTeCaretShow);
        if (changed)
            PostScrolled();
    });
}
