/*
 * Turns packed items of the text engine into record objects, one field after another.
 * M4UnpackRecord and M4PackObjectArray::Unpack open an M4Cursor over an item inside Guarded and
 * hand it to the record's own Unpack, while a record inside a record is first copied to its own
 * block and read with a second cursor. Fields are matched to values by order alone, so each Unpack
 * has to read in packed order and also read the values it drops. Engine failures leave as the
 * corrupted file exception.
 */
#include "Common/Formats/MQLegacyRecords.h"

#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "Common/Foundation/MQIStream.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include <algorithm>
#include <utility>

namespace {

// A block of the engine's, disposed of with its owner.
class OwnedBlock {
public:
    // The new block comes from the same engine globals as the block passed in, which is why
    // callers hand over the block they are reading.
    explicit OwnedBlock(TeMemRef like) : mBlock(TeNewBlock(TeGlobalsOf(like), 1, 0, 0, false)) {}
    ~OwnedBlock() { TeDisposeBlockIfAny(mBlock); }
    OwnedBlock(const OwnedBlock&) = delete;
    OwnedBlock& operator=(const OwnedBlock&) = delete;
    TeMemRef Get() const { return mBlock; }
    // Leaves kTeNoBlock behind, so the destructor has nothing to dispose of and the caller becomes
    // the owner.
    TeMemRef Release() { return std::exchange(mBlock, kTeNoBlock); }

private:
    TeMemRef mBlock;
};

// Without a nested run the record is left as it was, so a fresh one keeps its defaults.
void UnpackNested(M4Cursor& cursor, M4PackObject& record)
{
    const TeMemRef block = cursor.NestedBlock();
    if (block == kTeNoBlock)
        return;
    struct Dispose {
        TeMemRef block;
        ~Dispose() { TeDisposeBlockIfAny(block); }
    } dispose{block};
    // Declared after the disposer so that it is destroyed first: the cursor unlocks the block
    // before the block is disposed of.
    M4Cursor inner(block);
    record.Unpack(inner);
}

} // namespace

// The cursor borrows the block, which must outlive it. The reference is kept for the unlock and as
// the model for the blocks that Text and NestedBlock create.
M4Cursor::M4Cursor(TeMemRef block) : mBlock(block) { TeUnpackInit(mCursor, block, 0); }

M4Cursor::~M4Cursor() { TeUnlockBlock(mBlock); }

std::string M4Cursor::Text(std::int32_t slot)
{
    std::int32_t length = 0;
    TePeekBytes(mCursor, &length);
    if (length <= 0) {
        // The empty run is still consumed, or the next read would start at it.
        TeUnpackToBlock(mCursor, kTeNoBlock);
        return std::string();
    }
    OwnedBlock run(mBlock);
    TeUnpackToBlock(mCursor, run.Get());
    const auto* bytes = TeBlockPtr<std::uint8_t>(run.Get());
    // The length byte may claim more than the run holds, the run more than
    // the slot: what is kept is what both hold.
    const std::int32_t count = std::min({std::int32_t{bytes[0]}, length - 1, slot - 1});
    // Copying starts after the length byte. A length byte of 200 in a run of 6 with a slot of 256
    // gives min(200, 5, 255) = 5 characters; a byte of 40 in a run of 41 with a slot of 32 gives
    // 31.
    return std::string(reinterpret_cast<const char*>(bytes) + 1, static_cast<std::size_t>(std::max(count, 0)));
}

// The caller must dispose of the block returned. Until Release the local owner holds it, so a
// failure while unpacking does not leak it.
TeMemRef M4Cursor::NestedBlock()
{
    std::int32_t length = 0;
    TePeekBytes(mCursor, &length);
    if (length <= 0) {
        TeUnpackToBlock(mCursor, kTeNoBlock);
        return kTeNoBlock;
    }
    OwnedBlock nested(mBlock);
    TeUnpackToBlock(mCursor, nested.Get());
    return nested.Release();
}

// Only peeks: the run stays next in line, so it must still be read or skipped. Negative lengths
// count as 0.
std::int32_t M4Cursor::RunLength()
{
    std::int32_t length = 0;
    TePeekBytes(mCursor, &length);
    return std::max(length, 0);
}

MQColor M4Cursor::Color()
{
    TeColor color{};
    TeUnpackShortRect(mCursor, &color);
    return EngineColorToRGB(color);
}

MQRect M4Cursor::Rect()
{
    TeRect rect{};
    TeUnpackRect(mCursor, rect);
    return FromEngineRect(rect);
}

M4PackObject::~M4PackObject() = default;

void M4ParDataObject::Unpack(M4Cursor& cursor)
{
    start = cursor.Number();
    end = cursor.Number();
    number = cursor.Text();
    label = cursor.Text();
    bookmark = cursor.DataRemains() ? cursor.Text() : std::string();
    // Text() may give up to 255 characters, so the three are cut again, to 32.
    for (std::string* text : {&number, &label, &bookmark})
        if (text->size() > kMaxLength)
            text->resize(kMaxLength);
    value = cursor.Number();
}

void M4FontPackObject::Unpack(M4Cursor& cursor)
{
    family = cursor.Text();
    // A run and, at the end, a number are read past without being kept; the skip here keeps size
    // and the fields after it in step.
    cursor.SkipRun();
    size = cursor.Short();
    style = cursor.Number();
    color = cursor.Color();
    alignment = cursor.Short();
    cursor.Number();
}

void M4Element::Unpack(M4Cursor& cursor)
{
    UnpackNested(cursor, font);
    SetName(cursor.Text());
    nextElement = cursor.Text();
    styleID = cursor.Short();
    paragraphStyleID = cursor.Short();
    leftIndent = cursor.Short();
    rightIndent = cursor.Short();
    spaceBefore = cursor.Short();
    // Kept unsigned: a packed 0x8001 stays 32769 where Short() would give -32767.
    shortcut = static_cast<std::uint16_t>(cursor.Number());
    newPage = cursor.Short();
    spacing = cursor.Short();
    cursor.Short();
    paginateAs = cursor.Short();
}

void M4MacroName::Unpack(M4Cursor& cursor)
{
    SetName(cursor.Text());
    // The list is the packed order; rearranging it would put texts into the wrong fields.
    for (std::string* text : {&text, &element, &transition, &activateIn, &keyCode, &aliasText})
        *text = cursor.Text();
    cursor.Text();
    aliasFlags = cursor.Number();
}

void M4NoteMarker::Unpack(M4Cursor& cursor)
{
    SetName(cursor.Text());
    marker = cursor.Short();
    typeId = cursor.Number();
    cursor.Short();
}

void M4LockedDataObject::Unpack(M4Cursor& cursor)
{
    position = cursor.Number();
    levelIndex = cursor.Short();
    lockLevel = cursor.Short();
}

void M4DeletionDataObject::Unpack(M4Cursor& cursor)
{
    offset = cursor.Number();
    revisionId = cursor.Short();
}

void M4MoreContinued::Unpack(M4Cursor& cursor)
{
    UnpackNested(cursor, font);
    for (std::int16_t& rule : rules)
        rule = cursor.Short();
    for (std::string& text : texts)
        text = cursor.Text(M4Cursor::kShortTextSlot);
    numbered = cursor.Short();
}

void M4PageLayout::Unpack(M4Cursor& cursor)
{
    UnpackNested(cursor, sceneNumberFont);
    for (std::int16_t* value : {&headerFirstPage, &headerVisible, &startingPage, &numbersLeft, &numbersRight,
                                &leftLocation, &rightLocation, &topMargin, &bottomMargin, &revisionMarkLocation})
        *value = cursor.Short();
    cursor.Short();
    leading = cursor.Short();
    headerMargin = cursor.Short();
    footerMargin = cursor.Short();
    // Only a pair of zeros is replaced, which is also what an item ending before the margins
    // gives. Margins of 0 and 20 stay as read.
    if (headerMargin == 0 && footerMargin == 0)
        headerMargin = footerMargin = kDefaultMargin;
}

void M4RevisionObject::Unpack(M4Cursor& cursor)
{
    SetName(cursor.Text());
    color = cursor.Color();
    cursor.Short();
    setId = cursor.Short();
    style = cursor.Number();
}

void M4TitlePageObject::Unpack(M4Cursor& cursor)
{
    UnpackNested(cursor, font);
    text = cursor.Text();
    frame = cursor.Rect();
}

void M4MarrowquillData::Unpack(M4Cursor& cursor)
{
    textColor = cursor.Color();
    backgroundColor = cursor.Color();
    cursor.Rect();
    cursor.Short();
    cursor.Number();
}

void M4DocumentPref::Unpack(M4Cursor& cursor)
{
    // Value n of the document lands in values[n - 1], so NotesHidden, testing values[2], looks at
    // the third one read.
    for (std::int16_t& value : values)
        value = cursor.Short();
    // The navigator's settings that may follow are not used.
    if (cursor.DataRemains())
        cursor.SkipRun();
    cursor.Short();
}

void M4HeaderEmbeddedRef::Unpack(M4Cursor& cursor)
{
    kind = cursor.Short();
    fieldText = cursor.Text();
}

namespace {

// A text's engine items from a nested run; false when they do not read.
bool ReadNestedText(M4Cursor& cursor, MQTelaText& text)
{
    const TeMemRef block = cursor.NestedBlock();
    // A missing run counts as success and leaves the text empty; only items that fail to read give
    // false.
    if (block == kTeNoBlock)
        return true;
    struct Dispose {
        TeMemRef block;
        ~Dispose() { TeDisposeBlockIfAny(block); }
    } dispose{block};
    return ReadEngineItems(text.GetEngineRef(), block) == 0;
}

} // namespace

// The text exists from construction on because Unpack reads into it without a null check.
M4ScriptNoteEmbeddedRef::M4ScriptNoteEmbeddedRef() : text(std::make_unique<MQTelaText>(nullptr, nullptr)) {}

M4ScriptNoteEmbeddedRef::~M4ScriptNoteEmbeddedRef() = default;

void M4ScriptNoteEmbeddedRef::Unpack(M4Cursor& cursor)
{
    kind = cursor.Short();
    length = cursor.Number();
    // A length of 0 reads no run at all. With a length of 500 and a run of 120, the run is skipped
    // and complete turns false, yet value, noteId and frame are still read from their proper
    // places.
    if (length != 0) {
        // The text's run must hold what the record says it is.
        if (length < 0 || cursor.RunLength() < length) {
            complete = false;
            cursor.SkipRun();
        } else if (!ReadNestedText(cursor, *text)) {
            complete = false;
        }
    }
    value = cursor.Short();
    noteId = cursor.Number();
    cursor.Number();
    frame = cursor.Rect();
}

M4HeaderText::M4HeaderText() : text(std::make_unique<MQTelaText>(nullptr, nullptr)) {}

M4HeaderText::~M4HeaderText() = default;

void M4HeaderText::Unpack(M4Cursor& cursor)
{
    // Unlike a ScriptNote, which only marks itself incomplete, a header text that does not read
    // fails the whole unpacking.
    if (!ReadNestedText(cursor, *text))
        MQIStream::ThrowCorruptedFile();
}

namespace {

// Damage the engine's packed reading finds is a damaged file.
template <class Read>
void Guarded(TeMemRef item, const Read& read)
{
    // The frame is set up before the read starts and outlasts it. Exceptions other than TeFailure
    // pass through unchanged.
    const TeFailFrame frame(TeGlobalsOf(item));
    try {
        read();
    } catch (const TeFailure&) {
        MQIStream::ThrowCorruptedFile();
    }
}

} // namespace

void M4PackObjectArray::Unpack(TeMemRef item, const M4PackObject& prototype)
{
    // Records are gathered in a local list and moved in only at the end, so a failure halfway
    // leaves the array empty rather than partly filled.
    mRecords.clear();
    std::vector<std::unique_ptr<M4PackObject>> records;
    Guarded(item, [&] {
        M4Cursor cursor(item);
        const auto count = static_cast<std::int16_t>(cursor.Number());
        // The count is only an upper limit: a count of 5 over 3 runs gives 3 records.
        for (std::int32_t i = 0; i < count && cursor.DataRemains(); ++i) {
            std::unique_ptr<M4PackObject> record = prototype.NewEmpty();
            UnpackNested(cursor, *record);
            records.push_back(std::move(record));
        }
    });
    mRecords = std::move(records);
}

void M4UnpackRecord(TeMemRef item, M4PackObject& record)
{
    Guarded(item, [&] {
        M4Cursor cursor(item);
        record.Unpack(cursor);
    });
}
