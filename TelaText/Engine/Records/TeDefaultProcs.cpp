// Default procedures of the engine globals.
#include "TelaText/Engine/Records/TeDefaultProcs.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TePlatform.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsByteOrderMark(std::uint16_t unit)
{
    return unit == 0xFEFF || unit == 0xFFFE;
}

// The index counts 16-bit units, not bytes. The copy through memcpy lets the text start at an odd
// address, where reading through a 16-bit pointer would be undefined.
std::uint16_t UnitAt(const void* base, std::int32_t index)
{
    std::uint16_t unit;
    std::memcpy(&unit, static_cast<const std::uint8_t*>(base) + index * 2, 2);
    return unit;
}

void SetUnit(void* base, std::int32_t index, std::uint16_t unit)
{
    std::memcpy(static_cast<std::uint8_t*>(base) + index * 2, &unit, 2);
}

} // namespace

std::int32_t TeReturnSixth(TeMemRef record, void* lineState, const std::uint8_t* text, void* lineRecord,
                           std::int32_t offset, std::int32_t count)
{
    (void)record;
    (void)lineState;
    (void)text;
    (void)lineRecord;
    (void)offset;
    return count;
}

std::uint32_t TeKeepClassBits(TeMemRef record, const std::uint8_t* text, std::int32_t length,
                              const TeStyleRecord* style, const TeFontRecord* font, std::uint32_t bits)
{
    (void)record;
    (void)text;
    (void)length;
    (void)style;
    (void)font;
    return bits;
}

std::int32_t TeDefaultContinueProc(TeMemRef record, TeStyleRecord* style, std::int32_t offset)
{
    (void)offset;
    // Both conditions must hold. The caller's style is changed in place, so the answer 1 also
    // means that the style no longer matches the one passed in.
    if ((TeRecordOf(record).attributes & kTeAttrHiddenText) != 0 && style->attributes[kTeAttrHidden] != 0) {
        style->attributes[kTeAttrHidden] = 0;
        return 1;
    }
    return 0;
}

std::int32_t TeBytesToWide(const void* bytes, void* destination, const TeFontRecord* unused, std::int32_t length)
{
    (void)unused;
    if (length <= 0)
        return 0;
    // An odd length cannot be whole units and is taken as bytes. An even length above 0 means at
    // least two bytes, so the read of the first unit stays inside the text.
    if (length % 2 == 0 && IsByteOrderMark(UnitAt(bytes, 0))) {
        // The mark is copied and counted too: 6 bytes beginning with a mark answer 3 units. The
        // count also comes back without a destination, and memmove allows the destination to be
        // the source.
        if (destination != nullptr)
            std::memmove(destination, bytes, static_cast<std::size_t>(length));
        return length / 2;
    }
    if (destination == nullptr)
        return 0;
    // Backwards, so that widening in place never overwrites unread bytes.
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    // Unit i fills bytes 2i and 2i+1, which lie at or after byte i. With length 3, byte 2 goes to
    // bytes 4 and 5, byte 1 to 2 and 3, byte 0 to 0 and 1. The destination needs room for twice
    // the length.
    for (std::int32_t i = length - 1; i >= 0; --i)
        SetUnit(destination, i, in[i]);
    return length;
}

std::int32_t TeWideToBytes(const void* units, void* destination, const TeFontRecord* unused, std::int32_t count)
{
    (void)unused;
    if (count <= 0)
        return 0;
    std::int32_t first = 0;
    bool highByte = false;
    if (IsByteOrderMark(UnitAt(units, 0))) {
        highByte = UnitAt(units, 0) == 0xFEFF;
        first = 1;
    }
    // There is no counting pass without a destination as in TeBytesToWide: it must hold up to
    // count bytes. It may be the source itself, since byte i is written after the unit at bytes 2i
    // and 2i+1 has been read.
    auto* out = static_cast<std::uint8_t*>(destination);
    std::int32_t written = 0;
    for (std::int32_t i = first; i < count; ++i) {
        const std::uint16_t unit = UnitAt(units, i);
        out[written++] = static_cast<std::uint8_t>(highByte ? unit >> 8 : unit & 0xFF);
    }
    return written;
}

// Works in place and answers the count without the mark. A count of 0 or less comes back as it is.
std::int32_t TeNormalizeWideText(std::uint16_t* units, std::int32_t count, bool swap)
{
    if (count <= 0)
        return count;
    bool markBigEndian = false;
    if (IsByteOrderMark(units[0])) {
        markBigEndian = units[0] == 0xFEFF;
        // The text closes up over the mark and the freed last unit becomes zero. With count 4,
        // three units move down, units[3] is cleared and the answer is 3. A mark alone moves
        // nothing and leaves 0.
        std::memmove(units, units + 1, static_cast<std::size_t>(count - 1) * 2);
        units[count - 1] = 0;
        --count;
    }
    if (swap || markBigEndian) {
        // Runs after the mark is gone and with the reduced count, so the cleared unit is not
        // visited. The cast drops the bits shifted beyond 16: 0x1234 becomes 0x123412 and then
        // 0x3412.
        for (std::int32_t i = 0; i < count; ++i)
            units[i] = static_cast<std::uint16_t>((units[i] << 8) | (units[i] >> 8));
    }
    return count;
}

std::int32_t TeSameClassRun(TeMemRef record, TeStyleRecord* style, const std::uint8_t* text, std::int32_t count,
                            std::uint32_t* outClass)
{
    // The caller's outClass is left unwritten here, so it needs a value of its own if the count
    // can be 0.
    if (count <= 0)
        return 0;
    const TeProcId info = style->Proc(kTeStyleCharInfo);
    const std::uint32_t first = TeCallProc<TeStyleCharInfoProc>(info, record, nullptr, text, -1, 0, count, 0, 0x100000u);
    if (outClass != nullptr)
        *outClass = first;
    // The procedure is asked about every offset with the same text and count, so it can look at
    // neighbouring characters. The first differing answer ends the run: classes 5, 5, 7 give 2.
    for (std::int32_t i = 1; i < count; ++i) {
        if (TeCallProc<TeStyleCharInfoProc>(info, record, nullptr, text, -1, 0, count, i, 0x100000u) != first)
            return i;
    }
    return count;
}

// A name is converted when its flag says it is zero-terminated, and the flag is cleared
// afterwards. A second call therefore leaves the name alone instead of shifting it again.
void TeFontNamesToPascal(TeFontRecord& font)
{
    const std::uint16_t flags[2] = {kTeFontNameCString, kTeFontAlternateCString};
    std::uint8_t* names[2] = {font.name, font.alternate_name};
    for (int which = 0; which < 2; ++which) {
        if ((font.font_flags & flags[which]) == 0)
            continue;
        std::uint8_t* name = names[which];
        std::int32_t n = 0;
        // 62 characters are the limit because a length byte goes in front and a zero behind, 64
        // bytes together. A longer name is cut.
        while (n < 62 && name[n] != 0)
            ++n;
        // The ranges overlap by all but one byte, which memmove permits. "Abc" becomes 3, A, b, c,
        // 0.
        std::memmove(name + 1, name, static_cast<std::size_t>(n));
        name[0] = static_cast<std::uint8_t>(n);
        name[n + 1] = 0;
        font.font_flags = static_cast<std::uint16_t>(font.font_flags & ~flags[which]);
    }
}

std::int32_t TeStringLength(const char* text)
{
    return static_cast<std::int32_t>(std::strlen(text));
}

// The bits add up, except 0x08, which is given when no other bit is set. An underline without the
// decorations class bit yields nothing here.
std::uint32_t TeLineDecorations(const TeStyleRecord& style)
{
    const bool decorationsBit = (style.class_bits & kTeClassDecorations) != 0;
    std::uint32_t bits = 0;
    if (style.attributes[kTeAttrDoubleUnderline] != 0)
        bits |= 0x01;
    if (style.attributes[kTeAttrDecoration] != 0)
        bits |= 0x02;
    // With the class bit set, word underline is held back from 0x04 and can come out as 0x08
    // below. Together with a double underline it gives just 0x01.
    if (style.attributes[kTeAttrWordUnderline] != 0 && !decorationsBit)
        bits |= 0x04;
    if (style.attributes[kTeAttrOverline] != 0)
        bits |= 0x10;
    if (bits == 0 && style.attributes[kTeAttrOverline] == 0 && decorationsBit
        && (style.attributes[kTeAttrWordUnderline] != 0 || style.attributes[kTeAttrUnderline] != 0))
        bits = 0x08;
    return bits;
}

// Copies at most three bytes and answers how many belong to the character. A length of 1 or less
// still reads one source byte and answers 1.
std::int32_t TeCopyCharacter(const std::uint8_t* source, std::uint8_t* destination, std::int32_t length)
{
    // Without a destination the bytes would be copied onto themselves.
    if (length <= 1) {
        if (destination != nullptr)
            destination[0] = source[0];
        return 1;
    }
    const std::int32_t limit = std::min(length, 3);
    for (std::int32_t i = 0; i < limit; ++i) {
        // The zero is copied before it is tested, so it reaches the destination but is not
        // counted: bytes 0x41, 0 with length 5 write two bytes and answer 1.
        if (destination != nullptr)
            destination[i] = source[i];
        if (source[i] == 0)
            return i;
    }
    return limit;
}

std::int32_t TeDefaultPageHook(TeMemRef record, std::int32_t page, TeRect* rect, const void* scale,
                               const void* offset, std::int16_t verb, std::int32_t* state)
{
    (void)page;
    (void)state;
    // The null test must come before the rectangle is read. Other verbs and empty pages are
    // ignored, and the answer is 0 in every case.
    if (verb != 2 || rect == nullptr || TeEmptyRect(*rect))
        return 0;
    TeGlobals& globals = TeGlobalsOfRecord(record);
    TePlatform& platform = *globals.memory->platform;
    const auto* pageScale = static_cast<const TeScale*>(scale);
    const auto* pageOffset = static_cast<const TePoint*>(offset);
    TeDocRecord& r = TeRecordOf(record);
    if ((r.attributes & kTeAttrDrawing) != 0 && globals.page_drawing_mode == 0) {
        TeRect mapped;
        // DrawPageArea gets no scale or offset, so the page is mapped first and then cut to the
        // bounds of the view. A page outside the view draws nothing.
        TeMapRect(pageScale, *rect, mapped, pageOffset);
        const TeRect view = TeGetShapeBounds(r.view_area);
        TeRect area;
        if (TeSectRect(&mapped, &view, &area)) {
            // A false answer asks for another call with the same area. The loop ends when the
            // platform answers true.
            while (!platform.DrawPageArea(record, area, kTeDrawEraseLines)) {
            }
        }
    } else {
        // Here the rectangle goes out unmapped, with scale and offset beside it.
        platform.DrawPage(record, *rect, pageScale, pageOffset);
    }
    return 0;
}

std::int32_t TeDiscardOffscreenText(TeMemGlobals* memory, TeMemRef spare, std::int32_t bytesNeeded)
{
    const TeMemRef list = memory->fileBackedRecords;
    if (list == kTeNoBlock)
        return 0;
    std::int32_t freed = 0;
    const std::int32_t records = TeBlockCount(list);
    for (std::int32_t i = 0; i < records; ++i) {
        const TeMemRef record = TeBlockPtr<TeMemRef>(list)[i];
        if (record == spare)
            continue;
        TeDocRecord& r = TeRecordOf(record);
        // Without a backing file the text in memory could not be read again, so it must stay.
        if (r.backing_file == 0)
            continue;
        // Block bounds are in text coordinates. The view is brought there by undoing the display
        // scale, then adding the scroll position and taking off the device origin.
        TeRect visible = TeGetShapeBounds(r.view_area);
        TeUnscaleRect(r.device.display_scale, visible);
        TeOffsetRect(visible, r.scroll_position.h - r.device.origin.h, r.scroll_position.v - r.device.origin.v);
        TeInsetRect(visible, 32, 32);
        const std::int32_t blocks = TeBlockCount(r.text_blocks);
        for (std::int32_t b = 0; b < blocks; ++b) {
            TeTextBlock& block = TeBlockPtr<TeTextBlock>(r.text_blocks)[b];
            // Text being built or changed differs from the file, and locked text may have pointers
            // into it. Text already purged or absent has nothing to give.
            if ((block.text_flags & (kTeTextBuilding | kTeTextChangedInMemory)) != 0 || block.text == kTeNoBlock
                || block.text == spare || TeBlockLockCount(block.text) != 0
                || (TeGetBlockFlags(block.text) & kTeBlockPurged) != 0)
                continue;
            // Bounds of a block waiting for a rebuild or moved are not consulted: its text goes
            // even if they touch the view.
            if ((block.flags & (kTeBlockRebuild | kTeBlockMoved)) != 0 || !TeSectRect(&block.bounds, &visible, nullptr)) {
                // The size must be read before the block is disposed. Clearing the id afterwards
                // makes later passes skip this block.
                freed += TeBlockAllocationSize(block.text);
                TeDisposeBlock(block.text);
                block.text = kTeNoBlock;
            }
        }
        // The need is checked after a whole record, so more than asked may be freed. If 1000 bytes
        // are needed and the first record gives 4000, the answer is 4000 and the next record is
        // not touched.
        if (freed >= bytesNeeded)
            break;
    }
    return freed;
}

// Answers the port it replaces, so that a caller can put it back. No device is opened or closed,
// and the other device fields keep their values.
std::uint32_t TeSwapDevicePort(TeMemRef record, std::uint32_t port)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::uint32_t old = r.device.port;
    r.device.port = port;
    return old;
}

void TeSetDevicePort(TeMemRef record, std::uint32_t port)
{
    TeRecordOf(record).device.port = port;
}
