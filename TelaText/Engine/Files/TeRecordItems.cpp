// The content of the standard document items: what each key packs from the
// record and how it is read back, with the version rules of older writers.
#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Base/TeCellTable.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Edit/TeLinks.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Records/TePack.h"
#include "TelaText/Engine/Draw/TePicture.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Attribute bit of the record: while it is set, WriteTextBlocks adds kLinesNotValid to the flags
// of the blocks it stores, leaving the blocks in the record as they are.
constexpr std::uint32_t kNoLinesAttribute = 0x00008000;
constexpr std::uint32_t kReadingAttribute = 0x20000000;
constexpr std::uint32_t kWideText = 0x00800000;
// Both this bit and kWideText are tested in scroll_flags, which ReadHeader takes from files newer
// than 0x1000A. The header therefore has to be read before fonts and named styles, or UnpackName
// would choose between narrow and wide names by the flags of the record's former content.
constexpr std::uint32_t kWideNames = 0x00004000;
// These three bits decide whether a table read joins the record's own or replaces it. With a bit
// clear, the matching reader sets the table's count to 0 before it appends.
constexpr std::uint32_t kAppendStyles = 0x200;
constexpr std::uint32_t kAppendPars = 0x400;
constexpr std::uint32_t kAppendFonts = 0x800;
// Bits of storage_mask, where a set bit leaves content out. One bit can cover several keys: with a
// mask of 0x3 the text blocks, text, lines, style runs, styles and fonts are all passed over,
// while paragraph runs and paragraph formats still go through.
constexpr std::uint32_t kMaskText = 0x1;
constexpr std::uint32_t kMaskStyles = 0x2;
constexpr std::uint32_t kMaskPars = 0x4;
constexpr std::uint32_t kMaskDocInfo = 0x8;
constexpr std::uint32_t kMaskPage = 0x10;
constexpr std::uint32_t kMaskNamedStyles = 0x400;
constexpr std::uint16_t kParNotStored = 0x0200;
constexpr std::uint16_t kFontPlatformId = 0x0100;
constexpr std::uint16_t kLinesNotValid = 0x0080;
// The packed size of one line record, from which ReadLines gets its count. It has to match what
// TePackLineRecords stores for a line, and changes with that form, not with sizeof(TeLineRecord).
constexpr std::int32_t kPackedLineBytes = 26;

// A writer over the item's data block.
class Writer {
public:
    // Packing begins at the block's present count, so whatever the block already holds stays in
    // front. The destructor unlocks the block also when a raise passes through; copying is
    // forbidden because two writers would each unlock it.
    explicit Writer(TeMemRef data) { TeUnpackInit(mCursor, data, TeBlockCount(data)); }
    ~Writer() { TeUnlockBlock(mCursor.block); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void S(std::int32_t v) { TePackNumber(mCursor, kTePackShort, v); }
    void L(std::int32_t v) { TePackNumber(mCursor, kTePackLong, v); }
    void Rect(const TeRect& r) { TePackRect(mCursor, r); }
    void Color(const TeColor& c) { TePackShortRect(mCursor, &c); }
    void Run(const void* bytes, std::int32_t n) { TePackBytes(mCursor, bytes, n); }
    TePackCursor& Cursor() { return mCursor; }
    void Finish() { TePackFinish(mCursor); }

private:
    TePackCursor mCursor{};
};

// A reader over the item's data block, with the document's version.
class Reader {
public:
    // The version may change after construction: ReadHeader and ReadStyles assign it once the item
    // itself has told them more. Code that tests the version has to look at in.version after that
    // point, not at a value saved earlier.
    Reader(TeMemRef data, std::int32_t version) : version(version) { TeUnpackInit(mCursor, data, 0); }
    ~Reader() { TeUnlockBlock(mCursor.block); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::int32_t L() { return TeUnpackNumber(mCursor); }
    // The same unpacking serves L, S and U, so the width is not chosen by the reader: a field
    // written with S may be read with L. S and U just keep the low 16 bits, so a stored 70000
    // would arrive as 4464.
    std::int16_t S() { return static_cast<std::int16_t>(TeUnpackNumber(mCursor)); }
    std::uint16_t U() { return static_cast<std::uint16_t>(TeUnpackNumber(mCursor)); }
    void Rect(TeRect& r) { TeUnpackRect(mCursor, r); }
    void Color(TeColor& c) { TeUnpackShortRect(mCursor, &c); }
    // A 32-bit field; the 0x1000B writer stored it as four raw bytes.
    std::int32_t LongField()
    {
        if (version != 0x1000B)
            return L();
        std::int32_t v = 0;
        TeUnpackBytes(mCursor, &v, sizeof v);
        return v;
    }
    std::int32_t Left() { return mCursor.room; }
    // Counts from the header are checked against what the item can hold
    // before anything is sized by them.
    void Expect(std::int64_t count, std::int32_t minBytesEach)
    {
        if (count < 0 || count * minBytesEach > TePackedRunLength(mCursor))
            TeRaise(TeGlobalsOf(mCursor.block), kTeNotADocument, mCursor.block);
    }
    TePackCursor& Cursor() { return mCursor; }

    std::int32_t version;

private:
    TePackCursor mCursor{};
};

// Raises and does not come back, which is why callers go on without a return after it. Blocks that
// belong to no record yet have to be freed by the caller's own catch, as ReadText and
// TeReadEmbedItem do.
[[noreturn]] void Corrupt(TeMemRef record)
{
    TeRaise(TeGlobalsOf(record), kTeNotADocument, kTeNoBlock);
}

// True for any sharing bit at all. The writer uses it to leave out tables, document info, defaults
// and named styles, while the reader tests the single bit kTeShareRecords for the tables.
bool Sharing(const TeDocRecord& r)
{
    return r.sharing_flags != 0;
}

TeTextBlock* BlockAt(const TeDocRecord& r, std::int32_t index)
{
    return TeBlockPtr<TeTextBlock>(r.text_blocks, index);
}

// Offsets, not indexes, link text and line items to their blocks. The search runs from the front,
// so when an empty block and the one after it share a start, the first of them is found.
std::int32_t BlockStartingAt(const TeDocRecord& r, std::int32_t start)
{
    for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i) {
        if (BlockAt(r, i)->start == start)
            return i;
    }
    return -1;
}

// The block a key-2 or key-3 item names: the one starting at its offset,
// else one appended there when the offset lies past the last block.
std::int32_t BlockForItem(TeMemRef record, std::int32_t start)
{
    TeDocRecord& r = TeRecordOf(record);
    std::int32_t index = BlockStartingAt(r, start);
    if (index >= 0)
        return index;
    const std::int32_t count = TeBlockCount(r.text_blocks);
    const std::int32_t lastEnd = count > 0 ? BlockAt(r, count - 1)->end : 0;
    if (start < lastEnd || start < 0)
        Corrupt(record);
    TeTextBlock block{};
    TeInitTextBlock(record, start, kTeNoBlock, block, false);
    *static_cast<TeTextBlock*>(TeAppendKeepingLocks(r.text_blocks, 1, true)) = block;
    return count;
}

void PackLine(Writer& w, const TeLineRecord& line)
{
    TePackLineRecords(w.Cursor(), &line, 1);
}

// The 64-byte name rule of fonts and named styles.
void UnpackName(Reader& in, const TeDocRecord& r, std::uint8_t* destination)
{
    if ((r.scroll_flags & kWideNames) == 0) {
        TeUnpackBytes(in.Cursor(), destination, kTeFontNameBytes);
        return;
    }
    // Room for 64 two-byte characters and a byte order mark. The loop below stops after 64
    // characters, so it reads at most up to index 129 and stays inside the array whatever length
    // comes back.
    std::uint8_t wide[130] = {};
    const std::int32_t n = TeUnpackBytes(in.Cursor(), wide, sizeof wide);
    if (n == 0)
        return;
    std::int32_t at = 0;
    bool littleEndian = false;
    // Without a mark the name is taken as big-endian. The bytes FF FE 41 00 give little-endian and
    // start at index 2, so 0x41 is kept; FE FF 00 41 gives the same result through the other
    // branch.
    if (n >= 2 && ((wide[0] == 0xFE && wide[1] == 0xFF) || (wide[0] == 0xFF && wide[1] == 0xFE))) {
        littleEndian = wide[0] == 0xFF;
        at = 2;
    }
    std::memset(destination, 0, kTeFontNameBytes);
    std::int32_t out = 0;
    // Only the low byte of each character is kept: 0x20AC becomes 0xAC. An odd byte at the end is
    // dropped, since at + 1 must still lie within the run.
    for (; at + 1 < n && out < kTeFontNameBytes; at += 2)
        destination[out++] = littleEndian ? wide[at] : wide[at + 1];
}

bool StyleStored(const TeStyleRecord& s)
{
    return (s.class_bits & kTeClassNotStored) == 0;
}

bool ParStored(const TeParInfo& p)
{
    return (p.par_flags & kParNotStored) == 0;
}

bool FontStored(const TeFontRecord& f)
{
    return (f.font_flags & kTeFontNotStored) == 0;
}

// An empty table also gives true. The table writers ask this at index 0 only: if all three records
// of a table are marked as not stored, record 0 is written all the same and the count is 1, so the
// document does not end up with an empty table.
template <class Record>
bool NoneStored(TeMemRef table, bool (*stored)(const Record&))
{
    for (std::int32_t i = 0; i < TeBlockCount(table); ++i) {
        if (stored(*TeBlockPtr<Record>(table, i)))
            return false;
    }
    return true;
}

// The embedded-object serial numbers the writer stores for embed records.
std::vector<std::int32_t> EmbedRefs(const TeDocRecord& r)
{
    std::vector<std::int32_t> refs;
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
        const std::int32_t ref = TeBlockPtr<TeStyleRecord>(r.style_records, i)->user_words[kTeEmbedWordRecord];
        if (ref != 0 && std::find(refs.begin(), refs.end(), ref) == refs.end())
            refs.push_back(ref);
    }
    return refs;
}

// The fields carry no names, so their order is the format: a change here needs the same change in
// ReadHeader, behind a test of the version. The version goes first because the reader needs it to
// decide which of the later fields exist.
void WriteHeader(TeMemRef record, Writer& w)
{
    const TeDocRecord& r = TeRecordOf(record);
    w.L(kTeDataVersion);
    w.L(r.platform_code);
    w.L(static_cast<std::int32_t>(r.attributes));
    w.L(static_cast<std::int32_t>(r.scroll_flags));
    w.L(r.link_word);
    w.L(r.stored_pair[0]);
    w.L(r.stored_pair[1]);
    w.L(r.device_resolution);
    w.L(r.tab_base);
    w.L(r.layout_top);
    w.L(r.layout_bottom);
    for (std::int16_t v : r.scroll_values)
        w.S(v);
    w.L(r.scroll_align_masks[0]);
    w.L(r.scroll_align_masks[1]);
    for (std::int32_t v : r.drag_units)
        w.L(v);
    w.L(r.scroll_position.v);
    w.L(r.scroll_position.h);
    w.L(r.scale.originV);
    w.L(r.scale.originH);
    w.L(r.raw_scale_word);
    w.Rect(r.doc_extent);
    w.Color(r.record_color);
    w.L(r.device.origin.v);
    w.L(r.device.origin.h);
    w.L(r.system_direction);
    w.L(r.ref_value);
    w.L(r.embed_id_counter);
    w.L(r.stored_word);
    w.L(r.view_home.v);
    w.L(r.view_home.h);
    w.L(r.extension_anchor);
    w.S(r.current_named_style);
}

void ReadHeader(TeMemRef record, Reader& in)
{
    TeDocRecord& r = TeRecordOf(record);
    r.data_version = in.L();
    // From here on the reader follows the version found in the item rather than the one it was
    // built with. The record keeps it as well, since TeReadRecordItem builds the reader of each
    // later item from data_version.
    in.version = r.data_version;
    const std::int32_t v = in.version;
    r.platform_code = in.L();
    const auto attributes = static_cast<std::uint32_t>(in.L());
    // The mask removes the bits 0x20A50000 of the stored word, so none of them is taken from a
    // file. The device copy bit comes from the record being read into, and the reading bit is set
    // whatever the file says.
    r.attributes = (attributes & 0xDF5AFFFFu) | (r.attributes & kTeAttrDeviceCopy) | kReadingAttribute;
    // Whether the tables read replace the record's or join them is the
    // reading record's choice: taken from a file, a record read, written
    // and read again would gain its formats once more on every read.
    constexpr std::uint32_t kAppendTables = kAppendStyles | kAppendPars | kAppendFonts;
    // Of the stored flags all but 0xE00 are taken. A file with 0x4200 read into a record with
    // 0x800 gives 0x4800: wide names come from the file, appending fonts from the record. At
    // 0x1000A and older nothing is read here and the record keeps its flags.
    if (v > 0x1000A)
        r.scroll_flags = (static_cast<std::uint32_t>(in.L()) & ~kAppendTables) | (r.scroll_flags & kAppendTables);
    // Writers up to 0x1000F stored neither the link word nor the pair. Reading them anyway would
    // shift each field that follows, so the record's own values stay for those files.
    if (v > 0x1000F) {
        r.link_word = in.L();
        if (r.link_word == 0)
            r.own_handle = r.own_handle_2;
        r.stored_pair[0] = in.L();
        r.stored_pair[1] = in.L();
    }
    r.device_resolution = in.L();
    r.tab_base = in.L();
    r.layout_top = in.L();
    r.layout_bottom = in.L();
    for (std::int16_t& value : r.scroll_values)
        value = in.S();
    r.scroll_align_masks[0] = in.L();
    r.scroll_align_masks[1] = in.L();
    for (std::int32_t& value : r.drag_units)
        value = in.L();
    r.scroll_position.v = in.L();
    r.scroll_position.h = in.L();
    // The test uses the word as stored, not r.attributes, which has already been masked. A
    // document with a fixed origin keeps the record's previous scroll position instead of taking
    // over the one just read.
    if ((attributes & kTeAttrFixedOrigin) == 0)
        r.previous_scroll = r.scroll_position;
    r.scale.originV = in.L();
    r.scale.originH = in.L();
    r.raw_scale_word = in.L();
    r.scale.scale = r.raw_scale_word;
    in.Rect(r.doc_extent);
    if (in.Left() > 1) {
        in.Color(r.record_color);
        r.device.origin.v = in.L();
        r.device.origin.h = in.L();
    }
    r.system_direction = static_cast<std::int16_t>(in.L());
    r.ref_value = in.L();
    r.embed_id_counter = in.L();
    r.stored_word = in.L();
    r.view_home.v = in.L();
    r.view_home.h = in.L();
    r.extension_anchor = in.L();
    // Up to 0x10016 one more number stood here. It is read and dropped so that the named style
    // after it is taken from its own place.
    if (v <= 0x10016)
        in.L();
    r.current_named_style = in.L();
}

// Only the description of each block goes into this item; its text and lines follow in items of
// their own, matched by the block's start. The count handed back becomes the item's value, from
// which ReadTextBlocks sizes the table.
void WriteTextBlocks(TeMemRef record, Writer& w, std::int32_t& count)
{
    const TeDocRecord& r = TeRecordOf(record);
    count = TeBlockCount(r.text_blocks);
    const bool linesNotValid = (r.attributes & kNoLinesAttribute) != 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const TeTextBlock b = *BlockAt(r, i);
        w.L(b.start);
        w.L(b.end);
        w.S(linesNotValid ? (b.flags | kLinesNotValid) : b.flags);
        w.L(b.lines_before);
        w.S(b.line_count);
        w.L(b.paragraphs_before);
        w.S(b.paragraph_count);
        w.L(b.block_word);
        w.Rect(b.bounds);
        PackLine(w, b.last_line);
        // A place kept at the end of each block. ReadTextBlocks passes over it for versions above
        // 0x10011, so dropping it here would put the second block and those after it out of step.
        w.L(0);
    }
}

// Has to come before the text and line items, which look for the blocks set up here. Blocks the
// record already had are reused, their memory emptied, so that a text item can append from
// position 0.
void ReadTextBlocks(TeMemRef record, Reader& in, std::int32_t count)
{
    TeDocRecord& r = TeRecordOf(record);
    TeMemGlobals& memory = TeGlobalsOf(record);
    in.Expect(count, 40);
    if (count < 1)
        Corrupt(record);
    // The item defines the blocks: blocks beyond it go, kept ones start empty.
    for (std::int32_t i = count; i < TeBlockCount(r.text_blocks); ++i) {
        // The blocks past the new count own their text and lines. They are freed before the table
        // shrinks, as their handles are lost once the count is lowered.
        TeTextBlock* b = BlockAt(r, i);
        TeDisposeLockedBlockIfAny(b->text);
        TeDisposeLockedBlockIfAny(b->lines);
    }
    const std::int32_t had = std::min(count, TeBlockCount(r.text_blocks));
    TeUnlockFully(r.text_blocks);
    TeSetBlockCount(r.text_blocks, count);
    // Entries added by growing the table are zeroed, because the loop below first copies each
    // entry and then disposes or reuses the text and lines handles it finds there. With leftover
    // bytes it would act on handles that belong to nothing.
    if (count > had)
        std::memset(BlockAt(r, had), 0, static_cast<std::size_t>(count - had) * sizeof(TeTextBlock));
    const std::int32_t form = TeClassifyStoredWord(static_cast<std::uint32_t>(r.platform_code));
    r.text_size = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // The block is worked on as a copy and stored when complete, so nothing here depends on
        // the table staying in place while text and line blocks are allocated.
        TeTextBlock b = *BlockAt(r, i);
        b.start = in.L();
        b.end = in.L();
        b.flags = in.U();
        b.lines_before = in.L();
        b.line_count = in.U();
        b.paragraphs_before = in.L();
        b.paragraph_count = in.U();
        b.block_word = in.LongField();
        in.Rect(b.bounds);
        TeUnpackLineRecords(in.Cursor(), &b.last_line, 1);
        if (in.version > 0x10011)
            in.L();
        // Adds up the lengths: blocks 0 to 100 and 100 to 250 give 250. A block whose end lies
        // before its start adds nothing instead of lowering the sum.
        r.text_size += std::max(0, b.end - b.start);
        {
            // Text and line blocks created in this scope are counted to the record's owner id, not
            // to whatever owner was current when reading began.
            TeOwnerScope owner(memory, r.owner_id);
            // A record read from its own file keeps its text there until
            // the text is needed.
            if (r.backing_file != 0 && b.end != b.start) {
                TeDisposeLockedBlockIfAny(b.text);
                b.text = kTeNoBlock;
            } else if (b.text == kTeNoBlock) {
                b.text = TeNewBlock(memory, 1, 0, 32, false);
            } else {
                TeSetBlockCount(b.text, 0);
            }
            if (b.lines == kTeNoBlock) {
                b.lines = TeNewBlock(memory, sizeof(TeLineRecord), 2, 8, true);
                TeSetPurgePriority(b.lines, 64, false);
            }
        }
        // Until a key-3 item gives the block's lines, it has one empty line
        // and its terminator, never the lines of what the record held before.
        TeUnlockFully(b.lines);
        // Two entries are the smallest valid line table: a line that is both first and last, then
        // the terminator. ReadLines replaces both when the document brings lines for the block.
        TeSetBlockCount(b.lines, 2);
        std::memset(TeBlockPtr<TeLineRecord>(b.lines), 0, 2 * sizeof(TeLineRecord));
        TeBlockPtr<TeLineRecord>(b.lines)[0].flags = kTeLineEnd | kTeLineFirst;
        TeBlockPtr<TeLineRecord>(b.lines)[1].flags = kTeLineTerminator;
        b.text_form = form;
        b.text_flags = 0;
        // Until a key-2 item says where the block's text lies in the file.
        b.file_position = r.backing_file != 0 ? -1 : 0;
        b.extra = kTeNoBlock;
        *BlockAt(r, i) = b;
    }
}

// Writes nothing for an unknown start or an empty block. The item's data then stays empty and
// TeWriteRecordItem reports no content, so empty blocks take no text item.
void WriteText(TeMemRef record, Writer& w, std::int32_t start)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t index = BlockStartingAt(r, start);
    if (index < 0)
        return;
    // Text that still lies in a file is fetched through this hook first. The block is looked up
    // again afterwards, since the hook may have changed its text handle; a copy taken before the
    // call could still show no text.
    TeCallProc<TeLoadTextHook>(r.hooks.procs[kTeHookLoadText], record, BlockAt(r, index));
    TeTextBlock block = *BlockAt(r, index);
    if (block.text == kTeNoBlock || TeBlockByteSize(block.text) == 0)
        return;
    if ((r.scroll_flags & kWideText) == 0) {
        w.Run(TeBlockPtr<std::uint8_t>(block.text), TeBlockByteSize(block.text));
        return;
    }
    // 16-bit text goes through the styles' convert-in procedures on a copy.
    TeTextBlock copy = block;
    // The conversion changes the text it is given, so it works on a duplicate and the open
    // document keeps its 16-bit text. The duplicate belongs to this function and is freed on the
    // normal path and when conversion or packing raises.
    copy.text = TeDuplicateBlock(block.text);
    try {
        TeConvertTextForStore(record, copy);
        w.Run(TeBlockPtr<std::uint8_t>(copy.text), TeBlockByteSize(copy.text));
    } catch (...) {
        TeDisposeBlock(copy.text);
        throw;
    }
    TeDisposeBlock(copy.text);
}

// Appends to the text the block already has. ReadTextBlocks leaves that text empty, so the first
// item of a block starts at position 0. An item of length 0 returns before BlockForItem, which
// would otherwise add a block for it.
void ReadText(TeMemRef record, Reader& in, std::int32_t start)
{
    TeDocRecord& r = TeRecordOf(record);
    std::int32_t length = 0;
    TePeekBytes(in.Cursor(), &length);
    if (length == 0)
        return;
    const std::int32_t index = BlockForItem(record, start);
    TeTextBlock* block = BlockAt(r, index);
    // A block without a range yet, such as one BlockForItem has just appended, takes its length
    // from the item: a start of 200 and 500 bytes give an end of 700. A block with a range keeps
    // the one it was read with.
    if (block->end == block->start)
        block->end = block->start + length;
    if (block->text == kTeNoBlock) {
        TeOwnerScope owner(TeGlobalsOf(record), r.owner_id);
        block->text = TeNewBlock(TeGlobalsOf(record), 1, 0, 32, false);
    }
    const TeMemRef text = block->text;
    const std::int32_t had = TeBlockCount(text);
    // The sum is formed in 64 bits before the comparison, so two large lengths can't overflow to a
    // small or negative total. The test comes before the block is grown.
    if (static_cast<std::int64_t>(had) + length > kTeMaxStoredBlock * 2 + 2)
        Corrupt(record);
    // The run is unpacked into a block of its own and then copied behind the text already there.
    // The piece is temporary and is freed on both paths.
    const TeMemRef piece = TeNewBlock(TeGlobalsOf(record), 1, 0, 0, false);
    try {
        TeUnpackToBlock(in.Cursor(), piece);
        TeSetBlockCount(text, had + length);
        std::memcpy(TeBlockPtr<std::uint8_t>(text) + had, TeBlockPtr<std::uint8_t>(piece),
                    static_cast<std::size_t>(length));
    } catch (...) {
        TeDisposeBlock(piece);
        throw;
    }
    TeDisposeBlock(piece);
}

// The text of a block of a file-backed record stays in the file: the block
// keeps where it lies, and whatever text it held goes.
void ReadFileBackedText(TeMemRef record, std::int32_t start, const TeFileText& text)
{
    TeDocRecord& r = TeRecordOf(record);
    if (text.length <= 0 || text.position < 0)
        Corrupt(record);
    const std::int32_t index = BlockForItem(record, start);
    TeTextBlock* block = BlockAt(r, index);
    if (block->end == block->start)
        block->end = block->start + text.length;
    // The range from the block item and the length from the file must agree: a block from 100 to
    // 350 accepts 250 bytes and no other length. A mismatch would make offsets in the document
    // point at the wrong text once it is loaded.
    if (block->end - block->start != text.length)
        Corrupt(record);
    // The old text is freed and the handle cleared, so the block is left with no text in memory
    // and only a file position.
    TeDisposeLockedBlockIfAny(block->text);
    block->text = kTeNoBlock;
    block->file_position = text.position;
    block->text_flags = 0;
}

void WriteLines(TeMemRef record, Writer& w, std::int32_t start)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t index = BlockStartingAt(r, start);
    if (index < 0 || BlockAt(r, index)->lines == kTeNoBlock)
        return;
    const TeMemRef lines = BlockAt(r, index)->lines;
    TePackLineRecords(w.Cursor(), TeBlockPtr<TeLineRecord>(lines), TeBlockCount(lines));
}

void ReadLines(TeMemRef record, Reader& in, std::int32_t start)
{
    // The item's value is the block's start, so there is no stored line count; it comes from the
    // size. A run of 78 bytes holds 3 lines, and a rest shorter than one line is ignored. With no
    // full line the block keeps the lines it has.
    const std::int32_t count = TePackedRunLength(in.Cursor()) / kPackedLineBytes;
    if (count == 0)
        return;
    const std::int32_t index = BlockForItem(record, start);
    const TeMemRef lines = BlockAt(TeRecordOf(record), index)->lines;
    TeSetBlockCount(lines, count);
    TeUnpackLineRecords(in.Cursor(), TeBlockPtr<TeLineRecord>(lines), count);
}

// Each record is changed as a copy, so the live styles keep their callbacks and object handles;
// PackCallbackBytes still needs those when the objects are written. The default style goes first,
// ahead of the records, and ReadStyles takes it from there.
void WriteStyles(TeMemRef record, Writer& w, std::int32_t& count)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::vector<std::int32_t> refs = EmbedRefs(r);
    w.S(r.default_style);
    count = 0;
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
        TeStyleRecord s = *TeBlockPtr<TeStyleRecord>(r.style_records, i);
        // A document always holds one record of each table.
        if ((s.class_bits & kTeClassNotStored) != 0 && !(i == 0 && NoneStored(r.style_records, StyleStored)))
            continue;
        TeCallProc<TeStylePrepareStoreProc>(s.Proc(kTeStylePrepareStore), record, &s);
        // No procedure or address leaves the process: an embed record is
        // named by its serial number in this document.
        if (s.user_words[kTeEmbedWordCallback] != 0)
            s.user_words[kTeEmbedWordRefcon] = 0;
        s.user_words[kTeEmbedWordCallback] = 0;
        if (s.user_words[kTeEmbedWordRecord] != 0) {
            const auto at = std::find(refs.begin(), refs.end(), s.user_words[kTeEmbedWordRecord]);
            // The handle is replaced by its place in the list plus one. A handle at index 1 is
            // stored as 2, the identity TeWriteEmbeds gives that object's chain, and 0 is left to
            // mean a style without an object.
            s.user_words[kTeEmbedWordRecord] = static_cast<std::int32_t>(at - refs.begin()) + 1;
        }
        ++count;
        w.S(s.font_index);
        for (std::int16_t v : {s.char_size, s.attribute_extra, s.ascent, s.descent, s.leading, s.shift_mode})
            w.S(v);
        w.L(static_cast<std::int32_t>(s.class_bits));
        w.L(s.style_sheet_id);
        w.Color(s.foreground);
        w.Color(s.background);
        // Word 11 is written apart from the first eleven because it joined the format later:
        // ReadStyle takes it only above 0x1000E.
        for (int k = 0; k < 11; ++k)
            w.L(s.style_words[k]);
        w.L(s.style_words[11]);
        w.L(s.user_word_2);
        w.L(s.use_count);
        for (std::int32_t v : s.user_words)
            w.L(v);
        for (std::int16_t v : s.attributes)
            w.S(v);
        w.L(s.small_caps_style);
        w.L(s.style_word_2);
        // aux_words[2] is not stored. The reader starts from a zeroed record and leaves it 0.
        w.S(s.aux_words[0]);
        w.S(s.aux_words[1]);
        w.S(s.aux_words[3]);
        w.L(s.named_style);
    }
}

// Fields a version lacks keep what the caller put in the record, which is zero in ReadStyles. Each
// version test has to match the order in WriteStyles, because one field too many or too few spoils
// the rest of this record and all records after it.
void ReadStyle(Reader& in, TeStyleRecord& s)
{
    const std::int32_t v = in.version;
    s.font_index = in.S();
    for (std::int16_t* f : {&s.char_size, &s.attribute_extra, &s.ascent, &s.descent, &s.leading, &s.shift_mode})
        *f = in.S();
    s.class_bits = static_cast<std::uint32_t>(in.L());
    s.style_sheet_id = in.L();
    in.Color(s.foreground);
    in.Color(s.background);
    if (v < 0x1000B)
        s.attribute_mask = static_cast<std::uint32_t>(in.L());
    for (int k = 0; k < 11; ++k)
        s.style_words[k] = in.L();
    // Before 0x1000B the class bits stood here a second time, after the style words, and this
    // later value replaces the one read above.
    if (v < 0x1000B)
        s.class_bits = static_cast<std::uint32_t>(in.L());
    // Only linking an object read with the document sets the bit: one from
    // the file would keep the style on a record the document never made.
    s.class_bits &= ~kTeClassEmbedRelinked;
    if (v > 0x1000E)
        s.style_words[11] = in.L();
    s.user_word_2 = in.LongField();
    s.use_count = in.L();
    for (std::int32_t& w : s.user_words)
        w = in.L();
    // No procedure is ever stored: a number there names nothing in this
    // process (linking an object read with the document gives its callback).
    s.user_words[kTeEmbedWordCallback] = 0;
    // Files before 0x101 held 16 attributes. The remaining ones stay zero; asking for the full
    // number would eat into the next record.
    const int attributes = v < 0x101 ? 16 : kTeStyleAttributeCount;
    for (int k = 0; k < attributes; ++k)
        s.attributes[k] = in.S();
    if (v >= 0x10000)
        s.small_caps_style = in.L();
    if (v > 0x1000F) {
        s.style_word_2 = in.L();
        s.aux_words[0] = in.S();
        s.aux_words[1] = in.S();
        s.aux_words[3] = in.S();
    }
    if (v > 0x10012)
        s.named_style = in.L();
}

void ReadStyles(TeMemRef record, Reader& in, std::int32_t count)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeGlobals& globals = TeGlobalsOfRecord(record);
    r.default_style = in.U();
    in.Expect(count, 64);
    if (count > 0xFFFF)
        Corrupt(record);
    // Some documents marked 0x1000F hold records of the 0x1000E form, recognised by 190 bytes
    // each: 3 styles in a run of 570. Setting the version back makes ReadStyle leave out word 11.
    // It is changed in the record too, so the items read later follow the same version.
    if (r.data_version == 0x1000F && count > 0 && TePackedRunLength(in.Cursor()) / count == 190) {
        in.version = 0x1000E;
        r.data_version = 0x1000E;
    }
    // Without the append bit the old records go. They go after the count has been checked against
    // the item, so a count too large for the item raises while the record still has its styles.
    if ((r.scroll_flags & kAppendStyles) == 0) {
        TeUnlockFully(r.style_records);
        TeSetBlockCount(r.style_records, 0);
    }
    // Tables stop at 65535 records, counting those kept when appending: with 65000 in place, 600
    // more are refused.
    if (TeBlockCount(r.style_records) + count > 0xFFFF)
        Corrupt(record);
    for (std::int32_t i = 0; i < count; ++i) {
        TeStyleRecord s{};
        ReadStyle(in, s);
        // Only records of this process are kept out of documents.
        s.class_bits &= ~kTeClassNotStored;
        // Procedures are not part of the format. Each record read gets those of this process's
        // default style, so none of its procedure fields is left at zero.
        std::memcpy(s.procedures, globals.default_style.procedures, sizeof s.procedures);
        *static_cast<TeStyleRecord*>(TeAppendKeepingLocks(r.style_records, 1, true)) = s;
    }
    // Documents before 0x10011 get one more use on the first style of the table. ReadPars does the
    // same for paragraph formats, and a change to one belongs in the other.
    if (in.version < 0x10011 && TeBlockCount(r.style_records) > 0)
        ++TeBlockPtr<TeStyleRecord>(r.style_records)->use_count;
}

void WritePars(TeMemRef record, Writer& w, std::int32_t& count)
{
    const TeDocRecord& r = TeRecordOf(record);
    count = 0;
    for (std::int32_t i = 0; i < TeBlockCount(r.par_records); ++i) {
        const TeParInfo p = *TeBlockPtr<TeParInfo>(r.par_records, i);
        if ((p.par_flags & kParNotStored) != 0 && !(i == 0 && NoneStored(r.par_records, ParStored)))
            continue;
        ++count;
        w.S(p.alignment);
        w.S(p.direction);
        w.S(p.par_style_sheet_id);
        for (std::int32_t v : {p.left_indent, p.right_indent, p.first_indent, p.spacing, p.leading,
                               p.par_words_2[0], p.par_words_2[1], p.space_before})
            w.L(v);
        for (std::int32_t v : p.par_words_3)
            w.L(v);
        w.S(p.par_word_2);
        w.L(p.par_word_4);
        w.L(p.use_count);
        for (std::int32_t v : p.user_words)
            w.L(v);
        // The number written is the number of stops that follow, so both come from the same
        // limited value. Storing the unlimited count would make ReadPar look for stops that aren't
        // there.
        const std::int32_t tabs = std::min<std::int32_t>(p.tab_count, kTeMaxTabs);
        w.S(tabs);
        for (std::int32_t t = 0; t < tabs; ++t) {
            w.L(p.tabs[t].kind);
            w.L(p.tabs[t].position);
            w.L(p.tabs[t].leader);
            w.L(p.tabs[t].reference);
        }
        w.L(p.default_tab);
        w.S(p.par_flags);
        w.L(p.par_word_3);
        for (std::int16_t v : p.par_words)
            w.S(v);
        w.L(p.named_par_style);
    }
}

// As with styles, older versions leave fields at the zero the caller set: the default tab comes
// only above 7, the flags above 0x1000B, the later words above 0x1000F and the named format above
// 0x10012.
void ReadPar(Reader& in, TeParInfo& p)
{
    const std::int32_t v = in.version;
    p.alignment = in.S();
    p.direction = in.S();
    p.par_style_sheet_id = in.L();
    for (std::int32_t* f : {&p.left_indent, &p.right_indent, &p.first_indent, &p.spacing, &p.leading,
                            &p.par_words_2[0]})
        *f = in.L();
    if (v > 0x1000A)
        p.par_words_2[1] = in.L();
    p.space_before = in.L();
    for (std::int32_t& w : p.par_words_3)
        w = in.L();
    if (v > 0x1000F)
        p.par_word_2 = in.S();
    p.par_word_4 = in.LongField();
    p.use_count = in.L();
    for (std::int32_t& w : p.user_words)
        w = in.L();
    const std::uint16_t tabs = in.U();
    p.tab_count = std::min<std::uint16_t>(tabs, kTeMaxTabs);
    // All stored stops are read, but only the first kTeMaxTabs are kept, so that a document with
    // more still leaves the reader at the default tab. The check at the end of the loop stops it
    // when the item has run out, whatever the stored count claims.
    for (std::int32_t t = 0; t < tabs; ++t) {
        TeTabStop stop{};
        stop.kind = in.L();
        stop.position = in.L();
        stop.leader = in.L();
        stop.reference = in.LongField();
        if (t < kTeMaxTabs)
            p.tabs[t] = stop;
        if (in.Left() <= 0)
            break;
    }
    if (v > 7)
        p.default_tab = in.L();
    if (v > 0x1000B)
        p.par_flags = in.U();
    if (v > 0x1000F) {
        p.par_word_3 = in.L();
        for (std::int16_t& w : p.par_words)
            w = in.S();
    }
    if (v > 0x10012)
        p.named_par_style = in.L();
}

void ReadPars(TeMemRef record, Reader& in, std::int32_t count)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeGlobals& globals = TeGlobalsOfRecord(record);
    in.Expect(count, 64);
    if ((r.scroll_flags & kAppendPars) == 0) {
        TeUnlockFully(r.par_records);
        TeSetBlockCount(r.par_records, 0);
    }
    if (TeBlockCount(r.par_records) + count > 0xFFFF)
        Corrupt(record);
    for (std::int32_t i = 0; i < count; ++i) {
        TeParInfo p{};
        ReadPar(in, p);
        // The bit describes records made by this process. Left on a record from a file, it would
        // make WritePars drop that format at the next save.
        p.par_flags &= static_cast<std::uint16_t>(~kParNotStored);
        std::memcpy(p.procedures, globals.default_par.procedures, sizeof p.procedures);
        *static_cast<TeParInfo*>(TeAppendKeepingLocks(r.par_records, 1, true)) = p;
    }
    if (in.version < 0x10011 && TeBlockCount(r.par_records) > 0)
        ++TeBlockPtr<TeParInfo>(r.par_records)->use_count;
}

void WriteFonts(TeMemRef record, Writer& w, std::int32_t& count)
{
    const TeDocRecord& r = TeRecordOf(record);
    count = 0;
    for (std::int32_t i = 0; i < TeBlockCount(r.font_records); ++i) {
        const TeFontRecord f = *TeBlockPtr<TeFontRecord>(r.font_records, i);
        if ((f.font_flags & kTeFontNotStored) != 0 && !(i == 0 && NoneStored(r.font_records, FontStored)))
            continue;
        ++count;
        const bool platformId = (f.font_flags & kFontPlatformId) != 0;
        w.Run(f.name, kTeFontNameBytes);
        w.Run(f.alternate_name, kTeFontNameBytes);
        w.S(f.font_flags);
        w.S(f.font_words[0]);
        w.S(f.font_words[1]);
        w.S(f.script_code);
        w.L(f.font_word_4);
        // A font with a platform id is stored under machine_words[4] when that is not 0, else
        // under font_id; fonts without the bit store font_id. The platform number further down
        // follows the same bit.
        w.L(platformId && f.machine_words[4] != 0 ? f.machine_words[4] : f.font_id);
        w.L(f.font_word_5);
        for (std::int32_t v : f.machine_words)
            w.L(v);
        w.L(platformId ? f.platform_id : 3);
        w.S(f.font_words[2]);
    }
}

// Depends on the header having been read, as UnpackName takes the wide-names bit from the record.
// Alternate names exist above 0x1000D only; before that the field stays empty.
void ReadFonts(TeMemRef record, Reader& in, std::int32_t count)
{
    TeDocRecord& r = TeRecordOf(record);
    in.Expect(count, 40);
    if ((r.scroll_flags & kAppendFonts) == 0) {
        TeUnlockFully(r.font_records);
        TeSetBlockCount(r.font_records, 0);
    }
    if (TeBlockCount(r.font_records) + count > 0xFFFF)
        Corrupt(record);
    const std::int32_t v = in.version;
    for (std::int32_t i = 0; i < count; ++i) {
        TeFontRecord f{};
        UnpackName(in, r, f.name);
        if (v > 0x1000D)
            UnpackName(in, r, f.alternate_name);
        f.font_flags = in.U();
        f.font_words[0] = in.S();
        f.font_words[1] = in.S();
        // The stored script code is read to keep the place and then dropped; the record starts
        // with 0.
        in.S();
        f.script_code = 0;
        if (v > 0x1000F)
            f.font_word_4 = in.S();
        f.font_id = in.L();
        f.font_word_5 = in.LongField();
        for (std::int32_t& w : f.machine_words)
            w = in.L();
        if (v >= 0x100) {
            f.platform_id = in.L();
            f.font_words[2] = in.S();
            // Before 0x10012 a font id counts only in its low byte when the platform number has
            // none of the bits 0x0FFFFF00. With platform number 3 an id of 0x1203 becomes 0x03;
            // with 0x100 it stays whole.
            if (v < 0x10012 && (f.platform_id & 0x0FFFFF00) == 0)
                f.font_id &= 0xFF;
        } else {
            f.platform_id = kTePlatformCode;
            f.font_words[2] = 0;
            f.font_flags &= static_cast<std::uint16_t>(~0x0002);
            f.font_id &= 0xFF;
        }
        f.font_flags &= static_cast<std::uint16_t>(~kTeFontNotStored);
        *static_cast<TeFontRecord*>(TeAppendKeepingLocks(r.font_records, 1, true)) = f;
    }
}

void ReadShape(TeMemRef record, Reader& in, TeMemRef shape, std::int32_t count)
{
    in.Expect(count, 16);
    // A shape with fewer than two entries is corrupt. The bounds are worked out again once the
    // rectangles are in, so they agree with them whatever the item held.
    if (count < 2)
        Corrupt(record);
    TeSetBlockCount(shape, count);
    TeUnpackShapeRects(in.Cursor(), shape);
    TeRecalcShapeBounds(shape);
}

void WriteSelection(const TeDocRecord& r, Writer& w, std::int32_t& count)
{
    // No selected range still means one point, the caret. Two ranges give four points, a start and
    // an end for each. The count is then held to what the list has.
    count = r.selection_count == 0 ? 1 : 2 * r.selection_count;
    count = std::min(count, TeBlockCount(r.selection_list));
    for (std::int32_t i = 0; i < count; ++i) {
        const TeSelectPoint p = *TeBlockPtr<TeSelectPoint>(r.selection_list, i);
        for (std::int32_t v : {p.offset, p.unit_start, p.unit_end, p.point_v, p.point_h})
            w.L(v);
        w.S(p.line_index);
        w.L(p.horizontal);
        w.L(p.remembered_horizontal);
        w.S(p.flags);
    }
}

void ReadSelection(TeMemRef record, Reader& in, std::int32_t count)
{
    TeDocRecord& r = TeRecordOf(record);
    in.Expect(count, 20);
    if (count < 1 || count / 2 > 0xFFFF)
        Corrupt(record);
    TeUnlockFully(r.selection_list);
    TeSetBlockCount(r.selection_list, count + 2);
    // Halving undoes the writer's doubling: 4 points give 2 ranges, and the single caret point
    // gives 1 / 2 = 0 ranges. The test above keeps the result within the 16-bit field.
    r.selection_count = static_cast<std::uint16_t>(count / 2);
    for (std::int32_t i = 0; i < count + 2; ++i) {
        TeSelectPoint p{};
        p.offset = in.L();
        p.unit_start = in.L();
        p.unit_end = in.L();
        p.point_v = in.L();
        p.point_h = in.L();
        p.line_index = in.U();
        p.horizontal = in.L();
        // Up to version 9 only one horizontal position was stored, and it serves as the remembered
        // one too.
        p.remembered_horizontal = in.version > 9 ? in.L() : p.horizontal;
        p.flags = in.U();
        *TeBlockPtr<TeSelectPoint>(r.selection_list, i) = p;
    }
}

// A flat list in a fixed order that ReadDocInfo follows. Its value is set to 0 by the caller, as
// there is no count to store.
void WriteDocInfo(const TeDocRecord& r, Writer& w)
{
    const TeDocInfo& d = r.doc_info;
    w.L(static_cast<std::int32_t>(d.flags));
    w.S(d.word_8);
    w.L(d.extra_extent);
    w.L(d.page_gap_v);
    w.L(d.page_gap_h);
    w.Rect(d.rects[0]);
    w.Rect(d.rects[1]);
    w.S(d.page_count);
    w.L(d.last_word);
    for (std::int32_t v : d.words_272)
        w.L(v);
    w.L(d.line_char_limit);
    w.S(d.orphan_minimum);
    w.S(d.widow_minimum);
    w.L(d.word_4);
    w.S(d.word_10);
    w.S(d.store_word);
    w.Rect(d.rects[2]);
    for (std::int16_t v : d.words_84)
        w.S(v);
    w.S(d.bytes_90[0]);
    w.S(d.bytes_90[1]);
    for (std::int32_t v : d.words_92)
        w.L(v);
    for (std::int16_t v : d.words_104)
        w.S(v);
    for (std::int32_t v : d.words_112)
        w.L(v);
    w.S(d.bytes_120[0]);
    w.S(d.bytes_120[1]);
    w.S(d.word_122);
    for (std::int32_t v : d.words_124)
        w.L(v);
    for (std::int32_t v : d.pairs_132)
        w.L(v);
    w.L(d.word_236);
    for (std::int32_t v : d.words_244)
        w.L(v);
    // An empty block before a filled one is written as an empty run, so
    // that the runs after it keep their places.
    const TeMemRef blocks[7] = {d.blocks_212[0], d.blocks_212[1], d.blocks_212[2], d.blocks_212[3],
                                d.blocks_212[4], d.blocks_212[5], d.block_240};
    // Finds the last block with content, since the runs are known by position alone. With blocks 0
    // and 3 filled, the output is block 0, two empty runs and block 3, and nothing for 4 to 6.
    // With none filled no run is written.
    int last = -1;
    for (int i = 0; i < 7; ++i) {
        if (blocks[i] != kTeNoBlock && TeBlockByteSize(blocks[i]) > 0)
            last = i;
    }
    for (int i = 0; i <= last; ++i) {
        if (blocks[i] != kTeNoBlock && TeBlockByteSize(blocks[i]) > 0) {
            TePackBlock(w.Cursor(), blocks[i]);
        } else {
            TePackEmptyRun(w.Cursor());
        }
    }
}

void ReadDocInfo(TeMemRef record, Reader& in)
{
    TeDocRecord& r = TeRecordOf(record);
    TeDocInfo& d = r.doc_info;
    const std::int32_t v = in.version;
    d.flags = static_cast<std::uint32_t>(in.L());
    d.word_8 = in.S();
    d.extra_extent = in.L();
    d.page_gap_v = in.L();
    d.page_gap_h = in.L();
    in.Rect(d.rects[0]);
    in.Rect(d.rects[1]);
    d.page_count = in.U();
    d.last_word = in.L();
    for (std::int32_t& w : d.words_272)
        w = in.L();
    d.line_char_limit = in.L();
    d.orphan_minimum = in.S();
    d.widow_minimum = in.S();
    // Everything up to the closing brace came with 0x10010; the values after it and the seven
    // blocks came with 0x10011. For an older document the record keeps what it had in these
    // fields.
    if (v >= 0x10010) {
        d.word_4 = in.L();
        d.word_10 = in.S();
        d.store_word = in.S();
        in.Rect(d.rects[2]);
        for (std::int16_t& w : d.words_84)
            w = in.S();
        d.bytes_90[0] = static_cast<std::uint8_t>(in.L());
        d.bytes_90[1] = static_cast<std::uint8_t>(in.L());
        for (std::int32_t& w : d.words_92)
            w = in.L();
        for (std::int16_t& w : d.words_104)
            w = in.S();
        for (std::int32_t& w : d.words_112)
            w = in.L();
        d.bytes_120[0] = static_cast<std::uint8_t>(in.L());
        d.bytes_120[1] = static_cast<std::uint8_t>(in.L());
        d.word_122 = in.S();
        for (std::int32_t& w : d.words_124)
            w = in.L();
        for (std::int32_t& w : d.pairs_132)
            w = in.L();
    }
    if (v >= 0x10011) {
        d.word_236 = in.L();
        for (std::int32_t& w : d.words_244)
            w = in.L();
        TeMemRef* blocks[7] = {&d.blocks_212[0], &d.blocks_212[1], &d.blocks_212[2], &d.blocks_212[3],
                               &d.blocks_212[4], &d.blocks_212[5], &d.block_240};
        TeMemGlobals& memory = TeGlobalsOf(record);
        TeOwnerScope owner(memory, r.owner_id);
        // The fields are refilled in the order WriteDocInfo wrote the runs. Each old block is
        // freed and its field cleared before unpacking, so a raise in between leaves no handle to
        // a freed block behind.
        for (TeMemRef* block : blocks) {
            TeDisposeLockedBlockIfAny(*block);
            *block = kTeNoBlock;
            TeUnpackNewBlock(in.Cursor(), memory, block);
        }
    }
}

void WriteLinks(Writer& w, TeMemRef list, std::int32_t& count)
{
    count = TePackLinks(w.Cursor(), list, nullptr);
}

void ReadLinks(TeMemRef record, Reader& in, TeMemRef list, std::int32_t count)
{
    in.Expect(count, 20);
    // Activation is the client's: no procedure comes from a file.
    TeOwnerScope owner(TeGlobalsOf(record), TeRecordOf(record).owner_id);
    TeUnpackLinks(record, in.Cursor(), kTeNoOp, count, list);
}

void WriteNamedStyles(const TeDocRecord& r, Writer& w, std::int32_t& count)
{
    count = TeBlockCount(r.named_styles);
    for (std::int32_t i = 0; i < count; ++i) {
        const TeNamedStyle entry = *TeBlockPtr<TeNamedStyle>(r.named_styles, i);
        w.Run(entry.name, kTeNamedStyleNameBytes);
        w.S(entry.style_sheet);
        w.S(entry.par_sheet);
    }
}

// Entries are added to the record's list, which is not emptied first, so reading into a record
// that already has named styles keeps those in front.
void ReadNamedStyles(TeMemRef record, Reader& in, std::int32_t count)
{
    TeDocRecord& r = TeRecordOf(record);
    in.Expect(count, 68);
    for (std::int32_t i = 0; i < count; ++i) {
        TeNamedStyle entry{};
        UnpackName(in, r, reinterpret_cast<std::uint8_t*>(entry.name));
        // UnpackName may fill the whole name, so the last byte is forced to zero to end the
        // string, at the cost of a full-length name's last character.
        entry.name[kTeNamedStyleNameBytes - 1] = 0;
        entry.style_sheet = in.S();
        entry.par_sheet = in.S();
        *static_cast<TeNamedStyle*>(TeAppendKeepingLocks(r.named_styles, 1, true)) = entry;
    }
}

void WriteDefaults(const TeGlobals& globals, Writer& w)
{
    TeStoredDefaults d{};
    TeCurrentStoredDefaults(globals, d);
    for (std::uint16_t c : d.chars)
        w.S(c);
    w.Run(d.strings, sizeof d.strings);
    w.Color(d.colors[0]);
    w.Color(d.colors[1]);
}

// Goes into the caller's structure, not into the globals, so the caller can compare the document's
// defaults with those of this process and decide.
void ReadDefaults(Reader& in, TeStoredDefaults& d)
{
    for (std::uint16_t& c : d.chars)
        c = in.U();
    TeUnpackBytes(in.Cursor(), d.strings, sizeof d.strings);
    in.Color(d.colors[0]);
    in.Color(d.colors[1]);
}

void WriteValues(Writer& w, TeMemRef block, std::int32_t& count)
{
    count = TeBlockCount(block);
    TePackValues(w.Cursor(), TeBlockPtr<std::int32_t>(block), count, kTePackLong);
}

void ReadValues(Reader& in, TeMemRef block, std::int32_t count)
{
    in.Expect(count, 4);
    TeUnlockFully(block);
    TeSetBlockCount(block, count);
    TeUnpackValues(in.Cursor(), TeBlockPtr<std::int32_t>(block), count, kTePackLong);
}

// Read with the current version, as the signature is tested without looking at the record, whose
// version may not be known yet. The signature is an ordinary packed number.
bool SignatureMatches(TeMemRef data)
{
    Reader in(data, kTeDataVersion);
    return in.L() == kTeSignatureNumber;
}

} // namespace

void TeCurrentStoredDefaults(const TeGlobals& globals, TeStoredDefaults& out)
{
    out = TeStoredDefaults{};
    std::memcpy(out.chars, globals.machine.chars, sizeof out.chars);
    std::memcpy(out.strings, globals.machine.strings, sizeof out.strings);
    out.colors[0] = globals.default_colors[0];
    out.colors[1] = globals.default_colors[1];
}

// Packs one item into data. A result with no bytes means there is nothing to store for the key,
// and the function still returns 1; errors while packing are raised.
std::int32_t TeWriteRecordItem(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value, void* extra,
                               std::int32_t* sizeEstimate)
{
    if (key == kTeKeyErrorFilter) {
        // For this key the value holds an error code, not a count. A code saying the caller
        // handles the item is turned to 0, so that it does not stop the writing.
        if (*value == kTeItemByCaller)
            *value = 0;
        return 1;
    }
    TeDocRecord& r = TeRecordOf(record);
    const std::uint32_t mask = r.storage_mask;
    const std::uint32_t share = r.sharing_flags;
    // Starts as the value passed in, because for text and lines it is the block's start and has to
    // be stored unchanged. The other keys replace it with a count, or with 0 where there is
    // nothing to count.
    std::int32_t count = *value;
    Writer w(data);
    bool written = true;
    switch (key) {
    case kTeKeySignature:
        w.S(kTeSignatureNumber);
        count = kTeSignatureValue;
        break;
    case kTeKeyHeader:
        written = share == 0;
        if (written)
            WriteHeader(record, w);
        break;
    case kTeKeyTextBlocks:
        written = (mask & kMaskText) == 0;
        if (written)
            WriteTextBlocks(record, w, count);
        break;
    case kTeKeyText:
        written = (mask & kMaskText) == 0;
        if (written)
            WriteText(record, w, *value);
        break;
    case kTeKeyLines:
        written = (mask & kMaskText) == 0;
        if (written)
            WriteLines(record, w, *value);
        break;
    case kTeKeyStyleRuns:
    case kTeKeyParRuns:
        written = (mask & (key == kTeKeyStyleRuns ? kMaskStyles : kMaskPars)) == 0;
        if (written)
            count = TePackRuns(w.Cursor(), key == kTeKeyStyleRuns ? r.style_runs : r.par_runs, nullptr);
        break;
    case kTeKeyStyles:
        written = (mask & kMaskStyles) == 0 && !Sharing(r);
        if (written)
            WriteStyles(record, w, count);
        break;
    case kTeKeyPars:
        written = (mask & kMaskPars) == 0 && !Sharing(r);
        if (written)
            WritePars(record, w, count);
        break;
    case kTeKeyFonts:
        written = (mask & kMaskStyles) == 0 && !Sharing(r);
        if (written)
            WriteFonts(record, w, count);
        break;
    case kTeKeyViewArea:
        written = (share & kTeShareView) == 0;
        if (written)
            count = TePackShapeRects(w.Cursor(), r.view_area);
        break;
    case kTeKeyPageArea:
        written = (mask & kMaskPage) == 0 && (share & kTeSharePage) == 0;
        if (written)
            count = TePackShapeRects(w.Cursor(), r.page_area);
        break;
    case kTeKeyExclusionArea:
        written = (share & kTeShareExclusion) == 0;
        if (written)
            count = TePackShapeRects(w.Cursor(), r.exclusion_area);
        break;
    case kTeKeySelection:
        WriteSelection(r, w, count);
        break;
    case kTeKeyRangeList:
        written = r.range_list != kTeNoBlock && TeBlockCount(r.range_list) > 0;
        if (written) {
            count = TeBlockCount(r.range_list);
            // The block counts ranges of two numbers each, hence the doubling: 3 ranges are 6
            // numbers, while the stored value stays 3. The reader multiplies by 2 again.
            TePackValues(w.Cursor(), TeBlockPtr<std::int32_t>(r.range_list), count * 2, kTePackLong);
        }
        break;
    case kTeKeyDocInfo:
        written = (mask & kMaskDocInfo) == 0 && !Sharing(r);
        if (written)
            WriteDocInfo(r, w);
        count = 0;
        break;
    case kTeKeyEntryBlock2:
        written = (mask & kMaskPage) == 0 && r.entry_block_2 != kTeNoBlock;
        if (written)
            WriteValues(w, r.entry_block_2, count);
        break;
    case kTeKeyEntryBlock1:
        written = r.entry_block_1 != kTeNoBlock && TeBlockCount(r.entry_block_1) > 0;
        if (written)
            WriteValues(w, r.entry_block_1, count);
        break;
    case kTeKeyDefaults:
        written = !Sharing(r);
        if (written)
            WriteDefaults(TeGlobalsOfRecord(record), w);
        count = 0;
        break;
    case kTeKeyNamedStyles:
        written = (mask & kMaskNamedStyles) == 0 && r.named_styles != kTeNoBlock && !Sharing(r);
        if (written)
            WriteNamedStyles(r, w, count);
        break;
    case kTeKeyAnchors:
        written = r.anchor_list != kTeNoBlock && TeBlockCount(r.anchor_list) > 0;
        if (written) {
            count = TeBlockCount(r.anchor_list);
            for (std::int32_t i = 0; i < count; ++i) {
                const TeAnchorEntry anchor = *TeBlockPtr<TeAnchorEntry>(r.anchor_list, i);
                w.L(anchor.offset);
                w.S(anchor.rect_index);
            }
        }
        break;
    case kTeKeyLinks:
    case kTeKeySecondLinks:
        WriteLinks(w, key == kTeKeyLinks ? r.link_list_a : r.link_list_b, count);
        break;
    default:
        // Keys 13, 18, 21, 24, 25 and unknown ones have no standard content.
        written = false;
        break;
    }
    (void)extra;
    // Two ways lead to an empty item: the key was left out by mask, sharing or a missing block, or
    // its writer packed nothing, as for an empty named style list. In both the value stays as it
    // came and the data is set to zero length.
    if (written && TeBlockCount(data) > 0) {
        w.Finish();
        *value = count;
    } else {
        TeSetBlockCount(data, 0);
    }
    if (sizeEstimate != nullptr)
        *sizeEstimate = TeBlockCount(data);
    return 1;
}

// Returns 0 in one case, a signature that does not match, so a caller can tell a foreign file from
// a damaged one; content that does not hold together is raised. An item without data is accepted
// and changes nothing.
std::int32_t TeReadRecordItem(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value, void* extra,
                              std::int32_t* length)
{
    (void)length;
    if (key == kTeKeyErrorFilter) {
        // Items nobody has a handler for, and defaults that differ from this process's, do not
        // count as failures when reading.
        if (*value == kTeNoItemHandler || *value == kTeDefaultsDiffer)
            *value = 0;
        return 1;
    }
    if (data == kTeNoBlock)
        return 1;
    if (key == kTeKeySignature)
        return SignatureMatches(data) ? 1 : 0;
    TeDocRecord& r = TeRecordOf(record);
    const std::uint32_t mask = r.storage_mask;
    const std::uint32_t share = r.sharing_flags;
    const std::int32_t count = *value;
    // The version comes from the record, so the header item has to come before the others. The
    // header replaces it from its own first number, and the items that follow see the new one.
    Reader in(data, r.data_version);
    switch (key) {
    case kTeKeyHeader:
        ReadHeader(record, in);
        break;
    case kTeKeyTextBlocks:
        if ((mask & kMaskText) == 0)
            ReadTextBlocks(record, in, count);
        break;
    case kTeKeyText:
        if ((mask & kMaskText) != 0)
            break;
        // A file-backed record with a place given in extra stores only that place and leaves the
        // bytes in the file. In the other cases the bytes are unpacked into memory. In both, count
        // is the start of the block.
        if (extra != nullptr && r.backing_file != 0)
            ReadFileBackedText(record, count, *static_cast<const TeFileText*>(extra));
        else
            ReadText(record, in, count);
        break;
    case kTeKeyLines:
        if ((mask & kMaskText) == 0)
            ReadLines(record, in, count);
        break;
    case kTeKeyStyleRuns:
    case kTeKeyParRuns:
        if ((mask & (key == kTeKeyStyleRuns ? kMaskStyles : kMaskPars)) == 0) {
            in.Expect(count, 6);
            const TeMemRef runs = key == kTeKeyStyleRuns ? r.style_runs : r.par_runs;
            TeUnlockFully(runs);
            TeUnpackRuns(in.Cursor(), runs, count);
        }
        break;
    case kTeKeyStyles:
        if ((mask & kMaskStyles) == 0 && (share & kTeShareRecords) == 0)
            ReadStyles(record, in, count);
        break;
    case kTeKeyPars:
        if ((mask & kMaskPars) == 0 && (share & kTeShareRecords) == 0)
            ReadPars(record, in, count);
        break;
    case kTeKeyFonts:
        if ((mask & kMaskStyles) == 0 && (share & kTeShareRecords) == 0)
            ReadFonts(record, in, count);
        break;
    case kTeKeyPageArea:
        // Reading the page area is also held back when document info is masked, not just when the
        // page itself is.
        if ((mask & (kMaskDocInfo | kMaskPage)) == 0 && (share & kTeSharePage) == 0)
            ReadShape(record, in, r.page_area, count);
        break;
    case kTeKeyExclusionArea:
        if ((share & kTeShareExclusion) == 0)
            ReadShape(record, in, r.exclusion_area, count);
        break;
    case kTeKeySelection:
        ReadSelection(record, in, count);
        break;
    case kTeKeyRangeList:
        // The old list goes first, so a count of 0 simply clears it. The field holds no block
        // while the new one is made, so a raise from Expect or the allocation leaves no freed
        // handle in the record.
        TeDisposeLockedBlockIfAny(r.range_list);
        r.range_list = kTeNoBlock;
        if (count != 0) {
            in.Expect(count, 8);
            TeOwnerScope owner(TeGlobalsOf(record), r.owner_id);
            r.range_list = TeNewBlock(TeGlobalsOf(record), sizeof(TeSelectPair), count, 4, true);
            TeUnpackValues(in.Cursor(), TeBlockPtr<std::int32_t>(r.range_list), count * 2, kTePackLong);
        }
        break;
    case kTeKeyDocInfo:
        if ((mask & kMaskDocInfo) == 0)
            ReadDocInfo(record, in);
        break;
    case kTeKeyEntryBlock2:
        if ((mask & kMaskPage) == 0 && r.entry_block_2 != kTeNoBlock)
            ReadValues(in, r.entry_block_2, count);
        break;
    case kTeKeyEntryBlock1:
        if (r.entry_block_1 != kTeNoBlock)
            ReadValues(in, r.entry_block_1, count);
        break;
    case kTeKeyDefaults:
        if (extra != nullptr)
            ReadDefaults(in, *static_cast<TeStoredDefaults*>(extra));
        break;
    case kTeKeyNamedStyles:
        if ((mask & kMaskNamedStyles) == 0 && (share & kTeShareRecords) == 0 && r.named_styles != kTeNoBlock)
            ReadNamedStyles(record, in, count);
        break;
    case kTeKeyAnchors:
        // Items from versions up to 0x10016 are passed over, and the record's anchor list is left
        // as it was.
        if (r.data_version > 0x10016) {
            in.Expect(count, 6);
            TeUnlockFully(r.anchor_list);
            TeSetBlockCount(r.anchor_list, count);
            for (std::int32_t i = 0; i < count; ++i) {
                TeAnchorEntry anchor{};
                anchor.offset = in.L();
                anchor.rect_index = in.S();
                *TeBlockPtr<TeAnchorEntry>(r.anchor_list, i) = anchor;
            }
        }
        break;
    case kTeKeyLinks:
    case kTeKeySecondLinks:
        ReadLinks(record, in, key == kTeKeyLinks ? r.link_list_a : r.link_list_b, count);
        break;
    default:
        break;
    }
    return 1;
}

// Writes one item for each object of the chain. The first carries the serial number and the rest
// are marked kTeEmbedChained, so the reader joins them to the first; the items must therefore stay
// together and in order. The first code that is not 0 ends the chain and is returned.
std::int32_t TeWriteEmbedChain(TeMemRef record, TeMemRef first, std::int32_t identity, std::int32_t headerValue,
                               TeFileProc* fileWrite, TeFileProc* dataWrite, std::int32_t* position,
                               std::uint32_t fileRef)
{
    TeMemGlobals& memory = TeGlobalsOf(record);
    std::int32_t code = 0;
    for (TeMemRef embed = first; embed != kTeNoBlock && code == 0;
         embed = TeBlockPtr<TeEmbedRecord>(embed)->next) {
        const TeMemRef data = TeNewBlock(memory, 1, 0, 256, false);
        try {
            TePackEmbed(embed, data, embed == first ? identity : kTeEmbedChained, record, first);
            code = TeWriteItemFrame(record, kTeKeyEmbed, data, TeBlockCount(data), headerValue, fileWrite, dataWrite,
                                    position, fileRef, kTeNoBlock);
            // The reader is the caller's own handler: that is no failure here.
            if (code == kTeItemByCaller)
                code = 0;
        } catch (...) {
            TeDisposeBlock(data);
            throw;
        }
        TeDisposeBlock(data);
    }
    return code;
}

// To be used on the same style records that WriteStyles stored, as the objects are matched to the
// styles by number alone.
std::int32_t TeWriteEmbeds(TeMemRef record, TeFileProc* fileWrite, TeFileProc* dataWrite, std::int32_t* position,
                           std::uint32_t fileRef)
{
    // The style records are stored with serial numbers for their objects,
    // in order of first use: the same order names the chains here.
    const std::vector<std::int32_t> refs = EmbedRefs(TeRecordOf(record));
    if (fileWrite == nullptr)
        fileWrite = &TeDefaultFileWrite;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // A reference that names no embed record has nothing to store: its
        // styles are read back without an object.
        const auto embed = static_cast<TeMemRef>(refs[i]);
        // The handle must be live and its elements the size of an embed record. Skipping does not
        // renumber: with handles 700 and 900 where 700 is dead, the chain of 900 is still written
        // as 2, which is what its styles hold.
        if (!TeCellTable::IsLive(embed) || TeBlockElementSize(embed) != sizeof(TeEmbedRecord))
            continue;
        const std::int32_t code = TeWriteEmbedChain(record, static_cast<TeMemRef>(refs[i]),
                                                    static_cast<std::int32_t>(i) + 1, 0, fileWrite, dataWrite,
                                                    position, fileRef);
        if (code != 0)
            return code;
    }
    return 0;
}

namespace {

// Kinds whose data is a plain byte block of the engine's own.
bool StoresDataBytes(std::uint32_t kind)
{
    switch (kind) {
    case kTeEmbedMeta:
    case kTeEmbedText:
    case kTeEmbedClient:
    case kTeEmbedCountedText:
    case kTeEmbedText28:
    case kTeEmbedText29:
    case kTeEmbedBlock:
        return true;
    default:
        return false;
    }
}

// The picture kinds keep engine picture data with a packed form of its own.
bool StoresPicture(std::uint32_t kind)
{
    return kind == kTeEmbedPixelMap || kind == kTeEmbedPolygon || kind == kTeEmbedDrawingItems;
}

// Kinds 15 to 20: a frame, then the data's bytes.
bool StoresFramedBytes(std::uint32_t kind)
{
    return kind >= 15 && kind <= 20;
}

// Kinds whose data the client or the platform holds: only the frame (21,
// 22, and 8 with the handle's bytes, never read back) or some words of the
// inline bytes (23, 24, 35) stand for it.
bool StoresFrameOnly(std::uint32_t kind)
{
    return kind == kTeEmbedPicture || kind == 21 || kind == 22;
}

bool StoresInlineWords(std::uint32_t kind)
{
    return kind == 23 || kind == 24 || kind == 35;
}

// Decides the flag that tells the reader whether data follows. A kind added here needs its own
// branch in TePackEmbed and in TeReadEmbedItem, where a kind with data that no branch knows is
// raised as corrupt.
bool StoresData(std::uint32_t kind)
{
    return StoresDataBytes(kind) || StoresPicture(kind) || StoresFramedBytes(kind) || StoresFrameOnly(kind)
           || StoresInlineWords(kind) || kind == kTeEmbedObject;
}

// The metafile kind and the picture, frame and word kinds have no second block. The reader goes by
// the stored flag instead of this test, so the flag must be written from it.
bool StoresSecondData(std::uint32_t kind)
{
    return (StoresDataBytes(kind) && kind != kTeEmbedMeta) || StoresFramedBytes(kind);
}

// A block's bytes as one run; an empty block still takes its run, so that
// the reader finds what follows where it was written.
void PackDataBytes(TePackCursor& cursor, TeMemRef block)
{
    if (block == kTeNoBlock || TeBlockByteSize(block) <= 0)
        TePackEmptyRun(cursor);
    else
        TePackBlock(cursor, block);
}

// The frame fields of the picture kinds, inside the inline bytes: two
// 16-bit words, two 32-bit words, a rectangle, a 32-bit word and six
// 16-bit words.
struct TeEmbedFrame {
    std::int16_t words[2];
    std::int32_t longs[2];
    TeRect rect;
    std::int32_t value;
    std::int16_t tail[6];
};
// The frame is copied over the whole of the inline bytes by memcpy, in both directions. A size
// that differs would read or write past one of the two.
static_assert(sizeof(TeEmbedFrame) == kTeEmbedInlineBytes);

// The frame's bytes are already in the item as part of the raw inline run; here they are stored
// again, field by field, as packed numbers. UnpackFrame lays these over the raw copy.
void PackFrame(Writer& w, const TeEmbedRecord& e)
{
    TeEmbedFrame f{};
    std::memcpy(&f, e.inline_data, sizeof f);
    w.S(f.words[0]);
    w.S(f.words[1]);
    w.L(f.longs[0]);
    w.L(f.longs[1]);
    w.Rect(f.rect);
    w.L(f.value);
    for (std::int16_t word : f.tail)
        w.S(word);
}

// Older objects stored less of the frame: the 32-bit word and four of the
// six words came with format 4, the last two with format 5.
void UnpackFrame(Reader& in, std::int32_t format, TeEmbedRecord& e)
{
    TeEmbedFrame f{};
    // Starts from the inline bytes the item gave, so the fields an older format did not store as
    // numbers keep their raw value. With format 3 the 32-bit word and all six tail words are left
    // that way; with 4, just the last two.
    std::memcpy(&f, e.inline_data, sizeof f);
    f.words[0] = in.S();
    f.words[1] = in.S();
    f.longs[0] = in.L();
    f.longs[1] = in.L();
    in.Rect(f.rect);
    if (format >= 4) {
        f.value = in.L();
        for (int i = 0; i < 4; ++i)
            f.tail[i] = in.S();
    }
    if (format >= 5) {
        f.tail[4] = in.S();
        f.tail[5] = in.S();
    }
    std::memcpy(e.inline_data, &f, sizeof f);
}

// Kinds 23 and 24: a 32-bit and two 16-bit words from the start of the
// inline bytes; kind 35: four 16-bit words and a 32-bit word. word(at,
// bytes) is told each word's place in turn.
template <class Word>
void EachInlineWord(std::uint32_t kind, Word&& word)
{
    if (kind == 35) {
        for (int i = 0; i < 4; ++i)
            word(2 * i, 2);
        word(8, 4);
    } else {
        word(0, 4);
        word(4, 2);
        word(6, 2);
    }
}

void PackInlineWords(Writer& w, const TeEmbedRecord& e)
{
    EachInlineWord(TeEmbedKind(e), [&](int at, int bytes) {
        if (bytes == 2) {
            std::int16_t v = 0;
            std::memcpy(&v, e.inline_data + at, sizeof v);
            w.S(v);
        } else {
            std::int32_t v = 0;
            std::memcpy(&v, e.inline_data + at, sizeof v);
            w.L(v);
        }
    });
}

void UnpackInlineWords(Reader& in, TeEmbedRecord& e)
{
    EachInlineWord(TeEmbedKind(e), [&](int at, int bytes) {
        if (bytes == 2) {
            const std::int16_t v = in.S();
            std::memcpy(e.inline_data + at, &v, sizeof v);
        } else {
            const std::int32_t v = in.L();
            std::memcpy(e.inline_data + at, &v, sizeof v);
        }
    });
}

// The bytes a callback keeps with its object (verb 14): the callback of the
// first style that holds the chain's first object, told the object's id.
void PackCallbackBytes(TeMemRef record, TeMemRef first, TeMemRef embed, Writer& w)
{
    TeProcId callback = 0;
    if (record != kTeNoBlock) {
        const TeDocRecord& r = TeRecordOf(record);
        for (std::int32_t i = 0; i < TeBlockCount(r.style_records) && callback == 0; ++i) {
            const TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(r.style_records, i);
            if (style.user_words[kTeEmbedWordRecord] == static_cast<std::int32_t>(first))
                callback = static_cast<TeProcId>(style.user_words[kTeEmbedWordCallback]);
        }
    }
    if (callback == 0 || record == kTeNoBlock) {
        TePackEmptyRun(w.Cursor());
        return;
    }
    // The callback gets the scratch block's handle as an argument and can put its bytes there. The
    // block is freed here on both paths, so a callback must not keep the handle.
    const TeMemRef scratch = TeNewBlock(TeGlobalsOf(record), 1, 0, 64, false);
    try {
        const TeEmbedRecord& e = *TeBlockPtr<TeEmbedRecord>(embed);
        TeCallProc<TeEmbedCallbackProc>(callback, record, embed, TeEmbedKind(e), kTeEmbedWriteExtra, e.id,
                                        static_cast<std::intptr_t>(scratch), 0);
        PackDataBytes(w.Cursor(), scratch);
    } catch (...) {
        TeDisposeBlock(scratch);
        throw;
    }
    TeDisposeBlock(scratch);
}

// Whether any style took the object when it was linked.
bool Claimed(TeMemRef record, TeMemRef embed)
{
    const TeDocRecord& r = TeRecordOf(record);
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
        if (TeBlockPtr<TeStyleRecord>(r.style_records, i)->user_words[kTeEmbedWordRecord]
            == static_cast<std::int32_t>(embed))
            return true;
    }
    return false;
}

} // namespace

// The order is fixed and mirrored by TeReadEmbedItem: identity and version, the plain fields, two
// flags, the inline bytes and border, the data by kind, and last the callback's bytes. With first
// given as kTeNoBlock the object counts as the first of its own chain.
void TePackEmbed(TeMemRef embed, TeMemRef data, std::int32_t identity, TeMemRef record, TeMemRef first)
{
    const TeEmbedRecord e = *TeBlockPtr<TeEmbedRecord>(embed);
    const std::uint32_t kind = TeEmbedKind(e);
    // Data of kinds not packed here is the client's or the platform's and
    // is not stored: the marker says so, and the reader makes none.
    const bool data1 = e.data != kTeNoBlock && StoresData(kind);
    // A second block is stored only along with a first one, so the flags 0 and 1 do not occur
    // together.
    const bool data2 = data1 && e.data_2 != kTeNoBlock && StoresSecondData(kind);
    Writer w(data);
    w.L(identity);
    w.L(kTeEmbedVersion);
    w.L(static_cast<std::int32_t>(e.kind_flags));
    w.L(e.width);
    w.L(e.height);
    w.L(e.descent);
    w.L(e.user_word);
    w.L(e.param);
    w.L(e.id);
    w.L(data1 ? 1 : 0);
    w.L(data2 ? 1 : 0);
    for (std::int16_t inset : e.insets)
        w.S(inset);
    w.Run(e.inline_data, kTeEmbedInlineBytes);
    w.Run(e.border, kTeEmbedBorderBytes);
    if (data1) {
        if (kind == kTeEmbedObject) {
            w.L(static_cast<std::int32_t>(e.data));
        } else if (kind == kTeEmbedPixelMap) {
            PackFrame(w, e);
            TePackPixelMap(w.Cursor(), e.data);
        } else if (kind == kTeEmbedPolygon) {
            TePackPolygonBlock(w.Cursor(), e.data);
        } else if (kind == kTeEmbedDrawingItems) {
            PackFrame(w, e);
            TePackDrawingItems(w.Cursor(), e.data);
        } else if (kind == kTeEmbedPicture) {
            // The platform's picture: its bytes when it is a block of ours.
            PackFrame(w, e);
            PackDataBytes(w.Cursor(), TeCellTable::IsLive(e.data) ? e.data : kTeNoBlock);
        } else if (StoresFrameOnly(kind)) {
            PackFrame(w, e);
        } else if (StoresInlineWords(kind)) {
            PackInlineWords(w, e);
        } else {
            if (StoresFramedBytes(kind))
                PackFrame(w, e);
            PackDataBytes(w.Cursor(), e.data);
            if (data2)
                PackDataBytes(w.Cursor(), e.data_2);
        }
    }
    // The callback's own bytes.
    PackCallbackBytes(record, first == kTeNoBlock ? embed : first, embed, w);
    w.Finish();
}

// Reads one object, links it to the styles that name its serial number, and frees it if none does.
// The styles must have been read before, and the items of a chain must follow their first object,
// because globals carry that object and the unclaimed mark from one call to the next.
std::int32_t TeReadEmbedItem(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t*, void*, std::int32_t*)
{
    if (key != kTeKeyEmbed || data == kTeNoBlock)
        return 1;
    TeGlobals& globals = TeGlobalsOfRecord(record);
    TeMemGlobals& memory = TeGlobalsOf(record);
    TeDocRecord& r = TeRecordOf(record);
    Reader in(data, r.data_version);
    const std::int32_t identity = in.L();
    const std::int32_t stored = in.L();
    // Objects in documents up to 0x1000B count as format 1 whatever number they hold there, so
    // UnpackFrame reads just the shortest form. The number is still read, to keep the place.
    const std::int32_t format = r.data_version <= 0x1000B ? 1 : stored;
    const auto kindFlags = static_cast<std::uint32_t>(in.L());
    const TeMemRef embed =
        TeNewEmbedRef(memory, kindFlags, nullptr, 0, 0, 0, 0, (kindFlags & kTeEmbedCounted) != 0);
    bool unclaimed = false;
    // Until it is linked the object belongs to this function alone, so whatever raises in here, a
    // callback included, frees it in the catch below.
    try {
        TeEmbedRecord& e = *TeBlockPtr<TeEmbedRecord>(embed);
        const std::uint32_t kind = TeEmbedKind(e);
        e.kind_flags = kindFlags;
        e.width = in.L();
        e.height = in.L();
        e.descent = in.L();
        e.user_word = in.L();
        e.param = in.L();
        e.id = in.L();
        const bool data1 = in.L() != 0;
        // The second flag exists from 0x20000 on. For older documents the left side is false and
        // the number is not read at all, so the insets come from the right place.
        const bool data2 = r.data_version >= 0x20000 && in.L() != 0;
        for (std::int16_t& inset : e.insets)
            inset = in.S();
        TeUnpackBytes(in.Cursor(), e.inline_data, kTeEmbedInlineBytes);
        if (r.data_version > 0x1000B)
            TeUnpackBytes(in.Cursor(), e.border, kTeEmbedBorderBytes);
        if (data1) {
            if (kind == kTeEmbedObject) {
                // A number from a file names no block of this process.
                in.L();
            } else if (StoresPicture(kind)) {
                if (kind != kTeEmbedPolygon)
                    UnpackFrame(in, format, *TeBlockPtr<TeEmbedRecord>(embed));
                const TeMemRef picture = kind == kTeEmbedPixelMap ? TeUnpackPixelMap(in.Cursor(), memory)
                                         : kind == kTeEmbedPolygon ? TeUnpackPolygonBlock(in.Cursor(), memory)
                                                                   : TeUnpackDrawingItems(in.Cursor(), memory);
                TeBlockPtr<TeEmbedRecord>(embed)->data = picture;
            } else if (kind == kTeEmbedPicture) {
                // The platform's picture is not restored: its bytes are passed over.
                UnpackFrame(in, format, e);
                TeMemRef skipped = kTeNoBlock;
                TeUnpackNewBlock(in.Cursor(), memory, &skipped);
                TeDisposeBlockIfAny(skipped);
            } else if (StoresFrameOnly(kind)) {
                UnpackFrame(in, format, e);
            } else if (StoresInlineWords(kind)) {
                UnpackInlineWords(in, e);
            } else if (StoresDataBytes(kind) || StoresFramedBytes(kind)) {
                if (StoresFramedBytes(kind))
                    UnpackFrame(in, format, e);
                TeUnpackNewBlock(in.Cursor(), memory, &TeBlockPtr<TeEmbedRecord>(embed)->data);
                if (data2)
                    TeUnpackNewBlock(in.Cursor(), memory, &TeBlockPtr<TeEmbedRecord>(embed)->data_2);
            } else {
                Corrupt(record);
            }
        }
        const TeProcId callback = globals.embed_read_callback != 0
                                      ? globals.embed_read_callback
                                      : TeProcTable::Register<TeEmbedCallbackProc>(TeEmbedCallback);
        // The callback's own bytes, from the objects written with them.
        if (in.Left() > 0) {
            TeMemRef extra = kTeNoBlock;
            TeUnpackNewBlock(in.Cursor(), memory, &extra);
            try {
                const std::int32_t length = extra != kTeNoBlock ? TeBlockByteSize(extra) : 0;
                const std::uint8_t* bytes = extra != kTeNoBlock ? TeBlockPtr<std::uint8_t>(extra) : nullptr;
                TeCallProc<TeEmbedCallbackProc>(callback, record, embed, kind, kTeEmbedReadExtra,
                                                TeBlockPtr<TeEmbedRecord>(embed)->id,
                                                reinterpret_cast<std::intptr_t>(bytes), length);
            } catch (...) {
                TeDisposeBlockIfAny(extra);
                throw;
            }
            TeDisposeBlockIfAny(extra);
        }
        // The styles that take the object hear of it through the reader's callback.
        if (identity != kTeEmbedChained && globals.embed_read_callback != 0) {
            for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
                TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(r.style_records, i);
                if (style.user_words[kTeEmbedWordRecord] == identity
                    && (style.class_bits & kTeClassEmbedRelinked) == 0)
                    style.user_words[kTeEmbedWordCallback] = static_cast<std::int32_t>(globals.embed_read_callback);
            }
        }
        // Objects chained to one that was freed have nothing to be joined to, so linking is not
        // tried and they are freed too. The mark stays set until an object with a serial number of
        // its own is claimed.
        if (identity == kTeEmbedChained && globals.embed_read_unclaimed) {
            // It belongs to an object no style took, freed already.
            unclaimed = true;
        } else {
            if (!TeLinkReadEmbed(record, embed, identity, globals.embed_read_previous))
                Corrupt(record);
            unclaimed = identity != kTeEmbedChained && !Claimed(record, embed);
        }
    } catch (...) {
        TeDisposeEmbed(embed);
        throw;
    }
    // Done outside the try block, so that a raise from here is not met by the catch above, which
    // would dispose the same object twice.
    if (unclaimed) {
        // No style of a damaged document names it: nothing would ever free it.
        TeDisposeEmbed(embed);
        // An unclaimed first object leaves no previous object behind and sets the mark. If number
        // 2 and two chained objects follow with no style holding 2, all three are freed, and
        // number 3 starts afresh.
        if (identity != kTeEmbedChained) {
            globals.embed_read_previous = kTeNoBlock;
            globals.embed_read_unclaimed = true;
        }
        return 1;
    }
    if (identity != kTeEmbedChained)
        globals.embed_read_unclaimed = false;
    // Only an object with a number of its own is remembered, so the chained items that come after
    // it are linked with the chain's first object at hand.
    if (identity != kTeEmbedChained)
        globals.embed_read_previous = embed;
    if (globals.embed_read_notify != 0)
        TeCallProc<TeEmbedNotifyProc>(globals.embed_read_notify, record, embed, 1);
    return 1;
}

// Installs TeReadEmbedItem as the reader for object items; the other handlers are passed as null.
// Without a callback, TeEmbedCallback receives the extra bytes and the styles are not given one by
// TeReadEmbedItem. Without a notify procedure that call is left out. Both are kept as registered
// ids, not as addresses.
void TeSetEmbedHandler(TeGlobals& globals, TeEmbedCallbackProc* callback, TeEmbedNotifyProc* notify)
{
    TeSetItemHandler(globals, kTeKeyEmbed, &TeReadEmbedItem, nullptr, nullptr, nullptr);
    globals.embed_read_callback = callback != nullptr ? TeProcTable::Register(callback) : 0;
    globals.embed_read_notify = notify != nullptr ? TeProcTable::Register(notify) : 0;
}
