// Fonts over ranges through the style runs.
#include "TelaText/Engine/Format/TeFontQueries.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <cstring>
#include <vector>

namespace {

// Out-of-range font indices are absorbed by TeGetFontRecord, which answers font 0; styleIndex
// itself is used unchecked, so it must come from a run or the caret. The result is a copy that
// callers may alter without touching the table.
TeFontRecord FontOfStyle(TeMemRef record, std::uint16_t styleIndex)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int16_t fontIndex = TeBlockPtr<TeStyleRecord>(r.style_records, styleIndex)->font_index;
    TeFontRecord font;
    TeGetFontRecord(record, fontIndex, font);
    return font;
}

// Works on the caller's copy. Repeating it is harmless, since the substituted flag stays set and
// the same bytes are copied again.
void AlternateForName(TeFontRecord& font)
{
    if ((font.font_flags & kTeFontSubstituted) == 0)
        return;
    std::memcpy(font.name, font.alternate_name, kTeFontNameBytes);
    // The flag telling how the name is stored has to travel with the name: the old bit is cleared,
    // then bit 0 is set if the alternate carried its own flag.
    font.font_flags = static_cast<std::uint16_t>((font.font_flags & ~kTeFontNameCString)
                                                 | ((font.font_flags & kTeFontAlternateCString) != 0 ? 1 : 0));
}

void SetName(TeFontRecord& mask, int which, std::uint8_t byte)
{
    std::memset(which == 0 ? mask.name : mask.alternate_name, byte, kTeFontNameBytes);
}

// One nonzero byte anywhere counts as set, so a partly filled name mask still selects the name.
bool NameSet(const TeFontRecord& mask, int which)
{
    const std::uint8_t* name = which == 0 ? mask.name : mask.alternate_name;
    for (int i = 0; i < kTeFontNameBytes; ++i) {
        if (name[i] != 0)
            return true;
    }
    return false;
}

// The font copy and mask a font change applies, from the default font.
TeFontRecord PreparedFont(TeMemRef record, const TeFontRecord& font, TeFontRecord& mask)
{
    // Fields the mask leaves out keep the values of font 0. The mask is widened in place, so
    // callers pass their own copy of it.
    TeFontRecord copy;
    TeGetFontRecord(record, 0, copy);
    // A name is taken whole or not at all: a mask with only its first byte set becomes all 0xFF,
    // which prevents a mix of two names.
    if (NameSet(mask, 0))
        SetName(mask, 0, 0xFF);
    else
        std::memset(copy.name, 0, kTeFontNameBytes);
    if (!NameSet(mask, 1))
        std::memset(copy.alternate_name, 0, kTeFontNameBytes);
    SetName(mask, 1, 0xFF);
    TeCopyMasked(&copy, &font, &mask, kTeFontKind);
    return copy;
}

} // namespace

std::int32_t TeGetFontInfo(TeMemRef record, const TeSelectPair* range, std::int16_t compare, TeFontRecord& font,
                           TeFontRecord& mask)
{
    TeBlockLock lock(record);
    // The two modes fill the mask from opposite ends. With compare 0 it starts full and each
    // differing run clears bits; otherwise it starts empty and each agreeing run adds bits.
    if (compare == 0) {
        TeFillFont(font, 0);
        TeFillFont(mask, 0xFF);
    } else {
        TeFillFont(mask, 0);
    }
    const std::vector<TeSelectPair> ranges = TeListRanges(record, range, false, true);
    if (ranges.empty()) {
        // A caret given as a range reads the run there, as the style query
        // does; the selection's caret reads the insertion style.
        const TeDocRecord& r = TeRecordOf(record);
        const std::int32_t at = range != nullptr ? TePinOffset(record, range->start) : TeCaretOffset(record);
        const std::uint16_t insertion = range == nullptr
                                            ? TeCaretStyleIndex(record)
                                            : TeBlockPtr<TeRunEntry>(r.style_runs, TeFindRun(r.style_runs, at))->index;
        TeFontRecord current = FontOfStyle(record, insertion);
        if (compare == 0) {
            AlternateForName(current);
            font = current;
        } else {
            // Names are matched by TeSameFontName and then marked over their full length, apart
            // from the field comparison that follows.
            if (TeSameFontName(current, font, 0))
                SetName(mask, 0, 0xFF);
            TeCompareRecords(&current, &font, &mask, kTeFontKind, 1);
        }
        return at;
    }
    bool first = true;
    for (const TeSelectPair& p : ranges) {
        TeForEachRun(TeRecordOf(record).style_runs, p.start, p.end, [&](const TeRunEntry& run, std::int32_t) {
            const TeFontRecord current = FontOfStyle(record, run.index);
            if (compare != 0) {
                if (TeSameFontName(current, font, 0))
                    SetName(mask, 0, 0xFF);
                TeCompareRecords(&current, &font, &mask, kTeFontKind, 1);
            } else if (first) {
                font = current;
            } else {
                TeCompareRecords(&current, &font, &mask, kTeFontKind, 0);
            }
            first = false;
        });
    }
    // Swapped only after the last run, because the runs are compared by their stored names; an
    // earlier swap would make a second run with the same substituted font look different.
    if (compare == 0)
        AlternateForName(font);
    return ranges.front().start;
}

void TeGetCaretFont(TeMemRef record, TeFontRecord& font)
{
    font = FontOfStyle(record, TeCaretStyleIndex(record));
    AlternateForName(font);
}

void TeSetFontInfo(TeMemRef record, const TeSelectPair* range, const TeFontRecord& font, const TeFontRecord& mask,
                   std::int16_t drawMode)
{
    // PreparedFont writes to the mask it gets, and the caller's is const.
    TeFontRecord fontMask = mask;
    TeFontRecord copy = PreparedFont(record, font, fontMask);
    TeStyleRecord style;
    TeFillStyle(style, 0);
    style.font_index = TeAddFont(record, copy);
    TeStyleRecord styleMask;
    TeFillStyle(styleMask, 0);
    // As a mask, -1 has every bit set, so font_index is the one field this style application
    // changes.
    styleMask.font_index = -1;
    TeApplyStyleRecord(record, range, style, styleMask, drawMode);
}

void TeSetStyleAndFont(TeMemRef record, const TeSelectPair* range, const TeStyleRecord& style,
                       const TeStyleRecord& styleMask, const TeFontRecord& font, const TeFontRecord& fontMask,
                       std::int16_t drawMode)
{
    TeFontRecord mask = fontMask;
    TeFontRecord copy = PreparedFont(record, font, mask);
    TeStyleRecord applied = style;
    // Whatever font index the caller put in the style is replaced, and its mask is forced on
    // below, so font and style go through a single application and draw.
    applied.font_index = TeAddFont(record, copy);
    TeStyleRecord appliedMask = styleMask;
    appliedMask.font_index = -1;
    TeApplyStyleRecord(record, range, applied, appliedMask, drawMode);
}

TeMemRef TeGetFontTable(TeMemRef record)
{
    return TeRecordOf(record).font_records;
}

// With three fonts, index 5 and index -2 both answer font 0. The table must hold at least that one
// font, as the fallback is read without a further check.
void TeGetFontRecord(TeMemRef record, std::int32_t index, TeFontRecord& out)
{
    const TeMemRef fonts = TeRecordOf(record).font_records;
    std::int32_t i = index < 0 ? 0 : index;
    if (i >= TeBlockCount(fonts))
        i = 0;
    out = *TeBlockPtr<TeFontRecord>(fonts, i);
}

// An index outside record's table looks for its font 0. When both arguments are the same record,
// the answer may be lower than index if an earlier font shares the name.
std::int16_t TeMatchFont(TeMemRef record, TeMemRef other, std::int32_t index)
{
    const TeMemRef fonts = TeRecordOf(other).font_records;
    const std::int32_t n = TeBlockCount(fonts);
    if (n == 0)
        return -1;
    TeFontRecord wanted;
    TeGetFontRecord(record, index, wanted);
    for (std::int32_t i = 0; i < n; ++i) {
        if (TeSameFontName(*TeBlockPtr<TeFontRecord>(fonts, i), wanted, 0))
            return static_cast<std::int16_t>(i);
    }
    return -1;
}

// The font goes over by value, so the answer is an index into target's table and has no relation
// to the one in source.
std::int16_t TeImportFont(TeMemRef source, TeMemRef target, std::int32_t index)
{
    TeFontRecord copy;
    TeGetFontRecord(source, index, copy);
    return TeAddFont(target, copy);
}
