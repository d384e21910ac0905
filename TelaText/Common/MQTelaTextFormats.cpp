// The formats of a text: character formats through font descriptions,
// paragraph formats through paragraph descriptions, style sheets, tab stops
// and the text's colour. Each change is one undo step of its kind (nested
// in the step of a command that opened one first).
#include "TelaText/Common/MQTelaText.h"

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"
#include "TelaText/Common/MQTabStop.h"
#include "TelaText/Common/MQTelaRunIterator.h"
#include "TelaText/Common/MQTelaUndoAtom.h"
#include "TelaText/Common/MQTextAttributeAccess.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQUndoGroup.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Format/TeStyleShortcuts.h"
#include "TelaText/Engine/Format/TeTabRuns.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

// Translates between description objects and the engine's format records, for a range of text
// resolved to a pair of offsets. Reading asks the engine for values with a mask and hands on the
// values the mask vouches for. Writing goes the other way: valid values enter a cleared record
// beside a mask that selects them, and the engine applies both. Style sheets come as a character
// sheet and a paragraph sheet, each applied by its own engine call, and the searches for them walk
// the paragraph or style runs. Where a change is undoable, the style is recorded in an undo group
// before the engine touches it.
constexpr std::uint16_t kParNewPage = 0x4;
// Selects the low twelve bits of a stop's kind; GetTabStops ignores whatever is set above them.
constexpr std::int32_t kTabKindBits = 0x0FFF;

TeSelectPair PairOf(const MQRange& r)
{
    return TeSelectPair{r.start, r.end};
}

// The kind of step a font change is, by what it changes.
// The first kind whose value is valid, else the fallback.
std::int32_t FirstValidKind(std::initializer_list<std::pair<bool, std::int32_t>> kinds, std::int32_t fallback)
{
    for (const auto& [valid, type] : kinds) {
        if (valid)
            return type;
    }
    return fallback;
}

std::int32_t FontUndoType(const MQFontDesc& desc)
{
    // One step has one kind even when several values change: with a valid size and a valid colour
    // the kind is kMQUndoFontSize, because size stands earlier in the list. A description with
    // nothing but a custom style or an adornment gets the fallback.
    return FirstValidKind({{desc.IsFontValid(), kMQUndoFontName},
                           {desc.IsSizeValid(), kMQUndoFontSize},
                           {desc.GetValidStyles() != 0, kMQUndoFontStyle},
                           {desc.IsTextColorValid() || desc.IsBackgroundColorValid(), kMQUndoTextColor}},
                          kMQUndoFontName);
}

std::int32_t ParagraphUndoType(const MQParagraphDesc& desc)
{
    // A valid sheet outranks the direct formats, so a description that sets a sheet and an
    // alignment is named after the sheet. Indents are not listed because they are the fallback.
    return FirstValidKind({{desc.IsStyleSheetIDValid(), kMQUndoStyleSheet},
                           {desc.IsAlignmentValid(), kMQUndoAlignment},
                           {desc.IsSpacingValid(), kMQUndoSpacing},
                           {desc.IsLeadingValid(), kMQUndoLeading},
                           {desc.IsPageBreakValid(), kMQUndoPageBreak},
                           {desc.IsSpaceBeforeValid(), kMQUndoSpaceBefore}},
                          kMQUndoIndents);
}

bool Differs(bool valid, bool same)
{
    // A value that is not valid is no difference, whatever the comparison says, so it cannot by
    // itself cause an engine call in SetParagraphDesc.
    return valid && !same;
}

// A change of the sheets of a range: the display prepared for it (unless
// drawing is off) and one undo step.
struct SheetChange {
    // The range is resolved once, so both halves of a sheet change work on the same offsets even
    // if the first one disturbs what the range was given by.
    SheetChange(MQTelaText& text, const MQRangeSpec& range)
        : prep(text.GetDisplay(), !text.IsDrawingSuppressed()),
          group(&text, kMQUndoStyleSheet, false),
          undoable(text),
          record(text.GetEngineRef()),
          pair(PairOf(text.ResolveRange(range))),
          draw(text.GetDrawMode(1))
    {
    }
    // Called before each engine change; a sheet change makes two, one for characters and one for
    // paragraphs, and both records land in the one group.
    void Record() { undoable.RecordInUndoGroup(kMQChangeStyle, -1, -1); }

    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse, so the undo group opens after the display is prepared and closes before that guard
    // is released.
    MQDrawPrepGuard prep;
    MQUndoGroup group;
    MQUndoable& undoable;
    const TeMemRef record;
    const TeSelectPair pair;
    const std::int16_t draw;
};

// A valid value goes into the record with its mask field all ones.
template <class Field, class Value>
void PutMasked(bool valid, Field& field, Field& maskField, Value value)
{
    // Both fields are left as they are for an invalid value, so the caller must pass a record and
    // a mask that start out cleared.
    if (!valid)
        return;
    field = static_cast<Field>(value);
    maskField = static_cast<Field>(-1);
}

} // namespace

std::int32_t MQTelaText::GetPageWidth() const
{
    TeRect page{};
    TeGetAreaBounds(GetEngineRef(), &page, nullptr);
    // This width is what right indents are converted with, in GetParagraphDesc and
    // GetCaretIndents.
    return page.right - page.left;
}

bool MQTelaText::IsSelection(const MQRangeSpec& range) const
{
    // Resolved offsets are compared, not the specs, so a range given by plain offsets counts as
    // the selection when it covers the same characters.
    const MQRange r = ResolveRange(range);
    const MQRange selection = SelectionRange();
    return r.start == selection.start && r.end == selection.end;
}

// ---- Character formats.

MQFontDesc MQTelaText::GetFontDesc(const MQRangeSpec& range) const
{
    // The accessor only reads here.
    const MQTextAttributeAccess access(const_cast<MQTelaText&>(*this));
    // The caret's font is read after every key.
    MQTextAttributeAccess::Reading<std::string> name;
    MQTextAttributeAccess::StyleReadings readings;
    // This way fills the name and the readings together; when it reports false, both are read from
    // the range instead.
    if (!access.GetCaretReadings(range, name, readings)) {
        name = access.GetFontName(range);
        // One reading of the style for the rest: this runs for every style
        // run a save writes.
        readings = access.GetStyleReadings(range);
    }
    const auto& size = readings.size;
    const auto& style = readings.bits;
    const auto& text = readings.text;
    const auto& back = readings.background;
    const auto& custom = readings.custom;
    const auto& adornment = readings.adornment;
    MQFontDesc desc;
    desc.SetName(name.value);
    desc.SetSize(size.value);
    desc.SetStyle(style.bits);
    desc.SetTextColor(text.value);
    desc.SetBackgroundColor(back.value);
    desc.SetCustomStyle(custom.value);
    desc.SetAdornmentStyle(adornment.value);
    // Values are stored even for a mixed range; these flags, taken from the readings, tell the
    // caller which of them to believe.
    desc.SetFontValid(name.consistent);
    desc.SetSizeValid(size.consistent);
    // Styles are valid bit by bit, so one style can be certain over the range while another is
    // mixed.
    desc.SetValidStyles(style.mask);
    desc.SetTextColorValid(text.consistent);
    desc.SetBackgroundColorValid(back.consistent);
    desc.SetCustomStyleValid(custom.consistent);
    desc.SetAdornmentStyleValid(adornment.consistent);
    return desc;
}

bool MQTelaText::ApplyFontDesc(const MQFontDesc& desc, const MQRangeSpec& range, bool recordUndo)
{
    // The group lives at function scope so that it stays open over the engine calls and the
    // notices, not just over the branch that creates it.
    std::optional<MQUndoGroup> group;
    if (recordUndo) {
        group.emplace(this, FontUndoType(desc), false);
        // Must come before the change, since it is the old formats that undo needs.
        RecordInUndoGroup(kMQChangeStyle, -1, -1);
    }
    // False means that no change of format was made, as when only an adornment is given, and no
    // notice is due.
    if (!ApplyFontDescWithoutNotices(desc, range))
        return false;
    // Not while the text is being made or read: the subject is not whole.
    if (!mNotifyEnabled)
        return true;
    PostNotification(MQNotificationNames::kFontChanged);
    PostNotification(MQNotificationNames::kCheckMaxScrollChanged);
    // Changes made without undo do not announce a changed text here; ApplyDefaultFont relies on
    // such a quiet change.
    if (recordUndo)
        PostNotification(MQNotificationNames::kTextChanged);
    return true;
}

void MQTelaText::PostFontChanged()
{
    if (mNotifyEnabled)
        PostNotification(MQNotificationNames::kFontChanged);
}

bool MQTelaText::ApplyFontDescWithoutNotices(const MQFontDesc& desc, const MQRangeSpec& range)
{
    MQTextAttributeAccess access(*this);
    const std::int16_t draw = GetDrawMode(1);
    // Tells whether a value was handed to the engine, not whether the text looks different:
    // nothing is compared with the present format.
    bool changed = false;
    if (desc.IsFontValid()) {
        // The name goes through the font mapping, so the text may carry a substitute.
        // EngineStyleOf maps names the same way, which keeps sheets and direct formats on the same
        // font.
        access.SetFontName(MQFontMappingMgr::Get().GetSubstitute(desc.GetName()), draw, range);
        changed = true;
    }
    if (desc.IsSizeValid()) {
        // The sign of the size is dropped: -12 is set as 12.
        access.SetPointSize(std::abs(desc.GetSize()), draw, range);
        changed = true;
    }
    if (desc.GetValidStyles() != 0) {
        // The bits travel with their mask, so a description that is valid for bold alone makes no
        // statement about italic.
        access.SetStyleBits({desc.GetStyle(), desc.GetValidStyles()}, draw, range);
        changed = true;
    }
    if (desc.IsTextColorValid()) {
        access.SetTextColor(desc.GetTextColor(), draw, range);
        changed = true;
    }
    if (desc.IsBackgroundColorValid()) {
        access.SetBackgroundColor(desc.GetBackgroundColor(), draw, range);
        changed = true;
    }
    // Value and validity are passed on together, and the accessor's answer decides whether this
    // counts as a change.
    if (access.SetCustomStyle({desc.GetCustomStyle(), desc.IsCustomStyleValid()}, draw, range))
        changed = true;
    // The adornment is drawn over the text and is no change of its format.
    access.SetAdornmentStyle({desc.GetAdornmentStyle(), desc.IsAdornmentStyleValid()}, draw, range);
    return changed;
}

void MQTelaText::SetFontDesc(const MQFontDesc& desc, const MQRangeSpec& range, bool recordUndo)
{
    MQDrawPrepGuard prep(mDisplay);
    // Compared before the change and its notices, so the answer describes the selection as the
    // caller knew it.
    const bool atSelection = IsSelection(range);
    if (ApplyFontDesc(desc, range, recordUndo))
        NotifyTextChanged(atSelection ? kMQTextContentChanged | kMQTextAtSelection : kMQTextContentChanged, 0);
}

void MQTelaText::ApplyDefaultFont()
{
    const std::string name = MQFontSpec::DefaultFontName();
    // Without a default font name the text keeps the font it has.
    if (name.empty())
        return;
    // Each BeginNoDraw needs its EndNoDraw, so the exception path below ends it too before
    // throwing on; otherwise drawing would stay off.
    BeginNoDraw();
    try {
        SetFontDesc(MQFontDesc::FromName(name), MQDocumentRangeSpec(), false);
    } catch (...) {
        EndNoDraw(0);
        throw;
    }
    EndNoDraw(0);
}

// ---- Paragraph formats.

MQParagraphDesc MQTelaText::GetParagraphDesc(const MQRangeSpec& range) const
{
    const TeMemRef record = GetEngineRef();
    const TeSelectPair pair = PairOf(ResolveRange(range));
    MQParagraphDesc desc;
    const MQStyleSheetID id = GetStyleSheetID(range);
    desc.SetStyleSheetID(id);
    desc.SetStyleSheetIDValid(id.IsConsistent());
    // One reading gives the indents too: each walks the paragraphs again.
    TeParInfo par;
    TeParInfo mask;
    TeGetParInfo(record, &pair, 0, par, mask);
    // A mask field of zero means the range has no single answer for that value, and the
    // description is then not given one.
    if (mask.first_indent != 0)
        desc.SetFirstIndent(par.first_indent);
    if (mask.left_indent != 0)
        desc.SetLeftIndent(par.left_indent);
    // The engine's right indent is measured from the left, the description's from the right edge
    // of the page: with a width of 500, an engine value of 460 becomes 40. Writing converts back
    // through RightIndentFromPageEdge.
    if (mask.right_indent != 0)
        desc.SetRightIndent(GetPageWidth() - par.right_indent);
    if (mask.space_before != 0)
        desc.SetSpaceBefore(par.space_before);
    if (mask.spacing != 0)
        desc.SetSpacing(par.spacing);
    if (mask.leading != 0)
        desc.SetLeading(par.leading);
    // Only the new-page bit of the flags is looked at; the other paragraph flags have no place in
    // the description.
    if ((mask.par_flags & kParNewPage) != 0)
        desc.SetNewPage((par.par_flags & kParNewPage) != 0);
    if (mask.alignment != 0)
        desc.SetAlignment(par.alignment);
    return desc;
}

bool MQTelaText::GetCaretIndents(std::int32_t& left, std::int32_t& right, std::int32_t& first) const
{
    const MQRange selection = ResolveRange(MQSelectionRangeSpec());
    // A quick answer exists for a caret only. On every false return the three outputs are
    // untouched, and the caller has to use the full paragraph query.
    if (selection.start != selection.end)
        return false;
    // As the engine's paragraph query: the runs from the paragraph's start
    // to its last character, here only when that is one run.
    const TeMemRef record = GetEngineRef();
    const TeMemRef runs = TeRecordOf(record).par_runs;
    std::int32_t start = 0;
    std::int32_t end = 0;
    TeGetBoundary(record, TePinOffset(record, selection.start), &start, &end);
    const std::int32_t run = TeFindRun(runs, start);
    // The last character is at end - 1, because a run beginning at end belongs to the next
    // paragraph: for 10 to 20 the runs at 10 and 19 are compared. The maximum keeps an empty
    // paragraph from looking before its own start.
    if (run != TeFindRun(runs, std::max(start, end - 1)))
        return false;
    const TeParInfo& par = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records, TeRunView(runs).Index(run));
    left = par.left_indent;
    first = par.first_indent;
    right = GetPageWidth() - par.right_indent;
    return true;
}

void MQTelaText::SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec& range)
{
    MQDrawPrepGuard prep(mDisplay);
    MQUndoGroup group(this, ParagraphUndoType(desc), false);
    const TeMemRef record = GetEngineRef();
    const TeSelectPair pair = PairOf(ResolveRange(range));
    const std::int16_t draw = GetDrawMode(1);
    // The present formats are read so that values already in place cause neither a record nor an
    // engine call.
    const MQParagraphDesc current = GetParagraphDesc(range);
    // A range of mixed sheets has no valid current sheet and therefore always differs from a valid
    // wanted one.
    if (Differs(desc.IsStyleSheetIDValid(), current.IsStyleSheetIDValid()
                                                && desc.GetStyleSheetID().Matches(current.GetStyleSheetID())))
        ApplyStyleSheet(desc.GetStyleSheetID(), range);
    // One differing indent is enough to send all valid indents, in a single engine call.
    if (Differs(desc.IsFirstIndentValid(), desc.SameFirstIndent(current))
        || Differs(desc.IsLeftIndentValid(), desc.SameLeftIndent(current))
        || Differs(desc.IsRightIndentValid(), desc.SameRightIndent(current))) {
        RecordInUndoGroup(kMQChangeStyle, -1, -1);
        TeIndents indents{};
        TeIndents mask{};
        PutMasked(desc.IsFirstIndentValid(), indents.first, mask.first, desc.GetFirstIndent());
        PutMasked(desc.IsLeftIndentValid(), indents.left, mask.left, desc.GetLeftIndent());
        PutMasked(desc.IsRightIndentValid(), indents.right, mask.right, RightIndentFromPageEdge(desc.GetRightIndent()));
        TeSetIndents(record, &pair, indents, mask, draw);
    }
    if (Differs(desc.IsSpaceBeforeValid(), desc.SameSpaceBefore(current))
        || Differs(desc.IsLeadingValid(), desc.SameLeading(current))
        || Differs(desc.IsSpacingValid(), desc.SameSpacing(current))
        || Differs(desc.IsPageBreakValid(), desc.SameNewPage(current))
        || Differs(desc.IsAlignmentValid(), desc.SameAlignment(current))) {
        RecordInUndoGroup(kMQChangeStyle, -1, -1);
        TeParInfo par;
        TeParInfo mask;
        // Clearing comes first because PutMasked skips invalid values and would otherwise leave
        // uninitialised fields in the mask.
        TeClearWithMask(par, mask);
        PutMasked(desc.IsSpaceBeforeValid(), par.space_before, mask.space_before, desc.GetSpaceBefore());
        PutMasked(desc.IsLeadingValid(), par.leading, mask.leading, desc.GetLeading());
        PutMasked(desc.IsSpacingValid(), par.spacing, mask.spacing, desc.GetSpacing());
        PutMasked(desc.IsAlignmentValid(), par.alignment, mask.alignment, desc.GetAlignment());
        if (desc.IsPageBreakValid()) {
            par.par_flags = desc.GetNewPage() ? kParNewPage : 0;
            // Just this bit is masked, not the whole field as PutMasked would do, so the
            // paragraphs keep their other flags.
            mask.par_flags = kParNewPage;
        }
        TeSetParInfo(record, &pair, par, mask, draw);
    }
    NotifyTextChanged(kMQTextContentChanged | kMQTextAtSelection, 0);
    PostNotification(MQNotificationNames::kCheckMaxScrollChanged);
}

void MQTelaText::ClearFormatting(const MQRangeSpec& range)
{
    SheetChange change(*this, range);
    change.Record();
    TeStyleRecord style;
    TeStyleRecord styleMask;
    TeClearWithMask(style, styleMask);
    // The sheet id is the only field selected, so the cleared font, size and colour in the record
    // are not applied to the text.
    styleMask.style_sheet_id = -1;
    TeSetStyleRecord(change.record, &change.pair, style, styleMask, change.draw);
    change.Record();
    TeParInfo par;
    TeParInfo parMask;
    TeClearWithMask(par, parMask);
    // The same for the paragraphs: their sheet id is reset, while indents, spacing and alignment
    // are not part of this call.
    parMask.par_style_sheet_id = -1;
    TeSetParInfo(change.record, &change.pair, par, parMask, change.draw);
}

std::int32_t MQTelaText::GetSpaceBeforeLines(const MQRangeSpec& range) const
{
    return GetSpaceBeforeLines(range, GetParagraphDesc(range));
}

std::int32_t MQTelaText::GetSpaceBeforeLines(const MQRangeSpec& range, const MQParagraphDesc& desc) const
{
    const std::int32_t height = LineHeightOfSheet(range);
    // Whole lines, with the remainder dropped: a space of 30 at a line height of 12 gives 2. A
    // height of zero or less gives 0 instead of a division.
    return height > 0 ? desc.GetSpaceBefore() / height : 0;
}

// The counterpart of GetSpaceBeforeLines: 2 lines at a height of 12 are set as 24. Undo and
// notices come from SetParagraphDesc.
void MQTelaText::SetSpaceBeforeLines(std::int32_t lines, const MQRangeSpec& range)
{
    // The range gives the line height; the change goes to the selection.
    SetParagraphDesc(MQParagraphDesc::MakeSpaceBefore(lines * LineHeightOfSheet(range)), MQSelectionRangeSpec());
}

std::int32_t MQTelaText::LineHeightOfSheet(const MQRangeSpec& range) const
{
    const TeMemRef record = GetEngineRef();
    const std::int32_t sheet = GetStyleSheetID(range).GetStyleID();
    TeStyleRecord style;
    // An id of 0 or -1, or one the engine cannot find, falls through to the measured style below.
    if (sheet > 0 && TeGetStyleSheet(record, sheet, style))
        return style.ascent + style.descent;
    // No sheet: the height of the range's own style as the engine measures it.
    const TeSelectPair pair = PairOf(ResolveRange(range));
    TeStyleRecord mask;
    TeGetStyleRecord(record, &pair, 0, style, mask);
    TeStyleRecord effective;
    TeEffectiveStyle(record, style, effective, nullptr, 0);
    return effective.ascent + effective.descent;
}

double MQTelaText::GetDefaultTabInches(const MQRangeSpec& range) const
{
    const TeSelectPair pair = PairOf(ResolveRange(range));
    TeParInfo par;
    TeParInfo mask;
    TeGetParInfo(GetEngineRef(), &pair, 0, par, mask);
    // Engine distances count 72 to the inch, so a default tab of 36 is reported as 0.5.
    return par.default_tab / 72.0;
}

// ---- Style sheets. Ids compare by absolute value: a format made from
// sheet n carries -n.

MQStyleSheetID MQTelaText::GetStyleSheetID(const MQRangeSpec& range) const
{
    const TeMemRef record = GetEngineRef();
    const TeDocRecord& r = TeRecordOf(record);
    const MQRange u = ResolveRange(range);
    const MQRange selection = SelectionRange();
    // Stays -1 when there is neither an insertion style to ask nor a style run besides the closing
    // entry.
    std::int32_t styleId = -1;
    // At a caret that is also the selection, the pending insertion style outranks the run beneath
    // it. Its index is checked against the size of the table before it is used.
    if (u.start == u.end && selection.start == u.start && selection.end == u.start
        && r.insertion_style != kTeNoRecord && r.insertion_style < TeBlockCount(r.style_records)) {
        styleId = std::abs(TeBlockPtr<TeStyleRecord>(r.style_records, r.insertion_style)->style_sheet_id);
    } else if (TeBlockCount(r.style_runs) > 1) {
        const TeRunEntry* run = TeBlockPtr<TeRunEntry>(r.style_runs, TeFindStyleRun(record, u.start));
        styleId = std::abs(TeBlockPtr<TeStyleRecord>(r.style_records, run->index)->style_sheet_id);
    }
    const std::int32_t first = TeFindParRun(record, u.start);
    const std::uint16_t index = TeBlockPtr<TeRunEntry>(r.par_runs, first)->index;
    const std::int32_t parId = std::abs(TeBlockPtr<TeParInfo>(r.par_records, index)->par_style_sheet_id);
    bool consistent = true;
    // The last entry closes the table and is no run, hence the count less one. Consistency is
    // judged by paragraph record rather than by sheet: two runs of the same sheet with different
    // records make the id inconsistent. The character sheet plays no part in it.
    for (std::int32_t i = first + 1; i < TeBlockCount(r.par_runs) - 1; ++i) {
        const TeRunEntry* run = TeBlockPtr<TeRunEntry>(r.par_runs, i);
        if (run->start >= u.end)
            break;
        if (run->index != index)
            consistent = false;
    }
    return MQStyleSheetID(styleId, parId, consistent);
}

void MQTelaText::ApplyStyleSheet(const MQStyleSheetID& id, const MQRangeSpec& range)
{
    SheetChange change(*this, range);
    change.Record();
    // Ids may be negative when they come from a derived format; -7 applies sheet 7.
    TeApplyStyleSheet(change.record, &change.pair, std::abs(id.GetStyleID()), change.draw);
    change.Record();
    TeApplyParStyleSheet(change.record, &change.pair, std::abs(id.GetParagraphStyleID()), change.draw);
}

void MQTelaText::EngineStyleOf(const MQFontSpec& fontSpec, TeStyleRecord& style, TeFontRecord& font) const
{
    const TeGlobals& globals = TeGlobalsOfRecord(GetEngineRef());
    // Starting from the engine's defaults gives a sensible value to every field the font spec does
    // not cover. Nothing is measured here; the ascent and descent come from LineHeightOfStyle.
    font = globals.default_font;
    // The names are zeroed first because the copy below brings no terminator, and a short name
    // would otherwise keep the tail of the default one.
    std::memset(font.name, 0, sizeof font.name);
    std::memset(font.alternate_name, 0, sizeof font.alternate_name);
    // The cut to kTeMaxFontName bounds the copy that follows.
    const std::string name = MQFontMappingMgr::Get().GetSubstitute(fontSpec.GetName()).substr(0, kTeMaxFontName);
    std::memcpy(font.name, name.data(), name.size());
    font.font_flags = static_cast<std::uint16_t>(font.font_flags | kTeFontNameCString);

    style = globals.default_style;
    // The size sits in the upper sixteen bits: 12 is stored as 786432. The shift is done unsigned
    // so that it is defined for any size.
    style.style_words[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(fontSpec.GetSize()) << 16);
    for (int i = 0; i < kTeStyleAttributeCount; ++i) {
        // Bit i of the spec's style decides attribute i, written as -1 or 0. The custom attribute
        // is passed over and keeps its default value.
        if (i != kTeAttrCustom)
            style.attributes[i] = (fontSpec.GetStyle() & (std::uint32_t{1} << i)) != 0 ? -1 : 0;
    }
    // Derived from the bold attribute, so it has to follow the loop that sets it.
    style.style_words[6] = style.attributes[kTeAttrBold] != 0 ? -65536 : 0;
    style.foreground = RGBToEngineColor(fontSpec.GetTextColor());
}

std::int32_t MQTelaText::LineHeightOfFont(const MQFontSpec& fontSpec) const
{
    TeStyleRecord style;
    TeFontRecord font;
    EngineStyleOf(fontSpec, style, font);
    return LineHeightOfStyle(style, font);
}

std::int32_t MQTelaText::LineHeightOfStyle(TeStyleRecord style, TeFontRecord font) const
{
    // The style's own init procedure works on the by-value copies, so measuring leaves the
    // caller's style and font as they were.
    TeCallProc<TeStyleInitProc>(style.Proc(kTeStyleInit), GetEngineRef(), &style, &font);
    return style.ascent + style.descent;
}

void MQTelaText::DefineStyleSheet(const MQFontSpec& fontSpec, MQParagraphSpec& paragraphSpec, bool redefine)
{
    MQDrawPrepGuard prep(mDisplay);
    MQUndoGroup group(this, kMQUndoStyleSheet, false);
    RecordInUndoGroup(kMQChangeStyle, -1, -1);
    const TeMemRef record = GetEngineRef();
    const TeGlobals& globals = TeGlobalsOfRecord(record);
    const std::int16_t draw = GetDrawMode(1);

    TeFontRecord font;
    TeStyleRecord style;
    EngineStyleOf(fontSpec, style, font);
    // Measured before the paragraph record is filled, because the space before is given in lines
    // and needs this height.
    const std::int32_t height = LineHeightOfStyle(style, font);

    TeParInfo par = globals.default_par;
    par.alignment = static_cast<std::int16_t>(paragraphSpec.GetAlignment());
    par.spacing = paragraphSpec.GetSpacing();
    par.left_indent = paragraphSpec.GetLeftIndent();
    par.right_indent = RightIndentFromPageEdge(paragraphSpec.GetRightIndent());
    par.first_indent = paragraphSpec.GetFirstIndent();
    par.leading = paragraphSpec.GetLeading();
    // Two lines at a height of 14 become 28 engine units.
    par.space_before = paragraphSpec.GetSpaceBefore() * height;
    // The bit is set or cleared explicitly, since the default paragraph this record starts from
    // might carry either state.
    par.par_flags = static_cast<std::uint16_t>(paragraphSpec.GetNewPage() ? par.par_flags | kParNewPage
                                                                        : par.par_flags & ~kParNewPage);

    const MQStyleSheetID id = paragraphSpec.GetStyleSheetID();
    // An empty id asks for new sheets. Their ids are written back into paragraphSpec, so the
    // caller's object names them from then on.
    if (id.IsEmpty()) {
        const std::int32_t styleSheet = TeAddStyle(record, style, &font);
        const std::int32_t parSheet = TeAddParStyle(record, par);
        paragraphSpec.SetStyleSheetID(MQStyleSheetID(styleSheet, parSheet, true));
    } else {
        // Without redefine only the paragraph sheet is rewritten and the character sheet stays as
        // it is.
        if (redefine) {
            const std::int32_t styleSheet = std::abs(id.GetStyleID());
            TeChangeStyleSheet(record, styleSheet, style, &font, draw);
            TeStyleRecord sheet;
            // The space before is worked out again from the height of the stored sheet; if the
            // sheet cannot be read, the first figure stands.
            if (TeGetStyleSheet(record, styleSheet, sheet))
                par.space_before = paragraphSpec.GetSpaceBefore() * (sheet.ascent + sheet.descent);
        }
        TeChangeParStyleSheet(record, std::abs(id.GetParagraphStyleID()), par, draw);
    }
    PostNotification(MQNotificationNames::kParagraphStyleChanged);
    PostNotification(MQNotificationNames::kCheckMaxScrollChanged);
}

void MQTelaText::BreakSoftLinesAround(std::int32_t offset)
{
    MQDrawPrepGuard prep(mDisplay, !IsDrawingSuppressed());
    const MQRange selection = SelectionRange();
    // An offset of -1 or the selection's own start means the whole selection; any other offset is
    // treated as a caret there.
    const MQRange working = offset == -1 || offset == selection.start ? selection : MQRange{offset, offset};
    // For a real range the last selected character is the reference, not the position behind it.
    const std::int32_t d = working.start == working.end ? working.end : working.end - 1;
    const MQRange paragraph = ParagraphTextRangeAt(working.end);
    const auto soft = static_cast<signed char>(TeGlobalsOfRecord(GetEngineRef()).machine.chars[kTeCharLineBreak]);
    // One character takes the place of one, so the paragraph bounds and the selection read above
    // still fit after the first replacement.
    const auto hard = [&](std::int32_t at) { InsertTextAt(MQString("\r"), MQRangeSpec(at, at + 1), false, 0); };
    // Only the nearest soft break on each side turns hard. With a paragraph from 0 to 20, soft
    // breaks at 5 and 12 and d at 8, this loop changes 5 and the next one 12, leaving the line
    // between as a paragraph of its own.
    for (std::int32_t i = std::min(d, paragraph.end) - 1; i >= paragraph.start; --i) {
        if (CharAt(i) == soft) {
            hard(i);
            break;
        }
    }
    for (std::int32_t i = std::max(d, paragraph.start); i < paragraph.end; ++i) {
        if (CharAt(i) == soft) {
            hard(i);
            break;
        }
    }
    // The insertions may move the selection, so it is put back to the offsets read at the start.
    SetSelectionRange(MQRangeSpec(selection.start, selection.end), 0);
}

void MQTelaText::ApplyStyleSheetToParagraphs(const MQStyleSheetID& id, std::int32_t position, bool wholeParagraph)
{
    const std::int32_t start = ParagraphRangeAt(position).start;
    if (!wholeParagraph)
        BreakSoftLinesAround(start);
    // Looked up again because the new hard breaks may have shortened the paragraph.
    MQRange range = ParagraphRangeAt(start);
    // True for the paragraph that reaches the end of the text without a closing return; its range
    // then holds content only.
    const bool last = range.end >= GetTextLength() && (range.end == range.start || CharAt(range.end - 1) != '\r');
    // For "abc" and its return at 0 to 4 the content ends at 3. A lone return has its content end
    // at its start and counts as empty.
    const std::int32_t content = last ? range.end : range.end - 1;
    const bool empty = content == range.start;
    if (empty)
        ClearFormatting(MQRangeSpec(range.start, range.end));
    ApplyStyleSheet(id, MQRangeSpec(range.start, range.end));
    // Left out for an empty last paragraph, whose range holds no character at all.
    if (!(empty && last))
        ReselectCaret();
    // Posted straight to the centre with a null subject, so mNotifyEnabled is not consulted at
    // this point.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kFontChanged, nullptr);
}

std::int32_t MQTelaText::FindParagraphWithStyleSheet(const MQStyleSheetID& id, std::int32_t position) const
{
    const TeMemRef record = GetEngineRef();
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t wanted = std::abs(id.GetParagraphStyleID());
    const auto matches = [&](std::int32_t run) {
        const std::uint16_t index = TeBlockPtr<TeRunEntry>(r.par_runs, run)->index;
        return std::abs(TeBlockPtr<TeParInfo>(r.par_records, index)->par_style_sheet_id) == wanted;
    };
    std::int32_t run = TeFindParRun(record, position);
    const std::int32_t paragraph = ParagraphRangeAt(position).start;
    // A run can span several paragraphs. If this one is not the first in its run, the paragraph
    // before it has the same sheet, and the result is that paragraph's last character.
    if (matches(run) && paragraph != TeBlockPtr<TeRunEntry>(r.par_runs, run)->start)
        return paragraph - 1;
    for (--run; run >= 0; --run) {
        // The result is the last character of the matching run: with runs at 0, 10 and 25, a match
        // in the first gives 9. The entry at run + 1 exists because the search started further on.
        if (matches(run))
            return TeBlockPtr<TeRunEntry>(r.par_runs, run + 1)->start - 1;
    }
    return -1;
}

std::int32_t MQTelaText::FindParagraphTextWithStyleSheet(const MQStyleSheetID& id, MQString& text,
                                                        std::int32_t position) const
{
    const std::int32_t length = GetTextLength();
    if (position < 0 || position >= length)
        return -1;
    const auto same = [](std::int32_t a, std::int32_t b) { return std::abs(a) == std::abs(b); };
    // A mixed id names no single sheet, so nothing can match it.
    if (!id.IsConsistent())
        return -1;
    // A style run may cross paragraphs of other sheets: the runs are
    // walked paragraph by paragraph, so each is seen with its own sheet.
    MQRange paragraph{-1, -1};
    for (std::int32_t at = position; at < length && paragraph.start < 0;) {
        const MQRange holding = ParagraphRangeAt(at);
        // An empty range would not move the search forward, so it ends the loop.
        if (holding.end <= at)
            break;
        // The iterator locks the record's tables: it ends before the text is read.
        MQTelaRunIterator runs(*this, MQRangeSpec(at, holding.end), 1);
        for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
            const MQStyleSheetID sheet = run.GetStyleSheetID();
            // Both the character sheet and the paragraph sheet must match, in the same run.
            if (same(sheet.GetStyleID(), id.GetStyleID())
                && same(sheet.GetParagraphStyleID(), id.GetParagraphStyleID())) {
                paragraph = holding;
                break;
            }
        }
        at = holding.end;
    }
    if (paragraph.start < 0)
        return -1;
    std::int32_t end = paragraph.end;
    if (end > paragraph.start && GetCharAt(end - 1) == '\r')
        --end;
    // The text comes without its closing return, but the returned offset lies behind that return,
    // so a caller can continue from there. On -1 the text is left alone.
    text = RemoveBrackets(GetText(MQRangeSpec(paragraph.start, end), false, false));
    return paragraph.end;
}

std::int32_t MQTelaText::FindNextParagraphWithStyle(const MQStyleSheetID& id, bool skipCurrent,
                                                    const MQStyleSheetID& otherId, bool* sawOther,
                                                    std::int32_t position, std::int32_t limit) const
{
    const TeMemRef record = GetEngineRef();
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t length = GetTextLength();
    // A negative limit or one beyond the text means the whole text.
    if (limit < 0 || limit > length)
        limit = length;
    const std::int32_t runs = TeBlockCount(r.par_runs) - 1; // without the terminator
    // The runs are read through a view: settling the starts an edit left to
    // add would walk every run after the edit on each key. It is made again
    // after whatever may restore a purged block, which may purge the runs.
    TeRunView view(r.par_runs);
    const auto sheetOf = [&](std::int32_t run) {
        const std::uint16_t index = view.Index(run);
        const std::int32_t sheet = std::abs(TeBlockPtr<TeParInfo>(r.par_records, index)->par_style_sheet_id);
        view = TeRunView(r.par_runs);
        return sheet;
    };
    // The index behind the last run stands for the end of the text, so asking for the start of a
    // following run needs no special case.
    const auto startOf = [&](std::int32_t run) { return run < runs ? view.Start(run) : length; };
    const std::int32_t wanted = std::abs(id.GetParagraphStyleID());
    const std::int32_t other = std::abs(otherId.GetParagraphStyleID());
    if (sawOther)
        *sawOther = false;
    const std::int32_t current = TeFindParRun(record, position);
    if (skipCurrent) {
        const std::int32_t end = ParagraphRangeAt(position).end;
        view = TeRunView(r.par_runs);
        // The run reaches past the current paragraph, so the next paragraph shares its format and
        // starts exactly at end.
        const bool withinRun = end != length && end != startOf(current + 1);
        if (sheetOf(current) == wanted) {
            if (withinRun)
                return end;
        } else if (sawOther && sheetOf(current) == other && withinRun) {
            *sawOther = true;
        }
    }
    for (std::int32_t run = skipCurrent ? current + 1 : current; run < runs; ++run) {
        // The limit is compared with the starts of later runs only; the run holding the position
        // is examined regardless.
        if (run > current && startOf(run) >= limit)
            break;
        const std::int32_t sheet = sheetOf(run);
        if (sheet == wanted) {
            const std::int32_t start = startOf(run);
            // A run may begin before the position: with a run from 10 and the position 42 in a
            // paragraph starting at 40, the result is 40.
            return start >= position ? start : ParagraphRangeAt(position).start;
        }
        // Set only for runs met before a match, because a match has already returned.
        if (sawOther && sheet == other)
            *sawOther = true;
    }
    return -1;
}

// ---- Tab stops.

std::vector<MQTabStop> MQTelaText::GetTabStops(const MQRangeSpec& range) const
{
    const TeMemRef record = GetEngineRef();
    const TeSelectPair pair = PairOf(ResolveRange(range));
    const TeMemRef stops = TeNewBlock(MQTextEngine::Memory(), sizeof(TeTabStop), 0, 4, false);
    const TeMemRef flags = TeNewBlock(MQTextEngine::Memory(), sizeof(std::int32_t), 0, 4, false);
    std::vector<MQTabStop> out;
    try {
        // The engine fills both blocks: the stops, and beside each a flag telling whether the
        // whole range has it.
        TeGetTabs(record, &pair, stops, flags, nullptr);
        for (std::int32_t i = 0; i < TeBlockCount(stops); ++i) {
            const TeTabStop& stop = *TeBlockPtr<TeTabStop>(stops, i);
            const std::int32_t kind = stop.kind & kTabKindBits;
            // Kind 0 is no stop; SetTabStop uses the same kind to remove one.
            if (kind == 0)
                continue;
            const bool everywhere = i < TeBlockCount(flags) && TeBlockPtr<std::int32_t>(flags)[i] != 0;
            // Kinds 2 to 4 are passed on and any other kind is reported as 1, so a 7 comes out as
            // 1.
            out.emplace_back(stop.position, kind >= 2 && kind <= 4 ? kind : 1, everywhere);
        }
    } catch (...) {
        // The blocks have no owner that frees them, so both ways out dispose of them.
        TeDisposeBlock(stops);
        TeDisposeBlock(flags);
        throw;
    }
    TeDisposeBlock(stops);
    TeDisposeBlock(flags);
    return out;
}

void MQTelaText::SetTabStop(const MQTabStop& tab, const MQRangeSpec& range)
{
    // Kinds beyond none..decimal are no stops the engine knows.
    if (tab.GetKind() < 0 || tab.GetKind() > 4)
        return;
    MQDrawPrepGuard prep(mDisplay);
    // Setting a stop of kind 0 is a removal and is named as such in the undo step.
    MQUndoGroup group(this, tab.GetKind() == 0 ? kMQUndoRemoveTab : kMQUndoNewTab, false);
    const bool atSelection = IsSelection(range);
    const TeSelectPair pair = PairOf(ResolveRange(range));
    RecordInUndoGroup(kMQChangeStyle, -1, -1);
    TeSetTab(GetEngineRef(), &pair, TeTabStop{tab.GetKind(), 0, tab.GetPosition(), 0}, GetDrawMode(1));
    NotifyTextChanged(atSelection ? kMQTextContentChanged | kMQTextAtSelection : kMQTextContentChanged, 0);
}

// ---- The text's colour.

MQColor MQTelaText::GetBackgroundColor() const
{
    TeColor color{};
    TeGetRecordColor(GetEngineRef(), color);
    return EngineColorToRGB(color);
}

void MQTelaText::SetBackgroundColor(const MQColor& color)
{
    // This colour belongs to the record as a whole; the background of a range of characters is set
    // through a font description.
    TeSetRecordColor(GetEngineRef(), RGBToEngineColor(color));
}
