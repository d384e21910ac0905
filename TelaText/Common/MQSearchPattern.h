// The byte search that find and replace and the text searcher share: a
// pattern prepared as the comparison sees characters (typographic quotes
// as straight ones, then upper case when case is ignored) with its skip
// table, matched forward with the skips or backward directly, over any
// reader of single characters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class MQString;

class MQSearchPattern {
public:
    // Reads the character at an offset of the searched text.
    using CharAt = std::function<unsigned char(std::int32_t offset)>;

    MQSearchPattern() = default;
    MQSearchPattern(const MQString& pattern, bool matchCase);

    // A character as the comparison sees it.
    static unsigned char Fold(unsigned char c, bool matchCase);

    // The start of the first match that starts at or after from and ends at
    // or before end; from itself for an empty pattern; -1 when none.
    std::int32_t Forward(const CharAt& read, std::int32_t from, std::int32_t end) const;
    // The start of the last match that ends at or before before; before
    // itself for an empty pattern; -1 when none.
    std::int32_t Backward(const CharAt& read, std::int32_t before) const;

    std::int32_t Length() const { return static_cast<std::int32_t>(mPattern.size()); }
    // The shift for a folded character: how far its last place in the
    // pattern lies from the pattern's end, the whole length when it has
    // none (both capped at 255).
    std::uint8_t Skip(unsigned char c) const { return mSkip[c]; }

private:
    unsigned char At(std::int32_t i) const { return static_cast<unsigned char>(mPattern[static_cast<std::size_t>(i)]); }

    std::string mPattern; // folded
    std::array<std::uint8_t, 256> mSkip{};
    bool mMatchCase = true;
};
