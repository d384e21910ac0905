// A platform for engine tests: the null platform with a heap that can be
// told to refuse, and counts of devices and page drawing.
#pragma once

#include "TelaText/Engine/Base/TeClock.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class TeTestPlatform : public TeNullPlatform {
public:
    void* AllocateCell(std::size_t bytes, bool zero) override;
    void* ResizeCell(void* data, std::size_t bytes) override;
    void OpenDevice(TeGlobals& globals, std::uint32_t port, TeDevice& device) override;
    void CloseDevice(TeGlobals& globals, TeDevice& device) override;
    void DrawPage(TeMemRef record, const TeRect& page, const TeScale* scale, const TePoint* offset) override;
    bool DrawPageArea(TeMemRef record, const TeRect& area, std::int16_t drawMode) override;
    // Scratch canvases that write their calls down.
    std::unique_ptr<TeCanvas> NewBitmapCanvas(std::int32_t width, std::int32_t height) override;
    std::int16_t SystemTextDirection() const override { return direction; }

    // Allocations (and, separately, resizes) after this many more succeed
    // are refused; -1 never refuses.
    int allocationsLeft = -1;
    int resizesLeft = -1;
    int allocations = 0;
    // The system text direction the engine is told (-1 right to left).
    std::int16_t direction = 1;
    std::vector<std::uint32_t> openedPorts;
    std::vector<std::uint32_t> closedPorts;
    std::vector<TeRect> pagesDrawn;
    std::vector<TeRect> areasDrawn;
};

// The engine's clock for as long as it lives: time moves only when a test
// moves it.
class TeManualClock : public TeClock {
public:
    TeManualClock() : mPrevious(TeClock::Install(this)) {}
    ~TeManualClock() override { TeClock::Install(mPrevious); }
    TeManualClock(const TeManualClock&) = delete;
    TeManualClock& operator=(const TeManualClock&) = delete;
    std::int64_t Milliseconds() const override { return now; }
    std::int64_t now = 1000;

private:
    const TeClock* mPrevious;
};

// Memory globals over the test platform, with a debug procedure that
// records instead of aborting.
class TeMemoryFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void RecordDebug(std::int32_t code, std::int32_t detail);
    static std::vector<std::int32_t> sDebugCodes;

    TeTestPlatform mPlatform;
    TeMemGlobals mMemory{};
};

// Memory and engine globals over the test platform.
class TeEngineFixture : public TeMemoryFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    TeMemRef NewRecord(std::uint32_t port = 0xFFFFFFFFu, std::uint32_t attributes = 0);
    // A record holding the text (Mac Roman bytes), with a page area of one
    // rectangle.
    TeMemRef NewTextRecord(const std::string& text, const TeRect& page = TeRect{0, 0, 1000, 300});
    // A text record as above, disposed of when the test ends.
    TeMemRef Record(const std::string& text, const TeRect& page = TeRect{0, 0, 1000, 300});
    void Insert(TeMemRef record, const std::string& text, std::int32_t offset = -1);
    // Text block index of a record.
    static TeTextBlock& Block(TeMemRef record, std::int32_t index = 0);
    // The line records of a block up to and with its terminator.
    static std::vector<TeLineRecord> LinesOf(TeMemRef record, std::int32_t index = 0);
    // Line starts (records with the first-segment flag) of a block.
    static std::vector<TeLineRecord> LineStarts(TeMemRef record, std::int32_t index = 0);
    // Puts bytes into the first block at a block offset as an insertion
    // would, without touching the position cache or the lines: the text,
    // the block's end, the text size and the runs after at move.
    static void PutBytes(TeMemRef record, std::int32_t at, const std::string& bytes);
    // The text of a record read back block by block.
    std::string TextOf(TeMemRef record);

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
    // One style attribute over start..end, the others left alone.
    static void SetAttribute(TeMemRef record, std::int32_t start, std::int32_t end, int attribute,
                             std::int16_t value)
    {
        Style(record, start, end, [&](TeStyleRecord& s, TeStyleRecord& m) {
            s.attributes[attribute] = value;
            m.attributes[attribute] = -1;
        });
    }
    // Sets paragraph fields over a range (nullptr: the selection's
    // paragraphs): set fills the format and its mask.
    template <class Set>
    static void Paragraphs(TeMemRef record, const TeSelectPair* range, Set set)
    {
        TeParInfo par;
        TeParInfo mask;
        TeClearParInfo(par, 0);
        TeClearParInfo(mask, 0);
        set(par, mask);
        TeSetParInfo(record, range, par, mask, 0);
    }
    // The paragraphs over start..end kept together on a page.
    static void KeepTogether(TeMemRef record, std::int32_t start, std::int32_t end)
    {
        const TeSelectPair range{start, end};
        Paragraphs(record, &range, [](TeParInfo& p, TeParInfo& m) {
            p.par_flags = 0x0001;
            m.par_flags = 0xFFFF;
        });
    }
    // Hidden text; a two-byte style (char_size 1).
    static void Hide(TeMemRef record, std::int32_t start, std::int32_t end)
    {
        SetAttribute(record, start, end, kTeAttrHidden, 1);
    }
    static void Wide(TeMemRef record, std::int32_t start, std::int32_t end)
    {
        Style(record, start, end, [](TeStyleRecord& s, TeStyleRecord& m) {
            s.char_size = 1;
            m.char_size = -1;
        });
    }

    TeGlobals mGlobals{};
    // Records disposed of when the test ends.
    std::vector<TeMemRef> mRecords;
};
