// A record that draws into a recording canvas, with its lines built, for
// tests of what the selection, tracking and scrolling show.
#pragma once

#include "TeRecordingCanvas.h"
#include "TeTestPlatform.h"

#include "TelaText/Engine/Measure/TeCanvas.h"

#include <string>
#include <vector>

class TeViewFixture : public TeEngineFixture {
protected:
    using Op = TeRecordingCanvas::Op;

    // The record over the text, with its view and page areas; its lines are
    // built and the canvas cleared.
    void Make(const std::string& text, const TeRect& view, const TeRect& page);
    void Clear();
    TeSelectPoint* Points();
    static std::vector<TeRect> ShapeRects(TeMemRef shape);
    // The bounds of each line's first segment.
    std::vector<TeRect> Lines();
    // The view point over an offset's caret, a unit inside its line.
    TePoint PointAt(std::int32_t offset);
    std::pair<std::int32_t, std::int32_t> Selection();

    TeRecordingCanvas mCanvas{400, 400};
    TeCanvasPort mPort{mCanvas};
    TeMemRef mRecord = kTeNoBlock;
};
