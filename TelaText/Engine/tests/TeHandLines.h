// Line records laid by hand, as line building would leave them, so that
// line-based behaviour can be tested with a known layout.
#pragma once

#include "TeTestPlatform.h"

#include "TelaText/Engine/TeFormatRuns.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeStyleRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// Engine fixture whose records get hand-laid lines: every line is one
// segment 12 units high, each character 6 wide (the test font's advance).
class TeHandLinesFixture : public TeEngineFixture {
protected:
    void TearDown() override;

    // A record holding the text in blocks of the given lengths (one block
    // for the whole text when none are given).
    TeMemRef Record(const std::string& text, const std::vector<std::int32_t>& blockLengths = {});
    // Lays the lines of every block from their start offsets (text
    // offsets, the first of each block included) and sets the counts that
    // line building keeps, with line counting (attribute 0x20) on.
    void Lay(TeMemRef record, const std::vector<std::int32_t>& lineStarts);
    // The layout as text: one "offset:flags" per record, blocks split by "|".
    static std::string Dump(TeMemRef record);

    // Sets style fields over start..end: set fills the style and its mask.
    template <class Set>
    static void Style(TeMemRef record, std::int32_t start, std::int32_t end, Set set)
    {
        TeStyleRecord style;
        TeStyleRecord mask;
        TeFillStyle(style, 0);
        TeFillStyle(mask, 0);
        set(style, mask);
        const TeSelectPair range{start, end};
        TeSetStyleRecord(record, &range, style, mask, 0);
    }
    // Hidden text (attribute 10); a two-byte style (char_size 1).
    static void Hide(TeMemRef record, std::int32_t start, std::int32_t end)
    {
        Style(record, start, end, [](TeStyleRecord& s, TeStyleRecord& m) {
            s.attributes[kTeAttrHidden] = 1;
            m.attributes[kTeAttrHidden] = -1;
        });
    }

    static void Wide(TeMemRef record, std::int32_t start, std::int32_t end)
    {
        Style(record, start, end, [](TeStyleRecord& s, TeStyleRecord& m) {
            s.char_size = 1;
            m.char_size = -1;
        });
    }

    static void SetCaret(TeMemRef record, std::int32_t offset);
    static void SetRange(TeMemRef record, std::int32_t anchor, std::int32_t moving);

    std::vector<TeMemRef> mRecords;
};
