// The script's own saved data: cast order, target length and the character
// navigator's columns and sort.
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

namespace {

// ReadOwnData accepts this number alone, so a new layout needs a new number and a branch there
// that still reads the old one.
constexpr std::int32_t kOwnDataVersion = 1;
// A column is at least two empty texts and a width.
constexpr std::int32_t kMinimumColumnBytes = 12;

// The stream reads a value that is not there as nothing: here a record
// cut short is a damaged one.
template <class T> T ReadWhole(MQIStream& stream, std::int32_t size)
{
    // The size is what the value takes in the stream, which need not be sizeof(T): the bool below
    // is checked as 2 bytes.
    if (stream.GetRecordRemaining() < size)
        MQIStream::ThrowCorruptedFile();
    T value{};
    stream >> value;
    return value;
}

std::int32_t ReadInt(MQIStream& stream)
{
    return ReadWhole<std::int32_t>(stream, 4);
}

std::string ReadText(MQIStream& stream)
{
    // Four bytes are what even an empty text takes. The characters after them are left to
    // ReadString.
    if (stream.GetRecordRemaining() < 4)
        MQIStream::ThrowCorruptedFile();
    std::string text;
    stream.ReadString(text);
    return text;
}

} // namespace

void MQScript::WriteOwnData(MQOStream& stream) const
{
    // ReadOwnData takes the fields in this same order, with nothing in the stream to name them.
    stream << kOwnDataVersion;
    stream << mCastListSortOrder;
    stream.WriteStringVector(mCustomCastOrder);
    stream << mTargetScriptLength;
    stream.WriteString(mCharacterSortColumn);
    stream << mCharacterSortAscending;
    stream << static_cast<std::int32_t>(mCharacterColumns.size());
    for (const MQCharacterColumn& column : mCharacterColumns) {
        stream.WriteString(column.name);
        stream << column.width;
        stream.WriteString(column.columnType);
    }
}

void MQScript::ReadOwnData(MQIStream& stream)
{
    if (ReadInt(stream) != kOwnDataVersion)
        MQIStream::ThrowCorruptedFile();
    // Every field goes into a local first, so a record that fails part way leaves the script's
    // settings as they were.
    const std::int32_t sortOrder = ReadInt(stream);
    if (stream.GetRecordRemaining() < 4)
        MQIStream::ThrowCorruptedFile();
    std::vector<std::string> castOrder;
    stream.ReadStringVector(castOrder);
    const std::int32_t target = ReadInt(stream);
    std::string sortColumn = ReadText(stream);
    const bool ascending = ReadWhole<bool>(stream, 2);
    const std::int32_t count = ReadInt(stream);
    // A negative count would turn into a huge size in the cast below.
    if (count < 0)
        MQIStream::ThrowCorruptedFile();
    // Checked before the vector is allocated: 1000 columns would need at least 12000 bytes.
    stream.CheckCount(count, kMinimumColumnBytes);
    std::vector<MQCharacterColumn> columns(static_cast<std::size_t>(count));
    for (MQCharacterColumn& column : columns) {
        column.name = ReadText(stream);
        column.width = ReadInt(stream);
        column.columnType = ReadText(stream);
    }
    // A sort order out of range falls back to 0 and does not reject the record.
    mCastListSortOrder = sortOrder >= 0 && sortOrder <= kCustomCastOrder ? sortOrder : 0;
    mCustomCastOrder = std::move(castOrder);
    // Zero or less leaves the script's present target length in place.
    if (target > 0)
        mTargetScriptLength = target;
    mCharacterSortColumn = std::move(sortColumn);
    mCharacterSortAscending = ascending;
    mCharacterColumns = std::move(columns);
}
