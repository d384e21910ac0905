// The word breaker and its shared table.
#include "TelaText/Common/MQWordBreaker.h"

#include "TelaText/Common/MQTextInterface.h"

#include <array>

namespace {

// Built once: breakers run on any thread and ask before one is made.
const std::array<unsigned char, 256>& Table()
{
    static const std::array<unsigned char, 256> table = [] {
        static constexpr unsigned char kBreaks[] = {' ', '\n', '\t', '/', '`', '~', '@', '#', '^', '&', '*', '(',
                                                    ')', '=', '+', '"', '{', '}', '[', ']', '|', 201, 210, 211};
        std::array<unsigned char, 256> t{};
        for (unsigned char c : kBreaks)
            t[c] = 1;
        return t;
    }();
    return table;
}

} // namespace

MQWordBreaker::MQWordBreaker() = default;

MQWordBreaker::MQWordBreaker(const MQTextInterface* text) : mText(text) {}

bool MQWordBreaker::IsBreakCharacter(unsigned char c)
{
    return Table()[c] == 1;
}

unsigned char MQWordBreaker::CharAt(std::int32_t offset, std::int32_t length) const
{
    // Past the end reads as a space, a break character, so NextWord can look one or two places
    // ahead without a check of its own.
    if (offset >= length)
        return ' ';
    return static_cast<unsigned char>(mText->GetCharAt(offset));
}

MQWordBreaker::Word MQWordBreaker::NextWord(std::int32_t offset) const
{
    Word result;
    if (!mText)
        return result;
    const std::int32_t n = mText->GetTextLength();
    std::int32_t p = offset < 0 ? 0 : offset;
    while (p < n && IsBreakCharacter(CharAt(p, n)))
        ++p;
    result.start = p;
    result.found = true;
    if (p >= n) {
        result.found = false;
        return result;
    }
    // Not a break character, so not a bracket either: the pair test is needed from the second
    // character on.
    std::string word(1, static_cast<char>(CharAt(p, n)));
    ++p;
    // A carriage return is no break character: it joins the word and then ends it. "ab\rcd" gives
    // "ab\r" with end 3.
    while (p < n && word.back() != '\r' && word.size() < kMaxWordLength) {
        unsigned char c = CharAt(p, n);
        // The pair is stepped over and the character behind it taken in the same pass: "a[]b"
        // gives "ab" with end 4. In "a[]" that character is the space past the end, which stops
        // the scan.
        if (c == '[' && CharAt(p + 1, n) == ']') {
            p += 2;
            c = CharAt(p, n);
        }
        if (IsBreakCharacter(c))
            break;
        word.push_back(static_cast<char>(c));
        ++p;
    }
    result.word = MQString(word.c_str());
    result.end = p;
    return result;
}
