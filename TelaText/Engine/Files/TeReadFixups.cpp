// The fix-ups after reading a stored document, the check that what was
// read is consistent, and rescaling between device resolutions.
#include "TelaText/Engine/Files/TeReadFixups.h"

#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Turns a record just filled from a stored document into one the engine can work with.
// TeFinishReadChecked repairs what can be repaired, checks the rest, and empties the record
// through TeResetDamagedRecord when a check fails; the later steps then run on the emptied record
// as well. Those steps rescale to the device, fix fonts and styles, notify the caller and recount
// uses, in an order that matters because later ones rely on indexes and marks settled earlier.
// TeFinishRead turns a false result into the 769 error. Rescaling can also be called by itself,
// for a single style or a whole record.
constexpr std::uint16_t kFontReadFlags = 0x0024;
constexpr std::uint16_t kFontNormalForm = 0x0004;
constexpr std::uint16_t kFontPlatformId = 0x0100;
constexpr std::uint16_t kLinesNotValid = 0x0080;
constexpr std::uint32_t kMaskDocInfo = 0x8;

TeTextBlock* BlockAt(const TeDocRecord& r, std::int32_t index)
{
    return TeBlockPtr<TeTextBlock>(r.text_blocks, index);
}

bool HasKey(TeMemRef handlers, std::int16_t key)
{
    return TeFindItemHandler(handlers, key, nullptr) != nullptr;
}

// The after-read notification of a caller's key-24 entry.
void Notify(TeMemRef record, const TeItemHandler* entry, std::int32_t kind, std::int32_t index, void* item,
            std::int32_t size)
{
    if (entry == nullptr)
        return;
    // The kind travels in the data argument, the index through the value pointer and the item size
    // through the length pointer. Index and size are this call's own copies, so what the procedure
    // writes there is dropped, as is its answer.
    TeItemProc* proc = TeProcTable::Lookup<TeItemProc>(entry->read_proc);
    if (proc != nullptr)
        proc(record, kTeKeyAfterRead, static_cast<TeMemRef>(kind), &index, item, &size);
}

// Repairs run indexes and rewrites the last run as the terminator, two past the text: a text of 10
// ends with a run at 12. An index past the records falls back to 0, which is valid only if there
// is at least one record; Consistent checks that afterwards.
void FixRuns(TeMemRef runs, std::int32_t records, std::int32_t textSize)
{
    const std::int32_t count = TeBlockCount(runs);
    for (std::int32_t i = 0; i < count; ++i) {
        TeRunEntry* run = TeBlockPtr<TeRunEntry>(runs, i);
        if (run->index >= records)
            run->index = 0;
    }
    if (count > 0)
        TeBlockPtr<TeRunEntry>(runs, count - 1)->start = textSize + 2;
}

// Whatever the last link record held becomes the terminator's position, by the same rule as for
// runs. An empty list is left alone and fails later in LinksSound.
void FixLinkEnd(TeMemRef list, std::int32_t textSize)
{
    const std::int32_t count = TeBlockCount(list);
    if (count > 0) {
        TeLinkRecord* last = TeBlockPtr<TeLinkRecord>(list, count - 1);
        last->start = textSize + 2;
        last->end = textSize + 2;
    }
}

// A block's line records as line building leaves them: a first record at
// offset 0, offsets that never go back nor past the block's end, and the
// terminator last (records left over after it are terminators too).
bool LinesSound(const TeTextBlock& b)
{
    const std::int32_t count = TeBlockCount(b.lines);
    // At least one line and its terminator are needed. The element size is checked before the
    // block is read as line records, because a wrong size would make the indexing below run
    // outside it.
    if (count < 2 || TeBlockElementSize(b.lines) != static_cast<std::int32_t>(sizeof(TeLineRecord)))
        return false;
    const TeLineRecord* lines = TeBlockPtr<TeLineRecord>(b.lines);
    if (lines[0].flags == kTeLineTerminator || lines[0].offset != 0 || lines[count - 1].flags != kTeLineTerminator)
        return false;
    const std::int32_t length = b.end - b.start;
    bool ended = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const TeLineRecord& line = lines[i];
        if (ended && line.flags != kTeLineTerminator)
            return false;
        // Set before the offset test, so a terminator must lie within the block but need not
        // follow the line before it. With a length of 10, line offsets 0, 4, 8 pass and 0, 6, 4
        // fail.
        ended = ended || line.flags == kTeLineTerminator;
        if (line.offset > length || (i > 0 && !ended && line.offset < lines[i - 1].offset))
            return false;
    }
    return true;
}

// Requires the blocks to cover the text without gap or overlap: 0 to 300 and 300 to 500 pass for a
// text size of 500, but a second block starting at 301 does not. The start and order tests come
// before the length is computed, so the subtraction works on a non-negative start and cannot
// overflow.
bool BlocksContiguous(const TeDocRecord& r)
{
    const std::int32_t count = TeBlockCount(r.text_blocks);
    if (count < 1)
        return false;
    std::int32_t at = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const TeTextBlock* b = BlockAt(r, i);
        // A record read from its file may leave text there.
        const bool textKept = b->text != kTeNoBlock || r.backing_file != 0;
        if (b->start != at || b->end < b->start || b->end - b->start > kTeMaxStoredBlock || !textKept
            || b->lines == kTeNoBlock || !LinesSound(*b))
            return false;
        at = b->end;
    }
    return at == r.text_size;
}

// Empty blocks beside others say nothing and would share their start with
// the next block, which names a block's items in the next document.
void DropEmptyBlocks(TeDocRecord& r)
{
    // Goes backwards so that a deletion does not shift blocks still to be visited, and stops
    // deleting when one block is left, since an empty document still needs one.
    for (std::int32_t i = TeBlockCount(r.text_blocks) - 1; i >= 0 && TeBlockCount(r.text_blocks) > 1; --i) {
        TeTextBlock* b = BlockAt(r, i);
        // A block with no range but with text in it stays, so that TextMatchesBlocks can refuse
        // the mismatch instead of having it vanish here.
        if (b->end != b->start || (b->text != kTeNoBlock && TeBlockCount(b->text) != 0))
            continue;
        TeDisposeLockedBlockIfAny(b->text);
        TeDisposeLockedBlockIfAny(b->lines);
        TeDisposeLockedBlockIfAny(b->extra);
        TeUnlockFully(r.text_blocks);
        TeDeleteFromBlock(r.text_blocks, i, 1);
    }
}

// Compares each block's range with the text it holds, one byte per character. It must run after
// 16-bit text has been converted, or the element size would fail valid documents.
bool TextMatchesBlocks(const TeDocRecord& r)
{
    for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i) {
        const TeTextBlock* b = BlockAt(r, i);
        // Text left in the file must have been found there.
        if (b->text == kTeNoBlock && r.backing_file != 0) {
            if (b->end != b->start && b->file_position < 0)
                return false;
            continue;
        }
        if (TeBlockElementSize(b->text) != 1 || TeBlockCount(b->text) != b->end - b->start)
            return false;
    }
    return true;
}

// Paragraph runs may start at the text's end: the empty paragraph after a
// final return has a format of its own, and the writer stores it.
bool RunsSound(TeMemRef runs, std::int32_t textSize, bool runAtEnd)
{
    const std::int32_t count = TeBlockCount(runs);
    if (count < 2 || TeBlockPtr<TeRunEntry>(runs, 0)->start != 0)
        return false;
    // The limit is exclusive. For a text of 10 a style run may start at 9 at the latest, a
    // paragraph run at 10.
    const std::int32_t limit = runAtEnd ? textSize + 1 : textSize;
    // Starts must rise strictly, so two runs at one offset are refused. The last run is left out,
    // since FixRuns has set it as the terminator.
    for (std::int32_t i = 1; i + 1 < count; ++i) {
        const std::int32_t start = TeBlockPtr<TeRunEntry>(runs, i)->start;
        if (start <= TeBlockPtr<TeRunEntry>(runs, i - 1)->start || start >= limit)
            return false;
    }
    return true;
}

bool LinksSound(TeMemRef list, std::int32_t textSize, std::int32_t styles)
{
    const std::int32_t count = TeBlockCount(list);
    if (count < 1)
        return false;
    std::int32_t previous = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const TeLinkRecord* link = TeBlockPtr<TeLinkRecord>(list, i);
        // The style indexes of the terminator are checked too, before the loop leaves it out of
        // the range tests.
        if (link->current_style < 0 || link->current_style >= styles)
            return false;
        for (std::int16_t s : link->state_styles) {
            if (s < 0 || s >= styles)
                return false;
        }
        if (i + 1 == count)
            break;
        // Starts are compared with the previous start, not the previous end, so links may overlap:
        // 2 to 8 followed by 5 to 9 passes, the reverse order fails.
        if (link->start < previous || link->start > link->end || link->end > textSize)
            return false;
        previous = link->start;
    }
    return true;
}

bool AnchorsSound(const TeDocRecord& r)
{
    const std::int32_t count = TeBlockCount(r.anchor_list);
    const std::int32_t rects = TeBlockCount(r.exclusion_area);
    std::int32_t previous = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const TeAnchorEntry* a = TeBlockPtr<TeAnchorEntry>(r.anchor_list, i);
        // Several anchors may share an offset. Rectangle 0 is not a valid target: with four
        // rectangles in the exclusion area, indexes 1 to 3 are accepted.
        if (a->offset < previous || a->offset > r.text_size || a->rect_index < 1 || a->rect_index >= rects)
            return false;
        previous = a->offset;
    }
    return true;
}

std::int32_t Pin(std::int32_t offset, std::int32_t textSize)
{
    return std::clamp(offset, 0, textSize);
}

// Repairs the selection instead of failing the read, since a wrong offset here costs no text. It
// must follow a possible reset, because the offsets are pinned to the text size that remains.
void PinSelection(TeDocRecord& r)
{
    if (TeBlockCount(r.selection_list) < 2)
        TeSetBlockCount(r.selection_list, 2);
    // The count is in pairs of points: a count of 2 needs four points in the list, and with fewer
    // it drops to 0.
    if (r.selection_count * 2 > TeBlockCount(r.selection_list))
        r.selection_count = 0;
    for (std::int32_t i = 0; i < TeBlockCount(r.selection_list); ++i) {
        TeSelectPoint* p = TeBlockPtr<TeSelectPoint>(r.selection_list, i);
        p->offset = Pin(p->offset, r.text_size);
        p->unit_start = Pin(p->unit_start, r.text_size);
        p->unit_end = Pin(p->unit_end, r.text_size);
    }
    r.extension_anchor = Pin(r.extension_anchor, r.text_size);
    if (r.range_list != kTeNoBlock) {
        for (std::int32_t i = 0; i < TeBlockCount(r.range_list); ++i) {
            TeSelectPair* pair = TeBlockPtr<TeSelectPair>(r.range_list, i);
            pair->start = Pin(pair->start, r.text_size);
            pair->end = Pin(pair->end, r.text_size);
        }
    }
}

// Expects the runs and link ends to have been fixed already, as the run and link checks take the
// last entry for the terminator. At least one style, paragraph format and font must exist, because
// bad indexes are moved to entry 0 and the font repair counts back from the last one.
bool Consistent(const TeDocRecord& r)
{
    const std::int32_t styles = TeBlockCount(r.style_records);
    return styles >= 1 && TeBlockCount(r.par_records) >= 1 && TeBlockCount(r.font_records) >= 1
           && BlocksContiguous(r) && RunsSound(r.style_runs, r.text_size, false)
           && RunsSound(r.par_runs, r.text_size, true)
           && LinksSound(r.link_list_a, r.text_size, styles) && LinksSound(r.link_list_b, r.text_size, styles)
           && AnchorsSound(r);
}

// Leaves one run from offset 0 with index 0 and the terminator at 2, which is what FixRuns gives
// for an empty text. The caller must make sure that record 0 exists.
void ResetRuns(TeMemRef runs)
{
    TeUnlockFully(runs);
    TeSetBlockCount(runs, 2);
    *TeBlockPtr<TeRunEntry>(runs, 0) = TeRunEntry{0, 0, 0};
    *TeBlockPtr<TeRunEntry>(runs, 1) = TeRunEntry{2, 0, 0};
}

void ResetLinks(TeMemRef list)
{
    // The names are blocks of their own and would be lost once the list is cut, so they are
    // disposed first.
    for (std::int32_t i = 0; i < TeBlockCount(list); ++i)
        TeDisposeLockedBlockIfAny(TeBlockPtr<TeLinkRecord>(list, i)->long_name);
    TeUnlockFully(list);
    TeSetBlockCount(list, 1);
    // The zeroed terminator names style 0 in its style fields, so this list too depends on a style
    // record being there.
    TeLinkRecord terminator{};
    terminator.start = 2;
    terminator.end = 2;
    terminator.procedure = kTeNoOp;
    *TeBlockPtr<TeLinkRecord>(list, 0) = terminator;
}

// Step 5 for one style: what was not linked again to an embedded object of
// this document loses its callback and record.
void ClearUnlinkedEmbed(TeStyleRecord& style)
{
    // The mark must still be set when this runs; step 5 of TeFinishReadChecked takes it off
    // afterwards. In the other order every object would lose its link.
    if ((style.class_bits & kTeClassEmbedRelinked) != 0)
        return;
    style.user_words[kTeEmbedWordCallback] = 0;
    style.user_words[kTeEmbedWordRefcon] = 0;
    style.user_words[kTeEmbedWordRecord] = 0;
}

// While a batch is open, the finishing steps leave out the font and style init procedures and the
// font notifications, and keep the platform code as it was read.
bool AppendBatchOpen(const TeDocRecord& r)
{
    return r.append_stack != kTeNoBlock;
}

} // namespace

// Counts the uses of styles and paragraph formats from nothing, ignoring the stored counts. Run
// indexes outside the records are passed over, so it can also be called on a record that has not
// been repaired.
void TeRecountUses(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t styles = TeBlockCount(r.style_records);
    const std::int32_t pars = TeBlockCount(r.par_records);
    std::vector<std::int32_t> styleUses(static_cast<std::size_t>(styles), 0);
    std::vector<std::int32_t> parUses(static_cast<std::size_t>(pars), 0);
    // Every run but the terminator is a use; the document default is one more.
    for (std::int32_t i = 0; i + 1 < TeBlockCount(r.style_runs); ++i) {
        const std::uint16_t index = TeBlockPtr<TeRunEntry>(r.style_runs, i)->index;
        if (index < styles)
            ++styleUses[index];
    }
    for (std::int32_t i = 0; i + 1 < TeBlockCount(r.par_runs); ++i) {
        const std::uint16_t index = TeBlockPtr<TeRunEntry>(r.par_runs, i)->index;
        if (index < pars)
            ++parUses[index];
    }
    if (r.default_style < styles)
        ++styleUses[r.default_style];
    // Paragraph format 0 stands for the document default and gets its extra use here; for styles
    // the default is named by an index.
    if (pars > 0)
        ++parUses[0];
    // Membership of the sheet counts as one use, so such a style does not drop to zero when no run
    // names it.
    for (std::int32_t i = 0; i < styles; ++i) {
        const TeStyleRecord* s = TeBlockPtr<TeStyleRecord>(r.style_records, i);
        if ((s->pool_flags & kTePoolSheet) != 0)
            ++styleUses[static_cast<std::size_t>(i)];
    }
    // Uses are added to a copy while the amounts come from the original counts, so the result does
    // not depend on the order of the styles and is not passed on along a row of companions. If
    // style 2 has 3 uses and its companion 5 has 1, style 5 ends with 4.
    std::vector<std::int32_t> companions = styleUses;
    for (std::int32_t i = 0; i < styles; ++i) {
        const TeStyleRecord* s = TeBlockPtr<TeStyleRecord>(r.style_records, i);
        const std::int32_t companion = s->small_caps_style;
        if (s->attributes[kTeAttrSmallCaps] != 0 && companion >= 0 && companion < styles && companion != i)
            companions[static_cast<std::size_t>(companion)] += styleUses[static_cast<std::size_t>(i)];
    }
    for (std::int32_t i = 0; i < styles; ++i)
        TeBlockPtr<TeStyleRecord>(r.style_records, i)->use_count = companions[static_cast<std::size_t>(i)];
    for (std::int32_t i = 0; i < pars; ++i) {
        TeParInfo* p = TeBlockPtr<TeParInfo>(r.par_records, i);
        p->use_count = parUses[static_cast<std::size_t>(i)] + ((p->pool_flags & kTePoolSheet) != 0 ? 1 : 0);
    }
}

// Makes an empty but complete document inside the existing record. Styles, paragraph formats and
// fonts that were read are kept, and a default is added only where a list is empty, because the
// new runs and links refer to entry 0.
void TeResetDamagedRecord(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    TeGlobals& globals = TeGlobalsOfRecord(record);
    TeMemGlobals& memory = *globals.memory;
    TeOwnerScope owner(memory, r.owner_id);
    TeUnlockFully(r.text_blocks);
    // The blocks' own text, lines and extra data are released before the list is cut to one entry,
    // as the entries hold the references to them.
    for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i) {
        TeTextBlock* b = BlockAt(r, i);
        TeDisposeLockedBlockIfAny(b->text);
        TeDisposeLockedBlockIfAny(b->lines);
        TeDisposeLockedBlockIfAny(b->extra);
    }
    TeSetBlockCount(r.text_blocks, 1);
    TeTextBlock first{};
    TeInitTextBlock(record, 0, kTeNoBlock, first, false);
    *BlockAt(r, 0) = first;
    r.text_size = 0;
    if (TeBlockCount(r.style_records) == 0)
        *static_cast<TeStyleRecord*>(TeAppendKeepingLocks(r.style_records, 1, true)) = globals.default_style;
    if (TeBlockCount(r.par_records) == 0)
        *static_cast<TeParInfo*>(TeAppendKeepingLocks(r.par_records, 1, true)) = globals.default_par;
    if (TeBlockCount(r.font_records) == 0)
        *static_cast<TeFontRecord*>(TeAppendKeepingLocks(r.font_records, 1, true)) = globals.default_font;
    ResetRuns(r.style_runs);
    ResetRuns(r.par_runs);
    ResetLinks(r.link_list_a);
    ResetLinks(r.link_list_b);
    TeUnlockFully(r.selection_list);
    TeSetBlockCount(r.selection_list, 2);
    *TeBlockPtr<TeSelectPoint>(r.selection_list, 0) = TeNewSelectPoint(0);
    *TeBlockPtr<TeSelectPoint>(r.selection_list, 1) = TeNewSelectPoint(0);
    r.selection_count = 0;
    r.extension_anchor = 0;
    // Anchors and ranges refer to offsets in the text that was just dropped, so they go with it.
    TeUnlockFully(r.anchor_list);
    TeSetBlockCount(r.anchor_list, 0);
    TeDisposeLockedBlockIfAny(r.range_list);
    r.range_list = kTeNoBlock;
    if (TeBlockCount(r.exclusion_area) < 2)
        TeRecalcShapeBounds(r.exclusion_area);
    if (TeBlockCount(r.page_area) < 2)
        TeRecalcShapeBounds(r.page_area);
    if (r.default_style >= TeBlockCount(r.style_records))
        r.default_style = 0;
    // The runs have changed, so counts made from the old ones no longer hold.
    TeRecountUses(record);
}

// Answers false when the record had to be emptied, but goes through all steps either way, so that
// a caller gets a usable record in both cases. The handlers are the list used for the read; they
// decide which parts are treated as read and who is notified.
bool TeFinishReadChecked(TeMemRef record, TeMemRef handlers)
{
    TeDocRecord& r = TeRecordOf(record);
    TeGlobals& globals = TeGlobalsOfRecord(record);

    // 1. The drawing scale follows the record's.
    TeSyncDrawScale(record);
    r.caret_point = TePoint{0, 0};

    // 2. Runs and link ends, then the check of what was read.
    FixRuns(r.style_runs, TeBlockCount(r.style_records), r.text_size);
    FixRuns(r.par_runs, TeBlockCount(r.par_records), r.text_size);
    FixLinkEnd(r.link_list_a, r.text_size);
    FixLinkEnd(r.link_list_b, r.text_size);
    DropEmptyBlocks(r);
    // What no object of this document linked again still holds a stored
    // serial, never an object; it goes before anything looks at objects.
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i)
        ClearUnlinkedEmbed(*TeBlockPtr<TeStyleRecord>(r.style_records, i));
    // The result is kept to the end, since the steps in between work on the emptied record as if
    // it had been read that way.
    bool sound = Consistent(r);
    if (!sound)
        TeResetDamagedRecord(record);
    PinSelection(r);
    if (r.default_style >= TeBlockCount(r.style_records))
        r.default_style = 0;
    // 0xFFFF means that no insertion style is set, so it must not be taken for an index out of
    // range.
    if (r.insertion_style != 0xFFFF && r.insertion_style >= TeBlockCount(r.style_records))
        r.insertion_style = 0xFFFF;

    // 3. Resolution.
    const std::int32_t device = r.device.resolution[1];
    std::int32_t stored = r.device_resolution;
    // A stored resolution of 0 says nothing about the scale, so the sizes are taken to fit the
    // device already.
    if (stored == 0)
        stored = device;
    // A document stored at 96 and read on a device of 120 is scaled by 120/96. The page area is
    // scaled along only when the document-info bit of the storage mask is clear.
    if (stored != device)
        TeChangeResolution(record, static_cast<std::int16_t>(device), static_cast<std::int16_t>(stored),
                           (r.storage_mask & kMaskDocInfo) == 0);
    r.device_resolution = device;

    // 4. Text blocks.
    const bool lines = HasKey(handlers, kTeKeyLines);
    // Nothing needs doing here when both text and lines were among the items to read. Without
    // lines, the selection points are marked to be located again and every block is marked for new
    // line building.
    if (!(lines && HasKey(handlers, kTeKeyText))) {
        if (!lines) {
            for (std::int32_t i = 0; i < TeBlockCount(r.selection_list); ++i)
                TeBlockPtr<TeSelectPoint>(r.selection_list, i)->flags |= kTeSelectLocate;
        }
        std::int32_t kept = 0;
        for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i) {
            TeTextBlock* b = BlockAt(r, i);
            if (!lines)
                b->flags |= kLinesNotValid;
            if (b->end > r.text_size) {
                TeDisposeLockedBlockIfAny(b->text);
                TeDisposeLockedBlockIfAny(b->lines);
                b->text = kTeNoBlock;
                b->lines = kTeNoBlock;
            } else {
                ++kept;
            }
        }
        // The blocks stand in text order, so those reaching past the text are at the tail and
        // cutting the list to the kept count removes just them. One block stays in any case.
        TeSetBlockCount(r.text_blocks, std::max(kept, 1));
    }

    // 5. Fonts, styles and paragraph formats, with the after-read notification.
    const TeItemHandler* afterRead = TeFindItemHandler(handlers, kTeKeyAfterRead, nullptr);
    // Kind 0 opens the notifications and kind 4 closes them, both without an item; in between, 2
    // is a font, 1 a style and 3 a paragraph format.
    if (afterRead != nullptr)
        Notify(record, afterRead, 0, 0, nullptr, 0);
    const bool batch = AppendBatchOpen(r);
    const std::int32_t fonts = TeBlockCount(r.font_records);
    // Fonts come before styles because a style's init procedure is given its font, which should
    // have been through the font hook by then.
    for (std::int32_t i = 0; i < fonts; ++i) {
        TeFontRecord* f = TeBlockPtr<TeFontRecord>(r.font_records, i);
        // A font without a name is in its normal form already and the init
        // hook passes it by, so it keeps the flag that says so.
        const bool keepsNormalForm = TeFontNameLength(*f, 0) == 0 && (f->font_flags & kFontNormalForm) != 0;
        // The mask includes the normal-form bit, which is why that bit was looked up first. Flags
        // 0x0025 become 0x0001, and 0x0005 once the bit is put back for a font without a name.
        f->font_flags &= static_cast<std::uint16_t>(~kFontReadFlags);
        if (keepsNormalForm)
            f->font_flags |= kFontNormalForm;
        // Tests bits 8 to 27: a platform id of 0x12 is passed over, while 0x112 has the font id
        // copied to the machine words and the flag set.
        if ((f->platform_id & 0x0FFFFF00) != 0) {
            f->machine_words[4] = f->font_id;
            f->font_flags |= kFontPlatformId;
        }
        if (!batch) {
            TeCallProc<TeFontInitHook>(r.hooks.procs[kTeHookFontInit], record,
                                       TeBlockPtr<TeFontRecord>(r.font_records, i));
            Notify(record, afterRead, 2, i, TeBlockPtr<TeFontRecord>(r.font_records, i), kTeFontKind);
        }
    }
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
        TeStyleRecord* s = TeBlockPtr<TeStyleRecord>(r.style_records, i);
        s->class_bits &= ~kTeClassEmbedRelinked;
        Notify(record, afterRead, 1, i, s, static_cast<std::int32_t>(sizeof(TeStyleRecord)));
        // Fetched again because the caller's procedure has run in between and may have caused the
        // style list to move.
        s = TeBlockPtr<TeStyleRecord>(r.style_records, i);
        s->attribute_mask = 0;
        s->work_word = 0;
        // With three fonts, index 7 becomes 2 and -5 becomes 0. An index of -1 is allowed to stay
        // and uses font 0 for the init call below.
        if (s->font_index >= fonts)
            s->font_index = static_cast<std::int16_t>(fonts - 1);
        else if (s->font_index < -1)
            s->font_index = 0;
        if (!batch) {
            // The init procedure gets a copy of the font, so what it writes there does not reach
            // the font list.
            TeFontRecord font = *TeBlockPtr<TeFontRecord>(r.font_records, std::max<std::int32_t>(s->font_index, 0));
            TeCallProc<TeStyleInitProc>(s->Proc(kTeStyleInit), record, s, &font);
        }
    }
    if (afterRead != nullptr) {
        for (std::int32_t i = 0; i < TeBlockCount(r.par_records); ++i)
            Notify(record, afterRead, 3, i, TeBlockPtr<TeParInfo>(r.par_records, i),
                   static_cast<std::int32_t>(sizeof(TeParInfo)));
    }

    // 6. Text from another platform is laid out anew.
    if (r.platform_code != kTePlatformCode)
        TeInvalidateAllText(record);

    // 7.
    Notify(record, afterRead, 4, 0, nullptr, 0);

    // 8. 16-bit text back to bytes.
    if (r.backing_file == 0) {
        for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i) {
            // The block entry is converted as a copy and stored back by index, so no pointer into
            // the list is held during the conversion.
            TeTextBlock block = *BlockAt(r, i);
            if (block.text != kTeNoBlock) {
                TeConvertLoadedText(record, block);
                *BlockAt(r, i) = block;
            }
        }
    }
    // Lengths can be compared only now that the text is in bytes. A record already emptied in step
    // 2 is not checked again.
    if (sound && !TextMatchesBlocks(r)) {
        sound = false;
        TeResetDamagedRecord(record);
    }

    // 9.
    r.data_version = kTeDataVersion;
    r.scroll_flags &= ~(0x00800000u | 0x00008000u | 0x00004000u);
    if (!batch)
        r.platform_code = kTePlatformCode;
    // Comes last because the procedures called above were handed the styles and paragraph formats
    // and may have changed what the counts are made from.
    TeRecountUses(record);
    (void)globals;
    return sound;
}

// The error is raised after the record has been emptied and finished, so whoever catches it holds
// a record that can still be used or disposed.
void TeFinishRead(TeMemRef record, TeMemRef handlers)
{
    if (!TeFinishReadChecked(record, handlers))
        TeRaise(TeGlobalsOf(record), kTeNotADocument, kTeNoBlock);
}

namespace {

// Scales style words 2 to 5 in place, so a second call with the same word scales them again.
void RescaleStyleWords(TeStyleRecord& style, std::int32_t word)
{
    for (int k = 2; k <= 5; ++k)
        TeScaleValue(word, 0, style.style_words[k]);
}

TeMemRef EmbedOfStyle(const TeStyleRecord& style)
{
    return static_cast<TeMemRef>(style.user_words[kTeEmbedWordRecord]);
}

// Every object of the chain from embed that is not in done yet.
void RescaleEmbedChain(TeMemRef embed, std::int32_t word, std::vector<TeMemRef>& done)
{
    while (embed != kTeNoBlock) {
        // Meeting an object already done ends the walk: the earlier walk went on from it to the
        // end of its chain, so the rest is done too. This also stops a chain that leads back to
        // itself.
        if (std::find(done.begin(), done.end(), embed) != done.end())
            return;
        done.push_back(embed);
        TeEmbedRecord& e = *TeBlockPtr<TeEmbedRecord>(embed);
        TeScaleValue(word, 0, e.width);
        TeScaleValue(word, 0, e.height);
        TeScaleValue(word, 0, e.descent);
        for (std::int16_t& inset : e.insets)
            TeScaleShort(word, 0, inset);
        embed = e.next;
    }
}

} // namespace

// Starts with an empty list of scaled objects at each call. Calling it for two styles that share
// an object would scale that object twice; for a whole record use TeChangeResolution, which keeps
// one list for all styles.
void TeRescaleStyle(TeMemRef, TeStyleRecord& style, std::int16_t numerator, std::int16_t denominator)
{
    const std::int32_t word = TeMakeScaleWord(numerator, denominator);
    RescaleStyleWords(style, word);
    std::vector<TeMemRef> done;
    RescaleEmbedChain(EmbedOfStyle(style), word, done);
}

void TeChangeResolution(TeMemRef record, std::int16_t resolution, std::int16_t oldResolution, bool page)
{
    // Equal resolutions need no work, and a 0 on either side gives no usable ratio, so the record
    // stays untouched.
    if (resolution == oldResolution || resolution == 0 || oldResolution == 0)
        return;
    TeDocRecord& r = TeRecordOf(record);
    if (page)
        TeScaleShapeBy(record, r.page_area, resolution, oldResolution);
    TeScaleShapeBy(record, r.exclusion_area, resolution, oldResolution);
    // Styles that share an object scale it once.
    const std::int32_t word = TeMakeScaleWord(resolution, oldResolution);
    std::vector<TeMemRef> done;
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
        TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(r.style_records, i);
        RescaleStyleWords(style, word);
        RescaleEmbedChain(EmbedOfStyle(style), word, done);
    }
    for (std::int32_t i = 0; i < TeBlockCount(r.par_records); ++i)
        TeScaleParInfo(record, *TeBlockPtr<TeParInfo>(r.par_records, i), resolution, oldResolution);
    // Line records were measured at the old resolution, so every block is marked for new line
    // building.
    for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i)
        BlockAt(r, i)->flags |= kLinesNotValid;
    // The bounds are cached after the page area has its new size; done earlier, they would hold
    // the old one.
    TeCachePageBounds(record);
}
