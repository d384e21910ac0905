// A four-character code: the text that names a Mac file or clipboard type
// together with its packed 32-bit value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class MQFourCharCode {
public:
    // From a number alone: the text stays empty.
    explicit MQFourCharCode(std::uint32_t code = 0) : mCode(code) {}

    // The first four bytes; a shorter text packs as if padded with blanks.
    static MQFourCharCode FromText(std::string_view text);

    std::uint32_t GetCode() const;
    // The text, or the code in decimal when there is none.
    std::string GetText() const;

    friend bool operator==(const MQFourCharCode& a, const MQFourCharCode& b)
    {
        return a.mText == b.mText && a.mCode == b.mCode;
    }
    // Ordered by code alone, so texts that pack alike are equivalent.
    friend bool operator<(const MQFourCharCode& a, const MQFourCharCode& b) { return a.mCode < b.mCode; }

private:
    std::string mText;
    std::uint32_t mCode = 0;
};
