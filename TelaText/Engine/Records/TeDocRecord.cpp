// Engine document records: creation with the globals' defaults, sharing,
// disposal of every block of the record's owner, and the settings.
#include "TelaText/Engine/Records/TeDocRecord.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TePlatform.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <cstring>
#include <exception>
#include <optional>

namespace {

// Runs the steps of a disposal so that a step that fails or throws does not
// keep the others from releasing memory; the first failure passes on at the
// end. Each step has a frame of its own, so a raise inside it stays there.
class Cleanup {
public:
    explicit Cleanup(TeMemGlobals& memory) : mMemory(memory) {}

    template <class Step>
    void Run(Step&& step)
    {
        try {
            // The frame lives inside the try, so it is gone before a handler runs and the next
            // step starts with a new one.
            TeFailFrame frame(mMemory);
            step();
        } catch (const TeFailure& failure) {
            // Testing both members keeps the earliest failure of either kind, so at most one of
            // them is ever set.
            if (!mFailure && !mError)
                mFailure = failure;
        } catch (...) {
            if (!mFailure && !mError)
                mError = std::current_exception();
        }
    }

    // Must be called after the last step. A failure that was caught is lost if the Cleanup goes
    // away without it.
    void Finish()
    {
        if (mFailure)
            TeRaise(mMemory, mFailure->Status(), mFailure->Block());
        if (mError)
            std::rethrow_exception(mError);
    }

private:
    TeMemGlobals& mMemory;
    std::optional<TeFailure> mFailure;
    std::exception_ptr mError;
};

// Finds the memory globals without the record's globals field, so it also serves a record whose
// building stopped before that field was set.
TeMemGlobals& MemoryOf(TeMemRef record)
{
    return TeGlobalsOf(record);
}

// The procedure is optional. Verb 1 is sent once a record is complete, verb 2 when its disposal
// begins.
void Notify(TeGlobals& globals, TeMemRef record, std::int16_t verb)
{
    if (globals.record_notify != nullptr)
        globals.record_notify(&globals, record, verb);
}

// Decides whether CloseDevice may be called. A copy of the globals' default device and a device
// shared with a source record are both in use elsewhere, and closing them here would take them
// from their owners.
bool OwnsDevice(const TeDocRecord& r)
{
    return (r.attributes & kTeAttrDeviceCopy) == 0 && (r.sharing_flags & kTeShareDevice) == 0;
}

// The record gets a duplicate, so the caller keeps its own shape and may dispose of it.
TeMemRef ShapeOrEmpty(TeMemGlobals& memory, TeMemRef shape)
{
    return shape != kTeNoBlock ? TeDuplicateBlock(shape) : TeNewShape(memory, nullptr);
}

TePoint TopLeft(TeMemRef shape)
{
    const TeRect bounds = TeGetShapeBounds(shape);
    return TePoint{bounds.top, bounds.left};
}

void TellStyleProcs(TeMemRef record, bool releaseToo)
{
    TeDocRecord& r = TeRecordOf(record);
    // A record whose building stopped early may lack some of these tables, and then the text has
    // no styles to report.
    if (r.text_blocks != kTeNoBlock && r.style_runs != kTeNoBlock && r.style_records != kTeNoBlock) {
        TeCallStyleProcs(record, nullptr, kTeReasonDisposed, 0, r.text_size, 0, 0, 0, 0);
        // The size is looked up again, so this round sees what the procedures of the first one
        // left behind.
        TeCallStyleProcs(record, nullptr, kTeReasonDisposed, 0, TeRecordOf(record).text_size, 1, 0, 0, 0);
    }
    // A record sharing its tables passes false: the source still uses those styles and paragraphs.
    if (releaseToo) {
        TeDocRecord& again = TeRecordOf(record);
        TeNotifyStyleProcs(record, &TeGlobalsOfRecord(record), kTeReasonDisposed, again.style_records,
                           again.par_records);
    }
}

void BuildRecord(TeGlobals& globals, TeMemRef record, std::uint32_t port, TeMemRef view, TeMemRef page,
                 TeMemRef exclusion, std::uint32_t attributes)
{
    TeMemGlobals& memory = *globals.memory;
    TePlatform& platform = *memory.platform;
    TeDocRecord& r = TeRecordOf(record);
    // TeNewRecord has just started a new owner id, so the blocks made below carry it and one
    // TeDisposeOwnerBlocks frees them together. It is set first because TeDisposePartialRecord
    // takes owner 0 to mean that nothing else was built.
    r.owner_id = memory.currentOwner;
    r.globals = globals.id;
    r.data_version = kTeDataVersion;
    r.platform_code = kTePlatformCode;
    r.own_handle = record;
    r.own_handle_2 = record;
    // The caller cannot pass this bit in. It tells OwnsDevice not to close the device, so it may
    // be set only where the default device is copied below.
    r.attributes = attributes & ~kTeAttrDeviceCopy;
    // Fixed height brings both other attributes with it, whatever the caller asked for.
    if ((r.attributes & kTeAttrFixedHeight) != 0)
        r.attributes |= kTeAttrNoWrap | kTeAttrSoftBreaksInline;
    r.scroll_flags = 0;
    r.scroll_align_masks[0] = -1;
    r.scroll_align_masks[1] = -1;
    r.doc_info.page_count = 1;
    r.system_direction = platform.SystemTextDirection();
    r.record_color = globals.default_colors[0];
    r.hooks = globals.default_hooks;
    r.autoscroll_draw_mode = kTeDrawBracketed9;

    // 0xFFFFFFFF copies the globals' default device, which stays theirs. 0 opens a scratch device
    // and other values open a device on that port, and both of these belong to the record.
    if (port == 0xFFFFFFFFu) {
        r.device = globals.default_device;
        r.attributes |= kTeAttrDeviceCopy;
    } else if (port == 0) {
        platform.OpenScratchDevice(globals, r.device);
    } else {
        platform.OpenDevice(globals, port, r.device);
    }
    r.device_resolution = r.device.resolution[1];
    // The device was filled in as a whole just now, so its display scale must be set again from
    // the record's.
    TeSyncDrawScale(record);

    // Blocks, in the sizes of the record layout. The record never moves, so
    // r stays valid while they are made.
    r.selection_list = TeNewBlock(memory, kTeSelectPointBytes, 2, 4, true);
    r.view_area = ShapeOrEmpty(memory, view);
    r.page_area = ShapeOrEmpty(memory, page);
    r.exclusion_area = ShapeOrEmpty(memory, exclusion);
    r.view_home = TopLeft(r.view_area);
    r.text_blocks = TeNewBlock(memory, sizeof(TeTextBlock), 1, 1, true);
    // Both fields name the same block, so it must be disposed of once. Freeing by owner takes care
    // of that.
    r.text_blocks_2 = r.text_blocks;
    TeTextBlock first{};
    // Built in a local and copied in afterwards, so no pointer into the block list is held while
    // the initialisation runs.
    TeInitTextBlock(record, 0, kTeNoBlock, first, false);
    *TeBlockPtr<TeTextBlock>(r.text_blocks) = first;
    r.highlight_shape = TeNewShape(memory, nullptr);
    r.previous_highlight_shape = TeNewShape(memory, nullptr);
    r.style_records = TeNewBlock(memory, sizeof(TeStyleRecord), 1, 1, true);
    r.par_records = TeNewBlock(memory, sizeof(TeParInfo), 1, 1, true);
    r.font_records = TeNewBlock(memory, sizeof(TeFontRecord), 1, 1, true);
    r.style_runs = TeNewBlock(memory, sizeof(TeRunEntry), 2, 4, true);
    r.par_runs = TeNewBlock(memory, sizeof(TeRunEntry), 2, 4, true);
    r.named_styles = TeNewBlock(memory, kTeNamedStyleBytes, 0, 4, true);
    r.anchor_list = TeNewBlock(memory, kTeAnchorBytes, 0, 2, true);
    r.key_buffer = TeNewBlock(memory, 1, 0, 16, false);
    r.entry_block_1 = TeNewBlock(memory, 4, 0, 4, true);
    r.entry_block_2 = TeNewBlock(memory, 4, 0, 4, true);
    r.byte_block = TeNewBlock(memory, 1, 0, 24, false);
    r.link_list_a = TeNewBlock(memory, sizeof(TeLinkRecord), 1, 2, true);
    r.link_list_b = TeNewBlock(memory, sizeof(TeLinkRecord), 1, 2, true);

    // The default records, told they are the document default.
    *TeBlockPtr<TeFontRecord>(r.font_records) = globals.default_font;
    *TeBlockPtr<TeStyleRecord>(r.style_records) = globals.default_style;
    // The hook can change the font before the style is initialised, because the style procedure
    // below is given the font as the hook left it.
    TeCallProc<TeFontInitHook>(r.hooks.procs[kTeHookFontInit], record, TeBlockPtr<TeFontRecord>(r.font_records));
    {
        TeFontRecord font = *TeBlockPtr<TeFontRecord>(r.font_records);
        TeStyleRecord* style = TeBlockPtr<TeStyleRecord>(r.style_records);
        TeCallProc<TeStyleInitProc>(style->Proc(kTeStyleInit), record, style, &font);
    }
    TeCallProc<TeStyleDuplicateProc>(TeBlockPtr<TeStyleRecord>(r.style_records)->Proc(kTeStyleDuplicate),
                                     kTeNoBlock, record, static_cast<std::int16_t>(kTeReasonDocumentDefault),
                                     r.style_records, TeBlockPtr<TeStyleRecord>(r.style_records));
    TeBlockPtr<TeStyleRecord>(r.style_records)->use_count = 2;
    *TeBlockPtr<TeParInfo>(r.par_records) = globals.default_par;
    TeCallProc<TeParDuplicateProc>(TeBlockPtr<TeParInfo>(r.par_records)->Proc(kTeParDuplicate), kTeNoBlock,
                                   record, static_cast<std::int16_t>(kTeReasonDocumentDefault), r.par_records,
                                   TeBlockPtr<TeParInfo>(r.par_records));
    TeBlockPtr<TeParInfo>(r.par_records)->use_count = 2;

    // The second entry closes each run list. Its start of 2 lies behind offsets 0 and 1, which
    // leaves them to the first entry. The link lists get a closing entry at 2 in the same way.
    TeBlockPtr<TeRunEntry>(r.style_runs, 1)->start = 2;
    TeBlockPtr<TeRunEntry>(r.par_runs, 1)->start = 2;
    for (TeMemRef list : {r.link_list_a, r.link_list_b}) {
        TeLinkRecord* link = TeBlockPtr<TeLinkRecord>(list);
        link->start = 2;
        link->end = 2;
    }
    // Needs the page area, which is in place by now.
    TeCachePageBounds(record);

    TeSetPurgePriority(r.view_area, kTeNeverPurge, false);
    TeSetPurgePriority(r.selection_list, kTeNeverPurge, false);
    TeSetPurgePriority(r.highlight_shape, kTeNeverPurge, false);
    TeSetPurgePriority(r.text_blocks, kTeNeverPurge, false);
    TeSetPurgePriority(record, kTeNeverPurge, false);
    TeSetPurgePriority(r.style_runs, 160, false);
    TeSetPurgePriority(r.par_runs, 160, false);

    // Starts another owner id, so blocks made after this point do not count as this record's and
    // are not freed with it.
    TeNewOwnerId(memory);
    r.doc_info.flags = kTeInfoLayoutBelowArea;
}

} // namespace

// Goes through the id stored in the record, so that field must be set. TeDisposePartialRecord
// tests it for 0 before looking the globals up.
TeGlobals& TeGlobalsOfRecord(TeMemRef record)
{
    return TeGlobalsFromId(TeRecordOf(record).globals);
}

// Answers kTeNoBlock when building raises a TeFailure and lets other exceptions through. The areas
// are copied, and kTeNoBlock for one of them gives an empty shape.
TeMemRef TeNewRecord(TeGlobals& globals, std::uint32_t port, TeMemRef view, TeMemRef page, TeMemRef exclusion,
                     std::uint32_t attributes)
{
    TeMemGlobals& memory = *globals.memory;
    // Declared outside the try so that the handlers can dispose of whatever was made. It is still
    // kTeNoBlock if the first allocation failed, and disposal accepts that.
    TeMemRef record = kTeNoBlock;
    try {
        TeFailFrame frame(memory);
        TeNewOwnerId(memory);
        record = TeNewBlock(memory, sizeof(TeDocRecord), 1, 0, true);
        // The lock holds the record in place, so the reference BuildRecord takes once stays good
        // through its many allocations.
        TeBlockLock lock(record);
        BuildRecord(globals, record, port, view, page, exclusion, attributes);
    } catch (const TeFailure&) {
        // The failure stays described in the memory globals for the caller.
        const std::int32_t status = memory.lastStatus;
        const TeMemRef failing = memory.failingBlock;
        TeDisposePartialRecord(record);
        memory.lastStatus = status;
        memory.failingBlock = failing;
        return kTeNoBlock;
    } catch (...) {
        TeDisposePartialRecord(record);
        throw;
    }
    // The record is complete here, so a failing notification gets the full disposal, which also
    // sends verb 2. The failure itself is passed on, a TeFailure too, and not turned into
    // kTeNoBlock.
    try {
        Notify(globals, record, 1);
    } catch (...) {
        TeDisposeRecord(record);
        throw;
    }
    return record;
}

TeMemRef TeNewEmptyRecord(TeGlobals& globals)
{
    return TeNewRecord(globals, 0xFFFFFFFFu, kTeNoBlock, kTeNoBlock, kTeNoBlock, 0);
}

// The copy takes over areas, attributes, document info and scroll flags. Text and styles are not
// carried over, and the device is the default one.
TeMemRef TeNewRecordFrom(TeMemRef record)
{
    TeGlobals& globals = TeGlobalsOfRecord(record);
    TeMemGlobals& memory = *globals.memory;
    const TeMemRef copy = TeNewEmptyRecord(globals);
    // Turns the quiet kTeNoBlock of TeNewRecord into a raise. The status falls back to
    // kTeMemoryFull so that a raise never carries 0.
    if (copy == kTeNoBlock)
        TeRaise(memory, memory.lastStatus != 0 ? memory.lastStatus : kTeMemoryFull, memory.failingBlock);
    TeUndoOnFailure(
        memory,
        [&] {
            const TeDocRecord& source = TeRecordOf(record);
            TeSetAreas(copy, source.view_area, source.page_area, source.exclusion_area);
            TeDocRecord& target = TeRecordOf(copy);
            // The device bit must describe the copy's own device. If the source owns its device,
            // its bit is clear, and taking that over would make OwnsDevice true for the copy and
            // close the globals' default device when the copy is disposed of.
            target.attributes = (source.attributes & ~kTeAttrDeviceCopy) | (target.attributes & kTeAttrDeviceCopy);
            target.doc_info = source.doc_info;
            target.scroll_flags = source.scroll_flags;
        },
        [&] { TeDisposeRecord(copy); });
    return copy;
}

// Builds a complete record first and then replaces parts of it with the source's blocks. The ids
// are shared, not copied, so a change to a shared table or area shows in both records, and the
// source must stay alive as long as this one.
TeMemRef TeNewRecordLike(TeMemRef record, bool keepOwnDevice, TeMemRef view, TeMemRef page, TeMemRef exclusion,
                         std::uint32_t attributes)
{
    TeGlobals& globals = TeGlobalsOfRecord(record);
    const TeMemRef like = TeNewRecord(globals, 0xFFFFFFFFu, view, page, exclusion, attributes);
    if (like == kTeNoBlock)
        return kTeNoBlock;
    // The four tables are shared in every case. An area is shared when the caller gave none, and
    // the device unless keepOwnDevice is set. With only a page given and keepOwnDevice false, the
    // flags are records, view, device and exclusion.
    std::uint32_t flags = kTeShareRecords;
    if (view != kTeNoBlock)
        flags |= keepOwnDevice ? 0 : kTeShareDevice;
    else
        flags |= keepOwnDevice ? kTeShareView : kTeShareView | kTeShareDevice;
    if (page == kTeNoBlock)
        flags |= kTeSharePage;
    if (exclusion == kTeNoBlock)
        flags |= kTeShareExclusion;

    TeDocRecord& source = TeRecordOf(record);
    TeDocRecord& r = TeRecordOf(like);
    // The counts go up in the source's first style and first paragraph before this record begins
    // to use them.
    ++TeBlockPtr<TeStyleRecord>(source.style_records)->use_count;
    ++TeBlockPtr<TeParInfo>(source.par_records)->use_count;
    r.source_record = record;
    // The record's own tables are disposed of before their ids are overwritten. After that nothing
    // in the record would lead to them.
    TeDisposeBlock(r.style_records);
    TeDisposeBlock(r.par_records);
    TeDisposeBlock(r.font_records);
    TeDisposeBlock(r.named_styles);
    r.style_records = source.style_records;
    r.par_records = source.par_records;
    r.font_records = source.font_records;
    r.named_styles = source.named_styles;
    if ((flags & kTeShareDevice) != 0) {
        if (OwnsDevice(r))
            globals.memory->platform->CloseDevice(globals, r.device);
        r.device = source.device;
        // The copy bit has to come along with the device, since it describes where that device is
        // from.
        r.attributes = (r.attributes & ~kTeAttrDeviceCopy) | (source.attributes & kTeAttrDeviceCopy);
    }
    if ((flags & kTeShareView) != 0) {
        TeDisposeBlock(r.view_area);
        r.view_area = source.view_area;
    }
    if ((flags & kTeSharePage) != 0) {
        TeDisposeBlock(r.page_area);
        r.page_area = source.page_area;
    }
    if ((flags & kTeShareExclusion) != 0) {
        TeDisposeBlock(r.exclusion_area);
        r.exclusion_area = source.exclusion_area;
    }
    // Set at the end, so that OwnsDevice above still judged the record's own device. From here on
    // the flags keep disposal away from what belongs to the source.
    r.sharing_flags = flags;
    return like;
}

// The steps that call out run through Cleanup, so the memory is released even when one of them
// fails. The failure is raised after that.
void TeDisposeRecord(TeMemRef record)
{
    // Both references are taken now because the record is freed before Finish uses the memory
    // globals.
    TeMemGlobals& memory = MemoryOf(record);
    TeGlobals& globals = TeGlobalsOfRecord(record);
    Cleanup cleanup(memory);
    // Sent first, while the record is still whole and the procedure can read it.
    cleanup.Run([&] { Notify(globals, record, 2); });
    if (memory.fileBackedRecords != kTeNoBlock) {
        const TeMemRef list = memory.fileBackedRecords;
        // Runs from the end, so deleting an entry does not shift one that is still to be looked
        // at.
        for (std::int32_t i = TeBlockCount(list) - 1; i >= 0; --i) {
            if (TeBlockPtr<TeMemRef>(list)[i] == record)
                TeDeleteFromBlock(list, i, 1);
        }
    }
    // Without a backing file TeDiscardOffscreenText passes the record over, should memory be asked
    // for during the steps below.
    TeRecordOf(record).backing_file = 0;
    TeDropRecordPositions(record);
    for (int i = 0; i < 8; ++i) {
        // The record is looked up again for each entry, since disposing of the one before ran
        // other code.
        const TeMemRef sub = TeRecordOf(record).sub_records[i];
        if (sub != kTeNoBlock)
            cleanup.Run([&] { TeDisposePartialRecord(sub); });
    }
    // Shared tables are still the source's, so the release notice for styles and paragraphs is
    // left out. The notice about the text is given in both cases.
    const bool shared = (TeRecordOf(record).sharing_flags & kTeShareRecords) != 0;
    cleanup.Run([&] { TellStyleProcs(record, !shared); });
    {
        TeDocRecord& r = TeRecordOf(record);
        const TeMemRef sub = r.sub_record;
        if (sub != kTeNoBlock)
            cleanup.Run([&] { TeDisposeRecord(sub); });
    }
    {
        TeDocRecord& r = TeRecordOf(record);
        TeDisposeLockedBlockIfAny(r.range_list);
        // Cleared so that the steps still to come do not find the id of a freed block.
        r.range_list = kTeNoBlock;
        TeDisposeLockedBlockIfAny(r.disposable_block);
        r.disposable_block = kTeNoBlock;
        if (OwnsDevice(r))
            cleanup.Run([&] { memory.platform->CloseDevice(globals, TeRecordOf(record).device); });
    }
    // This frees the record's own block too, so nothing may read the record afterwards. Tables and
    // areas shared from a source carry the source's owner id and stay.
    TeDisposeOwnerBlocks(memory, TeRecordOf(record).owner_id);
    cleanup.Finish();
}

// Takes a record at any stage of building, also kTeNoBlock, so each part is tested before it is
// used. The order follows TeDisposeRecord.
void TeDisposePartialRecord(TeMemRef record)
{
    if (record == kTeNoBlock)
        return;
    TeMemGlobals& memory = MemoryOf(record);
    if (TeRecordOf(record).owner_id == 0) {
        // Not built far enough to own anything else (owner 0 would mean all).
        TeDisposeLockedBlock(record);
        return;
    }
    Cleanup cleanup(memory);
    const std::uint32_t globalsId = TeRecordOf(record).globals;
    // An id of 0 means the globals were not recorded yet. Notification, style procedures and the
    // closing of the device need them and are left out then.
    TeGlobals* globals = globalsId != 0 ? &TeGlobalsFromId(globalsId) : nullptr;
    if (globals != nullptr)
        cleanup.Run([&] { Notify(*globals, record, 2); });
    for (int i = 0; i < 8; ++i) {
        const TeMemRef sub = TeRecordOf(record).sub_records[i];
        if (sub != kTeNoBlock)
            cleanup.Run([&] { TeDisposePartialRecord(sub); });
    }
    if (const TeMemRef sub = TeRecordOf(record).sub_record; sub != kTeNoBlock)
        cleanup.Run([&] { TeDisposePartialRecord(sub); });
    if (globals != nullptr) {
        const TeDocRecord& r = TeRecordOf(record);
        // The four tables are made at different points of BuildRecord, so a failure between them
        // leaves some unset. The style procedures are told only when they all exist.
        const bool tables = r.style_records != kTeNoBlock && r.par_records != kTeNoBlock
                            && r.style_runs != kTeNoBlock && r.par_runs != kTeNoBlock;
        if (tables)
            cleanup.Run([&] { TellStyleProcs(record, true); });
    }
    TeDocRecord& r = TeRecordOf(record);
    TeDisposeLockedBlockIfAny(r.range_list);
    r.range_list = kTeNoBlock;
    // A shared device belongs to the source record.
    if (globals != nullptr && OwnsDevice(r))
        cleanup.Run([&] { memory.platform->CloseDevice(*globals, TeRecordOf(record).device); });
    TeDisposeOwnerBlocks(memory, TeRecordOf(record).owner_id);
    cleanup.Finish();
}

TeGlobals* TeGetGlobals(TeMemRef record)
{
    return &TeGlobalsOfRecord(record);
}

std::int32_t TeGetTextSize(TeMemRef record)
{
    return TeRecordOf(record).text_size;
}

std::uint32_t TeGetAttributes(TeMemRef record)
{
    return TeRecordOf(record).attributes;
}

std::uint32_t TeGetScrollFlags(TeMemRef record)
{
    return TeRecordOf(record).scroll_flags;
}

// Stores the flags in any case and answers whether they differ from the old ones, so a caller can
// skip work when nothing changed.
bool TeSetScrollFlags(TeMemRef record, std::uint32_t flags)
{
    TeDocRecord& r = TeRecordOf(record);
    const bool changed = r.scroll_flags != flags;
    r.scroll_flags = flags;
    return changed;
}

void TeGetDocInfo(TeMemRef record, TeDocInfo& out)
{
    out = TeRecordOf(record).doc_info;
}

void TeGetHooks(TeMemRef record, TeHookSet& out)
{
    out = TeRecordOf(record).hooks;
}

// Replaces the whole set. Hooks can affect the layout, and without invalidate the text keeps the
// one made under the old hooks.
void TeSetHooks(TeMemRef record, const TeHookSet& hooks, bool invalidate)
{
    TeRecordOf(record).hooks = hooks;
    if (invalidate)
        TeInvalidateAllText(record);
}

void TeGetGraphicsDevice(TeMemRef record, TeDevice& out)
{
    out = TeRecordOf(record).device;
}

void TeSetGraphicsDevice(TeMemRef record, const TeDevice& device)
{
    TeGlobals& globals = TeGlobalsOfRecord(record);
    TeDocRecord& r = TeRecordOf(record);
    // Only a device of the record's own is closed; a shared one belongs to
    // the source record, and the record owns the new one from now on.
    if (OwnsDevice(r))
        globals.memory->platform->CloseDevice(globals, r.device);
    // The whole device is replaced, display scale and change flags included. That is why the scale
    // is set again and the flag raised after this line and not before.
    r.device = device;
    // Clearing both marks makes OwnsDevice true, so this device is closed when it is replaced or
    // the record goes.
    r.attributes &= ~kTeAttrDeviceCopy;
    r.sharing_flags &= ~kTeShareDevice;
    // Goes back to the scale word as it was set, the one TeGetScale reports, in place of the one
    // in use with the old device.
    r.scale.scale = r.raw_scale_word;
    TeSyncDrawScale(record);
    r.device.change_flags |= kTeDeviceChangedScale;
}

void TeUseDefaultDevice(TeMemRef record)
{
    TeGlobals& globals = TeGlobalsOfRecord(record);
    TeDocRecord& r = TeRecordOf(record);
    if (OwnsDevice(r))
        globals.memory->platform->CloseDevice(globals, r.device);
    r.device = globals.default_device;
    // Marks the device as a copy of the globals', so it is not closed with this record. The share
    // mark is cleared because the device no longer comes from a source record.
    r.attributes |= kTeAttrDeviceCopy;
    r.sharing_flags &= ~kTeShareDevice;
    TeSyncDrawScale(record);
    r.device.change_flags |= kTeDeviceChangedScale;
}

// Opens a further device on the record's port into out. The record's own device is not changed.
void TeOpenDeviceLike(TeMemRef record, TeDevice& out)
{
    TeGlobals& globals = TeGlobalsOfRecord(record);
    globals.memory->platform->OpenDevice(globals, TeRecordOf(record).device.port, out);
}

std::int32_t TeGetDeviceUserValue(TeMemRef record)
{
    return TeRecordOf(record).device.user_value;
}

void TeSetDeviceUserValue(TeMemRef record, std::int32_t value)
{
    TeRecordOf(record).device.user_value = value;
}

TePoint TeGetDeviceOrigin(TeMemRef record)
{
    return TeRecordOf(record).device.origin;
}

void TeSetDeviceOrigin(TeMemRef record, const TePoint& origin)
{
    TeRecordOf(record).device.origin = origin;
}

void TeGetScale(TeMemRef record, TeScale& out)
{
    const TeDocRecord& r = TeRecordOf(record);
    // The origin is the one in use, but the scale is the raw word, which can differ from
    // r.scale.scale.
    out = TeScale{r.scale.originV, r.scale.originH, r.raw_scale_word};
}

std::int32_t TeGetChangeCount(TeMemRef record)
{
    return TeRecordOf(record).change_counter;
}

void TeSetChangeCount(TeMemRef record, std::int32_t count)
{
    TeRecordOf(record).change_counter = count;
    // Counting the resets keeps TeGetChangeStamp from repeating an earlier stamp when the counter
    // is set back to a value it had before.
    ++TeRecordOf(record).change_count_resets;
}

std::int64_t TeGetChangeStamp(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    // Resets fill the upper 32 bits and the counter the lower: 1 reset and counter 5 give
    // 4294967301. The unsigned casts matter for a negative counter, whose sign would otherwise
    // spread over the upper half.
    return (static_cast<std::int64_t>(static_cast<std::uint32_t>(r.change_count_resets)) << 32)
           | static_cast<std::uint32_t>(r.change_counter);
}

std::int32_t TeGetRefValue(TeMemRef record)
{
    return TeRecordOf(record).ref_value;
}

void TeSetRefValue(TeMemRef record, std::int32_t value)
{
    TeRecordOf(record).ref_value = value;
}

// The first non-zero token takes a free record, and the same token succeeds again. Token 0 frees
// the record whoever holds it. From a free record, 7 succeeds, 9 fails, 0 frees it, and then 9
// succeeds.
bool TeClaimRecord(TeMemRef record, std::int32_t token)
{
    TeDocRecord& r = TeRecordOf(record);
    if (token == 0) {
        r.claim_word = 0;
        return true;
    }
    if (r.claim_word == 0) {
        r.claim_word = token;
        return true;
    }
    return r.claim_word == token;
}

std::int32_t TeGetClaim(TeMemRef record)
{
    return TeRecordOf(record).claim_word;
}

void TeGetDefaultStyle(TeMemRef record, TeStyleRecord& out)
{
    const TeDocRecord& r = TeRecordOf(record);
    out = *TeBlockPtr<TeStyleRecord>(r.style_records, r.default_style);
}

// An area given as kTeNoBlock stays as it is. The others are copied into the record's existing
// blocks, so the ids stay the same and records sharing an area see the new shape.
void TeSetAreas(TeMemRef record, TeMemRef view, TeMemRef page, TeMemRef exclusion)
{
    TeBlockLock lock(record);
    TeDocRecord& r = TeRecordOf(record);
    if (view != kTeNoBlock) {
        TeCopyBlockInto(view, r.view_area);
        r.view_home = TopLeft(r.view_area);
        r.device.change_flags |= kTeDeviceChangedView;
    }
    if (page != kTeNoBlock) {
        TeCopyBlockInto(page, r.page_area);
        r.device.change_flags |= kTeDeviceChangedPage;
    }
    if (exclusion != kTeNoBlock) {
        TeCopyBlockInto(exclusion, r.exclusion_area);
        r.device.change_flags |= kTeDeviceChangedExclusion;
    }
    // Text is laid out in the page around the exclusion, so a change of either calls for a new
    // layout and counts as a change. A new view alone does neither.
    if (page != kTeNoBlock || exclusion != kTeNoBlock) {
        TeCachePageBounds(record);
        TeInvalidateAllText(record);
        ++TeRecordOf(record).change_counter;
    }
}

// The reverse of TeSetAreas: fills the caller's shapes and skips those given as kTeNoBlock.
void TeGetAreas(TeMemRef record, TeMemRef view, TeMemRef page, TeMemRef exclusion)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (view != kTeNoBlock)
        TeCopyBlockInto(r.view_area, view);
    if (page != kTeNoBlock)
        TeCopyBlockInto(r.page_area, page);
    if (exclusion != kTeNoBlock)
        TeCopyBlockInto(r.exclusion_area, exclusion);
}

// Answers the record's own block, not a copy. The caller must not dispose of it, and a change made
// through it sets no change flag.
TeMemRef TeGetViewArea(TeMemRef record)
{
    return TeRecordOf(record).view_area;
}

TeMemRef TeGetPageArea(TeMemRef record)
{
    return TeRecordOf(record).page_area;
}

TeMemRef TeGetExclusionArea(TeMemRef record)
{
    return TeRecordOf(record).exclusion_area;
}

// Both points are added, so shrinking at the bottom right takes negative values: 0, 0, 100, 100
// with 10, 10 and -10, -10 becomes 10, 10, 90, 90. Each rectangle of the view is changed by
// itself, and view_home stays.
void TeInsetViewRects(TeMemRef record, const TePoint& topLeft, const TePoint& bottomRight)
{
    TeDocRecord& r = TeRecordOf(record);
    TeRect* rects = TeBlockPtr<TeRect>(r.view_area);
    const std::int32_t n = TeBlockCount(r.view_area);
    for (std::int32_t i = 0; i < n; ++i) {
        rects[i].top += topLeft.v;
        rects[i].left += topLeft.h;
        rects[i].bottom += bottomRight.v;
        rects[i].right += bottomRight.h;
    }
    r.device.change_flags |= kTeDeviceChangedView;
}

// Moves the chosen areas. Where the text keeps its place relative to page and exclusion, its
// layout is shifted along instead of being made again.
void TeOffsetAreas(TeMemRef record, std::int32_t h, std::int32_t v, bool page, bool view, bool exclusion)
{
    if (h == 0 && v == 0)
        return;
    TeDocRecord& r = TeRecordOf(record);
    if (page) {
        TeOffsetShape(r.page_area, h, v);
        r.device.change_flags |= kTeDeviceChangedPage;
    }
    if (view) {
        TeOffsetShape(r.view_area, h, v);
        r.device.change_flags |= kTeDeviceChangedView;
    }
    if (exclusion) {
        TeOffsetShape(r.exclusion_area, h, v);
        r.device.change_flags |= kTeDeviceChangedExclusion;
    }
    TeCachePageBounds(record);
    // An exclusion that stays behind now meets the text at another place, so the line breaks may
    // no longer hold.
    if (!exclusion && !TeIsEmptyShape(r.exclusion_area)) {
        TeInvalidateAllText(record);
        return;
    }
    if (!page) {
        TeInvalidateAllText(record);
        return;
    }
    // The page has moved, and the exclusion moved with it or is empty, so the lines keep their
    // breaks. The other three sides were refreshed by TeCachePageBounds, which leaves the bottom
    // out.
    r.doc_extent.bottom += v;
    const std::int32_t count = TeBlockCount(r.text_blocks);
    for (std::int32_t i = 0; i < count; ++i) {
        TeTextBlock& block = TeBlockPtr<TeTextBlock>(r.text_blocks)[i];
        TeOffsetRect(block.bounds, h, v);
        TeOffsetRect(block.last_line.bounds, h, v);
        if ((block.flags & 0x0080) != 0)
            continue;
        // Valid lines are shifted one by one to stay in step with the block. Without valid lines
        // there is nothing to shift, and the block is marked for a rebuild.
        if ((block.flags & kTeBlockLinesValid) != 0) {
            const std::int32_t lines = TeBlockCount(block.lines);
            for (std::int32_t l = 0; l < lines; ++l)
                TeOffsetRect(TeBlockPtr<TeLineRecord>(block.lines, l)->bounds, h, v);
        } else {
            block.flags |= kTeBlockRebuild;
        }
    }
}

// Indexes start at -16 and are stored 16 slots higher: -16 is slot 0 and 0 is slot 16. A lower
// index is ignored.
void TeSetExtraValue(TeMemRef record, std::int32_t value, std::int32_t index)
{
    if (index < -16)
        return;
    TeDocRecord& r = TeRecordOf(record);
    if (r.extra_values == kTeNoBlock) {
        TeMemGlobals& memory = MemoryOf(record);
        // The block is made under the record's owner id, not the current one, so that it is freed
        // with the record.
        TeOwnerScope owner(memory, r.owner_id);
        r.extra_values = TeNewBlock(memory, 4, 16, 4, true);
    }
    const std::int32_t slot = index + 16;
    const std::int32_t count = TeBlockCount(r.extra_values);
    if (slot >= count) {
        // The count grows just far enough. Index 3 with 16 slots gives slot 19 and a count of 20,
        // and slots 16 to 18 are set to 0, the value TeGetExtraValue answers for an unset index.
        TeSetBlockCount(r.extra_values, slot + 1);
        // Taken after the growth, which may have moved the block.
        auto* values = TeBlockPtr<std::int32_t>(r.extra_values);
        for (std::int32_t i = count; i <= slot; ++i)
            values[i] = 0;
    }
    TeBlockPtr<std::int32_t>(r.extra_values)[slot] = value;
}

std::int32_t TeGetExtraValue(TeMemRef record, std::int32_t index)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t slot = index + 16;
    if (r.extra_values == kTeNoBlock || slot < 0 || slot >= TeBlockCount(r.extra_values))
        return 0;
    return TeBlockPtr<std::int32_t>(r.extra_values)[slot];
}

// A value of 0 counts as free, and the 16 slots of negative indexes are passed over. Nothing is
// reserved: the same index comes back until a non-zero value is stored there.
std::int32_t TeFindFreeExtraValue(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (r.extra_values == kTeNoBlock)
        return 0;
    const std::int32_t count = TeBlockCount(r.extra_values);
    for (std::int32_t slot = 16; slot < count; ++slot) {
        if (TeBlockPtr<std::int32_t>(r.extra_values)[slot] == 0)
            return slot - 16;
    }
    // No gap was found, so this is the first index beyond the block: a count of 20 answers 4.
    // TeSetExtraValue grows the block when it is used.
    return count - 16;
}

std::int32_t TeGetOwnerTag(TeMemRef record)
{
    return TeRecordOf(record).owner_id;
}

std::int32_t TeGetRecordValue(TeMemRef record)
{
    return TeRecordOf(record).stored_word;
}

void TeSetRecordValue(TeMemRef record, std::int32_t value)
{
    TeRecordOf(record).stored_word = value;
}

// Has to run after each change of the page area, since these sides are a copy. The bottom is left
// as it was.
void TeCachePageBounds(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeRect bounds = TeGetShapeBounds(r.page_area);
    r.doc_extent.top = bounds.top;
    r.doc_extent.left = bounds.left;
    r.doc_extent.right = bounds.right;
}

std::int32_t TeCaretOffset(TeMemRef record)
{
    std::int32_t first;
    // The offset is the first four bytes of the first selection point, copied out because the list
    // is made as plain bytes and not as a type.
    std::memcpy(&first, TeGetBlockData(TeRecordOf(record).selection_list, 0, false), 4);
    return first;
}

std::int32_t TePinOffset(TeMemRef record, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    // This special value is tested before the limits, which could otherwise turn it into an
    // ordinary offset. For the rest, with a text size of 10, -3 becomes 0 and 12 becomes 10.
    if (offset == kTeSelectionStart)
        return TeCaretOffset(record);
    if (offset < 0)
        return 0;
    return offset > r.text_size ? r.text_size : offset;
}

void TeScaleRectBy(TeMemRef record, TeRect& rect, std::int16_t numerator, std::int16_t denominator)
{
    const TeDocRecord& r = TeRecordOf(record);
    // The scale is built from the fraction given and the device's origin. The record's own scale
    // plays no part.
    const TeScale scale{r.device.origin.v, r.device.origin.h, TeMakeScaleWord(numerator, denominator)};
    TeScaleRect(scale, nullptr, rect);
}

// Drawing and hit-testing read the device's copy of the scale. This must follow each change of
// r.scale and each replacement of the device, or they work with the old one.
void TeSyncDrawScale(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    r.device.display_scale = r.scale;
}
