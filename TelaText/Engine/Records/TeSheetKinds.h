// The two kinds of style sheet and the lookups in their tables, shared by
// the sheet records and the format changes that apply them.
#pragma once

#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace TeSheetKinds {

// Accessors that let one template serve both kinds of sheet.
struct StyleKind {
    using Record = TeStyleRecord;
    static constexpr std::int32_t kKind = kTeStyleKind;
    static TeMemRef Table(TeMemRef record) { return TeRecordOf(record).style_records; }
    static TeMemRef Runs(TeMemRef record) { return TeRecordOf(record).style_runs; }
    static std::int32_t& Id(Record& r) { return r.style_sheet_id; }
    static std::int32_t Id(const Record& r) { return r.style_sheet_id; }
    static std::int32_t& Named(Record& r) { return r.named_style; }
};

// Offers the same member names as StyleKind, because the templates below reach a table only
// through K; an accessor they come to need must be added to both.
struct ParKind {
    using Record = TeParInfo;
    static constexpr std::int32_t kKind = kTeParKind;
    static TeMemRef Table(TeMemRef record) { return TeRecordOf(record).par_records; }
    static TeMemRef Runs(TeMemRef record) { return TeRecordOf(record).par_runs; }
    static std::int32_t& Id(Record& r) { return r.par_style_sheet_id; }
    static std::int32_t Id(const Record& r) { return r.par_style_sheet_id; }
    static std::int32_t& Named(Record& r) { return r.named_par_style; }
};

template <class K>
typename K::Record* Entry(TeMemRef record, std::int32_t index)
{
    return TeBlockPtr<typename K::Record>(K::Table(record), index);
}

// Scans for the first entry with this exact id and answers its 0-based index, or -1. Unlike
// SheetRange, it does not match a negated id: 3 finds 3 but not -3.
template <class K>
std::int32_t FindSheet(TeMemRef record, std::int32_t number)
{
    if (number <= 0)
        return -1;
    const std::int32_t n = TeBlockCount(K::Table(record));
    for (std::int32_t i = 0; i < n; ++i) {
        if (K::Id(*Entry<K>(record, i)) == number)
            return i;
    }
    return -1;
}

// Answers one span from the first matching run to the end of the last, so runs of other sheets in
// between are included. With runs starting at 0, 10, 20 and 30, matches at 0 and 20 give 0 to 30.
template <class K>
TeSelectPair SheetRange(TeMemRef record, std::int32_t number)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeMemRef runs = K::Runs(record);
    // Starts inverted so that min and max can narrow it; with no match it stays that way, start at
    // the text size and end 0.
    TeSelectPair range{r.text_size, 0};
    const std::int32_t n = TeBlockCount(runs);
    // The last entry is never tested, as it only supplies the end of the run before it.
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const TeRunEntry& run = *TeBlockPtr<TeRunEntry>(runs, i);
        const std::int32_t id = K::Id(*Entry<K>(record, run.index));
        if (id != number && id != -number)
            continue;
        range.start = std::min(range.start, run.start);
        range.end = std::max(range.end, std::min(TeBlockPtr<TeRunEntry>(runs, i + 1)->start, r.text_size));
    }
    return range;
}

// Answers a copy; an index outside the table falls back to font 0, so the table must hold at least
// one record.
inline TeFontRecord FontOf(TeMemRef record, std::int16_t index)
{
    const TeMemRef fonts = TeRecordOf(record).font_records;
    std::int32_t i = index < 0 ? 0 : index;
    if (i >= TeBlockCount(fonts))
        i = 0;
    return *TeBlockPtr<TeFontRecord>(fonts, i);
}

// Entry numbers are 1-based and not range-checked here: 1 is the first element.
inline TeNamedStyle* NamedAt(TeMemRef record, std::int32_t entry)
{
    return TeBlockPtr<TeNamedStyle>(TeRecordOf(record).named_styles, entry - 1);
}

inline void CopyName(char* to, const char* from)
{
    // Clearing the full field first keeps the name terminated and leaves no old bytes behind; from
    // must therefore not overlap to.
    std::memset(to, 0, kTeNamedStyleNameBytes);
    for (int i = 0; i < kTeNamedStyleNameBytes - 1 && from != nullptr && from[i] != 0; ++i)
        to[i] = from[i];
}

} // namespace TeSheetKinds
