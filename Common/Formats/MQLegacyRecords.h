// The records that older Marrowquill files (MQR documents, MQT templates)
// keep in custom items of the text engine's stored document, in the
// engine's packed encoding: each record reads its own fields from a cursor
// over one item. A record from an older, shorter item keeps empty texts
// and zero numbers in the fields it lacks.
//
// The bytes come from old files of unknown history: texts are held to
// their slot (a longer one is cut), a length byte is held to its run, and
// a count that is no count gives an empty array.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Framework/MQColor.h"

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Records/TePack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQTelaText;

// An unpack cursor over one engine block, unlocked when done.
class M4Cursor {
public:
    explicit M4Cursor(TeMemRef block);
    ~M4Cursor();
    M4Cursor(const M4Cursor&) = delete;
    M4Cursor& operator=(const M4Cursor&) = delete;

    // 0 after the item's last value.
    std::int32_t Number() { return TeUnpackNumber(mCursor); }
    std::int16_t Short() { return static_cast<std::int16_t>(TeUnpackNumber(mCursor)); }
    // A run of a length byte and that many Mac Roman characters, cut to
    // the slot's capacity less its length byte; empty without a run.
    std::string Text(std::int32_t slot = kTextSlot);
    // Another packed item inside a run, in a block of its own; none
    // without a run.
    TeMemRef NestedBlock();
    void SkipRun() { TeUnpackToBlock(mCursor, kTeNoBlock); }
    MQColor Color();
    MQRect Rect();
    bool DataRemains() const { return TePackedRunLength(mCursor) != 0; }
    // The length of the next run, 0 without one.
    std::int32_t RunLength();

    static constexpr std::int32_t kTextSlot = 256;
    static constexpr std::int32_t kShortTextSlot = 32;

private:
    TePackCursor mCursor{};
    TeMemRef mBlock;
};

class M4PackObject {
public:
    virtual ~M4PackObject();
    virtual void Unpack(M4Cursor& cursor) = 0;
    // A record of the same class with empty texts and zero numbers.
    virtual std::unique_ptr<M4PackObject> NewEmpty() const = 0;
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

private:
    std::string mName;
};

template <class Record>
class M4Record : public M4PackObject {
public:
    std::unique_ptr<M4PackObject> NewEmpty() const override { return std::make_unique<Record>(); }
};

class M4NameObject : public M4Record<M4NameObject> {
public:
    void Unpack(M4Cursor& cursor) override { SetName(cursor.Text()); }
};

class M4ParDataObject : public M4Record<M4ParDataObject> {
public:
    void Unpack(M4Cursor& cursor) override;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::string number;
    std::string label;
    std::string bookmark;
    std::int32_t value = 0;
    // The longest number, label and bookmark kept.
    static constexpr std::size_t kMaxLength = 32;
};

class M4FontPackObject : public M4Record<M4FontPackObject> {
public:
    void Unpack(M4Cursor& cursor) override;
    std::string family;
    std::int16_t size = 0;
    std::int32_t style = 0;
    MQColor color;
    std::int16_t alignment = 0;
};

class M4Element : public M4Record<M4Element> {
public:
    void Unpack(M4Cursor& cursor) override;
    M4FontPackObject font;
    std::string nextElement;
    std::int16_t styleID = 0;
    std::int16_t paragraphStyleID = 0;
    std::int16_t leftIndent = 0;
    std::int16_t rightIndent = 0;
    std::int16_t spaceBefore = 0;
    std::uint16_t shortcut = 0;
    std::int16_t newPage = 0;
    std::int16_t spacing = 0;
    std::int16_t paginateAs = 0;
};

class M4MacroName : public M4Record<M4MacroName> {
public:
    void Unpack(M4Cursor& cursor) override;
    std::string text, element, transition, activateIn, keyCode, aliasText;
    std::int32_t aliasFlags = 0;
};

class M4NoteMarker : public M4Record<M4NoteMarker> {
public:
    void Unpack(M4Cursor& cursor) override;
    std::int16_t marker = 0;
    std::int32_t typeId = 0;
};

class M4LockedDataObject : public M4Record<M4LockedDataObject> {
public:
    void Unpack(M4Cursor& cursor) override;
    std::int32_t position = 0;
    std::int16_t levelIndex = 0;
    std::int16_t lockLevel = 0;
};

class M4DeletionDataObject : public M4Record<M4DeletionDataObject> {
public:
    void Unpack(M4Cursor& cursor) override;
    std::int32_t offset = 0;
    std::int16_t revisionId = 0;
};

class M4DualDialogObject : public M4Record<M4DualDialogObject> {
public:
    void Unpack(M4Cursor& cursor) override { position = cursor.Number(); }
    std::int32_t position = 0;
};

class M4MoreContinued : public M4Record<M4MoreContinued> {
public:
    void Unpack(M4Cursor& cursor) override;
    M4FontPackObject font;
    std::int16_t rules[4] = {};
    // (MORE), (CONT'D), (CONTINUED), CONTINUED:
    std::string texts[4];
    std::int16_t numbered = 0;
};

class M4PageLayout : public M4Record<M4PageLayout> {
public:
    void Unpack(M4Cursor& cursor) override;
    M4FontPackObject sceneNumberFont;
    std::int16_t headerFirstPage = 0, headerVisible = 0, startingPage = 0;
    std::int16_t numbersLeft = 0, numbersRight = 0, leftLocation = 0, rightLocation = 0;
    std::int16_t topMargin = 0, bottomMargin = 0, revisionMarkLocation = 0;
    std::int16_t leading = 0, headerMargin = 0, footerMargin = 0;
    // What margins of 0 and 0 stand for.
    static constexpr std::int16_t kDefaultMargin = 36;
};

class M4RevisionObject : public M4Record<M4RevisionObject> {
public:
    void Unpack(M4Cursor& cursor) override;
    MQColor color;
    std::int16_t setId = 0;
    std::int32_t style = 0;
};

class M4TitlePageObject : public M4Record<M4TitlePageObject> {
public:
    void Unpack(M4Cursor& cursor) override;
    M4FontPackObject font;
    std::string text;
    MQRect frame;
};

class M4MarrowquillData : public M4Record<M4MarrowquillData> {
public:
    void Unpack(M4Cursor& cursor) override;
    MQColor textColor;
    MQColor backgroundColor;
};

class M4DocumentPref : public M4Record<M4DocumentPref> {
public:
    void Unpack(M4Cursor& cursor) override;
    // The document values 1 to 11.
    std::int16_t values[11] = {};
    bool NotesHidden() const { return values[2] != 0; }
    bool ShowAllMarks() const { return values[3] != 0; }
    bool RevisionMode() const { return values[4] != 0; }
    bool SmartQuotes() const { return values[8] != 0; }
    bool BreakAtSentences() const { return values[10] != 0; }
};

// What an object embedded in an older text is: 1 a ScriptNote; 1 to 5
// in a header text the header fields.
class M4EmbeddedRef : public M4Record<M4EmbeddedRef> {
public:
    void Unpack(M4Cursor& cursor) override { kind = cursor.Short(); }
    std::int16_t kind = 0;
};

class M4HeaderEmbeddedRef : public M4Record<M4HeaderEmbeddedRef> {
public:
    void Unpack(M4Cursor& cursor) override;
    std::int16_t kind = 0;
    std::string fieldText;
};

// A ScriptNote inline in an older text, with its own text's engine items.
class M4ScriptNoteEmbeddedRef : public M4Record<M4ScriptNoteEmbeddedRef> {
public:
    M4ScriptNoteEmbeddedRef();
    ~M4ScriptNoteEmbeddedRef() override;
    void Unpack(M4Cursor& cursor) override;
    std::int16_t kind = 0;
    // The length the record gives the note's text; a text whose length
    // claims more than the item holds is not read (complete is false).
    std::int32_t length = 0;
    bool complete = true;
    std::unique_ptr<MQTelaText> text;
    std::int16_t value = 0;
    std::int32_t noteId = 0;
    MQRect frame;
};

// The header text: its engine items in one run.
class M4HeaderText : public M4Record<M4HeaderText> {
public:
    M4HeaderText();
    ~M4HeaderText() override;
    void Unpack(M4Cursor& cursor) override;
    std::unique_ptr<MQTelaText> text;
};

// The records of an item that holds a list of them: a 16-bit count, then
// each record packed in a run of its own.
class M4PackObjectArray {
public:
    // A count of 0 or less (0x8000 and above as 16 bits) gives none; the
    // array holds no more records than the item has runs.
    void Unpack(TeMemRef item, const M4PackObject& prototype);
    std::size_t size() const { return mRecords.size(); }
    bool empty() const { return mRecords.empty(); }
    template <class Record>
    const Record& At(std::size_t index) const
    {
        return static_cast<const Record&>(*mRecords.at(index));
    }

private:
    std::vector<std::unique_ptr<M4PackObject>> mRecords;
};

// A single record from its item. Damage in the packed values ("Corrupted
// file") leaves the record partly read; an array is left empty.
void M4UnpackRecord(TeMemRef item, M4PackObject& record);
