// Text block records: a new block and the lookup of the block holding an
// offset.
#include "TelaText/Engine/TeTextBlock.h"

#include "TelaText/Engine/TeDeferred.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeHookSet.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TeProcSignatures.h"
#include "TelaText/Engine/TeProcTable.h"

void TeInitTextBlock(TeMemRef record, std::int32_t offset, TeMemRef text, TeTextBlock& block, bool noText)
{
    TeMemGlobals& memory = TeGlobalsOf(record);
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    TeTextBlock fresh{};
    fresh.start = offset;
    fresh.end = offset;
    fresh.text_form = 1;
    fresh.flags = kTeBlockTextChanged;
    TeMemRef made = kTeNoBlock;
    if (text != kTeNoBlock) {
        fresh.text = text;
        // The element count of the text is its length in bytes: offset 100 with 40 bytes gives
        // start 100 and end 140.
        fresh.end += TeBlockCount(text);
        TeSetPurgePriority(text, 32, false);
    } else if (!noText) {
        // Only a block created here is kept in made, so the failure path below disposes of that
        // one and leaves the caller's text alone.
        made = TeNewBlock(memory, 1, 0, 32, false);
        TeSetPurgePriority(made, 32, false);
        fresh.text = made;
    }
    try {
        fresh.lines = TeNewBlock(memory, sizeof(TeLineRecord), 2, 4, true);
    } catch (...) {
        TeDisposeBlockIfAny(made);
        throw;
    }
    TeSetPurgePriority(fresh.lines, 64, false);
    auto* lines = TeBlockPtr<TeLineRecord>(fresh.lines);
    lines[0].flags = kTeLineEnd | kTeLineFirst;
    lines[1].flags = kTeLineTerminator;
    // Assigned last, so a failed allocation leaves the caller's block as it was.
    block = fresh;
}

std::int32_t TeFindTextBlock(TeMemRef record, std::int32_t offset, bool rebuild, bool load)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    const auto* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    std::int32_t index = count - 1;
    for (std::int32_t i = 0; i < count; ++i) {
        // An end is exclusive. With ends 11 and 23, offset 10 gives index 0 and offset 11 gives 1;
        // offset 23 matches none and keeps the last index.
        if (blocks[i].end > offset) {
            index = i;
            break;
        }
    }
    // Loading comes before the rebuild, so the line rebuild finds the text already brought in.
    if (load)
        TeCallProc<TeLoadTextHook>(r.hooks.slots[kTeHookLoadText], record,
                                   TeBlockPtr<TeTextBlock>(r.text_blocks, index));
    if (rebuild)
        TeRebuildBlockLines(record, index, load);
    return index;
}

void TeLineBounds(const TeLineRecord* first, TeRect& out)
{
    out = TeRect{};
    for (const TeLineRecord* piece = first;; ++piece) {
        TeUnionRect(out, piece->bounds, out);
        // The terminator's 0xFFFF contains this bit too, so the walk also stops there.
        if ((piece->flags & kTeLineEnd) != 0)
            break;
    }
}
