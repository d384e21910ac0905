// Lines, words and numbers of the text input stream.
#include "Common/Foundation/MQITextStream.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>

namespace {

constexpr int32_t kLineChunk = 100;

// The white space of the C locale: space, tab, LF, VT, FF and CR.
bool IsWhite(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b < 0x80 && MQMacRoman::IsSpace(b);
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

MQITextStream::MQITextStream(MQMemObject& block) : MQIStream(block)
{
    MQITextStream::Rewind();
}

MQITextStream::MQITextStream(MQFileStream& file) : MQIStream(file)
{
    MQITextStream::Rewind();
}

MQITextStream::~MQITextStream() = default;

MQIStream& MQITextStream::operator>>(char& value)
{
    char c = 0;
    if (ReadBytes(&c, 1) == 1)
        value = c;
    return *this;
}

void MQITextStream::SkipWhiteSpace()
{
    char c = 0;
    while (ReadBytes(&c, 1) == 1) {
        if (!IsWhite(c)) {
            Seek(GetPosition() - 1);
            return;
        }
    }
}

// A number token is an optional sign and digits; a word runs to white space.
// The byte that ends the token is left unread.
std::string MQITextStream::ReadToken(bool number)
{
    SkipWhiteSpace();
    std::string token;
    char c = 0;
    while (ReadBytes(&c, 1) == 1) {
        const bool belongs = number ? (IsDecimalDigit(c) || (token.empty() && (c == '+' || c == '-'))) : !IsWhite(c);
        if (!belongs) {
            Seek(GetPosition() - 1);
            break;
        }
        token.push_back(c);
    }
    return token;
}

MQIStream& MQITextStream::operator>>(int& value)
{
    if (!CanRead())
        return *this;
    value = MQString(ReadToken(true)).ToInt();
    return *this;
}

MQIStream& MQITextStream::operator>>(short& value)
{
    if (!CanRead())
        return *this;
    int number = -1;
    *this >> number;
    value = static_cast<short>(number);
    return *this;
}

void MQITextStream::ReadMQString(MQString& value)
{
    if (!CanRead())
        return;
    value += MQString(ReadToken(false));
}

std::string MQITextStream::ReadLine()
{
    int ignored = 0;
    return ReadLine(ignored);
}

std::string MQITextStream::ReadLine(int& emptyLines)
{
    const int32_t start = GetPosition();
    std::string line;
    char chunk[kLineChunk];
    while (!AtEnd()) {
        const int32_t n = ReadRaw(chunk, std::min(GetLength() - GetPosition(), kLineChunk));
        if (n <= 0)
            break;
        const char* end = std::find_if(chunk, chunk + n, [](char c) { return c == '\r' || c == '\n'; });
        line.append(chunk, std::size_t(end - chunk));
        if (end != chunk + n)
            break;
    }
    Seek(start + int32_t(line.size()));
    int lineFeeds = 0;
    char c = 0;
    while (!AtEnd() && ReadRaw(&c, 1) == 1) {
        if (c != '\r' && c != '\n') {
            Seek(GetPosition() - 1);
            break;
        }
        if (c == '\n')
            ++lineFeeds;
    }
    if (lineFeeds > 0)
        emptyLines = lineFeeds - 1;
    return line;
}
