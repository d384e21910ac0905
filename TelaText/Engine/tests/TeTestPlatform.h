// A platform for engine tests: the null platform with a heap that can be
// told to refuse, and counts of devices and page drawing.
#pragma once

#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TeNullPlatform.h"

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
    void Insert(TeMemRef record, const std::string& text, std::int32_t offset = -1);
    // The text of a record read back block by block.
    std::string TextOf(TeMemRef record);

    TeGlobals mGlobals{};
};
