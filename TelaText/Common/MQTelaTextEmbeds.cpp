// The text object's embedded objects: inserting, finding and the handler
// that answers for them.
#include "TelaText/Common/MQTelaText.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaUndoAtom.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQGraphics.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <algorithm>
#include <utility>

namespace {

// The record an object's style points to, or none.
TeMemRef EmbedOfStyle(const TeStyleRecord& style)
{
    return static_cast<TeMemRef>(style.user_words[kTeEmbedWordRecord]);
}

// The object at an offset, or none. The style table is locked only for the
// look-up: a lock left at every call overflowed its count on long walks.
TeMemRef EmbedAt(TeMemRef record, std::int32_t offset)
{
    // The reference is copied out before the unlock, so the style record is not used once its
    // table is free to move.
    const TeMemRef embed = EmbedOfStyle(*TeGetStyleRecordAt(record, offset));
    TeUnlockBlock(TeRecordOf(record).style_records);
    return embed;
}

} // namespace

void MQTelaText::InsertEmbeddedObject(const MQEmbeddedRef& object, const MQTextPosition& position, bool recordUndo)
{
    MQDrawPrepGuard guard(GetDisplay(), !IsDrawingSuppressed());
    const MQRange selection = SelectionRange();
    // A selection is replaced by the object. It is deleted before the position is resolved, so the
    // offset fits the shortened text.
    if (selection.start != selection.end)
        DeleteRange(MQRangeSpec(selection));
    const std::int32_t at = ResolvePosition(position);
    const TeMemRef data = WriteStreamObjectToBlock(object);
    const TeMemRef embed =
        TeNewEmbedRef(MQTextEngine::Memory(), kTeEmbedClient, TeBlockPtr<std::uint8_t>(data), TeBlockByteSize(data), 0,
                      0x150000, object.GetValue(), false);
    // The stream block is only needed while the object's record is made, and is disposed before
    // the result is tested so that both ways out free it.
    TeDisposeBlock(data);
    if (embed == kTeNoBlock)
        return;
    {
        // The object is measured before it is inserted, so its size is in the record when the
        // engine takes it. Without graphics the record keeps the size it was made with.
        if (const std::unique_ptr<MQGraphics> graphics = EmbedGraphicsFor(GetEngineRef())) {
            const MQDimension size = object.GetSize(*graphics);
            TeEmbedRecord& e = *TeBlockPtr<TeEmbedRecord>(embed);
            e.width = size.width;
            e.height = size.height;
            e.descent = object.GetDescent(*graphics);
        }
    }
    // Recorded before the text changes. The length 2 is the room one object takes in the text.
    if (recordUndo)
        RecordInUndoGroup(kMQChangeInsertion, 2, at);
    TeInsertEmbedRef(GetEngineRef(), embed, at, 0, EmbedDispatcherProc(), object.GetValue2(), DrawArg());
    // What is put in after the object is plain text, not more of it.
    TeRefreshInsertionStyle(GetEngineRef());
}

MQEmbeddedRef MQTelaText::GetEmbeddedRefAt(std::int32_t offset) const
{
    // An offset equal to the text length is already outside, so the style table is not asked about
    // it.
    if (offset < 0 || offset >= GetTextLength())
        return MQEmbeddedRef(kMQEmbedNone, 0, 0);
    const TeMemRef embed = EmbedAt(GetEngineRef(), offset);
    return embed != kTeNoBlock ? MQEmbeddedRef(embed) : MQEmbeddedRef(kMQEmbedNone, 0, 0);
}

// The offset is both input and output: it gives the start of the search and is changed only when
// an object of the wanted kind is found. Otherwise it keeps its value and the result is of kind
// kMQEmbedNone.
MQEmbeddedRef MQTelaText::FindEmbeddedRefInRange(std::int32_t& offset, std::int32_t end, std::int32_t kind) const
{
    end = std::min(end, GetTextLength());
    std::int32_t at = std::max(offset, 0);
    while (at < end) {
        // The call moves the position on to the object it finds.
        const TeMemRef embed = TeNextEmbedBefore(GetEngineRef(), at, end, 0, 0);
        if (embed == kTeNoBlock)
            break;
        MQEmbeddedRef found(embed);
        if (found.GetKind() == kind) {
            offset = at;
            return found;
        }
        // Steps over both bytes of an object of another kind: one found at 10 sends the search on
        // to 12, but never past the end.
        at = std::min(at + 2, end);
    }
    return MQEmbeddedRef(kMQEmbedNone, 0, 0);
}

MQEmbeddedRef MQTelaText::FindEmbeddedRef(int direction, std::int32_t& offset, std::int32_t kind) const
{
    const std::int32_t length = GetTextLength();
    // Direction 0 searches forward from the offset itself, any other value backward from the byte
    // before it.
    if (direction == 0)
        return FindEmbeddedRefInRange(offset, length, kind);
    // Backward: the style runs before the offset, nearest first.
    for (std::int32_t at = std::min(offset, length) - 1; at >= 0; --at) {
        const TeMemRef embed = EmbedAt(GetEngineRef(), at);
        if (embed == kTeNoBlock)
            continue;
        MQEmbeddedRef found(embed);
        if (found.GetKind() == kind) {
            // The object's first byte.
            std::int32_t start = at;
            // Both bytes of an object carry the same record, and the backward walk meets the last
            // one first. An object at 10 and 11 is met at 11 and reported at 10.
            while (start > 0 && EmbedAt(GetEngineRef(), start - 1) == embed)
                --start;
            offset = start;
            return found;
        }
    }
    return MQEmbeddedRef(kMQEmbedNone, 0, 0);
}

// The text takes over the handler, and the one it held before is destroyed. A null pointer leaves
// it without one.
void MQTelaText::SetEmbeddedMsgHandler(std::unique_ptr<MQEmbeddedRefMsgHandler> handler)
{
    mEmbedHandler = std::move(handler);
}
