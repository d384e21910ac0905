// Stand-ins for line building, selection, position caches and drawing.
#include "TelaText/Engine/TeDeferred.h"

#include "TelaText/Engine/TeAppendBatch.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeFormatRuns.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeHookSet.h"
#include "TelaText/Engine/TeLinkRecord.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TePositions.h"
#include "TelaText/Engine/TeProcSignatures.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeRecordPool.h"
#include "TelaText/Engine/TeRun.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeShape.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <algorithm>
#include <vector>

static_assert(sizeof(TeSelectPoint) == kTeSelectPointBytes);

void TeInvalidateText(TeMemRef record, std::int32_t start, std::int32_t end)
{
    TeDocRecord& r = TeRecordOf(record);
    r.attributes |= kTeAttrChanged;
    const std::int32_t first = TeFindTextBlock(record, start, false, false);
    const std::int32_t count = TeBlockCount(r.text_blocks);
    auto* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    const std::int32_t firstStart = blocks[first].start;
    std::int32_t lastEnd = firstStart;
    for (std::int32_t i = first; i < count; ++i) {
        blocks[i].flags = static_cast<std::uint16_t>(kTeBlockTextChanged | (blocks[i].flags & 0x0180));
        lastEnd = blocks[i].end;
        if (blocks[i].end >= end)
            break;
    }
    TeDropPositionsInRange(record, firstStart, lastEnd);
    const std::int32_t entries = TeBlockCount(r.selection_list);
    auto* points = TeBlockPtr<TeSelectPoint>(r.selection_list);
    for (std::int32_t i = 0; i < entries; ++i) {
        TeSelectPoint& point = points[i];
        if (point.offset < firstStart)
            continue;
        point.flags |= kTeSelectLocate;
        if (r.selection_count == 0) {
            // A caret forgets its remembered horizontal positions.
            point.horizontal = 0;
            point.remembered_horizontal = 0;
        }
    }
}

void TeInvalidateAllText(TeMemRef record)
{
    TeInvalidateText(record, 0, TeRecordOf(record).text_size);
}

void TeKeepSelectionOffHiddenText(TeMemRef record)
{
    (void)record;
}

std::int16_t TePageOfPoint(TeMemRef record, const TePoint& point, TePoint* pageOffset, std::int32_t* horizontalStep,
                           std::int32_t* verticalStep, std::int32_t* limit, bool relative)
{
    const TeDocRecord& r = TeRecordOf(record);
    TeRect page = TeGetShapeBounds(r.page_area);
    if (relative)
        TeOffsetRect(page, -r.scroll_position.h, -r.scroll_position.v);
    std::int32_t index = 0;
    TePoint offset{0, 0};
    std::int32_t hStep = 0;
    std::int32_t vStep = 0;
    std::int32_t bottom = 0;
    if ((r.doc_info.flags & kTeInfoRepeatVertical) != 0) {
        vStep = std::max(page.bottom - page.top + r.doc_info.page_gap_v, 1);
        bottom = r.doc_extent.bottom + r.doc_info.page_gap_v + r.doc_info.extra_extent - 1;
        index = (std::min(point.v, bottom) - page.top) / vStep;
        index = std::max(index, 0);
        offset.v = index * vStep;
    } else {
        hStep = std::max(page.right - page.left + r.doc_info.page_gap_h, 1);
        index = std::max((point.h - page.left) / hStep, 0);
        offset.h = index * hStep;
    }
    if (pageOffset != nullptr)
        *pageOffset = offset;
    if (horizontalStep != nullptr)
        *horizontalStep = hStep;
    if (verticalStep != nullptr)
        *verticalStep = vStep;
    if (limit != nullptr)
        *limit = bottom;
    return static_cast<std::int16_t>(index);
}

TeMemRef TeMakeSelectList(TeMemRef record, const TeSelectPair* pair, bool expand, bool trim)
{
    (void)trim;
    const TeDocRecord& r = TeRecordOf(record);
    const bool caret = r.selection_count == 0;
    if (caret && !expand && (pair == nullptr || pair->start == pair->end))
        return kTeNoBlock;
    std::vector<TeSelectPair> pairs;
    if (pair != nullptr) {
        TeSelectPair p{TePinOffset(record, pair->start), TePinOffset(record, pair->end)};
        TeSortPair(p.start, p.end);
        pairs.push_back(p);
    } else if (caret) {
        const std::int32_t at = TeBlockPtr<TeSelectPoint>(r.selection_list)->offset;
        pairs.push_back(TeSelectPair{at, at});
    } else {
        const auto* points = TeBlockPtr<TeSelectPoint>(r.selection_list);
        for (std::int32_t i = 0; i < r.selection_count; ++i) {
            TeSelectPair p{points[2 * i].offset, points[2 * i + 1].offset};
            TeSortPair(p.start, p.end);
            pairs.push_back(p);
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TeSelectPair& a, const TeSelectPair& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (pairs[i].start < pairs[i - 1].end)
            pairs[i].start = pairs[i - 1].end;
        if (pairs[i].start > pairs[i].end)
            pairs[i].start = pairs[i].end;
    }
    TeMemGlobals& memory = TeGlobalsOf(record);
    return TeNewBlockFromBytes(memory, pairs.data(), sizeof(TeSelectPair), static_cast<std::int32_t>(pairs.size()));
}

void TeLocateSelectPoint(TeMemRef record, TeSelectPoint& point)
{
    point.offset = TePinOffset(record, point.offset);
    const std::int32_t b = TeFindTextBlock(record, point.offset, true, true);
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    const std::int32_t at = point.offset - block.start;
    const std::int32_t lines = TeBlockCount(block.lines);
    const auto* line = TeBlockPtr<TeLineRecord>(block.lines);
    std::int32_t index = 0;
    for (std::int32_t l = 0; l < lines && line[l].flags != kTeLineTerminator; ++l) {
        if (line[l].offset <= at)
            index = l;
    }
    point.line_index = static_cast<std::uint16_t>(index);
    point.line_start = block.start + line[index].offset;
    point.flags = static_cast<std::uint16_t>(point.flags & ~(kTeSelectLocate | kTeSelectLineEndSide));
    std::int32_t horizontal = 0;
    if (block.end > block.start) {
        TeMemRef positions = kTeNoBlock;
        const std::int32_t* pos = TeGetBlockPositions(record, block, positions, nullptr);
        horizontal = pos[at] - pos[line[index].offset];
        TeReleasePositions(record, positions);
    }
    point.horizontal = horizontal;
    point.remembered_horizontal = horizontal;
}

void TeViewToEnginePoint(TeMemRef record, const TePoint& view, const TePoint* extra, TePoint& out)
{
    const TeDocRecord& r = TeRecordOf(record);
    out = view;
    if (r.device.display_scale.scale != 0) {
        TeScale inverse = r.device.display_scale;
        inverse.scale = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(inverse.scale));
        TeScalePoint(inverse, nullptr, out);
    }
    out.v += r.scroll_position.v - r.device.origin.v;
    out.h += r.scroll_position.h - r.device.origin.h;
    if (extra != nullptr) {
        out.v += extra->v;
        out.h += extra->h;
    }
}

bool TePointInPage(TeMemRef record, const TePoint& view, const TePoint* extra)
{
    TePoint engine{};
    TeViewToEnginePoint(record, view, extra, engine);
    const TeDocRecord& r = TeRecordOf(record);
    TePoint offset{};
    if ((r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0)
        TePageIndexAt(record, engine, nullptr, offset);
    return TePointInShape(r.page_area, engine, &offset, nullptr, nullptr) != 0;
}

std::int16_t TeInsertText(TeMemRef record, const std::uint8_t* text, std::int32_t length, std::int32_t offset,
                          std::int16_t kind, std::int16_t modifiers, std::int16_t drawMode)
{
    (void)kind;
    (void)modifiers;
    if (length <= 0)
        return 0;
    TeDocRecord& r = TeRecordOf(record);
    std::int32_t at = offset == kTeSelectionStart ? TeCaretOffset(record) : TePinOffset(record, offset);
    if (offset == kTeSelectionStart && r.selection_count != 0) {
        const std::vector<TeSelectPair> ranges = TeListRanges(record, nullptr, false, false);
        if (!ranges.empty())
            at = ranges.front().start;
    }
    ++r.change_counter;
    const std::int32_t split = TeGlobalsOfRecord(record).machine.split_size;
    for (std::int32_t done = 0; done < length;) {
        const std::int32_t n = std::min(split, length - done);
        TeBeginAppend(record, at);
        TeAppendText(record, text + done, n, nullptr, nullptr, nullptr, kTeDrawNone);
        TeEndAppend(record, false, kTeDrawNone);
        TeDocRecord& now = TeRecordOf(record);
        now.bytes_since_balance += n;
        if (now.bytes_since_balance > 256 && (now.scroll_flags & kTeScrollKeepRecords) == 0)
            TeBalanceBlocks(record);
        TeCallProc<TeTextChangedHook>(TeRecordOf(record).hooks.slots[kTeHookTextChanged], record, at, n);
        at += n;
        done += n;
    }
    TeInvalidateText(record, at - length, at);
    if (drawMode == kTeDrawNone)
        return 0;
    TeLayoutRange(record, nullptr, at - length, at, kTeNoBlock, nullptr, TeResolveDrawMode(drawMode), 0);
    return 1;
}

namespace {

// Runs after deleting a..b: the run in force at b takes over at a.
void CollapseRuns(TeMemRef record, TeMemRef runs, bool paragraphs, std::int32_t a, std::int32_t b)
{
    const std::int32_t n = TeBlockCount(runs);
    std::vector<TeRunEntry> kept;
    const TeRunEntry* last = nullptr;
    const TeRunEntry* entries = TeBlockPtr<TeRunEntry>(runs);
    for (std::int32_t i = 0; i < n - 1; ++i) {
        TeRunEntry run = entries[i];
        if (run.start < a) {
            kept.push_back(run);
        } else if (run.start <= b) {
            if (last != nullptr)
                TeCountUse(record, paragraphs, last->index, -1);
            last = entries + i;
        } else {
            if (last != nullptr) {
                kept.push_back(TeRunEntry{a, last->index, last->run_flags});
                last = nullptr;
            }
            run.start -= b - a;
            kept.push_back(run);
        }
    }
    if (last != nullptr)
        kept.push_back(TeRunEntry{a, last->index, last->run_flags});
    kept.push_back(TeRunEntry{TeRecordOf(record).text_size + 2, kept.back().index, 0});
    TeSetBlockCount(runs, static_cast<std::int32_t>(kept.size()));
    std::copy(kept.begin(), kept.end(), TeBlockPtr<TeRunEntry>(runs));
}

void DeleteRange(TeMemRef record, std::int32_t a, std::int32_t b)
{
    std::int32_t left = b - a;
    while (left > 0) {
        TeDocRecord& r = TeRecordOf(record);
        const std::int32_t k = TeFindTextBlock(record, a, false, true);
        TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, k);
        const std::int32_t n = std::min(block.end - a, left);
        if (n <= 0)
            break;
        if (block.text != kTeNoBlock)
            TeDeleteFromBlock(block.text, a - block.start, n);
        block.end -= n;
        block.flags = kTeBlockTextChanged;
        block.text_flags |= kTeTextChangedInMemory;
        TeDropBlockPositions(record, block);
        const std::int32_t count = TeBlockCount(r.text_blocks);
        for (std::int32_t i = k + 1; i < count; ++i) {
            TeTextBlock& later = *TeBlockPtr<TeTextBlock>(r.text_blocks, i);
            TeDropBlockPositions(record, later);
            later.start -= n;
            later.end -= n;
            later.flags |= kTeBlockMoved;
        }
        left -= n;
    }
    TeDocRecord& r = TeRecordOf(record);
    r.text_size -= b - a;
    CollapseRuns(record, r.style_runs, false, a, b);
    CollapseRuns(record, TeRecordOf(record).par_runs, true, a, b);
    for (TeMemRef list : {TeRecordOf(record).link_list_a, TeRecordOf(record).link_list_b}) {
        const std::int32_t n = TeBlockCount(list);
        for (std::int32_t i = 0; i < n; ++i) {
            TeLinkRecord& link = *TeBlockPtr<TeLinkRecord>(list, i);
            auto shift = [&](std::int32_t o) { return o <= a ? o : std::max(a, o - (b - a)); };
            link.start = i + 1 == n ? TeRecordOf(record).text_size + 2 : shift(link.start);
            link.end = i + 1 == n ? TeRecordOf(record).text_size + 2 : shift(link.end);
        }
    }
    TeDocRecord& now = TeRecordOf(record);
    const std::int32_t points = TeBlockCount(now.selection_list);
    for (std::int32_t i = 0; i < points; ++i) {
        TeSelectPoint& p = *TeBlockPtr<TeSelectPoint>(now.selection_list, i);
        if (p.offset > a)
            p.offset = std::max(a, p.offset - (b - a));
        p.flags |= kTeSelectLocate;
    }
    TeCallProc<TeTextChangedHook>(now.hooks.slots[kTeHookTextChanged], record, a, a - b);
}

} // namespace

void TeDeleteText(TeMemRef record, const TeSelectPair* range, std::int16_t drawMode)
{
    std::vector<TeSelectPair> ranges = TeListRanges(record, range, false, false);
    if (ranges.empty())
        return;
    // From the last range, so that earlier offsets stay good.
    for (auto p = ranges.rbegin(); p != ranges.rend(); ++p) {
        if (p->end > p->start)
            DeleteRange(record, p->start, p->end);
    }
    TeDocRecord& r = TeRecordOf(record);
    r.selection_count = 0;
    TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(r.selection_list);
    points[0].offset = points[1].offset = ranges.front().start;
    r.attributes |= kTeAttrChangedSinceAsked;
    ++r.change_counter;
    TeApplyState state{record, true, ranges.front().start, ranges.front().start, 1, nullptr};
    TePurgeRecords(record, state);
    if ((TeRecordOf(record).scroll_flags & kTeScrollKeepRecords) == 0)
        TeBalanceBlocks(record);
    TeInvalidateText(record, ranges.front().start, TeRecordOf(record).text_size);
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, TeResolveDrawMode(drawMode), 0);
}
