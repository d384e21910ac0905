// The core's narrow text: Mac Roman bytes with the helpers every subsystem
// uses. Lengths and indices are byte counts; an end index of -1 means the end.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// A length byte followed by up to 255 bytes.
using MQPascalString = std::array<unsigned char, 256>;

class MQNamedId;

// Names a text of the XML string tables, so that it cannot be mistaken for
// the text itself.
struct MQStringTableKey {
    std::string key;
};

class MQString {
public:
    MQString() = default;
    MQString(const char* text);
    MQString(const char* bytes, std::size_t length);
    MQString(char c, std::size_t count);
    // A lone character would read as its number; say MQString(c, 1).
    explicit MQString(char c) = delete;
    MQString(unsigned char c, std::size_t count) : MQString(static_cast<char>(c), count) {}
    MQString(const std::string& text) : mString(text) {}
    MQString(std::string&& text) : mString(std::move(text)) {}
    MQString(std::string_view text) : mString(text) {}
    // The entry of a string list, cut at its first NUL byte; "" when missing.
    explicit MQString(const MQNamedId& id);
    // The first value the string tables hold under the key; "" when none has it.
    explicit MQString(const MQStringTableKey& key);

    // Decimal, or upper-case hexadecimal without a prefix.
    explicit MQString(int value, bool hex = false);
    explicit MQString(unsigned value, bool hex = false);
    explicit MQString(long value, bool hex = false);
    explicit MQString(unsigned long value, bool hex = false);
    explicit MQString(long long value, bool hex = false);
    explicit MQString(unsigned long long value, bool hex = false);
    // From a Pascal string: the length byte's count of bytes after it.
    explicit MQString(const unsigned char* pascal);

    const char* c_str() const { return mString.c_str(); }
    std::size_t length() const { return mString.length(); }
    bool empty() const { return mString.empty(); }

    const std::string& str() const { return mString; }
    std::string& str() { return mString; }
    operator const std::string&() const { return mString; }

    char& operator[](std::size_t index);
    const char& operator[](std::size_t index) const;

    MQString& Append(const MQString& text);
    void Reserve(std::size_t count) { mString.reserve(count); }

    MQString& operator+=(const MQString& text) { return Append(text); }
    MQString& operator+=(char c);

    // -1 when the text does not start (after blanks) with a number.
    int ToInt() const;
    MQPascalString ToPascal() const;

    // printf into a 1000-byte buffer (at most 999 bytes kept); an empty or
    // failed result leaves the string as it was.
    MQString& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void MakeUpper(int start = 0, int end = -1);
    void MakeLower(int start = 0, int end = -1);

    bool EqualsNoCase(const MQString& text) const;
    // Negative, 0 or positive; on a tie over the shorter length the shorter is less.
    int CompareNoCase(const MQString& text) const;

    // -1 when absent or when from is past the end; an empty text is found at from.
    int Find(const MQString& text, int from = 0) const;
    // The length for an empty text.
    int ReverseFind(const MQString& text) const;

    // The range's bytes, cut at the first NUL byte.
    MQString Mid(int start, int end = -1) const;
    void Erase(int start, int end = -1);
    void Replace(int start, int end, const MQString& text);

    void StraightenQuotes();
    void TrimLeadingWhitespace();
    void TrimTrailingWhitespace();

    // Start and end of the word around the byte before position.
    std::pair<int, int> GetWordRange(int position, bool dotsInWords) const;

    friend MQString operator+(const MQString& a, const MQString& b);
    friend bool operator==(const MQString& a, const MQString& b) { return a.mString == b.mString; }
    // Without a temporary string: receivers compare names with constants.
    friend bool operator==(const MQString& a, const char* b) { return b != nullptr && a.mString == b; }
    friend auto operator<=>(const MQString& a, const MQString& b) { return a.mString <=> b.mString; }

private:
    // The range clipped to the text, as [first, last).
    std::pair<std::size_t, std::size_t> ClipRange(int start, int end) const;

    std::string mString;
};

template <>
struct std::hash<MQString> {
    std::size_t operator()(const MQString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
