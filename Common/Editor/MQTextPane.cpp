/*
 * Passes selection, scrolling and drag requests on to the pane's text, scrollable or mouse
 * listener, each looked up anew at the call, so that a missing text or scrollable turns the
 * request into nothing. The timer made in the constructor drives DoPeriodicAction, which blinks
 * the caret while the text is active, until the destructor stops it.
 */
#include "Common/Editor/MQTextPane.h"

#include "Common/Editor/MQKeyHandlerFactory.h"

#include "TelaText/Common/MQScrollable.h"
#include "TelaText/Common/MQTextInterface.h"

#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"

namespace {

constexpr double kBlinksPerSecond = 10.0;

} // namespace

MQTextPane::MQTextPane() : mBlinkTimer(MQPeriodicActionFactory::Get().CreateAtRate(this, kBlinksPerSecond)) {}

// The timer goes first, so that it never fires into a pane half destroyed.
MQTextPane::~MQTextPane()
{
    mBlinkTimer.reset();
}

void MQTextPane::DoPeriodicAction()
{
    MQTextInterface* text = GetTextInterface();
    if (text != nullptr && text->IsActive())
        text->BlinkCaret();
}

void MQTextPane::SetSelection(const MQRangeSpec& range, bool draw)
{
    if (MQTextInterface* text = GetTextInterface())
        text->SetSelectionRange(range, draw ? 1 : 0);
}

void MQTextPane::SetScrollPosition(const MQPoint& position)
{
    if (MQScrollable* scrollable = GetScrollable())
        scrollable->SetScrollValues(position);
}

void MQTextPane::MouseDragged(const MQMouseEvent& event)
{
    GetMouseListener().MouseDragged(event);
}

void MQTextPane::Scroll(int horizontal, int vertical)
{
    if (MQScrollable* scrollable = GetScrollable())
        scrollable->ScrollByUnits(horizontal, vertical);
}

void MQTextPane::KeyDown(MQKeyEvent&) {}

void MQTextPane::ScrollToSelection()
{
    if (MQScrollable* scrollable = GetScrollable())
        scrollable->ScrollSelectionIntoView();
}

void MQTextPane::SetKeyHandlerFactory(std::unique_ptr<MQKeyHandlerFactory> factory)
{
    // The old factory dies here, so a pointer from GetKeyHandlerFactory must not be kept across
    // this call.
    mKeyHandlerFactory = std::move(factory);
}

MQMouseListener& MQTextPane::GetMouseListener() const
{
    // Static because a reference is returned: a plain local would be gone before the caller used
    // it.
    static MQMouseListener nothing;
    return mMouseListener ? *mMouseListener : nothing;
}
