// Text encoding of the text output stream.
#include "Common/Foundation/MQOTextStream.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>
#include <limits>
#include <string>

// Turns values into uncounted text: numbers become decimal digits and strings go out as their bare
// bytes. The string writers share WriteText, which calls the virtual WriteBytes, so the output
// encoding is applied in that one place before the base stream takes the bytes.
MQOTextStream::MQOTextStream(MQMemObject& block) : MQOStream(block)
{
    MQOTextStream::Rewind();
}

MQOTextStream::MQOTextStream(MQFileStream& file) : MQOStream(file)
{
    MQOTextStream::Rewind();
}

MQOTextStream::~MQOTextStream() = default;

MQOStream& MQOTextStream::operator<<(char value)
{
    WriteBytes(&value, 1);
    return *this;
}

MQOStream& MQOTextStream::operator<<(short value)
{
    // The cast picks the int overload; passing the short itself would call this operator again
    // without end.
    return *this << int(value);
}

MQOStream& MQOTextStream::operator<<(int value)
{
    WriteString(std::to_string(value));
    return *this;
}

namespace {

void WriteText(MQOStream& stream, const std::string& text)
{
    // Guards the narrowing below, where a larger size would not fit the 32-bit count.
    if (text.size() > std::size_t(std::numeric_limits<int32_t>::max()))
        throw MQException("Text too long for a stream");
    stream.WriteBytes(text.data(), int32_t(text.size()));
}

} // namespace

void MQOTextStream::WriteString(const std::string& value)
{
    WriteText(*this, value);
}

void MQOTextStream::WriteMQString(const MQString& value)
{
    WriteText(*this, value.str());
}

void MQOTextStream::WriteLine(const MQString& text, bool addLineFeed)
{
    WriteMQString(text);
    *this << '\r';
    if (addLineFeed)
        *this << '\n';
}

void MQOTextStream::WriteBytes(const void* source, int32_t count)
{
    const std::string_view bytes(static_cast<const char*>(source), count > 0 ? std::size_t(count) : 0);
    // ASCII is the same in both.
    const bool ascii =
        std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Only Mac Roman bytes from 0x80 up need converting: 0x8E, an e acute, becomes the two bytes
    // C3 A9. Text can grow this way, so its size is tested again after the conversion.
    if (mEncoding == Encoding::kMacRoman || ascii) {
        MQOStream::WriteBytes(source, count);
        return;
    }
    const std::string utf8 = MQMacRoman::ToUtf8(bytes);
    if (utf8.size() > std::size_t(std::numeric_limits<int32_t>::max()))
        throw MQException("Text too long for a stream");
    MQOStream::WriteBytes(utf8.data(), int32_t(utf8.size()));
}
