// A ScriptNote inline in a text, as older scripts kept them: an embedded
// object of kind 1 with the note's text, its type's id and the id of the
// note in the script text's manager. Reading such a script turns them into
// anchored notes (MQScriptNoteMgr::ConvertEmbeddedNotes).
#pragma once

#include "TelaText/Common/MQEmbeddedRef.h"

#include "Common/Framework/MQColor.h"

#include <cstdint>

class MQSPText;

class MQScriptNoteEmbeddedRef : public MQEmbeddedTextRef {
public:
    // Loaded from the record's object.
    MQScriptNoteEmbeddedRef(TeMemRef embed, MQSPText* scriptText);
    MQScriptNoteEmbeddedRef(const TeEmbedRecord& embed, MQSPText* scriptText);
    // A new inline note with a text of its own.
    MQScriptNoteEmbeddedRef(std::int32_t noteTypeId, std::uint8_t flag, MQSPText* scriptText);
    explicit MQScriptNoteEmbeddedRef(MQSPText* scriptText);
    ~MQScriptNoteEmbeddedRef() override;

    // After the base part: the text, the flag, the note type id, the frame
    // (left, top, right, bottom) and the note id. A record of another kind,
    // or one that ends inside them, raises "Corrupted file" and leaves the
    // object as it was.
    void Read(MQIStream& stream) override;
    // ... then 44 reserved zero bytes. The text written is the manager's
    // note's when it holds the note, else the object's own.
    void Write(MQOStream& stream) const override;

    // 0.18 by 0.155 inches: 13 by 11 points, whatever the graphics.
    MQDimension GetSize(MQGraphics& graphics) const override;
    static MQDimension InlineSize();
    // A box in the note's colour (white when the manager has no such note)
    // with "1" in it and a shadow on its right and bottom.
    void Draw(MQGraphics& graphics, const MQRect& rect) const override;

    std::int32_t GetNoteId() const { return mNoteId; }
    void SetNoteId(std::int32_t id) { mNoteId = id; }
    std::int32_t GetNoteTypeId() const { return mNoteTypeId; }
    void SetNoteTypeId(std::int32_t id) { mNoteTypeId = id; }
    std::uint8_t GetFlag() const { return mFlag; }
    void SetFlag(std::uint8_t flag) { mFlag = flag; }
    const MQColor& GetMarkColour() const { return mMarkColour; }
    void SetMarkColour(const MQColor& colour) { mMarkColour = colour; }
    const MQColor& GetBackColour() const { return mBackColour; }
    void SetBackColour(const MQColor& colour) { mBackColour = colour; }

private:
    MQColor NoteColour() const;

    MQSPText* mScriptText = nullptr;
    std::int32_t mNoteTypeId = 0;
    MQColor mMarkColour = MQColor::kBlack;
    MQColor mBackColour = MQColor::kBlack;
    std::uint8_t mFlag = 0;
    std::int32_t mNoteId = -1;
};
