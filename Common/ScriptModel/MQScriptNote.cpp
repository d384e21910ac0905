// ScriptNotes.
#include "Common/ScriptModel/MQScriptNote.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQDateTimeUtils.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <boost/date_time/posix_time/conversion.hpp>

namespace {

constexpr const char* kBaseName = "MQScriptNote";

} // namespace

MQScriptNote::MQScriptNote() : MQScriptNote(-1) {}

// Gives the note a text object of its own; the constructor without an id ends up here too. Copies
// hold the same pointer, so an edit made through one copy shows in the others.
MQScriptNote::MQScriptNote(std::int32_t id)
    : MQNameObject(kBaseName), mId(id), mText(std::make_shared<MQTelaText>(nullptr, nullptr))
{
}

MQScriptNote::~MQScriptNote() = default;

// Takes the fields in the order in which Write puts them, so a change to one of the two must be
// made in the other.
void MQScriptNote::Read(MQIStream& stream)
{
    // Read apart, so that a damaged record leaves the note as it was.
    MQNameObject base;
    base.Read(stream);
    MQTelaText text(nullptr, nullptr);
    stream.ReadObject(text);
    MQColor color = mColor;
    color.Read(stream);
    std::string type;
    stream.ReadString(type);
    std::string name;
    stream.ReadString(name);
    std::int32_t legacyTypeId = mLegacyTypeId;
    stream >> legacyTypeId;
    // Streamed as 32 bits but kept as 8: a stored 257 would come back as 1.
    std::int32_t flag = mLegacyFlag;
    stream >> flag;
    // The content goes into the existing text object instead of a new one, so other holders of the
    // pointer see the text that was read.
    mText->Assign(text);
    MQNameObject::operator=(base);
    mColor = color;
    mType = std::move(type);
    mName = std::move(name);
    mLegacyTypeId = legacyTypeId;
    mLegacyFlag = static_cast<std::uint8_t>(flag);
}

void MQScriptNote::Write(MQOStream& stream) const
{
    MQNameObject::Write(stream);
    stream.WriteObject(*mText);
    mColor.Write(stream);
    stream.WriteString(mType);
    stream.WriteString(mName);
    stream << mLegacyTypeId;
    stream << static_cast<std::int32_t>(mLegacyFlag);
}

MQScriptNote::Time MQScriptNote::Now()
{
    // from_time_t counts from the Unix epoch in UTC, so 3600 gives one hour after it; no local
    // offset enters here.
    return boost::posix_time::from_time_t(static_cast<std::time_t>(MQClock::CurrentSeconds()));
}

void MQScriptNote::Touch()
{
    mModified = Now();
}

void MQScriptNote::SetName(const std::string& name)
{
    Touch();
    mName = name;
}

void MQScriptNote::SetText(const std::string& text, const MQRangeSpec& range, bool keepFormat, int redraw)
{
    Touch();
    mText->InsertTextAt(MQString(text), range, keepFormat, redraw);
}

void MQScriptNote::AssignText(const MQTelaText& text)
{
    Touch();
    // Assigning the note's own text to itself is skipped, though the modification time has been
    // stamped by then.
    if (&text != mText.get())
        mText->Assign(text);
}

void MQScriptNote::SetColor(const MQColor& color)
{
    Touch();
    mColor = color;
}

void MQScriptNote::SetType(const std::string& type)
{
    Touch();
    mType = type;
}

void MQScriptNote::SetAuthor(const std::string& author)
{
    Touch();
    mAuthor = author;
}

std::string MQScriptNote::GetDateTimeText() const
{
    return FormatDateTime(mCreated, true);
}

std::string MQScriptNote::GetDateModifiedText() const
{
    return FormatDateTime(mModified, true);
}
