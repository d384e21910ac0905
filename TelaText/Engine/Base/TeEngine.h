// The text engine's shared vocabulary: handles, procedure ids, status codes,
// draw modes and the conventions every engine file follows.
//
// Design note
// -----------
// The engine is a procedural library over its own memory manager. Its
// records are plain byte layouts kept inside engine memory blocks and are
// compared, copied and masked word by word, so nothing that lives in a
// record may be a C++ pointer or an object with a destructor:
//
// - Handles. A `TeMemRef` is a 32-bit id into the process-wide cell table
//   (TeCellTable); 0 is none. Procedures stored in records (hooks, style and
//   paragraph procedures, file and item procedures) are 32-bit `TeProcId`s
//   into the procedure table (TeProcTable), and the globals a block or a
//   record belongs to are 32-bit ids as well. Registering the same function
//   twice gives the same id, so equal records stay equal word for word.
// - Layouts. Records addressed by byte position or stored field by field
//   (the style, paragraph and font records, the document information block,
//   text blocks, line records, block headers) are fixed-width structs whose
//   sizes and offsets are checked with static asserts. Every field is at
//   most 4-byte aligned, so elements of any size can follow one another in a
//   block without misaligned access.
// - Failures. An engine failure is a `TeFailure` exception carrying the
//   numeric code and the failing block. `TeRaise` stores both in the memory
//   globals, unlinks the innermost `TeFailFrame` and throws. A frame is a
//   scope object: it links itself on construction and unlinks itself on
//   destruction (unless a raise already did). "Undo and raise again with the
//   same code" is a catch that undoes and calls `TeRaiseAgain`, which goes
//   through `TeRaise` so that the next frame out is resumed exactly as a
//   fresh raise would resume it (`TeUndoOnFailure` packages the pattern).
//   Only the owner of a frame raises again; code without a frame of its own
//   cleans up and rethrows the failure as it is.
//   Entry points that report a code (record creation, globals
//   initialisation, later reading and writing documents, copying and undo)
//   catch `TeFailure` and return its code. A raise with no frame at all
//   calls the fatal hook (or, without one, the debug procedure with 522,
//   whose default aborts) and then still throws, so the caller never goes on
//   as if the operation had worked. Cleanup is exception-neutral: when a
//   hook or callback throws something else (an MQException of the text
//   objects), blocks are still released and the exception passes on
//   unchanged.
// - Programming errors (a stale handle, a lock count going below zero, an
//   index outside a block) throw `TeAssertion`, which no engine handler
//   catches.
// - Locks. `TeBlockLock` locks a block for a scope. Lock counts never go
//   below zero; owner-wide unlocking is kept for the recovery paths that
//   have no guard. A lock does not pin the data: a pointer into a block is
//   good until that block grows, so code that adds to a table (a style, a
//   run) fetches its pointers again afterwards.
// - Growth. Hook and procedure slots whose defaults belong to layers not
//   built yet hold the universal ids that answer 0 until those layers
//   install theirs.
// - Platform. Heap cells, devices, the machine part of the globals and the
//   platform's default procedures come from a `TePlatform`. The core ships a
//   null platform (no drawing, fixed metrics); the desktop side installs its
//   own. Time comes from an injectable monotonic clock (TeClock).
// - The purge and scratch-file machinery is kept with its interfaces and
//   arithmetic, but the application installs neither, so it is written for
//   clarity, not speed.
// - Everything runs on the main thread; the tables, the frame chain and the
//   globals are process-wide and unlocked.
#pragma once

#include <cstdint>

// Handle on an engine memory block; 0 is none.
using TeMemRef = std::uint32_t;
// Id of a procedure registered in the procedure table; 0 is an empty slot.
using TeProcId = std::uint32_t;

constexpr TeMemRef kTeNoBlock = 0;

// Engine status codes. Failures unwind to the innermost failure frame
// carrying one of these; 0 is success.
enum TeStatus : std::int32_t {
    kTeOK = 0,
    kTeMemoryFull = -108,
    kTeEndOfFile = -39,
    kTeIOError = -36,
    kTeDiskFull = -34,
    kTeFileNotOpen = -38,
    kTeWriteProtected = -44,
    kTeFileLocked = -45,
    kTePermission = -54,
    kTePurgeShort = 257,
    kTeNoScratchFile = 258,
    kTeNoFrame = 522,
    kTeCountedTooLong = 523,
    kTeNoItemHandler = 768,
    kTeNotADocument = 769,
    kTeReadEndedEarly = 1023,
    kTeDefaultsDiffer = 1027,
    kTeItemByCaller = 1028,
};

// Draw modes taken by every engine call that draws.
enum TeDrawMode : std::int16_t {
    kTeDrawNone = 0,
    kTeDrawPreferred = 1,  // the platform's preferred mode; taken as 5 by callers that draw a change
    kTeDrawOver = 2,       // text over the background, gaps erased
    kTeDrawTextOnly = 3,   // no erasing
    kTeDrawTextOnly4 = 4,
    kTeDrawEraseLines = 5, // each line erased with the record colour, then drawn as 3
    kTeDrawLinesOnly = 6,  // as 5 without erasing gaps
    kTeDrawLinesOnly7 = 7,
    kTeDrawBracketed = 8,  // 8 to 10: as 2, inside the drawing-bracket hook
    kTeDrawBracketed9 = 9,
    kTeDrawBracketed10 = 10,
    kTeDrawPagesOnly = static_cast<std::int16_t>(0xFFE0),
};

// The mode a caller that draws a change uses for the preferred mode 1.
constexpr std::int16_t TeResolveDrawMode(std::int16_t mode, std::int16_t preferred = kTeDrawEraseLines)
{
    return mode == kTeDrawPreferred ? preferred : mode;
}

// Offsets are 32-bit byte counts from the start of the text; -1 means the
// start of the selection, other out-of-range values are pinned.
constexpr std::int32_t kTeSelectionStart = -1;

// Four 16-bit colour components as the engine stores them.
struct TeColor {
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
    std::uint16_t extra;
};
static_assert(sizeof(TeColor) == 8);
