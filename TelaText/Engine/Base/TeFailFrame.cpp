// The failure-frame chain of the memory globals.
#include "TelaText/Engine/Base/TeFailFrame.h"

#include "TelaText/Engine/Base/TeMemGlobals.h"

// Failure frames form a chain through the memory globals: construction pushes, and a raise, a pop
// or destruction unlinks. A raise records the status and block, takes the top frame off and only
// then throws, so raising again from a handler reaches the next frame out.
TeFailFrame::TeFailFrame(TeMemGlobals& globals) : mGlobals(globals)
{
    mLink = globals.topFrame;
    globals.topFrame = this;
    mLinked = true;
    globals.lastStatus = 0;
    globals.failureDetail = 0;
}

TeFailFrame::~TeFailFrame()
{
    if (!mLinked)
        return;
    // Frames nest with scopes, so this is the top one; the walk only guards
    // against a chain changed through TePopFailFrame.
    TeFailFrame** link = &mGlobals.topFrame;
    // Walking the address of each link lets the head and an inner frame be unlinked by the same
    // assignment.
    while (*link != nullptr && *link != this)
        link = &(*link)->mLink;
    if (*link == this)
        *link = mLink;
    mLinked = false;
}

namespace {

void ReportNoFrame(TeMemGlobals& globals, std::int32_t status, TeMemRef block)
{
    // The fatal hook takes precedence; the debug procedure is called only without one.
    if (globals.fatalHook != nullptr)
        globals.fatalHook(&globals, status, block);
    else if (globals.debugProc != nullptr)
        globals.debugProc(kTeNoFrame, 0);
}

} // namespace

void TeRaise(TeMemGlobals& globals, std::int32_t status, TeMemRef block)
{
    globals.lastStatus = status;
    globals.failingBlock = block;
    if (TeFailFrame* top = globals.topFrame) {
        // Cleared before the throw, so the frame's destructor leaves the chain alone during
        // unwinding.
        top->mLinked = false;
        globals.topFrame = top->mLink;
    } else {
        ReportNoFrame(globals, status, block);
    }
    throw TeFailure(status, block);
}

void TeRaiseAgain(TeMemGlobals& globals, const TeFailure& failure)
{
    TeRaise(globals, failure.Status(), failure.Block());
}

void TeRaiseUnless(TeMemGlobals& globals, std::int32_t expected, std::int32_t code)
{
    if (code != 0 && code != expected)
        TeRaise(globals, code, kTeNoBlock);
}

void TeNoteFailure(TeMemGlobals& globals, std::int32_t status, TeMemRef block, std::int32_t detail)
{
    globals.lastStatus = status;
    // The first block and detail noted are kept, while the status is overwritten by the latest.
    if (globals.failingBlock == kTeNoBlock)
        globals.failingBlock = block;
    if (globals.failureDetail == 0)
        globals.failureDetail = detail;
}

void TePopFailFrame(TeMemGlobals& globals)
{
    if (TeFailFrame* top = globals.topFrame) {
        top->mLinked = false;
        globals.topFrame = top->mLink;
    } else {
        ReportNoFrame(globals, globals.lastStatus, globals.failingBlock);
    }
}

std::int32_t TeMapFileError(std::int32_t code)
{
    switch (code) {
    case 0:
        return 0;
    case -61:
    case -54:
        return kTePermission;
    case -45:
    case -44:
    case -39:
    case -38:
    case -36:
        return code;
    case -40:
        return kTeEndOfFile;
    case -34:
    case -33:
        return kTeDiskFull;
    default:
        // Unlisted codes, positive ones included, become a general I/O error, so the answer is 0
        // or a TeStatus value.
        return kTeIOError;
    }
}
