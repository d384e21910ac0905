// The style, paragraph-format and font tables of an engine record as pools:
// adding a record reuses an equal entry, entries count their users, the
// small-caps companion of a style, applying a record to the runs of a range
// and purging entries that nobody uses.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeFontRecord;
struct TeGlobals;
struct TeParInfo;
struct TeRunEntry;
struct TeStyleRecord;

// Runs the font hook on the font, then answers the index of an equal entry
// of the font table or of a new one; -1 when both names are empty.
std::int16_t TeAddFont(TeMemRef record, TeFontRecord& font);
// The only way a style enters the table: default procedures when its first
// slot is empty, its init procedure, its small-caps companion, then an
// equal entry or a new one (use count 0, duplicate procedure told reason).
// Entries named in hints (kTeNoRecord: none) are compared before the
// table is searched: a caller alternating between a few formats names them.
std::uint16_t TeAddStyleRecord(TeMemRef record, TeMemRef other, std::int16_t reason, TeStyleRecord& style,
                               const std::uint16_t* hints = nullptr, std::int32_t hintCount = 0);
// The insertion style becomes a copy of style (or of the current one), with
// the font's index when a font is given, added with reason 7.
void TeSetInsertionStyle(TeMemRef record, const TeStyleRecord* style, TeFontRecord* font);
void TeGetStyleByIndex(TeMemRef record, std::int32_t index, TeStyleRecord& out);
void TeGetParInfoByIndex(TeMemRef record, std::int32_t index, TeParInfo& out);
// The record in force at an offset, in the table locked for the caller.
TeParInfo* TeGetParFormatAt(TeMemRef record, std::int32_t offset);
TeStyleRecord* TeGetStyleRecordAt(TeMemRef record, std::int32_t offset);

// Index + 1 of the first entry at or after first equal to the record (kind
// kTeStyleKind or kTeParKind), or 0. A positive sheet id of a record that is
// not a sheet is compared negated.
std::int32_t TeFindEqualRecord(TeMemRef table, const void* record, std::int32_t first, std::int32_t kind);
// The same among the entries first .. end - 1.
std::int32_t TeFindEqualRecordIn(TeMemRef table, const void* record, std::int32_t first, std::int32_t end,
                                 std::int32_t kind);
// The companion of a small-caps style (found or added): the style at
// percent of its whole point size (-1: 75).
std::uint16_t TeAddCompanionStyle(TeMemRef record, const TeStyleRecord& style, std::int16_t percent,
                                  std::int16_t reason);
std::uint16_t TeAppendStyle(TeMemRef record, TeMemRef other, const TeStyleRecord& style, std::int16_t reason);
// Clamps the indents, then an equal entry (those in hints first, as for
// TeAddStyleRecord) or a new one.
std::uint16_t TeFindOrAddParFormat(TeMemRef record, TeMemRef context, std::int16_t reason, TeParInfo& par,
                                   const std::uint16_t* hints = nullptr, std::int32_t hintCount = 0);

// Use counts.
void TeUseRecordsAt(TeMemRef record, std::int32_t offset, std::uint16_t& style, std::uint16_t* par, bool count);
void TeCountCompanion(TeMemRef record, std::uint16_t style, std::int32_t delta);
void TeCountUse(TeMemRef record, bool paragraphs, std::uint16_t index, std::int32_t delta);
void TeSwapUse(TeMemRef record, bool paragraphs, std::uint16_t oldIndex, std::uint16_t newIndex);

struct TeApplyState {
    TeMemRef record;
    bool paragraphs;
    std::int32_t start;
    std::int32_t end;
    std::int32_t changed; // runs whose record changed
    void* context;        // for the procedure
    // The span whose runs TeApplyToRuns changed, so that the purge after it
    // looks only there; none (-1) makes it walk every run.
    std::int32_t touchedFrom = -1;
    std::int32_t touchedTo = -1;
};
// Gives the new record index for a run's old one.
using TeApplyProc = std::uint16_t (*)(TeApplyState& state, std::uint16_t oldIndex);

// Calls visit(run, index) for each run from the one holding start while the
// run starts before end, at least once.
template <class Visit>
void TeForEachRun(TeMemRef runs, std::int32_t start, std::int32_t end, Visit&& visit);

// Applies the procedure's indexes to the runs of start..end, splitting the
// runs at both ends; then TeFinishApply purges, marks and re-lays out.
void TeApplyToRuns(TeMemRef runs, TeApplyState& state, TeApplyProc proc, std::int32_t start, std::int32_t end);
// Merges equal neighbours, drops runs past the text, and removes entries
// without users (never entry 0, the insertion style or its companion).
void TePurgeRecords(TeMemRef record, TeApplyState& state);

// Calls the release procedure of every style, then of every paragraph
// format, with the verb.
void TeNotifyStyleProcs(TeMemRef record, TeGlobals* globals, std::int16_t verb, TeMemRef styles, TeMemRef pars);
// For each style run of start..start+length whose style carries the mode's
// flag: mode 0 and 1 the text notifications (slots 11, 12), mode 2 the
// activation procedure (slot 15).
void TeCallStyleProcs(TeMemRef record, void* context, std::int16_t value, std::int32_t start, std::int32_t length,
                      int mode, std::int32_t firstState, std::int32_t secondState, std::int16_t drawFlag);

// 3 when bits 8 to 27 of the word hold 0x1000, 2 when they hold 1, else 1.
std::int32_t TeClassifyStoredWord(std::uint32_t word);
bool TeLowBitsClear(std::uint32_t word);

#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRun.h"

template <class Visit>
void TeForEachRun(TeMemRef runs, std::int32_t start, std::int32_t end, Visit&& visit)
{
    // Read through a view: an add pending on the later runs stays pending.
    std::int32_t i = TeFindRun(runs, start);
    do {
        const TeRunView view(runs);
        const TeRunEntry entry{view.Start(i), view.Index(i), view.Flags(i)};
        visit(entry, i);
        ++i;
    } while (i < TeBlockCount(runs) - 1 && TeRunView(runs).Start(i) < end);
}
