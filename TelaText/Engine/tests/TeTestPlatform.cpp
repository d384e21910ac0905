// The test platform and fixtures.
#include "TeTestPlatform.h"

#include "TelaText/Engine/TeDevice.h"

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
    TeShutdownGlobals(mGlobals);
    TeMemoryFixture::TearDown();
}

TeMemRef TeEngineFixture::NewRecord(std::uint32_t port, std::uint32_t attributes)
{
    const TeMemRef record = TeNewRecord(mGlobals, port, kTeNoBlock, kTeNoBlock, kTeNoBlock, attributes);
    EXPECT_NE(record, kTeNoBlock);
    return record;
}
