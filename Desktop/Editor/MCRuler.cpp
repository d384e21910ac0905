/*
 * Binds the ruler model to its widget, shifting mouse points by the page origin and passing them
 * to the one dragger that a press may yield. That dragger is held until a release, a new client or
 * EndTracking lets it go. Notices that arrive while the key view handles a key are put off to
 * KeyEnded, which compares the text state last read with the present one to decide whether an
 * update is needed.
 */
#include "Desktop/Editor/MCRuler.h"

#include "Desktop/Editor/MCRulerView.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"

#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQMouseListener.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Records/TeDocRecord.h"

#include <utility>

MCRuler::MCRuler(MCRulerView& view) : mView(view) {}

MCRuler::~MCRuler()
{
    // Nothing may leave a destructor: a failure is reported.
    MCRunTextGuarded([this] { EndTracking(); });
}

void MCRuler::SetClient(MQRulerClient* client, bool showTabs)
{
    // The drag must finish while the old client is still set. Forgetting the read state then keeps
    // KeyEnded from comparing against the former client's text.
    EndTracking();
    mShown = {};
    MQRuler::SetClient(client, showTabs);
}

void MCRuler::Notify(const MQNotification& notification)
{
    if (mKeyView != nullptr && mKeyView->IsHandlingKey()) {
        mDueAfterKey = true;
        return;
    }
    MQRuler::Notify(notification);
    // The state is remembered only if the ruler is shown and reads now; otherwise the empty state
    // forces an update after the next key that brings a notice.
    mShown = IsShown() && ReadsNow() ? KeyViewState() : ReadState{};
}

MCRuler::ReadState MCRuler::KeyViewState() const
{
    const MCTelaTextPP* pane = mKeyView != nullptr ? mKeyView->GetDisplayPane() : nullptr;
    const MQTelaText* text = pane != nullptr ? pane->GetText() : nullptr;
    if (text == nullptr || pane->DrivenByAnother())
        return {};
    const MQRange selection = text->SelectionRange();
    if (selection.start != selection.end)
        return {};
    return {TeGetChangeStamp(text->GetEngineRef()), selection.start};
}

void MCRuler::SetKeyView(const MCTelaTextView* view)
{
    mKeyView = view;
}

void MCRuler::KeyEnded()
{
    // Reading the flag also clears it, so several notices during one key lead to one pass here,
    // and a key without notices costs nothing.
    if (!std::exchange(mDueAfterKey, false))
        return;
    const ReadState now = KeyViewState();
    // The new state is stored at once, as it holds on both ways out: either the ruler is still
    // right for it or Update reads it. The hidden and not reading cases take it back.
    const ReadState shown = std::exchange(mShown, now);
    if (!IsShown()) {
        mShown = {};
        return;
    }
    // A character typed at the caret leaves its paragraph's indents and
    // tabs as they were; only a scroll or a zoom would move the ruler.
    const MQTelaText* text = mKeyView->GetTelaText();
    if (now.caret >= 0 && text->LastTypedCharacter().Carries(shown.stamp, shown.caret, now.stamp, now.caret)
        && GeometryIsCurrent())
        return;
    Update();
    if (!ReadsNow())
        mShown = {};
}

void MCRuler::EndTracking()
{
    // The member is cleared before the call, so anything the release sets off already sees
    // tracking as ended.
    if (mTracked != nullptr)
        std::exchange(mTracked, nullptr)->MouseUp(mLastEvent);
}

bool MCRuler::IsShown() const
{
    // In Qt, isHidden stays false when only a parent is hidden, so such a ruler still counts as
    // shown.
    return !mView.isHidden();
}

MQPoint MCRuler::GetOrigin() const
{
    const MQRulerClient* client = GetClient();
    if (client == nullptr)
        return MQPoint();
    return MQPoint(client->GetPageLeftInView(), 0);
}

MQRect MCRuler::GetRulerRect() const
{
    return MQRect(0, 0, mView.width(), mView.height());
}

// View coordinates: a marker's move repaints its strip, not the scale.
void MCRuler::Invalidate(const MQRect& rect)
{
    mView.update(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

bool MCRuler::Redraw()
{
    mView.update();
    return true;
}

void MCRuler::DrawBackground(MQGraphics&) {}

MQMouseEvent MCRuler::ToRuler(const MQMouseEvent& event) const
{
    MQMouseEvent moved(event);
    // With the page's left edge at x 40, a view point at x 100 becomes 60; y is kept.
    moved.SetPoint(MQPoint(event.GetPoint().x - GetOrigin().x, event.GetPoint().y));
    return moved;
}

void MCRuler::MouseDown(const MQMouseEvent& event)
{
    MQRulerClient* client = GetClient();
    // Without a text there is no scale to place anything by.
    if (client == nullptr || client->IsRulerLocked() || client->GetZoom() <= 0 || mTracked != nullptr)
        return;
    const MQMouseEvent at = ToRuler(event);
    // Left of the page or past its right edge there is nothing to take.
    if (at.GetPoint().x < 0 || at.GetPoint().x > client->GetPageRect().size.width)
        return;
    MQMouseListener* dragger = MQRuler::MouseDown(at);
    if (dragger == nullptr)
        return;
    mTracked = dragger;
    // Stored before the dragger is called, so EndTracking has a point to release at even if no
    // move follows.
    mLastEvent = at;
    dragger->MouseDown(at);
    // The press is followed by a drag to the same point, so the dragger has had one drag before
    // the mouse moves.
    dragger->MouseDragged(at);
}

void MCRuler::MouseDragged(const MQMouseEvent& event)
{
    if (mTracked == nullptr)
        return;
    mLastEvent = ToRuler(event);
    mTracked->MouseDragged(mLastEvent);
}

void MCRuler::MouseUp(const MQMouseEvent& event)
{
    if (mTracked == nullptr)
        return;
    MQMouseListener* tracked = mTracked;
    mTracked = nullptr;
    tracked->MouseUp(ToRuler(event));
}

void MCRuler::MouseExited(const MQMouseEvent& event)
{
    MouseDragged(event);
}
