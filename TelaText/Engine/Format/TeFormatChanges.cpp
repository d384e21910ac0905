// Format changes: each stores what changed, marks the text for new lines and
// lays out and redraws with the caller's draw mode.
#include "TelaText/Engine/Format/TeFormatChanges.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeSheetKinds.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>

void TeSetDocInfo(TeMemRef record, const TeDocInfo& info, bool invalidate, std::int16_t drawMode)
{
    TeBlockLock lock(record);
    TeDocRecord& r = TeRecordOf(record);
    // A reference to the stored info, not a copy, so the comparison has to be finished before the
    // new info is assigned further down.
    const TeDocInfo& old = r.doc_info;
    // Only these five fields count as a page change; a difference elsewhere in the info is stored
    // without raising the flags.
    const bool differs = old.flags != info.flags || old.page_gap_v != info.page_gap_v
                         || old.page_gap_h != info.page_gap_h || old.orphan_minimum != info.orphan_minimum
                         || old.widow_minimum != info.widow_minimum;
    if (differs)
        r.device.change_flags |= kTeDeviceChangedPage;
    if (invalidate) {
        TeInvalidateAllText(record);
        if (differs)
            TeRecordOf(record).attributes |= kTeAttrLayoutChanged;
    }
    TeDocRecord& again = TeRecordOf(record);
    again.doc_info = info;
    // The stored flags can therefore hold a bit that the caller did not pass.
    if ((info.flags & kTeInfoNoStretchLastPage) == 0)
        again.doc_info.flags |= kTeInfoLayoutBelowArea;
    // With kTeDrawNone the new info is stored but no layout runs here, which lets a caller gather
    // several changes before one layout.
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr,
                      TeResolveDrawMode(drawMode), 0);
}

void TeSetDefaultStyle(TeMemRef record, const TeStyleRecord& style, std::int16_t drawMode)
{
    TeDocRecord& r = TeRecordOf(record);
    TeStyleRecord* stored = TeBlockPtr<TeStyleRecord>(r.style_records, r.default_style);
    // The count tells how many uses this stored record has, which the caller's struct cannot know.
    // The assignment overwrites the whole record, so the count is saved and put back.
    const std::int32_t uses = stored->use_count;
    *stored = style;
    stored->use_count = uses;
    TeInvalidateAllText(record);
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr,
                      TeResolveDrawMode(drawMode), 0);
}

void TeSetDefaultParInfo(TeMemRef record, const TeParInfo& par, std::int16_t drawMode)
{
    // Without an index this is the first paragraph record, which serves as the default. Its use
    // count is kept across the assignment as for the default style.
    TeParInfo* stored = TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records);
    const std::int32_t uses = stored->use_count;
    *stored = par;
    stored->use_count = uses;
    TeInvalidateAllText(record);
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr,
                      TeResolveDrawMode(drawMode), 0);
}

// Replaces entry 0, the font that TeGetFontRecord falls back on for a bad index and that
// PreparedFont starts from, so later font changes inherit from it too.
void TeSetDefaultFont(TeMemRef record, const TeFontRecord& font, std::int16_t drawMode)
{
    *TeBlockPtr<TeFontRecord>(TeRecordOf(record).font_records) = font;
    TeInvalidateAllText(record);
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr,
                      TeResolveDrawMode(drawMode), 0);
}

void TeFinishApply(TeMemRef record, TeApplyState& state, TeMemRef temporary, bool invalidate,
                   std::int16_t drawMode)
{
    TeDisposeBlockIfAny(temporary);
    // A change still pending from before must lead to a layout even if this application altered
    // nothing, so the flag is read before the purge and weighed with state.changed.
    const bool wasChanged = (TeRecordOf(record).attributes & kTeAttrChanged) != 0;
    TePurgeRecords(record, state);
    if (state.changed == 0 && !wasChanged)
        return;
    if (invalidate)
        TeInvalidateText(record, state.start, state.end);
    TeDocRecord& r = TeRecordOf(record);
    // The counter moves only for what this application changed; a pass that merely finishes an
    // earlier pending change leaves it alone.
    if (state.changed != 0) {
        r.attributes |= kTeAttrChanged;
        ++r.change_counter;
    }
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr,
                      TeResolveDrawMode(drawMode), 0);
}

using namespace TeSheetKinds;

namespace {

// Declared without a body, so only the two specializations below can be used.
template <class K>
bool RangeSheet(TeMemRef record, const TeSelectPair* range, std::int32_t& number);

template <>
bool RangeSheet<StyleKind>(TeMemRef record, const TeSelectPair* range, std::int32_t& number)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeGetStyleRecord(record, range, 0, style, mask);
    // A sheet carries its number as a positive id and the records that follow it carry the
    // negative, so -7 and 7 both answer 7. The number is written even when the result is false.
    number = TeAbs(style.style_sheet_id);
    // A mask still set after a compare 0 query means the id is the same throughout the range.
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

// The counter goes up even when no text is touched. A range whose start lies after its end stands
// for no text and skips the invalidation, while the layout still follows the draw mode.
void Invalidate(TeMemRef record, const TeSelectPair& range, std::int16_t drawMode)
{
    ++TeRecordOf(record).change_counter;
    if (range.start <= range.end)
        TeInvalidateText(record, range.start, range.end);
    if (drawMode != kTeDrawNone)
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, TeResolveDrawMode(drawMode), 0);
}

// The hook gets a writable font, so it is handed a copy and its edits to that font are dropped;
// its edits to the style stay with the caller.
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
    // The whole word is remembered, though only one bit of it is used again at the end.
    explicit ApplyingSheet(TeMemRef record) : mRecord(record), mWas(TeRecordOf(record).scroll_flags)
    {
        TeRecordOf(record).scroll_flags |= kTeScrollApplyingSheet;
    }
    ~ApplyingSheet()
    {
        // Only the one bit is restored, so other flags changed meanwhile survive. If the bit was
        // already set by an outer instance, it stays set until that one ends.
        TeRecordOf(mRecord).scroll_flags =
            (TeRecordOf(mRecord).scroll_flags & ~kTeScrollApplyingSheet) | (mWas & kTeScrollApplyingSheet);
    }
    // A copy would run the destructor a second time and could put the bit back at the wrong
    // moment.
    ApplyingSheet(const ApplyingSheet&) = delete;
    ApplyingSheet& operator=(const ApplyingSheet&) = delete;

private:
    TeMemRef mRecord;
    std::uint32_t mWas;
};

} // namespace

// Rewrites the sheet first, then walks the style table and updates the records that follow it, and
// last invalidates the text they cover. An unknown number changes nothing.
void TeChangeStyleSheet(TeMemRef record, std::int32_t number, const TeStyleRecord& fields, TeFontRecord* font,
                        std::int16_t drawMode)
{
    std::int32_t at = FindSheet<StyleKind>(record, number);
    if (at < 0)
        return;
    // Kept by value, because the entry is overwritten below and the old fields are still needed to
    // tell what each record inherited.
    const TeStyleRecord old = *Entry<StyleKind>(record, at);
    std::int16_t fontIndex = old.font_index;
    if (font != nullptr)
        fontIndex = TeAddFont(record, *font);
    TeStyleRecord sheet = old;
    // Copies only the first kTeStyleKind bytes; what lies behind them in the record stays as the
    // old sheet had it.
    std::memcpy(&sheet, &fields, kTeStyleKind);
    // The copied fields may bring another id, so the sheet's own number is put back.
    sheet.style_sheet_id = number;
    if (font != nullptr)
        sheet.font_index = fontIndex;
    const TeFontRecord sheetFont = FontOf(record, sheet.font_index);
    RunInit(record, sheet, sheetFont);
    *Entry<StyleKind>(record, at) = sheet;

    // Counted once before the loop, so companion styles added on the way are not visited.
    const std::int32_t n = TeBlockCount(StyleKind::Table(record));
    for (std::int32_t i = 0; i < n; ++i) {
        TeStyleRecord style = *Entry<StyleKind>(record, i);
        // Followers of sheet 7 carry -7; the sheet itself carries 7 and is passed over.
        if (style.style_sheet_id != -number || HoldsObject(style))
            continue;
        // The fields the record still inherits follow the sheet.
        TeStyleRecord mask;
        TeFillStyle(mask, 0xFF);
        // The full mask loses each field where the record differs from the old sheet. If the old
        // sheet has 1 in a field and the new one 2, a record with 1 goes to 2 while one with 5
        // keeps its 5.
        TeCompareRecords(&style, &old, &mask, kTeStyleKind, 0);
        // Without this the record would take the sheet's positive id and turn from a follower into
        // a second sheet.
        mask.style_sheet_id = 0;
        const std::int32_t companion = style.small_caps_style;
        TeCopyMasked(&style, &sheet, &mask, kTeStyleKind);
        // Runs after the copy, so the hook sees the fields the record will really have.
        RunInit(record, style, sheetFont);
        // The copy or the hook may have changed the companion index; a small caps record then
        // needs a companion built from its new fields.
        if (style.attributes[kTeAttrSmallCaps] != 0 && style.small_caps_style != companion) {
            // The uses the record counts for its companion move with it.
            const std::uint16_t fresh =
                TeAddCompanionStyle(record, style, style.attributes[kTeAttrSmallCaps], kTeReasonApplied);
            const std::int32_t uses = Entry<StyleKind>(record, i)->use_count;
            // A record used three times takes three uses from its old companion and gives three to
            // the new one. The old index may point outside the table, hence the range check.
            if (companion >= 0 && companion < TeBlockCount(StyleKind::Table(record)))
                Entry<StyleKind>(record, companion)->use_count -= uses;
            Entry<StyleKind>(record, fresh)->use_count += uses;
            style.small_caps_style = fresh;
        }
        // The working copy was taken before the hook and the companion changes, so the counts and
        // flags are read again from the table rather than written back stale.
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
    // A named object, so the bit stays set through the call below and is cleared on return. It
    // comes after the early return, leaving an unknown sheet without any effect.
    ApplyingSheet applying(record);
    TeApplyStyleRecord(record, range, sheet, mask, drawMode);
}

bool TeGetRangeStyleSheet(TeMemRef record, const TeSelectPair* range, std::int32_t& number)
{
    return RangeSheet<StyleKind>(record, range, number);
}

// The paragraph counterpart of TeChangeStyleSheet: records carrying the negative number take over
// the fields in which they still equal the old sheet.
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
        // Keeps the follower's negative id out of the copy.
        mask.par_style_sheet_id = 0;
        // Called between comparison and copy, with the mask writable, so the hook can still decide
        // which fields the paragraph takes over.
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

// A null style or paragraph passes on sheet number 0, which TeSetNamedStyle reads as nothing to
// set for that half.
std::int32_t TeAddNamedStyle(TeMemRef record, const char* name, const TeStyleRecord* style, TeFontRecord* font,
                             const TeParInfo* par)
{
    const std::int32_t styleSheet = style != nullptr ? TeAddStyle(record, *style, font) : 0;
    const std::int32_t parSheet = par != nullptr ? TeAddParStyle(record, *par) : 0;
    return TeSetNamedStyle(record, name, styleSheet, parSheet);
}

std::int32_t TeSetNamedStyle(TeMemRef record, const char* name, std::int32_t styleSheet, std::int32_t parSheet)
{
    // A null name would make TeFindNamedStyle answer the style at the caret, so it is turned into
    // an empty name first.
    std::int32_t entry = TeFindNamedStyle(record, name != nullptr ? name : "");
    const TeMemRef table = TeRecordOf(record).named_styles;
    if (entry == 0) {
        auto* added = static_cast<TeNamedStyle*>(TeAppendKeepingLocks(table, 1, true));
        CopyName(added->name, name);
        // Entries are numbered from 1, which leaves 0 free for not found; the count after
        // appending is the new entry's number.
        entry = TeBlockCount(table);
    } else {
        // A sheet that the entry lets go loses the use it held of its own; a
        // sheet the entry keeps keeps it.
        const TeNamedStyle old = *NamedAt(record, entry);
        // With sheet 4 in the entry, passing 6 takes one use from 4, while passing 4 or 0 leaves
        // its count as it is.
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
        // The sheet record points back to its entry, giving styles a link to the named style
        // besides the table's link to the sheet.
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
    // Without a name the insertion point decides: its character style is asked first, and its
    // paragraph only if that gives no named style.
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
        // The match is exact, case included, and the first entry with the name wins.
        if (std::strcmp(NamedAt(record, entry)->name, wanted) == 0)
            return entry;
    }
    return 0;
}

// A null name is passed on as it is, so it applies the named style found at the caret to the
// range. An unknown name does nothing.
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
    // When a paragraph sheet follows, the first step stores its change without layout and the
    // second lays out for both. With a character sheet alone, the caller's draw mode is used at
    // once.
    if (named.style_sheet != 0)
        TeApplyStyleSheet(record, range, named.style_sheet, named.par_sheet != 0 ? std::int16_t{kTeDrawNone} : drawMode);
    if (named.par_sheet != 0)
        TeApplyParStyleSheet(record, range, named.par_sheet, drawMode);
}

bool TeGetNamedStyleName(TeMemRef record, const TeSelectPair* range, char* name)
{
    std::int32_t styleSheet = 0;
    std::int32_t parSheet = 0;
    // Mixed sheets become -1, to keep them apart from 0, which means no sheet throughout the
    // range.
    if (!TeGetRangeStyleSheet(record, range, styleSheet))
        styleSheet = -1;
    if (!TeGetRangeParStyleSheet(record, range, parSheet))
        parSheet = -1;
    if (styleSheet <= 0 && parSheet <= 0)
        return false;
    const std::int32_t n = TeCountNamedStyles(record);
    for (std::int32_t entry = 1; entry <= n; ++entry) {
        const TeNamedStyle* named = NamedAt(record, entry);
        // Both halves must agree. Style sheet 3 with no paragraph sheet finds the entry holding 3
        // and 0; with mixed paragraph sheets the pair is 3 and -1, which that entry does not
        // match.
        if (named->style_sheet == styleSheet && named->par_sheet == parSheet) {
            // A null buffer is allowed for callers that only ask whether a named style fits.
            if (name != nullptr)
                CopyName(name, named->name);
            return true;
        }
    }
    return false;
}
