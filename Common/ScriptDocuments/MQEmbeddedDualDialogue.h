// Two speeches side by side: one embedded object of kind 3 in the script
// text carrying the two column texts (cue, parentheticals, dialogue each).
// Objects of this class are short-lived views of an engine embed record;
// StoreInRecord writes column edits back.
#pragma once

#include "TelaText/Common/MQEmbeddedRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQRangeSpec;
class MQSPText;
class MQTelaText;

class MQEmbeddedDualDialogue : public MQEmbeddedRef {
public:
    // Bound to the record and loaded from it.
    MQEmbeddedDualDialogue(MQSPText* text, TeMemRef embed);
    // Loaded from a record it does not keep (drawing, measuring).
    MQEmbeddedDualDialogue(MQSPText* text, const TeEmbedRecord& embed);
    // Takes the columns over and measures them.
    MQEmbeddedDualDialogue(MQSPText* text, std::shared_ptr<MQTelaText> left, std::shared_ptr<MQTelaText> right);
    // Empty columns: to be built from paragraphs.
    explicit MQEmbeddedDualDialogue(MQSPText* text);
    MQEmbeddedDualDialogue(const MQEmbeddedDualDialogue&) = delete;
    MQEmbeddedDualDialogue& operator=(const MQEmbeddedDualDialogue&) = delete;
    ~MQEmbeddedDualDialogue() override;

    // Kind 3, the first value, both columns, the width. Records come from
    // files, scraps and peers: a record that is not kind 3, that ends
    // early, or whose columns hold dual dialogues or omitted scenes raises
    // "Corrupted file" and leaves the object as it was.
    void Read(MQIStream& stream) override;
    // ... then 44 reserved zero bytes.
    void Write(MQOStream& stream) const override;

    // The width a stored object holds, read without its columns (the
    // engine asks for it at every layout of the block's line); a damaged
    // record raises "Corrupted file" as Read does.
    static std::int32_t ReadStoredWidth(const TeEmbedRecord& embed);

    MQDimension GetSize(MQGraphics& graphics) const override;
    MQDimension GetSize() const { return MQDimension{mWidth, mHeight}; }
    void Draw(MQGraphics& graphics, const MQRect& rect) const override;

    std::shared_ptr<MQTelaText> GetLeftText() const { return mLeft; }
    std::shared_ptr<MQTelaText> GetRightText() const { return mRight; }
    std::int32_t GetWidth() const { return mWidth; }
    std::int32_t GetHeight() const { return mHeight; }
    void SetHostRecord(TeMemRef record) { mHostRecord = record; }

    // Width: the General element's right minus left indent; height: the
    // taller column laid out at half that width less an eighth of an inch.
    void Measure();
    // Centres the cue and indents parentheticals a quarter inch each side.
    static void LayOutColumn(MQTelaText& column, const MQSPText& text);
    // Writes the object into the record it is bound to; nothing unbound.
    void StoreInRecord();

    // Replaces the speeches at the position (a cue, its parentheticals and
    // dialogue, a second cue and its) by this object and answers where it
    // stands; -2, after telling the user why, when they are no such pair.
    std::int32_t CreateFromParagraphs(const MQRangeSpec& position);
    // Replaces the object at the position by its paragraphs; answers the
    // object's former offset.
    std::int32_t Expand(const MQRangeSpec& position);

    // The ScriptNotes anchored to the paragraphs starting in [from, to), taken off them in text order.
    std::vector<std::int32_t> DetachNotes(std::int32_t from, std::int32_t to);
    // Anchors them to the paragraph at the selection.
    void AttachNotes(const std::vector<std::int32_t>& ids);

    // Columns never hold dual dialogues or omitted scenes: reading a stored
    // object can never recurse.
    static bool HoldsBlockObjects(const MQTelaText& column);

private:
    void EnsureColumns();
    void ReplaceParagraphs(std::int32_t start, std::int32_t secondStart, bool notAtEnd, std::int32_t end);

    std::shared_ptr<MQTelaText> mLeft;
    std::shared_ptr<MQTelaText> mRight;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    TeMemRef mHostRecord = kTeNoBlock;
    MQSPText* mText;
};
