// The platform the core runs on by itself: heap cells from the C allocator,
// canvases that draw nothing, fixed-advance fonts.
#pragma once

#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Measure/TeFixedFontService.h"

class TeNullPlatform : public TeCanvasPlatform {
public:
    static TeNullPlatform& Instance();

    TeFontService& Fonts() override;
    std::unique_ptr<TeCanvas> NewBitmapCanvas(std::int32_t width, std::int32_t height) override;
    TeFixedFontService& FixedFonts() { return mFonts; }

private:
    TeFixedFontService mFonts;
};

// A canvas that keeps its size and clip and draws nothing.
class TeNullCanvas : public TeCanvas {
public:
    TeNullCanvas(std::int32_t width, std::int32_t height);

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

private:
    TeRect mBounds;
    TeRegion mClip;
    std::vector<TeRegion> mSaved;
};
