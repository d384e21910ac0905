// Line records laid by hand, as line building would leave them, so that
// line-based behaviour can be tested with a known layout.
#pragma once

#include "TeTestPlatform.h"

#include <cstdint>
#include <string>
#include <vector>

// Engine fixture whose records get hand-laid lines: every line is one
// segment 12 units high, each character 6 wide (the test font's advance).
class TeHandLinesFixture : public TeEngineFixture {
protected:
    // A record holding the text in blocks of the given lengths (one block
    // for the whole text when none are given).
    TeMemRef Record(const std::string& text, const std::vector<std::int32_t>& blockLengths = {});
    // Lays the lines of every block from their start offsets (text
    // offsets, the first of each block included) and sets the counts that
    // line building keeps, with line counting (attribute 0x20) on.
    void Lay(TeMemRef record, const std::vector<std::int32_t>& lineStarts);
    // The layout as text: one "offset:flags" per record, blocks split by "|".
    static std::string Dump(TeMemRef record);

    static void SetCaret(TeMemRef record, std::int32_t offset);
    static void SetRange(TeMemRef record, std::int32_t anchor, std::int32_t moving);
};
