// Stored engine documents: a record written as a sequence of keyed items (a
// 20-character hexadecimal header of key, data length and value, then packed
// data), the registry of item handlers that decides which keys are written
// and how each is read, the file procedures the items go through, the check
// of a stored document and the fix-ups after reading.
//
// Stored documents come from anywhere (files, scraps of other processes),
// so reading trusts nothing: headers are checked digit by digit and their
// lengths against the data before anything is allocated, counts are checked
// against what the item can hold, and the finished record must be
// consistent (text blocks, runs, links, selection, anchors) or the read
// fails with 769 and the record is left empty but sound. Procedure slots
// and addresses are never taken from a file: the writer stores 0 for them
// and a per-document serial number for embedded objects, and the reader
// clears what it did not link again.
#pragma once

#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"

#include <cstdint>
#include <cstdio>

struct TeGlobals;

// Standard item keys.
enum TeItemKey : std::int16_t {
    kTeKeySignature = -1,
    kTeKeyEnd = -2,
    kTeKeyHeader = 0,
    kTeKeyTextBlocks = 1,
    kTeKeyText = 2,
    kTeKeyLines = 3,
    kTeKeyStyleRuns = 4,
    kTeKeyParRuns = 5,
    kTeKeyStyles = 6,
    kTeKeyPars = 7,
    kTeKeyFonts = 8,
    kTeKeyViewArea = 9,
    kTeKeyPageArea = 10,
    kTeKeyExclusionArea = 11,
    kTeKeySelection = 12,
    kTeKeyExtraValue = 13,
    kTeKeyRangeList = 14,
    kTeKeyDocInfo = 15,
    kTeKeyEntryBlock2 = 16,
    kTeKeyEntryBlock1 = 17,
    kTeKeySubRecord = 18,
    kTeKeyDefaults = 19,
    kTeKeyEmbed = 20,
    kTeKeyCaller21 = 21,
    kTeKeyErrorFilter = 22,
    kTeKeyNamedStyles = 23,
    kTeKeyAfterRead = 24,
    kTeKeyCaller25 = 25,
    kTeKeyAnchors = 26,
    kTeKeyLinks = 296,
    kTeKeySecondLinks = 297,
};

constexpr std::int32_t kTeItemHeaderBytes = 20;
constexpr std::int32_t kTeSignatureValue = 0x00020001;
constexpr std::int32_t kTeSignatureNumber = 0x77AA;
// The longest text block a stored document may hold.
constexpr std::int32_t kTeMaxStoredBlock = 48000;

// Item procedures: (record, key, data block, value in/out, extra, length or
// size estimate in/out). Read procedures answer non-zero when done with the
// item; write procedures when they have no further item for the key.
using TeItemProc = std::int32_t(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value, void* extra,
                                std::int32_t* length);

constexpr std::uint16_t kTeItemDefaultWrite = 0x1;
constexpr std::uint16_t kTeItemDefaultRead = 0x2;

struct TeItemHandler {
    std::int16_t key;
    std::uint16_t flags;
    TeProcId read_proc;
    TeProcId write_proc;
    TeProcId file_read_proc;
    TeProcId file_write_proc;
};
static_assert(sizeof(TeItemHandler) == 20);

// What the read procedure of a key-2 item gets as extra while a record
// with a backing file is read: where the block's text lies in that file.
struct TeFileText {
    std::int32_t position;
    std::int32_t length;
};

// What a key-19 item holds: the engine defaults it was written with.
struct TeStoredDefaults {
    std::uint16_t chars[14];
    std::uint8_t strings[68];
    TeColor colors[2];
};
// The globals' defaults in that form.
void TeCurrentStoredDefaults(const TeGlobals& globals, TeStoredDefaults& out);

// Registry (kept in the globals, made on first use).
void TeInitItemHandler(TeItemHandler& entry, std::int16_t key);
TeMemRef TeMakeDefaultRegistry(TeGlobals& globals);
// 0 arguments keep the entry's procedure.
void TeSetItemHandler(TeGlobals& globals, std::int16_t key, TeItemProc* read, TeItemProc* write,
                      TeFileProc* fileRead, TeFileProc* fileWrite);
std::int32_t TeGetItemHandler(TeGlobals& globals, TeItemHandler& entry);
std::int32_t TeRemoveItemHandler(TeGlobals& globals, std::int16_t key);
// The entry of a key in a registry (or list) block, or null; *index is
// where it stands or would be inserted.
TeItemHandler* TeFindItemHandler(TeMemRef registry, std::int16_t key, std::int32_t* index);
// Copies of the listed keys' entries, in the list's order; without a list,
// of the whole registry.
TeMemRef TeCopyItemHandlers(TeGlobals& globals, const std::int16_t* keys, std::int32_t count);
std::int32_t TeFilterItemError(TeMemRef record, TeMemRef handlers, std::int32_t code, bool writing, void* data);
std::int32_t TeNullItemProc(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value, void* extra,
                            std::int32_t* length);
std::int32_t TeDiscardItemProc(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value, void* extra,
                               std::int32_t* length);

// Writing. Each answers 0 or an error code; null file procedures mean the
// defaults.
std::int32_t TeWriteDocument(TeMemRef record, std::int32_t* position, const std::int16_t* keys, std::int32_t count,
                             TeFileProc* fileWrite, std::uint32_t fileRef, std::int32_t headerValue);
std::int32_t TeWriteEmbeds(TeMemRef record, TeFileProc* fileWrite, TeFileProc* dataWrite, std::int32_t* position,
                           std::uint32_t fileRef);
// One key-20 item per object of the chain; the first carries identity (the
// serial the style records hold in this document), the others are chained.
std::int32_t TeWriteEmbedChain(TeMemRef record, TeMemRef first, std::int32_t identity, std::int32_t headerValue,
                               TeFileProc* fileWrite, TeFileProc* dataWrite, std::int32_t* position,
                               std::uint32_t fileRef);
// The packed key-20 data of one object, appended to data. With the record,
// the callback of the style holding the chain's first object (first; none:
// the object itself) adds its own bytes (verb 14).
void TePackEmbed(TeMemRef embed, TeMemRef data, std::int32_t identity, TeMemRef record = kTeNoBlock,
                 TeMemRef first = kTeNoBlock);
// The key-20 read procedure that TeSetEmbedHandler registers.
std::int32_t TeReadEmbedItem(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value, void* extra,
                             std::int32_t* length);
// Registers the key-20 reader of stored documents; read objects get the
// callback (null: TeEmbedCallback) and the notification follows each one.
void TeSetEmbedHandler(TeGlobals& globals, TeEmbedCallbackProc* callback, TeEmbedNotifyProc* notify);
std::int32_t TeWriteEndItem(TeMemRef record, std::int32_t* position, TeFileProc* fileWrite, std::uint32_t fileRef);
// Signature item, every registered key, embedded objects and the end item.
std::int32_t TeWriteWholeDocument(TeMemRef record, std::int32_t* position, TeFileProc* fileWrite,
                                  std::uint32_t fileRef);
std::int32_t TeWriteItem(TeMemRef record, const TeItemHandler& entry, TeMemRef data, std::int32_t headerValue,
                         TeFileProc* fileWrite, std::int32_t* position, std::uint32_t fileRef, void* extra,
                         std::int32_t* sizeEstimate, TeMemRef handlers);
std::int32_t TeWriteItemFrame(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t length,
                              std::int32_t headerValue, TeFileProc* headerWrite, TeFileProc* dataWrite,
                              std::int32_t* position, std::uint32_t fileRef, TeMemRef handlers);
std::int32_t TeWriteRecordItem(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value, void* extra,
                               std::int32_t* sizeEstimate);

// A record whose text may stay in its file: read, it keeps only where each
// block's text lies there and brings it in when needed (8-bit text; 16-bit
// text is read whole). Written, each block's text then lies where this
// write put it, and the file becomes the record's; text that the write
// would overwrite in the record's own file is brought in first. Without a
// read procedure that fits the write procedure the text stays in memory.
std::int32_t TeReadFileBacked(TeMemRef record, std::int32_t* position, const std::int16_t* keys, std::int32_t count,
                              TeFileProc* fileRead, std::uint32_t fileRef);
std::int32_t TeWriteFileBacked(TeMemRef record, std::int32_t* position, const std::int16_t* keys, std::int32_t count,
                               TeFileProc* fileWrite, std::uint32_t fileRef, std::int32_t headerValue);

// Reading. A header item (key 0) with a non-zero value starts a sub-record:
// the read list's key-18 procedure is asked for the record to read it into
// (extra: a TeMemRef to fill); without one, the sub-record's items are
// passed over up to the next sub-record.
std::int32_t TeReadDocument(TeMemRef record, std::int32_t* position, const std::int16_t* keys, std::int32_t count,
                            TeFileProc* fileRead, std::uint32_t fileRef);
// 769 for a header that is not twenty hexadecimal digits.
std::int32_t TeReadItemHeader(TeFileProc* fileRead, std::int32_t* position, std::uint32_t fileRef,
                              std::int16_t* key, std::int32_t* length, std::int32_t* value);
std::int32_t TeReadRecordItem(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value, void* extra,
                              std::int32_t* length);
// The fix-ups after reading; raises 769 when the record read is not
// consistent.
void TeFinishRead(TeMemRef record, TeMemRef handlers);
// 0 when a document begins at position (which stays), 769 when not, else
// the file error.
std::int32_t TeCheckDocument(std::uint32_t fileRef, TeFileProc* fileRead, std::int32_t position);

// Default file procedures: the file reference is a memory block whose first
// element is a stdio stream.
std::int32_t TeDefaultFileRead(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                               std::uint32_t fileRef);
std::int32_t TeDefaultFileWrite(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                                std::uint32_t fileRef);

// Stdio file procedures: the file reference names the stream itself. A
// stream does not fit in a 32-bit reference, so it is entered in a table
// that hands out the reference; a reference that names no stream (never
// entered, or forgotten) gives -38 (file not open). Ids are never reused.
std::uint32_t TeAddStdioFile(std::FILE* stream);
void TeForgetStdioFile(std::uint32_t fileRef);
std::FILE* TeStdioFileOf(std::uint32_t fileRef);
std::int32_t TeStdioFileRead(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                             std::uint32_t fileRef);
std::int32_t TeStdioFileWrite(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                              std::uint32_t fileRef);
