// The packed encoding of stored engine values: tagged numbers as ASCII
// hexadecimal digits and byte runs, written into and read from an engine
// byte block through a cursor.
//
// Element code bytes: low nibble 0 byte run (length digits, one separator
// byte, the bytes), 1 a 16-bit field's number, 2 a 32-bit field's number,
// 3 the end of the item. 0x81/0x82 repeat the previous number once; after
// finishing, runs of three or more become 0xC1/0xC2 and a raw count byte.
//
// Reading never trusts the bytes: every element is checked against the
// bytes left, nothing is written into the input, and a byte run that does
// not fit its destination or runs past the data raises 769.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

struct TeLineRecord;
struct TeMemGlobals;
struct TePoint;
struct TeRect;

constexpr std::int16_t kTePackRun = 0;
constexpr std::int16_t kTePackShort = 1;
constexpr std::int16_t kTePackLong = 2;
constexpr std::int16_t kTePackEnd = 3;

struct TePackCursor {
    std::int16_t kind;      // kind of the previous number element
    std::int16_t repeat;    // reading: numbers the current repeat still stands for
    std::int32_t previous;  // value of the previous number element
    TeMemRef block;         // the packed bytes; locked while the cursor is in use
    std::uint8_t* next;     // where the next byte goes or comes from
    std::int32_t room;      // writing: free bytes after next; reading: bytes left
    std::int32_t position;  // offset of next in the block
    std::int32_t start;     // where the packed data begins
    std::int32_t limit;     // reading: cap on the unpacked size, 0 none
    std::int32_t unpacked;  // reading with a limit: bytes delivered so far
};

// Writers.
void TePackNumber(TePackCursor& cursor, std::int16_t kind, std::int32_t value);
// Up to four digits of value at out, skipping leading zeros while *started
// is 0; answers the digits written.
std::int32_t TePackHex(std::uint16_t value, std::uint8_t* out, std::int16_t* started);
void TePackBytes(TePackCursor& cursor, const void* bytes, std::int32_t length);
// With marked set, a run of length + 1 whose first payload byte is 0xFE.
void TePackBytesMarked(TePackCursor& cursor, const void* bytes, std::int32_t length, bool marked);
void TePackRect(TePackCursor& cursor, const TeRect& rect);
void TePackShortRect(TePackCursor& cursor, const void* four16);
void TePackPair(TePackCursor& cursor, const void* pair);
void TePackPoint(TePackCursor& cursor, const TePoint& point);
void TePackValues(TePackCursor& cursor, const void* words, std::int32_t count, std::int16_t kind);
// Offset and record index of every run entry; adds the block's bytes to
// *byteTotal when given and answers the entry count.
std::int32_t TePackRuns(TePackCursor& cursor, TeMemRef runs, std::int32_t* byteTotal);
std::int32_t TePackShapeRects(TePackCursor& cursor, TeMemRef shape);
void TePackLineRecords(TePackCursor& cursor, const TeLineRecord* lines, std::int32_t count);
void TePackBlock(TePackCursor& cursor, TeMemRef block);
// A run of no bytes, which TePackBytes never writes: it marks an empty
// block between filled ones.
void TePackEmptyRun(TePackCursor& cursor);
// Appends the end code, merges same-as-previous runs and cuts the block to
// the packed end; answers the block.
TeMemRef TePackFinish(TePackCursor& cursor);
// Packs source's content onto target's end as one item: kind 1 16-bit
// numbers, 2 32-bit numbers, 0 one byte run.
TeMemRef TePackDataBlock(TeMemRef source, TeMemRef target, std::int16_t kind);

// Readers.
void TeUnpackInit(TePackCursor& cursor, TeMemRef block, std::int32_t offset);
std::int32_t TeUnpackNumber(TePackCursor& cursor);
// Parses an optional "-" and digits from at most length bytes; answers the
// characters used and stores the value in *out when given.
std::int32_t TeParseHex(const std::uint8_t* text, std::int32_t length, std::int32_t* out);
// One digit's value, -1 for a byte that is no upper-case hexadecimal digit.
std::int32_t TeHexDigitValue(std::uint8_t byte);
// Copies the next byte run into destination (capacity bytes) and answers
// its length; 0 and nothing moved when the next element is no run.
std::int32_t TeUnpackBytes(TePackCursor& cursor, void* destination, std::int32_t capacity);
// Resizes block to the next run and copies it; a null block only skips the
// run. Answers the run length, 0 when the next element is no run.
std::int32_t TeUnpackToBlock(TePackCursor& cursor, TeMemRef block);
// A new byte block holding the next run, or none.
void TeUnpackNewBlock(TePackCursor& cursor, TeMemGlobals& memory, TeMemRef* out);
void TeUnpackRect(TePackCursor& cursor, TeRect& rect);
void TeUnpackShortRect(TePackCursor& cursor, void* four16);
void TeUnpackPair(TePackCursor& cursor, void* pair);
void TeUnpackPoint(TePackCursor& cursor, TePoint& point);
void TeUnpackValues(TePackCursor& cursor, void* words, std::int32_t count, std::int16_t kind);
void TeUnpackRuns(TePackCursor& cursor, TeMemRef runs, std::int32_t count);
void TeUnpackShapeRects(TePackCursor& cursor, TeMemRef shape);
void TeUnpackLineRecords(TePackCursor& cursor, TeLineRecord* lines, std::int32_t count);
// The unpacked size of the rest of the item; the cursor does not move.
std::int32_t TePackedRunLength(const TePackCursor& cursor);
// The next run's length and first payload byte without moving; 0 and next
// when the next element is no run.
const std::uint8_t* TePeekBytes(const TePackCursor& cursor, std::int32_t* outLength);
// The inverse of TePackDataBlock for the item at *position; answers the
// position after its end code.
std::int32_t TeUnpackDataBlock(TeMemRef packed, TeMemRef target, std::int32_t* position, std::int16_t kind);
