// The view fixture's record.
#include "TeViewFixture.h"

#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"

// Lays out one record over a text and answers what a test asks of it: selection ends, line bounds,
// caret points, the rectangles in a shape block. Make has to run first, since the other helpers
// that look at a record read mRecord, and it ends by emptying the recording canvas, so that ops
// and calls then hold only what the test itself draws.
void TeViewFixture::Make(const std::string& text, const TeRect& view, const TeRect& page)
{
    const TeMemRef viewShape = TeNewShape(mMemory, &view);
    const TeMemRef pageShape = TeNewShape(mMemory, &page);
    mRecord = TeNewRecord(mGlobals, mPort.Port(), viewShape, pageShape, kTeNoBlock, 0);
    TeDisposeShape(viewShape);
    TeDisposeShape(pageShape);
    ASSERT_NE(mRecord, kTeNoBlock);
    mRecords.push_back(mRecord);
    Insert(mRecord, text, 0);
    TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
    Clear();
}

void TeViewFixture::Clear()
{
    mCanvas.ops.clear();
    mCanvas.calls.clear();
}

TeSelectPoint* TeViewFixture::Points()
{
    return TeBlockPtr<TeSelectPoint>(TeRecordOf(mRecord).selection_list);
}

std::vector<TeRect> TeViewFixture::ShapeRects(TeMemRef shape)
{
    std::vector<TeRect> out;
    // Rectangles sit at indexes 1 to the count, so element 0 is passed over; a count of 0 gives an
    // empty vector.
    for (std::int32_t i = 1; i <= TeShapeRectCount(shape); ++i)
        out.push_back(TeBlockPtr<TeRect>(shape)[i]);
    return out;
}

std::vector<TeRect> TeViewFixture::Lines()
{
    std::vector<TeRect> out;
    for (std::int32_t b = 0; b < TeBlockCount(TeRecordOf(mRecord).text_blocks); ++b) {
        for (const TeLineRecord& line : LineStarts(mRecord, b))
            out.push_back(line.bounds);
    }
    return out;
}

TePoint TeViewFixture::PointAt(std::int32_t offset)
{
    TeRect caret{};
    TeGetCaretRect(mRecord, offset, caret);
    return TePoint{caret.top + 1, caret.left};
}

std::pair<std::int32_t, std::int32_t> TeViewFixture::Selection()
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    TeGetSelection(mRecord, &start, &end);
    return {start, end};
}
