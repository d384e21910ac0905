// ScriptNotes on the clipboard.
#include "Common/ScriptModel/MQSPScrapNoteScrapItem.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

namespace {

constexpr const char* kBaseName = "MQSPScrapNoteScrapItem";

} // namespace

MQSPScrapNoteScrapItem::MQSPScrapNoteScrapItem() : MQNameObject(kBaseName) {}

// The note is rebuilt under the same id and filled field by field, replacing the copy made in the
// initialiser list. A field added to MQScriptNote has to be added here too, or it is lost on the
// clipboard.
MQSPScrapNoteScrapItem::MQSPScrapNoteScrapItem(const MQScriptNote& note, std::int32_t paragraphOffset,
                                               const MQRange& paragraphRange)
    : MQNameObject(kBaseName), mParagraphOffset(paragraphOffset), mNote(note), mParagraphRange(paragraphRange)
{
    // The clipboard keeps a text of its own, not the document's.
    mNote = MQScriptNote(note.GetID());
    mNote.SetScriptOrder(note.GetScriptOrder());
    // The text pointer is dereferenced without a test, so the note passed in must have a text.
    mNote.AssignText(*note.GetText());
    mNote.SetColor(note.GetColor());
    mNote.SetType(note.GetType());
    mNote.SetName(note.GetName());
    mNote.SetAuthor(note.GetAuthor());
    mNote.SetLegacyTypeId(note.GetLegacyTypeId());
    mNote.SetLegacyFlag(note.GetLegacyFlag());
    mNote.SetDateTime(note.GetDateTime());
    mNote.SetDateModified(note.GetDateModified());
    mNote.SetPageNumber(note.GetPageNumber());
    mNote.SetSceneNumber(note.GetSceneNumber());
}

MQSPScrapNoteScrapItem::~MQSPScrapNoteScrapItem() = default;

void MQSPScrapNoteScrapItem::Read(MQIStream& stream)
{
    // Read apart first: a damaged record changes nothing.
    MQNameObject base;
    base.Read(stream);
    MQScriptNote note;
    stream.ReadObject(note);
    std::int32_t offset = mParagraphOffset;
    stream >> offset;
    MQRange range = mParagraphRange;
    stream >> range.start;
    stream >> range.end;
    // The qualified call assigns the base part alone, here the name just read; the members of this
    // class follow one by one. All reads are done by this point.
    MQNameObject::operator=(base);
    mNote = note;
    mParagraphOffset = offset;
    mParagraphRange = range;
}

void MQSPScrapNoteScrapItem::Write(MQOStream& stream) const
{
    MQNameObject::Write(stream);
    stream.WriteObject(mNote);
    stream << mParagraphOffset;
    // The range goes out as two plain integers, start before end, as Read expects them.
    stream << mParagraphRange.start;
    stream << mParagraphRange.end;
}
