/*
 * Loads, saves and draws a note kept inline in a text. Read and Write share one field order, so a
 * change to either must be matched in the other. The object links to the script text's note
 * manager only through its note id: Write and NoteColour look the note up on each call and fall
 * back to the object's own text, or to white, when the lookup gives nothing.
 */
#include "Common/ScriptDocuments/MQScriptNoteEmbeddedRef.h"

#include "Common/ScriptDocuments/MQEmbeddedRecordReading.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQOStream.h"

namespace {

// Text, flag, type id, frame and note id after the base part.
constexpr std::int32_t kOwnFixedBytes = 4 + 4 + 16 + 4;

} // namespace

// A null block handle skips the load and leaves the member defaults, with a note id of -1.
MQScriptNoteEmbeddedRef::MQScriptNoteEmbeddedRef(TeMemRef embed, MQSPText* scriptText)
    : MQEmbeddedTextRef(embed), mScriptText(scriptText)
{
    // The base could only read its own part.
    if (embed != kTeNoBlock)
        LoadFromRecord(*TeBlockPtr<TeEmbedRecord>(embed));
}

MQScriptNoteEmbeddedRef::MQScriptNoteEmbeddedRef(const TeEmbedRecord& embed, MQSPText* scriptText)
    : MQEmbeddedTextRef(embed), mScriptText(scriptText)
{
    LoadFromRecord(embed);
}

// The id stays -1 until SetNoteId, so a new note is written with its own text and drawn white.
MQScriptNoteEmbeddedRef::MQScriptNoteEmbeddedRef(std::int32_t noteTypeId, std::uint8_t flag, MQSPText* scriptText)
    : MQEmbeddedTextRef(kMQEmbedScriptNote, 0, 0), mScriptText(scriptText), mNoteTypeId(noteTypeId), mFlag(flag)
{
}

MQScriptNoteEmbeddedRef::MQScriptNoteEmbeddedRef(MQSPText* scriptText)
    : MQScriptNoteEmbeddedRef(0, 0, scriptText)
{
}

MQScriptNoteEmbeddedRef::~MQScriptNoteEmbeddedRef() = default;

void MQScriptNoteEmbeddedRef::Read(MQIStream& stream)
{
    RequireRecordBytes(stream, 8);
    MQEmbeddedRef::Read(stream);
    if (GetKind() != kMQEmbedScriptNote)
        MQIStream::ThrowCorruptedFile();
    // Everything is read before anything is kept.
    MQTelaText text(nullptr, nullptr);
    ReadRequiredText(stream, text);
    // The text has no fixed length, so these 28 bytes can only be checked once it is read. One
    // check then covers all four fields.
    RequireRecordBytes(stream, kOwnFixedBytes);
    std::int32_t flag = 0;
    std::int32_t typeId = 0;
    std::int32_t noteId = -1;
    MQRect frame{0, 0, 0, 0};
    stream >> flag >> typeId;
    stream.ReadRect(frame);
    stream >> noteId;
    SetText(text);
    // The stream holds the flag as 32 bits but only the low byte is kept: 257 becomes 1.
    mFlag = static_cast<std::uint8_t>(flag);
    mNoteTypeId = typeId;
    SetFrame(frame);
    mNoteId = noteId;
}

void MQScriptNoteEmbeddedRef::Write(MQOStream& stream) const
{
    MQEmbeddedRef::Write(stream);
    std::shared_ptr<MQTelaText> text = GetText();
    if (mScriptText != nullptr && mNoteId >= 0) {
        // The note may have been edited through the manager since this object was loaded, so its
        // text comes first. A null result keeps the object's own text.
        if (std::shared_ptr<MQTelaText> held = mScriptText->GetScriptNoteMgr().GetNoteText(mNoteId))
            text = held;
    }
    stream.WriteObject(*text);
    stream << static_cast<std::int32_t>(mFlag) << mNoteTypeId;
    stream.WriteRect(GetFrame());
    stream << mNoteId;
    // Read stops at the note id and does not consume these bytes.
    WriteReserved(stream);
}

MQDimension MQScriptNoteEmbeddedRef::GetSize(MQGraphics&) const
{
    return InlineSize();
}

MQDimension MQScriptNoteEmbeddedRef::InlineSize()
{
    // At 72 points to the inch, 0.18 gives 12.96 and 0.155 gives 11.16, hence 13 by 11.
    return InchesRectToPoints(MQGenericRect<double>(0, 0, 0.18, 0.155)).size;
}

MQColor MQScriptNoteEmbeddedRef::NoteColour() const
{
    if (mScriptText != nullptr && mNoteId >= 0) {
        if (std::shared_ptr<MQScriptNote> note = mScriptText->GetScriptNoteMgr().GetNote(mNoteId))
            return note->GetColor();
    }
    return MQColor::kWhite;
}

void MQScriptNoteEmbeddedRef::Draw(MQGraphics& graphics, const MQRect& rect) const
{
    const MQColor colour = NoteColour();
    const MQPen pen(1, 1, colour, 0);
    graphics.DrawRect(rect, pen, MQBrush(colour, 0));
    const MQFontSpec font(MQFontSpec::DefaultFontName(), 8, 0, colour, mBackColour, 0, 0);
    const MQRect inside(rect.origin.x + 1, rect.origin.y + 1, rect.size.width - 2, rect.size.height - 2);
    graphics.DrawTextInRect("1", inside, 0, font, false);
    // The last column and row inside the rectangle: with origin (10, 20) and size 13 by 11, right
    // is 22 and bottom is 30.
    const std::int32_t right = rect.origin.x + rect.size.width - 1;
    const std::int32_t bottom = rect.origin.y + rect.size.height - 1;
    graphics.DrawLine(MQPoint(right, rect.origin.y + 1), MQPoint(right, bottom + 1), pen);
    graphics.DrawLine(MQPoint(rect.origin.x, bottom), MQPoint(right + 1, bottom), pen);
    // In the same example this inner box starts at x 11 and is 9 wide and 10 high, which keeps it
    // clear of the right and bottom lines.
    const MQRect narrowed(rect.origin.x + 1, rect.origin.y, rect.size.width - 4, rect.size.height - 1);
    graphics.DrawRect(narrowed, pen, MQBrush(colour, 0));
}
