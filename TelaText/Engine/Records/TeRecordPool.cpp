// Record pools of an engine record.
#include "TelaText/Engine/Records/TeRecordPool.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps an engine record's tables of fonts, styles and paragraph formats, in which runs of text
// refer to entries by index. Adding a record first looks for an equal entry and appends only when
// there is none. TeApplyToRuns then puts new indexes into the runs over a range and moves the use
// counts with them. TePurgeRecords comes afterwards: it merges equal runs, deletes entries without
// uses and renumbers what points past them, so an index held elsewhere may not survive it. Table
// growth can move the entries, so pointers into a table are short-lived and indexes are passed
// around instead.
TeStyleRecord* Style(TeMemRef record, std::int32_t index)
{
    return TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, index);
}

// Points into the table, so fetch it again after anything that may add or delete entries.
TeParInfo* Par(TeMemRef record, std::int32_t index)
{
    return TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records, index);
}

// A copy of the font record a style reads (-1 reads entry 0).
TeFontRecord FontOf(TeMemRef record, std::int16_t fontIndex)
{
    const TeMemRef fonts = TeRecordOf(record).font_records;
    std::int32_t index = fontIndex < 0 ? 0 : fontIndex;
    // An index past the table falls back to entry 0 as well, so the font table must hold at least
    // one entry.
    if (index >= TeBlockCount(fonts))
        index = 0;
    return *TeBlockPtr<TeFontRecord>(fonts, index);
}

// The procedure gets a copy of the font, so what it changes there does not reach the font table;
// changes to the style do reach the caller's.
void RunInit(TeMemRef record, TeStyleRecord& style)
{
    TeFontRecord font = FontOf(record, style.font_index);
    TeCallProc<TeStyleInitProc>(style.Proc(kTeStyleInit), record, &style, &font);
}

// Table indexes are 16-bit; a table that would pass them is out of memory.
std::int32_t AppendSlot(TeMemRef table, std::int32_t limit)
{
    // The new entry's index is the old count and must stay below limit. The slot is not filled
    // here; the caller stores the record right after.
    const std::int32_t index = TeBlockCount(table);
    if (index >= limit)
        TeRaise(TeGlobalsOf(table), kTeMemoryFull, table);
    TeSetBlockCount(table, index + 1);
    return index;
}

// Records without the sheet flag are kept with a negative sheet id, so 12 becomes -12 and an id
// already negative stays. Searching and storing both have to apply this, or an equal record would
// not be found again.
template <class Record>
void NegateSheetId(Record& r, std::int32_t& id)
{
    if ((r.pool_flags & kTePoolSheet) == 0 && id > 0)
        id = -id;
}

TeRunEntry* Runs(TeMemRef runs)
{
    return TeBlockPtr<TeRunEntry>(runs);
}

// Does not touch use counts; the caller adds the use for the new run.
TeRunEntry* InsertRun(TeMemRef runs, std::int32_t at, std::int32_t start, std::uint16_t index, std::uint16_t flags)
{
    // The lock count is read before the insertion and put back after it, so locks the callers hold
    // still stand.
    const std::int16_t locks = static_cast<std::int16_t>(TeBlockLockCount(runs));
    auto* run = static_cast<TeRunEntry*>(TeInsertInBlock(runs, at, 1));
    TeHeaderOf(runs)->lockCount = locks;
    run->start = start;
    run->index = index;
    run->run_flags = flags;
    return run;
}

void RemoveRun(TeMemRef record, TeMemRef runs, bool paragraphs, std::int32_t at)
{
    // Has to come before the deletion, while the run still tells which entry it used.
    TeCountUse(record, paragraphs, Runs(runs)[at].index, -1);
    TeDeleteFromBlock(runs, at, 1);
}

// Merges equal neighbours among the runs that meet from..to (every run when
// `to` is negative); runs elsewhere are already normal.
void NormaliseRuns(TeMemRef record, TeMemRef runs, bool paragraphs, std::int32_t from = 0, std::int32_t to = -1)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t textSize = r.text_size;
    // Real runs are entries 0 .. count - 2; the last entry is the terminator.
    // Read through views, so that the starts an edit left to add stay
    // pending unless a run goes (settling walks every run after the edit).
    std::int32_t i = to < 0 ? 1 : std::max(TeFindRun(runs, from), 1);
    for (TeRunView run(runs); i < run.Count() - 1;) {
        if (to >= 0 && run.Start(i - 1) > to)
            break;
        // A run goes when it has its predecessor's format, starts no later than it or starts
        // beyond the text. With 0:A 5:B 9:B the run at 9 goes and B reaches on from 5. The index
        // does not advance then, so the next run meets the same predecessor.
        if (run.Index(i) == run.Index(i - 1) || run.Start(i) <= run.Start(i - 1) || run.Start(i) >= textSize + 2) {
            RemoveRun(record, runs, paragraphs, i);
            // The old view may refer to data from before the deletion, so it is made anew.
            run = TeRunView(runs);
        } else {
            ++i;
        }
    }
    // Empty text keeps exactly one real run and the terminator.
    if (textSize == 0) {
        while (TeBlockCount(runs) - 1 > 1)
            RemoveRun(record, runs, paragraphs, 1);
    }
    // Runs that govern nothing at the end of the text; a final paragraph run
    // at the very end survives when the record keeps a final empty paragraph.
    const bool keepFinal = paragraphs && (r.attributes & kTeAttrFinalParagraph) != 0;
    for (;;) {
        const std::int32_t last = TeBlockCount(runs) - 2;
        if (last < 1)
            break;
        const std::int32_t start = TeRunView(runs).Start(last);
        const bool atEnd = start == textSize && textSize > 0;
        // A run past the text always goes; one exactly at its end goes unless the final paragraph
        // is kept. Going backwards, the first run that stays ends the search.
        if (start > textSize || (atEnd && !keepFinal))
            RemoveRun(record, runs, paragraphs, last);
        else
            break;
    }
    TeRunView run(runs);
    const std::int32_t count = run.Count();
    // Restores the frame of the list: the first run starts at 0, and the terminator stands two
    // past the text with the last real run's format. A text of 10 gives a terminator at 12.
    run.SetStart(0, 0);
    run.SetStart(count - 1, textSize + 2);
    run.SetIndex(count - 1, count >= 2 ? run.Index(count - 2) : run.Index(count - 1));
}

// Closes the gap a deleted entry leaves: after removing entry 3, index 5 becomes 4 and index 2
// stays. Anything still past the table is set to its last entry, and the marker for no record is
// left alone. Use counts do not change, as the runs mean the same entries as before.
void Renumber(TeMemRef runs, std::uint16_t removed, std::int32_t newCount)
{
    const std::int32_t n = TeBlockCount(runs);
    TeRunEntry* run = Runs(runs);
    for (std::int32_t i = 0; i < n; ++i) {
        if (run[i].index == kTeNoRecord)
            continue;
        if (run[i].index > removed)
            --run[i].index;
        if (run[i].index >= newCount)
            run[i].index = static_cast<std::uint16_t>(newCount - 1);
    }
}

void PurgeStyles(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    TeGlobals& globals = TeGlobalsOfRecord(record);
    const TeMemRef table = r.style_records;
    // Goes from the end down, so a deletion shifts only entries already visited. Entry 0 is never
    // deleted; it is the fallback elsewhere.
    for (std::int32_t idx = TeBlockCount(table) - 1; idx > 0; --idx) {
        const TeStyleRecord* entry = Style(record, idx);
        // The insertion and default styles are held by index in the record and not by runs, so a
        // use count of 0 does not mean they are free.
        if (entry->use_count != 0 || idx == r.insertion_style || idx == r.default_style)
            continue;
        // The insertion style is never counted, so its companion has no
        // uses either; it goes with the insertion style, not before it.
        if (r.insertion_style != kTeNoRecord && r.insertion_style < TeBlockCount(table)) {
            const TeStyleRecord* insertion = Style(record, r.insertion_style);
            if (insertion->attributes[kTeAttrSmallCaps] != 0 && insertion->small_caps_style == idx)
                continue;
        }
        // Called while the entry is still in the table, so the style's procedure can let go of
        // what belongs to it before the bytes vanish.
        TeCallProc<TeStyleReleaseProc>(entry->Proc(kTeStyleRelease), record, &globals,
                                       static_cast<std::int16_t>(kTeReasonPurged), table, Style(record, idx));
        TeDeleteFromBlock(table, idx, 1);
        const std::int32_t count = TeBlockCount(table);
        const auto removed = static_cast<std::uint16_t>(idx);
        // Everything that holds a style index moves down in the same step: the runs, the companion
        // indexes, the insertion style and the default style. A new field holding such an index
        // has to be added here too.
        Renumber(r.style_runs, removed, count);
        for (std::int32_t i = 0; i < count; ++i) {
            TeStyleRecord* s = Style(record, i);
            if (s->small_caps_style > idx)
                --s->small_caps_style;
        }
        if (r.insertion_style != kTeNoRecord && r.insertion_style > removed)
            --r.insertion_style;
        if (r.default_style > removed)
            --r.default_style;
    }
    TeCompactBlock(table);
}

// Works like PurgeStyles, but only the paragraph runs hold these indexes, so nothing else is
// exempt or renumbered apart from entry 0, which stays.
void PurgePars(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    TeGlobals& globals = TeGlobalsOfRecord(record);
    const TeMemRef table = r.par_records;
    for (std::int32_t idx = TeBlockCount(table) - 1; idx > 0; --idx) {
        const TeParInfo* entry = Par(record, idx);
        if (entry->use_count != 0)
            continue;
        TeCallProc<TeParReleaseProc>(entry->Proc(kTeParRelease), record, &globals,
                                     static_cast<std::int16_t>(kTeReasonPurged), table, Par(record, idx));
        TeDeleteFromBlock(table, idx, 1);
        Renumber(r.par_runs, static_cast<std::uint16_t>(idx), TeBlockCount(table));
    }
    TeCompactBlock(table);
}

} // namespace

// The hook may change the caller's font, and it runs before the search so that the font is
// compared in its final form.
std::int16_t TeAddFont(TeMemRef record, TeFontRecord& font)
{
    TeCallProc<TeFontInitHook>(TeRecordOf(record).hooks.procs[kTeHookFontInit], record, &font);
    // A font without a name is not stored. The answer -1 can go into a style, where FontOf reads
    // it as entry 0.
    if (TeFontNamesEmpty(font))
        return -1;
    const TeMemRef table = TeRecordOf(record).font_records;
    const std::int32_t count = TeBlockCount(table);
    for (std::int32_t i = 0; i < count; ++i) {
        if (TeEqualFonts(*TeBlockPtr<TeFontRecord>(table, i), font))
            return static_cast<std::int16_t>(i);
    }
    // The index is answered as a signed 16-bit number, in which negative means no font, so the
    // table stops below 0x7FFF.
    const std::int32_t index = AppendSlot(table, 0x7FFF);
    *TeBlockPtr<TeFontRecord>(table, index) = font;
    return static_cast<std::int16_t>(index);
}

namespace {

// Index + 1 of the first hinted entry equal to the record, or 0.
std::int32_t FindHinted(TeMemRef table, const void* record, std::int32_t kind, const std::uint16_t* hints,
                        std::int32_t hintCount)
{
    // Hints are likely indexes supplied by the caller and save a scan of the whole table. They may
    // be stale: one past the table or marking no record is skipped, and the others are still
    // compared in full.
    const std::int32_t count = TeBlockCount(table);
    for (std::int32_t i = 0; i < hintCount; ++i) {
        const std::int32_t k = hints[i];
        if (k == kTeNoRecord || k >= count)
            continue;
        if (TeFindEqualRecordIn(table, record, k, k + 1, kind) != 0)
            return k + 1;
    }
    return 0;
}

} // namespace

// Changes the caller's style on the way: missing procedures, the results of initialisation and the
// companion index are written into it. The answered entry gets no use for the caller, who counts
// it when a run takes it.
std::uint16_t TeAddStyleRecord(TeMemRef record, TeMemRef other, std::int16_t reason, TeStyleRecord& style,
                               const std::uint16_t* hints, std::int32_t hintCount)
{
    // Without procedures the initialisation below would have nothing of the style's own to call,
    // so the engine's default set is filled in first.
    if (style.procedures[0] == 0) {
        const TeStyleRecord& defaults = TeGlobalsOfRecord(record).default_style;
        std::memcpy(style.procedures, defaults.procedures, sizeof style.procedures);
    }
    // Runs before the search, since it may alter fields that take part in the comparison.
    RunInit(record, style);
    // The companion comes first so that the style is compared with its
    // companion index in place: adding an equal style again finds it.
    if (style.attributes[kTeAttrSmallCaps] != 0)
        style.small_caps_style = TeAddCompanionStyle(record, style, style.attributes[kTeAttrSmallCaps], reason);
    const TeMemRef table = TeRecordOf(record).style_records;
    std::int32_t found = FindHinted(table, &style, kTeStyleKind, hints, hintCount);
    if (found == 0)
        found = TeFindEqualRecord(table, &style, 0, kTeStyleKind);
    // Searches answer index + 1 so that 0 can mean not found. An existing entry is reused as it
    // is, without calling its duplicate procedure.
    if (found != 0)
        return static_cast<std::uint16_t>(found - 1);
    return TeAppendStyle(record, other, style, reason);
}

// With no style given, the current insertion style is the base, so passing just a font changes the
// font alone.
void TeSetInsertionStyle(TeMemRef record, const TeStyleRecord* style, TeFontRecord* font)
{
    TeStyleRecord s;
    if (style != nullptr) {
        s = *style;
    } else {
        const TeDocRecord& r = TeRecordOf(record);
        // An unset or outdated insertion style falls back to entry 0. The marker for none always
        // lies past the table, because AppendSlot stops short of it.
        const std::uint16_t current = r.insertion_style < TeBlockCount(r.style_records) ? r.insertion_style : 0;
        // Taken as a copy, because adding the changed style may grow the table it came from.
        s = *Style(record, current);
    }
    if (font != nullptr)
        s.font_index = TeAddFont(record, *font);
    const std::uint16_t index = TeAddStyleRecord(record, kTeNoBlock, kTeReasonInsertion, s);
    // No use is counted for it, which is why PurgeStyles spares this index by name.
    TeRecordOf(record).insertion_style = index;
}

// Hands out a copy, which stays valid when the table later moves.
void TeGetStyleByIndex(TeMemRef record, std::int32_t index, TeStyleRecord& out)
{
    TE_ASSERT(index >= 0 && index < TeBlockCount(TeRecordOf(record).style_records));
    out = *Style(record, index);
}

void TeGetParInfoByIndex(TeMemRef record, std::int32_t index, TeParInfo& out)
{
    TE_ASSERT(index >= 0 && index < TeBlockCount(TeRecordOf(record).par_records));
    out = *Par(record, index);
}

TeParInfo* TeGetParFormatAt(TeMemRef record, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::uint16_t index = TeRunView(r.par_runs).Index(TeFindRun(r.par_runs, offset));
    // The table is locked before the pointer is taken so that the answer stays in place. The
    // caller has to unlock par_records when done with it.
    TeLockBlock(r.par_records);
    return Par(record, index);
}

TeStyleRecord* TeGetStyleRecordAt(TeMemRef record, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::uint16_t index = TeRunView(r.style_runs).Index(TeFindRun(r.style_runs, offset));
    // As with paragraph formats, this lock passes to the caller, here on style_records.
    TeLockBlock(r.style_records);
    return Style(record, index);
}

std::int32_t TeFindEqualRecord(TeMemRef table, const void* record, std::int32_t first, std::int32_t kind)
{
    return TeFindEqualRecordIn(table, record, first, TeBlockCount(table), kind);
}

// Searches entries first up to but not including end, cut to the table, and answers index + 1 or
// 0. An unknown kind finds nothing.
std::int32_t TeFindEqualRecordIn(TeMemRef table, const void* record, std::int32_t first, std::int32_t end,
                                 std::int32_t kind)
{
    const std::int32_t count = std::min(end, TeBlockCount(table));
    if (kind == kTeStyleKind) {
        // The search works on a copy so that the sheet id can be put into its stored form without
        // changing the caller's record.
        TeStyleRecord probe = *static_cast<const TeStyleRecord*>(record);
        NegateSheetId(probe, probe.style_sheet_id);
        for (std::int32_t i = std::max(first, 0); i < count; ++i) {
            // The kind is also the number of leading bytes compared, so records must agree byte
            // for byte over that length, padding included.
            if (std::memcmp(TeBlockPtr<TeStyleRecord>(table, i), &probe, kTeStyleKind) == 0)
                return i + 1;
        }
    } else if (kind == kTeParKind) {
        TeParInfo probe = *static_cast<const TeParInfo*>(record);
        NegateSheetId(probe, probe.par_style_sheet_id);
        for (std::int32_t i = std::max(first, 0); i < count; ++i) {
            if (std::memcmp(TeBlockPtr<TeParInfo>(table, i), &probe, kTeParKind) == 0)
                return i + 1;
        }
    }
    return 0;
}

std::uint16_t TeAddCompanionStyle(TeMemRef record, const TeStyleRecord& style, std::int16_t percent,
                                  std::int16_t reason)
{
    TeStyleRecord companion = style;
    const std::int64_t pct = percent == -1 ? 75 : percent;
    // The size sits in the upper 16 bits. Its fraction is dropped and the result is rounded
    // towards zero: at 75 percent 12 gives 9, and 11 gives 8.
    const std::int64_t points = (static_cast<std::int64_t>(style.style_words[1]) >> 16) * pct / 100;
    // Shifted as unsigned, so a negative size is no problem for the shift.
    companion.style_words[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(points) << 16);
    companion.attributes[kTeAttrAllCaps] = 0;
    companion.attributes[kTeAttrLowercase] = 0;
    companion.attributes[kTeAttrMergeSheet] = 0;
    companion.style_words[8] = 0;
    // Cuts the companion off from the style's sheet. With no pool flags TeAppendStyle also starts
    // it at 0 uses.
    companion.style_sheet_id = 0;
    companion.pool_flags = 0;
    companion.use_count = 0;
    // A companion has no companion of its own.
    companion.small_caps_style = -1;
    // The changed copy is initialised again before the search, so that equal companions meet in
    // the same form.
    RunInit(record, companion);
    const TeMemRef table = TeRecordOf(record).style_records;
    const std::int32_t found = TeFindEqualRecord(table, &companion, 0, kTeStyleKind);
    const std::uint16_t index =
        found != 0 ? static_cast<std::uint16_t>(found - 1) : TeAppendStyle(record, kTeNoBlock, companion, reason);
    // A sheet's style starts with one use that no run stands for, so TeCountUse never passes it on
    // to the companion. It is added here.
    if ((style.pool_flags & kTePoolSheet) != 0)
        ++Style(record, index)->use_count;
    return index;
}

std::uint16_t TeAppendStyle(TeMemRef record, TeMemRef other, const TeStyleRecord& style, std::int16_t reason)
{
    TeStyleRecord entry = style;
    // The sheet flag is read here and in the next call, so both must come before the flags are
    // masked. A sheet's style starts with one use, which keeps it from being purged while no run
    // has it.
    entry.use_count = (entry.pool_flags & kTePoolSheet) != 0 ? 1 : 0;
    NegateSheetId(entry, entry.style_sheet_id);
    entry.pool_flags &= kTePoolKeptFlags;
    const TeMemRef table = TeRecordOf(record).style_records;
    // Stopping at kTeNoRecord keeps that value free to mean no record.
    const std::int32_t index = AppendSlot(table, kTeNoRecord);
    *Style(record, index) = entry;
    // Called once the entry is in place, with a pointer into the table, so what the procedure sets
    // up ends up in the stored style and not in a copy.
    TeCallProc<TeStyleDuplicateProc>(entry.Proc(kTeStyleDuplicate), other, record, reason, table,
                                     Style(record, index));
    return static_cast<std::uint16_t>(index);
}

std::uint16_t TeFindOrAddParFormat(TeMemRef record, TeMemRef context, std::int16_t reason, TeParInfo& par,
                                   const std::uint16_t* hints, std::int32_t hintCount)
{
    // The indents are put right in the caller's record before the search, so formats that differ
    // only in invalid values share one entry.
    if (par.left_indent < 0)
        par.left_indent = 0;
    if (par.right_indent < 0)
        par.right_indent = 0;
    // The first line's indent is relative to the left one and may not pass the margin: left 20
    // with first -30 gives first -20. The sum is taken in 64 bits so that it cannot overflow.
    if (static_cast<std::int64_t>(par.left_indent) + par.first_indent < 0)
        par.first_indent = -par.left_indent;
    const TeMemRef table = TeRecordOf(record).par_records;
    std::int32_t found = FindHinted(table, &par, kTeParKind, hints, hintCount);
    if (found == 0)
        found = TeFindEqualRecord(table, &par, 0, kTeParKind);
    if (found != 0)
        return static_cast<std::uint16_t>(found - 1);
    TeParInfo entry = par;
    // Same order as in TeAppendStyle: the flag is used for the count and the sheet id before the
    // mask may drop it.
    entry.use_count = (entry.pool_flags & kTePoolSheet) != 0 ? 1 : 0;
    NegateSheetId(entry, entry.par_style_sheet_id);
    entry.pool_flags &= kTePoolKeptFlags;
    const std::int32_t index = AppendSlot(table, kTeNoRecord);
    *Par(record, index) = entry;
    TeCallProc<TeParDuplicateProc>(entry.Proc(kTeParDuplicate), context, record, reason, table, Par(record, index));
    return static_cast<std::uint16_t>(index);
}

// Looks up the formats at an offset; par may be null when just the style is wanted. With count
// set, the caller gains one use of each answered entry and must give it back through TeCountUse.
void TeUseRecordsAt(TeMemRef record, std::int32_t offset, std::uint16_t& style, std::uint16_t* par, bool count)
{
    const TeDocRecord& r = TeRecordOf(record);
    style = TeRunView(r.style_runs).Index(TeFindRun(r.style_runs, offset));
    if (count)
        TeCountUse(record, false, style, 1);
    if (par != nullptr) {
        *par = TeRunView(r.par_runs).Index(TeFindRun(r.par_runs, offset));
        if (count)
            TeCountUse(record, true, *par, 1);
    }
}

void TeCountCompanion(TeMemRef record, std::uint16_t style, std::int32_t delta)
{
    const TeMemRef table = TeRecordOf(record).style_records;
    if (style == kTeNoRecord || style >= TeBlockCount(table))
        return;
    const TeStyleRecord* s = Style(record, style);
    const std::int32_t companion = s->small_caps_style;
    // A companion index counts only while the small-caps attribute is on. The companion itself
    // keeps that attribute from its style, and its index of -1 ends the chain here.
    if (s->attributes[kTeAttrSmallCaps] == 0 || companion < 0 || companion >= TeBlockCount(table)
        || companion == style)
        return;
    Style(record, companion)->use_count += delta;
}

// Every change of a run's format must come through here so that the purge can trust the counts.
// The marker for no record and indexes past the table are ignored.
void TeCountUse(TeMemRef record, bool paragraphs, std::uint16_t index, std::int32_t delta)
{
    if (index == kTeNoRecord)
        return;
    if (paragraphs) {
        if (index < TeBlockCount(TeRecordOf(record).par_records))
            Par(record, index)->use_count += delta;
        return;
    }
    if (index < TeBlockCount(TeRecordOf(record).style_records)) {
        Style(record, index)->use_count += delta;
        // A companion is not named by any run, so its uses follow those of the style that needs
        // it; otherwise the purge would take it away.
        TeCountCompanion(record, index, delta);
    }
}

void TeSwapUse(TeMemRef record, bool paragraphs, std::uint16_t oldIndex, std::uint16_t newIndex)
{
    if (oldIndex == newIndex)
        return;
    // The old entry may drop to 0 here even if it is wanted again soon. Nothing is deleted at that
    // moment, as that waits for TePurgeRecords.
    TeCountUse(record, paragraphs, oldIndex, -1);
    TeCountUse(record, paragraphs, newIndex, 1);
}

// Replaces the format of each run in start..end by what proc answers for its index, splitting runs
// at the edges. With one run 0:A and B applied to 5..10 the result is 0:A 5:B 10:A. TePurgeRecords
// is to follow, as neighbours may now be equal.
void TeApplyToRuns(TeMemRef runs, TeApplyState& state, TeApplyProc proc, std::int32_t start, std::int32_t end)
{
    const TeMemRef record = state.record;
    const bool paragraphs = state.paragraphs;
    const std::int32_t textSize = TeRecordOf(record).text_size;
    // The runs are read and their formats set through views: the starts an
    // edit left to add stay pending unless a run is split in.
    const std::int32_t endRun = TeFindRun(runs, end);
    // Saved before any change: the run at the end may be rewritten below, and the text after end
    // has to get its former format back.
    const std::uint16_t endIndex = TeRunView(runs).Index(endRun);
    const std::uint16_t endFlags = TeRunView(runs).Flags(endRun);
    // The range grows over several calls with the same state, so one purge at the end covers them
    // all. A negative touchedFrom means nothing was touched yet.
    state.touchedFrom = state.touchedFrom < 0 ? start : std::min(state.touchedFrom, start);
    state.touchedTo = std::max(state.touchedTo, end);

    std::int32_t i = TeFindRun(runs, start);
    std::uint16_t oldIndex = TeRunView(runs).Index(i);
    std::uint16_t newIndex = proc(state, oldIndex);
    // With no text, or with the caret at the very end on a run that starts there, no text can be
    // split off, so that run's format is replaced whole.
    if (textSize == 0 || (start == end && end == textSize && TeRunView(runs).Start(i) == start)) {
        if (newIndex != oldIndex) {
            TeRunView(runs).SetIndex(i, newIndex);
            TeSwapUse(record, paragraphs, oldIndex, newIndex);
            ++state.changed;
        }
        return;
    }
    if (newIndex != oldIndex) {
        // Where the run begins before start, its front part keeps the old format. The old entry's
        // use therefore stays and only the new one is counted.
        if (TeRunView(runs).Start(i) < start) {
            InsertRun(runs, i + 1, start, newIndex, TeRunView(runs).Flags(i));
            TeCountUse(record, paragraphs, newIndex, 1);
            ++i;
        } else {
            TeRunView(runs).SetIndex(i, newIndex);
            TeSwapUse(record, paragraphs, oldIndex, newIndex);
        }
        ++state.changed;
    }
    // Stops before the terminator, which governs no text and whose format NormaliseRuns sets.
    for (++i; i < TeBlockCount(runs) - 1 && TeRunView(runs).Start(i) < end; ++i) {
        oldIndex = TeRunView(runs).Index(i);
        newIndex = proc(state, oldIndex);
        if (newIndex != oldIndex) {
            TeRunView(runs).SetIndex(i, newIndex);
            TeSwapUse(record, paragraphs, oldIndex, newIndex);
            ++state.changed;
        }
    }
    const std::int32_t at = TeFindRun(runs, end);
    // Where the run at the end kept its format, a split there would be merged
    // back at once, each time moving every run after it.
    const TeRunView run(runs);
    // Reached when the last run sticks out past end and was given another format. In the example
    // above, 10 falls in the run 5:B, B differs from the saved A, and 10:A is inserted with a use
    // of its own.
    if (run.Start(at) != end && run.Index(at) != endIndex) {
        InsertRun(runs, at + 1, end, endIndex, endFlags);
        TeCountUse(record, paragraphs, endIndex, 1);
    }
}

void TePurgeRecords(TeMemRef record, TeApplyState& state)
{
    TeDocRecord& r = TeRecordOf(record);
    // A whole-text walk after every format change made reading a long
    // document quadratic; an apply changes runs only where it split them.
    const bool local = state.touchedFrom >= 0 && state.touchedTo >= state.touchedFrom;
    // Without a touched range, to = -1 makes NormaliseRuns go through every run.
    const std::int32_t from = local ? state.touchedFrom : 0;
    const std::int32_t to = local ? state.touchedTo : -1;
    // Merging comes before purging, because dropping runs is what brings entries down to 0 uses.
    NormaliseRuns(record, r.style_runs, false, from, to);
    if (state.paragraphs)
        NormaliseRuns(record, r.par_runs, true, from, to);
    // With this flag the runs are still merged, but every entry keeps its place, so indexes held
    // elsewhere remain valid.
    if ((r.scroll_flags & kTeScrollKeepRecords) != 0)
        return;
    PurgeStyles(record);
    if (state.paragraphs)
        PurgePars(record);
}

// Calls the release procedure of every entry, used or not, with verb as the reason; the entries
// themselves stay in the tables. Either table may be null, and the counts are read anew on each
// pass.
void TeNotifyStyleProcs(TeMemRef record, TeGlobals* globals, std::int16_t verb, TeMemRef styles, TeMemRef pars)
{
    if (styles != kTeNoBlock) {
        for (std::int32_t i = 0; i < TeBlockCount(styles); ++i) {
            TeStyleRecord* s = TeBlockPtr<TeStyleRecord>(styles, i);
            TeCallProc<TeStyleReleaseProc>(s->Proc(kTeStyleRelease), record, globals, verb, styles, s);
        }
    }
    if (pars != kTeNoBlock) {
        for (std::int32_t i = 0; i < TeBlockCount(pars); ++i) {
            TeParInfo* p = TeBlockPtr<TeParInfo>(pars, i);
            TeCallProc<TeParReleaseProc>(p->Proc(kTeParRelease), record, globals, verb, pars, p);
        }
    }
}

void TeCallStyleProcs(TeMemRef record, void* context, std::int16_t value, std::int32_t start, std::int32_t length,
                      int mode, std::int32_t firstState, std::int32_t secondState, std::int16_t drawFlag)
{
    const TeMemRef runs = TeRecordOf(record).style_runs;
    const std::uint32_t flag = mode == 2 ? kTeClassActivate : kTeClassTextNotify;
    // A negative length is treated as an empty range.
    const std::int32_t end = start + std::max(length, 0);
    TeForEachRun(runs, start, end, [&](const TeRunEntry& entry, std::int32_t index) {
        const TeRunEntry run = entry;
        // The next entry always exists for a real run, since the terminator closes the list.
        const std::int32_t runEnd = TeRunView(runs).Start(index + 1);
        TeStyleRecord* style = Style(record, run.index);
        // Styles opt in through their class bits, so plain text costs no call.
        if ((style->class_bits & flag) == 0)
            return;
        // Cuts the run to the requested range: a run 5..15 with the range 8..12 is reported from 8
        // to 12.
        const std::int32_t position = std::max(run.start, start);
        const std::int32_t stop = std::min(runEnd, end);
        // Telling styles about their text needs the text, not its lines:
        // laying out here (on disposal too) measured through stale state.
        const std::int32_t b = TeFindTextBlock(record, position, false, true);
        const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        const std::uint8_t* text = nullptr;
        // The text stays null when the block holds none or the position lies past its bytes, so
        // the procedures must be ready for null.
        if (block.text != kTeNoBlock && position - block.start < TeBlockCount(block.text))
            text = TeBlockPtr<std::uint8_t>(block.text, position - block.start);
        // The text pointer is good up to the end of its block, so this length stops there even if
        // the run goes on.
        const std::int32_t inBlock = std::max(0, std::min(stop, block.end) - position);
        // Fetched again after the lookup of the text block instead of being kept across it.
        style = Style(record, run.index);
        switch (mode) {
        case 0:
            TeCallProc<TeStyleTextNotifyProc>(style->Proc(kTeStyleTextNotify), record, context, value, run.start,
                                              position, text, inBlock);
            break;
        case 1:
            TeCallProc<TeStyleTextNotify2Proc>(style->Proc(kTeStyleTextNotify2), record, value, run.start, position,
                                               text, inBlock);
            break;
        default:
            TeCallProc<TeStyleActivateProc>(style->Proc(kTeStyleActivate), record, run.start, stop, text,
                                            firstState, secondState, drawFlag);
            break;
        }
    });
}

// Looks at bits 8 to 27 alone and wants an exact match. 0xF0100042 leaves 0x00100000 and gives 3,
// while a word with both tested bits set gives 1.
std::int32_t TeClassifyStoredWord(std::uint32_t word)
{
    const std::uint32_t bits = word & 0x0FFFFF00u;
    if (bits == 0x00100000u)
        return 3;
    if (bits == 0x00000100u)
        return 2;
    return 1;
}

// Uses the same mask as TeClassifyStoredWord: the lowest byte and the top four bits do not matter,
// so 0xF00000FF answers true.
bool TeLowBitsClear(std::uint32_t word)
{
    return (word & 0x0FFFFF00u) == 0;
}
