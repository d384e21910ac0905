// Engine document records: creation with the defaults, failure without
// leftovers, settings, sharing and disposal of every block of the owner.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Base/TeCellTable.h"
#include "TelaText/Engine/Records/TeDefaultProcs.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TeRecord = TeEngineFixture;

// The reference r reads the live record, so these checks cover raw fields as well as what the
// accessors return. The numbers are the creation defaults that the other tests start from.
TEST_F(TeRecord, NewRecordHasItsDefaults)
{
    const TeMemRef record = NewRecord();
    const TeDocRecord& r = TeRecordOf(record);
    EXPECT_EQ(r.attributes, kTeAttrDeviceCopy);
    EXPECT_EQ(r.data_version, 0x00020001);
    EXPECT_EQ(r.platform_code, 0x10000001);
    // The record holds its own reference in two fields. The mixed-order test below relies on
    // own_handle to prove that a lookup reached the right record.
    EXPECT_EQ(r.own_handle, record);
    EXPECT_EQ(r.own_handle_2, record);
    EXPECT_EQ(r.autoscroll_draw_mode, 9);
    EXPECT_EQ(r.scroll_align_masks[0], -1);
    EXPECT_EQ(r.system_direction, 1);
    EXPECT_EQ(r.doc_info.flags, 0x40u);
    EXPECT_EQ(r.doc_info.page_count, 1);
    EXPECT_EQ(r.change_counter, 0);
    EXPECT_EQ(r.record_color.red, 0xFFFF);
    EXPECT_EQ(r.device_resolution, 72);

    // An area that is empty is still a real block with two elements, so code can ask for its
    // bounds without first checking for kTeNoBlock.
    for (TeMemRef shape : {r.view_area, r.page_area, r.exclusion_area, r.highlight_shape}) {
        EXPECT_EQ(TeBlockCount(shape), 2);
        EXPECT_TRUE(TeIsEmptyShape(shape));
    }
    // ASSERT is used wherever the next lines read elements: a wrong count must end the test before
    // a pointer into the block is taken.
    ASSERT_EQ(TeBlockCount(r.text_blocks), 1);
    const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks);
    EXPECT_EQ(block.start, 0);
    EXPECT_EQ(block.end, 0);
    EXPECT_EQ(block.flags, 0x4001);
    EXPECT_EQ(block.text_form, 1);
    EXPECT_EQ(TeBlockCount(block.text), 0);
    // Even a text of no characters has two line entries, a first line and a last entry whose flags
    // are 0xFFFF.
    ASSERT_EQ(TeBlockCount(block.lines), 2);
    EXPECT_EQ(TeBlockPtr<TeLineRecord>(block.lines, 0)->flags, 0x8400);
    EXPECT_EQ(TeBlockPtr<TeLineRecord>(block.lines, 1)->flags, 0xFFFF);

    EXPECT_EQ(TeBlockCount(r.font_records), 1);
    ASSERT_EQ(TeBlockCount(r.style_records), 1);
    ASSERT_EQ(TeBlockCount(r.par_records), 1);
    // A fresh record already counts two uses of its default style and of its default paragraph
    // entry. A record sharing the tables raises both to 3, and replacing the defaults must leave
    // them at 2, as later tests check.
    EXPECT_EQ(TeBlockPtr<TeStyleRecord>(r.style_records)->use_count, 2);
    EXPECT_EQ(TeBlockPtr<TeParInfo>(r.par_records)->use_count, 2);
    // The value sits in the upper sixteen bits, so 12 is stored as 12 << 16 with nothing in the
    // lower half.
    EXPECT_EQ(TeBlockPtr<TeStyleRecord>(r.style_records)->style_words[1], 12 << 16);
    EXPECT_EQ(TeBlockPtr<TeStyleRecord>(r.style_records)->ascent, 9);
    // Both run tables begin with an entry at 0 and end with one at 2, which lies past the end of
    // the empty text (0 to 0). The link lists below use the same position for their start and end.
    for (TeMemRef runs : {r.style_runs, r.par_runs}) {
        ASSERT_EQ(TeBlockCount(runs), 2);
        EXPECT_EQ(TeBlockPtr<TeRunEntry>(runs, 0)->start, 0);
        EXPECT_EQ(TeBlockPtr<TeRunEntry>(runs, 1)->start, 2);
        // Only the low byte is compared, so the other flag bits may differ without failing the
        // test.
        EXPECT_EQ(TeGetBlockFlags(runs) & 0xFF, 160);
    }
    for (TeMemRef links : {r.link_list_a, r.link_list_b}) {
        EXPECT_EQ(TeBlockPtr<TeLinkRecord>(links)->start, 2);
        EXPECT_EQ(TeBlockPtr<TeLinkRecord>(links)->end, 2);
    }
    EXPECT_EQ(TeBlockCount(r.selection_list), 2);
    EXPECT_EQ(TeBlockElementSize(r.selection_list), 36);
    EXPECT_EQ(TeGetBlockFlags(record) & 0xFF, 255);
    // Unlike the areas and tables above, this list does not exist in a new record; kTeNoBlock has
    // to be expected here.
    EXPECT_EQ(r.range_list, kTeNoBlock);

    TeHookSet hooks{};
    TeGetHooks(record, hooks);
    EXPECT_EQ(hooks, mGlobals.default_hooks);
    EXPECT_EQ(std::memcmp(TeBlockPtr<TeStyleRecord>(r.style_records)->procedures,
                          mGlobals.default_style.procedures, sizeof mGlobals.default_style.procedures),
              0);
    // Later blocks no longer carry the record's owner.
    EXPECT_NE(mMemory.currentOwner, r.owner_id);
    TeDisposeRecord(record);
}

// The port decides whether a device is opened. 0xFFFFFFFF opens none and sets kTeAttrDeviceCopy;
// the other ports here, 0 included, open one and drop that bit even if the caller passed it.
TEST_F(TeRecord, DeviceAndAttributesByPort)
{
    struct Case {
        const char* name;
        std::uint32_t port;
        std::uint32_t attributes;
        std::uint32_t expected;
        bool opened;
    };
    // Traced for ownPort: port 77 with kTeAttrDeviceCopy | 0x8 opens a device and leaves 0x8. For
    // the fixed height case, the record adds the bits 0x3 by itself and the copy bit because no
    // port was given.
    const Case cases[] = {
        {"defaultCopy", 0xFFFFFFFFu, 0, kTeAttrDeviceCopy, false},
        {"copyBitIgnoredWhenGiven", 0, kTeAttrDeviceCopy, 0, true},
        {"ownPort", 77, kTeAttrDeviceCopy | 0x8, 0x8, true},
        {"fixedHeightImpliesNoWrap", 0xFFFFFFFFu, kTeAttrFixedHeight, kTeAttrFixedHeight | 0x3 | kTeAttrDeviceCopy,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases, so both logs are emptied here; otherwise the ports
        // of earlier cases would be counted again.
        mPlatform.openedPorts.clear();
        mPlatform.closedPorts.clear();
        const TeMemRef record = NewRecord(c.port, c.attributes);
        EXPECT_EQ(TeGetAttributes(record), c.expected);
        EXPECT_EQ(mPlatform.openedPorts.size(), c.opened ? 1u : 0u);
        TeDisposeRecord(record);
        // A record closes only the device it opened.
        EXPECT_EQ(mPlatform.closedPorts.size(), c.opened ? 1u : 0u);
    }
}

TEST_F(TeRecord, DisposeLeavesNoBlockOfItsOwner)
{
    // Both baselines are taken before the record exists, so blocks the fixture already holds do
    // not disturb the comparison.
    const std::size_t cells = TeCellTable::LiveCount();
    const std::int32_t total = mMemory.allocatedTotal;
    const TeMemRef record = NewRecord();
    // The owner tag has to be read while the record is alive, because it is needed to count blocks
    // after the disposal.
    const std::int32_t owner = TeGetOwnerTag(record);
    // The number of blocks with this owner equals the growth in live cells, so creation made no
    // block under another owner.
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, owner), static_cast<std::int32_t>(TeCellTable::LiveCount() - cells));
    // The block for extra values is made on the first set, so it was not part of the count above.
    // It must carry the same owner to be covered by the count after disposal.
    TeSetExtraValue(record, 5, 3);
    EXPECT_EQ(TeGetBlockOwner(TeRecordOf(record).extra_values), owner);
    TeDisposeRecord(record);
    EXPECT_EQ(TeCountOwnerBlocks(mMemory, owner), 0);
    EXPECT_EQ(TeCellTable::LiveCount(), cells);
    EXPECT_EQ(mMemory.allocatedTotal, total);
}

// A record is found as itself however the records asked before it were
// made and disposed of: texts opened and closed in mixed order, blocks of
// other texts made and freed between (slots reused, the table grown), each
// disposed record asked last before it went. A disposed record is never
// found again.
TEST_F(TeRecord, EachRecordIsFoundAsItselfWhateverWasAskedOrDisposedBefore)
{
    // The fixed seed repeats the same steps on every run with one standard library. Another
    // library may turn the same random numbers into other picks, because the standard leaves the
    // distribution's method open.
    std::mt19937 random(37);
    // Each open record is kept with the stamp written into its ref_value, so a lookup that lands
    // on another live record shows up as a wrong number.
    std::vector<std::pair<TeMemRef, std::int32_t>> open;
    std::vector<TeMemRef> gone;
    std::vector<TeMemRef> blocks;
    std::int32_t stamp = 0;
    // The record disposed of last is asked first, while nothing else was.
    const auto check = [&] {
        // References are never removed from this list, so one disposed of early must still be
        // refused after its slot has gone to a newer record. A reused slot must therefore give out
        // a different reference.
        for (auto record = gone.rbegin(); record != gone.rend(); ++record)
            EXPECT_THROW(TeRecordOf(*record), TeAssertion);
        for (const auto& [record, value] : open) {
            ASSERT_EQ(TeRecordOf(record).own_handle, record);
            ASSERT_EQ(TeRecordOf(record).ref_value, value);
        }
    };
    for (int step = 0; step < 400; ++step) {
        // Gives an index from 0 to n - 1. n must be at least 1, since 0 - 1 would wrap round to
        // the largest size.
        const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        // With fewer than two records open, a new one is forced, so the cases that pick from open
        // never see an empty list. Otherwise the pick gives 0 to 4, and 4 falls to the default
        // case.
        switch (open.size() < 2 ? 0 : pick(5)) {
        case 0: {
            const TeMemRef record = NewRecord();
            // Stamps count up from 1 and are never reused, so no two records ever share a value.
            TeRecordOf(record).ref_value = ++stamp;
            open.emplace_back(record, stamp);
            break;
        }
        case 1: {
            // Asked last, then disposed of; a new one may take its slot.
            const std::size_t i = pick(open.size());
            const TeMemRef record = open[i].first;
            ASSERT_EQ(TeRecordOf(record).own_handle, record);
            TeDisposeRecord(record);
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
            gone.push_back(record);
            break;
        }
        case 2:
            // Enough new blocks to grow the table now and then.
            for (std::size_t n = pick(200); n > 0; --n)
                blocks.push_back(TeNewBlock(mMemory, 8, 1, 0, false));
            break;
        case 3:
            // Each round goes on with a chance of three in four, which frees about three blocks
            // per visit while enough remain. Case 2 adds up to 199 at once, so the table tends to
            // grow over the run.
            while (!blocks.empty() && pick(4) != 0) {
                TeDisposeBlock(blocks.back());
                blocks.pop_back();
            }
            break;
        default: {
            const auto& [record, value] = open[pick(open.size())];
            ASSERT_EQ(TeRecordOf(record).ref_value, value);
            break;
        }
        }
        // Every record, open or gone, is asked again after each step, so a wrong answer is tied to
        // the step that caused it.
        check();
    }
    for (const TeMemRef block : blocks)
        TeDisposeBlock(block);
    for (const auto& [record, value] : open)
        TeDisposeRecord(record);
}

// The first attempt allows no allocation and each later one allows one more, so creation is
// stopped at each of its allocations in turn until it finally succeeds.
TEST_F(TeRecord, CreationFailsAtAnyAllocationWithoutLeftovers)
{
    // The reserve comes and goes with the failures; leave it out of the sums.
    const auto cellsBesideReserve = [&] { return TeCellTable::LiveCount() - (mMemory.reserve != 0 ? 1 : 0); };
    // While it exists, the reserve accounts for one live cell and 16384 bytes. Subtracting both
    // only when it is there keeps sums comparable: 10 cells with the reserve and 9 without it both
    // give 9.
    const auto totalBesideReserve = [&] { return mMemory.allocatedTotal - (mMemory.reserve != 0 ? 16384 : 0); };
    const std::size_t cells = cellsBesideReserve();
    const std::int32_t total = totalBesideReserve();
    int failures = 0;
    for (int allowed = 0;; ++allowed) {
        SCOPED_TRACE(allowed);
        mPlatform.allocationsLeft = allowed;
        const TeMemRef record = TeNewRecord(mGlobals, 0xFFFFFFFFu, kTeNoBlock, kTeNoBlock, kTeNoBlock, 0);
        // The limit is meant for the single creation call, so it is lifted before the disposal and
        // the checks run.
        mPlatform.allocationsLeft = -1;
        // Success is the normal way out of the loop. By then every earlier attempt has been
        // checked for leftovers.
        if (record != kTeNoBlock) {
            TeDisposeRecord(record);
            break;
        }
        ++failures;
        EXPECT_EQ(mMemory.lastStatus, kTeMemoryFull);
        EXPECT_EQ(cellsBesideReserve(), cells);
        EXPECT_EQ(totalBesideReserve(), total);
        // A failed creation must also take its failure frames off the chain; one left behind would
        // point to a frame that has already ended.
        EXPECT_EQ(mMemory.topFrame, nullptr);
        // Bounds the loop: if creation still fails with 100 allocations allowed, the test stops
        // instead of running on forever.
        ASSERT_LT(allowed, 100);
    }
    // Without this the test would pass even if the limit never took effect and the first attempt
    // succeeded.
    EXPECT_GT(failures, 20);
    EXPECT_TRUE(sDebugCodes.empty());
}

TEST_F(TeRecord, AttributesScrollFlagsAndChangeCounter)
{
    const TeMemRef record = NewRecord();
    TeDocRecord& r = TeRecordOf(record);
    // The nonzero position and the valid flag on the next line are planted so that a reset by one
    // of the calls below can be seen.
    r.scroll_position = TePoint{40, 50};
    TeBlockPtr<TeTextBlock>(r.text_blocks)->flags = kTeBlockLinesValid;

    // The setter reports whether something changed. The record has no port of its own, so
    // kTeAttrDeviceCopy stays set although the caller passes only 0x8, and passing 0x8 again
    // counts as no change.
    EXPECT_TRUE(TeSetAttributes(record, 0x8));
    EXPECT_EQ(TeGetAttributes(record), 0x8 | kTeAttrDeviceCopy);
    EXPECT_EQ(TeGetChangeCount(record), 0);
    EXPECT_FALSE(TeSetAttributes(record, 0x8));
    // Fixing the origin moves the scroll position back to zero but leaves the laid out lines
    // valid.
    EXPECT_TRUE(TeSetAttributes(record, 0x8 | kTeAttrFixedOrigin));
    EXPECT_EQ(r.scroll_position, (TePoint{0, 0}));
    EXPECT_EQ(TeBlockPtr<TeTextBlock>(r.text_blocks)->flags, kTeBlockLinesValid);
    // This replaces the whole set, so 0x8 and kTeAttrFixedOrigin go. The counter stands at 1 after
    // three successful changes: only this one counts as a change of the document, and it also
    // marks the text block as changed.
    EXPECT_TRUE(TeSetAttributes(record, kTeAttrNoWrap));
    EXPECT_EQ(TeGetChangeCount(record), 1);
    EXPECT_EQ(TeBlockPtr<TeTextBlock>(r.text_blocks)->flags, kTeBlockTextChanged);
    EXPECT_NE(TeGetAttributes(record) & kTeAttrDeviceCopy, 0u);

    EXPECT_TRUE(TeSetScrollFlags(record, 0x80000));
    EXPECT_FALSE(TeSetScrollFlags(record, 0x80000));
    EXPECT_EQ(TeGetScrollFlags(record), 0x80000u);
    TeSetChangeCount(record, 41);
    EXPECT_EQ(TeGetChangeCount(record), 41);
    TeSetRefValue(record, -3);
    EXPECT_EQ(TeGetRefValue(record), -3);
    TeSetRecordValue(record, 12);
    EXPECT_EQ(TeGetRecordValue(record), 12);
    TeDisposeRecord(record);
}

TEST_F(TeRecord, ScaleKeepsTheRawWord)
{
    const TeMemRef record = NewRecord();
    struct Case {
        const char* name;
        std::int32_t word, effective;
    };
    // A ratio of 3 to 3 scales nothing, so the record works with 0, the same as unscaled, while
    // the getter still returns the word exactly as the caller gave it. A ratio of 2 to 1 is kept
    // in both places.
    const Case cases[] = {
        {"equalHalves", TeMakeScaleWord(3, 3), 0},
        {"double", TeMakeScaleWord(2, 1), TeMakeScaleWord(2, 1)},
        {"unscaled", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSetScale(record, TeScale{4, 5, c.word}, 0);
        TeScale out{};
        TeGetScale(record, out);
        EXPECT_EQ(out, (TeScale{4, 5, c.word}));
        EXPECT_EQ(TeRecordOf(record).scale.scale, c.effective);
        // The device holds its own copy of the effective scale, which must follow the record's,
        // and a flag tells the device that it changed.
        EXPECT_EQ(TeRecordOf(record).device.display_scale, TeRecordOf(record).scale);
        EXPECT_NE(TeRecordOf(record).device.change_flags & kTeDeviceChangedScale, 0);
    }
    TeDisposeRecord(record);
}

TEST_F(TeRecord, SettingAreas)
{
    const TeMemRef record = NewRecord();
    const TeRect viewRect{0, 0, 400, 300};
    const TeMemRef view = TeNewShape(mMemory, &viewRect);
    // kTeNoBlock leaves an area as it is, so only the view is set here. A new view touches the
    // device alone and does not count as a change of the document.
    TeSetAreas(record, view, kTeNoBlock, kTeNoBlock);
    EXPECT_EQ(TeGetChangeCount(record), 0);
    EXPECT_EQ(TeGetShapeBounds(TeGetViewArea(record)), viewRect);
    EXPECT_EQ(TeRecordOf(record).device.change_flags, kTeDeviceChangedView);

    const TeRect pageRect{20, 30, 700, 500};
    const TeMemRef page = TeNewShape(mMemory, &pageRect);
    // A new page area, unlike a view, raises the change counter and marks the text block as
    // changed. The view set earlier stays, which the inset below depends on.
    TeSetAreas(record, kTeNoBlock, page, kTeNoBlock);
    EXPECT_EQ(TeGetChangeCount(record), 1);
    const TeRect extent = TeRecordOf(record).doc_extent;
    EXPECT_EQ(extent.top, 20);
    EXPECT_EQ(extent.left, 30);
    EXPECT_EQ(extent.right, 500);
    EXPECT_EQ(TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks)->flags, kTeBlockTextChanged);

    const TeMemRef out = TeNewShape(mMemory, nullptr);
    // The caller supplies the shape to be filled, and kTeNoBlock skips the areas that are not
    // wanted.
    TeGetAreas(record, kTeNoBlock, out, kTeNoBlock);
    EXPECT_EQ(TeGetShapeBounds(out), pageRect);

    // The first number moves horizontally and the second vertically: top 20 becomes 30 and left 30
    // becomes 35. Only the page area moves here, and the document extent moves with it.
    TeOffsetAreas(record, 5, 10, true, false, false);
    EXPECT_EQ(TeGetShapeBounds(TeGetPageArea(record)), (TeRect{30, 35, 710, 505}));
    EXPECT_EQ(TeRecordOf(record).doc_extent.top, 30);

    // The points are added to the top left and bottom right corners, vertical part first. The
    // second must be negative to shrink the area: 400 - 2 = 398 and 300 - 3 = 297.
    TeInsetViewRects(record, TePoint{2, 3}, TePoint{-2, -3});
    EXPECT_EQ(TeGetShapeBounds(TeGetViewArea(record)), (TeRect{2, 3, 398, 297}));
    TeDisposeRecord(record);
    // The record keeps its own copies of the areas, so the shapes passed in still belong to the
    // caller and are disposed of after it.
    for (TeMemRef shape : {view, page, out})
        TeDisposeShape(shape);
}

TEST_F(TeRecord, DocumentInformation)
{
    const TeMemRef record = NewRecord();
    TeDocInfo info{};
    TeGetDocInfo(record, info);
    // Writing back exactly what was read must not mark the layout or the device as changed.
    TeSetDocInfo(record, info, true, 0);
    EXPECT_EQ(TeGetAttributes(record) & kTeAttrLayoutChanged, 0u);
    EXPECT_EQ(TeRecordOf(record).device.change_flags, 0);

    struct Case {
        const char* name;
        void (*change)(TeDocInfo&);
    };
    const Case cases[] = {
        {"flags", [](TeDocInfo& i) { i.flags = 0x5; }},
        {"verticalGap", [](TeDocInfo& i) { i.page_gap_v = 12; }},
        {"widowMinimum", [](TeDocInfo& i) { i.widow_minimum = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both marks are cleared before each case; left set by the case before, they would hide a
        // field whose change goes unnoticed.
        TeSetAttributes(record, 0);
        TeRecordOf(record).device.change_flags = 0;
        // Starting from the stored information makes the one altered field the only difference, so
        // the marks can be credited to it.
        TeDocInfo changed = TeRecordOf(record).doc_info;
        c.change(changed);
        TeSetDocInfo(record, changed, true, 0);
        EXPECT_NE(TeGetAttributes(record) & kTeAttrLayoutChanged, 0u);
        EXPECT_EQ(TeRecordOf(record).device.change_flags, kTeDeviceChangedPage);
    }
    // A flag word without 0x4 is stored with 0x40.
    TeDocInfo plain{};
    plain.flags = 0x1;
    TeSetDocInfo(record, plain, false, 0);
    TeGetDocInfo(record, info);
    // 0x1 lacks 0x4, so 0x40 is added and 0x41 comes back.
    EXPECT_EQ(info.flags, 0x41u);
    TeDisposeRecord(record);
}

TEST_F(TeRecord, HooksClaimsAndExtraValues)
{
    const TeMemRef record = NewRecord();
    TeHookSet hooks{};
    TeGetHooks(record, hooks);
    // One hook is altered so that the set read back can be told from the defaults.
    hooks.procs[kTeHookTextChanged] = kTeZeroProc;
    TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks)->flags = kTeBlockLinesValid;
    // The last argument decides whether the text is marked as changed: false stores the hooks and
    // leaves the valid lines alone, true marks the block.
    TeSetHooks(record, hooks, false);
    EXPECT_EQ(TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks)->flags, kTeBlockLinesValid);
    TeSetHooks(record, hooks, true);
    EXPECT_EQ(TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks)->flags, kTeBlockTextChanged);
    TeHookSet back{};
    TeGetHooks(record, back);
    EXPECT_EQ(back, hooks);

    // A record has one claimant at a time. While 5 holds it, 7 is refused and 5 may ask again; a
    // claim of 0 gives it up.
    EXPECT_TRUE(TeClaimRecord(record, 5));
    EXPECT_FALSE(TeClaimRecord(record, 7));
    EXPECT_EQ(TeGetClaim(record), 5);
    EXPECT_TRUE(TeClaimRecord(record, 5));
    EXPECT_TRUE(TeClaimRecord(record, 0));
    EXPECT_EQ(TeGetClaim(record), 0);

    EXPECT_EQ(TeGetExtraValue(record, 0), 0);
    EXPECT_EQ(TeFindFreeExtraValue(record), 0);
    // -16 is the lowest index. Anything below is ignored and does not even create the block.
    TeSetExtraValue(record, 11, -17);
    EXPECT_EQ(TeRecordOf(record).extra_values, kTeNoBlock);
    // The element used is the index plus 16, so index -16 is element 0. The first set makes all 16
    // elements for -16 to -1.
    TeSetExtraValue(record, 11, -16);
    EXPECT_EQ(TeBlockCount(TeRecordOf(record).extra_values), 16);
    // Reading beyond the block gives 0, the same as a value never set.
    EXPECT_EQ(TeGetExtraValue(record, 100), 0);
    EXPECT_EQ(TeGetExtraValue(record, -16), 11);
    EXPECT_EQ(TeFindFreeExtraValue(record), 0);
    // Index 0 is element 16, so the block grows to 17. The search for a free value starts at index
    // 0 and skips the negative ones; 0 means free, so storing 0 frees the index again.
    TeSetExtraValue(record, 22, 0);
    EXPECT_EQ(TeBlockCount(TeRecordOf(record).extra_values), 17);
    EXPECT_EQ(TeFindFreeExtraValue(record), 1);
    TeSetExtraValue(record, 0, 0);
    EXPECT_EQ(TeFindFreeExtraValue(record), 0);
    // The block grows to 20 + 16 + 1 = 37 elements, and the indices skipped on the way read as 0.
    TeSetExtraValue(record, 33, 20);
    EXPECT_EQ(TeBlockCount(TeRecordOf(record).extra_values), 37);
    EXPECT_EQ(TeGetExtraValue(record, 20), 33);
    EXPECT_EQ(TeGetExtraValue(record, 19), 0);
    TeDisposeRecord(record);
}

TEST_F(TeRecord, DisposingOneFileBackedRecordKeepsTheOther)
{
    const TeMemRef first = NewRecord();
    const TeMemRef second = NewRecord();
    mMemory.fileBackedRecords = TeNewBlock(mMemory, 4, 2, 4, false);
    TeBlockPtr<TeMemRef>(mMemory.fileBackedRecords)[0] = first;
    TeBlockPtr<TeMemRef>(mMemory.fileBackedRecords)[1] = second;
    // Disposal takes the record's own entry out and closes the gap, so the second record moves
    // from element 1 to element 0. The list block itself stays, even when its count reaches 0.
    TeDisposeRecord(first);
    ASSERT_EQ(TeBlockCount(mMemory.fileBackedRecords), 1);
    EXPECT_EQ(TeBlockPtr<TeMemRef>(mMemory.fileBackedRecords)[0], second);
    TeDisposeRecord(second);
    EXPECT_EQ(TeBlockCount(mMemory.fileBackedRecords), 0);
}

TEST_F(TeRecord, RecordsLikeAnotherShareItsTables)
{
    struct Case {
        const char* name;
        bool keepOwnDevice, withView, withPage, withExclusion;
        std::uint32_t flags;
    };
    // Bit 1 is set for every sharing record. Bit 2 is added when the device is shared, 4 when no
    // view is given, 8 for no page and 16 for no exclusion area.
    const Case cases[] = {
        {"viewSharesDevice", false, true, true, true, 1 | 2},
        {"viewKeepsDevice", true, true, true, true, 1},
        {"noViewSharesViewAndDevice", false, false, true, true, 1 | 4 | 2},
        {"noViewKeepsDevice", true, false, true, true, 1 | 4},
        {"noPageNoExclusion", true, true, false, false, 1 | 8 | 16},
    };
    const TeRect rect{0, 0, 10, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mPlatform.closedPorts.clear();
        // The source opens port 0, so exactly one port is left to close, and the logs show which
        // of the two records closes it.
        const TeMemRef source = NewRecord(0, 0);
        const TeMemRef shape = TeNewShape(mMemory, &rect);
        const TeMemRef like = TeNewRecordLike(source, c.keepOwnDevice, c.withView ? shape : kTeNoBlock,
                                              c.withPage ? shape : kTeNoBlock, c.withExclusion ? shape : kTeNoBlock, 0);
        ASSERT_NE(like, kTeNoBlock);
        const TeDocRecord& s = TeRecordOf(source);
        const TeDocRecord& l = TeRecordOf(like);
        EXPECT_EQ(l.sharing_flags, c.flags);
        EXPECT_EQ(l.source_record, source);
        EXPECT_EQ(l.style_records, s.style_records);
        EXPECT_EQ(l.font_records, s.font_records);
        EXPECT_EQ(l.named_styles, s.named_styles);
        EXPECT_EQ(TeBlockPtr<TeStyleRecord>(s.style_records)->use_count, 3);
        EXPECT_EQ(TeBlockPtr<TeParInfo>(s.par_records)->use_count, 3);
        // A shared area is the very same block as in the source, not an equal copy; an area passed
        // in gives the new record a block of its own.
        EXPECT_EQ(l.view_area == s.view_area, (c.flags & 4) != 0);
        EXPECT_EQ(l.page_area == s.page_area, (c.flags & 8) != 0);
        // The sharing record goes first, because it uses tables that belong to the source. Its
        // disposal must leave those tables in place and close no port, even in the cases that
        // share the device.
        TeDisposeRecord(like);
        EXPECT_TRUE(mPlatform.closedPorts.empty());
        EXPECT_EQ(TeBlockCount(TeRecordOf(source).style_records), 1);
        TeDisposeRecord(source);
        EXPECT_EQ(mPlatform.closedPorts.size(), 1u);
        TeDisposeShape(shape);
    }
}

TEST_F(TeRecord, RecordFromAnotherCopiesItsSettings)
{
    const TeRect pageRect{0, 0, 792, 612};
    const TeMemRef page = TeNewShape(mMemory, &pageRect);
    const TeMemRef source = TeNewRecord(mGlobals, 0xFFFFFFFFu, kTeNoBlock, page, kTeNoBlock, 0x1000);
    TeDocInfo info{};
    info.flags = 0x5;
    info.page_gap_v = 18;
    TeSetDocInfo(source, info, false, 0);
    TeSetScrollFlags(source, 0x100000);
    // Unlike a sharing record, this one gets blocks of its own: the page areas have equal bounds
    // but different references.
    const TeMemRef copy = TeNewRecordFrom(source);
    EXPECT_EQ(TeGetShapeBounds(TeGetPageArea(copy)), pageRect);
    EXPECT_NE(TeGetPageArea(copy), TeGetPageArea(source));
    EXPECT_EQ(TeGetAttributes(copy), TeGetAttributes(source));
    EXPECT_EQ(TeRecordOf(copy).doc_info.page_gap_v, 18);
    EXPECT_EQ(TeGetScrollFlags(copy), 0x100000u);
    TeDisposeRecord(copy);
    TeDisposeRecord(source);
    TeDisposeShape(page);
}

// The notification is called with verb 2 on disposal and verb 1 on creation; these two functions
// throw for just one of them and let the other pass.
void ThrowOnDispose(TeGlobals*, TeMemRef, std::int16_t verb)
{
    if (verb == 2)
        throw std::runtime_error("text object refused");
}

void ThrowOnCreate(TeGlobals*, TeMemRef, std::int16_t verb)
{
    if (verb == 1)
        throw std::runtime_error("text object refused");
}

TEST_F(TeRecord, ThrowingNotificationsStillReleaseEverything)
{
    const std::size_t cells = TeCellTable::LiveCount();
    // Made before the throwing function is installed, and with a port, so that disposal has a
    // device to close as well as blocks to free.
    const TeMemRef record = NewRecord(5, 0);
    mGlobals.record_notify = ThrowOnDispose;
    mPlatform.closedPorts.clear();
    // The exception reaches the caller only after everything is released, so the record is gone
    // and must not be disposed of a second time.
    EXPECT_THROW(TeDisposeRecord(record), std::runtime_error);
    EXPECT_EQ(TeCellTable::LiveCount(), cells);
    EXPECT_EQ(mPlatform.closedPorts.size(), 1u);

    mGlobals.record_notify = ThrowOnCreate;
    // A throw during creation returns no reference, so the caller has nothing to dispose of and
    // the engine must free all blocks itself.
    EXPECT_THROW(TeNewRecord(mGlobals, 0xFFFFFFFFu, kTeNoBlock, kTeNoBlock, kTeNoBlock, 0), std::runtime_error);
    EXPECT_EQ(TeCellTable::LiveCount(), cells);
    mGlobals.record_notify = nullptr;
    EXPECT_EQ(mMemory.topFrame, nullptr);
}

TEST_F(TeRecord, DeviceSettingsPinningAndScaledRectangles)
{
    const TeMemRef record = NewRecord(8, 0);
    TeSetDeviceUserValue(record, 99);
    EXPECT_EQ(TeGetDeviceUserValue(record), 99);
    TeSetDeviceOrigin(record, TePoint{10, 20});
    EXPECT_EQ(TeGetDeviceOrigin(record), (TePoint{10, 20}));
    TeRect r{10, 20, 30, 60};
    // The corner at (10, 20), which is also the device origin set above, stays in place. The
    // height doubles from 20 to 40 and the width from 40 to 80.
    TeScaleRectBy(record, r, 2, 1);
    EXPECT_EQ(r, (TeRect{10, 20, 50, 100}));

    TeDevice other{};
    TeOpenDeviceLike(record, other);
    EXPECT_EQ(other.port, 8u);
    mPlatform.closedPorts.clear();
    other.port = 9;
    // Replacing the device closes the port the record had, 8, and the record then uses port 9.
    TeSetGraphicsDevice(record, other);
    EXPECT_EQ(mPlatform.closedPorts, std::vector<std::uint32_t>{8});
    TeDevice back{};
    TeGetGraphicsDevice(record, back);
    EXPECT_EQ(back.port, 9u);
    EXPECT_EQ(TeSwapDevicePort(record, 4), 9u);

    // The size is set by hand although the text block is empty, and goes back to 0 before the
    // disposal so that the record agrees with its text again.
    TeRecordOf(record).text_size = 50;
    std::int32_t caret = 17;
    // The caret goes into the first four bytes of the first selection element, where TePinOffset
    // looks for it.
    std::memcpy(TeGetBlockData(TeRecordOf(record).selection_list, 0, false), &caret, 4);
    // -1 stands for the start of the selection, here 17. Other negative offsets become 0, and
    // those past the end become the text size.
    EXPECT_EQ(TePinOffset(record, -1), 17);
    EXPECT_EQ(TePinOffset(record, -5), 0);
    EXPECT_EQ(TePinOffset(record, 80), 50);
    EXPECT_EQ(TePinOffset(record, 20), 20);
    TeRecordOf(record).text_size = 0;
    TeDisposeRecord(record);
}

// The procedures below are plain functions without a context of their own, so they write to this
// shared list. Each entry holds the kind of call and its reason, which lets a test compare the
// exact order.
std::vector<std::string> gStyleCalls;

void NoteText(TeMemRef, void*, std::int16_t value, std::int32_t, std::int32_t, const std::uint8_t*, std::int32_t)
{
    gStyleCalls.push_back("text " + std::to_string(value));
}

void NoteText2(TeMemRef, std::int16_t value, std::int32_t, std::int32_t, const std::uint8_t*, std::int32_t)
{
    gStyleCalls.push_back("text2 " + std::to_string(value));
}

void NoteRelease(TeMemRef, TeGlobals*, std::int16_t reason, TeMemRef, TeStyleRecord*)
{
    gStyleCalls.push_back("release " + std::to_string(reason));
}

void NoteParRelease(TeMemRef, TeGlobals*, std::int16_t reason, TeMemRef, TeParInfo*)
{
    gStyleCalls.push_back("par release " + std::to_string(reason));
}

void NoteDuplicate(TeMemRef, TeMemRef, std::int16_t reason, TeMemRef, TeStyleRecord*)
{
    gStyleCalls.push_back("duplicate " + std::to_string(reason));
}

TEST_F(TeRecord, StyleProceduresHearOfCreationAndDisposal)
{
    gStyleCalls.clear();
    // A new record takes its first style from these globals, so the procedures must be in place
    // before it is created.
    TeStyleRecord& style = mGlobals.default_style;
    style.class_bits = kTeClassTextNotify;
    style.Proc(kTeStyleTextNotify) = TeProcTable::Register<TeStyleTextNotifyProc>(NoteText);
    style.Proc(kTeStyleTextNotify2) = TeProcTable::Register<TeStyleTextNotify2Proc>(NoteText2);
    style.Proc(kTeStyleRelease) = TeProcTable::Register<TeStyleReleaseProc>(NoteRelease);
    style.Proc(kTeStyleDuplicate) = TeProcTable::Register<TeStyleDuplicateProc>(NoteDuplicate);
    mGlobals.default_par.Proc(kTeParRelease) = TeProcTable::Register<TeParReleaseProc>(NoteParRelease);
    const TeMemRef record = NewRecord();
    // Creation duplicates the default style once, with reason 14, and sends no text notification.
    EXPECT_EQ(gStyleCalls, std::vector<std::string>{"duplicate 14"});

    // A record sharing the tables does not release them.
    gStyleCalls.clear();
    const TeMemRef like = TeNewRecordLike(record, true, kTeNoBlock, kTeNoBlock, kTeNoBlock, 0);
    // Drops whatever creating the sharing record reported, so that only its disposal is compared.
    gStyleCalls.clear();
    TeDisposeRecord(like);
    EXPECT_EQ(gStyleCalls, (std::vector<std::string>{"text 11", "text2 11"}));

    gStyleCalls.clear();
    TeDisposeRecord(record);
    // The order matters: the text notifications come while the style still exists, then the style
    // is released and then the paragraph entry.
    EXPECT_EQ(gStyleCalls, (std::vector<std::string>{"text 11", "text2 11", "release 11", "par release 11"}));
}

TEST_F(TeRecord, DefaultRecordsAreReplacedKeepingTheirUses)
{
    const TeMemRef record = NewRecord();
    TeStyleRecord style{};
    TeGetDefaultStyle(record, style);
    style.style_words[1] = 10 << 16;
    // The count passed in is ignored. The table keeps its own 2, because the uses belong to the
    // record and not to the caller's copy.
    style.use_count = 99;
    TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks)->flags = kTeBlockLinesValid;
    TeSetDefaultStyle(record, style, 0);
    TeStyleRecord back{};
    TeGetDefaultStyle(record, back);
    EXPECT_EQ(back.style_words[1], 10 << 16);
    EXPECT_EQ(back.use_count, 2);
    EXPECT_EQ(TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks)->flags, kTeBlockTextChanged);

    // A copy is changed rather than the entry in the table, so the new alignment can only get
    // there through the call below.
    TeParInfo par = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records);
    par.alignment = 2;
    par.use_count = 0;
    TeSetDefaultParInfo(record, par, 0);
    EXPECT_EQ(TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records)->alignment, 2);
    EXPECT_EQ(TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records)->use_count, 2);
    TeFontRecord font{};
    // The first byte holds the length, so this is a name of one character.
    font.name[0] = 1;
    font.name[1] = 'M';
    TeSetDefaultFont(record, font, 0);
    EXPECT_EQ(TeBlockPtr<TeFontRecord>(TeRecordOf(record).font_records)->name[1], 'M');
    TeDisposeRecord(record);
}

} // namespace
