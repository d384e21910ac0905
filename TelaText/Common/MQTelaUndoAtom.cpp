// One engine undo block of a text, with the place its typing has reached.
#include "TelaText/Common/MQTelaUndoAtom.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Edit/TeUndo.h"

#include <algorithm>
#include <cctype>
#include <string>

// Each atom keeps one engine undo block, prepared for a change, and performs it later to get the
// inverse. The kind constructor prepares a finished block at once, while typing goes through
// AddKey, which hands the current block back to TePrepareUndo so that successive keys share it.
// Beside the block, mTypingPoint follows the offset typing has reached; CanExtendWith and
// IsTypingAt compare it or the block's end with the caret before more keys are added. UndoAtom
// wraps the inverse block in a new atom, and each atom disposes of its own block.
MQTelaUndoAtom::MQTelaUndoAtom(std::int32_t kind, std::int32_t value1, std::int32_t value2, MQTelaText* text)
    : mText(text)
{
    const TeMemRef record = text->GetEngineRef();
    switch (kind) {
    case kMQChangePaste:
        mBlock = TePrepareUndo(record, kTeUndoPaste, nullptr, static_cast<TeMemRef>(value1));
        break;
    case kMQChangeStyle:
        if (value1 >= 0) {
            // An end below the start collapses to an empty range: start 5 with end -1 becomes {5,
            // 5}.
            const TeSelectPair range{value1, std::max(value1, value2)};
            mBlock = TePrepareUndo(record, 6, &range);
        } else {
            mBlock = TePrepareUndo(record, 6, nullptr);
        }
        break;
    case kMQChangeDeletion:
        if (value1 == -1) {
            mBlock = TePrepareUndo(record, kTeUndoDeleteRange, nullptr);
        } else {
            const TeSelectPair pair{value1, value2};
            mBlock = TePrepareUndo(record, kTeUndoDeleteRange, &pair);
        }
        break;
    case kMQChangeInsertion:
        if (value2 == -1) {
            mBlock = TePrepareUndo(record, kTeUndoInsert, &value1);
        } else {
            // The change is recorded as length, offset, but the engine takes the offset first:
            // length 4 at offset 10 is passed as {10, 4}.
            const std::int32_t at[2] = {value2, value1};
            mBlock = TePrepareUndo(record, kTeUndoInsertAt, at);
        }
        break;
    case kMQChangeTwoInserted:
        mBlock = TePrepareUndo(record, kTeUndoInsertTwo, &value2);
        break;
    // mBlock stays kTeNoBlock, which HasBlock reports as false.
    default:
        break;
    }
}

MQTelaUndoAtom::MQTelaUndoAtom(const MQTelaTyping& typing, MQTelaText* text) : mText(text)
{
    if (typing.key) {
        AddKey(*typing.key);
    } else if (typing.text && typing.text->length() > 0) {
        // The first character sets up the block and the typing point, and the rest are only
        // counted: "abc" typed at 10 adds 'a', then extends by 2, leaving the point at 13.
        AddKey(MQKey(static_cast<unsigned char>((*typing.text)[0]), 0));
        if (typing.text->length() > 1)
            ExtendTyping(static_cast<std::int32_t>(typing.text->length()) - 1);
    }
}

// Takes ownership of the block, which the destructor disposes of.
MQTelaUndoAtom::MQTelaUndoAtom(TeMemRef block, MQTelaText* text) : mText(text), mBlock(block) {}

MQTelaUndoAtom::~MQTelaUndoAtom()
{
    if (mBlock != kTeNoBlock)
        TeDisposeUndo(mBlock);
}

std::unique_ptr<MQTelaUndoAtom> MQTelaUndoAtom::UndoAtom()
{
    if (mBlock == kTeNoBlock)
        return nullptr;
    const TeUndoResult result = TePerformUndo(mText->GetEngineRef(), mBlock, true, 0);
    // Sent before the status is looked at, so a failed undo is announced too.
    mText->NotifyTextChanged(kMQTextContentChanged, 0);
    if (result.status != 0) {
        // No atom has taken this block yet, so it must be released before the throw.
        if (result.inverse != kTeNoBlock)
            TeDisposeUndo(result.inverse);
        throw MQException("The change could not be undone (engine status " + std::to_string(result.status) + ").",
                          result.status);
    }
    if (result.inverse == kTeNoBlock)
        return nullptr;
    return std::make_unique<MQTelaUndoAtom>(result.inverse, mText);
}

void MQTelaUndoAtom::AddKey(const MQKey& key)
{
    // Asked only while the point is unset; later keys move it by arithmetic.
    if (mTypingPoint == -1)
        mTypingPoint = mText->ResolveRange(MQSelectionRangeSpec()).start;
    const TeMemRef record = mText->GetEngineRef();
    std::int16_t verb = kTeUndoTyping;
    std::int32_t step = 1;
    if (key.GetCode() == MQKey::kDelete) {
        verb = kTeUndoBackspace;
        step = -1;
    } else if (key.GetCode() == MQKey::kFwdDelete) {
        // Forward delete leaves the caret in place, so the typing point does not move.
        mBlock = TePrepareUndo(record, kTeUndoForwardDelete, nullptr, mBlock);
        return;
    } else {
        const unsigned char ch = key.GetCharacter();
        // Control characters other than white space change nothing to record.
        if (!(std::isprint(ch) || ch >= 128 || std::isspace(ch)))
            return;
    }
    mBlock = TePrepareUndo(record, verb, nullptr, mBlock);
    mTypingPoint += step;
}

void MQTelaUndoAtom::ExtendTyping(std::int32_t count)
{
    if (mBlock != kTeNoBlock) {
        TeBlockLock lock(mBlock);
        TeUndoBlock* block = lock.As<TeUndoBlock>();
        // The block grows only if it ends where typing stands: with both at 11, a count of 2 moves
        // both to 13.
        if (block->end == mTypingPoint) {
            block->end += count;
            if (block->ranges != kTeNoBlock && TeBlockCount(block->ranges) > 0)
                TeBlockPtr<TeSelectPair>(block->ranges)->end += count;
        }
    }
    mTypingPoint += count;
}

bool MQTelaUndoAtom::IsTypingAt(std::int32_t offset) const
{
    if (mBlock == kTeNoBlock)
        return false;
    if (offset == -1)
        offset = mText->ResolveRange(MQSelectionRangeSpec()).start;
    const std::int16_t verb = TeGetUndoVerb(mBlock);
    // The verb may be negative, so only its magnitude is compared.
    return (verb < 0 ? -verb : verb) == kTeUndoTyping && offset == mTypingPoint;
}

bool MQTelaUndoAtom::CanExtendWith(const MQKey& key) const
{
    const bool backspace = key.GetCode() == MQKey::kDelete;
    if (!backspace && key.GetCode() != MQKey::kFwdDelete)
        return IsTypingAt(-1);
    // The same delete key again where the last one left a caret deletes
    // on in the same block, as the engine continues it: undone, the caret
    // goes back to where it stood before the first key.
    if (mBlock == kTeNoBlock)
        return false;
    const MQRange selection = mText->ResolveRange(MQSelectionRangeSpec());
    TeBlockLock lock(mBlock);
    const TeUndoBlock* block = lock.As<TeUndoBlock>();
    // A backspace after a forward delete, or the reverse, fails the kind test and is not joined.
    return selection.start == selection.end && block->verb == block->kind
           && block->kind == (backspace ? kTeUndoBackspace : kTeUndoForwardDelete) && block->end == selection.start;
}
