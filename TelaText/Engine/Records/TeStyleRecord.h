// The character style, paragraph format and font records of the engine's
// tables, with the helpers that fill, pack, compare and copy them under
// masks of the same layout.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstddef>
#include <cstdint>

constexpr int kTeStyleAttributeCount = 32;
constexpr int kTeStyleProcCount = 17;
constexpr int kTeParProcCount = 7;
constexpr int kTeMaxTabs = 32;
constexpr int kTeFontNameBytes = 64;

// Entries of the attribute row.
enum TeStyleAttribute : int {
    kTeAttrBold = 0,
    kTeAttrItalic = 1,
    kTeAttrUnderline = 2,
    kTeAttrDoubleUnderline = 7,
    kTeAttrWordUnderline = 8,
    kTeAttrDecoration = 9,
    kTeAttrHidden = 10,
    kTeAttrStrike = 11,
    kTeAttrSuperscript = 12,
    kTeAttrSubscript = 13,
    kTeAttrAllCaps = 15,
    kTeAttrLowercase = 16,
    kTeAttrSmallCaps = 17,
    kTeAttrOverline = 18,
    kTeAttrTwelfths = 20,
    kTeAttrMergeSheet = 21,
    kTeAttrTwelfthsOn = 23,
    kTeAttrBlinking = 24,
    kTeAttrCustom = 28,
    kTeAttrAdornment = 29,
};

// Style procedure slots, numbered from 1.
enum TeStyleProcSlot : int {
    kTeStyleInit = 1,
    kTeStyleInstall = 2,
    kTeStyleMeasure = 3,
    kTeStyleEmptySlot = 4,
    kTeStyleCharInfo = 5,
    kTeStyleDraw = 6,
    kTeStyleDuplicate = 7,
    kTeStyleRelease = 8,
    kTeStyleChange = 9,
    kTeStylePrepareStore = 10,
    kTeStyleTextNotify = 11,
    kTeStyleTextNotify2 = 12,
    kTeStyleContinue = 13,
    kTeStyleClick = 14,
    kTeStyleActivate = 15,
    kTeStyleConvertIn = 16,
    kTeStyleConvertOut = 17,
};

// Paragraph procedure slots, numbered from 1.
enum TeParProcSlot : int {
    kTeParLineDecoration = 1,
    kTeParTabPosition = 2,
    kTeParTabLeader = 3,
    kTeParDuplicate = 4,
    kTeParRelease = 5,
    kTeParChange = 6,
    kTeParSheetChange = 7,
};

// Reasons given to the duplicate and release procedures.
enum TeRecordReason : std::int16_t {
    kTeReasonRestored = 1,
    kTeReasonInsertion = 7,
    kTeReasonNewSheet = 8,
    kTeReasonApplied = 9,
    kTeReasonPurged = 10,
    kTeReasonDisposed = 11,
    kTeReasonDocumentDefault = 14,
};

// Class bits of a style run.
constexpr std::uint32_t kTeClassHighlightWhole = 0x00000001;
constexpr std::uint32_t kTeClassTextNotify = 0x00000200;
constexpr std::uint32_t kTeClassScriptFont = 0x00000400;
constexpr std::uint32_t kTeClassActivate = 0x00000800;
constexpr std::uint32_t kTeClassDecorations = 0x00001000;
constexpr std::uint32_t kTeClassRightToLeft = 0x00004000;
constexpr std::uint32_t kTeClassNotStored = 0x00080000;

// Pool flags: a sheet; only the high nibble survives pooling.
constexpr std::uint32_t kTePoolSheet = 0x2;
constexpr std::uint32_t kTePoolKeptFlags = 0xF000;

struct TeStyleRecord {
    std::int16_t font_index; // -1: none, read as 0
    std::int16_t attributes[kTeStyleAttributeCount];
    std::int16_t char_size;  // bytes per character minus one
    std::int16_t attribute_extra;
    std::int16_t ascent;
    std::int16_t descent;
    std::int16_t leading;
    std::int16_t shift_mode; // 1: super/subscript amounts are percentages
    std::int16_t aux_words[4];
    TeColor foreground;
    TeColor background;
    std::uint16_t pad;       // keeps the 32-bit part aligned; always compared
    std::uint32_t class_bits;
    std::int32_t style_sheet_id;
    std::int32_t named_style;
    std::int32_t small_caps_style; // companion index; -1 on a companion itself
    std::uint32_t attribute_mask;
    std::int32_t work_word;
    std::int32_t style_words[12]; // [1] point size 16.16, [3] extra spacing, [4] [5] extra height, [8] platform font id
    std::int32_t style_word_2;
    std::int32_t user_words[8];   // [3]..[7] embedded objects
    std::int32_t user_word_2;
    TeProcId procedures[kTeStyleProcCount];
    std::uint32_t pool_flags;
    std::int32_t use_count;

    TeProcId& Proc(int slot) { return procedures[slot - 1]; }
    TeProcId Proc(int slot) const { return procedures[slot - 1]; }
};

struct TeTabStop {
    std::int32_t kind; // low 12 bits the tab kind, above them range flags; 0 none
    std::int32_t leader;
    std::int32_t position;
    std::int32_t reference;
};

struct TeParInfo {
    std::int16_t alignment; // 0 left, 1 centre, 2 right, 3 full
    std::int16_t direction;
    std::uint16_t par_flags;
    std::int16_t par_words[3];
    std::int16_t par_word_2;
    std::uint16_t tab_count;
    TeTabStop tabs[kTeMaxTabs];
    std::int32_t par_style_sheet_id;
    std::int32_t named_par_style;
    std::int32_t default_tab;
    std::int32_t left_indent;
    std::int32_t right_indent;
    std::int32_t first_indent;
    std::int32_t spacing; // 16.16 factor of the line height
    std::int32_t leading;
    std::int32_t par_words_2[2];
    std::int32_t space_before;
    std::int32_t par_words_3[7];
    std::int32_t par_word_3;
    std::int32_t user_words[8];
    std::int32_t par_word_4;
    TeProcId procedures[kTeParProcCount];
    std::uint32_t pool_flags;
    std::int32_t use_count;

    TeProcId& Proc(int slot) { return procedures[slot - 1]; }
    TeProcId Proc(int slot) const { return procedures[slot - 1]; }
};

constexpr std::uint16_t kTeFontNameCString = 0x0001;
constexpr std::uint16_t kTeFontAlternateCString = 0x0040;
constexpr std::uint16_t kTeFontSubstituted = 0x0020;
constexpr std::uint16_t kTeFontNotStored = 0x0080;

struct TeFontRecord {
    std::uint8_t name[kTeFontNameBytes];
    std::uint8_t alternate_name[kTeFontNameBytes];
    std::uint16_t font_flags;
    std::int16_t font_words[3];
    std::int16_t script_code;
    std::int16_t font_word_4;
    std::int32_t platform_id;
    std::int32_t font_id;
    std::int32_t machine_words[8];
    std::int32_t font_word_5;
};

// Comparable bytes of each record (everything before pool_flags); these are
// also the kinds that name the record type in pool calls.
constexpr std::int32_t kTeStyleKind = 284;
constexpr std::int32_t kTeParKind = 668;
constexpr std::int32_t kTeFontKind = 184;
// Where the 32-bit words of each record begin.
constexpr std::int32_t kTeStyleWideStart = 104;
constexpr std::int32_t kTeParWideStart = 16;
constexpr std::int32_t kTeFontWideStart = 140;

static_assert(sizeof(TeStyleRecord) == 292);
static_assert(offsetof(TeStyleRecord, attributes) == 2);
static_assert(offsetof(TeStyleRecord, foreground) == 86);
static_assert(offsetof(TeStyleRecord, background) == 94);
static_assert(offsetof(TeStyleRecord, class_bits) == kTeStyleWideStart);
static_assert(offsetof(TeStyleRecord, style_words) == 128);
static_assert(offsetof(TeStyleRecord, procedures) == 216);
static_assert(offsetof(TeStyleRecord, pool_flags) == kTeStyleKind);
static_assert(sizeof(TeTabStop) == 16);
static_assert(sizeof(TeParInfo) == 676);
static_assert(offsetof(TeParInfo, tabs) == kTeParWideStart);
static_assert(offsetof(TeParInfo, par_style_sheet_id) == 528);
static_assert(offsetof(TeParInfo, procedures) == 640);
static_assert(offsetof(TeParInfo, pool_flags) == kTeParKind);
static_assert(sizeof(TeFontRecord) == kTeFontKind);
static_assert(offsetof(TeFontRecord, font_flags) == 128);
static_assert(offsetof(TeFontRecord, platform_id) == kTeFontWideStart);

// Fill a record or a mask with one byte (0 clears, 0xFF makes a full mask).
void TeFillStyle(TeStyleRecord& style, std::uint8_t byte);
void TeClearParInfo(TeParInfo& par, std::uint8_t byte);
// A record and its mask, both cleared: a change that sets only what the
// caller then fills in.
inline void TeClearWithMask(TeStyleRecord& style, TeStyleRecord& mask)
{
    TeFillStyle(style, 0);
    TeFillStyle(mask, 0);
}
inline void TeClearWithMask(TeParInfo& par, TeParInfo& mask)
{
    TeClearParInfo(par, 0);
    TeClearParInfo(mask, 0);
}
void TeFillFont(TeFontRecord& font, std::uint8_t byte);

// Packs the attribute row: bit i is set when attribute i is non-zero.
std::uint32_t TeMaskFromFlags(const TeStyleRecord& style);
// Unpacks: attribute i becomes -1 when bit i is set, else 0.
void TeFlagsFromMask(std::uint32_t mask, TeStyleRecord& style);

// True when the first byteCount / 2 16-bit words are equal.
bool TeCompareWords(const void* a, const void* b, std::int32_t byteCount);

// Font names: each is a counted string, length-prefixed or zero-terminated
// as the record's flag says. which: 0 the name, 1 the alternate name.
std::int32_t TeFontNameLength(const TeFontRecord& font, int which);
const std::uint8_t* TeFontNameChars(const TeFontRecord& font, int which);
bool TeSameFontName(const TeFontRecord& a, const TeFontRecord& b, int which);
bool TeFontNamesEmpty(const TeFontRecord& font);
// Two font records are equal when both names are.
bool TeEqualFonts(const TeFontRecord& a, const TeFontRecord& b);

// Copies the 16-bit words whose mask word is non-zero; true when a copied
// word changed.
bool TeCopyMasked(void* destination, const void* source, const void* mask, std::int32_t byteLength);
// Mode 0: clears the mask entries of fields where a and b differ; mode 1:
// sets them to all ones where they agree. kind: kTeStyleKind, kTeParKind,
// kTeFontKind, or -n for the first n / 4 32-bit words.
void TeCompareRecords(const void* a, const void* b, void* mask, std::int32_t kind, int mode);
// With other: every selected 16-bit word (all without a selection mask),
// after AND with the value mask, equals other's. Without: any selected word
// is non-zero.
bool TeMaskedEqual(const void* record, const void* other, const void* selectionMask, const void* valueMask,
                   std::int32_t byteLength);
