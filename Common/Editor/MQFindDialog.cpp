/*
 * Connects the Find and Go To commands to the one find window and lets finders drive a text
 * display. The window is reached through a single static pointer, which SetShared fills and the
 * window's destructor clears; it does not own the window. MQFindCommand needs no window: it wraps
 * its display in an MQTextFinderDisplay for one call, and that adapter forwards the finder's
 * requests to the display.
 */
#include "Common/Editor/MQFindDialog.h"

#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"

namespace {

// Returns the pointer by reference, so reading and registering use the same slot.
MQFindDialog*& SharedSlot()
{
    static MQFindDialog* shared = nullptr;
    return shared;
}

} // namespace

MQFindDialog::~MQFindDialog()
{
    // Only the registered window clears the slot; an older one destroyed after its successor was
    // registered leaves the successor in place.
    if (SharedSlot() == this)
        SharedSlot() = nullptr;
}

MQFindDialog* MQFindDialog::GetShared() { return SharedSlot(); }

void MQFindDialog::SetShared(MQFindDialog* dialog) { SharedSlot() = dialog; }

bool MQFindReplaceCommand::Execute()
{
    int type = 0;
    const char* event = nullptr;
    if (mCommand == MQCommandIDs::kFind) {
        type = MQFindDialog::kShowFind;
        event = "Find";
    } else if (mCommand == MQCommandIDs::kGoTo) {
        type = MQFindDialog::kShowGoTo;
        event = "Go To";
    } else {
        return false;
    }
    SendUsageEvent(MQString(event));
    // With no window registered nothing opens, yet the usage event has gone out and the command
    // still reports success.
    if (MQFindDialog* dialog = MQFindDialog::GetShared())
        dialog->Show(type);
    return true;
}

bool MQFindReplaceCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(true);
    return true;
}

MQFindCommand::MQFindCommand(MQTextDisplay& display, int direction, std::unique_ptr<MQFinder> finder)
    : mDisplay(display), mDirection(direction), mFinder(std::move(finder))
{
}

bool MQFindCommand::Execute()
{
    MQTextFinderDisplay finderDisplay(mDisplay);
    // Any direction but 1 passes false.
    mFinder->GoToNextItem(mDirection == 1, &finderDisplay);
    return true;
}

bool MQFindCommand::Update(const MQCommandUIObject& item)
{
    // The cast gives null for a null interface too, so a display without text also disables the
    // command.
    item.SetEnabled(dynamic_cast<MQSPText*>(mDisplay.GetTextInterface()) != nullptr);
    return true;
}

MQTextInterface* MQTextFinderDisplay::GetTextInterface() const { return mDisplay.GetTextInterface(); }

void MQTextFinderDisplay::SetSelection(const MQRangeSpec& range, bool redraw) { mDisplay.SetSelection(range, redraw); }

void MQTextFinderDisplay::ScrollToRange(int mode, const MQRangeSpec& range) { mDisplay.ScrollToRange(mode, range); }

void MQTextFinderDisplay::Activate() { mDisplay.Activate(); }
