// The item registry, the item frame, the document read and write loops, the
// document check and the default file procedures.
#include "TelaText/Engine/Files/TeDocItems.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeIdRegistry.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Records/TePack.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Files/TeReadFixups.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Ascending, which the registry has to stay: TeFindItemHandler gives up at the first larger key.
// TeMakeDefaultRegistry copies the keys in this order, and TeWriteDocument without a key list
// writes the items as the registry has them, so this is also the order of the items behind the
// signature.
constexpr std::int16_t kDefaultKeys[] = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,  14,
                                         15, 16, 17, 18, 19, 21, 22, 23, 25, 26, 296, 297};
constexpr std::uint32_t kReadingAttribute = 0x20000000;
// Set by TeWriteDocument while it writes with a handler list that has no entry for lines, and
// taken away afterwards only if that write set it.
constexpr std::uint32_t kNoLinesAttribute = 0x00008000;
constexpr std::int16_t kProgressWrite = 3;
constexpr std::int16_t kProgressRead = 4;
// A caller's read procedure that never says it is done gets this many calls.
constexpr int kMaxItemCalls = 1024;

TeItemProc* ProcOf(TeProcId id)
{
    return TeProcTable::Lookup<TeItemProc>(id);
}

// An id that finds no procedure gives the fallback; the callers pass a default procedure there and
// use the result untested.
TeFileProc* FileProcOf(TeProcId id, TeFileProc* fallback)
{
    TeFileProc* proc = TeProcTable::Lookup<TeFileProc>(id);
    return proc != nullptr ? proc : fallback;
}

// The result says whether the procedure is finished: 0 asks for another call, anything else ends
// the item. An id without a procedure answers 1, so the loops in TeWriteItem, TeReadDocument and
// TeFilterItemError stop after one pass with data and value untouched.
std::int32_t CallItemProc(TeProcId id, TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value,
                          void* extra, std::int32_t* length)
{
    TeItemProc* proc = ProcOf(id);
    if (proc == nullptr)
        return 1;
    return proc(record, key, data, value, extra, length);
}

void Progress(TeMemRef record, std::int16_t verb, std::int32_t done, std::int32_t total)
{
    TeCallProc<TeProgressHook>(TeRecordOf(record).hooks.procs[kTeHookProgress], record, verb, done, total);
}

// Fills the field from its last digit back, which gives leading zeros and drops bits that do not
// fit: 31 in 4 digits becomes 001F. The digits are upper case, as TeCheckDocument compares the key
// as FFFF, and no terminator is written.
void WriteHexField(std::uint8_t* out, std::uint32_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<std::uint8_t>(kDigits[value & 0xF]);
        value >>= 4;
    }
}

// Reads exactly the given number of digits: 001F goes through 0, 0, 1 and then 1 * 16 + 15 = 31.
// At the first character that is no hex digit the result is false, and value holds only the digits
// before it.
bool ReadHexField(const std::uint8_t* in, int digits, std::uint32_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const std::int32_t digit = TeHexDigitValue(in[i]);
        if (digit < 0)
            return false;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
}

// The first item of every document, and its end item.
const std::uint8_t kSignatureData[6] = {1, '7', '7', 'A', 'A', 3};

// Rough size of what an item will write. TeWriteDocument adds these up as the total of its
// progress reports and uses them for nothing else, so a wrong estimate moves the progress shown
// but not the bytes written.
std::int32_t EstimateFor(const TeDocRecord& r, std::int16_t key)
{
    auto bytes = [](TeMemRef block) { return block == kTeNoBlock ? 0 : TeBlockByteSize(block); };
    switch (key) {
    case kTeKeyTextBlocks:
        return bytes(r.text_blocks);
    case kTeKeyText:
        return r.text_size;
    case kTeKeyLines: {
        // Each text block has its own line array, so the sizes are added over the blocks.
        std::int32_t sum = 0;
        for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i)
            sum += bytes(TeBlockPtr<TeTextBlock>(r.text_blocks, i)->lines);
        return sum;
    }
    case kTeKeyStyleRuns:
        return bytes(r.style_runs);
    case kTeKeyParRuns:
        return bytes(r.par_runs);
    case kTeKeyStyles:
        return bytes(r.style_records);
    case kTeKeyPars:
        return bytes(r.par_records);
    case kTeKeyFonts:
        return bytes(r.font_records);
    case kTeKeyViewArea:
        return bytes(r.view_area);
    case kTeKeyPageArea:
        return bytes(r.page_area);
    case kTeKeyExclusionArea:
        return bytes(r.exclusion_area);
    case kTeKeySelection:
        // No selection still counts as 36; three entries count as 3 * 72 = 216.
        return r.selection_count == 0 ? 36 : r.selection_count * 72;
    case kTeKeyExtraValue:
        return bytes(r.extra_values);
    case kTeKeyRangeList:
        return bytes(r.range_list);
    case kTeKeyEntryBlock2:
        return bytes(r.entry_block_2);
    case kTeKeyEntryBlock1:
        return bytes(r.entry_block_1);
    case kTeKeyDocInfo:
        return 308;
    default:
        return 1156;
    }
}

// POSIX errors in the engine's file codes.
std::int32_t MapErrno(int error)
{
    switch (error) {
    // StdioTransfer clears errno before it moves bytes, so a read that merely runs into the end of
    // the file, where the library need not set an error, arrives here with 0.
    case 0:
        return kTeIOError;
    case ENOSPC:
        return kTeDiskFull;
    case EACCES:
    case EPERM:
        return kTePermission;
    case EROFS:
        return kTeWriteProtected;
    case EBADF:
        return kTeFileNotOpen;
    default:
        return TeMapFileError(-36);
    }
}

// The one routine behind the default and the stdio procedures. Verb 0 moves bytes at data, 1 moves
// the bytes of a block, 2 gives the file size, 3 only seeks and 5 hands back fileRef; 4 and
// unknown verbs succeed without doing anything. The result is 0 or one of the engine's codes.
std::int32_t StdioTransfer(std::FILE* stream, bool writing, void* data, std::int16_t verb, std::int32_t* position,
                           std::int32_t length, std::uint32_t fileRef)
{
    if (stream == nullptr)
        return kTeFileNotOpen;
    switch (verb) {
    case 2: {
        // What this stream wrote and still buffers counts too.
        if (std::fflush(stream) != 0)
            return MapErrno(errno);
        struct stat info {};
        if (fstat(fileno(stream), &info) != 0)
            return MapErrno(errno);
        *static_cast<std::int32_t*>(data) = static_cast<std::int32_t>(info.st_size & 0xFFFFFFFF);
        return 0;
    }
    case 5:
        *static_cast<std::uint32_t*>(data) = fileRef;
        return 0;
    case 4:
        return 0;
    case 0:
    case 1:
    case 3:
        break;
    default:
        return 0;
    }
    // The caller's position decides where the transfer happens, not where the stream was left. The
    // seek is also what C requires between writing and reading on one stream, so it must stay even
    // when the position looks unchanged.
    if (std::fseek(stream, *position, SEEK_SET) != 0)
        return MapErrno(errno);
    if (verb == 3)
        return 0;
    // Nothing to move counts as success, but only after the seek has worked.
    if (length <= 0)
        return 0;
    void* buffer = data;
    // For verb 1 data points to a block reference, not to the bytes. A read first gives the block
    // the count it needs; a write takes the block as it is, so it must hold at least length bytes.
    // The pointer is fetched after the count is set, because resizing may move the bytes.
    if (verb == 1) {
        const TeMemRef block = *static_cast<const TeMemRef*>(data);
        if (!writing)
            TeSetBlockCount(block, length);
        buffer = TeBlockPtr<std::uint8_t>(block);
    }
    errno = 0;
    // One element of length bytes, so the count is 1 only if everything was moved. A partial
    // transfer is a failure and leaves *position as it was, although some bytes may already have
    // reached the file or the buffer.
    const std::size_t moved = writing ? std::fwrite(buffer, static_cast<std::size_t>(length), 1, stream)
                                      : std::fread(buffer, static_cast<std::size_t>(length), 1, stream);
    if (moved != 1)
        return MapErrno(errno);
    *position += length;
    return 0;
}

// For the default procedures fileRef is a block that begins with a FILE pointer, copied out
// bytewise so that the block's alignment does not matter. No block, or one too small for a
// pointer, gives null, which StdioTransfer reports as kTeFileNotOpen.
std::FILE* StreamOf(std::uint32_t fileRef)
{
    if (fileRef == kTeNoBlock || TeBlockByteSize(fileRef) < static_cast<std::int32_t>(sizeof(std::FILE*)))
        return nullptr;
    std::FILE* stream = nullptr;
    std::memcpy(&stream, TeBlockPtr<std::uint8_t>(fileRef), sizeof stream);
    return stream;
}

// Second flag word bit that stores text as 16-bit units.
constexpr std::uint32_t kWideWrittenText = 0x00800000;
// Second flag word bits of text stored as 16-bit units.
constexpr std::uint32_t kWideStoredText = 0x00804000;
// A byte run's code, up to four length digits and the separator.
constexpr std::int32_t kRunHeadBytes = 6;

// Where the bytes of the byte run that a key-2 item holds lie in the file,
// from the first bytes of its data at dataStart; length 0 when the item
// does not hold one run that fits in it.
TeFileText RunInFile(const std::uint8_t* head, std::int32_t headBytes, std::int32_t dataStart,
                     std::int32_t dataLength)
{
    TeFileText text{};
    // The shortest head is the code, one digit and the separator.
    if (headBytes < 3 || head[0] != kTePackRun)
        return text;
    // The length is read as the unpacking of the item reads it, so that the
    // bytes left in the file are the ones a read into memory would take.
    std::int32_t runLength = 0;
    const std::int32_t digits = TeParseHex(head + 1, headBytes - 1, &runLength);
    const std::int32_t prefix = 1 + digits + 1;
    // Digits 1F give a prefix of 1 + 2 + 1 = 4 and a run of 31 bytes. With dataStart 120 and
    // dataLength 35 the text lies at 124 and just fits; with dataLength 34 only 30 bytes are left
    // and the item is refused. Five digits make a prefix of 7, more than the 6 head bytes read,
    // and are refused too.
    if (digits == 0 || prefix > headBytes || runLength <= 0 || runLength > dataLength - prefix)
        return text;
    text.position = dataStart + prefix;
    text.length = runLength;
    return text;
}

// The file-backed write in progress: which record, whether into its own
// file, and where each block's text goes in the file written.
struct FileBackedWrite {
    TeMemRef record = kTeNoBlock;
    bool ownFile = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> textAt; // block start, file position
    // Over the record's own file: the blocks whose text the file still
    // holds, by file position, and how many of them the write has passed.
    std::vector<std::pair<std::int32_t, std::int32_t>> inFile; // file position, block index
    std::size_t passed = 0;
};
// Set only while TeWriteFileBacked has TeWriteDocument running, and read by TeWriteItemFrame,
// which also compares the record so that items of another record written meanwhile are not noted
// down.
FileBackedWrite* gFileBackedWrite = nullptr;

void LoadText(TeMemRef record, TeTextBlock* block)
{
    TeCallProc<TeLoadTextHook>(TeRecordOf(record).hooks.procs[kTeHookLoadText], record, block);
}

// The blocks of a record whose text its own file still holds, by file
// position.
std::vector<std::pair<std::int32_t, std::int32_t>> TextInFile(TeMemRef record)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> inFile;
    const TeMemRef blocks = TeRecordOf(record).text_blocks;
    for (std::int32_t i = 0; i < TeBlockCount(blocks); ++i) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(blocks, i);
        // A block changed in memory no longer depends on the file, and an empty one has no text
        // there to lose.
        if ((block.text_flags & kTeTextChangedInMemory) == 0 && block.end != block.start)
            inFile.emplace_back(block.file_position, i);
    }
    std::sort(inFile.begin(), inFile.end());
    return inFile;
}

// Before an item goes over [.., itemEnd) of the record's own file: the text
// that lies there comes into memory and stays there (the file no longer
// has it). Items go out one after the other, so each block is looked at
// once in the whole write.
void KeepTextBefore(FileBackedWrite& write, std::int32_t itemEnd)
{
    const TeMemRef record = write.record;
    const TeMemRef blocks = TeRecordOf(record).text_blocks;
    // Relies on inFile being sorted by position and on itemEnd growing from call to call. With
    // texts at 120 and 900, an item that ends at 500 brings in the first and leaves passed at 1;
    // the second waits until an item ends beyond 900. This has to run before the item's header is
    // written, or the old text would be gone.
    for (; write.passed < write.inFile.size() && write.inFile[write.passed].first < itemEnd; ++write.passed) {
        const std::int32_t i = write.inFile[write.passed].second;
        LoadText(record, TeBlockPtr<TeTextBlock>(blocks, i));
        // The block is looked up again, since loading text can allocate and move the block array.
        TeBlockPtr<TeTextBlock>(blocks, i)->text_flags |= kTeTextChangedInMemory;
    }
}

// The read procedure that reads what a write procedure wrote, when known.
TeFileProc* ReaderFor(TeFileProc* write)
{
    // No write procedure stands for the default one, as in TeWriteItemFrame.
    if (write == nullptr || write == &TeDefaultFileWrite)
        return &TeDefaultFileRead;
    if (write == &TeStdioFileWrite)
        return &TeStdioFileRead;
    if (write == &TeMemWriteProc)
        return &TeMemReadProc;
    // For a caller's own procedure no reader is known. TeWriteFileBacked then brings the text into
    // memory and keeps the old backing file.
    return nullptr;
}

void EnterFileBacked(TeMemGlobals& memory, TeMemRef record)
{
    if (memory.fileBackedRecords == kTeNoBlock) {
        // The list serves more than one record, so it is made under owner 0 and not under
        // whichever owner is current.
        TeOwnerScope owner(memory, 0);
        memory.fileBackedRecords = TeNewBlock(memory, sizeof(TeMemRef), 0, 4, false);
    }
    const TeMemRef list = memory.fileBackedRecords;
    // A record is entered once, however often it is read or written file-backed.
    for (std::int32_t i = 0; i < TeBlockCount(list); ++i) {
        if (TeBlockPtr<TeMemRef>(list)[i] == record)
            return;
    }
    *static_cast<TeMemRef*>(TeAppendKeepingLocks(list, 1, false)) = record;
}

// The two working blocks of a document read or write. There is no destructor, so each way out has
// to call Dispose; a second call does nothing, as disposed references are reset to kTeNoBlock.
struct Cleanup {
    TeMemRef list = kTeNoBlock;
    TeMemRef data = kTeNoBlock;
    void Dispose()
    {
        for (TeMemRef* block : {&list, &data}) {
            if (*block != kTeNoBlock) {
                TeUnlockFully(*block);
                TeDisposeBlock(*block);
                *block = kTeNoBlock;
            }
        }
    }
};

} // namespace

// Gives an entry the engine's own procedures and both default flags. TeSetItemHandler takes a flag
// away when it replaces the matching item procedure, and TeWriteItemFrame looks at the write flag
// to tell a caller's item from the engine's.
void TeInitItemHandler(TeItemHandler& entry, std::int16_t key)
{
    entry.key = key;
    entry.flags = kTeItemDefaultWrite | kTeItemDefaultRead;
    entry.read_proc = TeProcTable::Register(&TeReadRecordItem);
    entry.write_proc = TeProcTable::Register(&TeWriteRecordItem);
    entry.file_read_proc = TeProcTable::Register(&TeDefaultFileRead);
    entry.file_write_proc = TeProcTable::Register(&TeDefaultFileWrite);
}

TeMemRef TeMakeDefaultRegistry(TeGlobals& globals)
{
    // An existing registry is emptied and refilled in the same block, so references to it stay
    // good, while handlers set earlier by TeSetItemHandler are lost.
    if (globals.item_registry == kTeNoBlock)
        globals.item_registry = TeNewBlock(*globals.memory, sizeof(TeItemHandler), 0, 23, true);
    else
        TeSetBlockCount(globals.item_registry, 0);
    constexpr auto count = static_cast<std::int32_t>(sizeof kDefaultKeys / sizeof kDefaultKeys[0]);
    TeSetBlockCount(globals.item_registry, count);
    for (std::int32_t i = 0; i < count; ++i)
        TeInitItemHandler(*TeBlockPtr<TeItemHandler>(globals.item_registry, i), kDefaultKeys[i]);
    return globals.item_registry;
}

// Searches entries sorted by key. When the key is missing, index receives the place where it
// belongs: in the default table 3 stops at 4, which is entry 3, and TeSetItemHandler inserts
// there. A key larger than the rest gives the count. Without a registry, or for a negative key,
// the result is null with index 0. The pointer is good only until the registry's block changes.
TeItemHandler* TeFindItemHandler(TeMemRef registry, std::int16_t key, std::int32_t* index)
{
    if (index != nullptr)
        *index = 0;
    if (registry == kTeNoBlock || key < 0)
        return nullptr;
    const std::int32_t count = TeBlockCount(registry);
    for (std::int32_t i = 0; i < count; ++i) {
        TeItemHandler* entry = TeBlockPtr<TeItemHandler>(registry, i);
        if (entry->key == key) {
            if (index != nullptr)
                *index = i;
            return entry;
        }
        if (entry->key > key) {
            if (index != nullptr)
                *index = i;
            return nullptr;
        }
    }
    if (index != nullptr)
        *index = count;
    return nullptr;
}

// Replaces just the procedures given; null leaves that one as it is. A key not yet in the registry
// starts with the engine's procedures. Changing only the file procedures leaves the default flags
// set, as these speak of the item procedures alone.
void TeSetItemHandler(TeGlobals& globals, std::int16_t key, TeItemProc* read, TeItemProc* write,
                      TeFileProc* fileRead, TeFileProc* fileWrite)
{
    if (globals.item_registry == kTeNoBlock)
        TeMakeDefaultRegistry(globals);
    if (key < 0)
        return;
    std::int32_t index = 0;
    TeItemHandler* entry = TeFindItemHandler(globals.item_registry, key, &index);
    if (entry == nullptr) {
        // Inserting at the index of the failed search keeps the keys ascending. The entry is
        // fetched afterwards, when the block has its new size.
        TeInsertKeepingLocks(globals.item_registry, index, 1);
        entry = TeBlockPtr<TeItemHandler>(globals.item_registry, index);
        TeInitItemHandler(*entry, key);
    }
    if (read != nullptr) {
        entry->read_proc = TeProcTable::Register(read);
        entry->flags &= static_cast<std::uint16_t>(~kTeItemDefaultRead);
    }
    if (write != nullptr) {
        entry->write_proc = TeProcTable::Register(write);
        entry->flags &= static_cast<std::uint16_t>(~kTeItemDefaultWrite);
    }
    if (fileRead != nullptr)
        entry->file_read_proc = TeProcTable::Register(fileRead);
    if (fileWrite != nullptr)
        entry->file_write_proc = TeProcTable::Register(fileWrite);
}

// The caller puts the key into entry and gets the whole handler back in it; if nothing is found,
// entry is unchanged. Unlike TeSetItemHandler this does not build the default registry when there
// is none.
std::int32_t TeGetItemHandler(TeGlobals& globals, TeItemHandler& entry)
{
    const TeItemHandler* found = TeFindItemHandler(globals.item_registry, entry.key, nullptr);
    if (found == nullptr)
        return kTeNoItemHandler;
    entry = *found;
    return 0;
}

std::int32_t TeRemoveItemHandler(TeGlobals& globals, std::int16_t key)
{
    std::int32_t index = 0;
    if (TeFindItemHandler(globals.item_registry, key, &index) == nullptr)
        return kTeNoItemHandler;
    TeDeleteFromBlock(globals.item_registry, index, 1);
    // A registry without entries is given up altogether, so removing the last handler brings the
    // full default set back the next time TeSetItemHandler, TeCopyItemHandlers or a document read
    // or write needs one.
    if (TeBlockCount(globals.item_registry) == 0) {
        TeUnlockFully(globals.item_registry);
        TeDisposeBlock(globals.item_registry);
        globals.item_registry = kTeNoBlock;
    }
    return 0;
}

// Makes the handler list for one read or write, a block the caller has to dispose of. Changes to
// the registry during that read or write do not reach it. With no keys it is a full copy. Given
// keys should ascend, because TeFindItemHandler later searches this list as well; keys without a
// handler are left out, and a repeated key is entered twice.
TeMemRef TeCopyItemHandlers(TeGlobals& globals, const std::int16_t* keys, std::int32_t count)
{
    if (globals.item_registry == kTeNoBlock)
        TeMakeDefaultRegistry(globals);
    if (keys == nullptr)
        return TeDuplicateBlock(globals.item_registry);
    const TeMemRef list = TeNewBlock(*globals.memory, sizeof(TeItemHandler), 0, 4, true);
    for (std::int32_t i = 0; i < count; ++i) {
        const TeItemHandler* entry = TeFindItemHandler(globals.item_registry, keys[i], nullptr);
        if (entry == nullptr)
            continue;
        // Copied to the stack first, as entry points into the registry's block and would be left
        // dangling if the append moved it.
        const TeItemHandler copy = *entry;
        *static_cast<TeItemHandler*>(TeAppendKeepingLocks(list, 1, false)) = copy;
    }
    return list;
}

// Gives the handler of kTeKeyErrorFilter, if there is one, the chance to change the code or set it
// to 0. It is called until it returns nonzero, at most kMaxItemCalls times, with the code as its
// value. The outcome is returned and also kept in lastStatus, so a cleared error leaves 0 there.
std::int32_t TeFilterItemError(TeMemRef record, TeMemRef handlers, std::int32_t code, bool writing, void* data)
{
    TeGlobals& globals = TeGlobalsOfRecord(record);
    const TeMemRef registry = handlers != kTeNoBlock ? handlers : globals.item_registry;
    const TeItemHandler* entry = TeFindItemHandler(registry, kTeKeyErrorFilter, nullptr);
    if (entry != nullptr) {
        const TeProcId proc = writing ? entry->write_proc : entry->read_proc;
        std::int32_t length = 0;
        for (int calls = 0; calls < kMaxItemCalls; ++calls) {
            if (CallItemProc(proc, record, kTeKeyErrorFilter, kTeNoBlock, &code, data, &length) != 0)
                break;
        }
    }
    globals.memory->lastStatus = code;
    return code;
}

// An item procedure that does nothing and is finished at once. As a write procedure it produces no
// item, since TeWriteItem empties data before the call; as a read procedure it ignores what was
// read.
std::int32_t TeNullItemProc(TeMemRef, std::int16_t, TeMemRef, std::int32_t*, void*, std::int32_t* length)
{
    *length = 0;
    return 1;
}

// Differs from TeNullItemProc in that it also empties the data block it was given.
std::int32_t TeDiscardItemProc(TeMemRef, std::int16_t, TeMemRef data, std::int32_t*, void*, std::int32_t* length)
{
    *length = 0;
    if (data != kTeNoBlock)
        TeSetBlockCount(data, 0);
    return 1;
}

// Writes one item: a header of key, length and value in hex, then the data. *position moves past
// both. On a failure the bytes already written remain in the file.
std::int32_t TeWriteItemFrame(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t length,
                              std::int32_t headerValue, TeFileProc* headerWrite, TeFileProc* dataWrite,
                              std::int32_t* position, std::uint32_t fileRef, TeMemRef handlers)
{
    // Empty data leaves no trace in the file, not even a header, and counts as success.
    if (length == 0)
        return 0;
    if (headerWrite == nullptr)
        headerWrite = &TeDefaultFileWrite;
    if (dataWrite == nullptr)
        dataWrite = headerWrite;
    std::uint8_t header[kTeItemHeaderBytes];
    // Four digits of key and eight each of length and value, the layout TeReadItemHeader takes
    // apart. The key goes through 16 unsigned bits, so -1 becomes FFFF.
    WriteHexField(header, static_cast<std::uint16_t>(key), 4);
    WriteHexField(header + 4, static_cast<std::uint32_t>(length), 8);
    WriteHexField(header + 12, static_cast<std::uint32_t>(headerValue), 8);
    const std::int32_t start = *position;
    if (gFileBackedWrite != nullptr && gFileBackedWrite->record == record) {
        // Any item may go over old text: the document may have shrunk.
        if (gFileBackedWrite->ownFile)
            KeepTextBefore(*gFileBackedWrite, start + kTeItemHeaderBytes + length);
        // Text stored as 16-bit units is not what the record reads back.
        if (key == kTeKeyText && (TeRecordOf(record).scroll_flags & kWideWrittenText) == 0) {
            // The text begins behind the first comma. With start 100, a 20-byte header and data
            // that begins with the run code, 1F and a comma, it lies at 100 + 20 + 3 + 1 = 124.
            // Without a comma nothing is noted, and TeWriteFileBacked then holds that block in
            // memory.
            const std::uint8_t* bytes = TeBlockPtr<std::uint8_t>(data);
            const std::uint8_t* comma = std::find(bytes, bytes + length, ',');
            if (comma != bytes + length)
                gFileBackedWrite->textAt.emplace_back(
                    headerValue, start + kTeItemHeaderBytes + static_cast<std::int32_t>(comma - bytes) + 1);
        }
    }
    std::int32_t code = headerWrite(header, 0, position, kTeItemHeaderBytes, fileRef);
    if (code != 0)
        return code;
    const std::int32_t dataStart = *position;
    code = dataWrite(&data, 1, position, length, fileRef);
    if (code != 0)
        return code;
    const std::int32_t written = *position - dataStart;
    if (written != length) {
        // The data procedure transformed the bytes: the header says what was written.
        std::int32_t at = start;
        WriteHexField(header + 4, static_cast<std::uint32_t>(written), 8);
        // Rewritten through at, a copy of the item's start, so that *position stays behind the
        // data where the next item goes.
        code = headerWrite(header, 0, &at, kTeItemHeaderBytes, fileRef);
        if (code != 0)
            return code;
    }
    if (key >= 0) {
        const TeItemHandler* entry = TeFindItemHandler(
            handlers != kTeNoBlock ? handlers : TeGlobalsOfRecord(record).item_registry, key, nullptr);
        // The item is complete in the file, yet the result is nonzero when the handler's write
        // procedure was replaced. TeWriteItem offers this code to the error filter, and the write
        // goes on only if the filter sets it to 0.
        if (entry != nullptr && (entry->flags & kTeItemDefaultWrite) == 0)
            return kTeItemByCaller;
    }
    return 0;
}

// Calls the write procedure until it returns nonzero and writes an item of its own for each call
// that left bytes in data, so one handler can produce several items with the same key. Each call
// starts with empty data and the original header value, which the procedure may change for its
// item. What the calls report as length is added to sizeEstimate.
std::int32_t TeWriteItem(TeMemRef record, const TeItemHandler& entry, TeMemRef data, std::int32_t headerValue,
                         TeFileProc* fileWrite, std::int32_t* position, std::uint32_t fileRef, void* extra,
                         std::int32_t* sizeEstimate, TeMemRef handlers)
{
    // A procedure given for the whole write goes before the one in the entry. If none is given,
    // the data goes through the entry's procedure, but the header through the default one.
    TeFileProc* dataWrite = fileWrite != nullptr ? fileWrite : FileProcOf(entry.file_write_proc, &TeDefaultFileWrite);
    for (;;) {
        TeSetBlockCount(data, 0);
        std::int32_t value = headerValue;
        std::int32_t estimate = 0;
        const std::int32_t done = CallItemProc(entry.write_proc, record, entry.key, data, &value, extra, &estimate);
        if (sizeEstimate != nullptr)
            *sizeEstimate += estimate;
        std::int32_t code = 0;
        if (TeBlockCount(data) > 0) {
            code = TeWriteItemFrame(record, entry.key, data, TeBlockCount(data), value, fileWrite, dataWrite,
                                    position, fileRef, handlers);
            if (code != 0)
                code = TeFilterItemError(record, handlers, code, true, nullptr);
        }
        if (code != 0)
            return code;
        if (done != 0)
            return 0;
    }
}

// Writes the signature and then the items of the handler list in list order. Failures are raised
// and caught here, so the caller gets a code; other exceptions pass on after the clean-up. The end
// item is not written, which lets a caller add further items first.
std::int32_t TeWriteDocument(TeMemRef record, std::int32_t* position, const std::int16_t* keys, std::int32_t count,
                             TeFileProc* fileWrite, std::uint32_t fileRef, std::int32_t headerValue)
{
    TeDocRecord& r = TeRecordOf(record);
    TeGlobals& globals = TeGlobalsOfRecord(record);
    TeMemGlobals& memory = *globals.memory;
    const std::int32_t savedOwner = memory.currentOwner;
    Cleanup blocks;
    bool noLines = false;
    // Shared by all ways out: frees the working blocks, restores the owner and clears the no-lines
    // attribute if this write set it.
    auto finish = [&] {
        blocks.Dispose();
        if (noLines)
            r.attributes &= ~kNoLinesAttribute;
        memory.currentOwner = savedOwner;
    };
    r.data_version = kTeDataVersion;
    try {
        TeFailFrame frame(memory);
        if (globals.item_registry == kTeNoBlock)
            TeMakeDefaultRegistry(globals);
        memory.currentOwner = r.owner_id;
        blocks.list = TeCopyItemHandlers(globals, keys, count);
        if (TeFindItemHandler(blocks.list, kTeKeyLines, nullptr) == nullptr) {
            // Remembers whether the attribute was clear before, so that a record which had it
            // already keeps it.
            noLines = (r.attributes & kNoLinesAttribute) == 0;
            r.attributes |= kNoLinesAttribute;
        }
        const std::int32_t entries = TeBlockCount(blocks.list);
        std::int32_t total = 0;
        for (std::int32_t i = 0; i < entries; ++i)
            total += EstimateFor(r, TeBlockPtr<TeItemHandler>(blocks.list, i)->key);
        blocks.data = TeNewBlock(memory, 1, 0, 256, false);
        Progress(record, kProgressWrite, 0, total);

        TeItemHandler signature;
        TeInitItemHandler(signature, kTeKeySignature);
        std::int32_t done = 0;
        auto raise = [&](std::int32_t code) {
            if (code != 0)
                TeRaise(memory, code, kTeNoBlock);
        };
        // The signature is built here and does not come from the list, so it is written whatever
        // keys were asked for. It has no part in the progress count.
        raise(TeWriteItem(record, signature, blocks.data, 0, fileWrite, position, fileRef, nullptr, nullptr,
                          blocks.list));
        for (std::int32_t i = 0; i < entries; ++i) {
            // Taken as a copy, because the write procedures can allocate and move the list's
            // block.
            const TeItemHandler entry = *TeBlockPtr<TeItemHandler>(blocks.list, i);
            switch (entry.key) {
            case kTeKeyExtraValue:
                for (std::int32_t slot = 0; r.extra_values != kTeNoBlock && slot < TeBlockCount(r.extra_values);
                     ++slot) {
                    std::int32_t value = TeBlockPtr<std::int32_t>(r.extra_values)[slot];
                    // Zero values are not stored. The others carry their slot less 16 as header
                    // value: slot 3 gives -13, written as FFFFFFF3. The value itself reaches the
                    // write procedure through extra.
                    if (value != 0)
                        raise(TeWriteItem(record, entry, blocks.data, slot - 16, fileWrite, position, fileRef,
                                          &value, &done, blocks.list));
                }
                break;
            case kTeKeyHeader:
                raise(TeWriteItem(record, entry, blocks.data, headerValue, fileWrite, position, fileRef, nullptr,
                                  &done, blocks.list));
                break;
            case kTeKeyText:
            case kTeKeyLines:
                // One call per text block with the block's start as header value.
                // TeWriteFileBacked later uses that start to match the text items with their
                // blocks. The count and the pointer are read anew each time, since a procedure may
                // move the array.
                for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b) {
                    const std::int32_t start = TeBlockPtr<TeTextBlock>(r.text_blocks, b)->start;
                    raise(TeWriteItem(record, entry, blocks.data, start, fileWrite, position, fileRef, nullptr,
                                      &done, blocks.list));
                    Progress(record, kProgressWrite, std::min(done, total - 1), total);
                }
                break;
            default:
                raise(TeWriteItem(record, entry, blocks.data, 0, fileWrite, position, fileRef, nullptr, &done,
                                  blocks.list));
                break;
            }
            // Held below the total, so that the full amount is reported only once everything is
            // written, even if the items reported more than was estimated. With a total of 0 the
            // limit would be -1, which becomes 0.
            Progress(record, kProgressWrite, std::max(0, std::min(done, total - 1)), total);
        }
        finish();
        Progress(record, kProgressWrite, total, total);
        return 0;
    } catch (const TeFailure& failure) {
        // A progress of 0 out of 0 marks the failed write.
        Progress(record, kProgressWrite, 0, 0);
        finish();
        TeUnlockOwnerBlocks(memory, r.owner_id);
        return failure.Status();
    } catch (...) {
        finish();
        throw;
    }
}

// The end item carries the same six bytes as the signature. They go into a temporary block because
// TeWriteItemFrame takes its data as a block; it is disposed of on both ways out.
std::int32_t TeWriteEndItem(TeMemRef record, std::int32_t* position, TeFileProc* fileWrite, std::uint32_t fileRef)
{
    TeMemGlobals& memory = TeGlobalsOf(record);
    const TeMemRef data = TeNewBlockFromBytes(memory, kSignatureData, 1, sizeof kSignatureData);
    std::int32_t code = 0;
    try {
        code = TeWriteItemFrame(record, kTeKeyEnd, data, sizeof kSignatureData, kTeSignatureValue, fileWrite,
                                nullptr, position, fileRef, kTeNoBlock);
    } catch (...) {
        TeDisposeBlock(data);
        throw;
    }
    TeDisposeBlock(data);
    return code;
}

// The order matters: TeReadDocument stops at the end item, so the embeds have to come before it.
// The first failure stops the sequence, and the file is then left without an end item.
std::int32_t TeWriteWholeDocument(TeMemRef record, std::int32_t* position, TeFileProc* fileWrite,
                                  std::uint32_t fileRef)
{
    std::int32_t code = TeWriteDocument(record, position, nullptr, 0, fileWrite, fileRef, 0);
    if (code == 0)
        code = TeWriteEmbeds(record, fileWrite, nullptr, position, fileRef);
    if (code == 0)
        code = TeWriteEndItem(record, position, fileWrite, fileRef);
    return code;
}

// Reads and decodes one header. length and value may be null when not wanted. *position has moved
// past the header even if its digits turn out to be bad; the length is not checked against the
// file, which is left to the caller.
std::int32_t TeReadItemHeader(TeFileProc* fileRead, std::int32_t* position, std::uint32_t fileRef,
                              std::int16_t* key, std::int32_t* length, std::int32_t* value)
{
    if (fileRead == nullptr)
        fileRead = &TeDefaultFileRead;
    std::uint8_t header[kTeItemHeaderBytes] = {};
    const std::int32_t code = fileRead(header, 0, position, kTeItemHeaderBytes, fileRef);
    if (code != 0)
        return code;
    std::uint32_t k = 0;
    std::uint32_t n = 0;
    std::uint32_t v = 0;
    if (!ReadHexField(header, 4, k) || !ReadHexField(header + 4, 8, n) || !ReadHexField(header + 12, 8, v))
        return kTeNotADocument;
    *key = static_cast<std::int16_t>(static_cast<std::uint16_t>(k));
    if (length != nullptr)
        *length = static_cast<std::int32_t>(n);
    if (value != nullptr)
        *value = static_cast<std::int32_t>(v);
    return 0;
}

// Reads items until the end item or the end of the file and gives each to its handler's read
// procedure. Items go into the record, or into a sub-record a caller supplies when a further
// header item comes up. After the last item the fix-ups run over what was read; after a failure
// they run too, and the code is returned.
std::int32_t TeReadDocument(TeMemRef record, std::int32_t* position, const std::int16_t* keys, std::int32_t count,
                            TeFileProc* fileRead, std::uint32_t fileRef)
{
    TeDocRecord& r = TeRecordOf(record);
    TeGlobals& globals = TeGlobalsOfRecord(record);
    TeMemGlobals& memory = *globals.memory;
    const std::int32_t savedOwner = memory.currentOwner;
    if (fileRead == nullptr)
        fileRead = &TeDefaultFileRead;
    // A chained object only joins one read before it in this document.
    globals.embed_read_previous = kTeNoBlock;
    globals.embed_read_unclaimed = false;
    Cleanup blocks;
    std::int32_t size = 0;
    // The sub-record the items go into, when a caller gave one.
    TeMemRef sub = kTeNoBlock;
    auto endReading = [&](TeMemRef target) {
        TeRecordOf(target).attributes &= ~kReadingAttribute;
        TeRecordOf(target).device.change_flags |= kTeDeviceChangedScale;
    };
    auto finish = [&] {
        blocks.Dispose();
        r.attributes &= ~kReadingAttribute;
        memory.currentOwner = savedOwner;
    };
    // After a failure the records still go through the fix-ups, so that
    // they are sound whatever was read.
    auto recoverRecord = [&](TeMemRef target) {
        try {
            TeFailFrame frame(memory);
            TeOwnerScope owner(memory, TeRecordOf(target).owner_id);
            TeFinishReadChecked(target, blocks.list);
        } catch (const TeFailure&) {
            TeResetDamagedRecord(target);
        }
    };
    auto recover = [&] {
        // Without the handler list no item has been read yet, so the record needs no repair.
        if (blocks.list == kTeNoBlock)
            return;
        if (sub != kTeNoBlock) {
            recoverRecord(sub);
            endReading(sub);
            sub = kTeNoBlock;
        }
        recoverRecord(record);
    };
    auto finishSub = [&] {
        if (sub == kTeNoBlock)
            return;
        const TeMemRef done = sub;
        // Cleared before the fix-ups, so that a failure raised from here on does not make recover
        // go over the same sub-record again.
        sub = kTeNoBlock;
        bool sound = false;
        {
            TeOwnerScope owner(memory, TeRecordOf(done).owner_id);
            sound = TeFinishReadChecked(done, blocks.list);
        }
        endReading(done);
        // The items after this belong to the main record, and so must the blocks made for them.
        memory.currentOwner = r.owner_id;
        if (!sound)
            TeRaise(memory, kTeNotADocument, kTeNoBlock);
    };
    try {
        TeFailFrame frame(memory);
        // Each code first goes to the error filter; only what the filter leaves nonzero ends the
        // read.
        auto raiseUnlessCleared = [&](std::int32_t code) {
            if (code != 0)
                code = TeFilterItemError(record, blocks.list, code, false, nullptr);
            if (code != 0)
                TeRaise(memory, code, kTeNoBlock);
        };
        if (globals.item_registry == kTeNoBlock)
            TeMakeDefaultRegistry(globals);
        blocks.list = TeCopyItemHandlers(globals, keys, count);
        memory.currentOwner = r.owner_id;
        TeDropRecordPositions(record);
        blocks.data = TeNewBlock(memory, 1, 0, 256, false);

        // Verb 2 asks for the size of the file, which bounds the loop and the length of each item.
        raiseUnlessCleared(fileRead(&size, 2, position, 4, fileRef));
        if (*position >= size)
            TeRaise(memory, kTeEndOfFile, kTeNoBlock);
        Progress(record, kProgressRead, 0, size);
        bool first = true;
        bool skipping = false;
        while (*position < size) {
            std::int16_t key = 0;
            std::int32_t length = 0;
            std::int32_t value = 0;
            // A file that ends inside an item is refused before anything is
            // read or allocated for it.
            if (size - *position < kTeItemHeaderBytes)
                raiseUnlessCleared(kTeIOError);
            raiseUnlessCleared(TeReadItemHeader(fileRead, position, fileRef, &key, &length, &value));
            // With a size of 100 and the header ending at 60, a length of 50 is more than the 40
            // bytes left. A length field with its top bit set comes out negative and is refused as
            // well.
            if (length < 0 || length > size - *position)
                raiseUnlessCleared(kTeIOError);
            if (key == kTeKeyEnd) {
                *position += length;
                break;
            }
            // The first item has to be the signature or the header; a positive key there means the
            // file is something else. This is raised directly, without the error filter.
            if (first && key > 0)
                TeRaise(memory, kTeNotADocument, kTeNoBlock);
            first = false;
            // A header item with a nonzero value begins another document inside the file. The
            // sub-record before it is completed first, then the kTeKeySubRecord procedure is asked
            // for a record to read into.
            if (key == kTeKeyHeader && value != 0) {
                finishSub();
                TeMemRef supplied = kTeNoBlock;
                const TeItemHandler* request = TeFindItemHandler(blocks.list, kTeKeySubRecord, nullptr);
                if (request != nullptr) {
                    std::int32_t requestValue = value;
                    std::int32_t requestLength = length;
                    CallItemProc(request->read_proc, record, kTeKeySubRecord, kTeNoBlock, &requestValue, &supplied,
                                 &requestLength);
                }
                // With no record supplied, or the main one handed back, the items are passed over,
                // this header included, until another header with a nonzero value comes.
                skipping = supplied == kTeNoBlock || supplied == record;
                if (!skipping) {
                    sub = supplied;
                    // From here on new blocks belong to the sub-record.
                    memory.currentOwner = TeRecordOf(sub).owner_id;
                    TeDropRecordPositions(sub);
                    // Objects never chain across records.
                    globals.embed_read_previous = kTeNoBlock;
                    globals.embed_read_unclaimed = false;
                }
            }
            if (skipping) {
                *position += length;
                continue;
            }
            const TeMemRef target = sub != kTeNoBlock ? sub : record;
            TeItemHandler entry;
            if (key == kTeKeySignature) {
                TeInitItemHandler(entry, key);
            } else {
                // The list holds only the keys asked for, so any other key in the file is reported
                // as kTeNoItemHandler. If the filter clears that, the item is skipped and the read
                // continues.
                const TeItemHandler* found = TeFindItemHandler(blocks.list, key, nullptr);
                if (found == nullptr || key == kTeKeySubRecord || key == kTeKeyAfterRead
                    || key == kTeKeyErrorFilter) {
                    // Keys that name requests rather than stored items are
                    // never read from a file.
                    if (found == nullptr)
                        raiseUnlessCleared(kTeNoItemHandler);
                    *position += length;
                    continue;
                }
                entry = *found;
            }
            TeFileProc* dataRead = FileProcOf(entry.file_read_proc, &TeDefaultFileRead);
            // A read procedure other than the default goes before the one in the entry, since the
            // headers come through it too and both must use the same kind of fileRef.
            if (fileRead != &TeDefaultFileRead)
                dataRead = fileRead;

            TeStoredDefaults defaults{};
            TeStoredDefaults stored{};
            TeFileText fileText{};
            void* extra = nullptr;
            const TeDocRecord& t = TeRecordOf(target);
            // True only when the record was tied to this very file beforehand, as TeReadFileBacked
            // does. Text stored as 16-bit units takes the other way and is read into memory.
            if (key == kTeKeyText && t.backing_file != 0 && t.backing_file == fileRef
                && (t.scroll_flags & kWideStoredText) == 0) {
                // The text stays in the file: only the run's head is read,
                // to learn where its bytes lie.
                std::uint8_t head[kRunHeadBytes] = {};
                const std::int32_t headBytes = std::min(length, kRunHeadBytes);
                // A copy, so that *position still marks the start of the data for RunInFile; the
                // whole item is passed over afterwards.
                std::int32_t at = *position;
                raiseUnlessCleared(dataRead(head, 0, &at, headBytes, fileRef));
                fileText = RunInFile(head, headBytes, *position, length);
                if (fileText.length <= 0)
                    TeRaise(memory, kTeNotADocument, kTeNoBlock);
                *position += length;
                // The read procedure gets empty data and finds the place of the text through extra
                // instead.
                TeSetBlockCount(blocks.data, 0);
                extra = &fileText;
            } else {
                raiseUnlessCleared(dataRead(&blocks.data, 1, position, length, fileRef));
                if (TeBlockCount(blocks.data) != length)
                    raiseUnlessCleared(kTeIOError);
            }
            if (key == kTeKeyDefaults) {
                TeCurrentStoredDefaults(globals, defaults);
                // Both start out the same, so any difference after the read procedure has run was
                // put there by the item.
                stored = defaults;
                extra = &stored;
            }
            std::int32_t itemLength = length;
            std::int32_t result = 0;
            // Each call gets the header's value afresh, while itemLength carries over from one
            // call to the next.
            for (int calls = 0; calls < kMaxItemCalls && result == 0; ++calls) {
                std::int32_t itemValue = value;
                result = CallItemProc(entry.read_proc, target, key, blocks.data, &itemValue, extra, &itemLength);
                // A signature that is not accepted at the first call means this is not a document.
                if (result == 0 && key == kTeKeySignature)
                    TeRaise(memory, kTeNotADocument, kTeNoBlock);
            }
            if (key == kTeKeyDefaults && std::memcmp(&stored, &defaults, sizeof stored) != 0)
                raiseUnlessCleared(kTeDefaultsDiffer);
            Progress(record, kProgressRead, *position, size);
        }
        finishSub();
        TeFinishRead(record, blocks.list);
        const bool endedAtSize = *position == size;
        finish();
        if (!endedAtSize)
            Progress(record, kProgressRead, size, size);
        r.device.change_flags |= kTeDeviceChangedScale;
        return 0;
    } catch (const TeFailure& failure) {
        const std::int32_t code = failure.Status();
        recover();
        finish();
        // A read procedure can raise this code to stop the read on purpose. That counts as
        // success: the record has been through the fix-ups in recover, and lastStatus is not set
        // here.
        if (code == kTeReadEndedEarly)
            return 0;
        Progress(record, kProgressRead, size, size);
        TeUnlockOwnerBlocks(memory, r.owner_id);
        memory.lastStatus = code;
        return code;
    } catch (...) {
        recover();
        finish();
        throw;
    }
}

// Looks only at the first item. If the header cannot be read, that code is returned; a wrong
// header or wrong data gives kTeNotADocument.
std::int32_t TeCheckDocument(std::uint32_t fileRef, TeFileProc* fileRead, std::int32_t position)
{
    if (fileRead == nullptr)
        fileRead = &TeDefaultFileRead;
    std::int32_t at = position;
    std::uint8_t header[kTeItemHeaderBytes] = {};
    std::int32_t code = fileRead(header, 0, &at, kTeItemHeaderBytes, fileRef);
    if (code == 0) {
        std::uint8_t data[sizeof kSignatureData] = {};
        // FFFF is the key -1 and 00000006 the length of the six bytes in kSignatureData. The value
        // that follows in the header is not compared.
        if (std::memcmp(header, "FFFF00000006", 12) != 0)
            code = kTeNotADocument;
        else if (fileRead(data, 0, &at, sizeof data, fileRef) != 0
                 || std::memcmp(data, kSignatureData, sizeof data) != 0)
            code = kTeNotADocument;
    }
    // The stream is put back to where the check began, so a read can follow. The outcome of this
    // seek does not change the result.
    at = position;
    fileRead(nullptr, 3, &at, 0, fileRef);
    return code;
}

// Takes fileRef as a block holding the stream pointer; see StreamOf. TeStdioFileRead does the same
// work with an id given out by TeAddStdioFile, so the two kinds of fileRef must not be mixed.
std::int32_t TeDefaultFileRead(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                               std::uint32_t fileRef)
{
    return StdioTransfer(StreamOf(fileRef), false, data, verb, position, length, fileRef);
}

std::int32_t TeDefaultFileWrite(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                                std::uint32_t fileRef)
{
    return StdioTransfer(StreamOf(fileRef), true, data, verb, position, length, fileRef);
}

// Gives a stream an id that can serve as fileRef for TeStdioFileRead and TeStdioFileWrite.
std::uint32_t TeAddStdioFile(std::FILE* stream)
{
    TE_ASSERT(stream != nullptr);
    return TeIdRegistry<std::FILE>::Add(stream);
}

void TeForgetStdioFile(std::uint32_t fileRef)
{
    TeIdRegistry<std::FILE>::Remove(fileRef);
}

std::FILE* TeStdioFileOf(std::uint32_t fileRef)
{
    return TeIdRegistry<std::FILE>::Find(fileRef);
}

// An id the registry does not know gives a null stream and so kTeFileNotOpen.
std::int32_t TeStdioFileRead(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                             std::uint32_t fileRef)
{
    return StdioTransfer(TeStdioFileOf(fileRef), false, data, verb, position, length, fileRef);
}

std::int32_t TeStdioFileWrite(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                              std::uint32_t fileRef)
{
    return StdioTransfer(TeStdioFileOf(fileRef), true, data, verb, position, length, fileRef);
}

// Reads a document whose text stays in the file. The file has to remain open under the same
// fileRef, because the text is fetched from it later through the procedure registered here.
std::int32_t TeReadFileBacked(TeMemRef record, std::int32_t* position, const std::int16_t* keys, std::int32_t count,
                              TeFileProc* fileRead, std::uint32_t fileRef)
{
    TeDocRecord& r = TeRecordOf(record);
    if (fileRead == nullptr)
        fileRead = &TeDefaultFileRead;
    // Has to come before the read: TeReadDocument leaves text in the file only if the record
    // already names that file as its own.
    r.backing_file = fileRef;
    r.backing_read_proc = TeProcTable::Register(fileRead);
    const std::int32_t code = TeReadDocument(record, position, keys, count, fileRead, fileRef);
    if (code == 0)
        EnterFileBacked(TeGlobalsOf(record), record);
    return code;
}

// Writes the document and then ties the record to the new file, so that text no longer has to stay
// in memory. This also works over the record's own file: TeWriteItemFrame notes where each text
// goes and rescues old text before it is overwritten.
std::int32_t TeWriteFileBacked(TeMemRef record, std::int32_t* position, const std::int16_t* keys, std::int32_t count,
                               TeFileProc* fileWrite, std::uint32_t fileRef, std::int32_t headerValue)
{
    TeDocRecord& r = TeRecordOf(record);
    FileBackedWrite write;
    write.record = record;
    write.ownFile = r.backing_file != 0 && r.backing_file == fileRef;
    if (write.ownFile)
        write.inFile = TextInFile(record);
    // The previous value is restored on both ways out, so a file-backed write started within
    // another one does not end the outer one's bookkeeping.
    FileBackedWrite* const outer = gFileBackedWrite;
    gFileBackedWrite = &write;
    std::int32_t code = 0;
    try {
        code = TeWriteDocument(record, position, keys, count, fileWrite, fileRef, headerValue);
    } catch (...) {
        gFileBackedWrite = outer;
        throw;
    }
    gFileBackedWrite = outer;
    // After a failed write the record keeps its old backing file. Text that KeepTextBefore has
    // brought in remains marked as changed in memory, as the file may no longer hold it.
    if (code != 0)
        return code;
    TeFileProc* const reader = ReaderFor(fileWrite);
    TeMemGlobals& memory = TeGlobalsOf(record);
    try {
        TeFailFrame frame(memory);
        // Text the file did not take stays in memory, brought in from the
        // old file while it is still the record's.
        std::sort(write.textAt.begin(), write.textAt.end());
        for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i) {
            TeTextBlock* block = TeBlockPtr<TeTextBlock>(r.text_blocks, i);
            // textAt is now sorted by block start, so a binary search finds the first entry at or
            // after this one. Only an exact match means the block's text was written.
            const auto written =
                std::lower_bound(write.textAt.begin(), write.textAt.end(), block->start,
                                 [](const auto& at, std::int32_t start) { return at.first < start; });
            if (reader != nullptr && written != write.textAt.end() && written->first == block->start) {
                block->file_position = written->second;
                block->text_flags &= static_cast<std::uint16_t>(~(kTeTextChangedInMemory | kTeTextWrittenBack));
            } else if (block->end != block->start) {
                // Still reads from the old file, which is why backing_file changes only after this
                // loop. It happens when the text item was not among the keys, was stored as 16-bit
                // units, or went through a procedure without a known reader. Empty blocks need
                // nothing.
                LoadText(record, block);
                TeBlockPtr<TeTextBlock>(r.text_blocks, i)->text_flags |= kTeTextChangedInMemory;
            }
        }
    } catch (const TeFailure& failure) {
        return failure.Status();
    }
    if (reader == nullptr)
        return 0;
    // File and read procedure change together, since the new fileRef makes sense only to the
    // reader that matches the procedure it was written with.
    r.backing_file = fileRef;
    r.backing_read_proc = TeProcTable::Register(reader);
    EnterFileBacked(memory, record);
    return 0;
}
