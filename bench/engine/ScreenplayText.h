// A screenplay-shaped text for measuring and exercising the text engine:
// scene headings, action, character cues, parentheticals, dialogue and
// transitions in the proportions of a dialogue-heavy feature script, as Mac
// Roman bytes. The same page count and seed give the same bytes everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ScreenplayElement : std::uint8_t {
    kSceneHeading,
    kAction,
    kCharacter,
    kParenthetical,
    kDialogue,
    kTransition,
};
constexpr int kScreenplayElementCount = 6;

struct ScreenplayParagraph {
    std::int32_t start;  // offset of its first byte
    std::int32_t length; // bytes, the closing CR included
    ScreenplayElement element;
};

// The script element a paragraph of that kind carries ("Scene Heading", ...).
const char* ScreenplayElementName(ScreenplayElement element);

// Each element's line width in columns of the 12-point screenplay font (7.2
// points a character) on a 6-inch text area (60 columns), after the
// element's indents.
int ScreenplayColumns(ScreenplayElement element);

struct ScreenplayText {
    std::string bytes; // every paragraph ends with CR (0x0D)
    std::vector<ScreenplayParagraph> paragraphs;
    // Offset of the paragraph holding the first line of each page, as the
    // text runs on through pages of 54 lines wrapped at ScreenplayColumns.
    std::vector<std::int32_t> pageStarts;

    // An offset inside a word of the action or dialogue paragraph nearest
    // the middle of the page (0-based, clamped to the last page): where an
    // edit "in the middle of page n" lands.
    std::int32_t MiddleOfPage(std::size_t page) const;
    // The end (before its CR) of the first Character cue starting at or
    // after the offset; the offset itself when none does.
    std::int32_t CueEndAfter(std::int32_t offset) const;
};

// The text of that many pages (at least 1). 120 pages come to about 205 KB
// in about 5,350 paragraphs, four in ten of them action.
ScreenplayText MakeScreenplayText(int pages, std::uint64_t seed = 0x5C12EE11ull);
