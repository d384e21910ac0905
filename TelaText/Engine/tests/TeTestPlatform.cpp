// The test platform and fixtures.
#include "TeTestPlatform.h"

#include "TeRecordingCanvas.h"

#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Setup/TeDefaultHooks.h"

#include <cstring>

std::vector<std::int32_t> TeMemoryFixture::sDebugCodes;

void* TeTestPlatform::AllocateCell(std::size_t bytes, bool zero)
{
    if (allocationsLeft == 0)
        return nullptr;
    if (allocationsLeft > 0)
        --allocationsLeft;
    ++allocations;
    return TeNullPlatform::AllocateCell(bytes, zero);
}

void* TeTestPlatform::ResizeCell(void* data, std::size_t bytes)
{
    if (resizesLeft == 0)
        return nullptr;
    if (resizesLeft > 0)
        --resizesLeft;
    return TeNullPlatform::ResizeCell(data, bytes);
}

void TeTestPlatform::OpenDevice(TeGlobals& globals, std::uint32_t port, TeDevice& device)
{
    openedPorts.push_back(port);
    TeNullPlatform::OpenDevice(globals, port, device);
}

void TeTestPlatform::CloseDevice(TeGlobals& globals, TeDevice& device)
{
    closedPorts.push_back(device.port);
    TeNullPlatform::CloseDevice(globals, device);
}

void TeTestPlatform::DrawPage(TeMemRef record, const TeRect& page, const TeScale* scale, const TePoint* offset)
{
    (void)record;
    (void)scale;
    (void)offset;
    pagesDrawn.push_back(page);
}

bool TeTestPlatform::DrawPageArea(TeMemRef record, const TeRect& area, std::int16_t drawMode)
{
    (void)record;
    (void)drawMode;
    areasDrawn.push_back(area);
    return true;
}

void TeMemoryFixture::SetUp()
{
    sDebugCodes.clear();
    ASSERT_EQ(TeInitMemory(mMemory, 0, &mPlatform), kTeOK);
    mMemory.debugProc = RecordDebug;
}

void TeMemoryFixture::TearDown()
{
    TeShutdownMemory(mMemory);
}

void TeMemoryFixture::RecordDebug(std::int32_t code, std::int32_t detail)
{
    (void)detail;
    sDebugCodes.push_back(code);
}

void TeEngineFixture::SetUp()
{
    TeMemoryFixture::SetUp();
    ASSERT_EQ(TeInitGlobals(mGlobals, mMemory), kTeOK);
}

void TeEngineFixture::TearDown()
{
    for (TeMemRef record : mRecords)
        TeDisposeRecord(record);
    mRecords.clear();
    TeShutdownGlobals(mGlobals);
    TeMemoryFixture::TearDown();
}

TeMemRef TeEngineFixture::NewRecord(std::uint32_t port, std::uint32_t attributes)
{
    const TeMemRef record = TeNewRecord(mGlobals, port, kTeNoBlock, kTeNoBlock, kTeNoBlock, attributes);
    EXPECT_NE(record, kTeNoBlock);
    return record;
}

std::unique_ptr<TeCanvas> TeTestPlatform::NewBitmapCanvas(std::int32_t width, std::int32_t height)
{
    return std::make_unique<TeRecordingCanvas>(width, height);
}

TeMemRef TeEngineFixture::NewTextRecord(const std::string& text, const TeRect& page)
{
    const TeMemRef shape = TeNewShape(mMemory, &page);
    const TeMemRef record = TeNewRecord(mGlobals, 0xFFFFFFFFu, shape, shape, kTeNoBlock, 0);
    TeDisposeShape(shape);
    EXPECT_NE(record, kTeNoBlock);
    if (!text.empty())
        Insert(record, text, 0);
    return record;
}

TeMemRef TeEngineFixture::Record(const std::string& text, const TeRect& page)
{
    mRecords.push_back(NewTextRecord(text, page));
    return mRecords.back();
}

void TeEngineFixture::Insert(TeMemRef record, const std::string& text, std::int32_t offset)
{
    TeInsertText(record, reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<std::int32_t>(text.size()),
                 offset, 2, 0, 0);
}

TeTextBlock& TeEngineFixture::Block(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
}

std::vector<TeLineRecord> TeEngineFixture::LinesOf(TeMemRef record, std::int32_t index)
{
    const TeTextBlock& block = Block(record, index);
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    std::vector<TeLineRecord> out;
    for (std::int32_t i = 0; i < TeBlockCount(block.lines); ++i) {
        out.push_back(lines[i]);
        if (lines[i].flags == kTeLineTerminator)
            break;
    }
    return out;
}

std::vector<TeLineRecord> TeEngineFixture::LineStarts(TeMemRef record, std::int32_t index)
{
    std::vector<TeLineRecord> out;
    for (const TeLineRecord& line : LinesOf(record, index)) {
        if (line.flags != kTeLineTerminator && (line.flags & kTeLineFirst) != 0)
            out.push_back(line);
    }
    return out;
}

void TeEngineFixture::PutBytes(TeMemRef record, std::int32_t at, const std::string& bytes)
{
    TeDocRecord& r = TeRecordOf(record);
    TeTextBlock& block = Block(record);
    const auto n = static_cast<std::int32_t>(bytes.size());
    const std::int32_t count = TeBlockCount(block.text);
    TeSetBlockCount(block.text, count + n);
    std::uint8_t* data = TeBlockPtr<std::uint8_t>(block.text);
    std::memmove(data + at + n, data + at, static_cast<std::size_t>(count - at));
    std::memcpy(data + at, bytes.data(), bytes.size());
    block.end += n;
    r.text_size += n;
    for (TeMemRef runs : {r.style_runs, r.par_runs}) {
        for (std::int32_t i = 0; i < TeBlockCount(runs); ++i) {
            TeRunEntry& run = *TeBlockPtr<TeRunEntry>(runs, i);
            if (run.start > at)
                run.start += n;
        }
    }
}

std::string TeEngineFixture::TextOf(TeMemRef record)
{
    std::string text;
    const TeMemRef blocks = TeRecordOf(record).text_blocks;
    for (std::int32_t i = 0; i < TeBlockCount(blocks); ++i) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(blocks, i);
        if (block.text != kTeNoBlock && TeBlockCount(block.text) > 0)
            text.append(TeBlockPtr<char>(block.text), static_cast<std::size_t>(TeBlockCount(block.text)));
    }
    return text;
}
