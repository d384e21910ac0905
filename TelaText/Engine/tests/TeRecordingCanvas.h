// A canvas for engine tests: every call is written down as a line of text,
// and the clip and save depth are kept.
#pragma once

#include "TelaText/Engine/Measure/TeCanvas.h"

#include <string>
#include <vector>

class TeRecordingCanvas : public TeCanvas {
public:
    TeRecordingCanvas(std::int32_t width = 100, std::int32_t height = 100);

    void Save() override;
    void Restore() override;
    void SetClip(const TeRegion& region) override;
    TeRegion Clip() const override;
    void FillRect(const TeRect& rect, const TeCanvasColor& color, TeBlendMode mode) override;
    void StrokeLine(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, float width,
                    const std::vector<float>& dash, bool antialias) override;
    void DrawGlyphs(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                    std::int32_t count, const TeCanvasColor& color) override;
    void ScrollPixels(const TeRect& area, std::int32_t dh, std::int32_t dv, TeRegion& uncovered) override;
    TeRect Bounds() const override;

    int Depth() const { return static_cast<int>(mSaved.size()); }
    std::vector<std::string> calls;

    // The drawing calls with what they were given.
    struct Op {
        enum Kind { kFill, kLine, kGlyphs } kind;
        TeCanvasColor color;
        TeRect rect;             // fills
        TeBlendMode mode;
        TeCanvasPoint from, to;  // lines
        float width;
        std::vector<float> dash;
        std::vector<std::uint32_t> glyphs;
        std::vector<TeCanvasPoint> positions;
        std::string family;
        double size;
        TeRegion clip; // lines: the clip they were drawn in
    };
    std::vector<Op> ops;
    std::vector<Op> OpsOf(Op::Kind kind) const;

private:
    TeRect mBounds;
    TeRegion mClip;
    std::vector<TeRegion> mSaved;
};
