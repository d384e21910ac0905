// The core's narrow text: Mac Roman bytes with the helpers every subsystem
// uses. Lengths and indices are byte counts; an end index of -1 means the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class MQString {
public:
    MQString() = default;
    MQString(const char* text);
    MQString(const char* bytes, std::size_t length);
    MQString(char c, std::size_t count);
    MQString(const std::string& text) : mString(text) {}
    MQString(std::string&& text) : mString(std::move(text)) {}
    MQString(std::string_view text) : mString(text) {}

    const char* c_str() const { return mString.c_str(); }
    std::size_t length() const { return mString.length(); }
    bool empty() const { return mString.empty(); }

    const std::string& str() const { return mString; }
    std::string& str() { return mString; }
    operator const std::string&() const { return mString; }

    MQString& Append(const MQString& text);
    void Reserve(std::size_t count) { mString.reserve(count); }

    MQString& operator+=(const MQString& text) { return Append(text); }
    MQString& operator+=(char c);

    friend MQString operator+(const MQString& a, const MQString& b);
    friend bool operator==(const MQString& a, const MQString& b) { return a.mString == b.mString; }
    friend auto operator<=>(const MQString& a, const MQString& b) { return a.mString <=> b.mString; }

private:
    std::string mString;
};

template <>
struct std::hash<MQString> {
    std::size_t operator()(const MQString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
