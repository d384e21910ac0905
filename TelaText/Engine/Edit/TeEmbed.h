// An object embedded in engine text: the embed record a style record points
// to, its kinds and flags, and the style fields that tie it to the text.
// The stored document keeps these records as items of their own.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstddef>
#include <cstdint>

constexpr std::uint16_t kTeEmbedVersion = 5;
constexpr int kTeEmbedInlineBytes = 44;
constexpr int kTeEmbedBorderBytes = 14;

struct TeEmbedRecord {
    std::uint16_t version;
    std::uint16_t pad;
    std::uint32_t kind_flags;   // kind in the low 16 bits, flags above
    std::int32_t width;
    std::int32_t min_width;     // not stored
    std::int32_t height;
    std::int32_t descent;
    std::int32_t user_word;
    std::int32_t param;
    std::int32_t empty_width;   // not stored
    std::int16_t insets[4];     // top, bottom, left, right
    TeMemRef data;
    TeMemRef next;              // the next record of a chain
    TeMemRef data_2;
    std::uint8_t inline_data[kTeEmbedInlineBytes];
    std::uint8_t border[kTeEmbedBorderBytes];
    std::uint16_t pad_2;
    std::int32_t style;         // index of the style record served to a callback (not stored)
    std::int32_t id;            // the creation identifier
    std::int32_t refcon;        // the style's callback reference value during a callback (not stored)
    std::int32_t style_index;   // found by TeNextEmbed (not stored)
    std::int32_t use_count;
};
static_assert(offsetof(TeEmbedRecord, kind_flags) == 4);
static_assert(offsetof(TeEmbedRecord, insets) == 36);
static_assert(offsetof(TeEmbedRecord, inline_data) == 56);
static_assert(sizeof(TeEmbedRecord) == 136);

constexpr std::uint32_t TeEmbedKind(const TeEmbedRecord& embed)
{
    return embed.kind_flags & 0xFFFF;
}

// Kinds the engine knows.
enum TeEmbedKindCode : std::uint32_t {
    kTeEmbedFrame = 0,
    kTeEmbedOval = 1,
    kTeEmbedRoundRect = 2,
    kTeEmbedPlatformHandle = 4,
    kTeEmbedPixelMap = 5,
    kTeEmbedPolygon = 6,
    kTeEmbedObject = 7,
    kTeEmbedPicture = 8,
    kTeEmbedMeta = 9,
    kTeEmbedDrawingItems = 10,
    kTeEmbedText = 11,
    kTeEmbedClient = 12,
    kTeEmbedCountedText = 13,
    kTeEmbedFrame14 = 14,
    kTeEmbedPictureData = 20,
    kTeEmbedText28 = 28,
    kTeEmbedText29 = 29,
    kTeEmbedBlock = 36,
};

// Flags (high half of kind_flags).
constexpr std::uint32_t kTeEmbedFullHeight = 0x00010000;
constexpr std::uint32_t kTeEmbedAddTrailingBlanks = 0x00020000;
constexpr std::uint32_t kTeEmbedCounted = 0x00040000;
constexpr std::uint32_t kTeEmbedPrivateCopy = 0x00080000;
constexpr std::uint32_t kTeEmbedTextAsObject = 0x00100000;
constexpr std::uint32_t kTeEmbedActivation = 0x02000000;
constexpr std::uint32_t kTeEmbedSelectWhole = 0x04000000;
constexpr std::uint32_t kTeEmbedLabelObj = 0x08000000;
constexpr std::uint32_t kTeEmbedShared = 0x10000000;

// Identity of a chained record in the stored form: it hangs on the record
// read before it.
constexpr std::int32_t kTeEmbedChained = -1;

// Where an object's style record keeps it (indexes into user_words).
enum TeEmbedStyleWord : int {
    kTeEmbedWordCallback = 3,
    kTeEmbedWordRefcon = 4,
    kTeEmbedWordId = 5,
    kTeEmbedWordIdentity = 6,
    kTeEmbedWordRecord = 7,
};

// Style class bits of objects.
constexpr std::uint32_t kTeClassEmbedObject = 0x00002004;
constexpr std::uint32_t kTeClassEmbedWholeText = 0x0000200A;
constexpr std::uint32_t kTeClassEmbedRelinked = 0x00200000;
constexpr std::uint32_t kTeClassEmbedRange = 0x00400000;

// The two bytes an object occupies in the text.
constexpr std::uint8_t kTeEmbedText0 = 0x5B;
constexpr std::uint8_t kTeEmbedText1 = 0x5D;

// The one callback through which the engine reaches an object's contents:
// (record, embed record, kind, verb, reference value, argument 1, argument 2).
using TeEmbedCallbackProc = std::int32_t(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb,
                                         std::int32_t refcon, std::intptr_t argument1, std::intptr_t argument2);

// The draw verb's second argument: the baseline the object sits on and its
// text offset.
struct TeEmbedDrawInfo {
    std::int32_t baseline;
    std::int32_t offset;
};

// Callback verbs.
enum TeEmbedVerb : std::int16_t {
    kTeEmbedRelinked = 0,
    kTeEmbedDraw = 1,
    kTeEmbedMeasure = 2,
    kTeEmbedMakeStyle = 3,
    kTeEmbedStringLength = 4,
    kTeEmbedPointed = 5,
    kTeEmbedClick = 8,
    kTeEmbedDrag = 9,
    kTeEmbedRelease = 10,
    kTeEmbedDoubleClick = 11,
    kTeEmbedDispose = 12,
    kTeEmbedDuplicate = 13,
    kTeEmbedWriteExtra = 14,
    kTeEmbedReadExtra = 15,
};

struct TeFontRecord;
struct TeGlobals;
struct TeLineRecord;
struct TeMemGlobals;
struct TePoint;
struct TeRect;
struct TeSelectPair;
struct TeSelectPoint;
struct TeStyleRecord;
struct TeWalker;

// Makes an embed record of a kind (flags in the high half) from its
// creation data: a TeRect for kinds 0, 1, 2 and 14, a zero-terminated text
// for 11, 28 and 29 (13: param + 1 bytes), param bytes for 12, a block
// (TeMemRef) kept for 6, 10, 20, 23 to 26, 36 and 0x400. descent is 16.16:
// negative, its negation; else a percentage of the height. On a failure
// nothing is left and the failure is raised again.
TeMemRef TeNewEmbedRef(TeMemGlobals& memory, std::uint32_t kindFlags, const void* data, std::int32_t param,
                       std::uint32_t extraFlags, std::int32_t descent, std::int32_t id, bool counted);
// Frees the object's data through the default callback (verb 12) and the
// record, and the records chained to it.
void TeDisposeEmbed(TeMemRef embed);
// The default callback.
std::int32_t TeEmbedCallback(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb,
                             std::int32_t refcon, std::intptr_t argument1, std::intptr_t argument2);
// The style of an object inserted at offset, from the style in force there
// (unless a batch is open); answers the kind.
std::uint32_t TeMakeEmbedStyle(TeMemRef record, std::int32_t offset, TeMemRef embed, std::int32_t sheet,
                               TeProcId callback, std::int32_t refcon, TeStyleRecord& style, bool onInsert);
// Inserts the object as "[]" at offset (the selection, replaced, with -1);
// an object flagged shared reuses an equal one in the text. Answers the
// insertion's result.
std::int16_t TeInsertEmbedRef(TeMemRef record, TeMemRef embed, std::int32_t offset, std::int32_t sheet,
                              TeProcId callback, std::int32_t refcon, std::int16_t drawMode);
// Inside an open append batch, "[]" in the object's style; else the object
// inserted at the selection.
std::int16_t TeAppendEmbed(TeMemRef record, TeMemRef embed, std::int32_t sheet, TeProcId callback,
                           std::int32_t refcon, std::int16_t drawMode);
// Text typed before an object, where it takes the style of the character
// after the caret, is plain text: the style without its object, when the
// character at following still belongs to that object (not when the
// object was deleted there). False, the style unchanged, otherwise.
bool TeStripEmbedStyleBefore(TeMemRef record, TeStyleRecord& style, std::int32_t following);

// An equal object already in the text (kind, id, param, sheet, inline
// data, and but for the text kinds the size): its embed record, and its
// style copied out; none when there is none.
TeMemRef TeFindSharedEmbed(TeMemRef record, TeMemRef embed, const TeStyleRecord& style, TeStyleRecord* found);
// The n-th (from 1) style run with an object in the range (none: the
// selection): its offset and style; none when there is none.
TeMemRef TeGetNthEmbed(TeMemRef record, const TeSelectPair* range, std::int32_t n, std::int32_t* offset,
                       TeStyleRecord* style);
std::int32_t TeCountEmbeds(TeMemRef record, const TeSelectPair* range);
// From the style run at offset on, the first object whose reference value
// masked equals value (mask 0: any): its record, with offset set to its
// start; none, with offset the text size, when there is none.
TeMemRef TeNextEmbed(TeMemRef record, std::int32_t& offset, std::int32_t value, std::int32_t mask);
// The same, looking only at style runs that start before limit: none, with
// offset at limit, when no such object starts there.
TeMemRef TeNextEmbedBefore(TeMemRef record, std::int32_t& offset, std::int32_t limit, std::int32_t value,
                           std::int32_t mask);
// The 1-based position of the style's object among the objects of the text
// (matched by identity); 0 when it is not in the text.
std::int32_t TeEmbedIndex(TeMemRef record, const TeStyleRecord& style);
// Makes the range (none: the selection) into one object: its bytes become
// one character in the object's style. False for an empty range.
bool TeMakeEmbedRange(TeMemRef record, const TeSelectPair* range, TeMemRef embed, std::int32_t sheet,
                      TeProcId callback, std::int32_t refcon, std::int16_t drawMode);
// The n-th object of the range: its box in view coordinates, its descent
// and its drawing origin (baseline, left); answers its offset, -1 when
// there is none.
std::int32_t TeGetEmbedInfo(TeMemRef record, std::int32_t n, const TeSelectPair* range, TeRect* box,
                            std::int16_t* descent, TePoint* origin);
// New size (from the box) and descent of the n-th object of the range;
// when either changed its lines are rebuilt and, with a draw mode, the
// text redrawn. Answers whether anything changed.
bool TeSetEmbedSize(TeMemRef record, std::int32_t n, const TeSelectPair* range, const TeRect* box,
                    const std::int32_t* descent, std::int16_t drawMode);
// The object under a view point when the point lies inside its box: its
// record, offset and style; with click the callback hears of it (verb 5).
TeMemRef TeEmbedAtPoint(TeMemRef record, const TePoint& point, std::int32_t* offset, TeStyleRecord* style,
                        bool click);
TeMemRef TeFindEmbedById(TeMemRef record, std::int32_t id);
TeMemRef TeEmbedFromIdentity(TeMemRef record, std::int32_t identity);
// The object's box on its line: the segment moved to view coordinates, on
// the baseline unless full height, shrunk by the insets.
void TeEmbedBox(TeMemRef record, TeMemRef embed, const TeRect& segment, std::int32_t lineDescent, TeRect& out);
// Ties an embed record read from a stored document to the text: a chained
// record (identity kTeEmbedChained) hangs on the record read before it,
// and is refused (false) when none was; any other goes to every style
// whose object reference is the identity and that is not relinked yet.
bool TeLinkReadEmbed(TeMemRef record, TeMemRef embed, std::int32_t identity, TeMemRef previous);
// Called as (record, embed, 1) after each object read from a document.
using TeEmbedNotifyProc = void(TeMemRef record, TeMemRef embed, std::int32_t verb);
// Draws a text object's string (its inline bytes or its data) from the
// point through the device (none: the record's) in the walker's style, at
// the string's own measured positions.
struct TeDevice;
void TeDrawEmbedText(TeMemRef record, TeDevice* device, TeWalker* walker, TeMemRef embed, const TePoint& point,
                     std::int16_t drawMode);

// The style procedures of objects.
std::int32_t TeEmbedClick(TeMemRef record, std::int16_t verb, TeSelectPoint* entry, const TePoint* point,
                          TeWalker* walker, const std::uint8_t* text, const TeLineRecord* piece,
                          std::int16_t modifiers, void* context);
