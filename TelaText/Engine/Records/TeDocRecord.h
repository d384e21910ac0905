// The engine document record: one piece of styled text with its blocks,
// tables, runs, areas, scale, device, document information and hooks; its
// creation, sharing, disposal and settings.
#pragma once

#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include <cstddef>
#include <cstdint>

struct TeFontRecord;
struct TeGlobals;
struct TeParInfo;
struct TeStyleRecord;

// Document settings, copied in and out whole; fields sit at fixed byte
// positions that the stored document and the text objects use.
struct TeDocInfo {
    std::uint32_t flags;           // 0
    std::int32_t word_4;           // 4
    std::int16_t word_8;           // 8
    std::int16_t word_10;          // 10
    std::int16_t store_word;       // 12: the text objects set it to 1
    std::uint16_t page_count;      // 14: pages last drawn
    std::int32_t extra_extent;     // 16
    std::int16_t orphan_minimum;   // 20
    std::int16_t widow_minimum;    // 22
    std::int32_t page_gap_v;       // 24
    std::int32_t page_gap_h;       // 28
    TeRect rects[3];               // 32, 48, 64
    std::int32_t line_char_limit;  // 80: 0 none
    std::int16_t words_84[3];      // 84, 86, 88
    std::uint8_t bytes_90[2];      // 90, 91
    std::int32_t words_92[3];      // 92, 96, 100
    std::int16_t words_104[4];     // 104 .. 110
    std::int32_t words_112[2];     // 112, 116
    std::uint8_t bytes_120[2];     // 120, 121
    std::int16_t word_122;         // 122
    std::int32_t words_124[2];     // 124, 128
    std::int32_t pairs_132[20];    // 132 .. 208
    TeMemRef blocks_212[6];        // 212 .. 232
    std::int32_t word_236;         // 236
    TeMemRef block_240;            // 240
    std::int32_t words_244[7];     // 244 .. 268
    std::int32_t words_272[8];     // 272 .. 300
    std::int32_t last_word;        // 304
};
static_assert(sizeof(TeDocInfo) == 308);
static_assert(offsetof(TeDocInfo, page_count) == 14);
static_assert(offsetof(TeDocInfo, orphan_minimum) == 20);
static_assert(offsetof(TeDocInfo, page_gap_v) == 24);
static_assert(offsetof(TeDocInfo, rects) == 32);
static_assert(offsetof(TeDocInfo, line_char_limit) == 80);
static_assert(offsetof(TeDocInfo, bytes_90) == 90);
static_assert(offsetof(TeDocInfo, words_92) == 92);
static_assert(offsetof(TeDocInfo, words_104) == 104);
static_assert(offsetof(TeDocInfo, bytes_120) == 120);
static_assert(offsetof(TeDocInfo, word_122) == 122);
static_assert(offsetof(TeDocInfo, pairs_132) == 132);
static_assert(offsetof(TeDocInfo, blocks_212) == 212);
static_assert(offsetof(TeDocInfo, word_236) == 236);
static_assert(offsetof(TeDocInfo, block_240) == 240);
static_assert(offsetof(TeDocInfo, words_272) == 272);
static_assert(offsetof(TeDocInfo, last_word) == 304);

// Document information flags.
constexpr std::uint32_t kTeInfoRepeatVertical = 0x1;
constexpr std::uint32_t kTeInfoRepeatHorizontal = 0x2;
constexpr std::uint32_t kTeInfoNoStretchLastPage = 0x4;
constexpr std::uint32_t kTeInfoNoExclusionMove = 0x10;
constexpr std::uint32_t kTeInfoLayoutBelowArea = 0x40;
constexpr std::uint32_t kTeInfoDrawInView = 0x10000000;
constexpr std::uint32_t kTeInfoNoClip = 0x20000000;

// Attribute word bits the record itself manages.
constexpr std::uint32_t kTeAttrNoWrap = 0x1;
constexpr std::uint32_t kTeAttrSoftBreaksInline = 0x2;
constexpr std::uint32_t kTeAttrNoLeading = 0x4;
constexpr std::uint32_t kTeAttrCaretOff = 0x8;
constexpr std::uint32_t kTeAttrFixedOrigin = 0x10;
constexpr std::uint32_t kTeAttrCounting = 0x20;
constexpr std::uint32_t kTeAttrHiddenText = 0x40;
constexpr std::uint32_t kTeAttrChanged = 0x400;
// Words are selected without their trailing blanks.
constexpr std::uint32_t kTeAttrNoSmartSelection = 0x1000;
constexpr std::uint32_t kTeAttrNoOptionalBreaks = 0x2000;
constexpr std::uint32_t kTeAttrScaledView = 0x80000;
constexpr std::uint32_t kTeAttrDrawing = 0x100000;
constexpr std::uint32_t kTeAttrDeviceCopy = 0x800000;
constexpr std::uint32_t kTeAttrFinalParagraph = 0x1000000;
constexpr std::uint32_t kTeAttrLayoutChanged = 0x2000000;
constexpr std::uint32_t kTeAttrFixedTabs = 0x10000000;
constexpr std::uint32_t kTeAttrFixedHeight = 0x40000000;
constexpr std::uint32_t kTeAttrChangedSinceAsked = 0x80000000;

// Attribute and second flag word bits read by drawing and the caret.
constexpr std::uint32_t kTeAttrShowMarks = 0x80;
constexpr std::uint32_t kTeAttrKeepClip = 0x200;
constexpr std::uint32_t kTeAttrInactive = 0x10000;
constexpr std::uint32_t kTeAttrInactive2 = 0x20000;
constexpr std::uint32_t kTeAttrCaretShown = 0x40000;
constexpr std::uint32_t kTeAttrPrintStyle = 0x200000;
constexpr std::uint32_t kTeScrollBlinkWhenInactive = 0x00010000;
constexpr std::uint32_t kTeScrollPagesAfterText = 0x00400000;
constexpr std::uint32_t kTeScrollNoCaret = 0x02000000;

// Sharing flags.
constexpr std::uint32_t kTeShareRecords = 1;
constexpr std::uint32_t kTeShareDevice = 2;
constexpr std::uint32_t kTeShareView = 4;
constexpr std::uint32_t kTeSharePage = 8;
constexpr std::uint32_t kTeShareExclusion = 16;

// Second flag word bits used here.
constexpr std::uint32_t kTeScrollApplyingSheet = 0x100;
constexpr std::uint32_t kTeScrollKeepRecords = 0x1000;
constexpr std::uint32_t kTeScrollOverflowCounting = 0x2000;
constexpr std::uint32_t kTeScrollIgnoreSecondLinks = 0x1000000;

struct TeDocRecord {
    std::uint32_t globals;        // id of the TeGlobals
    std::int32_t data_version;
    std::int32_t platform_code;
    std::int32_t ref_value;
    std::uint32_t attributes;
    std::uint32_t scroll_flags;   // the second flag word
    std::uint32_t sharing_flags;
    std::int32_t link_word;
    std::uint32_t storage_mask;
    TeMemRef source_record;
    TeMemRef own_handle;
    std::int32_t text_size;
    std::int32_t drag_units[4];
    std::int32_t tab_base;
    TePoint scroll_position;
    TePoint previous_scroll;
    TePoint pending_scroll;
    TePoint caret_point;
    TePoint caret_point_offset;
    TeRect doc_extent;
    std::int32_t layout_top;
    std::int32_t layout_bottom;
    std::int32_t stored_word;
    std::int32_t extension_anchor;
    TeScale scale;
    TeColor record_color;
    std::int32_t device_resolution;
    std::int32_t raw_scale_word;
    std::int16_t scroll_values[4];
    std::int16_t reported_scroll_values[4];
    std::uint16_t insertion_style; // 0xFFFF when none
    std::uint16_t selection_count;
    std::int16_t buffered_draw_mode;
    std::int16_t autoscroll_draw_mode;
    std::uint16_t default_style;
    std::uint16_t highlight_state; // kTeHighlightOff
    std::int32_t current_named_style;
    std::int32_t scroll_align_masks[2];
    std::int32_t last_drawn[4];
    TeDevice device;
    TeMemRef own_handle_2;
    TeMemRef selection_list;
    TeMemRef view_area;
    TeMemRef exclusion_area;
    TeMemRef page_area;
    TeMemRef highlight_shape;
    TeMemRef previous_highlight_shape;
    std::int32_t page_break_offset;
    TePoint view_home;
    TeMemRef text_blocks;
    TeMemRef text_blocks_2;
    TeMemRef style_records;
    TeMemRef par_records;
    TeMemRef font_records;
    TeMemRef link_list_a;
    TeMemRef link_list_b;
    TeMemRef style_runs;
    TeMemRef par_runs;
    TeMemRef named_styles;
    TeMemRef anchor_list;
    TeHookSet hooks;
    std::uint32_t last_blink_tick;
    std::int32_t bytes_since_balance;
    std::int32_t page_overflow_count;
    TeMemRef sub_record;
    std::int32_t change_counter;
    std::int32_t owner_id;
    TeMemRef key_buffer;
    TeMemRef range_list;
    TeMemRef entry_block_1;
    TeDocInfo doc_info;
    TeMemRef current_area_override;
    std::int32_t current_area_index;
    TeMemRef entry_block_2;
    std::int16_t system_direction;
    std::int16_t pad_2;
    std::int32_t claim_word;
    std::int32_t embed_id_counter;
    std::int32_t stored_pair[2];
    TeMemRef sub_records[8];
    TeMemRef disposable_block;
    TeMemRef append_stack;
    TeMemRef extra_values;
    TeMemRef byte_block;
    std::uint32_t backing_file;
    std::int32_t same_file_marker;
    TeProcId backing_read_proc;
    TeMemRef translation_table;
    std::uint32_t owner_object;   // id of the text object that owns the record
    // Where the shown caret was drawn (device coordinates, height 0: not
    // drawn), so that hiding it erases it there even after the selection
    // moved under it.
    TePoint caret_drawn_top;
    std::int32_t caret_drawn_height;
    // How many times the change count was set back or forth (undo, redo,
    // a caller's reset), so that a count seen twice can be told apart.
    std::int32_t change_count_resets;
    // How far the page decorations drawn on screen reach past a page's
    // area (its frame's outline and antialiased edge); 0: not at all. A
    // page's own reach into the gap after it comes on top.
    std::int32_t page_decoration_reach;
    // Pages shown as sheets: the view scrolls down to the last page's
    // bottom and the gap below it, wherever the text ends on it.
    bool scroll_to_last_page_end;
    // A page-inset hook (kTeHookNewPage) whose margins are the same for
    // every page, set by its installer: while it is the one installed, a
    // page clip asks it once for all the pages in view. 0: none.
    TeProcId uniform_margins_hook;
};

constexpr std::int32_t kTeDataVersion = 0x00020001;
constexpr std::int32_t kTePlatformCode = 0x10000001;
// Element sizes of the record's blocks.
constexpr std::int32_t kTeSelectPointBytes = 36;
constexpr std::int32_t kTeNamedStyleBytes = 68;
constexpr std::int32_t kTeAnchorBytes = 8;
// An entry of the anchor list: an exclusion rectangle tied to a text offset.
struct TeAnchorEntry {
    std::int32_t offset;
    std::int32_t rect_index;
};
static_assert(sizeof(TeAnchorEntry) == kTeAnchorBytes);

// The record data of a handle (valid while the record lives). As
// TeBlockPtr, inline and through the cell table's memory of the cell asked
// last: a text's record is asked thousands of times a key.
inline TeDocRecord& TeRecordOf(TeMemRef record)
{
    const TeCell& c = TeCellTable::GetRemembered(record);
    const auto* h = reinterpret_cast<const TeBlockHeader*>(c.data);
    if (c.shiftFrom < 0 && (h->flags & kTeBlockPurged) == 0 && h->allocated >= 0) [[likely]]
        return *reinterpret_cast<TeDocRecord*>(c.data + kTeHeaderBytes);
    return *static_cast<TeDocRecord*>(TeGetBlockData(record, 0, false));
}
TeGlobals& TeGlobalsOfRecord(TeMemRef record);

// Creation and disposal. A failing creation answers 0 and leaves nothing.
TeMemRef TeNewRecord(TeGlobals& globals, std::uint32_t port, TeMemRef view, TeMemRef page, TeMemRef exclusion,
                     std::uint32_t attributes);
TeMemRef TeNewEmptyRecord(TeGlobals& globals);
TeMemRef TeNewRecordFrom(TeMemRef record);
TeMemRef TeNewRecordLike(TeMemRef record, bool keepOwnDevice, TeMemRef view, TeMemRef page, TeMemRef exclusion,
                         std::uint32_t attributes);
void TeDisposeRecord(TeMemRef record);
void TeDisposePartialRecord(TeMemRef record);

// Settings.
TeGlobals* TeGetGlobals(TeMemRef record);
std::int32_t TeGetTextSize(TeMemRef record);
std::uint32_t TeGetAttributes(TeMemRef record);
std::uint32_t TeGetScrollFlags(TeMemRef record);
bool TeSetScrollFlags(TeMemRef record, std::uint32_t flags);
void TeGetDocInfo(TeMemRef record, TeDocInfo& out);
void TeGetHooks(TeMemRef record, TeHookSet& out);
void TeSetHooks(TeMemRef record, const TeHookSet& hooks, bool invalidate);
void TeGetGraphicsDevice(TeMemRef record, TeDevice& out);
void TeSetGraphicsDevice(TeMemRef record, const TeDevice& device);
// Closes a device of the record's own and gives it a plain copy of the
// globals' default device, not closed with the record.
void TeUseDefaultDevice(TeMemRef record);
void TeOpenDeviceLike(TeMemRef record, TeDevice& out);
std::int32_t TeGetDeviceUserValue(TeMemRef record);
void TeSetDeviceUserValue(TeMemRef record, std::int32_t value);
TePoint TeGetDeviceOrigin(TeMemRef record);
void TeSetDeviceOrigin(TeMemRef record, const TePoint& origin);
void TeGetScale(TeMemRef record, TeScale& out);
std::int32_t TeGetChangeCount(TeMemRef record);
void TeSetChangeCount(TeMemRef record, std::int32_t count);
// A stamp that only grows while the record changes: the change count can
// step back on undo, so a kept copy keys on this instead.
std::int64_t TeGetChangeStamp(TeMemRef record);
std::int32_t TeGetRefValue(TeMemRef record);
void TeSetRefValue(TeMemRef record, std::int32_t value);
bool TeClaimRecord(TeMemRef record, std::int32_t token);
std::int32_t TeGetClaim(TeMemRef record);
void TeGetDefaultStyle(TeMemRef record, TeStyleRecord& out);
// Each shape optional: given ones are copied in (set) or out (get).
void TeSetAreas(TeMemRef record, TeMemRef view, TeMemRef page, TeMemRef exclusion);
void TeGetAreas(TeMemRef record, TeMemRef view, TeMemRef page, TeMemRef exclusion);
TeMemRef TeGetViewArea(TeMemRef record);
TeMemRef TeGetPageArea(TeMemRef record);
TeMemRef TeGetExclusionArea(TeMemRef record);
void TeInsetViewRects(TeMemRef record, const TePoint& topLeft, const TePoint& bottomRight);
void TeOffsetAreas(TeMemRef record, std::int32_t h, std::int32_t v, bool page, bool view, bool exclusion);
void TeSetExtraValue(TeMemRef record, std::int32_t value, std::int32_t index);
std::int32_t TeGetExtraValue(TeMemRef record, std::int32_t index);
std::int32_t TeFindFreeExtraValue(TeMemRef record);
// The memory owner of the record's blocks, and the record's stored value.
std::int32_t TeGetOwnerTag(TeMemRef record);
std::int32_t TeGetRecordValue(TeMemRef record);
void TeSetRecordValue(TeMemRef record, std::int32_t value);
// Copies the top, left and right of the page area's bounds into the
// document extent.
void TeCachePageBounds(TeMemRef record);
// Offsets: -1 the first selection entry, other negatives 0, the rest pinned
// to the text size.
std::int32_t TePinOffset(TeMemRef record, std::int32_t offset);
// The offset of the first selection entry: the caret or the first range's
// anchor.
std::int32_t TeCaretOffset(TeMemRef record);
// Scales a rectangle by numerator/denominator about the device origin.
void TeScaleRectBy(TeMemRef record, TeRect& rect, std::int16_t numerator, std::int16_t denominator);
// The device's display scale copy follows the record's scale.
void TeSyncDrawScale(TeMemRef record);
