// Style sheets live in the style and paragraph tables under positive
// numbers; records made from them carry the negated number.
#include "TelaText/Engine/Records/TeStyleSheet.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>

namespace {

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
        if (K::Id(*r) > 0 && TeMaskedEqual(r, &values, &mask, nullptr, K::kKind))
            return K::Id(*r);
    }
    return 0;
}

template <class K>
TeSelectPair SheetRange(TeMemRef record, std::int32_t number)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeMemRef runs = K::Runs(record);
    TeSelectPair range{r.text_size, 0};
    const std::int32_t n = TeBlockCount(runs);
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

template <class K>
bool RangeSheet(TeMemRef record, const TeSelectPair* range, std::int32_t& number);

template <>
bool RangeSheet<StyleKind>(TeMemRef record, const TeSelectPair* range, std::int32_t& number)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeGetStyleRecord(record, range, 0, style, mask);
    number = TeAbs(style.style_sheet_id);
    return mask.style_sheet_id != 0;
}

template <>
bool RangeSheet<ParKind>(TeMemRef record, const TeSelectPair* range, std::int32_t& number)
{
    TeParInfo par;
    TeParInfo mask;
    TeGetParInfo(record, range, 0, par, mask);
    number = TeAbs(par.par_style_sheet_id);
    return mask.par_style_sheet_id != 0;
}

void Invalidate(TeMemRef record, const TeSelectPair& range, std::int16_t drawMode)
{
    ++TeRecordOf(record).change_counter;
    if (range.start <= range.end)
        TeInvalidateText(record, range.start, range.end);
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, TeResolveDrawMode(drawMode), 0);
}

TeFontRecord FontOf(TeMemRef record, std::int16_t index)
{
    const TeMemRef fonts = TeRecordOf(record).font_records;
    std::int32_t i = index < 0 ? 0 : index;
    if (i >= TeBlockCount(fonts))
        i = 0;
    return *TeBlockPtr<TeFontRecord>(fonts, i);
}

void RunInit(TeMemRef record, TeStyleRecord& style, const TeFontRecord& font)
{
    TeFontRecord copy = font;
    TeCallProc<TeStyleInitProc>(style.Proc(kTeStyleInit), record, &style, &copy);
}

// Records holding an embedded object keep their fields when a sheet changes.
bool HoldsObject(const TeStyleRecord& style)
{
    return style.user_words[7] != 0;
}

// Sets bit 0x100 of the second flag word for the time of a sheet's
// application, so that runs keep what they changed themselves.
class ApplyingSheet {
public:
    explicit ApplyingSheet(TeMemRef record) : mRecord(record), mWas(TeRecordOf(record).scroll_flags)
    {
        TeRecordOf(record).scroll_flags |= kTeScrollApplyingSheet;
    }
    ~ApplyingSheet()
    {
        TeRecordOf(mRecord).scroll_flags =
            (TeRecordOf(mRecord).scroll_flags & ~kTeScrollApplyingSheet) | (mWas & kTeScrollApplyingSheet);
    }
    ApplyingSheet(const ApplyingSheet&) = delete;
    ApplyingSheet& operator=(const ApplyingSheet&) = delete;

private:
    TeMemRef mRecord;
    std::uint32_t mWas;
};

TeNamedStyle* NamedAt(TeMemRef record, std::int32_t entry)
{
    return TeBlockPtr<TeNamedStyle>(TeRecordOf(record).named_styles, entry - 1);
}

void CopyName(char* to, const char* from)
{
    std::memset(to, 0, kTeNamedStyleNameBytes);
    for (int i = 0; i < kTeNamedStyleNameBytes - 1 && from != nullptr && from[i] != 0; ++i)
        to[i] = from[i];
}

} // namespace

std::int32_t TeAddStyle(TeMemRef record, const TeStyleRecord& style, TeFontRecord* font)
{
    TeStyleRecord sheet = style;
    sheet.style_sheet_id = MaxSheet<StyleKind>(record) + 1;
    sheet.pool_flags |= kTePoolSheet;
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
    TeLockBlock(StyleKind::Table(record));
    return Entry<StyleKind>(record, at);
}

void TeChangeStyleSheet(TeMemRef record, std::int32_t number, const TeStyleRecord& fields, TeFontRecord* font,
                        std::int16_t drawMode)
{
    std::int32_t at = FindSheet<StyleKind>(record, number);
    if (at < 0)
        return;
    const TeStyleRecord old = *Entry<StyleKind>(record, at);
    std::int16_t fontIndex = old.font_index;
    if (font != nullptr)
        fontIndex = TeAddFont(record, *font);
    TeStyleRecord sheet = old;
    std::memcpy(&sheet, &fields, kTeStyleKind);
    sheet.style_sheet_id = number;
    if (font != nullptr)
        sheet.font_index = fontIndex;
    const TeFontRecord sheetFont = FontOf(record, sheet.font_index);
    RunInit(record, sheet, sheetFont);
    *Entry<StyleKind>(record, at) = sheet;

    const std::int32_t n = TeBlockCount(StyleKind::Table(record));
    for (std::int32_t i = 0; i < n; ++i) {
        TeStyleRecord style = *Entry<StyleKind>(record, i);
        if (style.style_sheet_id != -number || HoldsObject(style))
            continue;
        // The fields the record still inherits follow the sheet.
        TeStyleRecord mask;
        TeFillStyle(mask, 0xFF);
        TeCompareRecords(&style, &old, &mask, kTeStyleKind, 0);
        mask.style_sheet_id = 0;
        const std::int32_t companion = style.small_caps_style;
        TeCopyMasked(&style, &sheet, &mask, kTeStyleKind);
        RunInit(record, style, sheetFont);
        if (style.attributes[kTeAttrSmallCaps] != 0 && style.small_caps_style != companion) {
            // The uses the record counts for its companion move with it.
            const std::uint16_t fresh =
                TeAddCompanionStyle(record, style, style.attributes[kTeAttrSmallCaps], kTeReasonApplied);
            const std::int32_t uses = Entry<StyleKind>(record, i)->use_count;
            if (companion >= 0 && companion < TeBlockCount(StyleKind::Table(record)))
                Entry<StyleKind>(record, companion)->use_count -= uses;
            Entry<StyleKind>(record, fresh)->use_count += uses;
            style.small_caps_style = fresh;
        }
        style.use_count = Entry<StyleKind>(record, i)->use_count;
        style.pool_flags = Entry<StyleKind>(record, i)->pool_flags;
        *Entry<StyleKind>(record, i) = style;
    }
    Invalidate(record, SheetRange<StyleKind>(record, number), drawMode);
}

void TeApplyStyleSheet(TeMemRef record, const TeSelectPair* range, std::int32_t number, std::int16_t drawMode)
{
    TeStyleRecord sheet;
    if (!TeGetStyleSheet(record, number, sheet))
        return;
    TeStyleRecord mask;
    TeFillStyle(mask, 0xFF);
    ApplyingSheet applying(record);
    TeApplyStyleRecord(record, range, sheet, mask, drawMode);
}

bool TeGetRangeStyleSheet(TeMemRef record, const TeSelectPair* range, std::int32_t& number)
{
    return RangeSheet<StyleKind>(record, range, number);
}

std::int32_t TeFindStyleSheet(TeMemRef record, const TeStyleRecord& values, const TeStyleRecord* mask)
{
    TeStyleRecord m;
    if (mask != nullptr)
        m = *mask;
    else
        TeFillStyle(m, 0xFF);
    m.style_sheet_id = 0;
    m.attribute_mask = 0;
    m.work_word = 0;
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

void TeChangeParStyleSheet(TeMemRef record, std::int32_t number, const TeParInfo& fields, std::int16_t drawMode)
{
    const std::int32_t at = FindSheet<ParKind>(record, number);
    if (at < 0)
        return;
    const TeParInfo old = *Entry<ParKind>(record, at);
    TeParInfo sheet = old;
    std::memcpy(&sheet, &fields, kTeParKind);
    sheet.par_style_sheet_id = number;
    *Entry<ParKind>(record, at) = sheet;
    const std::int32_t n = TeBlockCount(ParKind::Table(record));
    for (std::int32_t i = 0; i < n; ++i) {
        TeParInfo par = *Entry<ParKind>(record, i);
        if (par.par_style_sheet_id != -number)
            continue;
        TeParInfo mask;
        TeClearParInfo(mask, 0xFF);
        TeCompareRecords(&par, &old, &mask, kTeParKind, 0);
        mask.par_style_sheet_id = 0;
        TeCallProc<TeParSheetChangeProc>(sheet.Proc(kTeParSheetChange), record, &sheet, &par, &mask);
        TeCopyMasked(&par, &sheet, &mask, kTeParKind);
        par.use_count = Entry<ParKind>(record, i)->use_count;
        par.pool_flags = Entry<ParKind>(record, i)->pool_flags;
        *Entry<ParKind>(record, i) = par;
    }
    Invalidate(record, SheetRange<ParKind>(record, number), drawMode);
}

void TeApplyParStyleSheet(TeMemRef record, const TeSelectPair* range, std::int32_t number, std::int16_t drawMode)
{
    TeParInfo sheet;
    if (!TeGetParStyleSheet(record, number, sheet))
        return;
    TeParInfo mask;
    TeClearParInfo(mask, 0xFF);
    ApplyingSheet applying(record);
    TeSetParInfo(record, range, sheet, mask, drawMode);
}

bool TeGetRangeParStyleSheet(TeMemRef record, const TeSelectPair* range, std::int32_t& number)
{
    return RangeSheet<ParKind>(record, range, number);
}

std::int32_t TeFindParStyleSheet(TeMemRef record, const TeParInfo& values, const TeParInfo* mask)
{
    TeParInfo m;
    if (mask != nullptr)
        m = *mask;
    else
        TeClearParInfo(m, 0xFF);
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
    TeStyleRecord merged = style;
    const std::int32_t number = sheet != 0 ? sheet : style.named_style;
    const std::int32_t at = FindSheet<StyleKind>(record, number);
    if (at >= 0) {
        const TeStyleRecord s = *Entry<StyleKind>(record, at);
        if (s.font_index != 0)
            merged.font_index = s.font_index;
        for (int i = 0; i < kTeStyleAttributeCount; ++i) {
            if (i == kTeAttrMergeSheet || s.attributes[i] == 0)
                continue;
            if (s.attributes[i] == -1)
                merged.attributes[i] = merged.attributes[i] == 0 ? -1 : 0;
            else
                merged.attributes[i] = s.attributes[i];
        }
        for (int w : {0, 1, 4, 5, 6, 7}) {
            if (s.style_words[w] != 0)
                merged.style_words[w] = s.style_words[w];
        }
        if (!TeAllZero(&s.foreground, sizeof s.foreground))
            merged.foreground = s.foreground;
        if (!TeAllZero(&s.background, sizeof s.background))
            merged.background = s.background;
    }
    merged.named_style = 0;
    merged.small_caps_style = 0;
    if (merged.font_index == -1)
        merged.font_index = 0;
    TeFontRecord f = FontOf(record, merged.font_index);
    TeCallProc<TeStyleInitProc>(merged.Proc(kTeStyleInit), record, &merged, &f);
    out = merged;
    if (font != nullptr)
        *font = f;
}

std::int32_t TeAddNamedStyle(TeMemRef record, const char* name, const TeStyleRecord* style, TeFontRecord* font,
                             const TeParInfo* par)
{
    const std::int32_t styleSheet = style != nullptr ? TeAddStyle(record, *style, font) : 0;
    const std::int32_t parSheet = par != nullptr ? TeAddParStyle(record, *par) : 0;
    return TeSetNamedStyle(record, name, styleSheet, parSheet);
}

std::int32_t TeSetNamedStyle(TeMemRef record, const char* name, std::int32_t styleSheet, std::int32_t parSheet)
{
    std::int32_t entry = TeFindNamedStyle(record, name != nullptr ? name : "");
    const TeMemRef table = TeRecordOf(record).named_styles;
    if (entry == 0) {
        auto* added = static_cast<TeNamedStyle*>(TeAppendKeepingLocks(table, 1, true));
        CopyName(added->name, name);
        entry = TeBlockCount(table);
    } else {
        // A sheet that the entry lets go loses the use it held of its own; a
        // sheet the entry keeps keeps it.
        const TeNamedStyle old = *NamedAt(record, entry);
        if (old.style_sheet != 0 && styleSheet != 0 && styleSheet != old.style_sheet) {
            const std::int32_t at = FindSheet<StyleKind>(record, old.style_sheet);
            if (at >= 0)
                --Entry<StyleKind>(record, at)->use_count;
        }
        if (old.par_sheet != 0 && parSheet != 0 && parSheet != old.par_sheet) {
            const std::int32_t at = FindSheet<ParKind>(record, old.par_sheet);
            if (at >= 0)
                --Entry<ParKind>(record, at)->use_count;
        }
    }
    if (styleSheet != 0) {
        NamedAt(record, entry)->style_sheet = static_cast<std::int16_t>(styleSheet);
        const std::int32_t at = FindSheet<StyleKind>(record, styleSheet);
        if (at >= 0)
            Entry<StyleKind>(record, at)->named_style = entry;
    }
    if (parSheet != 0) {
        NamedAt(record, entry)->par_sheet = static_cast<std::int16_t>(parSheet);
        const std::int32_t at = FindSheet<ParKind>(record, parSheet);
        if (at >= 0)
            Entry<ParKind>(record, at)->named_par_style = entry;
    }
    return entry;
}

std::int32_t TeFindNamedStyle(TeMemRef record, const char* name)
{
    if (name == nullptr) {
        TeStyleRecord style;
        TeStyleRecord mask;
        TeGetStyleRecord(record, nullptr, 0, style, mask);
        if (style.named_style != 0 && mask.named_style != 0)
            return style.named_style;
        TeParInfo par;
        TeParInfo parMask;
        TeGetParInfo(record, nullptr, 0, par, parMask);
        if (par.named_par_style != 0 && parMask.named_par_style != 0)
            return par.named_par_style;
        return 0;
    }
    // Names are kept cut at 63 characters; so is the one looked for.
    char wanted[kTeNamedStyleNameBytes];
    CopyName(wanted, name);
    const std::int32_t n = TeCountNamedStyles(record);
    for (std::int32_t entry = 1; entry <= n; ++entry) {
        if (std::strcmp(NamedAt(record, entry)->name, wanted) == 0)
            return entry;
    }
    return 0;
}

void TeApplyNamedStyleByName(TeMemRef record, const TeSelectPair* range, const char* name, std::int16_t drawMode)
{
    const std::int32_t entry = TeFindNamedStyle(record, name);
    if (entry != 0)
        TeApplyNamedStyle(record, range, entry, drawMode);
}

void TeApplyNamedStyle(TeMemRef record, const TeSelectPair* range, std::int32_t entry, std::int16_t drawMode)
{
    TeNamedStyle named;
    if (!TeGetNamedStyle(record, entry, &named))
        return;
    if (named.style_sheet != 0)
        TeApplyStyleSheet(record, range, named.style_sheet, named.par_sheet != 0 ? std::int16_t{kTeDrawNone} : drawMode);
    if (named.par_sheet != 0)
        TeApplyParStyleSheet(record, range, named.par_sheet, drawMode);
}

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
    if (r.current_named_style > entry - 1)
        --r.current_named_style;
}

void TeSetCurrentNamedStyle(TeMemRef record, std::int32_t entry)
{
    TeRecordOf(record).current_named_style = entry <= 0 ? 0 : entry - 1;
}

std::int32_t TeGetCurrentNamedStyle(TeMemRef record)
{
    return TeRecordOf(record).current_named_style;
}

bool TeGetNamedStyleName(TeMemRef record, const TeSelectPair* range, char* name)
{
    std::int32_t styleSheet = 0;
    std::int32_t parSheet = 0;
    if (!TeGetRangeStyleSheet(record, range, styleSheet))
        styleSheet = -1;
    if (!TeGetRangeParStyleSheet(record, range, parSheet))
        parSheet = -1;
    if (styleSheet <= 0 && parSheet <= 0)
        return false;
    const std::int32_t n = TeCountNamedStyles(record);
    for (std::int32_t entry = 1; entry <= n; ++entry) {
        const TeNamedStyle* named = NamedAt(record, entry);
        if (named->style_sheet == styleSheet && named->par_sheet == parSheet) {
            if (name != nullptr)
                CopyName(name, named->name);
            return true;
        }
    }
    return false;
}
