// Construction, case, comparison, search and editing of MQString.
#include "Common/Foundation/MQString.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringResourceMgr.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Foundation/MQXMLStringMgr.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

// Implements a byte string over one std::string. Constructors turn numbers, Pascal strings and
// resource entries into bytes, while the methods that take a start and an end share ClipRange, so
// positions outside the text are clipped, not rejected. Comparison without case and the word tests
// ask MQMacRoman about single bytes. Parsing, trimming and Pascal copying are left to the free
// string helpers.
template <class T>
std::string NumberText(T value, bool hex)
{
    // Hexadecimal shows the two's-complement bits, as "%X" does.
    char buffer[32];
    // The cast to the unsigned type of the same width comes first, so a negative value is not
    // sign-extended on its way to 64 bits: a 32-bit -1 gives FFFFFFFF, not sixteen Fs.
    if (hex)
        std::snprintf(buffer, sizeof buffer, "%llX",
                      static_cast<unsigned long long>(static_cast<std::make_unsigned_t<T>>(value)));
    else if constexpr (std::is_signed_v<T>)
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
    return buffer;
}

unsigned char Upper(char c)
{
    return MQMacRoman::ToUpper(static_cast<unsigned char>(c));
}

} // namespace

MQString::MQString(const MQNamedId& id) : mString(MQStringResourceMgr::LookUp(id))
{
    // Without a NUL, find answers npos, and erasing from there would throw; min turns it into the
    // size, so nothing is erased.
    mString.erase(std::min(mString.find('\0'), mString.size()));
}

MQString::MQString(const MQStringTableKey& key) : mString(MQXMLStringMgr::GetInstance()->GetString(key.key)) {}

MQString::MQString(const char* text) : mString(text ? text : "") {}

// Takes exactly length bytes, NULs included; a null pointer gives an empty string whatever the
// length.
MQString::MQString(const char* bytes, std::size_t length) : mString(bytes ? std::string(bytes, length) : std::string()) {}

MQString::MQString(char c, std::size_t count) : mString(count, c) {}

MQString::MQString(int value, bool hex) : mString(NumberText(value, hex)) {}
MQString::MQString(unsigned value, bool hex) : mString(NumberText(value, hex)) {}
MQString::MQString(long value, bool hex) : mString(NumberText(value, hex)) {}
MQString::MQString(unsigned long value, bool hex) : mString(NumberText(value, hex)) {}
MQString::MQString(long long value, bool hex) : mString(NumberText(value, hex)) {}
MQString::MQString(unsigned long long value, bool hex) : mString(NumberText(value, hex)) {}

MQString::MQString(const unsigned char* pascal)
{
    // The bytes after the length byte are copied as they are, so NULs among them stay in the
    // string.
    if (pascal)
        mString.assign(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
}

char& MQString::operator[](std::size_t index)
{
    // The index may equal the length, where std::string keeps its closing NUL; that byte may be
    // read but must not be changed to another value.
    MQ_ASSERT(index <= mString.length());
    return mString[index];
}

const char& MQString::operator[](std::size_t index) const
{
    MQ_ASSERT(index <= mString.length());
    return mString[index];
}

MQString& MQString::Append(const MQString& text)
{
    mString += text.mString;
    return *this;
}

MQString& MQString::operator+=(char c)
{
    mString.push_back(c);
    return *this;
}

int MQString::ToInt() const
{
    return StringToInt(mString);
}

MQPascalString MQString::ToPascal() const
{
    MQPascalString result{};
    CopyToPascal(mString, result);
    return result;
}

MQString& MQString::Format(const char* format, ...)
{
    // The text is built apart from mString, so an argument may point into this very string.
    char buffer[1000];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf answers the length the whole text would have had: for 1500 bytes it returns 1500,
    // and min brings that back to what the buffer holds.
    if (written > 0)
        mString.assign(buffer, std::min<std::size_t>(static_cast<std::size_t>(written), sizeof buffer - 1));
    return *this;
}

std::pair<std::size_t, std::size_t> MQString::ClipRange(int start, int end) const
{
    const std::size_t length = mString.length();
    const std::size_t first = start < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(start), length);
    const std::size_t last = end < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(end), length);
    // A reversed range becomes empty, so callers can subtract without wrapping: in a 5-byte text
    // (4, 2) gives [4, 4) and (2, 99) gives [2, 5).
    return {first, std::max(first, last)};
}

void MQString::MakeUpper(int start, int end)
{
    const auto [first, last] = ClipRange(start, end);
    ToUpperRange(mString.begin() + first, mString.begin() + last);
}

void MQString::MakeLower(int start, int end)
{
    const auto [first, last] = ClipRange(start, end);
    ToLowerRange(mString.begin() + first, mString.begin() + last);
}

bool MQString::EqualsNoCase(const MQString& text) const
{
    return mString.length() == text.mString.length() && CompareNoCase(text) == 0;
}

int MQString::CompareNoCase(const MQString& text) const
{
    const std::size_t common = std::min(mString.length(), text.mString.length());
    for (std::size_t i = 0; i < common; ++i) {
        // Folding to upper case settles the order against bytes between the two cases: '_' (0x5F)
        // comes after 'a', which counts as 0x41. CompareIgnoringCase folds to lower case and
        // orders these two the other way round.
        const int a = Upper(mString[i]);
        const int b = Upper(text.mString[i]);
        if (a != b)
            return a - b;
    }
    if (mString.length() == text.mString.length())
        return 0;
    return mString.length() < text.mString.length() ? -1 : 1;
}

int MQString::Find(const MQString& text, int from) const
{
    const std::size_t start = from < 0 ? 0 : static_cast<std::size_t>(from);
    if (start > mString.length())
        return -1;
    const std::size_t found = mString.find(text.mString, start);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int MQString::ReverseFind(const MQString& text) const
{
    const std::size_t found = mString.rfind(text.mString);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

MQString MQString::Mid(int start, int end) const
{
    const auto [first, last] = ClipRange(start, end);
    const char* begin = mString.data() + first;
    // Only the range itself is searched: of the bytes "ab", NUL, "cd", Mid(0) gives "ab" and
    // Mid(3) gives "cd".
    const void* nul = std::memchr(begin, '\0', last - first);
    const std::size_t count = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : last - first;
    return MQString(begin, count);
}

void MQString::Erase(int start, int end)
{
    const auto [first, last] = ClipRange(start, end);
    mString.erase(first, last - first);
}

void MQString::Replace(int start, int end, const MQString& text)
{
    // An empty range makes this an insertion: (2, 2) inserts before byte 2, and a start past the
    // end appends.
    const auto [first, last] = ClipRange(start, end);
    mString.replace(first, last - first, text.mString);
}

void MQString::StraightenQuotes()
{
    StraightenQuotesRange(mString.begin(), mString.end());
}

void MQString::TrimLeadingWhitespace()
{
    TrimLeft(mString, kWhitespaceChars);
}

void MQString::TrimTrailingWhitespace()
{
    TrimRight(mString, kWhitespaceChars);
}

std::pair<int, int> MQString::GetWordRange(int position, bool dotsInWords) const
{
    const int length = static_cast<int>(mString.length());
    auto byteAt = [this](int i) { return static_cast<unsigned char>(mString[static_cast<std::size_t>(i)]); };
    auto isWordByte = [&](int i) {
        const unsigned char c = byteAt(i);
        if (c == '.' && dotsInWords)
            return true;
        return !MQMacRoman::IsSpace(c) && !MQMacRoman::IsPunct(c);
    };
    auto isWordStart = [&](int i) {
        const unsigned char c = byteAt(i);
        return MQMacRoman::IsAlnum(c) || (c == '.' && dotsInWords);
    };

    // In an empty text this gives 0, and the loops below then end before reading a byte.
    int i = std::clamp(position - 1, 0, std::max(length - 1, 0));
    // Stops on the separator before the word or on byte 0. In "say hello" with position 6, i goes
    // from 5 back to the blank at 3, and the result is {4, 9}.
    while (i > 0 && isWordByte(i))
        --i;
    int start = i;
    // Beginning a word takes more than continuing one, so bytes that are neither alphanumeric nor
    // separators are stepped over here but accepted by the next loop. From a separator this moves
    // on to the following word; if none follows, start and end both become the length.
    while (start < length && !isWordStart(start))
        ++start;
    int end = start;
    while (end < length && isWordByte(end))
        ++end;
    return {start, end};
}

MQString operator+(const MQString& a, const MQString& b)
{
    MQString result(a);
    result.Append(b);
    return result;
}
