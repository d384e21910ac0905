// Style sheets live in the style and paragraph tables under positive
// numbers; records made from them carry the negated number.
#include "TelaText/Engine/Records/TeStyleSheet.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeSheetKinds.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>

using namespace TeSheetKinds;

namespace {

// The maximum starts at 0, so entries carrying a negated number never count, and a table without
// sheets gives 0. Gaps are not looked for: with sheets 1 and 3 the answer is 3, and the next sheet
// added becomes 4.
template <class K>
std::int32_t MaxSheet(TeMemRef record)
{
    std::int32_t max = 0;
    const std::int32_t n = TeBlockCount(K::Table(record));
    for (std::int32_t i = 0; i < n; ++i)
        max = std::max(max, K::Id(*Entry<K>(record, i)));
    return max;
}

template <class K>
std::int32_t CountSheets(TeMemRef record)
{
    std::int32_t count = 0;
    const std::int32_t n = TeBlockCount(K::Table(record));
    for (std::int32_t i = 0; i < n; ++i)
        count += K::Id(*Entry<K>(record, i)) > 0 ? 1 : 0;
    return count;
}

// The entry stays in the table and only loses its number and one use, so the indexes of the
// entries after it do not shift. An unknown number returns before the change counter moves.
template <class K>
void RemoveSheet(TeMemRef record, std::int32_t number)
{
    const std::int32_t at = FindSheet<K>(record, number);
    if (at < 0)
        return;
    typename K::Record* sheet = Entry<K>(record, at);
    --sheet->use_count;
    K::Id(*sheet) = 0;
    ++TeRecordOf(record).change_counter;
}

// wanted counts from 0 in table order, not by number: with the numbers -2, 5, 0, 3 in the table,
// wanted 1 gives sheet 3. Past the last sheet the result is 0 and out is left alone.
template <class K>
std::int32_t NthSheet(TeMemRef record, std::int32_t wanted, typename K::Record* out)
{
    const std::int32_t n = TeBlockCount(K::Table(record));
    for (std::int32_t i = 0, seen = 0; i < n; ++i) {
        typename K::Record* r = Entry<K>(record, i);
        if (K::Id(*r) <= 0)
            continue;
        if (seen++ == wanted) {
            if (out != nullptr)
                *out = *r;
            return K::Id(*r);
        }
    }
    return 0;
}

template <class K>
std::int32_t FindMatchingSheet(TeMemRef record, const typename K::Record& values, const typename K::Record& mask)
{
    const std::int32_t n = TeBlockCount(K::Table(record));
    for (std::int32_t i = 0; i < n; ++i) {
        const typename K::Record* r = Entry<K>(record, i);
        // Only words whose mask word is non-zero have to agree. The first match in table order
        // wins, even if later sheets match too.
        if (K::Id(*r) > 0 && TeMaskedEqual(r, &values, &mask, nullptr, K::kKind))
            return K::Id(*r);
    }
    return 0;
}

} // namespace

// Works on a copy, so the caller's record does not receive the new number; that comes back as the
// result.
std::int32_t TeAddStyle(TeMemRef record, const TeStyleRecord& style, TeFontRecord* font)
{
    TeStyleRecord sheet = style;
    sheet.style_sheet_id = MaxSheet<StyleKind>(record) + 1;
    // The number and this flag must be in the copy before it is handed to the table.
    sheet.pool_flags |= kTePoolSheet;
    // A given font replaces the style's font_index; without one the index in style is taken over
    // as it stands.
    if (font != nullptr)
        sheet.font_index = TeAddFont(record, *font);
    TeAddStyleRecord(record, kTeNoBlock, kTeReasonNewSheet, sheet);
    ++TeRecordOf(record).change_counter;
    return sheet.style_sheet_id;
}

void TeRemoveStyleSheet(TeMemRef record, std::int32_t number)
{
    RemoveSheet<StyleKind>(record, number);
}

std::int32_t TeCountStyleSheets(TeMemRef record)
{
    return CountSheets<StyleKind>(record);
}

std::int32_t TeMaxStyleSheet(TeMemRef record)
{
    return MaxSheet<StyleKind>(record);
}

bool TeGetStyleSheet(TeMemRef record, std::int32_t number, TeStyleRecord& out)
{
    const std::int32_t at = FindSheet<StyleKind>(record, number);
    if (at < 0)
        return false;
    out = *Entry<StyleKind>(record, at);
    return true;
}

TeStyleRecord* TeGetSheetRecord(TeMemRef record, std::int32_t number)
{
    const std::int32_t at = FindSheet<StyleKind>(record, number);
    if (at < 0)
        return nullptr;
    // The lock is taken before the address is worked out and stays on when the pointer is
    // returned. The null return above locks nothing.
    TeLockBlock(StyleKind::Table(record));
    return Entry<StyleKind>(record, at);
}

std::int32_t TeFindStyleSheet(TeMemRef record, const TeStyleRecord& values, const TeStyleRecord* mask)
{
    TeStyleRecord m;
    if (mask != nullptr)
        m = *mask;
    else
        TeFillStyle(m, 0xFF);
    // Candidates all have a positive number, so if this word took part, values holding 0 here
    // could match no sheet. The words cleared below are likewise left out, whatever mask the
    // caller gave.
    m.style_sheet_id = 0;
    m.attribute_mask = 0;
    m.work_word = 0;
    // Only the first three of each array are left out; aux_words[3] and user_words[3] to [7] still
    // take part in the match.
    for (int i = 0; i < 3; ++i) {
        m.aux_words[i] = 0;
        m.user_words[i] = 0;
    }
    return FindMatchingSheet<StyleKind>(record, values, m);
}

std::int32_t TeGetNthStyleSheet(TeMemRef record, std::int32_t n, TeStyleRecord* out)
{
    return NthSheet<StyleKind>(record, n, out);
}

// Paragraph sheets are numbered apart from character sheets, so both kinds can have a sheet 1.
std::int32_t TeAddParStyle(TeMemRef record, const TeParInfo& par)
{
    TeParInfo sheet = par;
    sheet.par_style_sheet_id = MaxSheet<ParKind>(record) + 1;
    sheet.pool_flags |= kTePoolSheet;
    TeFindOrAddParFormat(record, kTeNoBlock, kTeReasonNewSheet, sheet);
    ++TeRecordOf(record).change_counter;
    return sheet.par_style_sheet_id;
}

void TeRemoveParStyleSheet(TeMemRef record, std::int32_t number)
{
    RemoveSheet<ParKind>(record, number);
}

std::int32_t TeCountParStyleSheets(TeMemRef record)
{
    return CountSheets<ParKind>(record);
}

std::int32_t TeMaxParStyleSheet(TeMemRef record)
{
    return MaxSheet<ParKind>(record);
}

bool TeGetParStyleSheet(TeMemRef record, std::int32_t number, TeParInfo& out)
{
    const std::int32_t at = FindSheet<ParKind>(record, number);
    if (at < 0)
        return false;
    out = *Entry<ParKind>(record, at);
    return true;
}

TeParInfo* TeGetParSheetRecord(TeMemRef record, std::int32_t number)
{
    const std::int32_t at = FindSheet<ParKind>(record, number);
    if (at < 0)
        return nullptr;
    TeLockBlock(ParKind::Table(record));
    return Entry<ParKind>(record, at);
}

std::int32_t TeFindParStyleSheet(TeMemRef record, const TeParInfo& values, const TeParInfo* mask)
{
    TeParInfo m;
    if (mask != nullptr)
        m = *mask;
    else
        TeClearParInfo(m, 0xFF);
    // Only the sheet number is left out here; unlike the character search, user_words take part
    // when the mask selects them.
    m.par_style_sheet_id = 0;
    return FindMatchingSheet<ParKind>(record, values, m);
}

std::int32_t TeGetNthParStyleSheet(TeMemRef record, std::int32_t n, TeParInfo* out)
{
    return NthSheet<ParKind>(record, n, out);
}

TeSelectPair TeSheetRange(TeMemRef record, bool paragraphs, std::int32_t number)
{
    return paragraphs ? SheetRange<ParKind>(record, number) : SheetRange<StyleKind>(record, number);
}

void TeEffectiveStyle(TeMemRef record, const TeStyleRecord& style, TeStyleRecord& out, TeFontRecord* font,
                      std::int32_t sheet)
{
    // style is read only here and on the next line, and out is written at the end, so both may be
    // the same record.
    TeStyleRecord merged = style;
    const std::int32_t number = sheet != 0 ? sheet : style.named_style;
    const std::int32_t at = FindSheet<StyleKind>(record, number);
    if (at >= 0) {
        const TeStyleRecord s = *Entry<StyleKind>(record, at);
        // Zero in a sheet field means that the sheet has no say. A sheet can therefore not force
        // font index 0, nor a colour whose bytes are all zero.
        if (s.font_index != 0)
            merged.font_index = s.font_index;
        for (int i = 0; i < kTeStyleAttributeCount; ++i) {
            if (i == kTeAttrMergeSheet || s.attributes[i] == 0)
                continue;
            // -1 toggles: a sheet with bold at -1 turns plain text bold and bold text plain. Other
            // values, such as an amount of 12, simply replace the style's own.
            if (s.attributes[i] == -1)
                merged.attributes[i] = merged.attributes[i] == 0 ? -1 : 0;
            else
                merged.attributes[i] = s.attributes[i];
        }
        // The remaining words, among them the extra spacing in [3], keep the style's own values
        // even when the sheet sets them.
        for (int w : {0, 1, 4, 5, 6, 7}) {
            if (s.style_words[w] != 0)
                merged.style_words[w] = s.style_words[w];
        }
        if (!TeAllZero(&s.foreground, sizeof s.foreground))
            merged.foreground = s.foreground;
        if (!TeAllZero(&s.background, sizeof s.background))
            merged.background = s.background;
    }
    // With the link cleared, passing the result in again with sheet 0 does not merge the sheet a
    // second time, which would toggle its -1 attributes back.
    merged.named_style = 0;
    merged.small_caps_style = 0;
    // -1 stands for no font and has to become 0 before the index is used to fetch the font record.
    if (merged.font_index == -1)
        merged.font_index = 0;
    TeFontRecord f = FontOf(record, merged.font_index);
    // The init procedure gets pointers to the local copies, so what it changes reaches out and
    // font but not the tables.
    TeCallProc<TeStyleInitProc>(merged.Proc(kTeStyleInit), record, &merged, &f);
    out = merged;
    if (font != nullptr)
        *font = f;
}

// Entries count from 1. With a null out this is a plain validity test, which renaming and deleting
// use before they touch an entry.
bool TeGetNamedStyle(TeMemRef record, std::int32_t entry, TeNamedStyle* out)
{
    if (entry < 1 || entry > TeCountNamedStyles(record))
        return false;
    if (out != nullptr)
        *out = *NamedAt(record, entry);
    return true;
}

std::int32_t TeCountNamedStyles(TeMemRef record)
{
    return TeBlockCount(TeRecordOf(record).named_styles);
}

void TeGetNamedStyleRecords(TeMemRef record, std::int32_t entry, TeStyleRecord* style, TeFontRecord* font,
                            TeParInfo* par)
{
    TeNamedStyle named;
    if (!TeGetNamedStyle(record, entry, &named))
        return;
    TeStyleRecord sheet;
    // Without a character sheet, or with a number no longer in the table, style and font keep what
    // the caller had in them. The paragraph part below is decided independently.
    if (named.style_sheet != 0 && TeGetStyleSheet(record, named.style_sheet, sheet)) {
        if (style != nullptr)
            *style = sheet;
        if (font != nullptr)
            *font = FontOf(record, sheet.font_index);
    }
    if (named.par_sheet != 0 && par != nullptr)
        TeGetParStyleSheet(record, named.par_sheet, *par);
}

void TeRenameNamedStyle(TeMemRef record, std::int32_t entry, const char* name)
{
    if (TeGetNamedStyle(record, entry, nullptr))
        CopyName(NamedAt(record, entry)->name, name);
}

void TeDeleteNamedStyle(TeMemRef record, std::int32_t entry)
{
    if (!TeGetNamedStyle(record, entry, nullptr))
        return;
    TeDeleteFromBlock(TeRecordOf(record).named_styles, entry - 1, 1);
    TeDocRecord& r = TeRecordOf(record);
    // The stored index counts from 0 while entry counts from 1. If entry 2 is deleted while 3 is
    // stored, it drops to 2 and still names the same style.
    if (r.current_named_style > entry - 1)
        --r.current_named_style;
}

void TeSetCurrentNamedStyle(TeMemRef record, std::int32_t entry)
{
    // Entry 3 is stored as 2; zero and negative entries are stored as 0, the same as entry 1.
    TeRecordOf(record).current_named_style = entry <= 0 ? 0 : entry - 1;
}

std::int32_t TeGetCurrentNamedStyle(TeMemRef record)
{
    return TeRecordOf(record).current_named_style;
}
