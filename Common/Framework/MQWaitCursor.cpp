// The busy-cursor guard.
#include "Common/Framework/MQWaitCursor.h"

namespace {
// Nesting is not counted here: two nested guards call the hook with true, true, false, false.
MQWaitCursor::BusyCursorHook sHook = nullptr;
}

MQWaitCursor::MQWaitCursor() : mHook(sHook)
{
    if (mHook)
        mHook(true);
}

MQWaitCursor::~MQWaitCursor()
{
    if (mHook)
        mHook(false);
}

// Guards already alive keep their own copy, so the change reaches only those constructed later.
void MQWaitCursor::SetBusyCursorHook(BusyCursorHook hook) { sHook = hook; }
