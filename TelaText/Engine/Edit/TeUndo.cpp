// Undo blocks of a record's text changes.
#include "TelaText/Engine/Edit/TeUndo.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Edit/TeCopyPaste.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeFailure.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Class bits of a byte that continues a character.
constexpr std::uint32_t kClassInsideChar = 0x3000;
// What the release procedures of the replaced styles are told on a formats
// undo.
constexpr std::int16_t kTeUndoChangeFormats = 4;
// What copies of styles in a block and the deleted characters are told.
constexpr std::int16_t kTeUndoCopied = 2;
constexpr std::int16_t kTeUndoCleared = 12;
// What the styles of re-inserted characters are told.
constexpr std::int16_t kTeUndoReinserted = 3;

TeUndoBlock& B(TeMemRef block)
{
    return *TeBlockPtr<TeUndoBlock>(block);
}

TeMemGlobals& Memory(TeMemRef record)
{
    return TeGlobalsOf(record);
}

std::vector<TeSelectPair> Pairs(TeMemRef block)
{
    const TeMemRef ranges = B(block).ranges;
    if (ranges == kTeNoBlock)
        return {};
    const auto* p = TeBlockPtr<TeSelectPair>(ranges);
    return std::vector<TeSelectPair>(p, p + TeBlockCount(ranges));
}

void SetPairs(TeMemRef record, TeMemRef block, const std::vector<TeSelectPair>& pairs)
{
    TeDisposeBlockIfAny(B(block).ranges);
    B(block).ranges = kTeNoBlock;
    if (pairs.empty())
        return;
    TeMemGlobals& memory = Memory(record);
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    const TeMemRef ranges = TeNewBlockFromBytes(memory, pairs.data(), sizeof(TeSelectPair),
                                                static_cast<std::int32_t>(pairs.size()));
    B(block).ranges = ranges;
}

std::vector<TeSelectPair> SelectedRanges(TeMemRef record)
{
    std::vector<TeSelectPair> ranges = TeListRanges(record, nullptr, false, false);
    std::erase_if(ranges, [](const TeSelectPair& p) { return p.start >= p.end; });
    return ranges;
}

TeMemRef NewBlock(TeMemRef record, std::int16_t verb, std::int16_t kind)
{
    TeMemGlobals& memory = Memory(record);
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    const TeMemRef block = TeNewBlock(memory, sizeof(TeUndoBlock), 1, 0, true);
    B(block).verb = verb;
    B(block).kind = kind;
    B(block).globals = TeRecordOf(record).globals;
    return block;
}

// The block's copies of deleted characters' styles held uses of what those
// styles point to (embedded objects): they are given up here.
void ReleaseDeleted(TeMemRef block)
{
    const TeUndoBlock b = B(block);
    if (b.deleted != kTeNoBlock && b.styles != kTeNoBlock) {
        // Last to first, in runs of one style, to the second text notification.
        std::int32_t end = TeBlockCount(b.deleted);
        while (end > 0) {
            const std::uint16_t style = TeBlockPtr<TeDeletedChar>(b.deleted, end - 1)->style;
            std::int32_t start = end - 1;
            while (start > 0 && TeBlockPtr<TeDeletedChar>(b.deleted, start - 1)->style == style)
                --start;
            std::vector<std::uint8_t> bytes;
            for (std::int32_t i = start; i < end; ++i)
                bytes.push_back(TeBlockPtr<TeDeletedChar>(b.deleted, i)->byte);
            const TeStyleRecord* s = TeBlockPtr<TeStyleRecord>(b.styles, style);
            if ((s->class_bits & kTeClassTextNotify) != 0)
                TeCallProc<TeStyleTextNotify2Proc>(s->Proc(kTeStyleTextNotify2), kTeNoBlock, kTeUndoCleared, start,
                                                   start, bytes.data(), end - start);
            end = start;
        }
    }
    if (b.styles != kTeNoBlock || b.pars != kTeNoBlock)
        TeNotifyStyleProcs(kTeNoBlock, &TeGlobalsFromId(b.globals), kTeUndoCleared, b.styles, b.pars);
}

void ClearBlock(TeMemRef block)
{
    ReleaseDeleted(block);
    TeUndoBlock& b = B(block);
    if (b.text_copy != kTeNoBlock)
        TeDisposeRecord(b.text_copy);
    for (TeMemRef* owned : {&b.ranges, &b.deleted, &b.styles, &b.pars, &b.saved_style_runs, &b.saved_par_runs,
                            &b.saved_styles, &b.saved_pars, &b.saved_fonts, &b.saved_shape, &b.saved_list,
                            &b.saved_info}) {
        TeDisposeBlockIfAny(*owned);
        *owned = kTeNoBlock;
    }
    b.text_copy = kTeNoBlock;
}

// A copy of the selected ranges into the block, none for a caret.
void CopySelection(TeMemRef record, TeMemRef block)
{
    const std::vector<TeSelectPair> ranges = SelectedRanges(record);
    if (ranges.empty())
        return;
    const TeMemRef copy = TeCopySelection(record, nullptr);
    if (copy == kTeNoBlock)
        TeRaise(Memory(record), kTeMemoryFull, kTeNoBlock);
    B(block).text_copy = copy;
}

// A style or paragraph format copied into a block table holds a use of
// what it points to, as a copy in the text would.
void AnnounceCopy(TeMemRef record, TeMemRef table, TeStyleRecord* style)
{
    TeCallProc<TeStyleDuplicateProc>(style->Proc(kTeStyleDuplicate), record, record, kTeUndoCopied, table, style);
}

void AnnounceCopy(TeMemRef record, TeMemRef table, TeParInfo* par)
{
    TeCallProc<TeParDuplicateProc>(par->Proc(kTeParDuplicate), record, record, kTeUndoCopied, table, par);
}

// The index of an equal entry of a block table, or of a new copy.
template <class Record>
std::uint16_t TableIndex(TeMemRef record, TeMemRef& table, const Record& entry, std::int32_t kind)
{
    TeMemGlobals& memory = Memory(record);
    if (table == kTeNoBlock) {
        TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
        table = TeNewBlock(memory, sizeof(Record), 0, 2, false);
    }
    const std::int32_t n = TeBlockCount(table);
    for (std::int32_t i = 0; i < n; ++i) {
        if (TeCompareWords(TeBlockPtr<Record>(table, i), &entry, kind))
            return static_cast<std::uint16_t>(i);
    }
    auto* copy = static_cast<Record*>(TeAppendKeepingLocks(table, 1, false));
    *copy = entry;
    AnnounceCopy(record, table, copy);
    return static_cast<std::uint16_t>(n);
}

// A deleted paragraph character joined the paragraph after it to its own:
// the format that paragraph had goes into the block's following formats,
// a run per such character whose start is its entry in the deleted
// characters and whose index is the format's in the block's table.
void NoteFollowingFormat(TeMemRef record, TeMemRef block, std::int32_t entry, std::uint16_t par)
{
    if (B(block).saved_par_runs == kTeNoBlock) {
        TeMemGlobals& memory = Memory(record);
        TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
        const TeMemRef runs = TeNewBlock(memory, sizeof(TeRunEntry), 0, 4, false);
        B(block).saved_par_runs = runs;
    }
    *static_cast<TeRunEntry*>(TeAppendKeepingLocks(B(block).saved_par_runs, 1, false)) = TeRunEntry{entry, par, 0};
}

// The indexes in the block's paragraph table of the following formats
// noted for the deleted characters, by entry (-1 for most).
std::vector<std::int32_t> FollowingFormats(const TeUndoBlock& b)
{
    std::vector<std::int32_t> out(static_cast<std::size_t>(TeBlockCount(b.deleted)), -1);
    if (b.saved_par_runs == kTeNoBlock || b.pars == kTeNoBlock)
        return out;
    for (std::int32_t i = 0; i < TeBlockCount(b.saved_par_runs); ++i) {
        const TeRunEntry run = *TeBlockPtr<TeRunEntry>(b.saved_par_runs, i);
        if (run.start >= 0 && static_cast<std::size_t>(run.start) < out.size() && run.index < TeBlockCount(b.pars))
            out[static_cast<std::size_t>(run.start)] = run.index;
    }
    return out;
}

// Records the character that ends at position (verb 2) or starts there
// (verb 4); answers its length.
std::int32_t RecordDeletedChar(TeMemRef record, TeMemRef block, std::int32_t position, bool forward)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    std::int32_t start = position;
    std::int32_t end = position;
    if (forward) {
        end = std::min(position + 1, size);
        while (end < size && (TeCharClassAt(record, end, kClassInsideChar) & kClassInsideChar) != 0)
            ++end;
    } else {
        start = std::max(position - 1, 0);
        while (start > 0 && (TeCharClassAt(record, start, kClassInsideChar) & kClassInsideChar) != 0)
            --start;
    }
    // TeCharAt answers a whole character from its first byte on.
    std::vector<std::uint8_t> text;
    for (std::int32_t o = start; o < end;) {
        std::vector<std::uint8_t> character(static_cast<std::size_t>(std::max(TeCharAt(record, o, nullptr), 1)));
        TeCharAt(record, o, character.data());
        text.insert(text.end(), character.begin(), character.end());
        o += static_cast<std::int32_t>(character.size());
    }
    TeMemGlobals& memory = Memory(record);
    if (B(block).deleted == kTeNoBlock) {
        TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
        const TeMemRef deleted = TeNewBlock(memory, sizeof(TeDeletedChar), 0, 16, false);
        B(block).deleted = deleted;
    }
    std::vector<TeDeletedChar> entries;
    for (std::int32_t o = start; o < end; ++o) {
        const std::uint8_t byte = text[static_cast<std::size_t>(o - start)];
        const TeStyleRecord style = *TeGetStyleRecordAt(record, o);
        TeUnlockBlock(TeRecordOf(record).style_records);
        const TeParInfo par = *TeGetParFormatAt(record, o);
        TeUnlockBlock(TeRecordOf(record).par_records);
        TeDeletedChar entry{};
        entry.byte = byte;
        entry.style = TableIndex(record, B(block).styles, style, kTeStyleKind);
        entry.par = TableIndex(record, B(block).pars, par, kTeParKind);
        if ((TeCharClassAt(record, o, kTeClassParagraph) & kTeClassParagraph) != 0) {
            const TeParInfo next = *TeGetParFormatAt(record, o + 1);
            TeUnlockBlock(TeRecordOf(record).par_records);
            const std::int32_t at = TeBlockCount(B(block).deleted) + static_cast<std::int32_t>(entries.size());
            NoteFollowingFormat(record, block, at, TableIndex(record, B(block).pars, next, kTeParKind));
        }
        entries.push_back(entry);
    }
    std::copy(entries.begin(), entries.end(),
              static_cast<TeDeletedChar*>(
                  TeAppendKeepingLocks(B(block).deleted, static_cast<std::int32_t>(entries.size()), false)));
    // The deleted bytes are told to their style.
    const TeStyleRecord* style =
        entries.empty() ? nullptr : TeBlockPtr<TeStyleRecord>(B(block).styles, entries.front().style);
    if (style != nullptr && (style->class_bits & kTeClassTextNotify) != 0) {
        std::vector<std::uint8_t> bytes;
        for (const TeDeletedChar& c : entries)
            bytes.push_back(c.byte);
        TeCallProc<TeStyleTextNotifyProc>(style->Proc(kTeStyleTextNotify), record, nullptr, kTeUndoCopied, start,
                                          start, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    return end - start;
}

TeMemRef CopyOf(TeMemRef record, TeMemRef block)
{
    return block == kTeNoBlock ? kTeNoBlock : TeDuplicateBlockForOwner(block, TeRecordOf(record).owner_id);
}

// The runs and tables are kept as plain copies, not in a scratch record:
// disposing of such a record would tell the style procedures that styles
// the text still uses are gone.
void SaveFormats(TeMemRef record, TeMemRef block)
{
    const TeDocRecord r = TeRecordOf(record);
    B(block).saved_style_runs = CopyOf(record, r.style_runs);
    B(block).saved_par_runs = CopyOf(record, r.par_runs);
    B(block).saved_styles = CopyOf(record, r.style_records);
    B(block).saved_pars = CopyOf(record, r.par_records);
    B(block).saved_fonts = CopyOf(record, r.font_records);
}

// The entries of a run array around a range: from the run before the one
// holding its start (a change there can merge into it) to two past the run
// holding its end (the first run after the range can merge into the
// change), then the terminator. window gets the starts of the first entry
// kept and of the entry after the last.
TeMemRef SaveRunWindow(TeMemRef record, TeMemRef runs, const TeSelectPair& range, std::int32_t window[2])
{
    const std::int32_t count = TeBlockCount(runs);
    const std::int32_t first = std::max(TeFindRun(runs, range.start) - 1, 0);
    std::int32_t end = std::min(TeFindRun(runs, range.end) + 2, count - 1);
    // Read with the starts' pending shift (a key's insertion leaves one):
    // making it would walk every run after the edit.
    std::int32_t shiftFrom = 0;
    std::int32_t shiftDelta = 0;
    const auto* raw = static_cast<const TeRunEntry*>(TePeekBlockData(runs, shiftFrom, shiftDelta));
    const auto entry = [&](std::int32_t i) {
        TeRunEntry e = raw[i];
        if (i >= shiftFrom)
            e.start += shiftDelta;
        return e;
    };
    // The merge after a change goes on over entries that repeat the one
    // before them (runs a paste left unmerged): they are kept too.
    while (end < count - 1
           && (entry(end).index == entry(end - 1).index || entry(end).start <= entry(end - 1).start))
        ++end;
    std::vector<TeRunEntry> kept;
    kept.reserve(static_cast<std::size_t>(end - first + 1));
    for (std::int32_t i = first; i < end; ++i)
        kept.push_back(entry(i));
    kept.push_back(entry(count - 1));
    window[0] = entry(first).start;
    window[1] = entry(end).start;
    TeMemGlobals& memory = Memory(record);
    TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
    return TeNewBlockFromBytes(memory, kept.data(), sizeof(TeRunEntry), static_cast<std::int32_t>(kept.size()));
}

void SaveFormatsOf(TeMemRef record, TeMemRef block, const TeSelectPair& range)
{
    const TeDocRecord r = TeRecordOf(record);
    TeUndoBlock& b = B(block);
    b.formats_ranged = 1;
    b.formats_start = range.start;
    b.formats_end = range.end;
    const TeMemRef styleRuns = SaveRunWindow(record, r.style_runs, range, B(block).style_window);
    B(block).saved_style_runs = styleRuns;
    const TeMemRef parRuns = SaveRunWindow(record, r.par_runs, range, B(block).par_window);
    B(block).saved_par_runs = parRuns;
    B(block).saved_styles = CopyOf(record, r.style_records);
    B(block).saved_pars = CopyOf(record, r.par_records);
    B(block).saved_fonts = CopyOf(record, r.font_records);
}

// For each record of the table now, the index of the equal record in the
// saved one (kTeNoRecord for none); empty when every record in use is at
// its saved index, as when nothing was purged since.
template <class Record>
std::vector<std::uint16_t> SavedIndexes(TeMemRef now, TeMemRef saved, std::int32_t size)
{
    const std::int32_t count = TeBlockCount(now);
    const std::int32_t savedCount = TeBlockCount(saved);
    std::vector<std::uint16_t> map(static_cast<std::size_t>(count), kTeNoRecord);
    bool identity = true;
    const auto equal = [&](std::int32_t i, std::int32_t j) {
        return std::memcmp(TeBlockPtr<Record>(now, i), TeBlockPtr<Record>(saved, j), static_cast<std::size_t>(size))
               == 0;
    };
    for (std::int32_t i = 0; i < count; ++i) {
        if (i < savedCount && equal(i, i)) {
            map[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
            continue;
        }
        for (std::int32_t j = 0; j < savedCount; ++j) {
            if (equal(i, j)) {
                map[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(j);
                break;
            }
        }
        if (TeBlockPtr<Record>(now, i)->use_count != 0)
            identity = false;
    }
    if (identity)
        map.clear();
    return map;
}

// The window's entries now give way to the saved ones; the entries outside
// it keep their runs and take the saved table's numbering.
void RestoreRunWindow(TeMemRef runs, TeMemRef saved, const std::int32_t window[2],
                      const std::vector<std::uint16_t>& map)
{
    const std::int32_t kept = TeBlockCount(saved) - 1;
    std::int32_t count = TeBlockCount(runs);
    const TeRunEntry* entries = TeBlockPtr<TeRunEntry>(runs);
    const auto startsBefore = [](const TeRunEntry& e, std::int32_t at) { return e.start < at; };
    const std::int32_t first =
        static_cast<std::int32_t>(std::lower_bound(entries, entries + count - 1, window[0], startsBefore) - entries);
    const std::int32_t end = static_cast<std::int32_t>(
        std::lower_bound(entries + first, entries + count - 1, window[1], startsBefore) - entries);
    // The change left the entry after the window where it was, and the
    // runs outside in records the saved table holds: checked before
    // anything changes (the terminator is put back from the copy).
    // Edits undone since may have merged the run after the window into the
    // one that ends it (the same format on both sides): it is split again.
    if (end < count - 1 && entries[end].start > window[1] && end > first) {
        TeRunEntry split = entries[end - 1];
        split.start = window[1];
        TeInsertKeepingLocks(runs, end, 1);
        *TeBlockPtr<TeRunEntry>(runs, end) = split;
        ++count;
        entries = TeBlockPtr<TeRunEntry>(runs);
    }
    const auto outside = [&](std::int32_t i) { return i < count - 1 && (i < first || i >= end); };
    TE_ASSERT(entries[end].start == window[1] || end == count - 1);
    if (!map.empty()) {
        for (std::int32_t i = 0; i < count - 1; ++i) {
            const std::uint16_t index = entries[i].index;
            TE_ASSERT(!outside(i) || index == kTeNoRecord || (index < map.size() && map[index] != kTeNoRecord));
        }
        TeRunEntry* all = TeBlockPtr<TeRunEntry>(runs);
        for (std::int32_t i = 0; i < count - 1; ++i) {
            if (outside(i) && all[i].index != kTeNoRecord)
                all[i].index = map[all[i].index];
        }
    }
    const std::int32_t grow = kept - (end - first);
    if (grow > 0)
        TeInsertKeepingLocks(runs, end, grow);
    else if (grow < 0)
        TeDeleteFromBlock(runs, first, -grow);
    count = TeBlockCount(runs);
    TeRunEntry* to = TeBlockPtr<TeRunEntry>(runs);
    const TeRunEntry* from = TeBlockPtr<TeRunEntry>(saved);
    std::copy(from, from + kept, to + first);
    to[count - 1] = from[kept];
}

// The restored styles and paragraph formats are announced to their
// duplicate procedures as restored.
void NotifyRestoredRecords(TeMemRef record)
{
    const TeMemRef styles = TeRecordOf(record).style_records;
    for (std::int32_t i = 0; i < TeBlockCount(styles); ++i) {
        TeStyleRecord* s = TeBlockPtr<TeStyleRecord>(styles, i);
        TeCallProc<TeStyleDuplicateProc>(s->Proc(kTeStyleDuplicate), record, record, std::int16_t{kTeReasonRestored},
                                         styles, s);
    }
    const TeMemRef pars = TeRecordOf(record).par_records;
    for (std::int32_t i = 0; i < TeBlockCount(pars); ++i) {
        TeParInfo* p = TeBlockPtr<TeParInfo>(pars, i);
        TeCallProc<TeParDuplicateProc>(p->Proc(kTeParDuplicate), record, record, std::int16_t{kTeReasonRestored}, pars,
                                       p);
    }
}

// The saved runs and tables replace the record's (its font table stays:
// the saved styles name fonts it still holds).
void RestoreFormats(TeMemRef record, TeMemRef block)
{
    const TeUndoBlock b = B(block);
    if (b.saved_style_runs == kTeNoBlock || b.saved_styles == kTeNoBlock)
        return;
    TeDocRecord& r = TeRecordOf(record);
    TeNotifyStyleProcs(record, &TeGlobalsOfRecord(record), kTeUndoChangeFormats, r.style_records, r.par_records);
    const TeMemRef styles = CopyOf(record, b.saved_styles);
    const TeMemRef pars = CopyOf(record, b.saved_pars);
    if (b.formats_ranged != 0) {
        TeDocRecord& d = TeRecordOf(record);
        RestoreRunWindow(d.style_runs, b.saved_style_runs, b.style_window,
                         SavedIndexes<TeStyleRecord>(d.style_records, b.saved_styles, kTeStyleKind));
        RestoreRunWindow(d.par_runs, b.saved_par_runs, b.par_window,
                         SavedIndexes<TeParInfo>(d.par_records, b.saved_pars, kTeParKind));
        for (TeMemRef* field : {&d.style_records, &d.par_records})
            TeDisposeBlockIfAny(*field);
        d.style_records = styles;
        d.par_records = pars;
    } else {
        const TeMemRef runs = CopyOf(record, b.saved_style_runs);
        const TeMemRef parRuns = CopyOf(record, b.saved_par_runs);
        TeDocRecord& d = TeRecordOf(record);
        for (TeMemRef* field : {&d.style_runs, &d.par_runs, &d.style_records, &d.par_records})
            TeDisposeBlockIfAny(*field);
        d.style_runs = runs;
        d.par_runs = parRuns;
        d.style_records = styles;
        d.par_records = pars;
    }
    NotifyRestoredRecords(record);
    TeInvalidateText(record, std::min(b.start, TeRecordOf(record).text_size),
                     std::min(b.end, TeRecordOf(record).text_size));
    TeDropPositionsInRange(record, 0, TeRecordOf(record).text_size);
    TeUpdateInsertionStyle(record);
}

// Verbs 8 to 11 and their inverses.
bool IsAreaKind(std::int16_t kind)
{
    const int k = std::abs(kind);
    return k == kTeUndoPageArea || k == kTeUndoViewArea || k == kTeUndoExclusionArea || k == kTeUndoDocInfo;
}

TeMemRef& ListField(TeDocRecord& r, std::int16_t kind)
{
    return kind == kTeUndoExclusionArea ? r.entry_block_1 : r.entry_block_2;
}

// Verbs 8 to 11: the area the change touches, its entry list and, for the
// document information, the information itself.
void SaveAreas(TeMemRef record, TeMemRef block, std::int16_t kind)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeMemRef shape = kind == kTeUndoViewArea        ? r.view_area
                           : kind == kTeUndoExclusionArea ? r.exclusion_area
                                                          : r.page_area;
    B(block).saved_shape = CopyOf(record, shape);
    if (kind != kTeUndoViewArea)
        B(block).saved_list = CopyOf(record, ListField(TeRecordOf(record), kind));
    if (kind == kTeUndoDocInfo) {
        TeMemGlobals& memory = Memory(record);
        TeOwnerScope owner(memory, TeRecordOf(record).owner_id);
        const TeDocInfo info = TeRecordOf(record).doc_info;
        const TeMemRef saved = TeNewBlockFromBytes(memory, &info, sizeof(TeDocInfo), 1);
        B(block).saved_info = saved;
    }
}

// The saved entry list goes back into the record's (made when missing,
// none when nothing was saved), then the saved area, which marks all text
// for new lines.
void RestoreAreas(TeMemRef record, TeMemRef block, std::int16_t kind)
{
    const TeUndoBlock b = B(block);
    if (kind == kTeUndoDocInfo && b.saved_info != kTeNoBlock) {
        const TeDocInfo info = *TeBlockPtr<TeDocInfo>(b.saved_info);
        TeSetDocInfo(record, info, true, kTeDrawNone);
    }
    if (kind != kTeUndoViewArea) {
        TeMemRef& list = ListField(TeRecordOf(record), kind);
        if (b.saved_list == kTeNoBlock) {
            TeDisposeBlockIfAny(list);
            list = kTeNoBlock;
        } else if (list != kTeNoBlock) {
            TeCopyBlockInto(b.saved_list, list);
        } else {
            const TeMemRef made = CopyOf(record, b.saved_list);
            ListField(TeRecordOf(record), kind) = made;
        }
    }
    if (b.saved_shape == kTeNoBlock)
        return;
    if (kind == kTeUndoViewArea)
        TeSetAreas(record, b.saved_shape, kTeNoBlock, kTeNoBlock);
    else if (kind == kTeUndoExclusionArea)
        TeSetAreas(record, kTeNoBlock, kTeNoBlock, b.saved_shape);
    else
        TeSetAreas(record, kTeNoBlock, b.saved_shape, kTeNoBlock);
}

TeMemRef PrepareTyping(TeMemRef record, std::int16_t verb, TeMemRef previous)
{
    TeDocRecord& r = TeRecordOf(record);
    std::int32_t position = TeCaretOffset(record);
    if (r.key_buffer != kTeNoBlock && r.buffered_draw_mode != 0)
        position += TeBlockCount(r.key_buffer);
    const bool ranges = r.selection_count != 0;
    if (!ranges
        && ((verb == kTeUndoBackspace && position == 0) || (verb == kTeUndoForwardDelete && position >= r.text_size)))
        return previous;
    const bool continued = previous != kTeNoBlock && B(previous).kind == verb && B(previous).end == position && !ranges;
    TeMemRef block = previous;
    if (!continued) {
        if (previous != kTeNoBlock) {
            ClearBlock(previous);
            const std::int32_t ref = B(previous).ref_value;
            B(previous) = TeUndoBlock{};
            B(previous).ref_value = ref;
            B(previous).verb = verb;
            B(previous).kind = verb;
            B(previous).globals = r.globals;
        } else {
            block = NewBlock(record, verb, verb);
        }
    }
    std::int32_t selectionStart = 0;
    TeGetSelection(record, &selectionStart, nullptr);
    if (ranges) {
        const std::vector<TeSelectPair> selected = SelectedRanges(record);
        SetPairs(record, block, selected);
        CopySelection(record, block);
        position = selectionStart;
        if (verb != kTeUndoTyping) {
            B(block).kind = kTeUndoBackspace;
            B(block).start = B(block).end = position;
            B(block).deleted_start = B(block).deleted_end = position;
            return block;
        }
    }
    if (verb == kTeUndoTyping) {
        if (!continued) {
            B(block).start = selectionStart;
            B(block).end = position;
        }
        ++B(block).end;
        return block;
    }
    // A deletion of hidden text is not recorded.
    if (TeIsHiddenAt(record, verb == kTeUndoBackspace ? position - 1 : position))
        return block;
    if (!continued) {
        B(block).start = B(block).end = position;
        B(block).deleted_start = B(block).deleted_end = position;
    }
    const std::int32_t length = RecordDeletedChar(record, block, position, verb == kTeUndoForwardDelete);
    if (verb == kTeUndoBackspace) {
        B(block).end -= length;
        B(block).start = std::min(B(block).start, B(block).end);
    }
    return block;
}

// The block that redoes a typing block: the typed text to put back (kind
// -5), or the deleted characters to take out again (kind 5).
TeMemRef PrepareTypingInverse(TeMemRef record, TeMemRef typing)
{
    const TeUndoBlock t = B(typing);
    if (t.deleted == kTeNoBlock) {
        const TeMemRef block = NewBlock(record, kTeUndoTypingInverse, -kTeUndoPaste);
        B(block).start = B(block).end = t.start;
        if (t.end > t.start) {
            const TeSelectPair typed{t.start, t.end};
            const TeMemRef copy = TeCopySelection(record, &typed);
            if (copy == kTeNoBlock)
                TeRaise(Memory(record), kTeMemoryFull, kTeNoBlock);
            B(block).text_copy = copy;
        }
        if (t.text_copy != kTeNoBlock) {
            std::vector<TeSelectPair> moved;
            const TeDocRecord& c = TeRecordOf(t.text_copy);
            if (c.range_list != kTeNoBlock) {
                for (std::int32_t i = 0; i < TeBlockCount(c.range_list); ++i) {
                    TeSelectPair p = *TeBlockPtr<TeSelectPair>(c.range_list, i);
                    moved.push_back(TeSelectPair{p.start + t.start, p.end + t.start});
                }
            }
            // One replaced range keeps no list: the undo puts it back whole at the start.
            if (moved.empty())
                moved.push_back(TeSelectPair{t.start, t.start + c.text_size});
            SetPairs(record, block, moved);
        }
        return block;
    }
    const TeMemRef block = NewBlock(record, kTeUndoTypingInverse, kTeUndoPaste);
    if (t.deleted_start < t.deleted_end) {
        const TeSelectPair range{t.deleted_start, t.deleted_end};
        const TeMemRef copy = TeCopySelection(record, &range);
        if (copy == kTeNoBlock)
            TeRaise(Memory(record), kTeMemoryFull, kTeNoBlock);
        B(block).text_copy = copy;
    }
    const std::int32_t copySize = t.text_copy != kTeNoBlock ? TeRecordOf(t.text_copy).text_size : 0;
    B(block).start = t.start;
    B(block).end = t.start + TeBlockCount(t.deleted) + copySize;
    SetPairs(record, block, {TeSelectPair{B(block).start, B(block).end}});
    return block;
}

TeMemRef PrepareOther(TeMemRef record, std::int16_t verb, const void* argument, TeMemRef scrap)
{
    const std::int16_t kind = verb == kTeUndoInsertAt ? std::int16_t{kTeUndoInsert} : verb;
    const TeMemRef block = NewBlock(record, verb, kind);
    const std::vector<TeSelectPair> selected = SelectedRanges(record);
    SetPairs(record, block, selected);
    std::int32_t selStart = 0;
    TeGetSelection(record, &selStart, nullptr);
    if (IsAreaKind(verb)) {
        SaveAreas(record, block, static_cast<std::int16_t>(std::abs(verb)));
        B(block).verb = B(block).kind;
        return block;
    }
    switch (verb) {
    case kTeUndoDeleteRange: {
        const auto* pair = static_cast<const TeSelectPair*>(argument);
        const TeMemRef copy = TeCopySelection(record, pair);
        B(block).text_copy = copy;
        if (pair != nullptr) {
            TeSelectPair p{TePinOffset(record, pair->start), TePinOffset(record, pair->end)};
            TeSortPair(p.start, p.end);
            SetPairs(record, block, {p});
        }
        break;
    }
    case kTeUndoPaste: {
        CopySelection(record, block);
        B(block).start = selStart;
        B(block).end = selStart + (scrap != kTeNoBlock ? TeRecordOf(scrap).text_size : 0);
        std::vector<TeSelectPair> moved;
        if (scrap != kTeNoBlock && TeRecordOf(scrap).range_list != kTeNoBlock) {
            const TeMemRef list = TeRecordOf(scrap).range_list;
            for (std::int32_t i = 0; i < TeBlockCount(list); ++i) {
                const TeSelectPair p = *TeBlockPtr<TeSelectPair>(list, i);
                moved.push_back(TeSelectPair{p.start + selStart, p.end + selStart});
            }
        } else {
            moved.push_back(TeSelectPair{B(block).start, B(block).end});
        }
        SetPairs(record, block, moved);
        break;
    }
    case kTeUndoInsert: {
        const std::int32_t length = argument != nullptr ? *static_cast<const std::int32_t*>(argument) : 0;
        CopySelection(record, block);
        B(block).start = selStart;
        B(block).end = selStart + length;
        SetPairs(record, block, {TeSelectPair{B(block).start, B(block).end}});
        break;
    }
    case kTeUndoInsertTwo: {
        const std::int32_t offset = argument != nullptr ? *static_cast<const std::int32_t*>(argument) : 0;
        CopySelection(record, block);
        B(block).start = TePinOffset(record, offset);
        B(block).end = B(block).start + 2;
        SetPairs(record, block, {TeSelectPair{B(block).start, B(block).end}});
        break;
    }
    case kTeUndoInsertAt: {
        const auto* values = static_cast<const std::int32_t*>(argument);
        B(block).start = TePinOffset(record, values != nullptr ? values[0] : 0);
        B(block).end = B(block).start + (values != nullptr ? values[1] : 0);
        SetPairs(record, block, {TeSelectPair{B(block).start, B(block).end}});
        break;
    }
    case kTeUndoFormats:
    case -kTeUndoFormats:
        B(block).start = selStart;
        TeGetSelection(record, nullptr, &B(block).end);
        if (argument != nullptr)
            SaveFormatsOf(record, block, *static_cast<const TeSelectPair*>(argument));
        else
            SaveFormats(record, block);
        break;
    default:
        // The inverse blocks keep the selection and, but for a deletion's,
        // its text.
        if (verb != -kTeUndoDeleteRange)
            CopySelection(record, block);
        B(block).start = B(block).end = selStart;
        break;
    }
    return block;
}

void SelectPairs(TeMemRef record, const std::vector<TeSelectPair>& pairs)
{
    if (pairs.empty())
        return;
    bool first = true;
    for (const TeSelectPair& p : pairs) {
        TeSetSelectRange(record, p.start, p.end, first ? 0 : kTeModAddRange, false);
        first = false;
    }
}

// The block's ranges, or its start to end when it kept none.
void RestoreSelection(TeMemRef record, TeMemRef block)
{
    const std::vector<TeSelectPair> pairs = Pairs(block);
    if (!pairs.empty())
        SelectPairs(record, pairs);
    else
        TeSetSelectRange(record, B(block).start, B(block).end, 0, false);
}

// The block's text copy pasted back at the start of its first range, the
// ranges then selected.
void RestoreDeletedText(TeMemRef record, TeMemRef block)
{
    const std::vector<TeSelectPair> pairs = Pairs(block);
    const std::int32_t at = pairs.empty() ? B(block).start : pairs.front().start;
    TeCollapseSelection(record, at);
    if (B(block).text_copy != kTeNoBlock)
        TePasteRecordEx(B(block).text_copy, record, at, kTePasteWithFormats, kTeDrawNone, true);
    SelectPairs(record, pairs);
}

void PasteCopyAtCaret(TeMemRef record, TeMemRef block)
{
    if (B(block).text_copy == kTeNoBlock)
        return;
    std::int32_t at = 0;
    TeGetSelection(record, &at, nullptr);
    TePasteRecordEx(B(block).text_copy, record, kTeSelectionStart, kTePasteWithFormats, kTeDrawNone, true);
    const TeDocRecord& c = TeRecordOf(B(block).text_copy);
    std::vector<TeSelectPair> pairs;
    if (c.range_list != kTeNoBlock) {
        for (std::int32_t i = 0; i < TeBlockCount(c.range_list); ++i) {
            const TeSelectPair p = *TeBlockPtr<TeSelectPair>(c.range_list, i);
            pairs.push_back(TeSelectPair{at + p.start, at + p.end});
        }
    }
    if (pairs.empty())
        pairs.push_back(TeSelectPair{at, at + c.text_size});
    SelectPairs(record, pairs);
}

// Deletes the selected text a step put in. A deletion of a whole last
// paragraph gives the empty paragraph after it the format before it (which
// omitting a last scene relies on); a step undone gives it back its own.
void DeleteInserted(TeMemRef record)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    const std::vector<TeSelectPair> ranges = SelectedRanges(record);
    const bool toEnd = !ranges.empty() && std::ranges::max(ranges, {}, &TeSelectPair::end).end == size;
    const TeParInfo last = *TeGetParFormatAt(record, size);
    TeUnlockBlock(TeRecordOf(record).par_records);
    TeDeleteText(record, nullptr, kTeDrawNone);
    const std::int32_t left = TeRecordOf(record).text_size;
    if (!toEnd || (left > 0 && (TeRecordOf(record).attributes & kTeAttrFinalParagraph) == 0))
        return;
    const bool same = TeCompareWords(TeGetParFormatAt(record, left), &last, kTeParKind);
    TeUnlockBlock(TeRecordOf(record).par_records);
    if (same)
        return;
    TeParInfo mask;
    TeClearParInfo(mask, 0xFF);
    const TeSelectPair at{left, left};
    TeSetParInfo(record, &at, last, mask, kTeDrawNone);
}

// Re-inserts the deleted characters of a typing block at its start.
void ReinsertDeleted(TeMemRef record, TeMemRef block)
{
    const TeUndoBlock b = B(block);
    if (b.deleted_start < b.deleted_end) {
        const TeSelectPair range{b.deleted_start, b.deleted_end};
        TeDeleteText(record, &range, kTeDrawNone);
    }
    TeCollapseSelection(record, b.start);
    const std::vector<TeDeletedChar> chars(TeBlockPtr<TeDeletedChar>(b.deleted),
                                           TeBlockPtr<TeDeletedChar>(b.deleted) + TeBlockCount(b.deleted));
    // Backspaces recorded the characters last first: they go back in text
    // order, each character's bytes kept together.
    std::vector<TeDeletedChar> order;
    std::vector<std::int32_t> entryOf;
    if (b.kind == kTeUndoBackspace) {
        std::size_t end = chars.size();
        while (end > 0) {
            std::size_t begin = end - 1;
            const std::int32_t size = TeBlockPtr<TeStyleRecord>(b.styles, chars[begin].style)->char_size + 1;
            begin = end >= static_cast<std::size_t>(size) ? end - static_cast<std::size_t>(size) : 0;
            order.insert(order.end(), chars.begin() + static_cast<std::ptrdiff_t>(begin),
                         chars.begin() + static_cast<std::ptrdiff_t>(end));
            for (std::size_t k = begin; k < end; ++k)
                entryOf.push_back(static_cast<std::int32_t>(k));
            end = begin;
        }
    } else {
        order = chars;
        for (std::size_t k = 0; k < chars.size(); ++k)
            entryOf.push_back(static_cast<std::int32_t>(k));
    }
    // The paragraphs after re-inserted paragraph characters, with the
    // formats they had before the deletion joined them.
    std::vector<std::pair<std::int32_t, TeParInfo>> following;
    const std::vector<std::int32_t> followingOf = FollowingFormats(b);
    std::int32_t end = b.start;
    for (std::size_t i = 0; i < order.size();) {
        const TeStyleRecord style = *TeBlockPtr<TeStyleRecord>(b.styles, order[i].style);
        const TeParInfo par = *TeBlockPtr<TeParInfo>(b.pars, order[i].par);
        const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(style.char_size) + 1, order.size() - i);
        std::vector<std::uint8_t> bytes;
        for (std::size_t k = 0; k < size; ++k)
            bytes.push_back(order[i + k].byte);
        TeSetInsertionStyle(record, &style, nullptr);
        TeInsertText(record, bytes.data(), static_cast<std::int32_t>(bytes.size()), kTeSelectionStart, kTeInsertBlock,
                     0, kTeDrawNone);
        const TeParInfo here = *TeGetParFormatAt(record, end);
        TeUnlockBlock(TeRecordOf(record).par_records);
        if (!TeCompareWords(&here, &par, kTeParKind)) {
            TeParInfo mask;
            TeClearParInfo(mask, 0xFF);
            const TeSelectPair range{end, end + static_cast<std::int32_t>(size)};
            TeSetParInfo(record, &range, par, mask, kTeDrawNone);
        }
        for (std::size_t k = 0; k < size; ++k) {
            const std::int32_t next = followingOf[static_cast<std::size_t>(entryOf[i + k])];
            if (next >= 0)
                following.emplace_back(end + static_cast<std::int32_t>(k) + 1, *TeBlockPtr<TeParInfo>(b.pars, next));
        }
        end += static_cast<std::int32_t>(size);
        i += size;
    }
    // Last, so that they hold over the formats the characters after them
    // were deleted with (forward deletes record those in the joined
    // paragraph's format).
    for (const auto& [at, par] : following) {
        TeParInfo mask;
        TeClearParInfo(mask, 0xFF);
        const TeSelectPair range{at, at};
        TeSetParInfo(record, &range, par, mask, kTeDrawNone);
    }
    // The styles of the text put back hear of it.
    if (end > b.start)
        TeCallStyleProcs(record, nullptr, kTeUndoReinserted, b.start, end - b.start, 0, 0, 0, 0);
    if (b.text_copy != kTeNoBlock) {
        const std::int32_t from = TeCaretOffset(record);
        TePasteRecordEx(b.text_copy, record, from, kTePasteWithFormats, kTeDrawNone, true);
        TeSetSelectRange(record, from, TeCaretOffset(record), 0, false);
    } else if (b.kind == kTeUndoForwardDelete) {
        // Forward deletes left the caret where they started.
        TeCollapseSelection(record, b.start);
    }
}

TeMemRef Perform(TeMemRef record, TeMemRef block, bool makeInverse)
{
    const std::int16_t kind = B(block).kind;
    TeMemRef inverse = kTeNoBlock;
    auto makeOther = [&](std::int16_t verb, const void* argument) {
        if (makeInverse)
            inverse = PrepareOther(record, verb, argument, kTeNoBlock);
    };
    if (IsAreaKind(kind)) {
        makeOther(static_cast<std::int16_t>(-kind), nullptr);
        RestoreAreas(record, block, static_cast<std::int16_t>(std::abs(kind)));
        return inverse;
    }
    switch (kind) {
    case kTeUndoTyping:
    case kTeUndoBackspace:
    case kTeUndoForwardDelete:
        if (makeInverse) {
            inverse = PrepareTypingInverse(record, block);
            B(inverse).verb = static_cast<std::int16_t>(-kind);
        }
        if (B(block).deleted == kTeNoBlock) {
            TeSetSelectRange(record, B(block).start, B(block).end, 0, false);
            if (B(block).end > B(block).start)
                DeleteInserted(record);
            if (B(block).text_copy != kTeNoBlock)
                RestoreDeletedText(record, block);
        } else {
            ReinsertDeleted(record, block);
        }
        break;
    case kTeUndoDeleteRange:
        RestoreDeletedText(record, block);
        makeOther(-kTeUndoDeleteRange, nullptr);
        break;
    case -kTeUndoDeleteRange:
        SelectPairs(record, Pairs(block));
        makeOther(kTeUndoDeleteRange, nullptr);
        TeDeleteText(record, nullptr, kTeDrawNone);
        break;
    case kTeUndoPaste:
    case kTeUndoInsert:
    case kTeUndoInsertTwo:
    case kTeUndoInsertAt:
        SelectPairs(record, Pairs(block));
        makeOther(static_cast<std::int16_t>(-kind), nullptr);
        DeleteInserted(record);
        PasteCopyAtCaret(record, block);
        // The redo replaces exactly the text put back here, whatever the
        // selection is by then (the steps of a group redone before it
        // leave their own text selected).
        if (inverse != kTeNoBlock) {
            const std::int32_t restored =
                B(block).text_copy != kTeNoBlock ? TeRecordOf(B(block).text_copy).text_size : 0;
            B(inverse).end = B(inverse).start + restored;
        }
        break;
    case -kTeUndoInsert:
    case -kTeUndoInsertTwo:
    case -kTeUndoInsertAt: {
        const std::int32_t size = B(block).text_copy != kTeNoBlock ? TeRecordOf(B(block).text_copy).text_size : 0;
        TeSetSelectRange(record, B(block).start, std::max(B(block).start, B(block).end), 0, false);
        makeOther(kTeUndoInsert, &size);
        // A step that put nothing in over its selection deleted it (a
        // deleting key's, redone a second time).
        if (B(block).text_copy == kTeNoBlock && !SelectedRanges(record).empty())
            TeDeleteText(record, nullptr, kTeDrawNone);
        PasteCopyAtCaret(record, block);
        break;
    }
    case -kTeUndoPaste: {
        // The text the change put in comes back over what undoing left.
        const std::int32_t size = B(block).text_copy != kTeNoBlock ? TeRecordOf(B(block).text_copy).text_size : 0;
        // A typing step's redo replaces the text its undo put back; a
        // deletion of a selection typed nothing, so its ranges simply go.
        const bool typingRedo = B(block).verb < 0 && B(block).verb != -kTeUndoPaste;
        // Typing that replaced nothing goes back in at its start, whatever
        // the steps redone before it left selected.
        if (typingRedo && !Pairs(block).empty())
            SelectPairs(record, Pairs(block));
        else if (!typingRedo)
            TeSetSelectRange(record, B(block).start, std::max(B(block).start, B(block).end), 0, false);
        else
            TeCollapseSelection(record, B(block).start);
        makeOther(kTeUndoInsert, &size);
        if (typingRedo && B(block).text_copy == kTeNoBlock && !SelectedRanges(record).empty())
            TeDeleteText(record, nullptr, kTeDrawNone);
        PasteCopyAtCaret(record, block);
        break;
    }
    case kTeUndoFormats:
    case -kTeUndoFormats: {
        RestoreSelection(record, block);
        // The redo keeps the same range: the text is as it was then.
        const TeSelectPair range{B(block).formats_start, B(block).formats_end};
        makeOther(static_cast<std::int16_t>(-kind), B(block).formats_ranged != 0 ? &range : nullptr);
        RestoreFormats(record, block);
        break;
    }
    default:
        break;
    }
    if (inverse != kTeNoBlock && B(inverse).verb == B(inverse).kind && B(block).verb != B(block).kind
        && kind != kTeUndoTyping && kind != kTeUndoBackspace && kind != kTeUndoForwardDelete)
        B(inverse).verb = static_cast<std::int16_t>(-B(block).verb);
    return inverse;
}

// The text a step can change and the selection, to put back when the step
// fails half way: text holds [from, to) of the text as it was.
struct Snapshot {
    TeMemRef text = kTeNoBlock;
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::int32_t size = 0;
    // The format of the paragraph after the span, which a deletion of the
    // span's last return would give another one.
    TeParInfo after{};
    std::vector<TeSelectPair> selection;
    std::int32_t caret = 0;
    std::int32_t counter = 0;
};

// What a step of the block can change: the whole paragraphs from the one
// before its first offset to the one after its last, its offsets being
// those it deletes, inserts at or selects. A step that replaces the format
// runs, or of a kind not known here, may change any of the text.
TeSelectPair StepSpan(TeMemRef record, TeMemRef block)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    const TeSelectPair all{0, size};
    switch (std::abs(B(block).kind)) {
    case kTeUndoTyping:
    case kTeUndoBackspace:
    case kTeUndoForwardDelete:
    case kTeUndoDeleteRange:
    case kTeUndoPaste:
    case kTeUndoInsert:
    case kTeUndoInsertTwo:
    case kTeUndoInsertAt:
        break;
    default:
        return all;
    }
    const TeUndoBlock& b = B(block);
    std::int32_t lo = std::min(b.start, b.end);
    std::int32_t hi = std::max(b.start, b.end);
    const auto take = [&](const TeSelectPair& p) {
        lo = std::min(lo, p.start);
        hi = std::max(hi, p.end);
    };
    if (b.deleted_start < b.deleted_end)
        take(TeSelectPair{b.deleted_start, b.deleted_end});
    for (const TeSelectPair& p : Pairs(block))
        take(p);
    for (const TeSelectPair& p : SelectedRanges(record))
        take(p);
    const std::int32_t caret = TeCaretOffset(record);
    take(TeSelectPair{caret, caret});
    lo = std::clamp(lo, 0, size);
    hi = std::clamp(hi, lo, size);
    // Joining or splitting paragraphs changes the format of the one after.
    TeGetBoundary(record, lo, &lo, nullptr);
    if (lo > 0)
        TeGetBoundary(record, lo - 1, &lo, nullptr);
    TeGetBoundary(record, hi, nullptr, &hi);
    if (hi < size)
        TeGetBoundary(record, hi, nullptr, &hi);
    return TeSelectPair{std::clamp(lo, 0, size), std::clamp(hi, 0, size)};
}

} // namespace

TeMemRef TePrepareUndo(TeMemRef record, std::int16_t verb, const void* argument, TeMemRef related)
{
    TeMemGlobals& memory = Memory(record);
    TeDocRecord& r = TeRecordOf(record);
    const std::uint32_t bit = r.scroll_flags & kTeScrollWholeFormats;
    r.scroll_flags |= kTeScrollWholeFormats;
    const bool typing = verb == kTeUndoTyping || verb == kTeUndoBackspace || verb == kTeUndoForwardDelete;
    const TeMemRef previous = typing ? related : kTeNoBlock;
    TeMemRef block = kTeNoBlock;
    try {
        TeFailFrame frame(memory);
        if (typing)
            block = PrepareTyping(record, verb, previous);
        else if (verb == kTeUndoTypingInverse)
            block = related != kTeNoBlock ? PrepareTypingInverse(record, related) : kTeNoBlock;
        else
            block = PrepareOther(record, verb, argument, related);
        if (block != kTeNoBlock)
            TeCallProc<TeUndoNotifyHook>(TeRecordOf(record).hooks.procs[kTeHookUndoNotify], record, block, argument,
                                         std::int16_t{0});
    } catch (const TeFailure&) {
        if (block != kTeNoBlock && block != previous)
            TeDisposeUndo(block);
        TeUnlockOwnerBlocks(memory, TeRecordOf(record).owner_id);
        block = kTeNoBlock;
    }
    TeDocRecord& d = TeRecordOf(record);
    d.scroll_flags = (d.scroll_flags & ~kTeScrollWholeFormats) | bit;
    return block;
}

TeUndoResult TePerformUndo(TeMemRef record, TeMemRef block, bool makeInverse, std::int16_t drawMode)
{
    TeUndoResult result{kTeNoBlock, kTeOK};
    if (block == kTeNoBlock)
        return result;
    TeMemGlobals& memory = Memory(record);
    const std::int16_t draw = TeResolveDrawMode(drawMode);
    // A failed step must leave the record as it was: its text and
    // selection are kept aside first.
    Snapshot snapshot;
    snapshot.counter = TeRecordOf(record).change_counter;
    snapshot.selection = SelectedRanges(record);
    snapshot.caret = TeCaretOffset(record);
    snapshot.size = TeRecordOf(record).text_size;
    const TeSelectPair span = StepSpan(record, block);
    snapshot.from = span.start;
    snapshot.to = span.end;
    snapshot.after = *TeGetParFormatAt(record, span.end);
    TeUnlockBlock(TeRecordOf(record).par_records);
    if (span.end > span.start) {
        snapshot.text = TeCopySelection(record, &span);
        if (snapshot.text == kTeNoBlock) {
            result.status = kTeMemoryFull;
            return result;
        }
    }
    const bool undo = B(block).kind >= 0;
    // The inverse's copies keep whole paragraph formats, as those of a
    // prepared block do: redoing and undoing again must give every
    // paragraph its format back too.
    const std::uint32_t wholeFormats = TeRecordOf(record).scroll_flags & kTeScrollWholeFormats;
    TeRecordOf(record).scroll_flags |= kTeScrollWholeFormats;
    const auto restoreWholeFormats = [&] {
        TeDocRecord& d = TeRecordOf(record);
        d.scroll_flags = (d.scroll_flags & ~kTeScrollWholeFormats) | wholeFormats;
    };
    try {
        TeFailFrame frame(memory);
        if (draw != kTeDrawNone)
            TeRemoveHighlight(record, true);
        result.inverse = Perform(record, block, makeInverse);
        restoreWholeFormats();
        TeCallProc<TeUndoNotifyHook>(TeRecordOf(record).hooks.procs[kTeHookUndoNotify], record, block, nullptr,
                                     std::int16_t{1});
        if (draw != kTeDrawNone)
            TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, draw, 0);
    } catch (const TeFailure& failure) {
        restoreWholeFormats();
        TeDisposeUndo(result.inverse);
        result.inverse = kTeNoBlock;
        result.status = failure.Status() != 0 ? failure.Status() : kTeMemoryFull;
        TeUnlockOwnerBlocks(memory, TeRecordOf(record).owner_id);
        // Back to the text before the step: the text after the span is as
        // it was, so what lies between is the step's.
        try {
            TeFailFrame restoring(memory);
            const TeSelectPair changed{snapshot.from,
                                       std::max(snapshot.from, TeRecordOf(record).text_size - (snapshot.size - snapshot.to))};
            if (changed.end > changed.start)
                TeDeleteText(record, &changed, kTeDrawNone);
            if (snapshot.text != kTeNoBlock)
                TePasteRecordEx(snapshot.text, record, snapshot.from, kTePasteWithFormats, kTeDrawNone, true);
            TeParInfo mask;
            TeClearParInfo(mask, 0xFF);
            const TeSelectPair next{snapshot.to, snapshot.to};
            TeSetParInfo(record, &next, snapshot.after, mask, kTeDrawNone);
            TeCollapseSelection(record, snapshot.caret);
            SelectPairs(record, snapshot.selection);
            if (draw != kTeDrawNone)
                TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, draw, 0);
        } catch (const TeFailure&) {
            TeUnlockOwnerBlocks(memory, TeRecordOf(record).owner_id);
        }
        TeRecordOf(record).change_counter = snapshot.counter;
        ++TeRecordOf(record).change_count_resets;
        if (snapshot.text != kTeNoBlock)
            TeDisposeRecord(snapshot.text);
        return result;
    }
    if (snapshot.text != kTeNoBlock)
        TeDisposeRecord(snapshot.text);
    TeRecordOf(record).change_counter = snapshot.counter + (undo ? -1 : 1);
    ++TeRecordOf(record).change_count_resets;
    return result;
}

void TeDisposeUndo(TeMemRef block)
{
    if (block == kTeNoBlock)
        return;
    ClearBlock(block);
    TeDisposeBlock(block);
}

std::int16_t TeGetUndoVerb(TeMemRef block)
{
    return block == kTeNoBlock ? 0 : B(block).verb;
}

void TeSetUndoRefValue(TeMemRef block, std::int32_t value)
{
    if (block != kTeNoBlock)
        B(block).ref_value = value;
}

std::int32_t TeGetUndoRefValue(TeMemRef block)
{
    return block == kTeNoBlock ? 0 : B(block).ref_value;
}
