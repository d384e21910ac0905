// Stand-ins for line building, selection, position caches and drawing.
#include "TelaText/Engine/TeDeferred.h"

#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <cstring>

void TeInvalidateText(TeMemRef record, std::int32_t start, std::int32_t end)
{
    TeDocRecord& r = TeRecordOf(record);
    r.attributes |= kTeAttrChanged;
    const std::int32_t first = TeFindTextBlock(record, start, false, false);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    auto* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    const std::int32_t firstStart = blocks[first].start;
    for (std::int32_t i = first; i < count; ++i) {
        blocks[i].flags = static_cast<std::uint16_t>(kTeBlockTextChanged | (blocks[i].flags & 0x0180));
        if (blocks[i].end >= end)
            break;
    }
    const std::int32_t entries = TeBlockCount(r.selection_list);
    auto* points = static_cast<std::uint8_t*>(TeGetBlockData(r.selection_list, 0, false));
    for (std::int32_t i = 0; i < entries; ++i) {
        std::uint8_t* point = points + i * kTeSelectPointBytes;
        std::int32_t offset;
        std::memcpy(&offset, point, 4);
        if (offset < firstStart)
            continue;
        std::uint16_t flags;
        std::memcpy(&flags, point + 22, 2);
        flags |= 1;
        std::memcpy(point + 22, &flags, 2);
        if (r.selection_count == 0) {
            // A caret forgets its remembered horizontal positions.
            std::memset(point + 28, 0, 8);
        }
    }
}

void TeInvalidateAllText(TeMemRef record)
{
    TeInvalidateText(record, 0, TeRecordOf(record).text_size);
}

std::int32_t TeLayoutRange(TeMemRef record, TeDevice* device, std::int32_t first, std::int32_t last,
                           TeMemRef clip, const TePoint* offset, std::int16_t drawMode, std::int16_t showAfter)
{
    (void)device;
    (void)first;
    (void)last;
    (void)clip;
    (void)offset;
    (void)drawMode;
    (void)showAfter;
    return TeRecordOf(record).text_size;
}

void TeDrawCursor(TeMemRef record, std::int16_t verb)
{
    (void)record;
    (void)verb;
}

void TeDropPositionCaches(TeMemRef record)
{
    (void)record;
}

void TeRebuildBlockLines(TeMemRef record, std::int32_t blockIndex, bool onlyThis)
{
    (void)record;
    (void)blockIndex;
    (void)onlyThis;
}

void TeRebuildAllLines(TeMemRef record)
{
    (void)record;
}

void TeKeepSelectionOffHiddenText(TeMemRef record)
{
    (void)record;
}
