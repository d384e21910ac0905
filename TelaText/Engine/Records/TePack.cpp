// The packed encoding's writers and readers.
#include "TelaText/Engine/Records/TePack.h"

#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Turns numbers and byte runs into a compact stream in an engine byte block and reads them back,
// both through one cursor that TeUnpackInit sets up and locks. Every writer reserves room, writes
// at the refreshed pointer and advances; TePackFinish then closes the item and shrinks it in
// place. Elements carry a kind but no field name, so a reader must ask for them in the order they
// were written. Both sides remember the previous number in the cursor, since a repeated value is
// stored as a bare code. Counts of runs, rectangles and lines are not in the stream and must come
// from the caller.
constexpr std::uint8_t kSameAsPrevious = 0x80;
// Set only together with kSameAsPrevious, by TePackFinish; a raw count byte follows the code.
constexpr std::uint8_t kRepeat = 0x40;
// Lies below the digit range 0x30 to 0x46, so TeParseHex stops at it and the run's length ends
// cleanly.
constexpr std::uint8_t kSeparator = 44;
constexpr std::uint8_t kMinus = 45;
// Counted in the run's length, so a reader sees it as the first payload byte.
constexpr std::uint8_t kWideMark = 0xFE;
// Keeps the count within one byte. A longer stretch is split: 300 equal codes become counts of
// 127, 127 and 46.
constexpr std::int32_t kMaxRepeat = 127;

// The block's data moves when it grows, so next is always derived from the
// position.
std::uint8_t* Here(TePackCursor& cursor)
{
    cursor.next = TeBlockPtr<std::uint8_t>(cursor.block) + cursor.position;
    return cursor.next;
}

// Keeps position + room equal to the block's count, for writing and reading alike. It checks
// nothing, so the bytes must already be reserved or known to be there.
void Advance(TePackCursor& cursor, std::int32_t bytes)
{
    cursor.position += bytes;
    cursor.room -= bytes;
    cursor.next = TeBlockPtr<std::uint8_t>(cursor.block) + cursor.position;
}

// Writing: makes sure at least needed bytes are free, growing by grow.
void Reserve(TePackCursor& cursor, std::int32_t needed, std::int32_t grow)
{
    if (cursor.room >= needed)
        return;
    // The growth is at least needed, so one step is enough even when room is 0. Most callers ask
    // for some 300 bytes extra so that a series of small numbers does not resize the block each
    // time.
    TeSetBlockCount(cursor.block, TeBlockCount(cursor.block) + grow);
    cursor.room += grow;
    Here(cursor);
}

// Does not return, so callers go straight on after the check. Those that hold a lock or a new
// block catch, release it and rethrow.
[[noreturn]] void Corrupt(const TePackCursor& cursor)
{
    TeRaise(TeGlobalsOf(cursor.block), kTeNotADocument, cursor.block);
}

// At most eight digits, high half first. Both halves share started, so zeros inside the number
// survive: 0x12003 gives "1" and then "2003". A magnitude of 0 writes nothing; TePackNumber adds
// its own "0" for that reason.
std::int32_t WriteDigits(std::uint32_t magnitude, std::uint8_t* out)
{
    std::int16_t started = 0;
    std::int32_t n = TePackHex(static_cast<std::uint16_t>(magnitude >> 16), out, &started);
    n += TePackHex(static_cast<std::uint16_t>(magnitude & 0xFFFF), out + n, &started);
    return n;
}

// The byte run at the cursor: false when the next element is none. A run
// whose length is signed, or that runs past the data, is corrupt.
bool RunAt(TePackCursor& cursor, std::int32_t& header, std::int32_t& length)
{
    // While a repeat is pending the next element is still a number, whatever byte the cursor
    // stands on.
    if (cursor.room <= 0 || cursor.repeat > 0)
        return false;
    const std::uint8_t* p = Here(cursor);
    if ((p[0] & 0x0F) != kTePackRun || (p[0] & kSameAsPrevious) != 0)
        return false;
    // The writer gives a run no flag bits and a separator after its length:
    // other bytes would be read as a run of what is no run.
    if (p[0] != kTePackRun || (cursor.room > 1 && p[1] == kMinus))
        Corrupt(cursor);
    std::int32_t value = 0;
    const std::int32_t digits = TeParseHex(p + 1, cursor.room - 1, &value);
    // The code byte, the digits and the separator. For the bytes 00 '1' '2' ',' the length is 18
    // and the header 4.
    header = 1 + digits + 1;
    // The order matters: header is held against room before p[header - 1] is read, and the payload
    // test subtracts from room because header + value could overflow. Eight digits with the top
    // bit set give a negative value and are refused too.
    if (value < 0 || header > cursor.room || value > cursor.room - header || p[header - 1] != kSeparator)
        Corrupt(cursor);
    length = value;
    return true;
}

std::int32_t WidthOf(std::int16_t kind)
{
    return kind == kTePackShort ? 2 : 4;
}

} // namespace

// Works from the highest digit down. The flag is the caller's, so a second call for the lower half
// of a number knows whether its leading zeros count.
std::int32_t TePackHex(std::uint16_t value, std::uint8_t* out, std::int16_t* started)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::int32_t n = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const unsigned digit = (value >> shift) & 0xF;
        if (*started == 0 && digit == 0)
            continue;
        *started = 1;
        out[n++] = static_cast<std::uint8_t>(kDigits[digit]);
    }
    return n;
}

void TePackNumber(TePackCursor& cursor, std::int16_t kind, std::int32_t value)
{
    // The longest number takes ten bytes: the code, a minus and eight digits.
    Reserve(cursor, 10, 300);
    std::uint8_t* p = Here(cursor);
    std::int32_t n = 0;
    // A fresh cursor has previous 0 as well, so kind must show that a number came before;
    // otherwise a first 0 would be stored as a repeat of nothing. The kinds need not match, as the
    // code carries the new one: a 32-bit 5 followed by a 16-bit 5 is stored as 0x81.
    if (cursor.kind != 0 && value == cursor.previous) {
        p[n++] = static_cast<std::uint8_t>(kind | kSameAsPrevious);
    } else {
        p[n++] = static_cast<std::uint8_t>(kind);
        std::uint32_t magnitude = static_cast<std::uint32_t>(value);
        if (value < 0) {
            p[n++] = kMinus;
            // Negated as unsigned, so the smallest 32-bit value becomes 0x80000000 without
            // overflow. -26 is written as "-1A".
            magnitude = 0u - magnitude;
        }
        // WriteDigits gives no digit for 0, and the reader refuses a number without digits when
        // more bytes follow.
        if (magnitude == 0)
            p[n++] = '0';
        else
            n += WriteDigits(magnitude, p + n);
    }
    Advance(cursor, n);
    cursor.previous = value;
    cursor.kind = kind;
}

void TePackBytesMarked(TePackCursor& cursor, const void* bytes, std::int32_t length, bool marked)
{
    // An empty unmarked run leaves no trace in the stream. Where the reader has to see the gap,
    // TePackEmptyRun is needed instead.
    if (length <= 0 && !marked)
        return;
    const std::int32_t mark = marked ? 1 : 0;
    // Room for the code, up to eight digits, the separator and one spare byte, besides the payload
    // and the mark. Growing can move the cursor's block, so bytes must not point into that block.
    Reserve(cursor, length + 11 + mark, length + 311 + mark);
    std::uint8_t* p = Here(cursor);
    std::int32_t n = 0;
    p[n++] = static_cast<std::uint8_t>(kTePackRun);
    // The mark counts as payload: three marked bytes are stored with length 4, then 0xFE, then the
    // three.
    n += WriteDigits(static_cast<std::uint32_t>(length + mark), p + n);
    p[n++] = kSeparator;
    if (marked)
        p[n++] = kWideMark;
    if (length > 0)
        std::memcpy(p + n, bytes, static_cast<std::size_t>(length));
    Advance(cursor, n + std::max(0, length));
}

void TePackBytes(TePackCursor& cursor, const void* bytes, std::int32_t length)
{
    TePackBytesMarked(cursor, bytes, length, false);
}

// Four 32-bit numbers in the order top, left, bottom, right, which TeUnpackRect relies on.
void TePackRect(TePackCursor& cursor, const TeRect& rect)
{
    for (std::int32_t v : {rect.top, rect.left, rect.bottom, rect.right})
        TePackNumber(cursor, kTePackLong, v);
}

void TePackShortRect(TePackCursor& cursor, const void* four16)
{
    TePackValues(cursor, four16, 4, kTePackShort);
}

void TePackPair(TePackCursor& cursor, const void* pair)
{
    TePackValues(cursor, pair, 2, kTePackLong);
}

// Reads the point as two adjacent 32-bit values in memory, so the layout of TePoint is part of the
// stored format.
void TePackPoint(TePackCursor& cursor, const TePoint& point)
{
    TePackPair(cursor, &point);
}

// Copies each value out with memcpy, so words needs no alignment. Every kind other than
// kTePackShort is stepped through four bytes at a time.
void TePackValues(TePackCursor& cursor, const void* words, std::int32_t count, std::int16_t kind)
{
    const auto* bytes = static_cast<const std::uint8_t*>(words);
    for (std::int32_t i = 0; i < count; ++i) {
        if (kind == kTePackShort) {
            std::int16_t v;
            std::memcpy(&v, bytes + 2 * i, 2);
            TePackNumber(cursor, kind, v);
        } else {
            std::int32_t v;
            std::memcpy(&v, bytes + 4 * i, 4);
            TePackNumber(cursor, kind, v);
        }
    }
}

// Packs every entry of the block, the last one included, but not the run flags, which TeUnpackRuns
// leaves at 0. The answered count has to be kept by the caller for reading back.
std::int32_t TePackRuns(TePackCursor& cursor, TeMemRef runs, std::int32_t* byteTotal)
{
    const std::int32_t count = TeBlockCount(runs);
    for (std::int32_t i = 0; i < count; ++i) {
        const TeRunEntry entry = *TeBlockPtr<TeRunEntry>(runs, i);
        TePackNumber(cursor, kTePackLong, entry.start);
        TePackNumber(cursor, kTePackShort, entry.index);
    }
    // Adds the size in memory, not the number of packed bytes.
    if (byteTotal != nullptr)
        *byteTotal += TeBlockByteSize(runs);
    return count;
}

// The count is not stored; TeUnpackShapeRects expects a shape already set to it.
std::int32_t TePackShapeRects(TePackCursor& cursor, TeMemRef shape)
{
    const std::int32_t count = TeBlockCount(shape);
    for (std::int32_t i = 0; i < count; ++i)
        TePackRect(cursor, *TeBlockPtr<TeRect>(shape, i));
    return count;
}

void TePackLineRecords(TePackCursor& cursor, const TeLineRecord* lines, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        const TeLineRecord line = lines[i];
        TePackNumber(cursor, kTePackShort, line.offset);
        TePackNumber(cursor, kTePackShort, line.extra);
        TePackNumber(cursor, kTePackShort, line.descent);
        TePackNumber(cursor, kTePackShort, line.flags);
        // The kind does not limit the digits, so an index above 65535 is still stored in full. It
        // only makes the field count as two bytes when unpacked sizes are added up.
        TePackNumber(cursor, kTePackShort, static_cast<std::int32_t>(line.area_index));
        TePackRect(cursor, line.bounds);
    }
}

// Neither a null block nor an empty one writes anything, so the stream alone does not tell them
// apart.
void TePackBlock(TePackCursor& cursor, TeMemRef block)
{
    if (block == kTeNoBlock)
        return;
    const std::int32_t bytes = TeBlockByteSize(block);
    if (bytes > 0)
        TePackBytes(cursor, TeBlockPtr<std::uint8_t>(block), bytes);
}

void TePackEmptyRun(TePackCursor& cursor)
{
    Reserve(cursor, 3, 300);
    std::uint8_t* p = Here(cursor);
    p[0] = static_cast<std::uint8_t>(kTePackRun);
    p[1] = '0';
    p[2] = kSeparator;
    Advance(cursor, 3);
}

// Call it once per item, after the last element: a second pass would take the count bytes of
// merged codes for codes. The block stays locked.
TeMemRef TePackFinish(TePackCursor& cursor)
{
    Reserve(cursor, 1, 1);
    *Here(cursor) = static_cast<std::uint8_t>(kTePackEnd);
    Advance(cursor, 1);

    std::uint8_t* data = TeBlockPtr<std::uint8_t>(cursor.block);
    const std::int32_t end = cursor.position;
    // Starts at this item's first byte, so items packed earlier into the same block are left
    // alone. No element grows in the pass, so write never overtakes read and the shrinking can be
    // done in place.
    std::int32_t read = cursor.start;
    std::int32_t write = cursor.start;
    while (read < end) {
        const std::uint8_t code = data[read];
        if ((code & kSameAsPrevious) != 0) {
            std::int32_t run = 1;
            // Only identical codes join: 0x81 next to 0x82 starts a new stretch, since the repeat
            // has a single kind.
            while (read + run < end && data[read + run] == code && run < kMaxRepeat)
                ++run;
            // The merged form takes two bytes, so a pair would gain nothing and is copied as it
            // is. The numbers 7 7 7 7 go from 01 '7' 81 81 81 to 01 '7' C1 03.
            if (run >= 3) {
                data[write++] = static_cast<std::uint8_t>(code | kRepeat);
                data[write++] = static_cast<std::uint8_t>(run);
            } else {
                std::memmove(data + write, data + read, static_cast<std::size_t>(run));
                write += run;
            }
            read += run;
            continue;
        }
        std::int32_t length = 1;
        switch (code & 0x0F) {
        case kTePackEnd:
            data[write++] = code;
            read = end;
            continue;
        case kTePackRun: {
            std::int32_t runLength = 0;
            const std::int32_t digits = TeParseHex(data + read + 1, end - read - 1, &runLength);
            // The payload is stepped over whole, so bytes in it that look like codes are not
            // merged.
            length = 1 + digits + 1 + runLength;
            break;
        }
        default:
            length = 1 + TeParseHex(data + read + 1, end - read - 1, nullptr);
            break;
        }
        std::memmove(data + write, data + read, static_cast<std::size_t>(length));
        write += length;
        read += length;
    }
    // Drops both the bytes saved by merging and the slack left by Reserve.
    TeSetBlockCount(cursor.block, write);
    cursor.position = write;
    cursor.room = 0;
    Here(cursor);
    return cursor.block;
}

// The target must be another block than the source, whose data pointer is held while the target
// grows. An empty source still yields an item, made of the end code alone.
TeMemRef TePackDataBlock(TeMemRef source, TeMemRef target, std::int16_t kind)
{
    TePackCursor cursor;
    // Starting at the target's end leaves room at 0, so the first write grows the block.
    TeUnpackInit(cursor, target, TeBlockCount(target));
    const std::int32_t bytes = TeBlockByteSize(source);
    const std::uint8_t* data = TeBlockPtr<std::uint8_t>(source);
    // Bytes that do not fill a whole number are dropped: 7 bytes as 16-bit values give 3 numbers.
    if (kind == kTePackShort || kind == kTePackLong)
        TePackValues(cursor, data, bytes / WidthOf(kind), kind);
    else
        TePackBytes(cursor, data, bytes);
    TePackFinish(cursor);
    TeUnlockBlock(target);
    return target;
}

// Serves writing as well as reading. Clearing the cursor also clears the previous number, so each
// item starts without one, and the limit. The lock taken here is the caller's to release.
void TeUnpackInit(TePackCursor& cursor, TeMemRef block, std::int32_t offset)
{
    cursor = TePackCursor{};
    TeLockBlock(block);
    cursor.block = block;
    cursor.start = offset;
    cursor.position = offset;
    cursor.room = TeBlockCount(block) - offset;
    Here(cursor);
}

std::int32_t TeParseHex(const std::uint8_t* text, std::int32_t length, std::int32_t* out)
{
    std::int32_t i = 0;
    bool negative = false;
    if (length > 0 && text[0] == kMinus) {
        negative = true;
        i = 1;
    }
    std::uint32_t value = 0;
    // Numbers need no terminator: element codes and the separator all lie outside 0x30 to 0x46 and
    // end the loop. "1A" runs 1, then 1 * 16 + 10 = 26.
    for (; i < length && text[i] >= 0x30 && text[i] <= 0x46; ++i)
        value = value * 16 + static_cast<std::uint32_t>(text[i] <= 0x39 ? text[i] - 0x30 : text[i] - 0x37);
    // Unsigned arithmetic lets "-80000000" come out as the smallest 32-bit value without overflow.
    if (out != nullptr)
        *out = static_cast<std::int32_t>(negative ? 0u - value : value);
    return i;
}

std::int32_t TeHexDigitValue(std::uint8_t byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

std::int32_t TeUnpackNumber(TePackCursor& cursor)
{
    // A pending repeat is served before any byte is looked at; the cursor moved past its code and
    // count when the repeat was read.
    if (cursor.repeat > 0) {
        --cursor.repeat;
        if (cursor.limit != 0)
            cursor.unpacked += WidthOf(cursor.kind);
        return cursor.previous;
    }
    // At the end of the data or the limit the answer is 0 and the cursor stays unchanged, so
    // callers cannot tell this from a stored 0.
    if (cursor.room <= 0 || (cursor.limit != 0 && cursor.unpacked >= cursor.limit))
        return 0;
    const std::uint8_t* p = Here(cursor);
    const std::uint8_t code = p[0];
    const auto kind = static_cast<std::int16_t>(code & 0x0F);
    // A digit, a letter or a separator where a code goes: the element
    // before it was cut short or damaged, and what follows is no field.
    if ((code & kSameAsPrevious) == 0 && (code & 0x70) != 0)
        Corrupt(cursor);
    std::int32_t value = 0;
    std::int32_t used = 0;
    // At a byte run or the end code the answer is 0 and nothing is consumed, though kind and
    // previous are still overwritten below.
    if (kind == kTePackShort || kind == kTePackLong) {
        // Only the same-as-previous bit, and the repeat bit with it, go
        // with a number's kind.
        const std::uint8_t flags = code & 0xF0;
        if (flags != 0 && flags != kSameAsPrevious && flags != (kSameAsPrevious | kRepeat))
            Corrupt(cursor);
        if (cursor.limit != 0)
            cursor.unpacked += WidthOf(kind);
        if ((code & kSameAsPrevious) != 0) {
            value = cursor.previous;
            used = 1;
            if ((code & kRepeat) != 0 && cursor.room >= 2) {
                // This call delivers the first of the repeats itself: C1 03 answers previous now
                // and leaves 2 for later calls. A count of 0 acts like 1.
                cursor.repeat = static_cast<std::int16_t>(std::max(0, p[1] - 1));
                used = 2;
            }
        } else {
            const std::int32_t chars = TeParseHex(p + 1, cursor.room - 1, &value);
            // The writer gives every number a digit; a number without one
            // that other bytes follow would shift every later field onto its
            // neighbour's bytes. Cut short at the end, it reads as 0.
            const bool digits = chars > (chars > 0 && p[1] == kMinus ? 1 : 0);
            if (!digits && 1 + chars < cursor.room)
                Corrupt(cursor);
            used = 1 + chars;
        }
    }
    cursor.kind = kind;
    cursor.previous = value;
    Advance(cursor, used);
    return value;
}

std::int32_t TeUnpackBytes(TePackCursor& cursor, void* destination, std::int32_t capacity)
{
    std::int32_t header = 0;
    std::int32_t length = 0;
    if (!RunAt(cursor, header, length))
        return 0;
    // Checked before the copy, so the destination is untouched when this raises.
    if (length > capacity)
        Corrupt(cursor);
    if (length > 0)
        std::memcpy(destination, Here(cursor) + header, static_cast<std::size_t>(length));
    Advance(cursor, header + length);
    return length;
}

std::int32_t TeUnpackToBlock(TePackCursor& cursor, TeMemRef block)
{
    std::int32_t header = 0;
    std::int32_t length = 0;
    if (!RunAt(cursor, header, length))
        return 0;
    if (block != kTeNoBlock) {
        const std::int32_t size = TeBlockElementSize(block);
        // Rounded up to whole elements: a run of 10 bytes in a block of 4-byte elements gives 3
        // elements, and the last 2 bytes are zeroed below.
        const std::int32_t count = size > 1 ? (length + size - 1) / size : length;
        TeSetBlockCount(block, count);
        auto* target = TeBlockPtr<std::uint8_t>(block);
        if (count * size > length)
            std::memset(target + length, 0, static_cast<std::size_t>(count * size - length));
        if (length > 0)
            std::memcpy(target, Here(cursor) + header, static_cast<std::size_t>(length));
    }
    if (cursor.limit != 0)
        cursor.unpacked += length;
    Advance(cursor, header + length);
    return length;
}

// Peeks first because the block is created at its final size. Until the copy succeeds the block
// belongs to this function, which disposes of it on failure and leaves the caller with none.
void TeUnpackNewBlock(TePackCursor& cursor, TeMemGlobals& memory, TeMemRef* out)
{
    *out = kTeNoBlock;
    std::int32_t length = 0;
    TePeekBytes(cursor, &length);
    if (length <= 0) {
        // An empty run stands for an empty block between filled ones.
        TeUnpackToBlock(cursor, kTeNoBlock);
        return;
    }
    const TeMemRef block = TeNewBlock(memory, 1, length, 0, false);
    try {
        TeUnpackToBlock(cursor, block);
    } catch (...) {
        TeDisposeBlock(block);
        throw;
    }
    *out = block;
}

void TeUnpackRect(TePackCursor& cursor, TeRect& rect)
{
    rect.top = TeUnpackNumber(cursor);
    rect.left = TeUnpackNumber(cursor);
    rect.bottom = TeUnpackNumber(cursor);
    rect.right = TeUnpackNumber(cursor);
}

void TeUnpackShortRect(TePackCursor& cursor, void* four16)
{
    TeUnpackValues(cursor, four16, 4, kTePackShort);
}

void TeUnpackPair(TePackCursor& cursor, void* pair)
{
    TeUnpackValues(cursor, pair, 2, kTePackLong);
}

void TeUnpackPoint(TePackCursor& cursor, TePoint& point)
{
    TeUnpackPair(cursor, &point);
}

// With kTePackShort the value is cut to its low 16 bits, so a stored 40000 lands as the bit
// pattern of -25536. When the data ends early the remaining words become 0.
void TeUnpackValues(TePackCursor& cursor, void* words, std::int32_t count, std::int16_t kind)
{
    auto* bytes = static_cast<std::uint8_t*>(words);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t value = TeUnpackNumber(cursor);
        if (kind == kTePackShort) {
            const auto v = static_cast<std::int16_t>(value);
            std::memcpy(bytes + 2 * i, &v, 2);
        } else {
            std::memcpy(bytes + 4 * i, &value, 4);
        }
    }
}

// The count must be the one TePackRuns answered. The target is resized first and its pointer
// fetched anew for every entry.
void TeUnpackRuns(TePackCursor& cursor, TeMemRef runs, std::int32_t count)
{
    TeSetBlockCount(runs, count);
    for (std::int32_t i = 0; i < count; ++i) {
        TeRunEntry entry{};
        entry.start = TeUnpackNumber(cursor);
        entry.index = static_cast<std::uint16_t>(TeUnpackNumber(cursor));
        *TeBlockPtr<TeRunEntry>(runs, i) = entry;
    }
}

void TeUnpackShapeRects(TePackCursor& cursor, TeMemRef shape)
{
    const std::int32_t count = TeBlockCount(shape);
    for (std::int32_t i = 0; i < count; ++i) {
        TeRect rect{};
        TeUnpackRect(cursor, rect);
        *TeBlockPtr<TeRect>(shape, i) = rect;
    }
}

// Mirrors the field order of TePackLineRecords; a change in one needs the same change in the
// other.
void TeUnpackLineRecords(TePackCursor& cursor, TeLineRecord* lines, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        TeLineRecord& line = lines[i];
        line.offset = static_cast<std::uint16_t>(TeUnpackNumber(cursor));
        line.extra = static_cast<std::uint16_t>(TeUnpackNumber(cursor));
        line.descent = static_cast<std::uint16_t>(TeUnpackNumber(cursor));
        line.flags = static_cast<std::uint16_t>(TeUnpackNumber(cursor));
        line.area_index = static_cast<std::uint32_t>(TeUnpackNumber(cursor));
        TeUnpackRect(cursor, line.bounds);
    }
}

std::int32_t TePackedRunLength(const TePackCursor& cursor)
{
    TePackCursor copy = cursor;
    // The whole rest of the item is measured, so the caller's cap must not stop the walk on the
    // copy.
    copy.limit = 0;
    // A two-byte repeat can stand for hundreds of bytes, so the sum may pass 32 bits; it is capped
    // on return. For 01 '7' C1 03 03 it is 2 + 3 * 2 = 8.
    std::int64_t sum = 0;
    for (;;) {
        std::int16_t kind = copy.kind;
        if (copy.repeat <= 0) {
            if (copy.room <= 0)
                break;
            kind = static_cast<std::int16_t>(*Here(copy) & 0x0F);
        }
        const std::int32_t position = copy.position;
        const std::int16_t repeat = copy.repeat;
        if (kind == kTePackShort || kind == kTePackLong) {
            sum += WidthOf(kind);
            TeUnpackNumber(copy);
        } else if (kind == kTePackRun) {
            sum += TeUnpackToBlock(copy, kTeNoBlock);
        } else {
            break;
        }
        // A byte that is no element (a run code with the repeat bits) ends
        // the item as the end code would.
        if (copy.position == position && copy.repeat == repeat)
            break;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// The pointer leads into the packed block itself and lasts only while that block's data stays in
// place. A damaged run raises here just as it does when read.
const std::uint8_t* TePeekBytes(const TePackCursor& cursor, std::int32_t* outLength)
{
    TePackCursor copy = cursor;
    std::int32_t header = 0;
    std::int32_t length = 0;
    *outLength = 0;
    if (!RunAt(copy, header, length))
        return copy.room > 0 ? Here(copy) : cursor.next;
    *outLength = length;
    return Here(copy) + header;
}

std::int32_t TeUnpackDataBlock(TeMemRef packed, TeMemRef target, std::int32_t* position, std::int16_t kind)
{
    TePackCursor cursor;
    TeUnpackInit(cursor, packed, *position);
    try {
        // With no bytes left the target is emptied and the position stays put, as there is no end
        // code to step over.
        if (cursor.room <= 0) {
            TeSetBlockCount(target, 0);
            TeUnlockBlock(packed);
            return *position;
        }
        if ((*Here(cursor) & 0x0F) == kTePackEnd) {
            TeSetBlockCount(target, 0);
        } else if (kind == kTePackShort || kind == kTePackLong) {
            const std::int32_t bytes = TePackedRunLength(cursor);
            const std::int32_t size = TeBlockElementSize(target);
            TeSetBlockCount(target, (bytes + size - 1) / size);
            // Taking the smaller of the two sizes keeps the count of numbers within both the
            // stored data and the target. 12 bytes of 32-bit numbers give 3.
            const std::int32_t numbers = std::min(bytes, TeBlockByteSize(target)) / WidthOf(kind);
            // The numbers go straight into the target, which the reads do not move.
            TeUnpackValues(cursor, TeBlockPtr<std::uint8_t>(target), numbers, kind);
        } else {
            TeUnpackToBlock(cursor, target);
        }
        *position = cursor.position + 1;
    } catch (...) {
        // The lock from TeUnpackInit has to go on every way out, so a raise on damaged data passes
        // through here.
        TeUnlockBlock(packed);
        throw;
    }
    TeUnlockBlock(packed);
    return *position;
}
