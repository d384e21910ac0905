// Splits a text into words through its interface, with one program-wide
// table of word-break characters. Full stops, commas, hyphens, apostrophes
// and the like stay inside words; a carriage return ends the word it
// follows; an empty bracket pair (an embedded object's mark) is dropped.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>

class MQTextInterface;

class MQWordBreaker {
public:
    struct Word {
        MQString word; // at most 255 characters
        std::int32_t start = 0;
        // Where the scan stopped: the break character that ended the word,
        // after a carriage return that ended it, or the text's end.
        std::int32_t end = 0;
        bool spare = false;
        bool found = false;
    };

    static constexpr std::size_t kMaxWordLength = 255;

    MQWordBreaker();
    // The text is not owned and must outlive the breaker.
    explicit MQWordBreaker(const MQTextInterface* text);

    // The next word at or after the offset; found is false (start at the
    // text's end) when only break characters follow.
    Word NextWord(std::int32_t offset) const;

    static bool IsBreakCharacter(unsigned char c);

private:
    unsigned char CharAt(std::int32_t offset, std::int32_t length) const;

    const MQTextInterface* mText = nullptr;
};
