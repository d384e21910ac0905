/*
 * Looks up the installed manager on each call, so callers of the static query need no null check
 * of their own.
 */
#include "Common/Editor/MQDisplayMgr.h"

MQDisplayMgr::MQDisplayMgr() = default;

MQDisplayMgr::~MQDisplayMgr() = default;

MQTextDisplay* MQDisplayMgr::ActiveTextDisplay()
{
    const MQDisplayMgr* displays = GetInstance();
    return displays != nullptr ? displays->GetActiveTextDisplay() : nullptr;
}
