// Line building: blocks laid out into lines, partial rebuilds after typing,
// page breaks, the growing area's placeholder, fixed-height records and
// exclusion areas.
#include "TeTestPlatform.h"

#include "TelaText/Engine/TeLineBuild.h"
#include "TelaText/Engine/TeLineState.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TePositions.h"
#include "TelaText/Engine/TeProcSignatures.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeRun.h"
#include "TelaText/Engine/TeShape.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class TeLines : public TeEngineFixture {
protected:
    void TearDown() override
    {
        for (TeMemRef record : mRecords)
            TeDisposeRecord(record);
        TeEngineFixture::TearDown();
    }

    TeMemRef Record(const std::string& text, const TeRect& page = TeRect{0, 0, 1000, 300})
    {
        mRecords.push_back(NewTextRecord(text, page));
        return mRecords.back();
    }

    static TeTextBlock& Block(TeMemRef record, std::int32_t index = 0)
    {
        return *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
    }

    static std::vector<TeLineRecord> LinesOf(TeMemRef record, std::int32_t index = 0)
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

    static void Dump(TeMemRef record)
    {
        for (std::int32_t b = 0; b < TeCountBlocks(record); ++b) {
            std::printf("block %d flags %04x\n", b, Block(record, b).flags);
            for (const TeLineRecord& l : LinesOf(record, b))
                std::printf("  off %d flags %04x area %u [%d %d %d %d] d %d\n", l.offset, l.flags, l.area_index,
                            l.bounds.top, l.bounds.left, l.bounds.bottom, l.bounds.right, l.descent);
        }
    }

    std::vector<TeMemRef> mRecords;
};

TEST_F(TeLines, Debug)
{
    const TeMemRef r = Record("hello world this is a line\rsecond\r");
    TeRebuildAllLines(r);
    Dump(r);
    const TeMemRef e = Record("");
    TeRebuildAllLines(e);
    Dump(e);
}

} // namespace
