// Failure frames: scope objects on the memory globals' frame chain, and the
// raise that unwinds to the innermost one.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeFailure.h"

#include <cstdint>

struct TeMemGlobals;

// Stores the status and failing block, unlinks the top frame and throws.
// With no frame the fatal hook (or the debug procedure with 522) is called
// first; it throws all the same.
[[noreturn]] void TeRaise(TeMemGlobals& globals, std::int32_t status, TeMemRef block);
// Unlinks the top frame; with none it reports like a raise without a frame.
void TePopFailFrame(TeMemGlobals& globals);

class TeFailFrame {
public:
    // Links the frame on top and clears the last status and detail.
    explicit TeFailFrame(TeMemGlobals& globals);
    // Unlinks the frame unless a raise already did.
    ~TeFailFrame();
    TeFailFrame(const TeFailFrame&) = delete;
    TeFailFrame& operator=(const TeFailFrame&) = delete;

    bool IsLinked() const { return mLinked; }

private:
    friend void TeRaise(TeMemGlobals&, std::int32_t, TeMemRef);
    friend void TePopFailFrame(TeMemGlobals&);

    TeMemGlobals& mGlobals;
    TeFailFrame* mLink = nullptr;
    bool mLinked = false;
};

// Raises a caught failure again to the next frame out.
[[noreturn]] void TeRaiseAgain(TeMemGlobals& globals, const TeFailure& failure);
// Raises code unless it is 0 or equals expected.
void TeRaiseUnless(TeMemGlobals& globals, std::int32_t expected, std::int32_t code);
// Notes a failure without raising; the block and detail only when none is noted.
void TeNoteFailure(TeMemGlobals& globals, std::int32_t status, TeMemRef block, std::int32_t detail);
std::int32_t TeMapFileError(std::int32_t code);

// Runs body under a frame; on any failure runs undo first, then passes the
// failure on (an engine failure through TeRaiseAgain, anything else as is).
template <class Body, class Undo>
auto TeUndoOnFailure(TeMemGlobals& globals, Body&& body, Undo&& undo) -> decltype(body())
{
    TeFailFrame frame(globals);
    try {
        return body();
    } catch (const TeFailure& failure) {
        undo();
        TeRaiseAgain(globals, failure);
    } catch (...) {
        undo();
        throw;
    }
}
