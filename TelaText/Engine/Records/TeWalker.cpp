// Walks over style runs, paragraph runs and the two link lists.
#include "TelaText/Engine/Records/TeWalker.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"

#include <algorithm>
#include <tuple>

namespace {

// Tolerates blocks that recovery code already unlocked.
void Release(TeMemRef block)
{
    if (block != kTeNoBlock && TeBlockLockCount(block) > 0)
        TeUnlockBlock(block);
}

// The range is half-open: a link from 10 to 20 holds 10 and 19 but not 20, and a link whose start
// equals its end holds nothing.
bool Inside(const TeLinkRecord* link, std::int32_t offset)
{
    return link->start <= offset && offset < link->end;
}

// The first entry whose end lies beyond the offset (the terminator last).
TeLinkRecord* FindLink(TeLinkRecord* base, std::int32_t count, std::int32_t offset)
{
    // The loop stops short of the last entry, which is the fallback. With ends 5 and 12 before the
    // terminator, offset 5 gives the second entry, since an end is exclusive. The entry found may
    // still start after the offset, so callers test it with Inside.
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        if (base[i].end > offset)
            return base + i;
    }
    return base + std::max(count - 1, 0);
}

// Derives what depends on the position: style, paragraph, font and sheet. The runs and both links
// must already stand at w.offset, so it comes last in every move.
void Sync(TeWalker& w)
{
    w.style = w.style_table + w.style_run->index;
    if (w.with_paragraphs) {
        w.paragraph = w.par_table + w.par_run->index;
        // The hook may put another paragraph record in place of the table's. It is asked on every
        // sync, even when the paragraph run has not moved.
        if (w.par_format != nullptr)
            w.paragraph = w.par_format(w.record, w.par_table, w.paragraph, w.par_run->index);
    }
    // The raw index is remembered, not the corrected one, so a style with the same index skips the
    // lookup. With 4 fonts, index 7 uses entry 0 while font_index stays 7.
    if (w.style->font_index != w.font_index) {
        w.font_index = w.style->font_index;
        std::int32_t index = w.font_index < 0 ? 0 : w.font_index;
        if (index >= w.font_count)
            index = 0;
        w.font = w.font_table + index;
    }
    // Later assignments win: a link in list a outranks one in list b, and both outrank the style's
    // own sheet. The flag silences list b alone.
    w.sheet_number = static_cast<std::uint16_t>(w.style->attributes[kTeAttrMergeSheet]);
    if ((w.record_flags & kTeScrollIgnoreSecondLinks) == 0 && Inside(w.link_b, w.offset))
        w.sheet_number = static_cast<std::uint16_t>(w.link_b->current_style);
    if (Inside(w.link_a, w.offset))
        w.sheet_number = static_cast<std::uint16_t>(w.link_a->current_style);
}

// Makes the runs up to the one after index exact; a few more at once, as
// a walk goes on forward.
void Reach(TeMemRef runs, std::int32_t& exact, std::int32_t index)
{
    // Both the run and its successor must be exact, because a run ends where the next one starts.
    // At index 10 an exact count of 12 is enough; with 11 it becomes 44, and stepping forward
    // settles again only at index 43.
    if (index + 2 <= exact)
        return;
    exact = index + 34;
    TeSettleBlockBelow(runs, exact);
}

// Moves the style or paragraph run onto the run holding the offset; true
// when it moved.
bool Follow(TeWalker& w, bool paragraphs)
{
    TeRunEntry*& run = paragraphs ? w.par_run : w.style_run;
    TeRunEntry* const first = paragraphs ? w.par_runs : w.style_runs;
    std::int32_t& exact = paragraphs ? w.par_runs_exact : w.style_runs_exact;
    TeRunEntry* const was = run;
    // The final entry is a terminator, not a run: with a count of 3 the last run is first + 1, and
    // the forward loop cannot step past it.
    TeRunEntry* const last = first + (paragraphs ? w.par_run_count : w.style_run_count) - 2;
    for (;;) {
        const auto index = static_cast<std::int32_t>(run - first);
        // Must come before the comparison below, which reads the next run's start; a start with a
        // pending shift would stop the walk on the wrong run.
        if (index + 2 > exact) {
            const TeDocRecord& r = TeRecordOf(w.record);
            Reach(paragraphs ? r.par_runs : r.style_runs, exact, index);
        }
        if (!(run < last && (run + 1)->start <= w.offset))
            break;
        ++run;
    }
    // Stepping back needs no settling, since the runs below the current one are already exact.
    while (run > first && run->start > w.offset)
        --run;
    return run != was;
}

} // namespace

// Starting and ending share this function so that the two block lists can be kept in step: a block
// locked below needs its release in the branch for a null walker.
void TeStartWalk(TeMemRef record, std::int32_t offset, TeWalker* walker, bool withParagraphs)
{
    TeDocRecord& r = TeRecordOf(record);
    if (walker == nullptr) {
        for (TeMemRef block : {r.style_records, r.font_records, r.style_runs, r.link_list_a, r.link_list_b})
            Release(block);
        if (withParagraphs) {
            Release(r.par_records);
            Release(r.par_runs);
        }
        return;
    }
    TeWalker& w = *walker;
    // Clearing sets both exact counts to 0, so the first Reach settles the runs, and leaves the
    // paragraph pointers null in a walk without paragraphs.
    w = TeWalker{};
    w.record = record;
    w.with_paragraphs = withParagraphs;
    w.style_table = static_cast<TeStyleRecord*>(TeLockBlock(r.style_records));
    w.font_table = static_cast<TeFontRecord*>(TeLockBlock(r.font_records));
    // Run starts may still have a shift pending after this lock, which is why Reach is called
    // before they are relied on.
    w.style_runs = static_cast<TeRunEntry*>(TeLockBlockKeepingAdd(r.style_runs));
    w.link_list_a = static_cast<TeLinkRecord*>(TeLockBlock(r.link_list_a));
    w.link_list_b = static_cast<TeLinkRecord*>(TeLockBlock(r.link_list_b));
    w.style_run_count = TeBlockCount(r.style_runs);
    w.font_count = TeBlockCount(r.font_records);
    w.link_count_a = TeBlockCount(r.link_list_a);
    w.link_count_b = TeBlockCount(r.link_list_b);
    if (withParagraphs) {
        w.par_table = static_cast<TeParInfo*>(TeLockBlock(r.par_records));
        w.par_runs = static_cast<TeRunEntry*>(TeLockBlockKeepingAdd(r.par_runs));
        w.par_run_count = TeBlockCount(r.par_runs);
        const std::int32_t par = TeFindRun(r.par_runs, std::max(offset, 0));
        Reach(r.par_runs, w.par_runs_exact, par);
        w.par_run = w.par_runs + par;
        w.next_par_run = w.par_run + 1;
        w.par_format = TeProcTable::Lookup<TeParFormatHook>(r.hooks.procs[kTeHookParFormat]);
    }
    w.offset = std::max(offset, 0);
    const std::int32_t style = TeFindRun(r.style_runs, w.offset);
    Reach(r.style_runs, w.style_runs_exact, style);
    w.style_run = w.style_runs + style;
    w.next_style_run = w.style_run + 1;
    w.link_a = FindLink(w.link_list_a, w.link_count_a, w.offset);
    w.link_b = FindLink(w.link_list_b, w.link_count_b, w.offset);
    w.font_index = -3;
    // Size and flags are copied once; a change to the record during the walk does not reach the
    // walker.
    w.text_size = r.text_size;
    w.record_flags = r.scroll_flags;
    Sync(w);
}

namespace {

// The links at the walker's new offset, then the walker synced; changed
// tells whether a run moved.
bool FollowLinks(TeWalker& w, bool changed)
{
    // Each tuple carries the address of the walker's own link pointer, so the assignment in the
    // loop updates the walker itself.
    for (auto [link, base, count] : {std::tuple{&w.link_a, w.link_list_a, w.link_count_a},
                                     std::tuple{&w.link_b, w.link_list_b, w.link_count_b}}) {
        if (!Inside(*link, w.offset)) {
            TeLinkRecord* found = FindLink(base, count, w.offset);
            if (found != *link) {
                *link = found;
                changed = true;
            }
        }
        // Reaching a link's start counts as a boundary; the end entry does not.
        if (*link != base + count - 1 && w.offset <= (*link)->start)
            changed = true;
    }
    // The sheet a link gives can change inside a run, so the walker is kept
    // exact after every move.
    Sync(w);
    return changed;
}

// Onto the run holding the offset, ahead of the current one, by search:
// the last run starting at or before it, where stepping on would stop.
bool Seek(TeWalker& w, bool paragraphs)
{
    const TeDocRecord& r = TeRecordOf(w.record);
    const TeMemRef runs = paragraphs ? r.par_runs : r.style_runs;
    TeRunEntry*& run = paragraphs ? w.par_run : w.style_run;
    TeRunEntry* const first = paragraphs ? w.par_runs : w.style_runs;
    const std::int32_t index = TeFindRun(runs, w.offset);
    Reach(runs, paragraphs ? w.par_runs_exact : w.style_runs_exact, index);
    TeRunEntry* const was = run;
    // The maximum keeps this forward only: a search result behind the current run leaves the run
    // where it is.
    run = std::max(run, first + index);
    return run != was;
}

} // namespace

bool TeWalkBy(TeWalker& w, std::int32_t delta)
{
    w.offset = std::max(0, w.offset + delta);
    bool changed = Follow(w, false);
    w.next_style_run = w.style_run + 1;
    if (w.with_paragraphs) {
        // Follow stands first in the expression because || would otherwise skip it once the style
        // run had moved, leaving the paragraph run behind.
        changed = Follow(w, true) || changed;
        w.next_par_run = w.par_run + 1;
    }
    return FollowLinks(w, changed);
}

bool TeWalkFarTo(TeWalker& w, std::int32_t offset)
{
    // Seek never moves back, so a target at or before the current offset is handed to the stepping
    // walk.
    if (offset <= w.offset)
        return TeWalkTo(w, offset);
    w.offset = offset;
    bool changed = Seek(w, false);
    w.next_style_run = w.style_run + 1;
    if (w.with_paragraphs) {
        changed = Seek(w, true) || changed;
        w.next_par_run = w.par_run + 1;
    }
    return FollowLinks(w, changed);
}

bool TeWalkTo(TeWalker& w, std::int32_t offset)
{
    if (offset == w.offset)
        return false;
    // The result is dropped on purpose: true here means that the offset differed, not that a run
    // or link changed.
    TeWalkBy(w, offset - w.offset);
    return true;
}

bool TeWalkNextStyleRun(TeWalker& w)
{
    const std::int32_t next = w.next_style_run->start;
    // Refuses when the next entry is the terminator: with a count of 3 this happens from index 1.
    // A next run starting exactly at the text size is still entered.
    if (w.style_run + 1 >= w.style_runs + w.style_run_count - 1 || next > w.text_size)
        return false;
    TeWalkTo(w, next);
    return true;
}

bool TeWalkNextParRun(TeWalker& w)
{
    if (!w.with_paragraphs)
        return false;
    const std::int32_t next = w.next_par_run->start;
    if (w.par_run + 1 >= w.par_runs + w.par_run_count - 1 || next > w.text_size)
        return false;
    TeWalkTo(w, next);
    return true;
}

bool TeWalkPrevStyleRun(TeWalker& w)
{
    if (w.style_run->start == 0)
        return false;
    // Lands on the last offset of the previous run, not its first: from a run starting at 25 the
    // walker goes to 24.
    TeWalkTo(w, w.style_run->start - 1);
    return true;
}

bool TeWalkPrevParRun(TeWalker& w)
{
    // The flag is tested first because par_run is null in a walk without paragraphs.
    if (!w.with_paragraphs || w.par_run->start == 0)
        return false;
    TeWalkTo(w, w.par_run->start - 1);
    return true;
}

std::int32_t TeWalkStyleRunEnd(const TeWalker& w)
{
    return std::min(w.next_style_run->start, w.text_size);
}

TeWalk::TeWalk(TeMemRef record, std::int32_t offset, bool withParagraphs)
{
    TeStartWalk(record, offset, &mWalker, withParagraphs);
}

TeWalk::~TeWalk()
{
    // Uses the record and flag kept in the walker, so the paragraph blocks are released only if
    // this walk locked them. The offset plays no part in ending a walk.
    TeStartWalk(mWalker.record, 0, nullptr, mWalker.with_paragraphs);
}

std::uint32_t TeWalkerCharInfo(TeWalker& w, const std::uint8_t* text, std::int32_t textOffset, std::int32_t length,
                               std::int32_t index, std::uint32_t mask)
{
    // The walker must move first, since the style it then holds supplies the procedure. With
    // textOffset 100 and index 5 it goes to 105, while the procedure still gets the base and the
    // index separately.
    TeWalkTo(w, textOffset + index);
    return TeCallProc<TeStyleCharInfoProc>(w.style->Proc(kTeStyleCharInfo), w.record, &w, text, textOffset, 0,
                                           length, index, mask);
}

TeStyleRecord* TeSmallCapsCompanion(const TeWalker& walker, const TeStyleRecord& style)
{
    const std::int32_t index = style.small_caps_style;
    // A negative index means no companion. The pointer returned leads into the locked style table,
    // so it is good only while the walk lasts.
    if (index < 0 || walker.style_table == nullptr || walker.record == kTeNoBlock
        || index >= TeBlockCount(TeRecordOf(walker.record).style_records))
        return nullptr;
    return walker.style_table + index;
}
